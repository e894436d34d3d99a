/*
 * Builds the ledger's HTML e-mails: a board row and an RTF template go in, a filled TWiadomosc
 * comes out. ZlozWiadomosc is the centre: it converts the template, lets PodstawZmienne replace
 * the variables from the row, the settings and database look-ups, and adds addresses, logo and
 * attachments. The payment tables are variables too, put together from the literal pieces below.
 * Before the sending, PominWyslane may shrink the selection, and Grupy joins rows that share one
 * letter. TypMaila and Przypomnienie choose the subject and the template, so they must be set
 * first; notes about deadlines gather in uwagi_ along the way.
 */
#include "mail/uWysylka.h"

#include "constants/uKolumny.h"

#include "db/Uparametry.h"
#include "db/uPolaczenie.h"
#include "constants/uStale.h"
#include "ledger/UInfoFirmy.h"
#include "ledger/UNaleznosci.h"
#include "ledger/UParametryEmail.h"
#include "mail/uRichEditToHtml.h"
#include "platform/text/Liczebniki.h"
#include "platform/pytania/Pytania.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <stdexcept>

namespace tavik {

namespace {

// Put in for {NADAWCA_LOGO}, and removed again by ZlozWiadomosc as this exact text when there is
// no logo file. The cid has to match the Content-ID of the picture's part.
const QString ZnacznikLogo = QStringLiteral("<img style=\"float: left; margin: 10px;\" src=\"cid:logo_small\"/>");

// --- the literal pieces of the payment tables ---------------------------------------------------
const QString TabelaStart = QStringLiteral("<table style=\"width: 80%;  margin-left: auto; margin-right: auto;\">");
const QString TabelaKoniec = QStringLiteral("</table>");
const QString WierszStart = QStringLiteral("<tr>");
const QString WierszKoniec = QStringLiteral("</tr>");
const QString KomorkaKoniec = QStringLiteral("  </th>");
// Built from WierszStart and KomorkaKoniec at start-up. Constants of one file are initialised in
// the order they are written, so those two must stay above it.
const QString Naglowek = WierszStart +
                         QStringLiteral("  <th align = \"left\" style=\"width: 80%; background-color: #f0f0f5;\">") +
                         QStringLiteral("    TYTU\u0141 PRZELEWU") + KomorkaKoniec +
                         QStringLiteral("  <th align = \"left\" style=\"background-color: #f0f0f5;\">") +
                         QStringLiteral("    KWOTA") + KomorkaKoniec + WierszKoniec;
// White cells hold the single positions, grey ones the totals and deadlines. Each piece only opens
// its cell; wiersz closes it.
const QString BialaEtykieta = QStringLiteral("  <th align=\"left\" bgcolor = \"#FFFFFF\">");
const QString BialaKwota = QStringLiteral("  <th bgcolor = \"#FFFFFF\" align = \"right\">");
const QString BialaEtykietaVat = QStringLiteral("  <th bgcolor = \"#FFFFFF\" align = \"left\">");
const QString SzaraEtykietaA = QStringLiteral("  <th align = \"left\" style=\"background-color: #f0f0f5;\">");
const QString SzaraEtykietaB = QStringLiteral("  <th align=\"left\" style=\"background-color: #f0f0f5;\">");
const QString SzaraKwotaA = QStringLiteral("  <th style=\"background-color: #f0f0f5;\" align = \"right\" >");
const QString SzaraKwotaB = QStringLiteral("  <th style=\"background-color: #f0f0f5;\" align = \"right\">");
const QString TerminEtykieta = QStringLiteral("  <th  style=\"background-color: #f0f0f5;\" align = \"left\">");
const QString TerminKwota = QStringLiteral("  <th  style=\"background-color: #f0f0f5;\" align = \"right\" >");
const QString JednaEtykieta = QStringLiteral("  <th align = \"left\" style=\"width: 80%; background-color: #f0f0f5;\">");
const QString JednaKwota = QStringLiteral("  <th align = \"right\" style=\"background-color: #f0f0f5;\">");

// Both texts go in as HTML, unescaped: callers rely on that to put several lines into one cell
// with br tags.
QString wiersz(const QString& komorkaEtykiety, const QString& etykieta, const QString& komorkaKwoty,
               const QString& kwota) {
    return WierszStart + komorkaEtykiety + etykieta + KomorkaKoniec + komorkaKwoty + kwota + KomorkaKoniec +
           WierszKoniec;
}

QString znacznikOkresu(const TWierszTablicy& w, QLatin1String kolumna) {
    return w.Liczba(kolumna) != 0 ? QStringLiteral("(K)") : QStringLiteral("(M)");
}

// The annual ZUS adjustment: its label and amount lines, or nothing.
struct Wyrownanie {
    // Both parts are set or both are empty, so label and amount stay on the same line of their two
    // cells.
    QString etykieta, kwota;
};
Wyrownanie wyrownanie(const TWierszTablicy& w) {
    // Zero and negative amounts give two empty strings, which the tables can append without a
    // check. A positive amount starts both parts with a line break, because they are appended to
    // what the cell already holds.
    const qint64 k = w.Kwota(kdane::ZUS_WYROWNANIE);
    if (k <= 0) return {};
    return {QStringLiteral("<BR>ZUS wyr\u00f3wnanie roczne: "), QStringLiteral("<BR>") + Kwota(k)};
}

// Whether every word of `nazwa` is already a word of `tekst` (letter case ignored): a sole
// trader's business usually carries its owner's name.
bool maSlowa(const QString& tekst, const QString& nazwa) {
    // Only these characters part words; a hyphen does not, so "Alfa-Beta" is one word and "Beta"
    // is not found in it.
    static const QRegularExpression granice(QStringLiteral("[\\s,.;\"()]+"));
    const QStringList slowa = tekst.toLower().split(granice, Qt::SkipEmptyParts);
    const QStringList szukane = nazwa.toLower().split(granice, Qt::SkipEmptyParts);
    // Whole words are compared, in any order: "Beta Alfa" is found in "FHU ALFA BETA", "Alf" is
    // not. An empty name counts as found; the callers deal with that case before asking.
    for (const QString& s : szukane)
        if (!slowa.contains(s)) return false;
    return true;
}

QString nazwaMiesiaca(int m) { return m >= 1 && m <= 12 ? NazwyMiesiecy.at(m - 1) : QString(); }

// Splits at semicolons and drops blanks: "a; ;b;" gives a and b, and an empty text gives no
// address.
QStringList adresy(const QString& lista) {
    QStringList wynik;
    for (const QString& a : lista.split(QLatin1Char(';'))) {
        const QString t = a.trimmed();
        if (!t.isEmpty()) wynik << t;
    }
    return wynik;
}

// The taxes of the tax tables, in their order (their flag and amount columns: OpisPozycji).
constexpr TPozycja Podatki[] = {TPozycja::PIT5,  TPozycja::PIT5L, TPozycja::PIT4R,
                                TPozycja::PIT8R, TPozycja::PIT28, TPozycja::CIT};

// What the row owes, by the rule the board shares: the tables with deadlines list exactly the
// positions it finds to be paid.
TNaleznosci naleznosci(const TWierszTablicy& w) {
    // The lambda refers to w without copying it, so the row has to outlive the object returned
    // here.
    return TNaleznosci([&w](const QString& pole) { return w.Wartosc(pole); });
}
// Position of CIT in Podatki. The cases of etykietaPodatku follow the same positions, so
// reordering the array means changing all three.
constexpr int Cit = 5;

// All labels but the CIT one end in a line break, since CIT comes last in the cell. wierszPodatkow
// gives the amounts the same breaks, which keeps each amount beside its tax.
QString etykietaPodatku(int i, const TWierszTablicy& w) {
    switch (i) {
    case 0:
        return QStringLiteral("    Podatek PIT-5(PIT)") + znacznikOkresu(w, kdane::PODATEK_OKRES) +
               QStringLiteral(": <br>");
    case 1:
        return QStringLiteral("    Podatek PIT-5L(PPL)") + znacznikOkresu(w, kdane::PODATEK_OKRES) +
               QStringLiteral(": <br>");
    case 2: return QStringLiteral("    Podatek PIT-4R: <br>");
    case 3: return QStringLiteral("    Podatek PIT-8R: <br>");
    case 4: return QStringLiteral("    Podatek PIT-28(PPE): <br>");
    default: return QStringLiteral("    Podatek CIT") + znacznikOkresu(w, kdane::CIT_OKRES) + QStringLiteral(": ");
    }
}

// The row of listed taxes: those whose flag is 1 (or, when asked, those to be paid).
QString wierszPodatkow(const TWierszTablicy& w, bool doZaplaty) {
    const TNaleznosci n = naleznosci(w);
    QString etykiety, kwoty;
    for (int i = 0; i < 6; ++i) {
        const qint64 k = w.Kwota(OpisPozycji(Podatki[i]).Kwota);
        // Two ways to choose: with doZaplaty the shared rule of what is owed decides, otherwise
        // the row's flag must be exactly 1, whatever the amount.
        if (doZaplaty ? !n.DoZaplaty(Podatki[i]) : w.Liczba(OpisPozycji(Podatki[i]).Flaga) != 1) continue;
        etykiety += etykietaPodatku(i, w);
        kwoty += Kwota(k) + (i == Cit ? QString() : QStringLiteral("<br>"));
    }
    return wiersz(BialaEtykieta, etykiety, BialaKwota, kwoty);
}

constexpr TPozycja PozycjeVat[] = {TPozycja::VAT7, TPozycja::VAT9M, TPozycja::VAT8};

QString etykietaVat(int i, const TWierszTablicy& w) {
    switch (i) {
    case 0: return QStringLiteral("    VAT-7") + znacznikOkresu(w, kdane::VAT_OKRES) + QStringLiteral(":");
    case 1: return QStringLiteral("    VAT-9M:");
    default: return QStringLiteral("    VAT-8:");
    }
}

// Unlike the taxes, which share one row, each VAT position gets a table row of its own, so no line
// breaks are needed; with nothing to list the result is empty.
QString wierszeVat(const TWierszTablicy& w, bool doZaplaty) {
    const TNaleznosci n = naleznosci(w);
    QString wynik;
    for (int i = 0; i < 3; ++i) {
        const qint64 k = w.Kwota(OpisPozycji(PozycjeVat[i]).Kwota);
        if (doZaplaty ? !n.DoZaplaty(PozycjeVat[i]) : w.Liczba(OpisPozycji(PozycjeVat[i]).Flaga) != 1) continue;
        wynik += wiersz(BialaEtykietaVat, etykietaVat(i, w), BialaKwota, Kwota(k));
    }
    return wynik;
}

int sumaFlag(const TWierszTablicy& w, std::initializer_list<QLatin1String> kolumny) {
    int s = 0;
    for (const QLatin1String k : kolumny) s += w.Liczba(k);
    return s;
}
qint64 sumaKwot(const TWierszTablicy& w, std::initializer_list<QLatin1String> kolumny) {
    qint64 s = 0;
    for (const QLatin1String k : kolumny) s += w.Kwota(k);
    return s;
}

}  // namespace

// --- the board row ------------------------------------------------------------------------------

TWierszTablicy TWierszTablicy::ZeZbioru(const TZbiorWierszy& zbior, int wiersz) {
    TWierszTablicy w;
    // An index outside the set gives a row without columns rather than an error.
    if (wiersz < 0 || wiersz >= zbior.Wiersze.size()) return w;
    const QList<fb::Value>& r = zbior.Wiersze[wiersz];
    // Stops at the shorter of the two lists, so a row with fewer values than there are columns
    // leaves the last ones unset.
    for (int k = 0; k < zbior.Kolumny.size() && k < r.size(); ++k) w.Ustaw(zbior.Kolumny[k], r[k]);
    return w;
}

TWierszTablicy& TWierszTablicy::Ustaw(const QString& kolumna, const fb::Value& wartosc) {
    // Names are kept in capitals and Wartosc capitalises its argument too, so the case of a column
    // name does not matter. Setting a column again replaces its value; returning the row allows
    // calls to be chained.
    wartosci_.insert(kolumna.toUpper(), wartosc);
    return *this;
}

fb::Value TWierszTablicy::Wartosc(const QString& kolumna) const { return wartosci_.value(kolumna.toUpper()); }

int TWierszTablicy::Liczba(const QString& kolumna) const {
    const fb::Value v = Wartosc(kolumna);
    // Nulls count as 0, so a flag or id that is null cannot be told from 0 here; code that needs
    // the difference, like PominWyslane, asks Wartosc.
    return v.isNull() ? 0 : int(v.toInt());
}

qint64 TWierszTablicy::Kwota(const QString& kolumna) const { return KwotaWartosci(Wartosc(kolumna)); }

QString TWierszTablicy::Tekst(const QString& kolumna) const { return Wartosc(kolumna).toString(); }

QString Kwota(qint64 dziesieciotysieczne) { return TekstKwoty(dziesieciotysieczne); }

QString KluczTematu(int typMaila) {
    switch (typMaila) {
    case typmaila::Wiadomosc: return klucze::W_WIADOMOSC_TEMAT;
    case typmaila::ZUS: return klucze::W_ZUS_TEMAT;
    case typmaila::Podatek: return klucze::W_PODATEK_TEMAT;
    case typmaila::VAT: return klucze::W_VAT_TEMAT;
    }
    throw std::invalid_argument("mail kind out of range");
}

QString KluczWzoru(int typMaila) {
    switch (typMaila) {
    case typmaila::Wiadomosc: return klucze::W_WIADOMOSC_WZOR_RTF;
    case typmaila::ZUS: return klucze::W_ZUS_WZOR_RTF;
    case typmaila::Podatek: return klucze::W_PODATEK_WZOR_RTF;
    case typmaila::VAT: return klucze::W_VAT_WZOR_RTF;
    }
    throw std::invalid_argument("mail kind out of range");
}

// An ordinary message has no date column. The empty name tells PominWyslane that there is nothing
// to compare, so nothing is asked.
QString KolumnaDatyMaila(int typMaila) {
    switch (typMaila) {
    case typmaila::ZUS: return kdane::ZUS_DATA_MAILA;
    case typmaila::Podatek: return kdane::PODATEK_DATA_MAILA;
    case typmaila::VAT: return kdane::VAT_DATA_MAILA;
    default: return QString();
    }
}

// --- the dispatcher's assembly -------------------------------------------------------------------

TWysylka::TWysylka(TPolaczenie& polaczenie, TParametry& parametry, int typMaila)
    : Polaczenie(polaczenie), Parametry(parametry), TypMaila(typMaila), terminy_(polaczenie) {}

// Przypomnienie outranks TypMaila here, in kluczWzoru and in slotWzoru; the three have to agree,
// or the subject, the template and the shown name would belong to different letters.
QString TWysylka::kluczTematu() const {
    return Przypomnienie ? QString(klucze::W_PRZYPOMNIENIE_TEMAT) : KluczTematu(TypMaila);
}

QString TWysylka::kluczWzoru() const {
    return Przypomnienie ? QString(klucze::W_PRZYPOMNIENIE_WZOR_RTF) : KluczWzoru(TypMaila);
}

int TWysylka::slotWzoru() const { return Przypomnienie ? LiczbaWzorow - 1 : TypMaila; }

QString TWysylka::BrakTematu() { return BrakiWzoru(Parametry, Polaczenie.IdUzytkownika, slotWzoru(), false); }

// Reads and converts the current user's template anew on each call, so asking about the template
// and then composing a letter does the work again.
QString TWysylka::stronaWzoru() {
    TKonwerterRTF konwerter;
    konwerter.UstawZglaszanie(&Zglaszanie());
    return konwerter.RtfToHtml(Parametry.CzytajStrumien(
        TParametry::FirmaModulu, TParametry::KluczUzytkownika(kluczWzoru(), Polaczenie.IdUzytkownika)));
}

// Looks in the converted HTML, the same text ZlozWiadomosc searches, so the note of UwagaDoTresci
// and the letter agree on whether the extra text needs a paragraph of its own.
bool TWysylka::WzorMaMiejsceNaTresc() { return stronaWzoru().contains(QStringLiteral("{WIADOMOSC}")); }

QString TWysylka::UwagaDoTresci() {
    if (WzorMaMiejsceNaTresc()) return QString();
    return QStringLiteral("Wz\u00f3r \"%1\" nie ma miejsca na dodatkow\u0105 tre\u015b\u0107 (zmiennej {WIADOMOSC}): "
                          "wpisany tekst znajdzie si\u0119 w osobnym akapicie nad tre\u015bci\u0105 listu.")
        .arg(OpisyWzorow()[size_t(slotWzoru())].Nazwa);
}

QString TWysylka::NazwaWzoru() const { return OpisyWzorow()[size_t(slotWzoru())].Nazwa; }

// Joins rows into letters. The first row of a company, year, month and address becomes Wiersz,
// later ones go to its Razem, and groups keep the order of their first rows. Three partners of
// whom two share an address make two groups. When ListFirmowy is false, or a row has no address,
// the row is a letter of its own.
QList<TWysylka::TGrupaWierszy> TWysylka::Grupy(const QList<TWierszTablicy>& wiersze) const {
    QList<TGrupaWierszy> grupy;
    QHash<QString, qsizetype> grupaAdresu;
    for (const TWierszTablicy& w : wiersze) {
        const QString adres = w.Tekst(QStringLiteral("EMAIL")).trimmed().toLower();
        if (ListFirmowy() && !adres.isEmpty()) {
            // The bars keep the numbers apart: company 1 with year 23 cannot read like 12 with 3.
            // The address comes last and is added outside arg, so a percent sign in it does
            // nothing.
            const QString klucz = QStringLiteral("%1|%2|%3|").arg(w.Liczba(QStringLiteral("IDFIRMY"))).arg(w.Liczba(QStringLiteral("ROK"))).arg(w.Liczba(QStringLiteral("MIESIAC"))) + adres;
            if (const auto it = grupaAdresu.constFind(klucz); it != grupaAdresu.constEnd()) {
                grupy[*it].Razem << w;
                continue;
            }
            // The size before the append below is the index the new group will have.
            grupaAdresu.insert(klucz, grupy.size());
        }
        grupy << TGrupaWierszy{w, {}};
    }
    return grupy;
}

// Returns whether the sending goes on. Asks only when a letter of this kind has already gone to
// someone in the selection; Biezacy and Zaznaczone are changed only after a "Nie".
bool TWysylka::PominWyslane() {
    const QString kolumna = KolumnaDatyMaila(TypMaila);
    if (kolumna.isEmpty() || Przypomnienie) return true;
    // With fewer than two selected rows the current row counts, not the selection; no current row
    // gives an empty list, hence nothing to ask.
    const bool jeden = Zaznaczone.size() < 2;
    const QList<TWierszTablicy> wiersze = jeden ? (Biezacy ? QList<TWierszTablicy>{*Biezacy} : QList<TWierszTablicy>{})
                                                : Zaznaczone;
    const QList<TGrupaWierszy> grupy = Grupy(wiersze);
    // One dated row marks the whole group as sent, because the group is one letter.
    const auto wyslana = [&](const TGrupaWierszy& g) {
        if (!g.Wiersz.Wartosc(kolumna).isNull()) return true;
        for (const TWierszTablicy& r : g.Razem)
            if (!r.Wartosc(kolumna).isNull()) return true;
        return false;
    };
    // Counts letters, not rows: the %2 and %3 of the question are groups. With five groups of
    // which two were sent, "Nie" leaves the other three.
    const auto ile = std::count_if(grupy.cbegin(), grupy.cend(), wyslana);
    if (ile == 0) return true;
    const QString pytanie =
        jeden ? QStringLiteral("E-mail \"%1\" za ten miesi\u0105c zosta\u0142 ju\u017c wys\u0142any do tej firmy. "
                               "Czy wys\u0142a\u0107 go ponownie?")
                    .arg(NazwaWzoru())
              : QStringLiteral("E-mail \"%1\" za ten miesi\u0105c zosta\u0142 ju\u017c wys\u0142any do %2 z %3 "
                               "wybranych firm. Czy wys\u0142a\u0107 go do nich ponownie? Przy odpowiedzi \"Nie\" "
                               "e-mail dostan\u0105 tylko pozosta\u0142e firmy.")
                    .arg(NazwaWzoru())
                    .arg(ile)
                    .arg(grupy.size());
    if (Zglaszanie().TakNie(QStringLiteral("Potwierdzenie"), pytanie)) return true;
    QList<TWierszTablicy> zostaja;
    for (const TGrupaWierszy& g : grupy)
        if (!wyslana(g)) zostaja << g.Wiersz << g.Razem;
    // Nothing remains: both selections are emptied, so that a caller who reads them afterwards
    // finds no row to send.
    if (jeden || zostaja.isEmpty()) {
        Biezacy.reset();
        Zaznaczone.clear();
        return false;
    }
    Zaznaczone = zostaja;
    // One row left is sent as the single row it now is.
    if (Zaznaczone.size() == 1) Biezacy = Zaznaczone.first();
    return true;
}

// Returns the partner whose name and address the letter carries, or 0 for the company's own. With
// ListFirmowy, partner 7 of a partnership gives 0 and a sole trader with id 7 gives 7; the address
// and NIP look-ups below take 0 as the sign to read the firm table.
int TWysylka::udzialowiecListu(const TWierszTablicy& w) {
    const int idu = w.Liczba(QStringLiteral("IDUDZIALOWCA"));
    if (idu == 0 || !ListFirmowy()) return idu;
    // A sole trader is the company; a partnership's letter goes to the company.
    return CzyJDG(w.Liczba(QStringLiteral("IDFIRMY")), idu, w.Liczba(QStringLiteral("ROK"))) ? idu : 0;
}

// Keys are per user, so each user has their own sender data and templates. UstawienieWspolne reads
// the plain key, one value for all, with a default.
QString TWysylka::Ustawienie(const QString& klucz) {
    return Parametry.CzytajTekst(TParametry::FirmaModulu, TParametry::KluczUzytkownika(klucz, Polaczenie.IdUzytkownika));
}

QString TWysylka::UstawienieWspolne(const QString& klucz, const QString& domyslny) {
    return Parametry.CzytajTekst(TParametry::FirmaModulu, klucz, domyslny);
}

// First column of the first row as text. No row gives an empty string, so a caller cannot tell a
// missing record from an empty field.
QString TWysylka::tekstZapytania(const QString& sql,
                                 std::initializer_list<std::pair<const char*, fb::Value>> parametry) {
    fb::Query q(Polaczenie.BazaGlowna);
    q.prepare(sql);
    for (const auto& [nazwa, wartosc] : parametry) q.bind(QLatin1String(nazwa), wartosc);
    q.execute();
    if (!q.next()) return QString();
    return q.field(0).toString();
}

// Takes one row and joins its filled columns in the order of the select: street, number and a
// missing flat give "Polna 5", without a trailing blank.
QString TWysylka::czesci(const QString& sql, std::initializer_list<std::pair<const char*, fb::Value>> parametry) {
    fb::Query q(Polaczenie.BazaGlowna);
    q.prepare(sql);
    for (const auto& [nazwa, wartosc] : parametry) q.bind(QLatin1String(nazwa), wartosc);
    q.execute();
    if (!q.next()) return QString();
    QStringList obecne;
    for (int i = 0; i < q.fieldCount(); ++i) {
        const QString c = q.field(i).toString().trimmed();
        if (!c.isEmpty()) obecne << c;
    }
    return obecne.join(QLatin1Char(' '));
}

// The roster is read by company, partner and year, so the row's own partner id is needed here,
// even where udzialowiecListu gives 0 for the name.
QString TWysylka::AdresOdbiorcy(int idFirmy, int idUdzialowca, int rok) {
    return tekstZapytania(QStringLiteral("Select FIRST 1 ef.Email from P7341_ZLD_FIRMY ef  WHERE ef.idfirmy = :iDf "
                                         "and ef.idudzialowca = :idUD and ef.rok = :rok"),
                          {{"iDf", idFirmy}, {"idUD", idUdzialowca}, {"rok", rok}});
}

QString TWysylka::NazwaFirmy(int idFirmy) {
    return tekstZapytania(QStringLiteral("Select f.fullname from AD_Firms f WHERE  f.id = :iDf"), {{"iDf", idFirmy}});
}

// The name and address look-ups read their parts as columns and join the ones present with one
// space: a missing apartment number or first name leaves the rest of the line as it is.
QString TWysylka::NazwaUdzialowca(int idUdzialowca) {
    return czesci(QStringLiteral("Select u.nazwisko, u.imie_pierwsze from q7_udzialowcy u WHERE   u.id = :iDU"),
                  {{"iDU", idUdzialowca}});
}

QString TWysylka::UlicaOdbiorcy(int idFirmy, int idUdzialowca) {
    if (idUdzialowca != 0)
        return czesci(QStringLiteral("Select u.ulica, u.dom, u.lokal from q7_udzialowcy u WHERE   u.id = :iDU"),
                      {{"iDU", idUdzialowca}});
    return czesci(QStringLiteral("Select f.firm_street, f.firm_building_number, f.firm_apartment_number from Ad_Firms f "
                                 "WHERE   f.id = :iDf"),
                  {{"iDf", idFirmy}});
}

QString TWysylka::MiastoOdbiorcy(int idFirmy, int idUdzialowca) {
    if (idUdzialowca != 0)
        return czesci(QStringLiteral("Select u.KOD_POCZTOWY, u.MIEJSCOWOSC from q7_udzialowcy u WHERE   u.id = :iDU"),
                      {{"iDU", idUdzialowca}});
    return czesci(QStringLiteral("Select f.FIRM_ZIPCODE, f.FIRM_PLACE from Ad_Firms f WHERE   f.id = :iDf"),
                  {{"iDf", idFirmy}});
}

QString TWysylka::NipOdbiorcy(int idFirmy, int idUdzialowca) {
    if (idUdzialowca != 0)
        return tekstZapytania(QStringLiteral("Select u.NIP from q7_udzialowcy u WHERE   u.id = :iDU"),
                              {{"iDU", idUdzialowca}});
    return tekstZapytania(QStringLiteral("Select f.taxid AS NIP from Ad_Firms f WHERE   f.id = :iDf"), {{"iDf", idFirmy}});
}

namespace {
// Both accounts come from one select, ZUS first and tax second; KontoZus and KontoPodatki depend
// on that order.
const QString SqlKont = QStringLiteral("Select f.zus_konto_bankowe, f.podatek_konto_bankowe from P7341_ZLD_FIRMY f "
                                       "where f.idfirmy = :IDF AND f.idudzialowca = :IDUD AND f.rok = :ROK");
}

QString TWysylka::KontoZus(int idFirmy, int idUdzialowca, int rok) {
    return tekstZapytania(SqlKont, {{"IDF", idFirmy}, {"IDUD", idUdzialowca}, {"ROK", rok}});
}

QString TWysylka::KontoPodatki(int idFirmy, int idUdzialowca, int rok) {
    // Runs its own query because tekstZapytania returns only the first column and the tax account
    // is the second.
    fb::Query q(Polaczenie.BazaGlowna);
    q.prepare(SqlKont);
    q.bind(QStringLiteral("IDF"), idFirmy).bind(QStringLiteral("IDUD"), idUdzialowca).bind(QStringLiteral("ROK"), rok);
    q.execute();
    return q.next() ? q.field(1).toString() : QString();
}

// A deadline may be asked for several times in one letter, by {TERMIN_ZUS} and {TABELA_ZUS_TERMIN}
// for example; its note is kept once.
void TWysylka::dodajUwage(const QString& uwaga) {
    if (!uwaga.isEmpty() && !uwagi_.contains(uwaga)) uwagi_ << uwaga;
}

// Besides returning the date's text it records the deadline's note, so a call has an effect even
// when its result is unused; ask only for deadlines the letter shows.
QString TWysylka::DajTermin(TObowiazek obowiazek, int idFirmy, int idUdzialowca, int miesiac, int rok) {
    const TTermin t = terminy_.DajTermin(obowiazek, idFirmy, idUdzialowca, miesiac, rok);
    dodajUwage(t.Uwaga(obowiazek));
    return t.Tekst();
}

QString TWysylka::termin(TObowiazek obowiazek, const TWierszTablicy& w) {
    return DajTermin(obowiazek, w.Liczba(QStringLiteral("IDFIRMY")), w.Liczba(QStringLiteral("IDUDZIALOWCA")),
                     w.Liczba(QStringLiteral("MIESIAC")), w.Liczba(QStringLiteral("ROK")));
}

// --- the tables ---------------------------------------------------------------------------------

QString TWysylka::TabelaZus(const TWierszTablicy& w) {
    const Wyrownanie wyr = wyrownanie(w);
    const qint64 bp = w.Kwota(kdane::ZUS_SUMA_BP), prac = w.Kwota(kdane::ZUS_PRACOWNICY);
    // With employees the two parts are listed and the total is made from them; otherwise the row's
    // stored total is shown and the upper line holds just the adjustment, if there is one.
    if (w.Liczba(kdane::ZUS_CZY_PRAC) == 1)
        return TabelaStart + Naglowek +
               wiersz(BialaEtykieta,
                      QStringLiteral("    ZUS Sk\u0142adki przedsi\u0119biorcy: <br>") +
                          QStringLiteral("    ZUS Sk\u0142adki pracownik\u00f3w: ") + QStringLiteral("    ") + wyr.etykieta,
                      BialaKwota, Kwota(bp) + QStringLiteral("<br>") + Kwota(prac) + wyr.kwota) +
               wiersz(SzaraEtykietaA, QStringLiteral("    Suma ZUS:"), SzaraKwotaA, Kwota(bp + prac)) + TabelaKoniec;
    return TabelaStart + Naglowek +
           wiersz(BialaEtykieta, QStringLiteral("    ") + wyr.etykieta, BialaKwota, wyr.kwota) +
           wiersz(SzaraEtykietaB, QStringLiteral("    Suma ZUS"), SzaraKwotaB, Kwota(w.Kwota(kdane::ZUS_SUMA))) +
           TabelaKoniec;
}

QString TWysylka::TabelaZusTermin(const TWierszTablicy& w) {
    if (!naleznosci(w).DoZaplaty(TPozycja::ZUS)) return QString();
    const qint64 suma = w.Kwota(kdane::ZUS_SUMA);
    const Wyrownanie wyr = wyrownanie(w);
    const qint64 bp = w.Kwota(kdane::ZUS_SUMA_BP), prac = w.Kwota(kdane::ZUS_PRACOWNICY);
    QString t;
    // The order of the cases matters: a sole trader gets a single total line even with employees.
    // Only a company with employees and a positive employee amount is split into parts; the rest
    // get the total, with the adjustment above it.
    if (CzyJDG(w.Liczba(QStringLiteral("IDFIRMY")), w.Liczba(QStringLiteral("IDUDZIALOWCA")), w.Liczba(QStringLiteral("ROK")))) {
        t = TabelaStart + Naglowek +
            wiersz(SzaraEtykietaB, QStringLiteral("    Sk\u0142adki ZUS (JDG)"), SzaraKwotaB, Kwota(suma));
    } else if (w.Liczba(kdane::ZUS_CZY_PRAC) == 1 && prac > 0) {
        // A zero bp drops its label and its amount under the same condition, so the two cells keep
        // equal numbers of lines.
        t = TabelaStart + Naglowek +
            wiersz(BialaEtykieta,
                   (bp > 0 ? QStringLiteral("    ZUS Sk\u0142adki przedsi\u0119biorcy: <br>") : QString()) +
                       QStringLiteral("    ZUS Sk\u0142adki pracownik\u00f3w: ") + QStringLiteral("    ") + wyr.etykieta,
                   BialaKwota, (bp > 0 ? Kwota(bp) + QStringLiteral("<br>") : QString()) + Kwota(prac) + wyr.kwota);
    } else {
        t = TabelaStart + Naglowek + wiersz(BialaEtykieta, QStringLiteral("    ") + wyr.etykieta, BialaKwota, wyr.kwota) +
            wiersz(SzaraEtykietaB, QStringLiteral("    Sk\u0142adki ZUS"), SzaraKwotaB, Kwota(suma));
    }
    // All three forms leave the table open; the deadline row and the end are added here once.
    // termin is reached only when the amount is to be paid.
    return t + wiersz(TerminEtykieta, QStringLiteral("    Termin zap\u0142aty ZUS:"), TerminKwota, termin(TObowiazek::ZUS, w)) +
           TabelaKoniec;
}

QString TWysylka::TabelaPodatek(const TWierszTablicy& w) {
    QString t = TabelaStart + Naglowek + wierszPodatkow(w, false);
    int flagi = 0;
    qint64 suma = 0;
    for (const TPozycja p : Podatki) {
        if (w.Liczba(OpisPozycji(p).Flaga) == 1) ++flagi;
        suma += w.Kwota(OpisPozycji(p).Kwota);
    }
    if (flagi >= 2) t += wiersz(TerminEtykieta, QStringLiteral("    Suma podatku:"), TerminKwota, Kwota(suma));
    return t + TabelaKoniec;
}

QString TWysylka::TabelaPodatekTermin(const TWierszTablicy& w) {
    const TNaleznosci n = naleznosci(w);
    const bool podatek = n.DoZaplaty(TObowiazek::Podatek), prac = n.DoZaplaty(TObowiazek::Prac),
               cit = n.DoZaplaty(TObowiazek::CIT);
    if (!podatek && !prac && !cit) return QString();
    QString t = TabelaStart + Naglowek + wierszPodatkow(w, true);

    struct Kategoria {
        bool jest;
        TObowiazek obowiazek;
        QString etykieta;
        QString data;
    };
    Kategoria kategorie[] = {
        {podatek, TObowiazek::Podatek, QStringLiteral("    Termin zap\u0142aty podatku firmowego:"), {}},
        {prac, TObowiazek::Prac, QStringLiteral("    Termin zap\u0142aty podatku pracowniczego:"), {}},
        {cit, TObowiazek::CIT, QStringLiteral("    Termin zap\u0142aty CIT:"), {}},
    };
    // Counts the deadlines that apply and compares each text with the first. Two or three equal
    // dates end in one common row; if one differs, or the text is empty, each keeps its own
    // labelled row. A single deadline keeps its label too, which says what it is for.
    int obecne = 0;
    bool rowne = true;
    QString pierwsza;
    for (Kategoria& k : kategorie) {
        // Skipped before termin is called, so a duty that is not owed leaves no note.
        if (!k.jest) continue;
        k.data = termin(k.obowiazek, w);
        if (obecne == 0) pierwsza = k.data;
        else if (k.data != pierwsza) rowne = false;
        ++obecne;
    }
    if (obecne >= 2 && rowne && !pierwsza.isEmpty()) {
        t += wiersz(TerminEtykieta, QStringLiteral("    Termin zap\u0142aty:"), TerminKwota, pierwsza);
    } else {
        for (const Kategoria& k : kategorie)
            if (k.jest) t += wiersz(TerminEtykieta, k.etykieta, TerminKwota, k.data);
    }
    return t + TabelaKoniec;
}

QString TWysylka::TabelaVat(const TWierszTablicy& w) {
    if (sumaFlag(w, {kdane::VAT_7W, kdane::VAT_9M_W, QLatin1String("VAT_8_W")}) <= 0) return QString();
    return TabelaStart + Naglowek + wierszeVat(w, false) + TabelaKoniec;
}

QString TWysylka::TabelaVatTermin(const TWierszTablicy& w) {
    const TNaleznosci n = naleznosci(w);
    if (!n.DoZaplaty(TPozycja::VAT7) && !n.DoZaplaty(TPozycja::VAT9M) && !n.DoZaplaty(TPozycja::VAT8)) return QString();
    return TabelaStart + Naglowek + wierszeVat(w, true) +
           wiersz(TerminEtykieta, QStringLiteral("    Termin zap\u0142aty VAT:"), TerminKwota, termin(TObowiazek::VAT, w)) +
           TabelaKoniec;
}

QString TWysylka::TabelaVatDoZwrotu(const TWierszTablicy& w) {
    const qint64 k = w.Kwota(kdane::VAT_7_ZWROT);
    // Only a positive refund gets a table, so {TABELA_VAT_DO_ZWROTU} vanishes otherwise, while
    // {VAT_DO_ZWROTU} prints the amount in any case.
    if (k <= 0) return QString();
    return TabelaStart + wiersz(JednaEtykieta, QStringLiteral("    VAT DO ZWROTU:"), JednaKwota, Kwota(k)) + TabelaKoniec;
}

QString TWysylka::TabelaVatDoPrzeniesienia(const TWierszTablicy& w) {
    const qint64 k = w.Kwota(kdane::VAT_7_PRZEN);
    if (k <= 0) return QString();
    return TabelaStart + wiersz(JednaEtykieta, QStringLiteral("    VAT DO PRZENIESIENIA:"), JednaKwota, Kwota(k)) +
           TabelaKoniec;
}

// --- the variables ------------------------------------------------------------------------------

const QStringList& NazwyZmiennych() {
    // The order is part of the contract: PodstawZmienne pairs entry i here with value i there and
    // replaces in this order. A new variable goes at the same place in both lists.
    static const QStringList nazwy = {
        QStringLiteral("{NADAWCA_NAZWA}"),
        QStringLiteral("{NADAWCA_ADRES_ULICA}"),
        QStringLiteral("{NADAWCA_ADRES_MIASTO}"),
        QStringLiteral("{NADAWCA_TELEFON}"),
        QStringLiteral("{NADAWCA_MAIL}"),
        QStringLiteral("{NADAWCA_OS_ODPOWIEDZIALANA}"),
        QStringLiteral("{NADAWCA_LOGO}"),
        QStringLiteral("{ODBIORCA_NAZWA}"),
        QStringLiteral("{ODBIORCA_UDZIALOWIEC}"),
        QStringLiteral("{ODBIORCA_ADRES_ULICA}"),
        QStringLiteral("{ODBIORCA_ADRES_MIASTO}"),
        QStringLiteral("{ODBIORCA_NIP}"),
        QStringLiteral("{DATA}"),
        QStringLiteral("{ROK}"),
        QStringLiteral("{MIESIAC_NR}"),
        QStringLiteral("{MIESIAC_SLOWO}"),
        QStringLiteral("{KWARTAL_NR_ROK}"),
        QStringLiteral("{WIADOMOSC}"),
        QStringLiteral("{ZUS_SUMA}"),
        QStringLiteral("{ZUS_SUMA_BEZ_PRAC}"),
        QStringLiteral("{ZUS_SK_SPOLECZNA}"),
        QStringLiteral("{ZUS_WAKACJE_SKLADKOWE}"),
        QStringLiteral("{ZUS_SK_ZDROWOTNA}"),
        QStringLiteral("{ZUS_FUNDUSZ_PR}"),
        QStringLiteral("{ZUS_EMERYTURY_POMOST}"),
        QStringLiteral("{ZUS_GW_SWIAD_PRACOWNICZE}"),
        QStringLiteral("{ZUS_PRACOWNIKOW}"),
        QStringLiteral("{PODATEK_SUMA}"),
        QStringLiteral("{PODATEK_PIT5}"),
        QStringLiteral("{PODATEK_PIT5L}"),
        QStringLiteral("{PODATEK_PIT4R}"),
        QStringLiteral("{PODATEK_PIT8R}"),
        QStringLiteral("{PODATEK_PIT28}"),
        QStringLiteral("{PODATEK_CIT}"),
        QStringLiteral("{VAT7}"),
        QStringLiteral("{VAT8}"),
        QStringLiteral("{TABELA_ZUS}"),
        QStringLiteral("{TABELA_ZUS_TERMIN}"),
        QStringLiteral("{TABELA_PODATEK}"),
        QStringLiteral("{TABELA_PODATEK_TERMIN}"),
        QStringLiteral("{TABELA_VAT}"),
        QStringLiteral("{TABELA_VAT_TERMIN}"),
        QStringLiteral("{TABELA_VAT_DO_ZWROTU}"),
        QStringLiteral("{TABELA_VAT_DO_PRZENIESIENIA}"),
        QStringLiteral("{KONTO_ZUS}"),
        QStringLiteral("{KONTO_PODATKI}"),
        QStringLiteral("{NASTEPNY_MIESIAC_NR}"),
        QStringLiteral("{NASTEPNY_MIESIAC_SLOWO}"),
        QStringLiteral("{POPRZEDNI_MIESIAC_NR}"),
        QStringLiteral("{POPRZEDNI_MIESIAC_SLOWO}"),
        QStringLiteral("{TERMIN_ZUS}"),
        QStringLiteral("{TERMIN_PODATEK}"),
        QStringLiteral("{TERMIN_CIT}"),
        QStringLiteral("{TERMIN_PRAC}"),
        QStringLiteral("{TERMIN_VAT}"),
        QStringLiteral("{VAT9M}"),
        QStringLiteral("{VAT_DO_ZWROTU}"),
        QStringLiteral("{VAT_DO_PRZENIESIENIA}"),
        QStringLiteral("{ZUS_WYROWNANIE}"),
    };
    return nazwy;
}

// Replaces the variables one after another over the growing text. A value may therefore bring in
// variables that stand later in the list: {KONTO_ZUS} inside the extra text is filled, because
// {WIADOMOSC} comes before it. Text in braces that is not in the list stays as it is.
QString TWysylka::PodstawZmienne(const QString& tekst, const QString& dodatkowaTresc, const TWierszTablicy& w) {
    const int idf = w.Liczba(QStringLiteral("IDFIRMY")), idu = w.Liczba(QStringLiteral("IDUDZIALOWCA"));
    // The month feeds several variables: {MIESIAC_NR} pads it to two digits, 3 giving "03", and
    // {KWARTAL_NR_ROK} takes (m + 2) / 3 in whole numbers, so months 1 to 3 give 1, month 4 gives
    // 2 and month 12 gives 4.
    const int rok = w.Liczba(QStringLiteral("ROK")), m = w.Liczba(QStringLiteral("MIESIAC"));
    // Whose name and address the letter carries (the roster's own figures stay the row's).
    std::optional<int> osobaListu;
    const auto osoba = [&] {
        // Worked out on first use and kept for this call, since the partner's name, the street,
        // the town and the NIP all need the same answer.
        if (!osobaListu) osobaListu = udzialowiecListu(w);
        return *osobaListu;
    };
    // The months wrap round: December is followed by 1, January preceded by 12.
    const int nastepny = m == 12 ? 1 : m + 1, poprzedni = m == 1 ? 12 : m - 1;
    const auto kwota = [&](QLatin1String kolumna) { return Kwota(w.Kwota(kolumna)); };

    // Each value in the order of NazwyZmiennych.
    const std::function<QString()> wartosci[] = {
        [&] { return Ustawienie(klucze::NAZWA_BR); },
        [&] { return Ustawienie(klucze::ADRES_ULICA); },
        [&] { return Ustawienie(klucze::ADRES_MIASTO); },
        [&] { return Ustawienie(klucze::TELEFON); },
        [&] { return Ustawienie(klucze::MAIL); },
        [&] { return Ustawienie(klucze::ODPOWIEDZIALNA); },
        [] { return ZnacznikLogo; },
        [&] { return NazwaFirmy(idf); },
        [&] {
            // Not said twice: a name the company's name already holds is left out.
            const QString u = osoba() == 0 ? QString() : NazwaUdzialowca(osoba());
            return u.isEmpty() || maSlowa(NazwaFirmy(idf), u) ? QString() : u;
        },
        [&] { return UlicaOdbiorcy(idf, osoba()); },
        [&] { return MiastoOdbiorcy(idf, osoba()); },
        [&] { return NipOdbiorcy(idf, osoba()); },
        [&] { return Dzis().toString(QStringLiteral("yyyy-MM-dd")); },
        [&] { return QString::number(rok); },
        [&] { return QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')); },
        [&] { return nazwaMiesiaca(m); },
        [&] { return QStringLiteral("%1/%2").arg((m + 2) / 3).arg(rok); },
        [&] { return dodatkowaTresc; },
        [&] { return kwota(kdane::ZUS_SUMA); },
        [&] { return kwota(kdane::ZUS_SUMA_BP); },
        [&] { return kwota(kdane::ZUS_SPOLECZNE); },
        [&] {
            // Only a flag of exactly 1 picks the first sentence. Both can be changed in the shared
            // settings; the long texts here serve as their defaults.
            return w.Liczba(kdane::ZUS_CZY_WAKACJE_SKLADKOWE) == 1
                       ? UstawienieWspolne(
                             klucze::TXT_WAKACJE_SKL,
                             QStringLiteral(" zastosowano przepisy o wakacjach sk\u0142adkowych, sk\u0142adka "
                                            "spo\u0142eczna nie podlega zap\u0142acie "))
                       : UstawienieWspolne(
                             klucze::TXT_NIE_WAKACJE_SKL,
                             QStringLiteral(" w danym miesi\u0105cu nie stosuje si\u0119 przepis\u00f3w o "
                                            "wakacjach sk\u0142adkowych, sk\u0142adka spo\u0142eczna "
                                            "podlega zap\u0142acie "));
        },
        [&] { return kwota(kdane::ZUS_ZDROWOTNE); },
        [&] { return kwota(kdane::ZUS_FP); },
        [&] { return kwota(kdane::ZUS_EP); },
        [&] { return kwota(kdane::ZUS_SP); },
        [&] { return kwota(kdane::ZUS_PRACOWNICY); },
        [&] {
            return Kwota(sumaKwot(w, {kdane::PODATEK_PIT5, kdane::PODATEK_PIT5L, kdane::PODATEK_PIT4R,
                                      kdane::PODATEK_PIT8R, kdane::PODATEK_PIT28, kdane::PODATEK_CIT}));
        },
        [&] { return kwota(kdane::PODATEK_PIT5); },
        [&] { return kwota(kdane::PODATEK_PIT5L); },
        [&] { return kwota(kdane::PODATEK_PIT4R); },
        [&] { return kwota(kdane::PODATEK_PIT8R); },
        [&] { return kwota(kdane::PODATEK_PIT28); },
        [&] { return kwota(kdane::PODATEK_CIT); },
        [&] { return kwota(kdane::VAT_7); },
        [&] { return kwota(kdane::VAT_8_KWOTA); },
        [&] { return TabelaZus(w); },
        [&] { return TabelaZusTermin(w); },
        [&] { return TabelaPodatek(w); },
        [&] { return TabelaPodatekTermin(w); },
        [&] { return TabelaVat(w); },
        [&] { return TabelaVatTermin(w); },
        [&] { return TabelaVatDoZwrotu(w); },
        [&] { return TabelaVatDoPrzeniesienia(w); },
        [&] { return KontoZus(idf, idu, rok); },
        [&] { return KontoPodatki(idf, idu, rok); },
        [&] { return QString::number(nastepny); },
        [&] { return nazwaMiesiaca(nastepny); },
        [&] { return QString::number(poprzedni); },
        [&] { return nazwaMiesiaca(poprzedni); },
        [&] { return termin(TObowiazek::ZUS, w); },
        [&] { return termin(TObowiazek::Podatek, w); },
        [&] { return termin(TObowiazek::CIT, w); },
        [&] { return termin(TObowiazek::Prac, w); },
        [&] { return termin(TObowiazek::VAT, w); },
        [&] { return kwota(kdane::VAT_9M); },
        [&] { return kwota(kdane::VAT_7_ZWROT); },
        [&] { return kwota(kdane::VAT_7_PRZEN); },
        [&] { return kwota(kdane::ZUS_WYROWNANIE); },
    };
    // Checks the values only: the names list has its length at run time, and the loop below uses
    // that length to index wartosci. Adding a variable means one name, one value and this number.
    static_assert(std::size(wartosci) == 59);
    const QStringList& nazwy = NazwyZmiennych();
    QString wynik = tekst;
    for (int i = 0; i < nazwy.size(); ++i) {
        // The values are functions, so a variable the text does not use costs no query, asks for
        // no deadline and leaves no note.
        if (!wynik.contains(nazwy[i])) continue;
        // The suffix matches the current, the next and the previous month. The opening brace of
        // each full name keeps {MIESIAC_SLOWO} from matching inside {NASTEPNY_MIESIAC_SLOWO}.
        if (!nazwy[i].endsWith(QLatin1String("MIESIAC_SLOWO}"))) {
            wynik.replace(nazwy[i], wartosci[i]());
            continue;
        }
        // A month's name is capitalised only where a sentence starts.
        const QString nazwa = wartosci[i]();
        // Each occurrence is judged at its own place, so one letter can hold the name in both
        // forms.
        for (qsizetype p = wynik.indexOf(nazwy[i]); p >= 0; p = wynik.indexOf(nazwy[i], p)) {
            const QString wstawka = NazwaMiesiacaWZdaniu(nazwa, wynik, p);
            wynik.replace(p, nazwy[i].size(), wstawka);
            p += wstawka.size();
        }
    }
    return wynik;
}

TWiadomosc TWysylka::ZlozWiadomosc(const TWierszTablicy& wiersz, const std::optional<QString>& tematZDialogu,
                                   const QString& dodatkowaTresc, const TZalaczniki& zalaczniki) {
    const int idf = wiersz.Liczba(QStringLiteral("IDFIRMY")), idu = wiersz.Liczba(QStringLiteral("IDUDZIALOWCA"));
    const int rok = wiersz.Liczba(QStringLiteral("ROK"));
    TWiadomosc w;
    w.AdresDo = AdresOdbiorcy(idf, idu, rok).trimmed();
    // A subject from the dialog is used even when empty; the stored one only when none was given.
    // The extra text is passed as empty, so {WIADOMOSC} in a subject disappears.
    w.Temat = PodstawZmienne(tematZDialogu ? *tematZDialogu : Ustawienie(kluczTematu()), QString(), wiersz);
    w.Logo = Ustawienie(klucze::LOGO);
    {
        // The company's name, and the partner's unless the company's letter or a name already
        // in it; no blank at the end.
        const QString firma = NazwaFirmy(idf).trimmed();
        const int osoba = idu == 0 ? 0 : udzialowiecListu(wiersz);
        const QString udzialowiec = osoba == 0 ? QString() : NazwaUdzialowca(osoba).trimmed();
        w.NazwaDo = udzialowiec.isEmpty() || maSlowa(firma, udzialowiec)
                        ? firma
                        : firma.isEmpty() ? udzialowiec : firma + QStringLiteral(", ") + udzialowiec;
    }
    w.NadawcaAdres = Ustawienie(klucze::MAIL);
    w.NadawcaNazwa = Ustawienie(klucze::ODPOWIEDZIALNA).trimmed();
    {
        QString strona = stronaWzoru();
        // A letter without a place for the extra text still carries it: in a paragraph of its own
        // above the letter, filled like the variable itself.
        static const QString zmiennaTresci = QStringLiteral("{WIADOMOSC}");
        if (!dodatkowaTresc.isEmpty() && !strona.contains(zmiennaTresci)) {
            const QString akapit = QStringLiteral("<P style=\"font-family: Tahoma; font-size: 10pt;\">") + zmiennaTresci +
                                   QStringLiteral("</P>");
            const qsizetype body = strona.indexOf(QStringLiteral("<BODY>"), 0, Qt::CaseInsensitive);
            // Six is the length of the tag found, so the paragraph lands just inside the body;
            // without that tag it goes to the very start. The variable's name is inserted, not the
            // text, and is filled by the call below.
            strona.insert(body < 0 ? 0 : body + 6, akapit);
        }
        w.Tresc = PodstawZmienne(strona, dodatkowaTresc, wiersz);
    }
    // No picture is referred to without its part: without a logo file the tag goes. A logo named
    // that is there but not a regular file (a FIFO, a folder) stays, so that the message is
    // refused with the reason (such a file is never read).
    if (w.Logo.isEmpty() || !QFileInfo::exists(w.Logo)) {
        // Clearing Logo and removing the tag belong together, and the removal has to follow
        // PodstawZmienne, which puts the tag in.
        w.Logo.clear();
        w.Tresc.remove(ZnacznikLogo);
    }
    w.AdresyDW = adresy(wiersz.Tekst(QStringLiteral("ADRESYDW")));
    w.AdresyUDW = adresy(wiersz.Tekst(QStringLiteral("ADRESYUDW")));
    w.Zalaczniki = zalaczniki;
    return w;
}

}  // namespace tavik
