// ustawienia_zrzuty DEMO_DIR OUT_DIR
// Opens the settings window on a demo host installation made by brevik-demo, for the year of
// the demo's refreshed month, and saves every tab and the dialog "Przydzielanie opiekuna" as PNG
// files in OUT_DIR. The demo's roster is filled first when the installation has none yet.
#include "tests/ui/ZrzutyDemo.h"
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

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    zrzuty::TDemo d;
    if (const int blad = zrzuty::Przygotuj(argc, argv, "ustawienia_zrzuty", d, out)) return blad;
    TPolaczenie& polaczenie = d.polaczenie;
    const QString& folder = d.folder;
    const TPodsumowanieDemo& roster = d.roster;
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
        ok &= zrzuty::Zapisz(okno, folder + "/ustawienia-" + (n >= 0 ? pliki[n] : "zakladka") + ".png", out);
    }
    TFrmOpiekun opiekun(polaczenie, rok, &okno);
    opiekun.show();
    ok &= zrzuty::Zapisz(opiekun, folder + "/ustawienia-przydzielanie-opiekuna.png", out);
    return ok ? 0 : 1;
}
