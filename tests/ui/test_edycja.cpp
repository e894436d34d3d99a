// The monthly record editor and the remark editor on a real database: which groups and fields
// the board's layout shows, how the enabling rules show, what the window hands to the save and
// what it does when the save fails. The row's own read and save (the opening balance of the
// year, the rollback of both statements) are tested in tests/ledger/test_wiersz_miesiaca.cpp.
#include "tests/ui/PolaEdytora.h"
#include "tests/ui/SrodowiskoEdycji.h"

#include "ui/UDaneEdycji.h"
#include "ui/UFrmEdycja.h"
#include "ui/UFrmEdytormemo.h"
#include "ui/UPolaEdycji.h"
#include "platform/widgets/TEtykietaSkracana.h"
#include "tests/wspolne/JakUzytkownik.h"
#include "tests/wspolne/PomocTab.h"

#include <QCheckBox>
#include <QClipboard>
#include <QMimeData>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QApplication>
#include <QTest>
#include <QToolButton>

using namespace tavik;
using namespace edycjatest;
namespace u = uzytkownik;

namespace {

// The order counts: a test below compares WidocznePasma with these names joined in this sequence,
// a space after each.
const QStringList WszystkiePasma = {"FIRMA", "DOKUMENTY", "PIT FIRMOWY", "CIT", "JPK VAT",
                                    "WYNAGRODZENIA", "ZUS", "PIT PRACOWNICY", "INFO"};

// The board's fields of every column the editor knows of (UWAGI is the company remark).
QStringList wszystkieKolumny() {
    // These two names come on top of the columns in the editor's own table.
    QStringList k = {"NRFIRMY", "NazwaSkrocona"};
    for (const TOpisPola& p : PolaEdycji()) k << p.Kolumna;
    return k;
}

// The list is taken by value, so the caller's list stays whole. Elements are compared as whole
// strings: removing "ZUS" touches no band that merely contains those letters.
QStringList bez(QStringList lista, const QString& element) {
    lista.removeAll(element);
    return lista;
}

// Goes through double, which is enough for amounts such as 123.45. Tests that must prove the
// stored digits unchanged compare toDecimal() instead.
double wartosc(Srodowisko& s, int id, const char* k) { return s.kolumna(id, QLatin1String(k)).toDouble(); }

class EdytorMiesiaca : public testing::Test {
protected:
    // gtest builds a new fixture for each test, so the rows start afresh. Tests pass 0 as the
    // shareholder for a row without one, and 7 for Nowak.
    void SetUp() override {
        s.firma(10, "Alfa", "Alfa Budownictwo sp. z o.o.");
        s.firma(20, "Beta", "Beta Handel s.c.");
        s.udzialowiec(7, "Nowak", "Jan");
    }

    // Shows the window and returns at once, so the test drives it from outside. The caller owns
    // it, and pointers to its fields die with it.
    std::unique_ptr<TFrmEdycja> otworz(int id, const TWidocznoscTablicy& w) {
        auto okno = std::make_unique<TFrmEdycja>(s.polaczenie, *s.parametry, w, id);
        uzytkownik::Pokaz(okno.get());
        return okno;
    }
    std::unique_ptr<TFrmEdycja> otworzWszystko(int id) {
        return otworz(id, TWidocznoscTablicy::Zbuduj(wszystkieKolumny(), WszystkiePasma));
    }
    // isVisibleTo asks whether the widget would show when the window does, so the answer does not
    // depend on the window being on screen. A null widget counts as not visible, hence a field
    // that was not built passes the negative checks as well.
    static bool widoczne(const TFrmEdycja& okno, QWidget* w) { return w && w->isVisibleTo(&okno); }
    // The line over the fields naming the company and the shareholder.
    static QString naglowek(TFrmEdycja& okno) {
        // Without a single such label the result is an empty string, so a test fails on its
        // comparison instead of crashing on a null pointer.
        const TEtykietaSkracana* n = uzytkownik::Jedyny<TEtykietaSkracana>(&okno);
        return n ? n->text() : QString();
    }

    Srodowisko s;
};

// Both windows show the same row and differ only in the ZUS band, so the difference in height can
// come from nothing else.
TEST_F(EdytorMiesiaca, HiddenZusBandDropsItsGroupAndShortensTheWindowByItsHeightPlusThree) {
    // With a preference, so that loading the row hides no field after the height was set.
    const int id = s.wiersz(10, 0, 2024, 3, {{"ZUS_CZY_PR", 1}});
    auto pelny = otworzWszystko(id);
    auto bezZus = otworz(id, TWidocznoscTablicy::Zbuduj(wszystkieKolumny(), bez(WszystkiePasma, "ZUS")));

    EXPECT_TRUE(uzytkownik::JestGrupa(pelny.get(), NazwaGrupy(TGrupaEdycji::Zus)));
    EXPECT_FALSE(uzytkownik::JestGrupa(bezZus.get(), NazwaGrupy(TGrupaEdycji::Zus)));
    for (TGrupaEdycji g : {TGrupaEdycji::Firma, TGrupaEdycji::Dokumenty, TGrupaEdycji::Podatek, TGrupaEdycji::JpkVat,
                           TGrupaEdycji::Wynagrodzenia})
        EXPECT_TRUE(uzytkownik::JestGrupa(bezZus.get(), NazwaGrupy(g))) << NazwaGrupy(g).toStdString();
    // Guards the next check: with a group height near zero the subtraction would prove little.
    ASSERT_GT(pelny->WysokoscGrupy(TGrupaEdycji::Zus), 50);
    EXPECT_EQ(pelny->height() - bezZus->height(), pelny->WysokoscGrupy(TGrupaEdycji::Zus) + 3);

    // The window's height is the sum of the group heights plus a fixed 83. Taken with the check
    // above, dropping ZUS leaves the sum of the other groups plus 80, because the 3 belonging to
    // the group goes with it.
    int suma = 0;
    for (TGrupaEdycji g : WszystkieGrupy) suma += pelny->WysokoscGrupy(g);
    EXPECT_EQ(pelny->height(), suma + 83);
    // The groups do get the room the height was made of.
    for (TGrupaEdycji g : WszystkieGrupy) {
        // WysokoscGrupy is the planned height, while height() is what the layout really gave. The
        // two could differ even when the window's total is right.
        if (const QGroupBox* grupa = uzytkownik::Grupa(pelny.get(), NazwaGrupy(g))) {
            EXPECT_GE(grupa->height(), pelny->WysokoscGrupy(g));
        }
    }
}

// The tax group has no band of its own name: it shows when at least one of PIT FIRMOWY, CIT and
// PIT PRACOWNICY does, and inside it each sub-group follows its own band.
TEST_F(EdytorMiesiaca, TaxGroupShowsOnlyTheSubGroupsOfTheShownTaxBands) {
    struct Przypadek {
        QStringList pasma;
        bool firmowy, cit, pracowniczy;
    };
    // The flags stand in the order company PIT, CIT, employee PIT. INFO and ZUS are mixed in to
    // show that bands outside the three tax ones switch on no sub-group.
    const Przypadek przypadki[] = {
        {{"FIRMA", "CIT", "INFO"}, false, true, false},
        {{"FIRMA", "PIT PRACOWNICY"}, false, false, true},
        {{"PIT FIRMOWY", "ZUS"}, true, false, false},
        {WszystkiePasma, true, true, true},
    };
    // One row is enough for all the cases, as none of the windows saves.
    const int id = s.wiersz(10, 0, 2024, 3);
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.pasma.join(QLatin1Char('|')).toStdString());
        auto okno = otworz(id, TWidocznoscTablicy::Zbuduj(wszystkieKolumny(), p.pasma));
        EXPECT_TRUE(uzytkownik::JestGrupa(okno.get(), NazwaGrupy(TGrupaEdycji::Podatek)));
        EXPECT_EQ(uzytkownik::JestGrupa(okno.get(), NazwaPodgrupy(TPodgrupaPodatku::PitFirmowy)), p.firmowy);
        EXPECT_EQ(uzytkownik::JestGrupa(okno.get(), NazwaPodgrupy(TPodgrupaPodatku::Cit)), p.cit);
        EXPECT_EQ(uzytkownik::JestGrupa(okno.get(), NazwaPodgrupy(TPodgrupaPodatku::PitPracowniczy)), p.pracowniczy);
        // JPK VAT is a group apart from the taxes: of the four cases, only the last lists its
        // band.
        EXPECT_EQ(uzytkownik::JestGrupa(okno.get(), NazwaGrupy(TGrupaEdycji::JpkVat)), p.pasma.contains("JPK VAT"));
    }
    // With no tax band at all the whole group goes, not just its three sub-groups.
    auto bezPodatkow = otworz(id, TWidocznoscTablicy::Zbuduj(wszystkieKolumny(), {"FIRMA", "DOKUMENTY"}));
    EXPECT_FALSE(uzytkownik::JestGrupa(bezPodatkow.get(), NazwaGrupy(TGrupaEdycji::Podatek)));
}

