// The main window's plain parts without a window: the board controller on a demo installation
// (the month's rows, the filter and the summary, the notice over an empty board, the due dates
// of a new day) and the command runner (a close after the command, a command after a look, a
// lost connection made anew first).
#include "db/uKonfiguracja.h"
#include "db/uPolaczenie.h"
#include "hostapi/Q7FormatyDat.h"
#include "hostsim/schema/SchematHosta.h"
#include "ledger/uStartModulu.h"
#include "module/uInit.h"
#include "platform/pytania/Pytania.h"
#include "tests/ui/KopiaDemo.h"
#include "ui/uBiegPolecen.h"
#include "ui/uKontrolerTablicy.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace tavik;

namespace {

const QDate DzienDemo(2025, 3, 15);
// The taxes of February due on the 20th have passed.
const QDate DzienPoTerminie(2025, 3, 21);

class KontrolerTablicy : public ::testing::Test {
protected:
    void SetUp() override {
        zapamietane_ = TQ7FormatySystemowe::Zapamietaj();
        TQ7FormatySystemowe::UstawFormatyModulu();
        const QString host = katalog_.path() + QStringLiteral("/");
        uitest::KopiujDemo(uitest::WzorDemo(6, DzienDemo), host);
        p_.SciezkaHosta = host;
        p_.SciezkaModulu = host + QStringLiteral("Moduly/P7341/libP7341.so");
        TKonfiguracja k;
        k.Nazwa = QStringLiteral("Demo");
        k.Sciezka = host + QStringLiteral("dane/") + QString::fromLatin1(schemat::kPlikBazyGlownej);
        k.StringPolaczenia = k.Sciezka;
        ASSERT_TRUE(p_.Konfiguruj(k, 1, 1));
        ASSERT_EQ(start_.Uruchom(), TWynikStartu::Udany) << start_.Blad().toStdString();
        tablica_ = std::make_unique<TKontrolerTablicy>(
            p_, [this] { return start_.InfoFirmy(); }, [this] { return start_.Parametry(); });
        ustawDzien(DzienDemo);
    }
    void TearDown() override {
        tablica_.reset();
        zapamietane_.Przywroc();
    }
    void ustawDzien(const QDate& d) {
        dzien_ = d;
        tablica_->UstawZegar([this] { return QDateTime(dzien_, QTime(12, 0)); });
    }
    int wszystkie() const { return int(start_.InfoFirmy()->Tablica().Wiersze.size()); }
    int pokazane() { return tablica_->Wiersze().Dane.IleWierszy(); }

