// The main window on a demo installation: start period, months, layouts, refresh and busy state,
// and how it stands up to a lost connection, to events during a refresh and to stored values
// that make no sense.
#include "constants/uStale.h"
#include "tests/wspolne/PomocTab.h"
#include "tests/ui/KopiaDemo.h"
#include "tools/tavik-refresh/DemoRoster.h"
#include "hostsim/demo/Instalacja.h"
#include "tools/tavik-refresh/PolaczenieInstalacji.h"
#include "platform/pytania/Pytania.h"
#include "hostsim/schema/SchematHosta.h"
#include "platform/widgets/TSiatka.h"
#include "ledger/UInfoFirmy.h"
#include "ledger/UTerminy.h"
#include "ledger/UTerminyTablicy.h"
#include "ui/uKoloryTablicy.h"
#include "ui/uKolumnyTablicy.h"
#include "ui/UMainWindowFrm.h"
#include "tests/wspolne/WidokUzytkownika.h"
#include "tests/wspolne/WstawWiersz.h"
#include "tests/wspolne/PodpowiedzKomorki.h"
#include "tests/wspolne/SerwerSmtp.h"
#include "tests/wspolne/DrugiUzytkownik.h"
#include "db/uBlokada.h"
#include "mail/uWysylka.h"
#include "db/uHaslaPoczty.h"
#include "tests/ui/SrodowiskoEdycji.h"
#include "ui/UFrmRaportRoczny.h"
#include "ui/UFrnLog.h"
#include "ui/UFrmEdycja.h"
#include "ui/uPomoc.h"
#include "ui/UWykres_kolowy.h"
#include "db/Uparametry.h"
#include "module/uInit.h"
#include "db/uKonfiguracja.h"
#include "db/uPolaczenie.h"
#include "ui/uGeometriaOkna.h"
#include "ui/uRzadPrzyciskow.h"
#include "ui/uAktualizator.h"
#include "tests/wspolne/MilczacySerwer.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QFileInfo>
#include <QUrl>
#include <QTest>
#include <QScrollBar>
#include <QHeaderView>
#include <QKeyEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QScreen>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <vector>

using namespace tavik;

namespace {

const QDate DzienDemo(2025, 3, 15);


void dodajKlientowPoczty(const QString& host, int ile, int port, bool trybTestowy);
QList<int> wybierzKlientow(TMainWindowFrm& okno, QList<TPodglad>& podglady, TPokazDialogNL dialog = nullptr);

class OknoGlowne : public ::testing::Test {
protected:
    void SetUp() override {
        zapamietane_ = TQ7FormatySystemowe::Zapamietaj();
        TQ7FormatySystemowe::UstawFormatyModulu();
        host_ = katalog_.path() + QStringLiteral("/");
        uitest::KopiujDemo(uitest::WzorDemo(6, DzienDemo), host_);
    }
    void TearDown() override { zapamietane_.Przywroc(); }

    std::unique_ptr<TPolaczenie> polaczenie(int uzytkownik = 1) {
        auto p = std::make_unique<TPolaczenie>();
        p->SciezkaHosta = host_;
        p->SciezkaModulu = host_ + QStringLiteral("Moduly/P7341/libP7341.so");
        TKonfiguracja k;
        k.Nazwa = QStringLiteral("Demo");
        k.Sciezka = host_ + QStringLiteral("dane/") + QString::fromLatin1(schemat::kPlikBazyGlownej);
        k.StringPolaczenia = k.Sciezka;
        EXPECT_TRUE(p->Konfiguruj(k, 1, uzytkownik));
        return p;
    }

    // `ile` clients of the loopback server `serwer` added to the installation.
    void klienciPoczty(const testy::SerwerSmtp& serwer, int ile) {
        ASSERT_GT(serwer.port(), 0) << serwer.blad().toStdString();
        dodajKlientowPoczty(host_, ile, serwer.port(), false);
    }
    // Shows the window on DzienDemo and selects the added clients' rows (wybierzKlientow).
    static QList<int> pokazDoWysylki(TMainWindowFrm& okno, QList<TPodglad>& podglady, TPokazDialogNL dialog = nullptr) {
        okno.UstawDzis(DzienDemo);
        pokaz(okno);
        return wybierzKlientow(okno, podglady, std::move(dialog));
    }

    // Shows the window and waits until its start sequence has run.
    static void pokaz(TMainWindowFrm& okno) {
        okno.show();
        QElapsedTimer t;
        t.start();
        while (!okno.Polaczono() && okno.isVisible() && t.elapsed() < 30000) QApplication::processEvents();
        QApplication::processEvents();
        ASSERT_TRUE(okno.Polaczono());
    }

    // A connection of the test's own to the copy of the main database.
    std::unique_ptr<fb::Database> glowna() const {
        auto b = std::make_unique<fb::Database>();
        b->setName(host_ + QStringLiteral("dane/") + QString::fromLatin1(schemat::kPlikBazyGlownej));
        b->connect();
        return b;
    }
    // User 1's reminder letter: its subject and a short body.
    void zapiszWzorPrzypomnienia() const {
        auto b = glowna();
        TParametry par(*b);
        par.ZapiszTekst(TParametry::FirmaModulu, QStringLiteral("W_PRZYPOMNIENIE_TEMAT1"),
                        QStringLiteral("Dokumenty za {MIESIAC_NR}/{ROK}"));
        par.ZapiszStrumien(TParametry::FirmaModulu, QStringLiteral("W_PRZYPOMNIENIE_WZOR_RTF1"),
                           QByteArray("{\\rtf1\\ansi\\pard Czekamy na dokumenty.\\par}"));
        b->commitRetaining();
    }
    int wiersze(int rok, int miesiac) const {
        return int(fb::scalar(*glowna(), "select count(*) from P7341_ZLD_DANE where ROK = :R and MIESIAC = :M",
                              {{"R", rok}, {"M", miesiac}})
                       .toInt());
    }

    QTemporaryDir katalog_;
    QString host_;
    TPytaniaZastepcze pytania_;
    // A screen on which the window has its design size (the offscreen platform's own is
    // 800 × 600); a test of a smaller one sets its own.
    static inline const QRect DuzyEkran{0, 0, 1920, 1080};
    TEkranyZastepcze ekrany_{{DuzyEkran}};
    TQ7FormatySystemowe zapamietane_;
};

// Runs the window modally, as the module's run does, and plays the steps inside its event loop,
// one per turn; a step that returns false is asked again at the next turn (it waits). Whatever
// escaped an event handler would come out of exec() here and take the test process down.
void uruchomModalnie(TMainWindowFrm& okno, const std::vector<std::function<bool()>>& kroki) {
    size_t i = 0;
    bool wKroku = false;
    QTimer zegar;
    zegar.setInterval(5);
    QObject::connect(&zegar, &QTimer::timeout, [&] {
        if (wKroku || i >= kroki.size()) return;
        wKroku = true;
        if (kroki[i]()) ++i;
        wKroku = false;
    });
    QTimer straznik;
    straznik.setSingleShot(true);
    QObject::connect(&straznik, &QTimer::timeout, [&] {
        ADD_FAILURE() << "the window did not close (step " << i << ")";
        okno.hide();
    });
    zegar.start();
    straznik.start(120000);
    okno.exec();
    EXPECT_EQ(i, kroki.size()) << "steps left when the window closed";
}

TEST_F(OknoGlowne, OkresStartowyToPoprzedniMiesiac) {
    struct {
        QDate dzis;
        const char* rok;
        const char* miesiac;
    } przypadki[] = {{QDate(2025, 1, 15), "2024", "Grudzień"}, {QDate(2025, 3, 1), "2025", "Luty"}};
    for (const auto& c : przypadki) {
        auto p = polaczenie();
        TMainWindowFrm okno(*p, nullptr);
        okno.UstawDzis(c.dzis);
        pokaz(okno);
        EXPECT_EQ(testy::PoleEtykiety<QComboBox>(okno, "Rok:")->currentText(), QString::fromUtf8(c.rok));
        EXPECT_EQ(testy::PoleEtykiety<QComboBox>(okno, "Miesiąc:")->currentText(), QString::fromUtf8(c.miesiac));
        okno.close();
    }
}

TEST_F(OknoGlowne, PlanszaPokazujeWierszeMiesiacaIPrzechodziPrzezRok) {
    auto p = polaczenie();
    TMainWindowFrm okno(*p, nullptr);
    okno.UstawDzis(DzienDemo);
    pokaz(okno);
    EXPECT_EQ(okno.windowTitle(), "Brevik SQL");
    EXPECT_GT(okno.Siatka()->IleWierszy(), 0) << "the demo refreshed February 2025";
    EXPECT_TRUE(testy::Przycisk(okno, "[F10] Lista zadań")->text().startsWith("[F10] Lista zadań"));
    EXPECT_TRUE(testy::Przycisk(okno, "[F4] Edycja bieżącego miesiąca")->isEnabled());

    okno.UstawOkres(2024, 12);
    okno.MiesiacNaprzod();
    EXPECT_EQ(testy::PoleEtykiety<QComboBox>(okno, "Rok:")->currentText(), "2025");
    EXPECT_EQ(testy::PoleEtykiety<QComboBox>(okno, "Miesiąc:")->currentText(), "Styczeń");
    okno.MiesiacWstecz();
    EXPECT_EQ(testy::PoleEtykiety<QComboBox>(okno, "Rok:")->currentText(), "2024");
    EXPECT_EQ(testy::PoleEtykiety<QComboBox>(okno, "Miesiąc:")->currentText(), "Grudzień");
    EXPECT_EQ(okno.InfoFirmy()->Rok, 2024);
    EXPECT_EQ(okno.InfoFirmy()->Miesiac, 12);
    okno.close();
}

TEST_F(OknoGlowne, UkladIRozmiarOknaPrzetrwajaZamkniecie) {
    {
        auto p = polaczenie();
        TMainWindowFrm okno(*p, nullptr);
        okno.UstawDzis(DzienDemo);
        pokaz(okno);
        // Stored "0" (nothing stored yet) keeps the design width.
        EXPECT_EQ(okno.width(), 1490);
        okno.Siatka()->UstawWidocznoscKolumny("GVRODZAJ_FK", false);
        okno.Siatka()->UstawSzerokoscKolumny("GVNRFIRMY", 77);
        testy::Przycisk(okno, "Nie zliczaj statystyk dokumentów")->setChecked(true);
        okno.resize(1200, 650);
        okno.close();
    }
    {
        auto p = polaczenie();
        TMainWindowFrm okno(*p, nullptr);
        okno.UstawDzis(DzienDemo);
        pokaz(okno);
        EXPECT_FALSE(okno.Siatka()->KolumnaWidoczna("GVRODZAJ_FK"));
        EXPECT_EQ(okno.Siatka()->SzerokoscKolumny("GVNRFIRMY"), 77);
        EXPECT_TRUE(testy::Przycisk(okno, "Nie zliczaj statystyk dokumentów")->isChecked());
        EXPECT_EQ(okno.width(), 1200);
        EXPECT_EQ(okno.height(), 650);
        TParametry par(p->BazaGlowna);
        EXPECT_EQ(par.CzytajTekst(-1, "LICZ_STAT_DOK1", "?"), "1");
        // A stored width "0" keeps the design width.
        par.ZapiszTekst(-1, "OKNO_SZEROKOSC1", "0");
        okno.UstawPominZapisUkladu(true);  // as after the layout reset: nothing is written
        okno.close();
        EXPECT_EQ(par.CzytajTekst(-1, "OKNO_SZEROKOSC1", "?"), "0");
    }
    {
        auto p = polaczenie();
        TMainWindowFrm okno(*p, nullptr);
        okno.UstawDzis(DzienDemo);
        pokaz(okno);
        EXPECT_EQ(okno.width(), 1490);
        EXPECT_EQ(okno.height(), 650);
        okno.close();
    }
}

TEST_F(OknoGlowne, OdswiezenieZostajeNaWierszuAZajetyWylaczaPolecenia) {
    auto p = polaczenie();
    TMainWindowFrm okno(*p, nullptr);
    okno.UstawDzis(DzienDemo);
    pokaz(okno);
    ASSERT_GT(okno.Siatka()->IleWierszy(), 2);
    okno.Siatka()->PrzejdzDoWiersza(2);
    const QVariant klucz = okno.Siatka()->WartoscKlucza();

    // What is enabled while the refresh runs (the progress lets the timer in).
    QMap<QString, bool> wTrakcie;
    bool zajety = false;
    QTimer::singleShot(0, &okno, [&] {
        zajety = okno.Zajety();
        for (const char* a : {"[F5] Aktualizuj wszystkie", "[F3] Aktualizuj zaznaczone",
                              "[F4] Edycja bieżącego miesiąca", "[F10] Lista zadań", "O programie", "Zamknij"})
            wTrakcie[a] = testy::Przycisk(okno, QString::fromUtf8(a))->isEnabled();
        // The context menu's entries.
        QMenu* menu = testy::MenuKontekstowe(okno.Siatka());
        wTrakcie["Eksport do Excela (xlsx)"] = testy::Wpis(menu, "Eksport do Excela (xlsx)")->isEnabled();
        if (menu) menu->close();
        wTrakcie["rok"] = testy::PoleEtykiety<QComboBox>(okno, "Rok:")->isEnabled();
        wTrakcie["miesiac"] = testy::PoleEtykiety<QComboBox>(okno, "Miesiąc:")->isEnabled();
        wTrakcie["statystyki"] = testy::Przycisk(okno, "Nie zliczaj statystyk dokumentów")->isEnabled();
        wTrakcie["operacje"] = testy::Przycisk(okno, "Operacje")->isEnabled();
    });
    okno.AktualizujWszystkie();
    EXPECT_TRUE(zajety);
    const QMap<QString, bool> oczekiwane{{"[F5] Aktualizuj wszystkie", false},
                                         {"[F3] Aktualizuj zaznaczone", false},
                                         {"[F4] Edycja bieżącego miesiąca", false},
                                         {"Eksport do Excela (xlsx)", false},
                                         {"[F10] Lista zadań", true},
                                         {"O programie", true},
                                         {"Zamknij", true},
                                         {"rok", false},
                                         {"miesiac", false},
                                         {"statystyki", false},
                                         {"operacje", false}};
    EXPECT_EQ(wTrakcie, oczekiwane);
    EXPECT_FALSE(okno.Zajety());
    EXPECT_TRUE(testy::Przycisk(okno, "[F5] Aktualizuj wszystkie")->isEnabled());
    EXPECT_EQ(okno.Siatka()->WartoscKlucza(), klucz) << "the refresh keeps the current row";
    EXPECT_EQ(okno.findChild<QProgressBar*>()->maximum(), 1);

    // The current row gone after the refresh: the first row.
    fb::exec(p->BazaGlowna, "delete from P7341_ZLD_DANE where ID = :ID", {{"ID", klucz.toInt()}});
    p->BazaGlowna.commitRetaining();
    okno.Siatka()->PrzejdzDoKlucza(klucz);
    okno.AktualizujZaznaczone();
    EXPECT_EQ(okno.Siatka()->BiezacyWiersz(), 0);
    okno.close();
}

// A row that the refresh cannot write is rolled back, and F5 says so on the board, with the row
// and the server's text in the log.
TEST_F(OknoGlowne, NieudanyZapisOdswiezeniaZglaszaTablica) {
    auto p = polaczenie();
    TMainWindowFrm okno(*p, nullptr);
    okno.UstawDzis(DzienDemo);
    pokaz(okno);
    ASSERT_GT(okno.Siatka()->IleWierszy(), 1);
    const int idFirmy = okno.Siatka()->Wartosc(0, "IDFIRMY").toInt();
    // PRAC_OKRES is an int in the roster and a smallint in the month row.
    fb::exec(p->BazaGlowna, "update P7341_ZLD_FIRMY set PRAC_OKRES = 100000 where IDFIRMY = :F and ROK = :R",
             {{"F", idFirmy}, {"R", okno.Rok()}});
    p->BazaGlowna.commitRetaining();
    static QStringList log;
    log.clear();
    const QtMessageHandler przedtem = qInstallMessageHandler([](QtMsgType, const QMessageLogContext& k, const QString& t) {
        if (QLatin1String(k.category) == QLatin1String("tavik.ledger")) log << t;
    });
    okno.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&okno));
    okno.Siatka()->setFocus();
    QTest::keyClick(okno.Siatka(), Qt::Key_F5);
    qInstallMessageHandler(przedtem);
    EXPECT_FALSE(okno.Zajety());
    EXPECT_EQ(pytania_.skrypt.komunikaty(),
              QStringList{"Nie udało się zapisać wierszy: 1 (zapisy wycofane, pozostałe wiersze zapisano)."});
    ASSERT_EQ(log.size(), 1) << log.join('\n').toStdString();
    EXPECT_TRUE(log[0].contains(QStringLiteral("(id %1, udziałowiec ").arg(idFirmy))) << log[0].toStdString();
    EXPECT_GT(okno.Siatka()->IleWierszy(), 1);

    // Once the row can be written again, F3 on it says nothing.
    fb::exec(p->BazaGlowna, "update P7341_ZLD_FIRMY set PRAC_OKRES = 0 where IDFIRMY = :F and ROK = :R",
             {{"F", idFirmy}, {"R", okno.Rok()}});
    p->BazaGlowna.commitRetaining();
    pytania_.skrypt.wpisy.clear();
    okno.Siatka()->PrzejdzDoWiersza(0);
    QTest::keyClick(okno.Siatka(), Qt::Key_F3);
    EXPECT_TRUE(pytania_.skrypt.komunikaty().isEmpty()) << pytania_.skrypt.komunikaty().join('\n').toStdString();
    okno.close();
}

