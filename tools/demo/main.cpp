// brevik-demo create DIR [--companies N] [--server HOST] [--user U] [--password P]
// Writes a complete demo installation into DIR: the host (hostsim/demo, Instalacja.h) and the
// module's tables with the demo roster. Ended by SIGTERM, SIGINT or SIGHUP, it stops between two
// databases (or two rows of the module's part) and exits with 128 + the signal.
#include "tools/tavik-refresh/DemoRoster.h"
#include "hostsim/demo/Instalacja.h"
#include "db/uPolaczenie.h"
#include "platform/polecenie/Polecenie.h"
#include "platform/zakonczenie/Zakonczenie.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

namespace {

const char* const kUzycie = "Użycie: brevik-demo create DIR [--companies N] [--server HOST] [--user U] [--password P]\n";

const char* const kPomoc =
    "Użycie: brevik-demo create DIR [--companies N] [--server HOST] [--user U] [--password P]\n"
    "\n"
    "Tworzy demonstracyjną instalację programu Brevik SQL z modułem Tavik: bazy danych z danymi\n"
    "przykładowymi z miesięcy przed dzisiejszym, zestawienie modułu i program brevik-host.\n"
    "\n"
    "  create DIR         folder nowej instalacji (nowy albo pusty)\n"
    "  --companies N      liczba firm (domyślnie 8)\n"
    "  --server HOST      serwer Firebird w postaci HOST albo HOST/PORT, np. localhost/3057\n"
    "                     (domyślnie pliki baz danych w folderze instalacji)\n"
    "  --user U           użytkownik bazy danych (domyślnie ISC_USER albo SYSDBA)\n"
    "  --password P       hasło bazy danych (domyślnie ISC_PASSWORD albo hasło SYSDBA serwera)\n"
    "  -h, --help         pokazuje tę pomoc\n"
    "  -v, --version      pokazuje wersję programu\n";

}  // namespace

int main(int argc, char* argv[]) {
    if (tavik::PomocLubWersja(argc, argv, "brevik-demo", kPomoc)) return 0;
    QCoreApplication app(argc, argv);
    tavik::TZakonczenieProgramu zakonczenie;
    QCoreApplication::setApplicationName(QStringLiteral("brevik-demo"));
    QTextStream out(stdout), err(stderr);

    QCommandLineParser parser;
    const QCommandLineOption firmy(QStringLiteral("companies"), QString(), QStringLiteral("N"), QStringLiteral("8"));
    const QCommandLineOption serwer(QStringLiteral("server"), QString(), QStringLiteral("HOST"));
    const QCommandLineOption uzytkownik(QStringLiteral("user"), QString(), QStringLiteral("U"));
    const QCommandLineOption haslo(QStringLiteral("password"), QString(), QStringLiteral("P"));
    // The day the data is generated for; tests pin it, everybody else gets today.
    const QCommandLineOption dzis(QStringLiteral("today"), QString(), QStringLiteral("DATA"));
    parser.addOptions({firmy, serwer, uzytkownik, haslo, dzis});
    if (!parser.parse(app.arguments())) {
        err << "Błąd: " << tavik::BladParsera(parser) << "\n" << kUzycie;
        return 2;
    }

    const QStringList args = parser.positionalArguments();
    if (args.size() != 2 || args[0] != QLatin1String("create")) {
        err << kUzycie;
        return 2;
    }
    bool ok = false;
    demo::OpcjeInstalacji o;
    o.folder = args[1];
    o.liczbaFirm = parser.value(firmy).toInt(&ok);
    if (!ok) {
        err << "Błąd: --companies wymaga liczby firm.\n";
        return 2;
    }
    o.serwer = parser.value(serwer);
    o.uzytkownik = parser.value(uzytkownik);
    o.haslo = parser.value(haslo);
    o.folderProgramow = QCoreApplication::applicationDirPath();
    o.dzis = parser.isSet(dzis) ? QDate::fromString(parser.value(dzis), Qt::ISODate) : QDate::currentDate();
    if (!o.dzis.isValid()) {
        err << "Błąd: nieprawidłowa data " << parser.value(dzis) << "\n";
        return 2;
    }

    try {
        demo::utworzInstalacje(o, out);
        // The module's own tables with a roster for both years and the previous month
        // refreshed, so that the board opens full.
        out << "\nTabele modułu i firmy biura:\n";
        out.flush();
        tavik::WypelnijDemoRoster(o.folder, o.dzis, out);
        out.flush();
    } catch (const tavik::TZakonczenieZadane& e) {
        out.flush();
        err << tavik::OpisZakonczenia() << " " << e.miejsce << "; utworzone bazy są całe, ale instalacja w " << o.folder
            << " jest niekompletna; usuń folder i spróbuj ponownie.\n";
        return zakonczenie.KodWyjscia(1);
    } catch (const tavik::TPrzerwanie&) {
        out.flush();
        err << tavik::OpisZakonczenia() << " podczas wypełniania tabel modułu; instalacja w " << o.folder
            << " jest niekompletna; usuń folder i spróbuj ponownie.\n";
        return zakonczenie.KodWyjscia(1);
    } catch (const demo::FolderNiePusty& e) {
        err << "Błąd: " << QString::fromStdString(e.what()) << "\n";
        return 2;
    } catch (const std::exception& e) {
        out.flush();
        err << "Błąd: " << QString::fromStdString(e.what()) << "\n"
            << "Instalacja w " << o.folder << " jest niekompletna; usuń folder i spróbuj ponownie.\n";
        return zakonczenie.KodWyjscia(1);
    }
    return zakonczenie.KodWyjscia(0);
}
