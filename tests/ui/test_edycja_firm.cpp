// The company-year parameters window offscreen on a real database: its two modes and the turn
// from one into the other, the defaults and limits the user meets, the rules between fields as
// they show, the messages of a save and what a save writes. The checks, the picker's list and
// the save themselves are tested without the window in tests/ledger/test_edycja_firm.cpp.
#include "tests/ui/SrodowiskoEdycji.h"

#include "ui/UFrmEdycjaFirm.h"
#include "ui/UPolaEdycji.h"
#include "ui/uGeometriaOkna.h"
#include "db/uBlokada.h"
#include "db/uPolaczenie.h"
#include "hostapi/Q7Blokady.h"
#include "tests/wspolne/JakUzytkownik.h"
#include "tests/wspolne/PomocTab.h"
#include "platform/widgets/TEtykietaSkracana.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTest>
#include <QAbstractItemView>
#include <QApplication>
#include <QWheelEvent>

using namespace tavik;
using namespace edycjatest;

namespace {

// The one year the whole fixture lives in: the calendar row, the roster rows and the windows all
// use it. The message expected for an unknown id spells out "2024", so a new value here must be
// changed there too.
constexpr int Rok = 2024;

// Gives each test a fresh scene seen by user 1: four companies, of which he has rights to three,
// one roster row of his own for Alfa, and a second user without rights or rows. Tests add what
// else they need through roster() and wstaw() before they open a window, because the window reads
// its data when it is prepared.
class EdytorFirmy : public testing::Test {
protected:
    void SetUp() override {
        // Both generators start at 1000, far above the small ids that roster() counts out itself,
        // so a row numbered from a generator cannot collide with a row numbered by hand.
        fb::exec(s.baza(), "set generator P7341_ZLD_FIRMY_GEN to 1000");
        fb::exec(s.baza(), "set generator P7341_ZLD_UZYTKOWNICY_GEN to 1000");
        s.baza().commitRetaining();
        wstaw(s.baza(), "AD_USERS", {{"ID", 2}, {"NAME", "Bartosz Drugi"}, {"ISADMIN", "N"}});
        wstaw(s.baza(), "Q7_LATA_KALENDARZOWE", {{"ID", 1}, {"NR_ROKU", Rok}});
        s.firma(10, "Alfa", "Alfa Budownictwo sp. z o.o.");
        s.firma(20, "Beta", "Beta Handel s.c.");
        s.firma(30, "Gamma", "Gamma sp. z o.o.");
        s.firma(40, "Delta", "Delta S.A.");  // no rights for the user
        // This type, with the source of income and the share below, is what makes the picker offer
        // Beta by its shareholder, as "Beta Nowak Jan", instead of by its name alone.
        fb::exec(s.baza(), "update AD_FIRMS set FIRM_TYPE = 1 where ID = 20");
        s.baza().commitRetaining();
        s.udzialowiec(7, "Nowak", "Jan");
        // The source of income ties company 20 to the year row with ID 1. The share below then
        // ties shareholder 7 to this source, so the source goes in first.
        wstaw(s.baza(), "Q7_ZRODLA_PRZYCHODOW", {{"ID", 1}, {"ID_W_SYSTEMIE", 20}, {"LATA_KALEND_ID", 1}});
        wstaw(s.baza(), "Q7_UDZIALY",
              {{"ID", 1}, {"ID_ZRODLA", 1}, {"ID_UDZIALOWCA", 7}, {"LATA_KALEND_ID", 1}, {"UDZIAL", 1}});
        // The id of a right equals the company's number here. Tests that add rights later use
        // other ids, such as 50 or 130, to stay clear of 10, 20 and 30.
        for (int f : {10, 20, 30}) wstaw(s.baza(), "AD_FIRM_RIGHTS", {{"ID", f}, {"USERID", 1}, {"FIRMID", f}});
        // The first roster row, so its id is 1. It also sets the base for wierszeRoku(): a test
        // that has stored nothing counts one row, not zero.
        wlasnaAlfa = roster(10, 0, {{"EMAIL", "alfa@alfa.pl"}}, 1);
    }

    // A roster row of the year linked to `opiekun` (none when 0); returns its id.
    int roster(int idFirmy, int idUdzialowca, Wartosci inne, int opiekun) {
        // Ids count up from 1 in each test, so rows of one test get 1, 2 and so on in the order of
        // the calls.
        const int id = ++ostatni_;
        QStringList kolumny = {"ID", "ID_UZYTKOWNIKA", "IDFIRMY", "IDUDZIALOWCA", "ROK"};
        // The column list and the parameter list are built from the same names, so they cannot get
        // out of step: {"EMAIL"} adds EMAIL to one and :EMAIL to the other. `inne` must not repeat
        // any of the five columns above, as the insert would then name a column twice.
        for (const auto& [k, v] : inne) kolumny << QLatin1String(k);
        QStringList parametry;
        for (const QString& k : kolumny) parametry << QLatin1Char(':') + k;
        fb::Query q(s.baza());
        q.prepare(QStringLiteral("insert into P7341_ZLD_FIRMY (%1) values (%2)")
                      .arg(kolumny.join(", "), parametry.join(", ")));
        q.bind("ID", id);
        // The row itself names no real user. Who looks after it is told only by the link row
        // inserted below.
        q.bind("ID_UZYTKOWNIKA", -1);
        q.bind("IDFIRMY", idFirmy);
        q.bind("IDUDZIALOWCA", idUdzialowca);
        q.bind("ROK", Rok);
        for (const auto& [k, v] : inne) q.bind(QLatin1String(k), v);
        q.execute();
        // Committed so that a second connection, such as the one of InnyUzytkownik, can see the
        // row too.
        s.baza().commitRetaining();
        if (opiekun)
            wstaw(s.baza(), "P7341_ZLD_UZYTKOWNICY", {{"ID", id}, {"ID_UZYTKOWNIKA", opiekun}, {"ID_ZLD_FIRMY", id}});
        return id;
    }
    // The column name goes into the SQL text because a column cannot be a parameter; only the id
    // is bound. Callers pass literal column names.
    fb::Value kolumna(int id, const QString& k) {
        return fb::scalar(s.baza(), QStringLiteral("select %1 from P7341_ZLD_FIRMY where ID = :ID").arg(k), {{"ID", id}});
    }
    // Counts instead of asking whether a link exists, so that a link stored twice shows up as 2.
    int linki(int idZld, int idUzytkownika) {
        return int(fb::scalar(s.baza(),
                              "select count(*) from P7341_ZLD_UZYTKOWNICY where ID_ZLD_FIRMY = :Z and ID_UZYTKOWNIKA = :U",
                              {{"Z", idZld}, {"U", idUzytkownika}})
                       .toInt());
    }
    // Counts the rows of all companies and users in the year, the fixture's Alfa included. It
    // tells an update from an insert: after an update the number stays the same.
    int wierszeRoku() {
        return int(fb::scalar(s.baza(), "select count(*) from P7341_ZLD_FIRMY where ROK = :R", {{"R", Rok}}).toInt());
    }

