// The module's own loader of declaration form data, checked against the documented example and
// against streams written by the host's writer.
#include "DaneDeklaracji.h"
#include "UDaneDeklaracji.h"

#include <gtest/gtest.h>

using tavik::TBladDanychDeklaracji;
using tavik::TDaneFormularza;
namespace dd = dane_deklaracji;

namespace {

// The example of the format description: P54 = 1234.56, P56 empty, P1 = "5250001009".
QByteArray przykladZOpisu() {
    return QByteArray::fromHex(
        "54564444010003000350353401080003"
        "50353601080002503103" "0a00" "01000000"
        "02" "0061bc0000000000" "0a00" "35323530303031303039");
}

}  // namespace

TEST(Formularz, ReadsTheDocumentedExample) {
    const QByteArray s = przykladZOpisu();
    ASSERT_EQ(s.size(), 53);
    const TDaneFormularza f = TDaneFormularza::Wczytaj(s);
    EXPECT_EQ(f.LiczbaPol(), 3);
    EXPECT_EQ(f.LiczbaRekordow(), 1);
    EXPECT_DOUBLE_EQ(f.Kwota("P54"), 1234.56);
    EXPECT_DOUBLE_EQ(f.Kwota("p54"), 1234.56);  // names compare without letter case
    EXPECT_DOUBLE_EQ(f.Kwota("P56"), 0);        // empty box
    EXPECT_DOUBLE_EQ(f.Kwota("P62"), 0);        // box not on the form
    EXPECT_DOUBLE_EQ(f.Kwota("P1"), 5250001009.0);
}

TEST(Formularz, BoxesOfTheFirstRecordByTypeAsTheHostWritesThem) {
    dd::DaneDeklaracjiWriter w;
    w.dodajPole("P10", dd::Typ::Kwota)
        .dodajPole("P11", dd::Typ::Kwota)
        .dodajPole("P12", dd::Typ::Liczba)
        .dodajPole("P13", dd::Typ::Tekst, 20)
        .dodajPole("P14", dd::Typ::Data)
        .dodajPole("P15", dd::Typ::Logiczne)
        .dodajPole("P16", dd::Typ::Tekst, 5)
        .dodajPole("P17", dd::Typ::Kwota)
        .dodajPole("P18", dd::Typ::Kwota);  // nine fields: the null map takes two bytes
    w.dodajRekord()
        .ustaw("P10", fb::Decimal(-1, 2))
        .ustaw("P11", fb::Decimal(99999999999999, 2))
        .ustaw("P12", int32_t(-42))
        .ustaw("P13", QStringLiteral("12,5"))
        .ustaw("P14", QDate(2024, 5, 31))
        .ustaw("P15", true)
        .ustaw("P16", QStringLiteral("abc"))
        .ustaw("P18", fb::Decimal(700, 2));
    w.dodajRekord().ustaw("P10", fb::Decimal(5, 0)).ustaw("P17", fb::Decimal(1, 0));
    const TDaneFormularza f = TDaneFormularza::Wczytaj(w.zapisz());
    ASSERT_EQ(f.LiczbaRekordow(), 2);
    struct Przypadek {
        const char* pole;
        double kwota;
    };
    for (const Przypadek& p : {Przypadek{"P10", -0.01}, {"P11", 999999999999.99}, {"P12", -42}, {"P13", 12.5},
                               {"P14", 0}, {"P15", 0}, {"P16", 0}, {"P17", 0}, {"P18", 7}}) {
        EXPECT_DOUBLE_EQ(f.Kwota(QLatin1String(p.pole)), p.kwota) << p.pole;
    }
}

TEST(Formularz, AFormWithoutRecordsReadsZero) {
    dd::DaneDeklaracjiWriter w;
    w.dodajPole("P54", dd::Typ::Kwota);
    const TDaneFormularza f = TDaneFormularza::Wczytaj(w.zapisz());
    EXPECT_EQ(f.LiczbaRekordow(), 0);
    EXPECT_DOUBLE_EQ(f.Kwota("P54"), 0);
}

TEST(Formularz, StreamsThatCannotBeLoaded) {
    const QByteArray dobry = przykladZOpisu();
    QByteArray zlaMagia = dobry;
    zlaMagia[0] = 'X';
    QByteArray zlaWersja = dobry;
    zlaWersja[4] = 2;
    QByteArray zlyTyp = dobry;
    zlyTyp[12] = 9;  // type code of P54
    QByteArray zlaLogiczna = dd::DaneDeklaracjiWriter().dodajPole("B", dd::Typ::Logiczne).dodajRekord().ustaw("B", true).zapisz();
    zlaLogiczna[zlaLogiczna.size() - 1] = 2;
    QByteArray bezNazwy = dobry;
    bezNazwy[8] = 0;  // length of the first field name
    const QByteArray ogromnaLiczbaRekordow = QByteArray::fromHex("54564444" "0100" "0100" "01" "50" "01" "0800" "ffffff7f" "00");

    struct Przypadek {
        const char* opis;
        QByteArray strumien;
    };
    const Przypadek przypadki[] = {
        {"empty", QByteArray()},
        {"magic only", QByteArray("TVDD")},
        {"wrong magic", zlaMagia},
        {"wrong version", zlaWersja},
        {"unknown type", zlyTyp},
        {"field without a name", bezNazwy},
        {"boolean other than 0 and 1", zlaLogiczna},
        {"truncated in the record", dobry.left(dobry.size() - 3)},
        {"truncated in the definitions", dobry.left(14)},
        {"bytes after the last record", dobry + QByteArray("\x00", 1)},
        {"more records than the stream holds", ogromnaLiczbaRekordow},
    };
    for (const Przypadek& p : przypadki)
        EXPECT_THROW(TDaneFormularza::Wczytaj(p.strumien), TBladDanychDeklaracji) << p.opis;
}
