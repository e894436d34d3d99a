// The reminders of missing documents without a window, as a nightly timer runs them: connects to
// a host installation like tavik-refresh, picks the rows of the month that get a reminder and
// sends them with the interactive dispatch (the same locks, log rows and report), printing a
// line per row and the report.
#pragma once

#include "tools/tavik-refresh/OdswiezanieWsadowe.h"

#include <QDate>
#include <QString>

class QTextStream;

namespace tavik {

class TPolaczenie;
class TParametry;
class TInfoFirmy;
class TRaport;

struct TOpcjePrzypomnien {
    QString FolderHosta;
    int Rok = 0, Miesiac = 0;  // 0: none given; the previous month, when reminders are due
    int Uzytkownik = -1;       // -1: the user of the installation's session
    bool Proba = false;        // who would get what; nothing sent, nothing written
};

// Exit status as tavik-refresh's: 0 done (also: nothing due), 1 cannot connect, 2 bad command
// line, 3 an error ended the batch (or the server settings are incomplete), 4 some sends failed,
// 5 ended from outside between two rows, 6 the month has no rows on the user's board (never
// refreshed).
KodWyjscia Przypomnij(const TOpcjePrzypomnien& opcje, QTextStream& wyjscie, QTextStream& bledy);

// The batch on a connection whose module start has run; `dzis` decides whether reminders are
// due when no month is given.
KodWyjscia PrzypomnijNaPolaczeniu(TPolaczenie& polaczenie, TParametry& parametry, TInfoFirmy& info,
                                  const TOpcjePrzypomnien& opcje, const QDate& dzis, TRaport* postep,
                                  QTextStream& wyjscie, QTextStream& bledy);

// The report of the dispatch as terminal text: a line per "<br>", a rule per "<hr>", no markup.
QString RaportJakoTekst(const QString& html);

}  // namespace tavik
