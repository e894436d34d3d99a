// Module instances starting at once on one database served by a Firebird server: of two, one
// upgrades and the other is told that someone else is upgrading and ends its run; first starts
// that meet each other, or an object another user is creating at that moment, go on once it is
// there.
#include "tests/db/SchematTestowy.h"

#include "db/Uparametry.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QUuid>

#include <array>
#include <functional>
#include <memory>
#include <vector>

using namespace schemat_test;

namespace {

constexpr int LimitMs = 120000;  // a safety net against a hung child, not a measurement

struct TSerwer {
    QString serwer, uzytkownik, haslo, katalog;
    void ustaw(fb::Database& baza) const {
        baza.setUser(uzytkownik);
        baza.setPassword(haslo);
    }
};

// Drops the test's database on every way out of the test.
struct TUsuwanieBazy {
    const TSerwer& serwer;
    QString polaczenie;
    ~TUsuwanieBazy() {
        try {
            fb::Database baza;
            serwer.ustaw(baza);
            baza.setName(polaczenie);
            baza.connect();
            baza.drop();
        } catch (const std::exception&) {
        }
    }
};

QCoreApplication& aplikacja() {
    static int argc = 1;
    static char nazwa[] = "schemat_tests";
    static char* argv[] = {nazwa, nullptr};
    static QCoreApplication* app =
        QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    return app ? *app : *QCoreApplication::instance();
}

QString zdekoduj(const QString& tekst) {
    QString wynik;
    for (int i = 0; i < tekst.size(); ++i) {
        if (tekst[i] != QLatin1Char('\\') || i + 1 == tekst.size()) {
            wynik += tekst[i];
            continue;
        }
        const QChar c = tekst[++i];
        wynik += c == QLatin1Char('r') ? QChar('\r') : c == QLatin1Char('n') ? QChar('\n') : c;
    }
    return wynik;
}

struct TWynikProby {
    QStringList linie;
    bool wynik() const { return linie.contains(QStringLiteral("WYNIK 1")); }
    QStringList komunikaty() const {
        QStringList k;
        for (const QString& l : linie)
            if (l.startsWith(QStringLiteral("KOMUNIKAT "))) k << zdekoduj(l.mid(10));
        return k;
    }
};

TEST(SchematWieleProcesow, DwieInstancjeNaRazJednaAktualizujeDrugaDostajeKomunikat) {
    TSerwer serwer{qEnvironmentVariable("TAVIK_TEST_FB_SERVER"),
                   qEnvironmentVariable("TAVIK_TEST_FB_USER", QStringLiteral("SYSDBA")),
                   qEnvironmentVariable("TAVIK_TEST_FB_PASSWORD"),
                   qEnvironmentVariable("TAVIK_TEST_FB_DATA")};
    if (serwer.serwer.isEmpty() || serwer.katalog.isEmpty())
        GTEST_SKIP() << "TAVIK_TEST_FB_SERVER or TAVIK_TEST_FB_DATA not set: the multi-process "
                        "case needs a Firebird server";
    aplikacja();

    const QString plik = QDir(serwer.katalog).filePath(
        QStringLiteral("schemat_%1.fdb").arg(QUuid::createUuid().toString(QUuid::Id128)));
    const QString polaczenie = serwer.serwer + QLatin1Char(':') + plik;
    {
        // The host's database: its lock table and its add-on settings table, no module table.
        fb::Database baza;
        serwer.ustaw(baza);
        baza.create(polaczenie, QStringLiteral("WIN1250"));
        UtworzSemafory(baza);
        tavik::TParametry(baza).CzytajTekst(-1, QStringLiteral("WERSJABAZY"));
        baza.disconnect();
    }
    TUsuwanieBazy usuwanie{serwer, polaczenie};

    // Both start at once; whichever gets the lock stops right after taking it and waits for
    // the test, so the other one is sure to meet the lock.
    std::array<std::unique_ptr<QProcess>, 2> proby;
    std::array<QByteArray, 2> wyjscie;
    QProcessEnvironment srodowisko = QProcessEnvironment::systemEnvironment();
    srodowisko.insert(QStringLiteral("TAVIK_SCHEMAT_PROBE_PAUZA"), QStringLiteral("1"));
    for (auto& p : proby) {
        p = std::make_unique<QProcess>();
        p->setProcessEnvironment(srodowisko);
        p->setProcessChannelMode(QProcess::SeparateChannels);
        p->start(QStringLiteral(SCHEMAT_PROBE), {polaczenie});
    }
    for (auto& p : proby) ASSERT_TRUE(p->waitForStarted(LimitMs)) << s(p->errorString());

    int trzyma = -1, trzymajacych = 0;
    QElapsedTimer zegar;
    zegar.start();
    while (zegar.elapsed() < LimitMs) {
        trzymajacych = 0;
        for (int i = 0; i < 2; ++i) {
            if (proby[i]->state() != QProcess::NotRunning) proby[i]->waitForReadyRead(20);
            wyjscie[i] += proby[i]->readAllStandardOutput();
            if (wyjscie[i].contains("ZABLOKOWANO\n")) {
                trzyma = i;
                ++trzymajacych;
            }
        }
        const bool obaSkonczone = proby[0]->state() == QProcess::NotRunning &&
                                  proby[1]->state() == QProcess::NotRunning;
        if (obaSkonczone || trzymajacych == 2 ||
            (trzyma >= 0 && proby[1 - trzyma]->state() == QProcess::NotRunning))
            break;
    }
    ASSERT_LT(trzymajacych, 2) << "both instances started the upgrade at once";
    ASSERT_GE(trzyma, 0) << "no instance started the upgrade:\n"
                         << wyjscie[0].toStdString() << "\n---\n" << wyjscie[1].toStdString();
    QProcess& zwyciezca = *proby[trzyma];
    QProcess& drugi = *proby[1 - trzyma];
    ASSERT_EQ(drugi.state(), QProcess::NotRunning) << "the second instance did not end";

    // The upgrader goes on now that the other one has ended.
    zwyciezca.write("\n");
    zwyciezca.closeWriteChannel();
    ASSERT_TRUE(zwyciezca.waitForFinished(LimitMs));
    wyjscie[trzyma] += zwyciezca.readAllStandardOutput();
    wyjscie[1 - trzyma] += drugi.readAllStandardOutput();

    const auto linie = [](const QByteArray& b) {
        return TWynikProby{QString::fromUtf8(b).split(QLatin1Char('\n'), Qt::SkipEmptyParts)};
    };
    const TWynikProby wygrany = linie(wyjscie[trzyma]);
    const TWynikProby przegrany = linie(wyjscie[1 - trzyma]);
    SCOPED_TRACE("upgrader:\n" + s(wygrany.linie) + "\nother:\n" + s(przegrany.linie) +
                 "\nstderr:\n" + zwyciezca.readAllStandardError().toStdString() + "\n---\n" +
                 drugi.readAllStandardError().toStdString());
    EXPECT_EQ(zwyciezca.exitCode(), 0);
    EXPECT_EQ(drugi.exitCode(), 0);
    EXPECT_TRUE(wygrany.wynik());
    EXPECT_TRUE(wygrany.komunikaty().isEmpty());
    EXPECT_TRUE(wygrany.linie.contains(QStringLiteral("WERSJA 15")));
    EXPECT_FALSE(przegrany.wynik());
    EXPECT_FALSE(przegrany.linie.contains(QStringLiteral("ZABLOKOWANO")));
    EXPECT_EQ(s(przegrany.komunikaty()),
              "Nastąpiła próba aktualizacji bazy danych wtyczki \"Tavik\". Niestety ktoś inny w "
              "tej chwili aktualizuje tabelę danych tej wtyczki. Proszę chwilę poczekać i "
              "ponownie spróbować uruchomić wtyczkę");

    // The schema is that of one run; the version is stored once.
    fb::Database baza;
    serwer.ustaw(baza);
    baza.setName(polaczenie);
    baza.connect();
    EXPECT_EQ(OpisSchematu(baza), OczekiwanyOpis());
    EXPECT_EQ(fb::scalar(baza, "select count(*) from WTY_PARAMETRY where KLUCZ = 'WERSJABAZY'")
                  .toInt(),
              1);
    EXPECT_EQ(s(tavik::TParametry(baza).CzytajTekst(-1, "WERSJABAZY")), "15");
    EXPECT_EQ(LiczbaWierszy(baza, "P7341_ZLD_UZYTKOWNICY"), 0);
    baza.disconnect();
}

const char* const KomunikatBlokady =
    "Nastąpiła próba aktualizacji bazy danych wtyczki \"Tavik\". Niestety ktoś inny w tej chwili "
    "aktualizuje tabelę danych tej wtyczki. Proszę chwilę poczekać i ponownie spróbować "
    "uruchomić wtyczkę";

// Several instances of the module (schema probes) on one database, their output gathered while
// they run.
class TInstancje {
public:
    TInstancje(int ile, const QString& polaczenie, const QProcessEnvironment& srodowisko)
        : wyjscie_(ile) {
        for (int i = 0; i < ile; ++i) {
            auto p = std::make_unique<QProcess>();
            p->setProcessEnvironment(srodowisko);
            p->setProcessChannelMode(QProcess::SeparateChannels);
            p->start(QStringLiteral(SCHEMAT_PROBE), {polaczenie});
            proby_.push_back(std::move(p));
        }
    }
    ~TInstancje() {
        for (auto& p : proby_) {
            if (p->state() == QProcess::NotRunning) continue;
            p->kill();
            p->waitForFinished();
        }
    }
    int ile() const { return int(proby_.size()); }
    bool wystartowaly() {
        for (auto& p : proby_)
            if (!p->waitForStarted(LimitMs)) return false;
        return true;
    }
    // Gathers output until every instance has printed a line starting with `poczatek` and
    // holding `zawiera`, or has ended. False when the safety limit runs out first.
    bool czekajNa(const QByteArray& poczatek, const QByteArray& zawiera = {}) {
        QElapsedTimer zegar;
        zegar.start();
        while (zegar.elapsed() < LimitMs) {
            bool wszystkie = true;
            for (int i = 0; i < ile(); ++i) {
                QProcess& p = *proby_[size_t(i)];
                if (p.state() != QProcess::NotRunning) p.waitForReadyRead(20);
                wyjscie_[size_t(i)] += p.readAllStandardOutput();
                wszystkie = wszystkie && (p.state() == QProcess::NotRunning || ma(i, poczatek, zawiera));
            }
            if (wszystkie) return true;
        }
        return false;
    }
    bool ma(int i, const QByteArray& poczatek, const QByteArray& zawiera) const {
        for (const QByteArray& l : wyjscie_[size_t(i)].split('\n'))
            if (l.startsWith(poczatek) && l.contains(zawiera)) return true;
        return false;
    }
    void napiszDoWszystkich(const QByteArray& tekst) {
        for (auto& p : proby_) {
            p->write(tekst);
            p->closeWriteChannel();
        }
    }
    bool zakoncz() {
        for (int i = 0; i < ile(); ++i) {
            QProcess& p = *proby_[size_t(i)];
            if (p.state() != QProcess::NotRunning && !p.waitForFinished(LimitMs)) return false;
            wyjscie_[size_t(i)] += p.readAllStandardOutput();
            bledy_ += p.readAllStandardError();
        }
        return true;
    }
    int kod(int i) const {
        const QProcess& p = *proby_[size_t(i)];
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    TWynikProby wynik(int i) const {
        return TWynikProby{QString::fromUtf8(wyjscie_[size_t(i)]).split(QLatin1Char('\n'), Qt::SkipEmptyParts)};
    }
    std::string opis() const {
        std::string o;
        for (int i = 0; i < ile(); ++i) o += "--- instance " + std::to_string(i) + ":\n" + wyjscie_[size_t(i)].toStdString();
        return o + "--- stderr:\n" + bledy_.toStdString();
    }

private:
    std::vector<std::unique_ptr<QProcess>> proby_;
    std::vector<QByteArray> wyjscie_;
    QByteArray bledy_;
};

// First starts meeting each other or another user's create: every instance starts (or is told
// that another one is upgrading), none fails on an object that was made meanwhile, and the
// schema is that of one clean run.
struct PrzypadekWyscigu {
    const char* opis;
    // The schema before: -1 only the host's lock table (no settings table yet), 0 the settings
    // table as well, otherwise the module's schema at that version.
    int wersja;
    // What another user has created and not committed yet when the instances start; without it
    // the instances are let go at one moment.
    std::function<void(fb::Database&)> wTrakcie;
    // The object the instances wait for, as their log names it.
    const char* obiekt;
    int instancje;
};

TEST(SchematWieleProcesow, PierwszeUruchomieniaNaRazIObiektTworzonyPrzezInnegoUzytkownika) {
    TSerwer serwer{qEnvironmentVariable("TAVIK_TEST_FB_SERVER"),
                   qEnvironmentVariable("TAVIK_TEST_FB_USER", QStringLiteral("SYSDBA")),
                   qEnvironmentVariable("TAVIK_TEST_FB_PASSWORD"),
                   qEnvironmentVariable("TAVIK_TEST_FB_DATA")};
    if (serwer.serwer.isEmpty() || serwer.katalog.isEmpty())
        GTEST_SKIP() << "TAVIK_TEST_FB_SERVER or TAVIK_TEST_FB_DATA not set: the multi-process "
                        "case needs a Firebird server";
    aplikacja();

    const PrzypadekWyscigu przypadki[] = {
        {"three first starts at one moment", -1, {}, nullptr, 3},
        {"the settings table being created by another user, three instances", -1,
         [](fb::Database& b) {
             b.execute(QStringLiteral(
                 "Create table WTY_PARAMETRY ( id int not null primary key, WLASCICIEL varchar(20) "
                 "not null, FIRMA int not null, KLUCZ varchar(100)  not null, WARTOSC blob )"));
             b.execute(QStringLiteral("CREATE GENERATOR WTY_PARAMETRY_GEN"));
         },
         "WTY_PARAMETRY", 3},
        {"the roster table and its generator being created", 0,
         [](fb::Database& b) { UtworzTabele(b, QStringLiteral("P7341_ZLD_FIRMY"), 1, false); },
         "P7341_ZLD_FIRMY", 1},
        {"an index being created", 11,
         [](fb::Database& b) {
             b.execute(QStringLiteral("CREATE DESCENDING INDEX P7341_ZLD_DANE_IDX1 ON P7341_ZLD_DANE "
                                      "(IDFIRMY, IDUDZIALOWCA, ROK, MIESIAC)"));
         },
         "P7341_ZLD_DANE_IDX1", 1},
        {"a column being added", 14,
         [](fb::Database& b) { b.execute(QStringLiteral("ALTER TABLE P7341_ZLD_FIRMY ADD TERMIN_WYN int")); },
         "TERMIN_WYN", 1},
    };
    for (const PrzypadekWyscigu& c : przypadki) {
        SCOPED_TRACE(c.opis);
        const QString plik = QDir(serwer.katalog).filePath(
            QStringLiteral("wyscig_%1.fdb").arg(QUuid::createUuid().toString(QUuid::Id128)));
        const QString polaczenie = serwer.serwer + QLatin1Char(':') + plik;
        {
            fb::Database baza;
            serwer.ustaw(baza);
            baza.create(polaczenie, QStringLiteral("WIN1250"));
            UtworzSemafory(baza);
            if (c.wersja >= 0) tavik::TParametry(baza).CzytajTekst(-1, QStringLiteral("WERSJABAZY"));
            if (c.wersja > 0) ZbudujWersje(baza, c.wersja);
            baza.disconnect();
        }
        TUsuwanieBazy usuwanie{serwer, polaczenie};

        fb::Database inny;  // the other user
        serwer.ustaw(inny);
        inny.setName(polaczenie);
        inny.connect();
        if (c.wTrakcie) c.wTrakcie(inny);

        QProcessEnvironment srodowisko = QProcessEnvironment::systemEnvironment();
        if (!c.wTrakcie) srodowisko.insert(QStringLiteral("TAVIK_SCHEMAT_PROBE_START"), QStringLiteral("1"));
        TInstancje instancje(c.instancje, polaczenie, srodowisko);
        ASSERT_TRUE(instancje.wystartowaly());
        if (c.wTrakcie) {
            // The other user commits only once every instance has met the object it is making.
            ASSERT_TRUE(instancje.czekajNa("LOG ", c.obiekt)) << instancje.opis();
            inny.commitRetaining();
        } else {
            ASSERT_TRUE(instancje.czekajNa("POLACZONO")) << instancje.opis();
            instancje.napiszDoWszystkich("\n");
        }
        ASSERT_TRUE(instancje.zakoncz()) << instancje.opis();
        inny.disconnect();

        SCOPED_TRACE(instancje.opis());
        int uruchomione = 0, nieudane = 0;
        for (int i = 0; i < instancje.ile(); ++i) {
            const TWynikProby w = instancje.wynik(i);
            if (instancje.kod(i) != 0) ++nieudane;
            EXPECT_EQ(instancje.kod(i), 0) << "instance " << i;
            if (c.wTrakcie) {
                EXPECT_TRUE(instancje.ma(i, "LOG ", c.obiekt)) << "instance " << i;
            }
            if (w.wynik()) {
                ++uruchomione;
                EXPECT_TRUE(w.komunikaty().isEmpty()) << "instance " << i;
                EXPECT_TRUE(w.linie.contains(QStringLiteral("WERSJA 15"))) << "instance " << i;
            } else {
                EXPECT_EQ(s(w.komunikaty()), KomunikatBlokady) << "instance " << i;
            }
        }
        EXPECT_GE(uruchomione, 1);
        if (nieudane > 0) continue;  // the schema is only worth comparing after runs that ended

        fb::Database baza;
        serwer.ustaw(baza);
        baza.setName(polaczenie);
        baza.connect();
        EXPECT_EQ(OpisSchematu(baza), OczekiwanyOpis());
        EXPECT_EQ(fb::scalar(baza, "select count(*) from WTY_PARAMETRY where KLUCZ = 'WERSJABAZY'").toInt(), 1);
        EXPECT_EQ(s(tavik::TParametry(baza).CzytajTekst(-1, "WERSJABAZY")), "15");
        baza.disconnect();
    }
}

}  // namespace
