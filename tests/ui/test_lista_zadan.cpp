// The task checklist window on a real database: what it shows of the document, the commands and
// their keys, the questions, and what it does after a save. The document's own data paths (the
// copy, the edits, the save and its rollback) are tested in tests/ledger/test_zadania.cpp.
#include "tests/ui/SrodowiskoEdycji.h"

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

namespace {

// Gives each test its own database environment with one company and one shareholder, and a
// recorder that answers the window's questions from a script. Tests compare two lists: the
// window's working copy and what is stored in the database.
class ListaZadan : public testing::Test {
protected:
    void SetUp() override {
        // The ids 10 and 7 are the ones every test passes to s.wiersz to make a month row.
        s.firma(10, "Alfa", "Alfa Budownictwo sp. z o.o.");
        s.udzialowiec(7, "Nowak", "Jan");
    }

    // Opens the window on the month row idDane; the last argument is the user whose name is
    // written as the author of a save. The caller owns the window, and leaving its scope destroys
    // it.
    std::unique_ptr<TListaZadan> otworz(int idDane) {
        auto okno = std::make_unique<TListaZadan>(s.baza(), idDane, QStringLiteral("Alfa - Nowak Jan"),
                                                  QStringLiteral("Anna Księgowa"));
        okno->show();
        okno->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(okno.get()));
        return okno;
    }
    // Names in the working copy, in the order shown. The overload below reads the same from stored
    // rows, so equal expectations on both prove that a save kept the order.
    static QStringList nazwy(TListaZadan& okno) {
        QStringList n;
        for (const TZadanie& z : okno.Zadania().Lista()) n << z.Nazwa;
        return n;
    }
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
        // Sent to the grid and not to the window. A table view has uses of its own for keys such
        // as Page Up, Page Down and F2, so this also proves that the window's commands win over
        // them.
        QTest::keyClick(okno.Siatka(), k);
    }

    Srodowisko s;
    // Collects questions and messages in skrypt.wpisy and takes yes/no answers from
    // odpowiedziTakNie in order, so a test has to set them before the action that asks.
    TPytaniaZastepcze pytania;
};

