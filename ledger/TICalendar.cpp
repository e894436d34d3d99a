/*
 * Turns a list of all-day events into iCalendar text and reads such text back. When writing, text
 * values are escaped first, then converted to UTF-8, and each finished line is folded to the octet
 * limit. Reading undoes this in the opposite order: lines are unfolded, split into name and value,
 * and text is unescaped last. The reminder helpers form a similar pair and share one fixed trigger
 * shape, so a change to either one must be matched in the other. The functions keep no state
 * between calls.
 */
#include "ledger/TICalendar.h"

#include <QRegularExpression>
#include <QStringList>
#include <optional>

namespace tavik {

namespace {

constexpr int SZEROKOSC = 75;  // octets of a content line, CRLF not counted

QByteArray Data(const QDate& d) { return d.toString(QStringLiteral("yyyyMMdd")).toLatin1(); }

// "-PT16H" for the day before at 8:00, "-P2DT16H" for three days before.
QByteArray Wyzwalacz(int dniWczesniej) {
    // An all-day event starts at midnight, and 16 hours before that is 8:00 on the previous day;
    // each further day of notice adds one whole day. The caller passes only values above zero.
    return dniWczesniej == 1 ? QByteArray("-PT16H") : "-P" + QByteArray::number(dniWczesniej - 1) + "DT16H";
}

// Inverse of Wyzwalacz: "-P2DT16H" gives 2 + 1 = 3, and "-PT16H", with no day part, gives 1. A
// trigger of any other shape gives 0, the value for which Zapisz writes no alarm.
int DniZWyzwalacza(const QString& w) {
    static const QRegularExpression wzor(QStringLiteral("^-P(?:(\\d+)D)?T16H$"));
    const QRegularExpressionMatch m = wzor.match(w);
    if (!m.hasMatch()) return 0;
    return m.captured(1).isEmpty() ? 1 : m.captured(1).toInt() + 1;
}

QString BezZnakowUcieczki(QStringView t) {
    QString w;
    w.reserve(t.size());
    for (qsizetype i = 0; i < t.size(); ++i) {
        // A backslash that ends the text has nothing to escape and is kept as it is.
        if (t[i] == u'\\' && i + 1 < t.size()) {
            // Stepping past the escaped character keeps it from being read again: an escaped
            // backslash followed by n yields a backslash and an n, not a line break.
            const QChar n = t[++i];
            w += (n == u'n' || n == u'N') ? QChar(u'\n') : n;
        } else {
            w += t[i];
        }
    }
    return w;
}

}  // namespace

// The result holds no raw line break, so a multi-line value stays within its property.
QString TICalendar::Tekst(const QString& t) {
    QString w;
    w.reserve(t.size() + 8);
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar z = t[i];
        switch (z.unicode()) {
        case u'\\': w += QLatin1String("\\\\"); break;
        case u';': w += QLatin1String("\\;"); break;
        case u',': w += QLatin1String("\\,"); break;
        case u'\r':
            // CR LF counts as one line break, and so does a lone CR.
            if (i + 1 < t.size() && t[i + 1] == u'\n') ++i;
            w += QLatin1String("\\n");
            break;
        case u'\n': w += QLatin1String("\\n"); break;
        default:
            // Other control characters are not allowed in a text value.
            if (z.unicode() >= 0x20 && z.unicode() != 0x7F) w += z;
        }
    }
    return w;
}

// Splits by bytes, not characters: 200 ASCII bytes become pieces of 75, 74 and 51. A line of
// exactly 75 bytes stays whole.
QByteArray TICalendar::Zawin(const QByteArray& linia) {
    QByteArray w;
    w.reserve(linia.size() + linia.size() / 70 * 3 + 2);
    qsizetype od = 0;
    int miejsce = SZEROKOSC;
    while (linia.size() - od > miejsce) {
        // This is the first byte of the next piece; the loop condition keeps it inside the line.
        // In valid UTF-8 the step back is at most three bytes, so every pass moves forward.
        qsizetype koniec = od + miejsce;
        // Back to the first byte of a character (continuation bytes are 10xxxxxx).
        while (koniec > od && (static_cast<unsigned char>(linia[koniec]) & 0xC0) == 0x80) --koniec;
        w += linia.mid(od, koniec - od);
        w += "\r\n ";
        od = koniec;
        miejsce = SZEROKOSC - 1;  // the blank that starts the continuation is counted
    }
    w += linia.mid(od);
    w += "\r\n";
    return w;
}

