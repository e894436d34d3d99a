// The board's open obligations as a calendar file (tavik-calendar's path), read back by Python's
// icalendar and by a calendar program; and the caretakers' workload against counts made in SQL.
#include "tools/tavik-calendar/KalendarzWsadowy.h"

#include "tests/mail/SrodowiskoPoczty.h"

#include "ledger/UTerminyKalendarza.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

using namespace poczta;

namespace {

// Prints the events as a JSON array sorted by UID, so two exports can be compared index by index.
// An all-day start comes out as a bare date such as 2024-02-15. A trigger is printed as Python
// writes a negative timedelta: "-1 day, 8:00:00" is minus one day plus eight hours, which is 08:00
// on the day before.
const char* const kCzytnik = R"PY(
import json, sys
from icalendar import Calendar
cal = Calendar.from_ical(open(sys.argv[1], 'rb').read())
out = []
for e in cal.walk('VEVENT'):
    out.append({"uid": str(e.get('UID')), "start": e.decoded('DTSTART').isoformat(),
                "summary": str(e.get('SUMMARY')), "description": str(e.get('DESCRIPTION', '')),
                "status": str(e.get('STATUS')),
                "alarms": [str(a.get('TRIGGER').dt) for a in e.walk('VALARM')]})
print(json.dumps(sorted(out, key=lambda e: e["uid"])))
)PY";

// GoogleTest builds a new fixture for each test, so a test that changes a payment or overwrites
// the file leaves the others alone. Within one test the exports share the same file, and several
// tests rely on that.
class Kalendarz : public testing::Test {
protected:
    SrodowiskoPoczty p;
    // Holds the calendar, the reader script and khal's files; the directory is removed with the
    // fixture.
    QTemporaryDir katalog;
    QString plik;
    // What the latest export wrote to its output and error streams; eksport() empties both first.
    QString wyjscie, bledy;

    void SetUp() override {
        ASSERT_TRUE(katalog.isValid());
        plik = katalog.filePath(QStringLiteral("terminy.ics"));
        // Caretaker 1 gets Alfa and Beta, caretaker 2 gets Beta and Gamma. The shared Beta lets
        // the workload test tell a total of distinct rows from a sum of the lines.
        p.s.opiekun(p.rosterAlfa, 1);
        p.s.opiekun(p.rosterBeta, 1);
        p.s.opiekun(p.rosterBeta, 2);
        p.s.opiekun(p.rosterGamma, 2);
        // Alfa, monthly: January's ZUS (due Thursday 15 February) and VAT (due Sunday 25 February,
        // hence Monday); February paid; November's VAT due on Christmas Day, moved past Boxing Day.
        p.s.wstawWierszDanych(Alfa, 0, 2024, 1,
                              {{"ZUS_SUMA", 1234.5}, {"ZUS_SUMA_ZAP", 0}, {"VAT_7W", 1}, {"VAT_7", 500}, {"VAT_7_ZAP", 0},
                               {"DOK_DOSTARCZONE", 1}, {"ZUS_DATA_MAILA", QDateTime(QDate(2024, 2, 5), QTime(9, 0))}});
        // The paid flag is 1, so this amount must give no event although it is above zero.
        p.s.wstawWierszDanych(Alfa, 0, 2024, 2, {{"ZUS_SUMA", 1000}, {"ZUS_SUMA_ZAP", 1}, {"DOK_DOSTARCZONE", 0}});
        p.s.wstawWierszDanych(Alfa, 0, 2024, 11, {{"VAT_7W", 1}, {"VAT_7", 10}, {"VAT_7_ZAP", 0}});
        // Beta pays VAT quarterly: nothing in January and February, March's due 25 April.
        p.s.wstawWierszDanych(Beta, NowakJan, 2024, 1, {{"VAT_7W", 1}, {"VAT_7", 0}, {"DOK_DOSTARCZONE", 0}});
        // A zero VAT amount leaves nothing open, even with the VAT flag set.
        p.s.wstawWierszDanych(Beta, NowakJan, 2024, 2, {{"VAT_7W", 1}, {"VAT_7", 0}});
        p.s.wstawWierszDanych(Beta, NowakJan, 2024, 3, {{"VAT_7W", 1}, {"VAT_7", 300}, {"VAT_7_ZAP", 0}});
        // Gamma: a refund, nothing to pay; its ZUS late on 1 March.
        p.s.wstawWierszDanych(Gamma, 0, 2024, 1,
                              {{"VAT_7W", 1}, {"VAT_7", 0}, {"VAT_7_ZWROT", 800}, {"ZUS_SUMA", 50}, {"ZUS_SUMA_ZAP", 0},
                               {"DOK_DOSTARCZONE", 0}});
    }

