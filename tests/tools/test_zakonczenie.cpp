// Our programs ended from outside, each started as its own process on an embedded demo
// installation and sent SIGTERM, SIGINT or SIGHUP at a busy moment (a refresh, the editor open,
// the schema step, the databases being made), or left without its X display. Every case checks
// the outcome: the program ends within 5 s with the status of the signal, no process of the
// installation is left, a second embedded program opens the same databases at once, no named
// lock stays taken and the month's rows are whole.
#include "tools/tavik-refresh/DemoRoster.h"
#include "tests/wspolne/DemoTest.h"
#include "tests/wspolne/InstalacjaDemo.h"
#include "hostsim/schema/SchematHosta.h"
#include "platform/fb/write_guard.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <chrono>
#include <csignal>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Every case: the program has ended at the latest this long after the signal.
constexpr int LimitZakonczeniaMs = 5000;

bool czekaj(const std::function<bool()>& warunek, std::chrono::milliseconds limit) {
    QElapsedTimer t;
    t.start();
    while (!warunek()) {
        if (t.elapsed() > limit.count()) return false;
        QThread::msleep(10);
    }
    return true;
}

// Processes whose command line names `folder` (the programs of an installation run from it).
QStringList procesyInstalacji(const QString& folder) {
    QStringList wynik;
    const QByteArray szukany = folder.toUtf8();
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool liczba = false;
        pid.toLongLong(&liczba);
        if (!liczba) continue;
        QFile f(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QByteArray cmd = f.readAll();
        if (cmd.contains(szukany)) wynik << pid + QLatin1Char(' ') + QString::fromUtf8(cmd).replace(QChar(0), QChar(' '));
    }
    return wynik;
}

// Database files a process has open.
QStringList otwarteBazy(qint64 pid) {
    QStringList wynik;
    for (const QFileInfo& fd : QDir(QStringLiteral("/proc/%1/fd").arg(pid)).entryInfoList(QDir::System | QDir::Files))
        if (const QString cel = fd.symLinkTarget(); cel.endsWith(QStringLiteral(".FDB"), Qt::CaseInsensitive))
            wynik << QFileInfo(cel).fileName();
    return wynik;
}

// A child program; whatever is left of it is killed at the end of the test.
class Program {
public:
    Program(const QString& exe, const QStringList& argumenty, const QProcessEnvironment& srodowisko =
                                                                   QProcessEnvironment::systemEnvironment()) {
        p_.setProcessEnvironment(srodowisko);
        p_.start(exe, argumenty);
        EXPECT_TRUE(p_.waitForStarted(10000)) << exe.toStdString();
    }
    ~Program() {
        if (p_.state() != QProcess::NotRunning) {
            p_.kill();
            p_.waitForFinished();
        }
    }
    qint64 pid() const { return p_.processId(); }
    void wyslij(int sygnal) { ASSERT_EQ(::kill(pid_t(p_.processId()), sygnal), 0); }
    // Sends the signal with the program frozen (SIGSTOP ... SIGCONT): it meets the signal exactly
    // where it was stopped, not a little later.
    void wyslijZatrzymanemu(int sygnal) {
        wyslij(SIGSTOP);
        wyslij(sygnal);
        wyslij(SIGCONT);
    }
    // Reads standard output until `tekst` appears (or the program ends).
    bool czekajNaWyjscie(const QString& tekst, int limitMs = 120000) {
        QElapsedTimer t;
        t.start();
        while (!wyjscie_.contains(tekst)) {
            if (p_.state() == QProcess::NotRunning || t.elapsed() > limitMs) return false;
            p_.waitForReadyRead(50);
            wyjscie_ += QString::fromUtf8(p_.readAllStandardOutput());
        }
        return true;
    }
    // True when the program has ended within the limit.
    bool zakonczonyW(int limitMs) {
        if (p_.state() != QProcess::NotRunning && !p_.waitForFinished(limitMs)) return false;
        wyjscie_ += QString::fromUtf8(p_.readAllStandardOutput());
        bledy_ = QString::fromUtf8(p_.readAllStandardError());
        return true;
    }
    int kod() const { return p_.exitStatus() == QProcess::NormalExit ? p_.exitCode() : -1; }
    const QString& wyjscie() const { return wyjscie_; }
    const QString& bledy() const { return bledy_; }
    QString ostatniaLiniaBledow() const { return bledy_.trimmed().split(QLatin1Char('\n')).last(); }

private:
    QProcess p_;
    QString wyjscie_, bledy_;
};

