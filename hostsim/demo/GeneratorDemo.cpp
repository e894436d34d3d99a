/*
 * Fills the demo databases with generated rows: users, companies, shareholders, tax declarations,
 * JPK files and ZUS settlements go to the main database, while calendars, accounting documents and
 * payroll lists go to a database per company. Both public fill methods wrap the target in a Baza,
 * run the table writers in a fixed order and finish with zakoncz(), which advances the generators
 * and commits. The writers share the plan, the cut-off date dzis_, the row counter wiersze_ and
 * the map idUdzialowcow_, which udzialowcy() must fill before declarations and ZUS rows look up
 * their owners. Random figures come from Los streams keyed by writer, company and period. Amounts
 * are computed as int64_t grosze and turned into decimals when they are stored.
 */
#include "hostsim/demo/GeneratorDemo.h"

#include "hostsim/demo/Los.h"
#include "hostsim/demo/SwietaPolskie.h"

#include "hostsim/schema/DaneDeklaracji.h"
#include "hostsim/schema/SchematHosta.h"
#include "platform/fb/fb.h"

#include <QMap>

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>

namespace demo {

// The ids are written to the database as they stand, and declaration rows refer to them, so they
// must stay unique and stable. The name is the lookup key of idDefinicji(): the form names spelled
// out in deklaracje() and those the plan gives in formularzPit must match an entry here exactly.
// Several forms may share a category, as 15 and 16 do with 21.
const DefinicjaDeklaracji kDefinicjeDeklaracji[] = {
    {1, "VAT-7", 1, "Deklaracja dla podatku od towarów i usług (miesięczna)"},
    {2, "VAT-7K", 1, "Deklaracja dla podatku od towarów i usług (kwartalna)"},
    {3, "JPK-V7M", 40, "Jednolity plik kontrolny z deklaracją VAT (miesięczny)"},
    {4, "JPK-V7K", 40, "Jednolity plik kontrolny z deklaracją VAT (kwartalny)"},
    {5, "VAT-8", 2, "Deklaracja dla podatku od towarów i usług (VAT-8)"},
    {6, "VAT-UE", 3, "Informacja podsumowująca o transakcjach wewnątrzwspólnotowych"},
    {7, "VAT-27", 4, "Informacja podsumowująca w obrocie krajowym"},
    {8, "VAT-9M", 35, "Deklaracja dla podatku od towarów i usług (VAT-9M)"},
    {9, "PIT-5", 28, "Zaliczka na podatek dochodowy według skali"},
    {10, "PIT-36", 28, "Obliczenie zaliczki na podatek dochodowy (skala podatkowa)"},
    {11, "PIT-5L", 29, "Zaliczka na podatek dochodowy liniowy"},
    {12, "PIT-36L", 29, "Obliczenie zaliczki na podatek liniowy"},
    {13, "PIT-28", 28, "Ryczałt od przychodów ewidencjonowanych – zaliczka"},
    {14, "CIT-2", 20, "Zaliczka na podatek dochodowy od osób prawnych"},
    {15, "Rozliczenie dochodu", 21, "Miesięczne rozliczenie dochodu i zaliczki CIT"},
    {16, "Rozliczenie podatku z dwiema stawkami", 21,
     "Rozliczenie zaliczki CIT według stawek 9% i 19%"},
    {17, "PIT-4R", 30, "Deklaracja roczna o pobranych zaliczkach na podatek dochodowy"},
    {18, "CIT-8", 22, "Zeznanie o wysokości osiągniętego dochodu (roczne)"},
    {19, "PIT-11", 31, "Informacja o przychodach z innych źródeł"},
};
const int kLiczbaDefinicjiDeklaracji = int(std::size(kDefinicjeDeklaracji));

namespace {

// Linear search by exact name. An unknown name throws instead of returning 0, so a misspelt form
// stops the fill rather than storing a declaration that points to no definition.
int idDefinicji(const QString& nazwa) {
    for (const DefinicjaDeklaracji& d : kDefinicjeDeklaracji)
        if (nazwa == QString::fromUtf8(d.nazwa)) return d.id;
    throw std::logic_error("unknown declaration definition");
}

// An amount in grosze as a numeric value with two decimals.
fb::Value kw(int64_t grosze) { return fb::Decimal(grosze, 2); }
// The same conversion as kw(), but typed as a Decimal because the form fields need that type:
// 12345 grosze becomes 123.45.
fb::Decimal dec(int64_t grosze) { return fb::Decimal(grosze, 2); }
// Multiplies by the fraction p and rounds to the nearest grosz, halves away from zero. The cast
// truncates, so the half is added with the sign of the amount: 1010 at 0.23 gives 232.3 + 0.5, cut
// to 232, and -1010 gives -232. The sign test looks at the amount alone, so p must not be
// negative.
int64_t procent(int64_t grosze, double p) { return int64_t(grosze * p + (grosze >= 0 ? 0.5 : -0.5)); }
// Rounds to whole złoty while staying in grosze: 12349 becomes 12300 and 12350 becomes 12400.
// Integer division truncates toward zero, so the half-up rule holds for non-negative amounts; the
// tax formulas that can dip below zero clamp the result with std::max.
int64_t doZlotych(int64_t grosze) { return (grosze + 50) / 100 * 100; }
// Keeps empty text out of the database: an empty string is stored as null, so a missing second
// name or reference number can be told by a null test.
fb::Value tekstLubNull(const QString& s) { return s.isEmpty() ? fb::Value() : fb::Value(s); }

// Steps from the first day by the month's length less one, which leaves leap years to Qt: February
// 2024 gives 1 + 28 = the 29th.
QDate koniecMiesiaca(int rok, int miesiac) {
    QDate d(rok, miesiac, 1);
    return d.addDays(d.daysInMonth() - 1);
}

// The month must be 1 to 12, since it indexes the array directly with m - 1 and no range check.
QString nazwaMiesiaca(int m) {
    static const char* const n[] = {"styczeń", "luty",     "marzec",   "kwiecień",
                                    "maj",     "czerwiec", "lipiec",   "sierpień",
                                    "wrzesień", "październik", "listopad", "grudzień"};
    return QString::fromUtf8(n[m - 1]);
}

// Takes one draw from the stream per digit, so changing n also changes whatever the caller draws
// afterwards. The bounds 0 and 15 cover exactly the sixteen digits in z.
QString hex(Los& los, int n) {
    static const char z[] = "0123456789abcdef";
    QString s;
    for (int i = 0; i < n; ++i) s += QLatin1Char(z[los.zakres(0, 15)]);
    return s;
}

// Places the event in office hours of the given day, from 08:00:00 to 16:59:59.
// wysylkaDeklaracji() relies on this upper limit to keep a status time within the sending day.
QDateTime chwila(Los& los, const QDate& d) {
    return QDateTime(d, QTime(int(los.zakres(8, 16)), int(los.zakres(0, 59)), int(los.zakres(0, 59))));
}

// Builds the XML of a receipt as UTF-8 bytes, matching the encoding named in its header. The
// placeholders follow the argument order, not the order in the text: %4 is the tax number although
// it stands before %2 and %3. Passing the four values in one arg() call replaces them in a single
// pass, so a percent sign inside a value is not expanded again.
QByteArray upo(const QString& numer, const QString& formularz, const QDateTime& wplyniecie,
               const QString& nip) {
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<Potwierdzenie>\n"
               "  <NazwaPodmiotuPrzyjmujacego>Ministerstwo Finansów</NazwaPodmiotuPrzyjmujacego>\n"
               "  <NumerReferencyjny>%1</NumerReferencyjny>\n"
               "  <Dokument>\n"
               "    <NIP1>%4</NIP1>\n"
               "    <KodFormularza>%2</KodFormularza>\n"
               "    <DataWplyniecia>%3</DataWplyniecia>\n"
               "  </Dokument>\n"
               "  <Stempel>Urzędowe poświadczenie odbioru dokumentu elektronicznego</Stempel>\n"
               "</Potwierdzenie>\n")
        .arg(numer, formularz, wplyniecie.toString(Qt::ISODate), nip)
        .toUtf8();
}

// Contribution bases and health amounts of a year, in grosze. stawkiZus() fills them by position,
// so the field order here and the order of its braces must change together.
struct StawkiZus {
    int64_t podstawaPelna, podstawaPreferencyjna, minZdrowotna, zdrowotnaRyczalt;
};
// Two sets of figures: one from 2025 on, the other for any earlier year, however far back. A plan
// moved to later years keeps the 2025 figures until a branch is added, for example a full base of
// 520380, that is 5203.80 zł.
StawkiZus stawkiZus(int rok) {
    if (rok >= 2025) return {520380, 139980, 31496, 46166};
    return {469440, 127260, 38178, 41946};
}
// Used in two places: as the floor for base pay in listyPlac() and as the health contribution base
// of shareholders in skladkiDra(). It switches in 2025 from 4242.00 to 4666.00 zł.
int64_t placaMinimalna(int rok) { return rok >= 2025 ? 466600 : 424200; }

}  // namespace

// One database being filled: prepared inserts by table, ids by table.
class GeneratorDemo::Baza {
public:
    // The row counter belongs to the caller and is held by reference, so it goes on growing over
    // all databases filled by one GeneratorDemo, while ids start afresh with each Baza.
    Baza(fb::Database& db, int& wiersze) : db_(db), wiersze_(wiersze) {}

