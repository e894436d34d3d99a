// The grid exported to .xlsx and read back with openpyxl: two header rows with the band captions
// merged over their columns, the shown columns in the displayed order, every row in the sorted
// order, amounts as numbers in "0.00", counts as integers, dates as dates, check marks, image
// combo texts; the board's due date as a date and its painted-over cells empty; and a file that
// cannot be written.
#include "platform/eksport/EksportSiatki.h"
#include "tests/wspolne/PomocSiatki.h"
#include "platform/eksport/TEksportXlsx.h"
#include "platform/widgets/TSiatka.h"
#include "ui/uKoloryTablicy.h"
#include "ui/uKolumnyTablicy.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavik {
namespace {

// Prints the sheet as JSON: merged ranges, frozen panes and every cell with its type, value
// and number format.
const char* const kCzytnik = R"(
import datetime, json, sys
import openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
wiersze = []
for row in ws.iter_rows(min_row=1, max_row=ws.max_row, max_col=ws.max_column):
    komorki = []
    for c in row:
        v = c.value
        if isinstance(v, datetime.datetime):
            t, v = "data", v.isoformat()
        elif isinstance(v, bool):
            t = "bool"
        elif isinstance(v, int):
            t = "int"
        elif isinstance(v, float):
            t = "float"
        elif v is None:
            t = "pusta"
        else:
            t = "tekst"
        komorki.append({"t": t, "v": v, "f": c.number_format})
    wiersze.append(komorki)
print(json.dumps({"scalone": sorted(str(r) for r in ws.merged_cells.ranges),
                  "zamrozone": ws.freeze_panes, "wiersze": wiersze}))
)";

QJsonObject przeczytaj(const QString& plik, const QTemporaryDir& katalog) {
    const QString skrypt = katalog.filePath(QStringLiteral("czytnik.py"));
    QFile f(skrypt);
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write(kCzytnik);
    f.close();
    QProcess python;
    python.start(QStringLiteral(TAVIK_PYTHON), {skrypt, plik});
    python.waitForFinished(60000);
    const QByteArray wyjscie = python.readAllStandardOutput();
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().constData();
    return QJsonDocument::fromJson(wyjscie).object();
}

class Eksport : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(katalog.isValid());
        s.UstawDefinicje(DefinicjaTablicy());
        s.UstawPoleKlucza(QStringLiteral("ID"));
        // Shown: FIRMA only Nr and short name; DOKUMENTY with the status and document count;
        // PIT FIRMOWY with PIT-5 only; INFO with the date of update; everything else hidden.
        for (const TKolumnaSiatki& k : s.Definicja().Kolumny) s.UstawWidocznoscKolumny(k.Nazwa, false);
        for (const char* k : {"GVNRFIRMY", "GVNazwaSkrocona", "GVZUS_CZY_PRAC", "GVZUS_DATA_PR", "GVDOK_DOSTARCZONE",
                              "GVDOK_ILOSC_DOK", "GVPODATEK_PIT5", "GVDATA_AKTUALIZACJI", "GVWYN_UWAGI"})
            s.UstawWidocznoscKolumny(QString::fromLatin1(k), true);
        // A column moved out of WYNAGRODZENIA into INFO, ahead of the INFO column.
        EXPECT_TRUE(s.PrzesunKolumne(QStringLiteral("GVWYN_UWAGI"), QStringLiteral("INFO"), 0));
        TDaneSiatki dane;
        dane.Pola = {"ID", "NRFIRMY", "NAZWASKROCONA", "ZUS_CZY_PRAC", "ZUS_DATA_PR", "DOK_DOSTARCZONE",
                     "DOK_ILOSC_DOK", "PODATEK_PIT5", "DATA_AKTUALIZACJI", "WYN_UWAGI"};
        dane.Wiersze.push_back({1, 7, QStringLiteral("Żabka"), 1, QDate(2025, 4, 30), 4, 17, 1234.5,
                                QDateTime(QDate(2025, 5, 2), QTime(14, 3, 9)), QStringLiteral("uwaga")});
        dane.Wiersze.push_back({2, 3, QStringLiteral("alfa"), 0, QVariant(), 0, 0, 0.0, QVariant(), QVariant()});
        dane.Wiersze.push_back({3, 5, QStringLiteral("Beta"), QVariant(), QVariant(), QVariant(), 250, -12.345,
                                QVariant(), QVariant()});
        s.UstawDane(std::move(dane));
        s.Sortuj(QStringLiteral("GVNazwaSkrocona"), false);  // alfa, Beta, Żabka
    }
    QTemporaryDir katalog;
    TSiatka s;
};