QString opis(const Program& p) {
    return QStringLiteral("kod %1\n--- wyjście:\n%2\n--- błędy:\n%3").arg(p.kod()).arg(p.wyjscie().right(1500), p.bledy());
}

// What every case checks once the program has been sent its signal.
void sprawdzZakonczenie(Program& p, const QString& folder, const QList<int>& kody) {
    ASSERT_TRUE(p.zakonczonyW(LimitZakonczeniaMs)) << "program nie zakończył się w ciągu 5 s";
    EXPECT_TRUE(kody.contains(p.kod())) << opis(p).toStdString();
    EXPECT_TRUE(czekaj([&] { return procesyInstalacji(folder).isEmpty(); }, 2s))
        << procesyInstalacji(folder).join('\n').toStdString();
}

int liczba(fb::Database& b, const QString& sql, const demotest::Parametry& p = {}) {
    return int(fb::scalar(b, sql, p).toInt());
}

// Month rows: every company and shareholder at most once.
int powtorzoneWiersze(fb::Database& b, int rok, int miesiac) {
    return liczba(b,
                  QStringLiteral("select count(*) from (select IDFIRMY, IDUDZIALOWCA from P7341_ZLD_DANE where ROK = :R "
                                 "and MIESIAC = :M group by IDFIRMY, IDUDZIALOWCA having count(*) > 1)"),
                  {{QStringLiteral("R"), rok}, {QStringLiteral("M"), miesiac}});
}

int wierszeMiesiaca(fb::Database& b, int rok, int miesiac) {
    return liczba(b, QStringLiteral("select count(*) from P7341_ZLD_DANE where ROK = :R and MIESIAC = :M"),
                  {{QStringLiteral("R"), rok}, {QStringLiteral("M"), miesiac}});
}

void ustawWersjeSchematu(fb::Database& b, const QString& wersja) {
    fb::WriteGuard zapis(b);
    fb::exec(b, QStringLiteral("update WTY_PARAMETRY set WARTOSC = :W where WLASCICIEL = 'P7341' and KLUCZ = 'WERSJABAZY'"),
             {{QStringLiteral("W"), fb::Value::blob(wersja.toUtf8())}});
    zapis.commit();
}

QString wersjaSchematu(fb::Database& b) {
    return fb::scalar(b, QStringLiteral("select WARTOSC from WTY_PARAMETRY where WLASCICIEL = 'P7341' and KLUCZ = 'WERSJABAZY'"))
        .toString()
        .trimmed();
}

QStringList argumentyOdswiezania(const QString& folder, int rok, int miesiac) {
    return {folder, QStringLiteral("--year"), QString::number(rok), QStringLiteral("--month"), QString::number(miesiac)};
}

// --- tavik-refresh ---------------------------------------------------------------------------

struct PrzypadekWsadu {
    const char* nazwa;
    int sygnal;
    int kod;
    int miesiac;       // of 2025
    bool wSchemacie;   // stopped in the schema step instead of the refresh
};

class WsadPrzerwany : public ::testing::TestWithParam<PrzypadekWsadu> {
protected:
    static void SetUpTestSuite() {
        inst_ = new ledgertest::InstalacjaDemo(12);
        QString dziennik;
        QTextStream out(&dziennik);
        rosterWierszy_ = tavik::WypelnijDemoRoster(inst_->folder(), ledgertest::DzienDemo, out).WierszeMiesiaca;
    }
    static void TearDownTestSuite() {
        delete inst_;
        inst_ = nullptr;
    }
    static inline ledgertest::InstalacjaDemo* inst_ = nullptr;
    static inline int rosterWierszy_ = 0;
};

