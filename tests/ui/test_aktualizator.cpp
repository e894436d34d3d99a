// The update checker against a local HTTPS server with the test CA: what the feed decides, the
// certificates refused, the download with its progress, its cancellation by the window's close,
// and the digest that must match before the installer is started.
#include "tests/wspolne/JakUzytkownik.h"
#include "platform/pytania/Pytania.h"
#include "tests/wspolne/SerwerHttps.h"
#include "ui/uAktualizator.h"
#include "ui/uPanelInfo.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <functional>
#include <memory>

#include <sys/stat.h>

using namespace tavik;
using tavik::testy::TCertyfikatyTestowe;
using tavik::testy::TSerwerHttps;

namespace {

namespace u = uzytkownik;

// The strip as the user sees it: its text, its one button, its progress bar (none while hidden).
QLabel* etykieta(QWidget* pasek) { return u::Jedyny<QLabel>(pasek); }
// A null or hidden strip counts as having no buttons, so the checks built on this can be made
// before the strip appears. The pointer is tested before it is used.
QList<QPushButton*> przyciski(QWidget* pasek) {
    return pasek && pasek->isVisible() ? u::Widoczne<QPushButton>(pasek) : QList<QPushButton*>();
}
QPushButton* przycisk(QWidget* pasek) { return u::Jedyny<QPushButton>(pasek); }
bool przyciskWidoczny(QWidget* pasek) { return !przyciski(pasek).isEmpty(); }
// Gives an empty text for no button and also for two or more, so comparing it with an expected
// caption also proves that the strip shows exactly one button.
QString podpisPrzycisku(QWidget* pasek) {
    const QList<QPushButton*> p = przyciski(pasek);
    return p.size() == 1 ? p.first()->text() : QString();
}
// A click on the strip's button, as the user gives it.
void kliknijPrzycisk(QWidget* pasek) {
    const QList<QPushButton*> p = przyciski(pasek);
    // ASSERT_EQ returns from this helper alone, and the calling test goes on. The failure is still
    // recorded, and first() is not reached on an empty list.
    ASSERT_EQ(p.size(), 1) << "no button on the strip";
    QTest::mouseClick(p.first(), Qt::LeftButton, Qt::NoModifier, p.first()->rect().center());
}
// The argument is the strip, but the answer concerns the progress bar inside it: true when the
// strip is visible and shows at least one bar.
bool pasekWidoczny(QWidget* pasek) {
    return pasek && pasek->isVisible() && !u::Widoczne<QProgressBar>(pasek).isEmpty();
}
// The -1 stands for "no single visible bar", so a wait for a given value keeps polling instead of
// failing while the bar is not there yet.
int postep(QWidget* pasek) {
    const QList<QProgressBar*> p = u::Widoczne<QProgressBar>(pasek);
    return p.size() == 1 ? p.first()->value() : -1;
}

// One feed row as XML text. The values go in unescaped, so they must not contain quotes or markup.
// `dodatki` lands directly behind the last attribute and therefore has to begin with a space, as
// in " SHA256=\"...\"". Note the order: the date comes before the path in the parameters, but the
// path is %3 and the date %4 in the template.
QString wiersz(const QString& typ, const QString& wersja, const QString& data = "2026-11-30",
               const QString& sciezka = "instalator/Tavik.bin", const QString& dodatki = QString()) {
    return QString("<WIERSZ TYP=\"%1\" WERSJA=\"%2\" OPIS=\"Tavik\" SCIEZKA=\"%3\" DATA_PUBLIKACJI=\"%4\"%5/>")
        .arg(typ, wersja, sciezka, data, dodatki);
}

// Joins ready-made rows under the WERSJE root without checking them, so a test can also pass an
// element of another name or a row with an attribute left out.
QString kanal(const QStringList& wiersze) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<WERSJE>" + wiersze.join("\n") + "</WERSJE>";
}