    // Exports miesiecy months starting from rok and miesiac, so (2024, 1, 3) covers January to
    // March. Caretaker 0 means no restriction by caretaker. The default day, 1 February 2024, lies
    // before the seeded January deadlines. The target file is not removed first, so a second call
    // meets what the first one left.
    tavik::KodWyjscia eksport(int rok, int miesiac, int miesiecy, int opiekun = 0, QDate dzis = QDate(2024, 2, 1)) {
        tavik::TOpcjeKalendarza o;
        o.Plik = plik;
        o.Rok = rok;
        o.Miesiac = miesiac;
        o.Miesiecy = miesiecy;
        o.Opiekun = opiekun;
        wyjscie.clear();
        bledy.clear();
        QTextStream out(&wyjscie), err(&bledy);
        return tavik::EksportujTerminyNaPolaczeniu(p.s.polaczenie, *p.s.start.InfoFirmy(), o, dzis, out, err);
    }

    // Reads the file back through Python rather than the exporter's own code. The checks are
    // EXPECT because ASSERT cannot be used in a function that returns a value; if the script
    // fails, the failure is recorded and output that is not JSON gives an empty array.
    QJsonArray przeczytane() {
        const QString skrypt = katalog.filePath(QStringLiteral("czytaj.py"));
        QFile s(skrypt);
        EXPECT_TRUE(s.open(QIODevice::WriteOnly));
        s.write(kCzytnik);
        // Closing flushes the script to disk before Python opens it.
        s.close();
        QProcess python;
        python.start(QStringLiteral(TAVIK_PYTHON3), {skrypt, plik});
        EXPECT_TRUE(python.waitForFinished(60000));
        EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().constData();
        return QJsonDocument::fromJson(python.readAllStandardOutput()).array();
    }

    // Shortens the call for expected identifiers, so the tests never spell out the UID format.
    static QString uid(int firma, int udzialowiec, int rok, int miesiac, tavik::TObowiazek o) {
        return tavik::TTerminyKalendarza::Uid(firma, udzialowiec, rok, miesiac, o);
    }
};

using O = tavik::TObowiazek;