TEST_F(OknoGlowne, NieudanyStartKonczyBiegBezZapisu) {
    auto p = polaczenie();
    p->NumerFirmy = 99;  // no such company database
    TMainWindowFrm okno(*p, nullptr);
    okno.show();
    QElapsedTimer t;
    t.start();
    while (okno.isVisible() && t.elapsed() < 20000) QApplication::processEvents();
    EXPECT_FALSE(okno.isVisible());
    EXPECT_FALSE(okno.Polaczono());
    ASSERT_EQ(pytania_.skrypt.komunikaty().size(), 1);
    EXPECT_TRUE(pytania_.skrypt.komunikaty()[0].startsWith("Błąd: Nie udało się połączyć z bazą danych: "));
}

// Escape is no command of the board: the module stays; "Zamknij" ends it.
TEST_F(OknoGlowne, EscapeNieKonczyModulu) {
    auto p = polaczenie();
    TMainWindowFrm okno(*p, nullptr);
    okno.UstawDzis(DzienDemo);
    pokaz(okno);
    for (QWidget* cel : {static_cast<QWidget*>(okno.Siatka()), static_cast<QWidget*>(&okno)}) {
        cel->setFocus();
        QKeyEvent wcisniecie(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QKeyEvent puszczenie(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(cel, &wcisniecie);
        QApplication::sendEvent(cel, &puszczenie);
        QApplication::processEvents();
        EXPECT_TRUE(okno.isVisible()) << cel->metaObject()->className();
    }
    testy::Kliknij(okno, "Zamknij");
    EXPECT_FALSE(okno.isVisible());
}

// While a refresh runs, the arrows change nothing (the rest of the rows would go into the other
// month), and a close stops the refresh after the row it is on and then closes: the rows written
// are those of the month the refresh was started for, and nothing is done after the window has
// freed what it made.
TEST_F(OknoGlowne, StrzalkaIZamkniecieWTrakcieOdswiezania) {
    ASSERT_EQ(wiersze(2024, 12), 0);
    ASSERT_EQ(wiersze(2025, 1), 0);
    int wszystkie = 0;  // roster rows a full refresh of December handles
    {
        auto p = polaczenie();
        TMainWindowFrm okno(*p, nullptr);
        okno.UstawDzis(DzienDemo);
        pokaz(okno);
        okno.UstawOkres(2024, 12);
        bool zajety = false;
        QTimer::singleShot(0, &okno, [&] {
            zajety = okno.Zajety();
            testy::Kliknij(okno, "Następny miesiąc");
            okno.MiesiacNaprzod();
            okno.MiesiacWstecz();
            okno.UstawOkres(2025, 1);
            for (QToolButton* b : okno.findChildren<QToolButton*>()) b->click();
        });
        okno.AktualizujWszystkie();
        EXPECT_TRUE(zajety) << "the arrows came during the refresh";
        EXPECT_EQ(testy::PoleEtykiety<QComboBox>(okno, "Rok:")->currentText(), "2024");
        EXPECT_EQ(testy::PoleEtykiety<QComboBox>(okno, "Miesiąc:")->currentText(), "Grudzień");
        wszystkie = okno.InfoFirmy()->Podsumowanie().Wiersze;
        ASSERT_GT(wszystkie, 2);
        EXPECT_EQ(wiersze(2025, 1), 0) << "no row went into January";
        // December is whole: a second refresh finds every row there.
        okno.AktualizujWszystkie();
        EXPECT_EQ(okno.InfoFirmy()->Podsumowanie().Utworzone, 0);
        EXPECT_EQ(okno.InfoFirmy()->Podsumowanie().Wiersze, wszystkie);
        EXPECT_TRUE(pytania_.skrypt.komunikaty().isEmpty()) << pytania_.skrypt.komunikaty().join('\n').toStdString();
        // Not busy any more: the arrows work again.
        okno.MiesiacNaprzod();
        EXPECT_EQ(testy::PoleEtykiety<QComboBox>(okno, "Miesiąc:")->currentText(), "Styczeń");
        okno.close();
    }
    struct Przypadek {
        const char* opis;
        std::function<void(TMainWindowFrm&)> zamknij;
    } const przypadki[] = {
        {"Zamknij", [](TMainWindowFrm& o) { testy::Kliknij(o, "Zamknij"); }},
        {"close box", [](TMainWindowFrm& o) { o.close(); }},
    };
    int zapisane = 0;
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.opis);
        auto p = polaczenie();
        TMainWindowFrm okno(*p, nullptr);
        okno.UstawDzis(DzienDemo);
        pokaz(okno);
        okno.UstawOkres(2024, 12);
        okno.resize(1234, 640);
        pytania_.skrypt.wpisy.clear();
        {
            auto b = glowna();
            fb::exec(*b, "delete from P7341_ZLD_DANE where ROK = 2024 and MIESIAC = 12");
            b->commitRetaining();
        }
        QTimer::singleShot(0, &okno, [&] {
            c.zamknij(okno);
            EXPECT_TRUE(okno.isVisible()) << "the window waits for the row in progress";
        });
        okno.AktualizujWszystkie();
        EXPECT_FALSE(okno.isVisible());
        EXPECT_EQ(okno.InfoFirmy(), nullptr) << "freed by the close, after the refresh";
        EXPECT_FALSE(okno.Zajety());
        EXPECT_TRUE(pytania_.skrypt.komunikaty().isEmpty()) << pytania_.skrypt.komunikaty().join('\n').toStdString();
        const int teraz = wiersze(2024, 12);
        EXPECT_GT(teraz, 0) << "the row in progress is finished";
        EXPECT_LT(teraz, wszystkie) << "the refresh stopped";
        zapisane = teraz;
        EXPECT_EQ(wiersze(2025, 1), 0);
        const auto baza = glowna();
        TParametry par(*baza);
        EXPECT_EQ(par.CzytajTekst(-1, "OKNO_SZEROKOSC1", "?"), "1234") << "the close ran through";
    }
    // The month is completed by a later refresh, each row once.
    auto p = polaczenie();
    TMainWindowFrm okno(*p, nullptr);
    okno.UstawDzis(DzienDemo);
    pokaz(okno);
    okno.UstawOkres(2024, 12);
    okno.AktualizujWszystkie();
    EXPECT_EQ(okno.InfoFirmy()->Podsumowanie().Utworzone, wszystkie - zapisane);
    EXPECT_EQ(wiersze(2024, 12), wszystkie);
    okno.close();
}

// A stored place no screen shows is not used (the window comes up in its design size, centred)
// and is not stored again; a place partly off the screen is moved until its top edge shows.
TEST_F(OknoGlowne, ZapamietanePolozeniePozaEkranemJestPomijane) {
    const QRect ekran = DuzyEkran;
    struct Przypadek {
        const char* gora;
        const char* lewo;
        const char* szerokosc;
        const char* wysokosc;
        bool widoczne;  // the stored place is on the screen
        QRect oczekiwane;  // when it is (else: design size, centred)
    } const przypadki[] = {
        {"20", "10", "1100", "620", true, QRect(10, 20, 1100, 620)},
        {"-2147483648", "0", "0", "0", false, {}},
        {"-32767", "-32767", "0", "0", false, {}},
        {"2147483647", "2147483647", "1100", "620", false, {}},
        {"99999", "10", "1100", "620", false, {}},
        {"-300", "10", "1100", "620", true, QRect(10, -1, 1100, 620)},  // top: on the screen's edge
        {"20", "10", "-5", "2147483647", true, QRect(10, 20, 1490, 731)},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(std::string(c.gora) + " " + c.lewo + " " + c.szerokosc + " " + c.wysokosc);
        {
            const auto baza = glowna();
            TParametry par(*baza);
            par.ZapiszTekst(-1, "OKNO_TOP1", c.gora);
            par.ZapiszTekst(-1, "OKNO_LEFT1", c.lewo);
            par.ZapiszTekst(-1, "OKNO_SZEROKOSC1", c.szerokosc);
            par.ZapiszTekst(-1, "OKNO_WYSOKOSC1", c.wysokosc);
        }
        auto p = polaczenie();
        TMainWindowFrm okno(*p, nullptr);
        okno.UstawDzis(DzienDemo);
        pokaz(okno);
        const QRect g = okno.geometry(), zRamka = okno.frameGeometry();
        if (c.widoczne) {
            QRect oczekiwane = c.oczekiwane;
            if (oczekiwane.top() < 0) oczekiwane.moveTop(ekran.top() + g.top() - zRamka.top());
            EXPECT_EQ(g, oczekiwane);
        } else {
            EXPECT_EQ(g.size(), QSize(1490, 731));
            // Centred; the window system may shift it by its frame.
            EXPECT_LE(std::abs(zRamka.center().x() - ekran.center().x()), 1 + g.left() - zRamka.left());
        }
        EXPECT_TRUE(zRamka.intersects(ekran));
        EXPECT_GE(zRamka.top(), ekran.top()) << "the title bar can be grabbed";
        okno.close();
        const auto baza = glowna();
        TParametry par(*baza);
        const QRect zapisane(par.CzytajTekst(-1, "OKNO_LEFT1", "?").toInt(), par.CzytajTekst(-1, "OKNO_TOP1", "?").toInt(),
                             par.CzytajTekst(-1, "OKNO_SZEROKOSC1", "?").toInt(),
                             par.CzytajTekst(-1, "OKNO_WYSOKOSC1", "?").toInt());
        EXPECT_EQ(zapisane, g) << "what is stored is where the window was";
    }
}