TEST_P(WsadPrzerwany, KonczySieMiedzyWierszamiZKodemSygnaluIOstatniaLinia) {
    const PrzypadekWsadu c = GetParam();
    const QString folder = inst_->folder();
    if (c.wSchemacie) ustawWersjeSchematu(*inst_->glowna(), QStringLiteral("0"));

    {
        // Without reuse every row opens its company database anew: a refresh long enough to be
        // caught in the middle.
        Program p(QStringLiteral(TAVIK_REFRESH_EXE), argumentyOdswiezania(folder, 2025, c.miesiac) << QStringLiteral("--no-reuse"));
        ASSERT_TRUE(p.czekajNaWyjscie(c.wSchemacie ? QStringLiteral("Aktualizacja bazy danych") : QStringLiteral("Aktualizowanie danych")))
            << opis(p).toStdString();
        p.wyslijZatrzymanemu(c.sygnal);
        sprawdzZakonczenie(p, folder, {c.kod});
        EXPECT_FALSE(p.wyjscie().contains(QStringLiteral("Zakończono:"))) << "przerwany wsad nie kończy się podsumowaniem";
        const QString ostatnia = p.ostatniaLiniaBledow();
        const QString nazwa = QString::fromLatin1(c.nazwa).section(QLatin1Char(' '), 0, 0);
        EXPECT_TRUE(ostatnia.startsWith(QStringLiteral("Przerwano (%1)").arg(nazwa))) << ostatnia.toStdString();
        if (c.wSchemacie) {
            EXPECT_FALSE(p.wyjscie().contains(QStringLiteral("Odświeżanie miesiąca"))) << opis(p).toStdString();
            EXPECT_TRUE(ostatnia.contains(QStringLiteral("podczas przygotowania tabel modułu"))) << ostatnia.toStdString();
        } else {
            const QRegularExpression wiersz(QStringLiteral("po wierszu (\\d+) z (\\d+)"));
            const auto m = wiersz.match(ostatnia);
            ASSERT_TRUE(m.hasMatch()) << ostatnia.toStdString();
            const int zapisane = m.captured(1).toInt();
            EXPECT_LT(zapisane, m.captured(2).toInt()) << "zatrzymany w trakcie, nie po ostatnim wierszu";
            auto b = inst_->glowna();
            // No row twice, none beyond the one it names.
            EXPECT_EQ(powtorzoneWiersze(*b, 2025, c.miesiac), 0);
            EXPECT_LE(wierszeMiesiaca(*b, 2025, c.miesiac), zapisane);
            EXPECT_EQ(liczba(*b, QStringLiteral("select count(*) from SEMAFORY")), 0);
        }
    }

    // A second embedded program opens the same databases at once and finishes the month.
    const auto w = ledgertest::InstalacjaDemo::uruchom(argumentyOdswiezania(folder, 2025, c.miesiac));
    ASSERT_EQ(w.kod, 0) << w.bledy.toStdString() << w.wyjscie.toStdString();
    auto b = inst_->glowna();
    EXPECT_EQ(wierszeMiesiaca(*b, 2025, c.miesiac), rosterWierszy_);
    EXPECT_EQ(powtorzoneWiersze(*b, 2025, c.miesiac), 0);
    EXPECT_EQ(wersjaSchematu(*b), QStringLiteral("15"));
}

INSTANTIATE_TEST_SUITE_P(
    Sygnaly, WsadPrzerwany,
    ::testing::Values(PrzypadekWsadu{"SIGTERM podczas odświeżania", SIGTERM, 143, 1, false},
                      PrzypadekWsadu{"SIGINT podczas odświeżania", SIGINT, 130, 4, false},
                      PrzypadekWsadu{"SIGHUP podczas odświeżania", SIGHUP, 129, 5, false},
                      PrzypadekWsadu{"SIGTERM w kroku schematu", SIGTERM, 143, 6, true}),
    [](const auto& info) {
        return std::string(info.param.wSchemacie ? "Schemat_" : "Odswiezanie_") +
               QString::fromLatin1(info.param.nazwa).section(' ', 0, 0).toStdString();
    });

// --- brevik-demo -----------------------------------------------------------------------------

