// The demo data feeds the module's readers: their statements, run as the module runs them
// (with bound values), find what the demo promises for each kind of company.
//
// The installation is created once per test process for the day 2025-07-15 (the previous
// year 2024 is complete, June 2025 is over but not yet sent) with the default eight companies:
//   1 limited company, JPK-V7M, VAT-UE, CIT-2, payroll    5 limited company, VAT-7, VAT-27
//   2 sole trader, JPK-V7K, PIT-5                         6 limited company, VAT-7K
//   3 partnership of two, JPK-V7M, payroll                7 partnership of three, JPK-V7M
//   4 lump-sum sole trader: VAT-8, VAT-UE, VAT-9M, no master calendar     8 test company
#include "tests/wspolne/DemoTest.h"

#include "hostsim/schema/DaneDeklaracji.h"
#include "hostsim/demo/GeneratorDemo.h"
#include "hostsim/demo/PlanDemo.h"
#include "hostsim/schema/SchematHosta.h"

#include <QHash>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace demotest;

// Passed to the program as --today, and its year also goes to planDemo, so the databases and the
// in-memory plan describe the same day. The tests spell out dates such as '2024-06-30' and
// QDate(2025, 6, 30), so a change here means changing those too.
const QDate kDzis(2025, 7, 15);
// The default year of okres; the SQL literals below repeat it as 2024.
constexpr int kRok = 2024;

// The tests share one installation and its open connections, and take their expectations from a
// plan built in this process. They only read the databases, except the roster part of
// UdzialowcyLataIAdresy, which rolls its rows back so that the order of the tests does not matter.
class DaneDemo : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. The ASSERT returns from this function when the
    // program fails, so plan_ and glowna_ then stay null and the program's two outputs are in the
    // failure message.
    static void SetUpTestSuite() {
        dir_ = new QTemporaryDir;
        const WynikProgramu w = uruchomDemo({"create", dir_->filePath("demo"), "--today", kDzis.toString(Qt::ISODate)});
        ASSERT_EQ(w.kod, 0) << w.wyjscie.toStdString() << w.bledy.toStdString();
        // The plan is computed a second time here, not read from the installation. Its company
        // count of 8 has to match what the program creates by default, otherwise the expectations
        // and the data drift apart.
        plan_ = new demo::PlanDemo(demo::planDemo(8, kDzis.year()));
        // release() hands the connection over to the fixture, which deletes it in
        // TearDownTestSuite.
        glowna_ = otworz(dir_->filePath("demo/dane/BREVIK.FDB")).release();
    }
    // Connections are deleted before dir_, because the destructor of QTemporaryDir removes the
    // directory and the database files must be closed by then.
    static void TearDownTestSuite() {
        for (fb::Database* db : std::as_const(*firmy_)) delete db;
        // Drops the pointers just deleted. The hash itself stays allocated, since it is created
        // with the static members and not in SetUpTestSuite.
        firmy_->clear();
        delete glowna_;
        delete plan_;
        delete dir_;
    }
    static fb::Database& glowna() { return *glowna_; }
    // Opens a company's database on the first request and keeps it for later tests, so a test that
    // touches one company does not open all eight. The key is the company number, which also gives
    // the file name, not the id from AD_FIRMS.
    static fb::Database& bazaFirmy(int numer) {
        if (!firmy_->contains(numer))
            firmy_->insert(numer, otworz(dir_->filePath("demo/dane/" + schemat::nazwaPlikuBazyFirmy(numer))).release());
        return *firmy_->value(numer);
    }
    // Takes the company number and dereferences the result at once, so numer has to be a company
    // of the plan.
    static const demo::PlanFirmy& f(int numer) { return *plan_->firma(numer); }
    static const demo::PlanDemo& plan() { return *plan_; }

    // Shareholder ids of a company in a calendar year, in the order of the plan.
    static QList<int> udzialowcy(int numer, int rok) {
        // Shareholder rows belong to one calendar year, so the same person has a different id in
        // 2024 and in 2025, and the caller must ask for the year it will query. Callers index the
        // result in parallel with PlanFirmy::udzialowcy, which works because the ids ascend in
        // plan order.
        QList<int> wynik;
        for (const Wiersz& w : wiersze(glowna(),
                 "select u.id from q7_udzialowcy u join Q7_UDZIALY ud on ud.ID_UDZIALOWCA = u.ID "
                 "join Q7_ZRODLA_PRZYCHODOW zp on zp.id = ud.id_zrodla "
                 "join q7_lata_kalendarzowe lk on lk.id = u.lata_kalend_id "
                 "where zp.id_w_systemie = :F and lk.nr_roku = :R order by u.id",
                 {{"F", f(numer).id}, {"R", rok}}))
            wynik << int(w[0].toInt());
        return wynik;
    }

    // Holds the whole installation; its lifetime has to enclose that of the connections.
    static QTemporaryDir* dir_;
    static demo::PlanDemo* plan_;
    static fb::Database* glowna_;
    // Company number to open connection, filled by bazaFirmy.
    static QHash<int, fb::Database*>* firmy_;
};
QTemporaryDir* DaneDemo::dir_ = nullptr;
demo::PlanDemo* DaneDemo::plan_ = nullptr;
fb::Database* DaneDemo::glowna_ = nullptr;
// Allocated during static initialisation, so bazaFirmy and TearDownTestSuite can use it without a
// null check.
QHash<int, fb::Database*>* DaneDemo::firmy_ = new QHash<int, fb::Database*>;

// --- statements of the declaration and JPK readers ---------------------------------------

QString deklaracja(const QString& kolumny, const QString& rodzaj, const QString& kolejnosc,
                   const QString& wlasciciel = "IDF", const QString& dodatkowe = {}) {
    // Because of "First 1", kolejnosc decides which declaration counts when a month has several.
    // The text given as wlasciciel becomes the parameter name, so okres must be called with the
    // same one. An alternative in rodzaj needs its own parentheses, as AND binds tighter than OR,
    // and dodatkowe must begin with a space because it is appended directly.
    return "Select First 1 " + kolumny +
           " from q7_deklaracje d join Q7_DEFINICJE_DEKLARACJI df on df.id = d.id_definicji_deklaracji"
           " where d.id_wlasciciela = :" + wlasciciel +
           " and extract(year from d.data_deklaracji) = :Rok and extract(Month from d.data_deklaracji) = :Miesiac and " +
           rodzaj + dodatkowe + " " + kolejnosc;
}
// The outer parentheses keep the four names one condition among the ANDs of deklaracja. These
// constants are initialised from top to bottom, so kVat and kZUpo have to stay above the queries
// built from them.
const QString kVat = "(df.nazwa = 'JPK-V7K' OR df.nazwa = 'JPK-V7M' OR df.nazwa = 'VAT-7' OR df.nazwa = 'VAT-7K')";
// A receipt counts only when all four conditions hold: sent, reference number present, status 200
// and the UPO document stored. They sit in the WHERE clause, so they apply before "First 1" picks
// a row, and a declaration without a receipt cannot hide another one of the same month that has
// it.
const QString kZUpo =
    " and (not d.edekl_data_wyslania is null) and (not d.edekl_nr_referencyjny is null)"
    " and (d.edekl_status_id = 200) and (not edekl_dokument_upo is null)";
// The second sort key settles equal dates: the higher id wins, so a correction entered after the
// original is the one read. kCit below breaks ties the other way round.
const QString kKwotyVat = deklaracja("d.dane_deklaracji, df.nazwa", kVat, "Order By d.data_deklaracji desc, d.id desc");
const QString kVat8 = deklaracja("d.dane_deklaracji, df.nazwa", "(df.nazwa = 'VAT-8')", "Order By d.data_deklaracji desc, d.id desc");
// No id in the ordering, since rows that tie on the date return the same value.
const QString kDataVat = deklaracja("d.DATA_DEKLARACJI", kVat, "Order By d.data_deklaracji desc");
const QString kUpoVat = deklaracja("d.edekl_data_wyslania", kVat, "Order By d.data_deklaracji desc", "IDF", kZUpo);
// The owner here is a shareholder, hence the parameter IDW instead of IDF. The kind of form is
// recognised by category and not by name.
const QString kPit = deklaracja("d.podatek", "df.id_kategorii_deklaracji in (28, 29)", "Order By d.data_deklaracji desc", "IDW");
// Ties on the date go to the lowest id, so of two settlements of the same day the one entered
// first is read.
const QString kCit = deklaracja("d.podatek",
                                "(df.nazwa = 'CIT-2' or df.nazwa = 'Rozliczenie dochodu' or "
                                "df.nazwa = 'Rozliczenie podatku z dwiema stawkami')",
                                "Order By d.data_deklaracji desc, d.id");
