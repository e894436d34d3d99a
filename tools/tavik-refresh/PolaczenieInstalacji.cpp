/*
 * Builds a usable connection object from nothing but an installation folder. The session file
 * supplies the configuration name, the user and the company database; the name selects a server
 * entry, and all of it ends in one Konfiguruj call that opens nothing yet. Failures on the way are
 * returned as text in TWynikPolaczenia. PolaczZInstalacja goes on to connect, while batch tools
 * call KonfigurujWsadowo and then UruchomWsadowo, which print the reason and return a bool.
 */
#include "tools/tavik-refresh/PolaczenieInstalacji.h"

#include "hostsim/program/TUstawieniaHosta.h"
#include "db/uApiHosta.h"
#include "db/uKonfiguracja.h"
#include "db/uPolaczenie.h"
#include "ledger/uStartModulu.h"
#include "tools/tavik-refresh/TPytaniaKonsoli.h"
#include "platform/fb/embedded.h"

#include <QDir>
#include <QTextStream>

namespace tavik {

TWynikPolaczenia KonfigurujInstalacje(TPolaczenie& polaczenie, const QString& folderHosta, int uzytkownik) {
    TWynikPolaczenia w;
    const QDir folder(folderHosta);
    if (!folder.exists()) {
        w.Blad = QStringLiteral("Folder instalacji %1 nie istnieje.").arg(folderHosta);
        return w;
    }
    q7host::Sesja sesja = q7host::CzytajSesje(folder.filePath(QStringLiteral("sesja.ini")));
    // User 0 is a valid override; only a negative number keeps the session's user.
    if (uzytkownik >= 0) sesja.uzytkownik = uzytkownik;
    if (sesja.konfiguracja.isEmpty()) {
        w.Blad = QStringLiteral("Plik %1 nie podaje nazwy konfiguracji.").arg(folder.filePath(QStringLiteral("sesja.ini")));
        return w;
    }
    QString blad;
    const auto serwer = q7host::ZnajdzSerwer(folder.filePath(QStringLiteral("config.xml")), sesja.konfiguracja, &blad);
    if (!serwer) {
        w.Blad = blad;
        return w;
    }

    // Embedded databases are opened the way the host opens them, so that both can have them
    // open at once.
    if (serwer->serwer.isEmpty()) {
        // A failed engine setup does not end the configuration: its text goes to Uwaga, so a
        // result can be Udane and still carry a warning.
        const fb::EngineSetup silnik = fb::useInstallationEngine(folder.absolutePath());
        if (!silnik.ok) w.Uwaga = silnik.error;
    }

    TKonfiguracja k;
    k.Nazwa = serwer->nazwa;
    k.Serwer = serwer->serwer;
    k.IP = serwer->ip;
    k.Port = serwer->port;
    k.Protokol = serwer->protokol;
    k.Sciezka = serwer->sciezka;
    k.StringPolaczenia = q7host::StringPolaczenia(*serwer);

    const QString sciezka = folder.absolutePath();
    // The host path ends with a slash, whereas the module path names the library file itself, not
    // its folder.
    polaczenie.SciezkaHosta = sciezka + QLatin1Char('/');
    polaczenie.SciezkaModulu = sciezka + QStringLiteral("/Moduly/P7341/libP7341.so");
    const int numerFirmy = NumerFirmyZeSciezki(sesja.bazaFirmy);
    if (!polaczenie.Konfiguruj(k, numerFirmy, sesja.uzytkownik)) {
        w.Blad = QStringLiteral("Nie udało się odczytać konfiguracji \"%1\" (szczegóły w dzienniku błędów w %2).")
                     .arg(k.Nazwa, sciezka + QStringLiteral("/Moduly/P7341"));
        return w;
    }
    // Set only here, so every earlier return reports failure through the default false.
    w.Udane = true;
    return w;
}

TWynikPolaczenia PolaczZInstalacja(TPolaczenie& polaczenie, const QString& folderHosta, int uzytkownik) {
    TWynikPolaczenia w = KonfigurujInstalacje(polaczenie, folderHosta, uzytkownik);
    if (!w.Udane) return w;
    TRaport raport;
    TStartModulu start(polaczenie, raport);
    if (start.Polacz() != TWynikStartu::Udany) {
        // Configuration had succeeded, so Udane must be taken back here; Uwaga from that step is
        // kept.
        w.Udane = false;
        w.Blad = start.Blad();
    }
    return w;
}

// The initializer copies the current formats before the body overwrites them. The formats are
// shared state, so nested objects must end in reverse order of creation.
TFormatyModuluWZasiegu::TFormatyModuluWZasiegu() : poprzednie_(q7::Formaty()) {
    q7::Formaty() = {QLatin1Char(','), QLatin1Char('-'), QStringLiteral("yyyy-mm-dd"), QStringLiteral("yyyy-mm-dd")};
}

TFormatyModuluWZasiegu::~TFormatyModuluWZasiegu() { q7::Formaty() = poprzednie_; }

bool KonfigurujWsadowo(TPolaczenie& polaczenie, const QString& folderHosta, int uzytkownik, QTextStream& bledy) {
    TWynikPolaczenia p;
    try {
        p = KonfigurujInstalacje(polaczenie, folderHosta, uzytkownik);
    } catch (const std::exception& e) {
        // The assignment never happened, so p still has Udane false and the error is printed
        // below.
        p.Blad = QString::fromUtf8(e.what());
    }
    // Printed before the outcome is looked at, because a warning can accompany success as well as
    // failure.
    if (!p.Uwaga.isEmpty()) bledy << TPytaniaKonsoli::ZRodzajem(TPytania::Ikona::Ostrzezenie, p.Uwaga) << Qt::endl;
    if (!p.Udane) bledy << TPytaniaKonsoli::ZRodzajem(TPytania::Ikona::Blad, p.Blad) << Qt::endl;
    return p.Udane;
}

bool UruchomWsadowo(TStartModulu& start, const TKrokiStartu& kroki, QTextStream& bledy) {
    switch (start.Uruchom(kroki)) {
    case TWynikStartu::Udany: return true;
    case TWynikStartu::BladBazyGlownej:
    case TWynikStartu::BladBazyFirmy:
        bledy << TPytaniaKonsoli::ZRodzajem(TPytania::Ikona::Blad, start.Blad()) << Qt::endl;
        return false;
    case TWynikStartu::BladSchematu: bledy << "Błąd: tabele modułu nie są w bieżącej wersji." << Qt::endl; return false;
    }
    // Reached only for a value outside the cases above, which counts as a failed start.
    return false;
}

}  // namespace tavik
