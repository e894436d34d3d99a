// The refresh with no application object at all, as a batch or a worker thread runs it: what it
// reports (messages, progress, the steps of its waits) reaches the reporting handed to it, and
// nothing goes to the prompts service or needs an event loop. A stop asked by that reporting
// ends the run between two rows, as the window's stop button does.
#include "tests/ledger/SrodowiskoLedgera.h"
#include "ledger/UInfoFirmy.h"
#include "hostapi/Q7Blokady.h"
#include "db/uBlokada.h"
#include "platform/pytania/Zglaszanie.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace {

using ledgertest::InnyUzytkownik;
using ledgertest::Srodowisko;
using tavik::TInfoFirmy;
using tavik::TZglaszanieZapis;

constexpr int Rok = 2024, Mies = 5;

class ZglaszanieBezOkien : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(QCoreApplication::instance(), nullptr);
        s.dodajRok(1, Rok);
        info.Rok = Rok;
        info.Miesiac = Mies;
        info.PomijajStatystyki = true;
        info.CzasOczekiwaniaNaUtworzenie = 0;
    }
    QStringList postep() const {
        QStringList w;
        for (const auto& e : zapis.wpisy)
            if (e.rodzaj == QLatin1String("postep")) w << QStringLiteral("%1/%2").arg(e.pozycja).arg(e.maksimum);
        return w;
    }

    Srodowisko s;
    TZglaszanieZapis zapis;
    tavik::TRaport raport{nullptr, &zapis};
    TInfoFirmy info{s.polaczenie, raport, *s.parametry};
};

TEST_F(ZglaszanieBezOkien, ARowEditedByAnotherUserIsReportedToTheHandedReporting) {
    s.dodajFirme(1, 1, QStringLiteral("Jedynka"), false);
    s.dodajFirme(2, 2, QStringLiteral("Dwójka"), false);
    s.rosterZOpiekunem(1, 0, Rok);
    s.rosterZOpiekunem(2, 0, Rok);
    s.wstawWierszDanych(2, 0, Rok, Mies, {{"VAT_7W", 5}});
    InnyUzytkownik inny(s);
    tavik::TBlokada edycja(inny.p);
    ASSERT_TRUE(edycja.Zablokuj(tavik::TBlokada::KluczDanych(2, 0, Rok, Mies)));

    info.AktualizujWszystkie();
    EXPECT_EQ(zapis.komunikaty(),
              QStringList{QStringLiteral("Firma: Dwójka\r\nnie została zaktualizowana, ponieważ jest aktualnie "
                                         "edytowana \r\nprzez innego użytkownika.")});
    ASSERT_FALSE(zapis.wpisy.isEmpty());
    for (const auto& e : zapis.wpisy) {
        if (e.rodzaj == QLatin1String("komunikat")) {
            EXPECT_EQ(e.ikona, tavik::TPytania::Ikona::Ostrzezenie);
        }
    }
    // Nothing went past it to the prompts service.
    EXPECT_TRUE(s.komunikaty().isEmpty()) << s.komunikaty().join('|').toStdString();
    // Progress from the start to the end, and a breath after every row.
    EXPECT_EQ(postep(), (QStringList{"0/2", "1/2", "2/2", "2/2"}));
    EXPECT_EQ(zapis.oddechy, 2);
    EXPECT_EQ(info.Podsumowanie().Utworzone, 1);
    EXPECT_EQ(info.Podsumowanie().Zablokowane, 1);
    EXPECT_EQ(s.kolumna(2, 0, Rok, Mies, QStringLiteral("VAT_7W")).toInt(), 5);
    EXPECT_EQ(q7::LiczbaBlokad(&s.polaczenie.BazaGlowna), 0);
}

TEST_F(ZglaszanieBezOkien, AStopSaidByTheReportingEndsTheRunBetweenTwoRows) {
    for (int id : {1, 2, 3}) {
        s.dodajFirme(id, id, QStringLiteral("F%1").arg(id), false);
        s.rosterZOpiekunem(id, 0, Rok);
    }
    zapis.przerwijPo = 1;
    EXPECT_THROW(info.AktualizujWszystkie(), tavik::TPrzerwanie);
    EXPECT_EQ(zapis.oddechy, 1);
    EXPECT_EQ(s.liczbaWierszy(1, 0, Rok, Mies), 1);
    EXPECT_EQ(s.liczbaWierszy(2, 0, Rok, Mies), 0);
    EXPECT_EQ(s.liczbaWierszy(3, 0, Rok, Mies), 0);
    EXPECT_EQ(q7::LiczbaBlokad(&s.polaczenie.BazaGlowna), 0);
}

// A wait for another refresh that is creating the same row breathes through the reporting, and
// a stop said there gives the wait up at once: the row is left to the other refresh, with no
// message, and the run ends.
TEST_F(ZglaszanieBezOkien, AWaitForAnotherRefreshBreathesAndAStopEndsIt) {
    s.dodajFirme(10, 10, QStringLiteral("ACME"), false);
    s.rosterZOpiekunem(10, 0, Rok);
    InnyUzytkownik inny(s);
    tavik::TBlokada tworzenie(inny.p);
    ASSERT_TRUE(tworzenie.Zablokuj(TInfoFirmy::KluczTworzenia(10, 0, Rok, Mies)));
    info.CzasOczekiwaniaNaUtworzenie = 60000;
    zapis.przerwijPo = 3;
    QElapsedTimer czas;
    czas.start();
    EXPECT_THROW(info.AktualizujWszystkie(), tavik::TPrzerwanie);
    EXPECT_LT(czas.elapsed(), 30000);
    // Three in the wait (the third says stop), one of the step that ends the run.
    EXPECT_EQ(zapis.oddechy, 4);
    EXPECT_EQ(s.liczbaWierszy(10, 0, Rok, Mies), 0);
    EXPECT_TRUE(zapis.komunikaty().isEmpty()) << zapis.komunikaty().join('|').toStdString();
    EXPECT_TRUE(s.komunikaty().isEmpty());
    EXPECT_EQ(info.Podsumowanie().Zablokowane, 0);
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
