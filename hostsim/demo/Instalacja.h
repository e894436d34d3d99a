// Creates a complete demo installation of the host in a folder:
//   brevik-host, lib/ (the host runtime and the database layer), Moduly/ (the module folder),
//   config.xml (configuration "Demo", password enciphered with the installation's key),
//   sesja.ini (configuration, administrator, company 1), Moduly/P7341/P7341.ini (the module's
//   deployment settings: default database user and password, configuration key, the key of the
//   stored SMTP passwords), and dane/
//   with BREVIK.FDB and F00001.FDB ... filled with demo data.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <stdexcept>

class QTextStream;

namespace demo {

inline constexpr char kNazwaKonfiguracji[] = "Demo";

struct OpcjeInstalacji {
    QString folder;
    int liczbaFirm = 8;
    QString serwer;      // "host" or "host/port"; empty: embedded database files
    QString uzytkownik;  // empty: ISC_USER, else SYSDBA
    QString haslo;       // empty: ISC_PASSWORD, else the server's SYSDBA.password file
    QString folderProgramow;  // where brevik-host lies (the build tree's bin/)
    QDate dzis;          // the day the demo data is generated for
};

// A folder that exists and is not empty.
class FolderNiePusty : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Poswiadczenia {
    QString uzytkownik, haslo;
};
// The given values, else ISC_USER / ISC_PASSWORD, else SYSDBA and the password of the file
// (a line ISC_PASSWORD="..."), else "masterkey".
Poswiadczenia poswiadczenia(const QString& uzytkownik, const QString& haslo,
                            const QString& plikHasla = QStringLiteral("/etc/firebird/3.0/SYSDBA.password"));

// Writes the installation and reports every step to `out`. Throws FolderNiePusty or
// std::runtime_error with a message for the user.
void utworzInstalacje(const OpcjeInstalacji& opcje, QTextStream& out);

}  // namespace demo