// The window's own buttons and check box (not those inside the grid), as the user sees them.
QList<QAbstractButton*> przyciskiOkna(const TMainWindowFrm& okno) {
    QList<QAbstractButton*> wynik;
    for (QAbstractButton* b : okno.findChildren<QAbstractButton*>()) {
        if (b->isAncestorOf(okno.Siatka()) || okno.Siatka()->isAncestorOf(b) || !b->isVisibleTo(&okno)) continue;
        if (qobject_cast<QPushButton*>(b) || qobject_cast<QCheckBox*>(b)) wynik << b;
    }
    return wynik;
}

// Every caption whole: each button as wide as its caption with room at both ends, each check
// box as wide as it asks to be, all inside the window and none over another.
void sprawdzPrzyciski(const TMainWindowFrm& okno) {
    const QList<QAbstractButton*> przyciski = przyciskiOkna(okno);
    ASSERT_GE(przyciski.size(), 12);
    QList<QRect> miejsca;
    for (QAbstractButton* b : przyciski) {
        SCOPED_TRACE(b->text().toStdString());
        const QRect r(b->mapTo(&okno, QPoint(0, 0)), b->size());
        EXPECT_TRUE(okno.rect().contains(r)) << "at " << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
        if (qobject_cast<QPushButton*>(b))
            EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text()) + 2 * TPrzycisk::MarginesPrzycisku);
        else
            EXPECT_GE(b->width(), b->sizeHint().width());
        for (const QRect& inne : miejsca) EXPECT_FALSE(r.intersects(inne));
        miejsca << r;
    }
}

// On a screen smaller than the design size the window is as large as the screen allows and
// wholly on it, whatever size and place were stored; its captions stay whole at every width
// down to the minimum, the rows going onto two lines where one is too narrow.
TEST_F(OknoGlowne, OknoMiesciSieNaEkranieAPrzyciskiSaCale) {
    const QRect ekran(0, 0, 1366, 768);
    struct Przypadek {
        const char* opis;
        const char* lewo;
        const char* gora;
        const char* szerokosc;
        const char* wysokosc;
    } const przypadki[] = {
        {"nothing stored", "0", "0", "0", "0"},
        {"stored larger, partly off the screen", "500", "300", "1800", "1000"},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.opis);
        {
            const auto baza = glowna();
            TParametry par(*baza);
            par.ZapiszTekst(-1, "OKNO_LEFT1", c.lewo);
            par.ZapiszTekst(-1, "OKNO_TOP1", c.gora);
            par.ZapiszTekst(-1, "OKNO_SZEROKOSC1", c.szerokosc);
            par.ZapiszTekst(-1, "OKNO_WYSOKOSC1", c.wysokosc);
        }
        const TEkranyZastepcze maly({ekran});
        auto p = polaczenie();
        TMainWindowFrm okno(*p, nullptr);
        okno.UstawDzis(DzienDemo);
        pokaz(okno);
        QApplication::processEvents();
        EXPECT_TRUE(ekran.contains(okno.frameGeometry()))
            << okno.frameGeometry().x() << "," << okno.frameGeometry().y() << " " << okno.frameGeometry().width()
            << "x" << okno.frameGeometry().height();
        // The design height fits this screen and stays; the width gives way.
        if (QLatin1String(c.wysokosc) == QLatin1String("0")) {
            EXPECT_EQ(okno.height(), 731);
        }
        EXPECT_GE(okno.width(), 1300);
        sprawdzPrzyciski(okno);
        okno.UstawPominZapisUkladu(true);
        okno.close();
    }

    auto p = polaczenie();
    TMainWindowFrm okno(*p, nullptr);
    okno.UstawDzis(DzienDemo);
    pokaz(okno);
    for (QSize rozmiar : {QSize(1490, 731), QSize(1009, 600)}) {
        SCOPED_TRACE(rozmiar.width());
        okno.resize(rozmiar);
        QApplication::processEvents();
        ASSERT_EQ(okno.size(), rozmiar);
        sprawdzPrzyciski(okno);
        EXPECT_GE(okno.Siatka()->height(), 300) << "the board keeps most of the window";
    }
    okno.UstawPominZapisUkladu(true);
    okno.close();
}

// Names from the database are shown as they are, not as markup.
TEST_F(OknoGlowne, NazwyZBazyJakoZwyklyTekst) {
    {
        auto b = glowna();
        fb::exec(*b, "update AD_USERS set NAME = :N where ID = 1", {{"N", "<b>x</b>"}});
        b->commitRetaining();
    }
    auto p = polaczenie();
    p->Baza.NazwaKonfiguracji = QStringLiteral("<i>Biuro</i> &amp;");
    TMainWindowFrm okno(*p, nullptr);
    okno.UstawDzis(DzienDemo);
    pokaz(okno);
    for (auto [nazwa, tekst] : {std::pair{"uzytkownik", "<b>x</b>"}, std::pair{"konfiguracja", "<i>Biuro</i> &amp;"}}) {
        auto* l = okno.findChild<QLabel*>(nazwa);
        ASSERT_NE(l, nullptr) << nazwa;
        EXPECT_EQ(l->text(), tekst);
        // Drawn with its angle brackets: as wide as the whole text.
        EXPECT_GE(l->sizeHint().width(), l->fontMetrics().horizontalAdvance(QString::fromUtf8(tekst))) << nazwa;
    }
    okno.close();
}

// A start whose user cannot be read (a database user without rights on AD_USERS) ends the
// module's run with the connection-failure message; the process goes on.
TEST_F(OknoGlowne, StartBezOdczytuUzytkownikaKonczyBieg) {
    auto p = polaczenie();
    p->Baza.Uzytkownik = QStringLiteral("GOSC");  // the embedded engine lets him in, the rights do not
    TMainWindowFrm okno(*p, nullptr);
    uruchomModalnie(okno, {});
    EXPECT_FALSE(okno.Polaczono());
    EXPECT_FALSE(okno.isVisible());
    ASSERT_EQ(pytania_.skrypt.komunikaty().size(), 1) << pytania_.skrypt.komunikaty().join('\n').toStdString();
    EXPECT_TRUE(pytania_.skrypt.komunikaty()[0].startsWith("Błąd: Nie udało się połączyć z bazą danych: "));
    EXPECT_TRUE(pytania_.skrypt.komunikaty()[0].contains("AD_USERS"));
    EXPECT_FALSE(p->BazaGlowna.connected());
}

// A demo installation of three companies with its roster, its databases on `serwer`, in
// `katalog` (whose "bin" folder stands for the host's programs).
demo::OpcjeInstalacji instalacjaNaSerwerze(const QString& katalog, const QString& serwer, const QString& uzytkownik,
                                           const QString& haslo) {
    demo::OpcjeInstalacji o;
    o.folder = katalog + QStringLiteral("/host");
    o.liczbaFirm = 3;
    o.folderProgramow = katalog + QStringLiteral("/bin");
    o.dzis = DzienDemo;
    o.serwer = serwer;
    o.uzytkownik = uzytkownik;
    o.haslo = haslo;
    QString dziennik;
    QTextStream out(&dziennik);
    demo::utworzInstalacje(o, out);
    WypelnijDemoRoster(o.folder, o.dzis, out);
    return o;
}

// The module's attachments ended on the server (as an administrator does through
// MON$ATTACHMENTS, or a server restart): every command, the period change and the close say so
// with the connection-failure message, a lock call is not taken for another user's lock; the
// command after it makes the attachments anew and says so, and the window closes normally. The
// window runs modally, as in the host.
TEST(OknoGlowneSerwer, UtraconePolaczenieKazdePolecenieZglaszaIOknoSieZamyka) {
    const QString serwer = qEnvironmentVariable("TAVIK_TEST_FB_SERVER");
    if (serwer.isEmpty()) GTEST_SKIP() << "TAVIK_TEST_FB_SERVER is not set: no Firebird test server";
    const QString uzytkownik = qEnvironmentVariable("TAVIK_TEST_FB_USER");
    const QString haslo = qEnvironmentVariable("TAVIK_TEST_FB_PASSWORD");
    QTemporaryDir katalog(qEnvironmentVariable("TAVIK_TEST_FB_DATA", QDir::tempPath()) + QStringLiteral("/okno-XXXXXX"));
    ASSERT_TRUE(katalog.isValid());
    QDir().mkpath(katalog.path() + QStringLiteral("/bin"));
    const demo::OpcjeInstalacji o = instalacjaNaSerwerze(katalog.path(), serwer, uzytkownik, haslo);
    const TQ7FormatySystemowe zapamietane = TQ7FormatySystemowe::Zapamietaj();
    TQ7FormatySystemowe::UstawFormatyModulu();
    TPytaniaZastepcze pytania;
    {
        TPolaczenie p;
        const TWynikPolaczenia w = PolaczZInstalacja(p, o.folder);
        ASSERT_TRUE(w.Udane) << w.Blad.toStdString();
        TMainWindowFrm okno(p, nullptr);
        okno.UstawDzis(DzienDemo);

        const QString poczatek = QStringLiteral("Błąd: Nie udało się połączyć z bazą danych: ") + p.Baza.StringPolaczenia;
        QMap<QString, QStringList> komunikaty;
        auto polecenie = [&](const char* nazwa, const char* akcja) -> std::function<bool()> {
            return [&, nazwa, akcja] {
                pytania.skrypt.wpisy.clear();
                testy::Kliknij(okno, QString::fromUtf8(akcja));
                komunikaty[nazwa] = pytania.skrypt.komunikaty();
                pytania.skrypt.wpisy.clear();
                return true;
            };
        };
        auto odetnij = [&] {
            EXPECT_GT(okno.Siatka()->IleWierszy(), 0);
            okno.Siatka()->PrzejdzDoWiersza(0);
            const auto glowna = fb::scalar(p.BazaGlowna, "select current_connection from rdb$database");
            const auto firmy = fb::scalar(p.BazaFirmy, "select current_connection from rdb$database");
            fb::Database administrator;
            administrator.setName(p.Baza.StringPolaczenia);
            administrator.setUser(uzytkownik);
            administrator.setPassword(haslo);
            administrator.connect();
            fb::exec(administrator, "delete from mon$attachments where mon$attachment_id in (:G, :F)",
                     {{"G", glowna}, {"F", firmy}});
            administrator.commitRetaining();
            return true;
        };
        // The board's month chosen after each: the attachments made anew, the board read again.
        QStringList ponownie;
        // (Whatever runs first after the failed command, a queued pick-up included, makes them anew.)
        auto wroc = [&] {
            okno.UstawOkres(2025, 2);
            ponownie << pytania.skrypt.komunikaty().join('|');
            pytania.skrypt.wpisy.clear();
            EXPECT_GT(okno.Siatka()->IleWierszy(), 0);
            return true;
        };
        std::vector<std::function<bool()>> kroki{[&] { return okno.Polaczono(); }};
        for (auto [nazwa, akcja] : {std::pair{"F4", "[F4] Edycja bieżącego miesiąca"},
                                    {"F10", "[F10] Lista zadań"},
                                    {"okres", "Następny miesiąc"},
                                    {"F5", "[F5] Aktualizuj wszystkie"},
                                    {"F3", "[F3] Aktualizuj zaznaczone"}}) {
            kroki.push_back(odetnij);
            kroki.push_back(polecenie(nazwa, akcja));
            kroki.push_back(wroc);
        }
        kroki.push_back(odetnij);
        kroki.push_back(polecenie("Zamknij", "Zamknij"));
        uruchomModalnie(okno, kroki);
        EXPECT_EQ(ponownie, QStringList(5, QStringLiteral("Połączenie z bazą danych zostało przywrócone; tablica została "
                                                          "wczytana ponownie.")));
        EXPECT_FALSE(okno.isVisible());
        EXPECT_FALSE(okno.Zajety());
        for (const char* nazwa : {"F4", "F10", "okres", "F5", "F3", "Zamknij"}) {
            SCOPED_TRACE(nazwa);
            const QStringList& k = komunikaty[nazwa];
            ASSERT_EQ(k.size(), 1) << k.join('\n').toStdString();
            EXPECT_TRUE(k[0].startsWith(poczatek)) << k[0].toStdString();
            EXPECT_FALSE(k[0].contains("innego użytkownika")) << k[0].toStdString();
        }
    }
    zapamietane.Przywroc();
    // The databases go with the folder; the server must let them go first.
    for (const QString& plik : QDir(o.folder + QStringLiteral("/dane")).entryList({QStringLiteral("*.FDB")})) {
        fb::Database b;
        b.setName(serwer + QLatin1Char(':') + o.folder + QStringLiteral("/dane/") + plik);
        b.setUser(uzytkownik);
        b.setPassword(haslo);
        try {
            b.connect();
            b.drop();
        } catch (const fb::Error&) {
        }
    }
}

