// tavik-remind HOSTDIR [--year Y --month M] [--user ID] [--dry-run]
// Sends the reminders of missing documents of the host installation HOSTDIR without a window.
// Without a month it acts only when the user's reminders are on and today is on or after their
// working day, for the previous month; with --year and --month for that month. Exit status as
// tavik-refresh's (PrzypomnieniaWsadowe.h): 0 done, 1 cannot connect, 2 bad command line, 3 an
// error ended the batch, 4 a send failed; ended by SIGTERM, SIGINT or SIGHUP between two rows:
// 128 + the signal.
#include "tools/tavik-remind/PrzypomnieniaWsadowe.h"
#include "platform/zakonczenie/Zakonczenie.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

using namespace tavik;

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    TZakonczenieProgramu zakonczenie;
    QCoreApplication::setApplicationName(QStringLiteral("tavik-remind"));
    QTextStream wyjscie(stdout), bledy(stderr);
    const char* uzycie = "Użycie: tavik-remind HOSTDIR [--year RRRR --month 1-12] [--user ID] [--dry-run]";

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Wysyła przypomnienia o brakujących dokumentach bez okna."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("HOSTDIR"), QStringLiteral("folder instalacji programu Brevik SQL"));
    const QCommandLineOption rok(QStringLiteral("year"), QStringLiteral("rok"), QStringLiteral("Y"));
    const QCommandLineOption miesiac(QStringLiteral("month"), QStringLiteral("miesiąc 1-12"), QStringLiteral("M"));
    const QCommandLineOption uzytkownik(QStringLiteral("user"),
                                        QStringLiteral("id użytkownika (domyślnie użytkownik sesji z sesja.ini)"),
                                        QStringLiteral("ID"));
    const QCommandLineOption proba(QStringLiteral("dry-run"),
                                   QStringLiteral("tylko pokazuje, kto dostałby jakie przypomnienie; nic nie wysyła"));
    parser.addOptions({rok, miesiac, uzytkownik, proba});
    if (!parser.parse(app.arguments())) {
        bledy << parser.errorText() << Qt::endl << uzycie << Qt::endl;
        return BladPolecenia;
    }
    if (parser.isSet(QStringLiteral("help"))) parser.showHelp(0);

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
        bledy << uzycie << Qt::endl;
        return BladPolecenia;
    }
    opcje.FolderHosta = argumenty.first();
    opcje.Proba = parser.isSet(proba);
    return zakonczenie.KodWyjscia(Przypomnij(opcje, wyjscie, bledy));
}
