// The readers of TDanebrevik on real host databases. Every test runs twice: with reuse of
// connections and statements (the default) and without (the original behaviour); both must
// give the same figures and messages.
#include "hostsim/schema/DaneDeklaracji.h"
#include "tests/ledger/SrodowiskoLedgera.h"
#include "ledger/UDaneDeklaracji.h"
#include "ledger/UDanebrevik.h"
#include "ledger/UWierszRostera.h"

#include <gtest/gtest.h>

#include <functional>

using namespace ledgertest;
using tavik::TDanebrevik;
using tavik::TWierszRostera;
namespace dd = dane_deklaracji;

namespace {

// Company id, company number and shareholder id all differ, so a reader that took one for another
// would find nothing or the wrong rows.
constexpr int IdFirmy = 10;   // the company read
constexpr int NrFirmy = 2;    // its number: not the host's current company (1)
constexpr int IdUdz = 23;     // its shareholder

// Rounds each amount to two decimals and writes a single-record form. It cannot express an empty
// box; a test that needs one calls the writer directly with std::nullopt.
QByteArray formularz(std::initializer_list<std::pair<const char*, double>> ramki) {
    QList<std::pair<QString, std::optional<fb::Decimal>>> pola;
    for (const auto& [nazwa, kwota] : ramki) pola.append({QLatin1String(nazwa), fb::Decimal::fromDouble(kwota, 2)});
    return dd::DaneDeklaracjiWriter::formularz(pola);
}

// The status changes the day after sending, on purpose: a result then shows which of the two dates
// a reader took. For a form sent on 20 June, the 20th means the sending date and the 21st the
// status date.
Wysylka wyslana(const QDate& d, int status = 200, bool upo = true) {
    Wysylka w;
    w.wyslano = QDateTime(d, QTime(10, 30));
    w.status = status;
    w.upo = upo;
    w.zmianaStatusu = QDateTime(d.addDays(1), QTime(8, 0));
    return w;
}

// The parameter goes to TDanebrevik as its last constructor argument and switches reuse on or off.
// `dane` is declared after `s`, so the reader is destroyed before the connection and parameters it
// refers to.
class Czytniki : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        // Company number 1 already has its database from the environment's constructor, so this
        // adds just the row. The next call adds both the row and the database of company 2.
        s.dodajFirme(5, 1, QStringLiteral("Biuro Rachunkowe"));
        s.dodajFirme(IdFirmy, NrFirmy, QStringLiteral("ACME Sp. z o.o."));
        s.dodajRok(11, 2024);
        s.dodajUdzialowca(IdUdz, QStringLiteral("Kowalski"), QStringLiteral("Jan"), 11);
        dane = std::make_unique<TDanebrevik>(s.polaczenie, *s.parametry, GetParam());
        // The same reporting object that the environment hands to its report, so that
        // s.komunikaty() can be used to check the reader's messages.
        dane->UstawZglaszanie(&tavik::ZglaszanieOkien());
        klucz(2024, 5);
    }
    // Most readers take no company or month: they work from these four fields, which keep their
    // values between calls. A test that moves to another month must call this again before
    // reading.
    void klucz(int rok, int miesiac) {
        dane->IdFirmy = IdFirmy;
        dane->IdUdzialowca = IdUdz;
        dane->Rok = rok;
        dane->Miesiac = miesiac;
    }
    // The host's current company is the one open in BazaFirmy.
    bool biezacaOtwarta() {
        // Being connected is not enough: a reader that failed to switch back would leave another
        // company's database open here. The name is therefore compared with the path worked out
        // from NumerFirmy.
        return s.polaczenie.BazaFirmy.connected() &&
               s.polaczenie.BazaFirmy.name() == s.polaczenie.SciezkaBazyFirmy(s.polaczenie.NumerFirmy);
    }
    // Built in memory, with no roster row in the database. The readers that take it find the
    // company's database by Numer, which can therefore be varied while IdFirmy stays the same.
    TWierszRostera wiersz(int zusZrodlo, int pit48, int pit4r, int pit8r, int numer = NrFirmy) {
        TWierszRostera w;
        w.IdFirmy = IdFirmy;
        w.IdUdzialowca = IdUdz;
        w.Numer = numer;
        w.ZusZrodlo = zusZrodlo;
        w.Pit48Zrodlo = pit48;
        w.Pit4R = pit4r;
        w.Pit8R = pit8r;
        return w;
    }

    Srodowisko s;
    std::unique_ptr<TDanebrevik> dane;
};

// Runs each TEST_P below once with true and once with false. The lambda names the two runs; gtest
// accepts only letters, digits and underscores in such names.
INSTANTIATE_TEST_SUITE_P(Ponowne, Czytniki, ::testing::Values(true, false),
                         [](const auto& i) { return i.param ? "zPonownymUzyciem" : "jakOryginal"; });

}  // namespace

