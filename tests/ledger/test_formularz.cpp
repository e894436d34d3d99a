// The module's own loader of declaration form data, checked against the documented example and
// against streams written by the host's writer.
#include "hostsim/schema/DaneDeklaracji.h"
#include "ledger/UDaneDeklaracji.h"

#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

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

    // The messages are shown to the user as they are: Polish letters must come out whole.
    struct Przypadek {
        const char* opis;
        QByteArray strumien;
        const char* komunikat;
    };
    const Przypadek przypadki[] = {
        {"empty", QByteArray(), "Dane deklaracji są niekompletne (nagłówek, bajt 0 z 0)."},
        {"magic only", QByteArray("TVDD"), "Dane deklaracji są niekompletne (wersja, bajt 4 z 4)."},
        {"magic and version only", QByteArray("TVDD\x01\x00", 6), "Dane deklaracji są niekompletne (liczba pól, bajt 6 z 6)."},
        {"wrong magic", zlaMagia, "Dane deklaracji mają nieznany format."},
        {"wrong version", zlaWersja, "Dane deklaracji mają nieobsługiwaną wersję formatu: 2."},
        {"unknown type", zlyTyp, "Dane deklaracji: pole P54 ma nieznany typ 9."},
        {"field without a name", bezNazwy, "Dane deklaracji: pole 1 nie ma nazwy."},
        {"boolean other than 0 and 1", zlaLogiczna, "Dane deklaracji: pole B ma błędną wartość logiczną."},
        {"truncated in the record", dobry.left(dobry.size() - 3), "Dane deklaracji są niekompletne (tekst, bajt 43 z 50)."},
        {"truncated in the definitions", dobry.left(14), "Dane deklaracji są niekompletne (zapowiedziano 3 pola)."},
        {"truncated in a field name", dobry.left(23), "Dane deklaracji są niekompletne (nazwa pola, bajt 23 z 23)."},
        {"bytes after the last record", dobry + QByteArray("\x00", 1), "Dane deklaracji: nadmiarowe dane po ostatnim rekordzie (1 bajt)."},
        {"more records than the stream holds", ogromnaLiczbaRekordow,
         "Dane deklaracji są niekompletne (zapowiedziano 2147483647 rekordów)."},
    };
    for (const Przypadek& p : przypadki) {
        try {
            TDaneFormularza::Wczytaj(p.strumien);
            ADD_FAILURE() << p.opis << ": loaded";
        } catch (const TBladDanychDeklaracji& e) {
            EXPECT_EQ(std::string(e.what()), p.komunikat) << p.opis;
        }
    }
}

namespace {

// A stream of `pola` boolean fields and `rekordy` records with every field null: each record
// is its null map alone, a few bytes in the stream for many values once loaded.
QByteArray pustePola(int pola, int rekordy) {
    QByteArray s = QByteArray::fromHex("54564444" "0100");
    const auto dopisz = [&s](auto v) {
        char b[sizeof(v)];
        qToLittleEndian(v, b);
        s.append(b, sizeof(v));
    };
    dopisz(uint16_t(pola));
    for (int i = 0; i < pola; ++i) {
        const QByteArray nazwa = "P" + QByteArray::number(i);
        dopisz(uint8_t(nazwa.size()));
        s += nazwa;
        dopisz(uint8_t(dd::Typ::Logiczne));
        dopisz(uint16_t(1));
    }
    dopisz(uint32_t(rekordy));
    QByteArray mapa((pola + 7) / 8, char(0xff));
    if (pola % 8) mapa[mapa.size() - 1] = char((1 << (pola % 8)) - 1);
    for (int r = 0; r < rekordy; ++r) s += mapa;
    return s;
}

// Bytes of address space this process uses now.
rlim_t zajetaPrzestrzen() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& linia : f.readAll().split('\n'))
        if (linia.startsWith("VmSize:")) return rlim_t(linia.mid(7).trimmed().split(' ').first().toULongLong()) * 1024;
    return 0;
}

// What a crafted stream should give: the refusal's message, or (nullptr) a load of that many
// records.
struct PrzypadekPamieci {
    const char* opis;
    QByteArray strumien;
    const char* komunikat;
    int rekordy = 0;
};

// Loads the stream with the address space capped at 256 MB above what the process uses now.
// Exit code 0 when the outcome is the expected one, 2 when memory ran out, 1 otherwise.
int wczytajWOgraniczonejPamieci(const PrzypadekPamieci& p) {
    const rlim_t zapas = rlim_t(256) << 20;
    const rlim_t zajete = zajetaPrzestrzen();
    const rlimit limit{zajete + zapas, RLIM_INFINITY};
    if (zajete == 0 || setrlimit(RLIMIT_AS, &limit) != 0) return 3;
    try {
        const TDaneFormularza f = TDaneFormularza::Wczytaj(p.strumien);
        if (p.komunikat) {
            std::fprintf(stderr, "loaded\n");
            return 1;
        }
        return f.LiczbaRekordow() == p.rekordy && f.Kwota("P1") == 0 ? 0 : 1;
    } catch (const TBladDanychDeklaracji& e) {
        if (p.komunikat && std::strcmp(e.what(), p.komunikat) == 0) return 0;
        std::fprintf(stderr, "message: %s\n", e.what());
        return 1;
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "out of memory\n");
        return 2;
    }
}

}  // namespace

// Counts and lengths a hostile stream announces must not drive what the loader allocates: each
// stream is loaded in a child process that may grow by 256 MB at most, far less than any of
// them would take if its counts were believed (or its records kept whole).
TEST(Formularz, CraftedStreamsLoadInBoundedMemory) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const PrzypadekPamieci przypadki[] = {
        {"no fields, 0xFFFFFFFF records (14 bytes)", QByteArray::fromHex("54564444" "0100" "0000" "ffffffff"),
         "Dane deklaracji: zapowiedziano 4294967295 rekordów bez żadnego pola."},
        {"no fields, one record", QByteArray::fromHex("54564444" "0100" "0000" "01000000"),
         "Dane deklaracji: zapowiedziano 1 rekord bez żadnego pola."},
        {"one field, 0xFFFFFFFF records", QByteArray::fromHex("54564444" "0100" "0100" "01" "50" "05" "0100" "ffffffff" "00"),
         "Dane deklaracji są niekompletne (zapowiedziano 4294967295 rekordów)."},
        {"65535 fields in 8 bytes", QByteArray::fromHex("54564444" "0100" "ffff"),
         "Dane deklaracji są niekompletne (zapowiedziano 65535 pól)."},
        {"text longer than the stream", QByteArray::fromHex("54564444" "0100" "0100" "01" "54" "03" "ffff" "01000000" "00" "ffff" "41"),
         "Dane deklaracji są niekompletne (tekst, bajt 20 z 21)."},
        {"4000 null fields in 6000 records", pustePola(4000, 6000), nullptr, 6000},
    };
    for (const PrzypadekPamieci& p : przypadki) {
        SCOPED_TRACE(p.opis);
        EXPECT_EXIT(std::_Exit(wczytajWOgraniczonejPamieci(p)), testing::ExitedWithCode(0), "");
    }
}
