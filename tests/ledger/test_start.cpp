// The module's start without a window: the caller's steps come in their order, each failure
// stops the start where it happens with what its callers show, and nothing is shown by the
// start itself but the schema's own message.
#include "tests/ledger/SrodowiskoLedgera.h"

#include "db/UAktualizacjaTabel.h"
#include "ledger/uStartModulu.h"

#include <functional>
#include <stdexcept>

using tavik::TKrokiStartu;
using tavik::TStartModulu;
using tavik::TWynikStartu;

namespace {

// A connection configured as the fixture's, to be changed by a case.
void skonfiguruj(tavik::TPolaczenie& p, ledgertest::Srodowisko& s) {
    p.SciezkaHosta = s.polaczenie.SciezkaHosta;
    p.SciezkaModulu = s.polaczenie.SciezkaModulu;
    p.Baza.StringPolaczenia = s.sciezkaGlownej();
    p.Baza.Uzytkownik = QStringLiteral("SYSDBA");
    p.IdUzytkownika = 1;
    p.NumerFirmy = 1;
}

// Records the caller's steps and what was there when each came.
TKrokiStartu zapisujace(QStringList& kroki, tavik::TPolaczenie& p, TStartModulu& start) {
    TKrokiStartu k;
    k.PoBazieGlownej = [&] {
        kroki << QStringLiteral("glowna");
        EXPECT_NE(start.Parametry(), nullptr);
        EXPECT_FALSE(p.BazaFirmy.connected());
    };
    k.PoBazieFirmy = [&] {
        kroki << QStringLiteral("firma");
        EXPECT_TRUE(p.BazaFirmy.connected());
    };
    k.PoSchemacie = [&] {
        kroki << QStringLiteral("schemat");
        EXPECT_TRUE(tavik::TabelaIstnieje(p.BazaGlowna, QStringLiteral("P7341_ZLD_LISTA")));
        EXPECT_EQ(start.InfoFirmy(), nullptr);
    };
    return k;
}

}  // namespace

TEST(StartModulu, KrokiWKolejnosciAPorazkaKonczyStartTamGdzieNastapila) {
    ledgertest::Srodowisko s;
    struct Przypadek {
        const char* opis;
        std::function<void(tavik::TPolaczenie&)> przygotuj;
        TWynikStartu wynik;
        QStringList kroki;    // the caller's steps that ran
        QString blad;         // how Blad() starts (empty: Blad() is empty)
        int komunikaty;       // shown to the user during the start
        bool parametry, info; // made
    } const przypadki[] = {
        {"everything there", [](tavik::TPolaczenie&) {}, TWynikStartu::Udany,
         {"glowna", "firma", "schemat"}, QString(), 0, true, true},
        {"no main database",
         [&](tavik::TPolaczenie& p) { p.Baza.StringPolaczenia = s.folder() + QStringLiteral("/BRAK.FDB"); },
         TWynikStartu::BladBazyGlownej, {},
         QStringLiteral("Błąd: Nie udało się połączyć z bazą danych: ") + s.folder() + QStringLiteral("/BRAK.FDB"), 0,
         false, false},
        {"no database of the current company", [](tavik::TPolaczenie& p) { p.NumerFirmy = 7; },
         TWynikStartu::BladBazyFirmy, {"glowna"},
         QStringLiteral("Błąd: Nie udało się połączyć z bazą danych: ") + s.sciezkaFirmy(7), 0, true, false},
        // Last: it leaves the main database newer than the module.
        {"tables of a newer module",
         [&](tavik::TPolaczenie&) {
             s.parametry->ZapiszTekst(tavik::TParametry::FirmaModulu, tavik::klucze::WERSJABAZY,
                                      QString::number(tavik::AktualnaWersjaSchematu + 1));
         },
         TWynikStartu::BladSchematu, {"glowna", "firma"}, QString(), 1, true, false},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.opis);
        tavik::TPolaczenie p;
        skonfiguruj(p, s);
        c.przygotuj(p);
        tavik::TRaport raport{nullptr, &tavik::ZglaszanieOkien()};
        TStartModulu start(p, raport);
        QStringList kroki;
        const qsizetype przedtem = s.komunikaty().size();
        EXPECT_EQ(start.Uruchom(zapisujace(kroki, p, start)), c.wynik);
        EXPECT_EQ(kroki, c.kroki);
        if (c.blad.isEmpty())
            EXPECT_TRUE(start.Blad().isEmpty()) << start.Blad().toStdString();
        else
            EXPECT_TRUE(start.Blad().startsWith(c.blad)) << start.Blad().toStdString();
        EXPECT_EQ(s.komunikaty().size() - przedtem, c.komunikaty);
        EXPECT_EQ(start.Parametry() != nullptr, c.parametry);
        EXPECT_EQ(start.InfoFirmy() != nullptr, c.info);
    }
}

// A caller's step that fails ends the start there; its error is the caller's to show, and what
// the start made so far stays for the caller's clean-up.
TEST(StartModulu, BladKrokuWywolujacegoPrzerywaStart) {
    ledgertest::Srodowisko s;
    tavik::TPolaczenie p;
    skonfiguruj(p, s);
    tavik::TRaport raport;
    TStartModulu start(p, raport);
    QStringList kroki;
    TKrokiStartu k = zapisujace(kroki, p, start);
    k.PoBazieFirmy = [&] { throw std::runtime_error("krok"); };
    EXPECT_THROW(start.Uruchom(k), std::runtime_error);
    EXPECT_EQ(kroki, QStringList{"glowna"});
    EXPECT_NE(start.Parametry(), nullptr);
    EXPECT_EQ(start.InfoFirmy(), nullptr);
}