// A server of our own, stopped and started again under the open window: while it is away every
// command says the connection failed; the first command after its return makes the attachments
// anew, reads the board again, says so, and runs.
// A Firebird server of the test's own (scripts/fbserver.sh), on a free port, stopped with the
// object; it can be stopped, started again and frozen under an open window.
class TWlasnySerwer {
public:
    explicit TWlasnySerwer(const QString& katalog) : folder_(katalog + QStringLiteral("/serwer")) {
        {
            testy::TMilczacySerwer wolny;  // a free port, given back at once
            port_ = wolny.Port();
        }
        const QString srodowisko = skryptem(QStringLiteral("start"));
        for (const QString& l : srodowisko.split('\n', Qt::SkipEmptyParts)) zmienne_[l.section('=', 0, 0)] = l.section('=', 1);
    }
    ~TWlasnySerwer() { skryptem(QStringLiteral("stop")); }
    bool Dziala() const { return zmienne_.contains("TAVIK_TEST_FB_SERVER"); }
    QString Zmienna(const char* nazwa) const { return zmienne_.value(QString::fromLatin1(nazwa)); }
    void Zatrzymaj() { skryptem(QStringLiteral("stop")); }
    bool UruchomPonownie() { return !skryptem(QStringLiteral("restart")).isEmpty(); }
    // SIGSTOP or SIGCONT to the server process.
    void Sygnal(int sygnal) {
        QFile f(folder_ + QStringLiteral("/server.pid"));
        if (f.open(QIODevice::ReadOnly)) ::kill(pid_t(f.readAll().trimmed().toLongLong()), sygnal);
    }

private:
    QString skryptem(const QString& polecenie) {
        QProcess p;
        p.start(QStringLiteral("bash"), {QStringLiteral(TAVIK_TESTY_WSPOLNE "/../../scripts/fbserver.sh"), polecenie,
                                         folder_, QString::number(port_)});
        p.waitForFinished(60000);
        return p.exitCode() == 0 ? QString::fromUtf8(p.readAllStandardOutput()) : QString();
    }
    QString folder_;
    int port_ = 0;
    QMap<QString, QString> zmienne_;
};

// A demo installation on a server of the test's own, connected as the host connects.
class OknoGlowneWlasnySerwer : public ::testing::Test {
protected:
    void SetUp() override {
        if (!QFile::exists(QStringLiteral("/usr/sbin/firebird"))) GTEST_SKIP() << "no Firebird server here";
        ASSERT_TRUE(katalog.isValid());
        serwer = std::make_unique<TWlasnySerwer>(katalog.path());
        ASSERT_TRUE(serwer->Dziala());
        QDir().mkpath(katalog.filePath(QStringLiteral("bin")));
        o = instalacjaNaSerwerze(katalog.path(), serwer->Zmienna("TAVIK_TEST_FB_SERVER"),
                                 serwer->Zmienna("TAVIK_TEST_FB_USER"), serwer->Zmienna("TAVIK_TEST_FB_PASSWORD"));
        zapamietane = TQ7FormatySystemowe::Zapamietaj();
        TQ7FormatySystemowe::UstawFormatyModulu();
        p = std::make_unique<TPolaczenie>();
        ASSERT_TRUE(PolaczZInstalacja(*p, o.folder).Udane);
    }
    void TearDown() override {
        p.reset();  // before the server goes
        zapamietane.Przywroc();
    }

    QTemporaryDir katalog;
    std::unique_ptr<TWlasnySerwer> serwer;
    demo::OpcjeInstalacji o;
    TQ7FormatySystemowe zapamietane;
    TPytaniaZastepcze pytania;
    std::unique_ptr<TPolaczenie> p;
};

TEST_F(OknoGlowneWlasnySerwer, SerwerZatrzymanyIUruchomionyPonownieNastepnePolecenieDziala) {
    {
        TMainWindowFrm okno(*p, nullptr);
        okno.UstawDzis(DzienDemo);
        const QString poczatek = QStringLiteral("Błąd: Nie udało się połączyć z bazą danych: ");
        QList<QStringList> komunikaty;
        int wierszeNaKoniec = -1;
        auto f5 = [&] {
            pytania.skrypt.wpisy.clear();
            testy::Kliknij(okno, "[F5] Aktualizuj wszystkie");
            komunikaty << pytania.skrypt.komunikaty();
            return true;
        };
        uruchomModalnie(okno, {[&] { return okno.Polaczono(); },
                               [&] {
                                   EXPECT_GT(okno.Siatka()->IleWierszy(), 0);
                                   serwer->Zatrzymaj();
                                   return true;
                               },
                               f5, f5,
                               [&] { return serwer->UruchomPonownie(); },
                               f5, f5,
                               [&] {
                                   wierszeNaKoniec = okno.Siatka()->IleWierszy();
                                   testy::Kliknij(okno, "Zamknij");
                                   return true;
                               }});
        ASSERT_EQ(komunikaty.size(), 4);
        for (int i : {0, 1}) {
            ASSERT_EQ(komunikaty[i].size(), 1) << komunikaty[i].join('\n').toStdString();
            EXPECT_TRUE(komunikaty[i][0].startsWith(poczatek)) << komunikaty[i][0].toStdString();
        }
        EXPECT_EQ(komunikaty[2], QStringList{"Połączenie z bazą danych zostało przywrócone; tablica została wczytana ponownie."});
        EXPECT_TRUE(komunikaty[3].isEmpty()) << komunikaty[3].join('\n').toStdString();
        EXPECT_GT(wierszeNaKoniec, 0);
        EXPECT_FALSE(okno.isVisible());
    }
}

// The live board's look at a server that hangs (its process stopped): the window goes on with
// its events meanwhile, the look gives up after the deployment's time limit with the notice and
// no message; once the server goes on, a command runs and the looks go on.
TEST_F(OknoGlowneWlasnySerwer, PodgladPrzyZawieszonymSerwerzeNieZamrazaOkna) {
    {
        TUstawieniaWdrozenia wdrozenie = p->Wdrozenie();
        wdrozenie.CzasPolaczenia = 2;
        p->UstawWdrozenie(wdrozenie);
        TMainWindowFrm okno(*p, nullptr);
        okno.UstawDzis(DzienDemo);
        qint64 trwalo = -1;
        int zdarzenia = 0;
        bool wstrzymany = false;
        QString uwaga;
        uruchomModalnie(okno, {[&] { return okno.Polaczono(); },
                               [&] {
                                   EXPECT_GT(okno.OkresPodgladu(), 0);
                                   serwer->Sygnal(SIGSTOP);
                                   QTimer licznik;
                                   QObject::connect(&licznik, &QTimer::timeout, [&] { ++zdarzenia; });
                                   licznik.start(50);
                                   QElapsedTimer t;
                                   t.start();
                                   EXPECT_TRUE(okno.SprawdzZmiany());
                                   trwalo = t.elapsed();
                                   wstrzymany = okno.PodgladWstrzymany();
                                   uwaga = okno.findChild<QLabel*>(QStringLiteral("uwagaPodgladu"))->isVisible()
                                               ? okno.findChild<QLabel*>(QStringLiteral("uwagaPodgladu"))->text()
                                               : QString();
                                   serwer->Sygnal(SIGCONT);
                                   return true;
                               },
                               [&] {
                                   pytania.skrypt.wpisy.clear();
                                   testy::Kliknij(okno, "[F5] Aktualizuj wszystkie");
                                   EXPECT_TRUE(pytania.skrypt.komunikaty().isEmpty())
                                       << pytania.skrypt.komunikaty().join('\n').toStdString();
                                   EXPECT_FALSE(okno.PodgladWstrzymany());
                                   EXPECT_TRUE(okno.InfoFirmy()->Obserwuje());
                                   EXPECT_TRUE(okno.SprawdzZmiany());
                                   EXPECT_FALSE(okno.PodgladWstrzymany());
                                   testy::Kliknij(okno, "Zamknij");
                                   return true;
                               }});
        EXPECT_GE(trwalo, 1900);
        EXPECT_LT(trwalo, 8000);
        // The window's own events went on all the while (a tick every 50 ms).
        EXPECT_GE(zdarzenia, int(trwalo / 50 / 2)) << trwalo << " ms";
        EXPECT_TRUE(wstrzymany);
        EXPECT_EQ(uwaga, "Odświeżanie tablicy wstrzymane (serwer bazy danych nie odpowiada)");
        EXPECT_FALSE(okno.isVisible());
    }
}

TEST_F(OknoGlowne, SprawdzanieAktualizacjiDemoKonczySieCicho) {
    // The demo's feed address has no server behind it: the checker started last ends by
    // itself, and neither a strip nor a message appears.
    auto p = polaczenie();
    TMainWindowFrm okno(*p, nullptr);
    okno.UstawDzis(DzienDemo);
    pokaz(okno);
    auto* pasek = okno.findChild<TPanelInfo*>(QStringLiteral("panelInfo"));
    ASSERT_NE(pasek, nullptr) << "the checker was started";
    QElapsedTimer t;
    t.start();
    while (okno.Aktualizator() && t.elapsed() < 30000) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(okno.Aktualizator(), nullptr);
    EXPECT_FALSE(pasek->isVisible());
    EXPECT_TRUE(pytania_.skrypt.wpisy.isEmpty());
    okno.close();
    EXPECT_FALSE(okno.isVisible());
}

}  // namespace

