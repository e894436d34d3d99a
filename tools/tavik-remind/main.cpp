// tavik-remind HOSTDIR [--year Y --month M] [--user ID] [--dry-run]
// Sends the reminders of missing documents of the host installation HOSTDIR without a window.
// Without a month it acts only when the user's reminders are on and today is on or after their
// working day, for the previous month; with --year and --month for that month. Exit status as
// tavik-refresh's (PrzypomnieniaWsadowe.h): 0 done, 1 cannot connect, 2 bad command line, 3 an
// error ended the batch, 4 a send failed, 6 the month has no rows (never refreshed); ended by SIGTERM, SIGINT or SIGHUP between two rows:
// 128 + the signal.
#include "tools/tavik-remind/PrzypomnieniaWsadowe.h"
#include "platform/polecenie/Polecenie.h"
#include "platform/zakonczenie/Zakonczenie.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

using namespace tavik;

namespace {

const char* const kUzycie = "Użycie: tavik-remind HOSTDIR [--year RRRR --month 1-12] [--user ID] [--dry-run]\n";

const char* const kPomoc =
    "Użycie: tavik-remind HOSTDIR [--year RRRR --month 1-12] [--user ID] [--dry-run]\n"
    "\n"
    "Wysyła bez okna przypomnienia o brakujących dokumentach do klientów biura. Bez miesiąca\n"
    "działa tylko wtedy, gdy użytkownik włączył przypomnienia, a dziś jest wybrany dzień roboczy\n"
    "albo późniejszy, i przypomina o poprzednim miesiącu.\n"
    "\n"
    "  HOSTDIR            folder instalacji programu Brevik SQL (z plikami sesja.ini i config.xml)\n"
    "  --year RRRR        rok miesiąca przypomnień\n"
    "  --month 1-12       miesiąc przypomnień\n"
    "  --user ID          id użytkownika (domyślnie użytkownik sesji z pliku sesja.ini)\n"
    "  --dry-run          tylko pokazuje, kto dostałby jakie przypomnienie; nic nie wysyła\n"
    "                     i nic nie zapisuje\n"
    "  -h, --help         pokazuje tę pomoc\n"
    "  -v, --version      pokazuje wersję programu\n"
    "\n"
    "Kod wyjścia: 0 gotowe (także gdy nic nie było do wysłania), 1 brak połączenia, 2 błędne\n"
    "polecenie, 3 błąd przerwał wysyłkę albo ustawienia serwera poczty są niepełne, 4 części\n"
    "przypomnień nie wysłano, 6 miesiąc nie ma wierszy w zestawieniu (nie był odświeżony);\n"
    "po sygnale SIGTERM, SIGINT albo SIGHUP program kończy pracę między dwoma wierszami\n"
    "z kodem 128 + numer sygnału.\n";

}  // namespace

int main(int argc, char* argv[]) {
    if (PomocLubWersja(argc, argv, "tavik-remind", kPomoc)) return 0;
    QCoreApplication app(argc, argv);
    TZakonczenieProgramu zakonczenie;
    QCoreApplication::setApplicationName(QStringLiteral("tavik-remind"));
    QTextStream wyjscie(stdout), bledy(stderr);

    QCommandLineParser parser;
    const QCommandLineOption rok(QStringLiteral("year"), QString(), QStringLiteral("Y"));
    const QCommandLineOption miesiac(QStringLiteral("month"), QString(), QStringLiteral("M"));
    const QCommandLineOption uzytkownik(QStringLiteral("user"), QString(), QStringLiteral("ID"));
    const QCommandLineOption proba(QStringLiteral("dry-run"), QString());
    parser.addOptions({rok, miesiac, uzytkownik, proba});
    if (!parser.parse(app.arguments())) {
        bledy << "Błąd: " << BladParsera(parser) << Qt::endl << kUzycie;
        return BladPolecenia;
    }

    auto liczba = [&](const QCommandLineOption& o, int od, int doWartosci, int& wynik) {
        bool ok = false;
        wynik = parser.value(o).toInt(&ok);
        return parser.isSet(o) && ok && wynik >= od && wynik <= doWartosci;
    };
    TOpcjePrzypomnien opcje;
    const QStringList argumenty = parser.positionalArguments();
    const bool okres = parser.isSet(rok) || parser.isSet(miesiac);
    if (argumenty.size() != 1 ||
        (okres && (!liczba(rok, 1900, 9999, opcje.Rok) || !liczba(miesiac, 1, 12, opcje.Miesiac))) ||
        (parser.isSet(uzytkownik) && !liczba(uzytkownik, 0, 2147483647, opcje.Uzytkownik))) {
        bledy << kUzycie;
        return BladPolecenia;
    }
    opcje.FolderHosta = argumenty.first();
    opcje.Proba = parser.isSet(proba);
    return zakonczenie.KodWyjscia(Przypomnij(opcje, wyjscie, bledy));
}
