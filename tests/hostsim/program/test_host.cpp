// brevik-host on a real installation: each test lays out a host folder (the executable, lib/,
// config.xml, sesja.ini, Moduly/ with the test plug-in), runs the host as a child process and
// reads what the plug-in reported from inside its run.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// What one run of the host left behind. raportJest tells a run that never reached the plug-in from
// one whose report merely lacks a key, because value() gives an empty string for both.
struct Przebieg {
    // The exit code, or -1 when the process crashed or was killed.
    int kod = -1;
    QString wyjscie, bledy;
    bool raportJest = false;
    QMap<QString, QString> raport;
};

// The entries differ in what they leave out: Biuro is complete, BezPortu has no PORT, and the last
// has only a padded NAME and a PATH. The expected connection strings in the tests below are
// derived from these values.
const char* const ConfigXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<brevikq7>
  <configuration>
    <servers>
      <server NAME="Biuro" SERVER="localhost" IP="127.0.0.1" PORT="3057" PROTOCOL="1"
              PATH="/dane/BIURO.FDB" DATABASE_USER="SYSDBA" DATABASE_PASSWORD="c2VrcmV0"/>
      <server NAME="BezPortu" SERVER="srv" IP="10.0.0.2" PROTOCOL="4" PATH="/x/B.FDB"/>
      <server NAME=" Lokalna " PATH="/x/L.FDB"/>
    </servers>
  </configuration>
</brevikq7>
)";

// The session used when no option is given: entry Biuro, user 5 and company database F00003.
const char* const SesjaIni = "[sesja]\nkonfiguracja=Biuro\nuzytkownik=5\nbaza_firmy=/dane/F00003.FDB\n";