    // A prepared insert for one table. It keeps a reference to its Baza, from which it takes ids
    // and to which it reports written rows, so it must not outlive it.
    class Wstaw {
    public:
        // Names each parameter after its column and puts ID in front: for table T with columns A
        // and B the statement is "insert into T (ID, A, B) values (:ID, :A, :B)". It is prepared
        // once, and later rows only bind and execute. Callers must leave ID out of the column
        // list.
        Wstaw(Baza& b, const QString& tabela, const QStringList& kolumny)
            : b_(b), tabela_(tabela), kolumny_(kolumny), q_(b.db_) {
            QStringList p;
            for (const QString& k : kolumny) p << QLatin1Char(':') + k;
            q_.prepare(QStringLiteral("insert into %1 (ID, %2) values (:ID, %3)")
                           .arg(tabela, kolumny.join(QStringLiteral(", ")),
                                p.join(QStringLiteral(", "))));
        }
        // Inserts a row with the next id of the table and returns the id.
        int operator()(std::initializer_list<fb::Value> wartosci) {
            return zId(b_.noweId(tabela_), wartosci);
        }
        // Writes a row under an id chosen by the caller, for tables whose ids other rows refer to
        // by a known number. Values are matched to columns purely by position.
        int zId(int id, std::initializer_list<fb::Value> wartosci) {
            // Catches a forgotten or extra value before anything is bound. It compares counts
            // alone, so two values in swapped places pass; keep each call in the order of its
            // column list.
            if (wartosci.size() != size_t(kolumny_.size()))
                throw std::logic_error(("column count of " + tabela_).toStdString());
            q_.bind(QStringLiteral("ID"), id);
            int i = 0;
            for (const fb::Value& v : wartosci) q_.bind(kolumny_[i++], v);
            q_.execute();
            ++b_.wiersze_;
            // Reports the id after the insert has succeeded, so a later automatic id for the same
            // table starts above an explicit one.
            b_.uzyte(tabela_, id);
            return id;
        }

    private:
        Baza& b_;
        QString tabela_;
        QStringList kolumny_;
        fb::Query q_;
    };

    // Returns the insert cached under the table name, creating it on first use. On later calls the
    // column list is ignored, so code that shares a table must use the same columns. The inserts
    // live behind unique_ptr, so a returned reference stays valid while other tables are added,
    // until zakoncz() clears them.
    Wstaw& tabela(const QString& nazwa, const QStringList& kolumny) {
        auto it = wstawienia_.find(nazwa);
        if (it == wstawienia_.end())
            it = wstawienia_.emplace(nazwa, std::make_unique<Wstaw>(*this, nazwa, kolumny)).first;
        return *it->second;
    }
    // Ids start at `baza` + 1 for tables that should not share their numbering with others.
    void poczatekId(const QString& tabela, int baza) { ostatnie_[tabela] = std::max(ostatnie_[tabela], baza); }
    // A table not seen before starts from the hash's default of 0, so its first id is 1, or base +
    // 1 after poczatekId(). The number counts as used even if the insert then fails.
    int noweId(const QString& tabela) { return ++ostatnie_[tabela]; }
    // Records an id as taken and as written. The two maximums differ when poczatekId() has
    // reserved a range but no row followed: then only ostatnie_ has moved and the generator is
    // left alone.
    void uzyte(const QString& tabela, int id) {
        ostatnie_[tabela] = std::max(ostatnie_[tabela], id);
        zapisane_[tabela] = std::max(zapisane_[tabela], id);
    }
    // Brings every generator up to the highest id written and commits.
    void zakoncz(const QStringList& generatory) {
        // Destroys the prepared statements before the commit. References obtained from tabela()
        // dangle from here on, so this has to be the last call of a fill.
        wstawienia_.clear();
        for (const QString& g : generatory) {
            // The table name is the generator name without its first four characters. Generators
            // whose table got no rows yield 0 and are skipped.
            const int ost = zapisane_.value(g.mid(4), 0);
            if (ost > 0) db_.generatorValue(g, ost);
        }
        // The one commit of a fill. An exception from a writer leaves before reaching it, with
        // neither the generators advanced nor the rows committed here.
        db_.commitRetaining();
    }

private:
    fb::Database& db_;
    int& wiersze_;
    std::map<QString, std::unique_ptr<Wstaw>> wstawienia_;
    // ostatnie_ holds the highest id handed out or reserved per table and drives noweId();
    // zapisane_ holds the highest id that really reached the table and drives the generators.
    QHash<QString, int> ostatnie_, zapisane_;
};

// Today's date comes in as an argument and is used for all date cut-offs, so what counts as past,
// sent or posted depends on the caller and not on the clock.
GeneratorDemo::GeneratorDemo(const PlanDemo& plan, const QDate& dzis) : plan_(plan), dzis_(dzis) {}

// A month counts as finished once the first day of the next one has come: on 31 March March is
// still open, on 1 April it is closed. addMonths() carries December into the next year.
bool GeneratorDemo::miesiacZakonczony(int rok, int miesiac) const {
    return QDate(rok, miesiac, 1).addMonths(1) <= dzis_;
}

// Key of idUdzialowcow_. Shareholders get a new row for each year, hence the year in the key, and
// the position is the index in the company's shareholder list, so writer and readers must walk
// that list in the same order. The slashes keep 1 and 12 apart from 11 and 2.
QString GeneratorDemo::kluczUdzialowca(int numer, int rok, int pozycja) const {
    return QStringLiteral("%1/%2/%3").arg(numer).arg(rok).arg(pozycja);
}

// udzialowcy() has to run before deklaracje() and skladkiDra(). Both look up shareholder ids with
// value(), which returns 0 for a missing key, so a wrong order would not fail but would store rows
// with owner 0.
void GeneratorDemo::wypelnijBazeGlowna(fb::Database& baza) {
    Baza b(baza, wiersze_);
    uzytkownicyIFirmy(b);
    udzialowcy(b);
    deklaracje(b);
    plikiJpk(b);
    skladkiDra(b);
    b.zakoncz(schemat::generatoryBazyGlownej());
}

// Uses a fresh Baza, so ids in each company database are numbered independently. Nothing here
// depends on the shareholder ids of the main database.
void GeneratorDemo::wypelnijBazeFirmy(const PlanFirmy& firma, fb::Database& baza) {
    Baza b(baza, wiersze_);
    kalendarze(firma, b);
    dokumenty(firma, b);
    listyPlac(firma, b);
    b.zakoncz(schemat::generatoryBazyFirmy());
}

// Users, groups, companies and form definitions keep the ids given by the plan or the table above,
// because relations, rights and declarations refer to them. Link rows take automatic ids.
void GeneratorDemo::uzytkownicyIFirmy(Baza& b) {
    auto& grupy = b.tabela("AD_GROUPS", {"NAME"});
    for (const PlanGrupy& g : plan_.grupy) grupy.zId(g.id, {g.nazwa});
    auto& uzytk = b.tabela("AD_USERS", {"NAME", "IDENTIFIER", "ISADMIN", "EMAIL", "ISACTIVE"});
    auto& rel = b.tabela("AD_GROUPS_USERS_RELATIONS", {"USERID", "GROUPID"});
    for (const PlanUzytkownika& u : plan_.uzytkownicy) {
        // The two flags are stored differently: the administrator flag as the letter T or N, the
        // active flag as the number 1.
        uzytk.zId(u.id, {u.nazwa, u.identyfikator, u.admin ? "T" : "N", u.email, 1});
        for (int g : u.grupy) rel({u.id, g});
    }
    auto& firmy = b.tabela("AD_FIRMS", {"NUMBER", "SHORTNAME", "FULLNAME", "TAXID", "REGON",
                                        "FIRM_TYPE", "TESTOWA", "FIRM_STREET",
                                        "FIRM_BUILDING_NUMBER", "FIRM_APARTMENT_NUMBER",
                                        "FIRM_ZIPCODE", "FIRM_PLACE", "FIRM_EMAIL"});
    for (const PlanFirmy& f : plan_.firmy)
        firmy.zId(f.id, {f.numer, f.skrot, f.pelna, f.nip, f.regon, f.typ, f.testowa ? 1 : 0,
                         f.adres.ulica, f.adres.dom, f.adres.lokal, f.adres.kod,
                         f.adres.miejscowosc, f.email});
    auto& prawa = b.tabela("AD_FIRM_RIGHTS", {"USERID", "GROUPID", "FIRMID"});
    // A right belongs to a user, a group or both; a 0 in the plan means "not set" and becomes
    // null. The plan names the company by number while the table wants its id, and the lookup
    // result is dereferenced at once, so each right must name a company that is in the plan.
    for (const PrawoDoFirmy& p : plan_.prawa)
        prawa({p.uzytkownik ? fb::Value(p.uzytkownik) : fb::Value(),
               p.grupa ? fb::Value(p.grupa) : fb::Value(), plan_.firma(p.numerFirmy)->id});
    auto& def = b.tabela("Q7_DEFINICJE_DEKLARACJI", {"NAZWA", "WARIANT", "ID_KATEGORII_DEKLARACJI", "OPIS"});
    for (const DefinicjaDeklaracji& d : kDefinicjeDeklaracji)
        def.zId(d.id, {d.nazwa, 1, d.kategoria, QString::fromUtf8(d.opis)});
}

