// Dates through Delphi-style format texts and the process-wide separators; the service object
// of the lock service as an interface.
#include "hostapi/Q7FormatyDat.h"
#include "hostapi/Q7Runtime.h"

#include <gtest/gtest.h>

namespace {

// Builds separate settings for a test, leaving the process-wide ones alone. The '/' in the short
// format stands for the separator: with '-', "yyyy/mm/dd" gives 2024-05-03.
q7::FormatySystemowe formaty(char separator) {
    q7::FormatySystemowe f;
    f.SeparatorDaty = QLatin1Char(separator);
    f.KrotkiFormatDaty = QStringLiteral("yyyy/mm/dd");
    f.DlugiFormatDaty = QStringLiteral("d mmmm yyyy");
    return f;
}

struct Formatowanie {
    const char* format;
    char separator;
    const char* wynik;
};

class FormatowanieDat : public testing::TestWithParam<Formatowanie> {};

// Friday 3 May 2024, 07:08:09.045.
TEST_P(FormatowanieDat, FormatsTheTokens) {
    const Formatowanie& c = GetParam();
    // Day, month, hour, minute and second are different single digits, so swapped tokens and
    // missing zero padding both show; 45 ms must come out as 045.
    const QDateTime czas(QDate(2024, 5, 3), QTime(7, 8, 9, 45));
    EXPECT_EQ(q7::FormatujDateCzas(QString::fromUtf8(c.format), czas, formaty(c.separator)),
              QString::fromUtf8(c.wynik))
        << c.format;
}

// Only '/' is replaced by the separator, which is why "yyyy-mm-dd" keeps its dashes when the
// separator is '.'. Tokens work in either case, quoted text is copied without its quotes, and a
// letter that is no token, such as the r in "yyyy r.", stays as it is. For "ddddd" the short
// format is put in first and its '/' then becomes the separator.
INSTANTIATE_TEST_SUITE_P(
    Tokeny, FormatowanieDat,
    testing::Values(Formatowanie{"yyyy-mm-dd", '.', "2024-05-03"},
                    Formatowanie{"yyyy/mm/dd", '-', "2024-05-03"},
                    Formatowanie{"yyyy/mm/dd", '.', "2024.05.03"},
                    Formatowanie{"dd.mm.yyyy", '-', "03.05.2024"},  // '.' is plain text
                    Formatowanie{"d/m/yy", '/', "3/5/24"},
                    Formatowanie{"YYYY-MM-DD", '-', "2024-05-03"},
                    Formatowanie{"d mmmm yyyy", '-', "3 Maj 2024"},
                    Formatowanie{"mmm", '-', "Maj"},
                    Formatowanie{"dddd, ddd", '-', "Piątek, Pt"},
                    Formatowanie{"hh:nn:ss", '-', "07:08:09"},
                    Formatowanie{"h:n:s.zzz", '-', "7:8:9.045"},
                    // m right after an hour is a minute; before it, a month.
                    Formatowanie{"m hh:mm", '-', "5 07:08"},
                    Formatowanie{"yyyy-mm-dd hh:mm:ss", '-', "2024-05-03 07:08:09"},
                    Formatowanie{"'Dnia' d \"mmmm\"", '-', "Dnia 3 mmmm"},
                    Formatowanie{"ddddd", '-', "2024-05-03"},      // the short format
                    Formatowanie{"dddddd", '-', "3 Maj 2024"},     // the long format
                    Formatowanie{"yyyy r.", '-', "2024 r."}));

TEST(FormatyDat, MonthNamesAndNullDates) {
    const q7::FormatySystemowe f = formaty('-');
    const char* const nazwy[12] = {"Styczeń", "Luty",     "Marzec",      "Kwiecień",
                                   "Maj",     "Czerwiec", "Lipiec",      "Sierpień",
                                   "Wrzesień", "Październik", "Listopad", "Grudzień"};
    // The first day exists in each month, so the loop can vary the month alone; nazwy counts from
    // 0, hence m - 1.
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(q7::FormatujDate("mmmm", QDate(2023, m, 1), f), QString::fromUtf8(nazwy[m - 1]));
    // A null date gives empty text and not an error. QString's == treats null and empty as equal,
    // so either passes.
    EXPECT_EQ(q7::FormatujDate("yyyy-mm-dd", QDate(), f), QString());
    EXPECT_EQ(q7::FormatujDateCzas("yyyy-mm-dd", QDateTime(), f), QString());
}

struct Parsowanie {
    const char* format;
    char separator;
    const char* tekst;
    QDateTime wynik;  // null: not accepted
};

class ParsowanieDat : public testing::TestWithParam<Parsowanie> {};

TEST_P(ParsowanieDat, ReadsTextOfTheFormat) {
    const Parsowanie& c = GetParam();
    // A rejected text is expected as an invalid QDateTime, so one comparison serves accepted and
    // rejected rows alike.
    EXPECT_EQ(q7::ParsujDateCzas(QString::fromUtf8(c.format), QString::fromUtf8(c.tekst),
                                 formaty(c.separator)),
              c.wynik)
        << c.format << " / " << c.tekst;
}

// Midnight, because a format without time tokens must read as the start of the day.
QDateTime dzien(int r, int m, int d) { return QDateTime(QDate(r, m, d), QTime(0, 0)); }

// Reading is looser than writing: "3-5-2024" fits dd/mm/yyyy, outer spaces are ignored and month
// names match in any case. Two-digit years split between 49 and 50, giving 2049 and 1950.
// Impossible dates, missing parts, trailing characters, a wrong separator, empty text and hour 24
// are rejected whole, with no partial result.
INSTANTIATE_TEST_SUITE_P(
    Teksty, ParsowanieDat,
    testing::Values(Parsowanie{"yyyy-mm-dd", '-', "2024-05-03", dzien(2024, 5, 3)},
                    Parsowanie{"dd/mm/yyyy", '-', "3-5-2024", dzien(2024, 5, 3)},
                    Parsowanie{"dd/mm/yyyy", '-', " 03-05-2024 ", dzien(2024, 5, 3)},
                    Parsowanie{"dd.mm.yy", '-', "03.05.49", dzien(2049, 5, 3)},
                    Parsowanie{"dd.mm.yy", '-', "03.05.50", dzien(1950, 5, 3)},
                    Parsowanie{"d mmmm yyyy", '-', "1 październik 2024", dzien(2024, 10, 1)},
                    Parsowanie{"d mmmm yyyy", '-', "7 MAJ 2024", dzien(2024, 5, 7)},
                    Parsowanie{"yyyy-mm-dd hh:nn:ss", '-', "2024-05-03 07:08:09",
                               QDateTime(QDate(2024, 5, 3), QTime(7, 8, 9))},
                    Parsowanie{"yyyy-mm-dd", '-', "2024-02-30", QDateTime()},
                    Parsowanie{"yyyy-mm-dd", '-', "2024-05", QDateTime()},
                    Parsowanie{"yyyy-mm-dd", '-', "2024-05-03x", QDateTime()},
                    Parsowanie{"yyyy/mm/dd", '-', "2024.05.03", QDateTime()},
                    Parsowanie{"yyyy-mm-dd", '-', "", QDateTime()},
                    Parsowanie{"yyyy-mm-dd hh:nn", '-', "2024-05-03 24:00", QDateTime()}));

TEST(FormatyDat, FormattedDatesReadBack) {
    const q7::FormatySystemowe f = formaty('-');
    // Each pattern gives a four-digit year, "ddddd" through the short format, so no century is
    // lost on the way back. The pattern with ddd also requires the parser to get past a weekday
    // name.
    const QStringList wzory{"yyyy/mm/dd", "d/m/yyyy", "dd mmmm yyyy", "ddd d mmm yyyy", "ddddd"};
    // A step of 37 days is longer than a month and not a multiple of 7, so successive dates change
    // both month and weekday: 25 December 1999 is followed by 31 January 2000.
    for (QDate d(1999, 12, 25); d < QDate(2026, 3, 1); d = d.addDays(37))
        for (const QString& wzor : wzory)
            ASSERT_EQ(q7::ParsujDate(wzor, q7::FormatujDate(wzor, d, f), f), d)
                << wzor.toStdString() << " " << d.toString(Qt::ISODate).toStdString();
}

TEST(FormatyDat, ShortFormOfTheProcessSettings) {
    // A reference to the settings shared by the whole process, so the changes below reach the
    // short functions, which take no settings argument.
    q7::FormatySystemowe& globalne = q7::Formaty();
    const q7::FormatySystemowe zapisane = globalne;
    // Holds only while no earlier test in the same process has left the settings changed.
    EXPECT_EQ(q7::DataNaTekst(QDate(2024, 5, 31)), "31.05.2024");  // the host's defaults
    globalne.SeparatorDaty = QLatin1Char('-');
    globalne.KrotkiFormatDaty = QStringLiteral("yyyy-mm-dd");
    EXPECT_EQ(q7::DataNaTekst(QDate(2024, 5, 31)), "2024-05-31");
    // Zero seconds are still written, and the date part follows the short format just set.
    EXPECT_EQ(q7::DataCzasNaTekst(QDateTime(QDate(2024, 5, 31), QTime(23, 5, 0))), "2024-05-31 23:05:00");
    EXPECT_EQ(q7::TekstNaDate("2024-05-31"), QDate(2024, 5, 31));
    EXPECT_EQ(q7::TekstNaDateCzas("2024-05-31 23:05:00"), QDateTime(QDate(2024, 5, 31), QTime(23, 5)));
    // Later tests depend on this restore. The checks above are EXPECTs, which do not leave the
    // function, so a failed one still gets here.
    globalne = zapisane;
}

TEST(UslugaBlokad, IsANewInterfaceObjectForEveryRequest) {
    q7::IQ7Unknown* a = q7::Q7API()->PobierzSerwis(q7::INT_LOCK);
    // Both objects are requested before either is released, so their addresses can be compared
    // without one reusing the other's memory.
    q7::IQ7Unknown* b = q7::Q7API()->PobierzSerwis(q7::INT_LOCK);
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);
    void* przez = nullptr;
    ASSERT_EQ(a->QueryInterface(q7::IID_IQ7Blokada, &przez), q7::S_OK);
    // The static_cast must give the same address as QueryInterface, because callers of the lock
    // service cast the result of PobierzSerwis directly.
    EXPECT_EQ(przez, static_cast<void*>(static_cast<q7::IQ7Blokada*>(a)));
    // This overwrites przez without a Release. The count on a is now 3: one from the request and
    // two from the successful queries.
    EXPECT_EQ(a->QueryInterface(q7::IID_IQ7Unknown, &przez), q7::S_OK);
    // A failed query must clear the pointer, which still holds the previous result, and must not
    // add a reference.
    EXPECT_EQ(a->QueryInterface(q7::IID_IQ7Sesja, &przez), q7::E_NOINTERFACE);
    EXPECT_EQ(przez, nullptr);
    EXPECT_EQ(a->Release(), 2);  // the two QueryInterface references are still there
    EXPECT_EQ(a->Release(), 1);
    // The last reference goes here, so a must not be used afterwards.
    EXPECT_EQ(a->Release(), 0);
    // One Release is enough for b, which shows that the queries on a did not touch its count.
    EXPECT_EQ(b->Release(), 0);
    // An unknown service number yields a null pointer, so callers must check before using the
    // result.
    EXPECT_EQ(q7::Q7API()->PobierzSerwis(999), nullptr);
}

}  // namespace