// A host installation in a temporary folder. The executable is copied, not linked: the host
// (and the module after it) take the installation from the executable's real location.
class Instalacja {
public:
    // Uses EXPECT because GoogleTest's fatal assertions return from the function and can't be used
    // in a constructor. A failed step is therefore reported, but the test goes on with an
    // incomplete installation.
    Instalacja() {
        EXPECT_TRUE(katalog_.isValid());
        const QDir d(sciezka());
        EXPECT_TRUE(QFile::copy(QStringLiteral(BREVIK_HOST_EXE), d.filePath("brevik-host")));
        QFile::setPermissions(d.filePath("brevik-host"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_TRUE(QFile::link(QStringLiteral(BREVIK_LIB_DIR), d.filePath("lib")));
        // QFile::copy does not create folders, so this must come before the two copies. The
        // registration library goes directly into Moduly and the main one into the subfolder,
        // matching the path in the registration record, which is relative to Moduly.
        EXPECT_TRUE(d.mkpath("Moduly/testowy"));
        EXPECT_TRUE(QFile::copy(QStringLiteral(TESTOWY_REJ_SO), d.filePath("Moduly/libtestowy_rej.so")));
        EXPECT_TRUE(QFile::copy(QStringLiteral(TESTOWY_MAIN_SO),
                                d.filePath("Moduly/testowy/libtestowy_main.so")));
        zapisz("config.xml", ConfigXml);
        zapisz("sesja.ini", SesjaIni);
    }

    QString sciezka() const { return katalog_.path(); }
    QString plik(const QString& nazwa) const { return QDir(sciezka()).filePath(nazwa); }

    // A failed ASSERT leaves only this method; the calling test continues.
    void zapisz(const QString& nazwa, const QByteArray& tresc) const {
        QFile f(plik(nazwa));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(tresc);
    }

    // Runs the host to its end and collects the exit code, both output streams and the plug-in's
    // report. It can be called repeatedly on one installation, with files changed between the
    // calls.
    Przebieg uruchom(const QStringList& argumenty = {},
                     const QMap<QString, QString>& zmienne = {}) const {
        const QString raport = plik("raport.txt");
        // The plug-in appends to the file, so a report from an earlier run would mix with this one
        // and make raportJest true for a run that never reached the plug-in.
        QFile::remove(raport);
        QProcess proces;
        QProcessEnvironment srodowisko = QProcessEnvironment::systemEnvironment();
        srodowisko.insert("QT_QPA_PLATFORM", "offscreen");
        srodowisko.insert("TESTOWY_RAPORT", raport);
        // Inserted last, so a test can also override the two settings above.
        for (auto it = zmienne.begin(); it != zmienne.end(); ++it) srodowisko.insert(it.key(), it.value());
        proces.setProcessEnvironment(srodowisko);
        // Deliberately not the installation folder: a host that looked for config.xml or Moduly in
        // the current directory would not find them.
        proces.setWorkingDirectory(QDir::tempPath());
        proces.start(plik("brevik-host"), argumenty);
        Przebieg wynik;
        // Waits up to 90 seconds. A process that could not be started also ends up here. The
        // second wait lets the killed process end before its results are read.
        if (!proces.waitForFinished(90000)) {
            proces.kill();
            proces.waitForFinished();
            ADD_FAILURE() << "brevik-host did not finish";
        }
        // exitCode() means nothing after a crash, so -1 stands in and can't be taken for success.
        wynik.kod = proces.exitStatus() == QProcess::NormalExit ? proces.exitCode() : -1;
        wynik.wyjscie = QString::fromUtf8(proces.readAllStandardOutput());
        wynik.bledy = QString::fromUtf8(proces.readAllStandardError());
        QFile f(raport);
        if (f.open(QIODevice::ReadOnly | QIODevice::Text)) {
            wynik.raportJest = true;
            for (const QByteArray& linia : f.readAll().split('\n')) {
                const int rowna = linia.indexOf('=');
                // Splits at the first '=', so "a=b=c" gives key "a" and value "b=c". The empty
                // piece after the final newline has no '=' and is skipped.
                if (rowna > 0)
                    wynik.raport.insert(QString::fromUtf8(linia.left(rowna)),
                                        QString::fromUtf8(linia.mid(rowna + 1)));
            }
        }
        return wynik;
    }

private:
    QTemporaryDir katalog_;
};

// Streamed into the assertions, so that a failure inside the child process shows its output in the
// test log.
std::string opis(const Przebieg& p) {
    return ("exit " + QString::number(p.kod) + "\nstdout:\n" + p.wyjscie + "\nstderr:\n" + p.bledy)
        .toStdString();
}

// The full round trip with no options: everything expected here comes from ConfigXml and SesjaIni,
// through the host's interfaces and back by way of the report file.
TEST(BrevikHost, RunsTheRegisteredModuleWithItsSession) {
    Instalacja inst;
    const Przebieg p = inst.uruchom();
    ASSERT_EQ(p.kod, 0) << opis(p);
    ASSERT_TRUE(p.raportJest) << opis(p);
    const auto& r = p.raport;
    EXPECT_TRUE(p.wyjscie.contains("Moduł: Testowy")) << opis(p);
    EXPECT_EQ(r.value("run"), "1");
    EXPECT_EQ(r.value("uruchom"), "1");
    EXPECT_EQ(r.value("aplikacja"), "Brevik SQL") << "message boxes carry the suite's name";

    EXPECT_EQ(r.value("konfiguracja"), "answered");
    EXPECT_EQ(r.value("konfiguracja.qi"), "ok");
    EXPECT_EQ(r.value("konfiguracja.Nazwa"), "Biuro");
    EXPECT_EQ(r.value("konfiguracja.Serwer"), "localhost");
    EXPECT_EQ(r.value("konfiguracja.IP"), "127.0.0.1");
    EXPECT_EQ(r.value("konfiguracja.Port"), "3057");
    EXPECT_EQ(r.value("konfiguracja.Protokol"), "1");
    EXPECT_EQ(r.value("konfiguracja.Sciezka"), "/dane/BIURO.FDB");
    EXPECT_EQ(r.value("konfiguracja.release"), "0");

    EXPECT_EQ(r.value("sesja"), "answered");
    EXPECT_EQ(r.value("sesja.qi"), "ok");
    // Built as SERVER/PORT:PATH from the Biuro entry.
    EXPECT_EQ(r.value("sesja.StringPolaczenia"), "localhost/3057:/dane/BIURO.FDB");
    EXPECT_EQ(r.value("sesja.SciezkaBazyFirmy"), "/dane/F00003.FDB");
    EXPECT_EQ(r.value("sesja.IdUzytkownika"), "5");
    EXPECT_EQ(r.value("sesja.release"), "0");

    EXPECT_EQ(r.value("ikona"), "answered");
    EXPECT_EQ(r.value("ikona.qi"), "ok");
    // More than 100 bytes means the plug-in's 100-byte buffer can't take the icon in one read, so
    // reading from a later position is exercised too.
    EXPECT_GT(r.value("ikona.Rozmiar").toInt(), 100);
    // A read that stopped early would make the first number smaller than the second.
    EXPECT_EQ(r.value("ikona.przeczytane"), r.value("ikona.Rozmiar"));
    EXPECT_EQ(r.value("ikona.obraz"), "64x64");
    EXPECT_EQ(r.value("ikona.release"), "0");

    EXPECT_EQ(r.value("nieznany"), "refused");
    EXPECT_EQ(r.value("nieznany.out"), "null");

    // The host releases the module object after the run, and holds its own API reference
    // until then.
    EXPECT_EQ(r.value("zwolniony"), "1");
    // One reference is left after the plug-in returned its own: the host's.
    EXPECT_EQ(r.value("api.release"), "1");
    EXPECT_FALSE(p.bledy.contains("IQ7PubliczneApi")) << opis(p);
}

// The configuration entry chosen by name gives the connection string and the protocol.
struct PrzypadekKonfiguracji {
    // Passed to --config and also expected back as Nazwa, so for a padded NAME the plug-in must
    // see the trimmed form.
    const char* nazwa;
    const char* stringPolaczenia;
    // Compared as text, the way the plug-in reports the number.
    const char* protokol;
};

class BrevikHostKonfiguracja : public testing::TestWithParam<PrzypadekKonfiguracji> {};

// Each case runs in a fresh installation and changes only the --config value; the rest of the
// session still comes from sesja.ini.
TEST_P(BrevikHostKonfiguracja, ConnectionStringFollowsTheServerEntry) {
    const PrzypadekKonfiguracji& c = GetParam();
    Instalacja inst;
    const Przebieg p = inst.uruchom({"--config", c.nazwa});
    ASSERT_EQ(p.kod, 0) << opis(p);
    EXPECT_EQ(p.raport.value("konfiguracja.Nazwa"), c.nazwa);
    EXPECT_EQ(p.raport.value("sesja.StringPolaczenia"), c.stringPolaczenia);
    EXPECT_EQ(p.raport.value("konfiguracja.Protokol"), c.protokol);
}

// Without PORT the "/port" part disappears, giving "srv:/x/B.FDB". Without SERVER only the path is
// left, and a missing PROTOCOL is reported as -1.
INSTANTIATE_TEST_SUITE_P(Wpisy, BrevikHostKonfiguracja,
                         testing::Values(
                             PrzypadekKonfiguracji{"Biuro", "localhost/3057:/dane/BIURO.FDB", "1"},
                             PrzypadekKonfiguracji{"BezPortu", "srv:/x/B.FDB", "4"},
                             // NAME is compared trimmed; no SERVER means a local path.
                             PrzypadekKonfiguracji{"Lokalna", "/x/L.FDB", "-1"}));

// Three runs on one installation: all options together, a single option, and a user id that is not
// a number.
TEST(BrevikHost, OptionsOverrideTheSession) {
    Instalacja inst;
    Przebieg p = inst.uruchom({"--config", "BezPortu", "--user", "9", "--company-db", "/inne/F00012.FDB"});
    ASSERT_EQ(p.kod, 0) << opis(p);
    EXPECT_EQ(p.raport.value("konfiguracja.Nazwa"), "BezPortu");
    EXPECT_EQ(p.raport.value("sesja.IdUzytkownika"), "9");
    EXPECT_EQ(p.raport.value("sesja.SciezkaBazyFirmy"), "/inne/F00012.FDB");

    // One option alone leaves the rest of the session as sesja.ini has it.
    p = inst.uruchom({"--user", "11"});
    ASSERT_EQ(p.kod, 0) << opis(p);
    EXPECT_EQ(p.raport.value("konfiguracja.Nazwa"), "Biuro");
    EXPECT_EQ(p.raport.value("sesja.IdUzytkownika"), "11");
    EXPECT_EQ(p.raport.value("sesja.SciezkaBazyFirmy"), "/dane/F00003.FDB");

    p = inst.uruchom({"--user", "abc"});
    EXPECT_EQ(p.kod, 1) << opis(p);
    // Run writes the first line of the report, so a missing file shows that the host stopped
    // before it entered the module.
    EXPECT_FALSE(p.raportJest);
}

// A configuration that can't be found is not fatal: the host exits with 0 and the module runs, but
// it is refused the two interfaces that depend on the entry. The icon does not, and is still
// answered.
TEST(BrevikHost, UnknownConfigurationRefusesConfigurationAndSessionButRunsTheModule) {
    Instalacja inst;
    // "biuro" differs from the existing entry only in case, so this also fixes that names are
    // compared case-sensitively.
    for (const QStringList& argumenty : {QStringList{"--config", "Nieznana"}, QStringList{"--config", "biuro"}}) {
        const Przebieg p = inst.uruchom(argumenty);
        ASSERT_EQ(p.kod, 0) << opis(p);
        EXPECT_EQ(p.raport.value("uruchom"), "1");
        EXPECT_EQ(p.raport.value("konfiguracja"), "refused");
        EXPECT_EQ(p.raport.value("konfiguracja.out"), "null");
        EXPECT_EQ(p.raport.value("sesja"), "refused");
        EXPECT_EQ(p.raport.value("ikona"), "answered");
        // The name that was not found has to appear in the error output.
        EXPECT_TRUE(p.bledy.contains(argumenty[1])) << opis(p);
    }
    // Without config.xml at all, the same.
    QFile::remove(inst.plik("config.xml"));
    const Przebieg p = inst.uruchom();
    ASSERT_EQ(p.kod, 0) << opis(p);
    EXPECT_EQ(p.raport.value("konfiguracja"), "refused");
    EXPECT_EQ(p.raport.value("sesja"), "refused");
}

// Having no modules is a normal outcome with exit code 0, unlike the case below where a library is
// present but can't be loaded.
TEST(BrevikHost, SaysPlainlyWhenNoModuleIsInstalled) {
    Instalacja inst;
    // Removes the subfolder with the main library too, which is why it is created and filled again
    // for the second run.
    QDir(inst.plik("Moduly")).removeRecursively();
    Przebieg p = inst.uruchom();
    EXPECT_EQ(p.kod, 0) << opis(p);
    EXPECT_TRUE(p.wyjscie.contains("Brak zainstalowanych modułów")) << opis(p);
    EXPECT_FALSE(p.raportJest);

    // A main library alone, in its subfolder, registers nothing.
    QDir(inst.sciezka()).mkpath("Moduly/testowy");
    QFile::copy(TESTOWY_MAIN_SO, inst.plik("Moduly/testowy/libtestowy_main.so"));
    p = inst.uruchom();
    EXPECT_EQ(p.kod, 0) << opis(p);
    EXPECT_TRUE(p.wyjscie.contains("Brak zainstalowanych modułów")) << opis(p);
    EXPECT_FALSE(p.raportJest);
}

TEST(BrevikHost, BrokenLibraryIsNamedWithTheLoaderErrorAndSkipped) {
    Instalacja inst;
    // The name sorts before libtestowy_rej.so, so in an alphabetical scan the broken file comes
    // first and the good one must still be loaded after it.
    inst.zapisz("Moduly/aaa_zepsuty.so", "to nie jest biblioteka\n");
    Przebieg p = inst.uruchom();
    ASSERT_EQ(p.kod, 0) << opis(p);
    EXPECT_TRUE(p.bledy.contains("aaa_zepsuty.so")) << opis(p);
    // The file is a few bytes of text, shorter than an ELF header. The loader may word that either
    // way, so both messages are accepted.
    EXPECT_TRUE(p.bledy.contains("invalid ELF header") || p.bledy.contains("file too short")) << opis(p);
    EXPECT_EQ(p.raport.value("uruchom"), "1");

    // With nothing else installed the host says so, and fails.
    QFile::remove(inst.plik("Moduly/libtestowy_rej.so"));
    p = inst.uruchom();
    // The same "no modules" text as for an empty folder, but exit code 1, because a library was
    // there and failed to load.
    EXPECT_EQ(p.kod, 1) << opis(p);
    EXPECT_TRUE(p.bledy.contains("aaa_zepsuty.so")) << opis(p);
    EXPECT_TRUE(p.wyjscie.contains("Brak zainstalowanych modułów")) << opis(p);
}

// Registration records whose main library cannot be run.
struct PrzypadekBiblioteki {
    const char* wariant;
    // A fragment that must occur in the error output: the missing entry point or the path from the
    // record.
    const char* wKomunikacie;
};

class BrevikHostBibliotekaGlowna : public testing::TestWithParam<PrzypadekBiblioteki> {};

// Exit code 2 marks a module that registered but could not be started, as opposed to 1 for a bad
// option or when only broken libraries are found. The missing "run" key shows that Run was not
// entered.
TEST_P(BrevikHostBibliotekaGlowna, FailsWithAClearMessage) {
    Instalacja inst;
    const Przebieg p = inst.uruchom({}, {{"TESTOWY_WARIANT", GetParam().wariant}});
    EXPECT_EQ(p.kod, 2) << opis(p);
    EXPECT_TRUE(p.bledy.contains(GetParam().wKomunikacie)) << opis(p);
    EXPECT_FALSE(p.raport.contains("run"));
}

// bez_run points the record at the registration library itself, which loads but has no Run.
// brak_pliku names a file that does not exist.
INSTANTIATE_TEST_SUITE_P(Warianty, BrevikHostBibliotekaGlowna,
                         testing::Values(PrzypadekBiblioteki{"bez_run", "punktu wejścia Run"},
                                         PrzypadekBiblioteki{"brak_pliku", "testowy/nie_ma.so"}));

// The plug-in writes the bytes EA, 9C and E6, which must be printed as ę, ś and ć in UTF-8, and a
// path with a backslash, which must come out as a path under Moduly that can be loaded.
TEST(BrevikHost, DecodesWindows1250NamesAndBackslashPaths) {
    Instalacja inst;
    const Przebieg p = inst.uruchom({}, {{"TESTOWY_WARIANT", "polski"}});
    ASSERT_EQ(p.kod, 0) << opis(p);
    EXPECT_TRUE(p.wyjscie.contains("Moduł: Księgowość (" + inst.plik("Moduly/testowy/libtestowy_main.so")))
        << opis(p);
    EXPECT_EQ(p.raport.value("uruchom"), "1");
}

// Byte 0 holds the flag, byte 1 the name length with the text from byte 2, byte 257 the path
// length with the text from byte 258. The rest must still hold the 0xA5 filler, so neither side
// may clear or overwrite the unused bytes.
TEST(BrevikHost, RegistrationRecordKeepsTheHostBytesAroundTheFields) {
    Instalacja inst;
    const QString plik = inst.plik("rekord.bin");
    const Przebieg p = inst.uruchom({"--dump-registration", plik});
    ASSERT_EQ(p.kod, 0) << opis(p);
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray rekord = f.readAll();
    // Fatal, because the fixed positions below are read without further checks.
    ASSERT_EQ(rekord.size(), 1024);
    const QByteArray nazwa = "Testowy", sciezka = "testowy/libtestowy_main.so";
    EXPECT_EQ(uint8_t(rekord[0]), 25);
    EXPECT_EQ(uint8_t(rekord[1]), nazwa.size());
    EXPECT_EQ(rekord.mid(2, nazwa.size()), nazwa);
    EXPECT_EQ(uint8_t(rekord[257]), sciezka.size());
    EXPECT_EQ(rekord.mid(258, sciezka.size()), sciezka);
    // The name has 7 bytes and ends before byte 9, the path has 26 and ends before byte 284. Bytes
    // 9 to 256 and 284 to 1023 must therefore be filler.
    const int koniecNazwy = 2 + int(nazwa.size()), koniecSciezki = 258 + int(sciezka.size());
    for (int i = 0; i < rekord.size(); ++i) {
        const bool pole = i < koniecNazwy || (i >= 257 && i < koniecSciezki);
        if (!pole) {
            // The cast matters: where char is signed, 0xA5 would read as -91 and never match.
            ASSERT_EQ(uint8_t(rekord[i]), 0xA5) << "byte " << i;
        }
    }
}

// The plug-in's dialog blocks in exec(), so the run can end only if the host closes the window
// itself after taking the picture.
TEST(BrevikHost, ScreenshotCapturesTheModuleWindowAndEndsTheRun) {
    Instalacja inst;
    const QString png = inst.plik("okno.png");
    const Przebieg p = inst.uruchom({"--screenshot", png}, {{"TESTOWY_OKNO", "1"}});
    ASSERT_EQ(p.kod, 0) << opis(p);
    EXPECT_TRUE(p.wyjscie.contains(png)) << opis(p);
    QImage obraz(png);
    ASSERT_FALSE(obraz.isNull());
    // The fixed size the plug-in gives its dialog, so the picture holds the window and nothing
    // around it.
    EXPECT_EQ(obraz.size(), QSize(320, 200));
    EXPECT_EQ(p.raport.value("okno.wynik"), "0");  // rejected by the host
    // Closing the dialog must lead through the ordinary release of the module, not cut the process
    // short.
    EXPECT_EQ(p.raport.value("zwolniony"), "1");
}

// Without TESTOWY_OKNO the module returns without opening a dialog. The host must then report the
// missing picture with its own exit code, 3, and leave no file behind.
TEST(BrevikHost, ScreenshotFailsWhenTheModuleShowsNoWindow) {
    Instalacja inst;
    const QString png = inst.plik("okno.png");
    const Przebieg p = inst.uruchom({"--screenshot", png});
    EXPECT_EQ(p.kod, 3) << opis(p);
    EXPECT_FALSE(QFile::exists(png));
    EXPECT_TRUE(p.bledy.contains("zrzut ekranu nie powstał")) << opis(p);
}

}  // namespace

