/*
 * Works out from one board row which tax and contribution positions apply, how much each comes to
 * and whether it is due and paid. Each position is evaluated once from a table of its fields and
 * remembered; the answers for a whole obligation are then built by going over its positions. Row
 * fields come either from a result row by column or from a function whose answers are cached.
 * Amounts are integers in ten-thousandths, so sums and comparisons are exact.
 */
#include "ledger/UNaleznosci.h"

#include "constants/uKolumny.h"

#include <QStringList>

namespace tavik {

namespace {

using O = TObowiazek;

using P = TPoleWiersza;

// The period column of an obligation on the board row (1: quarterly); ZUS has none there.
std::optional<TPoleWiersza> kolumnaOkresu(TObowiazek o) {
    switch (o) {
    case O::Podatek: return P::PODATEK_OKRES;
    case O::CIT: return P::CIT_OKRES;
    case O::Prac: return P::PRAC_OKRES;
    case O::VAT: return P::VAT_OKRES;
    case O::ZUS: break;
    }
    return std::nullopt;
}

// The fields of each position of OpisPozycji, by place.
struct TPolaPozycji {
    TPoleWiersza Kwota, Flaga;
    std::optional<TPoleWiersza> Zaplata;
};
// Indexed by the number of TPozycja, so the rows must stay in the order of that enum. The short
// names in OpisPozycji follow the same order.
const TPolaPozycji PolaPozycji[] = {
    {P::ZUS_SUMA, P::ZUS_CZY_PLACI, P::ZUS_SUMA_ZAP},
    {P::PODATEK_PIT5, P::PODATEK_PIT5W, P::PODATEK_PIT5_ZAP},
    {P::PODATEK_PIT5L, P::PODATEK_PIT5LW, P::PODATEK_PIT5L_ZAP},
    {P::PODATEK_PIT28, P::PODATEK_PIT28W, P::PODATEK_PIT28_ZAP},
    {P::PODATEK_PIT4R, P::PODATEK_PIT4RW, P::PODATEK_PIT4R_ZAP},
    {P::PODATEK_PIT8R, P::PODATEK_PIT8RW, P::PODATEK_PIT8R_ZAP},
    {P::PODATEK_CIT, P::PODATEK_CITW, P::PODATEK_CIT_ZAP},
    {P::VAT_7, P::VAT_7W, P::VAT_7_ZAP},
    {P::VAT_9M, P::VAT_9M_W, std::nullopt},
    {P::VAT_8_KWOTA, P::VAT_8_W, std::nullopt},
};

// The obligation a position belongs to (none: VAT-9M and VAT-8).
constexpr std::optional<TObowiazek> obowiazek(TPozycja p) {
    switch (p) {
    case TPozycja::ZUS: return O::ZUS;
    case TPozycja::PIT5:
    case TPozycja::PIT5L:
    case TPozycja::PIT28: return O::Podatek;
    case TPozycja::PIT4R:
    case TPozycja::PIT8R: return O::Prac;
    case TPozycja::CIT: return O::CIT;
    case TPozycja::VAT7: return O::VAT;
    case TPozycja::VAT9M:
    case TPozycja::VAT8: break;
    }
    return std::nullopt;
}

}  // namespace

// The list is indexed by the number of TPoleWiersza and must follow its order: a name out of place
// would make a field read another column.
const QString& NazwaPola(TPoleWiersza pole) {
    static const QString nazwy[LiczbaPolWiersza] = {
        kdane::ZUS_SUMA,
        QStringLiteral("ZUS_CZY_PLACI"),
        kdane::ZUS_SUMA_ZAP,
        kdane::ZUS_PRACOWNICY,
        kdane::PODATEK_PIT5,
        kdane::PODATEK_PIT5W,
        kdane::PODATEK_PIT5_ZAP,
        kdane::PODATEK_PIT5L,
        kdane::PODATEK_PIT5LW,
        kdane::PODATEK_PIT5L_ZAP,
        kdane::PODATEK_PIT28,
        kdane::PODATEK_PIT28W,
        kdane::PODATEK_PIT28_ZAP,
        kdane::PODATEK_PIT4R,
        kdane::PODATEK_PIT4RW,
        kdane::PODATEK_PIT4R_ZAP,
        kdane::PODATEK_PIT8R,
        kdane::PODATEK_PIT8RW,
        kdane::PODATEK_PIT8R_ZAP,
        kdane::PODATEK_CIT,
        kdane::PODATEK_CITW,
        kdane::PODATEK_CIT_ZAP,
        kdane::VAT_7,
        kdane::VAT_7W,
        kdane::VAT_7_ZAP,
        kdane::VAT_9M,
        kdane::VAT_9M_W,
        kdane::VAT_8_KWOTA,
        QStringLiteral("VAT_8_W"),
        kdane::VAT_7_PRZEN,
        kdane::VAT_7_ZWROT,
        kdane::PODATEK_OKRES,
        kdane::CIT_OKRES,
        kdane::PRAC_OKRES,
        kdane::VAT_OKRES,
        kdane::IDFIRMY,
        kdane::IDUDZIALOWCA,
        QStringLiteral("NRFIRMY"),
        kdane::ROK,
        QStringLiteral("CZY_ADMIN"),
        QStringLiteral("NazwaPelna"),
        QStringLiteral("NazwaSkrocona"),
        QStringLiteral("Udzialowiec"),
    };
    return nazwy[size_t(pole)];
}

const fb::Value& TPoleTablicy::pusta() {
    static const fb::Value nic;
    return nic;
}

// Asks the function at most once per field, since a null answer is stored as well and differs from
// a field not yet asked. The returned reference points into the cache, which is created at the
// first read.
const fb::Value& TPoleTablicy::zFunkcji(TPoleWiersza pole) const {
    if (!funkcja_) return pusta();
    if (!zFunkcji_) zFunkcji_ = std::make_shared<std::array<std::optional<fb::Value>, LiczbaPolWiersza>>();
    std::optional<fb::Value>& v = (*zFunkcji_)[size_t(pole)];
    if (!v) v = funkcja_(NazwaPola(pole));
    return *v;
}

fb::Value TPoleTablicy::operator()(const QString& nazwa) const {
    if (!kolumny_) return funkcja_ ? funkcja_(nazwa) : fb::Value();
    auto it = kolumny_->constFind(nazwa);
    // A name not found as written is tried in capitals, so "NazwaPelna" also finds NAZWAPELNA. An
    // unknown name, or a column beyond the end of the row, gives null.
    if (it == kolumny_->constEnd()) it = kolumny_->constFind(nazwa.toUpper());
    if (it == kolumny_->constEnd() || *it >= wiersz_->size()) return fb::Value();
    return (*wiersz_)[*it];
}

const TOpisPozycji& OpisPozycji(TPozycja pozycja) {
    // Built once, at the first call; later calls return references into the same array.
    static const auto opisy = [] {
        const char* const skroty[] = {"ZUS",    "PIT-5", "PIT-5L", "PIT-28", "PIT-4R",
                                      "PIT-8R", "CIT",   "VAT-7",  "VAT-9M", "VAT-8"};
        std::array<TOpisPozycji, std::size(WszystkiePozycje)> o;
        for (TPozycja p : WszystkiePozycje) {
            const TPolaPozycji& pola = PolaPozycji[size_t(p)];
            o[size_t(p)] = {NazwaPola(pola.Kwota), NazwaPola(pola.Flaga),
                            pola.Zaplata ? NazwaPola(*pola.Zaplata) : QString(), obowiazek(p),
                            QString::fromLatin1(skroty[size_t(p)])};
        }
        return o;
    }();
    return opisy[size_t(pozycja)];
}

qint64 KwotaWartosci(const fb::Value& v) {
    if (v.isNull()) return 0;
    if (v.kind() == fb::Value::Kind::Double) return fb::Decimal::fromDouble(v.toDouble(), 4).units();
    return v.toDecimal().rescaled(4).units();
}

// The way back, for display: 1234500 is shown as "123,45".
QString TekstKwoty(qint64 dziesieciotysieczne) {
    return fb::Decimal(dziesieciotysieczne, 4).rescaled(2).toString().replace(QLatin1Char('.'), QLatin1Char(','));
}

bool TNaleznosci::jeden(TPoleWiersza pole) const {
    const fb::Value& v = pole_(pole);
    return !v.isNull() && v.toInt() == 1;
}

// The position is worked out at the first question and kept, so later changes of the row's fields
// are not seen by this object. Each step depends on the one before: applies, amount, due, paid.
const TNaleznosci::TStanPozycji& TNaleznosci::stan(TPozycja p) const {
    std::optional<TStanPozycji>& s = pozycje_[size_t(p)];
    if (s) return *s;
    const TPolaPozycji& o = PolaPozycji[size_t(p)];
    TStanPozycji n;
    if (p == TPozycja::ZUS) {
        // Painted over only when ZUS_CZY_PLACI is 0 (null: a roster row made before the column
        // existed, which pays).
        const fb::Value& placi = pole_(o.Flaga);
        n.Dotyczy = placi.isNull() || placi.toInt() != 0;
    } else {
        n.Dotyczy = jeden(o.Flaga);
    }
    // The amount and the paid flag are read here only where they count (a board reads this for
    // every row); Kwota and Zaplacona read them for the other positions when asked.
    if (n.Dotyczy) n.Kwota = KwotaWartosci(pole_(o.Kwota));
    // Only an amount above zero is due; zero and negative amounts are not.
    n.DoZaplaty = n.Dotyczy && n.Kwota > 0;
    // The ZUS table with a deadline also wants the sum with the employees' contributions above 0.
    if (n.DoZaplaty && p == TPozycja::ZUS) n.DoZaplaty = n.Kwota + KwotaWartosci(pole_(P::ZUS_PRACOWNICY)) > 0;
    n.Zaplacona = n.DoZaplaty && o.Zaplata && jeden(*o.Zaplata);
    s = n;
    return *s;
}

bool TNaleznosci::Dotyczy(TPozycja p) const { return stan(p).Dotyczy; }
// The remembered state has no amount for a position that doesn't apply, so it is read from the row
// here.
qint64 TNaleznosci::Kwota(TPozycja p) const {
    return stan(p).Dotyczy ? stan(p).Kwota : KwotaWartosci(pole_(PolaPozycji[size_t(p)].Kwota));
}
bool TNaleznosci::DoZaplaty(TPozycja p) const { return stan(p).DoZaplaty; }
// The remembered flag is meaningful only for a due position; for the others the row's own flag is
// read.
bool TNaleznosci::Zaplacona(TPozycja p) const {
    if (stan(p).DoZaplaty) return stan(p).Zaplacona;
    const std::optional<TPoleWiersza>& zaplata = PolaPozycji[size_t(p)].Zaplata;
    return zaplata && jeden(*zaplata);
}

bool TNaleznosci::Dotyczy(TObowiazek o) const {
    for (TPozycja p : WszystkiePozycje)
        if (obowiazek(p) == o && Dotyczy(p)) return true;
    return false;
}

// Adds up due positions only, so a negative amount in one doesn't lower another: 300 and -50 give
// 300.
qint64 TNaleznosci::Kwota(TObowiazek o) const {
    qint64 suma = 0;
    for (TPozycja p : WszystkiePozycje)
        if (obowiazek(p) == o && DoZaplaty(p)) suma += Kwota(p);
    return suma;
}

bool TNaleznosci::DoZaplaty(TObowiazek o) const {
    for (TPozycja p : WszystkiePozycje)
        if (obowiazek(p) == o && DoZaplaty(p)) return true;
    return false;
}

// True needs at least one due position and all due ones paid. With nothing due the answer is
// false, not true.
bool TNaleznosci::Zaplacone(TObowiazek o) const {
    bool cos = false;
    for (TPozycja p : WszystkiePozycje) {
        if (obowiazek(p) != o || !DoZaplaty(p)) continue;
        if (!Zaplacona(p)) return false;
        cos = true;
    }
    return cos;
}

// Explains why an obligation that applies has nothing due; empty when it doesn't apply or
// something is due. The quarterly reason comes first, before any amounts are looked at.
QString TNaleznosci::NicDoZaplaty(TObowiazek o, int miesiac) const {
    if (!Dotyczy(o) || DoZaplaty(o)) return QString();
    // A quarterly payer's obligation is owed on the row of the quarter's last month.
    const std::optional<TPoleWiersza> okres = kolumnaOkresu(o);
    // For a quarterly payer month 5 gives 5 % 3 = 2 and this text; month 6 gives 0 and goes on to
    // the amounts.
    if (okres && jeden(*okres) && miesiac % 3 != 0)
        return QStringLiteral("rozliczenie kwartalne, płatne za ostatni miesiąc kwartału");
    if (o == O::VAT) {
        const qint64 przen = KwotaWartosci(pole_(P::VAT_7_PRZEN));
        const qint64 zwrot = KwotaWartosci(pole_(P::VAT_7_ZWROT));
        // An amount carried forward is named before a refund. With neither above zero, VAT falls
        // through to the list at the end.
        if (przen > 0) return QStringLiteral("VAT do przeniesienia ") + TekstKwoty(przen);
        if (zwrot > 0) return QStringLiteral("VAT do zwrotu ") + TekstKwoty(zwrot);
    }
    if (o == O::ZUS) {
        const qint64 suma = Kwota(TPozycja::ZUS);
        const qint64 prac = KwotaWartosci(pole_(P::ZUS_PRACOWNICY));
        // A positive own sum can get here only when the employees' part brings the total to zero
        // or below, so the total is shown: 500 and -600 give "-100,00".
        if (suma > 0) return QStringLiteral("suma ZUS z pracownikami ") + TekstKwoty(suma + prac);
        return QStringLiteral("suma ZUS ") + TekstKwoty(suma);
    }
    // Lists the positions that apply with their zero or negative amounts, for example "PIT-5 0,00,
    // PIT-28 0,00".
    QStringList kwoty;
    for (TPozycja p : WszystkiePozycje)
        if (OpisPozycji(p).Obowiazek == o && Dotyczy(p))
            kwoty << OpisPozycji(p).Skrot + QLatin1Char(' ') + TekstKwoty(Kwota(p));
    return kwoty.join(QStringLiteral(", "));
}

}  // namespace tavik
