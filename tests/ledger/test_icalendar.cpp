// The calendar file: read back by Python's icalendar (an independent reader) and by our own reader,
// and checked line by line against the format's rules.
#include "ledger/TICalendar.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

using namespace tavik;

namespace {

// The bytes are opened in binary, so line ends and UTF-8 reach the library untouched, and the
// answer is one JSON object on standard output. json.dumps escapes letters outside ASCII, so the
// result does not depend on the console's encoding. An alarm comes out as Python's text of a time
// difference.
const char* const kCzytnik = R"PY(
import json, sys
from icalendar import Calendar
cal = Calendar.from_ical(open(sys.argv[1], 'rb').read())
out = {"name": str(cal.get('X-WR-CALNAME')), "events": []}
for e in cal.walk('VEVENT'):
    alarms = [str(a.get('TRIGGER').dt) for a in e.walk('VALARM')]
    out["events"].append({
        "uid": str(e.get('UID')), "start": e.decoded('DTSTART').isoformat(),
        "end": e.decoded('DTEND').isoformat(), "summary": str(e.get('SUMMARY')),
        "description": str(e.get('DESCRIPTION', '')), "status": str(e.get('STATUS')),
        "stamp": e.decoded('DTSTAMP').isoformat(), "alarms": alarms})
print(json.dumps(out))
)PY";

// The test picks these events by index, so their order matters: a long one with characters
// iCalendar has to escape (comma, semicolon, backslash, new line), a plain one, and a cancelled
// copy of the second with its own Uid and no days of reminder.
std::vector<TZdarzenieKalendarza> Zdarzenia() {
    TZdarzenieKalendarza zus;
    zus.Uid = QStringLiteral("tavik-7-0-202601-ZUS@p7341");
    zus.Dzien = QDate(2026, 2, 16);
    zus.Podsumowanie = QStringLiteral("ZUS – ELMAX; Sp. z o.o., Łódź");
    // Long enough to be folded, with Polish letters on the folds.
    zus.Opis = QStringLiteral("Do zapłaty: 1234,56 zł\nE-mail klienta: ksiegowosc@elmax.example\n") +
               QString(40, QChar(u'ż')) + QStringLiteral(" \\ koniec");
    zus.PrzypomnienieDniWczesniej = 3;  // due on a Monday: the Friday before
    TZdarzenieKalendarza vat;
    vat.Uid = QStringLiteral("tavik-9-4-202601-VAT@p7341");
    vat.Dzien = QDate(2026, 2, 25);
    vat.Podsumowanie = QStringLiteral("VAT – Pracownia");
    vat.PrzypomnienieDniWczesniej = 1;
    TZdarzenieKalendarza odwolane = vat;
    odwolane.Uid = QStringLiteral("tavik-9-4-202601-PIT@p7341");
    odwolane.Odwolane = true;
    odwolane.PrzypomnienieDniWczesniej = 0;
    return {zus, vat, odwolane};
}

