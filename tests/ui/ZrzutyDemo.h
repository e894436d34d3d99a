// What the screenshot tools (edycja_zrzuty, ustawienia_zrzuty, edycjafirm_zrzuty) share: the
// command line "PROGRAM DEMO_DIR OUT_DIR", the module's formats, the demo's roster filled when the
// installation has none yet, the connection to it, and saving a window or picture as PNG.
#pragma once

#include "db/uPolaczenie.h"
#include "hostapi/Q7Runtime.h"
#include "tools/tavik-refresh/DemoRoster.h"
#include "tools/tavik-refresh/PolaczenieInstalacji.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTextStream>
#include <QWidget>

namespace zrzuty {

struct TDemo {
    QString demo;    // DEMO_DIR
    QString folder;  // OUT_DIR
    tavik::TPodsumowanieDemo roster;
    tavik::TPolaczenie polaczenie;
    // The year and month of the demo's refreshed month (the previous month when none was).
    int Rok() const { return roster.Rok ? roster.Rok : QDate::currentDate().addMonths(-1).year(); }
    int Miesiac() const { return roster.Miesiac ? roster.Miesiac : QDate::currentDate().addMonths(-1).month(); }
};

// Reads the command line and connects; 0 when the tool may go on, else its exit status (the
// reason printed).
inline int Przygotuj(int argc, char** argv, const char* program, TDemo& d, QTextStream& out) {
    if (argc != 3) {
        out << "Użycie: " << program << " DEMO_DIR OUT_DIR" << Qt::endl;
        return 2;
    }
    d.demo = QString::fromLocal8Bit(argv[1]);
    d.folder = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(d.folder);
    q7::Formaty() = {QLatin1Char(','), QLatin1Char('-'), QStringLiteral("yyyy-mm-dd"), QStringLiteral("yyyy-mm-dd")};
    d.roster = tavik::WypelnijDemoRoster(d.demo, QDate::currentDate(), out);
    const tavik::TWynikPolaczenia p = tavik::PolaczZInstalacja(d.polaczenie, d.demo);
    if (!p.Udane) {
        out << p.Blad << Qt::endl;
        return 1;
    }
    return 0;
}

inline bool Zapisz(const QPixmap& obraz, const QString& plik, QTextStream& out) {
    const bool ok = obraz.save(plik);
    out << (ok ? "Zapisano " : "Nie zapisano ") << plik << " (" << obraz.width() << "x" << obraz.height() << ")"
        << Qt::endl;
    return ok;
}

inline bool Zapisz(QWidget& okno, const QString& plik, QTextStream& out) {
    QApplication::processEvents();
    return Zapisz(okno.grab(), plik, out);
}

}  // namespace zrzuty