// Events until `warunek` holds (deferred deletes included: the checker frees itself).
bool czekajAz(const std::function<bool()>& warunek, int ms = 30000) {
    QElapsedTimer t;
    t.start();
    // The condition is tested before the clock, so one that already holds returns true without
    // processing an event. After `ms` milliseconds the result is false and the caller decides
    // whether that is a failure.
    while (!warunek()) {
        if (t.elapsed() > ms) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        // processEvents() called outside a running event loop leaves deferred deletes in the
        // queue. Without this line a_ would never become null, and the waits for the checker's end
        // would run into their time limit.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

// Each test gets its own fixture: a folder the HTTPS server publishes, a folder for downloads, and
// a window that carries the strip. A test writes the feed, starts a server, calls uruchom(), waits
// with krok() or skonczylLubPokazal(), and then looks at the strip, the recorded questions and the
// recorded launches.
class Aktualizator : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(TCertyfikatyTestowe::Wspolne().Gotowe());
        ASSERT_TRUE(serwis_.isValid() && pobrane_.isValid());
        instalator_.resize(300000);
        // The content repeats every 251 bytes with values 0 to 250; for example byte 36 is 252 %
        // 251 = 1. A lost or swapped piece of the download would normally show up in the
        // comparison, which a file of equal bytes would not reveal.
        for (int i = 0; i < instalator_.size(); ++i) instalator_[i] = char(i * 7 % 251);
        // zapisz() opens files but makes no folders, so the path has to exist first. It also holds
        // wersje.xml, one level above the installer.
        QDir().mkpath(serwis_.filePath("dwp/download/moduly/instalator"));
        zapisz("dwp/download/moduly/instalator/Tavik.bin", instalator_);
        okno_ = std::make_unique<QDialog>();
        auto* uklad = new QVBoxLayout(okno_.get());
        uklad->addWidget(new QLabel("plansza", okno_.get()));
        okno_->resize(1000, 300);
        // A child widget is visible only while its window is. Unless the dialog is shown, no wait
        // for the strip could succeed.
        okno_->show();
    }
    // The checker holds lambdas that use this fixture and was started on okno_, so it is ended and
    // its deletion awaited before the window goes. Tests that stop early at an ASSERT rely on this
    // too. The result of the wait is ignored: after 15 seconds the teardown continues.
    void TearDown() override {
        if (a_) a_->Zakoncz();
        czekajAz([this] { return a_.isNull(); }, 15000);
        okno_.reset();
    }

    // WriteOnly truncates, so each call replaces the whole file, and a loop can publish a new feed
    // under the same address. The file is closed on return, so the server finds it complete.
    void zapisz(const QString& sciezka, const QByteArray& tresc) {
        QFile f(serwis_.filePath(sciezka));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(tresc);
    }
    // Starts a checker with the settings of the test. The defaults are those of the accepted case:
    // the subject of the server's certificate and the current version 3.33.
    void uruchom(const QString& adres, const QString& podmiot = TCertyfikatyTestowe::PodmiotSerwera(),
                 const QString& wersja = "3.33") {
        TUstawieniaAktualizatora u;
        u.AdresSerwera = adres;
        u.Pobieranie.OczekiwanyPodmiot = podmiot;
        u.Pobieranie.PlikCA = TCertyfikatyTestowe::Wspolne().Plik("ca.pem");
        // Taken at the start of the checker, so a test that wants another folder has to set
        // katalogPobierania_ before calling uruchom().
        u.KatalogPobierania = katalogPobierania_;
        // Stands in for launching the installer: the path is only recorded, and true reports a
        // successful start.
        u.Otworz = [this](const QString& plik) {
            otwarte_ << plik;
            return true;
        };
        // Reads the flag at each call, so a test can make the window busy or free again while the
        // checker is already running.
        u.Zajete = [this] { return zajete_; };
        a_ = TAktualizator::Uruchom("P7341", okno_.get(), wersja, u);
        // Looks the strip up among the window's descendants. One left from an earlier run could be
        // found instead, which is why the loops delete panel_ before they start the next checker.
        panel_ = okno_->findChild<TPanelInfo*>();
    }
    // Ended (quietly or not) or waiting with the strip on screen.
    bool skonczylLubPokazal() { return czekajAz([this] { return a_.isNull() || (panel_ && panel_->isVisible()); }); }
    // Waits for the step and for the strip to be on screen together. It dereferences panel_, so
    // uruchom() must have found a strip before.
    bool krok(int k) { return czekajAz([this, k] { return panel_->Krok() == k && panel_->isVisible(); }); }
    QString tekst() const { return panel_ ? panel_->Tekst() : QString(); }
    // The digest as 64 lower-case hex digits, computed from the bytes in memory and not from the
    // published file.
    QString suma() const {
        return QString::fromLatin1(QCryptographicHash::hash(instalator_, QCryptographicHash::Sha256).toHex());
    }
    // The feed with one newer row for the installer at `sciezka`, with its right digest.
    void kanalZSuma(const QString& sciezka = "instalator/Tavik.bin") {
        zapisz("dwp/download/moduly/wersje.xml",
               kanal({wiersz("P7341", "4.0", "2026-11-30", sciezka, " SHA256=\"" + suma() + "\"")}).toUtf8());
    }

    // pobrane_ must stay declared above katalogPobierania_, whose initial value is read from it;
    // members are initialised in the order of their declaration.
    QTemporaryDir serwis_, pobrane_;
    QString katalogPobierania_ = pobrane_.path();
    QByteArray instalator_;
    std::unique_ptr<QDialog> okno_;
    // QPointer turns null when the object is destroyed. That is how the tests see that the checker
    // has ended, and why a_ must not be used after such a wait.
    QPointer<TAktualizator> a_;
    QPointer<TPanelInfo> panel_;
    QStringList otwarte_;
    bool zajete_ = false;
    // Takes the place of the question and message windows: odpowiedziTakNie supplies the answers
    // in order, and wpisy collects what was asked or reported.
    TPytaniaZastepcze pytania_;
};