TEST_F(Kalendarz, ZdarzeniaToOtwarteZobowiazaniaTablicyWDniachTerminow) {
    ASSERT_EQ(eksport(2024, 1, 3), tavik::Zakonczono) << bledy.toStdString();
    const QJsonArray ev = przeczytane();
    // The weekend case in numbers: Monday 26 February at 00:00, minus three days plus eight hours,
    // is Friday 23 February at 08:00.
    const struct {
        QString uid;
        const char* dzien;
        const char* przypomnienie;  // the alarm before the all-day start
    } oczekiwane[] = {
        {uid(Alfa, 0, 2024, 1, O::ZUS), "2024-02-15", "-1 day, 8:00:00"},
        {uid(Alfa, 0, 2024, 1, O::VAT), "2024-02-26", "-3 days, 8:00:00"},  // Monday: the Friday before
        {uid(Beta, NowakJan, 2024, 3, O::VAT), "2024-04-25", "-1 day, 8:00:00"},
        {uid(Gamma, 0, 2024, 1, O::ZUS), "2024-02-15", "-1 day, 8:00:00"},
    };
    // The count catches events that should not be there, such as Alfa's paid February ZUS; the
    // loop below looks up expected ones and would miss extras.
    ASSERT_EQ(ev.size(), qsizetype(std::size(oczekiwane))) << QJsonDocument(ev).toJson().constData();
    std::map<QString, QJsonObject> wedlugUid;
    for (const auto& e : ev) wedlugUid[e.toObject()[u"uid"].toString()] = e.toObject();
    for (const auto& o : oczekiwane) {
        // Checked before the lookup, because operator[] on a map would insert an empty object for
        // a missing UID.
        ASSERT_TRUE(wedlugUid.count(o.uid)) << o.uid.toStdString();
        const QJsonObject& e = wedlugUid[o.uid];
        EXPECT_EQ(e[u"start"].toString(), QLatin1String(o.dzien)) << o.uid.toStdString();
        EXPECT_EQ(e[u"status"].toString(), QStringLiteral("CONFIRMED"));
        // Comparing the whole array also requires that there is exactly one alarm.
        EXPECT_EQ(e[u"alarms"].toArray(), QJsonArray({QLatin1String(o.przypomnienie)})) << o.uid.toStdString();
    }
    const QJsonObject zus = wedlugUid[uid(Alfa, 0, 2024, 1, O::ZUS)];
    EXPECT_EQ(zus[u"summary"].toString(), QStringLiteral("ZUS – Alfa Sp. z o.o."));
    EXPECT_TRUE(zus[u"description"].toString().contains(QStringLiteral("Do zapłaty: 1234,50 zł")));
    EXPECT_TRUE(zus[u"description"].toString().contains(QStringLiteral("E-mail klienta: biuro@alfa.pl")));

    // A month's due date moved past two holidays; the reminder on the working day before.
    ASSERT_EQ(eksport(2024, 11, 1), tavik::Zakonczono) << bledy.toStdString();
    const QJsonArray listopad = przeczytane();
    // The same file held four events for January to March a moment ago. One event here means that
    // months outside the exported range are not carried over, not even as cancelled.
    ASSERT_EQ(listopad.size(), 1);
    EXPECT_EQ(listopad[0].toObject()[u"start"].toString(), QStringLiteral("2024-12-27"));
    // Three days back plus eight hours from 27 December is 24 December at 08:00, the last working
    // day before the holidays.
    EXPECT_EQ(listopad[0].toObject()[u"alarms"].toArray(), QJsonArray({QStringLiteral("-3 days, 8:00:00")}));
}

TEST_F(Kalendarz, DrugiZapisTeSameUidZaplaconeOdwolane) {
    ASSERT_EQ(eksport(2024, 1, 3), tavik::Zakonczono) << bledy.toStdString();
    const QJsonArray pierwszy = przeczytane();
    // Paying between two exports to the same file is what turns an event into a cancellation.
    p.s.ustaw(Alfa, 0, 2024, 1, QStringLiteral("VAT_7_ZAP"), 1);
    ASSERT_EQ(eksport(2024, 1, 3), tavik::Zakonczono) << bledy.toStdString();
    // Of the four events in the first file three are still open and one is now paid, so the file
    // keeps four entries.
    EXPECT_TRUE(wyjscie.contains(QStringLiteral("zdarzenia 3, odwołane 1"))) << wyjscie.toStdString();
    const QJsonArray drugi = przeczytane();
    ASSERT_EQ(drugi.size(), pierwszy.size());
    // Both arrays are sorted by UID, so equal indexes must hold the same obligation.
    for (qsizetype i = 0; i < drugi.size(); ++i) {
        const QJsonObject a = pierwszy[i].toObject(), b = drugi[i].toObject();
        EXPECT_EQ(a[u"uid"], b[u"uid"]);
        const bool vatAlfy = b[u"uid"].toString() == uid(Alfa, 0, 2024, 1, O::VAT);
        EXPECT_EQ(b[u"status"].toString(), vatAlfy ? QStringLiteral("CANCELLED") : QStringLiteral("CONFIRMED"));
    }
    // A third run keeps the cancellation for calendars that missed the second.
    ASSERT_EQ(eksport(2024, 1, 3), tavik::Zakonczono);
    EXPECT_TRUE(wyjscie.contains(QStringLiteral("zdarzenia 3, odwołane 1"))) << wyjscie.toStdString();
}