const QString kVat9M = deklaracja("d.podatek", "df.id_kategorii_deklaracji = 35", "Order By d.data_deklaracji desc");
const QString kUpoVat9M = deklaracja("d.edekl_data_wyslania", "df.id_kategorii_deklaracji = 35", "Order By d.data_deklaracji desc", "IDF", kZUpo);
// Selects the literal 1 as an existence check: a row means the declaration was generated. Any
// matching row gives the same answer, so no ordering is passed.
const QString kVatUe = deklaracja("1 as WYGENEROWANY_VAT_UE", "df.nazwa = 'VAT-UE'", "");
const QString kUpoVatUe = deklaracja("d.edekl_data_wyslania", "df.nazwa = 'VAT-UE'", "Order by d.edekl_status_data desc", "IDF", kZUpo);
const QString kVat27 = deklaracja("1 as WYGENEROWANY_VAT_27", "df.nazwa = 'VAT-27'", "");
const QString kUpoVat27 = deklaracja("d.edekl_data_wyslania", "df.nazwa = 'VAT-27'", "Order by d.edekl_status_data desc", "IDF", kZUpo);

// The month of a file is the month in which its period ends (data_do). The trailing space matters,
// because kJpkWyslanie appends "Order by" directly.
const QString kJpkMiesiac = [] {
    return QString(" where jpk.id_firmy = :IDF and ((jpk.kategoria = 8) or (jpk.kategoria = 9) or (jpk.kategoria = 2))"
                   " and extract(year from jpk.data_do) = :Rok and extract(Month from jpk.data_do) = :Miesiac ");
}();
const QString kJpk = "Select First 1 1 as Wygenerowany_JPK from q7_jpk jpk" + kJpkMiesiac;
// This statement calls the table d, so the shared condition is rewritten from "jpk." to "d." on a
// copy, leaving kJpkMiesiac as it is for the constant below. The table name q7_jpk has no dot
// after it and is not part of the replaced text anyway.
const QString kJpkUpo = QString("Select First 1 d.data_ostat_zmiany_statusu from q7_jpk d") +
                        QString(kJpkMiesiac).replace("jpk.", "d.") +
                        " and (not d.data_wyslania is null) and (not d.numer_referencyjny is null)"
                        " and (d.KOD_OSTATNIEGO_STATUSU = 200) and (not d.UPO is null) Order by d.data_wyslania desc";
// Has no status condition, so it reports the latest sending even when that file was rejected or
// has no UPO. A file not sent yet gives a row with a NULL date, which differs from having no row.
const QString kJpkWyslanie = "Select First 1 jpk.data_wyslania from q7_jpk jpk" + kJpkMiesiac + "Order by jpk.data_wyslania desc";

Parametry okres(int idf, int miesiac, int rok = kRok, const QString& wlasciciel = "IDF") {
    // The owner's name has to match the one built into the statement: IDF for the queries about
    // companies, IDW for kPit. For example okres(id, 6) binds IDF = id, Rok = 2024 and Miesiac =
    // 6.
    return {{wlasciciel, idf}, {"Rok", rok}, {"Miesiac", miesiac}};
}

// A box of the first record as the module reads it: missing or empty is 0.
double skrzynka(const QByteArray& dane, const QString& pole) {
    const auto d = dane_deklaracji::czytaj(dane);
    // Unreadable form data must not look like a box holding zero, which is a legitimate reading,
    // so it throws and the running test fails.
    if (!d) throw std::runtime_error("form data not readable");
    const auto w = d->wartosc(0, pole);
    // wartosc returns a variant; an alternative other than a decimal is read as 0.0. This is how
    // the older form of company 7, which lacks P62, passes the loop over all companies.
    return std::holds_alternative<fb::Decimal>(w) ? std::get<fb::Decimal>(w).toDouble() : 0.0;
}

// Steps to the first of the next month and back one day, so month lengths and the turn of the year
// need no special case: koniec(2024, 2) is 2024-02-29 and koniec(2024, 12) goes through 2025-01-01
// to 2024-12-31.
QDate koniec(int rok, int m) { return QDate(rok, m, 1).addMonths(1).addDays(-1); }

TEST_F(DaneDemo, DeklaracjeVatZDanymiFormularzy) {
    // Count the company months with each outcome. The checks inside the loop would also pass on
    // forms holding only zeros; the counters compared after the loop rule that out.
    int zaplata = 0, zwrot = 0, przeniesienie = 0;
    for (const demo::PlanFirmy& firma : plan().firmy) {
        // Quarterly payers declare only in months 3, 6, 9 and 12.
        const bool kwartalna = firma.vat == demo::FormaVat::Vat7K || firma.vat == demo::FormaVat::JpkV7K;
        // The JPK forms and the VAT-7 forms keep the same amounts in different boxes, see the
        // choice of boxes below.
        const bool jpk = firma.vat == demo::FormaVat::JpkV7M || firma.vat == demo::FormaVat::JpkV7K;
        // The last branch also catches FormaVat::Brak. That name is not compared with anything,
        // because a company without VAT leaves the loop body at the continue.
        const QString nazwa = firma.vat == demo::FormaVat::Vat7 ? "VAT-7" : firma.vat == demo::FormaVat::Vat7K ? "VAT-7K"
                              : firma.vat == demo::FormaVat::JpkV7M ? "JPK-V7M" : "JPK-V7K";
        for (int m = 1; m <= 12; ++m) {
            SCOPED_TRACE(QString("firma %1, miesiąc %2").arg(firma.numer).arg(m).toStdString());
            const Wiersz w = pierwszy(glowna(), kKwotyVat, okres(firma.id, m));
            // For a quarterly payer month 4 gives 4 % 3 = 1 and no declaration, month 6 gives 0
            // and one declaration. A monthly payer has one in every month.
            const bool jest = firma.vat != demo::FormaVat::Brak && (!kwartalna || m % 3 == 0);
            // A found row has the two selected columns, form data and form name; no row comes back
            // as an empty Wiersz. It has to be an ASSERT, since w[0] and w[1] are read below.
            ASSERT_EQ(w.size(), jest ? 2 : 0);
            if (!jest) {
                EXPECT_TRUE(pierwszy(glowna(), kDataVat, okres(firma.id, m)).isEmpty());
                continue;
            }
            EXPECT_EQ(w[1].toString(), nazwa);
            const QByteArray dane = w[0].toBytes();
            // In order: amount due, refund, amount carried forward. P54 is the refund in a JPK
            // form but the amount due in a VAT-7 form, so reading with the wrong set would turn
            // one into the other without an error.
            const double a = skrzynka(dane, jpk ? "P51" : "P54"), b = skrzynka(dane, jpk ? "P54" : "P56"),
                         c = skrzynka(dane, jpk ? "P62" : "P57");
            EXPECT_GE(std::min({a, b, c}), 0.0);
            // Each comparison adds 0 or 1, so the sum is the number of boxes in use. At most one
            // may be, and a month with all three at zero is allowed.
            EXPECT_LE((a > 0) + (b > 0) + (c > 0), 1) << "do zapłaty, zwrot i przeniesienie naraz";
            zaplata += a > 0;
            zwrot += b > 0;
            przeniesienie += c > 0;
            // Declarations carry the last day of their period; for a quarterly payer that is the
            // end of the quarter's third month.
            EXPECT_EQ(pierwszy(glowna(), kDataVat, okres(firma.id, m)).value(0).toDate(), koniec(kRok, m));
        }
    }
    EXPECT_GT(zaplata, 20);
    EXPECT_GT(zwrot, 0);
    EXPECT_GT(przeniesienie, 0);

    // Company 1, June: an original and a correction with the same date; the correction counts.
    const Wiersz czerwiec = pierwszy(glowna(), kKwotyVat, okres(f(1).id, 6));
    // Fetches the correction by its flag, independently of the ordering under test. Without "d.id
    // desc" in kKwotyVat the original could come back instead, and the comparison of the form
    // bytes would show it.
    const Wiersz korekta = pierwszy(glowna(),
        "select d.dane_deklaracji from q7_deklaracje d where d.id_wlasciciela = :F and d.czy_korekta = 1 "
        "and d.data_deklaracji = '2024-06-30'", {{"F", f(1).id}});
    ASSERT_EQ(korekta.size(), 1);
    EXPECT_EQ(czerwiec.value(0).toBytes(), korekta[0].toBytes());
    // Two rows of definition 3 must share the date, otherwise the comparison above would say
    // nothing about the choice between them.
    EXPECT_EQ(fb::scalar(glowna(), "select count(*) from q7_deklaracje d where d.id_wlasciciela = :F and "
                                   "d.data_deklaracji = '2024-06-30' and d.id_definicji_deklaracji = 3",
                         {{"F", f(1).id}}).toInt(), 2);

    // Company 7, February: an older form without box P62.
    const auto luty = dane_deklaracji::czytaj(pierwszy(glowna(), kKwotyVat, okres(f(7).id, 2)).value(0).toBytes());
    // Stops here when the form is unreadable, since the optional is dereferenced next.
    ASSERT_TRUE(luty.has_value());
    // indeks gives -1 for a box the form does not have. P51 is still found, which shows that the
    // form itself is a proper one and only P62 is absent.
    EXPECT_EQ(luty->indeks("P62"), -1);
    EXPECT_GE(luty->indeks("P51"), 0);

    // VAT-8 of company 4: every month but February and July.
    for (int m = 1; m <= 12; ++m) {
        const Wiersz w = pierwszy(glowna(), kVat8, okres(f(4).id, m));
        // kVat8 selects two columns as well, hence 2 for a month with a declaration and 0 without
        // one.
        ASSERT_EQ(w.size(), (m == 2 || m == 7) ? 0 : 2) << m;
        if (!w.isEmpty()) {
            EXPECT_GT(skrzynka(w[0].toBytes(), "P23"), 0.0) << m;
        }
    }
}