TEST(KanalWersji, DecidesByTheFirstRowOfTheModuleAndAValidDate) {
    // The date "2026-1-010" has ten characters like a proper one, so a check of the length would
    // not be enough to refuse it. With two rows for the module the first decides even if the
    // second is newer: 3.4 is returned, not 4.0. In the last case the first row lacks OPIS, and
    // the reader must not fall through to the complete row 5.0.
    const struct {
        QStringList wiersze;
        bool znaleziono;
        const char* wersja;
    } przypadki[] = {
        {{wiersz("P7341", "4.0")}, true, "4.0"},
        {{wiersz("P7341", "3.34", "2026-13-01")}, false, ""},
        {{wiersz("P7341", "3.34", "2026-02-30")}, false, ""},
        {{wiersz("P7341", "3.34", "2026-1-010")}, false, ""},
        {{wiersz("P7341", "3.34", "2026/11/30")}, false, ""},
        {{wiersz("P7341", "3.4"), wiersz("P7341", "4.0")}, true, "3.4"},
        {{wiersz("P9999", "9.0"), "<INNY TYP=\"P7341\"/>", wiersz("P7341", "4.0")}, true, "4.0"},
        {{"<WIERSZ TYP=\"P7341\" WERSJA=\"4.0\" SCIEZKA=\"a.bin\" DATA_PUBLIKACJI=\"2026-11-30\"/>",
          wiersz("P7341", "5.0")},
         false, ""},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.wiersze.join(" ").toStdString());
        const TWynikKanalu w = CzytajKanalWersji(kanal(p.wiersze).toUtf8(), "P7341");
        // A refused row is reported as "not found", not as an error. Blad is for a feed that
        // cannot be parsed, as in the last check of this test.
        EXPECT_TRUE(w.Blad.isEmpty());
        EXPECT_EQ(w.Znaleziono, p.znaleziono);
        if (p.znaleziono) {
            EXPECT_EQ(w.Wiersz.Wersja, QString(p.wersja));
        }
    }
    // A well-formed feed with a different root element gives no row, even though the row inside it
    // is a good one.
    EXPECT_FALSE(CzytajKanalWersji("<INNE>" + wiersz("P7341", "4.0").toUtf8() + "</INNE>", "P7341").Znaleziono);
    EXPECT_FALSE(CzytajKanalWersji("<WERSJE><WIERSZ", "P7341").Blad.isEmpty());
}

