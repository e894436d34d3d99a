// "[F2] Ustawienia" of the main window on a demo installation: when the command may run, the
// refresh of the month after the roster changed (and none when it did not), and the end of the
// module without storing its layout after the stored layouts were reset.
#include "tests/wspolne/JakUzytkownik.h"
#include "tests/ui/KopiaDemo.h"
#include "tools/tavik-refresh/DemoRoster.h"
#include "hostsim/demo/Instalacja.h"
#include "platform/pytania/Pytania.h"
#include "hostsim/schema/SchematHosta.h"
#include "tests/ui/SrodowiskoEdycji.h"
#include "platform/widgets/TSiatka.h"
#include "ui/UMainWindowFrm.h"
#include "tests/wspolne/WidokUzytkownika.h"
#include "ui/UUstawienia.h"
#include "db/Uparametry.h"
#include "module/uInit.h"
#include "db/uKonfiguracja.h"
#include "db/uPolaczenie.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

using namespace tavik;

namespace {

// The one "today" for both the demo data and the window. The queries below look at February 2025,
// the month before it, so moving this date means moving them too.
const QDate DzienDemo(2025, 3, 15);


// Gives each test its own copy of the demo installation in a temporary directory, so the rows and
// keys a test changes do not reach the next one.
class UstawieniaOknaGlownego : public ::testing::Test {
protected:
    void SetUp() override {
        // Remembered before UstawFormatyModulu changes them, since TearDown puts back what was
        // held at this moment.
        zapamietane_ = TQ7FormatySystemowe::Zapamietaj();
        TQ7FormatySystemowe::UstawFormatyModulu();
        host_ = katalog_.path() + QStringLiteral("/");
        uitest::KopiujDemo(uitest::WzorDemo(4, DzienDemo), host_);
        polaczenie_.SciezkaHosta = host_;
        polaczenie_.SciezkaModulu = host_ + QStringLiteral("Moduly/P7341/libP7341.so");
        TKonfiguracja k;
        k.Nazwa = QStringLiteral("Demo");
        k.Sciezka = host_ + QStringLiteral("dane/") + QString::fromLatin1(schemat::kPlikBazyGlownej);
        k.StringPolaczenia = k.Sciezka;
        // A fatal failure in SetUp keeps the test body from running, so no window is opened on a
        // connection that was not configured.
        ASSERT_TRUE(polaczenie_.Konfiguruj(k, 1, 1));
    }
    void TearDown() override { zapamietane_.Przywroc(); }

    // Runs the event loop by hand until the window reports its connection. It gives up after 30
    // seconds, or sooner if the window closes itself, so a failed start ends in an assertion and
    // not in a hang.
    void pokaz(TMainWindowFrm& okno) {
        okno.UstawDzis(DzienDemo);
        okno.show();
        QElapsedTimer t;
        t.start();
        while (!okno.Polaczono() && okno.isVisible() && t.elapsed() < 30000) QApplication::processEvents();
        QApplication::processEvents();
        ASSERT_TRUE(okno.Polaczono());
    }
    fb::Database& baza() { return polaczenie_.BazaGlowna; }
    // Refresh times of the month's rows put back far into the past.
    void postarzMiesiac() {
        fb::exec(baza(), "update P7341_ZLD_DANE set DATA_AKTUALIZACJI = :D where ROK = 2025 and MIESIAC = 2",
                 {{"D", QDateTime(QDate(2000, 1, 1), QTime(0, 0))}});
        baza().commitRetaining();
    }
    // Counts the rows still carrying the time postarzMiesiac wrote: that is 2000-01-01, the limit
    // here is 2001-01-01, and a refreshed row has a present time and drops out.
    int stareWiersze() {
        return int(fb::scalar(baza(),
                              "select count(*) from P7341_ZLD_DANE where ROK = 2025 and MIESIAC = 2 and "
                              "DATA_AKTUALIZACJI < :D",
                              {{"D", QDateTime(QDate(2001, 1, 1), QTime(0, 0))}})
                       .toInt());
    }
    // Takes a LIKE pattern, so "Grid%" counts the keys of every grid at once, while a full key
    // name is expected to count 1 or 0.
    int klucze(const QString& wzor) {
        return int(fb::scalar(baza(),
                              "select count(*) from WTY_PARAMETRY where WLASCICIEL = 'P7341' and FIRMA = -1 and "
                              "KLUCZ like :K",
                              {{"K", wzor}})
                       .toInt());
    }

