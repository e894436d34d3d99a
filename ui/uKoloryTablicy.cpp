/*
 * Decides how a cell of the board looks from the values of its row, the column's name and whether
 * the row is the current user's. A table maps column names to small rules, each telling from the
 * row's flags that the cell does not apply. Styl asks that table first, then looks for an ended
 * preference, and only then sets the text colours for foreign rows and deadlines. The period given
 * to UstawOkres is the one piece of state, and it matters only for the preference check.
 */
#include "ui/uKoloryTablicy.h"

#include "constants/uKolumny.h"

#include "platform/widgets/TModelSiatki.h"
#include "ui/uKolumnyTablicy.h"

#include <QHash>

namespace tavik {

const QColor TKoloryTablicy::NieDotyczy(128, 128, 128);
const QColor TKoloryTablicy::ObcyWiersz(111, 111, 111);
const QColor TKoloryTablicy::KoniecPreferencji(255, 0, 0);
const QColor TKoloryTablicy::PoTerminie(255, 0, 0);

namespace {

using TRegula = bool (*)(const TPolaWiersza&);

// A flag is set only when it is exactly 1; null and 0 are not set.
bool jest(const TPolaWiersza& w, const QString& pole) { return TModelSiatki::JestJeden(w.Pole(pole)); }

// Exactly 0: null is not 0 here.
bool zero(const TPolaWiersza& w, const QString& pole) {
    const QVariant v = w.Pole(pole);
    // Null is tested first because QVariant would turn it into 0. The ok flag does the same for
    // text that is not a number: it counts as not zero.
    if (v.isNull()) return false;
    bool ok = false;
    const double liczba = v.toDouble(&ok);
    return ok && liczba == 0.0;
}

// Names of the row's fields the rules read. The names with the GV prefix below are those of the
// grid's columns, which the rules are looked up by.
const QString PIT5W = kdane::PODATEK_PIT5W;
const QString PIT5LW = kdane::PODATEK_PIT5LW;
const QString PIT28W = kdane::PODATEK_PIT28W;
const QString PIT4RW = kdane::PODATEK_PIT4RW;
const QString PIT8RW = kdane::PODATEK_PIT8RW;
const QString CITW = kdane::PODATEK_CITW;
const QString VAT7W = kdane::VAT_7W;
const QString VATUEW = kdane::VAT_UE_W;
const QString VAT9MW = kdane::VAT_9M_W;
const QString VAT8W = QStringLiteral("VAT_8_W");
const QString VAT27W = kdane::VAT_27_W;
const QString KORKUP = kdane::VAT_KOR_KUP;
const QString WYNAGRODZENIA = QStringLiteral("WYNAGRODZENIA");
const QString CZYPRAC = kdane::ZUS_CZY_PRAC;
const QString CZYPLACI = QStringLiteral("ZUS_CZY_PLACI");
const QString CZYADMIN = QStringLiteral("CZY_ADMIN");
const QString DATAPR = kdane::ZUS_DATA_PR;
const QString KOLUMNA_DATAPR = QStringLiteral("GVZUS_DATA_PR");

// The cell rule of every column that has one, by column name.
const QHash<QString, TRegula>& reguly() {
    // Built on the first call and kept for the program's life. The lambdas capture nothing, which
    // is what lets them be stored as plain function pointers.
    static const QHash<QString, TRegula> mapa = [] {
        QHash<QString, TRegula> m;
        // Gives one rule to several columns. A name added twice would keep only the later rule.
        auto dodaj = [&m](std::initializer_list<const char*> kolumny, TRegula r) {
            for (const char* k : kolumny) m.insert(QString::fromLatin1(k), r);
        };
        // A rule returns true when the cell does not apply. As jest accepts only 1, a null flag
        // greys these cells just as 0 does.
        dodaj({"GVPODATEK_PIT5", "GVPODATEK_PIT5_W", "GVPIT5_Z"},
              [](const TPolaWiersza& w) { return !jest(w, PIT5W); });
        dodaj({"GVPODATEK_PIT5L", "GVPODATEK_PIT5L_KWOTA", "GVPODATEK_PIT5L_ZAP"},
              [](const TPolaWiersza& w) { return !jest(w, PIT5LW); });
        dodaj({"GVPODATEK_PIT28", "GVPODATEK_PIT28_KWOTA", "GVPODATEK_PIT28_ZAP"},
              [](const TPolaWiersza& w) { return !jest(w, PIT28W); });
        // Columns shared by three tax forms are greyed only when none of them is set: with PIT28W
        // = 0, PIT5W = 1 and PIT5LW null the cells stay normal.
        dodaj({"GVPODATEK_OKRES", "GVPODATEK_STALY", "GVPODATEK_AKCEPT", "GVPODATEK_STALY_KWOTA",
               "GVPODATEK_UWAGI"},
              [](const TPolaWiersza& w) { return !jest(w, PIT28W) && !jest(w, PIT5W) && !jest(w, PIT5LW); });
        dodaj({"GVCIT_OKRES", "GVPODATEK_STALY_CIT", "GVCIT_AKCEPT", "GVPODATEK_CIT", "GVPODATEK_STALY_CIT_KWOTA",
               "GVPODATEK_CIT_KWOTA", "GVPODATEK_CIT_ZAP"},
              [](const TPolaWiersza& w) { return !jest(w, CITW); });
        dodaj({"GVPODATEK_PIT4R", "GVPODATEK_PIT4R_KWOTA", "GVPODATEK_PIT4R_ZAP"},
              [](const TPolaWiersza& w) { return !jest(w, PIT4RW); });
        dodaj({"GVPODATEK_PIT8R", "GVPODATEK_PIT8R_KWOTA", "GVPODATEK_PIT8R_ZAP"},
              [](const TPolaWiersza& w) { return !jest(w, PIT8RW); });
        dodaj({"GVPRAC_OKRES", "GVPODATEKPR_AKCEPT"},
              [](const TPolaWiersza& w) { return !jest(w, PIT4RW) && !jest(w, PIT8RW); });
        dodaj({"GVVAT_OKRES", "GVVAT_AKCEPT", "GVVAT_UWAGI"}, [](const TPolaWiersza& w) {
            return !jest(w, VAT7W) && !jest(w, VAT9MW) && !jest(w, VATUEW) && !jest(w, KORKUP) && !jest(w, VAT27W);
        });
        dodaj({"GVVAT_KOR_DEKL", "GVVAT_7", "GVVAT_7_ZWROT", "GVVAT_7_PRZEN", "GVVAT_7_DATA_DEKL", "GVVAT_7_UPO",
               "GVVAT_7_DATA_UPO", "GVVAT_KOR_KUP", "GVJPK_WYGENEROWANO", "GVJPK_DATA_UPO", "GVJPK_UPO",
               "GVJPK_DATA_WYSLANIA", "GVVAT_7_ZAP", "GVJPK_UWAGI"},
              [](const TPolaWiersza& w) { return !jest(w, VAT7W); });
        dodaj({"GVVAT_8"}, [](const TPolaWiersza& w) { return !jest(w, VAT8W); });
        dodaj({"GVVAT_9M", "GVVAT_9M_UPO", "GVVAT_9M_UPO_DATA"}, [](const TPolaWiersza& w) { return !jest(w, VAT9MW); });
        dodaj({"GVVAT_UE_WYG", "GVVAT_UE_UPO", "GVVAT_UE_DATA_UPO"},
              [](const TPolaWiersza& w) { return !jest(w, VATUEW); });
        dodaj({"GVWYN_STATUS", "GVWYN_WYSLANE", "GVWYN_DATA_WYS", "GVWYN_UWAGI"},
              [](const TPolaWiersza& w) { return !jest(w, WYNAGRODZENIA); });
        // Unlike the rules above, this one needs an explicit 0: with CZYPLACI null the cells stay
        // normal. Using !jest here would grey them for every row where the field is not filled in.
        dodaj({"GVZUS_STAN", "GVZUS_SUMA", "GVZUS_SUMA_KWOTA", "GVZUS_SUMA_ZAP", "GVZUS_SUMA_BP", "GVZUS_SPOLECZNE",
               "GVZUS_ZDROWOTNE", "GVZUS_FP", "GVZUS_EP", "GVZUS_SP", "GVZUS_DATA_MAILA", "GVZUS_UWAGI",
               "GVZUS_PFRON", "GVZUS_PEFRON_KWOTA"},
              [](const TPolaWiersza& w) { return zero(w, CZYPLACI); });
        // The payer rule wins: a company that pays no ZUS has no employees' ZUS either.
        dodaj({"GVZUS_PRACOWNICY"}, [](const TPolaWiersza& w) { return !jest(w, CZYPRAC) || zero(w, CZYPLACI); });
        return m;
    }();
    return mapa;
}

}  // namespace

// A year and month that form no real date give an invalid QDate, and PreferencjaZakonczona then
// answers false for every row.
void TKoloryTablicy::UstawOkres(int rok, int miesiac) { pierwszyDzien_ = QDate(rok, miesiac, 1); }

bool TKoloryTablicy::RegulaKomorki(const TPolaWiersza& wiersz, const QString& kolumna) {
    const auto& m = reguly();
    const auto it = m.constFind(kolumna);
    // A column without a rule is never greyed; the end check must come before the iterator is
    // used.
    return it != m.constEnd() && it.value()(wiersz);
}

bool TKoloryTablicy::PreferencjaZakonczona(const TPolaWiersza& wiersz, const QDate& pierwszyDzien) {
    if (!pierwszyDzien.isValid()) return false;
    const QVariant v = wiersz.Pole(DATAPR);
    if (v.isNull()) return false;
    // A time of day is cut off, so that only calendar days are compared.
    const QDate data = v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
    // The comparison is strict: for May, a date of 30 April has ended, while 1 May itself has not.
    return data.isValid() && data < pierwszyDzien;
}

TStylKomorki TKoloryTablicy::Styl(const TPolaWiersza& wiersz, const QString& kolumna, bool biezacy) const {
    TStylKomorki styl;
    // The order of the checks is their priority. A cell that does not apply gets only the fill and
    // returns at once, so no deadline or preference colour can show on it.
    if (RegulaKomorki(wiersz, kolumna)) {
        styl.Wypelnienie = NieDotyczy;
        return styl;
    }
    if (kolumna == KOLUMNA_DATAPR && PreferencjaZakonczona(wiersz, pierwszyDzien_)) {
        styl.Tekst = KoniecPreferencji;
        styl.TekstNaZaznaczeniu = true;
        return styl;
    }
    // Sets a starting colour that the deadline check below may replace. A null CZYADMIN counts as
    // not set, so such a row is greyed unless it is the current user's.
    if (!biezacy && !jest(wiersz, CZYADMIN)) styl.Tekst = ObcyWiersz;
    if (kolumna == KolumnaNajblizszegoTerminu) {
        // Red and bold are independent: an overdue row turns red even when it is foreign, and
        // PoleTerminuWkrotce alone makes the text bold without changing its colour.
        if (jest(wiersz, PolePoTerminie)) {
            styl.Tekst = PoTerminie;
            styl.TekstNaZaznaczeniu = true;
        }
        styl.Pogrubiona = jest(wiersz, PoleTerminuWkrotce);
    }
    return styl;
}

TFunkcjaStylu TKoloryTablicy::FunkcjaStylu() const {
    // The function holds a pointer to this object, not a copy, so the object must outlive whatever
    // keeps the function. In return, a later UstawOkres takes effect without fetching the function
    // again.
    return [this](const TPolaWiersza& wiersz, const TKolumnaSiatki& kolumna, bool biezacy) {
        return Styl(wiersz, kolumna.Nazwa, biezacy);
    };
}

}  // namespace tavik
