// Reads through the host's public API. Every read asks the host anew.
#pragma once

#include "hostapi/Q7Interfejsy.h"
#include "db/uKonfiguracja.h"

#include <QByteArray>

namespace tavik {

class TZglaszanie;

// A read the host cannot answer is reported to `zglaszanie`.
TKonfiguracja CzytajKonfiguracje(q7::IQ7PubliczneApi* api, TZglaszanie& zglaszanie);
int CzytajIdUzytkownika(q7::IQ7PubliczneApi* api, TZglaszanie& zglaszanie);
int CzytajNumerAktywnejFirmy(q7::IQ7PubliczneApi* api, TZglaszanie& zglaszanie);
// The module icon; empty when the host has none.
QByteArray CzytajIkone(q7::IQ7PubliczneApi* api);

// The company number hidden in a company database file name ("...F00007.FDB" gives 7).
int NumerFirmyZeSciezki(const QString& sciezka);

}  // namespace tavik