TEST_F(EdytorMiesiaca, FieldsFollowTheVisibleColumnsByPlainSubstringWithRemarksAndTheirButtonsTogether) {
    // The full band list is given, so whatever is hidden in this test is hidden because of its
    // column.
    const TWidocznoscTablicy w = TWidocznoscTablicy::Zbuduj(
        {"NRFIRMY", "UWAGI", "UWAGI_F", "ZUS_SPOLECZNE", "PODATEK_PIT4R_KWOTA", "WYN_STATUS"}, WszystkiePasma);
    // UWAGI is turned into UWAGI_FIRMA and gets no space after it, so the next name is glued on:
    // "UWAGI_FIRMAUWAGI_F ". The other names are copied as they are, with a space after each. The
    // field search runs over this very string.
    EXPECT_EQ(w.WidoczneKolumny, "NRFIRMY UWAGI_FIRMAUWAGI_F ZUS_SPOLECZNE PODATEK_PIT4R_KWOTA WYN_STATUS ");
    EXPECT_EQ(w.WidocznePasma, "FIRMA DOKUMENTY PIT FIRMOWY CIT JPK VAT WYNAGRODZENIA ZUS PIT PRACOWNICY INFO ");

    auto okno = otworz(s.wiersz(10, 0, 2024, 3), w);
    EXPECT_TRUE(widoczne(*okno, edytor::Etykieta(okno.get(), "UWAGI")));
    EXPECT_TRUE(widoczne(*okno, edytor::Uwagi(okno.get(), "UWAGI")));
    EXPECT_TRUE(widoczne(*okno, edytor::PrzyciskUwag(okno.get(), "UWAGI")));
    EXPECT_EQ(edytor::Etykieta(okno.get(), "UWAGI")->text(), "Uwagi bieżące:");
    // WYN_UWAGI occurs nowhere in the joined string, although UWAGI does: the whole field name has
    // to be found. Label, text and button are checked apart because they must vanish together.
    EXPECT_FALSE(widoczne(*okno, edytor::Etykieta(okno.get(), "WYN_UWAGI")));
    EXPECT_FALSE(widoczne(*okno, edytor::Uwagi(okno.get(), "WYN_UWAGI")));
    EXPECT_FALSE(widoczne(*okno, edytor::PrzyciskUwag(okno.get(), "WYN_UWAGI")));
    EXPECT_TRUE(widoczne(*okno, edytor::Status(okno.get(), "WYN_STATUS")));

    // One name inside a longer one counts.
    EXPECT_TRUE(widoczne(*okno, edytor::Kwota(okno.get(), "ZUS_SP")));
    EXPECT_EQ(edytor::Etykieta(okno.get(), "ZUS_SP")->text(), "FGŚP:");
    // PODATEK_PIT4R is not in the list itself; it is found inside PODATEK_PIT4R_KWOTA.
    EXPECT_TRUE(widoczne(*okno, edytor::Kwota(okno.get(), "PODATEK_PIT4R")));
    EXPECT_EQ(edytor::Etykieta(okno.get(), "PODATEK_PIT4R")->text(), "PIT-4R do zapłaty:");
    EXPECT_TRUE(widoczne(*okno, edytor::Kwota(okno.get(), "PODATEK_PIT4R_KWOTA")));
    // The match works one way: a field shows when its name lies inside a listed one.
    // PODATEK_PIT4R_ZAP is longer than the listed text it resembles, so it stays hidden.
    EXPECT_FALSE(widoczne(*okno, edytor::Kwota(okno.get(), "ZUS_EP")));
    EXPECT_FALSE(widoczne(*okno, edytor::PoleWyboru(okno.get(), "PODATEK_PIT4R_ZAP")));
    // The group stays, empty as it is.
    EXPECT_TRUE(uzytkownik::JestGrupa(okno.get(), NazwaGrupy(TGrupaEdycji::Dokumenty)));
    // The band keeps the group alive, while the field needs its own column in the list.
    EXPECT_FALSE(widoczne(*okno, edytor::Status(okno.get(), "DOK_DOSTARCZONE")));
}