namespace {

// "Raport roczny", "Wykres kołowy statusów dokumentów w miesiącu" and "Wysłane maile": enabled on
// a board with rows, each opening its window over the board (the report for the current row).
TEST_F(OknoGlowne, ReportChartAndRegisterOpenTheirWindows) {
    auto p = polaczenie();
    TMainWindowFrm okno(*p, nullptr);
    okno.UstawDzis(DzienDemo);
    pokaz(okno);
    ASSERT_GT(okno.Siatka()->IleWierszy(), 0);
    QMenu* operacje = testy::MenuPrzycisku(okno, "Operacje");
    ASSERT_NE(operacje, nullptr);
    EXPECT_EQ(testy::Wpisy(operacje),
              (QStringList{"Raport roczny", "Wykres kołowy statusów dokumentów w miesiącu", "Eksport do Excela (xlsx)",
                           "Wysłane maile", "Wyślij przypomnienia o dokumentach",
                           "Eksport terminów do kalendarza (iCalendar)", "Obciążenie opiekunów"}));
    for (const char* a : {"Raport roczny", "Wykres kołowy statusów dokumentów w miesiącu", "Wysłane maile"})
        EXPECT_TRUE(testy::Wpis(operacje, QString::fromUtf8(a))->isEnabled()) << a;
    operacje->close();

    okno.Siatka()->PrzejdzDoWiersza(1);
    const QString nazwa = okno.Siatka()->Wartosc(1, "NazwaSkrocona").toString() + QLatin1Char(' ') +
                          okno.Siatka()->Wartosc(1, "Udzialowiec").toString();
    QString podpis;
    int wierszeRaportu = -1;
    edycjatest::gdyOtwarte<TFrmRaportRoczny>([&](TFrmRaportRoczny& r) {
        podpis = r.windowTitle();
        wierszeRaportu = r.Siatka()->IleWierszy();
        r.close();
    });
    testy::WybierzZMenu(okno, "Operacje", "Raport roczny");
    EXPECT_EQ(podpis, PodpisOkna(QStringLiteral("Raport roczny 2025 ") + nazwa));
    EXPECT_GT(wierszeRaportu, 0);

    bool wykres = false;
    edycjatest::gdyOtwarte<TWykres_kolowy>([&](TWykres_kolowy& w) {
        wykres = w.Seria() != nullptr;
        w.close();
    });
    testy::WybierzZMenu(okno, "Operacje", "Wykres kołowy statusów dokumentów w miesiącu");
    EXPECT_TRUE(wykres);

    bool rejestr = false;
    edycjatest::gdyOtwarte<TFrnLog>([&](TFrnLog& l) {
        rejestr = l.PrzyciskUsun()->isVisible();
        l.close();
    });
    testy::WybierzZMenu(okno, "Operacje", "Wysłane maile");
    EXPECT_TRUE(rejestr);
    EXPECT_TRUE(pytania_.skrypt.komunikaty().isEmpty()) << pytania_.skrypt.komunikaty().join("|").toStdString();
    okno.close();
}

// --- due dates, filters and summary on the board --------------------------------------------------

// Waits until the window has read the calendars of its board in the background and shown them.
void czekajNaKalendarze(TMainWindowFrm& okno) {
    QElapsedTimer t;
    t.start();
    while (!okno.KalendarzeWczytane() && t.elapsed() < 30000) QApplication::processEvents();
    // The pick-up is queued to the window, and shown once no command runs.
    for (int i = 0; i < 50; ++i) QApplication::processEvents();
    ASSERT_TRUE(okno.KalendarzeWczytane());
}

// The fields of a row of the board's query.
TPoleTablicy poleWiersza(const TZbiorWierszy& t, int w) {
    return [&t, w](const QString& pole) { return t.Wartosc(w, pole); };
}

// The board of February 2025 on 21 March 2025: the taxes due on the 20th have passed, VAT on
// the 25th is within three working days.
const QDate DzienPoTerminie(2025, 3, 21);

TEST_F(OknoGlowne, NajblizszyTerminTenSamCoWMailuZKoloremIPodpowiedzia) {
    auto p = polaczenie();
    TMainWindowFrm okno(*p, nullptr);
    okno.UstawDzis(DzienPoTerminie);
    pokaz(okno);
    czekajNaKalendarze(okno);
    TSiatka& siatka = *okno.Siatka();
    ASSERT_GT(siatka.IleWierszy(), 2);
    EXPECT_TRUE(siatka.KolumnaWidoczna(KolumnaNajblizszegoTerminu));
    EXPECT_EQ(siatka.PasmoKolumny(KolumnaNajblizszegoTerminu), "FIRMA");
    EXPECT_EQ(siatka.Definicja().Kolumny[siatka.IndeksKolumny(KolumnaNajblizszegoTerminu)].Naglowek, "Najbliższy termin");

    // The dates as the e-mail computes them, on a connection of the test's own.
    auto mail = polaczenie();
    ASSERT_TRUE(mail->Polacz());
    TTerminy terminy(*mail);
    const TZbiorWierszy& t = okno.InfoFirmy()->Tablica();
    const int kolumna = siatka.IndeksKolumny(KolumnaNajblizszegoTerminu);
    int poTerminie = 0, wkrotce = 0;
    TKoloryTablicy kolory;
    for (int w = 0; w < t.Wiersze.size(); ++w) {
        const TPoleTablicy pole = poleWiersza(t, w);
        QDate oczekiwany;
        for (TObowiazek o : WszystkieObowiazki) {
            if (!TNaleznosci(pole).Otwarte(o)) continue;
            const QDate d = terminy.DajTermin(o, int(pole("IDFIRMY").toInt()), int(pole("IDUDZIALOWCA").toInt()), 2, 2025).Data;
            if (!d.isNull() && (oczekiwany.isNull() || d < oczekiwany)) oczekiwany = d;
        }
        const TStanTerminow* stan = okno.StanTerminow(w);
        ASSERT_TRUE(stan);
        EXPECT_EQ(stan->Najblizszy, oczekiwany) << w;
        const int wiersz = siatka.Model().ZnajdzWiersz("ID", t.Wartosc(w, "ID").toVariant());
        ASSERT_GE(wiersz, 0);
        EXPECT_EQ(siatka.Model().Tekst(wiersz, kolumna), oczekiwany.isNull() ? QString() : oczekiwany.toString(Qt::ISODate));
        const QString podpowiedz = siatka.Model().data(siatka.Model().index(wiersz, kolumna), Qt::ToolTipRole).toString();
        EXPECT_EQ(podpowiedz, stan->Podpowiedz());
        const TStylKomorki styl = kolory.Styl(TModelSiatki::TWiersz(siatka.Model(), wiersz), KolumnaNajblizszegoTerminu, false);
        EXPECT_EQ(styl.Tekst == std::optional<QColor>(TKoloryTablicy::PoTerminie), stan->PoTerminie) << w;
        EXPECT_EQ(styl.Pogrubiona, stan->Wkrotce) << w;
        poTerminie += stan->PoTerminie;
        wkrotce += stan->Wkrotce;
    }
    EXPECT_GT(poTerminie, 0) << "the demo's unpaid taxes of the 20th";
    // Sorted by its text, the dates come in order.
    siatka.Sortuj(KolumnaNajblizszegoTerminu, false);
    for (int w = 1; w < siatka.IleWierszy(); ++w) EXPECT_LE(siatka.Model().Tekst(w - 1, kolumna), siatka.Model().Tekst(w, kolumna));
    okno.close();
}

TEST_F(OknoGlowne, FiltryZawezajaPlanszeIPodsumowanieAOdswiezenieZaznaczonychDzialaNaPokazanych) {
    auto baza = glowna();
    const int idFirmy = int(fb::scalar(*baza, "select min(IDFIRMY) from P7341_ZLD_DANE where ROK = 2025 and MIESIAC = 2").toInt());
    fb::exec(*baza, "update AD_FIRMS set FULLNAME = 'Piekarnia Łódź', SHORTNAME = 'ŁÓDŹ' where ID = :ID", {{"ID", idFirmy}});
    // Another company has paid everything: neither open nor overdue.
    fb::exec(*baza,
             "update P7341_ZLD_DANE set ZUS_SUMA_ZAP = 1, PODATEK_PIT5_ZAP = 1, PODATEK_PIT5L_ZAP = 1, "
             "PODATEK_PIT28_ZAP = 1, PODATEK_PIT4R_ZAP = 1, PODATEK_PIT8R_ZAP = 1, PODATEK_CIT_ZAP = 1, VAT_7_ZAP = 1 "
             "where ROK = 2025 and MIESIAC = 2 and IDFIRMY = (select max(IDFIRMY) from P7341_ZLD_DANE where ROK = 2025 "
             "and MIESIAC = 2)");
    baza->commitRetaining();
    auto p = polaczenie();
    TMainWindowFrm okno(*p, nullptr);
    okno.UstawDzis(DzienPoTerminie);
    pokaz(okno);
    czekajNaKalendarze(okno);
    TSiatka& siatka = *okno.Siatka();
    const TZbiorWierszy& t = okno.InfoFirmy()->Tablica();
    const int wszystkie = int(t.Wiersze.size());
    ASSERT_EQ(siatka.IleWierszy(), wszystkie);
    auto policz = [&](const std::function<bool(int)>& warunek) {
        int n = 0;
        TPodsumowanieTerminow podsumowanie;
        for (int w = 0; w < wszystkie; ++w)
            if (warunek(w)) {
                ++n;
                podsumowanie.Dodaj(*okno.StanTerminow(w));
            }
        return std::pair{n, podsumowanie};
    };
    auto sprawdz = [&](const char* opis, const std::function<bool(int)>& warunek) {
        SCOPED_TRACE(opis);
        const auto [n, podsumowanie] = policz(warunek);
        EXPECT_EQ(siatka.IleWierszy(), n);
        EXPECT_TRUE(okno.findChild<QLabel*>(QStringLiteral("podsumowanie"))->text().startsWith(podsumowanie.Html()))
            << okno.findChild<QLabel*>(QStringLiteral("podsumowanie"))->text().toStdString();
        return n;
    };
    sprawdz("no filter", [](int) { return true; });
    testy::Przycisk(okno, "Tylko po terminie")->setChecked(true);
    const int poTerminie = sprawdz("overdue", [&](int w) { return okno.StanTerminow(w)->PoTerminie; });
    EXPECT_GT(poTerminie, 0);
    EXPECT_LT(poTerminie, wszystkie);
    EXPECT_TRUE(okno.findChild<QLabel*>(QStringLiteral("podsumowanie"))
                    ->text()
                    .contains(QStringLiteral("z %1 wierszy").arg(wszystkie)));
    testy::Przycisk(okno, "Tylko po terminie")->setChecked(false);
    testy::Przycisk(okno, "Tylko otwarte")->setChecked(true);
    EXPECT_LT(sprawdz("open", [&](int w) { return okno.StanTerminow(w)->Otwarte; }), wszystkie);
    testy::Przycisk(okno, "Tylko otwarte")->setChecked(false);
    testy::PoleTekstu(okno, "nazwa, udziałowiec lub NIP")->setText("lodz");
    const int lodz = sprawdz("\"lodz\" finds \"Łódź\"", [&](int w) { return t.Wartosc(w, "IDFIRMY").toInt() == idFirmy; });
    ASSERT_GT(lodz, 0);
    testy::Przycisk(okno, "Tylko po terminie")->setChecked(true);
    sprawdz("\"lodz\" and overdue", [&](int w) {
        return t.Wartosc(w, "IDFIRMY").toInt() == idFirmy && okno.StanTerminow(w)->PoTerminie;
    });
    testy::Przycisk(okno, "Tylko po terminie")->setChecked(false);
    EXPECT_EQ(okno.Filtr().Zapisz(), (TFiltrTablicy{false, false, false, "lodz"}).Zapisz());

    // The refresh of the selected rows: all of those shown, none of the others.
    fb::exec(*baza, "update P7341_ZLD_DANE set DATA_AKTUALIZACJI = '2000-01-01' where ROK = 2025 and MIESIAC = 2");
    baza->commitRetaining();
    QList<int> wszystkiePokazane;
    for (int w = 0; w < siatka.IleWierszy(); ++w) wszystkiePokazane << w;
    siatka.ZaznaczWiersze(wszystkiePokazane);
    okno.AktualizujZaznaczone();
    EXPECT_EQ(siatka.IleWierszy(), lodz) << "the filter stays after the refresh";
    baza->commitRetaining();
    fb::Query q(*baza);
    q.prepare("select IDFIRMY, DATA_AKTUALIZACJI from P7341_ZLD_DANE where ROK = 2025 and MIESIAC = 2");
    q.execute();
    int odswiezone = 0;
    while (q.next()) {
        const bool stare = q.field(1).toDateTime().date() == QDate(2000, 1, 1);
        EXPECT_EQ(stare, q.field(0).toInt() != idFirmy) << q.field(0).toInt();
        odswiezone += !stare;
    }
    EXPECT_EQ(odswiezone, lodz);

    // The export writes what is shown.
    const QString plik = katalog_.path() + QStringLiteral("/tablica.xlsx");
    pytania_.skrypt.plikiDoZapisu << plik;
    okno.EksportujDoExcela();
    ASSERT_TRUE(QFile::exists(plik));
    okno.close();
}

// A board left open over midnight: at 23:59:40 on the day the taxes fall due its rows are due
// soon (bold), none late; within a minute after midnight they are late (red), "Tylko po terminie"
// shows them and the summary counts them. And a look of the live board moves to a new day too.
TEST_F(OknoGlowne, TablicaOtwartaPrzezPolnocPrzechodziNaNowyDzien) {
    // ZUS paid everywhere: what is left falls due on the 20th (taxes) and the 25th (VAT).
    {
        auto baza = glowna();
        fb::exec(*baza, "update P7341_ZLD_DANE set ZUS_SUMA_ZAP = 1 where ROK = 2025 and MIESIAC = 2");
        baza->commitRetaining();
    }
    auto p = polaczenie();
    TMainWindowFrm okno(*p, nullptr);
    QDateTime teraz(QDate(2025, 3, 20), QTime(23, 59, 40));
    okno.UstawZegar([&teraz] { return teraz; }, 50);
    pokaz(okno);
    czekajNaKalendarze(okno);
    EXPECT_EQ(okno.Miesiac(), 2);
    TSiatka& siatka = *okno.Siatka();
    const TZbiorWierszy& t = okno.InfoFirmy()->Tablica();
    const int wszystkie = int(t.Wiersze.size());
    auto naDzien = [&](const QDate& dzien) {
        std::vector<int> wiersze;
        for (int w = 0; w < wszystkie; ++w) {
            const TStanTerminow* s = okno.StanTerminow(w);
            if (s && !s->Najblizszy.isNull() && s->Najblizszy <= dzien) wiersze.push_back(w);
        }
        return wiersze;
    };
    const std::vector<int> dwudziesty = naDzien(QDate(2025, 3, 20));
    ASSERT_FALSE(dwudziesty.empty()) << "the demo's taxes of the 20th";
    for (int w : dwudziesty) {
        EXPECT_FALSE(okno.StanTerminow(w)->PoTerminie) << w;
        EXPECT_TRUE(okno.StanTerminow(w)->Wkrotce) << w;
    }
    testy::Przycisk(okno, "Tylko po terminie")->setChecked(true);
    EXPECT_EQ(siatka.IleWierszy(), 0);
    EXPECT_FALSE(
        okno.findChild<QLabel*>(QStringLiteral("podsumowanie"))->text().contains(QStringLiteral("po terminie")));

    // Past midnight: the window's look at the clock moves the board on, no command needed.
    teraz = QDateTime(QDate(2025, 3, 21), QTime(0, 0, 5));
    QElapsedTimer czas;
    czas.start();
    while (siatka.IleWierszy() == 0 && czas.elapsed() < 10000) QApplication::processEvents();
    ASSERT_EQ(siatka.IleWierszy(), int(dwudziesty.size()));
    TKoloryTablicy kolory;
    TPodsumowanieTerminow podsumowanie;
    for (int w : dwudziesty) {
        const TStanTerminow* s = okno.StanTerminow(w);
        EXPECT_TRUE(s->PoTerminie) << w;
        podsumowanie.Dodaj(*s);
        const int wiersz = siatka.Model().ZnajdzWiersz("ID", t.Wartosc(w, "ID").toVariant());
        ASSERT_GE(wiersz, 0);
        const TStylKomorki styl = kolory.Styl(TModelSiatki::TWiersz(siatka.Model(), wiersz), KolumnaNajblizszegoTerminu, false);
        EXPECT_EQ(styl.Tekst, std::optional<QColor>(TKoloryTablicy::PoTerminie)) << w;
        EXPECT_FALSE(styl.Pogrubiona) << w;
    }
    EXPECT_TRUE(okno.findChild<QLabel*>(QStringLiteral("podsumowanie"))->text().startsWith(podsumowanie.Html()))
        << okno.findChild<QLabel*>(QStringLiteral("podsumowanie"))->text().toStdString();
    EXPECT_TRUE(
        okno.findChild<QLabel*>(QStringLiteral("podsumowanie"))->text().contains(QStringLiteral("po terminie")));

    // The clock looked at no more than once an hour: a look of the live board finds the new day.
    okno.UstawZegar([&teraz] { return teraz; }, 3600 * 1000);
    teraz = QDateTime(QDate(2025, 3, 26), QTime(0, 0, 30));
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    EXPECT_EQ(siatka.IleWierszy(), int(dwudziesty.size())) << "not yet looked";
    ASSERT_TRUE(okno.SprawdzZmiany());
    EXPECT_EQ(siatka.IleWierszy(), int(naDzien(QDate(2025, 3, 25)).size()));
    for (int w = 0; w < wszystkie; ++w) {
        const TStanTerminow* s = okno.StanTerminow(w);
        EXPECT_EQ(s->PoTerminie, !s->Najblizszy.isNull() && s->Najblizszy < QDate(2025, 3, 26)) << w;
    }
    okno.close();
}

// A month never refreshed says so over the empty board and names the command that reads it; a
// filter that lets no row through says that instead.
TEST_F(OknoGlowne, PustaTablicaMowiCoJaWypelni) {
    auto p = polaczenie();
    TMainWindowFrm okno(*p, nullptr);
    okno.UstawDzis(DzienPoTerminie);
    pokaz(okno);
    QLabel* opis = okno.findChild<QLabel*>(QStringLiteral("pustaTablica"));
    ASSERT_TRUE(opis);
    ASSERT_GT(okno.Siatka()->IleWierszy(), 0);
    EXPECT_TRUE(opis->isHidden());
    ASSERT_EQ(wiersze(2025, 6), 0);
    okno.UstawOkres(2025, 6);
    EXPECT_EQ(okno.Siatka()->IleWierszy(), 0);
    EXPECT_TRUE(opis->isVisible());
    EXPECT_EQ(opis->text(), QStringLiteral("Tablica za czerwiec 2025 nie ma jeszcze wierszy.\n"
                                           "Wiersze tego miesiąca odczyta „[F5] Aktualizuj wszystkie”."));
    // F5 where the user is: the month's rows come, the text goes.
    okno.activateWindow();
    QWidget* fokus = QApplication::focusWidget() ? QApplication::focusWidget() : okno.Siatka();
    QTest::keyClick(fokus, Qt::Key_F5);
    QElapsedTimer czas;
    czas.start();
    while ((okno.Zajety() || okno.Siatka()->IleWierszy() == 0) && czas.elapsed() < 60000) QApplication::processEvents();
    ASSERT_GT(okno.Siatka()->IleWierszy(), 0);
    EXPECT_TRUE(opis->isHidden());
    const int ile = okno.Siatka()->IleWierszy();
    testy::PoleTekstu(okno, "nazwa, udziałowiec lub NIP")->setText(QStringLiteral("nie ma takiej firmy"));
    EXPECT_TRUE(opis->isVisible());
    EXPECT_EQ(opis->text(), QStringLiteral("Żaden z %1 wierszy tablicy nie pasuje do filtra.").arg(ile));
    testy::PoleTekstu(okno, "nazwa, udziałowiec lub NIP")->clear();
    EXPECT_TRUE(opis->isHidden());
    okno.close();
}

TEST_F(OknoGlowne, FiltrPrzetrwaPonownyStart) {
    {
        auto p = polaczenie();
        TMainWindowFrm okno(*p, nullptr);
        okno.UstawDzis(DzienPoTerminie);
        pokaz(okno);
        testy::Przycisk(okno, "Tylko otwarte")->setChecked(true);
        testy::Przycisk(okno, "Tylko moje")->setChecked(true);
        testy::PoleTekstu(okno, "nazwa, udziałowiec lub NIP")->setText(QStringLiteral("Ż;óЖ"));
        okno.close();
    }
    {
        auto p = polaczenie();
        TMainWindowFrm okno(*p, nullptr);
        okno.UstawDzis(DzienPoTerminie);
        pokaz(okno);
        EXPECT_TRUE(testy::Przycisk(okno, "Tylko otwarte")->isChecked());
        EXPECT_TRUE(testy::Przycisk(okno, "Tylko moje")->isChecked());
        EXPECT_FALSE(testy::Przycisk(okno, "Tylko po terminie")->isChecked());
        EXPECT_EQ(testy::PoleTekstu(okno, "nazwa, udziałowiec lub NIP")->text(), QStringLiteral("Ż;óЖ"));
        EXPECT_EQ(okno.Filtr().Zapisz(), (TFiltrTablicy{true, true, false, QStringLiteral("Ż;óЖ")}).Zapisz());
        EXPECT_EQ(okno.Siatka()->IleWierszy(), 0) << "no company's name holds it";
        testy::PoleTekstu(okno, "nazwa, udziałowiec lub NIP")->clear();
        EXPECT_GT(okno.Siatka()->IleWierszy(), 0);
        okno.close();
    }
    auto b = glowna();
    TParametry par(*b);
    EXPECT_EQ(par.CzytajTekst(-1, "FILTR_TABLICY1", "?"), "1;1;0;");
}

// Removes the column from every band of a stored layout.
QByteArray bezKolumny(const QByteArray& uklad, const QString& kolumna) {
    std::function<QJsonValue(const QJsonValue&)> usun = [&](const QJsonValue& v) -> QJsonValue {
        if (v.isArray()) {
            QJsonArray a;
            for (const QJsonValue& e : v.toArray())
                if (!(e.isObject() && e.toObject().value("nazwa").toString() == kolumna)) a.append(usun(e));
            return a;
        }
        if (v.isObject()) {
            QJsonObject o = v.toObject();
            for (auto it = o.begin(); it != o.end(); ++it) *it = usun(*it);
            return o;
        }
        return v;
    };
    const QJsonDocument d = QJsonDocument::fromJson(uklad);
    return QJsonDocument(usun(d.object()).toObject()).toJson();
}

TEST_F(OknoGlowne, ZapisanyUkladBezKolumnyTerminuPokazujeJaNaKoncuPasma) {
    QByteArray uklad;
    {
        auto p = polaczenie();
        TMainWindowFrm okno(*p, nullptr);
        okno.UstawDzis(DzienDemo);
        pokaz(okno);
        // A layout of the board before the column: "Nr Firmy" moved to the end of its band.
        okno.Siatka()->PrzesunKolumne("GVNRFIRMY", "FIRMA", int(okno.Siatka()->KolumnyPasma("FIRMA").size()) - 1);
        okno.Siatka()->UstawSzerokoscKolumny("GVEMAIL", 111);
        uklad = bezKolumny(okno.Siatka()->ZapiszUklad(), KolumnaNajblizszegoTerminu);
        ASSERT_FALSE(uklad.contains(KolumnaNajblizszegoTerminu.toUtf8()));
        okno.UstawPominZapisUkladu(true);
        okno.close();
    }
    {
        auto b = glowna();
        TParametry par(*b);
        par.ZapiszStrumien(-1, "GridMain1", uklad);
    }
    auto p = polaczenie();
    TMainWindowFrm okno(*p, nullptr);
    okno.UstawDzis(DzienDemo);
    pokaz(okno);
    const QStringList firma = okno.Siatka()->KolumnyPasma("FIRMA");
    EXPECT_EQ(firma.last(), KolumnaNajblizszegoTerminu);
    EXPECT_EQ(firma[firma.size() - 2], "GVNRFIRMY");
    EXPECT_TRUE(okno.Siatka()->KolumnaWidoczna(KolumnaNajblizszegoTerminu));
    EXPECT_EQ(okno.Siatka()->SzerokoscKolumny("GVEMAIL"), 111);
    // Stored with it, it stays where the user puts it.
    okno.Siatka()->PrzesunKolumne(KolumnaNajblizszegoTerminu, "FIRMA", 0);
    okno.close();
    auto p2 = polaczenie();
    TMainWindowFrm znowu(*p2, nullptr);
    znowu.UstawDzis(DzienDemo);
    pokaz(znowu);
    EXPECT_EQ(znowu.Siatka()->KolumnyPasma("FIRMA").first(), KolumnaNajblizszegoTerminu);
    znowu.close();
}


// Clients of user 1 added to the copy for February 2025: `ile` companies without a database of
// their own (the test template uses no due date), each with its roster row, link and month row;
// and user 1's e-mail settings for a plain server on `port` with a one-line ZUS template.
void dodajKlientowPoczty(const QString& host, int ile, int port, bool trybTestowy) {
    fb::Database b;
    b.setName(host + QStringLiteral("dane/") + QString::fromLatin1(schemat::kPlikBazyGlownej));
    b.connect();
    for (int i = 0; i < ile; ++i) {
        const int id = 50000 + i;
        testy::wstaw(b, QStringLiteral("AD_FIRMS"),
                     {{"ID", id}, {"NUMBER", id}, {"SHORTNAME", QStringLiteral("Klient %1").arg(i)},
                      {"FULLNAME", QStringLiteral("Klient Pocztowy %1 Sp. z o.o.").arg(i)}});
        testy::wstaw(b, QStringLiteral("P7341_ZLD_FIRMY"),
                     {{"ID", id}, {"ID_UZYTKOWNIKA", 1}, {"IDFIRMY", id}, {"IDUDZIALOWCA", 0}, {"ROK", 2025},
                      {"EMAIL", QStringLiteral("klient%1@test.tavik").arg(i)}});
        testy::wstaw(b, QStringLiteral("P7341_ZLD_UZYTKOWNICY"), {{"ID", id}, {"ID_UZYTKOWNIKA", 1}, {"ID_ZLD_FIRMY", id}});
        testy::wstaw(b, QStringLiteral("P7341_ZLD_DANE"),
                     {{"ID", id}, {"IDFIRMY", id}, {"IDUDZIALOWCA", 0}, {"ROK", 2025}, {"MIESIAC", 2},
                      {"LOG_IDUSER_ZM", 1}, {"ZUS_SUMA", 100 + i}});
    }
    const QString klucz =
        TUstawieniaWdrozenia::Wczytaj(host + QStringLiteral("Moduly/P7341/P7341.ini")).KluczHasel;
    TParametry par(b);
    const auto ustaw = [&](const char* k, const QString& v) {
        par.ZapiszTekst(TParametry::FirmaModulu, TParametry::KluczUzytkownika(QLatin1String(k), 1), v);
    };
    ustaw("HOST", QStringLiteral("localhost"));
    ustaw("USER", QStringLiteral("biuro@test.tavik"));
    ustaw("PASS", ChronHasloPoczty(QStringLiteral("haslo-biura"), klucz));
    ustaw("PORT", QString::number(port));
    ustaw("SSL", QStringLiteral("NoTLS"));
    ustaw("TypAuth", QStringLiteral("satNone"));
    ustaw("MAIL", QStringLiteral("biuro@rachmistrz.pl"));
    ustaw("TRYBTEST", trybTestowy ? QStringLiteral("1") : QStringLiteral("0"));
    ustaw("W_ZUS_TEMAT", QStringLiteral("ZUS {MIESIAC_NR}/{ROK}"));
    par.ZapiszStrumien(TParametry::FirmaModulu, TParametry::KluczUzytkownika(QLatin1String("W_ZUS_WZOR_RTF"), 1),
                       QByteArray("{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset238 Tahoma;}}\\pard\\f0\\fs16 "
                                  "Sk\\'b3adki ZUS: \\{ZUS_SUMA\\} z\\'b3.\\par}"));
    b.commitRetaining();
    b.disconnect();
}

// The board rows of the added clients.
QList<int> wierszeKlientow(TSiatka& s) {
    QList<int> w;
    for (int i = 0; i < s.IleWierszy(); ++i)
        if (s.Wartosc(i, QStringLiteral("IDFIRMY")).toInt() >= 50000) w << i;
    return w;
}

// Selects the added clients' rows of the shown window; the previews it shows (the batch's report
// among them) go to `podglady`, the extra-content dialog gives `dialog`.
QList<int> wybierzKlientow(TMainWindowFrm& okno, QList<TPodglad>& podglady, TPokazDialogNL dialog) {
    const QList<int> wiersze = wierszeKlientow(*okno.Siatka());
    if (!wiersze.isEmpty()) okno.Siatka()->PrzejdzDoWiersza(wiersze[0]);
    okno.Siatka()->ZaznaczWiersze(wiersze);
    okno.UstawOknaWysylki(
        [&podglady](const TPodglad& pg) {
            podglady << pg;
            return false;
        },
        std::move(dialog));
    return wiersze;
}

class LicznikMalowania : public QObject {
public:
    int ile = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++ile;
        return false;
    }
};