TEST_F(DaneDemo, DatyOdbioruIInformacjePodsumowujace) {
    // Receipt dates of company 1 (JPK-V7M): none in March (UPO not fetched) and May (rejected).
    for (int m = 1; m <= 12; ++m) {
        const Wiersz w = pierwszy(glowna(), kUpoVat, okres(f(1).id, m));
        // Both months do have a declaration, as the previous test checks; only the conditions in
        // kZUpo filter them out.
        const bool zUpo = m != demo::kMiesiacBezUpo && m != demo::kMiesiacOdrzucona;
        ASSERT_EQ(w.size(), zUpo ? 1 : 0) << m;
        if (zUpo) {
            // The sending date lies in the month after the declared one. m % 12 + 1 covers the
            // turn of the year: 6 gives 7, and 12 gives 0 + 1 = 1 for January.
            EXPECT_EQ(w[0].toDate().month(), m % 12 + 1) << "wysłana w następnym miesiącu, " << m;
        }
    }
    // Quarterly JPK-V7K of company 2.
    EXPECT_TRUE(pierwszy(glowna(), kUpoVat, okres(f(2).id, 3)).isEmpty());
    // The June quarter has a receipt and the March one does not. May is empty for another reason:
    // a quarterly payer has no declaration dated in that month.
    EXPECT_FALSE(pierwszy(glowna(), kUpoVat, okres(f(2).id, 6)).isEmpty());
    EXPECT_TRUE(pierwszy(glowna(), kUpoVat, okres(f(2).id, 5)).isEmpty());
    // June 2025 is over but its declaration is not sent yet on 15 July.
    EXPECT_EQ(pierwszy(glowna(), kDataVat, okres(f(1).id, 6, 2025)).value(0).toDate(), QDate(2025, 6, 30));
    // The declaration was found one line earlier, so the empty result comes from the receipt
    // conditions.
    EXPECT_TRUE(pierwszy(glowna(), kUpoVat, okres(f(1).id, 6, 2025)).isEmpty());
    // July is still running on the demo's day, so not even an unsent declaration exists.
    EXPECT_TRUE(pierwszy(glowna(), kDataVat, okres(f(1).id, 7, 2025)).isEmpty());

    // VAT-UE of company 1 in odd months.
    EXPECT_EQ(pierwszy(glowna(), kVatUe, okres(f(1).id, 1)).value(0).toInt(), 1);
    EXPECT_TRUE(pierwszy(glowna(), kVatUe, okres(f(1).id, 2)).isEmpty());
    EXPECT_FALSE(pierwszy(glowna(), kUpoVatUe, okres(f(1).id, 1)).isEmpty());
    // March and May lack a receipt here as well, the same two months as for JPK-V7M above, while
    // January and July have one.
    EXPECT_TRUE(pierwszy(glowna(), kUpoVatUe, okres(f(1).id, 3)).isEmpty());
    EXPECT_TRUE(pierwszy(glowna(), kUpoVatUe, okres(f(1).id, 5)).isEmpty());
    EXPECT_FALSE(pierwszy(glowna(), kUpoVatUe, okres(f(1).id, 7)).isEmpty());
    // VAT-27 of company 5.
    EXPECT_EQ(pierwszy(glowna(), kVat27, okres(f(5).id, 1)).value(0).toInt(), 1);
    EXPECT_TRUE(pierwszy(glowna(), kVat27, okres(f(5).id, 2)).isEmpty());
    EXPECT_FALSE(pierwszy(glowna(), kUpoVat27, okres(f(5).id, 1)).isEmpty());
    // VAT-9M (category 35) of company 4 in the quarters' last months.
    EXPECT_TRUE(pierwszy(glowna(), kVat9M, okres(f(4).id, 1)).isEmpty());
    // March has a tax amount but no receipt, June has both, so the two statements are shown to
    // answer separately.
    EXPECT_GT(pierwszy(glowna(), kVat9M, okres(f(4).id, 3)).value(0).toDouble(), 0.0);
    EXPECT_TRUE(pierwszy(glowna(), kUpoVat9M, okres(f(4).id, 3)).isEmpty());
    EXPECT_GT(pierwszy(glowna(), kVat9M, okres(f(4).id, 6)).value(0).toDouble(), 0.0);
    EXPECT_FALSE(pierwszy(glowna(), kUpoVat9M, okres(f(4).id, 6)).isEmpty());
}