    QTemporaryDir katalog_;
    TQ7FormatySystemowe zapamietane_;
    TPolaczenie p_;
    TRaport raport_;
    TStartModulu start_{p_, raport_};
    std::unique_ptr<TKontrolerTablicy> tablica_;
    QDate dzien_;
};

// The month's rows pass through the filter; the summary says how many of how many the filter
// shows, and the notice over the board why it is empty: a month nobody refreshed yet, or a
// filter that lets no row through. The same filter again is no change.
TEST_F(KontrolerTablicy, FiltrPodsumowanieIPustaTablica) {
    tablica_->Otworz(2025, 2, false);
    EXPECT_EQ(tablica_->Rok(), 2025);
    EXPECT_EQ(tablica_->Miesiac(), 2);
    const int n = wszystkie();
    ASSERT_GT(n, 2) << "the demo refreshed February 2025";
    TWierszeTablicy w = tablica_->Wiersze();
    EXPECT_EQ(w.Dane.IleWierszy(), n);
    EXPECT_FALSE(tablica_->Podsumowanie(w.Podsumowanie, n).contains(QStringLiteral("filtr:")));
    EXPECT_TRUE(tablica_->OpisPustejTablicy(n).isEmpty());

    // Nothing of February is overdue on 15 March; on the 21st the rows the states mark.
    TFiltrTablicy f;
    f.TylkoPoTerminie = true;
    ASSERT_TRUE(tablica_->ZmienFiltr(f));
    EXPECT_FALSE(tablica_->ZmienFiltr(f)) << "the filter in force";
    EXPECT_EQ(pokazane(), 0);
    EXPECT_EQ(tablica_->OpisPustejTablicy(0),
              QStringLiteral("Żaden z %1 wierszy tablicy nie pasuje do filtra.").arg(n));
    ustawDzien(DzienPoTerminie);
    tablica_->PrzeliczTerminy();
    int poTerminie = 0;
    for (const TStanTerminow& s : tablica_->Stany()) poTerminie += s.PoTerminie;
    EXPECT_GT(poTerminie, 0);
    EXPECT_EQ(pokazane(), poTerminie);

    // One company by its short name.
    const TZbiorWierszy& t = start_.InfoFirmy()->Tablica();
    f = {};
    f.Tekst = t.Wiersze[0][t.Kolumna(QStringLiteral("NazwaSkrocona"))].toString();
    ASSERT_TRUE(tablica_->ZmienFiltr(f));
    w = tablica_->Wiersze();
    const int jednej = w.Dane.IleWierszy();
    EXPECT_GE(jednej, 1);
    EXPECT_LT(jednej, n);
    EXPECT_TRUE(
        tablica_->Podsumowanie(w.Podsumowanie, jednej).contains(QStringLiteral("(filtr: %1 z %2").arg(jednej).arg(n)))
        << tablica_->Podsumowanie(w.Podsumowanie, jednej).toStdString();

    tablica_->Otworz(2025, 6, false);
    EXPECT_EQ(wszystkie(), 0);
    EXPECT_EQ(tablica_->OpisPustejTablicy(0),
              QStringLiteral("Tablica za czerwiec 2025 nie ma jeszcze wierszy.\n"
                             "Wiersze tego miesiąca odczyta „[F5] Aktualizuj wszystkie”."));
}

// The states follow the clock: a new day is seen (once), and the states computed anew on it
// mark the taxes that have passed meanwhile; a row recomputed alone gets the same state.
TEST_F(KontrolerTablicy, NowyDzienPrzeliczaTerminy) {
    tablica_->Otworz(2025, 2, false);
    ASSERT_EQ(tablica_->Stany().size(), size_t(wszystkie()));
    const auto poTerminie = [&] {
        int ile = 0;
        for (const TStanTerminow& s : tablica_->Stany()) ile += s.PoTerminie;
        return ile;
    };
    EXPECT_EQ(poTerminie(), 0) << "nothing of February is overdue on 15 March";
    EXPECT_FALSE(tablica_->NowyDzien());

    ustawDzien(DzienPoTerminie);
    EXPECT_TRUE(tablica_->NowyDzien());
    tablica_->PrzeliczTerminy();
    EXPECT_FALSE(tablica_->NowyDzien());
    const int po = poTerminie();
    EXPECT_GT(po, 0);

    const TStanTerminow przed = *tablica_->StanTerminow(0);
    tablica_->PrzeliczWiersz(0);
    EXPECT_EQ(*tablica_->StanTerminow(0), przed);
    EXPECT_EQ(tablica_->StanTerminow(wszystkie()), nullptr);
    EXPECT_EQ(tablica_->StanTerminow(-1), nullptr);
}

TEST(KontrolerTablicyOkres, PrzesuniecieMiesiacaPrzezRok) {
    struct Przypadek {
        int rok, miesiac, oIle;
        QDate oczekiwany;
    };
    for (const Przypadek& p : {Przypadek{2025, 1, -1, QDate(2024, 12, 1)}, Przypadek{2024, 12, 1, QDate(2025, 1, 1)},
                               Przypadek{2025, 3, 0, QDate(2025, 3, 1)}, Przypadek{2025, 6, -18, QDate(2023, 12, 1)}})
        EXPECT_EQ(TKontrolerTablicy::Przesun(p.rok, p.miesiac, p.oIle), p.oczekiwany) << p.rok << "-" << p.miesiac;
}

// The command runner on a window of stand-ins.
class BiegPolecen : public ::testing::Test {
protected:
    TPolaczenie polaczenie_;
    QObject kontekst_;
    TPytaniaZastepcze pytania_;
    bool gotowe_ = true;
    bool przywroc_ = true;
    int przywrocenia_ = 0, poPoleceniach_ = 0, zamkniecia_ = 0;
    TBiegPolecen bieg_{polaczenie_,
                       &kontekst_,
                       {[this] { return gotowe_; },
                        [this] {
                            ++przywrocenia_;
                            return przywroc_;
                        },
                        [this] { ++poPoleceniach_; }, [this] { ++zamkniecia_; }}};
};

// A close asked for inside a command (and inside one nested in it) waits for the outermost one
// to end; with nothing running it is done at once; nothing runs while the close is done.
TEST_F(BiegPolecen, ZamkniecieCzekaNaKoniecPolecenia) {
    EXPECT_FALSE(bieg_.OdlozZamkniecie()) << "nothing runs: the close is done now";
    QStringList kolejnosc;
    bieg_.Wykonaj([&] {
        bieg_.Wykonaj([&] {
            EXPECT_TRUE(bieg_.OdlozZamkniecie());
            kolejnosc << "wewnetrzne";
        });
        EXPECT_EQ(zamkniecia_, 0) << "not under the outer command";
        kolejnosc << "zewnetrzne";
    });
    EXPECT_EQ(kolejnosc, (QStringList{"wewnetrzne", "zewnetrzne"}));
    EXPECT_EQ(zamkniecia_, 1);
    EXPECT_EQ(poPoleceniach_, 1) << "once, after the outermost command";
    EXPECT_FALSE(bieg_.ZamkniecieOdlozone());

    bieg_.UstawZamykanie(true);
    bool uruchomione = false;
    bieg_.Wykonaj([&] { uruchomione = true; });
    EXPECT_FALSE(uruchomione);
    bieg_.UstawZamykanie(false);

    // A command that fails: its error is shown, and what comes after a command that ran
    // through does not.
    bieg_.Wykonaj([] { throw std::runtime_error("zły dzień"); });
    EXPECT_EQ(poPoleceniach_, 1);
    ASSERT_EQ(pytania_.skrypt.komunikaty().size(), 1);
    EXPECT_TRUE(pytania_.skrypt.komunikaty()[0].contains(QStringLiteral("zły dzień")));
}

// A command given while a look of the live board waits runs after the look, not inside it.
TEST_F(BiegPolecen, PolecenieWCzasiePodgladuPoNim) {
    QStringList kolejnosc;
    const int wynik = bieg_.Podglad([&] {
        EXPECT_TRUE(bieg_.Trwa());
        bieg_.Wykonaj([&] { kolejnosc << "polecenie"; });
        kolejnosc << "podglad";
        return 7;
    });
    EXPECT_EQ(wynik, 7);
    EXPECT_FALSE(bieg_.Trwa());
    EXPECT_EQ(kolejnosc, QStringList{"podglad"});
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    EXPECT_EQ(kolejnosc, (QStringList{"podglad", "polecenie"}));
}

// The first command after a lost connection makes it anew before it runs; while the server is
// away it does not run, and a close asked for meanwhile is done.
TEST_F(BiegPolecen, UtraconePolaczeniePrzywracanePrzedPoleceniem) {
    int uruchomione = 0;
    bieg_.PolaczenieUtracone();
    przywroc_ = false;
    bieg_.Wykonaj([&] {
        ++uruchomione;
        bieg_.OdlozZamkniecie();
    });
    EXPECT_EQ(przywrocenia_, 1);
    EXPECT_EQ(uruchomione, 0);

    przywroc_ = true;
    bieg_.Wykonaj([&] { ++uruchomione; });
    EXPECT_EQ(przywrocenia_, 2);
    EXPECT_EQ(uruchomione, 1);
    bieg_.Wykonaj([&] { ++uruchomione; });
    EXPECT_EQ(przywrocenia_, 2) << "made anew once";
    EXPECT_EQ(uruchomione, 2);

    // Not before the module has started, nor under a busy one.
    bieg_.PolaczenieUtracone();
    gotowe_ = false;
    bieg_.Wykonaj([&] { ++uruchomione; });
    EXPECT_EQ(przywrocenia_, 2);
    EXPECT_EQ(uruchomione, 3);
}

}  // namespace
