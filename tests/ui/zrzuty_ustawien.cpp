// ustawienia_zrzuty DEMO_DIR OUT_DIR
// Opens the settings window on a demo host installation made by brevik-demo, for the year of
// the demo's refreshed month, and saves every tab and the dialog "Przydzielanie opiekuna" as PNG
// files in OUT_DIR. The demo's roster is filled first when the installation has none yet.
#include "tools/tavik-refresh/DemoRoster.h"
#include "tools/tavik-refresh/PolaczenieInstalacji.h"
#include "host/api/Q7Runtime.h"
#include "db/Uparametry.h"
#include "db/uPolaczenie.h"
#include "ui/UFrmOpiekun.h"
#include "ui/UUstawienia.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTabWidget>
#include <QTextStream>

using namespace tavik;

namespace {

bool zapisz(QWidget& okno, const QString& plik, QTextStream& out) {
    QApplication::processEvents();
    const bool ok = okno.grab().save(plik);
    out << (ok ? "Zapisano " : "Nie zapisano ") << plik << " (" << okno.width() << "x" << okno.height() << ")"
        << Qt::endl;
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    if (argc != 3) {
        out << "Użycie: ustawienia_zrzuty DEMO_DIR OUT_DIR" << Qt::endl;
        return 2;
    }
    const QString demo = QString::fromLocal8Bit(argv[1]);
    const QString folder = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(folder);
    q7::Formaty() = {QLatin1Char(','), QLatin1Char('-'), QStringLiteral("yyyy-mm-dd"), QStringLiteral("yyyy-mm-dd")};

    const TPodsumowanieDemo roster = WypelnijDemoRoster(demo, QDate::currentDate(), out);
    TPolaczenie polaczenie;
    const TWynikPolaczenia p = PolaczZInstalacja(polaczenie, demo);
    if (!p.Udane) {
        out << p.Blad << Qt::endl;
        return 1;
    }
    if (QScreen* ekran = QGuiApplication::primaryScreen())
        out << "Ekran: " << ekran->availableGeometry().width() << "x" << ekran->availableGeometry().height() << Qt::endl;
    TRaport raport;
    TParametry parametry(polaczenie.BazaGlowna);
    const int rok = roster.Rok ? roster.Rok : QDate::currentDate().addMonths(-1).year();
    TFrmUstawienia okno(polaczenie, parametry, rok, &raport);
    okno.show();
    bool ok = true;
    const char* const pliki[] = {"moje-firmy", "przydzielanie-firm", "parametry-email", "wzory-email", "parametry-rozne"};
    const QStringList nazwy = {QStringLiteral("Moje firmy"), QStringLiteral("Przydzielanie firm"),
                               QStringLiteral("Parametry e-mail"), QStringLiteral("Wzory e-mail"),
                               QStringLiteral("Parametry różne")};
    for (int i = 0; i < okno.Zakladki()->count(); ++i) {
        okno.Zakladki()->setCurrentIndex(i);
        const int n = int(nazwy.indexOf(okno.Zakladki()->tabText(i)));
        ok &= zapisz(okno, folder + "/ustawienia-" + (n >= 0 ? pliki[n] : "zakladka") + ".png", out);
    }
    TFrmOpiekun opiekun(polaczenie, rok, &okno);
    opiekun.show();
    ok &= zapisz(opiekun, folder + "/ustawienia-przydzielanie-opiekuna.png", out);
    return ok ? 0 : 1;
}
