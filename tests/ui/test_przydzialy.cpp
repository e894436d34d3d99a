// The tab "Przydzielanie firm" and the dialog "Przydzielanie opiekuna", offscreen on a real
// main database, driven as their user drives them.
#include "tests/wspolne/JakUzytkownik.h"
#include "tests/wspolne/PomocTab.h"
#include "tests/ui/SrodowiskoEdycji.h"

#include "ui/UFrmOpiekun.h"
#include "ui/uZakladkaPrzydzialy.h"

#include <QGroupBox>
#include <QTableWidget>

using namespace tavik;
using namespace edycjatest;
namespace u = uzytkownik;

namespace {

constexpr int Rok = 2026;

// Builds three companies, users 2 and 3, and rights for user 1 to each company. No assignments are
// made here; a test that needs them calls przydziel, and the dialog test starts without any.
class OknaPrzydzialow : public ::testing::Test {
protected:
    void SetUp() override {
        for (auto [id, nazwa] : {std::pair{2, "Bartosz Drugi"}, {3, "Celina Trzecia"}})
            wstaw(s.baza(), QStringLiteral("AD_USERS"), {{"ID", id}, {"NAME", nazwa}});
        s.firma(1, QStringLiteral("Alfa"), QStringLiteral("Alfa Sp. z o.o."));
        s.firma(2, QStringLiteral("Beta"), QStringLiteral("Beta S.A."));
        s.firma(3, QStringLiteral("Gamma"), QStringLiteral("Gamma S.A."));
        for (int f : {1, 2, 3}) wstaw(s.baza(), QStringLiteral("AD_FIRM_RIGHTS"), {{"ID", f}, {"USERID", 1}, {"FIRMID", f}});
        // Commits the rows so that other transactions can read them, while the current transaction
        // context stays open for further work.
        s.baza().commitRetaining();
    }
    // Links users to the company (as a whole) through the data class.
    void przydziel(int idFirmy, std::initializer_list<int> uzytkownicy) {
        // Goes through the same class as the windows instead of plain inserts, so the roster row
        // and its user links come about as in use. Only the users' ids are filled in; their names
        // stay empty. A failed ASSERT leaves just this helper, not the calling test.
        TPrzydzialy p(s.polaczenie);
        for (const TFirmaDoWyboru& f : p.FirmyDoWyboru(Rok))
            if (f.IdFirmy == idFirmy) {
                QList<TUzytkownikHosta> u;
                for (int id : uzytkownicy) u.append({id, QString()});
                ASSERT_TRUE(p.Przydziel(f, Rok, 1, u));
            }
    }
    // The lines of the tab's list as shown: company and caretaker.
    static QStringList linie(QWidget* z) {
        // Joins columns 0 and 2 of the visible table into lines such as "Beta S.A./Celina
        // Trzecia", so one comparison checks both the content and the order.
        QStringList l;
        if (auto* lista = u::Jedyny<QTableWidget>(z)) {
            const QStringList firmy = u::TekstyKolumny(lista, 0), opiekunowie = u::TekstyKolumny(lista, 2);
            for (int i = 0; i < firmy.size(); ++i) l << firmy[i] + QLatin1Char('/') + opiekunowie[i];
        }
        return l;
    }
    static int biezaca(QWidget* z) {
        auto* lista = u::Jedyny<QTableWidget>(z);
        // Qt itself returns -1 for a table without a current row, so -2 keeps a missing table
        // apart from that case.
        return lista ? lista->currentRow() : -2;
    }