TEST(KanalWersji, ComparesMajorAndMinorAsNumbers) {
    // Read as decimals, 3.4 would be newer than 3.33; as numbers the minor parts are 4 and 33, so
    // it is older. A version that is not exactly two numbers ("4", "4.0.1", "x.1" or an empty
    // current one) never counts as newer, so it leads to no offer.
    const struct {
        const char* biezaca;
        const char* zKanalu;
        bool nowsza;
    } przypadki[] = {
        {"3.33", "3.4", false}, {"3.33", "4.0", true},  {"3.33", "3.34", true}, {"3.33", "3.33", false},
        {"3.33", "2.99", false}, {"3.33", "4", false},  {"3.33", "4.0.1", false}, {"3.33", "x.1", false},
        {"", "4.0", false},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(NowszaWersja(p.biezaca, p.zKanalu), p.nowsza) << p.biezaca << " / " << p.zKanalu;
}

TEST(KanalWersji, KeepsTheInstallerInsideTheDownloadFolder) {
    // The trailing slash of the server address must not be doubled. The space is encoded as %20 in
    // the address, while the local file name keeps it.
    EXPECT_EQ(AdresInstalatora("https://s.example/", "a/Tavik 4.bin"),
              "https://s.example/dwp/download/moduly/a/Tavik%204.bin");
    EXPECT_EQ(NazwaPlikuInstalatora("a/Tavik 4.bin"), "Tavik 4.bin");
    // Refused are paths that climb with "..", start with a slash, name no file, contain a
    // backslash, a query or an empty segment. Both functions signal the refusal with an empty
    // string, so a caller has to test for it.
    for (const char* zla : {"../x.bin", "a/../../x.bin", "/x.bin", "a/", "", "a\\b.bin", "x.bin?y=1", "a//b"}) {
        EXPECT_TRUE(AdresInstalatora("https://s.example", zla).isEmpty()) << zla;
        EXPECT_TRUE(NazwaPlikuInstalatora(zla).isEmpty()) << zla;
    }
}

TEST_F(Aktualizator, ShowsTheStripOnlyForANewerValidFirstRow) {
    TSerwerHttps serwer("serwer", serwis_.path());
    ASSERT_TRUE(serwer.Dziala());
    // The feed is judged against the current version 3.33. In the fourth case the first row, 3.4,
    // is older, and the 4.0 behind it must not bring up the strip.
    const struct {
        QStringList wiersze;
        const char* napis;  // empty: no strip
    } przypadki[] = {
        {{wiersz("P7341", "3.4")}, ""},
        {{wiersz("P7341", "4.0")}, "  Dostępna jest nowa wersja modułu Tavik (4.0) "},
        {{wiersz("P7341", "3.34", "2026-13-01")}, ""},
        {{wiersz("P7341", "3.4"), wiersz("P7341", "4.0")}, ""},
        {{wiersz("P7341", "3.34"), wiersz("P7341", "3.4")}, "  Dostępna jest nowa wersja modułu Tavik (3.34) "},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.wiersze.join(" ").toStdString());
        zapisz("dwp/download/moduly/wersje.xml", kanal(p.wiersze).toUtf8());
        uruchom(serwer.Adres());
        ASSERT_TRUE(skonczylLubPokazal());
        const QString oczekiwany = QString::fromUtf8(p.napis);
        if (oczekiwany.isEmpty()) {
            // With nothing to offer the checker ends by itself. Otherwise it stays waiting for a
            // click, so the other branch has to end it before the next round.
            EXPECT_TRUE(a_.isNull());
            EXPECT_FALSE(panel_->isVisible());
        } else {
            EXPECT_EQ(tekst(), oczekiwany);
            EXPECT_TRUE(przyciskWidoczny(panel_));
            EXPECT_EQ(podpisPrzycisku(panel_), "Pobierz aktualizację");
            EXPECT_FALSE(pasekWidoczny(panel_));
            EXPECT_GE(przycisk(panel_)->x(), etykieta(panel_)->x() + 10);
            a_->Zakoncz();
            ASSERT_TRUE(czekajAz([this] { return a_.isNull(); }));
        }
        // Needed so that the next uruchom() finds the new strip and not this one. Deleting is
        // harmless if the strip has already gone, since the pointer is then null.
        delete panel_.data();
    }
    EXPECT_TRUE(pytania_.skrypt.wpisy.isEmpty());
}

// A name or description from the feed of any length never pushes the button off the strip: the
// text is cut with "…" to the room left and shown whole (as far as sensible) in its tooltip, at
// any width of the window.
TEST(PanelInfo, DlugiTekstNieWypychaPrzyciskuZPaska) {
    QDialog okno;
    auto* uklad = new QVBoxLayout(&okno);
    uklad->addStretch(1);
    TPanelInfo panel(&okno);
    okno.resize(1366, 200);
    okno.show();
    // The two names test both sides of the tooltip limit. The first has 5 + 395 = 400 characters,
    // which makes a full text of 442; the second has 921,600.
    const QString opis = QStringLiteral("Opis ") + QString(395, QLatin1Char('x'));
    const QString ogromna(900 * 1024, QLatin1Char('N'));
    for (const QString& nazwa : {opis, ogromna}) {
        SCOPED_TRACE(nazwa.size());
        const QString tekst = QStringLiteral("  Dostępna jest nowa wersja modułu ") + nazwa + QStringLiteral(" (4.0) ");
        panel.Pokaz(0, tekst, QStringLiteral("Pobierz aktualizację"), false);
        for (int szerokosc : {1366, 1009}) {
            okno.resize(szerokosc, 200);
            // The resize reaches the layout and the text is cut again through events, so the
            // geometry is read only after they have run.
            QApplication::processEvents();
            const QRect przycisk = u::Jedyny<QPushButton>(&panel)->geometry();
            EXPECT_TRUE(panel.rect().contains(przycisk)) << szerokosc << " " << przycisk.x();
            EXPECT_TRUE(etykieta(&panel)->text().endsWith(QChar(0x2026)));
            EXPECT_LE(etykieta(&panel)->geometry().right(), przycisk.left());
            // At most 2000 characters of the text and one for the "…" that marks the cut.
            EXPECT_LE(etykieta(&panel)->toolTip().size(), 2001);
            // For the long name the final "…" is removed before comparing, because it is not part
            // of the text. The 442-character text fits, so its tooltip is compared without
            // removing anything.
            EXPECT_TRUE(tekst.startsWith(etykieta(&panel)->toolTip().chopped(nazwa.size() > 2000 ? 1 : 0)));
        }
    }
    // A short text stays whole, without a tooltip.
    panel.Pokaz(0, QStringLiteral("  Dostępna jest nowa wersja modułu Tavik (4.0) "), QStringLiteral("Pobierz aktualizację"),
                false);
    EXPECT_EQ(etykieta(&panel)->text(), QStringLiteral("  Dostępna jest nowa wersja modułu Tavik (4.0) "));
    EXPECT_TRUE(etykieta(&panel)->toolTip().isEmpty());
}

