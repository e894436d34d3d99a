// przypomnienia_zrzuty DEMO_DIR OUT_DIR
// The board of a demo host installation made by brevik-demo with the marks of the reminders of
// missing documents: the first row's month reminded (its document status in bold italics), the
// second row's company excluded for the year (its name in italics). Writes both facts into the
// demo's settings store and saves the main window as tablica-przypomnienia.png in OUT_DIR.
#include "tests/ui/ZrzutyDemo.h"
#include "db/Uparametry.h"
#include "db/uPolaczenie.h"
#include "ledger/UPrzypomnienia.h"
#include "platform/widgets/TSiatka.h"
#include "tools/tavik-refresh/PolaczenieInstalacji.h"
#include "ui/UMainWindowFrm.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTextStream>

using namespace tavik;

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    zrzuty::TDemo d;
    if (const int blad = zrzuty::Przygotuj(argc, argv, "przypomnienia_zrzuty", d, out)) return blad;
    TPolaczenie polaczenie;
    if (!KonfigurujInstalacje(polaczenie, d.demo).Udane) return 1;
    TMainWindowFrm okno(polaczenie, nullptr);
    okno.resize(1400, 520);
    okno.show();
    QElapsedTimer t;
    t.start();
    while (!okno.Polaczono() && okno.isVisible() && t.elapsed() < 30000) QApplication::processEvents();
    if (!okno.Polaczono() || okno.Siatka()->IleWierszy() < 2) {
        out << "Tablica demo nie ma dwóch wierszy." << Qt::endl;
        return 1;
    }
    TSiatka& s = *okno.Siatka();
    TParametry parametry(d.polaczenie.BazaGlowna);
    TPrzypomnienia p(d.polaczenie, parametry);
    const int rok = s.Wartosc(0, QStringLiteral("ROK")).toInt(), miesiac = s.Wartosc(0, QStringLiteral("MIESIAC")).toInt();
    p.ZapiszWyslanie(s.Wartosc(0, QStringLiteral("IDFIRMY")).toInt(), s.Wartosc(0, QStringLiteral("IDUDZIALOWCA")).toInt(),
                     rok, miesiac, QDateTime::currentDateTime());
    p.UstawWylaczenie(s.Wartosc(1, QStringLiteral("IDFIRMY")).toInt(), s.Wartosc(1, QStringLiteral("IDUDZIALOWCA")).toInt(),
                      rok, true);
    okno.OtworzTablice();
    s.PrzejdzDoWiersza(2);
    QApplication::processEvents();
    const bool ok = zrzuty::Zapisz(okno, d.folder + QStringLiteral("/tablica-przypomnienia.png"), out);
    okno.close();
    return ok ? 0 : 1;
}
