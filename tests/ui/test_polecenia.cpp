// The main window's edit and checklist commands against a second user who holds the row's lock
// through his own connection to the same database.
#include "tests/ui/PolaEdytora.h"
#include "tests/ui/SrodowiskoEdycji.h"
#include "tests/ui/WidokListyZadan.h"
#include "ui/uFrmDodajEdytujZadanie.h"
#include "tests/wspolne/DrugiUzytkownik.h"
#include "tests/wspolne/JakUzytkownik.h"

#include "hostapi/Q7Blokady.h"
#include "ui/UFrmEdycja.h"
#include "ui/UPoleceniaEdycji.h"
#include "ui/UPolaEdycji.h"
#include "db/uBlokada.h"
#include "ui/uFrmListaZadan.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

using namespace tavik;
using namespace edycjatest;
using testy::DrugiUzytkownik;

namespace {

// Closes any modal window that comes up while it lives, and counts them.
class Straznik {
public:
    // Timer events are also delivered inside the nested event loop of a modal dialog. That lets
    // the guard close a dialog that would otherwise hold the test up for good, and the count then
    // shows that one had opened.
    Straznik() {
        QObject::connect(&zegar_, &QTimer::timeout, [this] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                ++otwarte;
                w->close();
            }
        });
        zegar_.start(5);
    }
    int otwarte = 0;

private:
    QTimer zegar_;
};

// Sets up one row, for company 10, shareholder 7 and March 2024, together with the command row
// built from it. The second user works through a connection of his own to the same database, so
// his lock and ours really compete.
class Polecenia : public testing::Test {
protected:
    void SetUp() override {
        s.firma(10, "Alfa", "Alfa Budownictwo sp. z o.o.");
        s.udzialowiec(7, "Nowak", "Jan");
        id = s.wiersz(10, 7, 2024, 3);
        // The command row asks for its fields by name through this function. The map's at throws
        // on a name that is not listed, so a newly read field has to be added here too.
        wiersz = TWierszPolecenia::ZPol(
            [this](const QString& pole) -> fb::Value {
                const std::map<QString, fb::Value> board = {
                    {"ID", id},         {"IDFIRMY", 10},   {"IDUDZIALOWCA", 7}, {"NazwaPelna", "Alfa Budownictwo sp. z o.o."},
                    {"NazwaSkrocona", "Alfa"}, {"Udzialowiec", "Nowak Jan"}};
                return board.at(pole);
            },
            2024, 3);
        drugi = std::make_unique<DrugiUzytkownik>(s.sciezka());
    }
    // Drops the second connection while the database belonging to s still exists.
    void TearDown() override { drugi.reset(); }

    const QString klucz = TBlokada::KluczDanych(10, 7, 2024, 3);
    Srodowisko s;
    int id = 0;
    TWierszPolecenia wiersz;
    std::unique_ptr<DrugiUzytkownik> drugi;
    TPytaniaZastepcze pytania;
};

TEST_F(Polecenia, EditorIsRefusedWhileAnotherUserHoldsTheRowAndHoldsTheRowItselfWhileOpen) {
    // The key is the table's name followed by company, shareholder, year and month with nothing
    // between them: 10, 7, 2024, 3 gives 10720243. The literal pins the format, since the checks
    // below use the same key on both sides.
    ASSERT_EQ(klucz, "P7341_ZLD_DANE10720243");
    const TWidocznoscTablicy widocznosc =
        TWidocznoscTablicy::Zbuduj({"UWAGI", "DOK_DOSTARCZONE"}, {"FIRMA", "DOKUMENTY"});
    ASSERT_TRUE(drugi->zablokuj(klucz));
    {
        Straznik straznik;
        // The editor command returns true even when it is refused, whereas the checklist command
        // returns false. Here the refusal shows only in the message, and no window may open.
        EXPECT_TRUE(UruchomEdycjeMiesiaca(s.polaczenie, *s.parametry, wiersz, widocznosc, nullptr));
        EXPECT_EQ(straznik.otwarte, 0);
    }
    EXPECT_EQ(pytania.skrypt.komunikaty(),
              QStringList({"Firma: Alfa Budownictwo sp. z o.o.\r\nnie może być teraz edytowana, ponieważ jest aktualnie "
                           "edytowana \r\nprzez innego użytkownika."}));
    // The refused caller's release leaves the other user's lock in place.
    {
        TBlokada nasza(s.polaczenie);
        EXPECT_FALSE(nasza.Zablokuj(klucz));
    }
    drugi->odblokuj(klucz);

    bool otwarte = false;
    gdyOtwarte<TFrmEdycja>([&](TFrmEdycja& okno) {
        otwarte = true;
        // Asked through the second connection while the editor is open: the command itself must
        // hold the row's lock for as long as its window is up.
        EXPECT_FALSE(drugi->wolny(klucz));
        EXPECT_EQ(okno.windowTitle(), PodpisOkna("Edycja danych: Alfa"));
        // The editor shows the groups that the visible table columns call for: DOK_DOSTARCZONE was
        // named above, so the documents group is there, and no ZUS column was, so that group is
        // missing.
        EXPECT_TRUE(uzytkownik::JestGrupa(&okno, NazwaGrupy(TGrupaEdycji::Dokumenty)));
        EXPECT_FALSE(uzytkownik::JestGrupa(&okno, NazwaGrupy(TGrupaEdycji::Zus)));
        edytor::Uwagi(&okno, "UWAGI")->UstawTekst("z edytora");
        uzytkownik::Kliknij(&okno, QStringLiteral("Zapisz"));
    });
    EXPECT_TRUE(UruchomEdycjeMiesiaca(s.polaczenie, *s.parametry, wiersz, widocznosc, nullptr));
    EXPECT_TRUE(otwarte);
    EXPECT_EQ(s.kolumna(id, "UWAGI").toString(), "z edytora");
    EXPECT_TRUE(drugi->wolny(klucz));
    // Still only the message of the first, refused run; the run that opened and saved said
    // nothing.
    EXPECT_EQ(pytania.skrypt.komunikaty().size(), 1);
}

