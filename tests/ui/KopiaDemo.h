// A demo installation made once per test program (making one takes seconds), with the module's
// roster filled and a month refreshed, and a fresh copy of its databases and settings for every
// test that changes them.
#pragma once

#include "hostsim/demo/Instalacja.h"
#include "tools/tavik-refresh/DemoRoster.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <map>
#include <memory>

namespace uitest {

// The demos of one program by number of companies, each made on first use.
inline QString WzorDemo(int liczbaFirm, const QDate& dzien) {
    struct Wzor {
        QTemporaryDir katalog;
        QString folder() const { return katalog.path() + QStringLiteral("/host"); }
    };
    static std::map<int, std::unique_ptr<Wzor>> wzory;
    auto& w = wzory[liczbaFirm];
    if (!w) {
        w = std::make_unique<Wzor>();
        QDir().mkpath(w->katalog.path() + QStringLiteral("/bin"));
        demo::OpcjeInstalacji o;
        o.folder = w->folder();
        o.liczbaFirm = liczbaFirm;
        o.folderProgramow = w->katalog.path() + QStringLiteral("/bin");
        o.dzis = dzien;
        QString dziennik;
        QTextStream out(&dziennik);
        demo::utworzInstalacje(o, out);
        tavik::WypelnijDemoRoster(o.folder, o.dzis, out);
    }
    return w->folder();
}

// Copies the demo's databases, config.xml and the module's deployment settings into `host`
// (a folder path ending in '/').
inline void KopiujDemo(const QString& wzor, const QString& host) {
    QDir().mkpath(host + QStringLiteral("dane"));
    QDir().mkpath(host + QStringLiteral("Moduly/P7341"));
    for (const QString& plik : QDir(wzor + QStringLiteral("/dane")).entryList(QDir::Files))
        QFile::copy(wzor + QStringLiteral("/dane/") + plik, host + QStringLiteral("dane/") + plik);
    QFile::copy(wzor + QStringLiteral("/config.xml"), host + QStringLiteral("config.xml"));
    QFile::copy(wzor + QStringLiteral("/Moduly/P7341/P7341.ini"), host + QStringLiteral("Moduly/P7341/P7341.ini"));
}

}  // namespace uitest