TEST_F(EdytorMiesiaca, PreferenceEndDateNeedsAPreferenceUntilEverythingIsShown) {
    // Both rows hold the same end date and differ in the preference flag alone, so the flag must
    // be what hides the field.
    const int bezPreferencji =
        s.wiersz(10, 0, 2024, 3, {{"ZUS_CZY_PR", 0}, {"ZUS_DATA_PR", QDate(2024, 6, 30)}});
    const int zPreferencja = s.wiersz(20, 0, 2024, 3, {{"ZUS_CZY_PR", 1}, {"ZUS_DATA_PR", QDate(2024, 6, 30)}});
    // Both columns are listed but the ZUS band is not, so the date field does not hang on that
    // band.
    const TWidocznoscTablicy w = TWidocznoscTablicy::Zbuduj({"ZUS_DATA_PR", "ZUS_CZY_PR"}, {"FIRMA"});

    auto okno = otworz(bezPreferencji, w);
    EXPECT_FALSE(widoczne(*okno, edytor::Data(okno.get(), "ZUS_DATA_PR")));
    EXPECT_FALSE(widoczne(*okno, edytor::Etykieta(okno.get(), "ZUS_DATA_PR")));
    // The two buttons replace each other: one is present at a time, depending on WszystkiePola().
    EXPECT_FALSE(uzytkownik::JestPrzycisk(okno.get(), "Ukryj wyłączone pola edycyjne"));

    uzytkownik::Kliknij(okno.get(), QStringLiteral("Pokaż wszystkie pola edycyjne"));
    EXPECT_TRUE(okno->WszystkiePola());
    EXPECT_FALSE(uzytkownik::JestPrzycisk(okno.get(), "Pokaż wszystkie pola edycyjne"));
    EXPECT_TRUE(widoczne(*okno, edytor::Data(okno.get(), "ZUS_DATA_PR")));
    // The date was read from the row even while its field was hidden, so showing the field needs
    // no second reading.
    EXPECT_EQ(edytor::Data(okno.get(), "ZUS_DATA_PR")->Data(), QDate(2024, 6, 30));
    // With everything shown, all groups exist whatever the bands say, and the height follows the
    // same rule as a board with all bands: the sum plus 83.
    int suma = 0;
    for (TGrupaEdycji g : WszystkieGrupy) {
        EXPECT_TRUE(uzytkownik::JestGrupa(okno.get(), NazwaGrupy(g)));
        suma += okno->WysokoscGrupy(g);
    }
    EXPECT_TRUE(widoczne(*okno, edytor::PrzyciskUwag(okno.get(), "ZUS_UWAGI")));
    EXPECT_EQ(okno->height(), suma + 83);

    // Going back must restore the board's own selection, so the ZUS group disappears again.
    uzytkownik::Kliknij(okno.get(), QStringLiteral("Ukryj wyłączone pola edycyjne"));
    EXPECT_FALSE(okno->WszystkiePola());
    EXPECT_FALSE(uzytkownik::JestPrzycisk(okno.get(), "Ukryj wyłączone pola edycyjne"));
    EXPECT_TRUE(uzytkownik::JestPrzycisk(okno.get(), "Pokaż wszystkie pola edycyjne"));
    EXPECT_FALSE(uzytkownik::JestGrupa(okno.get(), NazwaGrupy(TGrupaEdycji::Zus)));

    auto drugie = otworz(zPreferencja, w);
    EXPECT_TRUE(widoczne(*drugie, edytor::Data(drugie.get(), "ZUS_DATA_PR")));
    EXPECT_EQ(edytor::Data(drugie.get(), "ZUS_DATA_PR")->text(), "2024-06-30");
}

// A tax applies when its flag ending in W is 1. The row holds amounts under taxes that are off as
// well as on, to tell "shown as zero" apart from "stored as zero".
TEST_F(EdytorMiesiaca, TaxFieldsLoadAndEditOnlyWhereTheTaxAppliesAndSaveWhatTheyShow) {
    const int id = s.wiersz(10, 0, 2024, 3,
                            {{"PODATEK_PIT5W", 0}, {"PODATEK_PIT5_KWOTA", 123.45}, {"PODATEK_PIT5_ZAP", 1},
                             {"PODATEK_PIT5LW", 1}, {"PODATEK_PIT5L_KWOTA", 200.5}, {"PODATEK_PIT5L_ZAP", 1},
                             {"PODATEK_PIT4RW", 1}, {"PIT4_8_ZRODLO", 1}, {"PODATEK_PIT4R", 300},
                             {"PODATEK_PIT4R_KWOTA", 250}, {"PODATEK_PIT4R_ZAP", 1},
                             {"PODATEK_PIT8RW", 0}, {"PODATEK_PIT8R", 77}, {"PODATEK_PIT8R_KWOTA", 66},
                             {"PODATEK_PIT8R_ZAP", 1}, {"PODATEK_CITW", 1}, {"PODATEK_CIT_KWOTA", 10}});
    auto okno = otworzWszystko(id);

    // The row stores 123.45 and a tick for this tax, yet the flag is 0: the field shows 0,00, the
    // box is empty and both are locked.
    EXPECT_FALSE(edytor::Kwota(okno.get(), "PODATEK_PIT5_KWOTA")->isEnabled());
    EXPECT_EQ(edytor::Kwota(okno.get(), "PODATEK_PIT5_KWOTA")->text(), "0,00");
    EXPECT_FALSE(edytor::PoleWyboru(okno.get(), "PODATEK_PIT5_ZAP")->isEnabled());
    EXPECT_FALSE(edytor::PoleWyboru(okno.get(), "PODATEK_PIT5_ZAP")->isChecked());

    EXPECT_TRUE(edytor::Kwota(okno.get(), "PODATEK_PIT5L_KWOTA")->isEnabled());
    EXPECT_EQ(edytor::Kwota(okno.get(), "PODATEK_PIT5L_KWOTA")->text(), "200,50");
    EXPECT_TRUE(edytor::PoleWyboru(okno.get(), "PODATEK_PIT5L_ZAP")->isChecked());

    // PIT-4R taken from the payroll: the amount to pay is shown, not edited.
    EXPECT_FALSE(edytor::Kwota(okno.get(), "PODATEK_PIT4R")->isEnabled());
    // The locked amount still shows its real value of 300, unlike a tax that does not apply, which
    // shows zero. The paid amount and its tick remain editable.
    EXPECT_EQ(edytor::Kwota(okno.get(), "PODATEK_PIT4R")->text(), "300,00");
    EXPECT_TRUE(edytor::Kwota(okno.get(), "PODATEK_PIT4R_KWOTA")->isEnabled());
    EXPECT_TRUE(edytor::PoleWyboru(okno.get(), "PODATEK_PIT4R_ZAP")->isEnabled());

    for (const char* k : {"PODATEK_PIT8R", "PODATEK_PIT8R_KWOTA"}) {
        EXPECT_FALSE(edytor::Kwota(okno.get(), k)->isEnabled()) << k;
        EXPECT_EQ(edytor::Kwota(okno.get(), k)->text(), "0,00") << k;
    }
    EXPECT_FALSE(edytor::PoleWyboru(okno.get(), "PODATEK_PIT8R_ZAP")->isChecked());

    // The one edit made here. The checks after the save then prove that writing this column leaves
    // the neighbouring ones alone.
    edytor::Kwota(okno.get(), "PODATEK_CIT_KWOTA")->setValue(42.1);
    uzytkownik::Kliknij(okno.get(), QStringLiteral("Zapisz"));
    EXPECT_TRUE(okno->Zapisano());
    // Fields of a tax that does not apply show zero and write nothing: the stored values stay.
    EXPECT_EQ(wartosc(s, id, "PODATEK_PIT5_KWOTA"), 123.45);
    EXPECT_EQ(s.kolumna(id, "PODATEK_PIT5_ZAP").toInt(), 1);
    EXPECT_EQ(wartosc(s, id, "PODATEK_PIT5L_KWOTA"), 200.5);
    EXPECT_EQ(s.kolumna(id, "PODATEK_PIT5L_ZAP").toInt(), 1);
    EXPECT_EQ(wartosc(s, id, "PODATEK_PIT4R"), 300);
    EXPECT_EQ(wartosc(s, id, "PODATEK_PIT4R_KWOTA"), 250);
    // 77 and 66 were on screen as 0,00. Had the save taken the displayed values, both would be
    // zero now.
    EXPECT_EQ(wartosc(s, id, "PODATEK_PIT8R"), 77);
    EXPECT_EQ(wartosc(s, id, "PODATEK_PIT8R_KWOTA"), 66);
    EXPECT_EQ(s.kolumna(id, "PODATEK_PIT8R_ZAP").toInt(), 1);
    EXPECT_EQ(wartosc(s, id, "PODATEK_CIT_KWOTA"), 42.1);

    // Entered by hand: the amount to pay may be changed.
    const int reczny = s.wiersz(20, 0, 2024, 3, {{"PODATEK_PIT4RW", 1}, {"PIT4_8_ZRODLO", 0}, {"PODATEK_PIT4R", 5}});
    // The same PIT-4R flag, but PIT4_8_ZRODLO is 0 instead of 1: the source decides whether the
    // amount can be edited.
    auto drugie = otworzWszystko(reczny);
    EXPECT_TRUE(edytor::Kwota(drugie.get(), "PODATEK_PIT4R")->isEnabled());
}