TEST_F(Eksport, ArkuszOdczytanyPrzezOpenpyxl) {
    const QString plik = katalog.filePath(QStringLiteral("tablica.xlsx"));
    EksportujSiatke(s, plik);
    const QJsonObject a = przeczytaj(plik, katalog);
    ASSERT_FALSE(a.isEmpty());

    EXPECT_EQ(a.value("scalone").toArray(),
              (QJsonArray{"A1:D1", "E1:F1", "H1:I1"}));  // PIT FIRMOWY has one column: no merge
    // The headers and the client stay in view, as in the window (the rest of FIRMA scrolls).
    EXPECT_EQ(a.value("zamrozone").toString(), QStringLiteral("C3"));
    const QJsonArray w = a.value("wiersze").toArray();
    ASSERT_EQ(w.size(), 5);
    auto komorka = [&](int wiersz, int kolumna) { return w[wiersz].toArray()[kolumna].toObject(); };
    auto tekst = [&](int wiersz, int kolumna) { return komorka(wiersz, kolumna).value("v").toString(); };
    EXPECT_EQ(tekst(0, 0), QStringLiteral("FIRMA"));
    EXPECT_EQ(tekst(0, 4), QStringLiteral("DOKUMENTY"));
    EXPECT_EQ(tekst(0, 6), QStringLiteral("PIT FIRMOWY"));
    EXPECT_EQ(tekst(0, 7), QStringLiteral("INFO"));
    const QStringList naglowki = {"Nr Firmy", "Firma nazwa skrócona", "Czy są pracownicy",
                                  "Data zakończenia preferencyjnej składki ZUS", "Status dokumentów",
                                  "Ilość dokumentów", "PIT-5(PIT) do zapłaty", "Wynagrodzenia uwagi",
                                  "Data aktualizacji"};
    for (int k = 0; k < naglowki.size(); ++k) EXPECT_EQ(tekst(1, k), naglowki[k]) << k;

    // Rows in the displayed (sorted) order.
    EXPECT_EQ(tekst(2, 1), QStringLiteral("alfa"));
    EXPECT_EQ(tekst(3, 1), QStringLiteral("Beta"));
    EXPECT_EQ(tekst(4, 1), QStringLiteral("Żabka"));
    // A text column holding a number keeps it a number.
    EXPECT_EQ(komorka(4, 0).value("t").toString(), QStringLiteral("int"));
    EXPECT_EQ(komorka(4, 0).value("v").toInt(), 7);
    // Check boxes: a mark when ticked, empty when not or null.
    EXPECT_EQ(tekst(4, 2), QStringLiteral("✓"));
    EXPECT_EQ(komorka(2, 2).value("t").toString(), QStringLiteral("pusta"));
    EXPECT_EQ(komorka(3, 2).value("t").toString(), QStringLiteral("pusta"));
    // Dates as dates.
    EXPECT_EQ(komorka(4, 3).value("t").toString(), QStringLiteral("data"));
    EXPECT_EQ(tekst(4, 3), QStringLiteral("2025-04-30T00:00:00"));
    EXPECT_EQ(komorka(4, 3).value("f").toString(), QStringLiteral("yyyy-mm-dd"));
    EXPECT_EQ(tekst(4, 8), QStringLiteral("2025-05-02T14:03:09"));
    EXPECT_EQ(komorka(4, 8).value("f").toString(), QStringLiteral("yyyy-mm-dd hh:mm:ss"));
    EXPECT_EQ(komorka(2, 3).value("t").toString(), QStringLiteral("pusta"));
    // Image combo as its text.
    EXPECT_EQ(tekst(4, 4), QStringLiteral("Zaksięgowane"));
    EXPECT_EQ(tekst(2, 4), QStringLiteral("Brak"));
    EXPECT_EQ(komorka(3, 4).value("t").toString(), QStringLiteral("pusta"));
    // Counts as integers in "0", amounts as numbers in "0.00" (with all their decimals).
    EXPECT_EQ(komorka(3, 5).value("t").toString(), QStringLiteral("int"));
    EXPECT_EQ(komorka(3, 5).value("v").toInt(), 250);
    EXPECT_EQ(komorka(3, 5).value("f").toString(), QStringLiteral("0"));
    EXPECT_EQ(komorka(4, 6).value("v").toDouble(), 1234.5);
    EXPECT_EQ(komorka(4, 6).value("f").toString(), QStringLiteral("0.00"));
    EXPECT_EQ(komorka(3, 6).value("v").toDouble(), -12.345);
    EXPECT_EQ(komorka(2, 6).value("t").toString(), QStringLiteral("int"));  // 0.0 reads back as 0
    EXPECT_EQ(komorka(2, 6).value("f").toString(), QStringLiteral("0.00"));
    EXPECT_EQ(tekst(4, 7), QStringLiteral("uwaga"));
}

