// The sent-mail register and its purge, the preview window in its modes, the annual report (its
// rows, stored layouts and geometry, the export read back with openpyxl, the opening in the
// desktop's program) and the document status chart, on real databases.
#include "constants/uStale.h"
#include "tests/ui/SrodowiskoEdycji.h"
#include "tests/wspolne/JakUzytkownik.h"
#include "tests/wspolne/PomocTab.h"
#include "tests/wspolne/WpisLogu.h"

#include "db/Uparametry.h"
#include "ledger/UInfoFirmy.h"
#include "platform/widgets/TDostosowanieSiatki.h"
#include "platform/widgets/TSiatka.h"
#include <QTreeWidget>
#include "ui/UFrmHtmlView.h"
#include "ui/UFrmRaportRoczny.h"
#include "ui/UFrnLog.h"
#include "ui/UPolaEdycji.h"
#include "ui/UWykres_kolowy.h"
#include "tests/wspolne/PodpowiedzKomorki.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QChart>
#include <QChartView>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QHeaderView>
#include <QtMath>
#include <QLegend>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLegendMarker>
#include <QListWidget>
#include <QMenu>
#include <QPieSeries>
#include <QPieSlice>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTableView>
#include <QTextDocument>
#include <QUrl>

using namespace tavik;
using namespace edycjatest;
namespace u = uzytkownik;

namespace {

// The picture is named by a content id, as mail does for inline images, and not by a file. The
// preview has to resolve exactly this id to the logo file, so the lookups below ask for the same
// "cid:logo_small".
const QString LogoTag = QStringLiteral("<img style=\"float: left; margin: 10px;\" src=\"cid:logo_small\"/>");

// Saves a picture of one colour and returns its path. The tests give each picture a different
// size, so the size of a loaded image tells which file it came from.
QString obraz(const QTemporaryDir& katalog, const QString& nazwa, QSize rozmiar, Qt::GlobalColor kolor) {
    QImage i(rozmiar, QImage::Format_RGB32);
    i.fill(kolor);
    const QString plik = katalog.filePath(nazwa);
    EXPECT_TRUE(i.save(plik));
    return plik;
}

QStringList pozycje(const QListWidget& lista) {
    QStringList wynik;
    for (int i = 0; i < lista.count(); ++i) wynik << lista.item(i)->text();
    return wynik;
}

// A day typed into a date field: Tab to it (which selects its first part), then the digits.
void wpiszDzien(QDateEdit* pole, QDate dzien) {
    ASSERT_NE(pole, nullptr);
    QApplication::setActiveWindow(pole->window());
    // A field that already has the focus has to be left first, because it is entering by Tab that
    // selects the first part of the date. Otherwise the digits could start in the middle of it.
    if (u::Fokus() == pole) u::Klawisz(Qt::Key_Tab, Qt::ShiftModifier);
    u::DoPola(pole);
    // Digits only, year first: 31 March 2024 is typed as 20240331 and fills the year, month and
    // day parts in turn.
    u::Pisz(dzien.toString(QStringLiteral("yyyyMMdd")));
    EXPECT_EQ(pole->date(), dzien) << pole->text().toStdString();
}

// What the preview shows: the titles of its groups, the attachments listed, the page's text.
struct WidokPodgladu {
    QStringList grupy, zalaczniki;
    QString tekst;
    // Belongs to the window that was looked at, so it may be used only while that window lives;
    // null when no browser was found.
    TPrzegladarkaMaila* przegladarka = nullptr;
};
// Reads only visible widgets, so a hidden attachment group is missing from grupy and leaves
// zalaczniki empty. Everything but the browser pointer is copied out and outlives the window.
WidokPodgladu widok(QWidget* okno) {
    WidokPodgladu w;
    for (QGroupBox* g : u::Widoczne<QGroupBox>(okno)) w.grupy << g->title();
    for (QGroupBox* g : u::Widoczne<QGroupBox>(okno))
        if (g->title() == QStringLiteral("Załączniki"))
            if (auto* lista = u::Jedyny<QListWidget>(g)) w.zalaczniki = pozycje(*lista);
    w.przegladarka = u::Jedyny<TPrzegladarkaMaila>(okno);
    if (w.przegladarka) w.tekst = w.przegladarka->toPlainText();
    return w;
}

// --- the preview --------------------------------------------------------------------------

TEST(Podglad, EachModeShowsItsButtonsTitlesAndAttachmentGroup) {
    // One row per case: the mode and attachments that go in, then the buttons, titles and
    // attachment group expected. The group depends on both mode and files: the plain view shows it
    // only when there are files, the confirmation shows it even with none, and the report leaves
    // it out although a file is given.
    const struct {
        int tryb;
        QStringList zalaczniki;
        bool pomin;
        const char* drugi;
        const char* tytul;
        const char* podpis;
        bool grupa;
    } przypadki[] = {
        {TPodglad::Widok, {}, false, "Zamknij", "Temat: Faktury", "Tryb testowy - adres: a@b.pl", false},
        {TPodglad::Widok, {"/tmp/a.pdf"}, false, "Zamknij", "Temat: Faktury", "Tryb testowy - adres: a@b.pl", true},
        {TPodglad::Potwierdzenie, {}, true, "Wyślij", "Temat: Faktury", "Podgląd wiadomości", true},
        {TPodglad::Raport, {"/tmp/a.pdf"}, false, "Zamknij", "Raport", "Raport wysyłki", false},
    };
    for (const auto& p : przypadki) {
        TFrmHtmlView okno;
        // In the plain view the caller's title has to survive, so it is set before the window is
        // shown. In the other modes the window sets its own title, and the check below compares it
        // through PodpisOkna.
        if (p.tryb == TPodglad::Widok) okno.setWindowTitle(QStringLiteral("Tryb testowy - adres: a@b.pl"));
        okno.Html = QStringLiteral("<p>Dzień dobry</p>");
        // The window's fields are its input and have to be filled in before it is shown.
        okno.Tryb = p.tryb;
        okno.Temat = QStringLiteral("Faktury");
        okno.Zalaczniki = p.zalaczniki;
        u::Pokaz(&okno);
        const WidokPodgladu w = widok(&okno);
        EXPECT_EQ(u::JestPrzycisk(&okno, QStringLiteral("Pomiń")), p.pomin) << p.tryb;
        EXPECT_TRUE(u::JestPrzycisk(&okno, QString::fromUtf8(p.drugi))) << p.tryb;
        // The attachment group comes before the one with the subject. The register test below
        // relies on this when it takes the last title as the subject.
        EXPECT_EQ(w.grupy, p.grupa ? QStringList({"Załączniki", QString::fromUtf8(p.tytul)})
                                   : QStringList({QString::fromUtf8(p.tytul)}))
            << p.tryb;
        EXPECT_EQ(okno.windowTitle(), p.tryb == TPodglad::Widok ? QString::fromUtf8(p.podpis) : PodpisOkna(QString::fromUtf8(p.podpis)))
            << p.tryb;
        EXPECT_EQ(w.zalaczniki, p.grupa ? p.zalaczniki : QStringList()) << p.tryb;
        EXPECT_EQ(w.tekst, QStringLiteral("Dzień dobry"));
        EXPECT_GE(okno.minimumWidth(), 600);
        EXPECT_GE(okno.minimumHeight(), 500);
    }
}

TEST(Podglad, SkipOnlyThroughItsButton) {
    const struct {
        const char* przycisk;  // "pomin", "drugi" or "" (the window closed)
        bool pominiety;
    } przypadki[] = {{"pomin", true}, {"drugi", false}, {"", false}};
    // Pokaz returns true for "Pomiń" alone. Closing the window gives the same false as "Wyślij",
    // so its result by itself does not tell those two apart.
    for (const auto& p : przypadki) {
        const QString co = QString::fromLatin1(p.przycisk);
        gdyOtwarte<TFrmHtmlView>([co](TFrmHtmlView& okno) {
            if (co == QLatin1String("pomin"))
                u::Kliknij(&okno, QStringLiteral("Pomiń"));
            else if (co == QLatin1String("drugi"))
                u::Kliknij(&okno, QStringLiteral("Wyślij"));
            else
                okno.close();
        });
        TPodglad podglad;
        podglad.Tryb = TPodglad::Potwierdzenie;
        podglad.Html = QStringLiteral("<p>x</p>");
        EXPECT_EQ(TFrmHtmlView::Pokaz(podglad, nullptr), p.pominiety) << p.przycisk;
    }
}

TEST(Podglad, ShowsTheInlineLogoFromItsFileAndLoadsNothingElseThePageNames) {
    QTemporaryDir katalog;
    const QString logo = obraz(katalog, "logo.png", QSize(7, 5), Qt::red);
    const QString obcy = obraz(katalog, "obcy.png", QSize(9, 9), Qt::blue);
    TFrmHtmlView okno;
    // The page names three pictures: the logo by its content id, an existing local file by its
    // full URL, and the same file by a relative name. Only the first may load. The second picture
    // really exists, so its absence cannot be put down to a missing file.
    okno.Html = LogoTag + QStringLiteral("<p>Treść</p><img src=\"") + QUrl::fromLocalFile(obcy).toString() +
                QStringLiteral("\"/><img src=\"obcy.png\"/>");
    okno.Logo = logo;
    u::Pokaz(&okno);
    TPrzegladarkaMaila* przegladarka = u::Jedyny<TPrzegladarkaMaila>(&okno);
    ASSERT_NE(przegladarka, nullptr);
    TPrzegladarkaMaila& p = *przegladarka;
    // Asks the browser for the resource directly, as the document does while it is laid out, and
    // so checks the rule itself instead of painted pixels.
    const QImage zLogo = p.loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("cid:logo_small"))).value<QImage>();
    EXPECT_EQ(zLogo.size(), QSize(7, 5));
    EXPECT_FALSE(p.loadResource(QTextDocument::ImageResource, QUrl::fromLocalFile(obcy)).isValid());
    EXPECT_FALSE(p.loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("obcy.png"))).isValid());
    // Without a logo file (none set, or gone) the page shows without the picture.
    p.UstawLogo(katalog.filePath("brak.png"));
    EXPECT_FALSE(p.loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("cid:logo_small"))).isValid());
    // With openLinks off, a click on a link in the message does not make the browser go to its
    // target.
    EXPECT_FALSE(p.openLinks());
}

