#include "ledger/UParametryEmail.h"

#include "db/uHaslaPoczty.h"
#include "ledger/UEdycjaFirm.h"
#include "ledger/UPrzypomnienia.h"

#include <QDir>
#include <QFile>

namespace tavik {

namespace {

const QString Zaznaczony = QStringLiteral("1");
const QString Niezaznaczony = QStringLiteral("0");

}  // namespace

const std::array<TOpisWzoru, LiczbaWzorow>& OpisyWzorow() {
    static const std::array<TOpisWzoru, LiczbaWzorow> opisy = {{
        {QStringLiteral("Wiadomość"), klucze::W_WIADOMOSC_TEMAT, klucze::W_WIADOMOSC_WZOR_RTF,
         QStringLiteral("Wiadomosc.Rtf")},
        {QStringLiteral("ZUS"), klucze::W_ZUS_TEMAT, klucze::W_ZUS_WZOR_RTF, QStringLiteral("ZUS.Rtf")},
        {QStringLiteral("Podatek"), klucze::W_PODATEK_TEMAT, klucze::W_PODATEK_WZOR_RTF,
         QStringLiteral("Podatek.Rtf")},
        {QStringLiteral("VAT"), klucze::W_VAT_TEMAT, klucze::W_VAT_WZOR_RTF, QStringLiteral("Podatek_VAT.rtf")},
        {QStringLiteral("Przypomnienie o dokumentach"), klucze::W_PRZYPOMNIENIE_TEMAT, klucze::W_PRZYPOMNIENIE_WZOR_RTF,
         QStringLiteral("Przypomnienie.Rtf")},
    }};
    return opisy;
}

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

const QStringList& RodzajeSsl() {
    static const QStringList rodzaje = {"Brak", "NoTLS", "ImplicitTLS", "RequireTLS", "ExplicitTLS", "STARTTLS"};
    return rodzaje;
}

const QStringList& TypyAutoryzacji() {
    static const QStringList typy = {"satDefault", "satNone", "satSASL"};
    return typy;
}

QString AutoryzacjaDlaSsl(const QString& ssl) {
    if (ssl == QLatin1String("Brak") || ssl == QLatin1String("NoTLS")) return QStringLiteral("satNone");
    if (ssl == QLatin1String("STARTTLS")) return QStringLiteral("satSASL");
    return QStringLiteral("satDefault");
}

bool DrugiLoginWidoczny(const QString& typAutoryzacji) { return typAutoryzacji == QLatin1String("satSASL"); }

QString DomyslnyTekstWakacji() {
    return QStringLiteral(" zastosowano przepisy o wakacjach składkowych, składka społeczna nie podlega zapłacie ");
}

QString DomyslnyTekstBrakuWakacji() {
    return QStringLiteral(
        " w danym miesiącu nie stosuje się przepisów o wakacjach składkowych, składka społeczna podlega zapłacie ");
}

std::optional<QByteArray> CzytajPlikWzoru(const QString& sciezka) {
    QFile plik(sciezka);
    if (!plik.open(QIODevice::ReadOnly)) return std::nullopt;
    // A file that grows while it is read is cut at the limit and refused with the others.
    const QByteArray dane = plik.read(NajwiekszyWzor + 1);
    if (dane.size() > NajwiekszyWzor || plik.error() != QFileDevice::NoError) return std::nullopt;
    return dane;
}

TParametryEmail WczytajParametryEmail(TParametry& parametry, int id, const QString& kluczHasel,
                                      const QString& folderModulu) {
    const int f = TParametry::FirmaModulu;
    auto tekst = [&](const QString& klucz, const QString& domyslny = QString()) {
        return parametry.CzytajTekst(f, TParametry::KluczUzytkownika(klucz, id), domyslny);
    };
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
    p.TekstWakacji = parametry.CzytajTekst(f, klucze::TXT_WAKACJE_SKL, DomyslnyTekstWakacji());
    p.TekstBrakuWakacji = parametry.CzytajTekst(f, klucze::TXT_NIE_WAKACJE_SKL, DomyslnyTekstBrakuWakacji());

    for (int i = 0; i < LiczbaWzorow; ++i) {
        const TOpisWzoru& o = OpisyWzorow()[size_t(i)];
        TWzorEmail& w = p.Wzory[size_t(i)];
        w.Temat = tekst(o.KluczTematu);
        w.Tresc = parametry.CzytajStrumien(f, TParametry::KluczUzytkownika(o.KluczTresci, id));
        if (w.Tresc.isEmpty() && !folderModulu.isEmpty()) {
            const QString plik = QDir(folderModulu).filePath(o.Plik);
            if (QFile::exists(plik))
                if (auto dane = CzytajPlikWzoru(plik)) w.Tresc = *dane;
        }
    }
    return p;
}

bool PoprawnyPort(const QString& port) {
    if (port.isEmpty()) return true;
    if (port.size() > 5) return false;
    for (QChar c : port)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    const int n = port.toInt();
    return n >= 1 && n <= 65535;
}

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
    case TBladParametrowEmail::Brak: break;
    }
    return QString();
}

