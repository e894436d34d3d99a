// The task checklist document on a real database, without its window: the copy of the previous
// month, the edits of the working copy, and the save that replaces the stored list or, when it
// fails, leaves it alone.
#include "tests/ledger/SrodowiskoLedgera.h"
#include "ledger/UZadania.h"

#include <gtest/gtest.h>

using namespace ledgertest;
using tavik::TZadania;
using tavik::TZadanie;

namespace {

// The save tests expect this name in ZMIENIL, while zadanie() writes "Ktoś Inny", so a row written
// by a save can be told from one that was there before.
const QString Autor = QStringLiteral("Anna Księgowa");

// A stored task as the tests compare it.
struct Zadanie {
    int id;
    QString nazwa;
    int check;
    int sort;
    QString zmienil;
    // Compares all five fields, the id included, so two equal lists mean the very same rows and
    // not just rows with the same text. DATA_ZMIANY is not among the fields, so a change of time
    // alone goes unseen.
    bool operator==(const Zadanie&) const = default;
};

// The tests put rows into the database with wiersz() and zadanie(), open them as a document with
// wczytane(), and check the result with zapisane(), which reads the table by plain SQL. The
// expectations about stored rows therefore do not depend on the loading code of TZadania.
class Zadania : public testing::Test {
protected:
    // Returns the id of the ledger row, which the other helpers take as idDane. The tests pass
    // shareholder 0 for a row that belongs to the company itself.
    int wiersz(int idFirmy, int idUdzialowca, int rok, int miesiac) {
        return s.wstawWierszDanych(idFirmy, idUdzialowca, rok, miesiac);
    }
    // A task of a ledger row as another user left it; returns its id.
    int zadanie(int idDane, const QString& nazwa, int check, int sort) {
        const int id = int(s.glowna().generatorValue(QStringLiteral("P7341_ZLD_LISTA_GEN")));
        // CHECK is an SQL keyword, so the column has to be quoted, and a quoted name must be
        // spelled in its exact case.
        fb::exec(s.glowna(),
                 QStringLiteral("insert into P7341_ZLD_LISTA (ID, ID_DANE, NAZWA, \"CHECK\", ZMIENIL, DATA_ZMIANY, "
                                "\"SORT\") values (:ID, :ID_DANE, :NAZWA, :C, :ZMIENIL, :DATA_ZMIANY, :S)"),
                 {{"ID", id}, {"ID_DANE", idDane}, {"NAZWA", nazwa}, {"C", check}, {"ZMIENIL", "Ktoś Inny"},
                  {"DATA_ZMIANY", QDateTime(QDate(2024, 3, 1), QTime(10, 0))}, {"S", sort}});
        // Committed at once, so that the rollback of a failed save cannot take the test's own rows
        // away with it.
        s.glowna().commitRetaining();
        return id;
    }
    // The stored tasks of a row in SORT order.
    QList<Zadanie> zapisane(int idDane) {
        QList<Zadanie> wynik;
        fb::Query q(s.glowna(), QStringLiteral("select ID, NAZWA, \"CHECK\", \"SORT\", ZMIENIL from P7341_ZLD_LISTA "
                                               "where ID_DANE = :ID order by \"SORT\""));
        // The loop hands out the query itself, standing on the next row each time, so the values
        // are copied into a Zadanie before it moves on. The field numbers follow the order of the
        // select list.
        for (const fb::Query& w : q.run({{"ID", idDane}}))
            wynik.append({int(w.field(0).toInt()), w.field(1).toString(), int(w.field(2).toInt()),
                          int(w.field(3).toInt()), w.field(4).toString()});
        return wynik;
    }
    // Goes through Wczytaj(), so a month without a list of its own comes back filled with the
    // previous month's tasks, not empty.
    TZadania wczytane(int idDane, const QString& autor = Autor) {
        TZadania z(s.glowna(), idDane, autor);
        z.Wczytaj();
        return z;
    }
    // Keeps the order of the list, so comparing the names checks the order as well as the content.
    static QStringList nazwy(const TZadania& z) {
        QStringList n;
        for (const TZadanie& t : z.Lista()) n << t.Nazwa;
        return n;
    }
    static QStringList nazwy(const QList<Zadanie>& lista) {
        QStringList n;
        for (const auto& z : lista) n << z.nazwa;
        return n;
    }
    // Sort has to run 1, 2, 3 with no gap: when B and D are deleted from A B C D, C must hold 2
    // and not its old 3.
    static void sortOdJedynki(const TZadania& z) {
        for (int i = 0; i < z.Liczba(); ++i) EXPECT_EQ(z.Lista()[i].Sort, i + 1) << z.Lista()[i].Nazwa.toStdString();
    }