// Writes the whole shareholder structure once per year: an income source per company, a person row
// per shareholder and a share linking the two. The same person therefore has a different id in
// each year.
void GeneratorDemo::udzialowcy(Baza& b) {
    auto& lata = b.tabela("Q7_LATA_KALENDARZOWE", {"NR_ROKU"});
    // The year's id is computed from the plan rather than numbered, so skladkiDra() can call the
    // same function later and get the same id without a lookup.
    for (int rok : {plan_.rokPoprzedni, plan_.rokBiezacy}) lata.zId(idRokuKalendarzowego(plan_, rok), {rok});

    // With these bases the first shareholder is 501, the first source 301 and the first share 701,
    // so joining on the wrong id column gives visibly wrong or empty results instead of an
    // accidental match.
    b.poczatekId("Q7_UDZIALOWCY", 500);
    b.poczatekId("Q7_ZRODLA_PRZYCHODOW", 300);
    b.poczatekId("Q7_UDZIALY", 700);
    auto& zrodla = b.tabela("Q7_ZRODLA_PRZYCHODOW", {"ID_W_SYSTEMIE", "LATA_KALEND_ID", "NAZWA", "RODZAJ"});
    auto& osoby = b.tabela("Q7_UDZIALOWCY",
                           {"LATA_KALEND_ID", "NAZWISKO", "IMIE_PIERWSZE", "IMIE_DRUGIE", "PESEL",
                            "NIP", "SPOSOB_ROZLICZENIA_PODATKU", "ULICA", "DOM", "LOKAL",
                            "KOD_POCZTOWY", "MIEJSCOWOSC", "URZAD_SKARBOWY"});
    auto& udzialy = b.tabela("Q7_UDZIALY", {"ID_ZRODLA", "ID_UDZIALOWCA", "LATA_KALEND_ID", "UDZIAL"});
    for (int rok : {plan_.rokPoprzedni, plan_.rokBiezacy}) {
        const int idRoku = idRokuKalendarzowego(plan_, rok);
        for (const PlanFirmy& f : plan_.firmy) {
            // Companies without shareholders get no income source either.
            if (f.udzialowcy.isEmpty()) continue;
            const int zrodlo = zrodla({f.id, idRoku, QStringLiteral("Działalność gospodarcza: ") + f.pelna, 1});
            for (int i = 0; i < f.udzialowcy.size(); ++i) {
                const PlanUdzialowca& u = f.udzialowcy[i];
                const int id = osoby({idRoku, u.nazwisko, u.imie, tekstLubNull(u.drugieImie), u.pesel,
                                      u.nip, u.sposob, u.adres.ulica, u.adres.dom, u.adres.lokal,
                                      u.adres.kod, u.adres.miejscowosc, u.adres.urzadSkarbowy});
                // Remembers the new id for the declarations and ZUS rows written later. Filling
                // the main database again would overwrite the entries with the newer ids.
                idUdzialowcow_.insert(kluczUdzialowca(f.numer, rok, i), id);
                udzialy({zrodlo, id, idRoku, fb::Decimal::fromInt(u.udzialProcent)});
            }
        }
    }
}

namespace {

// The outcome of sending a declaration or a JPK file.
struct Wysylka {
    QDateTime wyslano;  // null: not sent
    QString numer;
    // Zero stands for "no status yet" and is written as null by deklaracje().
    int status = 0;
    QString opis;
    QDateTime dataStatusu;
    // Says whether a receipt is to be stored; its XML is built by the caller, which knows the form
    // name and the tax number.
    bool upo = false;
};

const QString kOpis200 = QStringLiteral("Przetwarzanie dokumentu zakończone poprawnie, pobierz UPO");
const QString kOpis408 = QStringLiteral("Dokument zawiera błędy uniemożliwiające jego przetworzenie");

// Declarations are sent a few days before the deadline day of the month after the period.
Wysylka wysylkaDeklaracji(Los& los, const QDate& koniecOkresu, int dzienTerminu, const QDate& dzis,
                          int miesiacOkresu) {
    // The untouched object means "not sent": null dates, empty texts, status 0 and no receipt, all
    // of which end up as nulls in the row.
    Wysylka w;
    // Day N of the following month, less 0 to 6 days. For a period ending 31 March and N = 25 this
    // gives 19 to 25 April. N simply counts days from the first of that month and may exceed its
    // length: 90 after 31 December lands on 31 March in a common year, before the deduction.
    const QDate dzien = koniecOkresu.addDays(1).addDays(dzienTerminu - 1 - los.zakres(0, 6));
    // A sending day of today or later means the declaration exists but has not gone out. Since
    // sent ones lie at least a day back and end by 16:59, the status date, at most two hours
    // later, also stays in the past.
    if (dzien >= dzis) return w;
    w.wyslano = chwila(los, dzien);
    w.numer = hex(los, 32);
    w.dataStatusu = w.wyslano.addSecs(los.zakres(120, 7200));
    // The outcome depends on the month alone, so the rejected month and the month without a
    // receipt can be found at the same place for all companies and both years.
    if (miesiacOkresu == kMiesiacOdrzucona) {
        w.status = 408;
        w.opis = kOpis408;
    } else {
        w.status = kStatusPrzyjeta;
        w.opis = kOpis200;
        w.upo = miesiacOkresu != kMiesiacBezUpo;
    }
    return w;
}

// Figures of a VAT period in grosze (whole złoty, as on the forms).
struct Vat {
    int64_t podstawa, nalezny, zakupy, naliczony;
    // At most one side is filled: either doZaplaty, or nadwyzka together with exactly one of zwrot
    // and przeniesienie holding the same amount. If output and input tax are equal, all four stay
    // 0.
    int64_t doZaplaty = 0, zwrot = 0, przeniesienie = 0, nadwyzka = 0;
};
// Derives a consistent set of figures from one drawn sales amount between a quarter of skala and
// skala. Each step is rounded to whole złoty before the next uses it, so the printed fields add
// up. Example: sales of 1000000 give output tax 230000; purchases at 1.2 times sales give input
// tax 276000 and a surplus of 46000.
Vat policzVat(Los& los, int64_t skala, int miesiac) {
    Vat v;
    v.podstawa = doZlotych(los.zakres(skala / 4, skala));
    v.nalezny = doZlotych(procent(v.podstawa, 0.23));
    // About one month in four has more input tax than output tax.
    const bool nadwyzka = los.szansa(0.25);
    // Purchases above 110% of sales push input tax over output tax, while those between 30% and
    // 90% keep it below. The rate is the same on both sides, so the ratio alone decides the
    // outcome.
    v.zakupy = doZlotych(nadwyzka ? procent(v.podstawa, 1.1 + los.ulamek() * 0.6)
                                  : procent(v.podstawa, 0.3 + los.ulamek() * 0.6));
    v.naliczony = doZlotych(procent(v.zakupy, 0.23));
    if (v.nalezny >= v.naliczony) {
        v.doZaplaty = v.nalezny - v.naliczony;
    } else {
        v.nadwyzka = v.naliczony - v.nalezny;
        // Surpluses of February, June and October are refunded, the others carried forward.
        // Quarterly forms come with months 3, 6, 9 and 12, so for them June is the refund month.
        if (miesiac % 4 == 2) v.zwrot = v.nadwyzka;
        else v.przeniesienie = v.nadwyzka;
    }
    return v;
}
// A zero amount becomes a field without a value instead of 0.00, so a form shows only the side
// that applies, tax due or surplus.
std::optional<fb::Decimal> albo(int64_t grosze) {
    return grosze ? std::optional<fb::Decimal>(dec(grosze)) : std::nullopt;
}

// P52 is listed although it has no value, so the field exists in the data. P54 is the tax due; P55
// is the whole surplus, which P56 and P57 split into refund and carry-forward.
QByteArray formularzVat7(const Vat& v) {
    return dane_deklaracji::DaneDeklaracjiWriter::formularz({
        {"P15", dec(v.podstawa)}, {"P16", dec(v.nalezny)}, {"P37", dec(v.podstawa)},
        {"P38", dec(v.nalezny)}, {"P43", dec(v.zakupy)}, {"P44", dec(v.naliczony)},
        {"P51", dec(v.naliczony)}, {"P52", std::nullopt}, {"P54", albo(v.doZaplaty)},
        {"P55", albo(v.nadwyzka)}, {"P56", albo(v.zwrot)}, {"P57", albo(v.przeniesienie)},
    });
}
// The same figures as in formularzVat7() but under other numbers: P51 is the tax due, P53 the
// surplus, P54 the refund and P62 the carry-forward. P54 means something different in the two
// forms, so the lists must not be mixed.
QByteArray formularzJpkV7(const Vat& v, bool zP62) {
    QList<std::pair<QString, std::optional<fb::Decimal>>> pola = {
        {"P19", dec(v.podstawa)}, {"P20", dec(v.nalezny)}, {"P37", dec(v.podstawa)},
        {"P38", dec(v.nalezny)}, {"P42", dec(v.zakupy)}, {"P43", dec(v.naliczony)},
        {"P48", dec(v.naliczony)}, {"P51", albo(v.doZaplaty)}, {"P53", albo(v.nadwyzka)},
        {"P54", albo(v.zwrot)}, {"P56", std::nullopt}, {"P57", std::nullopt},
    };
    // With zP62 false the field is missing from the data altogether, which differs from a field
    // that is present without a value. A reader has to cope with both.
    if (zP62) pola.append({"P62", albo(v.przeniesienie)});
    return dane_deklaracji::DaneDeklaracjiWriter::formularz(pola);
}

}  // namespace

