// tavik-calendar HOSTDIR OUT.ics [--year Y --month M] [--months N] [--user ID] [--caretaker ID]
// Writes the open obligations of the board (the user's rows; an administrator's: all rows, or one
// caretaker's) as a calendar file: the given month, by default the previous one, and the next
// N−1 months (N 2 by default). Exit status as tavik-refresh's (KalendarzWsadowy.h).
#include "host/stale/uStale.h"
#include "platform/zakonczenie/Zakonczenie.h"
#include "tools/tavik-calendar/KalendarzWsadowy.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

#include <cstdio>
#include <cstring>

using namespace tavik;

namespace {

const char* const Pomoc =
    "Użycie: tavik-calendar FOLDER_HOSTA PLIK.ics [--year RRRR --month 1-12] [--months N] [--user ID]\n"
    "                      [--caretaker ID]\n"
    "Zapisuje otwarte zobowiązania z tablicy (ZUS, PIT, CIT, PIT-4R, VAT) jako kalendarz iCalendar:\n"
    "jedno całodniowe zdarzenie na zobowiązanie i wiersz w dniu terminu, z przypomnieniem dzień\n"
    "roboczy wcześniej. Zobowiązania zapłacone od poprzedniego zapisu tego pliku zostają w nim jako\n"
    "odwołane, więc program kalendarza je usuwa.\n"
    "\n"
    "  FOLDER_HOSTA      folder instalacji programu Brevik SQL\n"
    "  PLIK.ics          plik kalendarza (zastępowany w całości po zapisaniu)\n"
    "  --year, --month   pierwszy miesiąc (domyślnie poprzedni miesiąc)\n"
    "  --months N        ile miesięcy od pierwszego (1-24, domyślnie 2)\n"
    "  --user ID         id użytkownika (domyślnie użytkownik sesji z sesja.ini)\n"
    "  --caretaker ID    tylko firmy opiekuna o tym id (dla administratora)\n"
    "  --help            ta pomoc\n"
    "  --version         wersja programu\n";

}  // namespace

int main(int argc, char* argv[]) {
    // Help and version at once, with no display and no installation.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(Pomoc, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("tavik-calendar %s\n", WersjaTekst().toUtf8().constData());
            return 0;
        }
    }
    QCoreApplication app(argc, argv);
    TZakonczenieProgramu zakonczenie;
    QTextStream wyjscie(stdout), bledy(stderr);
    const char* uzycie = "Użycie: tavik-calendar FOLDER_HOSTA PLIK.ics [--year RRRR --month 1-12] [--months N] "
                         "[--user ID] [--caretaker ID] (więcej: --help)";

    TOpcjeKalendarza opcje;
    QStringList pozycyjne;
    const QStringList a = app.arguments();
    bool dobrze = true;
    bool rok = false, miesiac = false;
    const auto liczba = [&](int& i, int od, int doWartosci, int& wynik) {
        bool ok = false;
        if (i + 1 < a.size()) wynik = a[++i].toInt(&ok);
        return ok && wynik >= od && wynik <= doWartosci;
    };
    for (int i = 1; i < a.size() && dobrze; ++i) {
        const QString& x = a[i];
        if (x == QLatin1String("--year")) dobrze = rok = liczba(i, 1900, 9999, opcje.Rok);
        else if (x == QLatin1String("--month")) dobrze = miesiac = liczba(i, 1, 12, opcje.Miesiac);
        else if (x == QLatin1String("--months")) dobrze = liczba(i, 1, 24, opcje.Miesiecy);
        else if (x == QLatin1String("--user")) dobrze = liczba(i, 0, 2147483647, opcje.Uzytkownik);
        else if (x == QLatin1String("--caretaker")) dobrze = liczba(i, 1, 2147483647, opcje.Opiekun);
        else if (x.startsWith(QLatin1String("--"))) dobrze = false;
        else pozycyjne << x;
    }
    if (!dobrze || pozycyjne.size() != 2 || rok != miesiac) {
        bledy << uzycie << Qt::endl;
        return BladPolecenia;
    }
    opcje.FolderHosta = pozycyjne[0];
    opcje.Plik = pozycyjne[1];
    return zakonczenie.KodWyjscia(EksportujTerminy(opcje, wyjscie, bledy));
}