TEST_F(EdytorMiesiaca, PayrollSourcedZusFieldsAreShownDisabledAndWrittenBackExactly) {
    // Decimal(123456, 4) is 12.3456 and Decimal(15001234, 4) is 1500.1234: both have more digits
    // than the field's two decimals can show.
    const int id = s.wiersz(10, 0, 2024, 3,
                            {{"ZUS_ZRODLO", 1}, {"ZUS_SP", fb::Decimal(123456, 4)}, {"ZUS_EP", 7.5},
                             {"ZUS_PRACOWNICY", fb::Decimal(15001234, 4)}});
    auto okno = otworzWszystko(id);
    for (const char* k : {"ZUS_SP", "ZUS_EP", "ZUS_PRACOWNICY"})
        EXPECT_FALSE(edytor::Kwota(okno.get(), k)->isEnabled()) << k;
    // 12.3456 is rounded for display to 12,35. The display must not find its way back to the
    // database.
    EXPECT_EQ(edytor::Kwota(okno.get(), "ZUS_SP")->text(), "12,35");
    EXPECT_EQ(edytor::Kwota(okno.get(), "ZUS_PRACOWNICY")->text(), "1500,12");
    // The total stays editable under the payroll source, and changing it gives the save something
    // to write.
    EXPECT_TRUE(edytor::Kwota(okno.get(), "ZUS_SUMA_KWOTA")->isEnabled());
    edytor::Kwota(okno.get(), "ZUS_SUMA_KWOTA")->setValue(2500);
    uzytkownik::Kliknij(okno.get(), QStringLiteral("Zapisz"));

    // Compared as decimals, digit for digit: a save made from the displayed text would have stored
    // 12.35 and 1500.12.
    EXPECT_EQ(s.kolumna(id, "ZUS_SP").toDecimal(), fb::Decimal(123456, 4));
    EXPECT_EQ(s.kolumna(id, "ZUS_EP").toDecimal(), fb::Decimal(75, 1));
    EXPECT_EQ(s.kolumna(id, "ZUS_PRACOWNICY").toDecimal(), fb::Decimal(15001234, 4));
    EXPECT_EQ(wartosc(s, id, "ZUS_SUMA_KWOTA"), 2500);

    // Locking belongs to source 1; 0 and 2 both leave the fields open. The month is zrodlo + 1, so
    // the two rows of company 20 fall in January and March and do not collide.
    for (int zrodlo : {0, 2}) {
        auto reczne = otworzWszystko(s.wiersz(20, 0, 2024, zrodlo + 1, {{"ZUS_ZRODLO", zrodlo}}));
        for (const char* k : {"ZUS_SP", "ZUS_EP", "ZUS_PRACOWNICY"})
            EXPECT_TRUE(edytor::Kwota(reczne.get(), k)->isEnabled()) << k << " source " << zrodlo;
    }
}

// The flag belongs to the company and year but is stored in each month's row, so a save has to
// write it to the other months too. The test ticks it in one month and reads it in another, in
// both directions.
TEST_F(EdytorMiesiaca, OpeningBalanceBoxShowsAndWritesTheFlagOfTheCompanyYear) {
    const int styczen = s.wiersz(10, 0, 2024, 1, {{"BO_PRZENIESIONY", 0}});
    const int luty = s.wiersz(10, 0, 2024, 2, {{"BO_PRZENIESIONY", 0}});
    const int marzec = s.wiersz(10, 0, 2024, 3, {{"BO_PRZENIESIONY", 0}});

    auto okno = otworzWszystko(luty);
    EXPECT_FALSE(edytor::PoleWyboru(okno.get(), "BO_PRZENIESIONY")->isChecked());
    edytor::PoleWyboru(okno.get(), "BO_PRZENIESIONY")->setChecked(true);
    uzytkownik::Kliknij(okno.get(), QStringLiteral("Zapisz"));
    // Ticked in the February window, read from the January row.
    EXPECT_EQ(s.kolumna(styczen, "BO_PRZENIESIONY").toInt(), 1);

    // Another month of the year shows the year's flag, and unticking it there is written too
    // (the box is written as it shows, also when the user left it alone).
    auto wMarcu = otworzWszystko(marzec);
    EXPECT_TRUE(edytor::PoleWyboru(wMarcu.get(), "BO_PRZENIESIONY")->isChecked());
    edytor::PoleWyboru(wMarcu.get(), "BO_PRZENIESIONY")->setChecked(false);
    uzytkownik::Kliknij(wMarcu.get(), QStringLiteral("Zapisz"));
    // Unticked in March, read from February, which was the row that had set it.
    EXPECT_EQ(s.kolumna(luty, "BO_PRZENIESIONY").toInt(), 0);
    // The temporary window lives until the end of this full expression, so the box found inside it
    // is still valid when isChecked() is called.
    EXPECT_FALSE(edytor::PoleWyboru(otworzWszystko(styczen).get(), "BO_PRZENIESIONY")->isChecked());
}

