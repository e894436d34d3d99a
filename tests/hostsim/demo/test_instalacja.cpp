// brevik-demo create: the installation folder, its configuration, refusal of a used folder,
// repeatable data, and creation through a Firebird server.
#include "tests/wspolne/DemoTest.h"

#include "hostsim/demo/Instalacja.h"

#include "hostsim/schema/SchematHosta.h"
#include "platform/crypto/krypto.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <pugixml.hpp>

namespace {

using namespace demotest;

// Values of the "Demo" entry of config.xml in the form the tests compare: attributes as trimmed
// text, passwords still enciphered. czytajKonfiguracje fills it; a test that needs the plain
// password deciphers haslo with the key from P7341.ini.
struct Konfiguracja {
    // Number of entries named "Demo". Tests assert 1 before they look at the strings, because 0
    // leaves those empty and that would look like an entry with blank attributes.
    int liczbaSerwerow = 0;
    QString serwer, ip, port, protokol, sciezka, uzytkownik, haslo;
};

// A file that can't be loaded gives a default result, so the caller's assertion on liczbaSerwerow
// fails instead of the reader. With several "Demo" entries the counter tells, while the strings
// hold the last one in document order.
Konfiguracja czytajKonfiguracje(const QString& plik) {
    Konfiguracja k;
    pugi::xml_document doc;
    if (!doc.load_file(plik.toUtf8().constData())) return k;
    for (const pugi::xpath_node& n : doc.select_nodes("/brevikq7/configuration/servers/server")) {
        if (QString::fromUtf8(n.node().attribute("NAME").value()).trimmed() != QLatin1String("Demo")) continue;
        ++k.liczbaSerwerow;
        // An attribute that is absent reads as empty text, the same as one present but blank.
        auto a = [&](const char* nazwa) { return QString::fromUtf8(n.node().attribute(nazwa).value()).trimmed(); };
        k.serwer = a("SERVER");
        k.ip = a("IP");
        k.port = a("PORT");
        k.protokol = a("PROTOCOL");
        k.sciezka = a("PATH");
        k.uzytkownik = a("DATABASE_USER");
        k.haslo = a("DATABASE_PASSWORD");
    }
    return k;
}

// The checks build on each other: the key read from P7341.ini deciphers the default password, that
// password is compared with the one in config.xml, and the database path and user ID from
// config.xml and sesja.ini then open the main database and find the user.
TEST(InstalacjaDemo, FolderZawieraCalaInstalacje) {
    QTemporaryDir tmp;
    const QString dir = tmp.filePath("demo");
    const WynikProgramu w = uruchomDemo({"create", dir});
    ASSERT_EQ(w.kod, 0) << w.wyjscie.toStdString() << w.bledy.toStdString();
    EXPECT_TRUE(w.wyjscie.contains(dir + "/brevik-host")) << "polecenie uruchomienia";

    // The host program when it is built, the libraries of the build tree, the module folder.
    const QDir bin = QFileInfo(QStringLiteral(BREVIK_DEMO_EXE)).dir();
    // The host program is expected in the installation just when the build tree has it beside the
    // demo program, so a partial build doesn't fail here.
    if (QFileInfo::exists(bin.filePath("brevik-host"))) {
        EXPECT_TRUE(QFileInfo(dir + "/brevik-host").isExecutable());
    }
    // The trailing wildcard also accepts a library file with a version suffix.
    EXPECT_FALSE(QDir(dir + "/lib").entryList({"libtavikfb.so*"}, QDir::Files).isEmpty());
    if (QFileInfo::exists(bin.filePath("../lib/libbrevikrt.so"))) {
        EXPECT_FALSE(QDir(dir + "/lib").entryList({"libbrevikrt.so*"}, QDir::Files).isEmpty());
    }
    EXPECT_TRUE(QFileInfo(dir + "/Moduly").isDir());

    // Deployment settings of the module: default credentials and the configuration key.
    QSettings ustawienia(dir + "/Moduly/P7341/P7341.ini", QSettings::IniFormat);
    const QString klucz = ustawienia.value("host/klucz_konfiguracji").toString();
    // The key is a lower-case UUID without braces: groups of 8, 4, 4, 4 and 12 hex digits.
    // Upper-case digits would fail.
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{8}(-[0-9a-f]{4}){3}-[0-9a-f]{12}$").match(klucz).hasMatch())
        << klucz.toStdString();
    const QString uzytkownikBazy = ustawienia.value("baza/uzytkownik").toString();
    const auto hasloBazy = krypto::odszyfrujHaslo(ustawienia.value("baza/haslo").toString(), klucz);
    EXPECT_FALSE(uzytkownikBazy.isEmpty());
    // Must stop the test on failure, since the lines below dereference the optional.
    ASSERT_TRUE(hasloBazy.has_value()) << "the default password is stored enciphered";
    EXPECT_FALSE(hasloBazy->isEmpty());
    // The update feed of a demo: an address on which nothing answers, and a server subject.
    EXPECT_EQ(ustawienia.value("aktualizacje/adres").toString(), "https://127.0.0.1:1");
    EXPECT_EQ(ustawienia.value("aktualizacje/certyfikat").toString(), "C=PL, O=Brevik, CN=*.brevik.example");
    // The key of the stored SMTP passwords: 32 bytes in Base64.
    const auto kluczHasel = QByteArray::fromBase64Encoding(ustawienia.value("poczta/klucz").toString().toLatin1(),
                                                           QByteArray::AbortOnBase64DecodingErrors);
    // The result converts to false when decoding failed, and the abort option makes a stray
    // character a failure instead of skipping it. A missing key would still decode, to zero bytes,
    // which is why the length is checked too.
    ASSERT_TRUE(kluczHasel) << "the installation has a key for the SMTP passwords";
    EXPECT_EQ(kluczHasel.decoded.size(), 32);

    // config.xml: one "Demo" entry on the embedded main database, password under that key.
    const Konfiguracja k = czytajKonfiguracje(dir + "/config.xml");
    ASSERT_EQ(k.liczbaSerwerow, 1);
    EXPECT_EQ(k.serwer, QString());
    EXPECT_EQ(k.sciezka, dir + "/dane/BREVIK.FDB");
    EXPECT_EQ(k.uzytkownik, uzytkownikBazy);
    // Compares deciphered values, so the two stored texts needn't be equal. hasloBazy is known to
    // hold a value here, so a failed decipher on the left can't pass as a match.
    EXPECT_EQ(krypto::odszyfrujHaslo(k.haslo, klucz), hasloBazy);

    // The session: configuration, an administrator, the database of company 1.
    QSettings sesja(dir + "/sesja.ini", QSettings::IniFormat);
    EXPECT_EQ(sesja.value("sesja/konfiguracja").toString(), QStringLiteral("Demo"));
    const QString bazaFirmy = sesja.value("sesja/baza_firmy").toString();
    EXPECT_TRUE(bazaFirmy.endsWith("/F00001.FDB")) << bazaFirmy.toStdString();
    EXPECT_TRUE(QFileInfo::exists(bazaFirmy));

    // No --companies was given, so this pins the default of eight companies; the check for number
    // 9 below makes it an exact count.
    for (int n = 1; n <= 8; ++n) EXPECT_TRUE(QFileInfo::exists(dir + "/dane/" + schemat::nazwaPlikuBazyFirmy(n))) << n;
    EXPECT_FALSE(QFileInfo::exists(dir + "/dane/" + schemat::nazwaPlikuBazyFirmy(9)));

    auto glowna = otworz(k.sciezka);
    const Wiersz u = pierwszy(*glowna, "Select  u.NAME,  u.IDENTIFIER,  u.ISADMIN  From AD_USERS u  Where u.ID = :ID",
                              {{"ID", sesja.value("sesja/uzytkownik").toInt()}});
    // Guards the access to u[2]; the row must have the three selected columns.
    ASSERT_EQ(u.size(), 3);
    EXPECT_EQ(u[2].toString(), QStringLiteral("T"));
    // The data is that of the current and the previous year.
    EXPECT_EQ(fb::scalar(*glowna, "Select First 1 lk.NR_ROKU from Q7_LATA_KALENDARZOWE lk Order by lk.NR_ROKU ").toInt(),
              QDate::currentDate().year() - 1);
}

// A refusal needs three things together: a non-zero exit code, the message on the error output,
// and a folder left with just the file that was there.
TEST(InstalacjaDemo, OdmawiaFolderuKtoryNieJestPusty) {
    QTemporaryDir tmp;
    QFile plik(tmp.filePath("notatki.txt"));
    ASSERT_TRUE(plik.open(QIODevice::WriteOnly));
    plik.write("moje dane");
    plik.close();
    const WynikProgramu w = uruchomDemo({"create", tmp.path(), "--companies", "1"});
    EXPECT_NE(w.kod, 0);
    EXPECT_TRUE(w.bledy.contains("nie jest pusty")) << w.bledy.toStdString();
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"notatki.txt"});

    // An existing but empty folder is fine.
    QTemporaryDir pusty;
    const WynikProgramu w2 = uruchomDemo({"create", pusty.path(), "--companies", "1"});
    EXPECT_EQ(w2.kod, 0) << w2.bledy.toStdString();
    EXPECT_TRUE(QFileInfo::exists(pusty.filePath("dane/F00001.FDB")));
    EXPECT_FALSE(QFileInfo::exists(pusty.filePath("dane/F00002.FDB")));
}

