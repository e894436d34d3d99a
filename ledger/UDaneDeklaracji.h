// The filled-in form of a declaration as the host keeps it in Q7_DEKLARACJE.DANE_DEKLARACJI:
// an in-memory table serialised as field definitions followed by the records ("TVDD" stream,
// format version 1, little-endian; see hostsim/schema/DANE_DEKLARACJI.md). The ledger only
// needs the boxes of the first record as amounts.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>
#include <stdexcept>

namespace tavik {

// The form data cannot be loaded: wrong magic or version, an unknown field type, a stream
// shorter than it announces (counts are checked against the bytes left before anything is
// allocated for them), records without fields, bytes after the last record. Ends the refresh
// that met it.
class TBladDanychDeklaracji : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TDaneFormularza {
public:
    enum class Typ : uint8_t { Kwota = 1, Liczba = 2, Tekst = 3, Data = 4, Logiczne = 5 };

    // Loads the whole stream (definitions, then every record; only the first record is kept).
    // Throws TBladDanychDeklaracji.
    static TDaneFormularza Wczytaj(const QByteArray& strumien);

    int LiczbaPol() const { return int(pola_.size()); }
    qsizetype LiczbaRekordow() const { return liczbaRekordow_; }
    // Index of a field, letter case ignored; -1 when there is none.
    int IndeksPola(const QString& nazwa) const;

    // A box of the first record as an amount. A missing field, an empty box and a form without
    // records read as 0; an integer field gives its value, a text field the number it holds
    // (0 when it holds none); dates and flags are no amounts and read as 0.
    double Kwota(const QString& pole) const;

private:
    struct Pole {
        QString nazwa;
        Typ typ = Typ::Kwota;
    };
    // A value as stored: the amount in 1/10000, the integer, the Julian day or the flag in
    // `liczba`; text in `tekst`.
    struct Wartosc {
        bool pusta = true;
        int64_t liczba = 0;
        QString tekst;
    };

    QList<Pole> pola_;
    // Only the first record is kept (the boxes are read from it); the others are checked.
    QList<Wartosc> pierwszy_;
    qsizetype liczbaRekordow_ = 0;
};

}  // namespace tavik