TEST_F(Aktualizator, AnUnreadableFeedIsReported) {
    TSerwerHttps serwer("serwer", serwis_.path());
    ASSERT_TRUE(serwer.Dziala());
    // Cut off in the middle of an attribute, so the XML parser fails. Unlike a feed with no
    // suitable row, this must be shown to the user.
    zapisz("dwp/download/moduly/wersje.xml", "<WERSJE><WIERSZ TYP=");
    uruchom(serwer.Adres());
    ASSERT_TRUE(krok(TAktualizator::Blad));
    EXPECT_TRUE(tekst().startsWith("  Błąd sprawdzania aktualizacji: ")) << tekst().toStdString();
    EXPECT_FALSE(przyciskWidoczny(panel_));
}

TEST_F(Aktualizator, NoServerAndRefusedCertificatesEndQuietly) {
    zapisz("dwp/download/moduly/wersje.xml", kanal({wiersz("P7341", "4.0")}).toUtf8());
    // The second case differs from the accepted setup at the end of the test just in the expected
    // subject, so that comparison alone can refuse it. The last two keep the default subject and
    // change the certificate.
    const struct {
        const char* certyfikat;  // null: nobody listens
        QString podmiot;
    } przypadki[] = {
        {nullptr, TCertyfikatyTestowe::PodmiotSerwera()},
        {"serwer", "CN=*.brevik.example, O=Tavik Test, C=PL"},
        {"inna_nazwa", "CN=inny.example, O=Tavik Test, C=PL"},
        {"wygasly", TCertyfikatyTestowe::PodmiotSerwera()},
        {"obcy", TCertyfikatyTestowe::PodmiotSerwera()},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.certyfikat ? p.certyfikat : "no server");
        // Declared outside the `if` so that the server lives until the end of the round, past the
        // wait for the checker.
        std::unique_ptr<TSerwerHttps> serwer;
        QString adres = "https://127.0.0.1:1";
        if (p.certyfikat) {
            serwer = std::make_unique<TSerwerHttps>(p.certyfikat, serwis_.path());
            ASSERT_TRUE(serwer->Dziala());
            adres = serwer->Adres();
        }
        uruchom(adres, p.podmiot);
        ASSERT_TRUE(skonczylLubPokazal());
        EXPECT_TRUE(a_.isNull());
        EXPECT_FALSE(panel_->isVisible());
        delete panel_.data();
    }
    EXPECT_TRUE(pytania_.skrypt.wpisy.isEmpty());
    // The same feed through the right certificate does show the strip: the refusals above are
    // the certificates', not the feed's.
    TSerwerHttps serwer("serwer", serwis_.path());
    uruchom(serwer.Adres());
    EXPECT_TRUE(krok(TAktualizator::NowaWersja));
}

