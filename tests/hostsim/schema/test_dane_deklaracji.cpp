// The form-data stream of declarations: the writer against the documented layout, and a
// round trip through the reader.
#include "hostsim/schema/DaneDeklaracji.h"

#include <gtest/gtest.h>

namespace {

using namespace dane_deklaracji;

fb::Decimal kwota(const char* t) { return fb::Decimal::fromString(QString::fromLatin1(t)); }
// What the stream gives back: four decimals.
Wartosc k4(const char* t) { return kwota(t).rescaled(kSkalaKwot); }

// The example of DANE_DEKLARACJI.md, byte for byte.
TEST(DaneDeklaracji, ZapisZgodnyZPrzyklademZDokumentacji) {
    DaneDeklaracjiWriter w;
    w.dodajPole("P54", Typ::Kwota).dodajPole("P56", Typ::Kwota).dodajPole("P1", Typ::Tekst, 10);
    w.dodajRekord().ustaw("P54", kwota("1234.56")).ustaw("P1", QStringLiteral("5250001009"));
    const QByteArray oczekiwane = QByteArray::fromHex(
        "54564444010003000350353401080003"
        "50353601080002503103" "0a0001000000"
        "0200" "61bc0000000000" "0a0035323530303031303039");
    EXPECT_EQ(w.zapisz().toHex(' '), oczekiwane.toHex(' '));
}

TEST(DaneDeklaracji, OdczytOddajeWszystkieTypyIPustePola) {
    DaneDeklaracjiWriter w;
    // Ten fields: the null map takes two bytes, nulls sit on both sides of the byte border.
    w.dodajPole("P10", Typ::Kwota)
        .dodajPole("P11", Typ::Kwota)
        .dodajPole("NIP", Typ::Tekst, 10)
        .dodajPole("ROK", Typ::Liczba)
        .dodajPole("DATA", Typ::Data)
        .dodajPole("KOREKTA", Typ::Logiczne)
        .dodajPole("P51", Typ::Kwota)
        .dodajPole("P54", Typ::Kwota)
        .dodajPole("P56", Typ::Kwota)
        .dodajPole("OPIS", Typ::Tekst, 200);
    w.dodajRekord()
        .ustaw("P11", kwota("-0.01"))
        .ustaw("NIP", QStringLiteral(""))
        .ustaw("ROK", int32_t(-2025))
        .ustaw("DATA", QDate(2024, 2, 29))
        .ustaw("KOREKTA", true)
        .ustaw("P51", kwota("123456789012.3456"))
        .ustaw("OPIS", QStringLiteral("Zażółć gęślą jaźń"));
    w.dodajRekord().ustaw("P10", kwota("1.23456")).ustaw("P56", kwota("0")).ustaw("KOREKTA", false);

    const auto d = czytaj(w.zapisz());
    ASSERT_TRUE(d.has_value());
    ASSERT_EQ(d->pola.size(), 10);
    EXPECT_EQ(d->pola[2], (DefinicjaPola{"NIP", Typ::Tekst, 10}));
    EXPECT_EQ(d->pola[6], (DefinicjaPola{"P51", Typ::Kwota, 8}));
    ASSERT_EQ(d->rekordy.size(), 2);

    EXPECT_EQ(d->wartosc(0, "P10"), Wartosc{});
    EXPECT_EQ(d->wartosc(0, "P11"), k4("-0.0100"));
    EXPECT_EQ(d->wartosc(0, "NIP"), Wartosc{QString()});  // empty text is not null
    EXPECT_EQ(d->wartosc(0, "ROK"), Wartosc{int32_t(-2025)});
    EXPECT_EQ(d->wartosc(0, "DATA"), Wartosc{QDate(2024, 2, 29)});
    EXPECT_EQ(d->wartosc(0, "KOREKTA"), Wartosc{true});
    EXPECT_EQ(d->wartosc(0, "p51"), k4("123456789012.3456"));  // names ignore case
    EXPECT_EQ(d->wartosc(0, "P54"), Wartosc{});
    EXPECT_EQ(d->wartosc(0, "P56"), Wartosc{});
    EXPECT_EQ(d->wartosc(0, "OPIS"), Wartosc{QStringLiteral("Zażółć gęślą jaźń")});

    EXPECT_EQ(d->wartosc(1, "P10"), k4("1.2346"));  // four decimals kept
    EXPECT_EQ(d->wartosc(1, "P56"), k4("0"));       // zero is not empty
    EXPECT_EQ(d->wartosc(1, "KOREKTA"), Wartosc{false});
    EXPECT_EQ(d->wartosc(1, "OPIS"), Wartosc{});
    EXPECT_EQ(d->wartosc(1, "P62"), Wartosc{});  // a box the form does not have
}

TEST(DaneDeklaracji, FormularzKwotZostawiaPustePolaPuste) {
    const auto d = czytaj(DaneDeklaracjiWriter::formularz(
        {{"P51", kwota("100.5")}, {"P54", std::nullopt}, {"P62", kwota("7")}}));
    ASSERT_TRUE(d.has_value());
    ASSERT_EQ(d->rekordy.size(), 1);
    EXPECT_EQ(d->wartosc(0, "P51"), k4("100.50"));
    EXPECT_EQ(d->wartosc(0, "P54"), Wartosc{});
    EXPECT_EQ(d->wartosc(0, "P62"), k4("7"));
    // No fields and no records is a valid, empty table.
    const auto pusty = czytaj(DaneDeklaracjiWriter().zapisz());
    ASSERT_TRUE(pusty.has_value());
    EXPECT_TRUE(pusty->pola.isEmpty());
    EXPECT_TRUE(pusty->rekordy.isEmpty());
}

TEST(DaneDeklaracji, ZapisOdrzucaBledneUzycie) {
    DaneDeklaracjiWriter w;
    w.dodajPole("P54", Typ::Kwota).dodajPole("ROK", Typ::Liczba);
    EXPECT_THROW(w.dodajPole("p54", Typ::Kwota), std::invalid_argument);
    EXPECT_THROW(w.dodajPole("", Typ::Kwota), std::invalid_argument);
    EXPECT_THROW(w.dodajPole(QString(256, QLatin1Char('P')), Typ::Kwota), std::invalid_argument);
    EXPECT_THROW(w.ustaw("P54", kwota("1")), std::invalid_argument);  // no record yet
    w.dodajRekord();
    EXPECT_THROW(w.dodajPole("P56", Typ::Kwota), std::invalid_argument);  // after a record
    EXPECT_THROW(w.ustaw("P99", kwota("1")), std::invalid_argument);
    EXPECT_THROW(w.ustaw("P54", int32_t(1)), std::invalid_argument);
    EXPECT_THROW(w.ustaw("ROK", QStringLiteral("2025")), std::invalid_argument);
    EXPECT_THROW(w.ustaw("ROK", kwota("2025")), std::invalid_argument);
}

TEST(DaneDeklaracji, OdczytOdrzucaUszkodzonyStrumien) {
    DaneDeklaracjiWriter w;
    w.dodajPole("P54", Typ::Kwota).dodajPole("OPIS", Typ::Tekst, 20).dodajPole("K", Typ::Logiczne);
    w.dodajRekord().ustaw("P54", kwota("10")).ustaw("OPIS", QStringLiteral("ąę")).ustaw("K", true);
    const QByteArray dobry = w.zapisz();
    ASSERT_TRUE(czytaj(dobry).has_value());

    // Every shorter prefix is truncated.
    for (int n = 0; n < dobry.size(); ++n) EXPECT_FALSE(czytaj(dobry.left(n)).has_value()) << "długość " << n;

    auto zmien = [&](int pozycja, char bajt) {
        QByteArray b = dobry;
        b[pozycja] = bajt;
        return b;
    };
    EXPECT_FALSE(czytaj(dobry + '\0').has_value());  // bytes left over
    EXPECT_FALSE(czytaj(zmien(0, 'X')).has_value());  // magic
    EXPECT_FALSE(czytaj(zmien(4, 2)).has_value());    // version 2
    EXPECT_FALSE(czytaj(zmien(12, 9)).has_value());   // type code of P54 (after "\3P54")
    EXPECT_FALSE(czytaj(zmien(int(dobry.size()) - 1, 2)).has_value());  // boolean value 2
}

}  // namespace