// Both runs get the same --today, because the generated data depends on the date; otherwise runs
// on either side of midnight could differ. Company data must then match, while the two keys must
// be new for each installation.
TEST(InstalacjaDemo, DaneSaPowtarzalneAKluczNie) {
    QTemporaryDir tmp;
    QStringList klucze, kluczeHasel;
    QList<QList<Wiersz>> dane;
    for (const char* nazwa : {"a", "b"}) {
        const QString dir = tmp.filePath(nazwa);
        const WynikProgramu w = uruchomDemo({"create", dir, "--companies", "3", "--today", "2025-07-15"});
        ASSERT_EQ(w.kod, 0) << w.bledy.toStdString();
        const QSettings ini(dir + "/Moduly/P7341/P7341.ini", QSettings::IniFormat);
        klucze << ini.value("host/klucz_konfiguracji").toString();
        kluczeHasel << ini.value("poczta/klucz").toString();
        auto db = otworz(dir + "/dane/BREVIK.FDB");
        // Rows of three queries joined in one list: companies, shareholders, then one row of
        // totals. The ordering by ID is what lets row i of one installation be compared with row i
        // of the other.
        dane << wiersze(*db, "select ID, FULLNAME, TAXID, FIRM_STREET from AD_FIRMS order by ID")
                    + wiersze(*db, "select ID, NAZWISKO, NIP, PESEL from Q7_UDZIALOWCY order by ID")
                    + wiersze(*db, "select count(*), sum(PODATEK), max(EDEKL_NR_REFERENCYJNY) from Q7_DEKLARACJE");
    }
    // Equal row counts are required before the loop, which uses the indexes of the first list on
    // the second.
    ASSERT_EQ(dane[0].size(), dane[1].size());
    for (int i = 0; i < dane[0].size(); ++i)
        for (int j = 0; j < dane[0][i].size(); ++j)
            EXPECT_EQ(dane[0][i][j].toString(), dane[1][i][j].toString()) << i << "/" << j;
    EXPECT_NE(klucze[0], klucze[1]);
    EXPECT_NE(kluczeHasel[0], kluczeHasel[1]);
}

