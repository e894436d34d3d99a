// The module's part of a demo installation: its tables at the current schema, a roster for the
// previous and the current year built from what the host's demo data holds (what each company
// files, monthly or quarterly, payroll, preferences), and the ledger of the previous month
// refreshed, so that the board opens full.
//
// The roster varies on purpose: monthly and quarterly filers, every declaration flag the data
// supports, a fixed PIT and a fixed CIT advance, payroll taken from the host with and without
// benefits, a payroll deadline of 31, an archived company (the last ordinary one, current year),
// two caretakers for some rows, and the test company without any caretaker.
#pragma once

#include <QDate>
#include <QString>

class QTextStream;

namespace tavik {

struct TPodsumowanieDemo {
    int WierszeRostera = 0;   // roster rows added, both years
    int Opiekunowie = 0;      // user links added
    int WierszeMiesiaca = 0;  // month rows after the refresh
    int Rok = 0, Miesiac = 0; // the refreshed month
};

// For the installation in `folderHosta` (config.xml, sesja.ini, Moduly/P7341/P7341.ini as
// brevik-demo writes them), started as the module starts, as the session's user. Roster rows are
// added only when neither year has any yet. Notices and messages of the refresh go to `wyjscie`.
// Throws std::runtime_error (or fb::Error) when something fails.
TPodsumowanieDemo WypelnijDemoRoster(const QString& folderHosta, const QDate& dzis, QTextStream& wyjscie);

class TPolaczenie;
// Only the roster rows and caretakers of both years, as WypelnijDemoRoster adds them, on a
// connection whose main database is open with the module's tables; company databases that
// cannot be opened count as companies without payroll. Nothing is refreshed.
TPodsumowanieDemo WypelnijRosterDemo(TPolaczenie& polaczenie, const QDate& dzis, QTextStream& wyjscie);

// A Polish bank account number (26 digits, valid check digits) for a bank's sorting code and a
// 16-digit account number; exposed for tests.
QString NumerRachunku(const QString& rozliczeniowy8, const QString& konto16);

}  // namespace tavik
