// Creation and upgrade of the module's own tables in the host's main database.
//
// The schema version is the shared setting WERSJABAZY. UzupelnijSchemat brings the five tables
// (roster P7341_ZLD_FIRMY, ledger P7341_ZLD_DANE, user links P7341_ZLD_UZYTKOWNICY, sent-mail log
// P7341_ZLD_LOG, task checklist P7341_ZLD_LISTA), their generators and the four descending
// indexes from the stored version to AktualnaWersjaSchematu, under the host lock "VX_UPDATE" so
// that only one module instance upgrades at a time.
#pragma once

#include <QString>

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

}  // namespace tavik