    Srodowisko s;
};

TEST_F(Zadania, EmptyMonthOffersThePreviousMonthsTasksUntickedWithNewIdsAndStoresThemOnlyOnSave) {
    const int luty = wiersz(10, 7, 2024, 2);
    const int marzec = wiersz(10, 7, 2024, 3);
    const int lutyFirmy = wiersz(10, 0, 2024, 2);
    // Inserted out of order: the ids rise as Płace, Faktury, Wyciągi, while SORT gives Faktury,
    // Wyciągi, Płace. A copy ordered by id would fail the check of names below. Faktury is ticked,
    // so the copy also has to clear a tick.
    const int p3 = zadanie(luty, "Płace", 0, 3);
    const int p1 = zadanie(luty, "Faktury", 1, 1);
    const int p2 = zadanie(luty, "Wyciągi", 0, 2);
    // Same company and month but shareholder 0, so this task must not turn up in the copy made for
    // shareholder 7.
    zadanie(lutyFirmy, "Cudze zadanie", 0, 1);
    const QList<Zadanie> przedtem = zapisane(luty);

    // Outlives the first document, which is dropped without a save; the second load must then draw
    // new ids and not give these out again.
    QList<int> pierwszeId;
    {
        const TZadania z = wczytane(marzec);
        EXPECT_EQ(nazwy(z), QStringList({"Faktury", "Wyciągi", "Płace"}));
        for (const TZadanie& t : z.Lista()) {
            EXPECT_EQ(t.Check, 0) << t.Nazwa.toStdString();
            EXPECT_FALSE(QList<int>({p1, p2, p3}).contains(t.Id));
            pierwszeId << t.Id;
        }
        // Being a copy is kept apart from being modified: a list just copied counts as unmodified,
        // and it has no time or author because nobody has saved it yet.
        EXPECT_TRUE(z.Skopiowana());
        EXPECT_FALSE(z.Zmodyfikowana());
        EXPECT_FALSE(z.DataZmiany().isValid());
        EXPECT_TRUE(z.Zmienil().isEmpty());
        EXPECT_TRUE(zapisane(marzec).isEmpty());
    }

    TZadania znowu = wczytane(marzec);
    for (const TZadanie& t : znowu.Lista()) EXPECT_FALSE(pierwszeId.contains(t.Id));
    // Nothing was edited since the load, yet the copy must be written, so Zapisz() may not return
    // early just because Zmodyfikowana() is false.
    ASSERT_TRUE(znowu.Zapisz()) << znowu.BladZapisu().toStdString();
    EXPECT_FALSE(znowu.Zmodyfikowana());
    const QList<Zadanie> zapis = zapisane(marzec);
    // ASSERT and not EXPECT, because the loop below indexes three elements.
    ASSERT_EQ(zapis.size(), 3);
    for (int i = 0; i < 3; ++i) {
        // The ids given out at load are the ones stored; the save does not number the tasks again.
        EXPECT_EQ(zapis[i].id, znowu.Lista()[i].Id);
        EXPECT_EQ(zapis[i].check, 0);
        EXPECT_EQ(zapis[i].sort, i + 1);
        EXPECT_EQ(zapis[i].zmienil, Autor);
    }
    EXPECT_EQ(zapisane(luty), przedtem);

    // The month has a list of its own now, with the time and author of its save.
    const TZadania wlasna = wczytane(marzec);
    EXPECT_FALSE(wlasna.Skopiowana());
    EXPECT_EQ(nazwy(wlasna), QStringList({"Faktury", "Wyciągi", "Płace"}));
    // Compares the time kept by the document that saved with the time read back, so that document
    // must not hold a finer time than the column can store.
    EXPECT_EQ(wlasna.DataZmiany(), znowu.DataZmiany());
    EXPECT_TRUE(wlasna.DataZmiany().isValid());
    EXPECT_EQ(wlasna.Zmienil(), Autor);
}

TEST_F(Zadania, JanuaryCopiesDecemberOfTheYearBeforeOfTheSameCompanyAndShareholder) {
    const int styczen = wiersz(10, 7, 2025, 1);
    const int grudzien = wiersz(10, 7, 2024, 12);
    // The month before January 2025 is December 2024. The three tasks after this pair each miss it
    // by one thing: the month (November), the year (December 2025) or the shareholder (0).
    zadanie(grudzien, "Grudzień B", 0, 2);
    zadanie(grudzien, "Grudzień A", 1, 1);
    zadanie(wiersz(10, 7, 2024, 11), "Listopad", 0, 1);
    zadanie(wiersz(10, 7, 2025, 12), "Grudzień tego roku", 0, 1);
    zadanie(wiersz(10, 0, 2024, 12), "Bez udziałowca", 0, 1);

    const TZadania z = wczytane(styczen);
    EXPECT_EQ(nazwy(z), QStringList({"Grudzień A", "Grudzień B"}));
    EXPECT_TRUE(z.Skopiowana());

    // Without a previous month row there is nothing to copy.
    const TZadania pusta = wczytane(wiersz(10, 7, 2025, 6));
    // The row is for June 2025 and no test row exists for May, so the list is empty and does not
    // count as a copy.
    EXPECT_EQ(pusta.Liczba(), 0);
    EXPECT_FALSE(pusta.Skopiowana());
}

TEST_F(Zadania, DeleteHandsTheFocusBelowOrAboveTheLastAndNumbersSortAgain) {
    const int id = wiersz(10, 7, 2024, 3);
    // SORT comes from the letter: 'A' gives 1 and 'D' gives 4.
    for (const char* n : {"A", "B", "C", "D"}) zadanie(id, n, 0, int(n[0] - 'A') + 1);
    TZadania z = wczytane(id);

    EXPECT_EQ(z.Usun(4), -1);  // no such task: nothing changes
    EXPECT_FALSE(z.Zmodyfikowana());
    // Usun() returns the index to focus next. Deleting B at 1 returns 1, where C now stands;
    // deleting D, the last, at 2 returns 1, the new last index. With nothing left it returns -1,
    // the same value as for an index out of range.
    EXPECT_EQ(z.Usun(1), 1);
    EXPECT_EQ(nazwy(z), QStringList({"A", "C", "D"}));
    EXPECT_TRUE(z.Zmodyfikowana());
    EXPECT_EQ(z.Usun(2), 1);
    EXPECT_EQ(nazwy(z), QStringList({"A", "C"}));
    sortOdJedynki(z);

    ASSERT_TRUE(z.Zapisz());
    const QList<Zadanie> zapis = zapisane(id);
    EXPECT_EQ(nazwy(zapis), QStringList({"A", "C"}));
    EXPECT_EQ(zapis[1].sort, 2);

    // The document can still be edited after a save, and its indexes go on from the same list.
    EXPECT_EQ(z.Usun(1), 0);
    EXPECT_EQ(z.Usun(0), -1);
    EXPECT_EQ(z.Liczba(), 0);
}

TEST_F(Zadania, MovesExchangeWithTheNeighbourAndChangeNothingAtTheEnds) {
    const int id = wiersz(10, 7, 2024, 3);
    zadanie(id, "A", 0, 1);
    zadanie(id, "B", 1, 2);
    zadanie(id, "C", 0, 3);
    TZadania z = wczytane(id);

    // A move returns the index where the task ends up. The first task cannot go up nor the last
    // one down, so the index comes back unchanged and the list stays unmodified.
    EXPECT_EQ(z.PrzesunWGore(0), 0);
    EXPECT_EQ(z.PrzesunWDol(2), 2);
    EXPECT_EQ(nazwy(z), QStringList({"A", "B", "C"}));
    EXPECT_FALSE(z.Zmodyfikowana());

    EXPECT_EQ(z.PrzesunWGore(1), 0);
    EXPECT_EQ(nazwy(z), QStringList({"B", "A", "C"}));
    EXPECT_TRUE(z.Zmodyfikowana());
    sortOdJedynki(z);
    // B goes down twice, following the returned index: B A C becomes A B C, then A C B.
    EXPECT_EQ(z.PrzesunWDol(0), 1);
    EXPECT_EQ(z.PrzesunWDol(1), 2);
    EXPECT_EQ(nazwy(z), QStringList({"A", "C", "B"}));
    sortOdJedynki(z);

    ASSERT_TRUE(z.Zapisz());
    const QList<Zadanie> zapis = zapisane(id);
    EXPECT_EQ(nazwy(zapis), QStringList({"A", "C", "B"}));
    // B was the only ticked task, so the tick has to travel with it to the last place.
    EXPECT_EQ(zapis[2].check, 1);
}

TEST_F(Zadania, AddedTaskTakesTheNextPlaceAndAnEmptyNameIsStoredEmpty) {
    const int id = wiersz(10, 7, 2024, 3);
    TZadania z = wczytane(id);
    // No row exists for February, so the list starts empty and the first added task gets index 0.
    ASSERT_EQ(z.Dodaj(QString()), 0);
    EXPECT_EQ(z.Dodaj(QStringLiteral("Drugie")), 1);
    ASSERT_EQ(z.Liczba(), 2);
    sortOdJedynki(z);
    EXPECT_NE(z.Lista()[0].Id, z.Lista()[1].Id);
    EXPECT_EQ(z.Lista()[1].Zmienil, Autor);
    EXPECT_TRUE(z.Zmodyfikowana());
    ASSERT_TRUE(z.Zapisz());

    // Asked in SQL because NAZWA = '' does not match NULL, whereas reading the field as a string
    // could hide the difference.
    EXPECT_EQ(fb::scalar(s.glowna(), "select count(*) from P7341_ZLD_LISTA where ID_DANE = :ID and NAZWA = ''",
                         {{"ID", id}})
                  .toInt(),
              1);
    EXPECT_EQ(nazwy(zapisane(id)), QStringList({"", "Drugie"}));
}

TEST_F(Zadania, AuthorsNameIsWrittenAsItsColumnCanHoldIt) {
    const int id = wiersz(10, 7, 2024, 3);
    // A line break, a character Windows-1250 lacks, and more than the 50 characters of ZMIENIL.
    TZadania z = wczytane(id, QStringLiteral("Anna\nЖ ") + QString(60, QLatin1Char('x')));
    z.Dodaj(QStringLiteral("Faktury"));
    ASSERT_TRUE(z.Zapisz()) << z.BladZapisu().toStdString();
    // The first part, "Anna ? ", has 7 characters: the line break became a blank and the Cyrillic
    // letter a question mark. That leaves room for 43 of the 60 x's, 50 in all.
    EXPECT_EQ(zapisane(id)[0].zmienil, QStringLiteral("Anna ? ") + QString(43, QLatin1Char('x')));
}

TEST_F(Zadania, FailedSaveLeavesTheStoredListAsItWasAndKeepsTheWorkingCopy) {
    const int id = wiersz(10, 7, 2024, 3);
    zadanie(id, "X", 1, 1);
    zadanie(id, "Y", 0, 2);
    const QList<Zadanie> przedtem = zapisane(id);
    // The exception has to exist before the trigger that raises it.
    s.glowna().execute("create exception E_LISTA_TEST 'awaria testowa'");
    s.glowna().execute("create trigger T_LISTA_TEST for P7341_ZLD_LISTA before insert as begin "
                       "if (new.NAZWA = 'awaria') then exception E_LISTA_TEST; end");
    // Firebird puts new metadata into effect at commit, so the trigger must be committed before
    // the save that it is to break.
    s.glowna().commitRetaining();

    // The old list is deleted and two tasks are written again before the third one fails.
    TZadania z = wczytane(id);
    z.Dodaj(QStringLiteral("awaria"));
    EXPECT_FALSE(z.Zapisz());
    EXPECT_TRUE(z.BladZapisu().contains("awaria testowa")) << z.BladZapisu().toStdString();
    // The comparison covers ids, ticks and authors, so the old rows must be back as they were, not
    // written again under Autor.
    EXPECT_EQ(zapisane(id), przedtem);
    EXPECT_EQ(nazwy(z), QStringList({"X", "Y", "awaria"}));
    // Still modified, so the document does not pass for saved and the same copy can be tried
    // again.
    EXPECT_TRUE(z.Zmodyfikowana());

    // The connection goes on working after the rollback: once the cause is gone, the same
    // working copy is saved.
    s.glowna().execute("drop trigger T_LISTA_TEST");
    s.glowna().commitRetaining();
    ASSERT_TRUE(z.Zapisz()) << z.BladZapisu().toStdString();
    // A successful save also clears the error text left by the failed one.
    EXPECT_TRUE(z.BladZapisu().isEmpty());
    EXPECT_EQ(nazwy(zapisane(id)), QStringList({"X", "Y", "awaria"}));
}

}  // namespace
