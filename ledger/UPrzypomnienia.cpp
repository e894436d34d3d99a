/*
 * Works out when reminders of missing documents fall due, which rows they concern and what has
 * been noted about them. The date functions are pure calculations on public holidays and weekends.
 * The opt-outs and the times of sending are text entries in the settings store, one per company
 * and shareholder, whose keys carry the year and, for a sending, the month. Single entries are
 * read and written through the two key builders, while Stan reads a whole period by prefix, so
 * builders and prefixes must keep the same layout. BezDokumentow alone queries the tables and
 * takes no account of these entries.
 */
#include "ledger/UPrzypomnienia.h"

#include "constants/uKolumny.h"

#include "db/Uparametry.h"
#include "db/uPolaczenie.h"
#include "ledger/UParametryEmail.h"
#include "platform/fb/fb.h"

#include <QDateTime>
#include <QStringList>

namespace tavik {

namespace {

// Both prefixes are part of the stored keys: changing one would leave the existing entries
// unfound.
const QString PrzedrostekWylaczen = QStringLiteral("PRZYP_WYL_");
const QString PrzedrostekWyslanych = QStringLiteral("PRZYP_WYS_");

// All divisions are whole-number ones and the formula relies on it. For 2025: a = 11, h = 23, l =
// 6, m = 0, so the sum is 143; 143 / 31 gives month 4 and 143 % 31 + 1 gives day 20, that is 20
// April.
QDate Wielkanoc(int rok) {
    // The Gregorian computus (anonymous algorithm).
    const int a = rok % 19, b = rok / 100, c = rok % 100, d = b / 4, e = b % 4, f = (b + 8) / 25, g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30, i = c / 4, k = c % 4, l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int miesiac = (h + l - 7 * m + 114) / 31, dzien = (h + l - 7 * m + 114) % 31 + 1;
    return QDate(rok, miesiac, dzien);
}

// The company key at the end of a stored key ("..._<company>_<shareholder>").
std::optional<TKluczFirmy> kluczFirmy(const QString& klucz, qsizetype od) {
    // With "PRZYP_WYL_2025_17_4" and a prefix of 15 characters, "17_4" is left and gives company
    // 17, shareholder 4. A rest that isn't exactly two numbers gives nullopt, and Stan passes over
    // that entry.
    const QStringList czesci = klucz.mid(od).split(QLatin1Char('_'));
    if (czesci.size() != 2) return std::nullopt;
    bool ok1 = false, ok2 = false;
    const int f = czesci[0].toInt(&ok1), u = czesci[1].toInt(&ok2);
    if (!ok1 || !ok2) return std::nullopt;
    return TKluczFirmy{f, u};
}

}  // namespace

TUstawieniaPrzypomnien CzytajUstawieniaPrzypomnien(TParametry& parametry, int idUzytkownika) {
    TUstawieniaPrzypomnien u;
    u.Wlaczone = parametry.CzytajTekst(TParametry::FirmaModulu,
                                       TParametry::KluczUzytkownika(klucze::PRZYPOMNIENIA, idUzytkownika)) ==
                 QLatin1String("1");
    bool ok = false;
    const int dzien = parametry
                          .CzytajTekst(TParametry::FirmaModulu,
                                       TParametry::KluczUzytkownika(klucze::PRZYPOMNIENIA_DZIEN, idUzytkownika))
                          .trimmed()
                          .toInt(&ok);
    // An empty text, a non-number or a day out of range all end in the default day, so callers
    // never get an unusable value.
    u.DzienRoboczy = ok && dzien >= 1 && dzien <= TUstawieniaPrzypomnien::NajpozniejszyDzien
                         ? dzien
                         : TUstawieniaPrzypomnien::DomyslnyDzien;
    return u;
}

QString BrakiWzoruPrzypomnienia(TParametry& parametry, int idUzytkownika) {
    // Slots count from 0, so the last of the five is 4. A template added after it would shift this
    // index to the wrong slot.
    return BrakiWzoru(parametry, idUzytkownika, LiczbaWzorow - 1, true);
}

// Says nothing of ordinary weekends, so a caller looking for working days has to test those
// separately.
bool SwietoPanstwowe(const QDate& data) {
    const int m = data.month(), d = data.day();
    const struct {
        int m, d;
    } stale[] = {{1, 1}, {1, 6}, {5, 1}, {5, 3}, {8, 15}, {11, 1}, {11, 11}, {12, 25}, {12, 26}};
    for (const auto& s : stale)
        if (s.m == m && s.d == d) return true;
    // Christmas Eve is a day off from 2025 on.
    if (m == 12 && d == 24 && data.year() >= 2025) return true;
    // For 2025 Easter is 20 April, which makes Easter Monday 21 April and Corpus Christi, 60 days
    // on, 19 June.
    const QDate wielkanoc = Wielkanoc(data.year());
    // Easter Sunday and Pentecost fall on Sundays anyway; Easter Monday and Corpus Christi do not.
    return data == wielkanoc.addDays(1) || data == wielkanoc.addDays(60);
}

// For May 2025 and n = 5: the 1st is a holiday, the 2nd counts as one, the 3rd and 4th are a
// weekend, and the 5th to the 8th bring the count to five, so the 8th is returned. When n is
// beyond the month's working days, the last of them is returned; an invalid month gives an invalid
// date.
QDate DzienRoboczyMiesiaca(int rok, int miesiac, int n) {
    QDate ostatni;
    int licznik = 0;
    for (QDate d(rok, miesiac, 1); d.isValid() && d.month() == miesiac; d = d.addDays(1)) {
        if (d.dayOfWeek() >= 6 || SwietoPanstwowe(d)) continue;
        ostatni = d;
        if (++licznik == n) return d;
    }
    return ostatni;
}

// January steps back into the year before: 10 January 2025 gives 2024 and 12.
std::pair<int, int> PoprzedniMiesiac(const QDate& dzis) {
    return dzis.month() == 1 ? std::pair{dzis.year() - 1, 12} : std::pair{dzis.year(), dzis.month() - 1};
}

QString TPrzypomnienia::KluczWylaczenia(int idFirmy, int idUdzialowca, int rok) {
    return PrzedrostekWylaczen + QStringLiteral("%1_%2_%3").arg(rok).arg(idFirmy).arg(idUdzialowca);
}

// The month is padded to two digits, as in "PRZYP_WYS_2025_03_17_0"; Stan builds its prefix with
// the same padding and would miss the entries otherwise.
QString TPrzypomnienia::KluczWyslania(int idFirmy, int idUdzialowca, int rok, int miesiac) {
    return PrzedrostekWyslanych +
           QStringLiteral("%1_%2_%3_%4").arg(rok).arg(miesiac, 2, 10, QLatin1Char('0')).arg(idFirmy).arg(idUdzialowca);
}

TStanPrzypomnien TPrzypomnienia::Stan(int rok, int miesiac) {
    TStanPrzypomnien s;
    const QString wyl = PrzedrostekWylaczen + QString::number(rok) + QLatin1Char('_');
    const auto wylaczenia = parametry_.CzytajTekstyZPrzedrostkiem(TParametry::FirmaModulu, wyl);
    // The value has to be tested, not just the key's presence, because UstawWylaczenie stores "0"
    // when an opt-out is withdrawn.
    for (auto it = wylaczenia.cbegin(); it != wylaczenia.cend(); ++it)
        if (it.value() == QLatin1String("1"))
            if (auto k = kluczFirmy(it.key(), wyl.size())) s.Wylaczone.insert(*k);
    const QString wys =
        PrzedrostekWyslanych + QStringLiteral("%1_%2_").arg(rok).arg(miesiac, 2, 10, QLatin1Char('0'));
    const auto wyslane = parametry_.CzytajTekstyZPrzedrostkiem(TParametry::FirmaModulu, wys);
    for (auto it = wyslane.cbegin(); it != wyslane.cend(); ++it)
        if (!it.value().isEmpty())
            if (auto k = kluczFirmy(it.key(), wys.size())) s.Wyslane.insert(*k, it.value());
    return s;
}

bool TPrzypomnienia::Wylaczona(int idFirmy, int idUdzialowca, int rok) {
    return parametry_.CzytajTekst(TParametry::FirmaModulu, KluczWylaczenia(idFirmy, idUdzialowca, rok)) ==
           QLatin1String("1");
}

bool TPrzypomnienia::UstawWylaczenie(int idFirmy, int idUdzialowca, int rok, bool wylaczona) {
    return parametry_.ZapiszTekst(TParametry::FirmaModulu, KluczWylaczenia(idFirmy, idUdzialowca, rok),
                                  wylaczona ? QStringLiteral("1") : QStringLiteral("0"));
}

QString TPrzypomnienia::Wyslano(int idFirmy, int idUdzialowca, int rok, int miesiac) {
    return parametry_.CzytajTekst(TParametry::FirmaModulu, KluczWyslania(idFirmy, idUdzialowca, rok, miesiac));
}

bool TPrzypomnienia::ZapiszWyslanie(int idFirmy, int idUdzialowca, int rok, int miesiac, const QDateTime& kiedy) {
    // One key serves the whole month, so an entry stands for the month's sending and not for each
    // message.
    return parametry_.ZapiszTekst(TParametry::FirmaModulu, KluczWyslania(idFirmy, idUdzialowca, rok, miesiac),
                                  kiedy.toString(QStringLiteral("yyyy-MM-dd hh:mm")));
}

QSet<int> TPrzypomnienia::BezDokumentow(int rok, int miesiac) {
    // A null in either document column counts as 0, and both must be 0 for the row to qualify.
    // Archived companies and those with a blank e-mail are left out. A company without a data row
    // for the month isn't found, and the ids returned are those of the data rows, not of the
    // roster. The column names are put in as text, since only values can be bound as parameters.
    fb::Query q(
        polaczenie_.BazaGlowna,
        QStringLiteral(
            "select d.ID from P7341_ZLD_DANE d join P7341_ZLD_FIRMY wf on wf.IDFIRMY = d.IDFIRMY and "
            "wf.IDUDZIALOWCA = d.IDUDZIALOWCA and wf.ROK = d.ROK where d.ROK = :ROK and d.MIESIAC = :MIESIAC and "
            "coalesce(d.%1, 0) = 0 and coalesce(d.%2, 0) = 0 and coalesce(wf.%3, 0) <> 1 and "
            "coalesce(trim(wf.%4), '') <> ''")
            .arg(kdane::DOK_DOSTARCZONE, kdane::DOK_ILOSC_DOK, kfirmy::ARCHIWALNA, kfirmy::EMAIL));
    QSet<int> wynik;
    for (const fb::Query& w : q.run({{"ROK", rok}, {"MIESIAC", miesiac}})) wynik.insert(int(w.field(0).toInt()));
    return wynik;
}

}  // namespace tavik