TEST_F(EdytorMiesiaca, ClearedDateIsStoredAsNullAndOtherDatesStayAsTheyWere) {
    const int id = s.wiersz(10, 0, 2024, 3,
                            {{"DOK_DATA_DOST", QDate(2024, 3, 5)}, {"DOK_DATA_ZAKS", QDate(2024, 3, 10)},
                             {"DOK_DOSTARCZONE", 3}});
    auto okno = otworzWszystko(id);
    TPoleDaty* dostarczenie = edytor::Data(okno.get(), "DOK_DATA_DOST");
    EXPECT_EQ(dostarczenie->text(), "2024-03-05");
    // WYN_DATA_WYS was not given to the row, so it is null, and the field reports that as Pusta().
    EXPECT_TRUE(edytor::Data(okno.get(), "WYN_DATA_WYS")->Pusta());
    EXPECT_EQ(edytor::Status(okno.get(), "DOK_DOSTARCZONE")->currentText(), "Sprawdzone");
    // For a status picker -1 stands for a null column, which keeps it apart from the real value 0.
    EXPECT_EQ(edytor::Status(okno.get(), "WYN_STATUS")->Wartosc(), -1);

    dostarczenie->setFocus();
    // Delete empties the whole date, not a single section. Both the state and the text have to say
    // so, because the save must write null.
    QTest::keyClick(dostarczenie, Qt::Key_Delete);
    EXPECT_TRUE(dostarczenie->Pusta());
    EXPECT_TRUE(dostarczenie->Tekst().isEmpty());
    // Typing into an empty date starts from a real date, not from the placeholder.
    TPoleDaty* wyslanie = edytor::Data(okno.get(), "WYN_DATA_WYS");
    wyslanie->setFocus();
    // Eight digits without separators fill year, month and day in turn: 2024, 04, 01.
    QTest::keyClicks(wyslanie, "20240401");
    EXPECT_EQ(wyslanie->Data(), QDate(2024, 4, 1));
    uzytkownik::Kliknij(okno.get(), QStringLiteral("Zapisz"));

    EXPECT_TRUE(s.kolumna(id, "DOK_DATA_DOST").isNull());
    // A date nobody touched, next to the cleared one, must come through the same save unchanged.
    EXPECT_EQ(s.kolumna(id, "DOK_DATA_ZAKS").toDate(), QDate(2024, 3, 10));
    EXPECT_EQ(s.kolumna(id, "WYN_DATA_WYS").toDate(), QDate(2024, 4, 1));
    EXPECT_TRUE(s.kolumna(id, "ZUS_DATA_PR").isNull());
    EXPECT_EQ(s.kolumna(id, "DOK_DOSTARCZONE").toInt(), 3);
    // Nothing was chosen in the payroll picker: the column keeps its null.
    EXPECT_TRUE(s.kolumna(id, "WYN_STATUS").isNull());
}

// The heading joins the full name and the shareholder with " - "; without a shareholder (or
// with one whose names are empty) it is the full name alone, with no separator left hanging.
TEST_F(EdytorMiesiaca, HeadingShowsTheSeparatorOnlyWithAShareholder) {
    // Gives a shareholder who exists but has nothing to display, which is a different case from a
    // row whose shareholder is 0.
    s.udzialowiec(8, "", "");
    struct Przypadek {
        int firma, udzialowiec;
        const char* naglowek;
    } const przypadki[] = {
        {10, 7, "Alfa Budownictwo sp. z o.o. - Nowak Jan"},
        {20, 0, "Beta Handel s.c."},
        {20, 8, "Beta Handel s.c."},
    };
    // The last two cases share company and month and expect the same heading; they differ only in
    // having shareholder 8 or none.
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.naglowek);
        auto okno =
            otworz(s.wiersz(c.firma, c.udzialowiec, 2024, 3), TWidocznoscTablicy::Zbuduj({"NRFIRMY"}, {"FIRMA"}));
        EXPECT_EQ(naglowek(*okno), c.naglowek);
    }
}

TEST_F(EdytorMiesiaca, SaveStampsTheUserAndAnulujWritesNothing) {
    TPytaniaZastepcze pytania;
    // The stale text and 12.5 hours are the values the abandoned edit must leave in place.
    const int id = s.wiersz(10, 7, 2024, 3, {{"UWAGI", "stare"}, {"KP_CZAS", 12.5}});
    auto okno = otworzWszystko(id);
    EXPECT_EQ(okno->windowTitle(), PodpisOkna("Edycja danych: Alfa"));
    EXPECT_EQ(naglowek(*okno), "Alfa Budownictwo sp. z o.o. - Nowak Jan");
    EXPECT_EQ(edytor::Kwota(okno.get(), "KP_CZAS")->text(), "12,50 godz.");
    edytor::Uwagi(okno.get(), "UWAGI")->UstawTekst("nowe");
    // Leaving with changes asks whether to save them, and "Nie" drops the text.
    pytania.skrypt.odpowiedziZapisu = {TPytania::Odpowiedz::Nie};
    uzytkownik::Kliknij(okno.get(), QStringLiteral("Anuluj"));
    EXPECT_EQ(okno->result(), QDialog::Rejected);
    EXPECT_EQ(s.kolumna(id, "UWAGI").toString(), "stare");
    // A fresh test row carries 9 as its last editor. It is still 9 here and becomes 1 after the
    // real save below, so the stamp can be seen to come from the save.
    EXPECT_EQ(s.kolumna(id, "LOG_IDUSER_ZM").toInt(), 9);
    EXPECT_TRUE(s.kolumna(id, "LOG_DATA_ZM").isNull());

    auto drugie = otworzWszystko(id);
    edytor::Uwagi(drugie.get(), "UWAGI")->UstawTekst("nowe");
    edytor::Kwota(drugie.get(), "FK_CZAS")->setValue(1234.5);
    // The thousands are separated by a no-break space (U+00A0), so an ordinary space in the
    // expected text would not match.
    EXPECT_EQ(edytor::Kwota(drugie.get(), "FK_CZAS")->text(), QString("1\u00A0234,50 godz."));
    uzytkownik::Kliknij(drugie.get(), QStringLiteral("Zapisz"));
    EXPECT_EQ(s.kolumna(id, "UWAGI").toString(), "nowe");
    // KP_CZAS was not edited in this window and keeps its value beside the newly written FK_CZAS.
    EXPECT_EQ(wartosc(s, id, "KP_CZAS"), 12.5);
    EXPECT_EQ(wartosc(s, id, "FK_CZAS"), 1234.5);
    EXPECT_EQ(s.kolumna(id, "LOG_IDUSER_ZM").toInt(), 1);
    EXPECT_FALSE(s.kolumna(id, "LOG_DATA_ZM").isNull());
}

TEST_F(EdytorMiesiaca, AmountFieldsRefuseValuesOutsideTheirRange) {
    // The flag makes the tax apply, which leaves its amount field enabled and able to take the
    // typing.
    auto okno = otworzWszystko(s.wiersz(10, 0, 2024, 3, {{"PODATEK_PIT5LW", 1}}));
    TPoleKwoty* pit5l = edytor::Kwota(okno.get(), "PODATEK_PIT5L_KWOTA");
    pit5l->setFocus();
    pit5l->selectAll();
    // Ten digits are typed. The first nine give 100000000; the tenth would pass the upper limit
    // and is refused, so the value is neither clamped to the maximum nor emptied.
    QTest::keyClicks(pit5l, "1000000000");
    EXPECT_EQ(pit5l->value(), 100000000.0);
    pit5l->selectAll();
    // The nine nines are accepted, while the final 5 would make 999999999,5 and is refused.
    QTest::keyClicks(pit5l, "999999999,5");
    EXPECT_EQ(pit5l->value(), 999999999.0);

    TPoleKwoty* fgsp = edytor::Kwota(okno.get(), "ZUS_SP");
    fgsp->setFocus();
    fgsp->selectAll();
    // The minus sign is refused as it is typed and the 5 after it goes in, giving 5. A negative
    // value set from code is raised to the lower limit of 0 instead.
    QTest::keyClicks(fgsp, "-5");
    EXPECT_EQ(fgsp->value(), 5.0);
    fgsp->setValue(-3);
    EXPECT_EQ(fgsp->value(), 0.0);
}