TEST_F(Aktualizator, DownloadsThroughARedirectChecksTheDigestAndStartsAfterYes) {
    TSerwerHttps serwer("serwer", serwis_.path());
    ASSERT_TRUE(serwer.Dziala());
    const QString suma = QString::fromLatin1(QCryptographicHash::hash(instalator_, QCryptographicHash::Sha256).toHex());
    // The digest is published in upper case, although the computed one is in lower case, so the
    // comparison must ignore case. The path goes through the server's redirect, and the saved file
    // must still be called Tavik.bin.
    zapisz("dwp/download/moduly/wersje.xml",
           kanal({wiersz("P7341", "4.0", "2026-11-30", "przekieruj/instalator/Tavik.bin",
                         " SHA256=\"" + suma.toUpper() + "\"")})
               .toUtf8());
    uruchom(serwer.Adres());
    ASSERT_TRUE(krok(TAktualizator::NowaWersja));
    kliknijPrzycisk(panel_);
    ASSERT_TRUE(krok(TAktualizator::Pobrano));
    EXPECT_EQ(tekst(), "  Pobieranie aktualizacji zakończyło się powodzeniem.");
    EXPECT_EQ(podpisPrzycisku(panel_), "Zainstaluj aktualizację");
    // The bar has gone from the strip, full.
    EXPECT_FALSE(pasekWidoczny(panel_));
    ASSERT_NE(panel_->findChild<QProgressBar*>(), nullptr);
    EXPECT_EQ(panel_->findChild<QProgressBar*>()->value(), 100);
    // Kept now because the checker, which knows the path, goes away once the installer is started;
    // the path is compared with the recorded launch afterwards.
    const QString plik = a_->PlikLokalny();
    EXPECT_EQ(QFileInfo(plik).fileName(), "Tavik.bin");
    // The file lies one folder below the download folder, not directly in it: the parent of its
    // parent is pobrane_.
    EXPECT_EQ(QFileInfo(QFileInfo(plik).path()).path(), pobrane_.path());
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), instalator_);

    // While the window is busy nothing that closes it is offered; then No: nothing is started
    // and the strip stays; Yes: the installer, then the window closes.
    zajete_ = true;
    kliknijPrzycisk(panel_);
    EXPECT_EQ(pytania_.skrypt.komunikaty(),
              QStringList{"Aktualizację można zainstalować po zakończeniu bieżącej operacji."});
    zajete_ = false;
    // Drops the message about the busy window, so that the later count of two covers just the two
    // Yes/No questions.
    pytania_.skrypt.wpisy.clear();
    // Used up in order: the first click is answered No, the second Yes.
    pytania_.skrypt.odpowiedziTakNie = {false, true};
    kliknijPrzycisk(panel_);
    EXPECT_EQ(panel_->Krok(), TAktualizator::Pobrano);
    EXPECT_TRUE(otwarte_.isEmpty());
    kliknijPrzycisk(panel_);
    ASSERT_TRUE(czekajAz([this] { return !okno_->isVisible(); }));
    EXPECT_EQ(otwarte_, QStringList{plik});
    ASSERT_EQ(pytania_.skrypt.wpisy.size(), 2);
    EXPECT_EQ(pytania_.skrypt.wpisy[0].tytul, "Potwierdzenie");
    EXPECT_EQ(pytania_.skrypt.wpisy[0].tekst,
              "Aktualizacja wymaga zamknięcia modułu dodatkowego Tavik.\r\nWszystkie niezapisane dane zostaną "
              "utracone.\r\nCzy chcesz teraz zamknąć moduł Tavik i rozpocząć aktualizację?");
}

TEST_F(Aktualizator, ADigestMismatchIsNeverStarted) {
    TSerwerHttps serwer("serwer", serwis_.path());
    ASSERT_TRUE(serwer.Dziala());
    // A well-formed digest, but of other content. The feed is accepted and the file downloaded,
    // and the mismatch comes out only when the two are compared.
    const QString inna = QString::fromLatin1(QCryptographicHash::hash("inny plik", QCryptographicHash::Sha256).toHex());
    zapisz("dwp/download/moduly/wersje.xml",
           kanal({wiersz("P7341", "4.0", "2026-11-30", "instalator/Tavik.bin", " SHA256=\"" + inna + "\"")}).toUtf8());
    uruchom(serwer.Adres());
    ASSERT_TRUE(krok(TAktualizator::NowaWersja));
    kliknijPrzycisk(panel_);
    ASSERT_TRUE(czekajAz([this] { return a_.isNull(); }));
    EXPECT_EQ(tekst(), "  Błąd pobierania: suma kontrolna pobranego pliku nie zgadza się z opublikowaną");
    EXPECT_FALSE(przyciskWidoczny(panel_));
    EXPECT_FALSE(QFile::exists(pobrane_.filePath("Tavik.bin")));
    EXPECT_TRUE(otwarte_.isEmpty());
    EXPECT_TRUE(okno_->isVisible());
}