TEST_P(Czytniki, GateOtherThanOneGivesNotApplicableWithoutReading) {
    // A declaration that would break the readers if they looked at it.
    s.deklaracja(100, "VAT-7", IdFirmy, QDate(2024, 5, 20), QByteArray("zepsute"), 0, wyslana(QDate(2024, 5, 21)));
    // 0, 2 and -1 show that the gate opens at exactly 1, not at any non-zero or positive value.
    for (int brama : {0, 2, -1}) {
        EXPECT_EQ(dane->VatDoZaplaty(brama), 0) << brama;
        EXPECT_EQ(dane->VatZwrot(brama), 0);
        EXPECT_EQ(dane->VatPrzeniesienie(brama), 0);
        EXPECT_EQ(dane->Vat8Kwota(brama), 0);
        EXPECT_FALSE(dane->VatDataDeklaracji(brama).isValid());
        EXPECT_FALSE(dane->VatDataUpo(brama).isValid());
        // The one reader here with a separate value for "not applicable": -1, as against 0 for a
        // month that has no file.
        EXPECT_EQ(dane->JpkWygenerowany(brama), -1);
        EXPECT_FALSE(dane->JpkDataUpo(brama).isValid());
        EXPECT_FALSE(dane->JpkDataWyslania(brama).isValid());
        EXPECT_EQ(dane->VatUeWygenerowana(brama), 0);
        EXPECT_EQ(dane->Vat27Wygenerowana(brama), 0);
        EXPECT_EQ(dane->Vat9MPodatek(brama), 0);
        EXPECT_EQ(dane->PitPodatek(brama), 0);
        EXPECT_EQ(dane->CitPodatek(brama), 0);
    }
    // Gate 1 without a JPK file of the month: 0, not -1.
    EXPECT_EQ(dane->JpkWygenerowany(1), 0);
    // The control for the loop above: with the gate open the same bytes do throw, so the zeros
    // came from not reading the declaration and not from tolerating it.
    EXPECT_THROW(dane->VatDoZaplaty(1), tavik::TBladDanychDeklaracji);
}

TEST_P(Czytniki, WinningDeclarationOfTheMonth) {
    // VAT: newest date, then the highest id.
    s.deklaracja(101, "VAT-7", IdFirmy, QDate(2024, 5, 25), formularz({{"P54", 100}}));
    // Inserted in the order 101, 103, 102, so the highest id is neither the first nor the last row
    // written. Number 104 has a higher id still but an older date, which shows that the date is
    // compared before the id.
    s.deklaracja(103, "VAT-7", IdFirmy, QDate(2024, 5, 25), formularz({{"P54", 300}}));
    s.deklaracja(102, "VAT-7", IdFirmy, QDate(2024, 5, 25), formularz({{"P54", 200}}));
    s.deklaracja(104, "VAT-7", IdFirmy, QDate(2024, 5, 10), formularz({{"P54", 400}}));
    // Other months and owners do not count.
    s.deklaracja(105, "VAT-7", IdFirmy, QDate(2024, 6, 1), formularz({{"P54", 500}}));
    // Newer than every May declaration of the company, so it would win if the owner were not
    // checked.
    s.deklaracja(106, "VAT-7", IdFirmy + 1, QDate(2024, 5, 26), formularz({{"P54", 600}}));
    // CIT: newest date, then the lowest id.
    s.deklaracja(201, "CIT-2", IdFirmy, QDate(2024, 5, 20), {}, 70);
    // All three form names count as CIT. Of the two dated 20 May the lower id, 200, wins with 50,
    // although it was inserted second; 202 has the largest tax but an older date.
    s.deklaracja(200, "Rozliczenie dochodu", IdFirmy, QDate(2024, 5, 20), {}, 50);
    s.deklaracja(202, "Rozliczenie podatku z dwiema stawkami", IdFirmy, QDate(2024, 5, 2), {}, 90);
    // VAT-9M and PIT (the shareholder's): newest date.
    s.deklaracja(300, "VAT-9M", IdFirmy, QDate(2024, 5, 3), {}, 11);
    s.deklaracja(301, "VAT-9M", IdFirmy, QDate(2024, 5, 30), {}, 12);
    s.deklaracja(400, "PIT-5", IdUdz, QDate(2024, 5, 4), {}, 21);
    s.deklaracja(401, "PIT-5L", IdUdz, QDate(2024, 5, 28), {}, 22);
    // Newer than the shareholder's 28 May declaration, so PitPodatek() would return 23 instead of
    // 22 if it looked for the company's id.
    s.deklaracja(402, "PIT-5", IdFirmy, QDate(2024, 5, 29), {}, 23);  // owned by the company: not PIT

    EXPECT_DOUBLE_EQ(dane->VatDoZaplaty(1), 300);
    EXPECT_EQ(dane->VatDataDeklaracji(1), QDate(2024, 5, 25));
    EXPECT_DOUBLE_EQ(dane->CitPodatek(1), 50);
    EXPECT_DOUBLE_EQ(dane->Vat9MPodatek(1), 12);
    EXPECT_DOUBLE_EQ(dane->PitPodatek(1), 22);
    // The same reader object moves on to June. It must find declaration 105 and no CIT at all, so
    // nothing remembered from May may leak into the result, with reuse or without.
    klucz(2024, 6);
    EXPECT_DOUBLE_EQ(dane->VatDoZaplaty(1), 500);
    EXPECT_DOUBLE_EQ(dane->CitPodatek(1), 0);
}

