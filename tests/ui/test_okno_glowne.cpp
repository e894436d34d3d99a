// The main window on a demo installation: start period, months, layouts, refresh and busy state.
#include "DemoRoster.h"
#include "Instalacja.h"
#include "Pytania.h"
#include "SchematHosta.h"
#include "TSiatka.h"
#include "UInfoFirmy.h"
#include "UMainWindowFrm.h"
#include "Uparametry.h"
#include "uInit.h"
#include "uKonfiguracja.h"
#include "uPolaczenie.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <gtest/gtest.h>

using namespace tavik;

namespace {

const QDate DzienDemo(2025, 3, 15);

// One demo installation for the whole suite (making it takes seconds); every test works on a
// copy of its databases.
class Demo {
public:
    static Demo& instancja() {
        static Demo d;
        return d;
    }
    QString wzor() const { return katalog_.path() + QStringLiteral("/host"); }

private:
    Demo() {
        QDir().mkpath(katalog_.path() + QStringLiteral("/bin"));
        demo::OpcjeInstalacji o;
        o.folder = wzor();
        o.liczbaFirm = 6;
        o.folderProgramow = katalog_.path() + QStringLiteral("/bin");
        o.dzis = DzienDemo;
        QString dziennik;
        QTextStream out(&dziennik);
        demo::utworzInstalacje(o, out);
        WypelnijDemoRoster(o.folder, o.dzis, out);
    }
    QTemporaryDir katalog_;
};

class OknoGlowne : public ::testing::Test {
protected:
    void SetUp() override {
        zapamietane_ = TQ7FormatySystemowe::Zapamietaj();
        TQ7FormatySystemowe::UstawFormatyModulu();
        const QString wzor = Demo::instancja().wzor();
        host_ = katalog_.path() + QStringLiteral("/");
        QDir().mkpath(host_ + QStringLiteral("dane"));
        QDir().mkpath(host_ + QStringLiteral("Moduly/P7341"));
        for (const QString& plik : QDir(wzor + QStringLiteral("/dane")).entryList(QDir::Files))
            QFile::copy(wzor + QStringLiteral("/dane/") + plik, host_ + QStringLiteral("dane/") + plik);
        QFile::copy(wzor + QStringLiteral("/config.xml"), host_ + QStringLiteral("config.xml"));
        QFile::copy(wzor + QStringLiteral("/Moduly/P7341/P7341.ini"), host_ + QStringLiteral("Moduly/P7341/P7341.ini"));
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

    // Shows the window and waits until its start sequence has run.
    static void pokaz(TMainWindowFrm& okno) {
        okno.show();
        QElapsedTimer t;
        t.start();
        while (!okno.Polaczono() && okno.isVisible() && t.elapsed() < 30000) QApplication::processEvents();
        QApplication::processEvents();
        ASSERT_TRUE(okno.Polaczono());
    }

    QTemporaryDir katalog_;
    QString host_;
    TPytaniaZastepcze pytania_;
    TQ7FormatySystemowe zapamietane_;
};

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
        EXPECT_EQ(okno.PoleRoku()->currentText(), QString::fromUtf8(c.rok));
        EXPECT_EQ(okno.PoleMiesiaca()->currentText(), QString::fromUtf8(c.miesiac));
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
    EXPECT_TRUE(okno.PrzyciskListyZadan()->text().startsWith("[F10] lista zadań"));
    EXPECT_TRUE(okno.Akcja("acnEdycja")->isEnabled());

    okno.UstawOkres(2024, 12);
    okno.MiesiacNaprzod();
    EXPECT_EQ(okno.PoleRoku()->currentText(), "2025");
    EXPECT_EQ(okno.PoleMiesiaca()->currentText(), "Styczeń");
    okno.MiesiacWstecz();
    EXPECT_EQ(okno.PoleRoku()->currentText(), "2024");
    EXPECT_EQ(okno.PoleMiesiaca()->currentText(), "Grudzień");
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
        okno.Siatka()->UstawWidocznoscKolumny("GVEMAIL", false);
        okno.Siatka()->UstawSzerokoscKolumny("GVNRFIRMY", 77);
        okno.PoleStatystyk()->setChecked(true);
        okno.resize(1200, 650);
        okno.close();
    }
    {
        auto p = polaczenie();
        TMainWindowFrm okno(*p, nullptr);
        okno.UstawDzis(DzienDemo);
        pokaz(okno);
        EXPECT_FALSE(okno.Siatka()->KolumnaWidoczna("GVEMAIL"));
        EXPECT_EQ(okno.Siatka()->SzerokoscKolumny("GVNRFIRMY"), 77);
        EXPECT_TRUE(okno.PoleStatystyk()->isChecked());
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
        for (const char* a : {"acnAktualizuj", "AcnAktualizujWybrane", "acnEdycja", "acnaEksportxlsx",
                              "AcnListaZadan", "AcnOprogramie", "acnZamknij"})
            wTrakcie[a] = okno.Akcja(a)->isEnabled();
        wTrakcie["rok"] = okno.PoleRoku()->isEnabled();
        wTrakcie["miesiac"] = okno.PoleMiesiaca()->isEnabled();
        wTrakcie["statystyki"] = okno.PoleStatystyk()->isEnabled();
        wTrakcie["operacje"] = okno.PrzyciskOperacji()->isEnabled();
    });
    okno.AktualizujWszystkie();
    EXPECT_TRUE(zajety);
    const QMap<QString, bool> oczekiwane{{"acnAktualizuj", false}, {"AcnAktualizujWybrane", false},
                                         {"acnEdycja", false},    {"acnaEksportxlsx", false},
                                         {"AcnListaZadan", true}, {"AcnOprogramie", true},
                                         {"acnZamknij", true},    {"rok", false},
                                         {"miesiac", false},      {"statystyki", false},
                                         {"operacje", false}};
    EXPECT_EQ(wTrakcie, oczekiwane);
    EXPECT_FALSE(okno.Zajety());
    EXPECT_TRUE(okno.Akcja("acnAktualizuj")->isEnabled());
    EXPECT_EQ(okno.Siatka()->WartoscKlucza(), klucz) << "the refresh keeps the current row";
    EXPECT_EQ(okno.Postep()->maximum(), 1);

    // The current row gone after the refresh: the first row.
    fb::exec(p->BazaGlowna, "delete from P7341_ZLD_DANE where ID = :ID", {{"ID", klucz.toInt()}});
    p->BazaGlowna.commitRetaining();
    okno.Siatka()->PrzejdzDoKlucza(klucz);
    okno.AktualizujZaznaczone();
    EXPECT_EQ(okno.Siatka()->BiezacyWiersz(), 0);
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

}  // namespace
