// The tab "Przydzielanie firm" and the dialog "Przydzielanie opiekuna", offscreen on a real
// main database.
#include "tests/wspolne/PomocTab.h"
#include "tests/ui/SrodowiskoEdycji.h"

#include "ui/UFrmOpiekun.h"
#include "ui/uZakladkaPrzydzialy.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QTableWidget>

using namespace tavik;
using namespace edycjatest;

namespace {

constexpr int Rok = 2026;

class OknaPrzydzialow : public ::testing::Test {
protected:
    void SetUp() override {
        for (auto [id, nazwa] : {std::pair{2, "Bartosz Drugi"}, {3, "Celina Trzecia"}})
            wstaw(s.baza(), QStringLiteral("AD_USERS"), {{"ID", id}, {"NAME", nazwa}});
        s.firma(1, QStringLiteral("Alfa"), QStringLiteral("Alfa Sp. z o.o."));
        s.firma(2, QStringLiteral("Beta"), QStringLiteral("Beta S.A."));
        s.firma(3, QStringLiteral("Gamma"), QStringLiteral("Gamma S.A."));
        for (int f : {1, 2, 3}) wstaw(s.baza(), QStringLiteral("AD_FIRM_RIGHTS"), {{"ID", f}, {"USERID", 1}, {"FIRMID", f}});
        s.baza().commitRetaining();
    }
    // Links users to the company (as a whole) through the data class.
    void przydziel(int idFirmy, std::initializer_list<int> uzytkownicy) {
        TPrzydzialy p(s.polaczenie);
        for (const TFirmaDoWyboru& f : p.FirmyDoWyboru(Rok))
            if (f.IdFirmy == idFirmy) {
                QList<TUzytkownikHosta> u;
                for (int id : uzytkownicy) u.append({id, QString()});
                ASSERT_TRUE(p.Przydziel(f, Rok, 1, u));
            }
    }
    QStringList linie(const TZakladkaPrzydzialy& z) {
        QStringList l;
        for (const TPrzydzial& p : z.Przydzialy()) l << p.NazwaFirmy + QLatin1Char('/') + p.Opiekun;
        return l;
    }

    Srodowisko s;
    TPytaniaZastepcze pytania;
};

TEST_F(OknaPrzydzialow, RemovingTheFirstLineFocusesTheNewFirstAndALaterLineTheOneAbove) {
    przydziel(1, {2});
    przydziel(2, {2, 3});
    przydziel(3, {3});
    pytania.skrypt.wpisy.clear();
    TZakladkaPrzydzialy z(s.polaczenie, Rok);
    int zmiany = 0;
    QObject::connect(&z, &TZakladkaPrzydzialy::ZmienionoRoster, [&] { ++zmiany; });
    z.Otworz();
    ASSERT_EQ(linie(z), (QStringList{"Alfa Sp. z o.o./Bartosz Drugi", "Beta S.A./Bartosz Drugi",
                                      "Beta S.A./Celina Trzecia", "Gamma S.A./Celina Trzecia"}));

    // A later line: the focus goes to the line above it.
    z.Lista()->setCurrentCell(2, 0);
    pytania.skrypt.odpowiedziTakNie = {true};
    z.BtnUsunClick();
    EXPECT_EQ(linie(z), (QStringList{"Alfa Sp. z o.o./Bartosz Drugi", "Beta S.A./Bartosz Drugi",
                                      "Gamma S.A./Celina Trzecia"}));
    EXPECT_EQ(z.Lista()->currentRow(), 1);
    EXPECT_EQ(pytania.skrypt.wpisy[0].tytul, QStringLiteral("Potwierdzenie"));
    EXPECT_EQ(pytania.skrypt.wpisy[0].tekst, QStringLiteral("Czy na pewno chcesz usunąć wskazany przydział? "));

    // The first line: the focus goes to the new first line.
    z.Lista()->setCurrentCell(0, 0);
    pytania.skrypt.odpowiedziTakNie = {true};
    z.BtnUsunClick();
    EXPECT_EQ(linie(z), (QStringList{"Beta S.A./Bartosz Drugi", "Gamma S.A./Celina Trzecia"}));
    EXPECT_EQ(z.Lista()->currentRow(), 0);

    // "No" removes nothing.
    pytania.skrypt.odpowiedziTakNie = {false};
    z.BtnUsunClick();
    EXPECT_EQ(linie(z).size(), 2);
    EXPECT_EQ(zmiany, 2);
}

TEST_F(OknaPrzydzialow, TheDialogAsksForACompanyAndAUserThenLinksTheSelectedUsers) {
    TFrmOpiekun okno(s.polaczenie, Rok);
    okno.BtnPrzydzielClick();
    okno.Firma()->setCurrentIndex(1);  // "Beta"
    okno.BtnPrzydzielClick();
    EXPECT_EQ(pytania.skrypt.komunikaty(),
              (QStringList{QStringLiteral("Nie wybrano firmy, do której mają być przydzieleni użytkownicy!"),
                           QStringLiteral("Nie wybrano żadnego użytkownika!")}));
    EXPECT_EQ(okno.result(), 0);

    QTableWidget* u = okno.UzytkownicyGrid();
    u->setCurrentCell(2, 0);  // Celina, the owner of a new roster row
    u->selectionModel()->select(u->model()->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    u->selectionModel()->select(u->model()->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    pytania.skrypt.wpisy.clear();
    okno.BtnPrzydzielClick();
    EXPECT_EQ(okno.result(), int(QDialog::Accepted));
    ASSERT_EQ(pytania.skrypt.komunikaty().size(), 1);  // the notice of the new roster row
    EXPECT_TRUE(pytania.skrypt.komunikaty()[0].contains(QStringLiteral("Przypisywanie użytkowników do firmy: Beta")));
    EXPECT_EQ(fb::scalar(s.baza(), QStringLiteral("select ID_UZYTKOWNIKA from P7341_ZLD_FIRMY where IDFIRMY = 2")).toInt(), 3);
    EXPECT_EQ(fb::scalar(s.baza(), QStringLiteral("select count(*) from P7341_ZLD_UZYTKOWNICY u join P7341_ZLD_FIRMY f "
                                                  "on f.ID = u.ID_ZLD_FIRMY where f.IDFIRMY = 2 and u.ID_UZYTKOWNIKA in (2, 3)"))
                  .toInt(),
              2);
}

}  // namespace

TEST_F(OknaPrzydzialow, TabInTheDialogFollowsTheFieldsInReadingOrder) {
    TFrmOpiekun okno(s.polaczenie, Rok);
    okno.show();
    testy::SprawdzKolejnoscTab(&okno);
}
