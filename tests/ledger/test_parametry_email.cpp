// A user's e-mail settings without their window, on a real database: every key with its stored
// form and default, per user and shared, the check boxes, the default templates beside the
// module, the checks of "Zapisz" and the passwords kept protected.
#include "tests/ledger/SrodowiskoLedgera.h"

#include "db/uHaslaPoczty.h"
#include "ledger/UParametryEmail.h"

#include <QFile>

#include <gtest/gtest.h>

// GoogleTest finds this overload by argument-dependent lookup, so it has to sit in the global
// namespace, where QString itself lives. The quotes make outer spaces and empty texts visible in a
// failed comparison, which matters for values such as " tak ".
inline void PrintTo(const QString& tekst, std::ostream* os) { *os << '"' << tekst.toStdString() << '"'; }

using namespace ledgertest;
using namespace tavik;

namespace {

// The key travels as Base64 text of 32 raw bytes. Saving and loading must be given the same one:
// the unreadable-password test below gets its effect just by protecting a password with 32
// different bytes.
const QString Klucz = QString::fromLatin1(QByteArray(32, '\x21').toBase64());

class ParametryEmail : public testing::Test {
protected:
    TParametry& p() { return *s.parametry; }
    // The raw stored text; the absent marker when the key is not there.
    QString zapisane(const QString& klucz) { return p().CzytajTekst(-1, klucz, QString(TParametry::ZnacznikBraku)); }
    // Only the absent marker counts as missing, so a key stored with an empty text is present.
    // That is how a cleared field differs from one never saved.
    bool jest(const QString& klucz) { return zapisane(klucz) != TParametry::ZnacznikBraku; }
    // The ".." stays in the returned path, since absoluteFilePath does not normalise it; the file
    // system resolves it when the path is used. The template files are written and looked up
    // through this same path.
    QString folder() const { return QDir(s.polaczenie.SciezkaModulu).absoluteFilePath(QStringLiteral("..")); }