// --- the register -------------------------------------------------------------------------

class Rejestr : public testing::Test {
protected:
    // Adds one sent message to the log and returns what the insert gives back. The text begins
    // with the logo tag, so a preview of the message has to look for the logo picture.
    int log(const QDateTime& kiedy, const QStringList& zalaczniki = {}, const QString& temat = "Informacja o ZUS") {
        testy::WpisLogu w = testy::WpisLogu::Z(kiedy);
        w.temat = temat;
        w.zalaczniki = zalaczniki;
        w.tresc = LogoTag + QStringLiteral("<p>Szanowni Państwo, w załączeniu zestawienie.</p>");
        return testy::wstawLog(s.baza(), w);
    }
    // Counts in the table itself, so a purge is checked against the database and not against what
    // a window shows.
    int wierszeLogu() { return int(fb::scalar(s.baza(), "select count(*) from P7341_ZLD_LOG").toInt()); }

    Srodowisko s;
    TPytaniaZastepcze pytania;
};

// A company's name too wide for its cell ends in "…" and is shown whole in the tooltip; the
// band the register has no caption for is no choice of its column chooser.
TEST_F(Rejestr, DlugaNazwaFirmyWPodpowiedziIWyborKolumnBezPustegoPasma) {
    testy::WpisLogu w = testy::WpisLogu::Z(QDateTime(QDate(2024, 3, 1), QTime(10, 0)));
    w.firma = QStringLiteral("PRZEDSIĘBIORSTWO TRANSPORTU DROGOWEGO I SPEDYCJI MIĘDZYNARODOWEJ");
    // The entry has to be in the log before Otworz reads it; rows added later would not be in this
    // window's grid.
    testy::wstawLog(s.baza(), w);
    TFrnLog okno(s.polaczenie, *s.parametry);
    okno.Otworz();
    u::Pokaz(&okno);
    TSiatka* siatka = u::Jedyny<TSiatka>(&okno);
    ASSERT_NE(siatka, nullptr);
    EXPECT_EQ(siatkitest::PodpowiedzKomorki(*siatka, 0, "GLFIRMA"), w.firma);
    EXPECT_EQ(siatkitest::PodpowiedzKomorki(*siatka, 0, "GLUZYTKOWNIK"), QStringLiteral("Anna Admin"));
    // The column chooser is built straight on the register's grid, and its top-level entries are
    // the bands. A band without a caption would show up there as a blank entry.
    TDostosowanieSiatki wybor(*siatka);
    for (int i = 0; i < wybor.Drzewo()->topLevelItemCount(); ++i)
        EXPECT_FALSE(wybor.Drzewo()->topLevelItem(i)->text(0).trimmed().isEmpty()) << i;
    // Keeps the loop above from passing on an empty tree.
    EXPECT_GT(wybor.Drzewo()->topLevelItemCount(), 5);
}

TEST_F(Rejestr, OnlyAdministratorsSeeTheDeleteButton) {
    for (bool admin : {true, false}) {
        // The flag is set before the window is built. The button's caption carries a trailing
        // space, "Usuń ", which sets it apart from the "Usuń" inside the purge dialog.
        s.polaczenie.CzyAdmin = admin;
        TFrnLog okno(s.polaczenie, *s.parametry);
        okno.Otworz();
        u::Pokaz(&okno);
        EXPECT_EQ(u::JestPrzycisk(&okno, QStringLiteral("Usuń ")), admin);
        EXPECT_TRUE(u::JestPrzycisk(&okno, QStringLiteral("Zamknij")));
        EXPECT_EQ(okno.windowTitle(), PodpisOkna(QStringLiteral("Wysłane maile")));
    }
}