// Walks the finished months of both years for each company and writes whichever forms apply, then
// adds the yearly ones. The forms of one month share a Los stream, so adding, removing or
// reordering draws changes the later figures of that month.
void GeneratorDemo::deklaracje(Baza& b) {
    b.poczatekId("Q7_DEKLARACJE", 1000);
    auto& dekl = b.tabela("Q7_DEKLARACJE",
                          {"ID_DEFINICJI_DEKLARACJI", "ID_WLASCICIELA", "DATA_DEKLARACJI", "OKRES_OD",
                           "OKRES_DO", "CZY_KOREKTA", "DANE_DEKLARACJI", "PODATEK",
                           "EDEKL_DATA_WYSLANIA", "EDEKL_NR_REFERENCYJNY", "EDEKL_STATUS_ID",
                           "EDEKL_STATUS_OPIS", "EDEKL_STATUS_DATA", "EDEKL_DOKUMENT_UPO"});

    // One declaration row; the period ends on its declaration date.
    auto zapisz = [&](Los& los, const QString& formularz, int wlasciciel, const QDate& od,
                      const QDate& doDnia, int korekta, const QByteArray& dane, int64_t podatek,
                      int dzienTerminu, const QString& nip) {
        // The end of the period serves three purposes: base for the sending date, source of the
        // month that decides the outcome, and value of both the declaration date and OKRES_DO in
        // the row.
        const Wysylka w = wysylkaDeklaracji(los, doDnia, dzienTerminu, dzis_, doDnia.month());
        // The order has to follow the column list above. For an unsent declaration the number,
        // status, description and receipt come out as nulls next to the null dates.
        dekl({idDefinicji(formularz), wlasciciel, doDnia, od, doDnia, korekta, fb::Value::blob(dane),
              kw(podatek), w.wyslano, tekstLubNull(w.numer), w.status ? fb::Value(w.status) : fb::Value(),
              tekstLubNull(w.opis), w.dataStatusu,
              w.upo ? fb::Value::blob(upo(w.numer, formularz, w.wyslano, nip)) : fb::Value()});
    };

    for (const PlanFirmy& f : plan_.firmy) {
        // Companies of type 0 work on a scale of 300000.00 zł a month, the others on 60000.00 zł.
        const int64_t skala = f.typ == 0 ? 30000000 : 6000000;  // net sales per month, grosze
        for (int rok : {plan_.rokPoprzedni, plan_.rokBiezacy}) {
            for (int m = 1; m <= 12; ++m) {
                if (!miesiacZakonczony(rok, m)) continue;
                // The first number sets this writer's streams apart from the others, which use 3
                // to 8. With year and month in the key, a changed draw in one month does not shift
                // another.
                Los los = Los::dla({2, uint64_t(f.numer), uint64_t(rok), uint64_t(m)});
                const QDate od(rok, m, 1), koniec = koniecMiesiaca(rok, m);
                const bool poprzedni = rok == plan_.rokPoprzedni;

                // VAT: monthly forms every month, quarterly ones in the quarter's last month.
                const bool kwartalna = f.vat == FormaVat::Vat7K || f.vat == FormaVat::JpkV7K;
                // A quarterly payer is handled in months 3, 6, 9 and 12 only. The first day of the
                // quarter is then m - 2, for example January for m = 3, so the subtraction never
                // leaves the year.
                if (f.vat != FormaVat::Brak && (!kwartalna || m % 3 == 0)) {
                    const QDate poczatek = kwartalna ? QDate(rok, m - 2, 1) : od;
                    // A quarter covers three months of sales, hence the tripled scale.
                    const Vat v = policzVat(los, kwartalna ? skala * 3 : skala, m);
                    const bool jpk = f.vat == FormaVat::JpkV7M || f.vat == FormaVat::JpkV7K;
                    const QString nazwa = f.vat == FormaVat::Vat7 ? "VAT-7"
                                          : f.vat == FormaVat::Vat7K ? "VAT-7K"
                                          : f.vat == FormaVat::JpkV7M ? "JPK-V7M" : "JPK-V7K";
                    // Can occur only for monthly JPK forms, because quarterly ones skip February.
                    // A February surplus is refunded and never carried forward, so the dropped
                    // field holds no amount that would be lost.
                    const bool bezP62 = f.jpkBezP62 && poprzedni && m == 2;
                    zapisz(los, nazwa, f.id, poczatek, koniec, 0,
                           jpk ? formularzJpkV7(v, !bezP62) : formularzVat7(v), v.doZaplaty, 25, f.nip);
                    // June ends a quarter, so the correction appears for monthly and quarterly
                    // payers alike. It has the same form, owner and period as the original and
                    // differs in CZY_KOREKTA, the figures and a higher id.
                    if (f.korektaVat && poprzedni && m == 6) {
                        // A correction with the same declaration date, entered later.
                        Vat k = v;
                        k.nalezny += 12300;
                        // The added 123.00 zł of output tax raises the payment only where there
                        // was one to begin with.
                        if (k.doZaplaty) k.doZaplaty += 12300;
                        zapisz(los, nazwa, f.id, poczatek, koniec, 1,
                               jpk ? formularzJpkV7(k, true) : formularzVat7(k), k.doZaplaty, 27, f.nip);
                    }
                }
                // VAT-8 and VAT-9M of a business that is not a VAT payer.
                if (f.vat8 && m != 2 && m != 7) {
                    const int64_t podstawa = doZlotych(los.zakres(50000, 2500000));
                    const int64_t podatek = doZlotych(procent(podstawa, 0.23));
                    dane_deklaracji::DaneDeklaracjiWriter w;
                    // The fields are declared before the record is added. P10 and P11 are declared
                    // but not set below, so the data also contains fields that carry no value.
                    for (const char* p : {"P10", "P11", "P12", "P13", "P21", "P23"})
                        w.dodajPole(p, dane_deklaracji::Typ::Kwota);
                    w.dodajPole("P1", dane_deklaracji::Typ::Tekst, 10).dodajPole("P4", dane_deklaracji::Typ::Liczba);
                    w.dodajRekord()
                        .ustaw("P12", dec(podstawa)).ustaw("P13", dec(podatek))
                        .ustaw("P21", dec(podatek)).ustaw("P23", dec(podatek))
                        .ustaw("P1", f.nip).ustaw("P4", int32_t(m));
                    zapisz(los, "VAT-8", f.id, od, koniec, 0, w.zapisz(), podatek, 25, f.nip);
                }
                // Written in the last month of a quarter, yet the period is that single month,
                // since od and not the start of the quarter is passed.
                if (f.vat9m && m % 3 == 0) {
                    const int64_t podstawa = doZlotych(los.zakres(20000, 800000));
                    const int64_t podatek = doZlotych(procent(podstawa, 0.23));
                    zapisz(los, "VAT-9M", f.id, od, koniec, 0,
                           dane_deklaracji::DaneDeklaracjiWriter::formularz(
                               {{"P10", dec(podstawa)}, {"P11", dec(podatek)}, {"P12", dec(podatek)}}),
                           podatek, 25, f.nip);
                }
                // Recapitulative statements: one record per contractor.
                auto informacja = [&](const QString& nazwa, QStringList kraje) {
                    // Unlike the single-record forms, these build their data with a variable
                    // number of records, one to three. Countries are drawn independently and may
                    // repeat. The tax column gets 0, as the statement carries amounts but no tax.
                    dane_deklaracji::DaneDeklaracjiWriter w;
                    w.dodajPole("KRAJ", dane_deklaracji::Typ::Tekst, 2)
                        .dodajPole("NIP", dane_deklaracji::Typ::Tekst, 20)
                        .dodajPole("KWOTA", dane_deklaracji::Typ::Kwota)
                        .dodajPole("RODZAJ", dane_deklaracji::Typ::Liczba);
                    const int n = int(los.zakres(1, 3));
                    for (int i = 0; i < n; ++i)
                        w.dodajRekord()
                            .ustaw("KRAJ", los.wybierz(kraje))
                            .ustaw("NIP", QString::number(los.zakres(100000000, 999999999)))
                            .ustaw("KWOTA", dec(doZlotych(los.zakres(100000, 9000000))))
                            .ustaw("RODZAJ", int32_t(los.zakres(1, 3)));
                    zapisz(los, nazwa, f.id, od, koniec, 0, w.zapisz(), 0, 25, f.nip);
                };
                // Companies with VAT-8 file this in the same months as VAT-8; the others file it
                // in odd months, so both patterns have gaps.
                if (f.vatUe && (f.vat8 ? m != 2 && m != 7 : m % 2 == 1))
                    informacja("VAT-UE", {"DE", "CZ", "SK", "LT", "NL", "FR"});
                if (f.vat27 && m % 3 != 2) informacja("VAT-27", {"PL"});

                // Monthly income tax advances of each shareholder.
                for (int i = 0; i < f.udzialowcy.size(); ++i) {
                    const PlanUdzialowca& u = f.udzialowcy[i];
                    // Revenue is drawn anew for each shareholder and then cut to the share, so the
                    // amounts of partners do not add up to one company figure. With 50% and a draw
                    // of 4000000 the revenue is 2000000.
                    const int64_t przychod = doZlotych(procent(los.zakres(skala / 3, skala), u.udzialProcent / 100.0));
                    // Costs take 45% to 85% of revenue, which leaves income positive. Lump-sum
                    // taxpayers have none, and for them no cost factor is drawn.
                    const int64_t koszty = u.sposob == RyczaltEwid ? 0 : doZlotych(procent(przychod, 0.45 + los.ulamek() * 0.4));
                    const int64_t dochod = przychod - koszty;
                    // Three methods: 8.5% of revenue for the lump sum, 19% of income for the flat
                    // tax, and otherwise 12% of income less 300.00 zł, not below zero. On the
                    // scale an income of 1000000 gives 120000 - 30000 = 90000, while 200000 gives
                    // 24000 - 30000 and thus 0.
                    const int64_t podatek = u.sposob == RyczaltEwid ? doZlotych(procent(przychod, 0.085))
                                            : u.sposob == Liniowy  ? doZlotych(procent(dochod, 0.19))
                                                                   : std::max<int64_t>(0, doZlotych(procent(dochod, 0.12) - 30000));
                    // The owner is the shareholder's row for that year, not the company, and the
                    // tax number is the shareholder's as well. The form name comes from the plan
                    // and must be one that idDefinicji() knows.
                    zapisz(los, u.formularzPit, idUdzialowcow_.value(kluczUdzialowca(f.numer, rok, i)),
                           od, koniec, 0,
                           dane_deklaracji::DaneDeklaracjiWriter::formularz(
                               {{"P25", dec(przychod)}, {"P26", dec(koszty)}, {"P29", dec(dochod)},
                                {"P43", dec(podatek)}, {"P48", dec(podatek)}}),
                           podatek, 20, u.nip);
                }

                // CIT advances of limited companies.
                if (f.cit != FormaCit::Brak) {
                    const QString nazwa = f.cit == FormaCit::Cit2 ? "CIT-2"
                                          : f.cit == FormaCit::RozliczenieDochodu ? "Rozliczenie dochodu"
                                          : "Rozliczenie podatku z dwiema stawkami";
                    const int64_t dochod = doZlotych(los.zakres(skala / 20, skala / 4));
                    const double stawka = f.cit == FormaCit::RozliczenieDochodu ? 0.09 : 0.19;
                    // The fields are kept consistent around the income d: P20 is four times d, P21
                    // three times, and their difference is P22. A second call in the same month
                    // has the same dates and form, with an income 10000.00 zł higher, so only the
                    // row id tells which came last.
                    auto cit = [&](int64_t d) {
                        const int64_t podatek = doZlotych(procent(d, stawka));
                        zapisz(los, nazwa, f.id, od, koniec, 0,
                               dane_deklaracji::DaneDeklaracjiWriter::formularz(
                                   {{"P20", dec(d * 4)}, {"P21", dec(d * 3)}, {"P22", dec(d)},
                                    {"P30", dec(podatek)}}),
                               podatek, 20, f.nip);
                    };
                    cit(dochod);
                    // A second settlement of the same day, entered after the first.
                    if (f.dwaCitTegoSamegoDnia && poprzedni && m == 9) cit(dochod + 1000000);
                }
            }
        }
        // Yearly declarations of the previous year once they are due.
        Los los = Los::dla({3, uint64_t(f.numer)});
        const QDate grudzien = koniecMiesiaca(plan_.rokPoprzedni, 12);
        // The date check matches the sending rule: deadline day 31 puts the sending date between
        // 25 and 31 January, which is past once this branch runs, so the declaration is written as
        // sent. December is passed as the month that decides its outcome.
        if (f.pracownicy > 0 && dzis_ > QDate(plan_.rokBiezacy, 1, 31))
            zapisz(los, "PIT-4R", f.id, QDate(plan_.rokPoprzedni, 1, 1), grudzien, 0,
                   dane_deklaracji::DaneDeklaracjiWriter::formularz({{"P100", dec(doZlotych(los.zakres(500000, 9000000)))}}),
                   0, 31, f.nip);
        // The same holds here: counting 90 days from 1 January ends no later than 31 March, so by
        // April the yearly form has gone out.
        if (f.cit != FormaCit::Brak && dzis_ > QDate(plan_.rokBiezacy, 3, 31))
            zapisz(los, "CIT-8", f.id, QDate(plan_.rokPoprzedni, 1, 1), grudzien, 0,
                   dane_deklaracji::DaneDeklaracjiWriter::formularz({{"P200", dec(doZlotych(los.zakres(500000, 9000000)))}}),
                   doZlotych(los.zakres(500000, 9000000)), 90, f.nip);
    }
}