TEST(DemoPrzerwane, BazySaCaleAOstatniaLiniaMowiGdzieStanelo) {
    QTemporaryDir katalog;
    ASSERT_TRUE(katalog.isValid());
    const QString folder = katalog.path() + QStringLiteral("/host");
    const QString dane = folder + QStringLiteral("/dane");
    Program p(QStringLiteral(BREVIK_DEMO_EXE), {QStringLiteral("create"), folder, QStringLiteral("--companies"),
                                                QStringLiteral("40"), QStringLiteral("--today"), QStringLiteral("2025-03-15")});
    // While the company databases are being made.
    ASSERT_TRUE(czekaj([&] { return QFileInfo::exists(dane + QLatin1Char('/') + schemat::nazwaPlikuBazyFirmy(2)); }, 120s));
    p.wyslijZatrzymanemu(SIGTERM);
    sprawdzZakonczenie(p, folder, {143});
    const QString ostatnia = p.ostatniaLiniaBledow();
    const QRegularExpression gdzie(QStringLiteral("^Przerwano \\(SIGTERM\\) przed bazą firmy nr (\\d+) z 40"));
    const auto m = gdzie.match(ostatnia);
    ASSERT_TRUE(m.hasMatch()) << ostatnia.toStdString();
    EXPECT_TRUE(ostatnia.contains(QStringLiteral("jest niekompletna; usuń folder"))) << ostatnia.toStdString();

    // Exactly the databases before the one it names exist, and each opens at once, whole.
    const int nastepna = m.captured(1).toInt();
    EXPECT_FALSE(QFileInfo::exists(dane + QLatin1Char('/') + schemat::nazwaPlikuBazyFirmy(nastepna)));
    for (int n = 1; n < nastepna; ++n) {
        auto b = demotest::otworz(dane + QLatin1Char('/') + schemat::nazwaPlikuBazyFirmy(n));
        EXPECT_GT(liczba(*b, QStringLiteral("select count(*) from rdb$relations where rdb$system_flag = 0")), 0) << n;
    }
    auto glowna = demotest::otworz(dane + QLatin1Char('/') + QLatin1String(schemat::kPlikBazyGlownej));
    EXPECT_GT(liczba(*glowna, QStringLiteral("select count(*) from AD_FIRMS")), 0);
}

// --- brevik-host with the module, under Xvfb -------------------------------------------------

// A private X server on a free display; gone with the object (or before, when a case ends it).
class SerwerX {
public:
    SerwerX() {
        for (int n = 3170; n <= 3179; ++n) {
            if (QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)) ||
                QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
                continue;
            p_.start(QStringLiteral("Xvfb"), {QStringLiteral(":%1").arg(n), QStringLiteral("-screen"), QStringLiteral("0"),
                                              QStringLiteral("1600x1000x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
            if (!p_.waitForStarted(5000)) continue;
            // Ours once its lock file names it (another test may have taken the number just now).
            const auto nasz = [&] {
                QFile blokada(QStringLiteral("/tmp/.X%1-lock").arg(n));
                return blokada.open(QIODevice::ReadOnly) && blokada.readAll().trimmed().toLongLong() == p_.processId() &&
                       QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n));
            };
            if (czekaj([&] { return nasz() || p_.state() == QProcess::NotRunning; }, 10s) && p_.state() == QProcess::Running) {
                numer_ = n;
                ekran_ = QStringLiteral(":%1").arg(n);
                return;
            }
            p_.kill();
            p_.waitForFinished();
        }
    }
    ~SerwerX() { Zakoncz(); }
    const QString& ekran() const { return ekran_; }
    // The display is lost all at once, as when a session ends.
    void Zakoncz() {
        if (p_.state() == QProcess::NotRunning) return;
        p_.kill();
        p_.waitForFinished();
        // A server killed leaves its lock and socket behind; the number is free again.
        QFile::remove(QStringLiteral("/tmp/.X%1-lock").arg(numer_));
        QFile::remove(QStringLiteral("/tmp/.X11-unix/X%1").arg(numer_));
    }
    // Runs xdotool on this display; its standard output.
    QString xdotool(const QStringList& argumenty) const {
        QProcess x;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("DISPLAY"), ekran_);
        x.setProcessEnvironment(e);
        x.start(QStringLiteral("xdotool"), argumenty);
        x.waitForFinished(10000);
        return QString::fromUtf8(x.readAllStandardOutput()).trimmed();
    }
    QString okno(const QString& wzorzec) const {
        return xdotool({QStringLiteral("search"), QStringLiteral("--name"), wzorzec}).section(QLatin1Char('\n'), 0, 0);
    }