// A batch of 200 rows (test mode: each message only previewed): the progress moves row by row
// and is painted, the window stays busy throughout, and neither the period nor a refresh can
// start under it; then a close during a batch stops it after the row in progress.
TEST_F(OknoGlowne, WysylkaDwustuWierszyPokazujePostepIZostajeZajeta) {
    const int ile = 200;
    dodajKlientowPoczty(host_, ile, 25, true);
    pytania_.skrypt.odpowiedziTakNie = {true};
    {
        auto p = polaczenie();
        TMainWindowFrm okno(*p, nullptr);
        okno.UstawDzis(DzienDemo);
        pokaz(okno);
        for (const char* a : {"[F6] Wyślij wiadomość", "[F7] Wyślij info o ZUS", "[F8] Wyślij info o PIT/CIT",
                              "[F9] Wyślij info o VAT"})
            EXPECT_TRUE(testy::Przycisk(okno, QString::fromUtf8(a))->isEnabled()) << a;
        const QList<int> wiersze = wierszeKlientow(*okno.Siatka());
        ASSERT_EQ(wiersze.size(), ile);
        okno.Siatka()->ZaznaczWiersze(wiersze);
        LicznikMalowania malowania;
        okno.findChild<QProgressBar*>()->installEventFilter(&malowania);
        QList<int> pozycje;
        QString raport;
        bool zajety = true, wylaczone = true;
        okno.UstawOknaWysylki(
            [&](const TPodglad& pg) {
                if (pg.Tryb == TPodglad::Raport) {
                    raport = pg.Html;
                    return false;
                }
                pozycje << okno.findChild<QProgressBar*>()->value();
                zajety = zajety && okno.Zajety() && okno.findChild<QProgressBar*>()->maximum() == ile;
                if (pozycje.size() == 10) {
                    testy::Kliknij(okno, "Następny miesiąc");
                    okno.MiesiacWstecz();
                    testy::Kliknij(okno, "[F5] Aktualizuj wszystkie");
                    testy::Kliknij(okno, "[F9] Wyślij info o VAT");
                    for (const char* a : {"[F5] Aktualizuj wszystkie", "[F2] Ustawienia i parametry domyślne",
                                          "[F7] Wyślij info o ZUS", "Następny miesiąc"})
                        wylaczone = wylaczone && !testy::Przycisk(okno, QString::fromUtf8(a))->isEnabled();
                    wylaczone = wylaczone && !testy::PoleEtykiety<QComboBox>(okno, "Miesiąc:")->isEnabled() &&
                                !testy::PoleEtykiety<QComboBox>(okno, "Rok:")->isEnabled();
                }
                return false;
            },
            nullptr);
        testy::Kliknij(okno, "[F7] Wyślij info o ZUS");
        ASSERT_EQ(pozycje.size(), ile);
        for (int i = 0; i < ile; ++i) EXPECT_EQ(pozycje[i], i) << "the progress before row " << i;
        EXPECT_GE(malowania.ile, ile / 2) << "the progress is painted as it moves";
        EXPECT_TRUE(zajety);
        EXPECT_TRUE(wylaczone);
        EXPECT_EQ(testy::PoleEtykiety<QComboBox>(okno, "Miesiąc:")->currentText(), "Luty");
        EXPECT_EQ(raport.count(QStringLiteral("Tryb testowy - ok")), ile);
        EXPECT_FALSE(okno.Zajety());
        EXPECT_EQ(okno.findChild<QProgressBar*>()->maximum(), 1);
        EXPECT_TRUE(pytania_.skrypt.komunikaty().isEmpty()) << pytania_.skrypt.komunikaty().join("|").toStdString();

        // A close during the next batch: it stops after the row in progress and the window goes.
        pytania_.skrypt.odpowiedziTakNie = {true};
        pozycje.clear();
        raport.clear();
        okno.UstawOknaWysylki(
            [&](const TPodglad& pg) {
                if (pg.Tryb == TPodglad::Raport) raport = pg.Html;
                else
                    pozycje << okno.findChild<QProgressBar*>()->value();
                if (pozycje.size() == 50) {
                    okno.close();
                    EXPECT_TRUE(okno.isVisible()) << "the window waits for the row in progress";
                }
                return false;
            },
            nullptr);
        okno.Siatka()->ZaznaczWiersze(wiersze);
        testy::Kliknij(okno, "[F7] Wyślij info o ZUS");
        EXPECT_EQ(pozycje.size(), 50);
        EXPECT_TRUE(raport.isEmpty()) << "no report for a batch stopped by the close";
        EXPECT_FALSE(okno.isVisible());
        EXPECT_TRUE(pytania_.skrypt.komunikaty().isEmpty()) << pytania_.skrypt.komunikaty().join("|").toStdString();
    }
}