// Writes one file per finished month for companies with VAT, quarterly payers included, and an
// invoice file at each quarter's end for those with VAT-8. The status is chosen by the caller
// here, not by wysylkaDeklaracji().
void GeneratorDemo::plikiJpk(Baza& b) {
    b.poczatekId("Q7_JPK", 5000);
    auto& jpk = b.tabela("Q7_JPK", {"ID_FIRMY", "KATEGORIA", "DATA_OD", "DATA_DO", "CEL_ZLOZENIA",
                                    "DATA_UTWORZENIA", "DATA_WYSLANIA", "NUMER_REFERENCYJNY",
                                    "KOD_OSTATNIEGO_STATUSU", "OPIS_OSTATNIEGO_STATUSU",
                                    "DATA_OSTAT_ZMIANY_STATUSU", "UPO"});
    auto zapisz = [&](Los& los, const PlanFirmy& f, int kategoria, const QDate& od, const QDate& doDnia,
                      int cel, const QDate& dzienWysylki, int status, bool zUpo) {
        const QDateTime utworzono = chwila(los, dzienWysylki.addDays(-los.zakres(0, 3)));
        // The same rule as for declarations: a sending day that has not passed leaves the file
        // with a creation date and nulls for everything that sending would fill.
        if (dzienWysylki >= dzis_) {  // generated, not sent yet
            jpk({f.id, kategoria, od, doDnia, cel, utworzono, fb::Value(), fb::Value(), fb::Value(),
                 fb::Value(), fb::Value(), fb::Value()});
            return;
        }
        // The three hours are added to an office-hours time, so files go out between 11:00 and
        // 19:59.
        const QDateTime wyslano = chwila(los, dzienWysylki).addSecs(3600 * 3);
        const QString numer = hex(los, 32);
        const QDateTime zmiana = wyslano.addSecs(los.zakres(600, 86400));
        const QString opis = status == kStatusPrzyjeta ? kOpis200
                                                       : QStringLiteral("Dokument odrzucony: błąd weryfikacji struktury");
        jpk({f.id, kategoria, od, doDnia, cel, utworzono, wyslano, numer, status, opis, zmiana,
             zUpo ? fb::Value::blob(upo(numer, QStringLiteral("JPK_V7"), wyslano, f.nip)) : fb::Value()});
    };
    for (const PlanFirmy& f : plan_.firmy) {
        // Category 0 means no VAT and switches the monthly file off below. Payers on the older VAT
        // forms get 2, the JPK forms 8 or 9.
        const int kategoria = f.vat == FormaVat::JpkV7M ? 8
                              : f.vat == FormaVat::JpkV7K ? 9
                              : f.vat != FormaVat::Brak   ? 2 : 0;
        for (int rok : {plan_.rokPoprzedni, plan_.rokBiezacy}) {
            for (int m = 1; m <= 12; ++m) {
                if (!miesiacZakonczony(rok, m)) continue;
                Los los = Los::dla({4, uint64_t(f.numer), uint64_t(rok), uint64_t(m)});
                const QDate od(rok, m, 1), koniec = koniecMiesiaca(rok, m);
                // Day 18 to 24 of the next month: the end of the month plus 25, less one to seven.
                const QDate wysylka = koniec.addDays(25 - los.zakres(1, 7));
                if (kategoria) {
                    // This month gets two rows for one period: the first filing with purpose 1 is
                    // rejected with 420 and no receipt, then a second with purpose 2 follows two
                    // days later and is accepted. Each is compared with today on its own, so for a
                    // short time the first may be sent while the second still waits.
                    if (m == kMiesiacJpkKorekta) {
                        zapisz(los, f, kategoria, od, koniec, 1, wysylka, 420, false);
                        zapisz(los, f, kategoria, od, koniec, 2, wysylka.addDays(2), kStatusPrzyjeta, true);
                    } else {
                        zapisz(los, f, kategoria, od, koniec, 1, wysylka, kStatusPrzyjeta,
                               m != kMiesiacJpkBezUpo);
                    }
                }
                // Invoice files (JPK_FA) on request of the tax office: another category.
                if (f.vat8 && m % 3 == 0)
                    zapisz(los, f, 3, od, koniec, 1, wysylka, kStatusPrzyjeta, true);
            }
        }
    }
}

