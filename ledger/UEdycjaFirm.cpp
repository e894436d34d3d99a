/*
 * Keeps the rules and database access for editing one company's parameters of one year: a table of
 * fields, checks that need no database, and an editor object that loads, chooses, checks and saves
 * one row of P7341_ZLD_FIRMY. The field table supplies defaults and the labels used in conflict
 * questions, while the catalogue's column list decides what is read and written. An editor starts
 * in add mode; loading a row, choosing an entry that already has one, or a successful save puts it
 * in edit mode. Sprawdz has to be called before Zapisz, because the save does not run those checks
 * itself. The values read back after a save become the base against which the next save detects
 * other users' changes.
 */
#include "ledger/UEdycjaFirm.h"

#include "constants/uKolumny.h"

#include "db/uBlokada.h"
#include "db/uPolaczenie.h"
#include "constants/uStale.h"
#include "ledger/UPrzydzialy.h"
#include "ledger/uLog.h"
#include "platform/fb/write_guard.h"

namespace tavik {

namespace {

using R = TRodzajPolaFirmy;
using Z = TZakladkaFirmy;

// The position in the list is the stored value, so "Nie" is 0 and "Tak" is 1. PoprawZrodloZus
// tests for that 0, so reordering the items would change its meaning as well as that of stored
// rows.
const QStringList NieTak = {QStringLiteral("Nie"), QStringLiteral("Tak")};
const QStringList MiesiacKwartal = {QStringLiteral("Miesiąc"), QStringLiteral("Kwartał")};
const QString DzienTerminu = QStringLiteral("Dzień miesiąca terminu zapłaty: ");

// The helpers below all build their descriptors through here. Limits and length stay 0 for kinds
// that do not use them, so a 0 there means "not applicable" rather than a limit of zero.
TOpisPolaFirmy pole(QLatin1String kolumna, R rodzaj, Z zakladka, const QString& etykieta, fb::Value domyslna,
                    int minimum = 0, int maksimum = 0, int dlugosc = 0, const QStringList& pozycje = {}) {
    TOpisPolaFirmy p;
    p.Kolumna = kolumna;
    p.Rodzaj = rodzaj;
    p.Zakladka = zakladka;
    p.Etykieta = etykieta;
    p.Pozycje = pozycje;
    p.Minimum = minimum;
    p.Maksimum = maksimum;
    p.Dlugosc = dlugosc;
    p.Domyslna = domyslna;
    return p;
}

TOpisPolaFirmy tekst(QLatin1String kolumna, R rodzaj, Z zakladka, const QString& etykieta, int dlugosc) {
    return pole(kolumna, rodzaj, zakladka, etykieta, QString(), 0, 0, dlugosc);
}
TOpisPolaFirmy wybor(QLatin1String kolumna, Z zakladka, const QString& etykieta, const QStringList& pozycje,
                     int domyslna) {
    return pole(kolumna, R::Wybor, zakladka, etykieta, domyslna, 0, 0, 0, pozycje);
}
// Unticked by default; ZUS_CZY_PLACI passes 1, which agrees with the 1 that a null in that column
// is read as.
TOpisPolaFirmy flaga(QLatin1String kolumna, Z zakladka, const QString& etykieta, int domyslna = 0) {
    return pole(kolumna, R::Flaga, zakladka, etykieta, domyslna);
}
// The arguments run minimum, maximum, default, while pole takes the default before the limits. For
// example 0, 31, 10 for TERMIN_ZUS allows 0 to 31 and proposes 10.
TOpisPolaFirmy dzien(QLatin1String kolumna, Z zakladka, int minimum, int maksimum, int domyslny,
                     const QString& etykieta = DzienTerminu) {
    return pole(kolumna, R::Dzien, zakladka, etykieta, domyslny, minimum, maksimum);
}
// The label is left empty, so a conflict question in Zapisz names the tab of an amount instead of
// the field.
TOpisPolaFirmy kwota(QLatin1String kolumna, Z zakladka) {
    return pole(kolumna, R::Kwota, zakladka, QString(), fb::Decimal::fromInt(0), 0, 999999999);
}

// One piece of a list ends at a ';' or at a blank or control character.
bool odstep(QChar c) { return c.unicode() >= 1 && c.unicode() <= 32; }

}  // namespace

// Built once, on the first call, and kept until the program ends, which is why OpisPolaFirmy can
// hand out pointers into it. It copies the item lists defined above, so it must not be called from
// a static initialiser in another file, where those lists may still be empty.
const std::vector<TOpisPolaFirmy>& PolaFirmy() {
    static const std::vector<TOpisPolaFirmy> p = {
        tekst(kfirmy::EMAIL, R::Tekst, Z::Firma, QStringLiteral("Adres e-mail:"), 250),
        tekst(kfirmy::ADRESYDW, R::Memo, Z::Firma, QStringLiteral("Adresy e-mail DW: (oddzielone średnikiem)"), 500),
        tekst(kfirmy::ADRESYUDW, R::Memo, Z::Firma, QStringLiteral("Adresy e-mail ukryte DW: (oddzielone średnikiem)"),
              500),
        wybor(kfirmy::RODZAJ_FK, Z::Firma, QStringLiteral("Rodzaj działalności:"), RodzajeKsiegowosci, -1),
        tekst(kfirmy::ZUS_KONTO_BANKOWE, R::Tekst, Z::Firma, QStringLiteral("Konto bankowe ZUS:"), 50),
        tekst(kfirmy::PODATEK_KONTO_BANKOWE, R::Tekst, Z::Firma, QStringLiteral("Konto bankowe podatku:"), 50),
        flaga(kfirmy::ARCHIWALNA, Z::Firma, QStringLiteral("Firma archiwalna:")),

        flaga(kfirmy::ZUS_CZY_PLACI, Z::Zus, QStringLiteral("Firma jest płatnikiem ZUS"), 1),
        wybor(kfirmy::ZUS_CZY_PRAC, Z::Zus, QStringLiteral("Czy podmiot płaci ZUS pracowników:"), NieTak, 0),
        wybor(kfirmy::ZUS_ZRODLO, Z::Zus, QStringLiteral("Składki pracowników"),
              {QStringLiteral("Wprowadzane ręcznie"), QStringLiteral("Pobierane z modułu Kadry i Płace"),
               QStringLiteral("Pobierane z modułu Kadry i Płace pomniejszone o zasiłki")},
              0),
        pole(kfirmy::ZUS_DATA_PR, R::Data, Z::Zus, QStringLiteral("Data zakończenia preferencyjnej składki ZUS:"),
             fb::Value()),
        dzien(kfirmy::TERMIN_ZUS, Z::Zus, 0, 31, 10),

        wybor(kfirmy::PIT4_8_ZRODLO, Z::PitPracowniczy, QStringLiteral("Sposób pobierania danych:"),
              {QStringLiteral("Wartości wpisywane ręcznie"),
               QStringLiteral("Wartości pobierane z modułu Kadry i Płace systemu BREVIK SQL")},
              0),
        wybor(kfirmy::PRAC_OKRES, Z::PitPracowniczy, QStringLiteral("Płatny co:"), MiesiacKwartal, 0),
        dzien(kfirmy::TERMIN_PRAC, Z::PitPracowniczy, 1, 25, 20),
        flaga(kfirmy::PODATEK_PIT4R, Z::PitPracowniczy, QStringLiteral("PIT-4R")),
        flaga(kfirmy::PODATEK_PIT8R, Z::PitPracowniczy, QStringLiteral("PIT-8R")),

        wybor(kfirmy::PODATEK_OKRES, Z::PitFirmowy, QStringLiteral("Płatny co:"), MiesiacKwartal, 0),
        dzien(kfirmy::TERMIN_PODATEK, Z::PitFirmowy, 1, 25, 20),
        flaga(kfirmy::PODATEK_PIT5, Z::PitFirmowy, QStringLiteral("PIT-5(PIT)")),
        flaga(kfirmy::PODATEK_PIT5L, Z::PitFirmowy, QStringLiteral("PIT-5L(PPL)")),
        flaga(kfirmy::PODATEK_PIT28, Z::PitFirmowy, QStringLiteral("PIT-28(PPE)")),
        flaga(kfirmy::PODATEK_STALY, Z::PitFirmowy,
              QStringLiteral("Zaliczki uproszczone wpisywane do PIT-5(PIT), PIT-5L(PPL):")),
        kwota(kfirmy::PODATEK_STALY_KWOTA, Z::PitFirmowy),

        wybor(kfirmy::CIT_OKRES, Z::Cit, QStringLiteral("Płatny co:"), MiesiacKwartal, 0),
        dzien(kfirmy::TERMIN_CIT, Z::Cit, 1, 25, 20),
        flaga(kfirmy::PODATEK_CIT, Z::Cit, QStringLiteral("CIT")),
        flaga(kfirmy::PODATEK_STALY_CIT, Z::Cit, QStringLiteral("Zaliczka uproszczona CIT:")),
        kwota(kfirmy::PODATEK_STALY_CIT_KWOTA, Z::Cit),

        wybor(kfirmy::VAT_OKRES, Z::JpkVat, QStringLiteral("Płatny co:"), MiesiacKwartal, 0),
        dzien(kfirmy::TERMIN_VAT, Z::JpkVat, 1, 25, 25),
        flaga(kfirmy::VAT_7, Z::JpkVat, QStringLiteral("VAT-7 (JPK)")),
        flaga(kfirmy::VAT_UE, Z::JpkVat, QStringLiteral("VAT-UE")),
        flaga(kfirmy::VAT_9M, Z::JpkVat, QStringLiteral("VAT-9M")),
        flaga(kfirmy::VAT_8, Z::JpkVat, QStringLiteral("VAT-8")),
        pole(kfirmy::VAT_KOR_KUP, R::Ukryte, Z::JpkVat, QStringLiteral("VAT korekta KUP"), 0),

        tekst(kfirmy::UWAGI, R::Memo, Z::FirmaOpis, QString(), 5000),

        flaga(kfirmy::WYNAGRODZENIA, Z::Wynagrodzenia, QStringLiteral("Wynagrodzenia")),
        dzien(kfirmy::TERMIN_WYN, Z::Wynagrodzenia, 0, 31, 0, QStringLiteral("Termin wynagrodzenia")),
    };
    return p;
}

// A linear search that ignores case. The pointer leads into the static table: it stays valid and
// must not be deleted.
const TOpisPolaFirmy* OpisPolaFirmy(const QString& kolumna) {
    for (const TOpisPolaFirmy& p : PolaFirmy())
        if (p.Kolumna.compare(kolumna, Qt::CaseInsensitive) == 0) return &p;
    return nullptr;
}

QString NazwaZakladki(TZakladkaFirmy zakladka) {
    // There is no default branch, so a compiler with switch warnings enabled can point out a new
    // tab that has no name here. A value outside the enumeration falls through to the empty
    // string.
    switch (zakladka) {
    case Z::Firma: return QStringLiteral("Firma i udziałowiec");
    case Z::Zus: return QStringLiteral("ZUS");
    case Z::PitPracowniczy: return QStringLiteral("PIT pracowniczy");
    case Z::PitFirmowy: return QStringLiteral("PIT firmowy");
    case Z::Cit: return QStringLiteral("CIT");
    case Z::JpkVat: return QStringLiteral("JPK VAT");
    case Z::FirmaOpis: return QStringLiteral("Firma opis");
    case Z::Wynagrodzenia: return QStringLiteral("Wynagrodzenia");
    }
    return {};
}

TWartosciFirmy DomyslneWartosciFirmy() {
    TWartosciFirmy w;
    // The keys come from the field table, while a save walks KolumnyZapisuFirmy. A column present
    // only in the catalogue is therefore absent here and is inserted as null unless the caller
    // adds it.
    for (const TOpisPolaFirmy& p : PolaFirmy()) w[p.Kolumna] = p.Domyslna;
    return w;
}

const QStringList& KolumnyZapisuFirmy() {
    // The catalogue is asked once and the order is then fixed. The insert builds its column names
    // and its parameter names from this same list, which keeps the two in step.
    static const QStringList k = katalog::KolumnyFirm(katalog::Edytor);
    return k;
}

QString KomunikatBlokadyFirmy(const QString& nazwa, const QString& wlasciciel) {
    return QStringLiteral("Firma: ") + nazwa +
           QStringLiteral("\r\nnie może być zmieniona, ponieważ jest aktualnie edytowana \r\n") + PrzezKogo(wlasciciel);
}

// --- e-mail checks ---

bool PoprawnyAdresEmail(const QString& adres) {
    int malpy = 0;
    bool kropkaPoMalpie = false;
    for (const QChar c : adres) {
        // Comparing code units with plain ranges refuses accented letters, which a locale-aware
        // letter test would let through, and also blanks and semicolons.
        const char16_t u = c.unicode();
        const bool dozwolony = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
                               u == '-' || u == '.' || u == '_' || u == '@';
        if (!dozwolony) return false;
        if (u == '@') ++malpy;
        // Any '@' seen so far is enough here, because the final test demands exactly one and so
        // makes it the right one.
        if (u == '.' && malpy > 0) kropkaPoMalpie = true;
    }
    return malpy == 1 && kropkaPoMalpie && !adres.endsWith(QLatin1Char('.'));
}

QStringList CzesciListyEmail(const QString& lista) {
    QStringList czesci;
    const int n = int(lista.size());
    int i = 0;
    while (i < n && odstep(lista[i])) ++i;
    while (i < n) {
        const int poczatek = i;
        while (i < n && !odstep(lista[i]) && lista[i] != QLatin1Char(';')) ++i;
        czesci << lista.mid(poczatek, i - poczatek);
        while (i < n && odstep(lista[i])) ++i;
        if (i < n && lista[i] == QLatin1Char(';')) {
            // A separator with nothing after it still ends a piece: the empty one behind it.
            if (i + 1 == n) czesci << QString();
            // The ';' and the blanks on both sides of it count as a single separator.
            ++i;
            while (i < n && odstep(lista[i])) ++i;
        }
    }
    return czesci;
}

bool PoprawnaListaEmail(const QString& lista) {
    for (const QString& adres : CzesciListyEmail(lista))
        if (!PoprawnyAdresEmail(adres)) return false;
    return true;
}

// --- rules between fields ---

namespace {

// Shared by the PIT and CIT advances. With no tax chosen and a stored tick, opening the window
// gives an enabled, ticked box with its amount shown; the same input after a user's change gives
// all three false. With the tax chosen and no tick, the box is enabled and the amount hidden.
TStanZaliczki zaliczka(bool podatek, bool zaznaczona, bool przyOtwarciu) {
    TStanZaliczki s;
    s.Aktywna = podatek || (przyOtwarciu && zaznaczona);
    s.Zaznaczona = s.Aktywna && zaznaczona;
    s.KwotaWidoczna = s.Zaznaczona;
    return s;
}

}  // namespace

TStanZaliczki ZaliczkaPit(bool pit5, bool pit5l, bool zaznaczona, bool przyOtwarciu) {
    // One of the two taxes is enough, so unticking PIT-5 leaves the advance alone while PIT-5L is
    // still ticked.
    return zaliczka(pit5 || pit5l, zaznaczona, przyOtwarciu);
}

TStanZaliczki ZaliczkaCit(bool cit, bool zaznaczona, bool przyOtwarciu) {
    return zaliczka(cit, zaznaczona, przyOtwarciu);
}

// A const at namespace scope is normally private to its file; the extern declaration in the
// included header is what makes this one visible to others.
const QString KomunikatZrodlaZus = QStringLiteral(
    "Aby składki ZUS pobierać z modułu Kadry i Płace pomniejszone o zasiłki, podmiot musi płacić ZUS pracowników");

bool PoprawZrodloZus(int czyPlaciPracownikow, int& zrodlo) {
    // The numbers are pick list positions: source 2 is the payroll less benefits, 1 the payroll as
    // it is, and 0 for the employees' question is "Nie". An answer of -1, nothing chosen, does not
    // trigger the rule. Inserting an item into either list means changing these numbers too.
    if (zrodlo != 2 || czyPlaciPracownikow != 0) return false;
    zrodlo = 1;
    return true;
}

// --- the roster row ---

TEdycjaFirm::TEdycjaFirm(TPolaczenie& polaczenie, int rok) : polaczenie_(polaczenie), rok_(rok) {}

bool TEdycjaFirm::Wczytaj(int idZldFirmy) {
    // In SQL, joining text with a null gives null, so each name part is coalesced separately and
    // one missing part does not blank the whole line. The left join keeps a roster row whose
    // company is not in AD_FIRMS. The payer flag gets its own alias because f.* already returns
    // the raw column.
    fb::Query q(polaczenie_.BazaGlowna,
                QStringLiteral("select f.*, coalesce(f.ZUS_CZY_PLACI, 1) as DEF_ZUS_CZY_PLACI, a.NUMBER as NR_FIRMY, "
                               "  coalesce(a.SHORTNAME, '') || ' ' || "
                               "  coalesce((select coalesce(u.NAZWISKO, '') || ' ' || coalesce(u.IMIE_PIERWSZE, '') "
                               "            from Q7_UDZIALOWCY u where u.ID = f.IDUDZIALOWCA), '') as UDZIALOWIEC "
                               "from P7341_ZLD_FIRMY f left join AD_FIRMS a on a.ID = f.IDFIRMY "
                               "where f.ID = :ID"));
    // Nothing has been assigned yet, so a missing row leaves the editor's mode and values as they
    // were.
    if (!q.run({{"ID", idZldFirmy}}).next()) return false;
    // Filled as a local and copied into wiersz_ only at the end. If reading a field throws, the
    // editor does not end up in edit mode on a half-read row.
    TWierszFirmy w;
    w.Znaleziony = true;
    w.Id = int(q.field(QStringLiteral("ID")).toInt());
    w.IdFirmy = int(q.field(QStringLiteral("IDFIRMY")).toInt());
    w.IdUdzialowca = int(q.field(QStringLiteral("IDUDZIALOWCA")).toInt());
    w.Rok = int(q.field(QStringLiteral("ROK")).toInt());
    w.NrFirmy = int(q.field(QStringLiteral("NR_FIRMY")).toInt());
    w.Udzialowiec = q.field(QStringLiteral("UDZIALOWIEC")).toString();
    for (const QString& k : KolumnyZapisuFirmy()) w.Wartosci[k] = q.field(k);
    // A row made before the column existed: its company has always been taken for a payer.
    w.Wartosci[kfirmy::ZUS_CZY_PLACI] = q.field(QStringLiteral("DEF_ZUS_CZY_PLACI"));
    q.close();
    wiersz_ = w;
    return true;
}

// The first select gives shareholders, the second whole companies with 0 as the shareholder, the
// same 0 that roster rows carry and znajdzWiersz looks for. The union also removes duplicates, so
// a shareholder reached through several share rows with identical columns appears once.
QList<TPozycjaWyboru> TEdycjaFirm::ListaWyboru() {
    // The user's own roster rows of the year are left out; rows linked only to other users stay,
    // choosing one of them opens that row.
    fb::Query q(
        polaczenie_.BazaGlowna,
        QStringLiteral(
            "select f.NUMBER as NR_FIRMY, "
            "  coalesce(f.SHORTNAME, '') || ' ' || coalesce(u.NAZWISKO, '') || ' ' || coalesce(u.IMIE_PIERWSZE, '') "
            "    as UDZIALOWEIEC, "
            "  f.ID as IDFIRMY, u.ID as IDUDZIALOWCA "
            "from AD_FIRMS f "
            "  join Q7_ZRODLA_PRZYCHODOW zp ON f.id = zp.id_w_systemie "
            "  join Q7_UDZIALY ud ON zp.id = ud.id_zrodla "
            "  join q7_udzialowcy u ON ud.id_udzialowca = u.id "
            "  join q7_lata_kalendarzowe lk ON lk.id = u.LATA_KALEND_ID "
            "where f.testowa <> 1 and lk.NR_ROKU = :ROK "
            "  and not exists (select 1 from P7341_ZLD_FIRMY zf "
            "                  join P7341_ZLD_UZYTKOWNICY zu on zu.ID_ZLD_FIRMY = zf.ID "
            "                  where zf.IDFIRMY = f.ID and zf.IDUDZIALOWCA = u.ID and zf.ROK = :ROK "
            "                    and zu.ID_UZYTKOWNIKA = :IDU) "
            "union "
            "select f.NUMBER, coalesce(f.SHORTNAME, ''), f.ID, 0 "
            "from AD_FIRMS f "
            "where f.firm_type = 0 and f.testowa <> 1 "
            "  and not exists (select 1 from P7341_ZLD_FIRMY zf "
            "                  join P7341_ZLD_UZYTKOWNICY zu on zu.ID_ZLD_FIRMY = zf.ID "
            "                  where zf.IDFIRMY = f.ID and zf.IDUDZIALOWCA = 0 and zf.ROK = :ROK "
            "                    and zu.ID_UZYTKOWNIKA = :IDU) "
            "order by 1, 2"));
    QList<TPozycjaWyboru> lista;
    for (const fb::Query& w : q.run({{"ROK", rok_}, {"IDU", polaczenie_.IdUzytkownika}})) {
        TPozycjaWyboru p;
        // Fields are read by position, so the order of columns in both selects matters here as
        // well as in "order by 1, 2".
        p.NrFirmy = int(w.field(0).toInt());
        p.Tekst = w.field(1).toString();
        p.IdFirmy = int(w.field(2).toInt());
        p.IdUdzialowca = int(w.field(3).toInt());
        lista << p;
    }
    return lista;
}

// Should several rows exist for the same company, shareholder and year, the lowest ID wins each
// time, so repeated calls settle on the same row. Callers take 0 as "no row".
int TEdycjaFirm::znajdzWiersz(int idFirmy, int idUdzialowca) {
    const fb::Value id = fb::scalar(polaczenie_.BazaGlowna,
                                    QStringLiteral("select first 1 ID from P7341_ZLD_FIRMY where IDFIRMY = :IDFIRMY "
                                                   "and IDUDZIALOWCA = :IDUDZIALOWCA and ROK = :ROK order by ID"),
                                    {{"IDFIRMY", idFirmy}, {"IDUDZIALOWCA", idUdzialowca}, {"ROK", rok_}});
    return id.isNull() ? 0 : int(id.toInt());
}

// False has two meanings: the editor was already in edit mode and the entry was ignored, or the
// entry was kept for an insert. TrybEdycji tells them apart.
bool TEdycjaFirm::Wybierz(const TPozycjaWyboru& pozycja) {
    if (TrybEdycji()) return false;  // edit mode never turns back
    const int id = znajdzWiersz(pozycja.IdFirmy, pozycja.IdUdzialowca);
    // If the row disappears between the two queries, Wczytaj returns false and the entry is
    // handled as a new one.
    if (id && Wczytaj(id)) {
        wybor_ = pozycja;
        wybrano_ = true;
        return true;
    }
    wybor_ = pozycja;
    wybrano_ = true;
    return false;
}

QString TEdycjaFirm::Sprawdz(const TWartosciFirmy& wartosci) {
    // A column missing from the map reads as empty text: a missing EMAIL then fails its check,
    // while a missing ADRESYDW passes as an empty list. Inside this method the name hides the
    // table helper tekst.
    const auto tekst = [&](QLatin1String kolumna) {
        const auto it = wartosci.find(kolumna);
        return it == wartosci.end() ? QString() : it->second.toString();
    };
    // Has to come first, because without a choice the company number used by the rights check
    // would be the default 0.
    if (!Wybrano()) return QStringLiteral("Należy wybrać firmę lub firmę i udziałowca!");
    // A row opened directly through Wczytaj leaves wybor_ empty, so in edit mode the number comes
    // from the row.
    const int numer = TrybEdycji() ? wiersz_.NrFirmy : wybor_.NrFirmy;
    if (!polaczenie_.MaPrawoDoFirmy(numer))
        return QStringLiteral("Brak uprawnień do wybranej firmy. \r\nUprawnienie nadaje się w systemie BREVIK SQL!");
    if (!PoprawnyAdresEmail(tekst(kfirmy::EMAIL)))
        return QStringLiteral("Brak lub niepoprawny adres e-mail! Wprowadź adres e-mail w polu: \"Adres e-mail\". ");
    if (!PoprawnaListaEmail(tekst(kfirmy::ADRESYDW)))
        return QStringLiteral("Niepoprawny jeden z adresów e-mail w polu \"Adresy e-mail DW\"! Pamiętaj, aby adresy "
                              "oddzielać średnikami.");
    return {};
}

// Reads a null payer flag as 1, exactly as Wczytaj does. Otherwise a save comparing the two
// readings would take an old null for another user's change. An absent row gives an empty map.
TWartosciFirmy TEdycjaFirm::czytajWartosci(int id) {
    fb::Query q(polaczenie_.BazaGlowna,
                QStringLiteral("select f.") + KolumnyZapisuFirmy().join(QStringLiteral(", f.")) +
                    QStringLiteral(", coalesce(f.ZUS_CZY_PLACI, 1) as DEF_ZUS_CZY_PLACI from P7341_ZLD_FIRMY f "
                                   "where f.ID = :ID"));
    TWartosciFirmy w;
    if (!q.run({{"ID", id}}).next()) return w;
    for (const QString& k : KolumnyZapisuFirmy()) w[k] = q.field(k);
    w[kfirmy::ZUS_CZY_PLACI] = q.field(QStringLiteral("DEF_ZUS_CZY_PLACI"));
    return w;
}

bool TEdycjaFirm::Zapisz(const TWartosciFirmy& wartosci, QString* blad) {
    // The empty map of shown values makes the full version treat every column as changed and skip
    // conflict detection, so the callback given here is never called.
    return Zapisz(wartosci, TWartosciFirmy(), [](const TKonfliktZapisu&) { return true; }, blad);
}

// The order matters: on an add the entry lock is taken first, then the write guard opened, then
// the row looked for again, written, linked to the user and committed. The editor's own state
// changes only after the commit, so a failed write leaves the mode as it was.
bool TEdycjaFirm::Zapisz(const TWartosciFirmy& wartosci, const TWartosciFirmy& pokazane,
                         const TRozstrzygniecieKonfliktu& rozstrzygnij, QString* blad) {
    fb::Database& baza = polaczenie_.BazaGlowna;
    const auto wartosc = [](const TWartosciFirmy& w, const QString& k) {
        const auto it = w.find(k);
        return it == w.end() ? fb::Value() : it->second;
    };
    // Without what the window showed every column counts as changed.
    const bool wszystkie = pokazane.empty();
    // Compares the user's values with what the window displayed, not with the database. A column
    // missing from both maps is null on both sides and counts as unchanged.
    const auto zmienione = [&](const QString& k) {
        return wszystkie || !TakieSame(wartosc(wartosci, k), wartosc(pokazane, k));
    };
    QStringList parametry;
    // Used only by the insert; it gives ":EMAIL" for EMAIL, in the same order as the column names.
    for (const QString& k : KolumnyZapisuFirmy()) parametry << QLatin1Char(':') + k;
    try {
        // Zero means that no row is known yet. Both the lock and the second search depend on it,
        // so an edit of a known row skips them.
        int id = TrybEdycji() ? wiersz_.Id : 0;
        const int idFirmy = TrybEdycji() ? wiersz_.IdFirmy : wybor_.IdFirmy;
        const int idUdzialowca = TrybEdycji() ? wiersz_.IdUdzialowca : wybor_.IdUdzialowca;
        // Released after the guard has committed or rolled back.
        TBlokada wpis(polaczenie_);
        // Two users adding the same company, shareholder and year would otherwise both find no row
        // and both insert. The second one waits here and then finds the first one's row below.
        // Running out of time throws fb::Error, so it reaches the caller through blad like a
        // server error.
        if (!id && !wpis.ZablokujCzekajac(TBlokada::KluczWpisuFirmy(idFirmy, idUdzialowca, rok_), 5000, Zglaszanie()))
            throw fb::Error(QStringLiteral("Tę firmę dodaje w tej chwili do Tavik inny użytkownik. Spróbuj zapisać "
                                           "ponownie za chwilę."));
        fb::WriteGuard zapis(baza);
        // Another user may have added the same company since the picker looked: his row is then
        // the one to write, rather than a second row of the same company and year.
        if (!id) id = znajdzWiersz(idFirmy, idUdzialowca);
        if (id) {
            // What the row held when the window read it (a row found only now: the defaults the
            // window showed), and what it holds now.
            const TWartosciFirmy przedtem = TrybEdycji() ? wiersz_.Wartosci : pokazane;
            // Read again inside the guard, because the values in wiersz_ date from when the window
            // was filled or last saved.
            const TWartosciFirmy teraz = czytajWartosci(id);
            QStringList kolumny;
            for (const QString& k : KolumnyZapisuFirmy()) {
                if (!zmienione(k)) continue;
                const fb::Value moja = wartosc(wartosci, k), zapisana = wartosc(teraz, k);
                // Say the window read and showed 20. If the user left 20, the column was skipped
                // above and another user's 15 stays. If the user typed 25 and the row still holds
                // 20, it is written without a question. If the row now holds 15, the user is
                // asked; if it already holds 25, both agree and no question is needed.
                const bool innyZmienil = !wszystkie && !TakieSame(zapisana, wartosc(przedtem, k));
                if (innyZmienil && !TakieSame(zapisana, moja)) {
                    const TOpisPolaFirmy* opis = OpisPolaFirmy(k);
                    // The columns come from the catalogue, so one may have no descriptor; the
                    // question then uses the name of the first tab. A field with an empty label,
                    // such as UWAGI, is named by its own tab.
                    QString pole = opis && !opis->Etykieta.isEmpty() ? opis->Etykieta : NazwaZakladki(opis ? opis->Zakladka : TZakladkaFirmy::Firma);
                    if (pole.endsWith(QLatin1Char(':'))) pole.chop(1);
                    // A missing callback counts as a refusal. Refusing drops just this column, and
                    // the user's other changes are still written. The callback runs while the
                    // write guard is open.
                    if (!rozstrzygnij || !rozstrzygnij({pole.trimmed(), TekstDoPytania(zapisana), TekstDoPytania(moja)}))
                        continue;
                }
                kolumny << k;
            }
            // With nothing to write, the update would have an empty "set" list and be invalid SQL.
            // The user's link is still made below.
            if (!kolumny.isEmpty()) {
                // By the row's id: a stray second row of the same company and year stays untouched.
                QStringList przypisania;
                // Produces pieces such as "EMAIL = :EMAIL"; the loop below adds a parameter for
                // each of the same names.
                for (const QString& k : kolumny) przypisania << k + QStringLiteral(" = :") + k;
                fb::Params para{{"ID", id}};
                for (const QString& k : kolumny) para.emplace_back(k, wartosc(wartosci, k));
                fb::exec(baza,
                         QStringLiteral("update P7341_ZLD_FIRMY set ") + przypisania.join(QStringLiteral(", ")) +
                             QStringLiteral(" where ID = :ID"),
                         para);
            }
        } else {
            // The number is drawn before the insert because the row, the user link and wiersz_ all
            // need it. Firebird generators stand outside transactions, so a rollback leaves a gap
            // in the numbers.
            id = int(baza.generatorValue(QStringLiteral("P7341_ZLD_FIRMY_GEN")));
            // Who looks after the row is told by its user links; the column is kept for the host.
            fb::Params para{{"ID", id},
                            {"ID_UZYTKOWNIKA", -1},
                            {"IDFIRMY", idFirmy},
                            {"IDUDZIALOWCA", idUdzialowca},
                            {"ROK", rok_}};
            // An insert writes every column, changed or not, since there is no earlier row to keep
            // values from; a column missing from the map goes in as null.
            for (const QString& k : KolumnyZapisuFirmy()) para.emplace_back(k, wartosc(wartosci, k));
            fb::exec(baza,
                     QStringLiteral("insert into P7341_ZLD_FIRMY (ID, ID_UZYTKOWNIKA, IDFIRMY, IDUDZIALOWCA, ROK, ") +
                         KolumnyZapisuFirmy().join(QStringLiteral(", ")) +
                         QStringLiteral(") values (:ID, :ID_UZYTKOWNIKA, :IDFIRMY, :IDUDZIALOWCA, :ROK, ") +
                         parametry.join(QStringLiteral(", ")) + QStringLiteral(")"),
                     para);
        }

        // Also brings back a link that an administrator or the user took away.
        PolaczUzytkownikaZFirma(baza, polaczenie_.IdUzytkownika, id);
        zapis.commit();

        // Turns an add into edit mode, so a second save from the same window updates this row
        // instead of inserting another. The number and the company line are taken from the chosen
        // entry without another query.
        if (!TrybEdycji()) {
            wiersz_.Znaleziony = true;
            wiersz_.Id = id;
            wiersz_.IdFirmy = idFirmy;
            wiersz_.IdUdzialowca = idUdzialowca;
            wiersz_.Rok = rok_;
            wiersz_.NrFirmy = wybor_.NrFirmy;
            wiersz_.Udzialowiec = wybor_.Tekst;
        }
        // Read back rather than copied from wartosci, because columns the user did not change or
        // chose not to overwrite may hold another user's values. The next save uses these as its
        // "before" state.
        wiersz_.Wartosci = czytajWartosci(id);
        return true;
    } catch (const fb::Error& e) {
        // The guard has rolled back the row and the link together.
        qCWarning(lcLedger) << "parametry firmy nie zapisane:" << e.message();
        if (blad) *blad = e.message();
        return false;
    }
}

}  // namespace tavik