private:
    QProcess p_;
    int numer_ = 0;
    QString ekran_;
};

enum class Chwila { Tablica, Odswiezanie, Edytor, Schemat };

struct PrzypadekOkna {
    const char* nazwa;
    Chwila chwila;
    int sygnal;          // 0: no signal, only the display lost
    bool koniecEkranu;   // the X server ends right after the signal
    QList<int> kody;
};

class HostPrzerwany : public ::testing::TestWithParam<PrzypadekOkna> {
protected:
    static void SetUpTestSuite() {
        katalog_ = new QTemporaryDir;
        folder_ = katalog_->path() + QStringLiteral("/host");
        // Today's data: the host opens the board of the month before today's.
        const auto w = demotest::uruchomDemo({QStringLiteral("create"), folder_, QStringLiteral("--companies"), QStringLiteral("12")});
        ASSERT_EQ(w.kod, 0) << w.bledy.toStdString();
        const QDate miesiac = QDate::currentDate().addMonths(-1);
        rok_ = miesiac.year();
        miesiac_ = miesiac.month();
        auto b = glowna();
        wierszy_ = wierszeMiesiaca(*b, rok_, miesiac_);
        ASSERT_GT(wierszy_, 1);
    }
    static void TearDownTestSuite() {
        delete katalog_;
        katalog_ = nullptr;
    }
    static std::unique_ptr<fb::Database> glowna() {
        return demotest::otworz(folder_ + QStringLiteral("/dane/") + QLatin1String(schemat::kPlikBazyGlownej));
    }
    static inline QTemporaryDir* katalog_ = nullptr;
    static inline QString folder_;
    static inline int rok_ = 0, miesiac_ = 0, wierszy_ = 0;
};

TEST_P(HostPrzerwany, ModulKonczyBiegZwyklaDroga) {
    const PrzypadekOkna c = GetParam();
    if (c.chwila == Chwila::Schemat) ustawWersjeSchematu(*glowna(), QStringLiteral("0"));
    SerwerX x;
    ASSERT_FALSE(x.ekran().isEmpty()) << "brak wolnego ekranu dla Xvfb";
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("DISPLAY"), x.ekran());
    e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    {
        Program host(folder_ + QStringLiteral("/brevik-host"), {}, e);
        QString glowne;
        ASSERT_TRUE(czekaj([&] { return !(glowne = x.okno(QStringLiteral("^Brevik SQL$"))).isEmpty(); }, 60s));
        const QString bazaFirmy = schemat::nazwaPlikuBazyFirmy(1);
        const auto polaczony = [&] { return otwarteBazy(host.pid()).contains(bazaFirmy); };
        // A key as the keyboard gives it (XTEST) to the main window, given the focus first.
        const auto nacisnij = [&](const char* klawisz) {
            x.xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), glowne});
            x.xdotool({QStringLiteral("key"), QString::fromLatin1(klawisz)});
        };
        switch (c.chwila) {
        case Chwila::Schemat:
            // The window shows first and then connects and brings the tables up to date.
            break;
        case Chwila::Tablica:
            ASSERT_TRUE(czekaj(polaczony, 60s));
            break;
        case Chwila::Edytor:
            ASSERT_TRUE(czekaj(polaczony, 60s));
            // F4 does nothing until the board is there: pressed until the editor shows.
            ASSERT_TRUE(czekaj(
                [&] {
                    if (!x.okno(QStringLiteral("^Edycja danych")).isEmpty()) return true;
                    nacisnij("F4");
                    return czekaj([&] { return !x.okno(QStringLiteral("^Edycja danych")).isEmpty(); }, 500ms);
                },
                60s))
                << x.xdotool({QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("."), QStringLiteral("getwindowname"),
                              QStringLiteral("%@")})
                       .toStdString();
            break;
        case Chwila::Odswiezanie:
            ASSERT_TRUE(czekaj(polaczony, 60s));
            // The refresh opens the company databases one after another: caught in the middle
            // once one beyond the host's current company is open.
            ASSERT_TRUE(czekaj(
                [&] {
                    const auto w = [&] {
                        const QStringList otwarte = otwarteBazy(host.pid());
                        for (const QString& plik : otwarte)
                            if (plik != bazaFirmy && plik != QLatin1String(schemat::kPlikBazyGlownej)) return true;
                        return false;
                    };
                    if (w()) return true;
                    nacisnij("F5");
                    return czekaj(w, 300ms);
                },
                60s));
            break;
        }
        if (c.sygnal) host.wyslij(c.sygnal);
        if (c.koniecEkranu) x.Zakoncz();
        sprawdzZakonczenie(host, folder_, c.kody);
    }

    // A second embedded program opens the same databases at once and refreshes the month.
    const auto w = ledgertest::InstalacjaDemo::uruchom(argumentyOdswiezania(folder_, rok_, miesiac_));
    ASSERT_EQ(w.kod, 0) << w.bledy.toStdString() << w.wyjscie.toStdString();
    auto b = glowna();
    EXPECT_EQ(liczba(*b, QStringLiteral("select count(*) from SEMAFORY")), 0) << "blokada została po zakończeniu";
    EXPECT_EQ(wierszeMiesiaca(*b, rok_, miesiac_), wierszy_);
    EXPECT_EQ(powtorzoneWiersze(*b, rok_, miesiac_), 0);
    EXPECT_EQ(wersjaSchematu(*b), QStringLiteral("15"));
}