// Database credentials: given values, else the environment, else SYSDBA and the server's file.
TEST(InstalacjaDemo, PoswiadczeniaBazyDanych) {
    // Saved because the test changes the environment of the whole process. A null array means the
    // variable was not set, which the restoring lines at the end tell apart from an empty value.
    const QByteArray staryUzytkownik = qgetenv("ISC_USER"), stareHaslo = qgetenv("ISC_PASSWORD");
    QTemporaryDir tmp;
    const QString plik = tmp.filePath("SYSDBA.password");
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The sample has a comment, a blank line and a quoted password containing "=". The expected
    // Xy7/k=q shows that the quotes go and the second "=" stays.
    f.write("# Password for firebird SYSDBA user\n\nISC_USER=sysdba\nISC_PASSWORD=\"Xy7/k=q\"\n");
    f.close();

    // Values set on the developer's machine would win over the file, so both are cleared before
    // the file is tried.
    qunsetenv("ISC_USER");
    qunsetenv("ISC_PASSWORD");
    demo::Poswiadczenia p = demo::poswiadczenia({}, {}, plik);
    EXPECT_EQ(p.uzytkownik, QStringLiteral("SYSDBA"));
    EXPECT_EQ(p.haslo, QStringLiteral("Xy7/k=q"));
    // With no file to read, the password falls back to masterkey, Firebird's traditional default.
    EXPECT_EQ(demo::poswiadczenia({}, {}, tmp.filePath("brak")).haslo, QStringLiteral("masterkey"));

    qputenv("ISC_USER", "KSIEGOWA");
    qputenv("ISC_PASSWORD", "zEnv");
    p = demo::poswiadczenia({}, {}, plik);
    EXPECT_EQ(p.uzytkownik, QStringLiteral("KSIEGOWA"));
    EXPECT_EQ(p.haslo, QStringLiteral("zEnv"));
    // The environment variables are still set here, so this shows that given values win over them
    // as well as over the file.
    p = demo::poswiadczenia(QStringLiteral("ADAM"), QStringLiteral("podane"), plik);
    EXPECT_EQ(p.uzytkownik, QStringLiteral("ADAM"));
    EXPECT_EQ(p.haslo, QStringLiteral("podane"));

    staryUzytkownik.isNull() ? qunsetenv("ISC_USER") : qputenv("ISC_USER", staryUzytkownik);
    stareHaslo.isNull() ? qunsetenv("ISC_PASSWORD") : qputenv("ISC_PASSWORD", stareHaslo);
}

