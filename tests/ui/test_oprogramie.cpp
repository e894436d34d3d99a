// The About window and the help document.
#include "tests/wspolne/JakUzytkownik.h"
#include "ui/uOprogramie.h"
#include "ui/uPomoc.h"
#include "ui/UMainWindowFrm.h"
#include "db/uPolaczenie.h"
#include "constants/uStale.h"
#include "ledger/UParametryEmail.h"
#include "mail/uWysylka.h"

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QGroupBox>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QRegularExpression>
#include <QTextEdit>

#include <gtest/gtest.h>

using namespace tavik;

namespace {

// Checks what the About window and the help show against the data and the commands they describe.
// One test builds TOprogramie and reads its two text fields block by block through this helper,
// which returns one string per paragraph, empty ones included. Two tests read the history text
// directly, one for the shape of its lines and one for the variables it mentions. The last two
// compare the help text with the labels and shortcuts collected from a live main window, and check
// how TPomoc finds its document beside the module.
QStringList linie(QTextEdit* pole) {
    QStringList wynik;
    for (QTextBlock b = pole->document()->begin(); b.isValid(); b = b.next()) wynik << b.text();
    return wynik;
}

TEST(Oprogramie, InformacjeIWersja) {
    // The empty version is the edge case: the second line must then be exactly "wer. ", trailing
    // space included. The history does not depend on the argument, so h[2] starts with "[3.33] "
    // in both rounds.
    for (const QString& wersja : {QStringLiteral("3.33"), QString()}) {
        TOprogramie okno(wersja, QStringLiteral("https://wsparcie.example/zgloszenie"));
        uzytkownik::Pokaz(&okno);
        QGroupBox* info = uzytkownik::Grupa(&okno, QStringLiteral("Informacje"));
        QGroupBox* historia = uzytkownik::Grupa(&okno, QStringLiteral("Historia wersji"));
        ASSERT_TRUE(info && historia);
        QTextEdit* informacje = uzytkownik::Jedyny<QTextEdit>(info);
        QTextEdit* wersje = uzytkownik::Jedyny<QTextEdit>(historia);
        ASSERT_TRUE(informacje && wersje);
        EXPECT_EQ(okno.windowTitle(), PodpisOkna("O programie"));
        EXPECT_EQ(okno.minimumSize(), QSize(500, 400));
        const QStringList l = linie(informacje);
        // Asserted, not expected, because the indexes up to l[5] below would run past the end of a
        // shorter list.
        ASSERT_EQ(l.size(), 6);
        EXPECT_EQ(l[0], "Tavik ");
        EXPECT_EQ(l[1], "wer. " + wersja);
        EXPECT_EQ(l[2], "Kod produktu: P7341");
        EXPECT_EQ(l[4], "");
        EXPECT_EQ(l[5], "Wszelkie uwagi dotyczące modułu proszę zgłaszać z programu BREVIK SQL (POMOC/ Wyślij "
                        "zgłoszenie) lub przez formularz na stronie https://wsparcie.example/zgloszenie, podając "
                        "nazwę programu, wersję oraz kod produktu.");
        // Line 1 navy bold 12 pt, line 3 red bold, line 6 red regular 8 pt.
        auto format = [&](int blok) {
            // Blocks count from 0, so format(2) is the third line. The format comes from the
            // block's first fragment, which exists only in a block that has text.
            QTextBlock b = informacje->document()->findBlockByNumber(blok);
            return b.begin().fragment().charFormat();
        };
        EXPECT_EQ(format(0).foreground().color(), QColor(0, 0, 128));
        EXPECT_EQ(format(0).fontWeight(), QFont::Bold);
        EXPECT_EQ(format(0).fontPointSize(), 12);
        EXPECT_EQ(format(2).foreground().color(), QColor(255, 0, 0));
        EXPECT_EQ(format(5).fontWeight(), QFont::Normal);
        EXPECT_EQ(format(5).fontPointSize(), 8);
        EXPECT_TRUE(informacje->isReadOnly());
        const QStringList h = linie(wersje);
        // Two opening lines and the 54 entries counted in the next test make 56 lines. More than
        // that means that continuation lines came through as well.
        ASSERT_GT(h.size(), 56);
        EXPECT_EQ(h[0], "Narzędzie dla księgowej. ");
        EXPECT_EQ(h[1], "");
        EXPECT_TRUE(h[2].startsWith("[3.33] "));
    }
}

TEST(Oprogramie, HistoriaWersjiMaWpisyOd10Do333) {
    // Splitting text that ends with the separator leaves an empty last element, so an empty
    // l.last() proves that the final line is closed too.
    const QStringList l = HistoriaWersji.split("\r\n");
    EXPECT_EQ(l.last(), "") << "every line ends with CR LF";
    int wpisy = 0;
    for (const QString& linia : l.mid(0, l.size() - 1)) {
        // The split has removed each complete CR LF pair, so a CR or LF still inside a piece comes
        // from a line ended in another way.
        EXPECT_FALSE(linia.contains('\n') || linia.contains('\r'));
        if (linia.startsWith('[')) {
            ++wpisy;
            // One space and then a visible character must follow the bracket: "[3.33] Text"
            // passes, while a second space or a bare "[3.33]" fails.
            EXPECT_TRUE(QRegularExpression("^\\[\\d+\\.\\d+\\] \\S").match(linia).hasMatch()) << linia.toStdString();
        } else {
            EXPECT_TRUE(linia.startsWith("      ")) << linia.toStdString();
        }
    }
    EXPECT_EQ(wpisy, 54);
    // The newest entry stands first and must carry the program's own version, so raising the
    // version without adding an entry fails here.
    EXPECT_TRUE(l.first().startsWith("[" + WersjaTekst() + "] "));
    // The last element is the empty one after the final CR LF, so size - 2 is the last real line:
    // the "[1.0] " entry itself or a continuation of it.
    EXPECT_TRUE(l[l.size() - 2].startsWith("      ") || l[l.size() - 2].startsWith("[1.0] "));
}

// A variable the history promises is one the template editor lists and a message fills.
TEST(Oprogramie, HistoriaObiecujeTylkoZmienneZListy) {
    QStringList obiecane;
    for (const QRegularExpressionMatch& m : QRegularExpression("\\{[A-Z0-9_]+\\}").globalMatch(HistoriaWersji))
        obiecane << m.captured();
    // With no match the loop below would pass without checking anything.
    ASSERT_FALSE(obiecane.isEmpty());
    for (const QString& z : obiecane) {
        EXPECT_TRUE(ZmienneWzorow().contains(z)) << z.toStdString() << " is not in the template editor's list";
        EXPECT_TRUE(NazwyZmiennych().contains(z)) << z.toStdString() << " is not filled in a message";
    }
}

// The rendered help names every command of the main window as the window writes it (buttons,
// the "Operacje" menu, the grid's menu, the filters) and every function key the window answers.
TEST(Pomoc, OpisujeKazdePolecenieIKlawiszOknaGlownego) {
    QFile plik(QStringLiteral(TAVIK_POMOC_TEKST));
    ASSERT_TRUE(plik.open(QIODevice::ReadOnly)) << TAVIK_POMOC_TEKST;
    // Runs of whitespace become one space in the help and in the labels alike, so a label that the
    // help text breaks over two lines is still found.
    const auto jednaSpacja = [](QString t) { return t.replace(QRegularExpression("\\s+"), " ").trimmed(); };
    const QString pomoc = jednaSpacja(QString::fromUtf8(plik.readAll()));
    ASSERT_GT(pomoc.size(), 1000);
    // The shipped document is the same text on several pages with the picture of the board.
    QFile pdf(QStringLiteral(TAVIK_POMOC_PDF));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << TAVIK_POMOC_PDF;
    const QByteArray dane = pdf.readAll();
    EXPECT_TRUE(dane.startsWith("%PDF-"));
    // The line feed in the pattern keeps the "/Type /Pages" node of the page tree out of the
    // count.
    EXPECT_GE(dane.count("/Type /Page\n"), 3);
    EXPECT_TRUE(dane.contains("/Subtype /Image"));

    TPolaczenie polaczenie;
    TMainWindowFrm okno(polaczenie, nullptr);
    QStringList polecenia, klawisze;
    for (const QAction* a : okno.findChildren<QAction*>()) {
        if (!a->text().isEmpty()) polecenia << a->text();
        // The brackets are part of what is searched for: a shortcut F5 must stand in the help as
        // "[F5]", so a bare mention of the key does not count.
        if (!a->shortcut().isEmpty()) klawisze << "[" + a->shortcut().toString() + "]";
    }
    for (const QAbstractButton* b : okno.findChildren<QAbstractButton*>())
        if (!b->text().isEmpty()) polecenia << b->text();
    polecenia.removeDuplicates();
    // These lower bounds keep the two loops below from passing on a window that built few or none
    // of its commands.
    ASSERT_GT(polecenia.size(), 20);
    ASSERT_GE(klawisze.size(), 9);
    for (const QString& p : polecenia) EXPECT_TRUE(pomoc.contains(jednaSpacja(p))) << p.toStdString();
    for (const QString& k : klawisze) EXPECT_TRUE(pomoc.contains(k)) << k.toStdString();
    // Names of further windows, listed by hand because the search through the main window's
    // children gathers commands, not windows. The loop variable hides the window of the same name.
    for (const char* okno : {"Edycja danych", "Lista zadań", "Ustawienia", "Parametry firmy", "Przydzielanie opiekuna",
                             "Newsletter", "Podgląd wiadomości", "Raport wysyłki", "Wysłane maile",
                             "Usuwanie historii wysłanych maili", "Raport roczny", "Wykres statusów dokumentów",
                             "Obciążenie opiekunów", "O programie"})
        EXPECT_TRUE(pomoc.contains(QString::fromUtf8(okno))) << okno;
}

TEST(Pomoc, PrzyciskTylkoGdyDokumentIstnieje) {
    QTemporaryDir katalog;
    // The library itself is not created. TPomoc takes just the folder from this path and puts
    // Pomoc.pdf in it.
    const QString modul = katalog.filePath("libP7341.so");
    TPomoc pomoc(modul, nullptr);
    EXPECT_EQ(pomoc.Sciezka(), katalog.path() + "/Pomoc.pdf");
    EXPECT_FALSE(pomoc.Istnieje());
    QFile f(pomoc.Sciezka());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.4\n");
    f.close();
    // The same object is asked again after the file appears, so the answer must come from the disk
    // at each call and not from the constructor.
    EXPECT_TRUE(pomoc.Istnieje());
}

}  // namespace