INSTANTIATE_TEST_SUITE_P(
    Sygnaly, HostPrzerwany,
    ::testing::Values(PrzypadekOkna{"Tablica_SIGTERM", Chwila::Tablica, SIGTERM, false, {143}},
                      PrzypadekOkna{"Odswiezanie_SIGINT", Chwila::Odswiezanie, SIGINT, false, {130}},
                      PrzypadekOkna{"Edytor_SIGHUP", Chwila::Edytor, SIGHUP, false, {129}},
                      PrzypadekOkna{"Schemat_SIGTERM", Chwila::Schemat, SIGTERM, false, {143}},
                      // The order a logout takes: the signal, then the display goes.
                      PrzypadekOkna{"Odswiezanie_SIGTERM_KoniecEkranu", Chwila::Odswiezanie, SIGTERM, true, {143, 1}},
                      // Only the display lost: Qt's X11 plug-in ends the process with status 1.
                      PrzypadekOkna{"Edytor_KoniecEkranu", Chwila::Edytor, 0, true, {1}}),
    [](const auto& info) { return std::string(info.param.nazwa); });

}  // namespace

// --- the nightly jobs while a host has the board open ----------------------------------------

// A host with the board open on an embedded installation, and the installation's nightly jobs
// (the reminders' dry run and the refresh of the month) on the same databases meanwhile: both
// finish, and the board answers its keys afterwards.
TEST(HostOtwarty, ZadaniaNocneDzialajaObokOtwartejTablicy) {
    QTemporaryDir katalog;
    const QString folder = katalog.path() + QStringLiteral("/host");
    const auto d = demotest::uruchomDemo({QStringLiteral("create"), folder, QStringLiteral("--companies"), QStringLiteral("6")});
    ASSERT_EQ(d.kod, 0) << d.bledy.toStdString();
    const QDate miesiac = QDate::currentDate().addMonths(-1);

    SerwerX x;
    ASSERT_FALSE(x.ekran().isEmpty()) << "brak wolnego ekranu dla Xvfb";
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("DISPLAY"), x.ekran());
    e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    Program host(folder + QStringLiteral("/brevik-host"), {}, e);
    QString glowne;
    ASSERT_TRUE(czekaj([&] { return !(glowne = x.okno(QStringLiteral("^Brevik SQL$"))).isEmpty(); }, 60s))
        << (host.zakonczonyW(0), opis(host).toStdString());
    const QString bazaFirmy = schemat::nazwaPlikuBazyFirmy(1);
    ASSERT_TRUE(czekaj([&] { return otwarteBazy(host.pid()).contains(bazaFirmy); }, 60s));

    const QStringList okres = {QStringLiteral("--year"), QString::number(miesiac.year()), QStringLiteral("--month"),
                               QString::number(miesiac.month())};
    Program przypomnienia(QStringLiteral(TAVIK_REMIND_EXE), QStringList{folder, QStringLiteral("--dry-run")} + okres);
    ASSERT_TRUE(przypomnienia.zakonczonyW(120000));
    // It reads the month through the databases the host has open (the demo's user has no letter of
    // the reminder yet, which ends the dry run after its count).
    EXPECT_TRUE(QList<int>({0, 3}).contains(przypomnienia.kod())) << opis(przypomnienia).toStdString();
    EXPECT_TRUE(przypomnienia.wyjscie().contains(QStringLiteral("do wysłania"))) << opis(przypomnienia).toStdString();
    EXPECT_FALSE(przypomnienia.bledy().contains(QStringLiteral("połączyć"))) << opis(przypomnienia).toStdString();
    Program odswiezanie(QStringLiteral(TAVIK_REFRESH_EXE), QStringList{folder} + okres);
    ASSERT_TRUE(odswiezanie.zakonczonyW(120000));
    EXPECT_EQ(odswiezanie.kod(), 0) << opis(odswiezanie).toStdString();
    EXPECT_TRUE(odswiezanie.wyjscie().contains(QStringLiteral("nieudane zapisy 0"))) << opis(odswiezanie).toStdString();

    // The board still has its databases and opens the month editor of its current row.
    EXPECT_TRUE(otwarteBazy(host.pid()).contains(bazaFirmy));
    ASSERT_TRUE(czekaj(
        [&] {
            if (!x.okno(QStringLiteral("^Edycja danych")).isEmpty()) return true;
            x.xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), glowne});
            x.xdotool({QStringLiteral("key"), QStringLiteral("F4")});
            return czekaj([&] { return !x.okno(QStringLiteral("^Edycja danych")).isEmpty(); }, 500ms);
        },
        30s));
    host.wyslij(SIGTERM);
    sprawdzZakonczenie(host, folder, {143});
    EXPECT_FALSE(host.bledy().contains(QStringLiteral("Database already opened"))) << opis(host).toStdString();
}

