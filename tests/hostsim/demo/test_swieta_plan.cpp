// Polish public holidays, and the identifiers and shape of the demo plan.
#include "hostsim/demo/PlanDemo.h"
#include "hostsim/demo/SwietaPolskie.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

using namespace demo;

// The years include both ends of the range in which Easter can fall: 22 March in 2285 and 25 April
// in 2038. An error in the calculation's corrections tends to show at these limits.
TEST(SwietaPolskie, WielkanocWZnanychLatach) {
    const std::pair<int, QDate> lata[] = {
        {2000, QDate(2000, 4, 23)}, {2008, QDate(2008, 3, 23)}, {2011, QDate(2011, 4, 24)},
        {2019, QDate(2019, 4, 21)}, {2024, QDate(2024, 3, 31)}, {2025, QDate(2025, 4, 20)},
        {2026, QDate(2026, 4, 5)},  {2038, QDate(2038, 4, 25)}, {2285, QDate(2285, 3, 22)},
    };
    for (const auto& [rok, data] : lata) EXPECT_EQ(wielkanoc(rok), data) << rok;
}

// Expected marks are Ś for a holiday, S for Saturday, N for Sunday and R for a working day. A
// holiday wins over the weekend: 6 January 2024 is a Saturday and Pentecost a Sunday, yet both
// give Ś.
TEST(SwietaPolskie, RodzajeDni) {
    struct Przypadek {
        QDate dzien;
        char16_t rodzaj;
    };
    // Movable days follow Easter. From 31 March 2024, one day on is 1 April, 49 days on is 19 May
    // and 60 days on is 30 May.
    const Przypadek przypadki[] = {
        {QDate(2024, 1, 1), u'Ś'},   {QDate(2024, 1, 6), u'Ś'},   // Epiphany on a Saturday
        {QDate(2024, 4, 1), u'Ś'},   {QDate(2024, 5, 30), u'Ś'},  // Easter Monday, Corpus Christi
        {QDate(2024, 5, 19), u'Ś'},  {QDate(2024, 12, 24), u'R'}, // Pentecost; no Christmas Eve yet
        {QDate(2025, 4, 21), u'Ś'},  {QDate(2025, 6, 19), u'Ś'},
        {QDate(2025, 12, 24), u'Ś'}, {QDate(2025, 12, 27), u'S'}, {QDate(2025, 12, 28), u'N'},
        {QDate(2025, 12, 29), u'R'}, {QDate(2026, 6, 4), u'Ś'},   {QDate(2026, 8, 15), u'Ś'},
        {QDate(2026, 11, 10), u'R'}, {QDate(2026, 11, 11), u'Ś'},
    };
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(rodzajDnia(p.dzien, swietaPolskie(p.dzien.year())), QChar(p.rodzaj))
            << p.dzien.toString(Qt::ISODate).toStdString();
    // The counts differ by one because Christmas Eve is a holiday from 2025 on.
    EXPECT_EQ(swietaPolskie(2024).size(), 13);
    EXPECT_EQ(swietaPolskie(2025).size(), 14);
}

// For NIP 1234563218 the weighted sum of the first nine digits is 118, and 118 mod 11 is 8, the
// last digit; ending in 9 it must fail. The nine-digit value tests the length.
TEST(IdentyfikatoryPolskie, SumyKontrolne) {
    // Published examples of valid numbers, and the same with one digit changed.
    EXPECT_TRUE(poprawnyNip("1234563218"));
    EXPECT_FALSE(poprawnyNip("1234563219"));
    EXPECT_FALSE(poprawnyNip("123456321"));
    EXPECT_TRUE(poprawnyPesel("44051401359"));
    EXPECT_FALSE(poprawnyPesel("44051401358"));
    EXPECT_TRUE(poprawnyRegon("123456785"));
    EXPECT_FALSE(poprawnyRegon("123456784"));
}

TEST(PlanDemo, FirmyUzytkownicyIPrawa) {
    const PlanDemo plan = planDemo(8, 2025);
    EXPECT_EQ(plan.rokPoprzedni, 2024);
    ASSERT_EQ(plan.firmy.size(), 8);
    ASSERT_EQ(plan.uzytkownicy.size(), 4);
    EXPECT_EQ(std::count_if(plan.uzytkownicy.begin(), plan.uzytkownicy.end(),
                            [](const PlanUzytkownika& u) { return u.admin; }), 1);
    QSet<int> id;
    QSet<QString> nazwy, nipy;
    int testowe = 0, spolki = 0, osobowe = 0;
    for (const PlanFirmy& f : plan.firmy) {
        id.insert(f.id);
        nazwy.insert(f.pelna);
        nipy.insert(f.nip);
        // The two numbers differ for each company, so code that takes one for the other can't go
        // unnoticed on demo data.
        EXPECT_NE(f.id, f.numer);
        EXPECT_TRUE(poprawnyNip(f.nip)) << f.nip.toStdString();
        EXPECT_TRUE(poprawnyRegon(f.regon)) << f.regon.toStdString();
        testowe += f.testowa;
        (f.typ == 0 ? spolki : osobowe)++;
        // Shareholders are present exactly when typ is 1; their shares are whole percentages that
        // must add up to 100.
        EXPECT_EQ(f.typ == 1, !f.udzialowcy.isEmpty()) << f.pelna.toStdString();
        int suma = 0;
        for (const PlanUdzialowca& u : f.udzialowcy) {
            suma += u.udzialProcent;
            EXPECT_TRUE(poprawnyNip(u.nip)) << u.nip.toStdString();
            EXPECT_TRUE(poprawnyPesel(u.pesel)) << u.pesel.toStdString();
        }
        if (f.typ == 1) {
            EXPECT_EQ(suma, 100) << f.pelna.toStdString();
        }
    }
    EXPECT_EQ(id.size(), 8);
    EXPECT_EQ(nazwy.size(), 8);
    EXPECT_EQ(testowe, 1);
    // The test company comes last in the plan, after the ordinary ones.
    EXPECT_TRUE(plan.firmy.last().testowa);
    EXPECT_GE(spolki, 2);
    EXPECT_GE(osobowe, 3);

    // More companies than profiles: names stay unique, one test company.
    const PlanDemo duzy = planDemo(30, 2025);
    QSet<QString> n;
    for (const PlanFirmy& f : duzy.firmy) n.insert(f.pelna);
    EXPECT_EQ(n.size(), 30);
    EXPECT_EQ(std::count_if(duzy.firmy.begin(), duzy.firmy.end(), [](const PlanFirmy& f) { return f.testowa; }), 1);
    // A single company is an ordinary one.
    EXPECT_FALSE(planDemo(1, 2025).firmy.value(0).testowa);
}

}  // namespace
