// tavik-calendar HOSTDIR OUT.ics [--year Y --month M] [--months N] [--user ID] [--caretaker ID]
// Writes the open obligations of the board (the user's rows; an administrator's: all rows, or one
// caretaker's) as a calendar file: the given month, by default the previous one, and the next
// N−1 months (N 2 by default). Exit status as tavik-refresh's (KalendarzWsadowy.h).
#include "platform/polecenie/Polecenie.h"
#include "platform/zakonczenie/Zakonczenie.h"
#include "tools/tavik-calendar/KalendarzWsadowy.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

using namespace tavik;

namespace {

// Shown after the parser's own message for options it cannot read, and alone when the number of
// arguments or a value is wrong.
const char* const kUzycie =
    "Użycie: tavik-calendar HOSTDIR PLIK.ics [--year RRRR --month 1-12] [--months N] [--user ID] [--caretaker ID]\n";

const char* const kPomoc =
    "Użycie: tavik-calendar HOSTDIR PLIK.ics [--year RRRR --month 1-12] [--months N] [--user ID] [--caretaker ID]\n"
    "\n"
    "Zapisuje otwarte zobowiązania z tablicy (ZUS, PIT, CIT, PIT-4R, VAT) jako kalendarz iCalendar:\n"
    "jedno całodniowe zdarzenie na zobowiązanie i wiersz w dniu terminu, z przypomnieniem dzień\n"
    "roboczy wcześniej. Zobowiązania zapłacone od poprzedniego zapisu tego pliku zostają w nim jako\n"
    "odwołane, więc program kalendarza je usuwa.\n"
    "\n"
    "  HOSTDIR            folder instalacji programu Brevik SQL (z plikami sesja.ini i config.xml)\n"
    "  PLIK.ics           plik kalendarza (zastępowany w całości, gdy wszystko jest zapisane)\n"
    "  --year RRRR        rok pierwszego miesiąca (domyślnie poprzedni miesiąc)\n"
    "  --month 1-12       pierwszy miesiąc\n"
    "  --months N         ile miesięcy od pierwszego (1-24, domyślnie 2)\n"
    "  --user ID          id użytkownika (domyślnie użytkownik sesji z pliku sesja.ini)\n"
    "  --caretaker ID     tylko firmy opiekuna o tym id (dla administratora)\n"
    "  -h, --help         pokazuje tę pomoc\n"
    "  -v, --version      pokazuje wersję programu\n"
    "\n"
    "Kod wyjścia: 0 zapisano, 1 brak połączenia, 2 błędne polecenie, 3 pliku nie można odczytać\n"
    "albo zapisać, albo któryś miesiąc nie ma wierszy (plik jest zapisany, program mówi który);\n"
    "po sygnale SIGTERM, SIGINT albo SIGHUP program kończy pracę z kodem 128 + numer sygnału.\n";

}  // namespace

int main(int argc, char* argv[]) {
    // The parser below has no help or version option and would report them as unknown, so both are
    // answered before it runs.
    if (PomocLubWersja(argc, argv, "tavik-calendar", kPomoc)) return 0;
    QCoreApplication app(argc, argv);
    TZakonczenieProgramu zakonczenie;
    QCoreApplication::setApplicationName(QStringLiteral("tavik-calendar"));
    QTextStream wyjscie(stdout), bledy(stderr);

    QCommandLineParser parser;
    // The descriptions stay empty because the help shown to the user is kPomoc, not one generated
    // by the parser. An option added here needs its line there and in kUzycie.
    const QCommandLineOption rok(QStringLiteral("year"), QString(), QStringLiteral("Y"));
    const QCommandLineOption miesiac(QStringLiteral("month"), QString(), QStringLiteral("M"));
    const QCommandLineOption miesiecy(QStringLiteral("months"), QString(), QStringLiteral("N"));
    const QCommandLineOption uzytkownik(QStringLiteral("user"), QString(), QStringLiteral("ID"));
    const QCommandLineOption opiekun(QStringLiteral("caretaker"), QString(), QStringLiteral("ID"));
    parser.addOptions({rok, miesiac, miesiecy, uzytkownik, opiekun});
    if (!parser.parse(app.arguments())) {
        bledy << "Błąd: " << BladParsera(parser) << Qt::endl << kUzycie;
        return BladPolecenia;
    }
    // Stores the option's number in wynik and tells whether the option was given and lies in the
    // range, both ends included. wynik is overwritten even on refusal (a text such as "abc" leaves
    // 0), so opcje may be used only after all checks have passed.
    auto liczba = [&](const QCommandLineOption& o, int od, int doWartosci, int& wynik) {
        bool ok = false;
        wynik = parser.value(o).toInt(&ok);
        return parser.isSet(o) && ok && wynik >= od && wynik <= doWartosci;
    };
    TOpcjeKalendarza opcje;
    const QStringList argumenty = parser.positionalArguments();
    // Year and month go together. One of them alone already makes okres true, and liczba then
    // refuses the missing one: --year 2024 without --month ends with the usage text.
    const bool okres = parser.isSet(rok) || parser.isSet(miesiac);
    // An option that was not given skips its check, so opcje keeps its default: 2 months, user -1,
    // caretaker 0. A caretaker must be at least 1, because 0 stands for all rows, while 0 is
    // accepted as a user. The limit 2147483647 is the largest int; toInt refuses anything above
    // it.
    if (argumenty.size() != 2 ||
        (okres && (!liczba(rok, 1900, 9999, opcje.Rok) || !liczba(miesiac, 1, 12, opcje.Miesiac))) ||
        (parser.isSet(miesiecy) && !liczba(miesiecy, 1, 24, opcje.Miesiecy)) ||
        (parser.isSet(uzytkownik) && !liczba(uzytkownik, 0, 2147483647, opcje.Uzytkownik)) ||
        (parser.isSet(opiekun) && !liczba(opiekun, 1, 2147483647, opcje.Opiekun))) {
        bledy << kUzycie;
        return BladPolecenia;
    }
    opcje.FolderHosta = argumenty[0];
    opcje.Plik = argumenty[1];
    // The export's status goes through zakonczenie so that a run ended by a signal can exit with
    // 128 + the signal, as the help text promises.
    return zakonczenie.KodWyjscia(EksportujTerminy(opcje, wyjscie, bledy));
}