// Each row repeats the rule that SUMA_ZUS_PRZELEW is the sum of its parts, which are rounded to
// the grosz first and added afterwards, so the total agrees with the stored columns.
void GeneratorDemo::skladkiDra(Baza& b) {
    auto& dra = b.tabela("Q7_SKLADKI_ZUS_DRA",
                         {"ID_FIRMY", "ID_UDZIALOWCA", "ID_ROKU", "MIESIAC", "SPOLECZNA_PODLEGANIE",
                          "SPOLECZNA_PODSTAWA", "EMERYTALNA_SKLADKA", "RENTOWA_SKLADKA",
                          "CHOROBOWA_SKLADKA", "WYPADKOWA_SKLADKA", "SPOLECZNA_SKLADKA_SUMA",
                          "ZDROWOTNA_PODSTAWA", "ZDROWOTNA_SKLADKA", "SPOLECZNA_SKLADKA_FP",
                          "SPOLECZNA_SKLADKA_FGSP", "DRA_ROCZNA_ZDR_LACZNA_DO_ZAPL",
                          "DRA_ROCZNA_ZDR_LACZNA_DO_ZWR", "WAKACJE_SKLADKOWE", "SUMA_ZUS_PRZELEW"});
    for (const PlanFirmy& f : plan_.firmy) {
        for (int rok : {plan_.rokPoprzedni, plan_.rokBiezacy}) {
            const int idRoku = idRokuKalendarzowego(plan_, rok);
            const StawkiZus st = stawkiZus(rok);
            for (int m = 1; m <= 12; ++m) {
                if (!miesiacZakonczony(rok, m)) continue;
                Los los = Los::dla({5, uint64_t(f.numer), uint64_t(rok), uint64_t(m)});
                // For type 0 there is one company row per month with shareholder id 0; the
                // continue below keeps its shareholders from getting rows of their own.
                if (f.typ == 0) {
                    // The company's own DRA covers its employees.
                    const int64_t place = f.pracownicy * los.zakres(550000, 900000);
                    // All rates apply to the total pay. The health contribution further down is 9%
                    // of pay less 13.71%: pay of 1000000 leaves 862900 and gives 77661.
                    const int64_t emer = procent(place, 0.1952), rent = procent(place, 0.095),
                                  chor = procent(place, 0.0245), wyp = procent(place, 0.0167);
                    const int64_t spol = emer + rent + chor + wyp;
                    const int64_t zdr = procent(place - procent(place, 0.1371), 0.09);
                    const int64_t fp = procent(place, 0.0245), fgsp = procent(place, 0.001);
                    dra({f.id, 0, idRoku, m, 0, kw(place), kw(emer), kw(rent), kw(chor), kw(wyp),
                         kw(spol), kw(place - procent(place, 0.1371)), kw(zdr), kw(fp), kw(fgsp),
                         fb::Value(), fb::Value(), 0, kw(spol + zdr + fp + fgsp)});
                    continue;
                }
                for (int i = 0; i < f.udzialowcy.size(); ++i) {
                    const PlanUdzialowca& u = f.udzialowcy[i];
                    const int podleganie = rok == plan_.rokPoprzedni ? u.podleganiePoprzedni : u.podleganieBiezacy;
                    // The base is full for 0 and preferential for 2. For any other value it
                    // follows from the company number, so it is the same each month without a
                    // draw: number 3 gives 3 * 37 % 100 = 11 and a base of 200000 + 11000 =
                    // 211000.
                    const int64_t podstawa = podleganie == 0   ? st.podstawaPelna
                                             : podleganie == 2 ? st.podstawaPreferencyjna
                                                               : 200000 + 1000 * (f.numer * 37 % 100);
                    // In the holiday month the social contributions and the FP amount drop to
                    // zero, but the base is still stored and the health contribution is still due.
                    // Zeroing must come before spol is summed.
                    const bool wakacje = m == u.miesiacWakacji;
                    int64_t emer = procent(podstawa, 0.1952), rent = procent(podstawa, 0.08),
                            chor = procent(podstawa, 0.0245), wyp = procent(podstawa, 0.0167);
                    int64_t fp = podleganie == 0 ? procent(podstawa, 0.0245) : 0;
                    if (wakacje) emer = rent = chor = wyp = fp = 0;
                    const int64_t spol = emer + rent + chor + wyp;
                    // Lump-sum payers have a fixed health amount for the year; the others get a
                    // drawn one between the minimum and 1600.00 zł.
                    int64_t zdr = u.sposob == RyczaltEwid
                                      ? st.zdrowotnaRyczalt
                                      : std::max(st.minZdrowotna, los.zakres(st.minZdrowotna, 160000));
                    fb::Value doZapl, doZwr;
                    int64_t doplata = 0;
                    // The yearly settlement touches one month; elsewhere both columns stay null
                    // rather than 0. The ranges are chosen so that the flag alone decides the
                    // direction: with it the refund exceeds the surcharge by at least 300.00 zł,
                    // without it the surcharge is at least 50.00 zł higher.
                    if (m == kMiesiacRozliczeniaZdrowotnej) {
                        const int64_t zapl = u.zwrotWiekszyNizDoplata ? los.zakres(5000, 20000) : los.zakres(20000, 150000);
                        const int64_t zwr = u.zwrotWiekszyNizDoplata ? zapl + los.zakres(30000, 90000) : los.zakres(0, 15000);
                        doZapl = kw(zapl);
                        doZwr = kw(zwr);
                        // Only a net surcharge enters the transfer: 60000 due against 10000
                        // refunded adds 50000. A net refund adds 0 and does not lower the month's
                        // payment.
                        doplata = std::max<int64_t>(0, zapl - zwr);
                    }
                    dra({f.id, idUdzialowcow_.value(kluczUdzialowca(f.numer, rok, i)), idRoku, m,
                         podleganie, kw(podstawa), kw(emer), kw(rent), kw(chor), kw(wyp), kw(spol),
                         kw(placaMinimalna(rok)), kw(zdr), kw(fp), kw(0), doZapl, doZwr, wakacje ? 1 : 0,
                         kw(spol + fp + zdr + doplata)});
                }
            }
        }
    }
}

void GeneratorDemo::kalendarze(const PlanFirmy& f, Baza& b) {
    auto& rodzaje = b.tabela("KP_KALENDARZ_DZIEN", {"NAZWA", "RODZAJ", "RODZAJ_DNIA_WOLNEGO", "GODZINY"});
    // Inserting the day kinds while the map is built ties each letter to its new id; braces
    // evaluate left to right, so a fresh table gets 1 to 4 in this order. The keys must be the
    // letters rodzajDnia() returns, because value() gives 0 for one that is missing.
    const QMap<QChar, int> idRodzaju = {
        {QLatin1Char('R'), rodzaje({"Dzień pracujący", 0, "R", fb::Decimal::fromInt(8)})},
        {QLatin1Char('S'), rodzaje({"Sobota", 1, "S", fb::Decimal::fromInt(0)})},
        {QLatin1Char('N'), rodzaje({"Niedziela", 1, "N", fb::Decimal::fromInt(0)})},
        {QChar(0x015A), rodzaje({"Święto", 1, QString(QChar(0x015A)), fb::Decimal::fromInt(0)})},
    };
    auto& swieta = b.tabela("KP_DNI_SWIATECZNE", {"DZIEN", "NAZWA"});
    auto& kal = b.tabela("KP_KALENDARZ", {"ID_PARENT", "NAZWA", "POCZATEK", "KONIEC"});
    auto& dni = b.tabela("KP_KALENDARZ_DNI", {"ID_KALENDARZA", "DZIEN", "ID_DNIA"});
    // Runs one year past the current one, so calendars and holidays cover dates ahead of today.
    for (int rok = plan_.rokPoprzedni; rok <= plan_.rokBiezacy + 1; ++rok) {
        const QList<Swieto> s = swietaPolskie(rok);
        for (const Swieto& sw : s) swieta({sw.dzien, sw.nazwa});
        // Holidays are written for any company; the calendars follow only if it has a main one.
        // The derived calendar needs the main one's id as its parent, so it cannot exist alone.
        if (!f.kalendarzGlowny) continue;
        const QDate poczatek(rok, 1, 1), koniec(rok, 12, 31);
        const int glowny = kal({fb::Value(), QStringLiteral("Kalendarz podstawowy %1").arg(rok), poczatek, koniec});
        for (QDate d = poczatek; d <= koniec; d = d.addDays(1)) dni({glowny, d, idRodzaju.value(rodzajDnia(d, s))});
        if (f.kalendarzPochodny && rok == plan_.rokBiezacy) {
            // A shift calendar derived from the master one: the warehouse works every day.
            const int zmianowy = kal({glowny, QStringLiteral("Kalendarz zmianowy – magazyn %1").arg(rok), poczatek, koniec});
            for (QDate d = poczatek; d <= koniec; d = d.addDays(1))
                dni({zmianowy, d, idRodzaju.value(QLatin1Char('R'))});
        }
    }
}

