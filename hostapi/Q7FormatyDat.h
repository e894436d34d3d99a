// Dates as text with Delphi-style format texts and the process-wide separators of Formaty().
//
// Format tokens (letters in either case):
//   yyyy  year, four digits              yy  year, two digits
//   mmmm  month name ("Styczeń")         mmm short month name ("Sty")
//   mm    month, two digits              m   month without a leading zero
//   dddd  day name ("Poniedziałek")      ddd short day name ("Pn")
//   dd    day, two digits                d   day without a leading zero
//   ddddd the short date format          dddddd the long date format (of Formaty())
//   hh    hour 00-23                     h   hour without a leading zero
//   nn    minute, two digits             n   minute without a leading zero
//   ss    second, two digits             s   second without a leading zero
//   zzz   milliseconds, three digits     z   milliseconds without leading zeros
//   /     the date separator of Formaty()   :  the time separator ':'
//   "…" or '…'  copied as they stand
// m and mm right after an hour token (hh:mm) are minutes. Any other character is copied.
//
// Parsing follows the same format: numbers may lack their leading zeros, names match in any
// letter case, two-digit years 00-49 are 2000-2049 and 50-99 are 1950-1999, a year, month or
// day absent from the format is the current year, January, the 1st. Text that does not fit
// the format, or names no real date or time, gives a null result.
#pragma once

#include "hostapi/Q7Runtime.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace q7 {

QString FormatujDate(const QString& format, const QDate& data,
                     const FormatySystemowe& formaty = Formaty());
QString FormatujDateCzas(const QString& format, const QDateTime& czas,
                         const FormatySystemowe& formaty = Formaty());

QDate ParsujDate(const QString& format, const QString& tekst,
                 const FormatySystemowe& formaty = Formaty());
QDateTime ParsujDateCzas(const QString& format, const QString& tekst,
                         const FormatySystemowe& formaty = Formaty());

// With the short date format of Formaty(); a null date gives an empty text.
QString DataNaTekst(const QDate& data);
QDate TekstNaDate(const QString& tekst);
// The short date format, a blank and "hh:nn:ss".
QString DataCzasNaTekst(const QDateTime& czas);
QDateTime TekstNaDateCzas(const QString& tekst);

// Month names, index 0 = January.
QString NazwaMiesiaca(int indeks);

}  // namespace q7