TEST_P(Czytniki, BoxesByFormName) {
    struct Przypadek {
        const char* formularz;
        QByteArray dane;
        double doZaplaty, zwrot, przeniesienie;
    };
    // Every box holds a different figure, so the result names the box that was read. For VAT-7 the
    // figures 2, 3, 4 are P54, P56, P57; for JPK-V7M the figures 1, 2, 5 are P51, P54, P62. P54 is
    // thus the amount due in one form and the refund in the other.
    const auto pelny = formularz({{"P23", 8}, {"P51", 1}, {"P54", 2}, {"P56", 3}, {"P57", 4}, {"P62", 5}});
    const Przypadek przypadki[] = {
        {"VAT-7", pelny, 2, 3, 4},
        {"VAT-7K", pelny, 2, 3, 4},
        {"JPK-V7M", pelny, 1, 2, 5},
        {"JPK-V7K", pelny, 1, 2, 5},
        // An older form version without box P62.
        {"JPK-V7M", formularz({{"P51", 1}, {"P54", 2}}), 1, 2, 0},
        // Empty boxes.
        {"VAT-7", dd::DaneDeklaracjiWriter::formularz({{"P54", std::nullopt}, {"P56", std::nullopt}}), 0, 0, 0},
    };
    int id = 500;
    for (const Przypadek& p : przypadki) {
        // Leaves one declaration at a time. Otherwise the rows of earlier cases, with the same
        // date and owner, would compete with the one being checked.
        fb::exec(s.glowna(), QStringLiteral("delete from Q7_DEKLARACJE"));
        s.deklaracja(++id, QString::fromLatin1(p.formularz), IdFirmy, QDate(2024, 5, 31), p.dane);
        EXPECT_DOUBLE_EQ(dane->VatDoZaplaty(1), p.doZaplaty) << p.formularz << " " << id;
        EXPECT_DOUBLE_EQ(dane->VatZwrot(1), p.zwrot) << p.formularz << " " << id;
        EXPECT_DOUBLE_EQ(dane->VatPrzeniesienie(1), p.przeniesienie) << p.formularz << " " << id;
        // The forms above have box P23 filled with 8 in most cases, so 0 proves that the form name
        // is checked and not just the box.
        EXPECT_DOUBLE_EQ(dane->Vat8Kwota(1), 0);
    }
    // Added beside the last VAT-7, which stays in the table; the VAT-8 reader must pick its own
    // form and take box P23.
    s.deklaracja(++id, "VAT-8", IdFirmy, QDate(2024, 5, 31), pelny);
    EXPECT_DOUBLE_EQ(dane->Vat8Kwota(1), 8);
}

TEST_P(Czytniki, QuarterlyJpkCountsOnlyInTheMonthOfItsDate) {
    s.deklaracja(600, "JPK-V7K", IdFirmy, QDate(2024, 3, 31), formularz({{"P51", 900}}));
    s.jpk(700, IdFirmy, 9, QDate(2024, 3, 31), wyslana(QDate(2024, 4, 20)));
    // Month, amount due, file found. The declaration and the file are dated 31 March, so January
    // and February of the same quarter get nothing, and neither does April, when both the quarter
    // is over and the file was sent. The first entry spells out std::tuple to fix the type; the
    // amounts are written 0.0 so that it holds a double.
    for (const auto& [miesiac, kwota, plik] : {std::tuple{1, 0.0, 0}, {2, 0.0, 0}, {3, 900.0, 1}, {4, 0.0, 0}}) {
        klucz(2024, miesiac);
        EXPECT_DOUBLE_EQ(dane->VatDoZaplaty(1), kwota) << miesiac;
        EXPECT_EQ(dane->JpkWygenerowany(1), plik) << miesiac;
    }
}