QStringList ZapiszParametryEmail(TParametry& parametry, int id, const QString& kluczHasel,
                                 const TParametryEmail& p) {
    // Both passwords are protected before anything is written: without the key nothing is.
    const bool zachowajPass = p.Pass.isEmpty() && p.PassNieczytelny;
    const bool zachowajPassword2 = p.Password2.isEmpty() && p.Password2Nieczytelny;
    const QString pass = ChronHasloPoczty(p.Pass, kluczHasel);
    const QString password2 = ChronHasloPoczty(p.Password2, kluczHasel);

    const int f = TParametry::FirmaModulu;
    QStringList niezapisane;
    auto sprawdz = [&](bool zapisany, const QString& klucz) {
        if (!zapisany) niezapisane << klucz;
    };
    auto tekst = [&](const QString& klucz, const QString& wartosc) {
        const QString k = TParametry::KluczUzytkownika(klucz, id);
        sprawdz(parametry.ZapiszTekst(f, k, wartosc), k);
    };
    auto znacznik = [&](const QString& klucz, bool zaznaczony) {
        tekst(klucz, zaznaczony ? Zaznaczony : Niezaznaczony);
    };
    tekst(klucze::NAZWA_BR, p.NazwaBr);
    tekst(klucze::ADRES_ULICA, p.AdresUlica);
    tekst(klucze::ADRES_MIASTO, p.AdresMiasto);
    tekst(klucze::TELEFON, p.Telefon);
    tekst(klucze::MAIL, p.Mail);
    tekst(klucze::ODPOWIEDZIALNA, p.Odpowiedzialna);
    tekst(klucze::LOGO, p.Logo);
    tekst(klucze::HOST, p.Host);
    tekst(klucze::USER, p.User);
    if (!zachowajPass) tekst(klucze::PASS, pass);
    tekst(klucze::PORT, p.Port);
    tekst(klucze::SSL, p.Ssl);
    tekst(klucze::TypAuth, p.TypAuth);
    tekst(klucze::username2, p.Username2);
    if (!zachowajPassword2) tekst(klucze::password2, password2);
    znacznik(klucze::DODATKOWA_TRESC_EMAILA, p.DodatkowaTresc);
    znacznik(klucze::PODGLAD, p.Podglad);
    znacznik(klucze::PODGLAD_MAX, p.PodgladMax);
    znacznik(klucze::TRYBTEST, p.TrybTest);
    znacznik(klucze::PRZYPOMNIENIA, p.Przypomnienia);
    tekst(klucze::PRZYPOMNIENIA_DZIEN, QString::number(p.PrzypomnieniaDzien));
    for (int i = 0; i < LiczbaWzorow; ++i) {
        const TOpisWzoru& o = OpisyWzorow()[size_t(i)];
        tekst(o.KluczTematu, p.Wzory[size_t(i)].Temat);
        const QString k = TParametry::KluczUzytkownika(o.KluczTresci, id);
        sprawdz(parametry.ZapiszStrumien(f, k, p.Wzory[size_t(i)].Tresc), k);
    }
    tekst(klucze::STATYSTYKI_DATA_ZLICZANIA, QString::number(p.StatystykiDataZliczania));
    sprawdz(parametry.ZapiszTekst(f, klucze::TXT_WAKACJE_SKL, p.TekstWakacji), klucze::TXT_WAKACJE_SKL);
    sprawdz(parametry.ZapiszTekst(f, klucze::TXT_NIE_WAKACJE_SKL, p.TekstBrakuWakacji), klucze::TXT_NIE_WAKACJE_SKL);
    return niezapisane;
}

QString KomunikatNiezapisanych(const QStringList& klucze) {
    return QStringLiteral("Nie udało się zapisać wszystkich ustawień poczty (") + klucze.join(QStringLiteral(", ")) +
           QStringLiteral("). Sprawdź połączenie z bazą danych i naciśnij \"Zapisz\" ponownie.");
}

}  // namespace tavik