TEST(ICalendar, PlikCzytaInnyProgramIZgadzaSieZZasadami) {
    const auto zdarzenia = Zdarzenia();
    const QByteArray dane =
        TICalendar::Zapisz(QStringLiteral("Terminy – biuro"), zdarzenia, QDateTime(QDate(2026, 2, 1), QTime(7, 30), Qt::UTC));

    // Every line ends in CRLF and has at most 75 octets; a fold never splits a character.
    const QList<QByteArray> linie = dane.split('\n');
    // A file ending in a line break leaves one empty piece after the split, so the loop below
    // stops one short of the end.
    ASSERT_TRUE(linie.last().isEmpty());
    for (qsizetype i = 0; i + 1 < linie.size(); ++i) {
        const QByteArray& l = linie[i];
        ASSERT_TRUE(l.endsWith('\r')) << i;
        // The carriage return still on the piece is not counted; the space that opens a folded
        // line is.
        EXPECT_LE(l.size() - 1, 75) << l.constData();
        // Decoding turns half a character into the replacement character, so the bytes come back
        // changed if a fold cuts a two-byte Polish letter.
        EXPECT_TRUE(QString::fromUtf8(l).toUtf8() == l) << "a whole character on each line: " << l.constData();
    }
    // The 40 letters ż in the description alone take 80 octets, more than one line may hold.
    EXPECT_TRUE(dane.contains("\r\n "));  // something was folded

    QTemporaryDir katalog;
    const QString plik = katalog.filePath(QStringLiteral("terminy.ics"));
    const QString skrypt = katalog.filePath(QStringLiteral("czytaj.py"));
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dane);
    f.close();
    QFile s(skrypt);
    ASSERT_TRUE(s.open(QIODevice::WriteOnly));
    s.write(kCzytnik);
    s.close();
    QProcess python;
    python.start(QStringLiteral(TAVIK_PYTHON), {skrypt, plik});
    // Also false when the interpreter cannot be started, so a missing Python fails here and not
    // later on an empty answer.
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().constData();
    const QJsonObject wynik = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    EXPECT_EQ(wynik[u"name"].toString(), QStringLiteral("Terminy – biuro"));
    const QJsonArray ev = wynik[u"events"].toArray();
    ASSERT_EQ(ev.size(), 3);
    const QJsonObject zus = ev[0].toObject();
    EXPECT_EQ(zus[u"uid"].toString(), zdarzenia[0].Uid);
    EXPECT_EQ(zus[u"start"].toString(), QStringLiteral("2026-02-16"));
    // The end of an all-day event is exclusive: one day on the 16th ends on the 17th.
    EXPECT_EQ(zus[u"end"].toString(), QStringLiteral("2026-02-17"));
    EXPECT_EQ(zus[u"summary"].toString(), zdarzenia[0].Podsumowanie);
    EXPECT_EQ(zus[u"description"].toString(), zdarzenia[0].Opis);
    EXPECT_EQ(zus[u"status"].toString(), QStringLiteral("CONFIRMED"));
    EXPECT_EQ(zus[u"stamp"].toString(), QStringLiteral("2026-02-01T07:30:00+00:00"));
    // 8:00 on the Friday before Monday's midnight start: 2 days and 16 hours before.
    EXPECT_EQ(zus[u"alarms"].toArray(), QJsonArray({QStringLiteral("-3 days, 8:00:00")}));
    // Python keeps the time part of a negative difference positive: 16 hours before midnight is -1
    // day plus 8 hours.
    EXPECT_EQ(ev[1].toObject()[u"alarms"].toArray(), QJsonArray({QStringLiteral("-1 day, 8:00:00")}));
    EXPECT_EQ(ev[2].toObject()[u"status"].toString(), QStringLiteral("CANCELLED"));
    EXPECT_TRUE(ev[2].toObject()[u"alarms"].toArray().isEmpty());

    // Our own reader gives back what was written.
    QString blad;
    // Compares the whole list with the input, so folding and escaping must both be undone and the
    // order kept.
    EXPECT_EQ(TICalendar::Czytaj(dane, &blad), zdarzenia);
    EXPECT_TRUE(blad.isEmpty());
}

// An empty list alone could also mean a calendar without events; the error text is what tells the
// caller that the input was no calendar.
TEST(ICalendar, CzytanieNieKalendarza) {
    const struct {
        const char* opis;
        QByteArray dane;
    } przypadki[] = {
        {"a spreadsheet", QByteArray("PK\x03\x04 binary", 11)},
        {"text", "Terminy: ZUS 15 lutego\r\n"},
        {"empty", ""},
    };
    for (const auto& p : przypadki) {
        QString blad;
        EXPECT_TRUE(TICalendar::Czytaj(p.dane, &blad).empty()) << p.opis;
        EXPECT_FALSE(blad.isEmpty()) << p.opis;
    }
}

}  // namespace