TEST_P(Czytniki, ReceiptDatesNeedASentAcceptedDeclarationWithItsReceipt) {
    struct Przypadek {
        const char* opis;
        Wysylka wysylka;
        bool data;
    };
    Wysylka bezNumeru = wyslana(QDate(2024, 6, 20));
    bezNumeru.numer.clear();
    // Each failing case lacks one condition: status 408 instead of 200, no receipt document, or no
    // sending at all. The last relies on the environment's writers storing null for number, status
    // and receipt.
    const Przypadek przypadki[] = {
        {"accepted with receipt", wyslana(QDate(2024, 6, 20)), true},
        {"rejected", wyslana(QDate(2024, 6, 20), 408), false},
        {"accepted, receipt not fetched", wyslana(QDate(2024, 6, 20), 200, false), false},
        {"not sent", Wysylka{}, false},
    };
    const char* formularze[] = {"JPK-V7M", "VAT-UE", "VAT-27", "VAT-9M"};
    // Same order as `formularze`: index i pairs a form with the reader of its receipt date. A new
    // form has to be added to both arrays and to the loop bound below.
    std::function<QDate()> czytniki[] = {[&] { return dane->VatDataUpo(1); }, [&] { return dane->VatUeDataUpo(1); },
                                         [&] { return dane->Vat27DataUpo(1); }, [&] { return dane->Vat9MDataUpo(1); }};
    int id = 800;
    for (const Przypadek& p : przypadki) {
        fb::exec(s.glowna(), QStringLiteral("delete from Q7_DEKLARACJE"));
        fb::exec(s.glowna(), QStringLiteral("delete from Q7_JPK"));
        for (const char* f : formularze)
            s.deklaracja(++id, QLatin1String(f), IdFirmy, QDate(2024, 5, 31), formularz({{"P51", 1}}), 0, p.wysylka);
        s.jpk(++id, IdFirmy, 8, QDate(2024, 5, 31), p.wysylka);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(czytniki[i](), p.data ? QDate(2024, 6, 20) : QDate()) << p.opis << " " << formularze[i];
        // A JPK file gives the date of its last status change, 21 June, where the declarations
        // above give their sending date, 20 June.
        EXPECT_EQ(dane->JpkDataUpo(1), p.data ? QDate(2024, 6, 21) : QDate()) << p.opis;
        // The sending date needs no acceptance, so the rejected file has one too. For the unsent
        // case date() of a null QDateTime is an invalid QDate, which is also what the reader has
        // to return.
        EXPECT_EQ(dane->JpkDataWyslania(1), p.wysylka.wyslano.date()) << p.opis;
        // These three say that the document exists in the host, whatever became of it: 1 even when
        // it was rejected or not sent.
        EXPECT_EQ(dane->JpkWygenerowany(1), 1);
        EXPECT_EQ(dane->VatUeWygenerowana(1), 1);
        EXPECT_EQ(dane->Vat27Wygenerowana(1), 1);
    }
    // A rejected JPK file followed by an accepted correction: the correction's dates.
    fb::exec(s.glowna(), QStringLiteral("delete from Q7_JPK"));
    // Rejected on 10 June without a receipt. The correction, 901, was sent on 12 June and changed
    // status a day later, hence the 12th and 13th expected below.
    s.jpk(900, IdFirmy, 8, QDate(2024, 5, 31), wyslana(QDate(2024, 6, 10), 420, false));
    s.jpk(901, IdFirmy, 8, QDate(2024, 5, 31), wyslana(QDate(2024, 6, 12)));
    // Has the highest id and the latest dates of the three, so it would win if the category were
    // not checked.
    s.jpk(902, IdFirmy, 3, QDate(2024, 5, 31), wyslana(QDate(2024, 6, 25)));  // JPK_FA: another category
    EXPECT_EQ(dane->JpkDataWyslania(1), QDate(2024, 6, 12));
    EXPECT_EQ(dane->JpkDataUpo(1), QDate(2024, 6, 13));
}

TEST_P(Czytniki, NameOfCompanyAndShareholder) {
    // The separating space stays at the end when there is no shareholder, id 0. The exact text is
    // compared, so trimming the name would break this.
    EXPECT_EQ(dane->NazwaFirmyUdzialowca(IdFirmy, 0), QStringLiteral("ACME Sp. z o.o. "));
    EXPECT_EQ(dane->NazwaFirmyUdzialowca(IdFirmy, IdUdz), QStringLiteral("ACME Sp. z o.o. Kowalski Jan"));
    // A shareholder without a first name still gets the space after the surname.
    s.dodajUdzialowca(24, QStringLiteral("Nowak"), QString(), 11);
    EXPECT_EQ(dane->NazwaFirmyUdzialowca(IdFirmy, 24), QStringLiteral("ACME Sp. z o.o. Nowak "));
}