TEST_F(Eksport, DatySprzedPoczatkuArkuszaJakoTekst) {
    // The spreadsheet counts days from 1900-01-01: an earlier date has no serial there.
    TArkusz arkusz;
    arkusz.Kolumny = {{QStringLiteral("Data"), 80, QString()}};
    const QVariant daty[] = {QDate(1, 1, 1),          QDate(1800, 1, 1),
                             QDate(1899, 12, 30),     QDate(1899, 12, 31),
                             QDate(1900, 1, 1),       QDate(1900, 3, 1),
                             QDateTime(QDate(1899, 12, 30), QTime(10, 5, 7)),
                             QDateTime(QDate(1900, 1, 1), QTime(10, 5, 7))};
    for (const QVariant& d : daty) arkusz.Wiersze.push_back({d});
    const QString plik = katalog.filePath(QStringLiteral("daty.xlsx"));
    ZapiszXlsx(arkusz, plik);
    const QJsonArray w = przeczytaj(plik, katalog).value("wiersze").toArray();
    ASSERT_EQ(w.size(), 2 + int(std::size(daty)));
    struct Oczekiwana {
        const char* typ;
        const char* wartosc;
    };
    const Oczekiwana oczekiwane[] = {
        {"tekst", "0001-01-01"},          {"tekst", "1800-01-01"},          {"tekst", "1899-12-30"},
        {"tekst", "1899-12-31"},          {"data", "1900-01-01T00:00:00"}, {"data", "1900-03-01T00:00:00"},
        {"tekst", "1899-12-30 10:05:07"}, {"data", "1900-01-01T10:05:07"},
    };
    for (int i = 0; i < int(std::size(oczekiwane)); ++i) {
        const QJsonObject k = w[2 + i].toArray()[0].toObject();
        EXPECT_EQ(k.value("t").toString(), QLatin1String(oczekiwane[i].typ)) << i;
        EXPECT_EQ(k.value("v").toString(), QLatin1String(oczekiwane[i].wartosc)) << i;
    }
}

