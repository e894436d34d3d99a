// Connecting to the host's databases, the logged-in user, rights to a company and the years.
#include "platform/text/Cp1250.h"
#include "platform/zakonczenie/Zakonczenie.h"
#include "tests/wspolne/MilczacySerwer.h"
#include "tests/wspolne/ZestawTestowy.h"
#include "platform/pobieranie/TPobieraczPlikow.h"
#include "module/uInit.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>

using namespace tavik;
using ::testy::Instalacja;

namespace {

class Polaczenie : public ::testing::Test {
protected:
    void SetUp() override {
        // The formats in force are captured before the module's own are set; in the other order
        // TearDown would put back the module's formats.
        zapamietane_ = TQ7FormatySystemowe::Zapamietaj();
        TQ7FormatySystemowe::UstawFormatyModulu();
        glowna_ = inst_.utworzBazeGlowna();
        fb::Database baza;
        baza.setName(glowna_);
        baza.connect();
        // Company ids (10 to 12) differ from company numbers (1 to 3), so a rights query that
        // mixed up the two would fail the tests. Each rights row fills either USERID or GROUPID.
        // Company 3 has no row, so it is refused to every user tested.
        const char* polecenia[] = {
            "insert into AD_USERS (ID, NAME, IDENTIFIER, ISADMIN) values (1, 'Anna Kowalska', 'AKOW', 'T')",
            "insert into AD_USERS (ID, NAME, IDENTIFIER, ISADMIN) values (2, 'Jan Nowak', 'JNOW', 'N')",
            "insert into AD_USERS (ID, NAME, IDENTIFIER, ISADMIN) values (3, 'Ewa Lis', 'ELIS', 't')",
            "insert into AD_USERS (ID, NAME, IDENTIFIER, ISADMIN) values (4, 'Bez Praw', 'BP', 'N')",
            "insert into AD_GROUPS (ID, NAME) values (1, 'Księgowe')",
            "insert into AD_GROUPS_USERS_RELATIONS (ID, USERID, GROUPID) values (1, 3, 1)",
            "insert into AD_FIRMS (ID, NUMBER, SHORTNAME, FULLNAME) values (10, 1, 'Alfa', 'Alfa sp. z o.o.')",
            "insert into AD_FIRMS (ID, NUMBER, SHORTNAME, FULLNAME) values (11, 2, 'Beta', 'Beta s.c.')",
            "insert into AD_FIRMS (ID, NUMBER, SHORTNAME, FULLNAME) values (12, 3, 'Gamma', 'Gamma S.A.')",
            // Jan directly to company 1, the group of Ewa to company 2.
            "insert into AD_FIRM_RIGHTS (ID, USERID, GROUPID, FIRMID) values (1, 2, null, 10)",
            "insert into AD_FIRM_RIGHTS (ID, USERID, GROUPID, FIRMID) values (2, null, 1, 11)",
            "insert into Q7_LATA_KALENDARZOWE (ID, NR_ROKU) values (1, 2023)",
            "insert into Q7_LATA_KALENDARZOWE (ID, NR_ROKU) values (2, 2024)",
        };
        // The texts hold Polish letters, hence fromUtf8. The commit is needed because the tests
        // read these rows through a connection of their own, which does not see uncommitted work.
        for (const char* p : polecenia) baza.execute(QString::fromUtf8(p));
        baza.commitRetaining();
    }
    void TearDown() override { zapamietane_.Przywroc(); }

    // Prepares p without connecting it; the test calls Polacz or PolaczZFirma itself. The entry
    // name "Biuro" written to the config has to match the one given to Konfiguruj. A failed ASSERT
    // here leaves only this helper, and the calling test goes on.
    void konfiguruj(TPolaczenie& p, int uzytkownik, int firma = 1) {
        inst_.zapiszConfig(Instalacja::config(Instalacja::wpis("Biuro", "SYSDBA", "")));
        inst_.przygotuj(p);
        ASSERT_TRUE(p.Konfiguruj(inst_.konfiguracja("Biuro", glowna_), firma, uzytkownik));
    }