TEST_F(Rejestr, NewestFirstAndAMessageShownAgainWithItsAttachmentsAndTheCurrentLogo) {
    // The older message goes in first, so finding "ZUS za maj" in row 0 shows that the register
    // sorts by time and not by order of entry.
    log(QDateTime(QDate(2024, 5, 1), QTime(9, 0)), {}, QStringLiteral("Starszy"));
    log(QDateTime(QDate(2024, 6, 1), QTime(9, 0)), {"/biuro/umowa.pdf", "/biuro/Zestawienie 06.xlsx"},
        QStringLiteral("ZUS za maj"));
    // The logo setting changed after the messages went: the preview shows the one set now.
    QTemporaryDir katalog;
    // Written after both messages are logged but before the register is built. The 6 by 4 size
    // found in the preview later proves that the logo comes from the current setting and not from
    // the message.
    s.parametry->ZapiszTekst(TParametry::FirmaModulu, TParametry::KluczUzytkownika(klucze::LOGO, 1),
                             obraz(katalog, "nowe logo.png", QSize(6, 4), Qt::green));
    TFrnLog okno(s.polaczenie, *s.parametry);
    okno.Otworz();
    u::Pokaz(&okno);
    TSiatka* siatka = u::Jedyny<TSiatka>(&okno);
    ASSERT_NE(siatka, nullptr);
    ASSERT_EQ(siatka->IleWierszy(), 2);
    EXPECT_EQ(siatka->BiezacyWiersz(), 0);
    EXPECT_EQ(siatka->Wartosc(0, "TEMAT").toString(), QStringLiteral("ZUS za maj"));
    // Compares the text shown in the cell, which goes through the model's formatting, whereas
    // Wartosc above gives the field's value.
    EXPECT_EQ(siatka->Model().Tekst(0, siatka->IndeksKolumny("GLTYP_MAILA")), QStringLiteral("ZUS"));
    EXPECT_FALSE(siatka->KolumnaWidoczna("GLid"));

    struct Widziane {
        QString podpis, tytul, tekst;
        QStringList zalaczniki;
        bool grupa = false;
        QSize logo;
    };
    // Opens the message of one line and returns what its preview showed. The handler is registered
    // first, then the line is clicked and Enter pressed. All values are copied inside the handler,
    // because the preview is closed before the lambda returns.
    auto pokaz = [&](int wiersz) {
        Widziane w;
        gdyOtwarte<TFrmHtmlView>([&w](TFrmHtmlView& p) {
            const WidokPodgladu v = widok(&p);
            w.podpis = p.windowTitle();
            // The subject's group is the last one whether or not the attachment group stands
            // before it.
            w.tytul = v.grupy.isEmpty() ? QString() : v.grupy.last();
            w.tekst = v.tekst;
            w.zalaczniki = v.zalaczniki;
            w.grupa = v.grupy.contains(QStringLiteral("Załączniki"));
            if (v.przegladarka)
                w.logo =
                    v.przegladarka->loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("cid:logo_small")))
                        .value<QImage>()
                        .size();
            EXPECT_FALSE(u::JestPrzycisk(&p, QStringLiteral("Pomiń")));
            u::Kliknij(&p, QStringLiteral("Zamknij"));
        });
        // A click on the line, then Enter.
        u::KliknijWiersz(siatka->WidokPrzewijany(), wiersz);
        EXPECT_EQ(siatka->BiezacyWiersz(), wiersz);
        // The Enter below goes to whatever has the focus, so the click must have left it somewhere
        // inside the grid.
        EXPECT_TRUE(u::Fokus() && siatka->isAncestorOf(u::Fokus()));
        u::Klawisz(Qt::Key_Return);
        return w;
    };
    const Widziane nowszy = pokaz(0);
    // A message of the register was really sent.
    EXPECT_EQ(nowszy.podpis, PodpisOkna(QStringLiteral("Wysłano do: klient@example.com")));
    EXPECT_EQ(nowszy.tytul, QStringLiteral("Temat: ZUS za maj"));
    EXPECT_TRUE(nowszy.tekst.contains(QStringLiteral("Szanowni Państwo")));
    EXPECT_EQ(nowszy.zalaczniki, (QStringList{"/biuro/umowa.pdf", "/biuro/Zestawienie 06.xlsx"}));
    EXPECT_TRUE(nowszy.grupa);
    EXPECT_EQ(nowszy.logo, QSize(6, 4));

    const Widziane starszy = pokaz(1);
    EXPECT_EQ(starszy.tytul, QStringLiteral("Temat: Starszy"));
    EXPECT_TRUE(starszy.zalaczniki.isEmpty());
    EXPECT_FALSE(starszy.grupa);
}

TEST_F(Rejestr, EnterOnAnEmptyLogOpensAnEmptyPreview) {
    TFrnLog okno(s.polaczenie, *s.parametry);
    okno.Otworz();
    u::Pokaz(&okno);
    TSiatka* siatka = u::Jedyny<TSiatka>(&okno);
    ASSERT_NE(siatka, nullptr);
    ASSERT_EQ(siatka->IleWierszy(), 0);
    // Both start values differ from what is expected, so the checks below fail if no preview
    // opened.
    QString podpis, tresc = QStringLiteral("?");
    bool grupa = true;
    gdyOtwarte<TFrmHtmlView>([&](TFrmHtmlView& p) {
        const WidokPodgladu v = widok(&p);
        podpis = p.windowTitle();
        tresc = v.tekst;
        grupa = v.grupy.contains(QStringLiteral("Załączniki"));
        u::Kliknij(&p, QStringLiteral("Zamknij"));
    });
    // There is no line to click in an empty register, so the key is sent straight to the scrolling
    // part of the grid.
    QTest::keyClick(siatka->WidokPrzewijany(), Qt::Key_Return);
    // With no row behind it, the title keeps its wording and only the address is missing.
    EXPECT_EQ(podpis, PodpisOkna(QStringLiteral("Wysłano do: ")));
    EXPECT_TRUE(tresc.isEmpty());
    EXPECT_FALSE(grupa);
}

TEST_F(Rejestr, PurgeAsksWithTheDayAndKeepsTheWindowOpenOnNo) {
    // The two messages lie one minute apart on either side of midnight. A purge up to and
    // including 31 March must take the one sent at 23:59 and keep the one from 00:00 on 1 April,
    // so a comparison against the start of 31 March would fail here.
    log(QDateTime(QDate(2024, 3, 31), QTime(23, 59)));
    log(QDateTime(QDate(2024, 4, 1), QTime(0, 0)));
    TWyslaneMaile dziennik(s.polaczenie, *s.parametry);
    TFrmusuwanieLoga okno(s.polaczenie, dziennik);
    u::Pokaz(&okno);
    auto* data = u::Pole<QDateEdit>(&okno, QStringLiteral("Usuń wszystkie maile do daty:"));
    ASSERT_NE(data, nullptr);
    // The default day is counted back from today by 365 days, not by a calendar year, so the two
    // differ when a 29 February lies between.
    EXPECT_EQ(data->text(), QDate::currentDate().addDays(-365).toString(QStringLiteral("yyyy-MM-dd")));
    QGroupBox* uwaga = u::Grupa(&okno, QStringLiteral("Uwaga!"));
    ASSERT_NE(uwaga, nullptr);
    QLabel* ostrzezenie = u::Jedyny<QLabel>(uwaga);
    ASSERT_NE(ostrzezenie, nullptr);
    EXPECT_EQ(ostrzezenie->text(),
              QStringLiteral("Funkcja usunie wszystkie zapisane maile, których data wysłania jest starsza bądź równa "
                             "dacie podanej w parametrze.\nOPERACJA USUNIĘCIA MAILI JEST NIEODWRACALNA!!!"));
    EXPECT_TRUE(ostrzezenie->font().bold());
    wpiszDzien(data, QDate(2024, 3, 31));

    // "No" must change nothing: the window stays open, the typed day is kept and both rows remain,
    // so the user can correct the day and try again.
    pytania.skrypt.odpowiedziTakNie = {false};
    u::Kliknij(&okno, QStringLiteral("Usuń"));
    ASSERT_EQ(pytania.skrypt.wpisy.size(), 1);
    EXPECT_EQ(pytania.skrypt.wpisy[0].tytul, QStringLiteral("Potwierdzenie"));
    EXPECT_EQ(pytania.skrypt.wpisy[0].tekst, QStringLiteral("Czy na pewno chcesz usunąć wszystkie maile do 2024-03-31 włącznie?"));
    EXPECT_TRUE(okno.isVisible());
    EXPECT_EQ(data->text(), QStringLiteral("2024-03-31"));
    EXPECT_EQ(wierszeLogu(), 2);

    pytania.skrypt.odpowiedziTakNie = {true};
    u::Kliknij(&okno, QStringLiteral("Usuń"));
    EXPECT_FALSE(okno.isVisible());
    EXPECT_EQ(okno.result(), QDialog::Accepted);
    EXPECT_EQ(wierszeLogu(), 1);
    // A successful purge ends without a further message; komunikaty holds messages only, since the
    // yes/no question asked before is counted in wpisy alone.
    EXPECT_TRUE(pytania.skrypt.komunikaty().isEmpty());
}