TEST_F(Polecenia, ChecklistIsRefusedWhileAnotherUserHoldsTheRowAndSavesUnderTheUsersName) {
    ASSERT_TRUE(drugi->zablokuj(klucz));
    {
        Straznik straznik;
        // False here means that nothing was saved: the same answer comes back for a refusal and,
        // further down, for a list closed with "Anuluj".
        EXPECT_FALSE(UruchomListeZadan(s.polaczenie, wiersz, nullptr));
        EXPECT_EQ(straznik.otwarte, 0);
    }
    EXPECT_EQ(pytania.skrypt.komunikaty(),
              QStringList({"Nie można modyfikować listy zadań dla firmy: Alfa Budownictwo sp. z o.o.,\r\nponieważ jest "
                           "aktualnie edytowana \r\nprzez innego użytkownika."}));
    drugi->odblokuj(klucz);

    gdyOtwarte<TListaZadan>([&](TListaZadan& okno) {
        EXPECT_FALSE(drugi->wolny(klucz));
        EXPECT_EQ(listazadan::Naglowek(&okno)->text(), "Alfa - Nowak Jan");
        // Nested on purpose: the handler for the task dialog must be in place before "[F2] Dodaj"
        // opens it. Only when that dialog has been saved and closed does the outer callback go on
        // to "[F5] Zapisz", which stores the list.
        gdyOtwarte<TDodajEdytujZadanie>([](TDodajEdytujZadanie& d) {
            uzytkownik::KliknijW(listazadan::PoleNazwy(&d));
            uzytkownik::Pisz("Deklaracja");
            uzytkownik::Kliknij(&d, QStringLiteral("Zapisz"));
        });
        uzytkownik::Kliknij(&okno, QStringLiteral("[F2] Dodaj"));
        uzytkownik::Kliknij(&okno, QStringLiteral("[F5] Zapisz"));
    });
    EXPECT_TRUE(UruchomListeZadan(s.polaczenie, wiersz, nullptr));
    EXPECT_TRUE(drugi->wolny(klucz));
    const QList<Srodowisko::Zadanie> zapisane = s.zadania(id);
    ASSERT_EQ(zapisane.size(), 1);
    EXPECT_EQ(zapisane[0].zmienil, s.polaczenie.NazwaUzytkownika);
    // The literal backs up the line above, which would also pass if both names were empty.
    EXPECT_EQ(zapisane[0].zmienil, "Anna Księgowa");

    // Closed without saving: nothing saved, the key released all the same.
    gdyOtwarte<TListaZadan>([](TListaZadan& okno) { uzytkownik::Kliknij(&okno, QStringLiteral("Anuluj")); });
    EXPECT_FALSE(UruchomListeZadan(s.polaczenie, wiersz, nullptr));
    EXPECT_TRUE(drugi->wolny(klucz));

    // The counter text is appended to the caption as given, with its own leading space.
    EXPECT_EQ(PodpisPrzyciskuListyZadan(" (1/1)"), "[F10] Lista zadań (1/1)");
    TWierszPolecenia bezUdzialowca = wiersz;
    // Without a shareholder the heading drops the " - " as well, instead of ending in a bare
    // separator.
    bezUdzialowca.Udzialowiec.clear();
    EXPECT_EQ(NaglowekListyZadan(bezUdzialowca), "Alfa");
}

}  // namespace