TEST_F(DaneDemo, PodatkiDochodoweUdzialowcowIFirm) {
    // PIT advances (categories 28 and 29) of every shareholder, every month.
    for (const demo::PlanFirmy& firma : plan().firmy) {
        const QList<int> ids = udzialowcy(firma.numer, kRok);
        // The checks below would pass on an empty list, so the number of shareholders is first
        // compared with the plan.
        ASSERT_EQ(ids.size(), firma.udzialowcy.size()) << firma.numer;
        for (int id : ids) {
            // A single advance may be zero, so months are only required not to be negative and the
            // yearly sum has to be positive.
            double rok = 0;
            for (int m = 1; m <= 12; ++m) {
                // The binding name IDW replaces the default IDF, and the id is the shareholder's
                // own one from 2024.
                const Wiersz w = pierwszy(glowna(), kPit, okres(id, m, kRok, "IDW"));
                ASSERT_EQ(w.size(), 1) << firma.numer << "/" << id << "/" << m;
                EXPECT_GE(w[0].toDouble(), 0.0);
                rok += w[0].toDouble();
            }
            EXPECT_GT(rok, 0.0) << id;
        }
        // A company's own id owns no PIT declaration.
        EXPECT_TRUE(pierwszy(glowna(), kPit, okres(firma.id, 5, kRok, "IDW")).isEmpty());
    }
    // CIT of the limited companies, every month.
    for (int numer : {1, 5, 6})
        for (int m = 1; m <= 12; ++m) EXPECT_GT(pierwszy(glowna(), kCit, okres(f(numer).id, m)).value(0).toDouble(), 0.0) << numer << "/" << m;
    // Company 1, September: two settlements of the same day, the first entered counts.
    const double pierwszaWrzesnia = fb::scalar(glowna(),
        "select d.podatek from q7_deklaracje d where d.id = (select min(d2.id) from q7_deklaracje d2 "
        "where d2.id_wlasciciela = :F and d2.data_deklaracji = '2024-09-30' and d2.id_definicji_deklaracji = 14)",
        {{"F", f(1).id}}).toDouble();
    // kCit sorts by ascending id within a date, so it must return the row with the lowest id, the
    // opposite of the VAT reader. Exact comparison of doubles is fine here because both values are
    // converted from the same column of the same row.
    EXPECT_EQ(pierwszy(glowna(), kCit, okres(f(1).id, 9)).value(0).toDouble(), pierwszaWrzesnia);
    // Confirms that there really were two settlements to choose from.
    EXPECT_EQ(fb::scalar(glowna(), "select count(*) from q7_deklaracje d where d.id_wlasciciela = :F and "
                                   "d.data_deklaracji = '2024-09-30' and d.id_definicji_deklaracji = 14",
                         {{"F", f(1).id}}).toInt(), 2);
    // December: the yearly CIT-8 of the same date is not a monthly settlement.
    EXPECT_EQ(fb::scalar(glowna(), "select count(*) from q7_deklaracje d where d.id_wlasciciela = :F and "
                                   "d.data_deklaracji = '2024-12-31' and d.id_definicji_deklaracji = 18",
                         {{"F", f(1).id}}).toInt(), 1);
    // CIT-8 is stored under definition 18 and shares the date with the December settlement under
    // definition 14. kCit selects by name and CIT-8 is not among its names, so the amount must be
    // that of definition 14.
    EXPECT_EQ(pierwszy(glowna(), kCit, okres(f(1).id, 12)).value(0).toDouble(),
              fb::scalar(glowna(), "select d.podatek from q7_deklaracje d where d.id_wlasciciela = :F and "
                                   "d.data_deklaracji = '2024-12-31' and d.id_definicji_deklaracji = 14",
                         {{"F", f(1).id}}).toDouble());

    // The company and shareholder name reader.
    const QString nazwa = "Select f.FullName, (Select coalesce(u.nazwisko, '') || ' ' || coalesce(u.imie_pierwsze, '') "
                          "from q7_udzialowcy u where u.id = :idu) as Udzialowiec from AD_FIRMS f Where f.id = :idf ";
    // There is no shareholder 0, so the subquery yields NULL while the company row itself remains:
    // still two columns, the second one empty.
    const Wiersz bez = pierwszy(glowna(), nazwa, {{"idu", 0}, {"idf", f(1).id}});
    ASSERT_EQ(bez.size(), 2);
    // The joined text ends in a single space because the shareholder part is empty.
    EXPECT_EQ(bez[0].toString() + " " + bez[1].toString(), f(1).pelna + " ");
    // Index 1 is the second partner in both the id list and the plan. The reader puts the surname
    // before the first name.
    const Wiersz z = pierwszy(glowna(), nazwa, {{"idu", udzialowcy(3, kRok)[1]}, {"idf", f(3).id}});
    EXPECT_EQ(z.value(1).toString(), f(3).udzialowcy[1].nazwisko + " " + f(3).udzialowcy[1].imie);
}

TEST_F(DaneDemo, PlikiJpk) {
    // Company 1 (JPK_V7M files): one a month; no UPO in April; August rejected, then corrected.
    for (int m = 1; m <= 12; ++m) {
        SCOPED_TRACE(m);
        EXPECT_EQ(pierwszy(glowna(), kJpk, okres(f(1).id, m)).value(0).toInt(), 1);
        const Wiersz upo = pierwszy(glowna(), kJpkUpo, okres(f(1).id, m));
        // August keeps its receipt, since the conditions of kJpkUpo skip the rejected file and
        // find the corrected one.
        EXPECT_EQ(upo.size(), m == demo::kMiesiacJpkBezUpo ? 0 : 1);
        const Wiersz wyslanie = pierwszy(glowna(), kJpkWyslanie, okres(f(1).id, m));
        // There is a sending date in April too, although that month has no UPO: the two statements
        // look at different conditions.
        ASSERT_EQ(wyslanie.size(), 1);
        EXPECT_FALSE(wyslanie[0].isNull());
        if (!upo.isEmpty()) {
            // kJpkUpo returns the time of the last status change, not the time of sending, so it
            // cannot be earlier than the sending.
            EXPECT_GE(upo[0].toDateTime(), wyslanie[0].toDateTime());
        }
    }
    const QDateTime ostatnieSierpnia = fb::scalar(glowna(),
        "select max(data_wyslania) from q7_jpk where id_firmy = :F and data_do = '2024-08-31'", {{"F", f(1).id}}).toDateTime();
    // Of the two August files the one sent last has to be reported, which depends on the
    // descending order in kJpkWyslanie.
    EXPECT_EQ(pierwszy(glowna(), kJpkWyslanie, okres(f(1).id, 8)).value(0).toDateTime(), ostatnieSierpnia);
    EXPECT_EQ(fb::scalar(glowna(), "select count(*) from q7_jpk where id_firmy = :F and data_do = '2024-08-31'",
                         {{"F", f(1).id}}).toInt(), 2);

    // Categories 9 (JPK_V7K, company 2) and 2 (JPK_VAT, company 5).
    EXPECT_EQ(pierwszy(glowna(), kJpk, okres(f(2).id, 1)).value(0).toInt(), 1);
    // kJpk accepts categories 8, 9 and 2 alike, so a caller cannot tell from its result which kind
    // of file was found.
    EXPECT_EQ(pierwszy(glowna(), kJpk, okres(f(5).id, 1)).value(0).toInt(), 1);
    // Company 4 has only invoice files (category 3): no JPK of the kinds read.
    EXPECT_GT(fb::scalar(glowna(), "select count(*) from q7_jpk where id_firmy = :F and kategoria = 3", {{"F", f(4).id}}).toInt(), 0);
    // The count above proves that company 4 does have files, so the empty results here come from
    // the category condition.
    for (int m = 1; m <= 12; ++m) EXPECT_TRUE(pierwszy(glowna(), kJpk, okres(f(4).id, m)).isEmpty()) << m;
    // June 2025: generated, not sent yet; the date sent reads empty.
    EXPECT_EQ(pierwszy(glowna(), kJpk, okres(f(1).id, 6, 2025)).value(0).toInt(), 1);
    const Wiersz czerwiec = pierwszy(glowna(), kJpkWyslanie, okres(f(1).id, 6, 2025));
    // A row with a NULL date stands for a file that is generated but not sent. The size is
    // asserted first so that this is not confused with having no file.
    ASSERT_EQ(czerwiec.size(), 1);
    EXPECT_TRUE(czerwiec[0].isNull());
    EXPECT_TRUE(pierwszy(glowna(), kJpkUpo, okres(f(1).id, 6, 2025)).isEmpty());
}