    // Declared before polaczenie_ and so destroyed after it: the connection is gone by the time
    // the directory with its database files is deleted.
    QTemporaryDir katalog_;
    QString host_;
    TPolaczenie polaczenie_;
    TPytaniaZastepcze pytania_;
    TQ7FormatySystemowe zapamietane_;
};

TEST_F(UstawieniaOknaGlownego, RefreshesTheMonthOnlyWhenTheRosterChangedAndRunsOnlyWhenNotBusy) {
    TMainWindowFrm okno(polaczenie_, nullptr);
    pokaz(okno);
    QAbstractButton* ustawienia = testy::Przycisk(okno, "[F2] Ustawienia i parametry domyślne");
    ASSERT_TRUE(ustawienia);
    EXPECT_TRUE(ustawienia->isEnabled());
    // Starts as true so that a timer that did not fire during the refresh fails the check below.
    // The zero timer runs when AktualizujWszystkie lets events through, and reads the button in
    // the middle of the work.
    bool wTrakcieOdswiezania = true;
    QTimer::singleShot(0, &okno, [&] { wTrakcieOdswiezania = ustawienia->isEnabled(); });
    okno.AktualizujWszystkie();
    EXPECT_FALSE(wTrakcieOdswiezania);
    EXPECT_TRUE(ustawienia->isEnabled());
    const int wiersze =
        int(fb::scalar(baza(), "select count(*) from P7341_ZLD_DANE where ROK = 2025 and MIESIAC = 2").toInt());
    // With no rows both cases below would expect 0 and could not be told apart.
    ASSERT_GT(wiersze, 0);

    struct Przypadek {
        const char* opis;
        bool dodaj;  // "Dodaj" pressed (whatever the editor does, the roster counts as changed)
        int stare;   // month rows left unrefreshed
    };
    for (const Przypadek& p : {Przypadek{"nothing done", false, wiersze}, Przypadek{"Dodaj", true, 0}}) {
        SCOPED_TRACE(p.opis);
        postarzMiesiac();
        QString rok;
        bool otwarte = false;
        // Has to be arranged before the click, because the settings are open only while the click
        // is being handled. What is seen inside goes out through rok and otwarte, and is checked
        // afterwards.
        edycjatest::gdyOtwarte<TFrmUstawienia>([&](TFrmUstawienia& u) {
            otwarte = true;
            for (QGroupBox* g : uzytkownik::Widoczne<QGroupBox>(&u))
                if (g->title().startsWith("Firmy i udziałowcy")) rok = g->title();
            // Stands in for the company editor and reports that nothing was saved, so the test
            // needs no second window.
            u.OtworzEdycjeFirmy = [](TPolaczenie&, TParametry&, int, int, QWidget*) { return false; };
            if (p.dodaj) uzytkownik::Kliknij(&u, QStringLiteral("Dodaj"));
            // Both cases leave by "Anuluj", so the refresh after "Dodaj" must not depend on the
            // settings being accepted.
            uzytkownik::Kliknij(&u, QStringLiteral("Anuluj"));
        });
        ustawienia->click();
        EXPECT_TRUE(otwarte);
        EXPECT_EQ(rok, "Firmy i udziałowcy - Rok obrachunkowy: 2025");
        EXPECT_EQ(stareWiersze(), p.stare);
        EXPECT_FALSE(okno.Zajety());
        EXPECT_TRUE(okno.isVisible());
        // A range of 0 to 0 is Qt's busy indicator; a maximum of 1 shows that the bar was not left
        // in that state.
        EXPECT_EQ(okno.findChild<QProgressBar*>()->maximum(), 1);
        EXPECT_GT(okno.Siatka()->IleWierszy(), 0);
    }
    EXPECT_TRUE(pytania_.skrypt.komunikaty().isEmpty()) << pytania_.skrypt.komunikaty().join("|").toStdString();
    okno.close();
}

TEST_F(UstawieniaOknaGlownego, LayoutResetEndsTheModuleWithoutStoringItsLayout) {
    {
        // The first window lives in its own scope: its ordinary close stores the layout, and it is
        // destroyed before the second one opens on the same connection.
        TMainWindowFrm okno(polaczenie_, nullptr);
        pokaz(okno);
        okno.close();
    }
    ASSERT_EQ(klucze("GridMain1"), 1);
    ASSERT_EQ(klucze("OKNO_WYSOKOSC1"), 1);
    // Removed by hand to serve as a probe. The first window has just shown that an ordinary close
    // writes this key, so if it is still missing at the end, the second close wrote nothing.
    fb::exec(baza(), "delete from WTY_PARAMETRY where WLASCICIEL = 'P7341' and KLUCZ = 'OKNO_WYSOKOSC1'");
    baza().commitRetaining();

    TMainWindowFrm okno(polaczenie_, nullptr);
    pokaz(okno);
    // The yes to the question that the reset asks; it must be in the script before the click, as
    // nobody is there to answer.
    pytania_.skrypt.odpowiedziTakNie = {true};
    edycjatest::gdyOtwarte<TFrmUstawienia>([&](TFrmUstawienia& u) {
        uzytkownik::WybierzZakladke(&u, QStringLiteral("Parametry różne"));
        uzytkownik::Kliknij(&u, QStringLiteral("Przywróć domyślne ustawienia tabeli głównej"));
    });
    testy::Kliknij(okno, "[F2] Ustawienia i parametry domyślne");
    QApplication::processEvents();
    // The test does not call close() on this window: the reset itself has to end it.
    EXPECT_FALSE(okno.isVisible());
    EXPECT_EQ(klucze("Grid%"), 0);
    EXPECT_EQ(klucze("OKNO_WYSOKOSC1"), 0) << "the close stored nothing";
}

}  // namespace