TEST_F(Rejestr, FailedPurgeIsSaidAndTheRegisterShowsTheWholeLogAgain) {
    log(QDateTime(QDate(2024, 3, 1), QTime(8, 0)));
    log(QDateTime(QDate(2024, 3, 2), QTime(8, 0)));
    fb::Database inna;
    inna.setName(s.sciezka());
    inna.setUser(QStringLiteral("SYSDBA"));
    inna.connect();
    // A second connection changes each row of the log and does not commit. The purge from the main
    // connection then meets rows held by another transaction and cannot delete them.
    fb::exec(inna, "update P7341_ZLD_LOG set TEMAT = 'w edycji'");
    TFrnLog okno(s.polaczenie, *s.parametry);
    okno.Otworz();
    u::Pokaz(&okno);
    TSiatka* siatka = u::Jedyny<TSiatka>(&okno);
    ASSERT_NE(siatka, nullptr);
    pytania.skrypt.odpowiedziTakNie = {true};
    // The purge dialog is opened by the register's own button, so its handler has to be registered
    // before that click.
    gdyOtwarte<TFrmusuwanieLoga>([](TFrmusuwanieLoga& o) {
        wpiszDzien(u::Pole<QDateEdit>(&o, QStringLiteral("Usuń wszystkie maile do daty:")), QDate(2024, 12, 31));
        u::Kliknij(&o, QStringLiteral("Usuń"));
    });
    u::Kliknij(&okno, QStringLiteral("Usuń "));
    EXPECT_EQ(pytania.skrypt.komunikaty(), QStringList{QStringLiteral("Nie udało się usunąć wybranych maili!")});
    // Lets go of the rows held by the second connection. Both messages must still be in the table
    // and in the grid: the failed purge may not have removed some of them or left the register
    // without its lines.
    inna.rollbackRetaining();
    EXPECT_EQ(wierszeLogu(), 2);
    EXPECT_EQ(siatka->IleWierszy(), 2);

    // Once the other change is gone, the purge goes through and the register reads the log again.
    pytania.skrypt.odpowiedziTakNie = {true};
    gdyOtwarte<TFrmusuwanieLoga>([](TFrmusuwanieLoga& o) {
        // This time the day is 1 March, so only the first of the two messages falls to the purge
        // and the grid, once it has been read again, holds one line.
        wpiszDzien(u::Pole<QDateEdit>(&o, QStringLiteral("Usuń wszystkie maile do daty:")), QDate(2024, 3, 1));
        u::Kliknij(&o, QStringLiteral("Usuń"));
    });
    u::Kliknij(&okno, QStringLiteral("Usuń "));
    EXPECT_EQ(siatka->IleWierszy(), 1);
    EXPECT_EQ(siatka->BiezacyWiersz(), 0);
}

// --- the annual report --------------------------------------------------------------------

class Raport : public testing::Test {
protected:
    static constexpr int Rok = 2024;
    void SetUp() override {
        testy::wstaw(s.baza(), "AD_USERS", {{"ID", 2}, {"NAME", "Bartosz Drugi"}, {"ISADMIN", "N"}});
        s.firma(2, "Alfa", "Alfa s.c.");
        s.udzialowiec(7, "Nowak", "Ewa");
        // Roster row 1 stands for company 2 as a whole, with shareholder 0, and has two
        // caretakers. Row 2 is the same company with shareholder 7 and one caretaker. The report
        // must keep the two apart.
        rosterFirmy_ = roster(1, 0);
        opiekun(rosterFirmy_, 1);
        opiekun(rosterFirmy_, 2);
        opiekun(roster(2, 7), 1);
        roster(3, 0, 3);  // nobody looks after the company of id 3
        // May is stored before March, so month order in the report cannot come from the order of
        // entry. The rows of the year before, of shareholder 7 and of company 3 are there to be
        // left out of the report for company 2 as a whole.
        s.wiersz(2, 0, Rok, 5,
                 {{"DOK_DOSTARCZONE", 4}, {"ZUS_SUMA", 1234.5}, {"ZUS_STAN", 1}, {"VAT_OKRES", 1}, {"WYN_STATUS", 2}});
        s.wiersz(2, 0, Rok, 3, {{"DOK_DOSTARCZONE", 5}, {"ZUS_SUMA", 10.0}, {"ZUS_STAN", 0}, {"VAT_OKRES", 0}});
        s.wiersz(2, 0, Rok - 1, 6);
        s.wiersz(2, 7, Rok, 4);
        s.wiersz(3, 0, Rok, 4);
    }
    // Adds a roster row for the year under test, owned by user 1, and returns its id so that the
    // call can be passed straight on to opiekun.
    int roster(int id, int idUdzialowca, int idFirmy = 2) {
        testy::wstaw(s.baza(), "P7341_ZLD_FIRMY",
                     {{"ID", id}, {"ID_UZYTKOWNIKA", 1}, {"IDFIRMY", idFirmy}, {"IDUDZIALOWCA", idUdzialowca}, {"ROK", Rok}});
        return id;
    }
    // Links a caretaker to a roster row. The ids come from a counter in the fixture, so each link
    // gets a fresh one without the caller having to number them.
    void opiekun(int idRostera, int idUzytkownika) {
        testy::wstaw(s.baza(), "P7341_ZLD_UZYTKOWNICY",
                     {{"ID", ++opiekunowie_}, {"ID_UZYTKOWNIKA", idUzytkownika}, {"ID_ZLD_FIRMY", idRostera}});
    }
    // Prepares the window before showing it, in the order the tests rely on. The default name ends
    // in a space, as for a company without a shareholder, and that space turns up again in the
    // expected window title.
    std::unique_ptr<TFrmRaportRoczny> otworz(int idFirmy, int idUdzialowca, const QString& nazwa = "Alfa ") {
        auto okno = std::make_unique<TFrmRaportRoczny>(s.polaczenie, *s.parametry, *s.start.InfoFirmy(), Rok, idFirmy,
                                                       idUdzialowca, nazwa);
        okno->Przygotuj();
        okno->show();
        return okno;
    }
    QStringList okresy(TSiatka& siatka) {
        QStringList wynik;
        for (int w = 0; w < siatka.IleWierszy(); ++w) wynik << siatka.Wartosc(w, "OKRES").toString();
        return wynik;
    }

    Srodowisko s;
    TPytaniaZastepcze pytania;
    int rosterFirmy_ = 0;
    int opiekunowie_ = 0;
};