// Writes each document once and then up to three lines of it into one of three registers, chosen
// by the year's bookkeeping type: lump-sum revenue, the income and expense ledger, or journal
// entries. The type may change between the two years.
void GeneratorDemo::dokumenty(const PlanFirmy& f, Baza& b) {
    auto& lata = b.tabela("FI_LATA_OBRACHUNKOWE", {"NUMER", "TYP", "POCZATEK", "KONIEC"});
    // Leaving this row out does not stop the loop below from writing documents of the previous
    // year, so a company can have documents in a year its year table does not list.
    if (f.rokPoprzedniWTabeliLat)
        lata({plan_.rokPoprzedni, f.ksiegiPoprzedni, QDate(plan_.rokPoprzedni, 1, 1), QDate(plan_.rokPoprzedni, 12, 31)});
    lata({plan_.rokBiezacy, f.ksiegiBiezacy, QDate(plan_.rokBiezacy, 1, 1), QDate(plan_.rokBiezacy, 12, 31)});

    auto& dok = b.tabela("Q7_ACCOUNT_DOCUMENTS",
                         {"DOCUMENT_NUMBER", "DOCUMENT_KIND", "DOCUMENT_DATE", "ACCOUNT_DATE",
                          "CONTRACTOR", "NET_AMOUNT", "GROSS_AMOUNT", "DESCRIPTION"});
    auto& ryczalt = b.tabela("KR_DOKUMENTY_RYCZALT", {"ACCOUNT_DOC_ID", "LP", "STAWKA", "PRZYCHOD"});
    auto& ksiega = b.tabela("KR_DOKUMENTY_KSIEGA", {"ACCOUNT_DOC_ID", "LP", "KOLUMNA", "KWOTA"});
    auto& dekrety = b.tabela("FI_DEKRETY", {"ACCOUNT_DOC_ID", "KONTO_WN", "KONTO_MA", "KWOTA"});

    static const char* const kKontrahenci[] = {
        "PGE Obrót S.A.", "Orange Polska S.A.", "Hurtownia Budowlana Cegiełka Sp. z o.o.",
        "Stacja Paliw Orlen nr 412", "Biuro Podróży Słoneczko", "Drukarnia Offsetowa Druk-Pol",
        "Zakład Usług Komunalnych", "Kancelaria Notarialna J. Lis", "Allegro.pl Sp. z o.o.",
        "Przedsiębiorstwo Handlowe Wiśnia", "Autoryzowany Serwis Aut Motor", "Leroy Merlin Polska"};
    struct Rodzaj {
        const char* kod;
        const char* opis;
        double vat;
    };
    // An entry listed twice is twice as likely to be picked, as sales invoices are here. Purchases
    // appear with two VAT rates instead. The lump-sum list below picks from this one by index, so
    // the order matters.
    static const Rodzaj kRodzaje[] = {{"FS", "Faktura sprzedaży", 0.23}, {"FS", "Faktura sprzedaży", 0.23},
                                      {"FZ", "Faktura zakupu", 0.23},    {"FZ", "Faktura zakupu", 0.08},
                                      {"WB", "Wyciąg bankowy", 0},       {"RK", "Raport kasowy", 0},
                                      {"PK", "Polecenie księgowania", 0}};

    for (int rok : {plan_.rokPoprzedni, plan_.rokBiezacy}) {
        const int ksiegi = rok == plan_.rokPoprzedni ? f.ksiegiPoprzedni : f.ksiegiBiezacy;
        for (int m = 1; m <= 12; ++m) {
            const QDate poczatek(rok, m, 1);
            // Months are in ascending order, so the first one that starts after today ends the
            // year. Unlike the declarations, the current month is included, up to today.
            if (poczatek > dzis_) break;
            Los los = Los::dla({6, uint64_t(f.numer), uint64_t(rok), uint64_t(m)});
            const int liczba = int(f.testowa ? los.zakres(3, 8) : los.zakres(15, 45));
            QMap<QString, int> numery;
            for (int i = 0; i < liczba; ++i) {
                const QDate data = poczatek.addDays(los.zakres(0, poczatek.daysInMonth() - 1));
                // Skipped before a number is taken, so documents dated after today leave no gaps
                // in the numbering.
                if (data > dzis_) continue;
                // A lump-sum taxpayer's documents are mostly sales, the only ones in his register.
                static const Rodzaj kRodzajeRyczaltu[] = {kRodzaje[0], kRodzaje[5], kRodzaje[2], kRodzaje[4]};
                // A lump-sum company gets a sale outright in 60% of cases; the rest are picked
                // from four kinds, one of which is again a sale.
                const Rodzaj& r = ksiegi == Ryczalt && los.szansa(0.6) ? kRodzajeRyczaltu[0]
                                  : ksiegi == Ryczalt                   ? los.wybierz(kRodzajeRyczaltu)
                                                                        : los.wybierz(kRodzaje);
                const QString kod = QString::fromLatin1(r.kod);
                // Numbers run per document kind and restart each month, since the map is created
                // inside the month loop. The month is part of the full number, as in FS/1/03/2025,
                // which keeps it unique.
                const int nr = ++numery[kod];
                // Most documents are posted within their month, some only in the next one.
                QDate ksiegowanie = los.szansa(0.2) ? koniecMiesiaca(rok, m).addDays(los.zakres(1, 8))
                                                    : std::min(data.addDays(los.zakres(0, 3)), koniecMiesiaca(rok, m));
                // A posting date still ahead of today is stored as null: the document exists but
                // is not posted yet.
                const fb::Value dataKsiegowania = ksiegowanie <= dzis_ ? fb::Value(ksiegowanie) : fb::Value();
                const int64_t netto = los.zakres(5000, kod == "FS" ? 4000000 : 1500000);
                const int64_t brutto = netto + procent(netto, r.vat);
                const int id = dok({QStringLiteral("%1/%2/%3/%4").arg(kod).arg(nr).arg(m, 2, 10, QLatin1Char('0')).arg(rok),
                                    kod, data, dataKsiegowania, QString::fromUtf8(los.wybierz(kKontrahenci)),
                                    kw(netto), kw(brutto), QString::fromUtf8(r.opis)});
                const int linie = int(los.zakres(1, 3));
                for (int lp = 1; lp <= linie; ++lp) {
                    // Splits the net amount evenly and rounds each line by itself, so the lines
                    // can differ from the total by a grosz: 10000 in three parts gives 3 * 3333 =
                    // 9999.
                    const int64_t kwota = procent(netto, 1.0 / linie);
                    if (ksiegi == Ryczalt) {
                        // Purchases, bank statements and other kinds keep their document row but
                        // get no line in this register.
                        if (kod != "FS" && kod != "RK") break;  // the register holds revenue only
                        static const int kStawki[] = {850, 1200, 1500};
                        ryczalt({id, lp, fb::Decimal(los.wybierz(kStawki), 2), kw(kwota)});
                    } else if (ksiegi == Ksiega) {
                        static const int kKolumny[] = {10, 13, 16};
                        ksiega({id, lp, kod == "FS" ? 7 : los.wybierz(kKolumny), kw(kwota)});
                    } else {
                        // Sales debit a customer account 201 and credit 700-1; everything else
                        // debits 402-1 and credits a supplier account 202. The contractor number
                        // is drawn per line and is not tied to the contractor named on the
                        // document.
                        dekrety({id, kod == "FS" ? "201-1-1-" + QString::number(los.zakres(1, 40)) : "402-1",
                                 kod == "FS" ? "700-1" : "202-1-1-" + QString::number(los.zakres(1, 40)), kw(kwota)});
                    }
                }
            }
        }
    }
}

namespace {

// The payment day of a payroll list: the given day, moved past days off.
QDate dzienWyplaty(QDate d) {
    // Holidays are loaded for the starting year alone. That is enough because the callers pass the
    // 5th or 10th, and moving past days off does not reach the next year. A 10th on a Saturday
    // becomes Monday the 12th if that is a working day.
    QList<Swieto> s = swietaPolskie(d.year());
    while (rodzajDnia(d, s) != QLatin1Char('R')) d = d.addDays(1);
    return d;
}

QDate ostatniDzienRoboczy(int rok, int m) {
    // The mirror image of dzienWyplaty(): it searches backwards from the month's end, so the
    // result stays within the month.
    QList<Swieto> s = swietaPolskie(rok);
    QDate d = koniecMiesiaca(rok, m);
    while (rodzajDnia(d, s) != QLatin1Char('R')) d = d.addDays(-1);
    return d;
}

}  // namespace