    // 0 opens add mode, a roster id opens edit mode on that row. Przygotuj() comes before the
    // window is shown. It is checked with EXPECT because a gtest ASSERT cannot be used in a
    // function that returns a value.
    std::unique_ptr<TFrmEdycjaFirm> otworz(int idZld = 0) {
        auto okno = std::make_unique<TFrmEdycjaFirm>(s.polaczenie, Rok, idZld);
        EXPECT_TRUE(okno->Przygotuj());
        uzytkownik::Pokaz(okno.get());
        return okno;
    }
    // The picker's entries as shown: "number|text".
    static QStringList wpisy(TFrmEdycjaFirm& okno) {
        // Without a picker on the screen, as in edit mode, the result is an empty list. Otherwise
        // column 0 of the model is the company's number and column 1 the text, so Gamma comes out
        // as "30|Gamma".
        QComboBox* k = wybierak(okno);
        if (!k) return {};
        const QAbstractItemModel* m = k->model();
        QStringList w;
        for (int i = 0; i < m->rowCount(); ++i)
            w << m->index(i, 0).data().toString() + "|" + m->index(i, 1).data().toString();
        return w;
    }
    // Chooses the entry with `tekst` as the user does: the drop-down closes on it.
    static void wybierz(TFrmEdycjaFirm& okno, const QString& tekst) {
        uzytkownik::WybierzZListy(wybierak(okno), tekst);
    }
    // A null widget counts as not shown, so the result of wybierak() or liniaFirmy() can be passed
    // straight in, whichever mode the window is in. A field on a tab that is not the current one
    // is not shown either.
    static bool widoczne(const TFrmEdycjaFirm& okno, const QWidget* w) { return w && w->isVisibleTo(&okno); }
    // The widget shown beside the label `etykieta`; nullptr when there is none on the screen.
    static QWidget* obok(TFrmEdycjaFirm& okno, const QString& etykieta) {
        // Searches by what the user reads, not by object names. The label and its field must both
        // be on the screen; a visible label with a hidden field is passed over and the search goes
        // on.
        for (QLabel* l : uzytkownik::Widoczne<QLabel>(&okno))
            if (uzytkownik::BezSkrotu(l->text()) == etykieta)
                if (QWidget* p = uzytkownik::PoleEtykiety(l); p && uzytkownik::NaEkranie(p, &okno)) return p;
        return nullptr;
    }
    // The picker of add mode and the company line of edit mode, as shown.
    static QComboBox* wybierak(TFrmEdycjaFirm& okno) {
        // The cast also gives null when obok() finds nothing, which is how the tests see that the
        // window is not in add mode.
        return qobject_cast<QComboBox*>(obok(okno, QStringLiteral("Wybierz firmę i udziałowca:")));
    }
    static QLabel* liniaFirmy(TFrmEdycjaFirm& okno) {
        return qobject_cast<QLabel*>(obok(okno, QStringLiteral("Firma i udziałowiec:")));
    }