TEST_F(Raport, EveryMonthOfTheYearOncePerCaretakerInMonthOrder) {
    auto okno = otworz(2, 0);
    EXPECT_EQ(okno->windowTitle(), PodpisOkna(QStringLiteral("Raport roczny 2024 Alfa ")));
    TSiatka& siatka = *okno->Siatka();
    EXPECT_EQ(okresy(siatka), (QStringList{"Marzec", "Marzec", "Maj", "Maj"}));
    // The order of the two caretakers within a month is left open. Whichever comes first, the
    // other must be second, so a line repeated for the same caretaker still fails.
    EXPECT_EQ((QStringList{siatka.Wartosc(0, "WLASCICIEL").toString(), siatka.Wartosc(1, "WLASCICIEL").toString()}.join(",")),
              siatka.Wartosc(0, "WLASCICIEL").toString() == QStringLiteral("Anna Księgowa")
                  ? QStringLiteral("Anna Księgowa,Bartosz Drugi")
                  : QStringLiteral("Bartosz Drugi,Anna Księgowa"));
    EXPECT_FALSE(siatka.KolumnaWidoczna("GRWLASCICIEL"));
    EXPECT_FALSE(siatka.PasmoWidoczne("WYNAGRODZENIA"));
    EXPECT_TRUE(siatka.Definicja().Pasma.first().Przypiete);
    const int status = siatka.IndeksKolumny("GRDOK_DOSTARCZONE"), okres = siatka.IndeksKolumny("GRVAT_OKRES");
    const int suma = siatka.IndeksKolumny("GRZUS_SUMA"), wyn = siatka.IndeksKolumny("GRWYN_STATUS");
    // Stored codes are shown as words: for the documents 5 is "Do poprawki" and 4 is
    // "Zaksięgowane", and for the VAT period 0 is M and 1 is K. The sum 1234.5 gets a comma and
    // two decimals, while the payroll status stays a bare 2.
    EXPECT_EQ(siatka.Model().Tekst(0, status), QStringLiteral("Do poprawki"));
    EXPECT_EQ(siatka.Model().Tekst(2, status), QStringLiteral("Zaksięgowane"));
    EXPECT_EQ(siatka.Model().Tekst(0, okres), QStringLiteral("M"));
    EXPECT_EQ(siatka.Model().Tekst(2, okres), QStringLiteral("K"));
    EXPECT_EQ(siatka.Model().Tekst(2, suma), QStringLiteral("1234,50"));
    EXPECT_EQ(siatka.Model().Tekst(2, wyn), QStringLiteral("2"));

    // The temporary window lives until the end of the full expression, long enough for okresy to
    // read its grid. Do not keep the pointer from Siatka beyond such a line.
    EXPECT_EQ(okresy(*otworz(2, 7)->Siatka()), QStringList{"Kwiecień"});
    // A company whose roster row has no caretaker shows nothing.
    EXPECT_EQ(otworz(3, 0)->Siatka()->IleWierszy(), 0);
}

TEST_F(Raport, LayoutStoredPerCompanyAndShareholderAndGeometrySharedWithTheMainWindow) {
    // Stored under the main window's setting names before the report opens, so a width of 1000
    // shows that the report reads the shared geometry.
    s.parametry->ZapiszTekst(TParametry::FirmaModulu, "OKNO_SZEROKOSC1", "1000");
    s.parametry->ZapiszTekst(TParametry::FirmaModulu, "OKNO_WYSOKOSC1", "0");
    {
        auto okno = otworz(2, 0);
        EXPECT_EQ(okno->width(), 1000);
        okno->Siatka()->UstawWidocznoscKolumny("GRNRFIRMY", false);
        okno->resize(1100, 640);
        // The layout and the size are read back from the settings only after this close; the inner
        // block then destroys the window before others are opened.
        okno->close();
    }
    EXPECT_FALSE(s.parametry->CzytajStrumien(TParametry::FirmaModulu, "GridRaport120").isEmpty());
    EXPECT_EQ(s.parametry->CzytajTekst(TParametry::FirmaModulu, "OKNO_SZEROKOSC1"), QStringLiteral("1100"));
    EXPECT_EQ(s.parametry->CzytajTekst(TParametry::FirmaModulu, "OKNO_STATE1"), QStringLiteral("0"));
    // The report for shareholder 7 of the same company still shows the column, so hiding it was
    // stored for the other report alone. The width, in contrast, is shared and comes back as 1100.
    EXPECT_TRUE(otworz(2, 7)->Siatka()->KolumnaWidoczna("GRNRFIRMY"));
    auto znowu = otworz(2, 0);
    EXPECT_FALSE(znowu->Siatka()->KolumnaWidoczna("GRNRFIRMY"));
    EXPECT_EQ(znowu->width(), 1100);
}

// Prints the sheet as JSON rows of [type, value, number format] cells.
const char* const Czytnik = R"(
import datetime, json, sys
import openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
wiersze = []
for row in ws.iter_rows(min_row=1, max_row=ws.max_row, max_col=ws.max_column):
    wiersze.append([[type(c.value).__name__, c.value if not isinstance(c.value, datetime.datetime)
                     else c.value.isoformat(), c.number_format] for c in row])
print(json.dumps({"wiersze": wiersze, "scalone": sorted(str(r) for r in ws.merged_cells.ranges),
                  "zamrozone": ws.freeze_panes}))
)";

// Writes the reader script into the temporary folder, runs it on the workbook and returns its
// output as an object. It needs /usr/bin/python3 with openpyxl installed. If the script fails, the
// output does not parse, the object comes back empty, and the caller's check of the row count
// fails.
QJsonObject przeczytajArkusz(const QString& plik, const QTemporaryDir& katalog) {
    QFile skrypt(katalog.filePath("czytnik.py"));
    EXPECT_TRUE(skrypt.open(QIODevice::WriteOnly));
    skrypt.write(Czytnik);
    // Closing flushes the script to disk before Python opens it.
    skrypt.close();
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {skrypt.fileName(), plik});
    EXPECT_TRUE(python.waitForFinished(60000));
    // A missing openpyxl or an unreadable workbook ends the script with an error code, and its
    // traceback is added to the failure message.
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

