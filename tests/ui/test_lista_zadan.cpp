// The task checklist window on a real database: what it shows of the document, the commands and
// their keys, the questions, and what it does after a save. The document's own data paths (the
// copy, the edits, the save and its rollback) are tested in tests/ledger/test_zadania.cpp.
#include "tests/ui/SrodowiskoEdycji.h"
#include "tests/ui/WidokListyZadan.h"

#include "ui/UPolaEdycji.h"
#include "ui/uFrmDodajEdytujZadanie.h"
#include "ui/uFrmListaZadan.h"
#include "ui/uModelZadan.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace tavik;
using namespace edycjatest;
using namespace listazadan;

namespace {

// Runs the checklist window over a real database and compares what the grid shows with what is
// stored. A test writes month rows and tasks through `s`, opens the window with `otworz`, drives
// it by keys and clicks, and reads the result back with `s.zadania`. Questions are answered from a
// queue in `pytania.skrypt` and recorded there, so an answer has to be queued before the key that
// asks, and the number of records tells whether anything was asked. A window that has closed is
// replaced by a new `otworz` on the same month row, which reads the database afresh.
class ListaZadan : public testing::Test {
protected:
    // The month rows of the tests belong to company 10 and shareholder 7, so both have to exist
    // before a test body runs.
    void SetUp() override {
        s.firma(10, "Alfa", "Alfa Budownictwo sp. z o.o.");
        s.udzialowiec(7, "Nowak", "Jan");
    }

    // Opens the window for the month row `idDane` and waits until it is active, since the keys
    // sent later reach only an active window. The caller owns the window. The last argument is the
    // user whose name a save stores with the tasks.
    std::unique_ptr<TListaZadan> otworz(int idDane) {
        auto okno = std::make_unique<TListaZadan>(s.baza(), idDane, QStringLiteral("Alfa - Nowak Jan"),
                                                  QStringLiteral("Anna Księgowa"));
        okno->show();
        okno->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(okno.get()));
        return okno;
    }
    // Both overloads keep the order of their source, so comparing two name lists checks the order
    // of the tasks as well as their presence.
    static QStringList nazwy(TListaZadan& okno) { return Nazwy(&okno); }
    static QStringList nazwy(const QList<Srodowisko::Zadanie>& lista) {
        QStringList n;
        for (const auto& z : lista) n << z.nazwa;
        return n;
    }
    // Shortcuts work in the active window; after a modal dialog the offscreen platform does not
    // give the activation back by itself.
    static void klawisz(TListaZadan& okno, Qt::Key k) {
        if (!okno.isActiveWindow()) {
            okno.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&okno));
        }
        // The key is sent without naming a window, which is why the right one has to be active by
        // now.
        u::Klawisz(k);
    }
    // Whether a close would ask first: Escape answered "No" (the window stays open).
    bool pytaOZamkniecie(TListaZadan& okno) {
        // Leaves the script as it found it, so a test can call this between its own questions. An
        // unchanged list closes on Escape, and the test then needs a new window before it goes on.
        const auto przed = pytania.skrypt.wpisy.size();
        // Put in front, so that this "No" is used before any answers the test has queued for
        // later.
        pytania.skrypt.odpowiedziTakNie.prepend(false);
        klawisz(okno, Qt::Key_Escape);
        const bool pyta = pytania.skrypt.wpisy.size() > przed;
        // With no question the "No" is still at the front and would answer the test's next one.
        // With a question it is used up, and its record is dropped instead, so later checks of the
        // record count see only the test's own questions.
        if (!pyta)
            pytania.skrypt.odpowiedziTakNie.removeFirst();
        else
            pytania.skrypt.wpisy.removeLast();
        return pyta;
    }

    // The windows are locals of the test bodies, so they are gone before this database is.
    Srodowisko s;
    TPytaniaZastepcze pytania;
};