TEST_F(EdytorMiesiaca, SaveThatFailsHalfwaySaysSoAndKeepsTheEditOpenForAnotherTry) {
    // The flag starts at 0 in both months, so ticking it in March makes the save update April as
    // well, which is where the failure is planted.
    const int id = s.wiersz(10, 0, 2024, 3, {{"UWAGI", "stare"}, {"BO_PRZENIESIONY", 0}});
    const int inny = s.wiersz(10, 0, 2024, 4, {{"BO_PRZENIESIONY", 0}});
    // The propagation to the other months fails; the row's own update must not survive it.
    s.baza().execute("create exception E_EDYCJA_TEST 'awaria testowa'");
    // The condition spares the edited row (%1 is its ID) and fires on another row whose flag
    // changes. So the row's own update succeeds first and the failure comes halfway. "is distinct
    // from" also treats a change from or to null as a change, which <> would not.
    s.baza().execute(QStringLiteral("create trigger T_EDYCJA_TEST for P7341_ZLD_DANE before update as begin "
                                    "if (new.ID <> %1 and new.BO_PRZENIESIONY is distinct from old.BO_PRZENIESIONY) "
                                    "then exception E_EDYCJA_TEST; end")
                         .arg(id));
    // Firebird puts schema changes into effect at commit, so the trigger must be committed before
    // the window saves.
    s.baza().commitRetaining();
    TPytaniaZastepcze pytania;

    auto okno = otworzWszystko(id);
    edytor::Uwagi(okno.get(), "UWAGI")->UstawTekst("nowe");
    edytor::PoleWyboru(okno.get(), "BO_PRZENIESIONY")->setChecked(true);
    uzytkownik::Kliknij(okno.get(), QStringLiteral("Zapisz"));
    EXPECT_FALSE(okno->Zapisano());
    // Not a quiet close: the user is told, and what was entered is still there.
    EXPECT_TRUE(okno->isVisible());
    // One message, made of the window's own sentence and the database's error text, so the cause
    // reaches the user.
    ASSERT_EQ(pytania.skrypt.komunikaty().size(), 1);
    EXPECT_TRUE(pytania.skrypt.komunikaty()[0].startsWith("Nie udało się zapisać danych"));
    EXPECT_TRUE(pytania.skrypt.komunikaty()[0].contains("awaria testowa"));
    EXPECT_EQ(edytor::Uwagi(okno.get(), "UWAGI")->Tekst(), "nowe");
    EXPECT_TRUE(edytor::PoleWyboru(okno.get(), "BO_PRZENIESIONY")->isChecked());
    // The row's own update had already run when the trigger fired. Finding the old text shows that
    // it was rolled back with the rest.
    EXPECT_EQ(s.kolumna(id, "UWAGI").toString(), "stare");
    // The same window saves once the cause is gone.
    s.baza().execute("drop trigger T_EDYCJA_TEST");
    s.baza().commitRetaining();
    // A second click in the same window, without typing anything again: the failed try must leave
    // the edit still marked as unsaved.
    uzytkownik::Kliknij(okno.get(), QStringLiteral("Zapisz"));
    EXPECT_TRUE(okno->Zapisano());
    EXPECT_FALSE(okno->isVisible());
    EXPECT_EQ(s.kolumna(id, "UWAGI").toString(), "nowe");
    // This time the flag reached April as well, so both parts of the save went through.
    EXPECT_EQ(s.kolumna(inny, "BO_PRZENIESIONY").toInt(), 1);
}

// --- the remark editor ---

TEST_F(EdytorMiesiaca, RemarkEditorReplacesTheFieldOnlyOnZapiszAndKeepsLongTextsWhole) {
    const int id = s.wiersz(10, 0, 2024, 3, {{"WYN_UWAGI", "stare"}});
    auto okno = otworzWszystko(id);
    TPoleUwag* pole = edytor::Uwagi(okno.get(), "WYN_UWAGI");
    // 300 limits typing in this field. The remark editor may hand back more, which is what the 500
    // characters below rely on.
    ASSERT_EQ(pole->LimitPisania(), 300);
    // "Anuluj" over a typed text asks whether to save it; "Nie" leaves it.
    TPytaniaZastepcze pytania;
    pytania.skrypt.odpowiedziZapisu = {TPytania::Odpowiedz::Nie};

    // The checks inside the callback count only if it runs. Without this flag a remark editor that
    // failed to open would pass unnoticed.
    bool widziane = false;
    // Registered before the click, since the editor opens and closes inside click() and the test
    // gets control back only afterwards.
    gdyOtwarte<TFrmEdytormemo>([&](TFrmEdytormemo& memo) {
        widziane = true;
        EXPECT_EQ(memo.windowTitle(), PodpisOkna("Uwagi do wynagrodzeń"));
        QGroupBox* grupa = u::Grupa(&memo, "Uwagi do wynagrodzeń");
        ASSERT_NE(grupa, nullptr);
        TPoleUwag* tekst = u::Jedyny<TPoleUwag>(grupa);
        ASSERT_NE(tekst, nullptr);
        EXPECT_EQ(tekst->Tekst(), "stare");
        EXPECT_GE(memo.width(), 600);
        EXPECT_GE(memo.height(), 400);
        u::KliknijW(tekst);
        u::Zastap("porzucone");
        u::Kliknij(&memo, "Anuluj");
    });
    edytor::PrzyciskUwag(okno.get(), "WYN_UWAGI")->click();
    EXPECT_TRUE(widziane);
    EXPECT_EQ(pytania.skrypt.wpisy.size(), 1);
    // Neither "Anuluj" nor the "Nie" that followed may let the abandoned text into the field.
    EXPECT_EQ(pole->Tekst(), "stare");

    // Longer than the field's typing limit of 300, so a field that cut its text at the limit would
    // show up here.
    const QString dlugi = QString(500, QLatin1Char('x'));
    gdyOtwarte<TFrmEdytormemo>([&](TFrmEdytormemo& memo) {
        u::KliknijW(u::Jedyny<TPoleUwag>(&memo));
        u::Zastap(dlugi);
        u::Kliknij(&memo, "Zapisz");
    });
    edytor::PrzyciskUwag(okno.get(), "WYN_UWAGI")->click();
    EXPECT_EQ(pole->Tekst(), dlugi);

    // Typing stops at the field's limit; the long text stays as it came.
    pole->setFocus();
    // With the cursor at the end, accepted typing would lengthen the text to 503 characters.
    pole->moveCursor(QTextCursor::End);
    QTest::keyClicks(pole, "abc");
    EXPECT_EQ(pole->Tekst(), dlugi);
    uzytkownik::Kliknij(okno.get(), QStringLiteral("Zapisz"));
    // The text went from editor to field to column with all 500 characters.
    EXPECT_EQ(s.kolumna(id, "WYN_UWAGI").toString(), dlugi);

    // The titles used for the remark editor's window, by column. A column missing from the table
    // makes OpisPola's result unusable here, so keep both lists in step.
    const std::map<QString, QString> tytuly = {{"UWAGI", "Firma uwagi bieżące"}, {"WYN_UWAGI", "Uwagi do wynagrodzeń"},
                                               {"ZUS_UWAGI", "Uwagi do ZUS"},      {"PODATEK_UWAGI", "Uwagi do podatku"},
                                               {"VAT_UWAGI", "Uwagi do VAT"},      {"JPK_UWAGI", "Uwagi do JPK"}};
    for (const auto& [kolumna, tytul] : tytuly) EXPECT_EQ(OpisPola(kolumna)->TytulUwag, tytul);
}