// The three cases share one file and run in this order on purpose: the last one replaces the
// calendar with plain text, after which exports are refused.
TEST_F(Kalendarz, OpiekunMiesiacBezWierszyIPlikNieKalendarz) {
    // Caretaker 2 looks after Beta and Gamma only.
    ASSERT_EQ(eksport(2024, 1, 3, 2), tavik::Zakonczono) << bledy.toStdString();
    QStringList uidy;
    for (const auto& e : przeczytane()) uidy << e.toObject()[u"uid"].toString();
    // Alfa's events are absent, and the order is the reader's sort by UID.
    EXPECT_EQ(uidy, QStringList({uid(Beta, NowakJan, 2024, 3, O::VAT), uid(Gamma, 0, 2024, 1, O::ZUS)}));

    // A month never refreshed: the file is written, the run says so and fails.
    EXPECT_EQ(eksport(2024, 3, 2), tavik::BladOdswiezania);
    EXPECT_TRUE(bledy.contains(QStringLiteral("miesiące bez wierszy"))) << bledy.toStdString();

    // Something else under the file's name is not replaced.
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("Ważne notatki biura\n");
    f.close();
    // The exit code is the same as for a month without rows, so the message is what tells the two
    // failures apart.
    EXPECT_EQ(eksport(2024, 1, 1), tavik::BladOdswiezania);
    EXPECT_TRUE(bledy.contains(QStringLiteral("nie jest kalendarzem"))) << bledy.toStdString();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("Ważne notatki biura\n"));
}

TEST_F(Kalendarz, ProgramKalendarzaPokazujeZdarzenia) {
    const QString khal = QStandardPaths::findExecutable(QStringLiteral("khal"));
    // Skipping ends the test here and reports it as skipped, not failed, on machines without the
    // program.
    if (khal.isEmpty()) GTEST_SKIP() << "no khal here";
    ASSERT_EQ(eksport(2024, 1, 3), tavik::Zakonczono) << bledy.toStdString();
    QDir(katalog.path()).mkpath(QStringLiteral("kal/biuro"));
    const QString konfiguracja = katalog.filePath(QStringLiteral("khal.conf"));
    QFile k(konfiguracja);
    ASSERT_TRUE(k.open(QIODevice::WriteOnly));
    // The date formats are fixed so that the listing can be searched for ISO dates. QString::arg
    // replaces only numbered markers, so %Y or %H stay as they are, and passing both paths in one
    // call keeps a percent sign in the first from being taken for a marker.
    k.write(QStringLiteral("[calendars]\n[[biuro]]\npath = %1\n[locale]\ndateformat = %Y-%m-%d\nlongdateformat = %Y-%m-%d\n"
                           "timeformat = %H:%M\ndatetimeformat = %Y-%m-%d %H:%M\nlongdatetimeformat = %Y-%m-%d %H:%M\n"
                           "[sqlite]\npath = %2\n")
                .arg(katalog.filePath(QStringLiteral("kal/biuro")), katalog.filePath(QStringLiteral("khal.db")))
                .toUtf8());
    k.close();
    // Runs khal with the test's own configuration and returns its standard output. A non-zero exit
    // is recorded as a failure, with khal's error text, but does not stop the test.
    const auto uruchom = [&](const QStringList& argumenty) {
        QProcess pr;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // A private HOME keeps the user's own khal settings and data out of the run; the UTF-8
        // locale below lets the dash and Polish letters through.
        env.insert(QStringLiteral("HOME"), katalog.path());
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        pr.setProcessEnvironment(env);
        pr.start(khal, QStringList{QStringLiteral("-c"), konfiguracja} + argumenty);
        EXPECT_TRUE(pr.waitForFinished(60000));
        EXPECT_EQ(pr.exitCode(), 0) << pr.readAllStandardError().constData();
        return QString::fromUtf8(pr.readAllStandardOutput());
    };
    // Batch mode imports without asking for confirmation, which nobody could answer here.
    uruchom({QStringLiteral("import"), QStringLiteral("--batch"), plik});
    // The range spans both of Alfa's deadlines, 15 and 26 February, and leaves out Beta's on 25
    // April.
    const QString luty = uruchom({QStringLiteral("list"), QStringLiteral("2024-02-14"), QStringLiteral("2024-02-27")});
    EXPECT_TRUE(luty.contains(QStringLiteral("2024-02-15"))) << luty.toStdString();
    EXPECT_TRUE(luty.contains(QStringLiteral("ZUS – Alfa Sp. z o.o."))) << luty.toStdString();
    EXPECT_TRUE(luty.contains(QStringLiteral("2024-02-26"))) << luty.toStdString();
    EXPECT_TRUE(luty.contains(QStringLiteral("VAT – Alfa Sp. z o.o."))) << luty.toStdString();
    // Gamma's name may appear because of its ZUS on 15 February; a VAT entry beside it would be
    // wrong, since its January VAT is a refund.
    EXPECT_FALSE(luty.contains(QStringLiteral("Gamma S.A.")) && luty.contains(QStringLiteral("VAT – Gamma")));
}