// Sets up pay components and staff, then writes up to two lists per month, one for employees and
// one for contractors. Each payment is a row in KP_LISTA_REALIZACJA, with its amounts as separate
// component rows that refer to it.
void GeneratorDemo::listyPlac(const PlanFirmy& f, Baza& b) {
    if (f.pracownicy == 0 && !f.zlecenia) return;
    auto& skl = b.tabela("KP_SKLADNIK", {"NAZWA", "PREFIX", "OPIS", "TYP"});
    // Component ids by schema ("PP" employment, "SS" civil-law contracts) and name.
    QHash<QString, int> id;
    // Stores the new component id under "prefix.name". The prefix is needed because names such as
    // KOSZTY_UZYSKANIA exist in both schemas. Amounts below are written by this key, and a
    // misspelt one would yield id 0 without an error.
    auto dodaj = [&](const char* prefiks, const char* nazwa, const char* opis, int typ = 0) {
        id.insert(QStringLiteral("%1.%2").arg(prefiks, nazwa), skl({nazwa, prefiks, QString::fromUtf8(opis), typ}));
    };
    dodaj("PP", "WYNAGRODZENIE_ZASADNICZE", "Wynagrodzenie zasadnicze");
    dodaj("PP", "PREMIA", "Premia regulaminowa");
    dodaj("PP", "BRUTTO", "Wynagrodzenie brutto");
    dodaj("PP", "ZUS_SUMA_SKLADEK", "Składki ZUS finansowane przez pracownika");
    dodaj("PP", "NFZ_SKLADKA_POBRANA", "Składka zdrowotna pobrana");
    dodaj("PP", "KOSZTY_UZYSKANIA", "Koszty uzyskania przychodu");
    dodaj("PP", "PDOF_ZALICZKA_DO_ZAPLATY", "Zaliczka na podatek dochodowy do zapłaty");
    dodaj("PP", "ZASILEK_SUMA", "Zasiłki razem");
    dodaj("PP", "DO_WYPLATY", "Kwota do wypłaty");
    if (f.zlecenia) {
        dodaj("SS", "WYNAGRODZENIE_UMOWY", "Wynagrodzenie z umowy zlecenia");
        dodaj("SS", "ZUS_SUMA_SKLADEK", "Składki ZUS zleceniobiorcy");
        dodaj("SS", "NFZ_SKLADKA_POBRANA", "Składka zdrowotna zleceniobiorcy");
        dodaj("SS", "KOSZTY_UZYSKANIA", "Koszty uzyskania przychodu (20%)");
        dodaj("SS", "PDOF_ZALICZKA_DO_ZAPLATY", "Zaliczka lub podatek zryczałtowany do zapłaty");
        dodaj("SS", "DO_WYPLATY", "Kwota do wypłaty");
        // Present only for some companies; the contractor loop tests the same flag before writing
        // it. Type 1 marks a component whose value goes to WARTOSC_B rather than WARTOSC_N.
        if (f.skladnikRyczaltu) dodaj("SS", "CZY_UMOWA_ZRYCZ", "Umowa opodatkowana ryczałtem", 1);
    }

    auto& pracownicy = b.tabela("KP_PRACOWNICY", {"NAZWISKO", "IMIE", "PESEL", "STANOWISKO"});
    static const char* const kStanowiska[] = {"Specjalista ds. sprzedaży", "Magazynier", "Księgowa",
                                              "Kierowca", "Handlowiec", "Pracownik biurowy"};
    static const std::pair<const char*, const char*> kOsoby[] = {
        {"Nowak", "Anna"},        {"Kaczmarek", "Robert"},  {"Wasilewska", "Ewelina"},
        {"Górecki", "Artur"},     {"Sobczak", "Natalia"},   {"Czarnecki", "Bartosz"},
        {"Kubiak", "Karolina"},   {"Laskowski", "Damian"},  {"Wilk", "Patrycja"},
        {"Baranowski", "Hubert"}, {"Urbańska", "Weronika"}, {"Szulc", "Łukasz"}};
    // Keyed by company without a period, so the staff and their salaries are settled once and stay
    // the same on all lists.
    Los losOsob = Los::dla({7, uint64_t(f.numer)});
    struct Osoba {
        int id;
        int64_t placa;  // monthly base salary in the previous year, grosze
    };
    QList<Osoba> etaty, zleceniobiorcy;
    // Each company starts at a different place in the twelve names and wraps around, so names
    // begin to repeat once more than twelve people are needed.
    const int przesuniecie = int(losOsob.zakres(0, 11));
    // Employees come first, followed by exactly three contractors if there are contracts. The
    // contractor loop indexes up to the third one and depends on this number.
    for (int i = 0; i < f.pracownicy + (f.zlecenia ? 3 : 0); ++i) {
        const auto& [nazwisko, imie] = kOsoby[(przesuniecie + i) % std::size(kOsoby)];
        const int idOsoby = pracownicy({QString::fromUtf8(nazwisko), QString::fromUtf8(imie),
                                        fb::Value(), i < f.pracownicy ? QString::fromUtf8(losOsob.wybierz(kStanowiska))
                                                                       : QStringLiteral("Zleceniobiorca")});
        (i < f.pracownicy ? etaty : zleceniobiorcy).append({idOsoby, losOsob.zakres(450000, 1400000)});
    }

    auto& listy = b.tabela("KP_LISTA_WYPLAT", {"NUMER", "NAZWA", "ROK", "MIESIAC", "DATA_WYPLATY", "ZLECENIE", "ZAMKNIETA"});
    auto& realizacje = b.tabela("KP_LISTA_REALIZACJA", {"ID_LISTY_WYPLATY", "ID_PRACOWNIKA", "WERSJA_SCHEMATU"});
    auto& rejestr = b.tabela("KP_REJESTR_SKLADNIK", {"ID_REALIZACJI", "ID_SKLADNIKA", "WARTOSC_N", "WARTOSC_B"});
    // The column keeps four decimals, so grosze are multiplied by 100 first: 12345 becomes 1234500
    // at scale 4, which is still 123.45.
    auto wartosc = [&](int real, const QString& skladnik, int64_t grosze) {
        rejestr({real, id.value(skladnik), fb::Decimal(grosze * 100, 4), fb::Value()});
    };

    for (int rok : {plan_.rokPoprzedni, plan_.rokBiezacy}) {
        for (int m = 1; m <= 12; ++m) {
            Los los = Los::dla({8, uint64_t(f.numer), uint64_t(rok), uint64_t(m)});
            // The first of the following month, taken through addMonths() so that December lists
            // are paid in January of the next year.
            const QDate nastepny = QDate(rok, m, 1).addMonths(1);
            const QString okres = nazwaMiesiaca(m) + QLatin1Char(' ') + QString::number(rok);
            // Limited company 0 pays on the month's last working day, the others on the 10th
            // of the next month.
            const QDate wyplata = f.profil == 0 ? ostatniDzienRoboczy(rok, m)
                                                : dzienWyplaty(QDate(nastepny.year(), nastepny.month(), 10));
            // Payday, not the end of the month, decides whether the list exists. A company paying
            // on the last working day can therefore have a list for a month that has not ended.
            // The list's year and month stay those of the work.
            if (f.pracownicy > 0 && wyplata <= dzis_) {
                const int lista = listy({QStringLiteral("LP/%1/%2").arg(m, 2, 10, QLatin1Char('0')).arg(rok),
                                         QStringLiteral("Lista płac za ") + okres, rok, m, wyplata, 0, 1});
                for (int e = 0; e < etaty.size(); ++e) {
                    // Company profile 0 alternates schema versions 1 and 2 between employees on
                    // the same list; other companies use 1 and contractors 3.
                    const int real = realizacje({lista, etaty[e].id, f.profil == 0 ? 1 + e % 2 : 1});
                    // Salaries rise by 300.00 zł in the current year and are then lifted to that
                    // year's minimum wage, before bonus or benefit is worked out.
                    int64_t zasadnicze = etaty[e].placa + (rok == plan_.rokBiezacy ? 30000 : 0);
                    zasadnicze = std::max(zasadnicze, placaMinimalna(rok));
                    int64_t premia = los.szansa(0.4) ? procent(zasadnicze, 0.05 + los.ulamek() * 0.1) : 0;
                    int64_t zasilek = 0;
                    // Produces a payment whose gross pay is zero. The benefit of 650000 carries no
                    // contributions, 58500 of health contribution and 48000 of tax, so 543500 is
                    // paid out. Code that assumes gross covers the deductions meets its exception
                    // here.
                    if (f.zasilekPonadSkladki && e == 0 && rok == plan_.rokPoprzedni && m == 2) {
                        zasilek = 650000;  // maternity benefit instead of pay
                        zasadnicze = premia = 0;
                    } else if (los.szansa(0.08)) {
                        // Sickness takes 80% of the benefit off the base pay, at most 120000. That
                        // is far below the minimum wage applied above, so the pay stays positive.
                        zasilek = los.zakres(30000, 150000);
                        zasadnicze -= procent(zasilek, 0.8);
                    }
                    const int64_t brutto = zasadnicze + premia;
                    const int64_t zus = procent(brutto, 0.1371);
                    // The benefit enters the health and tax bases but not the 13.71%
                    // contributions, which are taken from gross alone.
                    const int64_t zdrowotna = procent(brutto - zus + zasilek, 0.09);
                    const int64_t koszty = brutto > 0 ? 25000 : 0;
                    // Worked through for a gross of 600000: contributions 82260, health 46597, tax
                    // base 492740 rounded to 492700, tax 59124 - 30000 = 29124 rounded to 29100,
                    // payout 442043. Both clamps keep low pay from producing a negative base or
                    // tax.
                    const int64_t podstawa = doZlotych(std::max<int64_t>(0, brutto - zus - koszty + zasilek));
                    const int64_t podatek = std::max<int64_t>(0, doZlotych(procent(podstawa, 0.12) - 30000));
                    // Base pay, bonus and benefit are left out when zero, while the other
                    // components are written even as 0. A reader must treat a missing row as zero.
                    if (zasadnicze) wartosc(real, "PP.WYNAGRODZENIE_ZASADNICZE", zasadnicze);
                    if (premia) wartosc(real, "PP.PREMIA", premia);
                    wartosc(real, "PP.BRUTTO", brutto);
                    wartosc(real, "PP.ZUS_SUMA_SKLADEK", zus);
                    wartosc(real, "PP.NFZ_SKLADKA_POBRANA", zdrowotna);
                    wartosc(real, "PP.KOSZTY_UZYSKANIA", koszty);
                    wartosc(real, "PP.PDOF_ZALICZKA_DO_ZAPLATY", podatek);
                    if (zasilek) wartosc(real, "PP.ZASILEK_SUMA", zasilek);
                    wartosc(real, "PP.DO_WYPLATY", brutto + zasilek - zus - zdrowotna - podatek);
                }
            }
            // Contractors are paid around the 5th, so their list for a month can exist before that
            // of employees paid on the 10th.
            const QDate wyplataZlecen = dzienWyplaty(QDate(nastepny.year(), nastepny.month(), 5));
            if (f.zlecenia && wyplataZlecen <= dzis_) {
                const int lista = listy({QStringLiteral("UZ/%1/%2").arg(m, 2, 10, QLatin1Char('0')).arg(rok),
                                         QStringLiteral("Lista umów zleceń za ") + okres, rok, m, wyplataZlecen, 1, 1});
                // The first contractor has a small contract taxed with the flat lump-sum tax,
                // the second an ordinary one, the third either, by chance.
                const int ile = los.szansa(0.5) ? 3 : 2;
                for (int c = 0; c < ile; ++c) {
                    // The chance is drawn for the third contractor only; for the others the
                    // condition is settled before the draw.
                    const bool ryczalt = c == 0 || (c == 2 && los.szansa(0.5));
                    const int real = realizacje({lista, zleceniobiorcy[c].id, 3});
                    // Flat-taxed contracts stay between 80.00 and 200.00 zł, ordinary ones between
                    // 1500.00 and 4500.00 zł, so the two kinds can be told apart by amount too.
                    const int64_t kwota = ryczalt ? los.zakres(8000, 20000) : los.zakres(150000, 450000);
                    const int64_t zus = ryczalt ? 0 : procent(kwota, 0.1371);
                    const int64_t zdrowotna = ryczalt ? 0 : procent(kwota - zus, 0.09);
                    const int64_t koszty = ryczalt ? 0 : procent(kwota - zus, 0.2);
                    // With the flat tax the three deductions are zero and 12% falls on the whole
                    // amount: 10000 gives 1200 and a payout of 8800. An ordinary 200000 loses
                    // 27420, then 15532 for health; costs of 34516 leave a base of 138064, tax
                    // 16600 and a payout of 140448.
                    const int64_t podatek = doZlotych(procent(kwota - zus - koszty, 0.12));
                    wartosc(real, "SS.WYNAGRODZENIE_UMOWY", kwota);
                    wartosc(real, "SS.ZUS_SUMA_SKLADEK", zus);
                    wartosc(real, "SS.NFZ_SKLADKA_POBRANA", zdrowotna);
                    wartosc(real, "SS.KOSZTY_UZYSKANIA", koszty);
                    wartosc(real, "SS.PDOF_ZALICZKA_DO_ZAPLATY", podatek);
                    wartosc(real, "SS.DO_WYPLATY", kwota - zus - zdrowotna - podatek);
                    // The flag goes to WARTOSC_B and leaves the numeric value null, the reverse of
                    // wartosc(). It is written as 0 for ordinary contracts too. Companies without
                    // the component have no marker, and there the flat tax shows only in the zero
                    // deductions.
                    if (f.skladnikRyczaltu)
                        rejestr({real, id.value("SS.CZY_UMOWA_ZRYCZ"), fb::Value(), ryczalt ? 1 : 0});
                }
            }
        }
    }
}

}  // namespace demo