TEST_F(Aktualizator, AMissingInstallerIsAWrongPath) {
    TSerwerHttps serwer("serwer", serwis_.path());
    ASSERT_TRUE(serwer.Dziala());
    // A missing installer, and one that the feed gives no (or no usable) digest for: neither
    // is downloaded, nor started.
    const struct {
        QString sciezka, dodatki;
    } przypadki[] = {
        {"nie/ma.bin", " SHA256=\"" + suma() + "\""},
        {"instalator/Tavik.bin", ""},
        {"instalator/Tavik.bin", " SHA256=\"\""},
        {"instalator/Tavik.bin", " SHA256=\"" + suma().left(63) + "\""},
    };
    for (const auto& [sciezka, dodatki] : przypadki) {
        SCOPED_TRACE(dodatki.toStdString());
        zapisz("dwp/download/moduly/wersje.xml", kanal({wiersz("P7341", "4.0", "2026-11-30", sciezka, dodatki)}).toUtf8());
        // The script collects over all rounds, while the check below expects exactly one message.
        pytania_.skrypt.wpisy.clear();
        uruchom(serwer.Adres());
        ASSERT_TRUE(krok(TAktualizator::NowaWersja));
        kliknijPrzycisk(panel_);
        ASSERT_TRUE(czekajAz([this] { return a_.isNull(); }));
        EXPECT_EQ(tekst(), "  Błędna ścieżka do nowej wersji! Uruchom aktualizację pobraną ze strony");
        EXPECT_EQ(pytania_.skrypt.komunikaty(), QStringList{"Błędna ścieżka do nowej wersji!"});
        EXPECT_TRUE(otwarte_.isEmpty());
        // Hidden entries are listed too, so neither a partial file nor an empty subfolder may
        // remain.
        EXPECT_TRUE(QDir(pobrane_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
        delete panel_.data();
    }
}

TEST_F(Aktualizator, NeverFollowsNorOverwritesWhatLiesInTheDownloadFolder) {
    TSerwerHttps serwer("serwer", serwis_.path());
    ASSERT_TRUE(serwer.Dziala());
    kanalZSuma();
    QTemporaryDir cudzy;
    const QString ofiara = cudzy.filePath("wazny_plik.txt");
    QFile f(ofiara);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("ważne");
    f.close();
    // Under the installer's name: a link to another file, then a file of its own; the folder
    // readable by all at first.
    for (const bool dowiazanie : {true, false}) {
        SCOPED_TRACE(dowiazanie ? "link" : "file");
        const QString podstawiony = pobrane_.filePath("Tavik.bin");
        // Removes what the previous round put there. For a link that is the link itself, not the
        // file it points to.
        QFile::remove(podstawiony);
        if (dowiazanie) {
            ASSERT_TRUE(QFile::link(ofiara, podstawiony));
        } else {
            QFile p(podstawiony);
            ASSERT_TRUE(p.open(QIODevice::WriteOnly));
            p.write("podstawiony");
        }
        // Opened up on purpose: the 0700 found below can then only come from the checker, not from
        // QTemporaryDir.
        ASSERT_EQ(::chmod(QFile::encodeName(pobrane_.path()).constData(), 0755), 0);
        otwarte_.clear();
        pytania_.skrypt.odpowiedziTakNie = {true};
        // The Yes of the previous round closed the window, and a strip in a hidden window would
        // never count as visible.
        okno_->show();
        uruchom(serwer.Adres());
        ASSERT_TRUE(krok(TAktualizator::NowaWersja));
        kliknijPrzycisk(panel_);
        ASSERT_TRUE(krok(TAktualizator::Pobrano)) << tekst().toStdString();
        kliknijPrzycisk(panel_);
        ASSERT_TRUE(czekajAz([this] { return a_.isNull(); }));
        ASSERT_EQ(otwarte_.size(), 1);
        QFile pobrany(otwarte_[0]);
        ASSERT_TRUE(pobrany.open(QIODevice::ReadOnly));
        EXPECT_EQ(pobrany.readAll(), instalator_);
        // The launched file has the right content and is not the one at the planted name, so that
        // one was neither reused nor replaced.
        EXPECT_NE(QFileInfo(otwarte_[0]).absoluteFilePath(), QFileInfo(podstawiony).absoluteFilePath());

        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(pobrane_.path()).constData(), &st), 0);
        // The mask drops the file type bits and keeps the permissions together with the setuid,
        // setgid and sticky bits, so none of those may be set either.
        EXPECT_EQ(st.st_mode & 07777, 0700u);
        QFile o(ofiara);
        ASSERT_TRUE(o.open(QIODevice::ReadOnly));
        EXPECT_EQ(o.readAll(), QByteArray("ważne"));
        if (dowiazanie) {
            EXPECT_EQ(QFileInfo(podstawiony).symLinkTarget(), ofiara);
        } else {
            QFile p(podstawiony);
            ASSERT_TRUE(p.open(QIODevice::ReadOnly));
            EXPECT_EQ(p.readAll(), QByteArray("podstawiony"));
        }
        delete panel_.data();
    }
    // The earlier download made room for the later one: one folder of ours is left.
    EXPECT_EQ(QDir(pobrane_.path()).entryList({"pobrane-*"}, QDir::Dirs).size(), 1);

    // A link in place of the folder itself: refused, nothing written through it.
    katalogPobierania_ = pobrane_.filePath("dowiazanie");
    ASSERT_TRUE(QFile::link(cudzy.path(), katalogPobierania_));
    okno_->show();
    uruchom(serwer.Adres());
    ASSERT_TRUE(krok(TAktualizator::NowaWersja));
    kliknijPrzycisk(panel_);
    ASSERT_TRUE(czekajAz([this] { return a_.isNull(); }));
    EXPECT_TRUE(tekst().startsWith("  Błąd pobierania: folder pobierania ")) << tekst().toStdString();
    // Lists the link's target, hidden entries included: the file the test put there must still be
    // the only one.
    EXPECT_EQ(QDir(cudzy.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"wazny_plik.txt"});
}