    Instalacja inst_;
    QString glowna_;
    TQ7FormatySystemowe zapamietane_;
};

TEST_F(Polaczenie, UzytkownikIUprawnienia) {
    struct {
        int uzytkownik;
        const char* nazwa;
        const char* identyfikator;
        bool admin;
        bool prawa[4];  // companies 1, 2, 3, and 0
    } przypadki[] = {
        {1, "Anna Kowalska", "AKOW", true, {false, false, false, false}},
        {2, "Jan Nowak", "JNOW", false, {true, false, false, false}},
        {3, "Ewa Lis", "ELIS", false, {false, true, false, false}},  // 't' is not "T"
        {99, "Nieznany", "Brak", false, {false, false, false, false}},
        {0, "Nieznany", "Brak", false, {false, false, false, false}},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.uzytkownik);
        TPolaczenie p;
        konfiguruj(p, c.uzytkownik);
        // An unknown user is no connection error: ids 99 and 0 connect as well and get the names
        // "Nieznany" and "Brak".
        ASSERT_TRUE(p.Polacz()) << p.OstatniBlad.toStdString();
        EXPECT_EQ(p.NazwaUzytkownika, QString::fromUtf8(c.nazwa));
        EXPECT_EQ(p.IdentyfikatorUzytkownika, QString::fromUtf8(c.identyfikator));
        EXPECT_EQ(p.CzyAdmin, c.admin);
        // Same order as the columns of prawa, since one index reads both.
        const int numery[] = {1, 2, 3, 0};
        for (int i = 0; i < 4; ++i) {
            // A known old text tells three outcomes apart: a granted right clears it, company 0 or
            // user 0 leaves it alone, any other refusal replaces it. For user 2, company 1 gives
            // an empty text, company 2 the message ending in "2", and company 0 still "poprzedni".
            // User 1 is refused everywhere despite CzyAdmin, because being an administrator does
            // not replace a rights row.
            p.OstatniBlad = "poprzedni";
            EXPECT_EQ(p.MaPrawoDoFirmy(numery[i]), c.prawa[i]) << "firma " << numery[i];
            if (c.prawa[i])
                EXPECT_TRUE(p.OstatniBlad.isEmpty());
            else if (numery[i] == 0 || c.uzytkownik == 0)
                EXPECT_EQ(p.OstatniBlad, "poprzedni");
            else
                EXPECT_EQ(p.OstatniBlad, QStringLiteral("Użytkownik nie ma prawa dostępu do firmy nr: ") +
                                             QString::number(numery[i]));
        }
    }
}

TEST_F(Polaczenie, BazaFirmyPoNumerzeIPowrot) {
    inst_.utworzBazeFirmy(1);
    inst_.utworzBazeFirmy(2);
    TPolaczenie p;
    konfiguruj(p, 2);
    ASSERT_TRUE(p.Polacz());
    ASSERT_TRUE(p.PolaczZFirma(2));
    EXPECT_TRUE(p.BazaFirmy.name().endsWith("/F00002.FDB"));
    // The second call moves BazaFirmy to the other file, the number padded to five digits, while
    // the main connection stays open.
    ASSERT_TRUE(p.PolaczZFirma(1));
    EXPECT_TRUE(p.BazaFirmy.name().endsWith("/F00001.FDB"));
    EXPECT_TRUE(p.BazaGlowna.connected());
}

TEST_F(Polaczenie, NiedostepnaBazaDajeKomunikatILog) {
    TPolaczenie p;
    konfiguruj(p, 1);
    // Company 5 has no database file.
    EXPECT_FALSE(p.PolaczZFirma(5));
    EXPECT_FALSE(p.BazaFirmy.connected());
    const QString nazwa = p.SciezkaBazyFirmy(5);
    EXPECT_TRUE(p.OstatniBlad.startsWith(QStringLiteral("Błąd: Nie udało się połączyć z bazą danych: ") +
                                         nazwa + QStringLiteral("\n\r")))
        << p.OstatniBlad.toStdString();
    // Strictly longer than the fixed text and the path, so the database's own error text must
    // follow them.
    EXPECT_GT(p.OstatniBlad.size(), QString("Błąd: Nie udało się połączyć z bazą danych: \n\r").size() + nazwa.size());
    ASSERT_EQ(inst_.logi().size(), 1);
    // The log is stored in code page 1250 and has to be decoded before it is compared with Unicode
    // text.
    const QString log = tekst::ZCp1250(inst_.log(inst_.logi()[0]));
    EXPECT_TRUE(log.contains(QStringLiteral("Rzeczywisty string połączenia: ") + nazwa + "\r\n"));

    // The main database missing altogether.
    TPolaczenie q;
    // Set up by hand because konfiguruj always uses the existing main database. The config file it
    // wrote for p still holds the "Biuro" entry.
    inst_.przygotuj(q);
    ASSERT_TRUE(q.Konfiguruj(inst_.konfiguracja("Biuro", inst_.dane() + "BRAK.FDB"), 1, 1));
    EXPECT_FALSE(q.Polacz());
    EXPECT_TRUE(q.OstatniBlad.contains("BRAK.FDB"));

    // A server that takes the connection and never answers: given up after the installation's
    // time-out, the message names it.
    testy::TMilczacySerwer milczacy;
    ASSERT_TRUE(milczacy.Dziala());
    TPolaczenie r;
    inst_.przygotuj(r);
    TUstawieniaWdrozenia wdrozenie = r.Wdrozenie();
    // One second keeps the test short, and the same number must show up in the message checked
    // below.
    wdrozenie.CzasPolaczenia = 1;
    r.UstawWdrozenie(wdrozenie);
    const QString serwer = QStringLiteral("127.0.0.1/%1").arg(milczacy.Port());
    ASSERT_TRUE(r.Konfiguruj(inst_.konfiguracja("Biuro", serwer + ":/dane/GLOWNA.FDB"), 1, 1));
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(r.Polacz());
    // Leaves room for a slow machine, yet stays under the 10 s that Wczytaj gives when no time-out
    // is set.
    EXPECT_LT(t.elapsed(), 6000);
    EXPECT_TRUE(r.OstatniBlad.contains(QStringLiteral("Serwer bazy danych ") + serwer +
                                       QStringLiteral(" nie odpowiedział w ciągu 1 s.")))
        << r.OstatniBlad.toStdString();
}

