// Polish public holidays (statutory days off), computed for any year.
#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace demo {

struct Swieto {
    QDate dzien;
    QString nazwa;
};

// Easter Sunday of the Gregorian calendar.
QDate wielkanoc(int rok);

// Every statutory holiday of the year in date order: the fixed ones, Easter Sunday and Monday,
// Pentecost Sunday, Corpus Christi, and Christmas Eve from 2025 on.
QList<Swieto> swietaPolskie(int rok);

// Day kind of a payroll calendar: 'Ś' public holiday, 'S' Saturday, 'N' Sunday, 'R' working.
QChar rodzajDnia(const QDate& dzien, const QList<Swieto>& swieta);

}  // namespace demo
