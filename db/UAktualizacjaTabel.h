// Creation and upgrade of the module's own tables in the host's main database.
//
// The schema version is the shared setting WERSJABAZY. UzupelnijSchemat brings the five tables
// (roster P7341_ZLD_FIRMY, ledger P7341_ZLD_DANE, user links P7341_ZLD_UZYTKOWNICY, sent-mail log
// P7341_ZLD_LOG, task checklist P7341_ZLD_LISTA), their generators and the four descending
// indexes from the stored version to AktualnaWersjaSchematu, under the host lock "VX_UPDATE" so
// that only one module instance upgrades at a time.
#pragma once

#include <QString>

#include <functional>

namespace fb {
class Database;
}

namespace tavik {

class TPolaczenie;
class TParametry;
class TRaport;

inline constexpr int AktualnaWersjaSchematu = 15;

// True when the schema is at the current version afterwards. False after a message to the user:
// the database is newer than the module, another instance is upgrading it, or an upgrade step
// failed (the error text is in the message). The caller ends the module run on false without a
// message of its own. An error reading the stored version itself is thrown as fb::Error.
bool UzupelnijSchemat(TPolaczenie& polaczenie, TParametry& parametry, TRaport& raport);

bool TabelaIstnieje(fb::Database& baza, const QString& tabela);
bool IndeksIstnieje(fb::Database& baza, const QString& indeks);
bool KolumnaIstnieje(fb::Database& baza, const QString& tabela, const QString& kolumna);
bool GeneratorIstnieje(fb::Database& baza, const QString& generator);

// Runs, in the working transaction, a statement that makes one object (a table, generator,
// index or column) found missing. Another connection may be making the same object at that
// moment, as several hosts starting at once on a fresh database all are: when the statement
// fails, `istnieje` is asked again, and an object that is there now, whoever made it, is a
// success. While the other connection has not committed yet, the statement fails on the unique
// key of the system table and the object is not visible; the check is then repeated (and the
// statement tried again, in case the other connection rolls back) for up to 20 seconds, with a
// line in the log category "tavik.schemat" naming what it waits for. Any other failure, or an
// object that does not appear, is thrown as the statement's fb::Error.
void UtworzObiekt(fb::Database& baza, const QString& nazwa, const QString& polecenie,
                  const std::function<bool()>& istnieje);

}  // namespace tavik