// Each field of the editor's table is a column the row reads and its save writes, once.
TEST(PolaEdycji, EveryFieldIsAColumnOfTheRowsReadAndSave) {
    // The two lists are sorted before they are compared, so their order may differ, but a column
    // present in one alone fails the test. A new field therefore has to be added to both.
    QStringList pola;
    for (const TOpisPola& p : PolaEdycji()) pola << p.Kolumna;
    QStringList zapis = KolumnyZapisu();
    // removeDuplicates() returns how many entries it dropped, so 0 means that no column is listed
    // twice.
    EXPECT_EQ(pola.removeDuplicates(), 0);
    EXPECT_EQ(zapis.removeDuplicates(), 0);
    pola.sort();
    zapis.sort();
    EXPECT_EQ(pola, zapis);
}

TEST(EdytorUwag, TypingAndPastingStopAtTheLimit) {
    // Two characters short of the 3000 limit: of the typed "bcd" the b and c fit and the d is
    // refused.
    QString tekst(2998, QLatin1Char('a'));
    // Filled inside the callback while the editor is open, and compared after it has closed.
    QStringList widziane;
    gdyOtwarte<TFrmEdytormemo>([&](TFrmEdytormemo& memo) {
        TPoleUwag* pole = u::Jedyny<TPoleUwag>(&memo);
        ASSERT_NE(pole, nullptr);
        u::KliknijW(pole);
        // Moves to the end first, so the typed letters are the last ones and right(2) can find
        // them.
        u::Klawisz(Qt::Key_End, Qt::ControlModifier);
        u::Pisz("bcd");
        widziane << QString::number(pole->Tekst().size()) << pole->Tekst().right(2);
        // A selection makes room for what replaces it.
        u::Zastap("z");
        widziane << pole->Tekst();
        // Leaves ten characters, so of the 5000 pasted ones 2990 fit. The paste is cut to the room
        // left, not refused as a whole.
        u::Zastap(QString(10, QLatin1Char('a')));
        // Not deleted here, because the clipboard takes ownership of the object in setMimeData.
        auto* dane = new QMimeData;
        dane->setText(QString(5000, QLatin1Char('p')));
        QApplication::clipboard()->setMimeData(dane);
        u::Klawisz(Qt::Key_V, Qt::ControlModifier);
        widziane << QString::number(pole->Tekst().size());
        u::Kliknij(&memo, "Zapisz");
    });
    // Edytuj returns true when the text was taken and writes it back into tekst; on a refusal the
    // variable stays as it was.
    EXPECT_TRUE(TFrmEdytormemo::Edytuj(nullptr, QStringLiteral("Uwagi do ZUS"), tekst));
    EXPECT_EQ(widziane, (QStringList{"3000", "bc", "z", "3000"}));
    EXPECT_EQ(tekst.size(), 3000);
    // Ten letters a and then p: the pasted text was cut at its end, and what stood before it was
    // kept.
    EXPECT_TRUE(tekst.startsWith(QString(10, QLatin1Char('a')) + "ppp"));
}

}  // namespace

namespace {

// Every column of the ledger rows, row by row, as text (null apart).
QStringList wszystkieWiersze(fb::Database& baza) {
    // Ordered by ID so that two snapshots compare line by line. Because select * is used, a column
    // added to the table later is covered without a change here.
    QStringList w;
    fb::Query q(baza);
    q.prepare("select * from P7341_ZLD_DANE order by ID");
    q.execute();
    while (q.next()) {
        QStringList pola;
        // Null gets its own mark, as it would otherwise look the same as an empty string, and a
        // save that turned one into the other would go unseen.
        for (int i = 0; i < q.fieldCount(); ++i)
            pola << q.fieldName(i) + "=" + (q.field(i).isNull() ? QStringLiteral("<null>") : q.field(i).toString());
        w << pola.join(";");
    }
    return w;
}

}  // namespace

TEST_F(EdytorMiesiaca, AnUntouchedSaveChangesNoStoredByteOfTheRowOrOfTheCompanyYear) {
    // Nulls everywhere the refresh left them, a remark with bare line feeds, a value the field
    // cannot show (more decimals than it has), and another month of the company-year.
    const int id = s.wiersz(10, 0, 2024, 3,
                            {{"UWAGI", "stare\nuwagi"}, {"KP_CZAS", fb::Decimal(123456, 4)},
                             {"PODATEK_PIT4RW", 1}, {"PODATEK_PIT8RW", 0}, {"VAT_7W", 1}});
    // The opening balance flag is shared by the company's year, so an untouched save could also
    // have written to this row.
    s.wiersz(10, 0, 2024, 4, {{"BO_PRZENIESIONY", 0}});
    // Taken before the window opens, so a write made while loading would be caught too.
    const QStringList przed = wszystkieWiersze(s.baza());
    TPytaniaZastepcze pytania;
    auto okno = otworzWszystko(id);
    // Loading must not count as a change, even though KP_CZAS, stored as 12.3456, cannot be shown
    // with all its decimals.
    EXPECT_FALSE(okno->Zmieniono());
    uzytkownik::Kliknij(okno.get(), QStringLiteral("Zapisz"));
    EXPECT_TRUE(okno->Zapisano());
    // The comparison takes in the columns for the last user and time as well: a save with nothing
    // changed does not stamp the row.
    EXPECT_EQ(wszystkieWiersze(s.baza()), przed);

    // A change writes that one column (with the user and the time), nothing else.
    okno = otworzWszystko(id);
    // The box is toggled with the keyboard, as a user would do it: focus first, then the space
    // bar.
    edytor::PoleWyboru(okno.get(), "DOK_OPISANE")->setFocus();
    QTest::keyClick(okno->focusWidget(), Qt::Key_Space);
    uzytkownik::Kliknij(okno.get(), QStringLiteral("Zapisz"));
    EXPECT_EQ(s.kolumna(id, "DOK_OPISANE").toInt(), 1);
    // These fields show a zero or an empty box for null. After a save that did write something,
    // they must still be null and not the zero on screen.
    for (const char* k : {"BO_PRZENIESIONY", "PODATEK_PIT4R", "PODATEK_PIT8R", "PODATEK_PIT5_KWOTA", "VAT_7_ZAP",
                          "ZUS_SUMA_KWOTA"})
        EXPECT_TRUE(s.kolumna(id, k).isNull()) << k;
    // The bare line feed must come back as it was, without being turned into another line ending
    // by the text field.
    EXPECT_EQ(s.kolumna(id, "UWAGI").toString(), "stare\nuwagi");
    EXPECT_EQ(s.kolumna(id, "LOG_IDUSER_ZM").toInt(), 1);
}