TEST_F(Raport, ExportReadBackWithOpenpyxl) {
    QTemporaryDir katalog;
    auto okno = otworz(2, 0);
    // Cancelled: nothing written, nothing said.
    u::Kliknij(okno.get(), QStringLiteral("Operacje"));
    // No file name has been scripted yet, so the question for one is answered as cancelled.
    u::WybierzZMenu(QStringLiteral("Eksport do Excela"));
    EXPECT_TRUE(QDir(katalog.path()).entryList(QDir::Files).isEmpty());
    // Without its extension the name gets one.
    pytania.skrypt.plikiDoZapisu = {katalog.filePath("raport")};
    u::Kliknij(okno.get(), QStringLiteral("Operacje"));
    u::WybierzZMenu(QStringLiteral("Eksport do Excela"));
    ASSERT_TRUE(QFile::exists(katalog.filePath("raport.xlsx")));
    EXPECT_TRUE(pytania.skrypt.komunikaty().isEmpty());

    const QJsonObject arkusz = przeczytajArkusz(katalog.filePath("raport.xlsx"), katalog);
    const QJsonArray wiersze = arkusz["wiersze"].toArray();
    // Two heading rows, the bands and then the captions, are followed by the four lines of the
    // report. In the zero-based indexes used below, rows 2 and 3 are March and rows 4 and 5 are
    // May.
    ASSERT_EQ(wiersze.size(), 2 + 4);
    // Each cell is a triple of type, value and number format, hence the index 1 for values, 0 for
    // types and 2 for formats in the checks below.
    auto komorka = [&](int w, int k) { return wiersze[w].toArray()[k].toArray(); };
    // Finds a column by its caption in the second heading row, so the checks do not depend on
    // column positions. The -1 for a caption not found also serves to prove that hidden columns
    // are left out of the export.
    auto kolumna = [&](const QString& naglowek) {
        const QJsonArray naglowki = wiersze[1].toArray();
        for (int k = 0; k < naglowki.size(); ++k)
            if (naglowki[k].toArray()[1].toString() == naglowek) return k;
        return -1;
    };
    EXPECT_EQ(komorka(0, 0)[1].toString(), QStringLiteral("FIRMA"));
    // The month's name first, then the client.
    EXPECT_EQ(komorka(1, 0)[1].toString(), QStringLiteral("Okres"));
    EXPECT_EQ(komorka(2, 0)[1].toString(), QStringLiteral("Marzec"));
    EXPECT_EQ(komorka(1, 1)[1].toString(), QStringLiteral("Nr Firmy"));
    // Kept in view while the sheet scrolls right: the month and the client, as in the window.
    EXPECT_EQ(arkusz["zamrozone"].toString(), QStringLiteral("E3"));
    EXPECT_LT(kolumna("Opiekun firmy"), 0);
    EXPECT_LT(kolumna("Status Wynagrodzenia"), 0);
    const int status = kolumna("Status dokumentów"), suma = kolumna("SUMA ZUS do zapłaty"),
              dra = kolumna("Wysłana DRA"), okres = kolumna("Okres VAT"), rok = kolumna("Rok"),
              miesiac = kolumna("Miesiąc");
    for (int k : {status, suma, dra, okres, rok, miesiac}) ASSERT_GE(k, 0);
    QStringList statusy, okresy;
    for (int w = 2; w < 6; ++w) {
        statusy << komorka(w, status)[1].toString();
        okresy << komorka(w, okres)[1].toString();
    }
    EXPECT_EQ(statusy, (QStringList{"Do poprawki", "Do poprawki", "Zaksięgowane", "Zaksięgowane"}));
    EXPECT_EQ(okresy, (QStringList{"M", "M", "K", "K"}));
    // The sum must arrive as a number with a two-decimal format and not as the text "1234,50"
    // shown in the window; otherwise the sheet could not calculate with it.
    EXPECT_EQ(komorka(4, suma)[0].toString(), QStringLiteral("float"));
    EXPECT_DOUBLE_EQ(komorka(4, suma)[1].toDouble(), 1234.5);
    EXPECT_EQ(komorka(4, suma)[2].toString(), QStringLiteral("0.00"));
    EXPECT_EQ(komorka(4, dra)[1].toString(), QStringLiteral("✓"));
    // A mark that is not set leaves a truly empty cell, not an empty text or a zero.
    EXPECT_EQ(komorka(2, dra)[0].toString(), QStringLiteral("NoneType"));
    EXPECT_EQ(komorka(4, rok)[1].toInt(), 2024);
    EXPECT_EQ(komorka(4, miesiac)[1].toInt(), 5);
}

TEST_F(Raport, ExportAndOpenHandsTheFileToTheDesktopsProgram) {
    QTemporaryDir katalog;
    // The desktop's opener stands in as a script that notes what it was given.
    const QString zapis = katalog.filePath("otwarto.txt");
    QDir().mkpath(katalog.filePath("bin"));
    QFile otwieracz(katalog.filePath("bin/xdg-open"));
    ASSERT_TRUE(otwieracz.open(QIODevice::WriteOnly));
    // The script writes to a side file and then renames it. The wait below looks only for the
    // final name, so it cannot catch the note half written.
    otwieracz.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > \"%1.tmp\" && mv \"%1.tmp\" \"%1\"\n").arg(zapis).toUtf8());
    otwieracz.close();
    // The search through PATH only finds the script if it may be executed.
    otwieracz.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray sciezka = qgetenv("PATH");
    qputenv("PATH", katalog.filePath("bin").toUtf8() + ':' + sciezka);

    auto okno = otworz(2, 0);
    pytania.skrypt.plikiDoZapisu = {katalog.filePath("rok 2024.xlsx")};
    u::Kliknij(okno.get(), QStringLiteral("Operacje"));
    u::WybierzZMenu(QStringLiteral("Eksport do Excela i otwórz"));
    qputenv("PATH", sciezka);
    EXPECT_TRUE(QFile::exists(katalog.filePath("rok 2024.xlsx")));
    EXPECT_TRUE(pytania.skrypt.komunikaty().isEmpty()) << pytania.skrypt.komunikaty().join("|").toStdString();
    // The opener runs detached; it is waited for, not timed.
    QElapsedTimer t;
    t.start();
    while (!QFile::exists(zapis) && t.elapsed() < 30000) QTest::qWait(20);
    QFile f(zapis);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The opener receives a URL. toLocalFile turns it back into a plain path, undoing any encoding
    // of the space in the name, before the two are compared.
    EXPECT_EQ(QUrl(QString::fromUtf8(f.readAll())).toLocalFile(), katalog.filePath("rok 2024.xlsx"));
}

TEST_F(Raport, OperationsMenuOffersBothExports) {
    auto okno = otworz(2, 0);
    QAbstractButton* operacje = u::Przycisk(okno.get(), QStringLiteral("Operacje"));
    ASSERT_NE(operacje, nullptr);
    // The click leaves the menu open, so its entries can be read next and it has to be closed
    // again at the end.
    u::Kliknij(operacje);
    EXPECT_EQ(u::PozycjeMenu(), (QStringList{"Eksport do Excela", "Eksport do Excela i otwórz"}));
    // Escape goes to the open menu and closes it.
    if (QMenu* menu = u::OtwarteMenu()) QTest::keyClick(menu, Qt::Key_Escape);
    EXPECT_EQ(u::OtwarteMenu(), nullptr);
}

// --- the chart ----------------------------------------------------------------------------

class Wykres : public testing::Test {
protected:
    // Fills the chart before the window is shown. The month and year are fixed at construction, so
    // another month needs another window.
    std::unique_ptr<TWykres_kolowy> otworz(int miesiac, int rok) {
        auto okno = std::make_unique<TWykres_kolowy>(s.polaczenie, *s.parametry, miesiac, rok);
        okno->Przygotuj();
        okno->show();
        return okno;
    }
    // What the user sees: the chart, its pie, and the companies listed beside it (none while hidden).
    static QChartView* widok(QWidget* okno) { return u::Jedyny<QChartView>(okno); }
    // Gives null both when there is no chart view and when the chart has no series. A month
    // without rows is the second case, so that test looks at the view itself.
    static QPieSeries* seria(QWidget* okno) {
        QChartView* w = widok(okno);
        return w && !w->chart()->series().isEmpty() ? qobject_cast<QPieSeries*>(w->chart()->series().first()) : nullptr;
    }
    // An empty result means that no list is visible, or that there is more than one; only a single
    // visible list is read.
    static QStringList firmy(QWidget* okno) {
        const QList<QListWidget*> listy = u::Widoczne<QListWidget>(okno);
        return listy.size() == 1 ? u::TekstyKolumny(listy.first()) : QStringList();
    }
    static QString naglowekListy(QWidget* okno) {
        const QList<QListWidget*> listy = u::Widoczne<QListWidget>(okno);
        // Finds the heading as the only label in the widget that holds the list, so another label
        // placed there would break this lookup.
        QLabel* l = listy.size() == 1 ? u::Jedyny<QLabel>(listy.first()->parentWidget()) : nullptr;
        return l ? l->text() : QString();
    }
    Srodowisko s;
};

