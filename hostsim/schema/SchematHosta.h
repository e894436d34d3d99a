// The host's databases: the main database (users, rights, companies, calendar years,
// shareholders, declarations, JPK files, DRA contributions, the lock table) and one database
// per company (payroll, accounting documents and their lines, payroll calendars).
//
// Both are created in WIN1250. Every table has an integer primary key ID filled from a
// generator named GEN_<table> (SEMAFORY excepted, keyed by NAZWA). Amounts are numeric(16,2),
// payroll values and shares numeric(18,4); calendar dates are date, the moments of electronic
// dispatch and status changes are timestamp; form data and receipts (UPO) are blobs.
#pragma once

#include <QString>
#include <QStringList>

namespace fb {
class Database;
}

namespace schemat {

// File name of the main database.
inline constexpr char kPlikBazyGlownej[] = "BREVIK.FDB";

// "F" + the company number in at least five digits + ".FDB", e.g. F00012.FDB.
QString nazwaPlikuBazyFirmy(int numerFirmy);

// The statements that create the tables and generators (one statement per entry, no
// terminators), for the main and for a company database.
QStringList ddlBazyGlownej();
QStringList ddlBazyFirmy();

// Generators of the two databases, in the order of their tables.
QStringList generatoryBazyGlownej();
QStringList generatoryBazyFirmy();

// Runs the statements on a connected, empty database and commits (commit-retaining).
void utworzBazeGlowna(fb::Database& baza);
void utworzBazeFirmy(fb::Database& baza);

}  // namespace schemat