TEST_P(Czytniki, ZusFromTheDraOrTheLedgersOwnRow) {
    // No DRA and no ledger row: nothing.
    tavik::TSkladkiZus z = dane->ZusDra();
    EXPECT_EQ(z.RodzajPreferencji, 0);
    EXPECT_EQ(z.Spoleczne + z.Zdrowotne + z.FunduszPracy + z.Wyrownanie + z.DoPrzelewu, 0);

    // No DRA, a row with figures entered by hand: they come back, the transfer and holiday do not.
    s.wstawWierszDanych(IdFirmy, IdUdz, 2024, 5,
                        {{"ZUS_CZY_PR", 2}, {"ZUS_SPOLECZNE", 400.5}, {"ZUS_ZDROWOTNE", 300.25},
                         {"ZUS_FP", 12.5}, {"ZUS_WYROWNANIE", 7}, {"ZUS_SUMA_BP", 999}, {"ZUS_CZY_WAKACJE_SKLADKOWE", 1}});
    z = dane->ZusDra();
    EXPECT_EQ(z.RodzajPreferencji, 2);
    EXPECT_DOUBLE_EQ(z.Spoleczne, 400.5);
    EXPECT_DOUBLE_EQ(z.Zdrowotne, 300.25);
    EXPECT_DOUBLE_EQ(z.FunduszPracy, 12.5);
    EXPECT_DOUBLE_EQ(z.Wyrownanie, 7);
    // The row does hold 999 and a holiday flag of 1, so these zeros show that the two columns are
    // left out on purpose and not that they were empty.
    EXPECT_EQ(z.DoPrzelewu, 0);
    EXPECT_EQ(z.WakacjeSkladkowe, 0);

    // A DRA wins; a refund larger than the amount due gives a negative settlement.
    Srodowisko::Dra d;
    d.podleganie = 3;
    d.spoleczne = 1000.11;
    d.zdrowotna = 381.78;
    d.fp = 24.5;
    d.przelew = 1406.39;
    d.doZaplaty = 100.0;
    d.doZwrotu = 350.0;
    d.wakacje = 1;
    // The ledger row with 400.5 and the other hand-entered figures is still there, so the figures
    // below also show that the two sources are not mixed or added up.
    s.dra(1, IdFirmy, IdUdz, 11, 5, d);
    z = dane->ZusDra();
    EXPECT_EQ(z.RodzajPreferencji, 3);
    EXPECT_DOUBLE_EQ(z.Spoleczne, 1000.11);
    EXPECT_DOUBLE_EQ(z.Zdrowotne, 381.78);
    EXPECT_DOUBLE_EQ(z.FunduszPracy, 24.5);
    EXPECT_DOUBLE_EQ(z.DoPrzelewu, 1406.39);
    // Amount due less refund: 100 - 350 = -250. The sign is kept, not cut to zero.
    EXPECT_DOUBLE_EQ(z.Wyrownanie, -250);
    EXPECT_EQ(z.WakacjeSkladkowe, 1);
    // The year is matched through the calendar table, not as an id.
    klucz(11, 5);
    // 11 is the ID of the calendar row for 2024 and is stored in the DRA's ID_ROKU. Asking for the
    // year 11 must find nothing, as a direct comparison with ID_ROKU would return 1406.39.
    EXPECT_EQ(dane->ZusDra().DoPrzelewu, 0);
}

TEST_P(Czytniki, DocumentStatisticsByDateSettingAndKindOfBooks) {
    fb::Database& f = s.firma(NrFirmy);
    // April document posted in May, May documents posted in May and June.
    wstaw(f, "Q7_ACCOUNT_DOCUMENTS", {{"ID", 1}, {"DOCUMENT_DATE", QDate(2024, 4, 28)}, {"ACCOUNT_DATE", QDate(2024, 5, 2)}});
    // Documents 2 and 3 sit on the first and last day of May by document date, and document 2 on
    // the last day by posting date, so both ends of the month are tested as included.
    wstaw(f, "Q7_ACCOUNT_DOCUMENTS", {{"ID", 2}, {"DOCUMENT_DATE", QDate(2024, 5, 1)}, {"ACCOUNT_DATE", QDate(2024, 5, 31)}});
    wstaw(f, "Q7_ACCOUNT_DOCUMENTS", {{"ID", 3}, {"DOCUMENT_DATE", QDate(2024, 5, 31)}, {"ACCOUNT_DATE", QDate(2024, 6, 1)}});
    int id = 0;
    // In each of the three tables document 1 gets one entry, document 2 two and document 3 three.
    // Document date selects 2 and 3, giving 5 entries; posting date selects 1 and 2, giving 3.
    // Both select two documents, so the entries are what tell the settings apart.
    for (const char* tabela : {"KR_DOKUMENTY_RYCZALT", "KR_DOKUMENTY_KSIEGA", "FI_DEKRETY"})
        for (int dok : {1, 2, 2, 3, 3, 3}) wstaw(f, QLatin1String(tabela), {{"ID", ++id}, {"ACCOUNT_DOC_ID", dok}});

    struct Przypadek {
        const char* ustawienie;
        fb::Value typ;  // null: no fiscal year row
        int dokumenty, pozycje;
    };
    // Setting "0" counts by document date, "1" and "2" by posting date. Types 0, 1 and 2 each lead
    // to a table with entries; an unknown type, 7, or a missing year gives 0 entries but still
    // counts the documents.
    const Przypadek przypadki[] = {
        {"0", 0, 2, 5},  {"0", 1, 2, 5},  {"0", 2, 2, 5},  {"0", 7, 2, 0}, {"0", {}, 2, 0},
        {"1", 0, 2, 3},  {"1", 2, 2, 3},  {"2", 1, 2, 3},
    };
    for (const Przypadek& p : przypadki) {
        fb::exec(f, QStringLiteral("delete from FI_LATA_OBRACHUNKOWE"));
        f.commitRetaining();
        if (!p.typ.isNull()) wstaw(f, "FI_LATA_OBRACHUNKOWE", {{"ID", 1}, {"NUMER", 2024}, {"TYP", p.typ}});
        // A neighbouring year with a valid type, present in every case. Where 2024 has no row,
        // taking this one instead would give 5 entries and not 0.
        wstaw(f, "FI_LATA_OBRACHUNKOWE", {{"ID", 2}, {"NUMER", 2023}, {"TYP", 1}});
        s.parametry->ZapiszTekst(-1, QStringLiteral("STATYSTYKI_DATA_ZLICZANIA1"), QLatin1String(p.ustawienie));
        // The setting is read at the start of a run.
        TDanebrevik nowe(s.polaczenie, *s.parametry, GetParam());
        nowe.IdFirmy = IdFirmy;
        nowe.Rok = 2024;
        nowe.Miesiac = 5;
        const tavik::TStatystykiDokumentow st = nowe.StatystykiDokumentow(false, NrFirmy, 1);
        EXPECT_EQ(st.Dokumenty, p.dokumenty) << p.ustawienie << " " << p.typ.toString().toStdString();
        EXPECT_EQ(st.Pozycje, p.pozycje) << p.ustawienie << " " << p.typ.toString().toStdString();
        EXPECT_TRUE(biezacaOtwarta());
    }
    EXPECT_TRUE(s.komunikaty().isEmpty());
}