TEST_F(ListaZadan, EmptyMonthShowsThePreviousMonthsTasksUntickedAndStoresThemOnlyOnSave) {
    const int luty = s.wiersz(10, 7, 2024, 2);
    const int marzec = s.wiersz(10, 7, 2024, 3);
    // Inserted out of order on purpose: the last argument is the position, so 3, 1, 2 has to come
    // out as Faktury, Wyciągi, Płace.
    s.zadanie(luty, "Płace", 0, 3);
    s.zadanie(luty, "Faktury", 1, 1);
    s.zadanie(luty, "Wyciągi", 0, 2);

    {
        auto okno = otworz(marzec);
        EXPECT_EQ(okno->windowTitle(), PodpisOkna("Lista zadań"));
        EXPECT_EQ(Naglowek(okno.get())->text(), "Alfa - Nowak Jan");
        EXPECT_EQ(nazwy(*okno), QStringList({"Faktury", "Wyciągi", "Płace"}));
        QTableView* siatka = Siatka(okno.get());
        ASSERT_NE(siatka, nullptr);
        const QModelIndex wykonane = siatka->model()->index(0, TModelZadan::KolumnaWykonane);
        // Faktury is ticked in February (the 1 before its position), so an unticked first row
        // shows that the copy does not take the ticks over.
        EXPECT_EQ(wykonane.data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
        EXPECT_EQ(siatka->model()->headerData(0, Qt::Horizontal).toString(), "Wykonane");
        EXPECT_EQ(siatka->model()->headerData(1, Qt::Horizontal).toString(), "Nazwa");
        EXPECT_EQ(siatka->model()->columnCount(), 2);
        EXPECT_EQ(DataZmiany(okno.get())->text(), "Data zmiany: ");
        EXPECT_EQ(Zmienil(okno.get())->text(), "Zmienił: ");
        // Opening alone must not write: March still has no tasks while the window shows three.
        EXPECT_TRUE(s.zadania(marzec).isEmpty());
        klawisz(*okno, Qt::Key_Escape);  // nothing changed: no question
        EXPECT_FALSE(okno->isVisible());
    }
    EXPECT_TRUE(pytania.skrypt.wpisy.isEmpty());
    EXPECT_TRUE(s.zadania(marzec).isEmpty());

    auto znowu = otworz(marzec);
    // Saved without any edit, the copied tasks are still written, and the window closes itself
    // after the successful save.
    klawisz(*znowu, Qt::Key_F5);
    EXPECT_TRUE(znowu->Zapisano());
    EXPECT_FALSE(znowu->isVisible());
    // The window's user is the author of the save.
    const QList<Srodowisko::Zadanie> zapisane = s.zadania(marzec);
    EXPECT_EQ(nazwy(zapisane), QStringList({"Faktury", "Wyciągi", "Płace"}));
    for (const auto& z : zapisane) EXPECT_EQ(z.zmienil, "Anna Księgowa");

    // The month has a list of its own now, with the time and author of its save.
    auto wlasna = otworz(marzec);
    // Only the start of the year is compared, as the time comes from the running clock.
    EXPECT_TRUE(DataZmiany(wlasna.get())->text().startsWith("Data zmiany: 20"));
    EXPECT_EQ(Zmienil(wlasna.get())->text(), "Zmienił: Anna Księgowa");
    EXPECT_FALSE(pytaOZamkniecie(*wlasna));
}

TEST_F(ListaZadan, EmptyListLeavesOnlyAddSaveAndCancelEnabled) {
    // Without a previous month row there is nothing to copy.
    auto pusta = otworz(s.wiersz(10, 7, 2025, 6));
    EXPECT_TRUE(nazwy(*pusta).isEmpty());
    // Commands that need a task are disabled. The null check lets the loop go on to the other
    // captions when a button is not found.
    for (const char* p : {"[F3] Edytuj", "[Del] Usuń", "[F4] Wyczyść listę"})
        if (QAbstractButton* b = u::Przycisk(pusta.get(), QString::fromUtf8(p))) {
            EXPECT_FALSE(b->isEnabled()) << p;
        }
    for (const char* p : {"[F2] Dodaj", "[F5] Zapisz", "Anuluj"})
        if (QAbstractButton* b = u::Przycisk(pusta.get(), QString::fromUtf8(p))) {
            EXPECT_TRUE(b->isEnabled()) << p;
        }
    // The commands without a button: their keys and the grid's menu do nothing.
    for (Qt::Key k : {Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_F3, Qt::Key_Delete, Qt::Key_F4}) klawisz(*pusta, k);
    // Delete and F4 ask first on a filled list; here they must not even ask.
    EXPECT_TRUE(pytania.skrypt.wpisy.isEmpty());
    EXPECT_TRUE(nazwy(*pusta).isEmpty());
    EXPECT_TRUE(pusta->isVisible());
}

TEST_F(ListaZadan, DeleteAsksFirstAndFocusesTheTaskBelowOrAboveTheLast) {
    const int id = s.wiersz(10, 7, 2024, 3);
    // The position follows from the letter: 'C' - 'A' + 1 = 3.
    for (const char* n : {"A", "B", "C", "D"}) s.zadanie(id, n, 0, int(n[0] - 'A') + 1);
    auto okno = otworz(id);
    // One answer for each deletion below: "No" to the first Delete, "Yes" to the second and to the
    // button. The close check in between adds and takes back its own, so these stay in step.
    pytania.skrypt.odpowiedziTakNie = {false, true, true};

    NaWiersz(okno.get(), 1);
    klawisz(*okno, Qt::Key_Delete);
    ASSERT_EQ(pytania.skrypt.wpisy.size(), 1);
    EXPECT_EQ(pytania.skrypt.wpisy[0].tytul, "Potwierdzenie");
    EXPECT_EQ(pytania.skrypt.wpisy[0].tekst, "Czy na pewno chcesz usunąć zaznaczone zadanie?");
    EXPECT_EQ(nazwy(*okno).size(), 4);
    // The refused deletion left the list unchanged, so this Escape closes the window and the test
    // opens another.
    EXPECT_FALSE(pytaOZamkniecie(*okno));
    okno = otworz(id);
    NaWiersz(okno.get(), 1);

    klawisz(*okno, Qt::Key_Delete);
    EXPECT_EQ(nazwy(*okno), QStringList({"A", "C", "D"}));
    // B was in row 1; C moves up into that row and gets the focus.
    EXPECT_EQ(nazwy(*okno).value(Biezace(okno.get())), "C");

    // D is the last task, with none below it, so after its deletion the focus goes up to C.
    NaWiersz(okno.get(), 2);
    u::Kliknij(okno.get(), QStringLiteral("[Del] Usuń"));
    EXPECT_EQ(nazwy(*okno), QStringList({"A", "C"}));
    EXPECT_EQ(nazwy(*okno).value(Biezace(okno.get())), "C");

    u::Kliknij(okno.get(), QStringLiteral("[F5] Zapisz"));
    EXPECT_EQ(nazwy(s.zadania(id)), QStringList({"A", "C"}));
}

TEST_F(ListaZadan, PageUpAndPageDownMoveTheFocusedTaskAndTheFocusGoesWithIt) {
    const int id = s.wiersz(10, 7, 2024, 3);
    s.zadanie(id, "A", 0, 1);
    s.zadanie(id, "B", 1, 2);
    s.zadanie(id, "C", 0, 3);
    auto okno = otworz(id);

    NaWiersz(okno.get(), 0);
    // Moving the first task up or the last one down does nothing, and must not mark the list as
    // changed either.
    klawisz(*okno, Qt::Key_PageUp);
    NaWiersz(okno.get(), 2);
    klawisz(*okno, Qt::Key_PageDown);
    EXPECT_EQ(nazwy(*okno), QStringList({"A", "B", "C"}));
    EXPECT_FALSE(pytaOZamkniecie(*okno));
    okno = otworz(id);

    NaWiersz(okno.get(), 1);
    klawisz(*okno, Qt::Key_PageUp);
    EXPECT_EQ(nazwy(*okno), QStringList({"B", "A", "C"}));
    EXPECT_EQ(Biezace(okno.get()), 0);
    // A real move counts as a change. The question is answered "No", so the same window stays open
    // for the next keys.
    EXPECT_TRUE(pytaOZamkniecie(*okno));
    // B goes down twice: B, A, C becomes A, B, C and then A, C, B, with the focus on row 2.
    klawisz(*okno, Qt::Key_PageDown);
    klawisz(*okno, Qt::Key_PageDown);
    EXPECT_EQ(nazwy(*okno), QStringList({"A", "C", "B"}));
    EXPECT_EQ(Biezace(okno.get()), 2);

    klawisz(*okno, Qt::Key_F5);
    EXPECT_EQ(nazwy(s.zadania(id)), QStringList({"A", "C", "B"}));
}

TEST_F(ListaZadan, F2AsksForTheNameAndAnEmptyOneIsAddedAsItIs) {
    const int id = s.wiersz(10, 7, 2024, 3);
    auto okno = otworz(id);
    bool widziane = false;
    // Registered before F2 is pressed, because the dialog is modal and the key call returns only
    // once it has closed. The flag proves that the dialog did come up.
    gdyOtwarte<TDodajEdytujZadanie>([&](TDodajEdytujZadanie& d) {
        widziane = true;
        EXPECT_TRUE(d.windowTitle().startsWith("Dodaj zadanie"));
        QLineEdit* pole = PoleNazwy(&d);
        ASSERT_NE(pole, nullptr);
        EXPECT_TRUE(pole->text().isEmpty());
        EXPECT_EQ(pole->maxLength(), 255);
        u::Kliknij(&d, QStringLiteral("Zapisz"));
    });
    klawisz(*okno, Qt::Key_F2);
    ASSERT_TRUE(widziane);
    // Qt treats a null and an empty string as equal, so this expects exactly one task without a
    // name.
    ASSERT_EQ(nazwy(*okno), QStringList{QString()});
    EXPECT_EQ(Biezace(okno.get()), 0);
    klawisz(*okno, Qt::Key_F5);
    ASSERT_EQ(s.zadania(id).size(), 1);
    // Stored positions count from 1, while the grid's rows count from 0.
    EXPECT_EQ(s.zadania(id)[0].sort, 1);
    EXPECT_TRUE(s.zadania(id)[0].nazwa.isEmpty());
}

TEST_F(ListaZadan, FailedSaveSaysSoAndKeepsTheWindowOpenWithTheUsersList) {
    const int id = s.wiersz(10, 7, 2024, 3);
    s.zadanie(id, "X", 1, 1);
    s.zadanie(id, "Y", 0, 2);
    // The trigger refuses only a task named "awaria", so the failure comes from the server in the
    // middle of a real save.
    s.baza().execute("create exception E_LISTA_TEST 'awaria testowa'");
    s.baza().execute("create trigger T_LISTA_TEST for P7341_ZLD_LISTA before insert as begin "
                     "if (new.NAZWA = 'awaria') then exception E_LISTA_TEST; end");
    // Firebird puts the new exception and trigger into force at the commit.
    s.baza().commitRetaining();

    auto okno = otworz(id);
    gdyOtwarte<TDodajEdytujZadanie>([](TDodajEdytujZadanie& d) {
        u::KliknijW(PoleNazwy(&d));
        u::Pisz("awaria");
        u::Kliknij(&d, QStringLiteral("Zapisz"));
    });
    u::Kliknij(okno.get(), QStringLiteral("[F2] Dodaj"));
    u::Kliknij(okno.get(), QStringLiteral("[F5] Zapisz"));
    EXPECT_FALSE(okno->Zapisano());
    ASSERT_EQ(pytania.skrypt.komunikaty().size(), 1);
    // The text of the message first, the server's explanation under it.
    const QString komunikat = pytania.skrypt.komunikaty()[0];
    // The first line is the window's own sentence; the lines after it carry the server's text,
    // where the exception's message must appear.
    EXPECT_EQ(komunikat.section('\n', 0, 0), "Nie udało się zapisać listy zadań");
    EXPECT_TRUE(komunikat.section('\n', 1).contains("awaria testowa"));
    // The window stays open with the list as the user made it, still marked as changed.
    EXPECT_TRUE(okno->isVisible());
    EXPECT_EQ(nazwy(*okno), QStringList({"X", "Y", "awaria"}));
    EXPECT_TRUE(pytaOZamkniecie(*okno));
}

TEST_F(ListaZadan, ClosingAChangedListAsksAndNoKeepsTheWindowOpen) {
    const int id = s.wiersz(10, 7, 2024, 3);
    s.zadanie(id, "A", 0, 1);
    auto okno = otworz(id);
    QTableView* siatka = Siatka(okno.get());
    ASSERT_NE(siatka, nullptr);
    QAbstractItemModel* model = siatka->model();

    // Ticking in the grid goes into the working copy at once.
    const QModelIndex wykonane = model->index(0, TModelZadan::KolumnaWykonane);
    // A click on the check cell ticks it without opening an editor.
    u::KliknijWiersz(siatka, 0, Qt::NoModifier, TModelZadan::KolumnaWykonane);
    EXPECT_EQ(wykonane.data(Qt::CheckStateRole).toInt(), Qt::Checked);

    // "No" for Escape, then "Yes" for the close box.
    pytania.skrypt.odpowiedziTakNie = {false, true};
    QTest::keyClick(okno.get(), Qt::Key_Escape);
    ASSERT_EQ(pytania.skrypt.wpisy.size(), 1);
    EXPECT_EQ(pytania.skrypt.wpisy[0].tytul, "Potwierdzenie");
    EXPECT_EQ(pytania.skrypt.wpisy[0].tekst, "Czy chcesz zamknąć listę bez zapisu?");
    EXPECT_TRUE(okno->isVisible());
    okno->close();  // the close box asks the same
    EXPECT_EQ(pytania.skrypt.wpisy.size(), 2);
    EXPECT_FALSE(okno->isVisible());
    // The tick lived only in the working copy, so closing without a save leaves the stored task
    // unticked.
    EXPECT_EQ(s.zadania(id)[0].check, 0);
}

TEST_F(ListaZadan, KeysRunTheirCommandsAndTheGridRenamesInPlace) {
    const int id = s.wiersz(10, 7, 2024, 3);
    s.zadanie(id, "Pierwsze", 0, 1);
    s.zadanie(id, "Drugie", 0, 2);
    auto okno = otworz(id);
    EXPECT_TRUE(u::JestPrzycisk(okno.get(), QStringLiteral("[F2] Dodaj")));
    EXPECT_TRUE(u::JestPrzycisk(okno.get(), QStringLiteral("[F4] Wyczyść listę")));

    // F2 and "Anuluj": nothing added.
    gdyOtwarte<TDodajEdytujZadanie>([](TDodajEdytujZadanie& d) {
        u::KliknijW(PoleNazwy(&d));
        u::Pisz("porzucone");
        u::Kliknij(&d, QStringLiteral("Anuluj"));
    });
    klawisz(*okno, Qt::Key_F2);
    EXPECT_EQ(nazwy(*okno).size(), 2);
    EXPECT_FALSE(pytaOZamkniecie(*okno));
    okno = otworz(id);

    // F3 edits the focused task.
    NaWiersz(okno.get(), 1);
    gdyOtwarte<TDodajEdytujZadanie>([](TDodajEdytujZadanie& d) {
        EXPECT_TRUE(d.windowTitle().startsWith("Edytuj zadanie"));
        QLineEdit* pole = PoleNazwy(&d);
        ASSERT_NE(pole, nullptr);
        EXPECT_EQ(pole->text(), "Drugie");
        u::KliknijW(pole);
        // The click can put the cursor anywhere in the text; End makes sure the typing is appended
        // to "Drugie".
        u::Klawisz(Qt::Key_End);
        u::Pisz(" poprawione");
        u::Kliknij(&d, QStringLiteral("Zapisz"));
    });
    klawisz(*okno, Qt::Key_F3);
    EXPECT_EQ(nazwy(*okno), QStringList({"Pierwsze", "Drugie poprawione"}));
    EXPECT_EQ(Biezace(okno.get()), 1);

    // In place: a click on the name of the current line opens its editor, Enter commits it.
    QTableView* siatka = Siatka(okno.get());
    ASSERT_NE(siatka, nullptr);
    auto* edytor = qobject_cast<QLineEdit*>(u::OtworzEdytor(siatka, 0, TModelZadan::KolumnaNazwa));
    ASSERT_NE(edytor, nullptr) << "no editor has the focus";
    u::Zastap("Nowe");
    u::Klawisz(Qt::Key_Return);
    QApplication::processEvents();  // the delegate commits a Return through a queued call
    EXPECT_EQ(nazwy(*okno), QStringList({"Nowe", "Drugie poprawione"}));

    // F4 asks and clears.
    pytania.skrypt.odpowiedziTakNie = {true};
    klawisz(*okno, Qt::Key_F4);
    // The only record so far: the add and edit dialogs leave none, and the close check removes its
    // own.
    ASSERT_EQ(pytania.skrypt.wpisy.size(), 1);
    EXPECT_EQ(pytania.skrypt.wpisy[0].tekst, "Czy na pewno chcesz usunąć wszystkie zadania?");
    EXPECT_TRUE(nazwy(*okno).isEmpty());
    QAbstractButton* wyczysc = u::Przycisk(okno.get(), QStringLiteral("[F4] Wyczyść listę"));
    ASSERT_NE(wyczysc, nullptr);
    EXPECT_FALSE(wyczysc->isEnabled());

    // An empty list is saved like any other: the two stored tasks are deleted and the window
    // closes.
    klawisz(*okno, Qt::Key_F5);
    EXPECT_FALSE(okno->isVisible());
    EXPECT_TRUE(s.zadania(id).isEmpty());
}

}  // namespace
