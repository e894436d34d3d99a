// Connecting the module's connection object to a host installation without the host program:
// the session (sesja.ini) and the server entry (config.xml) are read as the host reads them,
// the module's deployment settings (Moduly/P7341/P7341.ini) as the module reads them.
#pragma once

#include "hostapi/Q7Runtime.h"

#include <QString>

class QTextStream;

namespace tavik {

class TPolaczenie;
class TStartModulu;
struct TKrokiStartu;

struct TWynikPolaczenia {
    bool Udane = false;
    QString Blad;  // why not, for the terminal
    QString Uwaga;  // a warning that did not stop it (the databases not shared with the host)
};

// Configures `polaczenie` for the installation in `folderHosta` as the host hands it to the
// module, nothing connected yet (the module's start connects). `uzytkownik` replaces the
// session's user when it is not negative.
TWynikPolaczenia KonfigurujInstalacje(TPolaczenie& polaczenie, const QString& folderHosta, int uzytkownik = -1);

// The same, and connected as the module's start connects: main database and the session's
// company.
TWynikPolaczenia PolaczZInstalacja(TPolaczenie& polaczenie, const QString& folderHosta, int uzytkownik = -1);

// The module's own formats for the life of a batch, as while it runs inside the host; the
// formats of before come back when it ends.
class TFormatyModuluWZasiegu {
public:
    TFormatyModuluWZasiegu();
    ~TFormatyModuluWZasiegu();
    TFormatyModuluWZasiegu(const TFormatyModuluWZasiegu&) = delete;
    TFormatyModuluWZasiegu& operator=(const TFormatyModuluWZasiegu&) = delete;

private:
    q7::FormatySystemowe poprzednie_;
};

// KonfigurujInstalacje for a batch tool: false, with the reason printed to `bledy` as an error,
// when the installation cannot be read (an exception of the reading included).
bool KonfigurujWsadowo(TPolaczenie& polaczenie, const QString& folderHosta, int uzytkownik, QTextStream& bledy);

// The module's whole start for a batch tool: false, with the reason printed to `bledy` as an
// error, when a database cannot be opened or the module's tables are not in the current version.
// Other errors are thrown, as TStartModulu::Uruchom throws them.
bool UruchomWsadowo(TStartModulu& start, const TKrokiStartu& kroki, QTextStream& bledy);

}  // namespace tavik