TEST_F(DaneDemo, SkladkiZusZDra) {
    // The checks below use column positions: 0 kind of social insurance cover, 1 social sum, 2
    // total to pay, 3 contribution holiday, 4 health, 5 FP, 6 yearly health settlement. Position 6
    // is the amount due minus the refund with NULL taken as 0, so it is positive when money is
    // owed and negative when it comes back.
    const QString dra =
        "select dra.SPOLECZNA_PODLEGANIE, dra.spoleczna_skladka_suma  as spoleczna,dra.suma_zus_przelew as SUMA_ZUS_DO_ZAPLATY, "
        "dra.wakacje_skladkowe as CZY_WAKACJE_SKLADKOWE, dra.zdrowotna_skladka,dra.spoleczna_skladka_fp, "
        "Coalesce(dra.DRA_ROCZNA_ZDR_LACZNA_DO_ZAPL, 0) - Coalesce(dra.DRA_ROCZNA_ZDR_LACZNA_DO_ZWR, 0) As ZUS_WYROWNANIE "
        "from Q7_SKLADKI_ZUS_DRA dra join q7_lata_kalendarzowe lk on lk.id = dra.ID_ROKU "
        "where dra.ID_FIRMY = :IDFIRMY and dra.ID_UDZIALOWCA = :IDUDZIALOWCA and lk.NR_ROKU = :ROK and dra.MIESIAC = :MIESIAC ";
    // Takes the company number and looks up its id, but expects the shareholder as an id of the
    // same year as rok, or 0 for the company's own DRA.
    auto czytaj = [&](int numer, int udzialowiec, int rok, int m) {
        return pierwszy(glowna(), dra, {{"IDFIRMY", f(numer).id}, {"IDUDZIALOWCA", udzialowiec}, {"ROK", rok}, {"MIESIAC", m}});
    };
    // A limited company's own DRA (shareholder 0) and every shareholder's, every month.
    for (const demo::PlanFirmy& firma : plan().firmy) {
        // Type 0 is a limited company, whose contributions are kept under shareholder 0; in the
        // other companies each shareholder has his own rows.
        const QList<int> ids = firma.typ == 0 ? QList<int>{0} : udzialowcy(firma.numer, kRok);
        for (int id : ids)
            for (int m = 1; m <= 12; ++m) {
                const Wiersz w = czytaj(firma.numer, id, kRok, m);
                // Seven columns mean that a row was found.
                ASSERT_EQ(w.size(), 7) << firma.numer << "/" << id << "/" << m;
                EXPECT_GT(w[2].toDouble(), 0.0);
                EXPECT_GT(w[4].toDouble(), 0.0) << "zdrowotna";
                const bool wakacje = w[3].toInt() == 1;
                // Works in both directions: a holiday month has no social contributions, and a
                // month without them must be flagged as a holiday. The health contribution checked
                // above stays due even then.
                EXPECT_EQ(wakacje, w[1].toDouble() == 0.0) << "wakacje składkowe zwalniają ze społecznych";
                // The settlement month is left out here because its balance may have either sign;
                // it is checked by company below.
                if (m != demo::kMiesiacRozliczeniaZdrowotnej) {
                    EXPECT_EQ(w[6].toDouble(), 0.0);
                }
            }
    }
    const int sole = udzialowcy(2, kRok)[0];
    // Preferential contributions in 2024, ended in 2025.
    EXPECT_EQ(czytaj(2, sole, kRok, 1).value(0).toInt(), 2);
    // The 2025 row hangs on the 2025 shareholder id, so the id in sole would find nothing for that
    // year.
    EXPECT_EQ(czytaj(2, udzialowcy(2, 2025)[0], 2025, 1).value(0).toInt(), 0);
    // The yearly health settlement in April: due, and for one partner a refund above it.
    EXPECT_GT(czytaj(2, sole, kRok, 4).value(6).toDouble(), 0.0);
    // The refund exceeds the amount due, so the difference turns negative.
    EXPECT_LT(czytaj(3, udzialowcy(3, kRok)[0], kRok, 4).value(6).toDouble(), 0.0);
    // The contribution holiday in the shareholder's month.
    EXPECT_EQ(czytaj(2, sole, kRok, f(2).udzialowcy[0].miesiacWakacji).value(3).toInt(), 1);
    // A shareholder's DRA is not the company's, and July 2025 is not over yet.
    EXPECT_TRUE(czytaj(2, 0, kRok, 1).isEmpty());
    // Company 1 is a limited company, so its DRA is read with shareholder 0. June 2025 is the last
    // month to have one.
    EXPECT_FALSE(czytaj(1, 0, 2025, 6).isEmpty());
    EXPECT_TRUE(czytaj(1, 0, 2025, 7).isEmpty());
}

// --- payroll readers (company databases) -------------------------------------------------

QString lista(fb::Database& db, const QString& sql) {
    // LIST joins the ids into one comma-separated text, which the callers paste into "IN (...)".
    // Without a matching component it is empty and "IN ()" would be a syntax error, so -1 is put
    // there to keep the statement valid and match no component.
    const QString l = fb::scalar(db, sql).toString();
    return l.isEmpty() ? QStringLiteral("-1") : l;
}

Parametry okno(int rok, int m) {
    // Both ends are inclusive in the statements, so the window runs to the last millisecond of the
    // month: okno(2024, 2) covers 2024-02-01 00:00:00 to 2024-02-29 23:59:59.999.
    return {{"Data_od", QDateTime(QDate(rok, m, 1), QTime(0, 0))},
            {"Data_do", QDateTime(koniec(rok, m), QTime(23, 59, 59, 999))}};
}

double suma(fb::Database& db, const QString& sql, const Parametry& p) {
    // Adds up the first column over all rows. The PIT statements group by payroll schema version
    // and return one row per version, so reading only the first row would lose part of the tax.
    double s = 0;
    for (const Wiersz& w : wiersze(db, sql, p)) s += w.value(0).toDouble();
    return s;
}

// Monthly payroll sums: zus1 is the contributions alone, zus2 the contributions less benefits,
// pit4 and pit8 the tax advances split by the flat-tax flag, and podatekRazem the same advances
// without the split, as a control total.
struct Place {
    double zus1 = 0, zus2 = 0, pit4 = 0, pit8 = 0, podatekRazem = 0;
};

Place place(fb::Database& db, int rok, int m) {
    // Months are chosen by the payment date of the list and not by the month the pay is for. The
    // component ids are looked up by name in each company's database, since they can differ
    // between databases and payroll schemas.
    Place p;
    const QString zus = lista(db, "Select LIST(s.id) AS ID_SKLADNIKOW from KP_SKLADNIK s where s.nazwa in ( 'ZUS_SUMA_SKLADEK', 'NFZ_SKLADKA_POBRANA')");
    // Ends inside an open "IN (". The ids or a nested select follow, and warunek begins with the
    // closing parenthesis, so the three pieces only make a statement when joined in that order.
    const QString sumaZus = "select SUM(rs.wartosc_N) AS ZUS_PRACOWNIKOW from kp_lista_wyplat lw join kp_lista_realizacja lr on "
                            "lr.id_listy_wyplaty = lw.id join KP_REJESTR_SKLADNIK rs on rs.id_realizacji = lr.id  and rs.id_skladnika IN (";
    const QString warunek = ") where   lw.data_wyplaty >= :Data_od and lw.data_wyplaty <= :Data_do ";
    p.zus1 = suma(db, sumaZus + zus + warunek, okno(rok, m));
    // The same contributions as zus1, but with the components found by a nested select instead of
    // a list of ids, and with the ZASILEK_SUMA benefits subtracted. The result can be negative.
    p.zus2 = suma(db, sumaZus + "Select s.id from KP_SKLADNIK s where s.nazwa in ( 'ZUS_SUMA_SKLADEK', 'NFZ_SKLADKA_POBRANA')" + warunek, okno(rok, m)) -
             suma(db, "select SUM(rs2.wartosc_N) AS ZUS_ZASILKI from kp_lista_wyplat lw join kp_lista_realizacja lr on "
                      "lr.id_listy_wyplaty = lw.id join KP_REJESTR_SKLADNIK rs2 on rs2.id_realizacji = lr.id   and rs2.id_skladnika IN "
                      "(Select s.id from KP_SKLADNIK s where s.nazwa = 'ZASILEK_SUMA') where lw.data_wyplaty >= :Data_od and "
                      "lw.data_wyplaty <= :Data_do ", okno(rok, m));
    const QString podatek = lista(db, "select LIST(s.id) AS Skladnik from KP_SKLADNIK s where s.nazwa = 'PDOF_ZALICZKA_DO_ZAPLATY' ");
    // Some companies lack this component. lista then returns -1, the flag lookup in pit finds
    // nothing, coalesce makes it 0, and all of the tax lands in pit4 while pit8 stays 0.
    const QString flaga = lista(db, "select LIST(s.id) AS Skladnik from KP_SKLADNIK s where s.nazwa = 'CZY_UMOWA_ZRYCZ' and s.prefix = 'SS' ");
    // Sums the advances of the payroll entries whose flag equals wartoscFlagi; an entry without
    // the flag counts as 0. Text passed as zlecenia must end with "and", because the flag
    // condition follows it directly.
    auto pit = [&](const QString& zlecenia, const char* wartoscFlagi) {
        return "select SUM(rs.wartosc_N) AS PODATEK, lr.wersja_schematu from kp_lista_wyplat lw join kp_lista_realizacja lr on "
               "lr.id_listy_wyplaty = lw.id join KP_REJESTR_SKLADNIK rs on rs.id_realizacji = lr.id and rs.id_skladnika IN (" +
               podatek + ") where " + zlecenia +
               "   coalesce((Select rs1.wartosc_b from KP_REJESTR_SKLADNIK rs1 where rs1.id_realizacji = lr.id and "
               "rs1.id_skladnika IN (" + flaga + ")),0) = " + wartoscFlagi +
               "   and lw.data_wyplaty >= :Data_od and lw.data_wyplaty <= :Data_do group by lr.wersja_schematu ";
    };
    p.pit4 = suma(db, pit("", "0"), okno(rok, m));
    // Besides the flag, PIT-8R asks for a list marked as zlecenie.
    p.pit8 = suma(db, pit("  lw.zlecenie = 1 and ", "1"), okno(rok, m));
    // Reuses the contribution statement with the tax component, so this total depends neither on
    // the flag nor on the kind of list.
    p.podatekRazem = suma(db, sumaZus + podatek + warunek, okno(rok, m));
    return p;
}

