/*
 * Gathers one company's or shareholder's tax, contribution, payroll and document figures for a
 * ledger month by composing SQL from shared text parts and running it on two kinds of database.
 * Declarations, JPK files and DRA contributions come from the main database; payroll sums and
 * document counts need the company's own database, opened for the reader and followed by a return
 * to the current company. The key fields IdFirmy, IdUdzialowca, Rok and Miesiac are shared input,
 * so they must be set before a reader runs. With reuse on, ZapowiedzWiersz builds the company
 * statements ahead of time with the same functions the readers use.
 */
#include "ledger/UDanebrevik.h"

#include "ledger/UDaneDeklaracji.h"
#include "ledger/UWierszRostera.h"
#include "db/Uparametry.h"
#include "db/uPolaczenie.h"
#include "constants/uKolumny.h"

#include <QStringList>

namespace tavik {

namespace {

// --- statement parts -----------------------------------------------------------------------

const QString ZDeklaracji = QStringLiteral(
    " from q7_deklaracje d join Q7_DEFINICJE_DEKLARACJI df on df.id = d.id_definicji_deklaracji ");
// The two owner clauses differ in the parameter name as well as the meaning: :IDF takes the
// company id and :IDW the shareholder id. kluczDeklaracji binds only one of them, so the clause in
// the text and its udzialowiec argument must agree.
const QString WlascicielFirma = QStringLiteral("where d.id_wlasciciela = :IDF ");
const QString WlascicielUdzialowiec = QStringLiteral("where d.id_wlasciciela = :IDW ");
const QString MiesiacDeklaracji = QStringLiteral(
    "and extract(year from d.data_deklaracji) = :Rok and extract(Month from d.data_deklaracji) = :Miesiac ");
// The brackets around the alternatives matter: "and" binds tighter than "or", so without them the
// owner and month conditions would restrict only the first form name and other owners'
// declarations would come through.
const QString RodzajVat7 = QStringLiteral(
    "and (df.nazwa = 'JPK-V7K' OR df.nazwa = 'JPK-V7M' OR df.nazwa = 'VAT-7' OR df.nazwa = 'VAT-7K') ");
const QString RodzajVat8 = QStringLiteral("and (df.nazwa = 'VAT-8') ");
const QString RodzajVatUe = QStringLiteral("and df.nazwa = 'VAT-UE' ");
const QString RodzajVat27 = QStringLiteral("and df.nazwa = 'VAT-27' ");
const QString RodzajVat9M = QStringLiteral("and df.id_kategorii_deklaracji = 35 ");
const QString RodzajPit = QStringLiteral("and df.id_kategorii_deklaracji in (28, 29) ");
const QString RodzajCit = QStringLiteral(
    "and (df.nazwa = 'CIT-2' OR df.nazwa = 'Rozliczenie dochodu' OR "
    "df.nazwa = 'Rozliczenie podatku z dwiema stawkami') ");
// Sent and accepted with a receipt.
const QString ZUpo = QStringLiteral(
    "and (not d.edekl_data_wyslania is null) and (not d.edekl_nr_referencyjny is null) "
    "and (d.edekl_status_id = 200) and (not edekl_dokument_upo is null) ");

// The alias is a parameter because the caller's column and closing conditions must name the same
// one; arg replaces every %1 with it. The text ends in a blank so that more conditions or an order
// clause can follow directly.
QString zJpk(const QString& alias) {
    return QStringLiteral(" from q7_jpk %1 where %1.id_firmy = :IDF "
                          "and ((%1.kategoria = 8) or (%1.kategoria = 9) or (%1.kategoria = 2)) "
                          "and extract(year from %1.data_do) = :Rok and extract(Month from %1.data_do) = :Miesiac ")
        .arg(alias);
}

// The boxes of each form: VAT to pay, to refund, carried forward, VAT-8 amount.
struct Ramki {
    const char* formularz;
    const char* doZaplaty;
    const char* zwrot;
    const char* przeniesienie;
};
// The same box name means different things in different forms: P54 is the VAT to pay in VAT-7 but
// the refund in JPK-V7M. The names must match those admitted by RodzajVat7; a form admitted there
// but absent here would give 0 in kwotaVat.
constexpr Ramki RamkiVat[] = {
    {"VAT-7", "P54", "P56", "P57"},
    {"VAT-7K", "P54", "P56", "P57"},
    {"JPK-V7M", "P51", "P54", "P62"},
    {"JPK-V7K", "P51", "P54", "P62"},
};
constexpr char RamkaVat8[] = "P23";

// The first and the last moment of the ledger month, for payroll payment dates.
QDateTime poczatekMiesiaca(int rok, int miesiac) { return QDateTime(QDate(rok, miesiac, 1), QTime(0, 0)); }
QDateTime koniecMiesiaca(int rok, int miesiac) {
    const QDate d(rok, miesiac, 1);
    // The bound is inclusive, so it runs to the last millisecond: for February 2024 it is 1
    // February plus 28 days, 29 February 23:59:59.999. A midnight bound would drop payments
    // stamped later on the last day.
    return QDateTime(d.addDays(d.daysInMonth() - 1), QTime(23, 59, 59, 999));
}

// A database null counts as 0, which also covers a SUM over no rows, since SQL gives null for it.
double kwota(const fb::Value& v) { return v.isNull() ? 0.0 : v.toDouble(); }

// The form data of a declaration; a stream that cannot be loaded ends the refresh, named.
TDaneFormularza wczytajFormularz(const QByteArray& dane, const QString& formularz, int64_t id) {
    try {
        return TDaneFormularza::Wczytaj(dane);
    } catch (const TBladDanychDeklaracji& e) {
        // The exception keeps its type, so a handler for TBladDanychDeklaracji still catches it;
        // only the text gains the form name and record id that Wczytaj does not receive.
        throw TBladDanychDeklaracji(QStringLiteral("Nie można odczytać danych deklaracji %1 (id %2): %3")
                                        .arg(formularz)
                                        .arg(id)
                                        .arg(QString::fromUtf8(e.what()))
                                        .toStdString());
    }
}
int liczba(const fb::Value& v) { return v.isNull() ? 0 : int(v.toInt()); }

// --- statements of the company readers (built in one place: the readers run them, and with
// reuse the opener of a coming row's database prepares them once to load what they need) ---

const char* const TabelePozycji[] = {"KR_DOKUMENTY_RYCZALT", "KR_DOKUMENTY_KSIEGA", "FI_DEKRETY"};

// The ledger month as the document date window; the bounds come from the period, formatted here.
QString oknoDokumentow(const QString& kolumna, int rok, int miesiac) {
    // For February 2024 and account_date the result is "ad.account_date>= '2024-02-01' and
    // ad.account_date<= '2024-02-29' ". The alias ad is fixed, so a statement using this window
    // has to name Q7_ACCOUNT_DOCUMENTS that way.
    const QDate od(rok, miesiac, 1);
    const QDate doDnia = od.addDays(od.daysInMonth() - 1);
    return QStringLiteral("ad.") + kolumna + QStringLiteral(">= '") + od.toString(Qt::ISODate) +
           QStringLiteral("' and ") + QStringLiteral("ad.") + kolumna + QStringLiteral("<= '") +
           doDnia.toString(Qt::ISODate) + QStringLiteral("' ");
}
QString sqlDokumentow(const QString& okno) {
    return QStringLiteral("Select   count(ad.id) as ILOSC from Q7_ACCOUNT_DOCUMENTS ad where ") + okno;
}
QString sqlRodzajuKsiag(int rok) {
    return QStringLiteral(" Select First 1 lo.typ from FI_LATA_OBRACHUNKOWE lo where lo.numer = ") +
           QString::number(rok) + QStringLiteral(" Order by lo.numer desc ");
}
QString sqlPozycji(const char* tabela, const QString& okno) {
    // The lines are dated through their document: the join on account_doc_id brings in ad, on
    // which the window condition rests. The table name must be one of TabelePozycji, chosen by the
    // kind of books from sqlRodzajuKsiag.
    return QStringLiteral("Select count(dk.id) as ILOSC from ") + QLatin1String(tabela) +
           QStringLiteral(" dk Join Q7_ACCOUNT_DOCUMENTS ad ON ad.id = dk.account_doc_id where ") + okno;
}

// LIST joins the matching ids into one comma-separated text, so this look-up yields a single value
// however many components match; idSkladnikow then turns it into the text for an IN list.
const QString SqlSkladnikowZus = QStringLiteral(
    "Select LIST(s.id) AS ID_SKLADNIKOW from KP_SKLADNIK s where s.nazwa in ( 'ZUS_SUMA_SKLADEK', 'NFZ_SKLADKA_POBRANA')");
// This part ends with an open bracket that WOkresieWyplat closes. Whatever stands between them
// becomes the content of the IN list, either ready ids or a sub-select.
const QString ZListyPlac = QStringLiteral(
    "from kp_lista_wyplat lw join kp_lista_realizacja lr on lr.id_listy_wyplaty = lw.id "
    "join KP_REJESTR_SKLADNIK rs on rs.id_realizacji = lr.id  and rs.id_skladnika IN (");
const QString WOkresieWyplat = QStringLiteral(") where   lw.data_wyplaty >= :Data_od and lw.data_wyplaty <= :Data_do ");
QString sqlSkladekZus(const QString& ids) {
    return QStringLiteral("select SUM(rs.wartosc_N) AS ZUS_PRACOWNIKOW ") + ZListyPlac + ids + WOkresieWyplat;
}
// The same statement with the ids found by a sub-select, so it needs no look-up first and its text
// is fixed. It is built at start-up from ZListyPlac and WOkresieWyplat, so it has to stay below
// their definitions.
const QString SqlSkladekZusPodzapytanie = sqlSkladekZus(QStringLiteral(
    "Select s.id from KP_SKLADNIK s where s.nazwa in ( 'ZUS_SUMA_SKLADEK', 'NFZ_SKLADKA_POBRANA')"));
const QString SqlZasilkow = QStringLiteral(
    "select SUM(rs2.wartosc_N) AS ZUS_ZASILKI from kp_lista_wyplat lw "
    "join kp_lista_realizacja lr on lr.id_listy_wyplaty = lw.id "
    "join KP_REJESTR_SKLADNIK rs2 on rs2.id_realizacji = lr.id   and rs2.id_skladnika IN "
    "(Select s.id from KP_SKLADNIK s where s.nazwa = 'ZASILEK_SUMA') "
    "where lw.data_wyplaty >= :Data_od and lw.data_wyplaty <= :Data_do ");
const QString SqlZaliczki = QStringLiteral(
    "select LIST(s.id) AS Skladnik from KP_SKLADNIK s where s.nazwa = 'PDOF_ZALICZKA_DO_ZAPLATY' ");
const QString SqlRyczaltu = QStringLiteral(
    "select LIST(s.id) AS Skladnik from KP_SKLADNIK s where s.nazwa = 'CZY_UMOWA_ZRYCZ' and s.prefix = 'SS' ");

// The PIT-4R / PIT-8R statement: tax advances of the month's calculations, split by whether the
// calculation is a contract taxed with the flat lump-sum tax.
QString sqlPodatkuListy(const QString& podatek, const QString& ryczalt, bool zlecenia) {
    // The coalesce makes a calculation without the flag component count as 0. With zlecenia false
    // those calculations are summed along with the ones flagged 0; with true only contract lists
    // (lw.zlecenie = 1) flagged 1 are. If ryczalt is "-1", no flag is ever found, so the first
    // variant takes every calculation of the month and the second none. The sum must stay the
    // first column, because sumaOkresu reads that one.
    return QStringLiteral(
               "select SUM(rs.wartosc_N) AS PODATEK, lr.wersja_schematu from kp_lista_wyplat lw "
               "join kp_lista_realizacja lr on lr.id_listy_wyplaty = lw.id "
               "join KP_REJESTR_SKLADNIK rs on rs.id_realizacji = lr.id and rs.id_skladnika IN (") +
           podatek + QStringLiteral(") ") + QStringLiteral("where ") +
           (zlecenia ? QStringLiteral("  lw.zlecenie = 1 and ") : QString()) +
           QStringLiteral("   coalesce((Select rs1.wartosc_b from KP_REJESTR_SKLADNIK rs1 where "
                          "rs1.id_realizacji = lr.id and rs1.id_skladnika IN (") +
           ryczalt + (zlecenia ? QStringLiteral(")),0) = 1 ") : QStringLiteral(")),0) = 0 ")) +
           QStringLiteral("  and lw.data_wyplaty >= :Data_od and lw.data_wyplaty <= :Data_do ") +
           QStringLiteral("group by lr.wersja_schematu ");
}

// The component ids of a list look-up as text for the statement built from them: only integers
// formatted here get there; none gives "-1", which matches nothing.
QString idSkladnikow(const QString& lista) {
    QStringList ids;
    // For example "12, 15,x" gives "12,15": parts are trimmed and those that are not whole numbers
    // are dropped. An empty result cannot be passed on, because "IN ()" is not valid SQL, hence
    // the "-1".
    for (const QString& czesc : lista.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 id = czesc.trimmed().toLongLong(&ok);
        if (ok) ids << QString::number(id);
    }
    return ids.isEmpty() ? QStringLiteral("-1") : ids.join(QLatin1Char(','));
}

// Runs a list look-up: the text of its one value ("" without a row).
QString tekstListy(fb::Query& q) {
    q.execute();
    QString lista;
    if (q.next()) {
        lista = q.field(0).toString();
        q.close();
    }
    return lista;
}

// A list look-up run once on an attachment of its own (the worker's fresh one).
QString czytajSkladniki(fb::Database& baza, const QString& sql) {
    // A local query is used instead of the shared zapytania_, because this runs on a worker thread
    // while the refresh may be using the shared statements.
    fb::Query q(baza);
    q.prepare(sql);
    return idSkladnikow(tekstListy(q));
}

// What the ledger's own row of the period holds (entered by hand): the owner's contributions, the
// employees' contributions.
QString sqlWierszaMiesiaca(const QStringList& kolumny) {
    // The columns come out in the order given, and ZusDra and ZusPracownikow read them by
    // position, so a change of order here needs the same change there.
    QStringList lista;
    for (const QString& k : kolumny) lista << QStringLiteral("zld.") + k;
    return QStringLiteral("Select ") + lista.join(QStringLiteral(", ")) +
           QStringLiteral(
               " From P7341_ZLD_DANE zld Where zld.%1 = :IDFIRMY and zld.%2 = :IDUDZIALOWCA and "
               "zld.%3 = :ROK and zld.%4 = :MIESIAC ")
               .arg(kdane::IDFIRMY, kdane::IDUDZIALOWCA, kdane::ROK, kdane::MIESIAC);
}
const QString SqlZusWiersza = sqlWierszaMiesiaca(
    {kdane::ZUS_CZY_PR, kdane::ZUS_SPOLECZNE, kdane::ZUS_ZDROWOTNE, kdane::ZUS_FP, kdane::ZUS_WYROWNANIE});
const QString SqlZusPracownikowWiersza = sqlWierszaMiesiaca({kdane::ZUS_PRACOWNICY});

// Brings the host's current company back when a company reader ends, on every path.
class TPowrotDoBiezacej {
public:
    TPowrotDoBiezacej(TBazyFirm& bazy, int biezaca) : bazy_(bazy), biezaca_(biezaca) {}
    ~TPowrotDoBiezacej() { zakoncz(); }
    void zakoncz() {
        // The flag makes the return happen once: after an explicit call the destructor does
        // nothing more.
        if (czynny_) bazy_.Zamknij(biezaca_);
        czynny_ = false;
    }

private:
    TBazyFirm& bazy_;
    int biezaca_;
    bool czynny_ = true;
};

}  // namespace

// bazy_ receives zapytania_, so zapytania_ must be declared before it in the class: members are
// built in declaration order, whatever the order of this list, and destroyed in reverse.
TDanebrevik::TDanebrevik(TPolaczenie& polaczenie, TParametry& parametry, bool ponowneUzycie)
    : polaczenie_(polaczenie),
      parametry_(parametry),
      ponowne_(ponowneUzycie),
      zapytania_(ponowneUzycie),
      bazy_(polaczenie, zapytania_, ponowneUzycie) {}

TDanebrevik::~TDanebrevik() = default;

void TDanebrevik::ZakonczWiersz() { bazy_.KoniecWiersza(); }

void TDanebrevik::ZapowiedzWiersz(int numerFirmy, const TWierszRostera& w, bool pominStatystyki) {
    // Without reuse nothing is prepared ahead, and the readers open the databases themselves. With
    // reuse the conditions below have to mirror those in the readers; a statement that differs by
    // one character from what the reader later asks for would be prepared to no purpose.
    if (!ponowne_) return;
    QStringList zapytania;
    TBazyFirm::TDalszeZapytania dalsze;
    if (numerFirmy != 0) {
        // The statements the row's company readers will use. Those built from what the database
        // holds (the lines of the kind of books the company keeps, the payroll sums over
        // component ids) are built there by the worker, from the same look-ups the readers make.
        if (!pominStatystyki) {
            const QString kolumna = dataWedlugKsiegowania() ? QStringLiteral("account_date") : QStringLiteral("document_date");
            const QString okno = oknoDokumentow(kolumna, Rok, Miesiac);
            zapytania << sqlDokumentow(okno) << sqlRodzajuKsiag(Rok);
            // The period and the window are captured by value because a worker runs this later,
            // when the key fields may already describe another row. The user's date setting is
            // likewise read before this point, outside the worker.
            dalsze.push_back([rok = Rok, okno](fb::Database& baza) {
                fb::Query lata(baza);
                lata.prepare(sqlRodzajuKsiag(rok));
                lata.execute();
                int typ = -1;
                if (lata.next()) {
                    if (!lata.field(0).isNull()) typ = int(lata.field(0).toInt());
                    lata.close();
                }
                // The same range check as in StatystykiDokumentow: a kind outside 0 to 2, or no
                // accounting year at all (typ stays -1), has no line table and so no statement to
                // add.
                return typ >= 0 && typ <= 2 ? QStringList{sqlPozycji(TabelePozycji[typ], okno)} : QStringList();
            });
        }
        if (w.ZusZrodlo == 1) {
            zapytania << SqlSkladnikowZus;
            // Source 1 puts the found ids into the text of the sum, so that text is known only
            // after the look-up has run in the company's database. Source 2 below uses fixed texts
            // and needs no such step.
            dalsze.push_back([](fb::Database& baza) {
                return QStringList{sqlSkladekZus(czytajSkladniki(baza, SqlSkladnikowZus))};
            });
        }
        if (w.ZusZrodlo == 2) zapytania << SqlSkladekZusPodzapytanie << SqlZasilkow;
        // The flags are copied into plain values, so the worker's function does not depend on the
        // row still existing when it runs. The conditions are those with which Pit4RPodatek and
        // Pit8RPodatek decide to work.
        const bool pit4r = w.Pit48Zrodlo != 0 && w.Pit4R != 0, pit8r = w.Pit48Zrodlo != 0 && w.Pit8R != 0;
        if (pit4r || pit8r) {
            zapytania << SqlZaliczki << SqlRyczaltu;
            dalsze.push_back([pit4r, pit8r](fb::Database& baza) {
                const QString podatek = czytajSkladniki(baza, SqlZaliczki);
                const QString ryczalt = czytajSkladniki(baza, SqlRyczaltu);
                QStringList l;
                if (pit4r) l << sqlPodatkuListy(podatek, ryczalt, false);
                if (pit8r) l << sqlPodatkuListy(podatek, ryczalt, true);
                return l;
            });
        }
    }
    // A row with company 0 is announced too, with empty lists, so that the announcements keep step
    // with the roster rows.
    bazy_.Zapowiedz(numerFirmy, zapytania, std::move(dalsze));
}

fb::Query& TDanebrevik::glowne(const QString& sql) { return zapytania_.Zapytanie(polaczenie_.BazaGlowna, sql); }

// Binds the parameters that the declaration and JPK statements have in common: one owner and the
// month. Exactly one of IDW and IDF is bound, because a statement contains only one of them.
void TDanebrevik::kluczDeklaracji(fb::Query& q, bool udzialowiec) {
    if (udzialowiec) q.bind(QStringLiteral("IDW"), IdUdzialowca);
    else q.bind(QStringLiteral("IDF"), IdFirmy);
    q.bind(QStringLiteral("ROK"), Rok);
    q.bind(QStringLiteral("MIESIAC"), Miesiac);
}

// --- form boxes ---------------------------------------------------------------------------

bool TDanebrevik::formularz(const QString& rodzaj, TDaneFormularza& dane, QString& nazwa) {
    // The newest declaration of the month wins, and among those of the same date the one with the
    // highest id, so the VAT amounts of one row come from the same record although each is read
    // separately.
    fb::Query& q = glowne(QStringLiteral("Select First 1 d.dane_deklaracji, df.nazwa, d.id") + ZDeklaracji +
                          WlascicielFirma + MiesiacDeklaracji + rodzaj +
                          QStringLiteral("Order By d.data_deklaracji desc, d.id desc"));
    kluczDeklaracji(q, false);
    q.execute();
    if (!q.next()) return false;
    // Everything needed is taken out and the query closed before the stream is parsed. Parsing may
    // throw, and in this order the exception does not leave the shared query open.
    const QByteArray strumien = q.field(0).toBytes();
    nazwa = q.field(1).toString();
    const int64_t id = q.field(2).toInt();
    q.close();
    dane = wczytajFormularz(strumien, nazwa, id);
    return true;
}

// Finds the winning VAT form, then uses its name to pick the box. For a JPK-V7M and Pole::Zwrot
// the value comes from P54; for a VAT-7 the same field comes from P56. A closed gate, no
// declaration or a name not in the table all give 0.
double TDanebrevik::kwotaVat(int brama, Pole pole) {
    if (brama != 1) return 0;
    TDaneFormularza f;
    QString nazwa;
    if (!formularz(RodzajVat7, f, nazwa)) return 0;
    double wynik = 0;
    for (const Ramki& r : RamkiVat) {
        if (nazwa != QLatin1String(r.formularz)) continue;
        const char* ramka = pole == Pole::DoZaplaty ? r.doZaplaty : pole == Pole::Zwrot ? r.zwrot : r.przeniesienie;
        wynik = f.Kwota(QLatin1String(ramka));
    }
    return wynik;
}

double TDanebrevik::VatDoZaplaty(int brama) { return kwotaVat(brama, Pole::DoZaplaty); }
double TDanebrevik::VatZwrot(int brama) { return kwotaVat(brama, Pole::Zwrot); }
double TDanebrevik::VatPrzeniesienie(int brama) { return kwotaVat(brama, Pole::Przeniesienie); }

// The same path as kwotaVat, but with one form and one box, so no table is needed.
double TDanebrevik::Vat8Kwota(int brama) {
    if (brama != 1) return 0;
    TDaneFormularza f;
    QString nazwa;
    if (!formularz(RodzajVat8, f, nazwa)) return 0;
    return nazwa == QLatin1String("VAT-8") ? f.Kwota(QLatin1String(RamkaVat8)) : 0.0;
}

// --- dates, taxes, existence ----------------------------------------------------------------

// --- declarations and JPK files: one reader, a statement each ----------------------------------

namespace {

// Whose records a statement reads: the company's (declarations, JPK files) or the shareholder's.
enum class Wlasciciel { Firma, Udzialowiec };

struct TOdczytDeklaracji {
    QString sql;  // its first column is the figure, the record that wins first
    Wlasciciel wlasciciel;
};

// A declaration of a kind (and its conditions) of the owner and month, the first by `porzadek`.
TOdczytDeklaracji deklaracja(const char* kolumna, const QString& rodzaj, const char* porzadek,
                             Wlasciciel wlasciciel = Wlasciciel::Firma) {
    // With First 1 the order clause decides which record is read. It may be empty when only the
    // existence of a record matters, since then any row will do.
    return {QStringLiteral("Select First 1 ") + QLatin1String(kolumna) + ZDeklaracji +
                (wlasciciel == Wlasciciel::Firma ? WlascicielFirma : WlascicielUdzialowiec) + MiesiacDeklaracji +
                rodzaj + QLatin1String(porzadek),
            wlasciciel};
}

// A JPK file of the company and month (alias `alias`), with conditions and order after it.
TOdczytDeklaracji plikJpk(const char* kolumna, const QString& alias, const char* reszta) {
    // The column and the closing text must use the alias passed here. The owner is fixed as the
    // company because zJpk contains :IDF and no shareholder parameter.
    return {QStringLiteral("Select First 1 ") + QLatin1String(kolumna) + zJpk(alias) + QLatin1String(reszta),
            Wlasciciel::Firma};
}

// The plain date readers take the latest declaration. The VAT-UE and VAT-27 receipt dates instead
// take the record whose status changed last, which need not be the one with the latest declaration
// date.
const char* const Najnowsza = "Order By d.data_deklaracji desc";
const char* const OstatniStatus = "Order by d.edekl_status_data desc";

}  // namespace

std::optional<fb::Value> TDanebrevik::czytaj(Odczyt o) {
    // In the order of Odczyt.
    static const TOdczytDeklaracji odczyty[] = {
        deklaracja("d.DATA_DEKLARACJI", RodzajVat7, Najnowsza),
        deklaracja("d.edekl_data_wyslania", RodzajVat7 + ZUpo, Najnowsza),
        deklaracja("1 as WYGENEROWANY_VAT_UE", RodzajVatUe, ""),
        deklaracja("d.edekl_data_wyslania", RodzajVatUe + ZUpo, OstatniStatus),
        deklaracja("1 as WYGENEROWANY_VAT_27", RodzajVat27, ""),
        deklaracja("d.edekl_data_wyslania", RodzajVat27 + ZUpo, OstatniStatus),
        plikJpk("1 as Wygenerowany_JPK", QStringLiteral("jpk"), ""),
        plikJpk("d.data_ostat_zmiany_statusu", QStringLiteral("d"),
                "and (not d.data_wyslania is null) and (not d.numer_referencyjny is null) "
                "and (d.KOD_OSTATNIEGO_STATUSU = 200) and (not d.UPO is null) Order by d.data_wyslania desc"),
        plikJpk("jpk.data_wyslania", QStringLiteral("jpk"), "Order by jpk.data_wyslania desc"),
        deklaracja("d.podatek", RodzajVat9M, Najnowsza),
        deklaracja("d.edekl_data_wyslania", RodzajVat9M + ZUpo, Najnowsza),
        deklaracja("d.podatek", RodzajPit, Najnowsza, Wlasciciel::Udzialowiec),
        deklaracja("d.podatek", RodzajCit, "Order By d.data_deklaracji desc, d.id"),
    };
    // This catches a missing or surplus entry but not two swapped ones. The enum value is the
    // index, so a new reader needs its statement at the same position in both lists.
    static_assert(std::size(odczyty) == size_t(Odczyt::Liczba));
    const TOdczytDeklaracji& odczyt = odczyty[size_t(o)];
    fb::Query& q = glowne(odczyt.sql);
    kluczDeklaracji(q, odczyt.wlasciciel == Wlasciciel::Udzialowiec);
    q.execute();
    // An empty result means that there is no record. A record whose column is null still returns a
    // value, and istnieje relies on that difference.
    if (!q.next()) return std::nullopt;
    fb::Value wynik = q.field(0);
    q.close();
    return wynik;
}

QDate TDanebrevik::data(int brama, Odczyt o) {
    // A closed gate and a missing record give the same result, an invalid QDate, so callers cannot
    // tell them apart.
    if (brama != 1) return {};
    const auto v = czytaj(o);
    return v ? v->toDate() : QDate();
}

double TDanebrevik::podatek(int brama, Odczyt o) {
    if (brama != 1) return 0;
    const auto v = czytaj(o);
    // Both a missing declaration and one with a null tax become 0.
    return v ? kwota(*v) : 0.0;
}

// Only the presence of a row counts, not its value. JpkWygenerowany passes -1 for nieDotyczy, so
// "not applicable" differs from "no file" there; the VAT-UE and VAT-27 readers pass 0, where the
// two look the same.
int TDanebrevik::istnieje(int brama, Odczyt o, int nieDotyczy) {
    if (brama != 1) return nieDotyczy;
    return czytaj(o) ? 1 : 0;
}

QDate TDanebrevik::VatDataDeklaracji(int brama) { return data(brama, Odczyt::VatDataDeklaracji); }
QDate TDanebrevik::VatDataUpo(int brama) { return data(brama, Odczyt::VatDataUpo); }
int TDanebrevik::VatUeWygenerowana(int brama) { return istnieje(brama, Odczyt::VatUeWygenerowana, 0); }
QDate TDanebrevik::VatUeDataUpo(int brama) { return data(brama, Odczyt::VatUeDataUpo); }
int TDanebrevik::Vat27Wygenerowana(int brama) { return istnieje(brama, Odczyt::Vat27Wygenerowana, 0); }
QDate TDanebrevik::Vat27DataUpo(int brama) { return data(brama, Odczyt::Vat27DataUpo); }
int TDanebrevik::JpkWygenerowany(int brama) { return istnieje(brama, Odczyt::JpkWygenerowany, -1); }
QDate TDanebrevik::JpkDataUpo(int brama) { return data(brama, Odczyt::JpkDataUpo); }
QDate TDanebrevik::JpkDataWyslania(int brama) { return data(brama, Odczyt::JpkDataWyslania); }
double TDanebrevik::Vat9MPodatek(int brama) { return podatek(brama, Odczyt::Vat9MPodatek); }
QDate TDanebrevik::Vat9MDataUpo(int brama) { return data(brama, Odczyt::Vat9MDataUpo); }
double TDanebrevik::PitPodatek(int brama) { return podatek(brama, Odczyt::PitPodatek); }
double TDanebrevik::CitPodatek(int brama) { return podatek(brama, Odczyt::CitPodatek); }

// Uses its arguments, not the key fields. The shareholder is a sub-select, so a company without
// one still gives its row. Each name part is wrapped in coalesce because joining text with null in
// SQL gives null and would lose the other part. If the company is not found, the result is a
// single blank.
QString TDanebrevik::NazwaFirmyUdzialowca(int idFirmy, int idUdzialowca) {
    fb::Query& q = glowne(QStringLiteral(
        "Select f.FullName, (Select coalesce(u.nazwisko, '') || ' ' || coalesce(u.imie_pierwsze, '') "
        "from q7_udzialowcy u where u.id = :idu) as Udzialowiec from AD_FIRMS f Where f.id = :idf "));
    q.bind(QStringLiteral("idu"), idUdzialowca);
    q.bind(QStringLiteral("idf"), idFirmy);
    q.execute();
    QString firma, udzialowiec;
    if (q.next()) {
        firma = q.field(0).toString();
        udzialowiec = q.field(1).toString();
        q.close();
    }
    return firma + QLatin1Char(' ') + udzialowiec;
}

// --- contributions ------------------------------------------------------------------------

TSkladkiZus TDanebrevik::ZusDra() {
    TSkladkiZus s;
    {
        // The year is matched through q7_lata_kalendarzowe, because the DRA record stores the id
        // of a year and not its number. The yearly settlement is due minus refund: 120 due and no
        // refund gives 120, no due and 80 to refund gives -80. The coalesce calls keep one null
        // side from making the difference null.
        fb::Query& q = glowne(QStringLiteral(
            "select dra.SPOLECZNA_PODLEGANIE, dra.spoleczna_skladka_suma  as spoleczna,"
            "dra.suma_zus_przelew as SUMA_ZUS_DO_ZAPLATY, dra.wakacje_skladkowe as CZY_WAKACJE_SKLADKOWE, "
            "dra.zdrowotna_skladka,dra.spoleczna_skladka_fp, "
            "Coalesce(dra.DRA_ROCZNA_ZDR_LACZNA_DO_ZAPL, 0) - Coalesce(dra.DRA_ROCZNA_ZDR_LACZNA_DO_ZWR, 0) "
            "As WYROWNANIE_ROCZNE from Q7_SKLADKI_ZUS_DRA dra join q7_lata_kalendarzowe lk on lk.id = dra.ID_ROKU "
            "where dra.ID_FIRMY = :IDFIRMY and dra.ID_UDZIALOWCA = :IDUDZIALOWCA and lk.NR_ROKU = :ROK "
            "and dra.MIESIAC = :MIESIAC "));
        q.bind(QStringLiteral("IDFIRMY"), IdFirmy);
        q.bind(QStringLiteral("IDUDZIALOWCA"), IdUdzialowca);
        q.bind(QStringLiteral("ROK"), Rok);
        q.bind(QStringLiteral("MIESIAC"), Miesiac);
        q.execute();
        if (q.next()) {
            // The values are read by column name, so the aliases in the statement are part of the
            // contract. A DRA record replaces the ledger's row entirely; the two sources are never
            // mixed.
            s.RodzajPreferencji = liczba(q.field(QStringLiteral("SPOLECZNA_PODLEGANIE")));
            s.Spoleczne = kwota(q.field(QStringLiteral("SPOLECZNA")));
            s.Zdrowotne = kwota(q.field(QStringLiteral("ZDROWOTNA_SKLADKA")));
            s.FunduszPracy = kwota(q.field(QStringLiteral("SPOLECZNA_SKLADKA_FP")));
            s.Wyrownanie = kwota(q.field(QStringLiteral("WYROWNANIE_ROCZNE")));
            s.DoPrzelewu = kwota(q.field(QStringLiteral("SUMA_ZUS_DO_ZAPLATY")));
            s.WakacjeSkladkowe = liczba(q.field(QStringLiteral("CZY_WAKACJE_SKLADKOWE")));
            q.close();
            return s;
        }
    }
    // No DRA: what the ledger's own row holds (entered by hand) stays.
    fb::Query& q = glowne(SqlZusWiersza);
    q.bind(QStringLiteral("IDFIRMY"), IdFirmy);
    q.bind(QStringLiteral("IDUDZIALOWCA"), IdUdzialowca);
    q.bind(QStringLiteral("ROK"), Rok);
    q.bind(QStringLiteral("MIESIAC"), Miesiac);
    q.execute();
    if (q.next()) {
        // The positions follow the column list of SqlZusWiersza. That statement has no transfer
        // total and no contribution holiday, so DoPrzelewu and WakacjeSkladkowe stay 0 here, and
        // without a row every field does.
        s.RodzajPreferencji = liczba(q.field(0));
        s.Spoleczne = kwota(q.field(1));
        s.Zdrowotne = kwota(q.field(2));
        s.FunduszPracy = kwota(q.field(3));
        s.Wyrownanie = kwota(q.field(4));
        q.close();
    }
    return s;
}

// --- company readers ----------------------------------------------------------------------

fb::Database* TDanebrevik::otworzFirme(int numer, int biezaca, const QString& komunikat) {
    // On failure the user has already been told the company number when nullptr comes back, so
    // callers only return their empty value. They must do that before creating TPowrotDoBiezacej.
    fb::Database* baza = bazy_.Otworz(numer, biezaca);
    if (!baza) Zglaszanie().Komunikat(komunikat + QString::number(numer), TPytania::Ikona::Blad);
    return baza;
}

QString TDanebrevik::listaSkladnikow(fb::Database& baza, const QString& sql) {
    // Goes through the same idSkladnikow as the worker's look-up, so equal ids give the same text
    // and the statement built from them matches the one announced.
    return idSkladnikow(tekstListy(zapytania_.Zapytanie(baza, sql)));
}

double TDanebrevik::sumaOkresu(fb::Database& baza, const QString& sql) {
    fb::Query& q = zapytania_.Zapytanie(baza, sql);
    // Any statement passed here must have both date parameters and its sum in the first column.
    // Two schema versions with 100 and 50 give 150.
    q.bind(QStringLiteral("DATA_OD"), poczatekMiesiaca(Rok, Miesiac));
    q.bind(QStringLiteral("DATA_DO"), koniecMiesiaca(Rok, Miesiac));
    q.execute();
    // Sums of every group (payroll schema versions) add up; an empty sum is 0.
    double suma = 0;
    while (q.next()) suma += kwota(q.field(0));
    return suma;
}

bool TDanebrevik::dataWedlugKsiegowania() {
    // -1 means not read yet. With reuse the first answer is kept, so every row is counted by the
    // same date; without reuse the setting is read on each call.
    if (ponowne_ && wedlugKsiegowania_ >= 0) return wedlugKsiegowania_ == 1;
    const QString ustawienie = parametry_.CzytajTekst(
        TParametry::FirmaModulu,
        TParametry::KluczUzytkownika(klucze::STATYSTYKI_DATA_ZLICZANIA, polaczenie_.IdUzytkownika),
        QStringLiteral("0"));
    // Any value other than "0" selects the posting date; a missing setting falls back to "0", the
    // document date.
    wedlugKsiegowania_ = ustawienie == QLatin1String("0") ? 0 : 1;
    return wedlugKsiegowania_ == 1;
}

TStatystykiDokumentow TDanebrevik::StatystykiDokumentow(bool pomin, int numerFirmy, int numerBiezacej) {
    TStatystykiDokumentow s;
    // This flag works the other way round from the gates: true means skip, and no database is
    // opened.
    if (pomin) return s;
    const QString kolumna = dataWedlugKsiegowania() ? QStringLiteral("account_date") : QStringLiteral("document_date");
    const QString komunikat = QStringLiteral("Błąd zliczania dokumentów firmy nr: ");
    fb::Database* baza = otworzFirme(numerFirmy, numerBiezacej, komunikat);
    if (!baza) return s;

    const QString okres = oknoDokumentow(kolumna, Rok, Miesiac);
    bool blad = false;
    {
        // The guard lives in this inner block so that the current company is back before the
        // message below is shown. An error in a count is caught here and ends only the counting,
        // whereas the payroll readers let theirs pass to the caller.
        TPowrotDoBiezacej powrot(bazy_, numerBiezacej);
        try {
            fb::Query& dok = zapytania_.Zapytanie(*baza, sqlDokumentow(okres));
            dok.execute();
            if (dok.next()) {
                s.Dokumenty = liczba(dok.field(0));
                dok.close();
            }

            fb::Query& lata = zapytania_.Zapytanie(*baza, sqlRodzajuKsiag(Rok));
            lata.execute();
            int typ = -1;
            if (lata.next()) {
                const fb::Value v = lata.field(0);
                // A null kind leaves typ at -1, which skips the line count and keeps the document
                // count.
                if (!v.isNull()) typ = int(v.toInt());
                lata.close();
            }

            // 0 lump-sum register, 1 tax book, 2 postings of full accounting; anything else no lines.
            if (typ >= 0 && typ <= 2) {
                fb::Query& poz = zapytania_.Zapytanie(*baza, sqlPozycji(TabelePozycji[typ], okres));
                poz.execute();
                if (poz.next()) {
                    s.Pozycje = liczba(poz.field(0));
                    poz.close();
                }
            }
        } catch (const std::exception&) {
            blad = true;
        }
    }
    // Shown once the current company is open again; the counts reached so far stay.
    if (blad) Zglaszanie().Komunikat(komunikat + QString::number(numerFirmy), TPytania::Ikona::Blad);
    return s;
}

double TDanebrevik::ZusPracownikow(const TWierszRostera& wiersz, int numerBiezacej) {
    if (wiersz.ZusZrodlo == 0) {
        // Entered by hand: the ledger row keeps its own value.
        fb::Query& q = glowne(SqlZusPracownikowWiersza);
        q.bind(QStringLiteral("IDFIRMY"), IdFirmy);
        q.bind(QStringLiteral("IDUDZIALOWCA"), IdUdzialowca);
        q.bind(QStringLiteral("ROK"), Rok);
        q.bind(QStringLiteral("MIESIAC"), Miesiac);
        q.execute();
        double wynik = 0;
        if (q.next()) {
            wynik = kwota(q.field(0));
            q.close();
        }
        return wynik;
    }
    // Sources other than 0, 1 and 2 give 0 before any database is opened.
    if (wiersz.ZusZrodlo != 1 && wiersz.ZusZrodlo != 2) return 0;

    fb::Database* baza = otworzFirme(wiersz.Numer, numerBiezacej,
                                     QStringLiteral("Błąd pobierania składek pracowników firmy nr: "));
    if (!baza) return 0;
    // Created only after a successful open. The sums in the return statements are computed before
    // its destructor runs, so the company database is still in use while they are read.
    TPowrotDoBiezacej powrot(bazy_, numerBiezacej);
    if (wiersz.ZusZrodlo == 1) return sumaOkresu(*baza, sqlSkladekZus(listaSkladnikow(*baza, SqlSkladnikowZus)));
    const double skladki = sumaOkresu(*baza, SqlSkladekZusPodzapytanie);
    const double zasilki = sumaOkresu(*baza, SqlZasilkow);
    // Source 2 reduces the contributions by the benefits paid out: 900 in contributions and 150 in
    // benefits give 750. Source 1 returns the contributions alone.
    return skladki - zasilki;
}


double TDanebrevik::Pit4RPodatek(const TWierszRostera& wiersz, int numerBiezacej) {
    // Both the payroll source and the form's own flag must be set; otherwise the result is 0 and
    // the company database is not touched.
    if (wiersz.Pit48Zrodlo == 0 || wiersz.Pit4R == 0) return 0;
    fb::Database* baza = otworzFirme(wiersz.Numer, numerBiezacej,
                                     QStringLiteral("Błąd pobierania kwoty podatku z deklaracji PIT-4R firmy nr: "));
    if (!baza) return 0;
    TPowrotDoBiezacej powrot(bazy_, numerBiezacej);
    // Each look-up returns finished text with its query already closed, so the two can run in turn
    // before the sum is built from both.
    const QString podatek = listaSkladnikow(*baza, SqlZaliczki);
    const QString ryczalt = listaSkladnikow(*baza, SqlRyczaltu);
    return sumaOkresu(*baza, sqlPodatkuListy(podatek, ryczalt, false));
}

double TDanebrevik::Pit8RPodatek(const TWierszRostera& wiersz, int numerBiezacej) {
    if (wiersz.Pit48Zrodlo == 0 || wiersz.Pit8R == 0) return 0;
    fb::Database* baza = otworzFirme(wiersz.Numer, numerBiezacej,
                                     QStringLiteral("Błąd pobierania kwoty podatku z deklaracji PIT-8R firmy nr: "));
    if (!baza) return 0;
    TPowrotDoBiezacej powrot(bazy_, numerBiezacej);
    const QString podatek = listaSkladnikow(*baza, SqlZaliczki);
    const QString ryczalt = listaSkladnikow(*baza, SqlRyczaltu);
    // The same ids as for PIT-4R, but true selects the contracts taxed with the lump sum. The two
    // readers test the flag for 0 and for 1, so no calculation is counted in both.
    return sumaOkresu(*baza, sqlPodatkuListy(podatek, ryczalt, true));
}

}  // namespace tavik
