// One ledger row as the month editor reads and writes it, without any window: the row with its
// company names, its shareholder and the year-wide opening-balance flag; which of its fields the
// row lets the user change; and the save, one UPDATE of the row and the opening balance carried
// to the whole company-year, committed or rolled back together.
#pragma once

#include "platform/fb/fb.h"

#include <QString>
#include <QStringList>

#include <map>

namespace tavik {

// One ledger row as the editor reads it.
struct TWierszMiesiaca {
    bool Znaleziony = false;
    int IdFirmy = -1;
    int Rok = -1;
    QString NazwaSkrocona, NazwaPelna, Udzialowiec;
    std::map<QString, fb::Value> Wartosci;  // by column name, upper case

    fb::Value Wartosc(const QString& kolumna) const;
    // A flag is set only when it holds 1.
    bool Flaga(const QString& kolumna) const;
};

// Whether a field takes the row's value and whether the user may change it. A field that is
// not loaded shows zero or unticked.
struct TStanPola {
    bool Wczytane = true;
    bool Edytowalne = true;
};
TStanPola StanPola(const QString& kolumna, const TWierszMiesiaca& wiersz);

// Reads the row with its company names, its shareholder and the opening-balance flag of its
// company-year. Znaleziony is false when there is no such row.
TWierszMiesiaca WczytajWierszMiesiaca(fb::Database& baza, int idDanych);

// The columns the editor shows and writes (one per field of its table), in the order of its
// UPDATE (besides LOG_IDUSER_ZM and LOG_DATA_ZM, which it fills itself).
const QStringList& KolumnyZapisu();

// Writes the row (every column of KolumnyZapisu from `wartosci`, missing ones as null, with the
// user and the server's time of the change) and the opening-balance flag to every row of the
// company-year, committed together. On any failure both are rolled back and false is returned,
// with the server's text in `blad` when given.
bool ZapiszWierszMiesiaca(fb::Database& baza, int idDanych, int idUzytkownika, int idFirmy, int rok,
                          const std::map<QString, fb::Value>& wartosci, QString* blad = nullptr);

// Writes only the columns of KolumnyZapisu found in `zmiany` (what the user changed), with the
// user and the time of the change; the opening-balance flag goes to the company-year only when
// it is among them. Nothing at all is written when `zmiany` holds none of them.
bool ZapiszZmianyWierszaMiesiaca(fb::Database& baza, int idDanych, int idUzytkownika, int idFirmy, int rok,
                                 const std::map<QString, fb::Value>& zmiany, QString* blad = nullptr);

}  // namespace tavik
