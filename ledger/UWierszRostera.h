// One roster row (P7341_ZLD_FIRMY) as the refresh reads it, with the company's full name and
// host number that the roster queries add from AD_FIRMS.
#pragma once

#include "platform/fb/fb.h"

#include <QString>

namespace tavik {

struct TWierszRostera {
    int Id = 0;
    int IdFirmy = 0;
    int IdUdzialowca = 0;
    int Rok = 0;
    QString NazwaFirmy;  // Nazwa_Firmy
    int Numer = 0;       // NUMBER: the host's company number, names the company database

    // Flags and choices as integers (null reads 0); a flag is set only when it is 1.
    int Archiwalna = 0;
    int ZusZrodlo = 0;
    int Pit48Zrodlo = 0;
    int TerminWyn = 0;
    int PodatekStaly = 0;
    int PodatekStalyCit = 0;
    int Pit5 = 0, Pit5L = 0, Pit28 = 0, Pit4R = 0, Pit8R = 0, Cit = 0;
    int Vat7 = 0, Vat8 = 0, VatUe = 0, Vat27 = 0, Vat9M = 0;

    // Values copied into the month row as the roster holds them (null stays null).
    fb::Value RodzajFk, ZusCzyPrac, ZusDataPr, PodatekOkres, VatOkres, PracOkres, CitOkres;
    fb::Value ZusZrodloWartosc, Pit48ZrodloWartosc;
    fb::Value Pit5Wartosc, Pit5LWartosc, Pit28Wartosc, Pit4RWartosc, Pit8RWartosc, CitWartosc;
    fb::Value Vat7Wartosc, VatUeWartosc, Vat27Wartosc, Vat9MWartosc;
    fb::Decimal PodatekStalyKwota;
    fb::Decimal PodatekStalyCitKwota;

    // Reads the current row of a roster query (f.* with Nazwa_Firmy and NUMBER).
    static TWierszRostera Czytaj(const fb::Query& q);
};

}  // namespace tavik