TEST_F(Polaczenie, ListaLatOdNajwczesniejszegoRoku) {
    TPolaczenie p;
    konfiguruj(p, 1);
    ASSERT_TRUE(p.Polacz());
    TDbutils lata(p, nullptr);
    // The list runs from the year before the earliest stored one to the year after the current
    // one: 2023 - 1 = 2022 up to 2026 + 1 = 2027. For 2021 both ends are 2022, which leaves one
    // year; for 2020 the end, 2021, lies before the start, so the list is empty.
    EXPECT_EQ(lata.ListaLat(QDate(2026, 5, 1)), "2022\r\n2023\r\n2024\r\n2025\r\n2026\r\n2027\r\n");
    EXPECT_EQ(lata.ListaLat(QDate(2021, 5, 1)), "2022\r\n");  // earliest is current + 2
    EXPECT_EQ(lata.ListaLat(QDate(2020, 5, 1)), "");         // earliest beyond current + 2

    fb::exec(p.BazaGlowna, "delete from Q7_LATA_KALENDARZOWE");
    p.BazaGlowna.commitRetaining();
    // With no stored years the current one counts as the earliest, giving 2026 - 1 to 2026 + 1.
    EXPECT_EQ(lata.ListaLat(QDate(2026, 5, 1)), "2025\r\n2026\r\n2027\r\n");
}

TEST(Raport, KrokiIZakonczenie) {
    struct Pasek : TRaport::Pasek {
        // Starting from -1 makes the zeros expected after Rozpocznij prove that the bar was really
        // called.
        int maks = -1, poz = -1, szczyt = -1;
        QString opis;
        void UstawMaksimum(int m) override { maks = m; }
        void UstawPozycje(int p) override { poz = p; }
        void UstawSzczyt(int s) override { szczyt = s; }
        void UstawOpis(const QString& o) override { opis = o; }
    } pasek;
    TRaport r(&pasek);
    r.Rozpocznij(15, "Aktualizacja");
    EXPECT_EQ(pasek.maks, 15);
    EXPECT_EQ(pasek.poz, 0);
    EXPECT_EQ(pasek.szczyt, 0);
    r.Krok();
    r.Krok();
    EXPECT_EQ(pasek.poz, 2);
    EXPECT_EQ(pasek.szczyt, 2);
    // Finishing jumps from step 2 straight to the announced 15, in the counter as well as on the
    // bar.
    r.Zakoncz("ok");
    EXPECT_EQ(pasek.poz, 15);
    EXPECT_EQ(pasek.szczyt, 15);
    EXPECT_EQ(pasek.opis, "ok");
    EXPECT_EQ(r.Licznik(), 15);

    TRaport bez;  // without a bar nothing happens, nothing breaks
    bez.Rozpocznij(3, "x");
    bez.Krok();
    bez.Zakoncz("y");
}

