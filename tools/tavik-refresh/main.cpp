// tavik-refresh HOSTDIR --year Y --month M [--user ID]
// Refreshes the module's ledger of one month in the host installation HOSTDIR without a window.
// Exit status: 0 done, 1 cannot connect (installation, configuration, database, schema),
// 2 bad command line, 3 an error ended the refresh, 4 some rows could not be written;
// ended by SIGTERM, SIGINT or SIGHUP between two rows: 128 + the signal (143, 130, 129), with a
// last line naming the row it stopped after.
#include "tools/tavik-refresh/OdswiezanieWsadowe.h"
#include "platform/zakonczenie/Zakonczenie.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

using namespace tavik;

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    TZakonczenieProgramu zakonczenie;
    QCoreApplication::setApplicationName(QStringLiteral("tavik-refresh"));
    QTextStream wyjscie(stdout), bledy(stderr);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Odświeża zestawienie miesięczne modułu Tavik bez okna."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("HOSTDIR"), QStringLiteral("folder instalacji programu Brevik SQL"));
    const QCommandLineOption rok(QStringLiteral("year"), QStringLiteral("rok"), QStringLiteral("Y"));
    const QCommandLineOption miesiac(QStringLiteral("month"), QStringLiteral("miesiąc 1-12"), QStringLiteral("M"));
    const QCommandLineOption uzytkownik(QStringLiteral("user"),
                                        QStringLiteral("id użytkownika (domyślnie użytkownik sesji z sesja.ini)"),
                                        QStringLiteral("ID"));
    QCommandLineOption bezPonownego(QStringLiteral("no-reuse"),
                                    QStringLiteral("bez ponownego użycia połączeń i zapytań (pomiary)"));
    bezPonownego.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOptions({rok, miesiac, uzytkownik, bezPonownego});
    if (!parser.parse(app.arguments())) {
        bledy << parser.errorText() << Qt::endl
              << "Użycie: tavik-refresh HOSTDIR --year RRRR --month 1-12 [--user ID]" << Qt::endl;
        return BladPolecenia;
    }
    if (parser.isSet(QStringLiteral("help"))) parser.showHelp(0);

    auto liczba = [&](const QCommandLineOption& o, int od, int doWartosci, int& wynik) {
        bool ok = false;
        wynik = parser.value(o).toInt(&ok);
        return parser.isSet(o) && ok && wynik >= od && wynik <= doWartosci;
    };
    TOpcjeOdswiezania opcje;
    const QStringList argumenty = parser.positionalArguments();
    if (argumenty.size() != 1 || !liczba(rok, 1900, 9999, opcje.Rok) || !liczba(miesiac, 1, 12, opcje.Miesiac) ||
        (parser.isSet(uzytkownik) && !liczba(uzytkownik, 0, 2147483647, opcje.Uzytkownik))) {
        bledy << "Użycie: tavik-refresh HOSTDIR --year RRRR --month 1-12 [--user ID]" << Qt::endl;
        return BladPolecenia;
    }
    opcje.FolderHosta = argumenty.first();
    opcje.PonowneUzycie = !parser.isSet(bezPonownego);
    return zakonczenie.KodWyjscia(OdswiezMiesiac(opcje, wyjscie, bledy));
}