TEST_F(DaneDemo, PlaceSkladkiPracownikowIPodatkiPit4RPit8R) {
    for (const demo::PlanFirmy& firma : plan().firmy) {
        fb::Database& db = bazaFirmy(firma.numer);
        if (firma.pracownicy == 0) {
            // The payroll tables exist in these databases too, but hold no lists.
            EXPECT_EQ(fb::scalar(db, "select count(*) from KP_LISTA_WYPLAT").toInt(), 0) << firma.numer;
            continue;
        }
        // Component names stand for several ids (one per payroll schema) where contracts exist.
        const QString zus = fb::scalar(db, "Select LIST(s.id) from KP_SKLADNIK s where s.nazwa = 'ZUS_SUMA_SKLADEK'").toString();
        // Counts the ids in the comma-separated text: "12,57" gives 2, one for each payroll
        // schema.
        EXPECT_EQ(zus.split(',').size(), firma.zlecenia ? 2 : 1) << firma.numer;
        // Starts at February. The sums go by payment date, and a company such as 3 pays in the
        // month after the one the list is for.
        for (int m = 2; m <= 12; ++m) {
            SCOPED_TRACE(QString("firma %1, miesiąc %2").arg(firma.numer).arg(m).toStdString());
            const Place p = place(db, kRok, m);
            EXPECT_GT(p.zus1, 0.0);
            EXPECT_GT(p.pit4, 0.0);
            // The flat-tax flag splits the tax advances between PIT-4R and PIT-8R.
            EXPECT_NEAR(p.pit4 + p.pit8, p.podatekRazem, 0.005);
            // PIT-8R needs both the contracts and the flat-tax component; with contracts alone the
            // flag reads 0 and their tax stays in pit4.
            if (firma.zlecenia && firma.skladnikRyczaltu) {
                EXPECT_GT(p.pit8, 0.0);
            } else {
                EXPECT_EQ(p.pit8, 0.0);
            }
        }
    }
    // Company 3: the February list (paid in March) carries a benefit above the contributions.
    const Place marzec = place(bazaFirmy(3), kRok, 3);
    // zus1 and zus2 differ only by the benefits. With contributions of 900 and a benefit of 1200,
    // zus1 would be 900 and zus2 -300.
    EXPECT_LT(marzec.zus2, 0.0);
    EXPECT_GT(marzec.zus1, 0.0);
    // Company 1 pays on the month's last working day, with two schema versions on one list.
    EXPECT_EQ(wiersze(bazaFirmy(1), "select distinct lr.wersja_schematu from kp_lista_wyplat lw join kp_lista_realizacja lr "
                                "on lr.id_listy_wyplaty = lw.id where lw.zlecenie = 0 and lw.data_wyplaty = '2024-05-31'").size(), 2);
    // A month without payroll: the sums are empty.
    const Place pusty = place(bazaFirmy(2), 2023, 5);
    // With no lists in the window the sums have no rows to add and must read as 0, not fail.
    EXPECT_EQ(pusty.zus1 + pusty.pit4 + pusty.pit8, 0.0);
}

TEST_F(DaneDemo, StatystykiDokumentowIRodzajKsiag) {
    // Counts the documents of a month by the given date column. With a table name it counts the
    // entries of that table instead, so a document with several entries is counted once for each.
    auto dokumenty = [](fb::Database& db, const QString& kolumna, const QString& tabela, int rok, int m) {
        const QString od = QDate(rok, m, 1).toString("yyyy-MM-dd"), doDnia = koniec(rok, m).toString("yyyy-MM-dd");
        // The first column name has no prefix because both statements already end in "ad."; the
        // second one adds it here.
        const QString warunek = kolumna + ">= '" + od + "' and " + "ad." + kolumna + "<= '" + doDnia + "' ";
        if (tabela.isEmpty())
            return int(fb::scalar(db, "Select   count(ad.id) as ILOSC from Q7_ACCOUNT_DOCUMENTS ad where ad." + warunek).toInt());
        return int(fb::scalar(db, "Select count(dk.id) as ILOSC from " + tabela +
                                      " dk Join Q7_ACCOUNT_DOCUMENTS ad ON ad.id = dk.account_doc_id where ad." + warunek).toInt());
    };
    auto typ = [](fb::Database& db, int rok) {
        // A year missing from the table gives NULL, reported as -1 so that it stays apart from
        // type 0.
        const fb::Value v = fb::scalar(db, " Select First 1 lo.typ from FI_LATA_OBRACHUNKOWE lo where lo.numer = " +
                                               QString::number(rok) + " Order by lo.numer desc ");
        return v.isNull() ? -1 : int(v.toInt());
    };
    // Indexed by the type of books that typ returns, 0 to 2, so the order of the names must not
    // change.
    const char* const tabele[] = {"KR_DOKUMENTY_RYCZALT", "KR_DOKUMENTY_KSIEGA", "FI_DEKRETY"};
    for (const demo::PlanFirmy& firma : plan().firmy) {
        fb::Database& db = bazaFirmy(firma.numer);
        for (int rok : {kRok, 2025}) {
            SCOPED_TRACE(QString("firma %1, rok %2").arg(firma.numer).arg(rok).toStdString());
            const int t = typ(db, rok);
            // A company whose plan leaves the previous year out of the table is expected to give
            // -1 for 2024; otherwise the plan has a type of books for each of the two years.
            const int oczekiwany = !firma.rokPoprzedniWTabeliLat && rok == kRok ? -1
                                   : rok == kRok ? firma.ksiegiPoprzedni : firma.ksiegiBiezacy;
            EXPECT_EQ(t, oczekiwany);
            // Checked even when the year has no row in the table, since the documents do not
            // depend on it.
            EXPECT_GT(dokumenty(db, "document_date", {}, rok, 5), 0);
            EXPECT_GT(dokumenty(db, "account_date", {}, rok, 5), 0);
            // Guards the array index, as t may be -1.
            if (t >= 0) {
                EXPECT_GT(dokumenty(db, "document_date", tabele[t], rok, 5), 0);
                EXPECT_GT(dokumenty(db, "account_date", tabele[t], rok, 5), 0);
            }
        }
    }
    // Company 7 changed its books: tax book in 2024, full accounting in 2025.
    EXPECT_EQ(dokumenty(bazaFirmy(7), "document_date", "FI_DEKRETY", kRok, 5), 0);
    EXPECT_GT(dokumenty(bazaFirmy(7), "document_date", "FI_DEKRETY", 2025, 5), 0);
    // Some documents are posted in the month after their date, so the two counts differ.
    int rozne = 0;
    // Compares the two counts month by month. Documents moving in and out of a month can cancel
    // each other, so the last check looks for such documents directly.
    for (int m = 1; m <= 12; ++m)
        rozne += dokumenty(bazaFirmy(1), "document_date", {}, kRok, m) != dokumenty(bazaFirmy(1), "account_date", {}, kRok, m);
    EXPECT_GT(rozne, 0);
    EXPECT_GT(fb::scalar(bazaFirmy(1), "select count(*) from Q7_ACCOUNT_DOCUMENTS where extract(month from account_date) <> "
                                   "extract(month from document_date)").toInt(), 0);
}

// --- calendars ----------------------------------------------------------------------------

QDate pominWeekend(const QDate& d) {
    // Saturday moves two days and Sunday one, both to Monday: 2025-04-19 becomes 2025-04-21. A
    // Monday that is itself a holiday is left to the callers.
    return d.dayOfWeek() == Qt::Saturday ? d.addDays(2) : d.dayOfWeek() == Qt::Sunday ? d.addDays(1) : d;
}