TEST_F(ListaZadan, EmptyMonthShowsThePreviousMonthsTasksUntickedAndStoresThemOnlyOnSave) {
    const int luty = s.wiersz(10, 7, 2024, 2);
    const int marzec = s.wiersz(10, 7, 2024, 3);
    // The last two arguments are the tick and the sort number. They are stored in the order 3, 1,
    // 2, so the expected Faktury, Wyciągi, Płace can come from the sort number and not from the
    // order of insertion.
    s.zadanie(luty, "Płace", 0, 3);
    s.zadanie(luty, "Faktury", 1, 1);
    s.zadanie(luty, "Wyciągi", 0, 2);

    {
        auto okno = otworz(marzec);
        EXPECT_EQ(okno->windowTitle(), PodpisOkna("Lista zadań"));
        EXPECT_EQ(okno->Naglowek()->text(), "Alfa - Nowak Jan");
        EXPECT_EQ(nazwy(*okno), QStringList({"Faktury", "Wyciągi", "Płace"}));
        const QModelIndex wykonane = okno->Siatka()->model()->index(0, TModelZadan::KolumnaWykonane);
        // Faktury, now in row 0, was stored with its tick set in February; unticked here shows
        // that the copy drops the ticks.
        EXPECT_EQ(wykonane.data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
        EXPECT_EQ(okno->Siatka()->model()->headerData(0, Qt::Horizontal).toString(), "Wykonane");
        EXPECT_EQ(okno->Siatka()->model()->headerData(1, Qt::Horizontal).toString(), "Nazwa");
        EXPECT_EQ(okno->Siatka()->model()->columnCount(), 2);
        // Copying does not count as a change, which is why Escape closes without a question.
        EXPECT_FALSE(okno->Zadania().Zmodyfikowana());
        EXPECT_EQ(okno->EtykietaDatyZmiany()->text(), "Data zmiany: ");
        EXPECT_EQ(okno->EtykietaZmienil()->text(), "Zmienił: ");
        EXPECT_TRUE(s.zadania(marzec).isEmpty());
        klawisz(*okno, Qt::Key_Escape);  // nothing changed: no question
        EXPECT_FALSE(okno->isVisible());
    }
    EXPECT_TRUE(pytania.skrypt.wpisy.isEmpty());
    EXPECT_TRUE(s.zadania(marzec).isEmpty());

    auto znowu = otworz(marzec);
    // F5 stores the copied list although it is not marked as modified, so the save must not be
    // skipped for an unmodified list.
    klawisz(*znowu, Qt::Key_F5);
    EXPECT_TRUE(znowu->Zapisano());
    EXPECT_FALSE(znowu->isVisible());
    // The window's user is the author of the save.
    const QList<Srodowisko::Zadanie> zapisane = s.zadania(marzec);
    EXPECT_EQ(nazwy(zapisane), QStringList({"Faktury", "Wyciągi", "Płace"}));
    for (const auto& z : zapisane) EXPECT_EQ(z.zmienil, "Anna Księgowa");

    // The month has a list of its own now, with the time and author of its save.
    auto wlasna = otworz(marzec);
    EXPECT_FALSE(wlasna->Zadania().Skopiowana());
    // Checks just the start of the year, since the rest depends on the clock.
    EXPECT_TRUE(wlasna->EtykietaDatyZmiany()->text().startsWith("Data zmiany: 20"));
    EXPECT_EQ(wlasna->EtykietaZmienil()->text(), "Zmienił: Anna Księgowa");
}

TEST_F(ListaZadan, EmptyListLeavesOnlyAddSaveAndCancelEnabled) {
    // Without a previous month row there is nothing to copy.
    auto pusta = otworz(s.wiersz(10, 7, 2025, 6));
    EXPECT_EQ(pusta->Zadania().Liczba(), 0);
    for (QAction* a : {pusta->acnWGore, pusta->acnWDol, pusta->acnEdytuj, pusta->acnUsun, pusta->acnWyczysc})
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    for (QAction* a : {pusta->acnDodaj, pusta->acnZapisz, pusta->acnAnuluj}) EXPECT_TRUE(a->isEnabled());
    // Buttons are checked apart from the actions, to show that they follow the enabled state.
    EXPECT_FALSE(pusta->PrzyciskDla(pusta->acnUsun)->isEnabled());
    EXPECT_TRUE(pusta->PrzyciskDla(pusta->acnDodaj)->isEnabled());
}

TEST_F(ListaZadan, DeleteAsksFirstAndFocusesTheTaskBelowOrAboveTheLast) {
    const int id = s.wiersz(10, 7, 2024, 3);
    // The sort number comes from the letter: A gives 1 and D gives 4.
    for (const char* n : {"A", "B", "C", "D"}) s.zadanie(id, n, 0, int(n[0] - 'A') + 1);
    auto okno = otworz(id);
    // One answer for each of the three deletions: the first is refused, the next two go through.
    pytania.skrypt.odpowiedziTakNie = {false, true, true};

    okno->UstawBiezace(1);
    klawisz(*okno, Qt::Key_Delete);
    // An assertion that stops the test, because the lines below read element 0.
    ASSERT_EQ(pytania.skrypt.wpisy.size(), 1);
    EXPECT_EQ(pytania.skrypt.wpisy[0].tytul, "Potwierdzenie");
    EXPECT_EQ(pytania.skrypt.wpisy[0].tekst, "Czy na pewno chcesz usunąć zaznaczone zadanie?");
    EXPECT_EQ(okno->Zadania().Liczba(), 4);
    EXPECT_FALSE(okno->Zadania().Zmodyfikowana());

    // B is removed from index 1 and C moves up into its place, so the focus stays on the same
    // index.
    klawisz(*okno, Qt::Key_Delete);
    EXPECT_EQ(nazwy(*okno), QStringList({"A", "C", "D"}));
    EXPECT_EQ(okno->Zadania().Lista()[okno->Biezace()].Nazwa, "C");

    // Index 2 of A, C, D is the last task. Nothing lies below it, so the focus has to go up to C.
    okno->UstawBiezace(2);
    okno->acnUsun->trigger();
    EXPECT_EQ(nazwy(*okno), QStringList({"A", "C"}));
    EXPECT_EQ(okno->Zadania().Lista()[okno->Biezace()].Nazwa, "C");

    okno->acnZapisz->trigger();
    EXPECT_EQ(nazwy(s.zadania(id)), QStringList({"A", "C"}));
}

TEST_F(ListaZadan, PageUpAndPageDownMoveTheFocusedTaskAndTheFocusGoesWithIt) {
    const int id = s.wiersz(10, 7, 2024, 3);
    s.zadanie(id, "A", 0, 1);
    s.zadanie(id, "B", 1, 2);
    s.zadanie(id, "C", 0, 3);
    auto okno = otworz(id);

    // A move past either end must do nothing at all: the order stays and the list is not marked as
    // changed.
    okno->UstawBiezace(0);
    klawisz(*okno, Qt::Key_PageUp);
    okno->UstawBiezace(2);
    klawisz(*okno, Qt::Key_PageDown);
    EXPECT_EQ(nazwy(*okno), QStringList({"A", "B", "C"}));
    EXPECT_FALSE(okno->Zadania().Zmodyfikowana());

    okno->UstawBiezace(1);
    klawisz(*okno, Qt::Key_PageUp);
    EXPECT_EQ(nazwy(*okno), QStringList({"B", "A", "C"}));
    EXPECT_EQ(okno->Biezace(), 0);
    EXPECT_TRUE(okno->Zadania().Zmodyfikowana());
    // Two presses without setting the focus again: B, A, C becomes A, B, C and then A, C, B. It
    // works because the focus travels with B; had it stayed on index 0, the second press would
    // have moved A.
    klawisz(*okno, Qt::Key_PageDown);
    klawisz(*okno, Qt::Key_PageDown);
    EXPECT_EQ(nazwy(*okno), QStringList({"A", "C", "B"}));
    EXPECT_EQ(okno->Biezace(), 2);

    klawisz(*okno, Qt::Key_F5);
    EXPECT_EQ(nazwy(s.zadania(id)), QStringList({"A", "C", "B"}));
}

TEST_F(ListaZadan, F2AsksForTheNameAndAnEmptyOneIsAddedAsItIs) {
    const int id = s.wiersz(10, 7, 2024, 3);
    auto okno = otworz(id);
    bool widziane = false;
    // Registered before the key is pressed, since the name dialog opens and closes within the key
    // press.
    gdyOtwarte<TDodajEdytujZadanie>([&](TDodajEdytujZadanie& d) {
        widziane = true;
        EXPECT_TRUE(d.windowTitle().startsWith("Dodaj zadanie"));
        EXPECT_EQ(d.findChild<QGroupBox*>()->title(), "Nazwa zadania");
        EXPECT_TRUE(d.PoleNazwy()->text().isEmpty());
        EXPECT_EQ(d.PoleNazwy()->maxLength(), 255);
        d.PrzyciskZapisz()->click();
    });
    klawisz(*okno, Qt::Key_F2);
    // The checks inside the callback run only if the dialog appeared; without this line a dialog
    // that never opened would go unnoticed there.
    ASSERT_TRUE(widziane);
    ASSERT_EQ(okno->Zadania().Liczba(), 1);
    // Sort numbers start at 1 while the list index starts at 0.
    EXPECT_EQ(okno->Zadania().Lista()[0].Sort, 1);
    EXPECT_EQ(okno->Biezace(), 0);
    EXPECT_TRUE(okno->Zadania().Lista()[0].Nazwa.isEmpty());
}

TEST_F(ListaZadan, FailedSaveSaysSoAndKeepsTheWindowOpenWithTheUsersList) {
    const int id = s.wiersz(10, 7, 2024, 3);
    s.zadanie(id, "X", 1, 1);
    s.zadanie(id, "Y", 0, 2);
    // Makes the server itself refuse the save: the trigger raises this exception for a task named
    // "awaria" and lets other names through. The exception text is what the message must show
    // later.
    s.baza().execute("create exception E_LISTA_TEST 'awaria testowa'");
    s.baza().execute("create trigger T_LISTA_TEST for P7341_ZLD_LISTA before insert as begin "
                     "if (new.NAZWA = 'awaria') then exception E_LISTA_TEST; end");
    // Firebird applies new metadata at commit, so the trigger has to be committed before the
    // window saves.
    s.baza().commitRetaining();

    auto okno = otworz(id);
    gdyOtwarte<TDodajEdytujZadanie>([](TDodajEdytujZadanie& d) {
        d.PoleNazwy()->setText("awaria");
        d.PrzyciskZapisz()->click();
    });
    okno->acnDodaj->trigger();
    okno->acnZapisz->trigger();
    EXPECT_FALSE(okno->Zapisano());
    ASSERT_EQ(pytania.skrypt.komunikaty().size(), 1);
    // The text of the message first, the server's explanation under it.
    const QString komunikat = pytania.skrypt.komunikaty()[0];
    EXPECT_EQ(komunikat.section('\n', 0, 0), "Nie udało się zapisać listy zadań");
    EXPECT_TRUE(komunikat.section('\n', 1).contains("awaria testowa"));
    // The window stays open with the list as the user made it, still marked as changed.
    EXPECT_TRUE(okno->isVisible());
    // The failed task is still there, so the user can correct its name and save again without
    // typing the rest.
    EXPECT_EQ(nazwy(*okno), QStringList({"X", "Y", "awaria"}));
    EXPECT_TRUE(okno->Zadania().Zmodyfikowana());
}

TEST_F(ListaZadan, ClosingAChangedListAsksAndNoKeepsTheWindowOpen) {
    const int id = s.wiersz(10, 7, 2024, 3);
    s.zadanie(id, "A", 0, 1);
    auto okno = otworz(id);
    QAbstractItemModel* model = okno->Siatka()->model();

    // Ticking in the grid goes into the working copy at once.
    QTableView* siatka = okno->Siatka();
    const QModelIndex wykonane = model->index(0, TModelZadan::KolumnaWykonane);
    // A table view takes mouse input through its viewport, and visualRect is in viewport
    // coordinates. The centre of the cell is enough to toggle the tick.
    QTest::mouseClick(siatka->viewport(), Qt::LeftButton, {}, siatka->visualRect(wykonane).center());
    EXPECT_EQ(okno->Zadania().Lista()[0].Check, 1);
    EXPECT_EQ(wykonane.data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_TRUE(okno->Zadania().Zmodyfikowana());

    // No for Escape, then yes for the close box.
    pytania.skrypt.odpowiedziTakNie = {false, true};
    QTest::keyClick(okno.get(), Qt::Key_Escape);
    ASSERT_EQ(pytania.skrypt.wpisy.size(), 1);
    EXPECT_EQ(pytania.skrypt.wpisy[0].tytul, "Potwierdzenie");
    EXPECT_EQ(pytania.skrypt.wpisy[0].tekst, "Czy chcesz zamknąć listę bez zapisu?");
    EXPECT_TRUE(okno->isVisible());
    okno->close();  // the close box asks the same
    EXPECT_EQ(pytania.skrypt.wpisy.size(), 2);
    EXPECT_FALSE(okno->isVisible());
    // Closing without a save leaves the stored tick at 0, although the working copy had it at 1.
    EXPECT_EQ(s.zadania(id)[0].check, 0);
}

TEST_F(ListaZadan, KeysRunTheirCommandsAndTheGridRenamesInPlace) {
    const int id = s.wiersz(10, 7, 2024, 3);
    s.zadanie(id, "Pierwsze", 0, 1);
    s.zadanie(id, "Drugie", 0, 2);
    auto okno = otworz(id);
    EXPECT_EQ(okno->acnDodaj->text(), "[F2] Dodaj");
    EXPECT_EQ(okno->PrzyciskDla(okno->acnWyczysc)->text(), "[F4] Wyczyść listę");

    // F2 and "Anuluj": nothing added.
    gdyOtwarte<TDodajEdytujZadanie>([](TDodajEdytujZadanie& d) {
        // Text is typed before cancelling, to show that it is dropped and the list stays
        // unmodified.
        d.PoleNazwy()->setText("porzucone");
        d.PrzyciskAnuluj()->click();
    });
    klawisz(*okno, Qt::Key_F2);
    EXPECT_EQ(okno->Zadania().Liczba(), 2);
    EXPECT_FALSE(okno->Zadania().Zmodyfikowana());

    // F3 edits the focused task.
    okno->UstawBiezace(1);
    gdyOtwarte<TDodajEdytujZadanie>([](TDodajEdytujZadanie& d) {
        EXPECT_TRUE(d.windowTitle().startsWith("Edytuj zadanie"));
        EXPECT_EQ(d.PoleNazwy()->text(), "Drugie");
        d.PoleNazwy()->setText("Drugie poprawione");
        d.PrzyciskZapisz()->click();
    });
    klawisz(*okno, Qt::Key_F3);
    EXPECT_EQ(nazwy(*okno), QStringList({"Pierwsze", "Drugie poprawione"}));
    EXPECT_EQ(okno->Biezace(), 1);

    // In place: the name's editor, committed by Enter.
    QTableView* siatka = okno->Siatka();
    const QModelIndex nazwa = siatka->model()->index(0, TModelZadan::KolumnaNazwa);
    siatka->setCurrentIndex(nazwa);
    siatka->edit(nazwa);
    // The view creates its editor as a child of the viewport, so it can be found there once
    // editing has begun.
    auto* edytor = siatka->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(edytor, nullptr);
    // With the old name selected, the typed text replaces "Pierwsze" instead of being added to it.
    edytor->selectAll();
    QTest::keyClicks(edytor, "Nowe");
    QTest::keyClick(edytor, Qt::Key_Return);
    QApplication::processEvents();  // the delegate commits a Return through a queued call
    EXPECT_EQ(nazwy(*okno), QStringList({"Nowe", "Drugie poprawione"}));

    // F4 asks and clears.
    pytania.skrypt.odpowiedziTakNie = {true};
    klawisz(*okno, Qt::Key_F4);
    ASSERT_EQ(pytania.skrypt.wpisy.size(), 1);
    EXPECT_EQ(pytania.skrypt.wpisy[0].tekst, "Czy na pewno chcesz usunąć wszystkie zadania?");
    EXPECT_EQ(okno->Zadania().Liczba(), 0);
    EXPECT_FALSE(okno->acnWyczysc->isEnabled());

    klawisz(*okno, Qt::Key_F5);
    EXPECT_FALSE(okno->isVisible());
    // Saving an emptied list removes the two stored tasks; an empty list is a valid one to save.
    EXPECT_TRUE(s.zadania(id).isEmpty());
}

}  // namespace