// Needs a running server and a data folder that the server and this process both reach under the
// same path: the server opens the databases there, and the test reads the configuration and looks
// for the files directly.
TEST(InstalacjaDemo, NaSerwerzeFirebird) {
    const QString serwer = qEnvironmentVariable("TAVIK_TEST_FB_SERVER");
    if (serwer.isEmpty()) GTEST_SKIP() << "TAVIK_TEST_FB_SERVER nie jest ustawiona (brak serwera testowego)";
    const QString uzytkownik = qEnvironmentVariable("TAVIK_TEST_FB_USER");
    const QString haslo = qEnvironmentVariable("TAVIK_TEST_FB_PASSWORD");
    const QString folderDanych = qEnvironmentVariable("TAVIK_TEST_FB_DATA");
    ASSERT_FALSE(folderDanych.isEmpty()) << "TAVIK_TEST_FB_DATA";

    QTemporaryDir tmp(folderDanych + "/demo-XXXXXX");
    ASSERT_TRUE(tmp.isValid());
    const QString dir = tmp.filePath("host");
    const WynikProgramu w = uruchomDemo({"create", dir, "--companies", "2", "--server", serwer, "--user",
                                         uzytkownik, "--password", haslo});
    ASSERT_EQ(w.kod, 0) << w.wyjscie.toStdString() << w.bledy.toStdString();

    const Konfiguracja k = czytajKonfiguracje(dir + "/config.xml");
    ASSERT_EQ(k.liczbaSerwerow, 1);
    // The server is given as host or host/port. For "localhost/3051" the entry must hold localhost
    // and 3051; for "localhost" alone the port becomes 3050, Firebird's default.
    EXPECT_EQ(k.serwer, serwer.section('/', 0, 0));
    EXPECT_EQ(k.port, serwer.contains('/') ? serwer.section('/', 1) : QStringLiteral("3050"));
    EXPECT_EQ(k.protokol, QStringLiteral("1"));
    EXPECT_EQ(k.sciezka, dir + "/dane/BREVIK.FDB");
    EXPECT_EQ(k.uzytkownik, uzytkownik);
    const QString klucz =
        QSettings(dir + "/Moduly/P7341/P7341.ini", QSettings::IniFormat).value("host/klucz_konfiguracji").toString();
    EXPECT_EQ(krypto::odszyfrujHaslo(k.haslo, klucz), haslo);

    // The databases live on the server; drop them when done.
    QStringList bazy = {"BREVIK.FDB", schemat::nazwaPlikuBazyFirmy(1), schemat::nazwaPlikuBazyFirmy(2)};
    for (const QString& b : bazy) {
        // Connects through the server in the form host/port:path, not by opening the file
        // directly, so the given user and password are used too.
        auto db = otworz(serwer + ":" + dir + "/dane/" + b, uzytkownik, haslo);
        if (b == "BREVIK.FDB") {
            EXPECT_EQ(fb::scalar(*db, "select count(*) from AD_FIRMS").toInt(), 2);
            EXPECT_GT(fb::scalar(*db, "select count(*) from Q7_DEKLARACJE").toInt(), 0);
        } else {
            EXPECT_GT(fb::scalar(*db, "select count(*) from Q7_ACCOUNT_DOCUMENTS").toInt(), 0);
        }
        // Comes last in the loop body, as the queries need the database. The loop below confirms
        // that the files are gone.
        db->drop();
    }
    for (const QString& b : bazy) EXPECT_FALSE(QFileInfo::exists(dir + "/dane/" + b)) << b.toStdString();
}

}  // namespace
