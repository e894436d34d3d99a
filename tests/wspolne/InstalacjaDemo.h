// A host installation made by the demo generator for the tests of the batch tool and the demo
// roster: embedded database files in a temporary folder, or databases on the private test
// server; the day of the data is pinned.
#pragma once

#include "hostsim/demo/Instalacja.h"
#include "hostsim/schema/SchematHosta.h"
#include "platform/fb/fb.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <optional>

namespace ledgertest {

inline const QDate DzienDemo(2025, 3, 15);

struct Serwer {
    QString adres, uzytkownik, haslo, dane;
    static std::optional<Serwer> zeSrodowiska() {
        const QString adres = qEnvironmentVariable("TAVIK_TEST_FB_SERVER");
        if (adres.isEmpty()) return std::nullopt;
        return Serwer{adres, qEnvironmentVariable("TAVIK_TEST_FB_USER"), qEnvironmentVariable("TAVIK_TEST_FB_PASSWORD"),
                      qEnvironmentVariable("TAVIK_TEST_FB_DATA", QDir::tempPath())};
    }
};

class InstalacjaDemo {
public:
    explicit InstalacjaDemo(int liczbaFirm, const std::optional<Serwer>& serwer = std::nullopt)
        : katalog_(serwer ? serwer->dane + QStringLiteral("/ledger-XXXXXX") : QDir::tempPath() + QStringLiteral("/ledger-XXXXXX")),
          serwer_(serwer) {
        EXPECT_TRUE(katalog_.isValid());
        QDir().mkpath(katalog_.path() + QStringLiteral("/bin"));  // no host program to copy
        demo::OpcjeInstalacji o;
        o.folder = folder();
        o.liczbaFirm = liczbaFirm;
        o.folderProgramow = katalog_.path() + QStringLiteral("/bin");
        o.dzis = DzienDemo;
        if (serwer) {
            o.serwer = serwer->adres;
            o.uzytkownik = serwer->uzytkownik;
            o.haslo = serwer->haslo;
        }
        QString dziennik;
        QTextStream out(&dziennik);
        demo::utworzInstalacje(o, out);
    }

    QString folder() const { return katalog_.path() + QStringLiteral("/host"); }
    QString plikBazy(const QString& nazwa) const { return folder() + QStringLiteral("/dane/") + nazwa; }
    QString plikBazyFirmy(int numer) const { return plikBazy(schemat::nazwaPlikuBazyFirmy(numer)); }

    // A connection of the test to the main database (after the tool has finished with it).
    std::unique_ptr<fb::Database> glowna() const {
        auto b = std::make_unique<fb::Database>();
        const QString plik = plikBazy(QLatin1String(schemat::kPlikBazyGlownej));
        b->setName(serwer_ ? serwer_->adres + QLatin1Char(':') + plik : plik);
        if (serwer_) {
            b->setUser(serwer_->uzytkownik);
            b->setPassword(serwer_->haslo);
        }
        b->connect();
        return b;
    }

    struct Wynik {
        int kod = -1;
        QString wyjscie, bledy;
    };
    // Runs tavik-refresh with the arguments; waits for it.
    static Wynik uruchom(const QStringList& argumenty) {
        QProcess p;
        p.start(QStringLiteral(TAVIK_REFRESH_EXE), argumenty);
        Wynik w;
        if (!p.waitForFinished(240000)) {
            p.kill();
            p.waitForFinished();
            return w;
        }
        w.kod = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
        w.wyjscie = QString::fromUtf8(p.readAllStandardOutput());
        w.bledy = QString::fromUtf8(p.readAllStandardError());
        return w;
    }

private:
    QTemporaryDir katalog_;
    std::optional<Serwer> serwer_;
};

}  // namespace ledgertest
