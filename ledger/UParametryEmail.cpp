/*
 * Loads, checks and stores one user's e-mail settings together with the letter templates.
 * WczytajParametryEmail builds a TParametryEmail from the stored values and fills gaps with
 * default texts and template files. WpisyParametrowEmail flattens such an object into a list of
 * keyed entries, and ZapiszParametryEmail writes that list, either whole or only where it differs
 * from what was shown. The comparison goes by index, so the order of the entries must not depend
 * on their values. Passwords pass through CzytajHasloPoczty on the way in and ChronHasloPoczty on
 * the way out, with the caller's key.
 */
#include "ledger/UParametryEmail.h"

#include <algorithm>

#include "db/uHaslaPoczty.h"
#include "ledger/UEdycjaFirm.h"
#include "ledger/UPrzypomnienia.h"

#include <QDir>
#include <QFile>

namespace tavik {

namespace {

// The stored form of a check box. Another text here would make the boxes already stored as ticked
// read as not ticked.
const QString Zaznaczony = QStringLiteral("1");
const QString Niezaznaczony = QStringLiteral("0");

}  // namespace

// The place in this array is the slot number: BrakiWzoru takes it as an argument and
// TParametryEmail::Wzory is indexed by it, so moving an entry means moving it for every user of
// the slots.
const std::array<TOpisWzoru, LiczbaWzorow>& OpisyWzorow() {
    static const std::array<TOpisWzoru, LiczbaWzorow> opisy = {{
        {QStringLiteral("Wiadomość"), klucze::W_WIADOMOSC_TEMAT, klucze::W_WIADOMOSC_WZOR_RTF,
         QStringLiteral("Wiadomosc.Rtf"), QStringLiteral("Wiadomość z biura rachunkowego – {ODBIORCA_NAZWA}")},
        {QStringLiteral("ZUS"), klucze::W_ZUS_TEMAT, klucze::W_ZUS_WZOR_RTF, QStringLiteral("ZUS.Rtf"),
         QStringLiteral("Składki ZUS za {MIESIAC_NR}/{ROK} – {ODBIORCA_NAZWA}")},
        {QStringLiteral("Podatek"), klucze::W_PODATEK_TEMAT, klucze::W_PODATEK_WZOR_RTF,
         QStringLiteral("Podatek.Rtf"), QStringLiteral("Podatek dochodowy za {MIESIAC_NR}/{ROK} – {ODBIORCA_NAZWA}")},
        {QStringLiteral("VAT"), klucze::W_VAT_TEMAT, klucze::W_VAT_WZOR_RTF, QStringLiteral("Podatek_VAT.rtf"),
         QStringLiteral("Podatek VAT za {MIESIAC_NR}/{ROK} – {ODBIORCA_NAZWA}")},
        {QStringLiteral("Przypomnienie o dokumentach"), klucze::W_PRZYPOMNIENIE_TEMAT, klucze::W_PRZYPOMNIENIE_WZOR_RTF,
         QStringLiteral("Przypomnienie.Rtf"),
         QStringLiteral("Przypomnienie o dokumentach za {MIESIAC_NR}/{ROK} – {ODBIORCA_NAZWA}")},
    }};
    return opisy;
}

// Gives the message to show when a template cannot be sent, or an empty string when it can. It
// asks the store, not a loaded TParametryEmail, so a default subject or a file's body that was
// never saved counts as missing. With zTrescia false the body is not looked at.
QString BrakiWzoru(TParametry& parametry, int idUzytkownika, int slot, bool zTrescia) {
    // at() throws for a slot outside the array; a negative slot turns into a huge size_t and
    // throws as well.
    const TOpisWzoru& o = OpisyWzorow().at(size_t(slot));
    const int f = TParametry::FirmaModulu;
    const bool temat =
        !parametry.CzytajTekst(f, TParametry::KluczUzytkownika(o.KluczTematu, idUzytkownika)).trimmed().isEmpty();
    const bool tresc =
        !zTrescia || !parametry.CzytajStrumien(f, TParametry::KluczUzytkownika(o.KluczTresci, idUzytkownika)).isEmpty();
    if (temat && tresc) return QString();
    // For the ZUS slot with a subject but no body the three places become "ZUS", "treści" and
    // "e-maili". The reminder template is told apart by its subject key, not by its slot number.
    return QStringLiteral("Wzór \"%1\" nie ma %2. Uzupełnij go w opcji \"Ustawienia\", w zakładce \"Wzory e-mail\", "
                          "i naciśnij \"Zapisz\"; %3 nie wysłano.")
        .arg(o.Nazwa,
             !temat && !tresc ? QStringLiteral("tematu ani treści") : !temat ? QStringLiteral("tematu")
                                                                        : QStringLiteral("treści"),
             o.KluczTematu == klucze::W_PRZYPOMNIENIE_TEMAT ? QStringLiteral("przypomnień") : QStringLiteral("e-maili"));
}

// The braces belong to each name. The default subjects in OpisyWzorow use {ODBIORCA_NAZWA},
// {MIESIAC_NR} and {ROK}, so renaming one of these has to be done in both places.
const QStringList& ZmienneWzorow() {
    static const QStringList zmienne = {
        "{NADAWCA_NAZWA}", "{NADAWCA_ADRES_ULICA}", "{NADAWCA_ADRES_MIASTO}", "{NADAWCA_TELEFON}",
        "{NADAWCA_MAIL}", "{NADAWCA_OS_ODPOWIEDZIALANA}", "{NADAWCA_LOGO}", "{ODBIORCA_NAZWA}",
        "{ODBIORCA_UDZIALOWIEC}", "{ODBIORCA_ADRES_ULICA}", "{ODBIORCA_ADRES_MIASTO}", "{ODBIORCA_NIP}", "{DATA}",
        "{ROK}", "{MIESIAC_NR}", "{MIESIAC_SLOWO}", "{KWARTAL_NR_ROK}", "{WIADOMOSC}", "{ZUS_WYROWNANIE}",
        "{ZUS_SUMA}", "{ZUS_SUMA_BEZ_PRAC}", "{ZUS_SK_SPOLECZNA}", "{ZUS_WAKACJE_SKLADKOWE}", "{ZUS_SK_ZDROWOTNA}",
        "{ZUS_FUNDUSZ_PR}", "{ZUS_EMERYTURY_POMOST}", "{ZUS_GW_SWIAD_PRACOWNICZE}", "{ZUS_PRACOWNIKOW}",
        "{TABELA_ZUS}", "{TABELA_ZUS_TERMIN}", "{KONTO_ZUS}", "{TERMIN_ZUS}", "{PODATEK_SUMA}", "{PODATEK_PIT5}",
        "{PODATEK_PIT5L}", "{PODATEK_PIT4R}", "{PODATEK_PIT8R}", "{PODATEK_PIT28}", "{PODATEK_CIT}",
        "{TERMIN_PODATEK}", "{TABELA_PODATEK}", "{TABELA_PODATEK_TERMIN}", "{TABELA_VAT}", "{TABELA_VAT_TERMIN}",
        "{TABELA_VAT_DO_ZWROTU}", "{TABELA_VAT_DO_PRZENIESIENIA}", "{VAT7}", "{VAT8}", "{VAT9M}",
        "{VAT_DO_ZWROTU}", "{VAT_DO_PRZENIESIENIA}", "{TERMIN_VAT}", "{TERMIN_CIT}", "{TERMIN_PRAC}",
        "{KONTO_PODATKI}", "{NASTEPNY_MIESIAC_NR}", "{NASTEPNY_MIESIAC_SLOWO}", "{POPRZEDNI_MIESIAC_NR}",
        "{POPRZEDNI_MIESIAC_SLOWO}",
    };
    return zmienne;
}

// These exact texts are what AutoryzacjaDlaSsl and OpisRodzajuSsl compare with, letter case
// included. A kind added here without a case there gets satDefault and its bare name as the
// description.
const QStringList& RodzajeSsl() {
    static const QStringList rodzaje = {"Brak", "NoTLS", "ImplicitTLS", "RequireTLS", "ExplicitTLS", "STARTTLS"};
    return rodzaje;
}

const QStringList& TypyAutoryzacji() {
    static const QStringList typy = {"satDefault", "satNone", "satSASL"};
    return typy;
}

// An empty or unknown kind falls through to satDefault, together with ImplicitTLS, RequireTLS and
// ExplicitTLS.
QString AutoryzacjaDlaSsl(const QString& ssl) {
    if (ssl == QLatin1String("Brak") || ssl == QLatin1String("NoTLS")) return QStringLiteral("satNone");
    if (ssl == QLatin1String("STARTTLS")) return QStringLiteral("satSASL");
    return QStringLiteral("satDefault");
}

// The port named in a description is only text for the user; choosing a kind does not change the
// Port setting here. An unknown kind comes back as it is, so a strange stored value stays visible.
QString OpisRodzajuSsl(const QString& ssl) {
    if (ssl == QLatin1String("Brak")) return QStringLiteral("Bez szyfrowania (port 25)");
    if (ssl == QLatin1String("NoTLS")) return QStringLiteral("Bez szyfrowania i bez logowania (port 25)");
    if (ssl == QLatin1String("ImplicitTLS")) return QStringLiteral("SSL/TLS (port 465)");
    if (ssl == QLatin1String("RequireTLS")) return QStringLiteral("STARTTLS wymagany (port 587)");
    if (ssl == QLatin1String("ExplicitTLS")) return QStringLiteral("STARTTLS jawny (port 587)");
    if (ssl == QLatin1String("STARTTLS")) return QStringLiteral("STARTTLS z loginem drugim (port 587)");
    return ssl;
}

QString OpisTypuAutoryzacji(const QString& typAuth) {
    if (typAuth == QLatin1String("satDefault")) return QStringLiteral("Zwykła: użytkownik i hasło serwera");
    if (typAuth == QLatin1String("satNone")) return QStringLiteral("Bez osobnego logowania (wg rodzaju SSL)");
    if (typAuth == QLatin1String("satSASL")) return QStringLiteral("SASL: login drugi i hasło drugie");
    return typAuth;
}

bool DrugiLoginWidoczny(const QString& typAutoryzacji) { return typAutoryzacji == QLatin1String("satSASL"); }

QString DomyslnyTekstWakacji() {
    return QStringLiteral(" zastosowano przepisy o wakacjach składkowych, składka społeczna nie podlega zapłacie ");
}

QString DomyslnyTekstBrakuWakacji() {
    return QStringLiteral(
        " w danym miesiącu nie stosuje się przepisów o wakacjach składkowych, składka społeczna podlega zapłacie ");
}

// No value means that the file could not be opened or read, or is larger than NajwiekszyWzor. An
// empty file is not a failure: it gives an empty array.
std::optional<QByteArray> CzytajPlikWzoru(const QString& sciezka) {
    QFile plik(sciezka);
    if (!plik.open(QIODevice::ReadOnly)) return std::nullopt;
    // A file that grows while it is read is cut at the limit and refused with the others.
    const QByteArray dane = plik.read(NajwiekszyWzor + 1);
    // Asking for one byte above the limit tells a file of exactly NajwiekszyWzor bytes, which is
    // accepted, from a longer one, which is not.
    if (dane.size() > NajwiekszyWzor || plik.error() != QFileDevice::NoError) return std::nullopt;
    return dane;
}

// Reads the settings of user `id`. An empty folderModulu turns off the template files, so an empty
// body then means that none is stored; ZapiszParametryEmail needs that. Default subjects are
// filled in either way.
TParametryEmail WczytajParametryEmail(TParametry& parametry, int id, const QString& kluczHasel,
                                      const QString& folderModulu) {
    const int f = TParametry::FirmaModulu;
    auto tekst = [&](const QString& klucz, const QString& domyslny = QString()) {
        return parametry.CzytajTekst(f, TParametry::KluczUzytkownika(klucz, id), domyslny);
    };
    // Only the text "1" counts as ticked; anything else, a missing value included, does not.
    auto znacznik = [&](const QString& klucz) { return tekst(klucz) == Zaznaczony; };

    TParametryEmail p;
    p.NazwaBr = tekst(klucze::NAZWA_BR);
    p.AdresUlica = tekst(klucze::ADRES_ULICA);
    p.AdresMiasto = tekst(klucze::ADRES_MIASTO);
    p.Telefon = tekst(klucze::TELEFON);
    p.Mail = tekst(klucze::MAIL);
    p.Odpowiedzialna = tekst(klucze::ODPOWIEDZIALNA);
    p.Logo = tekst(klucze::LOGO);
    p.Host = tekst(klucze::HOST);
    p.User = tekst(klucze::USER);
    p.Port = tekst(klucze::PORT);
    p.Ssl = tekst(klucze::SSL);
    p.TypAuth = tekst(klucze::TypAuth);
    p.Username2 = tekst(klucze::username2);
    // Two marks travel with the password. PassDawny makes the next save write it again even if
    // nobody edited it, and PassNieczytelny keeps a save from replacing the stored value with the
    // empty field. The second password works the same way.
    const TOdczytaneHaslo pass = CzytajHasloPoczty(tekst(klucze::PASS), kluczHasel, THasloPoczty::PASS);
    p.Pass = pass.Haslo;
    p.PassDawny = pass.DawnaPostac;
    p.PassNieczytelny = pass.Nieczytelne;
    const TOdczytaneHaslo password2 =
        CzytajHasloPoczty(tekst(klucze::password2), kluczHasel, THasloPoczty::password2);
    p.Password2 = password2.Haslo;
    p.Password2Dawny = password2.DawnaPostac;
    p.Password2Nieczytelny = password2.Nieczytelne;
    p.DodatkowaTresc = znacznik(klucze::DODATKOWA_TRESC_EMAILA);
    p.Podglad = znacznik(klucze::PODGLAD);
    p.PodgladMax = znacznik(klucze::PODGLAD_MAX);
    p.TrybTest = znacznik(klucze::TRYBTEST);
    const TUstawieniaPrzypomnien przypomnienia = CzytajUstawieniaPrzypomnien(parametry, id);
    p.Przypomnienia = przypomnienia.Wlaczone;
    p.PrzypomnieniaDzien = przypomnienia.DzienRoboczy;
    // "0" counts by issue date; the document statistics take any other text for the booking date.
    p.StatystykiDataZliczania = tekst(klucze::STATYSTYKI_DATA_ZLICZANIA, Niezaznaczony) == Niezaznaczony ? 0 : 1;
    // The two holiday texts are read by the bare key, without the user's id, so all users share
    // them.
    p.TekstWakacji = parametry.CzytajTekst(f, klucze::TXT_WAKACJE_SKL, DomyslnyTekstWakacji());
    p.TekstBrakuWakacji = parametry.CzytajTekst(f, klucze::TXT_NIE_WAKACJE_SKL, DomyslnyTekstBrakuWakacji());

    for (int i = 0; i < LiczbaWzorow; ++i) {
        const TOpisWzoru& o = OpisyWzorow()[size_t(i)];
        TWzorEmail& w = p.Wzory[size_t(i)];
        w.Temat = tekst(o.KluczTematu);
        // After this the subject is never blank, so the loaded object no longer tells whether one
        // is stored. ZapiszParametryEmail therefore asks the store again before it decides about a
        // default subject.
        if (w.Temat.trimmed().isEmpty()) w.Temat = o.DomyslnyTemat;
        w.Tresc = parametry.CzytajStrumien(f, TParametry::KluczUzytkownika(o.KluczTresci, id));
        // A stored body wins over the file. When the file is missing, unreadable or too large, the
        // body stays empty and nothing is reported here.
        if (w.Tresc.isEmpty() && !folderModulu.isEmpty()) {
            const QString plik = QDir(folderModulu).filePath(o.Plik);
            if (QFile::exists(plik))
                if (auto dane = CzytajPlikWzoru(plik)) w.Tresc = *dane;
        }
    }
    return p;
}

// An empty port is accepted and means that none is set.
bool PoprawnyPort(const QString& port) {
    if (port.isEmpty()) return true;
    // Five digits give at most 99999, so toInt below cannot overflow. The digit check refuses
    // signs and blanks, some of which toInt would let through. "00025" passes as 25, while "0" and
    // "65536" fail the range.
    if (port.size() > 5) return false;
    for (QChar c : port)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    const int n = port.toInt();
    return n >= 1 && n <= 65535;
}

// Only the first fault is reported: with both fields wrong, the address is named once the port has
// been corrected.
TBladParametrowEmail SprawdzParametryEmail(const TParametryEmail& p) {
    if (!PoprawnyPort(p.Port)) return TBladParametrowEmail::Port;
    if (!PoprawnyAdresEmail(p.Mail)) return TBladParametrowEmail::AdresEmail;
    return TBladParametrowEmail::Brak;
}

QString KomunikatBledu(TBladParametrowEmail blad) {
    switch (blad) {
    case TBladParametrowEmail::Port:
        return QStringLiteral("Niepoprawny port serwera e-mailowego. Popraw wartość w zakładce \"Parametry e-mail\", "
                              "w polu \"Port serwera pocztowego\"!");
    case TBladParametrowEmail::AdresEmail:
        return QStringLiteral("Niepoprawny adres e-mail. Wprowadź poprawny e-mail w zakładce \"Parametry e-mail\", "
                              "w polu: Adres e-mail!");
    // Naming Brak rather than writing a default lets a compiler warn when a new error has no
    // message. The return after the switch gives the empty text for it.
    case TBladParametrowEmail::Brak: break;
    }
    return QString();
}

// Every entry is added unconditionally and in one fixed order, so two lists made for the same id
// hold the same key at the same index. ZapiszParametryEmail compares its lists that way; an entry
// added only in some cases would shift the rest and compare unrelated settings.
std::vector<TWpisUstawien> WpisyParametrowEmail(const TParametryEmail& p, int id) {
    std::vector<TWpisUstawien> w;
    auto tekst = [&](const QString& klucz, const QString& etykieta, const QString& wartosc) {
        w.push_back({TParametry::KluczUzytkownika(klucz, id), etykieta, wartosc.toUtf8()});
    };
    auto znacznik = [&](const QString& klucz, const QString& etykieta, bool zaznaczony) {
        tekst(klucz, etykieta, zaznaczony ? Zaznaczony : Niezaznaczony);
    };
    auto haslo = [&](const QString& klucz, const QString& etykieta, const QString& wartosc) {
        // The entry carries the password in plain form, so that an edit can be found by comparing.
        // The last flag marks it as a password: saving then writes the protected form instead, and
        // the conflict question hides it.
        w.push_back({TParametry::KluczUzytkownika(klucz, id), etykieta, wartosc.toUtf8(), false, true});
    };
    tekst(klucze::NAZWA_BR, QStringLiteral("Nazwa biura rachunkowego"), p.NazwaBr);
    tekst(klucze::ADRES_ULICA, QStringLiteral("Adres - ulica, nr"), p.AdresUlica);
    tekst(klucze::ADRES_MIASTO, QStringLiteral("Adres - kod, miasto"), p.AdresMiasto);
    tekst(klucze::TELEFON, QStringLiteral("Nr telefonu"), p.Telefon);
    tekst(klucze::MAIL, QStringLiteral("Adres e-mail"), p.Mail);
    tekst(klucze::ODPOWIEDZIALNA, QStringLiteral("Osoba odpowiedzialna"), p.Odpowiedzialna);
    tekst(klucze::LOGO, QStringLiteral("Logo firmy/biura rachunkowego"), p.Logo);
    tekst(klucze::HOST, QStringLiteral("Host serwera pocztowego"), p.Host);
    tekst(klucze::USER, QStringLiteral("Użytkownik serwera pocztowego"), p.User);
    haslo(klucze::PASS, QStringLiteral("Hasło serwera pocztowego"), p.Pass);
    tekst(klucze::PORT, QStringLiteral("Port serwera pocztowego"), p.Port);
    tekst(klucze::SSL, QStringLiteral("Rodzaj SSL"), p.Ssl);
    tekst(klucze::TypAuth, QStringLiteral("Typ autoryzacji"), p.TypAuth);
    tekst(klucze::username2, QStringLiteral("Login drugi"), p.Username2);
    haslo(klucze::password2, QStringLiteral("Hasło drugie"), p.Password2);
    znacznik(klucze::DODATKOWA_TRESC_EMAILA, QStringLiteral("Możliwość dodawania dodatkowej treści do e-maila"),
             p.DodatkowaTresc);
    znacznik(klucze::PODGLAD, QStringLiteral("Przed wysłaniem e-maila pokaż podgląd jego treści"), p.Podglad);
    znacznik(klucze::PODGLAD_MAX, QStringLiteral("Maksymalizacja okna podglądu e-maila"), p.PodgladMax);
    znacznik(klucze::TRYBTEST, QStringLiteral("Tryb testowy"), p.TrybTest);
    znacznik(klucze::PRZYPOMNIENIA, QStringLiteral("Przypomnienia o dokumentach"), p.Przypomnienia);
    tekst(klucze::PRZYPOMNIENIA_DZIEN, QStringLiteral("Dzień roboczy przypomnień"),
          QString::number(p.PrzypomnieniaDzien));
    for (int i = 0; i < LiczbaWzorow; ++i) {
        const TOpisWzoru& o = OpisyWzorow()[size_t(i)];
        tekst(o.KluczTematu, QStringLiteral("Domyślny temat e-maila (%1)").arg(o.Nazwa), p.Wzory[size_t(i)].Temat);
        // The fourth field marks a stream: the body's bytes are stored unchanged through
        // ZapiszStrumien, while the other entries are UTF-8 text.
        w.push_back({TParametry::KluczUzytkownika(o.KluczTresci, id), QStringLiteral("Treść wzoru %1").arg(o.Nazwa),
                     p.Wzory[size_t(i)].Tresc, true});
    }
    tekst(klucze::STATYSTYKI_DATA_ZLICZANIA, QStringLiteral("Zliczaj dokumenty wg"),
          QString::number(p.StatystykiDataZliczania));
    // These keys carry no user id, matching how WczytajParametryEmail reads them; with an id
    // added, the saved text would not be read back.
    w.push_back({klucze::TXT_WAKACJE_SKL, QStringLiteral("Tekst stosowania wakacji"), p.TekstWakacji.toUtf8()});
    w.push_back({klucze::TXT_NIE_WAKACJE_SKL, QStringLiteral("Tekst nie stosowania wakacji"),
                 p.TekstBrakuWakacji.toUtf8()});
    return w;
}

// Returns the keys that could not be written; one failure does not stop the rest. With both
// `pokazane` (what the window showed) and `zapisane` (what was stored then) only changes are
// written, and conflicts are put to `rozstrzygnij`. With either of them null, every entry is
// written without a question, except a password that is being kept.
QStringList ZapiszParametryEmail(TParametry& parametry, int id, const QString& kluczHasel,
                                 const TParametryEmail& p, const TParametryEmail* pokazane,
                                 const TParametryEmail* zapisane,
                                 const std::function<bool(const TKonfliktZapisu&)>& rozstrzygnij) {
    // Both passwords are protected before anything is written: without the key nothing is.
    const bool zachowajPass = p.Pass.isEmpty() && p.PassNieczytelny;
    // A password that could not be read and was not typed anew is left as stored, because its
    // empty field does not mean that the user cleared it. Typing a new one replaces it.
    const bool zachowajPassword2 = p.Password2.isEmpty() && p.Password2Nieczytelny;
    const QString pass = ChronHasloPoczty(p.Pass, kluczHasel);
    const QString password2 = ChronHasloPoczty(p.Password2, kluczHasel);

    const std::vector<TWpisUstawien> moje = WpisyParametrowEmail(p, id);
    std::vector<TWpisUstawien> wczesniej, przedtem, teraz;
    const bool tylkoZmiany = pokazane && zapisane;
    if (tylkoZmiany) {
        wczesniej = WpisyParametrowEmail(*pokazane, id);
        przedtem = WpisyParametrowEmail(*zapisane, id);
        // Reads the store once more to see what was written since the window was filled. No folder
        // is passed, or a template from a file would look like one that somebody had stored.
        teraz = WpisyParametrowEmail(WczytajParametryEmail(parametry, id, kluczHasel, QString()), id);
    }

    const int f = TParametry::FirmaModulu;
    QStringList niezapisane;
    for (size_t i = 0; i < moje.size(); ++i) {
        const TWpisUstawien& w = moje[i];
        const bool jestPass = w.Klucz == TParametry::KluczUzytkownika(klucze::PASS, id);
        const bool jestPassword2 = w.Klucz == TParametry::KluczUzytkownika(klucze::password2, id);
        // This holds for a full save too, not only when changes alone are written.
        if ((jestPass && zachowajPass) || (jestPassword2 && zachowajPassword2)) continue;
        if (tylkoZmiany) {
            // A default template read from its file, and a password in an earlier form, are
            // stored as the first save of the window stores them.
            const bool wzorZPliku = w.Strumien && przedtem[i].Wartosc.isEmpty() && !wczesniej[i].Wartosc.isEmpty();
            // So is a slot's default subject, shown while none is stored: the letters need one.
            const bool domyslnyTemat =
                std::any_of(OpisyWzorow().begin(), OpisyWzorow().end(),
                            [&](const TOpisWzoru& o) { return w.Klucz == TParametry::KluczUzytkownika(o.KluczTematu, id); }) &&
                !w.Wartosc.trimmed().isEmpty() && parametry.CzytajTekst(f, w.Klucz).trimmed().isEmpty();
            // The text of such a password is unchanged, so the comparison below would pass it over
            // and the earlier form would stay in the store.
            const bool dawneHaslo = (jestPass && p.PassDawny) || (jestPassword2 && p.Password2Dawny);
            // An untouched field is not written, so it cannot undo somebody else's change: with
            // port 25 shown and still 25 here, a 587 stored in the meantime stays.
            if (w.Wartosc == wczesniej[i].Wartosc && !wzorZPliku && !domyslnyTemat && !dawneHaslo) continue;
            // A conflict needs a stored value that has moved since then and also differs from the
            // one to be written. With 25 stored at first and 465 typed here, a present 587 raises
            // the question, while a present 465 or 25 does not. Entries let through by the
            // exceptions above are checked as well.
            if (teraz[i].Wartosc != przedtem[i].Wartosc && teraz[i].Wartosc != w.Wartosc) {
                // Turns a value into words for the question: a password is shown only as empty or
                // hidden, and a template only as empty or by its size in bytes.
                const auto pokaz = [&](const QByteArray& v) {
                    if (w.Haslo) return v.isEmpty() ? QStringLiteral("(puste)") : QStringLiteral("(ukryte hasło)");
                    if (w.Strumien)
                        return v.isEmpty() ? QStringLiteral("(puste)")
                                           : QStringLiteral("(treść wzoru, %1 bajtów)").arg(v.size());
                    return TekstDoPytania(QString::fromUtf8(v));
                };
                // Without a callback the stored value wins. An entry skipped here or declined by
                // the user is not a failed write, so its key does not appear in the result.
                if (!rozstrzygnij || !rozstrzygnij({w.Etykieta, pokaz(teraz[i].Wartosc), pokaz(w.Wartosc)})) continue;
            }
        }
        // The three ways of writing follow the entry's flags. For a password the protected text
        // made before the loop is used, never w.Wartosc, which is the plain one.
        bool zapisany;
        if (w.Strumien)
            zapisany = parametry.ZapiszStrumien(f, w.Klucz, w.Wartosc);
        else if (w.Haslo)
            zapisany = parametry.ZapiszTekst(f, w.Klucz, jestPass ? pass : password2);
        else
            zapisany = parametry.ZapiszTekst(f, w.Klucz, QString::fromUtf8(w.Wartosc));
        if (!zapisany) niezapisane << w.Klucz;
    }
    return niezapisane;
}

// Meant for a list that is not empty, as ZapiszParametryEmail returns it after a failure; an empty
// one would leave bare brackets in the message. The keys are shown as stored, not by their labels.
QString KomunikatNiezapisanych(const QStringList& klucze) {
    return QStringLiteral("Nie udało się zapisać wszystkich ustawień poczty (") + klucze.join(QStringLiteral(", ")) +
           QStringLiteral("). Sprawdź połączenie z bazą danych i naciśnij \"Zapisz\" ponownie.");
}

}  // namespace tavik
