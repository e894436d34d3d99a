// The open obligations of the board as a calendar file, without a window: connects to a host
// installation like tavik-refresh, reads the boards of the months with their final due dates and
// writes the file (see ledger/UTerminyKalendarza.h).
#pragma once

#include "tools/tavik-refresh/OdswiezanieWsadowe.h"

#include <QDate>
#include <QString>

class QTextStream;

namespace tavik {

class TPolaczenie;
class TInfoFirmy;

struct TOpcjeKalendarza {
    QString FolderHosta;
    QString Plik;
    int Rok = 0, Miesiac = 0;  // 0: none given; the month the board opens on (the previous one)
    int Miesiecy = 2;          // that month and the next ones
    int Uzytkownik = -1;       // -1: the user of the installation's session
    int Opiekun = 0;           // an administrator's choice of one caretaker's rows; 0: all rows
};

// Exit status as tavik-refresh's: 0 written, 1 cannot connect, 2 bad command line, 3 the file
// could not be read or written (or a month was never refreshed: the file is written, the line
// says which).
KodWyjscia EksportujTerminy(const TOpcjeKalendarza& opcje, QTextStream& wyjscie, QTextStream& bledy);

// The same on a connection whose module start has run.
KodWyjscia EksportujTerminyNaPolaczeniu(TPolaczenie& polaczenie, TInfoFirmy& info, const TOpcjeKalendarza& opcje,
                                        const QDate& dzis, QTextStream& wyjscie, QTextStream& bledy);

}  // namespace tavik
