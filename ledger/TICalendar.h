// A calendar file of all-day events (iCalendar, RFC 5545): written with CRLF line ends, lines
// folded at 75 octets without splitting a UTF-8 character, texts escaped; and read back as far as
// a later export needs it (the events it held, to cancel those that are gone).
#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>

#include <vector>

namespace tavik {

struct TZdarzenieKalendarza {
    QString Uid;           // stable across exports: a calendar updates the event instead of doubling it
    QDate Dzien;           // the all-day event's day
    QString Podsumowanie;  // SUMMARY
    QString Opis;          // DESCRIPTION (line breaks allowed)
    // Days before Dzien that the reminder goes off at 8:00; 0: no reminder.
    int PrzypomnienieDniWczesniej = 0;
    bool Odwolane = false;  // STATUS:CANCELLED: a subscribed calendar drops the event
    bool operator==(const TZdarzenieKalendarza&) const = default;
};

class TICalendar {
public:
    // The whole file. `znacznik` is the moment of the export (DTSTAMP, in UTC).
    static QByteArray Zapisz(const QString& nazwaKalendarza, const std::vector<TZdarzenieKalendarza>& zdarzenia,
                             const QDateTime& znacznik);

    // The events of a file written by Zapisz (other calendars' files are read as far as they use
    // the same properties; unknown properties and components are skipped). Lines are unfolded
    // and texts unescaped. Anything that is not a calendar gives an empty list and `blad` says why.
    static std::vector<TZdarzenieKalendarza> Czytaj(const QByteArray& dane, QString* blad = nullptr);

    // A text value escaped as RFC 5545 wants it (backslash, semicolon, comma, line break).
    static QString Tekst(const QString& t);
    // One content line folded: CRLF and a blank before every 75 octets, never inside a character.
    static QByteArray Zawin(const QByteArray& linia);
};

}  // namespace tavik
