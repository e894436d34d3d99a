// The sent-mail register below its window (the log newest first, a logged message made ready to
// be shown, the purge by day, its failure) and the count of a month's rows by document status.
#include "tests/ledger/SrodowiskoLedgera.h"
#include "tests/wspolne/WpisLogu.h"
#include "ledger/URaporty.h"
#include "ledger/UWyslaneMaile.h"

#include <gtest/gtest.h>

using namespace ledgertest;
using tavik::TWyslaneMaile;

namespace {

QDateTime czas(int r, int m, int d, int h = 12, int min = 0) { return QDateTime(QDate(r, m, d), QTime(h, min)); }

QList<QDateTime> daty(fb::Database& baza) {
    QList<QDateTime> wynik;
    fb::Query q(baza);
    q.prepare(QStringLiteral("select DATA_WYSLANIA from P7341_ZLD_LOG order by DATA_WYSLANIA"));
    q.execute();
    while (q.next()) wynik << q.field(0).toDateTime();
    return wynik;
}

class WyslaneMaile : public ::testing::Test {
protected:
    void SetUp() override {
        for (const QDateTime& t : {czas(2024, 3, 31, 23, 59), czas(2024, 4, 1, 0, 0), czas(2023, 12, 1),
                                   czas(2024, 3, 31, 0, 0), czas(2024, 5, 2)})
            testy::wstawLog(s.glowna(), testy::WpisLogu::Z(t));
    }
    Srodowisko s;
    TWyslaneMaile log{s.polaczenie, *s.parametry};
};

TEST_F(WyslaneMaile, PurgeTakesTheWholeChosenDayAndKeepsTheNextMidnight) {
    EXPECT_EQ(TWyslaneMaile::GranicaUsuwania(QDate(2024, 3, 31)), czas(2024, 4, 1, 0, 0));
    ASSERT_TRUE(log.Usun(QDate(2024, 3, 31)));
    EXPECT_EQ(daty(s.glowna()), (QList<QDateTime>{czas(2024, 4, 1, 0, 0), czas(2024, 5, 2)}));
    // Seen by another connection: the delete was committed.
    fb::Database inna;
    inna.setName(s.glowna().name());
    inna.connect();
    EXPECT_EQ(fb::scalar(inna, QStringLiteral("select count(*) from P7341_ZLD_LOG")).toInt(), 2);
}

TEST_F(WyslaneMaile, NonAdministratorPurgesNothing) {
    s.polaczenie.CzyAdmin = false;
    EXPECT_FALSE(log.MozeUsuwac());
    EXPECT_FALSE(log.Usun(QDate(2030, 1, 1)));
    EXPECT_EQ(daty(s.glowna()).size(), 5);
}

TEST_F(WyslaneMaile, FailedPurgeSaysSoAndLeavesTheLogWhole) {
    // Another connection holds one of the rows in an open change: the delete meets it at once.
    fb::Database inna;
    inna.setName(s.glowna().name());
    inna.connect();
    fb::exec(inna, QStringLiteral("update P7341_ZLD_LOG set TEMAT = 'x' where DATA_WYSLANIA = :D"),
             {{"D", czas(2023, 12, 1)}});
    EXPECT_FALSE(log.Usun(QDate(2024, 3, 31)));
    inna.rollbackRetaining();
    EXPECT_EQ(daty(s.glowna()).size(), 5);
    // The working transaction is usable again.
    EXPECT_TRUE(log.Usun(QDate(2023, 12, 31)));
    EXPECT_EQ(daty(s.glowna()).size(), 4);
}

TEST_F(WyslaneMaile, LogOfAllUsersNewestFirstWithItsBodyAndAttachments) {
    testy::WpisLogu w = testy::WpisLogu::Z(czas(2025, 1, 2));
    w.udzialowiec = QStringLiteral("Ewa Nowak");
    w.uzytkownik = QStringLiteral("Bartosz Drugi");
    w.typ = 3;
    w.temat = QStringLiteral("VAT za grudzień");
    w.tresc = QStringLiteral("<p>Zażółć gęślą jaźń</p>");
    w.zalaczniki = {QStringLiteral("/dokumenty/faktura 1.pdf"), QStringLiteral("/dokumenty/Zestawienie; wrzesień.xlsx")};
    testy::wstawLog(s.glowna(), w);
    const tavik::TZbiorWierszy z = log.Otworz();
    ASSERT_EQ(z.Wiersze.size(), 6);
    EXPECT_EQ(z.Kolumny, (QStringList{"ID", "FIRMA", "UDZIALOWIEC", "DATA_WYSLANIA", "UZYTKOWNIK", "TYP_MAILA",
                                      "ADRES_EMAIL_DO", "TEMAT", "TERESC", "ZALACZNIKI"}));
    for (int i = 1; i < z.Wiersze.size(); ++i)
        EXPECT_GT(z.Wartosc(i - 1, "DATA_WYSLANIA").toDateTime(), z.Wartosc(i, "DATA_WYSLANIA").toDateTime());
    EXPECT_EQ(z.Wartosc(0, "UZYTKOWNIK").toString(), QStringLiteral("Bartosz Drugi"));
    const tavik::TMailZLogu m = TWyslaneMaile::Mail(z, 0);
    EXPECT_EQ(m.Tresc, QStringLiteral("<p>Zażółć gęślą jaźń</p>"));
    EXPECT_EQ(m.Temat, QStringLiteral("VAT za grudzień"));
    EXPECT_EQ(m.AdresDo, QStringLiteral("klient@example.com"));
    // A path with "; " in it cannot be told from two: it is cut where the log's format cuts.
    EXPECT_EQ(m.Zalaczniki, (QStringList{"/dokumenty/faktura 1.pdf", "/dokumenty/Zestawienie", "wrzesień.xlsx"}));
    EXPECT_TRUE(TWyslaneMaile::Mail(z, 1).Zalaczniki.isEmpty());
    EXPECT_TRUE(TWyslaneMaile::Mail(z, 6).Tresc.isEmpty());
}

TEST(ZalacznikiLogu, SplitBackFromTheirSeparators) {
    const struct {
        const char* zapisane;
        QStringList sciezki;
    } przypadki[] = {
        {"", {}},
        {"a; ", {}},  // three characters hold no path
        {"ab; ", {"ab"}},
        {"C:\\Biuro\\umowa.pdf; /tmp/b c.doc; ", {"C:\\Biuro\\umowa.pdf", "/tmp/b c.doc"}},
        {"/tmp/a.pdf; /tmp/bez-separatora", {"/tmp/a.pdf"}},
        {"/tmp/a.pdf; ; ", {"/tmp/a.pdf", ""}},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(TWyslaneMaile::RozdzielZalaczniki(QString::fromUtf8(p.zapisane)), p.sciezki) << p.zapisane;
}

TEST(StatusyDokumentow, CountEveryRowOfTheMonthNullAsNoneAndNothingOutsideTheList) {
    Srodowisko s;
    const QList<fb::Value> statusy = {fb::Value(), 0, 1, 2, 2, 3, 4, 4, 4, 5, 6, -1};
    int idFirmy = 1;
    for (const fb::Value& v : statusy) s.wstawWierszDanych(idFirmy++, 0, 2024, 5, {{"DOK_DOSTARCZONE", v}});
    // Other months and years are not counted; nor does it matter whose rows they are.
    s.wstawWierszDanych(1, 0, 2024, 6, {{"DOK_DOSTARCZONE", 1}});
    s.wstawWierszDanych(1, 0, 2023, 5, {{"DOK_DOSTARCZONE", 1}});

    const tavik::TStatusyDokumentow maj = tavik::PoliczStatusyDokumentow(s.polaczenie, 2024, 5);
    EXPECT_TRUE(maj.SaWiersze);
    EXPECT_EQ(maj.Liczby, (std::array<int, 6>{2, 1, 2, 1, 3, 1}));
    EXPECT_EQ(maj.Suma(), 10);

    const tavik::TStatusyDokumentow pusty = tavik::PoliczStatusyDokumentow(s.polaczenie, 2024, 7);
    EXPECT_FALSE(pusty.SaWiersze);
    EXPECT_EQ(pusty.Suma(), 0);
    // Only values outside the list: rows there are, nothing is counted.
    s.wstawWierszDanych(1, 0, 2024, 8, {{"DOK_DOSTARCZONE", 9}});
    const tavik::TStatusyDokumentow sierpien = tavik::PoliczStatusyDokumentow(s.polaczenie, 2024, 8);
    EXPECT_TRUE(sierpien.SaWiersze);
    EXPECT_EQ(sierpien.Suma(), 0);
}

TEST(RaportRoczny, LayoutKeyPerUserCompanyAndShareholder) {
    EXPECT_EQ(tavik::TRaportRoczny::KluczUkladu(3, 12, 0), QStringLiteral("GridRaport3120"));
    EXPECT_EQ(tavik::TRaportRoczny::KluczUkladu(3, 12, 7), QStringLiteral("GridRaport3127"));
}

}  // namespace