TEST_F(DaneDemo, KalendarzGlownyIDniSwiateczne) {
    // The first row is the first day from :data on that is not free, taken from the calendar
    // covering :data. ID_PARENT is null keeps derived calendars out; a shift calendar with work on
    // every day would otherwise offer a holiday as a working day.
    const QString kalendarz =
        "Select distinct   kd.DZIEN,   kdz.RODZAJ,   kdz.RODZAJ_DNIA_WOLNEGO from KP_KALENDARZ k join KP_KALENDARZ_DNI kd "
        "on kd.ID_KALENDARZA = k.id   and kd.DZIEN >= :data join KP_KALENDARZ_DZIEN kdz on kdz.id = kd.ID_DNIA where "
        ":data between k.POCZATEK and k.KONIEC   and k.ID_PARENT is null   and kdz.RODZAJ_DNIA_WOLNEGO not in ('Ś','S','N') "
        "order by kd.dzien";
    // Used by companies without a master calendar, one day per query. It knows holidays only, so
    // weekends have to be skipped by the caller.
    const QString swieto = "Select DZIEN from KP_DNI_SWIATECZNE where DZIEN = :data";
    // Pairs of a due date and the first working day on or after it. The same result is expected
    // from the master calendar and from the holiday table.
    const std::pair<QDate, QDate> terminy[] = {
        {QDate(2024, 12, 24), QDate(2024, 12, 24)},  // no holiday yet in 2024
        {QDate(2025, 12, 24), QDate(2025, 12, 29)},  // Christmas Eve, Christmas, weekend
        {QDate(2025, 4, 19), QDate(2025, 4, 22)},    // Saturday, then Easter Monday
        {QDate(2025, 6, 19), QDate(2025, 6, 20)},    // Corpus Christi
        {QDate(2024, 11, 1), QDate(2024, 11, 4)},
        {QDate(2025, 1, 6), QDate(2025, 1, 7)},
        {QDate(2024, 5, 15), QDate(2024, 5, 15)},
    };
    for (const demo::PlanFirmy& firma : plan().firmy) {
        const int numer = int(fb::scalar(glowna(), "Select distinct  \"NUMBER\" from AD_FIRMS where ID = :ID", {{"ID", firma.id}}).toInt());
        // The number read from the main database picks the company database to open, so a mismatch
        // has to stop the test here.
        ASSERT_EQ(numer, firma.numer);
        fb::Database& db = bazaFirmy(numer);
        for (const auto& [baza, oczekiwany] : terminy) {
            SCOPED_TRACE(QString("firma %1, %2").arg(numer).arg(baza.toString(Qt::ISODate)).toStdString());
            // Both ways start from a day that is not on a weekend. Saturday 2025-04-19 becomes
            // Easter Monday, 21 April, and only the calendar or the holiday table moves it on to
            // the 22nd.
            QDate d = pominWeekend(baza);
            const Wiersz w = pierwszy(db, kalendarz, {{"data", d}});
            EXPECT_EQ(w.isEmpty(), !firma.kalendarzGlowny);
            if (!w.isEmpty()) {
                EXPECT_EQ(w[0].toDate(), oczekiwany);
                EXPECT_EQ(w[1].toInt(), 0) << "dzień pracujący";
            } else {
                // No master calendar: the holiday table, skipping weekends.
                while (!pierwszy(db, swieto, {{"data", d}}).isEmpty()) d = pominWeekend(d.addDays(1));
                // For 2025-12-24 the loop goes to the 25th, then the 26th, then to Saturday the
                // 27th, which pominWeekend turns into Monday the 29th, where it stops.
                EXPECT_EQ(d, oczekiwany);
            }
        }
        // The holiday table of every company covers three years.
        for (const auto& [rok, ile] : {std::pair{2024, 13}, std::pair{2025, 14}, std::pair{2026, 14}})
            EXPECT_EQ(fb::scalar(db, "select count(*) from KP_DNI_SWIATECZNE where extract(year from DZIEN) = :R", {{"R", rok}}).toInt(), ile);
        if (firma.kalendarzGlowny) {
            const Wiersz k = pierwszy(db, "select k.id, k.POCZATEK, k.KONIEC from KP_KALENDARZ k where k.ID_PARENT is null and "
                                          "k.POCZATEK = '2024-01-01'");
            ASSERT_EQ(k.size(), 3);
            EXPECT_EQ(k[2].toDate(), QDate(2024, 12, 31));
            // 2024 is a leap year, so 366 distinct days mean that none is missing. A gap would
            // make the reader jump to a later day.
            EXPECT_EQ(fb::scalar(db, "select count(distinct DZIEN) from KP_KALENDARZ_DNI where ID_KALENDARZA = :K",
                                 {{"K", k[0]}}).toInt(), 366);
        } else {
            EXPECT_EQ(fb::scalar(db, "select count(*) from KP_KALENDARZ").toInt(), 0);
        }
    }
    // Company 1 also has a derived shift calendar that works every day: it is not the master.
    EXPECT_GT(fb::scalar(bazaFirmy(1), "select count(*) from KP_KALENDARZ where ID_PARENT is not null").toInt(), 0);
}

// --- users, rights, shareholders -----------------------------------------------------------

TEST_F(DaneDemo, UzytkownicyIPrawaDoFirm) {
    const QString uzytkownik = "Select  u.NAME,  u.IDENTIFIER,  u.ISADMIN  From AD_USERS u  Where u.ID = :ID";
    for (const demo::PlanUzytkownika& u : plan().uzytkownicy) {
        const Wiersz w = pierwszy(glowna(), uzytkownik, {{"ID", u.id}});
        ASSERT_EQ(w.size(), 3);
        EXPECT_EQ(w[0].toString(), u.nazwa);
        // ISADMIN is stored as the letter T or N, not as a number.
        EXPECT_EQ(w[2].toString(), u.admin ? "T" : "N");
    }
    // An unknown user gives no row, not a row of empty columns.
    EXPECT_TRUE(pierwszy(glowna(), uzytkownik, {{"ID", 99}}).isEmpty());
    EXPECT_EQ(fb::scalar(glowna(), "Select First 1 lk.NR_ROKU from Q7_LATA_KALENDARZOWE lk Order by lk.NR_ROKU ").toInt(), kRok);

    // The rights query: rights of the user himself, UNION ALL rights of his groups.
    const QString bezposrednio =
        "select 1 from AD_USERS au left join AD_GROUPS_USERS_RELATIONS agur on agur.userid = au.id "
        "right join AD_FIRM_RIGHTS fr on fr.userid = au.id "
        "where au.id = :IDU and fr.firmid = (select f.id from AD_FIRMS f where f.number = :NR)";
    // The condition on au.id drops the unmatched rows that the right join would add, so only
    // rights of this user's groups remain. A user in several groups may get several rows, which is
    // why only their existence is checked.
    const QString przezGrupe =
        "select 1 from AD_USERS au left join AD_GROUPS_USERS_RELATIONS agur on agur.userid = au.id "
        "right join AD_FIRM_RIGHTS fr on fr.groupid = agur.groupid "
        "where au.id = :IDU and fr.firmid = (select f.id from AD_FIRMS f where f.number = :NR)";
    // uzytkownik is a user id, while firma is a company number that the statements translate into
    // an id.
    struct Przypadek {
        int uzytkownik, firma;
        bool bezposrednio, przezGrupe;
    };
    // Covers a direct right alone, a group right alone and no right at all.
    const Przypadek przypadki[] = {
        {1, 1, true, false}, {1, 8, true, false},  // the administrator, everything directly
        {2, 1, true, false}, {2, 5, false, true},  // "Księgowość": 5 and on
        {3, 4, true, false}, {3, 5, false, true}, {3, 1, false, false},
        {4, 1, false, true}, {4, 4, false, true},  // "Kadry i płace": 1 and 4
        {4, 8, true, false}, {4, 2, false, false}, {2, 8, false, false},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(QString("użytkownik %1, firma %2").arg(p.uzytkownik).arg(p.firma).toStdString());
        const Parametry par = {{"IDU", p.uzytkownik}, {"NR", p.firma}};
        EXPECT_EQ(!wiersze(glowna(), bezposrednio, par).isEmpty(), p.bezposrednio);
        EXPECT_EQ(!wiersze(glowna(), przezGrupe, par).isEmpty(), p.przezGrupe);
        // Parameters are bound by name, so the two values serve both halves of the joined
        // statement. It has to find something exactly when one of the halves does.
        EXPECT_EQ(!wiersze(glowna(), bezposrednio + " UNION ALL " + przezGrupe, par).isEmpty(),
                  p.bezposrednio || p.przezGrupe);
    }
}