TEST_F(Wykres, SixSlicesInOrderWithTheirColoursAndShares) {
    // Rows of several companies; a null status counts as none, an unknown one nowhere.
    const QList<fb::Value> statusy = {4, 4, fb::Value(), 1, 7};
    int firma = 1;
    for (const fb::Value& v : statusy) s.wiersz(firma++, 0, 2024, 5, {{"DOK_DOSTARCZONE", v}});
    auto okno = otworz(5, 2024);
    EXPECT_EQ(okno->width(), 635);
    EXPECT_EQ(okno->height(), 336);
    ASSERT_NE(widok(okno.get()), nullptr);
    EXPECT_EQ(widok(okno.get())->chart()->title(), QStringLiteral("Statusy dokumentów: maj 2024"));
    // The class name is needed here: the new variable hides the fixture's function of the same
    // name already in its own initialiser.
    QPieSeries* seria = Wykres::seria(okno.get());
    ASSERT_NE(seria, nullptr);
    ASSERT_EQ(seria->count(), 6);
    const QStringList nazwy = {"Brak", "Dostarczone", "Wprowadzone", "Sprawdzone", "Zaksięgowane", "Do poprawy"};
    const QList<QRgb> kolory = {0xD3D3D3, 0xFFFF00, 0xFFA500, 0xADD8E6, 0x9ACD32, 0xFF0000};
    const QList<int> liczby = {1, 1, 0, 0, 2, 0};
    // An empty entry means that the slice's own label is hidden. The legend text in the next list
    // still names such a slice, with "0 (0 %)".
    const QStringList procenty = {"25 %", "25 %", "", "", "50 %", ""};
    const QStringList opisy = {"Brak: 1 (25 %)",      "Dostarczone: 1 (25 %)",  "Wprowadzone: 0 (0 %)",
                               "Sprawdzone: 0 (0 %)", "Zaksięgowane: 2 (50 %)", "Do poprawy: 0 (0 %)"};
    const QList<QLegendMarker*> legenda = widok(okno.get())->chart()->legend()->markers(seria);
    ASSERT_EQ(legenda.size(), 6);
    for (int i = 0; i < 6; ++i) {
        QPieSlice* w = seria->slices()[i];
        EXPECT_EQ(legenda[i]->label(), opisy[i]) << i;
        EXPECT_EQ(QString::fromUtf8(TWykres_kolowy::Etykiety[i]), nazwy[i]) << i;
        // The colour value carries the opacity in its top byte; the mask leaves red, green and
        // blue for the comparison.
        EXPECT_EQ(w->color().rgb() & 0xFFFFFF, kolory[i]) << i;
        EXPECT_EQ(int(w->value()), liczby[i]) << i;
        EXPECT_EQ(w->isLabelVisible(), !procenty[i].isEmpty()) << i;
        if (!procenty[i].isEmpty()) {
            EXPECT_EQ(w->label(), procenty[i]) << i;
        }
    }
}

TEST_F(Wykres, MonthAllBookedIsOneFullSliceAndAMonthWithoutRowsIsEmpty) {
    for (int firma = 1; firma <= 3; ++firma) s.wiersz(firma, 0, 2024, 5, {{"DOK_DOSTARCZONE", 4}});
    auto pelny = otworz(5, 2024);
    QPieSeries* pelna = seria(pelny.get());
    ASSERT_NE(pelna, nullptr);
    EXPECT_EQ(pelna->slices()[4]->label(), QStringLiteral("100 %"));
    // Qt gives the share as a fraction from 0 to 1, while the label shows it in percent.
    EXPECT_DOUBLE_EQ(pelna->slices()[4]->percentage(), 1.0);
    // A whole pie has no edge running from its middle to its top.
    EXPECT_EQ(pelna->slices()[4]->borderColor(), pelna->slices()[4]->color());
    for (int i : {0, 1, 2, 3, 5}) EXPECT_EQ(pelna->slices()[i]->value(), 0.0);
    auto pusty = otworz(6, 2024);
    ASSERT_NE(widok(pusty.get()), nullptr);
    // The window still opens with its chart view, but the chart has no series at all, not six
    // slices of zero.
    EXPECT_TRUE(widok(pusty.get())->chart()->series().isEmpty());
}

// A click on a slice lists the companies of its status beside the chart, as a click on its
// legend entry does.
TEST_F(Wykres, KlikniecieWycinkaPokazujeFirmyTegoStatusu) {
    s.firma(1, "Alfa", "Alfa s.c.");
    s.firma(2, "Beta", "Beta sp. z o.o.");
    s.firma(3, "Gamma", "Gamma S.A.");
    s.udzialowiec(7, "Nowak", "Ewa");
    // Company 2 is stored before company 1, so the expected list, with 1 first, shows that the
    // companies are put in order. Company 1 comes in through shareholder 7, whose name is added
    // after a dash. Company 3 has another status and must stay out.
    s.wiersz(2, 0, 2024, 5, {{"DOK_DOSTARCZONE", 4}});
    s.wiersz(1, 7, 2024, 5, {{"DOK_DOSTARCZONE", 4}});
    s.wiersz(3, 0, 2024, 5, {{"DOK_DOSTARCZONE", 1}});
    auto okno = otworz(5, 2024);
    QPieSeries* seria = Wykres::seria(okno.get());
    ASSERT_NE(seria, nullptr);
    // The list stays hidden until a status is picked.
    EXPECT_TRUE(firmy(okno.get()).isEmpty());
    // Lets pending layout work finish, since the position of the click is worked out from the plot
    // area.
    QApplication::processEvents();
    // The middle of the slice "Zaksięgowane", on the screen.
    QChartView* widok = Wykres::widok(okno.get());
    QChart* wykres = widok->chart();
    const QPieSlice* wycinek = seria->slices()[4];
    const QRectF pole = wykres->plotArea();
    // The pie's radius is half the shorter side of the plot area, times the relative size of the
    // pie.
    const double promien = std::min(pole.width(), pole.height()) / 2 * seria->pieSize();
    // Slice angles are in degrees, clockwise from the top. One of three rows is delivered and
    // takes 0 to 120, and the two booked ones take 120 to 360, so the middle lies at 240.
    const double kat = qDegreesToRadians(wycinek->startAngle() + wycinek->angleSpan() / 2);
    // With the angle counted from the top and y growing downwards, x takes the sine and y the
    // negative cosine; 240 degrees thus points to the lower left. A distance of 0.6 of the radius
    // keeps the click well away from both the centre and the rim.
    const QPointF srodek = pole.center() + QPointF(std::sin(kat), -std::cos(kat)) * promien * 0.6;
    // The point goes from chart to scene to viewport coordinates, and the click has to be sent to
    // the viewport to match.
    const QPoint punkt = widok->mapFromScene(wykres->mapToScene(srodek));
    QTest::mouseClick(widok->viewport(), Qt::LeftButton, {}, punkt);
    QApplication::processEvents();
    EXPECT_EQ(firmy(okno.get()), (QStringList{"1 Alfa - Nowak Ewa", "2 Beta"}));
    EXPECT_EQ(naglowekListy(okno.get()), QStringLiteral("Zaksięgowane – firmy: 2"));
    // The legend entry of "Dostarczone".
    const QList<QLegendMarker*> legenda = wykres->legend()->markers(seria);
    // Raises the legend entry's signal directly instead of clicking on it, so this checks what
    // follows the click and not where the entry is drawn. The new list must replace the earlier
    // one.
    emit legenda[1]->clicked();
    EXPECT_EQ(firmy(okno.get()), QStringList{"3 Gamma"});
}

