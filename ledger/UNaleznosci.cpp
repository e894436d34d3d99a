#include "ledger/UNaleznosci.h"

#include <QStringList>

namespace tavik {

namespace {

using O = TObowiazek;

// The period column of an obligation on the board row (1: quarterly); ZUS has none there.
QString kolumnaOkresu(TObowiazek o) {
    switch (o) {
    case O::Podatek: return QStringLiteral("PODATEK_OKRES");
    case O::CIT: return QStringLiteral("CIT_OKRES");
    case O::Prac: return QStringLiteral("PRAC_OKRES");
    case O::VAT: return QStringLiteral("VAT_OKRES");
    case O::ZUS: break;
    }
    return QString();
}

}  // namespace

const TOpisPozycji& OpisPozycji(TPozycja pozycja) {
    static const TOpisPozycji opisy[] = {
        {QStringLiteral("ZUS_SUMA"), QStringLiteral("ZUS_CZY_PLACI"), QStringLiteral("ZUS_SUMA_ZAP"), O::ZUS,
         QStringLiteral("ZUS")},
        {QStringLiteral("PODATEK_PIT5"), QStringLiteral("PODATEK_PIT5W"), QStringLiteral("PODATEK_PIT5_ZAP"), O::Podatek,
         QStringLiteral("PIT-5")},
        {QStringLiteral("PODATEK_PIT5L"), QStringLiteral("PODATEK_PIT5LW"), QStringLiteral("PODATEK_PIT5L_ZAP"),
         O::Podatek, QStringLiteral("PIT-5L")},
        {QStringLiteral("PODATEK_PIT28"), QStringLiteral("PODATEK_PIT28W"), QStringLiteral("PODATEK_PIT28_ZAP"),
         O::Podatek, QStringLiteral("PIT-28")},
        {QStringLiteral("PODATEK_PIT4R"), QStringLiteral("PODATEK_PIT4RW"), QStringLiteral("PODATEK_PIT4R_ZAP"), O::Prac,
         QStringLiteral("PIT-4R")},
        {QStringLiteral("PODATEK_PIT8R"), QStringLiteral("PODATEK_PIT8RW"), QStringLiteral("PODATEK_PIT8R_ZAP"), O::Prac,
         QStringLiteral("PIT-8R")},
        {QStringLiteral("PODATEK_CIT"), QStringLiteral("PODATEK_CITW"), QStringLiteral("PODATEK_CIT_ZAP"), O::CIT,
         QStringLiteral("CIT")},
        {QStringLiteral("VAT_7"), QStringLiteral("VAT_7W"), QStringLiteral("VAT_7_ZAP"), O::VAT, QStringLiteral("VAT-7")},
        {QStringLiteral("VAT_9M"), QStringLiteral("VAT_9M_W"), QString(), std::nullopt, QStringLiteral("VAT-9M")},
        {QStringLiteral("VAT_8_KWOTA"), QStringLiteral("VAT_8_W"), QString(), std::nullopt, QStringLiteral("VAT-8")},
    };
    return opisy[static_cast<int>(pozycja)];
}

qint64 KwotaWartosci(const fb::Value& v) {
    if (v.isNull()) return 0;
    if (v.kind() == fb::Value::Kind::Double) return fb::Decimal::fromDouble(v.toDouble(), 4).units();
    return v.toDecimal().rescaled(4).units();
}

QString TekstKwoty(qint64 dziesieciotysieczne) {
    return fb::Decimal(dziesieciotysieczne, 4).rescaled(2).toString().replace(QLatin1Char('.'), QLatin1Char(','));
}

bool TNaleznosci::jeden(const QString& pole) const {
    const fb::Value v = pole_(pole);
    return !v.isNull() && v.toInt() == 1;
}

const TNaleznosci::TStanPozycji& TNaleznosci::stan(TPozycja p) const {
    std::optional<TStanPozycji>& s = pozycje_[size_t(p)];
    if (s) return *s;
    const TOpisPozycji& o = OpisPozycji(p);
    TStanPozycji n;
    if (p == TPozycja::ZUS) {
        // Painted over only when ZUS_CZY_PLACI is 0 (null: a roster row made before the column
        // existed, which pays).
        const fb::Value placi = pole_(o.Flaga);
        n.Dotyczy = placi.isNull() || placi.toInt() != 0;
    } else {
        n.Dotyczy = jeden(o.Flaga);
    }
    n.Kwota = KwotaWartosci(pole_(o.Kwota));
    n.DoZaplaty = n.Dotyczy && n.Kwota > 0;
    // The ZUS table with a deadline also wants the sum with the employees' contributions above 0.
    if (n.DoZaplaty && p == TPozycja::ZUS)
        n.DoZaplaty = n.Kwota + KwotaWartosci(pole_(QStringLiteral("ZUS_PRACOWNICY"))) > 0;
    n.Zaplacona = !o.Zaplata.isEmpty() && jeden(o.Zaplata);
    s = n;
    return *s;
}

bool TNaleznosci::Dotyczy(TPozycja p) const { return stan(p).Dotyczy; }
qint64 TNaleznosci::Kwota(TPozycja p) const { return stan(p).Kwota; }
bool TNaleznosci::DoZaplaty(TPozycja p) const { return stan(p).DoZaplaty; }
bool TNaleznosci::Zaplacona(TPozycja p) const { return stan(p).Zaplacona; }

bool TNaleznosci::Dotyczy(TObowiazek o) const {
    for (TPozycja p : WszystkiePozycje)
        if (OpisPozycji(p).Obowiazek == o && Dotyczy(p)) return true;
    return false;
}

qint64 TNaleznosci::Kwota(TObowiazek o) const {
    qint64 suma = 0;
    for (TPozycja p : WszystkiePozycje)
        if (OpisPozycji(p).Obowiazek == o && DoZaplaty(p)) suma += Kwota(p);
    return suma;
}

bool TNaleznosci::DoZaplaty(TObowiazek o) const {
    for (TPozycja p : WszystkiePozycje)
        if (OpisPozycji(p).Obowiazek == o && DoZaplaty(p)) return true;
    return false;
}

bool TNaleznosci::Zaplacone(TObowiazek o) const {
    bool cos = false;
    for (TPozycja p : WszystkiePozycje) {
        if (OpisPozycji(p).Obowiazek != o || !DoZaplaty(p)) continue;
        if (!Zaplacona(p)) return false;
        cos = true;
    }
    return cos;
}

QString TNaleznosci::NicDoZaplaty(TObowiazek o, int miesiac) const {
    if (!Dotyczy(o) || DoZaplaty(o)) return QString();
    // A quarterly payer's obligation is owed on the row of the quarter's last month.
    const QString okres = kolumnaOkresu(o);
    if (!okres.isEmpty() && jeden(okres) && miesiac % 3 != 0)
        return QStringLiteral("rozliczenie kwartalne, płatne za ostatni miesiąc kwartału");
    if (o == O::VAT) {
        const qint64 przen = KwotaWartosci(pole_(QStringLiteral("VAT_7_PRZEN")));
        const qint64 zwrot = KwotaWartosci(pole_(QStringLiteral("VAT_7_ZWROT")));
        if (przen > 0) return QStringLiteral("VAT do przeniesienia ") + TekstKwoty(przen);
        if (zwrot > 0) return QStringLiteral("VAT do zwrotu ") + TekstKwoty(zwrot);
    }
    if (o == O::ZUS) {
        const qint64 suma = Kwota(TPozycja::ZUS);
        const qint64 prac = KwotaWartosci(pole_(QStringLiteral("ZUS_PRACOWNICY")));
        if (suma > 0) return QStringLiteral("suma ZUS z pracownikami ") + TekstKwoty(suma + prac);
        return QStringLiteral("suma ZUS ") + TekstKwoty(suma);
    }
    QStringList kwoty;
    for (TPozycja p : WszystkiePozycje)
        if (OpisPozycji(p).Obowiazek == o && Dotyczy(p))
            kwoty << OpisPozycji(p).Skrot + QLatin1Char(' ') + TekstKwoty(Kwota(p));
    return kwoty.join(QStringLiteral(", "));
}

}  // namespace tavik
