// The About window and the help document.
#include "ui/uOprogramie.h"
#include "ui/uPomoc.h"
#include "host/stale/uStale.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QRegularExpression>
#include <QTextEdit>

#include <gtest/gtest.h>

using namespace tavik;

namespace {

QStringList linie(QTextEdit* pole) {
    QStringList wynik;
    for (QTextBlock b = pole->document()->begin(); b.isValid(); b = b.next()) wynik << b.text();
    return wynik;
}

TEST(Oprogramie, InformacjeIWersja) {
    for (const QString& wersja : {QStringLiteral("3.33"), QString()}) {
        TOprogramie okno(wersja, QStringLiteral("https://wsparcie.example/zgloszenie"));
        EXPECT_EQ(okno.windowTitle(), PodpisOkna("O programie"));
        EXPECT_EQ(okno.minimumSize(), QSize(500, 400));
        const QStringList l = linie(okno.Informacje());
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
            QTextBlock b = okno.Informacje()->document()->findBlockByNumber(blok);
            return b.begin().fragment().charFormat();
        };
        EXPECT_EQ(format(0).foreground().color(), QColor(0, 0, 128));
        EXPECT_EQ(format(0).fontWeight(), QFont::Bold);
        EXPECT_EQ(format(0).fontPointSize(), 12);
        EXPECT_EQ(format(2).foreground().color(), QColor(255, 0, 0));
        EXPECT_EQ(format(5).fontWeight(), QFont::Normal);
        EXPECT_EQ(format(5).fontPointSize(), 8);
        EXPECT_TRUE(okno.Informacje()->isReadOnly());
        const QStringList h = linie(okno.Historia());
        ASSERT_GT(h.size(), 56);
        EXPECT_EQ(h[0], "Narzędzie dla księgowej. ");
        EXPECT_EQ(h[1], "");
        EXPECT_TRUE(h[2].startsWith("[3.33] "));
    }
}

TEST(Oprogramie, HistoriaWersjiMaWpisyOd10Do333) {
    const QStringList l = HistoriaWersji.split("\r\n");
    EXPECT_EQ(l.last(), "") << "every line ends with CR LF";
    int wpisy = 0;
    for (const QString& linia : l.mid(0, l.size() - 1)) {
        EXPECT_FALSE(linia.contains('\n') || linia.contains('\r'));
        if (linia.startsWith('[')) {
            ++wpisy;
            EXPECT_TRUE(QRegularExpression("^\\[\\d+\\.\\d+\\] \\S").match(linia).hasMatch()) << linia.toStdString();
        } else {
            EXPECT_TRUE(linia.startsWith("      ")) << linia.toStdString();
        }
    }
    EXPECT_EQ(wpisy, 54);
    EXPECT_TRUE(l.first().startsWith("[" + WersjaTekst() + "] "));
    EXPECT_TRUE(l[l.size() - 2].startsWith("      ") || l[l.size() - 2].startsWith("[1.0] "));
}

TEST(Pomoc, PrzyciskTylkoGdyDokumentIstnieje) {
    QTemporaryDir katalog;
    const QString modul = katalog.filePath("libP7341.so");
    TPomoc pomoc(modul, nullptr);
    EXPECT_EQ(pomoc.Sciezka(), katalog.path() + "/Pomoc.pdf");
    EXPECT_FALSE(pomoc.Istnieje());
    QFile f(pomoc.Sciezka());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.4\n");
    f.close();
    EXPECT_TRUE(pomoc.Istnieje());
}

}  // namespace
