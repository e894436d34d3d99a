// brevik-host: the host program. Runs the installation in its own folder: reads the session
// and config.xml, registers the modules of Moduly/ and runs the first one.
//
// Exit codes: 0 the module ran (or no module is installed), 1 bad command line or a module
// folder whose libraries all failed, 2 the module's main library cannot be run, 3 no
// screenshot; ended by SIGTERM, SIGINT or SIGHUP (or the window closed that way): 128 + the
// signal.
#include "hostsim/program/TInterfejsyHosta.h"
#include "hostsim/program/TModulyHosta.h"
#include "hostsim/program/TUstawieniaHosta.h"
#include "hostsim/program/TZrzutOkna.h"

#include "hostapi/Q7Runtime.h"
#include "platform/fb/embedded.h"
#include "platform/polecenie/Polecenie.h"
#include "platform/okna/Okna.h"
#include "platform/zakonczenie/Zakonczenie.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

using namespace q7host;

namespace {

const char* const kPomoc =
    "Użycie: brevik-host [--config NAZWA] [--user ID] [--company-db PLIK] [--screenshot PLIK]\n"
    "\n"
    "Program Brevik SQL: uruchamia moduł zainstalowany w folderze Moduly obok programu, z sesją\n"
    "z pliku sesja.ini i serwerem baz danych z pliku config.xml.\n"
    "\n"
    "  --config NAZWA              nazwa konfiguracji z pliku config.xml\n"
    "  --user ID                   id użytkownika\n"
    "  --company-db PLIK           plik bazy danych aktywnej firmy\n"
    "  --screenshot PLIK           zapisuje pierwsze okno modułu jako PNG i je zamyka\n"
    "  --dump-registration PLIK    zapisuje rekord rejestracji uruchamianego modułu do pliku\n"
    "  -h, --help                  pokazuje tę pomoc\n"
    "  -v, --version               pokazuje wersję programu\n"
    "\n"
    "Kod wyjścia: 0 moduł zakończył pracę (albo nie ma żadnego modułu), 1 błędne polecenie albo\n"
    "żadna biblioteka modułów się nie wczytała, 2 nie można uruchomić modułu, 3 zrzut ekranu nie\n"
    "powstał; po sygnale SIGTERM, SIGINT albo SIGHUP 128 + numer sygnału.\n";

void komunikat(const QString& tekst) {
    std::fprintf(stderr, "brevik-host: %s\n", qPrintable(tekst));
}

void informacja(const QString& tekst) {
    std::printf("%s\n", qPrintable(tekst));
    std::fflush(stdout);
}

struct Opcje {
    Sesja sesja;
    QString zrzut;
    QString zrzutRejestracji;
};

// Command-line options override the session of sesja.ini. False on a bad option.
bool czytajOpcje(const QStringList& argumenty, const QString& folder, Opcje& opcje) {
    QCommandLineParser parser;
    const QCommandLineOption konfiguracja(QStringLiteral("config"), QString(), QStringLiteral("NAZWA"));
    const QCommandLineOption uzytkownik(QStringLiteral("user"), QString(), QStringLiteral("ID"));
    const QCommandLineOption bazaFirmy(QStringLiteral("company-db"), QString(), QStringLiteral("PLIK"));
    const QCommandLineOption zrzut(QStringLiteral("screenshot"), QString(), QStringLiteral("PLIK"));
    const QCommandLineOption rejestracja(QStringLiteral("dump-registration"), QString(), QStringLiteral("PLIK"));
    parser.addOptions({konfiguracja, uzytkownik, bazaFirmy, zrzut, rejestracja});
    if (!parser.parse(argumenty)) {
        komunikat(tavik::BladParsera(parser));
        return false;
    }
    if (!parser.positionalArguments().isEmpty()) {
        komunikat(QStringLiteral("nieznany argument: %1").arg(parser.positionalArguments().first()));
        return false;
    }

    opcje.sesja = CzytajSesje(QDir(folder).filePath(QStringLiteral("sesja.ini")));
    if (parser.isSet(konfiguracja)) opcje.sesja.konfiguracja = parser.value(konfiguracja);
    if (parser.isSet(uzytkownik)) {
        bool ok = false;
        opcje.sesja.uzytkownik = parser.value(uzytkownik).toInt(&ok);
        if (!ok) {
            komunikat(QStringLiteral("--user oczekuje liczby, nie \"%1\"").arg(parser.value(uzytkownik)));
            return false;
        }
    }
    if (parser.isSet(bazaFirmy)) opcje.sesja.bazaFirmy = parser.value(bazaFirmy);
    opcje.zrzut = parser.value(zrzut);
    opcje.zrzutRejestracji = parser.value(rejestracja);
    return true;
}

bool zapiszRekord(const QString& plik, const QByteArray& rekord) {
    QFile f(plik);
    if (!f.open(QIODevice::WriteOnly) || f.write(rekord) != rekord.size()) {
        komunikat(QStringLiteral("nie można zapisać rekordu rejestracji do %1").arg(plik));
        return false;
    }
    return true;
}

// One module run: Run, Uruchom with the host's API, then the module object is released.
int uruchom(const ZarejestrowanyModul& modul, const std::shared_ptr<const DaneHosta>& dane,
            const QString& plikZrzutu) {
    QString blad;
    const TBibliotekaModulu biblioteka = TBibliotekaModulu::Zaladuj(modul.sciezkaPelna, &blad);
    if (!biblioteka.zaladowana()) {
        komunikat(blad);
        return 2;
    }
    q7::IQ7Wtyczka* wtyczka = biblioteka.UtworzModul();
    if (!wtyczka) {
        komunikat(QStringLiteral("Run biblioteki %1 nie zwrócił obiektu modułu").arg(modul.sciezkaPelna));
        return 2;
    }

    std::unique_ptr<TZrzutOkna> zrzut;
    if (!plikZrzutu.isEmpty()) {
        zrzut = std::make_unique<TZrzutOkna>(plikZrzutu, 60);
        zrzut->Start();
    }

    auto* api = new TPubliczneApiHosta(dane);
    wtyczka->Uruchom(api);
    // A module whose window outlives Uruchom (not modal) still gets captured.
    if (zrzut && !zrzut->zakonczony() && TZrzutOkna::WidoczneOkno()) {
        while (!zrzut->zakonczony()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    wtyczka->Release();
    if (const int32_t pozostalo = api->Release(); pozostalo != 0)
        komunikat(QStringLiteral("moduł nie zwolnił %1 odwołań do IQ7PubliczneApi").arg(pozostalo));

    if (zrzut && !zrzut->zapisany()) {
        if (!zrzut->zakonczony()) komunikat(QStringLiteral("moduł zakończył działanie bez otwarcia okna; zrzut ekranu nie powstał"));
        return 3;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Before the application object, which needs a display.
    if (tavik::PomocLubWersja(argc, argv, "brevik-host", kPomoc)) return 0;
    // A bad command line is answered without a display as well.
    QStringList argumenty;
    for (int i = 0; i < argc; ++i) argumenty << QString::fromLocal8Bit(argv[i]);
    const QString folder = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    Opcje opcje;
    if (!czytajOpcje(argumenty, folder, opcje)) return 1;

    // The module's windows need the application object before Uruchom.
    QApplication app(argc, argv);
    // From here a signal closes the module's windows, and the run ends its normal way.
    tavik::TZakonczenieProgramu zakonczenie(tavik::ZamknijOkna);
    // Message boxes of the modules are titled with it. Not the display name: Qt would append
    // that to every window title.
    QApplication::setApplicationName(QStringLiteral("Brevik SQL"));
    q7::Formaty() = q7::FormatySystemowe{};


    const QString folderModulow = QDir(folder).filePath(QStringLiteral("Moduly"));
    const Rejestracja rejestracja = ZarejestrujModuly(folderModulow);
    for (const QString& b : rejestracja.bledy) komunikat(b);
    if (rejestracja.moduly.empty()) {
        informacja(QStringLiteral("Brak zainstalowanych modułów (folder %1).").arg(folderModulow));
        return rejestracja.bledy.isEmpty() ? 0 : 1;
    }
    for (const ZarejestrowanyModul& m : rejestracja.moduly)
        informacja(QStringLiteral("Moduł: %1 (%2)").arg(m.nazwa, m.sciezkaPelna));

    auto dane = std::make_shared<DaneHosta>();
    dane->sesja = opcje.sesja;
    QString blad = QStringLiteral("sesja nie podaje nazwy konfiguracji");
    if (!opcje.sesja.konfiguracja.isEmpty())
        dane->serwer = ZnajdzSerwer(QDir(folder).filePath(QStringLiteral("config.xml")),
                                    opcje.sesja.konfiguracja, &blad);
    if (!dane->serwer)
        komunikat(QStringLiteral("%1; moduł nie dostanie konfiguracji ani sesji").arg(blad));
    // Embedded databases stay open to the installation's other programs (a second host, the
    // nightly jobs) while the module has them open.
    if (dane->serwer && dane->serwer->serwer.isEmpty()) {
        const fb::EngineSetup silnik = fb::useInstallationEngine(folder);
        if (!silnik.ok) komunikat(silnik.error);
    }
    dane->ikona = NamalujIkone();

    const ZarejestrowanyModul& modul = rejestracja.moduly.front();
    if (!opcje.zrzutRejestracji.isEmpty() && !zapiszRekord(opcje.zrzutRejestracji, modul.rekord))
        return 1;
    informacja(QStringLiteral("Uruchamiam moduł: %1").arg(modul.nazwa));
    return zakonczenie.KodWyjscia(uruchom(modul, dane, opcje.zrzut));
}