    // Stands in for the message boxes: it notes each message and question in skrypt.wpisy and
    // answers questions from the lists a test fills beforehand. Entries pile up until a test
    // clears them. Declared before the environment, so it outlives it.
    TPytaniaZastepcze pytania;
    Srodowisko s;
    int wlasnaAlfa = 0;

private:
    int ostatni_ = 0;
};

// Looks at a window nobody has touched yet, so each value here is a default for a new row and not
// something read from the roster.
TEST_F(EdytorFirmy, AddModeOpensOnTheZusTabWithThePickerTheDefaultsAndTheLimits) {
    auto okno = otworz();
    EXPECT_EQ(okno->windowTitle(), PodpisOkna("Parametry firmy"));
    EXPECT_TRUE(widoczne(*okno, wybierak(*okno)));
    EXPECT_FALSE(widoczne(*okno, liniaFirmy(*okno)));
    // Nothing is chosen in advance. That leaves the user to pick a company, and a save without one
    // is refused.
    EXPECT_EQ(wybierak(*okno)->currentIndex(), -1);
    // The user's own Alfa is not offered; the partnership only by its shareholder.
    EXPECT_EQ(wpisy(*okno), QStringList({"20|Beta Nowak Jan", "30|Gamma", "40|Delta"}));

    EXPECT_EQ(uzytkownik::NazwyZakladek(okno.get()),
              QStringList({"ZUS", "PIT pracowniczy", "PIT firmowy", "CIT", "JPK VAT", "Firma opis", "Wynagrodzenia"}));
    EXPECT_EQ(uzytkownik::BiezacaZakladka(okno.get()), "ZUS");

    // No default either: -1 means no entry is selected, and it is also the number stored when the
    // user leaves the list alone.
    EXPECT_EQ(okno->Lista("RODZAJ_FK")->currentIndex(), -1);
    EXPECT_EQ(okno->Lista("RODZAJ_FK")->count(), 3);
    EXPECT_EQ(okno->Lista("RODZAJ_FK")->itemText(2), "Ryczałt");
    EXPECT_TRUE(okno->PoleWyboru("ZUS_CZY_PLACI")->isChecked());
    EXPECT_EQ(okno->Lista("ZUS_CZY_PRAC")->currentText(), "Nie");
    EXPECT_EQ(okno->Lista("ZUS_ZRODLO")->currentText(), "Wprowadzane ręcznie");
    EXPECT_EQ(okno->Lista("PIT4_8_ZRODLO")->currentText(), "Wartości wpisywane ręcznie");
    EXPECT_TRUE(okno->Data("ZUS_DATA_PR")->Pusta());
    // One line per day field: its column, its default and the range it accepts. Two of them take 0
    // to 31, the other four only 1 to 25.
    struct Dzien {
        const char* kolumna;
        int wartosc, od, doDnia;
    };
    for (const Dzien& d : {Dzien{"TERMIN_ZUS", 10, 0, 31}, Dzien{"TERMIN_PRAC", 20, 1, 25},
                           Dzien{"TERMIN_PODATEK", 20, 1, 25}, Dzien{"TERMIN_CIT", 20, 1, 25},
                           Dzien{"TERMIN_VAT", 25, 1, 25}, Dzien{"TERMIN_WYN", 0, 0, 31}}) {
        const TPoleDnia* p = okno->Dzien(d.kolumna);
        EXPECT_EQ(p->value(), d.wartosc) << d.kolumna;
        EXPECT_EQ(p->minimum(), d.od) << d.kolumna;
        EXPECT_EQ(p->maximum(), d.doDnia) << d.kolumna;
    }
    EXPECT_EQ(okno->Kwota("PODATEK_STALY_KWOTA")->maximum(), 999999999.0);
    EXPECT_EQ(okno->Linia("EMAIL")->maxLength(), 250);
    EXPECT_EQ(okno->Linia("ZUS_KONTO_BANKOWE")->maxLength(), 50);
    EXPECT_EQ(okno->Memo("ADRESYDW")->LimitPisania(), 500);
    EXPECT_EQ(okno->Memo("UWAGI")->LimitPisania(), 5000);
    // No PIT-5 or PIT-5L, no CIT: their advances cannot be ticked, their amounts are hidden.
    EXPECT_FALSE(okno->PoleWyboru("PODATEK_STALY")->isEnabled());
    // isHidden() and not isVisible(): the field sits on a tab that is not the current one, where
    // isVisible() would be false even for an amount that is meant to be shown.
    EXPECT_TRUE(okno->Kwota("PODATEK_STALY_KWOTA")->isHidden());
    EXPECT_FALSE(okno->PoleWyboru("PODATEK_STALY_CIT")->isEnabled());

    // At least 800 by 650, and within a 1366 by 768 screen with its title bar.
    EXPECT_GE(okno->width(), 800);
    EXPECT_GE(okno->height(), 650);
    EXPECT_LE(okno->width(), 1366);
    // frameGeometry() counts the window frame, which height() leaves out.
    EXPECT_LE(okno->frameGeometry().height(), 768);
}

// Repairs one fault at a time and saves after each repair. The later faults are there from the
// start, so a single message each time shows that the checks stop at the first failure, in the
// order company, rights, e-mail, DW addresses.
TEST_F(EdytorFirmy, SaveShowsTheFirstFailingCheckAndKeepsTheWindowOpenUntilAllPass) {
    auto okno = otworz();
    // The address itself is good; the semicolon at the end, with nothing after it, is what the
    // check refuses. The corrected text below has a semicolon only between two addresses.
    okno->Memo("ADRESYDW")->UstawTekst("kadry@gamma.pl;");
    okno->Memo("ADRESYUDW")->UstawTekst("nie;;adresy");
    // Clears the earlier entries first, so the list returned holds only the messages of this one
    // click.
    const auto zapisz = [&] {
        pytania.skrypt.wpisy.clear();
        uzytkownik::Kliknij(okno.get(), QStringLiteral("Zapisz"));
        return pytania.skrypt.komunikaty();
    };
    EXPECT_EQ(zapisz(), QStringList({"Należy wybrać firmę lub firmę i udziałowca!"}));
    wybierz(*okno, "Delta");
    // Delta is in the picker although the user has no right to it: rights are checked at the save,
    // not when the list is built.
    EXPECT_EQ(zapisz(),
              QStringList({"Brak uprawnień do wybranej firmy. \r\nUprawnienie nadaje się w systemie BREVIK SQL!"}));
    wybierz(*okno, "Gamma");
    EXPECT_EQ(zapisz(),
              QStringList({"Brak lub niepoprawny adres e-mail! Wprowadź adres e-mail w polu: \"Adres e-mail\". "}));
    QTest::keyClicks(okno->Linia("EMAIL"), "biuro@gamma.pl");
    EXPECT_EQ(zapisz(), QStringList({"Niepoprawny jeden z adresów e-mail w polu \"Adresy e-mail DW\"! Pamiętaj, aby "
                                     "adresy oddzielać średnikami."}));
    EXPECT_TRUE(okno->isVisible());
    // Only the fixture's Alfa row: none of the four refused saves has written anything.
    EXPECT_EQ(wierszeRoku(), 1);

    okno->Memo("ADRESYDW")->UstawTekst("kadry@gamma.pl; szef@gamma.pl");
    EXPECT_TRUE(zapisz().isEmpty());
    EXPECT_TRUE(okno->Zapisano());
    EXPECT_FALSE(okno->isVisible());
    // The id of the new row is not known beforehand, so the row is looked up by its company and
    // year. The null check after it stops the test before the id is used.
    const fb::Value id = fb::scalar(s.baza(), "select ID from P7341_ZLD_FIRMY where IDFIRMY = 30 and ROK = :R", {{"R", Rok}});
    ASSERT_FALSE(id.isNull());
    // Nothing chosen in "Rodzaj działalności:".
    EXPECT_EQ(kolumna(int(id.toInt()), "RODZAJ_FK").toInt(), -1);
    // 0 stands for "no shareholder", the same value the tests pass to roster() for a company taken
    // as a whole.
    EXPECT_EQ(kolumna(int(id.toInt()), "IDUDZIALOWCA").toInt(), 0);
    // Stored letter for letter: none of the checks in this sequence stops on the UDW text.
    EXPECT_EQ(kolumna(int(id.toInt()), "ADRESYUDW").toString(), "nie;;adresy");
    EXPECT_EQ(kolumna(int(id.toInt()), "TERMIN_ZUS").toInt(), 10);
    EXPECT_EQ(linki(int(id.toInt()), 1), 1);
}

// The row belongs to user 2. User 1 finds it through the picker, takes it over as it stands,
// changes one day and saves, which must update that row and link him to it beside its first user.
TEST_F(EdytorFirmy, ChoosingAnotherUsersRowTurnsTheWindowIntoEditModeOnIt) {
    const int beta = roster(20, 7,
                            {{"EMAIL", "nowak@beta.pl"}, {"TERMIN_ZUS", 15}, {"RODZAJ_FK", 2}, {"PODATEK_PIT5", 1},
                             {"PODATEK_STALY", 1}, {"PODATEK_STALY_KWOTA", 250}},
                            2);
    auto okno = otworz();
    // Typed before a company is chosen, to show that loading the row replaces what was in the
    // fields.
    QTest::keyClicks(okno->Linia("EMAIL"), "wpisane@przed.pl");
    wybierz(*okno, "Beta Nowak Jan");

    EXPECT_FALSE(widoczne(*okno, wybierak(*okno)));
    ASSERT_TRUE(widoczne(*okno, liniaFirmy(*okno)));
    EXPECT_EQ(liniaFirmy(*okno)->text(), "Beta Nowak Jan");
    EXPECT_EQ(okno->Linia("EMAIL")->text(), "nowak@beta.pl");
    EXPECT_EQ(okno->Dzien("TERMIN_ZUS")->value(), 15);
    EXPECT_EQ(okno->Lista("RODZAJ_FK")->currentText(), "Ryczałt");
    EXPECT_TRUE(okno->PoleWyboru("PODATEK_STALY")->isEnabled());
    EXPECT_FALSE(okno->Kwota("PODATEK_STALY_KWOTA")->isHidden());  // on a tab not shown now
    // 250 with four decimal places: 2500000 divided by 10000.
    EXPECT_EQ(okno->Kwota("PODATEK_STALY_KWOTA")->Kwota(), fb::Decimal(2500000, 4));

    okno->Dzien("TERMIN_ZUS")->setValue(18);
    uzytkownik::Kliknij(okno.get(), QStringLiteral("Zapisz"));
    ASSERT_TRUE(okno->Zapisano()) << pytania.skrypt.komunikaty().join("\n").toStdString();
    // Alfa and Beta, as before the save: the row was updated and no second one added for Beta.
    EXPECT_EQ(wierszeRoku(), 2);
    EXPECT_EQ(kolumna(beta, "TERMIN_ZUS").toInt(), 18);
    EXPECT_EQ(kolumna(beta, "EMAIL").toString(), "nowak@beta.pl");
    EXPECT_EQ(linki(beta, 1), 1);
    EXPECT_EQ(linki(beta, 2), 1);
}

// Clicks the boxes as a user would and follows three things at once: whether the lump-sum box can
// be ticked, whether it is ticked, and whether its amount is on the screen. isVisible() can be
// used here because the tab in question is made the current one first.
TEST_F(EdytorFirmy, LumpSumBoxesFollowTheirTaxesAndShowTheirAmountsOnlyWhileTicked) {
    auto okno = otworz();
    QCheckBox* pit5 = okno->PoleWyboru("PODATEK_PIT5");
    QCheckBox* pit5l = okno->PoleWyboru("PODATEK_PIT5L");
    QCheckBox* staly = okno->PoleWyboru("PODATEK_STALY");
    TPoleKwoty* kwota = okno->Kwota("PODATEK_STALY_KWOTA");
    uzytkownik::WybierzZakladke(okno.get(), QStringLiteral("PIT firmowy"));

    pit5->click();
    EXPECT_TRUE(staly->isEnabled());
    // The tax alone only allows the advance; its amount waits until the advance itself is ticked.
    EXPECT_FALSE(kwota->isVisible());
    staly->click();
    EXPECT_TRUE(kwota->isVisible());
    // PIT-5L goes on before PIT-5 goes off, so at least one of the two taxes stays ticked
    // throughout and the advance has no reason to be cleared.
    pit5l->click();
    pit5->click();
    EXPECT_TRUE(staly->isChecked());  // PIT-5L alone still allows it
    // Now neither tax is left, so the advance is cleared as well as disabled, and its amount
    // disappears with it.
    pit5l->click();
    EXPECT_FALSE(staly->isChecked());
    EXPECT_FALSE(staly->isEnabled());
    EXPECT_FALSE(kwota->isVisible());

    uzytkownik::WybierzZakladke(okno.get(), QStringLiteral("CIT"));
    QCheckBox* cit = okno->PoleWyboru("PODATEK_CIT");
    QCheckBox* stalyCit = okno->PoleWyboru("PODATEK_STALY_CIT");
    // The same rule with a single tax behind it: CIT has no second box that could keep its advance
    // alive.
    cit->click();
    stalyCit->click();
    EXPECT_TRUE(okno->Kwota("PODATEK_STALY_CIT_KWOTA")->isVisible());
    cit->click();
    EXPECT_FALSE(stalyCit->isChecked());
    EXPECT_FALSE(stalyCit->isEnabled());
    EXPECT_FALSE(okno->Kwota("PODATEK_STALY_CIT_KWOTA")->isVisible());
}

// The rule has two ways in: choosing the source while the answer about employees is "Nie", and
// going back to "Nie" while the source is already chosen. Both must give the message and fall back
// to index 1, payroll without the reduction.
TEST_F(EdytorFirmy, PayrollLessBenefitsFallsBackWithItsMessageWhileTheEntityPaysNoEmployeesZus) {
    const QString komunikat = "Aby składki ZUS pobierać z modułu Kadry i Płace pomniejszone o zasiłki, podmiot musi "
                              "płacić ZUS pracowników";
    auto okno = otworz();
    TListaPozycji* czyPrac = okno->Lista("ZUS_CZY_PRAC");
    TListaPozycji* zrodlo = okno->Lista("ZUS_ZRODLO");
    // Index 2 is payroll less benefits. The employees list still holds its default "Nie", so the
    // choice is refused at once.
    zrodlo->setCurrentIndex(2);
    EXPECT_EQ(pytania.skrypt.komunikaty(), QStringList({komunikat}));
    EXPECT_EQ(zrodlo->currentText(), "Pobierane z modułu Kadry i Płace");

    pytania.skrypt.wpisy.clear();
    // With employees' ZUS paid, index 2 is accepted and no message comes, so the message below can
    // only be the answer to switching back.
    czyPrac->setCurrentIndex(1);
    zrodlo->setCurrentIndex(2);
    EXPECT_TRUE(pytania.skrypt.komunikaty().isEmpty());
    czyPrac->setCurrentIndex(0);
    EXPECT_EQ(pytania.skrypt.komunikaty(), QStringList({komunikat}));
    EXPECT_EQ(zrodlo->currentIndex(), 1);
}

// Disabling must not mean emptying: the four values differ from the defaults of a new row, so a
// save that wrote nulls or defaults for disabled fields would be noticed.
TEST_F(EdytorFirmy, NoZusPayerDisablesTheFourZusFieldsAndKeepsTheirValuesOnSave) {
    const int id = roster(10, 0,
                          {{"EMAIL", "alfa@alfa.pl"}, {"ZUS_CZY_PRAC", 1}, {"ZUS_ZRODLO", 2},
                           {"ZUS_DATA_PR", QDate(2024, 6, 30)}, {"TERMIN_ZUS", 12}},
                          1);
    auto okno = otworz(id);
    EXPECT_FALSE(widoczne(*okno, wybierak(*okno)));
    // A row from before the payer column: taken for a payer.
    EXPECT_TRUE(okno->PoleWyboru("ZUS_CZY_PLACI")->isChecked());
    // The box came up ticked, so one click takes the tick away.
    okno->PoleWyboru("ZUS_CZY_PLACI")->click();
    for (const char* k : {"ZUS_CZY_PRAC", "ZUS_ZRODLO", "ZUS_DATA_PR", "TERMIN_ZUS"}) {
        EXPECT_FALSE(okno->Pole(k)->isEnabled()) << k;
        EXPECT_FALSE(okno->Etykieta(k)->isEnabled()) << k;
    }
    uzytkownik::Kliknij(okno.get(), QStringLiteral("Zapisz"));
    ASSERT_TRUE(okno->Zapisano()) << pytania.skrypt.komunikaty().join("\n").toStdString();
    EXPECT_EQ(kolumna(id, "ZUS_CZY_PLACI").toInt(), 0);
    // This and the three checks below it expect the values the row was made with: 1, 2, 30 June
    // 2024 and 12.
    EXPECT_EQ(kolumna(id, "ZUS_CZY_PRAC").toInt(), 1);
    EXPECT_EQ(kolumna(id, "ZUS_ZRODLO").toInt(), 2);
    EXPECT_EQ(kolumna(id, "ZUS_DATA_PR").toDate(), QDate(2024, 6, 30));
    EXPECT_EQ(kolumna(id, "TERMIN_ZUS").toInt(), 12);
    EXPECT_EQ(linki(id, 1), 1);  // already linked: no second link
}

// The row holds values its fields have no room for: day 0 under a minimum of 1, day 40 over a
// maximum of 25, a period of 7 that is not in the list. Opening and saving must not quietly
// correct them; only the one field the user touches may change.
TEST_F(EdytorFirmy, StoredValuesTheFieldsCannotHoldGoBackAsTheyWereUnlessChanged) {
    // A row copied from a year without payment days has 0 there; an older one has nulls.
    const int id = roster(30, 0,
                          {{"EMAIL", "g@gamma.pl"}, {"TERMIN_PODATEK", 0}, {"TERMIN_CIT", 40}, {"PODATEK_OKRES", 7},
                           {"PODATEK_PIT5", 0}, {"PODATEK_STALY", 1}, {"PODATEK_STALY_KWOTA", 100}, {"VAT_KOR_KUP", 1}},
                          1);
    auto okno = otworz(id);
    EXPECT_EQ(okno->Dzien("TERMIN_PODATEK")->text(), "0");
    // A null day is shown as blank, not as 0 or as the default 25. Trimmed, since the blank may be
    // made of spaces.
    EXPECT_EQ(okno->Dzien("TERMIN_VAT")->text().trimmed(), "");
    // No entry stands for 7, so the list shows none, yet 7 is expected back in the row after the
    // save.
    EXPECT_EQ(okno->Lista("PODATEK_OKRES")->currentIndex(), -1);
    // A stored advance without PIT-5 or PIT-5L is shown, and may be taken away.
    EXPECT_TRUE(okno->PoleWyboru("PODATEK_STALY")->isChecked());
    // In an empty form this box is disabled without its taxes. Here it is already ticked, and
    // disabling it would leave the user unable to remove the advance.
    EXPECT_TRUE(okno->PoleWyboru("PODATEK_STALY")->isEnabled());
    // One step away from the stored 40 does not give 41: the field returns to its range of 1 to 25
    // and ends on 1.
    okno->Dzien("TERMIN_CIT")->stepUp();
    uzytkownik::Kliknij(okno.get(), QStringLiteral("Zapisz"));
    ASSERT_TRUE(okno->Zapisano()) << pytania.skrypt.komunikaty().join("\n").toStdString();
    EXPECT_EQ(kolumna(id, "TERMIN_PODATEK").toInt(), 0);
    EXPECT_TRUE(kolumna(id, "TERMIN_VAT").isNull());
    EXPECT_EQ(kolumna(id, "TERMIN_CIT").toInt(), 1);  // changed: within the limits
    EXPECT_EQ(kolumna(id, "PODATEK_OKRES").toInt(), 7);
    EXPECT_EQ(kolumna(id, "PODATEK_STALY").toInt(), 1);
    EXPECT_EQ(kolumna(id, "VAT_KOR_KUP").toInt(), 1);  // hidden, written back
}

// Makes the database itself refuse the insert, so the failure comes after all checks of the window
// have passed.
TEST_F(EdytorFirmy, AFailedSaveSaysSoAndKeepsWhatTheUserEntered) {
    // Committed on its own before the trigger is made, because the trigger refers to the exception
    // by name.
    fb::exec(s.baza(), "create exception E_TEST_ZAPIS 'zapis odrzucony'");
    s.baza().commitRetaining();
    // Fires on inserts only, and the fixture's Alfa row is already in the table. It stays in force
    // to the end of the test, the second save included.
    fb::exec(s.baza(), "create trigger T_TEST_ZAPIS for P7341_ZLD_FIRMY before insert as begin exception E_TEST_ZAPIS; end");
    s.baza().commitRetaining();
    auto okno = otworz();
    wybierz(*okno, "Gamma");
    QTest::keyClicks(okno->Linia("EMAIL"), "biuro@gamma.pl");
    uzytkownik::Kliknij(okno.get(), QStringLiteral("Zapisz"));
    EXPECT_FALSE(okno->Zapisano());
    EXPECT_TRUE(okno->isVisible());
    ASSERT_EQ(pytania.skrypt.komunikaty().size(), 1);
    EXPECT_TRUE(pytania.skrypt.komunikaty()[0].startsWith("Nie udało się zapisać parametrów firmy"));
    EXPECT_TRUE(pytania.skrypt.komunikaty()[0].contains("zapis odrzucony"));
    EXPECT_EQ(okno->Linia("EMAIL")->text(), "biuro@gamma.pl");
    // Still in add mode, with the company and the address kept, so the user can try again without
    // typing anything anew.
    EXPECT_TRUE(widoczne(*okno, wybierak(*okno)));
    EXPECT_EQ(wierszeRoku(), 1);

    // A date that is no date is refused before anything is written.
    pytania.skrypt.wpisy.clear();
    TPoleDaty* data = okno->Data("ZUS_DATA_PR");
    data->setFocus();
    QTest::keyClicks(data, "2024");
    uzytkownik::Kliknij(okno.get(), QStringLiteral("Zapisz"));
    // The trigger would still reject an insert. That the only message is about the date shows that
    // the save stopped before it reached the database.
    ASSERT_EQ(pytania.skrypt.komunikaty().size(), 1);
    EXPECT_TRUE(pytania.skrypt.komunikaty()[0].contains("nie zawiera poprawnej daty"));
}

// Goes through the three ways a call can end: no such row, cancelled, saved. Only the last one
// returns true.
TEST_F(EdytorFirmy, EdytujTellsWhetherSomethingWasStored) {
    EXPECT_FALSE(TFrmEdycjaFirm::Edytuj(s.polaczenie, *s.parametry, Rok, 99999));
    EXPECT_EQ(pytania.skrypt.komunikaty(), QStringList({"Nie znaleziono parametrów tej firmy w roku 2024."}));

    // Set up before the call, because Edytuj() gives control back only when its window has been
    // closed; the action runs while the window is open.
    gdyOtwarte<TFrmEdycjaFirm>([](TFrmEdycjaFirm& okno) { uzytkownik::Kliknij(&okno, QStringLiteral("Anuluj")); });
    EXPECT_FALSE(TFrmEdycjaFirm::Edytuj(s.polaczenie, *s.parametry, Rok, wlasnaAlfa));

    gdyOtwarte<TFrmEdycjaFirm>([](TFrmEdycjaFirm& okno) {
        okno.Linia("EMAIL")->setText("nowy@alfa.pl");
        uzytkownik::Kliknij(&okno, QStringLiteral("Zapisz"));
    });
    EXPECT_TRUE(TFrmEdycjaFirm::Edytuj(s.polaczenie, *s.parametry, Rok, wlasnaAlfa));
    EXPECT_EQ(kolumna(wlasnaAlfa, "EMAIL").toString(), "nowy@alfa.pl");
}

}  // namespace