TEST_P(Czytniki, SkippedStatisticsOpenNothing) {
    // The first argument asks to skip. Had the reader tried to open company 77 all the same, the
    // counter or the messages checked below would show it.
    const tavik::TStatystykiDokumentow st = dane->StatystykiDokumentow(true, 77, 1);  // 77 has no database
    EXPECT_EQ(st.Dokumenty, 0);
    EXPECT_EQ(st.Pozycje, 0);
    EXPECT_EQ(dane->LiczbaOtwarcBaz(), 0);
    EXPECT_TRUE(s.komunikaty().isEmpty());
}

namespace {

// Payroll of the company in May 2024: one employment list with two calculations (schema
// versions 1 and 2), one contract list with a flat-taxed and an ordinary contract, and a list
// of another month.
void lista(fb::Database& f, bool zFlagaRyczaltu) {
    // Ids are handed out in call order, starting at 1: ZUS, NFZ, PIT and benefits of PP get 1 to
    // 4, ZUS and PIT of SS 5 and 6, the SS flag 7. The last test relies on that 7, so new
    // components belong at the end. For the same reason the function may run once per database.
    int skl = 0;
    auto skladnik = [&](const char* nazwa, const char* prefiks) {
        wstaw(f, "KP_SKLADNIK", {{"ID", ++skl}, {"NAZWA", nazwa}, {"PREFIX", prefiks}});
        return skl;
    };
    const int zusPP = skladnik("ZUS_SUMA_SKLADEK", "PP"), nfzPP = skladnik("NFZ_SKLADKA_POBRANA", "PP");
    const int pitPP = skladnik("PDOF_ZALICZKA_DO_ZAPLATY", "PP"), zasPP = skladnik("ZASILEK_SUMA", "PP");
    const int zusSS = skladnik("ZUS_SUMA_SKLADEK", "SS"), pitSS = skladnik("PDOF_ZALICZKA_DO_ZAPLATY", "SS");
    // 0 means that the database has no such component, and the lambda below then writes no flag
    // values either.
    const int ryczSS = zFlagaRyczaltu ? skladnik("CZY_UMOWA_ZRYCZ", "SS") : 0;
    skladnik("CZY_UMOWA_ZRYCZ", "PP");  // the flag of another schema does not count
    // ZLECENIE is 0 for an employment list and 1 for a contract list. The payment dates are the
    // last and first day of May, and the third list falls on 1 June, just outside.
    wstaw(f, "KP_LISTA_WYPLAT", {{"ID", 1}, {"DATA_WYPLATY", QDate(2024, 5, 31)}, {"ZLECENIE", 0}});
    wstaw(f, "KP_LISTA_WYPLAT", {{"ID", 2}, {"DATA_WYPLATY", QDate(2024, 5, 1)}, {"ZLECENIE", 1}});
    wstaw(f, "KP_LISTA_WYPLAT", {{"ID", 3}, {"DATA_WYPLATY", QDate(2024, 6, 1)}, {"ZLECENIE", 0}});
    int real = 0, rej = 0;
    auto realizacja = [&](int lista, int wersja, std::initializer_list<std::pair<int, double>> wartosci,
                          std::optional<int> ryczalt = std::nullopt) {
        // Calculations are numbered from 1 in the order of the calls below, which makes the
        // flat-taxed contract number 3. Versions 1 and 2 go with the PP components and version 3
        // with the SS ones.
        wstaw(f, "KP_LISTA_REALIZACJA", {{"ID", ++real}, {"ID_LISTY_WYPLATY", lista}, {"WERSJA_SCHEMATU", wersja}});
        // Amounts go to WARTOSC_N, while the lump-sum flag goes to WARTOSC_B.
        for (const auto& [s, v] : wartosci)
            wstaw(f, "KP_REJESTR_SKLADNIK", {{"ID", ++rej}, {"ID_REALIZACJI", real}, {"ID_SKLADNIKA", s}, {"WARTOSC_N", v}});
        if (ryczalt && ryczSS)
            wstaw(f, "KP_REJESTR_SKLADNIK", {{"ID", ++rej}, {"ID_REALIZACJI", real}, {"ID_SKLADNIKA", ryczSS}, {"WARTOSC_B", *ryczalt}});
    };
    // May adds up to these figures: contributions 150 + 260 from employment and 10 + 20 from
    // contracts, 440 in all; benefits 40 + 500 = 540; tax 30 + 70 + 5 + 9 = 114. The amounts of
    // 1000 in June are there to stand out if the month is not respected.
    realizacja(1, 1, {{zusPP, 100}, {nfzPP, 50}, {pitPP, 30}, {zasPP, 40}});
    realizacja(1, 2, {{zusPP, 200}, {nfzPP, 60}, {pitPP, 70}, {zasPP, 500}});
    realizacja(2, 3, {{zusSS, 10}, {pitSS, 5}}, 1);    // flat-taxed contract
    realizacja(2, 3, {{zusSS, 20}, {pitSS, 9}}, 0);    // ordinary contract
    realizacja(3, 1, {{zusPP, 1000}, {pitPP, 1000}});  // June
}

}  // namespace