// The board as exported: the nearest due date is a date, and the cells the board paints over
// because the obligation does not apply are empty, not 0.
TEST(EksportTablicy, TerminJakoDataANieDotyczaceKomorkiPuste) {
    QTemporaryDir katalog;
    TSiatka s;
    s.UstawDefinicje(DefinicjaTablicy());
    s.UstawPoleKlucza(PoleKluczaTablicy);
    TKoloryTablicy kolory;
    s.UstawStyl(kolory.FunkcjaStylu());
    for (const TKolumnaSiatki& k : s.Definicja().Kolumny) s.UstawWidocznoscKolumny(k.Nazwa, false);
    for (const QString& k : {KolumnaNajblizszegoTerminu, QStringLiteral("GVNazwaSkrocona"),
                             QStringLiteral("GVPODATEK_PIT5"), QStringLiteral("GVPIT5_Z"), QStringLiteral("GVZUS_SUMA")})
        s.UstawWidocznoscKolumny(k, true);
    TZbiorWierszy tablica;
    tablica.Kolumny = {"ID", "NazwaSkrocona", "PODATEK_PIT5W", "PODATEK_PIT5", "PODATEK_PIT5_ZAP", "ZUS_CZY_PLACI",
                       "ZUS_SUMA", "CZY_ADMIN"};
    // Files PIT-5 and pays ZUS; files neither (both read 0); ZUS_CZY_PLACI null pays.
    tablica.Wiersze = {{1, QStringLiteral("Alfa"), 1, 310.5, 0, 1, 1200.0, 1},
                       {2, QStringLiteral("Beta"), 0, 0.0, 0, 0, 0.0, 1},
                       {3, QStringLiteral("Gamma"), fb::Value(), 0.0, fb::Value(), fb::Value(), 0.0, 1}};
    std::vector<TStanTerminow> stany(3);
    stany[0].Najblizszy = QDate(2026, 2, 16);
    s.UstawDane(WierszeTablicy(tablica, stany, {}, TTerminyTablicy()).Dane);
    const QString plik = katalog.filePath(QStringLiteral("tablica.xlsx"));
    EksportujSiatke(s, plik);
    const QJsonArray w = przeczytaj(plik, katalog).value("wiersze").toArray();
    ASSERT_EQ(w.size(), 5);
    QStringList naglowki;
    for (const QJsonValue& k : w[1].toArray()) naglowki << k.toObject().value("v").toString();
    auto komorka = [&](int wiersz, const char* naglowek) {
        const int k = int(naglowki.indexOf(QString::fromUtf8(naglowek)));
        EXPECT_GE(k, 0) << naglowek;
        return w[2 + wiersz].toArray()[k].toObject();
    };
    EXPECT_EQ(komorka(0, "Najbliższy termin").value("t").toString(), QStringLiteral("data"));
    EXPECT_EQ(komorka(0, "Najbliższy termin").value("v").toString(), QStringLiteral("2026-02-16T00:00:00"));
    EXPECT_EQ(komorka(0, "Najbliższy termin").value("f").toString(), QStringLiteral("yyyy-mm-dd"));
    EXPECT_EQ(komorka(1, "Najbliższy termin").value("t").toString(), QStringLiteral("pusta"));
    EXPECT_EQ(komorka(0, "PIT-5(PIT) do zapłaty").value("v").toDouble(), 310.5);
    EXPECT_EQ(komorka(0, "SUMA ZUS do zapłaty").value("v").toDouble(), 1200.0);
    for (int r : {1, 2}) {
        SCOPED_TRACE(r);
        EXPECT_EQ(komorka(r, "PIT-5(PIT) do zapłaty").value("t").toString(), QStringLiteral("pusta"));
        EXPECT_EQ(komorka(r, "PIT-5(PIT) zapłacony").value("t").toString(), QStringLiteral("pusta"));
    }
    EXPECT_EQ(komorka(1, "SUMA ZUS do zapłaty").value("t").toString(), QStringLiteral("pusta"));
    // Applies, nothing to pay: a 0 that means 0.
    EXPECT_EQ(komorka(2, "SUMA ZUS do zapłaty").value("t").toString(), QStringLiteral("int"));
}

TEST_F(Eksport, PlikKtoregoNieMoznaZapisac) {
    const QString plik = katalog.filePath(QStringLiteral("brak/katalogu/tablica.xlsx"));
    try {
        EksportujSiatke(s, plik);
        FAIL() << "no error";
    } catch (const TBladEksportu& e) {
        const QString komunikat = e.Komunikat();
        EXPECT_TRUE(komunikat.startsWith(QStringLiteral("Nie można zapisać pliku \"") + plik + "\": "))
            << komunikat.toStdString();
        EXPECT_GT(komunikat.size(), plik.size() + 30);  // the library's explanation follows
        // The reason in Polish first, the library's English only after it.
        EXPECT_TRUE(komunikat.contains(QStringLiteral("\": folder, w którym miał powstać, nie istnieje ("))) << komunikat.toStdString();
    }
    EXPECT_FALSE(QFile::exists(plik));

    // A name longer than the system allows.
    const QString dlugi = katalog.filePath(QString(300, QLatin1Char('a')) + QStringLiteral(".xlsx"));
    try {
        EksportujSiatke(s, dlugi);
        FAIL() << "no error";
    } catch (const TBladEksportu& e) {
        EXPECT_TRUE(e.Komunikat().contains(QStringLiteral("\": nazwa pliku albo ścieżka jest za długa ("))) << e.Komunikat().toStdString();
    }
}

}  // namespace
}  // namespace tavik