QByteArray TICalendar::Zapisz(const QString& nazwaKalendarza, const std::vector<TZdarzenieKalendarza>& zdarzenia,
                              const QDateTime& znacznik) {
    QByteArray w;
    const auto linia = [&](const QByteArray& l) { w += Zawin(l); };
    const QByteArray stempel = znacznik.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1();
    linia("BEGIN:VCALENDAR");
    linia("VERSION:2.0");
    linia("PRODID:-//Tavik//Terminy platnosci//PL");
    linia("CALSCALE:GREGORIAN");
    linia("METHOD:PUBLISH");
    linia("X-WR-CALNAME:" + Tekst(nazwaKalendarza).toUtf8());
    for (const TZdarzenieKalendarza& z : zdarzenia) {
        linia("BEGIN:VEVENT");
        linia("UID:" + Tekst(z.Uid).toUtf8());
        linia("DTSTAMP:" + stempel);
        linia("DTSTART;VALUE=DATE:" + Data(z.Dzien));
        // The end date is exclusive, so an event on 20240131 ends on 20240201.
        linia("DTEND;VALUE=DATE:" + Data(z.Dzien.addDays(1)));
        // A cancellation is a newer version of the event, so a calendar that has it takes it.
        linia(z.Odwolane ? "SEQUENCE:1" : "SEQUENCE:0");
        linia(z.Odwolane ? "STATUS:CANCELLED" : "STATUS:CONFIRMED");
        linia("SUMMARY:" + Tekst(z.Podsumowanie).toUtf8());
        if (!z.Opis.isEmpty()) linia("DESCRIPTION:" + Tekst(z.Opis).toUtf8());
        linia("TRANSP:TRANSPARENT");
        if (z.PrzypomnienieDniWczesniej > 0 && !z.Odwolane) {
            linia("BEGIN:VALARM");
            linia("ACTION:DISPLAY");
            // A display alarm must carry its own description, so the summary is repeated here.
            linia("DESCRIPTION:" + Tekst(z.Podsumowanie).toUtf8());
            linia("TRIGGER:" + Wyzwalacz(z.PrzypomnienieDniWczesniej));
            linia("END:VALARM");
        }
        linia("END:VEVENT");
    }
    linia("END:VCALENDAR");
    return w;
}

// Sets `blad` only when the calendar header is missing and leaves it untouched otherwise, so an
// empty result without a message means that no usable event was found.
std::vector<TZdarzenieKalendarza> TICalendar::Czytaj(const QByteArray& dane, QString* blad) {
    // Unfolding: a line break followed by a blank or a tab joins the lines.
    QString tekst = QString::fromUtf8(dane);
    // Must come before unfolding, whose pattern expects a bare line feed before the blank.
    tekst.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    tekst.replace(QRegularExpression(QStringLiteral("\n[ \t]")), QString());
    const QStringList linie = tekst.split(u'\n', Qt::SkipEmptyParts);

    std::vector<TZdarzenieKalendarza> wynik;
    if (linie.isEmpty() || linie.first().trimmed().compare(QLatin1String("BEGIN:VCALENDAR"), Qt::CaseInsensitive) != 0) {
        if (blad) *blad = QStringLiteral("plik nie jest kalendarzem iCalendar (brak „BEGIN:VCALENDAR” na początku)");
        return wynik;
    }
    std::optional<TZdarzenieKalendarza> zdarzenie;
    int zagniezdzenie = 0;  // components inside the event (alarms)
    for (const QString& l : linie) {
        // The first colon ends the name, so later colons stay in the value.
        const qsizetype dwukropek = l.indexOf(u':');
        if (dwukropek < 0) continue;
        const QString nazwaZParametrami = l.left(dwukropek);
        const QString nazwa = nazwaZParametrami.section(u';', 0, 0).trimmed().toUpper();
        const QStringView wartosc = QStringView(l).mid(dwukropek + 1);
        if (nazwa == QLatin1String("BEGIN")) {
            // Any component opened inside an event, even another VEVENT, only raises the depth;
            // outside an event other components are ignored.
            if (wartosc.trimmed().compare(QLatin1String("VEVENT"), Qt::CaseInsensitive) == 0 && !zdarzenie)
                zdarzenie.emplace();
            else if (zdarzenie)
                ++zagniezdzenie;
            continue;
        }
        if (nazwa == QLatin1String("END")) {
            if (!zdarzenie) continue;
            if (zagniezdzenie > 0) {
                --zagniezdzenie;
                continue;
            }
            // An event without a UID or a valid day is dropped, as is one still open when the text
            // ends.
            if (!zdarzenie->Uid.isEmpty() && zdarzenie->Dzien.isValid()) wynik.push_back(*zdarzenie);
            zdarzenie.reset();
            continue;
        }
        if (!zdarzenie) continue;
        // Skipping the other nested properties keeps an alarm's DESCRIPTION from replacing the
        // event's own. With several alarms the last TRIGGER decides.
        if (zagniezdzenie > 0) {
            if (nazwa == QLatin1String("TRIGGER"))
                zdarzenie->PrzypomnienieDniWczesniej = DniZWyzwalacza(wartosc.trimmed().toString());
            continue;
        }
        // For DTSTART only the first eight characters count, so 20240131T080000Z gives 31 January
        // with no time zone conversion.
        if (nazwa == QLatin1String("UID"))
            zdarzenie->Uid = BezZnakowUcieczki(wartosc);
        else if (nazwa == QLatin1String("DTSTART"))
            zdarzenie->Dzien = QDate::fromString(wartosc.left(8).toString(), QStringLiteral("yyyyMMdd"));
        else if (nazwa == QLatin1String("SUMMARY"))
            zdarzenie->Podsumowanie = BezZnakowUcieczki(wartosc);
        else if (nazwa == QLatin1String("DESCRIPTION"))
            zdarzenie->Opis = BezZnakowUcieczki(wartosc);
        else if (nazwa == QLatin1String("STATUS"))
            zdarzenie->Odwolane = wartosc.trimmed().compare(QLatin1String("CANCELLED"), Qt::CaseInsensitive) == 0;
    }
    return wynik;
}

}  // namespace tavik