TEST_F(DaneDemo, UdzialowcyLataIAdresy) {
    // Year copy: every 2024 shareholder has his 2025 counterpart.
    const QString kopia =
        "Select u.id, lk.nr_roku from Q7_UDZIALOWCY u join q7_lata_kalendarzowe lk ON lk.id = u.lata_kalend_id "
        "where lk.nr_roku = :rok and exists( select 1 from Q7_UDZIALOWCY uold where uold.id = :uidold and "
        "u.imie_pierwsze = uold.imie_pierwsze and u.nazwisko = uold.nazwisko and coalesce(u.nip, '') = coalesce(uold.nip, '') "
        "and coalesce(u.sposob_rozliczenia_podatku, -1) =  coalesce(uold.sposob_rozliczenia_podatku, -1)  )";
    for (const demo::PlanFirmy& firma : plan().firmy) {
        EXPECT_FALSE(pierwszy(glowna(), "Select f.id from AD_Firms f where f.id = :idf", {{"idf", firma.id}}).isEmpty());
        const QList<int> stare = udzialowcy(firma.numer, kRok), nowe = udzialowcy(firma.numer, 2025);
        // The lists are indexed in parallel below, so their lengths must agree first.
        ASSERT_EQ(stare.size(), nowe.size());
        for (int i = 0; i < stare.size(); ++i) {
            const QList<Wiersz> w = wiersze(glowna(), kopia, {{"rok", 2025}, {"uidold", stare[i]}});
            // The copy is matched by first name, surname, NIP and way of settling tax, with NULL
            // equal to NULL through coalesce. Exactly one row means that no two shareholders of
            // 2025 fit the same person.
            ASSERT_EQ(w.size(), 1) << stare[i];
            EXPECT_EQ(w[0][0].toInt(), nowe[i]);
            EXPECT_NE(nowe[i], stare[i]);
        }
    }
    // The picker: shareholders of companies that are not test companies, and limited companies.
    const QList<Wiersz> wspolnicy = wiersze(glowna(),
        "select f.NUMBER, u.id from AD_FIRMS f join Q7_ZRODLA_PRZYCHODOW zp ON f.id = zp.id_w_systemie "
        "join Q7_UDZIALY ud ON zp.id = ud.id_zrodla join q7_udzialowcy u ON ud.id_udzialowca = u.id "
        "join q7_lata_kalendarzowe lk ON lk.id = u.LATA_KALEND_ID where f.testowa <> 1 and lk.NR_ROKU = :ROK",
        {{"ROK", 2025}});
    // Companies 2, 3, 4 and 7 contribute 1, 2, 1 and 3 rows. The limited companies have no
    // shareholders in the plan, and company 8 is filtered out by testowa.
    EXPECT_EQ(wspolnicy.size(), 1 + 2 + 1 + 3);
    for (const Wiersz& w : wspolnicy) EXPECT_NE(w[0].toInt(), 8) << "firma testowa";
    // Limited companies are picked by type alone: numbers 1, 5 and 6.
    EXPECT_EQ(wiersze(glowna(), "select f.id from AD_FIRMS f where f.firm_type = 0 and f.testowa <> 1").size(), 3);

    // Sole-proprietorship test: a shareholder owning 100 percent of a company of type 1.
    fb::Database& g = glowna();
    // The module's roster table: made by the demo's own roster; the test's rows replace its rows
    // until the rollback at the end.
    if (fb::scalar(g, "select count(*) from rdb$relations where rdb$relation_name = 'P7341_ZLD_FIRMY'").toInt() == 0) {
        g.execute("create table P7341_ZLD_FIRMY (ID integer not null primary key, ID_UZYTKOWNIKA integer not null, "
                  "IDFIRMY integer not null, IDUDZIALOWCA integer not null, ROK integer not null)");
        // Firebird needs the new table committed before rows can be written to it. The rollback at
        // the end therefore removes the rows but not the table.
        g.commitRetaining();
    }
    // Comes after the commit, so the rollback also brings back any rows deleted here.
    g.execute("delete from P7341_ZLD_FIRMY");
    // The share has to be exactly 100 percent, and the roster row, the shareholder and the share
    // must all belong to the same year.
    const QString jdg =
        "select f.id  from AD_FIRMS f  join P7341_ZLD_FIRMY ef on ef.idfirmy = f.ID  join Q7_LATA_KALENDARZOWE lk on "
        "lk.NR_ROKU = ef.ROK  join Q7_UDZIALOWCY u on u.ID = ef.IDUDZIALOWCA and u.LATA_KALEND_ID = lk.ID  join "
        "Q7_UDZIALY ud on ud.ID_UDZIALOWCA = u.ID and ud.LATA_KALEND_ID = lk.ID  where f.id = :F and f.FIRM_TYPE = 1 "
        "and ef.ROK = :R and u.id = :U and ud.UDZIAL = 100";
    int idWiersza = 0;
    for (const auto& [numer, czyJdg] : {std::pair{2, true}, std::pair{3, false}, std::pair{4, true}, std::pair{7, false}}) {
        // The rows are written for 2025, so the 2025 id is needed; with the one from 2024 the join
        // on the year would find nothing even for a sole owner.
        const int u = udzialowcy(numer, 2025)[0];
        fb::exec(g, "insert into P7341_ZLD_FIRMY (ID, ID_UZYTKOWNIKA, IDFIRMY, IDUDZIALOWCA, ROK) values (:ID, -1, :F, :U, 2025)", {{"ID", ++idWiersza}, {"F", f(numer).id}, {"U", u}});
        EXPECT_EQ(!wiersze(g, jdg, {{"F", f(numer).id}, {"R", 2025}, {"U", u}}).isEmpty(), czyJdg) << numer;
    }
    // The connection is shared by the whole suite, so the rows must not stay. The checks in the
    // loop above are EXPECTs, which do not return early and skip this line.
    g.rollbackRetaining();

    // Addresses and tax numbers for the message variables, of companies and shareholders.
    for (const demo::PlanFirmy& firma : plan().firmy) {
        const Parametry idf = {{"iDf", firma.id}};
        EXPECT_EQ(fb::scalar(g, "Select f.fullname from AD_Firms f WHERE  f.id = :iDf", idf).toString(), firma.pelna);
        // In SQL a NULL operand makes the whole concatenation NULL. The text is not empty only if
        // street, building and apartment number are all non-NULL, so the data has to store an
        // empty text where there is no apartment.
        EXPECT_FALSE(fb::scalar(g, "Select f.firm_street || ' ' || f.firm_building_number || ' ' || f.firm_apartment_number "
                                   "AS Adres_Ulica from Ad_Firms f WHERE   f.id = :iDf", idf).toString().trimmed().isEmpty());
        EXPECT_EQ(fb::scalar(g, "Select f.FIRM_ZIPCODE || ' ' || f.FIRM_PLACE AS ADRES_MIASTO from Ad_Firms f WHERE   f.id = :iDf",
                             idf).toString(), firma.adres.kod + " " + firma.adres.miejscowosc);
        EXPECT_TRUE(demo::poprawnyNip(fb::scalar(g, "Select f.taxid AS NIP from Ad_Firms f WHERE   f.id = :iDf", idf).toString()));
        const QList<int> ids = udzialowcy(firma.numer, 2025);
        for (int i = 0; i < ids.size(); ++i) {
            const Parametry idu = {{"iDU", ids[i]}};
            // ids ascend in plan order, so the same index names the same person in the plan.
            const demo::PlanUdzialowca& u = firma.udzialowcy[i];
            EXPECT_EQ(fb::scalar(g, "Select u.nazwisko || ' ' || u.imie_pierwsze AS NAZWISKO from q7_udzialowcy u WHERE   u.id = :iDU",
                                 idu).toString(), u.nazwisko + " " + u.imie);
            EXPECT_FALSE(fb::scalar(g, "Select u.ulica || ' ' || u.dom || ' ' || u.lokal AS ADRES_ULICA from q7_udzialowcy u "
                                       "WHERE   u.id = :iDU", idu).toString().trimmed().isEmpty());
            EXPECT_FALSE(fb::scalar(g, "Select u.KOD_POCZTOWY || ' ' || u.MIEJSCOWOSC AS ADRES_MIASTO from q7_udzialowcy u "
                                       "WHERE   u.id = :iDU", idu).toString().trimmed().isEmpty());
            EXPECT_TRUE(demo::poprawnyNip(fb::scalar(g, "Select u.NIP from q7_udzialowcy u WHERE   u.id = :iDU", idu).toString()));
            // The left join depends on the shareholder id alone and not on a link to the company.
            // This reader puts the first name before the surname, unlike the name readers above.
            const Wiersz log = pierwszy(g, "select distinct f.fullname firma, u.imie_pierwsze||' '||u.nazwisko udzialowiec "
                                           "from ad_firms f left join q7_udzialowcy u on u.id = :U where f.id = :F",
                                        {{"U", ids[i]}, {"F", firma.id}});
            EXPECT_EQ(log.value(1).toString(), u.imie + " " + u.nazwisko);
        }
    }
}

}  // namespace
