// The two reports below their windows: the year of one company (and shareholder) month by month
// with the key its grid layout is stored under, and the count of a month's ledger rows by
// document status for the pie chart.
#pragma once

#include "ledger/UInfoFirmy.h"

#include <QString>
#include <QStringList>

#include <array>

namespace tavik {

class TPolaczenie;

class TRaportRoczny {
public:
    TRaportRoczny(TPolaczenie& polaczenie, TInfoFirmy& info, int rok, int idFirmy, int idUdzialowca);

    // Every ledger row of the year, in month order, once per caretaker of the roster row (none
    // when the roster row has no caretaker). Database errors are thrown.
    TZbiorWierszy Otworz();

    // The settings key of the report's grid layout: per user, company and shareholder.
    static QString KluczUkladu(int idUzytkownika, int idFirmy, int idUdzialowca);
    QString KluczUkladu() const;

    int Rok() const { return rok_; }

private:
    TPolaczenie& polaczenie_;
    TInfoFirmy& info_;
    int rok_, idFirmy_, idUdzialowca_;
};

// How many ledger rows of a month (of every company, shareholder and user) are in each document
// status 0 to 5; a null status counts as 0, a value outside 0 to 5 is counted nowhere.
struct TStatusyDokumentow {
    bool SaWiersze = false;  // the month has ledger rows at all
    std::array<int, 6> Liczby{};
    // The rows of each status as "number short name" and " - shareholder" when there is one,
    // in the order of the short names.
    std::array<QStringList, 6> Firmy;
    int Suma() const;
};
TStatusyDokumentow PoliczStatusyDokumentow(TPolaczenie& polaczenie, int rok, int miesiac);

}  // namespace tavik