// A real send from the window: the report comes in its preview and the board shows the new
// e-mail dates on the same row.
TEST_F(OknoGlowne, WysylkaZOknaStemplujeTablice) {
    testy::OpcjeSerwera o;
    testy::SerwerSmtp serwer(o);
    ASSERT_GT(serwer.port(), 0) << serwer.blad().toStdString();
    dodajKlientowPoczty(host_, 3, serwer.port(), false);
    pytania_.skrypt.odpowiedziTakNie = {true};
    auto p = polaczenie();
    TMainWindowFrm okno(*p, nullptr);
    okno.UstawDzis(DzienDemo);
    pokaz(okno);
    const QList<int> wiersze = wierszeKlientow(*okno.Siatka());
    ASSERT_EQ(wiersze.size(), 3);
    okno.Siatka()->ZaznaczWiersze(wiersze);
    okno.Siatka()->PrzejdzDoWiersza(wiersze[1]);
    okno.Siatka()->ZaznaczWiersze(wiersze);
    const QVariant klucz = okno.Siatka()->WartoscKlucza();
    QList<TPodglad> podglady;
    okno.UstawOknaWysylki([&](const TPodglad& pg) {
        podglady << pg;
        return false;
    }, nullptr);
    testy::Kliknij(okno, "[F7] Wyślij info o ZUS");
    EXPECT_EQ(serwer.wiadomosci().size(), 3);
    ASSERT_EQ(podglady.size(), 1);
    EXPECT_EQ(podglady[0].Tryb, TPodglad::Raport);
    EXPECT_EQ(podglady[0].Html.count(QStringLiteral("E-mail został wysłany")), 3) << podglady[0].Html.toStdString();
    EXPECT_EQ(okno.Siatka()->WartoscKlucza(), klucz);
    for (int w : wierszeKlientow(*okno.Siatka()))
        EXPECT_FALSE(okno.Siatka()->Wartosc(w, QStringLiteral("ZUS_DATA_MAILA")).isNull()) << w;
    EXPECT_TRUE(pytania_.skrypt.komunikaty().isEmpty()) << pytania_.skrypt.komunikaty().join("|").toStdString();
    okno.close();
}

// A server that answers every command after 60 s: the exchange waits on its own thread, the
// window's events run (a timer of the test ticks, the progress bar is painted and names the row
// in progress), and a close ends the batch within a second, the row's lock given back, nothing
// logged and nothing left recorded as in progress.
TEST_F(OknoGlowne, ZawieszonySerwerNieZamrazaOknaAZamkniecieKonczyWysylke) {
    testy::OpcjeSerwera o;
    o.opoznienieMs = 60000;
    testy::SerwerSmtp serwer(o);
    klienciPoczty(serwer, 2);
    pytania_.skrypt.odpowiedziTakNie = {true};
    auto p = polaczenie();
    TMainWindowFrm okno(*p, nullptr);
    QList<TPodglad> podglady;
    ASSERT_EQ(pokazDoWysylki(okno, podglady).size(), 2);
    LicznikMalowania malowania;
    okno.findChild<QProgressBar*>()->installEventFilter(&malowania);
    int tykniecia = 0;
    QString opis;
    QElapsedTimer odZamkniecia;
    QTimer zegar;
    zegar.setInterval(10);
    QObject::connect(&zegar, &QTimer::timeout, [&] {
        if (++tykniecia != 100) return;
        opis = okno.findChild<QProgressBar*>()->format();
        odZamkniecia.start();
        okno.close();
    });
    zegar.start();
    testy::Kliknij(okno, "[F7] Wyślij info o ZUS");
    const qint64 poZamknieciu = odZamkniecia.isValid() ? odZamkniecia.elapsed() : -1;
    zegar.stop();
    ASSERT_GE(tykniecia, 100) << "the window's events ran during the exchange";
    EXPECT_GE(poZamknieciu, 0);
    EXPECT_LT(poZamknieciu, 1000) << "the close is honoured within a second";
    EXPECT_GT(malowania.ile, 0);
    EXPECT_TRUE(opis.startsWith(QStringLiteral("Wysyłanie e-maila 1 z 2: Klient Pocztowy"))) << opis.toStdString();
    EXPECT_FALSE(okno.isVisible());
    EXPECT_TRUE(podglady.isEmpty()) << "no report for a batch stopped by the close";
    EXPECT_TRUE(serwer.wiadomosci().isEmpty());
    const auto b = glowna();
    EXPECT_EQ(fb::scalar(*b, "select count(*) from P7341_ZLD_LOG where ADRES_EMAIL_DO like 'klient%'").toInt(), 0);
    EXPECT_EQ(fb::scalar(*b, "select count(*) from WTY_PARAMETRY where KLUCZ starting with 'WYS_NIEPEWNA'").toInt(), 0);
    testy::DrugiUzytkownik drugi(host_ + QStringLiteral("dane/") + QString::fromLatin1(schemat::kPlikBazyGlownej));
    EXPECT_TRUE(drugi.wolny(TBlokada::KluczDanych(50000, 0, 2025, 2))) << "the row's lock is free";
}

// A server that stops reading in the middle of a message's data (a large attachment): the batch
// gives up after the installation's time limit (2 s here), reports it, logs nothing, and the
// window is idle again and closes.
TEST_F(OknoGlowne, SerwerKtoryPrzestajeCzytacKonczySieWLimicieCzasu) {
    testy::OpcjeSerwera o;
    o.nieCzytaj = true;
    testy::SerwerSmtp serwer(o);
    klienciPoczty(serwer, 1);
    QTemporaryDir pliki;
    const QString zalacznik = pliki.filePath(QStringLiteral("archiwum.zip"));
    {
        QFile f(zalacznik);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QByteArray kawalek(1 << 20, Qt::Uninitialized);
        for (int i = 0; i < 8; ++i) {
            for (qsizetype j = 0; j < kawalek.size(); ++j) kawalek[j] = char((j * 7919 + i * 104729) >> 3);
            f.write(kawalek);
        }
    }
    pytania_.skrypt.odpowiedziTakNie = {true};
    auto p = polaczenie();
    TUstawieniaWdrozenia wd = p->Wdrozenie();
    wd.CzasPoczty = 2;
    p->UstawWdrozenie(wd);
    TMainWindowFrm okno(*p, nullptr);
    QList<TPodglad> podglady;
    ASSERT_EQ(pokazDoWysylki(okno, podglady,
                              [&](const QString&, const QString&) {
                                  return std::optional<TDodatkiWysylki>(TDodatkiWysylki{
                                      QStringLiteral("Archiwum"), QStringLiteral("W załączeniu archiwum."), {zalacznik}});
                              })
                  .size(),
              1);
    QElapsedTimer zegar;
    zegar.start();
    testy::Kliknij(okno, "[F6] Wyślij wiadomość");
    const qint64 trwalo = zegar.elapsed();
    EXPECT_LT(trwalo, 2000 + 3000) << "the time limit and a margin for the connection and the message";
    ASSERT_EQ(podglady.size(), 1) << pytania_.skrypt.komunikaty().join("|").toStdString();
    EXPECT_TRUE(podglady[0].Html.contains(QStringLiteral("nie odpowiada (przekroczony czas oczekiwania)")))
        << podglady[0].Html.toStdString();
    EXPECT_TRUE(serwer.wiadomosci().isEmpty());
    EXPECT_EQ(fb::scalar(*glowna(), "select count(*) from WTY_PARAMETRY where KLUCZ starting with 'WYS_NIEPEWNA'").toInt(), 0);
    EXPECT_FALSE(okno.Zajety());
    okno.close();
    EXPECT_FALSE(okno.isVisible());
}

// F7 and a close while the server holds its reply to the end of the data (5 s): the window goes
// within a second, the message is neither logged nor stamped, and the next F7 on that row (in a
// new window) says that nobody knows whether it arrived and, answered "Nie", sends nothing.
TEST_F(OknoGlowne, ZamkniecieWTrakcieOdpowiedziINastepnaWysylka) {
    testy::OpcjeSerwera o;
    o.wstrzymajOdpowiedzMs = 5000;
    testy::SerwerSmtp serwer(o);
    klienciPoczty(serwer, 1);
    {
        pytania_.skrypt.odpowiedziTakNie = {true};
        auto p = polaczenie();
        TMainWindowFrm okno(*p, nullptr);
        QList<TPodglad> podglady;
        ASSERT_EQ(pokazDoWysylki(okno, podglady).size(), 1);
        QElapsedTimer odZamkniecia;
        QTimer zegar;
        zegar.setInterval(10);
        QObject::connect(&zegar, &QTimer::timeout, [&] {
            if (serwer.wiadomosci().isEmpty() || odZamkniecia.isValid()) return;
            odZamkniecia.start();
            okno.close();
        });
        zegar.start();
        testy::Kliknij(okno, "[F7] Wyślij info o ZUS");
        ASSERT_TRUE(odZamkniecia.isValid());
        EXPECT_LT(odZamkniecia.elapsed(), 1000);
        EXPECT_FALSE(okno.isVisible());
    }
    EXPECT_EQ(fb::scalar(*glowna(), "select count(*) from P7341_ZLD_LOG where ADRES_EMAIL_DO like 'klient%'").toInt(), 0);
    EXPECT_TRUE(fb::scalar(*glowna(), "select ZUS_DATA_MAILA from P7341_ZLD_DANE where ID = 50000").isNull());

    pytania_.skrypt.wpisy.clear();
    pytania_.skrypt.odpowiedziTakNie = {true, false};
    auto p = polaczenie();
    TMainWindowFrm okno(*p, nullptr);
    QList<TPodglad> podglady;
    ASSERT_EQ(pokazDoWysylki(okno, podglady).size(), 1);
    testy::Kliknij(okno, "[F7] Wyślij info o ZUS");
    EXPECT_EQ(serwer.wiadomosci().size(), 1) << "not sent twice";
    QStringList pytania;
    for (const auto& w : pytania_.skrypt.wpisy)
        if (w.rodzaj == QLatin1String("taknie")) pytania << w.tekst;
    ASSERT_EQ(pytania.size(), 2) << pytania.join('|').toStdString();
    EXPECT_TRUE(pytania[1].contains(QStringLiteral("nie wiadomo, czy dotarł"))) << pytania[1].toStdString();
    ASSERT_EQ(podglady.size(), 1);
    EXPECT_TRUE(podglady[0].Html.contains(QStringLiteral("Nie wiadomo, czy dotarły: 1"))) << podglady[0].Html.toStdString();
    okno.close();
}

}  // namespace

