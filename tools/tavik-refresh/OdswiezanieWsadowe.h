// One refresh of a month without a window, as the nightly job runs it: connects to a host
// installation, brings the module's tables to the current schema, refreshes every roster row
// of the month that the user may see and reports on the terminal.
#pragma once

#include <QString>

class QTextStream;

namespace tavik {

struct TOpcjeOdswiezania {
    QString FolderHosta;
    int Rok = 0;
    int Miesiac = 0;
    int Uzytkownik = -1;        // -1: the user of the installation's session
    bool PonowneUzycie = true;  // off: the original behaviour (measurements)
};

// Exit status of the run.
enum KodWyjscia : int {
    Zakonczono = 0,
    BladPolaczenia = 1,   // installation, configuration, connection or schema
    BladPolecenia = 2,    // command line
    BladOdswiezania = 3,  // an error ended the refresh (rows already written stay)
    NieudaneZapisy = 4,   // the refresh ran through, but some rows could not be written
    Przerwano = 5,        // ended from outside between two rows; the program's status is then
                          // 128 + the signal's number (TZakonczenieProgramu::KodWyjscia)
    MiesiacBezWierszy = 6,  // the reminders' month has no rows (never refreshed)
};

// Progress, notices and reader messages go to `wyjscie`, errors to `bledy`.
KodWyjscia OdswiezMiesiac(const TOpcjeOdswiezania& opcje, QTextStream& wyjscie, QTextStream& bledy);

}  // namespace tavik