TEST_P(Czytniki, EmployeesZusBySource) {
    lista(s.firma(NrFirmy), true);
    s.wstawWierszDanych(IdFirmy, IdUdz, 2024, 5, {{"ZUS_PRACOWNICY", 123.45}});
    struct Przypadek {
        int zrodlo;
        double wynik;
    };
    // 0 by hand (the row's value), 1 payroll, 2 payroll less benefits (may be negative), other 0.
    for (const Przypadek& p : {Przypadek{0, 123.45}, {1, 440}, {2, -100}, {3, 0}}) {
        // Source 1 gives 440, the ZUS and NFZ amounts of all May lists; source 2 takes off
        // benefits of 540 and leaves -100. Source 0 returns the 123.45 of the ledger row and
        // ignores the payroll.
        EXPECT_DOUBLE_EQ(dane->ZusPracownikow(wiersz(p.zrodlo, 0, 0, 0), 1), p.wynik) << p.zrodlo;
        EXPECT_TRUE(biezacaOtwarta());
    }
    // April has neither a ledger row nor a pay list, so both sources have to come out as 0 and not
    // as an error.
    klucz(2024, 4);
    EXPECT_DOUBLE_EQ(dane->ZusPracownikow(wiersz(0, 0, 0, 0), 1), 0);  // no row yet
    EXPECT_DOUBLE_EQ(dane->ZusPracownikow(wiersz(1, 0, 0, 0), 1), 0);  // no payroll that month
}

TEST_P(Czytniki, Pit4RAndPit8RWithAndWithoutTheLumpSumFlag) {
    struct Przypadek {
        bool flaga;
        double pit4r, pit8r;
    };
    // With the flag: PIT-4R all but the flat-taxed contract, PIT-8R that contract only.
    // Without it every calculation counts for PIT-4R and none for PIT-8R.
    for (const Przypadek& p : {Przypadek{true, 109, 5}, {false, 114, 0}}) {
        // Each case needs a database of its own, as lista() cannot be run twice on one and the
        // flag component is either there or not. It is independent of the fixture's `s`, and `d`
        // below is destroyed before it.
        Srodowisko inne;
        inne.dodajFirme(IdFirmy, NrFirmy, QStringLiteral("ACME"));
        lista(inne.firma(NrFirmy), p.flaga);
        TDanebrevik d(inne.polaczenie, *inne.parametry, GetParam());
        d.IdFirmy = IdFirmy;
        d.Rok = 2024;
        d.Miesiac = 5;
        // With the flag, 30 + 70 + 9 = 109 for PIT-4R, and the 5 of the flat-taxed contract goes
        // to PIT-8R. Without it the contracts cannot be told apart, so PIT-4R takes all 114.
        EXPECT_DOUBLE_EQ(d.Pit4RPodatek(wiersz(0, 1, 1, 1), 1), p.pit4r) << p.flaga;
        EXPECT_DOUBLE_EQ(d.Pit8RPodatek(wiersz(0, 1, 1, 1), 1), p.pit8r) << p.flaga;
        // Gates: the source and the declaration flag must both be set.
        EXPECT_EQ(d.Pit4RPodatek(wiersz(0, 0, 1, 1), 1), 0);
        EXPECT_EQ(d.Pit4RPodatek(wiersz(0, 1, 0, 1), 1), 0);
        EXPECT_EQ(d.Pit8RPodatek(wiersz(0, 1, 1, 0), 1), 0);
        // Source 2 opens the gate just as 1 does and gives the same tax.
        EXPECT_DOUBLE_EQ(d.Pit4RPodatek(wiersz(0, 2, 1, 1), 1), p.pit4r);
    }
}