TEST(UstawieniaWdrozenia, TheUpdateServerAsWrittenByHand) {
    // The subject holds commas: quoted or not, it is read whole.
    for (const char* wiersz : {"certyfikat=C=PL, O=Brevik, CN=*.brevik.example",
                               "certyfikat=\"C=PL, O=Brevik, CN=*.brevik.example\"",
                               "certyfikat=C=PL,O=Brevik,CN=*.brevik.example"}) {
        QTemporaryDir katalog;
        const QString plik = katalog.filePath("P7341.ini");
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("[aktualizacje]\nadres=https://pobieranie.brevik.example\n") + wiersz + "\n");
        // Closed before reading, so that the buffered text is on disk when Wczytaj opens the file.
        f.close();
        const TUstawieniaWdrozenia u = TUstawieniaWdrozenia::Wczytaj(plik);
        EXPECT_EQ(u.AdresAktualizacji, "https://pobieranie.brevik.example");
        // Parsed subjects are compared, not raw text, because the spaces after the commas differ
        // between the spellings.
        EXPECT_EQ(TPobieraczPlikow::CzytajPodmiot(u.CertyfikatAktualizacji),
                  TPobieraczPlikow::CzytajPodmiot("C=PL, O=Brevik, CN=*.brevik.example"))
            << wiersz;
    }
    // A quoted comma inside the subject stays inside its value, the whole written in quotes or not.
    for (const char* wiersz : {"certyfikat=C=PL, O=\"Brevik, Oddział\", CN=*.brevik.example",
                               "certyfikat=\"C=PL, O=\\\"Brevik, Oddział\\\", CN=*.brevik.example\""}) {
        QTemporaryDir katalog;
        const QString plik = katalog.filePath("P7341.ini");
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("[aktualizacje]\n") + wiersz + "\n");
        f.close();
        const auto podmiot = TPobieraczPlikow::CzytajPodmiot(TUstawieniaWdrozenia::Wczytaj(plik).CertyfikatAktualizacji);
        ASSERT_TRUE(podmiot.has_value()) << wiersz;
        // Three parts, C, O and CN; a split at the quoted comma would give a fourth. The check
        // also guards the indexing below, where [1][0] is the first attribute of the second part,
        // its quotes removed.
        ASSERT_EQ(podmiot->size(), 3) << wiersz;
        EXPECT_EQ((*podmiot)[1][0].Wartosc, QStringLiteral("Brevik, Oddział")) << wiersz;
    }
}

// A program asked to end from outside stops whatever reports through a reporter at its next
// step, with or without a bar, as if the owner had asked; once cleared, the steps go on.
TEST(Raport, ZakonczenieZZewnatrzZatrzymujeNaNastepnymKroku) {
    struct Pasek : TRaport::Pasek {
        void UstawMaksimum(int) override {}
        void UstawPozycje(int) override {}
        void UstawSzczyt(int) override {}
        void UstawOpis(const QString&) override {}
    } pasek;
    TRaport zPaskiem(&pasek), bez;
    for (TRaport* r : {&zPaskiem, &bez}) {
        r->Rozpocznij(5, "Aktualizowanie danych...");
        r->Krok();
        // The request names no reporter: it holds for the whole program, so each reporter meets it
        // at its own next step.
        ZadajZakonczenia(SIGINT);
        EXPECT_THROW(r->Krok(), TPrzerwanie);
        EXPECT_EQ(r->Licznik(), 2) << "the step is counted, the stop comes after it";
        EXPECT_FALSE(r->Przerwano()) << "the owner's own request is another thing";
        // Without clearing, the other reporter would already throw at its first step in the next
        // round.
        ZadajZakonczenia(0);
        EXPECT_NO_THROW(r->Krok());
    }
}

TEST(UstawieniaWdrozenia, TheConnectTimeOutOfTheDatabaseServer) {
    QTemporaryDir katalog;
    const QString plik = katalog.filePath("P7341.ini");
    // Whole numbers up to 600 are taken, with spaces around them ignored. A missing key, 0, 601 or
    // a number with a unit falls back to 10; out-of-range values are not clamped to the nearest
    // limit.
    const struct {
        const char* wiersz;
        int sekundy;
    } przypadki[] = {
        {"", 10}, {"czas_polaczenia=3", 3}, {"czas_polaczenia= 600 ", 600},
        {"czas_polaczenia=0", 10}, {"czas_polaczenia=601", 10}, {"czas_polaczenia=5s", 10},
    };
    for (const auto& c : przypadki) {
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray("[baza]\nuzytkownik=SYSDBA\n") + c.wiersz + "\n");
        f.close();
        EXPECT_EQ(TUstawieniaWdrozenia::Wczytaj(plik).CzasPolaczenia, c.sekundy) << c.wiersz;
    }
}

TEST(UstawieniaWdrozenia, TheSmtpCaFileBesideTheKey) {
    QTemporaryDir katalog;
    const QString plik = katalog.filePath("P7341.ini");
    // An absolute path is kept, a relative one is resolved against the folder of the INI file, and
    // a missing key gives an empty path. Spaces around the value are dropped.
    const struct {
        const char* wiersz;
        QString oczekiwany;
    } przypadki[] = {
        {"plik_ca=/etc/biuro/ca.pem", "/etc/biuro/ca.pem"},
        {"plik_ca= certyfikaty/ca.pem ", katalog.filePath("certyfikaty/ca.pem")},
        {"klucz2=x", QString()},
    };
    for (const auto& c : przypadki) {
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray("[poczta]\nklucz=abc\n") + c.wiersz + "\n");
        f.close();
        const TUstawieniaWdrozenia u = TUstawieniaWdrozenia::Wczytaj(plik);
        // Checked in every case: neither the CA line nor the similarly named klucz2 may disturb
        // the key.
        EXPECT_EQ(u.KluczHasel, "abc");
        EXPECT_EQ(u.PlikCA, c.oczekiwany) << c.wiersz;
    }
}

}  // namespace