    Srodowisko s;
    TPytaniaZastepcze pytania;
};

TEST_F(OknaPrzydzialow, RemovingTheFirstLineFocusesTheNewFirstAndALaterLineTheOneAbove) {
    przydziel(1, {2});
    przydziel(2, {2, 3});
    przydziel(3, {3});
    // Creating roster rows leaves notices in the script. They are cleared so that entry 0 below is
    // the confirmation of the removal.
    pytania.skrypt.wpisy.clear();
    TZakladkaPrzydzialy z(s.polaczenie, Rok);
    int zmiany = 0;
    QObject::connect(&z, &TZakladkaPrzydzialy::ZmienionoRoster, [&] { ++zmiany; });
    z.Otworz();
    u::Pokaz(&z);
    ASSERT_EQ(linie(&z), (QStringList{"Alfa Sp. z o.o./Bartosz Drugi", "Beta S.A./Bartosz Drugi",
                                      "Beta S.A./Celina Trzecia", "Gamma S.A./Celina Trzecia"}));
    QTableWidget* lista = u::Jedyny<QTableWidget>(&z);
    ASSERT_NE(lista, nullptr);

    // A later line: the focus goes to the line above it.
    u::KliknijWiersz(lista, 2);
    pytania.skrypt.odpowiedziTakNie = {true};
    u::Kliknij(&z, QStringLiteral("Usuń przydział"));
    EXPECT_EQ(linie(&z),
              (QStringList{"Alfa Sp. z o.o./Bartosz Drugi", "Beta S.A./Bartosz Drugi", "Gamma S.A./Celina Trzecia"}));
    EXPECT_EQ(biezaca(&z), 1);
    ASSERT_FALSE(pytania.skrypt.wpisy.isEmpty());
    EXPECT_EQ(pytania.skrypt.wpisy[0].tytul, QStringLiteral("Potwierdzenie"));
    EXPECT_EQ(pytania.skrypt.wpisy[0].tekst, QStringLiteral("Czy na pewno chcesz usunąć wskazany przydział? "));

    // The first line: the focus goes to the new first line.
    u::KliknijWiersz(lista, 0);
    pytania.skrypt.odpowiedziTakNie = {true};
    u::Kliknij(&z, QStringLiteral("Usuń przydział"));
    EXPECT_EQ(linie(&z), (QStringList{"Beta S.A./Bartosz Drugi", "Gamma S.A./Celina Trzecia"}));
    EXPECT_EQ(biezaca(&z), 0);

    // "No" removes nothing.
    pytania.skrypt.odpowiedziTakNie = {false};
    u::Kliknij(&z, QStringLiteral("Usuń przydział"));
    EXPECT_EQ(linie(&z).size(), 2);
    // One signal for each of the two confirmed removals and none for the refused one.
    EXPECT_EQ(zmiany, 2);
}

TEST_F(OknaPrzydzialow, TheDialogAsksForACompanyAndAUserThenLinksTheSelectedUsers) {
    TFrmOpiekun okno(s.polaczenie, Rok);
    u::Pokaz(&okno);
    // Nothing is chosen yet, so this click brings the first message, about the company. The next
    // click has a company but no user and brings the second.
    u::Kliknij(&okno, QStringLiteral("Przydziel"));
    // "Beta", the second company, with the keys in the lookup.
    u::DoPola(u::Pole(&okno, QStringLiteral("Firma i udziałowiec:")));
    // The lookup starts with nothing chosen: the first Down reaches Alfa and the second Beta.
    u::Klawisz(Qt::Key_Down);
    u::Klawisz(Qt::Key_Down);
    u::Kliknij(&okno, QStringLiteral("Przydziel"));
    EXPECT_EQ(pytania.skrypt.komunikaty(),
              (QStringList{QStringLiteral("Nie wybrano firmy, do której mają być przydzieleni użytkownicy!"),
                           QStringLiteral("Nie wybrano żadnego użytkownika!")}));
    // A refused "Przydziel" must leave the dialog open without a result, so that the user can
    // complete the choice.
    EXPECT_EQ(okno.result(), 0);
    EXPECT_TRUE(okno.isVisible());

    QGroupBox* grupa = u::Grupa(&okno, QStringLiteral("Użytkownicy"));
    ASSERT_NE(grupa, nullptr);
    QTableWidget* uzytkownicy = u::Jedyny<QTableWidget>(grupa);
    ASSERT_NE(uzytkownicy, nullptr);
    ASSERT_EQ(u::TekstyKolumny(uzytkownicy), (QStringList{"Anna Księgowa", "Bartosz Drugi", "Celina Trzecia"}));
    // Bartosz, then Celina added with Ctrl: Celina, the line with the focus, owns the new roster row.
    u::KliknijWiersz(uzytkownicy, 1);
    u::KliknijWiersz(uzytkownicy, 2, Qt::ControlModifier);
    pytania.skrypt.wpisy.clear();
    u::Kliknij(&okno, QStringLiteral("Przydziel"));
    EXPECT_EQ(okno.result(), int(QDialog::Accepted));
    ASSERT_EQ(pytania.skrypt.komunikaty().size(), 1);  // the notice of the new roster row
    EXPECT_TRUE(pytania.skrypt.komunikaty()[0].contains(QStringLiteral("Przypisywanie użytkowników do firmy: Beta")));
    EXPECT_EQ(fb::scalar(s.baza(), QStringLiteral("select ID_UZYTKOWNIKA from P7341_ZLD_FIRMY where IDFIRMY = 2")).toInt(), 3);
    // Counts the links of users 2 and 3 through the roster row of company 2. The result 2 proves
    // that both selected users were linked, not just the owner.
    EXPECT_EQ(fb::scalar(s.baza(), QStringLiteral("select count(*) from P7341_ZLD_UZYTKOWNICY u join P7341_ZLD_FIRMY f "
                                                  "on f.ID = u.ID_ZLD_FIRMY where f.IDFIRMY = 2 and u.ID_UZYTKOWNIKA in (2, 3)"))
                  .toInt(),
              2);
}

}  // namespace

// Uses the fixture from the unnamed namespace above, whose names remain visible in the rest of the
// file.
TEST_F(OknaPrzydzialow, TabInTheDialogFollowsTheFieldsInReadingOrder) {
    TFrmOpiekun okno(s.polaczenie, Rok);
    okno.show();
    testy::SprawdzKolejnoscTab(&okno);
}
