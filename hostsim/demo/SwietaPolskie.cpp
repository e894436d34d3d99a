/*
 * Works out the holidays of a year from Easter and classifies single days against that list.
 * swietaPolskie derives the movable feasts by day offsets from wielkanoc, and a caller passes its
 * result to rodzajDnia, which therefore needs the list for the year of the day in question.
 */
#include "hostsim/demo/SwietaPolskie.h"

#include <algorithm>

namespace demo {

QDate wielkanoc(int rok) {
    // The anonymous Gregorian computus (Meeus/Jones/Butcher).
    const int a = rok % 19, b = rok / 100, c = rok % 100, d = b / 4, e = b % 4;
    const int f = (b + 8) / 25, g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4, k = c % 4;
    // Adding 32 keeps the dividend from going negative, as h is at most 29 and k at most 3.
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    // For 2025, h = 23, l = 6 and m = 0 give 143: month 143 / 31 = 4, day 143 % 31 + 1 = 20, so 20
    // April.
    const int miesiac = (h + l - 7 * m + 114) / 31;
    const int dzien = (h + l - 7 * m + 114) % 31 + 1;
    return QDate(rok, miesiac, dzien);
}

QList<Swieto> swietaPolskie(int rok) {
    const QDate w = wielkanoc(rok);
    QList<Swieto> s = {
        {QDate(rok, 1, 1), QStringLiteral("Nowy Rok")},
        {QDate(rok, 1, 6), QStringLiteral("Święto Trzech Króli")},
        {w, QStringLiteral("Wielkanoc")},
        {w.addDays(1), QStringLiteral("Poniedziałek Wielkanocny")},
        {QDate(rok, 5, 1), QStringLiteral("Święto Pracy")},
        {QDate(rok, 5, 3), QStringLiteral("Święto Narodowe Trzeciego Maja")},
        {w.addDays(49), QStringLiteral("Zielone Świątki")},
        {w.addDays(60), QStringLiteral("Boże Ciało")},
        {QDate(rok, 8, 15), QStringLiteral("Wniebowzięcie Najświętszej Maryi Panny")},
        {QDate(rok, 11, 1), QStringLiteral("Wszystkich Świętych")},
        {QDate(rok, 11, 11), QStringLiteral("Narodowe Święto Niepodległości")},
        {QDate(rok, 12, 25), QStringLiteral("Boże Narodzenie (pierwszy dzień)")},
        {QDate(rok, 12, 26), QStringLiteral("Boże Narodzenie (drugi dzień)")},
    };
    if (rok >= 2025) s.append({QDate(rok, 12, 24), QStringLiteral("Wigilia Bożego Narodzenia")});
    // Christmas Eve was appended after 26 December, so the date order depends on this sort.
    std::sort(s.begin(), s.end(), [](const Swieto& a, const Swieto& b) { return a.dzien < b.dzien; });
    return s;
}

// Holidays are tested before weekends, so Easter Sunday gives 'Ś' and not 'N'.
QChar rodzajDnia(const QDate& dzien, const QList<Swieto>& swieta) {
    for (const Swieto& s : swieta)
        if (s.dzien == dzien) return QChar(0x015A);  // 'Ś'
    if (dzien.dayOfWeek() == Qt::Saturday) return QLatin1Char('S');
    if (dzien.dayOfWeek() == Qt::Sunday) return QLatin1Char('N');
    return QLatin1Char('R');
}

}  // namespace demo
