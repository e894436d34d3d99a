// The form data of a declaration (Q7_DEKLARACJE.DANE_DEKLARACJI): a one-record in-memory table
// serialised as "field definitions first, then the records". The byte layout is described in
// DANE_DEKLARACJI.md beside this file; the writer is what the host uses, the reader exists to
// check the writer.
#pragma once

#include "platform/fb/fb.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>
#include <utility>
#include <variant>

namespace dane_deklaracji {

inline constexpr char kMagia[4] = {'T', 'V', 'D', 'D'};
inline constexpr uint16_t kWersja = 1;
// Decimal values are stored as a count of 10^-4 units.
inline constexpr int kSkalaKwot = 4;

enum class Typ : uint8_t { Kwota = 1, Liczba = 2, Tekst = 3, Data = 4, Logiczne = 5 };

// A field value: null (empty box), amount, 32-bit integer, text, date, boolean.
using Wartosc = std::variant<std::monostate, fb::Decimal, int32_t, QString, QDate, bool>;

struct DefinicjaPola {
    QString nazwa;
    Typ typ = Typ::Kwota;
    uint16_t rozmiar = 0;  // bytes of a value; for text the maximum length in characters
    bool operator==(const DefinicjaPola&) const = default;
};

class DaneDeklaracjiWriter {
public:
    // Adds a field. Names are unique regardless of letter case, 1 to 255 bytes of UTF-8; fields
    // can only be added before the first record. Text fields take their maximum length from
    // `dlugoscTekstu`; the other types have a fixed size. Throws std::invalid_argument.
    DaneDeklaracjiWriter& dodajPole(const QString& nazwa, Typ typ, uint16_t dlugoscTekstu = 0);
    // Starts a new record with every field null.
    DaneDeklaracjiWriter& dodajRekord();
    // Sets a field of the last record; std::monostate makes it null again. The value's kind
    // must match the field's type (an amount is rounded to four decimals). Throws
    // std::invalid_argument on an unknown field, a kind mismatch, or when there is no record.
    DaneDeklaracjiWriter& ustaw(const QString& pole, const Wartosc& wartosc);

    QByteArray zapisz() const;

    // A one-record form of amount boxes; std::nullopt leaves a box empty.
    static QByteArray formularz(const QList<std::pair<QString, std::optional<fb::Decimal>>>& pola);

private:
    int indeks(const QString& pole) const;
    QList<DefinicjaPola> pola_;
    QList<QList<Wartosc>> rekordy_;
};

// What a stream holds, as read back.
struct DaneDeklaracji {
    QList<DefinicjaPola> pola;
    QList<QList<Wartosc>> rekordy;
    // Index of a field by name, letter case ignored; -1 when absent.
    int indeks(const QString& nazwa) const;
    // The value of a field of a record; std::monostate when the field or record is absent.
    Wartosc wartosc(int rekord, const QString& nazwa) const;
};

// Reads a stream; std::nullopt when it is malformed (wrong magic or version, unknown type,
// truncated, bytes left over).
std::optional<DaneDeklaracji> czytaj(const QByteArray& strumien);

}  // namespace dane_deklaracji