TEST_P(Czytniki, MissingCompanyDatabase) {
    s.dodajFirme(30, 7, QStringLiteral("Bez bazy"), false);
    // All sources and flags are on, so no reader can return 0 because of a closed gate; each has
    // to try to open database 7.
    const auto w = wiersz(1, 1, 1, 1, 7);
    struct Przypadek {
        std::function<double()> czytaj;
        QString komunikat;
    };
    const Przypadek przypadki[] = {
        {[&] { return double(dane->StatystykiDokumentow(false, 7, 1).Dokumenty); },
         QStringLiteral("Błąd zliczania dokumentów firmy nr: 7")},
        {[&] { return dane->ZusPracownikow(w, 1); }, QStringLiteral("Błąd pobierania składek pracowników firmy nr: 7")},
        {[&] { return dane->Pit4RPodatek(w, 1); },
         QStringLiteral("Błąd pobierania kwoty podatku z deklaracji PIT-4R firmy nr: 7")},
        {[&] { return dane->Pit8RPodatek(w, 1); },
         QStringLiteral("Błąd pobierania kwoty podatku z deklaracji PIT-8R firmy nr: 7")},
    };
    for (const Przypadek& p : przypadki) {
        // Messages and the last error pile up in shared objects. Clearing both before each reader
        // proves that this very reader reported the failure, with one message and no more.
        s.pytania.skrypt.wpisy.clear();
        s.polaczenie.OstatniBlad.clear();
        EXPECT_EQ(p.czytaj(), 0);
        EXPECT_EQ(s.komunikaty(), QStringList{p.komunikat});
        // The opening failed after the reader had left the current company, or never left it;
        // either way company 1 has to be the open one afterwards.
        EXPECT_TRUE(biezacaOtwarta());
        EXPECT_TRUE(s.polaczenie.OstatniBlad.contains(QStringLiteral("F00007.FDB")))
            << s.polaczenie.OstatniBlad.toStdString();
    }
    // The failure is in the start-up error log of the module folder, as for any failed opening.
    EXPECT_FALSE(QDir(s.folder() + QStringLiteral("/Moduly/P7341"))
                     .entryList({QStringLiteral("ErrorLog_*.Txt")}, QDir::Files)
                     .isEmpty());
}

TEST_P(Czytniki, CompanyReadersOfTheCurrentCompanyItself) {
    // Company 1 is the host's current one, so the payroll goes into the database that BazaFirmy
    // already has open. The row's IdFirmy is still 10: the number is what selects the database.
    lista(s.firma(1), true);
    const auto w = wiersz(1, 1, 1, 1, 1);
    EXPECT_DOUBLE_EQ(dane->ZusPracownikow(w, 1), 440);
    EXPECT_DOUBLE_EQ(dane->Pit4RPodatek(w, 1), 109);
    // Without reuse the two readers above come to four openings in all, since even the current
    // company is opened anew and then brought back.
    EXPECT_TRUE(biezacaOtwarta());
    // With reuse the current company's own database is not opened again.
    if (GetParam()) EXPECT_EQ(dane->LiczbaOtwarcBaz(), 0);
    else EXPECT_EQ(dane->LiczbaOtwarcBaz(), 4);
}

TEST_P(Czytniki, AnErrorInACompanyReaderLeavesTheCurrentCompanyOpen) {
    fb::Database& f = s.firma(NrFirmy);
    // The statistics reader catches its own errors, says so and keeps the counts it reached.
    fb::exec(f, QStringLiteral("drop table KR_DOKUMENTY_KSIEGA"));
    // The drop has to be committed before the reader, which works on another connection, can meet
    // the missing table.
    f.commitRetaining();
    // Type 1 sends the entry count to the dropped table. The documents are counted before that,
    // which is why the result below is 1 document and 0 entries.
    wstaw(f, "FI_LATA_OBRACHUNKOWE", {{"ID", 1}, {"NUMER", 2024}, {"TYP", 1}});
    wstaw(f, "Q7_ACCOUNT_DOCUMENTS", {{"ID", 1}, {"DOCUMENT_DATE", QDate(2024, 5, 3)}});
    const tavik::TStatystykiDokumentow st = dane->StatystykiDokumentow(false, NrFirmy, 1);
    EXPECT_EQ(st.Dokumenty, 1);
    EXPECT_EQ(st.Pozycje, 0);
    EXPECT_EQ(s.komunikaty(), QStringList{QStringLiteral("Błąd zliczania dokumentów firmy nr: 2")});
    EXPECT_TRUE(biezacaOtwarta());

    // Other readers let the error through, after bringing the current company back: here a
    // calculation with the lump-sum flag twice breaks the sub-select of PIT-8R.
    lista(f, true);
    // Calculation 3 is the flat-taxed contract and component 7 its SS flag, both fixed by the
    // order of calls in lista(). With a second flag row the sub-select returns two rows where one
    // value is allowed, and Firebird raises an error. Id 999 keeps clear of the ids given out by
    // lista().
    wstaw(f, "KP_REJESTR_SKLADNIK", {{"ID", 999}, {"ID_REALIZACJI", 3}, {"ID_SKLADNIKA", 7}, {"WARTOSC_B", 1}});
    EXPECT_THROW(dane->Pit8RPodatek(wiersz(0, 1, 1, 1), 1), fb::Error);
    EXPECT_TRUE(biezacaOtwarta());
}
