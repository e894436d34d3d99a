// tavik-refresh HOSTDIR (--year Y --month M | --previous-month) [--user ID]
// Refreshes the module's ledger of one month in the host installation HOSTDIR without a window.
// Exit status: 0 done, 1 cannot connect (installation, configuration, database, schema),
// 2 bad command line, 3 an error ended the refresh, 4 some rows could not be written;
// ended by SIGTERM, SIGINT or SIGHUP between two rows: 128 + the signal (143, 130, 129), with a
// last line naming the row it stopped after.
#include "tools/tavik-refresh/OdswiezanieWsadowe.h"
#include "platform/polecenie/Polecenie.h"
#include "platform/zakonczenie/Zakonczenie.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QTextStream>

using namespace tavik;

namespace {

const char* const kUzycie =
    "Użycie: tavik-refresh HOSTDIR --year RRRR --month 1-12 [--user ID]\n"
    "        tavik-refresh HOSTDIR --previous-month [--user ID]\n";

const char* const kPomoc =
    "Użycie: tavik-refresh HOSTDIR --year RRRR --month 1-12 [--user ID]\n"
    "        tavik-refresh HOSTDIR --previous-month [--user ID]\n"
    "\n"
    "Odświeża zestawienie miesięczne modułu Tavik w instalacji programu Brevik SQL bez okna\n"
    "(na przykład co noc, przed przypomnieniami o dokumentach).\n"
    "\n"
    "  HOSTDIR            folder instalacji programu Brevik SQL (z plikami sesja.ini i config.xml)\n"
    "  --year RRRR        rok odświeżanego miesiąca\n"
    "  --month 1-12       odświeżany miesiąc\n"
    "  --previous-month   miesiąc poprzedzający dzisiejszy\n"
    "  --user ID          id użytkownika (domyślnie użytkownik sesji z pliku sesja.ini)\n"
    "  -h, --help         pokazuje tę pomoc\n"
    "  -v, --version      pokazuje wersję programu\n"
    "\n"
    "Kod wyjścia: 0 gotowe, 1 brak połączenia (instalacja, konfiguracja, baza danych, tabele\n"
    "modułu), 2 błędne polecenie, 3 błąd przerwał odświeżanie, 4 części wierszy nie zapisano;\n"
    "po sygnale SIGTERM, SIGINT albo SIGHUP program kończy pracę między dwoma wierszami\n"
    "z kodem 128 + numer sygnału.\n";

}  // namespace

int main(int argc, char* argv[]) {
    if (PomocLubWersja(argc, argv, "tavik-refresh", kPomoc)) return 0;
    QCoreApplication app(argc, argv);
    TZakonczenieProgramu zakonczenie;
    QCoreApplication::setApplicationName(QStringLiteral("tavik-refresh"));
    QTextStream wyjscie(stdout), bledy(stderr);

    QCommandLineParser parser;
    const QCommandLineOption rok(QStringLiteral("year"), QString(), QStringLiteral("Y"));
    const QCommandLineOption miesiac(QStringLiteral("month"), QString(), QStringLiteral("M"));
    const QCommandLineOption poprzedni(QStringLiteral("previous-month"), QString());
    const QCommandLineOption uzytkownik(QStringLiteral("user"), QString(), QStringLiteral("ID"));
    // Measurements only: no reuse of connections and statements.
    const QCommandLineOption bezPonownego(QStringLiteral("no-reuse"), QString());
    parser.addOptions({rok, miesiac, poprzedni, uzytkownik, bezPonownego});
    if (!parser.parse(app.arguments())) {
        bledy << "Błąd: " << BladParsera(parser) << Qt::endl << kUzycie;
        return BladPolecenia;
    }

    auto liczba = [&](const QCommandLineOption& o, int od, int doWartosci, int& wynik) {
        bool ok = false;
        wynik = parser.value(o).toInt(&ok);
        return parser.isSet(o) && ok && wynik >= od && wynik <= doWartosci;
    };
    TOpcjeOdswiezania opcje;
    const QStringList argumenty = parser.positionalArguments();
    bool okres = false;
    if (parser.isSet(poprzedni)) {
        const QDate poprzedniMiesiac = QDate::currentDate().addMonths(-1);
        opcje.Rok = poprzedniMiesiac.year();
        opcje.Miesiac = poprzedniMiesiac.month();
        okres = !parser.isSet(rok) && !parser.isSet(miesiac);
    } else {
        okres = liczba(rok, 1900, 9999, opcje.Rok) && liczba(miesiac, 1, 12, opcje.Miesiac);
    }
    if (argumenty.size() != 1 || !okres ||
        (parser.isSet(uzytkownik) && !liczba(uzytkownik, 0, 2147483647, opcje.Uzytkownik))) {
        bledy << kUzycie;
        return BladPolecenia;
    }
    opcje.FolderHosta = argumenty.first();
    opcje.PonowneUzycie = !parser.isSet(bezPonownego);
    return zakonczenie.KodWyjscia(OdswiezMiesiac(opcje, wyjscie, bledy));
}
