/*
 * Expands the header's two column lists into constant arrays, then hands them out whole as spans
 * or filtered by writer into lists of names.
 */
#include "constants/uKolumny.h"

namespace tavik::katalog {

namespace {

// The trailing comma separates the array elements, as the list macros put nothing between their
// entries.
#define TAVIK_WIERSZ_KATALOGU(nazwa, typ, krok, kto) TKolumna{QLatin1String(#nazwa), typ, krok, kto},
constexpr TKolumna Danych[] = {TAVIK_KOLUMNY_DANYCH(TAVIK_WIERSZ_KATALOGU)};
constexpr TKolumna Firm[] = {TAVIK_KOLUMNY_FIRM(TAVIK_WIERSZ_KATALOGU)};
#undef TAVIK_WIERSZ_KATALOGU

// One shared flag is enough to match, so a mask of 0 gives an empty list.
QStringList wybrane(std::span<const TKolumna> kolumny, unsigned kto) {
    QStringList wynik;
    for (const TKolumna& k : kolumny)
        if (k.Pisze(kto)) wynik << QString(k.Nazwa);
    return wynik;
}

// Compares only the start because types carry lengths: "varchar(3000)" must match "varchar".
bool zaczynaSie(const char* typ, const char* przedrostek) {
    return QLatin1String(typ).startsWith(QLatin1String(przedrostek), Qt::CaseInsensitive);
}

}  // namespace

bool TKolumna::Tekstowa() const { return zaczynaSie(Typ, "varchar"); }
bool TKolumna::Datowa() const { return zaczynaSie(Typ, "date") || zaczynaSie(Typ, "timestamp"); }

std::span<const TKolumna> KolumnyDanych() { return Danych; }
std::span<const TKolumna> KolumnyFirm() { return Firm; }

QStringList KolumnyDanych(unsigned kto) { return wybrane(Danych, kto); }
QStringList KolumnyFirm(unsigned kto) { return wybrane(Firm, kto); }

}  // namespace tavik::katalog