TEST_F(Kalendarz, ObciazenieOpiekunowZgadzaSieZLiczeniemWSql) {
    tavik::TCzytnikMiesiecy czytnik(p.s.polaczenie, *p.s.start.InfoFirmy());
    // Read as of 1 March, after the January deadlines of 15 and 26 February, so whatever is open
    // is also late.
    const tavik::TMiesiacTablicy styczen = czytnik.Czytaj(2024, 1, QDate(2024, 3, 1));
    tavik::TOpiekunowieRoku opiekunowie;
    opiekunowie.Wczytaj(p.s.glowna(), 2024);
    tavik::TObciazenieOpiekuna suma;
    const auto linie = tavik::ObciazenieOpiekunow(styczen, opiekunowie, &suma);
    // Must stop the test on failure, because linie[0] and linie[1] are indexed below.
    ASSERT_EQ(linie.size(), 2u);

    // Counted in SQL over the month rows of each caretaker's roster rows.
    const auto sql = [&](int uzytkownik, const char* warunek) {
        return int(ledgertest::skalar(
                       p.s.glowna(),
                       QStringLiteral("select count(*) from P7341_ZLD_DANE d where d.ROK = 2024 and d.MIESIAC = 1 and "
                                      "exists (select 1 from P7341_ZLD_UZYTKOWNICY u join P7341_ZLD_FIRMY wf on wf.ID = "
                                      "u.ID_ZLD_FIRMY where u.ID_UZYTKOWNIKA = :U and wf.IDFIRMY = d.IDFIRMY and "
                                      "wf.IDUDZIALOWCA = d.IDUDZIALOWCA and wf.ROK = d.ROK) and %1")
                           .arg(QLatin1String(warunek)),
                       {{"U", uzytkownik}})
                       .toInt());
    };
    for (const tavik::TObciazenieOpiekuna& l : linie) {
        // Adds the caretaker's number to any failure inside the loop.
        SCOPED_TRACE(l.Uzytkownik);
        EXPECT_EQ(l.Wiersze, sql(l.Uzytkownik, "1 = 1"));
        // A null counts as documents not delivered, the same as 0: one row for caretaker 1 (Beta),
        // two for caretaker 2 (Beta and Gamma).
        EXPECT_EQ(l.BrakDokumentow, sql(l.Uzytkownik, "coalesce(d.DOK_DOSTARCZONE, 0) = 0"));
        EXPECT_EQ(l.WyslaneListy, sql(l.Uzytkownik, "d.ZUS_DATA_MAILA is not null"));
        // Two counts are added because one row can hold two open obligations: Alfa's January row
        // gives 2, its ZUS and its VAT, while Gamma's gives 1.
        const int otwarte =
            sql(l.Uzytkownik, "d.ZUS_SUMA > 0 and coalesce(d.ZUS_SUMA_ZAP, 0) = 0") +
            sql(l.Uzytkownik, "d.VAT_7W = 1 and d.VAT_7 > 0 and coalesce(d.VAT_7_ZAP, 0) = 0");
        EXPECT_EQ(l.Otwarte, otwarte);
        EXPECT_EQ(l.PoTerminie, otwarte) << "all of January's are late on 1 March";
    }
    EXPECT_EQ(linie[0].Nazwa, QStringLiteral("Anna Admin"));
    EXPECT_EQ(linie[0].Wiersze, 2);  // Alfa and Beta
    EXPECT_EQ(linie[1].Wiersze, 2);  // Beta and Gamma
    // Adding the two lines would give 2 + 2 = 4, so the total has to count distinct rows.
    EXPECT_EQ(suma.Wiersze, 3) << "Beta, looked after by both, counts once in the total";
    EXPECT_EQ(suma.Otwarte, 3);      // Alfa's ZUS and VAT, Gamma's ZUS
}

}  // namespace