namespace {

// A key into the widget that has the focus, as the user presses it.
void klawisz(QWidget& okno, int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    // The window's own focusWidget() is the child that last got the focus within it, and it does
    // not depend on the window being active on the screen. The ASSERT ends only this helper, not
    // the test that called it.
    QWidget* w = okno.focusWidget();
    ASSERT_NE(w, nullptr);
    QTest::keyClick(w, Qt::Key(k), m);
}

// The other user: a module connection of his own to the same database, his name noted for the
// lock messages.
struct InnyUzytkownik {
    // A separate connection is needed because locks and commits only show their effect between two
    // of them.
    TPolaczenie polaczenie;
    explicit InnyUzytkownik(const QString& sciezka) {
        polaczenie.Baza.StringPolaczenia = sciezka;
        polaczenie.Baza.Uzytkownik = QStringLiteral("SYSDBA");
        // The database login says nothing about the person. This number does: it points to the
        // "Bartosz Drugi" row of the fixture, whose name the lock message must show.
        polaczenie.IdUzytkownika = 2;
        polaczenie.NumerFirmy = 1;
        EXPECT_TRUE(polaczenie.Polacz());
    }
    ~InnyUzytkownik() {
        // The locks are released through this connection, so that has to happen before it is
        // closed. A TBlokada or a window that uses the connection must be declared after this
        // object, so that it is destroyed first.
        q7::ZwolnijBlokady(&polaczenie.BazaGlowna);
        polaczenie.BazaGlowna.disconnect();
    }
};

}  // namespace

