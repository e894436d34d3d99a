/*
 * Turns a roster day and period into a payment date and moves it off days that are not worked.
 * DataBazowa places the day in its month and ObliczTermin passes the result to a function that
 * finds the working day, which is where the two sources differ. TTerminy queries the databases for
 * each date, while TKalendarzFirmy searches sorted lists filled by Wczytaj or restored by
 * Odczytaj. Both shift weekends first, then try the master calendars, then step through holidays,
 * so a change to one search has to be made in the other as well.
 */
#include "ledger/UTerminy.h"

#include "constants/uKolumny.h"

#include "db/uPolaczenie.h"

#include <QDataStream>
#include <QIODevice>

#include <algorithm>

namespace tavik {

namespace {

// The master calendar that covers the date, for its earliest day on or after the date that is
// not a Saturday, Sunday or holiday of its own marking.
const char* const SqlKalendarza =
    "Select distinct   kd.DZIEN,   kdz.RODZAJ,   kdz.RODZAJ_DNIA_WOLNEGO from KP_KALENDARZ k join KP_KALENDARZ_DNI kd "
    "on kd.ID_KALENDARZA = k.id   and kd.DZIEN >= :data join KP_KALENDARZ_DZIEN kdz on kdz.id = kd.ID_DNIA where "
    ":data between k.POCZATEK and k.KONIEC   and k.ID_PARENT is null   and kdz.RODZAJ_DNIA_WOLNEGO not in "
    "('\u015A','S','N') order by kd.dzien";

const char* const SqlSwieta = "Select DZIEN from KP_DNI_SWIATECZNE where DZIEN = :data";

// A returned row means yes. The shareholder's row and the share are both tied to the calendar year
// of the roster row, so a 100 percent share held in another year does not count.
const char* const SqlJdg =
    "select f.id  from AD_FIRMS f  join P7341_ZLD_FIRMY ef on ef.idfirmy = f.ID  join Q7_LATA_KALENDARZOWE lk on "
    "lk.NR_ROKU = ef.ROK  join Q7_UDZIALOWCY u on u.ID = ef.IDUDZIALOWCA and u.LATA_KALEND_ID = lk.ID  join "
    "Q7_UDZIALY ud on ud.ID_UDZIALOWCA = u.ID and ud.LATA_KALEND_ID = lk.ID  where f.id = :IDF and f.FIRM_TYPE = 1 "
    "and ef.ROK = :ROK and u.id = :IDU and ud.UDZIAL = 100";

}  // namespace

const TOpisObowiazku& OpisObowiazku(TObowiazek obowiazek) {
    // Indexed by the enum's value, so the rows must stay in the order of TObowiazek. The array is
    // static, which keeps the returned reference valid after the call.
    static const TOpisObowiazku opisy[] = {
        {kfirmy::TERMIN_ZUS, kfirmy::ZUS_OKRES, "ZUS", "ZUS"},
        {kfirmy::TERMIN_PODATEK, kfirmy::PODATEK_OKRES, "PIT", "podatku dochodowego"},
        {kfirmy::TERMIN_CIT, kfirmy::CIT_OKRES, "CIT", "CIT"},
        {kfirmy::TERMIN_PRAC, kfirmy::PRAC_OKRES, "PIT-4R", "podatku od wynagrodze\u0144"},
        {kfirmy::TERMIN_VAT, kfirmy::VAT_OKRES, "VAT", "VAT"},
    };
    return opisy[static_cast<int>(obowiazek)];
}

QDate PominWeekend(const QDate& data) {
    switch (data.dayOfWeek()) {
    case Qt::Saturday: return data.addDays(2);
    case Qt::Sunday: return data.addDays(1);
    // A null date has day of week 0 and comes back unchanged. Holidays are not looked at, so a
    // caller that steps past one has to call this again.
    default: return data;
    }
}

QString TTermin::Tekst() const { return Data.isNull() ? QString() : Data.toString(QStringLiteral("yyyy-MM-dd")); }

QString TTermin::Uwaga(TObowiazek obowiazek) const {
    const QString nazwa = QString::fromUtf8(OpisObowiazku(obowiazek).Nazwa);
    if (Niepoprawny)
        return QStringLiteral("Termin zap\u0142aty %1: dzie\u0144 %2 ustawiony w parametrach firmy nie jest poprawnym "
                              "dniem miesi\u0105ca, termin pomini\u0119to.")
            .arg(nazwa)
            .arg(Dzien);
    if (BezDnia)
        return QStringLiteral("Termin zap\u0142aty %1: w parametrach firmy nie ustawiono dnia zap\u0142aty (dzie\u0144 0), "
                              "termin pozostawiono pusty.")
            .arg(nazwa);
    if (Skrocony)
        return QStringLiteral("Termin zap\u0142aty %1: miesi\u0105c %2 nie ma dnia %3, przyj\u0119to ostatni dzie\u0144 "
                              "miesi\u0105ca (%4).")
            .arg(nazwa, Bazowa.toString(QStringLiteral("yyyy-MM")))
            .arg(Dzien)
            .arg(Bazowa.toString(QStringLiteral("yyyy-MM-dd")));
    return QString();
}

TTermin DataBazowa(const fb::Value& dzien, const fb::Value& okres, int miesiac, int rok) {
    TTermin t;
    const int64_t d = dzien.isNull() ? 0 : dzien.toInt();
    if (d == 0) {
        t.BezDnia = true;
        return t;
    }
    // Clamped so that the 64-bit value fits an int for the note; the tests below still use d
    // itself. A roster day of 5000 is kept as 1000 and ends on the month's last day.
    t.Dzien = int(std::clamp<int64_t>(d, -1000, 1000));
    if (d < 0) {
        t.Niepoprawny = true;
        return t;
    }
    int m, r = rok;
    // For May the quarterly formula gives ((5 - 1) / 3 + 1) * 3 + 1 = 7, so July. For November it
    // gives 13, as the monthly branch does for December, and the wrap below makes that January of
    // the next year.
    if (!okres.isNull() && okres.toInt() == 1) {
        // Day D of the first month of the next quarter.
        m = ((miesiac - 1) / 3 + 1) * 3 + 1;
    } else {
        m = miesiac + 1;
    }
    if (m > 12) {
        m -= 12;
        r += 1;
    }
    const QDate pierwszy(r, m, 1);
    // Day 31 for January 2023 lands in February, which has 28 days, so Bazowa becomes 2023-02-28
    // with Skrocony set. Without this test the QDate would be invalid and the result would look
    // like one without a date.
    if (d > pierwszy.daysInMonth()) {
        t.Skrocony = true;
        t.Bazowa = QDate(r, m, pierwszy.daysInMonth());
    } else {
        t.Bazowa = QDate(r, m, int(d));
    }
    return t;
}

TTermin ObliczTermin(const fb::Value& dzien, const fb::Value& okres, int miesiac, int rok,
                     const std::function<QDate(const QDate&)>& nastepnyRoboczy) {
    TTermin t = DataBazowa(dzien, okres, miesiac, rok);
    // With no base date the function is not called, so in TTerminy a roster row without a usable
    // day needs no connection to the company's database.
    if (!t.Bazowa.isNull()) t.Data = nastepnyRoboczy(t.Bazowa);
    return t;
}

// --- the calendar read once ---------------------------------------------------------------------

TKalendarzFirmy TKalendarzFirmy::Wczytaj(fb::Database& bazaFirmy, const QDate& od, const QDate& do_) {
    TKalendarzFirmy k;
    k.od_ = od;
    k.do_ = do_;
    // One statement for the master calendars (kind 1, by id), their working days (kind 2, by
    // calendar and day: the same join and the same exclusion of days off as the e-mail's query)
    // and the holidays (kind 3, by day): the reading of a company's calendar is mostly the
    // attachment and the preparing of statements, so it prepares one.
    fb::Query q(bazaFirmy);
    // Calendars are taken when they overlap the range, but days and holidays have no upper limit:
    // a date near the end of the range may have its next working day beyond it.
    q.prepare(QString::fromUtf8(
        "select 1, cast(k.ID as bigint), k.POCZATEK, k.KONIEC from KP_KALENDARZ k where k.ID_PARENT is null and "
        "k.POCZATEK <= :DO_ and k.KONIEC >= :OD "
        "union all select distinct 2, cast(kd.ID_KALENDARZA as bigint), kd.DZIEN, cast(null as date) from KP_KALENDARZ "
        "k "
        "join KP_KALENDARZ_DNI kd on kd.ID_KALENDARZA = k.id and kd.DZIEN >= :OD join KP_KALENDARZ_DZIEN kdz on kdz.id "
        "= "
        "kd.ID_DNIA where k.ID_PARENT is null and k.POCZATEK <= :DO_ and k.KONIEC >= :OD and "
        "kdz.RODZAJ_DNIA_WOLNEGO not in ('\u015A','S','N') "
        "union all select distinct 3, cast(null as bigint), s.DZIEN, cast(null as date) from KP_DNI_SWIATECZNE s "
        "where s.DZIEN >= :OD order by 1, 2, 3"));
    q.bind(QStringLiteral("OD"), od);
    q.bind(QStringLiteral("DO_"), do_);
    q.execute();
    std::vector<int64_t> idy;
    while (q.next()) {
        // The sort by kind, calendar and day brings the calendars in before their days, so idy is
        // complete when the first day arrives. It also leaves dni and swieta_ ascending, as the
        // searches in NastepnyDzienRoboczy need.
        switch (q.field(0).toInt()) {
        case 1:
            idy.push_back(q.field(1).toInt());
            k.kalendarze_.push_back({q.field(2).toDate(), q.field(3).toDate(), {}});
            break;
        case 2: {
            const auto it = std::find(idy.begin(), idy.end(), q.field(1).toInt());
            if (it != idy.end()) k.kalendarze_[size_t(it - idy.begin())].dni.push_back(q.field(2).toDate());
            break;
        }
        default: k.swieta_.push_back(q.field(2).toDate()); break;
        }
    }
    return k;
}

namespace {

constexpr quint32 ZnakKalendarza = 0x544B4631;  // "TKF1"
// More than any calendar holds: bytes that claim more are not ours.
constexpr quint32 NajwiecejKalendarzy = 1000, NajwiecejDni = 100000;

void zapiszDate(QDataStream& s, const QDate& d) { s << qint64(d.isValid() ? d.toJulianDay() : 0); }
QDate czytajDate(QDataStream& s) {
    qint64 jd = 0;
    s >> jd;
    return jd == 0 ? QDate() : QDate::fromJulianDay(jd);
}

// Dates ascending from a stream: the count is checked against the bytes left before anything is
// allocated.
bool czytajDaty(QDataStream& s, qint64 pozostalo, std::vector<QDate>& daty) {
    quint32 ile = 0;
    s >> ile;
    // A date takes 8 bytes, so a list of 1000 needs 8000. A list that passes here but still runs
    // out is caught by the status test after the loop.
    if (s.status() != QDataStream::Ok || ile > NajwiecejDni || qint64(ile) * 8 > pozostalo) return false;
    daty.reserve(ile);
    for (quint32 i = 0; i < ile; ++i) daty.push_back(czytajDate(s));
    return s.status() == QDataStream::Ok;
}

void zapiszDaty(QDataStream& s, const std::vector<QDate>& daty) {
    s << quint32(daty.size());
    for (const QDate& d : daty) zapiszDate(s, d);
}

}  // namespace

QByteArray TKalendarzFirmy::Zapisz() const {
    QByteArray dane;
    QDataStream s(&dane, QIODevice::WriteOnly);
    s.setVersion(QDataStream::Qt_6_0);
    // Odczytaj reads the fields in exactly this order: mark, range, calendars with their days,
    // holidays. Bytes kept from earlier would be misread after a change of layout unless the mark
    // changes with it.
    s << ZnakKalendarza;
    zapiszDate(s, od_);
    zapiszDate(s, do_);
    s << quint32(kalendarze_.size());
    for (const Kalendarz& k : kalendarze_) {
        zapiszDate(s, k.poczatek);
        zapiszDate(s, k.koniec);
        zapiszDaty(s, k.dni);
    }
    zapiszDaty(s, swieta_);
    return dane;
}

std::optional<TKalendarzFirmy> TKalendarzFirmy::Odczytaj(const QByteArray& dane) {
    QDataStream s(dane);
    s.setVersion(QDataStream::Qt_6_0);
    quint32 znak = 0, ile = 0;
    TKalendarzFirmy k;
    s >> znak;
    if (znak != ZnakKalendarza) return std::nullopt;
    k.od_ = czytajDate(s);
    k.do_ = czytajDate(s);
    s >> ile;
    // A calendar takes at least 20 bytes: two dates of 8 and a day count of 4. The test keeps a
    // damaged count from causing a large resize.
    if (s.status() != QDataStream::Ok || ile > NajwiecejKalendarzy || qint64(ile) * 20 > dane.size())
        return std::nullopt;
    k.kalendarze_.resize(ile);
    for (Kalendarz& c : k.kalendarze_) {
        c.poczatek = czytajDate(s);
        c.koniec = czytajDate(s);
        if (!czytajDaty(s, dane.size() - s.device()->pos(), c.dni)) return std::nullopt;
    }
    if (!czytajDaty(s, dane.size() - s.device()->pos(), k.swieta_) || !s.atEnd()) return std::nullopt;
    // What NastepnyDzienRoboczy searches must be in order.
    auto rosnaco = [](const std::vector<QDate>& d) { return std::is_sorted(d.begin(), d.end()); };
    if (!rosnaco(k.swieta_)) return std::nullopt;
    for (const Kalendarz& c : k.kalendarze_)
        if (!rosnaco(c.dni)) return std::nullopt;
    return k;
}

bool TKalendarzFirmy::Obejmuje(const QDate& data) const {
    const QDate d = PominWeekend(data);
    // A default calendar has a null od_ and covers nothing. For 2025 the range ends on 2026-02-03,
    // so December's day 31, Saturday 2026-01-31 moved to Monday 2026-02-02, is still inside.
    return !od_.isNull() && d >= od_ && d <= do_;
}

QDate TKalendarzFirmy::NastepnyDzienRoboczy(const QDate& data) const {
    QDate d = PominWeekend(data);
    QDate najwczesniejszy;
    for (const Kalendarz& k : kalendarze_) {
        if (d < k.poczatek || d > k.koniec) continue;
        const auto it = std::lower_bound(k.dni.begin(), k.dni.end(), d);
        if (it != k.dni.end() && (najwczesniejszy.isNull() || *it < najwczesniejszy)) najwczesniejszy = *it;
    }
    // No day has been found when no calendar covers d or the covering ones have none left. With
    // Friday 2024-11-01 in the holiday table, the loop goes to Saturday, then Monday 2024-11-04,
    // and tests that day again.
    if (!najwczesniejszy.isNull()) return najwczesniejszy;
    while (std::binary_search(swieta_.begin(), swieta_.end(), d)) d = PominWeekend(d.addDays(1));
    return d;
}

// --- the e-mail's way ---------------------------------------------------------------------------

TTermin TTerminy::DajTermin(TObowiazek obowiazek, int idFirmy, int idUdzialowca, int miesiac, int rok) {
    const TOpisObowiazku& o = OpisObowiazku(obowiazek);
    fb::Query q(polaczenie_.BazaGlowna);
    q.prepare(QStringLiteral("Select f.%1 AS %1, f.%2 from P7341_ZLD_FIRMY f where f.idfirmy = :IDF AND "
                             "f.idudzialowca = :IDUD AND f.rok = :ROK")
                  .arg(QLatin1String(o.KolumnaDnia), QLatin1String(o.KolumnaOkresu)));
    q.bind(QStringLiteral("IDF"), idFirmy);
    q.bind(QStringLiteral("IDUD"), idUdzialowca);
    q.bind(QStringLiteral("ROK"), rok);
    q.execute();
    // No roster row gives a result with no flag set, so Uwaga stays empty; a row without a day
    // sets BezDnia instead.
    if (!q.next()) return {};
    const fb::Value dzien = q.field(0), okres = q.field(1);
    q.close();
    return ObliczTermin(dzien, okres, miesiac, rok,
                        [&](const QDate& d) { return NastepnyDzienRoboczy(idFirmy, d); });
}

QDate TTerminy::NastepnyDzienRoboczy(int idFirmy, const QDate& data) {
    QDate d = PominWeekend(data);
    const fb::Value numer = fb::scalar(polaczenie_.BazaGlowna,
                                       QStringLiteral("Select distinct  \"NUMBER\" from AD_FIRMS where ID = :ID"),
                                       {{QStringLiteral("ID"), idFirmy}});
    if (numer.isNull())
        throw TBladTerminu(
            QStringLiteral("Nie znaleziono firmy o identyfikatorze %1, nie mo\u017cna ustali\u0107 terminu zap\u0142aty.")
                .arg(idFirmy));
    // BazaFirmy has to point at this company before the queries below, which carry no company id.
    if (!polaczenie_.PolaczZFirma(int(numer.toInt())))
        throw TBladTerminu(QStringLiteral("Nie uda\u0142o si\u0119 po\u0142\u0105czy\u0107 z baz\u0105 firmy nr %1, "
                                          "nie mo\u017cna ustali\u0107 terminu zap\u0142aty. %2")
                               .arg(numer.toInt())
                               .arg(polaczenie_.OstatniBlad)
                               .trimmed());
    fb::Database& baza = polaczenie_.BazaFirmy;
    {
        fb::Query q(baza);
        q.prepare(QString::fromUtf8(SqlKalendarza));
        q.bind(QStringLiteral("data"), d);
        q.execute();
        if (q.next()) return q.field(0).toDate();
    }
    fb::Query s(baza);
    s.prepare(QString::fromUtf8(SqlSwieta));
    // The statement is prepared once and run again for each candidate day, closed before the next
    // bind. The loop ends at the first weekday that is not in the table.
    for (;;) {
        s.bind(QStringLiteral("data"), d);
        s.execute();
        const bool swieto = s.next();
        s.close();
        if (!swieto) return d;
        d = PominWeekend(d.addDays(1));
    }
}

bool TTerminy::CzyJDG(int idFirmy, int idUdzialowca, int rok) {
    fb::Query q(polaczenie_.BazaGlowna);
    q.prepare(QString::fromUtf8(SqlJdg));
    q.bind(QStringLiteral("IDF"), idFirmy);
    q.bind(QStringLiteral("ROK"), rok);
    q.bind(QStringLiteral("IDU"), idUdzialowca);
    q.execute();
    return q.next();
}

}  // namespace tavik
