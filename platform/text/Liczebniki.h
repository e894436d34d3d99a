// Polish words that follow a number, and month names inside a sentence.
#pragma once

#include <QString>

namespace tavik {

// The three Polish forms of a noun after a count: "1 wiersz", "2 wiersze" (also 3, 4, 22, 103…),
// "5 wierszy" (also 0, 11–14, 25, 112…).
struct TFormyLiczby {
    const char* jeden;  // 1
    const char* kilka;  // ending in 2–4, but not 12–14
    const char* wiele;  // everything else
};

// The form of `formy` a count takes (the sign does not matter).
QString FormaLiczby(qint64 ile, const TFormyLiczby& formy);
// The count and its form: "22 wiersze".
QString PoLiczbie(qint64 ile, const TFormyLiczby& formy);

// Forms the module counts in.
namespace formy {
inline constexpr TFormyLiczby Wiersz{"wiersz", "wiersze", "wierszy"};
inline constexpr TFormyLiczby WierszaDopelniacz{"wiersza", "wierszy", "wierszy"};  // "z 1 wiersza", "z 2 wierszy"
inline constexpr TFormyLiczby Przypisanie{"przypisanie", "przypisania", "przypisań"};
inline constexpr TFormyLiczby Pole{"pole", "pola", "pól"};
inline constexpr TFormyLiczby Rekord{"rekord", "rekordy", "rekordów"};
inline constexpr TFormyLiczby Bajt{"bajt", "bajty", "bajtów"};
inline constexpr TFormyLiczby Znak{"znak", "znaki", "znaków"};
inline constexpr TFormyLiczby FirmyDopelniacz{"firmy", "firm", "firm"};  // "do 1 firmy", "do 3 firm"
}  // namespace formy

// A month's name where it stands in `tekst` at `pozycja`: as given (capitalised) at the start of
// the text or of a sentence, a line or a paragraph, in lower case inside a sentence
// ("za grudzień 2026"). HTML tags and blanks before the position are looked through.
QString NazwaMiesiacaWZdaniu(const QString& nazwa, const QString& tekst, qsizetype pozycja);

}  // namespace tavik