    // GoogleTest constructs a new fixture object for each test, so the environment is built again
    // every time and no test may count on settings saved by another.
    Srodowisko s;
};

TEST_F(ParametryEmail, AUserWithNothingStoredGetsTheDefaults) {
    // Nothing has been saved for user 15 and no template folder is named, so the values below can
    // come only from the defaults.
    const TParametryEmail e = WczytajParametryEmail(p(), 15, Klucz, QString());
    for (const QString& t : {e.NazwaBr, e.AdresUlica, e.AdresMiasto, e.Telefon, e.Mail, e.Odpowiedzialna, e.Logo, e.Host,
                             e.User, e.Pass, e.Port, e.Ssl, e.TypAuth, e.Username2, e.Password2})
        EXPECT_TRUE(t.isEmpty()) << t.toStdString();
    EXPECT_FALSE(e.DodatkowaTresc || e.Podglad || e.PodgladMax || e.TrybTest);
    EXPECT_EQ(e.StatystykiDataZliczania, 0) << "a missing key counts by issue date";
    // The spaces at both ends belong to the default text and are compared too; trimming them while
    // loading would fail here.
    EXPECT_EQ(e.TekstWakacji,
              " zastosowano przepisy o wakacjach składkowych, składka społeczna nie podlega zapłacie ");
    EXPECT_EQ(e.TekstBrakuWakacji, " w danym miesiącu nie stosuje się przepisów o wakacjach składkowych, składka "
                                   "społeczna podlega zapłacie ");
    // Every slot shows its default subject, made of variables, until one is stored.
    for (size_t i = 0; i < e.Wzory.size(); ++i) {
        // Wzory and OpisyWzorow() are parallel: index i means the same template in both, so a slot
        // added or moved in one must be added or moved in the other.
        EXPECT_EQ(e.Wzory[i].Temat, OpisyWzorow()[i].DomyslnyTemat);
        EXPECT_TRUE(e.Wzory[i].Temat.contains(QStringLiteral("{ODBIORCA_NAZWA}")));
        EXPECT_TRUE(e.Wzory[i].Tresc.isEmpty());
    }
    // An absent password is simply empty. It must raise neither the flag for the old form nor the
    // one for an unreadable value, because the second flag changes what a later save does.
    EXPECT_FALSE(e.PassDawny || e.PassNieczytelny || e.Password2Dawny || e.Password2Nieczytelny);
    EXPECT_EQ(ZmienneWzorow().size(), 59);
    EXPECT_EQ(ZmienneWzorow().first(), "{NADAWCA_NAZWA}");
    EXPECT_EQ(ZmienneWzorow().last(), "{POPRZEDNI_MIESIAC_SLOWO}");
    // removeDuplicates() returns how many entries it removed, so 0 proves the 59 names distinct.
    // It works on a copy and leaves the list itself alone.
    EXPECT_EQ(QStringList(ZmienneWzorow()).removeDuplicates(), 0);
}

TEST_F(ParametryEmail, EveryKeyIsStoredInItsFormUnderTheUsersKeyAndReadsBack) {
    TParametryEmail e;
    e.NazwaBr = "Biuro Saldo";
    e.AdresUlica = "ul. Długa 1";
    e.AdresMiasto = "00-950 Warszawa";
    e.Telefon = "22 1";
    e.Mail = "biuro@saldo.pl";
    e.Odpowiedzialna = "Anna";
    e.Logo = "/srv/logo.png";
    e.Host = "smtp.saldo.pl";
    e.User = "biuro";
    e.Pass = "tajne";
    e.Port = "587";
    e.Ssl = "STARTTLS";
    e.TypAuth = "satSASL";
    e.Username2 = "drugi";
    e.Password2 = "drugie";
    e.Podglad = true;
    e.TrybTest = true;
    e.StatystykiDataZliczania = 1;
    e.Przypomnienia = true;
    e.PrzypomnieniaDzien = 7;
    e.TekstWakacji = " tak ";
    e.TekstBrakuWakacji = " nie ";
    // Each slot gets its own number in the subject and the body, so a value written under a
    // neighbouring slot's key shows up as a mismatch.
    for (int i = 0; i < LiczbaWzorow; ++i) e.Wzory[size_t(i)] = {QStringLiteral("Temat %1").arg(i), "{\\rtf1 " + QByteArray::number(i) + "}"};
    ZapiszParametryEmail(p(), 15, Klucz, e);

    // A key is its name with the user's number appended directly: "username2" for user 15 becomes
    // "username215". The two holiday texts at the end carry no number and so are shared by all
    // users. Flags are stored as "1" or "0", an unticked one included, rather than left out.
    const std::pair<const char*, QString> tabela[] = {
        {"NAZWA_BR15", "Biuro Saldo"}, {"ADRES_ULICA15", "ul. Długa 1"}, {"ADRES_MIASTO15", "00-950 Warszawa"},
        {"TELEFON15", "22 1"}, {"MAIL15", "biuro@saldo.pl"}, {"ODPOWIEDZIALNA15", "Anna"}, {"LOGO15", "/srv/logo.png"},
        {"HOST15", "smtp.saldo.pl"}, {"USER15", "biuro"}, {"PORT15", "587"}, {"SSL15", "STARTTLS"},
        {"TypAuth15", "satSASL"}, {"username215", "drugi"}, {"DODATKOWA_TRESC_EMAILA15", "0"}, {"PODGLAD15", "1"},
        {"PODGLAD_MAX15", "0"}, {"TRYBTEST15", "1"}, {"STATYSTYKI_DATA_ZLICZANIA15", "1"},
        {"W_WIADOMOSC_TEMAT15", "Temat 0"}, {"W_ZUS_TEMAT15", "Temat 1"}, {"W_PODATEK_TEMAT15", "Temat 2"},
        {"W_VAT_TEMAT15", "Temat 3"}, {"W_PRZYPOMNIENIE_TEMAT15", "Temat 4"}, {"PRZYPOMNIENIA15", "1"},
        {"PRZYPOMNIENIA_DZIEN15", "7"}, {"TXT_WAKACJE_SKL", " tak "}, {"TXT_NIE_WAKACJE_SKL", " nie "},
    };
    for (const auto& [klucz, wartosc] : tabela) EXPECT_EQ(zapisane(klucz), wartosc) << klucz;
    // Listed in slot order, 0 to 4. The bodies are read back as streams, unlike the subjects,
    // which are plain texts in the table above.
    const char* const tresci[LiczbaWzorow] = {"W_WIADOMOSC_WZOR_RTF15", "W_ZUS_WZOR_RTF15", "W_PODATEK_WZOR_RTF15",
                                              "W_VAT_WZOR_RTF15", "W_PRZYPOMNIENIE_WZOR_RTF15"};
    for (int i = 0; i < LiczbaWzorow; ++i) EXPECT_EQ(p().CzytajStrumien(-1, tresci[i]), "{\\rtf1 " + QByteArray::number(i) + "}");
    // The passwords only in the protected form.
    for (const char* klucz : {"PASS15", "password215"}) {
        EXPECT_TRUE(zapisane(klucz).startsWith("AESGCM1:")) << klucz;
        // Both passwords are searched for under both keys, so this also catches one stored in
        // clear under the other's key.
        EXPECT_FALSE(zapisane(klucz).contains("tajne") || zapisane(klucz).contains("drugie")) << klucz;
    }
    EXPECT_FALSE(jest("HOST")) << "nothing under the bare key";

    // Loading with the key used for saving must give the clear passwords back, and freshly written
    // ones must not be reported as being in the old form.
    const TParametryEmail w = WczytajParametryEmail(p(), 15, Klucz, QString());
    EXPECT_EQ(w.Pass, "tajne");
    EXPECT_EQ(w.Password2, "drugie");
    EXPECT_EQ(w.Ssl, "STARTTLS");
    EXPECT_TRUE(w.Podglad && w.TrybTest && !w.PodgladMax && !w.DodatkowaTresc);
    EXPECT_EQ(w.StatystykiDataZliczania, 1);
    EXPECT_EQ(w.Wzory[3].Temat, "Temat 3");
    EXPECT_EQ(w.TekstWakacji, " tak ");
    EXPECT_FALSE(w.PassDawny || w.Password2Dawny);
    // Another user sees nothing of it but the shared texts.
    const TParametryEmail inny = WczytajParametryEmail(p(), 16, Klucz, QString());
    EXPECT_TRUE(inny.Host.isEmpty() && inny.Pass.isEmpty());
    // User 16 has no subject under his own key, so the default returns, while the text without a
    // user number is the one user 15 saved.
    EXPECT_EQ(inny.Wzory[3].Temat, OpisyWzorow()[3].DomyslnyTemat);
    EXPECT_EQ(inny.TekstWakacji, " tak ");
}

TEST_F(ParametryEmail, ACheckBoxIsTickedOnlyByExactlyOneAndTheStatisticsDateByAnythingButZero) {
    // The comparison is with the exact text "1": neither a trailing space nor "11" passes, so the
    // value is not trimmed, parsed as a number or matched by its first character.
    const std::pair<QString, bool> pola[] = {{"1", true}, {"0", false}, {"T", false}, {"1 ", false}, {"", false}, {"11", false}};
    for (const auto& [tekst, zaznaczony] : pola) {
        p().ZapiszTekst(-1, "PODGLAD_MAX15", tekst);
        EXPECT_EQ(WczytajParametryEmail(p(), 15, Klucz, QString()).PodgladMax, zaznaczony) << tekst.toStdString();
    }
    // Here the stored text is reduced to an index of 0 or 1, so "7" loads as 1. The same "7" in a
    // check box's key would not tick it.
    const std::pair<QString, int> daty[] = {{"0", 0}, {"1", 1}, {"7", 1}};
    for (const auto& [tekst, indeks] : daty) {
        p().ZapiszTekst(-1, "STATYSTYKI_DATA_ZLICZANIA15", tekst);
        EXPECT_EQ(WczytajParametryEmail(p(), 15, Klucz, QString()).StatystykiDataZliczania, indeks) << tekst.toStdString();
    }
}

TEST_F(ParametryEmail, AnEmptyStoredBodyTakesTheFileBesideTheModuleAStoredOneNever) {
    // Opening a file for writing does not create its directory, so the folder has to exist before
    // the loop.
    QDir().mkpath(folder());
    // Same order as slots 0 to 3. The case of the names, ".Rtf" three times and then ".rtf",
    // matters on a case-sensitive file system.
    const QStringList pliki = {"Wiadomosc.Rtf", "ZUS.Rtf", "Podatek.Rtf", "Podatek_VAT.rtf"};
    for (const QString& plik : pliki) {
        // The file object ends with each pass of the loop, which flushes and closes the file
        // before the settings are loaded.
        QFile f(QDir(folder()).filePath(plik));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{\\rtf1 plik " + plik.toLatin1() + "}");
    }
    p().ZapiszStrumien(-1, "W_ZUS_WZOR_RTF1", "{\\rtf1 zapisany}");
    // A stored body that is empty counts as none.
    p().ZapiszStrumien(-1, "W_VAT_WZOR_RTF1", QByteArray());
    const TParametryEmail e = WczytajParametryEmail(p(), 1, Klucz, folder());
    EXPECT_EQ(e.Wzory[0].Tresc, "{\\rtf1 plik Wiadomosc.Rtf}");
    EXPECT_EQ(e.Wzory[1].Tresc, "{\\rtf1 zapisany}");
    EXPECT_EQ(e.Wzory[2].Tresc, "{\\rtf1 plik Podatek.Rtf}");
    EXPECT_EQ(e.Wzory[3].Tresc, "{\\rtf1 plik Podatek_VAT.rtf}");
    EXPECT_FALSE(p().CzytajStrumien(-1, "W_WIADOMOSC_WZOR_RTF1").size()) << "reading stores nothing";
    // The size check above cannot tell an absent key from one holding an empty body; the marker
    // can, and shows that loading did not copy the file's text into the database.
    EXPECT_EQ(zapisane("W_WIADOMOSC_WZOR_RTF1"), TParametry::ZnacznikBraku);
    // Without its file a slot stays empty.
    QFile::remove(QDir(folder()).filePath("Podatek.Rtf"));
    EXPECT_TRUE(WczytajParametryEmail(p(), 1, Klucz, folder()).Wzory[2].Tresc.isEmpty());
}

TEST_F(ParametryEmail, TheChecksOfZapiszInOrder) {
    // An empty port is accepted, otherwise it must be all digits from 1 to 65535, so "0" and
    // "65536" both fail. The port is judged before the address: "25a" with an empty address
    // reports Port. The address must not be empty, yet "@b.pl" passes, while a domain without a
    // dot, a final dot or a space is refused.
    const struct {
        const char* port;
        const char* mail;
        TBladParametrowEmail blad;
    } przypadki[] = {
        {"", "biuro@saldo.pl", TBladParametrowEmail::Brak},
        {"25", "biuro@saldo.pl", TBladParametrowEmail::Brak},
        {"65535", "@b.pl", TBladParametrowEmail::Brak},
        {"abc", "biuro@saldo.pl", TBladParametrowEmail::Port},
        {"25a", "", TBladParametrowEmail::Port},
        {" 25", "biuro@saldo.pl", TBladParametrowEmail::Port},
        {"-25", "biuro@saldo.pl", TBladParametrowEmail::Port},
        {"0", "biuro@saldo.pl", TBladParametrowEmail::Port},
        {"65536", "biuro@saldo.pl", TBladParametrowEmail::Port},
        {"587", "", TBladParametrowEmail::AdresEmail},
        {"587", "biuro@saldo", TBladParametrowEmail::AdresEmail},
        {"587", "biuro.@saldo.pl.", TBladParametrowEmail::AdresEmail},
        {"587", "bi uro@saldo.pl", TBladParametrowEmail::AdresEmail},
    };
    for (const auto& c : przypadki) {
        TParametryEmail e;
        e.Port = c.port;
        e.Mail = c.mail;
        EXPECT_EQ(SprawdzParametryEmail(e), c.blad) << c.port << " / " << c.mail;
    }
    EXPECT_EQ(KomunikatBledu(TBladParametrowEmail::Port),
              "Niepoprawny port serwera e-mailowego. Popraw wartość w zakładce \"Parametry e-mail\", w polu \"Port "
              "serwera pocztowego\"!");
    EXPECT_EQ(KomunikatBledu(TBladParametrowEmail::AdresEmail),
              "Niepoprawny adres e-mail. Wprowadź poprawny e-mail w zakładce \"Parametry e-mail\", w polu: Adres "
              "e-mail!");
}

TEST_F(ParametryEmail, WithoutTheKeyAPasswordStopsTheWholeSaveAndAnUnreadableOneIsKeptWhileLeftEmpty) {
    TParametryEmail e;
    e.Mail = "biuro@saldo.pl";
    e.Host = "smtp.saldo.pl";
    e.Pass = "tajne";
    // The missing key has to be noticed before the first write. If it were found only on reaching
    // the password, the host and the address would already be stored.
    EXPECT_THROW(ZapiszParametryEmail(p(), 1, QString(), e), TBrakKluczaHasel);
    EXPECT_FALSE(jest("HOST1") || jest("PASS1") || jest("MAIL1")) << "nothing at all is stored";
    // No password needs no key.
    e.Pass.clear();
    ZapiszParametryEmail(p(), 1, QString(), e);
    EXPECT_EQ(zapisane("HOST1"), "smtp.saldo.pl");
    EXPECT_EQ(zapisane("PASS1"), "");

    // A password stored under another installation's key reads as unreadable, and survives a
    // save that leaves it empty; a new one typed in replaces it.
    const QString obcy = ChronHasloPoczty("stare", QString::fromLatin1(QByteArray(32, 'o').toBase64()));
    p().ZapiszTekst(-1, "PASS1", obcy);
    TParametryEmail w = WczytajParametryEmail(p(), 1, Klucz, QString());
    EXPECT_TRUE(w.PassNieczytelny);
    EXPECT_TRUE(w.Pass.isEmpty());
    // The flag set by loading, together with the empty password, makes the save leave the stored
    // text alone. Without the flag an empty password is written as empty, as the keyless save
    // above showed for PASS1.
    ZapiszParametryEmail(p(), 1, Klucz, w);
    EXPECT_EQ(zapisane("PASS1"), obcy);
    w.Pass = "nowe";
    // The caller clears the flag along with setting the new password; the save is then an ordinary
    // one that overwrites the old text.
    w.PassNieczytelny = false;
    ZapiszParametryEmail(p(), 1, Klucz, w);
    EXPECT_EQ(CzytajHasloPoczty(zapisane("PASS1"), Klucz, THasloPoczty::PASS).Haslo, "nowe");
}

TEST_F(ParametryEmail, TheSslKindDecidesTheAuthorisationAndOnlySaslShowsTheSecondLogin) {
    const std::pair<const char*, const char*> tabela[] = {
        {"Brak", "satNone"},         {"NoTLS", "satNone"},         {"ImplicitTLS", "satDefault"},
        {"RequireTLS", "satDefault"}, {"ExplicitTLS", "satDefault"}, {"STARTTLS", "satSASL"},
    };
    for (const auto& [ssl, typ] : tabela) EXPECT_EQ(AutoryzacjaDlaSsl(ssl), typ) << ssl;
    // List equality includes the order, so this fixes the sequence of the choices as well as their
    // names.
    EXPECT_EQ(RodzajeSsl(), QStringList({"Brak", "NoTLS", "ImplicitTLS", "RequireTLS", "ExplicitTLS", "STARTTLS"}));
    EXPECT_TRUE(DrugiLoginWidoczny("satSASL"));
    EXPECT_FALSE(DrugiLoginWidoczny("satDefault") || DrugiLoginWidoczny("satNone") || DrugiLoginWidoczny(""));
}

}  // namespace