TEST_F(EdytorMiesiaca, EscapeClosesAnUnchangedEditorAtOnceAndAsksOverChangesCtrlSSaves) {
    const int id = s.wiersz(10, 0, 2024, 3, {{"UWAGI", "stare"}});
    TPytaniaZastepcze pytania;
    auto okno = otworzWszystko(id);
    edytor::Uwagi(okno.get(), "UWAGI")->setFocus();
    // No answer is queued, and the empty list of questions below shows that none was needed.
    QTest::keyClick(okno->focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(okno->isVisible());
    EXPECT_TRUE(pytania.skrypt.wpisy.isEmpty());

    okno = otworzWszystko(id);
    ASSERT_NE(uzytkownik::Przycisk(okno.get(), QStringLiteral("Zapisz")), nullptr);
    EXPECT_EQ(uzytkownik::Przycisk(okno.get(), QStringLiteral("Zapisz"))->toolTip(), "Zapisz (Ctrl+S)");
    edytor::Uwagi(okno.get(), "UWAGI")->setFocus();
    QTest::keyClick(okno->focusWidget(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(okno->focusWidget(), " i nowe");
    // The order matters: "Anuluj" keeps the window open with its text, so the second close can ask
    // again, while "Nie" closes it. Neither of them writes to the row.
    for (const auto odpowiedz : {TPytania::Odpowiedz::Anuluj, TPytania::Odpowiedz::Nie}) {
        pytania.skrypt.wpisy.clear();
        pytania.skrypt.odpowiedziZapisu = {odpowiedz};
        okno->close();
        ASSERT_EQ(pytania.skrypt.wpisy.size(), 1);
        EXPECT_EQ(pytania.skrypt.wpisy[0].tekst, "Zapisać zmiany?");
        EXPECT_EQ(okno->isVisible(), odpowiedz == TPytania::Odpowiedz::Anuluj);
        EXPECT_EQ(s.kolumna(id, "UWAGI").toString(), "stare");
    }
    // The new window is built before the assignment destroys the old one, and it reads the row
    // afresh.
    okno = otworzWszystko(id);
    QApplication::setActiveWindow(okno.get());
    edytor::Uwagi(okno.get(), "UWAGI")->setFocus();
    QTest::keyClicks(okno->focusWidget(), "x");
    // The third answer, "Tak": Escape then saves and closes. The x stands in front because the
    // cursor of a freshly opened text is at its start.
    pytania.skrypt.odpowiedziZapisu = {TPytania::Odpowiedz::Tak};
    QTest::keyClick(okno->focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(okno->isVisible());
    EXPECT_EQ(s.kolumna(id, "UWAGI").toString(), "xstare");

    okno = otworzWszystko(id);
    // Qt matches shortcuts against the active window, so this one has to be active for Ctrl+S to
    // reach it.
    QApplication::setActiveWindow(okno.get());
    edytor::Uwagi(okno.get(), "UWAGI")->setFocus();
    QTest::keyClicks(okno->focusWidget(), "y");
    QTest::keyClick(okno->focusWidget(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(okno->isVisible());
    // The y went before the x saved by the previous window, so this window had loaded that saved
    // text.
    EXPECT_EQ(s.kolumna(id, "UWAGI").toString(), "yxstare");
}

TEST_F(EdytorMiesiaca, TabFollowsTheFieldsInReadingOrderWithTheBoardsFieldsAndWithAll) {
    // The flags enable the amounts and the date that hang on them. Disabled fields are skipped by
    // Tab and would drop out of the check.
    const int id = s.wiersz(10, 0, 2024, 3, {{"PODATEK_PIT4RW", 1}, {"VAT_7W", 1}, {"ZUS_CZY_PR", 1}});
    auto okno = otworz(id, TWidocznoscTablicy::Zbuduj({"UWAGI", "DOK_DOSTARCZONE", "VAT_7_KWOTA"},
                                                      {"FIRMA", "DOKUMENTY", "JPK VAT"}));
    // Checked once for the board's few fields and again after all are shown, as fields that appear
    // later must still fall into the reading order.
    testy::SprawdzKolejnoscTab(okno.get());
    uzytkownik::Kliknij(okno.get(), QStringLiteral("Pokaż wszystkie pola edycyjne"));
    testy::SprawdzKolejnoscTab(okno.get());
}

TEST_F(EdytorMiesiaca, TheRemarkEditorAsksOverATypedTextOnEscapeAndTabLeavesTheText) {
    TPytaniaZastepcze pytania;
    QString tekst = QStringLiteral("stare");
    bool pytano = false, otwartePoAnuluj = false;
    gdyOtwarte<TFrmEdytormemo>([&](TFrmEdytormemo& memo) {
        TPoleUwag* pole = u::Jedyny<TPoleUwag>(&memo);
        u::KliknijW(pole);
        // A multi-line text would by default take Tab as a character. Here it has to move the
        // focus, and the text stays as it was.
        u::Klawisz(Qt::Key_Tab);
        EXPECT_EQ(u::Fokus(), u::Przycisk(&memo, "Zapisz")) << "Tab leaves the text for the buttons";
        u::KliknijW(pole);
        u::Klawisz(Qt::Key_End, Qt::ControlModifier);
        u::Pisz(" i nowe");
        // Two answers for two presses of Escape: the first keeps the editor open, the second
        // closes it without saving.
        pytania.skrypt.odpowiedziZapisu = {TPytania::Odpowiedz::Anuluj, TPytania::Odpowiedz::Nie};
        QTest::keyClick(memo.focusWidget(), Qt::Key_Escape);
        otwartePoAnuluj = memo.isVisible();
        QTest::keyClick(memo.focusWidget(), Qt::Key_Escape);
        // Both presses must have asked; a single entry would mean that one of them closed the
        // editor or was ignored in silence.
        pytano = pytania.skrypt.wpisy.size() == 2;
    });
    // Returns false, and the caller's text is still "stare" although " i nowe" had been typed.
    EXPECT_FALSE(TFrmEdytormemo::Edytuj(nullptr, QStringLiteral("Uwagi"), tekst));
    EXPECT_TRUE(otwartePoAnuluj);
    EXPECT_TRUE(pytano);
    EXPECT_EQ(tekst, "stare");

    // Ctrl+S takes the text.
    gdyOtwarte<TFrmEdytormemo>([&](TFrmEdytormemo& memo) {
        // The keys go into the text at once.
        QApplication::setActiveWindow(&memo);
        EXPECT_EQ(u::Fokus(), u::Jedyny<TPoleUwag>(&memo));
        // Goes to the start, so that the x lands in front and the result is "xstare".
        u::Klawisz(Qt::Key_Home, Qt::ControlModifier);
        u::Pisz("x");
        u::Klawisz(Qt::Key_S, Qt::ControlModifier);
    });
    EXPECT_TRUE(TFrmEdytormemo::Edytuj(nullptr, QStringLiteral("Uwagi"), tekst));
    EXPECT_EQ(tekst, "xstare");
}