TEST_F(Aktualizator, ByDefaultDownloadsIntoAPrivateFolderOfTheUsersCache) {
    TSerwerHttps serwer("serwer", serwis_.path());
    ASSERT_TRUE(serwer.Dziala());
    kanalZSuma();
    QTemporaryDir cache;
    // qgetenv() gives a null array for an unset variable and an empty one for a variable set to
    // nothing. The restore below depends on that difference.
    const QByteArray przedtem = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    // With no folder given, the checker chooses its own under the user's cache, here redirected to
    // a temporary one.
    katalogPobierania_.clear();
    uruchom(serwer.Adres());
    ASSERT_TRUE(krok(TAktualizator::NowaWersja));
    kliknijPrzycisk(panel_);
    ASSERT_TRUE(krok(TAktualizator::Pobrano));
    const QString plik = a_->PlikLokalny();
    if (przedtem.isNull()) qunsetenv("XDG_CACHE_HOME");
    else qputenv("XDG_CACHE_HOME", przedtem);
    const QString folder = cache.filePath("tavik/aktualizacje");
    EXPECT_TRUE(plik.startsWith(folder + "/pobrane-")) << plik.toStdString();
    struct stat st {};
    // lstat() does not follow links, so a link standing in for the folder would fail the S_ISDIR
    // check.
    ASSERT_EQ(::lstat(QFile::encodeName(folder).constData(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, 0700u);
}

TEST_F(Aktualizator, AFileThatFailsTheCheckBeforeStartingIsDeleted) {
    TSerwerHttps serwer("serwer", serwis_.path());
    ASSERT_TRUE(serwer.Dziala());
    kanalZSuma();
    uruchom(serwer.Adres());
    ASSERT_TRUE(krok(TAktualizator::NowaWersja));
    kliknijPrzycisk(panel_);
    ASSERT_TRUE(krok(TAktualizator::Pobrano));
    const QString plik = a_->PlikLokalny();
    {
        // The inner block closes the file, so the changed bytes are on disk before the click. Six
        // bytes from offset 1000 are overwritten and the size stays 300000, so a check of the size
        // would not notice.
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(1000);
        f.write("zmiana");
    }
    pytania_.skrypt.odpowiedziTakNie = {true};
    kliknijPrzycisk(panel_);
    ASSERT_TRUE(czekajAz([this] { return a_.isNull(); }));
    EXPECT_EQ(tekst(), "  Błąd pobierania: suma kontrolna pobranego pliku nie zgadza się z opublikowaną");
    EXPECT_TRUE(otwarte_.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(plik));
    // The download's own subfolder has to go as well, not just the file in it.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(plik).path()));
    EXPECT_TRUE(okno_->isVisible());
}

TEST_F(Aktualizator, ClosingTheWindowCancelsTheDownloadAndGivesTheCloseBack) {
    TSerwerHttps serwer("serwer", serwis_.path());
    ASSERT_TRUE(serwer.Dziala());
    // Half the file, then a minute of silence.
    kanalZSuma("wolno/instalator/Tavik.bin");
    uruchom(serwer.Adres());
    ASSERT_TRUE(krok(TAktualizator::NowaWersja));
    kliknijPrzycisk(panel_);
    ASSERT_TRUE(krok(TAktualizator::Pobieranie));
    EXPECT_TRUE(pasekWidoczny(panel_));
    EXPECT_FALSE(przyciskWidoczny(panel_));
    EXPECT_EQ(tekst(), "  Trwa pobieranie najnowszej wersji modułu Tavik (4.0)... ");
    // Half of the installer has arrived: 150000 of 300000 bytes are 50 percent. Waiting for it
    // makes sure that the close below interrupts a transfer under way.
    ASSERT_TRUE(czekajAz([this] { return postep(panel_) == 50; }));

    QPointer<TAktualizator> a = a_;
    // The checks follow without processing further events, so close() itself must have stopped the
    // download and removed its remains before it returned.
    okno_->close();
    // The close waited for the thread: it has ended, and the window closed as it always does.
    EXPECT_TRUE(a.isNull() || a->isFinished());
    EXPECT_FALSE(okno_->isVisible());
    EXPECT_TRUE(QDir(pobrane_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    EXPECT_TRUE(otwarte_.isEmpty());
    EXPECT_TRUE(pytania_.skrypt.wpisy.isEmpty());
}

}  // namespace