// The report: the month's name first in the fixed part with the client, a caption on every
// column, a number or name too wide said and shown whole, and the company in the export name.
TEST_F(Raport, MiesiacPierwszyPodpisyIFirmaWNazwieEksportu) {
    fb::exec(s.baza(), "update P7341_ZLD_DANE set ZUS_SUMA = 123456789012.5 where IDFIRMY = 2 and MIESIAC = 5");
    fb::exec(s.baza(), "update AD_FIRMS set SHORTNAME = :N where ID = 2",
             {{"N", "PRZEDSIĘBIORSTWO TRANSPORTU DROGOWEGO I SPEDYCJI"}});
    // The changed sum and name are committed before the report is opened and reads them.
    s.baza().commitRetaining();
    auto okno = otworz(2, 0);
    TSiatka& siatka = *okno->Siatka();
    QStringList przypiete;
    const QHeaderView* h = siatka.WidokPrzypiety()->horizontalHeader();
    // Walks the header in the order shown and maps each place to its logical index, which is the
    // column's place in the definition. Columns that the pinned part keeps hidden are skipped.
    for (int i = 0; i < h->count(); ++i)
        if (!h->isSectionHidden(h->logicalIndex(i))) przypiete << siatka.Definicja().Kolumny[h->logicalIndex(i)].Nazwa;
    EXPECT_EQ(przypiete, (QStringList{"GROKRES", "GRNRFIRMY", "GRNazwaSkrocona", "GRUdzialowiec"}));
    for (const TKolumnaSiatki& k : siatka.Definicja().Kolumny) EXPECT_FALSE(k.Naglowek.trimmed().isEmpty()) << k.Nazwa.toStdString();
    // Looks the line up by its month number, so the check does not depend on how many lines March
    // takes.
    const int maj = siatka.Model().ZnajdzWiersz("MIESIAC", 5);
    ASSERT_GE(maj, 0);
    EXPECT_TRUE(siatkitest::PodpowiedzKomorki(siatka, maj, "GRZUS_SUMA").endsWith(QStringLiteral("123456789012,50")));
    // Narrowed so far that the long name cannot fit in its cell.
    siatka.UstawSzerokoscKolumny("GRNazwaSkrocona", 60);
    EXPECT_TRUE(siatkitest::PodpowiedzKomorki(siatka, maj, "GRNazwaSkrocona")
                    .endsWith(QStringLiteral("PRZEDSIĘBIORSTWO TRANSPORTU DROGOWEGO I SPEDYCJI")));

    EXPECT_EQ(NazwaEksportuRaportu(2024, "Alfa Nowak Ewa"), QStringLiteral("Raport roczny 2024 Alfa Nowak Ewa.xlsx"));
    EXPECT_EQ(NazwaEksportuRaportu(2024, "Alfa "), QStringLiteral("Raport roczny 2024 Alfa.xlsx"));
    // The leading dots go and each character unfit for a file name becomes an underscore, while
    // the space inside stays: slash, A, slash, B, colon, space, quote, C, quote, question mark
    // turn into "_A_B_ _C__". The name can then no longer lead into another folder.
    EXPECT_EQ(NazwaEksportuRaportu(2024, "../A/B: \"C\"?"), QStringLiteral("Raport roczny 2024 _A_B_ _C__.xlsx"));
    EXPECT_EQ(NazwaEksportuRaportu(2024, " "), QStringLiteral("Raport roczny 2024.xlsx"));
}

}  // namespace

TEST_F(Rejestr, TheSearchAndTheDaysNarrowTheRegisterAsTheUserTypes) {
    // Adds one entry at ten in the morning of the given day. The texts go through fromUtf8 because
    // some of them hold Polish letters.
    const auto wpis = [&](const char* firma, const char* adres, const char* temat, QDate dzien) {
        testy::WpisLogu w = testy::WpisLogu::Z(QDateTime(dzien, QTime(10, 0)));
        w.firma = QString::fromUtf8(firma);
        w.adres = QString::fromUtf8(adres);
        w.temat = QString::fromUtf8(temat);
        testy::wstawLog(s.baza(), w);
    };
    wpis("Alfa Budownictwo", "biuro@alfa.pl", "ZUS za marzec", QDate(2024, 3, 31));
    wpis("Beta Handel", "ksiegowa@beta.pl", "Podatek za kwiecień", QDate(2024, 4, 1));
    wpis("Gamma", "szef@gamma.pl", "Informacja o VAT: Alfa", QDate(2024, 5, 15));
    TFrnLog okno(s.polaczenie, *s.parametry);
    okno.Otworz();
    u::Pokaz(&okno);
    TSiatka* siatka = u::Jedyny<TSiatka>(&okno);
    ASSERT_NE(siatka, nullptr);
    QWidget* szukaj = u::Pole(&okno, QStringLiteral("Szukaj:"));
    auto* od = u::Pole<TPoleDaty>(&okno, QStringLiteral("Wysłane od:"));
    QWidget* doDnia = u::Pole(&okno, QStringLiteral("do:"));
    ASSERT_TRUE(szukaj && od && doDnia);
    // Reads the grid afresh at each call, in the order shown, so one comparison covers both the
    // filter and the sorting.
    const auto firmy = [&] {
        QStringList f;
        for (int i = 0; i < siatka->IleWierszy(); ++i) f << siatka->Wartosc(i, "FIRMA").toString();
        return f;
    };
    // Selects the old text so that typing replaces it. An empty text types nothing, so in that
    // case the selection is removed with Delete; without it the old filter would stay in force.
    const auto wpisz = [&](QWidget* pole, const char* tekst) {
        u::KliknijW(pole);
        u::Klawisz(Qt::Key_A, Qt::ControlModifier);
        if (!*tekst) u::Klawisz(Qt::Key_Delete);
        u::Pisz(QString::fromUtf8(tekst));
    };
    EXPECT_EQ(firmy(), QStringList({"Gamma", "Beta Handel", "Alfa Budownictwo"}));
    // Company, address and subject, letter case aside.
    wpisz(szukaj, "alfa");
    // Gamma is found through its subject, "Informacja o VAT: Alfa", and the other entry through
    // its company and address.
    EXPECT_EQ(firmy(), QStringList({"Gamma", "Alfa Budownictwo"}));
    wpisz(szukaj, "KSIEGOWA@");
    EXPECT_EQ(firmy(), QStringList({"Beta Handel"}));
    // Cleared so that the date checks that follow are not narrowed by the search as well.
    wpisz(szukaj, "");
    // From the first of April to the end of April, both days included.
    wpisz(od, "20240401");
    EXPECT_EQ(od->Data(), QDate(2024, 4, 1));
    // The entry of 31 March drops out while the one of 1 April, the first day itself, stays. The
    // end day set next removes the entry of 15 May.
    EXPECT_EQ(firmy(), QStringList({"Gamma", "Beta Handel"}));
    wpisz(doDnia, "20240430");
    EXPECT_EQ(firmy(), QStringList({"Beta Handel"}));
    // The conditions work together: the days leave only Beta, which has no "alfa" in any searched
    // field, so nothing remains.
    wpisz(szukaj, "alfa");
    EXPECT_TRUE(firmy().isEmpty());
    testy::SprawdzKolejnoscTab(&okno);
}
