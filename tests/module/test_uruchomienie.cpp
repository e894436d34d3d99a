// The module's entry points and its run as the host drives them.
#include "platform/pytania/Pytania.h"
#include "hostapi/Q7Runtime.h"
#include "ui/UMainWindowFrm.h"
#include "tests/wspolne/ZestawTestowy.h"
#include "module/uInit.h"
#include "constants/uStale.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeySequence>
#include <QLocale>
#include <QTranslator>

#include <dlfcn.h>

#include <optional>

using namespace tavik;
using testy::Instalacja;

namespace {

// A host API answering what it is told to.
class ApiTestowe : public q7::IQ7PubliczneApi, public q7::IQ7Konfiguracja, public q7::IQ7Sesja {
public:
    // Say which interfaces PobierzInterfejs hands out, so a test can play a host that lacks one of
    // them. QueryInterface does not look at them.
    bool daje_konfiguracje = true, daje_sesje = true;
    QString nazwa = "Biuro", sciezka, firma = "/dane/F00001.FDB";
    int uzytkownik = 1;
    // Starts at 1 for the reference held by the test. A run that releases whatever it obtained
    // brings the count back to 1.
    int odwolania = 1;

    // The result is cleared first, so a caller asking for an unknown interface finds null and not
    // an old pointer. The object has three interface bases, and each cast yields the address of
    // the matching one; a plain copy of this would not do.
    int32_t QueryInterface(const q7::TGUID& iid, void** out) override {
        *out = nullptr;
        if (iid == q7::IID_IQ7PubliczneApi || iid == q7::IID_IQ7Unknown)
            *out = static_cast<q7::IQ7PubliczneApi*>(this);
        else if (iid == q7::IID_IQ7Konfiguracja)
            *out = static_cast<q7::IQ7Konfiguracja*>(this);
        else if (iid == q7::IID_IQ7Sesja)
            *out = static_cast<q7::IQ7Sesja*>(this);
        if (!*out) return q7::E_NOINTERFACE;
        ++odwolania;
        return q7::S_OK;
    }
    int32_t AddRef() override { return ++odwolania; }
    // Only counts and does not delete, since the object is a member of the test fixture.
    int32_t Release() override { return --odwolania; }
    // Reports success as a bool instead of a result code, but follows the same rule: a handed out
    // interface carries a reference that the caller must release, and a refusal gives null and
    // leaves the count alone.
    bool PobierzInterfejs(const q7::TGUID& iid, q7::IQ7Unknown** out) override {
        *out = nullptr;
        if (iid == q7::IID_IQ7Konfiguracja && daje_konfiguracje)
            *out = static_cast<q7::IQ7Konfiguracja*>(this);
        else if (iid == q7::IID_IQ7Sesja && daje_sesje)
            *out = static_cast<q7::IQ7Sesja*>(this);
        if (!*out) return false;
        ++odwolania;
        return true;
    }
    QString Nazwa() override { return nazwa; }
    QString Serwer() override { return {}; }
    QString IP() override { return {}; }
    QString Port() override { return {}; }
    int32_t Protokol() override { return 3; }
    QString Sciezka() override { return sciezka; }
    QString Opis() override { return {}; }
    QString Rola() override { return {}; }
    QString Kodowanie() override { return {}; }
    int32_t Dialekt() override { return 3; }
    int32_t RozmiarStrony() override { return 8192; }
    bool Domyslna() override { return true; }
    QString Wersja() override { return {}; }
    QString StringPolaczenia() override { return sciezka; }
    QString SciezkaBazyFirmy() override { return firma; }
    int32_t IdUzytkownika() override { return uzytkownik; }
};

// Differ in all four fields from what the module sets for its run, so formats left behind by the
// module cannot be mistaken for the host's.
q7::FormatySystemowe formatyHosta() {
    q7::FormatySystemowe f;
    f.SeparatorDziesietny = '.';
    f.SeparatorDaty = '/';
    f.KrotkiFormatDaty = "m/d/yyyy";
    f.DlugiFormatDaty = "dddd, mmmm d, yyyy";
    return f;
}

// Compares the four fields that the tests fill in; other fields of the record are not looked at.
bool takieSame(const q7::FormatySystemowe& a, const q7::FormatySystemowe& b) {
    return a.SeparatorDziesietny == b.SeparatorDziesietny && a.SeparatorDaty == b.SeparatorDaty &&
           a.KrotkiFormatDaty == b.KrotkiFormatDaty && a.DlugiFormatDaty == b.DlugiFormatDaty;
}

class Uruchomienie : public ::testing::Test {
protected:
    void SetUp() override {
        // The formats are shared by the whole process, so the host's values are written in place
        // before the module runs.
        q7::Formaty() = formatyHosta();
        UstawSciezkiUruchomienia(inst_.host(), inst_.modul());
    }
    // Paths, window hook and formats outlive a test. The hooks capture local variables of the test
    // by reference, so one left installed would later touch variables that are gone.
    void TearDown() override {
        UstawSciezkiUruchomienia({}, {});
        UstawPokazOknaGlownego(nullptr);
        q7::Formaty() = q7::FormatySystemowe{};
    }
    Instalacja inst_;
    TPytaniaZastepcze pytania_;
    ApiTestowe api_;
};

TEST_F(Uruchomienie, BrakApiKonczyBiegIPrzywracaFormaty) {
    // Either interface missing must end the run, so the three incomplete combinations are tried,
    // each of them with the same single message.
    for (auto [konf, sesja] : {std::pair{false, true}, std::pair{true, false}, std::pair{false, false}}) {
        api_.daje_konfiguracje = konf;
        api_.daje_sesje = sesja;
        bool pokazano = false;
        UstawPokazOknaGlownego([&](TPolaczenie&, q7::IQ7PubliczneApi*, const QByteArray&) {
            pokazano = true;
            return std::unique_ptr<QObject>();
        });
        // The recorded messages belong to the fixture and would add up over the three runs.
        pytania_.skrypt.wpisy.clear();
        UruchomModul(&api_);
        EXPECT_FALSE(pokazano);
        EXPECT_EQ(pytania_.skrypt.komunikaty(),
                  QStringList{"Nie udało się pobrać informacji o bazie danych! Brak API."});
        EXPECT_TRUE(takieSame(q7::Formaty(), formatyHosta()));
        // A host that grants one interface and refuses the other has already raised the count, so
        // the early way out must release the one obtained.
        EXPECT_EQ(api_.odwolania, 1) << "every interface the run asked for is released";
    }
}

TEST_F(Uruchomienie, NieudanaKonfiguracjaWskazujeLogIPrzywracaFormaty) {
    // No config.xml in the host folder.
    UruchomModul(&api_);
    // The message must name the log folder under the module's path in full, because it tells the
    // user where to look.
    EXPECT_EQ(pytania_.skrypt.komunikaty(),
              QStringList{QStringLiteral("Nie można połączyć się z bazą danych! Sprawdź plik: ") +
                          inst_.katalog.path() + QStringLiteral("/Moduly/P7341/") +
                          QStringLiteral("ErrorLog zawierający szczegóły problemu!")});
    EXPECT_EQ(inst_.logi().size(), 1);
    EXPECT_TRUE(takieSame(q7::Formaty(), formatyHosta()));
}

TEST_F(Uruchomienie, OknoDostajePolaczenieAWyjatekNieWychodziDoHosta) {
    // The entry bears the same name as the database the host reports, Biuro, which is how the
    // configuration and the host's answer come together.
    inst_.zapiszConfig(Instalacja::config(Instalacja::wpis("Biuro", "SYSDBA", "")));
    api_.sciezka = "/dane/BREVIK.FDB";
    // The company number is taken from the file name: F00042.FDB gives 42, without the leading
    // zeros.
    api_.firma = "/dane/F00042.FDB";
    api_.uzytkownik = 7;
    q7::FormatySystemowe wOknie;
    TPolaczenie* widziane = nullptr;
    // The return type is written out because the body ends in a throw and has no value to deduce
    // it from.
    UstawPokazOknaGlownego([&](TPolaczenie& p, q7::IQ7PubliczneApi* api, const QByteArray&) -> std::unique_ptr<QObject> {
        // Kept only to show that the hook was reached. It is compared with null after the run and
        // not followed.
        widziane = &p;
        // Copied while the window would be open, as the host's formats are back by the time the
        // run returns.
        wOknie = q7::Formaty();
        EXPECT_EQ(api, &api_);
        EXPECT_EQ(p.NumerFirmy, 42);
        EXPECT_EQ(p.IdUzytkownika, 7);
        EXPECT_EQ(p.SciezkaHosta, inst_.host());
        EXPECT_EQ(p.SciezkaModulu, inst_.modul());
        // The call of the module must still return normally. An exception leaving it would fail
        // the test, just as it would reach into the host.
        throw std::runtime_error("awaria okna");
    });
    UruchomModul(&api_);
    ASSERT_NE(widziane, nullptr);
    EXPECT_EQ(wOknie.SeparatorDziesietny, ',');
    EXPECT_EQ(wOknie.SeparatorDaty, '-');
    EXPECT_EQ(wOknie.KrotkiFormatDaty, "yyyy-mm-dd");
    EXPECT_EQ(wOknie.DlugiFormatDaty, "yyyy-mm-dd");
    EXPECT_TRUE(takieSame(q7::Formaty(), formatyHosta()));
    EXPECT_TRUE(pytania_.skrypt.komunikaty().isEmpty());
}

TEST_F(Uruchomienie, OknoGlowneLaczySieZObiemaBazami) {
    const QString glowna = inst_.utworzBazeGlowna();
    inst_.utworzBazeFirmy(1);
    {
        fb::Database b;
        b.setName(glowna);
        b.connect();
        b.execute("insert into AD_USERS (ID, NAME, IDENTIFIER, ISADMIN) values (1, 'Anna Kowalska', 'AK', 'T')");
        // Without the commit the new user would stay invisible to the other connections. The block
        // also ends this connection's life before the window opens its own.
        b.commitRetaining();
    }
    inst_.zapiszConfig(Instalacja::config(Instalacja::wpis("Biuro", "SYSDBA", "")));
    for (int firma : {1, 2}) {  // company 2 has no database
        SCOPED_TRACE(firma);
        TPolaczenie p;
        inst_.przygotuj(p);
        ASSERT_TRUE(p.Konfiguruj(inst_.konfiguracja("Biuro", glowna), firma, 1));
        pytania_.skrypt.wpisy.clear();
        TMainWindowFrm okno(p, &api_);
        okno.show();
        // The window connects while events are processed, so the loop below keeps them going until
        // it is connected or has closed itself. The limit of 10 seconds keeps a stuck connection
        // from hanging the tests.
        QElapsedTimer t;
        t.start();
        while (okno.isVisible() && !okno.Polaczono() && t.elapsed() < 10000) QApplication::processEvents();
        if (firma == 1) {
            EXPECT_TRUE(okno.Polaczono());
            EXPECT_TRUE(p.BazaFirmy.connected());
            EXPECT_EQ(okno.windowTitle(), "Brevik SQL");
            EXPECT_TRUE(pytania_.skrypt.komunikaty().isEmpty());
        } else {
            EXPECT_FALSE(okno.Polaczono());
            // On failure the window has closed itself, which is also what ends the waiting loop
            // before its time limit.
            EXPECT_FALSE(okno.isVisible());
            ASSERT_EQ(pytania_.skrypt.komunikaty().size(), 1);
            // Only the beginning is compared, since the rest depends on what the database reports.
            EXPECT_TRUE(pytania_.skrypt.komunikaty()[0].startsWith("Błąd: Nie udało się połączyć z bazą danych: "));
        }
        okno.close();
    }
}

// What Qt's own widgets would say right now: a file dialog label, two key names, the locale.
struct Jezyk {
    QString etykieta, klawisze, lokal;
    // Three probes for three separate settings: the label depends on the installed translators,
    // the key names on Qt's own texts for keys, and the last one on the default locale.
    static Jezyk Teraz() {
        return {QCoreApplication::translate("QFileDialog", "Look in:"),
                QKeySequence(Qt::Key_PageDown).toString(QKeySequence::NativeText) + QLatin1Char(' ') +
                    QKeySequence(Qt::Key_Home).toString(QKeySequence::NativeText),
                QLocale().name()};
    }
    bool operator==(const Jezyk&) const = default;
    // Lets a failed comparison print the three values in readable form.
    friend std::ostream& operator<<(std::ostream& o, const Jezyk& j) {
        return o << '{' << j.etykieta.toStdString() << " | " << j.klawisze.toStdString() << " | "
                 << j.lokal.toStdString() << '}';
    }
};

// The host's own translator: one text of its own, nothing else.
class TlumaczHosta : public QTranslator {
public:
    // For other texts a null string is returned, which makes Qt go on to the next translator and
    // finally to the source text.
    QString translate(const char* kontekst, const char* tekst, const char*, int) const override {
        return qstrcmp(kontekst, "QFileDialog") == 0 && qstrcmp(tekst, "Look in:") == 0
                   ? QStringLiteral("Host: Look in:")
                   : QString();
    }
    // A translator that has loaded no file counts as empty by default. This one has its text in
    // code and must say otherwise.
    bool isEmpty() const override { return false; }
};

// Notes the language each message is shown in.
class PytaniaZJezykiem : public TPytaniaSkrypt {
public:
    // The language is noted before the message is passed on, so it is the one in force at the
    // moment of showing. The script still records the text as usual.
    void Komunikat(const QString& tekst, Ikona ikona) override {
        widziane.push_back(Jezyk::Teraz());
        TPytaniaSkrypt::Komunikat(tekst, ikona);
    }
    std::vector<Jezyk> widziane;
};

// The host's language in force for one test.
struct JezykHosta {
    JezykHosta() {
        QCoreApplication::installTranslator(&tlumacz);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    // Takes the translator out before it is destroyed as a member, then restores the former
    // locale.
    ~JezykHosta() {
        QCoreApplication::removeTranslator(&tlumacz);
        QLocale::setDefault(poprzedni);
    }
    // Filled from the default locale before the constructor's body replaces it, so it holds what
    // was in force earlier.
    QLocale poprzedni;
    TlumaczHosta tlumacz;
};

TEST_F(Uruchomienie, JezykModuluObowiazujeTylkoWBieguIWracaJezykHosta) {
    JezykHosta jezykHosta;
    const Jezyk hosta = Jezyk::Teraz();
    // Checks the starting point first. If the host's language were not in force here, the
    // comparison after the run would prove little.
    ASSERT_EQ(hosta, (Jezyk{"Host: Look in:", "PgDown Home", "en_US"}));
    // Qt's Polish texts, the key names as on the keys (Qt's file says "Katalog domowy").
    const Jezyk modulu{"Szukaj w:", "PgDn Home", "pl_PL"};

    // The four ways out of a run: two that end with a message before any window and two that reach
    // the window.
    enum class Wyjscie { BrakApi, NieudanyStart, OknoZamkniete, WyjatekOkna };
    for (const Wyjscie wyjscie :
         {Wyjscie::BrakApi, Wyjscie::NieudanyStart, Wyjscie::OknoZamkniete, Wyjscie::WyjatekOkna}) {
        SCOPED_TRACE(static_cast<int>(wyjscie));
        api_.daje_konfiguracje = wyjscie != Wyjscie::BrakApi;
        // Removes the file left by an earlier round, so that the failed start really finds no
        // configuration.
        QFile::remove(inst_.host() + "config.xml");
        if (wyjscie == Wyjscie::OknoZamkniete || wyjscie == Wyjscie::WyjatekOkna)
            inst_.zapiszConfig(Instalacja::config(Instalacja::wpis("Biuro", "SYSDBA", "")));
        std::optional<Jezyk> wOknie;
        // Returns a plain object in place of a window, or throws, depending on the way out being
        // tried.
        UstawPokazOknaGlownego([&](TPolaczenie&, q7::IQ7PubliczneApi*, const QByteArray&) {
            wOknie = Jezyk::Teraz();
            if (wyjscie == Wyjscie::WyjatekOkna) throw std::runtime_error("awaria okna");
            return std::make_unique<QObject>();
        });
        PytaniaZJezykiem pytania;
        // The recorder is a local of this round, so the former one is put back right after the run
        // and before the recorder is destroyed.
        TPytania* poprzednie = UstawPytania(&pytania);
        UruchomModul(&api_);
        UstawPytania(poprzednie);

        // Puts both kinds of sighting together. A message gives one entry and a window gives one,
        // so exactly one is expected whichever way the run ended.
        std::vector<Jezyk> widziane = pytania.widziane;
        if (wOknie) widziane.push_back(*wOknie);
        ASSERT_EQ(widziane.size(), 1u) << "one message or one window on each way out";
        EXPECT_EQ(widziane.front(), modulu);
        EXPECT_EQ(Jezyk::Teraz(), hosta);
        EXPECT_TRUE(takieSame(q7::Formaty(), formatyHosta()));
    }
}

TEST(Wersja, GlownaIPomocniczaZWersjiPliku) {
    EXPECT_EQ(WersjaTekst(), "3.33");
    EXPECT_EQ(WersjaZWersjiPliku("3.33.0.0"), "3.33");
    EXPECT_EQ(WersjaZWersjiPliku("10.2.7.1"), "10.2");
    EXPECT_EQ(WersjaZWersjiPliku(""), "");
    EXPECT_EQ(WersjaZWersjiPliku("x.y"), "");
}

// The registration library fills exactly three fields of the host's record.
TEST(Rejestracja, WypelniaTrzyPolaIZostawiaReszte) {
    void* lib = dlopen(TAVIK_REJESTRACJA_SO, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    auto fn = reinterpret_cast<q7::RegistrateFn>(dlsym(lib, q7::RegistrateSymbol));
    ASSERT_NE(fn, nullptr);
    unsigned char rekord[1024];
    // Every byte gets a known pattern, so that writing outside the three fields is noticed.
    std::memset(rekord, 0xA5, sizeof rekord);
    fn(rekord);
    EXPECT_EQ(rekord[0], 25);
    // The name is stored as a length byte followed by its characters without a closing zero: 5 at
    // offset 1 and the text in bytes 2 to 6. Its unused part, up to byte 256, must stay as it was.
    EXPECT_EQ(rekord[1], 5);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(rekord + 2), 5), "Tavik");
    for (int i = 7; i < 257; ++i) ASSERT_EQ(rekord[i], 0xA5) << i;
    const std::string sciezka = "P7341/libP7341.so";
    // The path has the same layout, with the length at 257. Its 17 characters fill bytes 258 to
    // 274, and from 275 on the pattern must be intact.
    EXPECT_EQ(rekord[257], sciezka.size());
    EXPECT_EQ(std::string(reinterpret_cast<char*>(rekord + 258), sciezka.size()), sciezka);
    for (size_t i = 258 + sciezka.size(); i < sizeof rekord; ++i) ASSERT_EQ(rekord[i], 0xA5) << i;
    dlclose(lib);
}

TEST(Rejestracja, KazdyRunDajeNowyObiekt) {
    void* lib = dlopen(TAVIK_MODUL_SO, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    auto run = reinterpret_cast<q7::RunFn>(dlsym(lib, q7::RunSymbol));
    ASSERT_NE(run, nullptr);
    q7::IQ7Wtyczka* pierwszy = nullptr;
    q7::IQ7Wtyczka* drugi = nullptr;
    // Two calls have to give two separate objects, each with a count of its own, as the releases
    // at the end show.
    run(&pierwszy);
    run(&drugi);
    ASSERT_NE(pierwszy, nullptr);
    ASSERT_NE(drugi, nullptr);
    EXPECT_NE(pierwszy, drugi);
    void* w = nullptr;
    ASSERT_EQ(pierwszy->QueryInterface(q7::IID_IQ7Wtyczka, &w), q7::S_OK);
    EXPECT_EQ(w, pierwszy);
    // The object starts with one reference and the successful query added another, so the first
    // release leaves 1.
    EXPECT_EQ(pierwszy->Release(), 1);
    // The variable still holds the pointer from the query before, so this shows that a refusal
    // clears it. The release to 0 below shows that the refusal added no reference.
    EXPECT_EQ(pierwszy->QueryInterface(q7::TGUID::parse("{11111111-2222-3333-4444-555555555555}"), &w),
              q7::E_NOINTERFACE);
    EXPECT_EQ(w, nullptr);
    EXPECT_EQ(pierwszy->Release(), 0);
    EXPECT_EQ(drugi->Release(), 0);
}

}  // namespace