namespace {

// The reminders from the board: "Nie przypominaj tej firmie" on the first client excludes it for
// the year and says so in its tooltip; "Operacje" -> "Wyślij przypomnienia o dokumentach" sends
// the other two (their documents are missing), logs them as kind 0, shows the report, and the
// board says when in their tooltips; asked again, nothing new goes out.
TEST_F(OknoGlowne, PrzypomnieniaZTablicy) {
    testy::SerwerSmtp serwer(testy::OpcjeSerwera{});
    ASSERT_GT(serwer.port(), 0) << serwer.blad().toStdString();
    dodajKlientowPoczty(host_, 3, serwer.port(), false);
    zapiszWzorPrzypomnienia();
    auto p = polaczenie();
    TMainWindowFrm okno(*p, nullptr);
    okno.UstawDzis(DzienDemo);
    pokaz(okno);
    QList<int> wiersze = wierszeKlientow(*okno.Siatka());
    ASSERT_EQ(wiersze.size(), 3);
    const auto podpowiedz = [&](int idFirmy) {
        for (int w = 0; w < okno.Siatka()->IleWierszy(); ++w)
            if (okno.Siatka()->Wartosc(w, QStringLiteral("IDFIRMY")).toInt() == idFirmy)
                return okno.Siatka()->Model().data(okno.Siatka()->Model().index(w, 0), Qt::ToolTipRole).toString();
        return QStringLiteral("?");
    };
    okno.Siatka()->PrzejdzDoWiersza(wiersze[0]);
    const int wylaczona = okno.Siatka()->Wartosc(wiersze[0], QStringLiteral("IDFIRMY")).toInt();
    QMenu* menu = testy::MenuKontekstowe(okno.Siatka());
    QAction* nie = testy::Wpis(menu, QStringLiteral("Nie przypominaj tej firmie"));
    ASSERT_NE(nie, nullptr);
    EXPECT_FALSE(nie->isChecked());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(nie).center());
    EXPECT_TRUE(podpowiedz(wylaczona).startsWith(QStringLiteral("Bez przypomnień o dokumentach w roku 2025\n")))
        << podpowiedz(wylaczona).toStdString();

    QList<TPodglad> podglady;
    okno.UstawOknaWysylki([&](const TPodglad& pg) {
        podglady << pg;
        return false;
    }, nullptr);
    pytania_.skrypt.odpowiedziTakNie = {true};
    testy::WybierzZMenu(okno, "Operacje", "Wyślij przypomnienia o dokumentach");
    // The demo's own companies may qualify too; the added clients are counted by their address.
    const qsizetype wyslane = serwer.wiadomosci().size();
    ASSERT_GE(wyslane, 2) << pytania_.skrypt.komunikaty().join("|").toStdString();
    ASSERT_EQ(podglady.size(), 1);
    EXPECT_EQ(podglady[0].Tryb, TPodglad::Raport);
    EXPECT_EQ(podglady[0].Html.count(QStringLiteral("E-mail został wysłany")), wyslane);
    EXPECT_EQ(fb::scalar(*glowna(), "select count(*) from P7341_ZLD_LOG where TYP_MAILA = 0 and TEMAT = '"
                                    "Dokumenty za 02/2025' and ADRES_EMAIL_DO like 'klient%'").toInt(), 2);
    EXPECT_EQ(fb::scalar(*glowna(), "select count(*) from P7341_ZLD_LOG where ADRES_EMAIL_DO = :A",
                         {{"A", QStringLiteral("klient%1@test.tavik").arg(wylaczona - 50000)}})
                  .toInt(),
              0)
        << "the excluded company";
    for (int w : wierszeKlientow(*okno.Siatka())) {
        const int id = okno.Siatka()->Wartosc(w, QStringLiteral("IDFIRMY")).toInt();
        if (id == wylaczona) continue;
        EXPECT_TRUE(podpowiedz(id).startsWith(QStringLiteral("Przypomnienie o dokumentach wysłano: 20")))
            << podpowiedz(id).toStdString();
    }
    // Asked again: "send again to those already reminded?" No -> nothing left to send.
    pytania_.skrypt.odpowiedziTakNie = {false};
    testy::WybierzZMenu(okno, "Operacje", "Wyślij przypomnienia o dokumentach");
    EXPECT_EQ(serwer.wiadomosci().size(), wyslane);
    EXPECT_TRUE(pytania_.skrypt.komunikaty().join("|").contains(
        QStringLiteral("Żadna firma nie czeka na przypomnienie o dokumentach za ten miesiąc.")))
        << pytania_.skrypt.komunikaty().join("|").toStdString();
    okno.close();
}

// "Wyślij przypomnienia o dokumentach" on a filtered board: only the rows shown are reminded and
// the question names them.
TEST_F(OknoGlowne, PrzypomnieniaTylkoPokazanymFirmom) {
    testy::SerwerSmtp serwer(testy::OpcjeSerwera{});
    ASSERT_GT(serwer.port(), 0) << serwer.blad().toStdString();
    dodajKlientowPoczty(host_, 3, serwer.port(), false);
    zapiszWzorPrzypomnienia();
    auto p = polaczenie();
    TMainWindowFrm okno(*p, nullptr);
    okno.UstawDzis(DzienDemo);
    pokaz(okno);
    okno.UstawOknaWysylki([](const TPodglad&) { return false; }, nullptr);
    testy::PoleTekstu(okno, "nazwa, udziałowiec lub NIP")->setFocus();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Pocztowy 1"));
    ASSERT_EQ(okno.Siatka()->IleWierszy(), 1);
    pytania_.skrypt.odpowiedziTakNie = {true};
    testy::WybierzZMenu(okno, "Operacje", "Wyślij przypomnienia o dokumentach");
    ASSERT_EQ(pytania_.skrypt.wpisy.size(), 1) << pytania_.skrypt.komunikaty().join("|").toStdString();
    EXPECT_EQ(pytania_.skrypt.wpisy[0].tekst,
              QStringLiteral("Czy na pewno chcesz wysłać przypomnienia o brakujących dokumentach do firm (1): Klient 1?"));
    ASSERT_EQ(serwer.wiadomosci().size(), 1);
    EXPECT_EQ(fb::scalar(*glowna(), "select count(*) from P7341_ZLD_LOG where ADRES_EMAIL_DO = 'klient1@test.tavik'").toInt(), 1);
    okno.close();
}

// On a 1366 × 768 screen, in the designed layout, only the client stays at the left and an
// obligation band is in sight next to DOKUMENTY without scrolling; a number or a name too
// wide for its cell says so and shows itself whole in the tooltip.
TEST_F(OknoGlowne, Na1366x768ObokDokumentowWidacPasmoObowiazku) {
    {
        auto b = glowna();
        fb::exec(*b, "update AD_FIRMS set SHORTNAME = :N",
                 {{"N", "PRZEDSIĘBIORSTWO TRANSPORTU DROGOWEGO I SPEDYCJI"}});
        fb::exec(*b, "update P7341_ZLD_DANE set DOK_ILOSC_DOK = 2147483647 where ROK = 2025 and MIESIAC = 2");
        b->commitRetaining();
    }
    const TEkranyZastepcze maly({QRect(0, 0, 1366, 768)});
    auto p = polaczenie();
    TMainWindowFrm okno(*p, nullptr);
    okno.UstawDzis(DzienDemo);
    pokaz(okno);
    QApplication::processEvents();
    TSiatka& s = *okno.Siatka();
    ASSERT_GT(s.IleWierszy(), 0);
    auto pokazane = [&](QTableView* v) {
        QStringList wynik;
        const QHeaderView* h = v->horizontalHeader();
        for (int i = 0; i < h->count(); ++i)
            if (!h->isSectionHidden(h->logicalIndex(i))) wynik << s.Definicja().Kolumny[h->logicalIndex(i)].Nazwa;
        return wynik;
    };
    EXPECT_EQ(pokazane(s.WidokPrzypiety()), (QStringList{"GVNRFIRMY", "GVNazwaSkrocona", "GVUdzialowiec"}));
    // Wholly in sight in the scrolled part as it opens.
    QTableView* v = s.WidokPrzewijany();
    ASSERT_EQ(v->horizontalScrollBar()->value(), 0);
    QStringList wCalosci;
    for (const QString& k : pokazane(v)) {
        const int x = v->columnViewportPosition(s.IndeksKolumny(k));
        if (x >= 0 && x + v->columnWidth(s.IndeksKolumny(k)) <= v->viewport()->width()) wCalosci << k;
    }
    for (const QString& k : s.KolumnyPasma("DOKUMENTY"))
        if (s.KolumnaWidoczna(k)) {
            EXPECT_TRUE(wCalosci.contains(k)) << k.toStdString();
        }
    QStringList kwoty;
    for (const QString& k : wCalosci) {
        const QString pasmo = s.PasmoKolumny(k);
        if (pasmo != "FIRMA" && pasmo != "DOKUMENTY" && pasmo != "WYNAGRODZENIA" && pasmo != "INFO" &&
            s.Definicja().Kolumny[s.IndeksKolumny(k)].Naglowek.contains("do zapłaty"))
            kwoty << k;
    }
    EXPECT_FALSE(kwoty.isEmpty()) << "in sight: " << wCalosci.join(" ").toStdString();

    EXPECT_EQ(siatkitest::PodpowiedzKomorki(s, 0, "GVNazwaSkrocona").section('\n', -1),
              QStringLiteral("PRZEDSIĘBIORSTWO TRANSPORTU DROGOWEGO I SPEDYCJI"));
    // Narrowed by the user.
    s.UstawSzerokoscKolumny("GVDOK_ILOSC_DOK", 45);
    EXPECT_TRUE(siatkitest::PodpowiedzKomorki(s, 0, "GVDOK_ILOSC_DOK").endsWith(QStringLiteral("2147483647")));
    okno.UstawPominZapisUkladu(true);
    okno.close();
}

// F1 opens the help as "Pomoc" does; when no program takes it, or it is missing, a message says so.
TEST_F(OknoGlowne, F1OtwieraPomocAKomunikatMowiGdyNieMaCzym) {
    QTemporaryDir bin;
    const QString zapis = bin.filePath("otwarto.txt");
    auto otwieracz = [&](int kod) {
        QFile f(bin.filePath("xdg-open"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > \"%1.tmp\" && mv \"%1.tmp\" \"%1\"\nexit %2\n")
                    .arg(zapis)
                    .arg(kod)
                    .toUtf8());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    };
    const QByteArray sciezka = qgetenv("PATH");
    qputenv("PATH", bin.path().toUtf8() + ':' + sciezka);
    const QString pdf = host_ + QStringLiteral("Moduly/P7341/Pomoc.pdf");
    QDir().mkpath(QFileInfo(pdf).path());
    {
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4\n");
    }
    auto p = polaczenie();
    TMainWindowFrm okno(*p, nullptr);
    okno.UstawDzis(DzienDemo);
    pokaz(okno);
    QApplication::setActiveWindow(&okno);
    okno.Siatka()->WidokPrzewijany()->setFocus();
    auto nacisnijF1 = [&] { QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &okno, Qt::Key_F1); };
    auto czekaj = [](const std::function<bool()>& warunek) {
        QElapsedTimer t;
        t.start();
        while (!warunek() && t.elapsed() < 30000) QTest::qWait(20);
        return warunek();
    };

    otwieracz(0);
    nacisnijF1();
    ASSERT_TRUE(czekaj([&] { return QFile::exists(zapis); }));
    {
        QFile f(zapis);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(QUrl(QString::fromUtf8(f.readAll())).toLocalFile(), QFileInfo(pdf).absoluteFilePath());
    }
    QTest::qWait(300);
    EXPECT_TRUE(pytania_.skrypt.komunikaty().isEmpty()) << pytania_.skrypt.komunikaty().join("|").toStdString();

    // The desktop's opener finds no program for it (exit 3).
    QFile::remove(zapis);
    otwieracz(3);
    nacisnijF1();
    ASSERT_TRUE(czekaj([&] { return !pytania_.skrypt.komunikaty().isEmpty(); }));
    EXPECT_EQ(pytania_.skrypt.komunikaty().last(), TPomoc::KomunikatBledu(TPomoc(p->SciezkaModulu, nullptr).Sciezka()));

    QFile::remove(pdf);
    nacisnijF1();
    ASSERT_TRUE(czekaj([&] { return pytania_.skrypt.komunikaty().size() == 2; }));
    EXPECT_TRUE(pytania_.skrypt.komunikaty().last().contains(QStringLiteral("Nie znaleziono pliku pomocy")));
    qputenv("PATH", sciezka);
    okno.UstawPominZapisUkladu(true);
    okno.close();
}

// The context menu names each key once, and the keys of its commands work while it is open,
// those of "[F4] Edycja bieżącego miesiąca" and "[F2] Ustawienia" too.
TEST_F(OknoGlowne, MenuKontekstoweKlawiszRazIDzialaWOtwartymMenu) {
    auto p = polaczenie();
    TMainWindowFrm okno(*p, nullptr);
    okno.UstawDzis(DzienDemo);
    pokaz(okno);
    QMenu* menu = testy::MenuKontekstowe(okno.Siatka());
    ASSERT_NE(menu, nullptr);
    for (QAction* a : menu->actions()) {
        if (a->isSeparator()) continue;
        SCOPED_TRACE(a->text().toStdString());
        const bool wTekscie = a->text().startsWith('[');
        const bool obok = !a->shortcut().isEmpty() && a->isShortcutVisibleInContextMenu();
        EXPECT_FALSE(wTekscie && obok) << "the key twice";
    }
    bool edycja = false;
    edycjatest::gdyOtwarte<TFrmEdycja>([&](TFrmEdycja& e) {
        edycja = true;
        e.close();
    });
    QApplication::processEvents();
    ASSERT_TRUE(menu->isVisible());
    QTest::keyClick(menu, Qt::Key_F4);
    QElapsedTimer t;
    t.start();
    while (!edycja && t.elapsed() < 30000) QTest::qWait(20);
    EXPECT_TRUE(edycja);
    EXPECT_FALSE(menu->isVisible());
    okno.UstawPominZapisUkladu(true);
    okno.close();
}

}  // namespace

TEST_F(OknoGlowne, TabIdzieWKolejnosciCzytaniaOdOkresuIFiltrowDoTablicy) {
    auto p = polaczenie();
    TMainWindowFrm okno(*p, nullptr);
    pokaz(okno);
    testy::SprawdzKolejnoscTab(&okno);
    okno.close();
}