// A program that opened the installation's database for itself alone (the engine in its default
// mode, not from the installation's engine folder): the batch that cannot get in names it, in
// Polish, before the engine's own text.
TEST(HostOtwarty, WylacznyUzytkownikBazyJestNazwany) {
    QTemporaryDir katalog;
    const QString folder = katalog.path() + QStringLiteral("/host");
    const auto d = demotest::uruchomDemo({QStringLiteral("create"), folder, QStringLiteral("--companies"), QStringLiteral("2")});
    ASSERT_EQ(d.kod, 0) << d.bledy.toStdString();
    const QString baza = folder + QStringLiteral("/dane/") + QLatin1String(schemat::kPlikBazyGlownej);

    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.remove(QStringLiteral("FIREBIRD"));
    e.remove(QStringLiteral("FIREBIRD_LOCK"));
    QProcess isql;
    isql.setProcessEnvironment(e);
    isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), baza});
    ASSERT_TRUE(isql.waitForStarted(10000));
    isql.write("select count(*) from rdb$database;\n");
    ASSERT_TRUE(czekaj([&] { return otwarteBazy(isql.processId()).contains(QLatin1String(schemat::kPlikBazyGlownej)); }, 20s));

    const qint64 pid = isql.processId();
    const QDate miesiac = QDate::currentDate().addMonths(-1);
    Program odswiezanie(QStringLiteral(TAVIK_REFRESH_EXE), argumentyOdswiezania(folder, miesiac.year(), miesiac.month()));
    ASSERT_TRUE(odswiezanie.zakonczonyW(60000));
    isql.closeWriteChannel();
    isql.waitForFinished(10000);
    EXPECT_EQ(odswiezanie.kod(), 1) << opis(odswiezanie).toStdString();
    const QString bledy = odswiezanie.bledy();
    const qsizetype polskie = bledy.indexOf(
        QStringLiteral("Bazę danych otworzył na wyłączność inny program: isql-fb (PID %1, użytkownik ").arg(pid));
    EXPECT_GE(polskie, 0) << bledy.toStdString();
    EXPECT_GT(bledy.indexOf(QStringLiteral("Database already opened")), polskie) << bledy.toStdString();
}