// Takes the ways out of the window one by one: Escape with nothing changed, the three answers to
// the question about changes, the cancel button and Ctrl+S. Each window is opened anew, as a
// closed one has nothing left to ask about.
TEST_F(EdytorFirmy, EscapeClosesAnUnchangedWindowAtOnceAndAsksOverChangesCtrlSSaves) {
    {
        auto okno = otworz(wlasnaAlfa);
        okno->Linia("EMAIL")->setFocus();
        klawisz(*okno, Qt::Key_Escape);
        EXPECT_FALSE(okno->isVisible());
        EXPECT_TRUE(pytania.skrypt.wpisy.isEmpty());
    }
    auto okno = otworz(wlasnaAlfa);
    ASSERT_NE(uzytkownik::Przycisk(okno.get(), QStringLiteral("Zapisz")), nullptr);
    EXPECT_EQ(uzytkownik::Przycisk(okno.get(), QStringLiteral("Zapisz"))->toolTip(), "Zapisz (Ctrl+S)");
    okno->Linia("EMAIL")->setFocus();
    QTest::keyClicks(okno->focusWidget(), ".pl");
    // Answers must be in place before the key that raises the question. Cancelling it keeps both
    // the window and the typed text; the answer "Nie" further down closes the window and leaves
    // the row as it was.
    pytania.skrypt.odpowiedziZapisu = {TPytania::Odpowiedz::Anuluj};
    klawisz(*okno, Qt::Key_Escape);
    ASSERT_EQ(pytania.skrypt.wpisy.size(), 1);
    EXPECT_EQ(pytania.skrypt.wpisy[0].tekst, "Zapisać zmiany?");
    EXPECT_TRUE(okno->isVisible());
    EXPECT_EQ(okno->Linia("EMAIL")->text(), "alfa@alfa.pl.pl");
    pytania.skrypt.odpowiedziZapisu = {TPytania::Odpowiedz::Nie};
    uzytkownik::Kliknij(okno.get(), QStringLiteral("Anuluj"));
    EXPECT_FALSE(okno->isVisible());
    EXPECT_EQ(kolumna(wlasnaAlfa, "EMAIL").toString(), "alfa@alfa.pl");

    okno = otworz(wlasnaAlfa);
    // A window shortcut in Qt fires only in the active window, so the window is made active before
    // Ctrl+S is sent.
    QApplication::setActiveWindow(okno.get());
    okno->Linia("ZUS_KONTO_BANKOWE")->setFocus();
    QTest::keyClicks(okno->focusWidget(), "11 2222");
    klawisz(*okno, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(okno->isVisible());
    EXPECT_TRUE(okno->Zapisano());
    EXPECT_EQ(kolumna(wlasnaAlfa, "ZUS_KONTO_BANKOWE").toString(), "11 2222");

    // Add mode: a chosen company is something to lose; "Tak" saves, and a failed check keeps
    // the window open.
    okno = otworz();
    wybierz(*okno, "Gamma");
    pytania.skrypt.wpisy.clear();
    pytania.skrypt.odpowiedziZapisu = {TPytania::Odpowiedz::Tak};
    // Closes the window the way its title bar does, without any button of its own.
    okno->close();
    EXPECT_TRUE(okno->isVisible());
    // Gamma has no e-mail yet, so the save asked for by "Tak" fails its check and the closing is
    // called off. komunikaty() gives just the messages, without the question that was answered
    // before.
    EXPECT_EQ(pytania.skrypt.komunikaty(),
              QStringList({"Brak lub niepoprawny adres e-mail! Wprowadź adres e-mail w polu: \"Adres e-mail\". "}));
}

// A choice can turn the whole window into edit mode, so keys and wheel movements that pass over
// entries must not count as one. The first half tries them on the closed list, the second half
// makes a real choice by keyboard.
TEST_F(EdytorFirmy, ThePickerChoosesOnlyWhenItsListClosesOnAnEntryNotOnArrowsOrTheWheel) {
    auto okno = otworz();
    TWybierakFirmy* w = qobject_cast<TWybierakFirmy*>(wybierak(*okno));
    ASSERT_NE(w, nullptr);
    w->setFocus();
    // G is among them because a combo box normally jumps to the first entry that begins with the
    // typed letter, which would be Gamma.
    for (int k : {Qt::Key_Down, Qt::Key_Down, Qt::Key_End, Qt::Key_PageDown, Qt::Key_G}) klawisz(*okno, k);
    // A delta of -120 is one notch of the wheel towards the user, enough to move an ordinary combo
    // box on by one entry.
    QWheelEvent koło(QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &koło);
    EXPECT_EQ(w->currentIndex(), -1);
    EXPECT_FALSE(okno->Dane().Wybrano());
    EXPECT_TRUE(widoczne(*okno, w));

    // F4 opens the list; the arrows move in it and Enter closes it on the entry.
    klawisz(*okno, Qt::Key_F4);
    // An ASSERT, since the keys below are sent to the list and mean nothing if it did not open.
    ASSERT_TRUE(w->view()->isVisible());
    // Home goes to the first entry, "Beta Nowak Jan", Down to the second, "Gamma", and Return
    // closes the list there.
    QTest::keyClick(w->view(), Qt::Key_Home);
    QTest::keyClick(w->view(), Qt::Key_Down);
    QTest::keyClick(w->view(), Qt::Key_Return);
    EXPECT_EQ(w->currentText(), "Gamma");
    EXPECT_TRUE(okno->Dane().Wybrano());
}

// Tries the same row three times over two connections: held by the other user, held by the window,
// and free again after the window is gone.
TEST_F(EdytorFirmy, ThePickerOpensAnotherUsersRowUnderItsLockAndSaysWhoHoldsIt) {
    const int gamma = roster(30, 0, {{"EMAIL", "gamma@gamma.pl"}}, 2);
    InnyUzytkownik inny(s.sciezka());
    {
        // The lock lives as long as this object, so the end of the block frees the row for the
        // second attempt.
        TBlokada jego(inny.polaczenie);
        // The key is made from the id of the roster row, not from the company's number 30.
        ASSERT_TRUE(jego.Zablokuj(TBlokada::KluczFirmy(gamma)));
        auto okno = otworz();
        wybierz(*okno, "Gamma");
        EXPECT_EQ(pytania.skrypt.komunikaty(),
                  QStringList({"Firma: Gamma\r\nnie może być zmieniona, ponieważ jest aktualnie edytowana \r\nprzez "
                               "użytkownika Bartosz Drugi."}));
        EXPECT_TRUE(widoczne(*okno, wybierak(*okno)));
        // The refused choice is taken back completely, so the picker does not go on showing a
        // company whose row was not opened.
        EXPECT_EQ(wybierak(*okno)->currentIndex(), -1);
        EXPECT_FALSE(okno->Dane().TrybEdycji());
    }
    // Free: the row opens, and stays locked while the window is open.
    auto okno = otworz();
    wybierz(*okno, "Gamma");
    ASSERT_TRUE(okno->Dane().TrybEdycji());
    EXPECT_EQ(okno->Linia("EMAIL")->text(), "gamma@gamma.pl");
    {
        TBlokada jego(inny.polaczenie);
        // Now the roles are reversed: the window holds the lock and the other user is told the
        // name of user 1.
        EXPECT_FALSE(jego.Zablokuj(TBlokada::KluczFirmy(gamma)));
        EXPECT_EQ(jego.Wlasciciel(), "Anna Księgowa");
    }
    // Destroying the window is what gives the lock back; the attempt right after it must succeed.
    okno.reset();
    TBlokada jego(inny.polaczenie);
    EXPECT_TRUE(jego.Zablokuj(TBlokada::KluczFirmy(gamma)));
}

// Saving compares three states of each field: what the window started from, what it holds now and
// what is stored by then. Fields changed by one side only are merged without a word; a field
// changed by both is put to the user.
TEST_F(EdytorFirmy, WhatAnotherUserSavedMeanwhileStaysUnlessTheUserChangedItTooAndSaysSo) {
    // The second user needs a right of his own, or his save would stop at the rights check. Its id
    // is 130.
    for (int f : {30}) wstaw(s.baza(), "AD_FIRM_RIGHTS", {{"ID", 100 + f}, {"USERID", 2}, {"FIRMID", f}});
    InnyUzytkownik inny(s.sciezka());
    // Both add Gamma, which has no row yet.
    auto moje = otworz();
    // otworz() would use the first user's connection, so its steps are repeated here on the other
    // one.
    TFrmEdycjaFirm jego(inny.polaczenie, Rok, 0);
    ASSERT_TRUE(jego.Przygotuj());
    uzytkownik::Pokaz(&jego);
    // Both choose before either saves. Neither finds a row for Gamma, so both windows stay in add
    // mode and both expect to insert.
    wybierz(*moje, "Gamma");
    wybierz(jego, "Gamma");
    QTest::keyClicks(moje->Linia("EMAIL"), "biuro@gamma.pl");
    moje->Dzien("TERMIN_VAT")->setValue(15);
    QTest::keyClicks(jego.Linia("EMAIL"), "kadry@gamma.pl");
    jego.Dzien("TERMIN_ZUS")->setValue(5);
    uzytkownik::Kliknij(moje.get(), QStringLiteral("Zapisz"));
    ASSERT_TRUE(moje->Zapisano()) << pytania.skrypt.komunikaty().join("|").toStdString();
    pytania.skrypt.wpisy.clear();
    // "No" to the question whether to replace the stored value with his own.
    pytania.skrypt.odpowiedziTakNie = {false};
    uzytkownik::Kliknij(&jego, QStringLiteral("Zapisz"));
    ASSERT_TRUE(jego.Zapisano()) << pytania.skrypt.komunikaty().join("|").toStdString();
    // One row: the first user's address (the second was asked, seeing both, and kept it), his
    // VAT day, the second user's ZUS day; both linked.
    EXPECT_EQ(wierszeRoku(), 2);
    const int gamma = int(fb::scalar(s.baza(), "select ID from P7341_ZLD_FIRMY where IDFIRMY = 30").toInt());
    ASSERT_EQ(pytania.skrypt.wpisy.size(), 1);
    // The default answer is "no", so pressing Enter without reading keeps the other user's value.
    EXPECT_FALSE(pytania.skrypt.wpisy[0].domyslnieTak);
    EXPECT_EQ(pytania.skrypt.wpisy[0].tekst,
              "Pole „Adres e-mail” zmienił w tym czasie inny użytkownik.\r\n\r\nZapisana wartość: „biuro@gamma.pl”\r\n"
              "Twoja wartość: „kadry@gamma.pl”\r\n\r\nCzy zastąpić zapisaną wartość Twoją?");
    EXPECT_EQ(kolumna(gamma, "EMAIL").toString(), "biuro@gamma.pl");
    // The second user left this field at its default of 25, and an untouched default must not
    // overwrite the 15 stored before him. With the ZUS day it is the other way round: 10 was
    // stored as the first user's default, and his 5 replaces it.
    EXPECT_EQ(kolumna(gamma, "TERMIN_VAT").toInt(), 15);
    EXPECT_EQ(kolumna(gamma, "TERMIN_ZUS").toInt(), 5);
    EXPECT_EQ(linki(gamma, 1), 1);
    EXPECT_EQ(linki(gamma, 2), 1);

    // Edit mode: a change stored by another connection after the window read the row stays.
    auto edycja = otworz(wlasnaAlfa);
    fb::exec(inny.polaczenie.BazaGlowna, "update P7341_ZLD_FIRMY set EMAIL = 'nowy@alfa.pl', TERMIN_PRAC = 12 "
                                          "where ID = :ID", {{"ID", wlasnaAlfa}});
    // Without this commit the window's connection could not see the change, and there would be
    // nothing to merge.
    inny.polaczenie.BazaGlowna.commitRetaining();
    edycja->Dzien("TERMIN_VAT")->setValue(24);
    pytania.skrypt.wpisy.clear();
    uzytkownik::Kliknij(edycja.get(), QStringLiteral("Zapisz"));
    ASSERT_TRUE(edycja->Zapisano());
    // No question this time: the two sides changed different columns.
    EXPECT_TRUE(pytania.skrypt.wpisy.isEmpty());
    EXPECT_EQ(kolumna(wlasnaAlfa, "EMAIL").toString(), "nowy@alfa.pl");
    EXPECT_EQ(kolumna(wlasnaAlfa, "TERMIN_PRAC").toInt(), 12);
    EXPECT_EQ(kolumna(wlasnaAlfa, "TERMIN_VAT").toInt(), 24);
}

// The same name is tried in add mode, where it is an entry of the picker, and in edit mode, where
// it makes up the company line together with the shareholder's names.
TEST_F(EdytorFirmy, ALongNameFitsALaptopScreenCutWithItsWholeTextInTheTooltip) {
    const QString nazwa = QStringLiteral("Zakład Produkcyjno-Handlowo-Usługowy Wielkopolan Sp. z o.o.");
    ASSERT_EQ(nazwa.size(), 59);
    s.firma(50, nazwa, nazwa);
    wstaw(s.baza(), "AD_FIRM_RIGHTS", {{"ID", 50}, {"USERID", 1}, {"FIRMID", 50}});
    // With a shareholder: the company line adds his names to the short name.
    s.udzialowiec(9, "Wiśniewska-Kowalczyk", "Małgorzata");
    const int id = roster(50, 9, {{"EMAIL", "biuro@phu.pl"}}, 1);
    // Replaces the screens for the rest of the test. It has to exist before the windows open,
    // since they take their size from the screen they find.
    const TEkranyZastepcze laptop({QRect(0, 0, 1366, 768)});
    for (int tryb : {0, id}) {
        SCOPED_TRACE(tryb);
        auto okno = otworz(tryb);
        EXPECT_LE(okno->frameGeometry().width(), 1366);
        EXPECT_LE(okno->frameGeometry().height(), 768);
        // Every field shown keeps its right edge inside the window.
        for (QWidget* w : okno->findChildren<QWidget*>()) {
            // Leaves out what cannot be seen, such as fields on other tabs, and what Tab does not
            // reach, such as labels and containers. What remains are the fields a user can enter.
            if (!w->isVisibleTo(okno.get()) || !(w->focusPolicy() & Qt::TabFocus)) continue;
            // Fields lie inside nested containers, so their corners are converted to the window's
            // coordinates before the edges are compared.
            const QRect r(w->mapTo(okno.get(), QPoint(0, 0)), w->size());
            EXPECT_LE(r.right(), okno->width()) << w->metaObject()->className() << " " << w->objectName().toStdString();
        }
        if (tryb) {
            // text() gives the whole line even when it is drawn shortened; what is really drawn
            // comes from WidocznyTekst() below.
            EXPECT_EQ(liniaFirmy(*okno)->text().trimmed(), nazwa + " Wiśniewska-Kowalczyk Małgorzata");
            const QRect r(liniaFirmy(*okno)->mapTo(okno.get(), QPoint(0, 0)), liniaFirmy(*okno)->size());
            EXPECT_LE(r.right(), okno->width());
            // Longer than its room: cut with "…" where the eye sees it, whole in the tooltip.
            const auto* linia = qobject_cast<const TEtykietaSkracana*>(liniaFirmy(*okno));
            ASSERT_NE(linia, nullptr);
            EXPECT_TRUE(linia->Skrocona());
            EXPECT_TRUE(linia->WidocznyTekst().endsWith(QStringLiteral("…"))) << linia->WidocznyTekst().toStdString();
        }
    }
}

// The fixture's row has no description, so the stored text is exactly what is typed here, with the
// break between the two words as the point of interest.
TEST_F(EdytorFirmy, TheDescriptionIsStoredWithCrLfLineBreaks) {
    auto okno = otworz(wlasnaAlfa);
    uzytkownik::WybierzZakladke(okno.get(), QStringLiteral("Firma opis"));
    okno->Memo("UWAGI")->setFocus();
    QTest::keyClicks(okno->focusWidget(), "pierwsza");
    // Return must reach the memo and start a new line instead of pressing a button of the window.
    klawisz(*okno, Qt::Key_Return);
    QTest::keyClicks(okno->focusWidget(), "druga");
    uzytkownik::Kliknij(okno.get(), QStringLiteral("Zapisz"));
    ASSERT_TRUE(okno->Zapisano());
    EXPECT_EQ(kolumna(wlasnaAlfa, "UWAGI").toString(), "pierwsza\r\ndruga");
}

// Runs through 14 combinations, the seven tabs in add mode and the same seven in edit mode,
// because the picker and the company line take each other's place at the start of the order.
TEST_F(EdytorFirmy, TabFollowsTheFieldsInReadingOrderInBothModesAndOnEveryTab) {
    for (int tryb : {0, wlasnaAlfa}) {
        auto okno = otworz(tryb);
        for (const QString& z : uzytkownik::NazwyZakladek(okno.get())) {
            // A failure inside the shared check would otherwise not tell which mode and which tab
            // it came from.
            SCOPED_TRACE(testing::Message() << "tryb " << tryb << ", zakładka " << z.toStdString());
            // Only the current tab has its fields on the screen, so each one is selected before
            // its order is checked.
            uzytkownik::WybierzZakladke(okno.get(), z);
            testy::SprawdzKolejnoscTab(okno.get());
        }
    }
}
