/*
 * Works out, for each row of a month's board, which obligations are open, when they fall due and
 * whether they are late, then filters, sums and describes those states. Due days come from a
 * roster held for one year at a time and are moved to working days by each company's calendar, so
 * both should be in place before Stany or Stan runs. Calendars arrive through UstawKalendarz or
 * from a packed copy kept in the main database, which stands in until a company's own calendar is
 * read. PrzeliczFirmy then recomputes just the rows of the companies concerned. A pool of threads
 * reads calendars from the company databases and holds the results until Odbierz takes them.
 */
#include "ledger/UTerminyTablicy.h"

#include "db/Uparametry.h"
#include "ledger/uLog.h"

#include <QDataStream>
#include <QIODevice>

#include <algorithm>
#include <cstdio>

namespace tavik {

namespace {

// A flag is set only when it is exactly 1.
bool jeden(const fb::Value& v) { return !v.isNull() && v.toInt() == 1; }
// NULL counts as 0, so a row without a shareholder gets the key (IDFIRMY, 0) both when the roster
// is stored and when it is looked up.
int liczba(const fb::Value& v) { return v.isNull() ? 0 : int(v.toInt()); }

// The order of the summary: what the office pays most often first.
constexpr TObowiazek KolejnoscPodsumowania[] = {TObowiazek::ZUS, TObowiazek::VAT, TObowiazek::Podatek,
                                                TObowiazek::CIT, TObowiazek::Prac};

// "yyyy-mm-dd" (for every row of a board: without a format to parse).
QString dataTekst(const QDate& d) {
    // An invalid date gives an empty text instead of digits made from an invalid year, month and
    // day.
    if (!d.isValid()) return QString();
    char bufor[16];
    std::snprintf(bufor, sizeof bufor, "%04d-%02d-%02d", d.year(), d.month(), d.day());
    return QString::fromLatin1(bufor);
}

}  // namespace

// Builds the name index once per board, so that reading a field of a row needs no search by name
// for the columns listed in TPoleWiersza.
TPolaZbioru::TPolaZbioru(const TZbiorWierszy& zbior) : zbior_(zbior) {
    // As given and in upper case: the names asked for are mostly written as the query gives them,
    // which spares a case conversion per look-up (the states run for every row of a board).
    for (int k = 0; k < zbior.Kolumny.size(); ++k) {
        // An insert replaces an earlier entry, so of two columns whose names differ only in case
        // the later one answers to the upper-case name.
        kolumny_.insert(zbior.Kolumny[k].toUpper(), k);
        kolumny_.insert(zbior.Kolumny[k], k);
    }
    // Must come after the loop, because Kolumna searches the index just filled. A column the query
    // did not return is remembered as -1.
    for (int p = 0; p < LiczbaPolWiersza; ++p) miejsca_[size_t(p)] = Kolumna(NazwaPola(TPoleWiersza(p)));
}

// Tries the name as given, then in upper case; -1 means that the board has no such column, and
// Liczba and Przygotuj accept that value.
int TPolaZbioru::Kolumna(const QString& nazwa) const {
    const auto it = kolumny_.constFind(nazwa);
    return it != kolumny_.constEnd() ? *it : kolumny_.value(nazwa.toUpper(), -1);
}

// The view is given the addresses of the row and of this object's index, so it must not be used
// after this object is gone or the board's rows have changed. A row number out of range gives an
// empty view.
TPoleTablicy TPolaZbioru::Pole(int wiersz) const {
    if (wiersz < 0 || wiersz >= zbior_.Wiersze.size()) return TPoleTablicy();
    return TPoleTablicy(&zbior_.Wiersze[wiersz], &kolumny_, &miejsca_);
}

// Asks the processor to load the row's fields ahead of their use; it changes no result. Rows past
// the end are ignored, which lets Stany ask for rows beyond the last one.
void TPolaZbioru::Przygotuj(int wiersz) const {
    if (wiersz < 0 || wiersz >= zbior_.Wiersze.size()) return;
    const QList<fb::Value>& w = zbior_.Wiersze[wiersz];
    for (int k : miejsca_)
        if (k >= 0 && k < w.size()) __builtin_prefetch(&w[k]);
}

// A missing column, a row out of range, a row shorter than the column list and NULL all read as 0,
// so a caller cannot tell them from a stored 0.
int TPolaZbioru::Liczba(int wiersz, int kolumna) const {
    if (kolumna < 0 || wiersz < 0 || wiersz >= zbior_.Wiersze.size()) return 0;
    const QList<fb::Value>& w = zbior_.Wiersze[wiersz];
    return kolumna < w.size() ? liczba(w[kolumna]) : 0;
}

// Builds the hint in a fixed order: open obligations by date, those with nothing to pay, those
// paid, then the note on an unreadable calendar. A row with none of these gives an empty text.
QString TStanTerminow::Podpowiedz() const {
    // The open obligations grouped by date, the earliest first; those without a day last. Made
    // for every row of a board: five entries sorted in place, no containers.
    std::array<std::pair<QDate, TObowiazek>, 5> otwarte;
    // Only the first `ile` entries are filled; the sort and the loop below must stop there.
    size_t ile = 0;
    for (TObowiazek o : WszystkieObowiazki)
        if ((*this)[o].Otwarte()) otwarte[ile++] = {(*this)[o].Termin.Data, o};
    // Null dates are ordered last explicitly. Being stable, the sort keeps obligations of one date
    // in the order of WszystkieObowiazki.
    std::stable_sort(otwarte.begin(), otwarte.begin() + ile, [](const auto& a, const auto& b) {
        return !a.first.isNull() && (b.first.isNull() || a.first < b.first);
    });
    QString tekst;
    // Gathered over all obligations of one date and cleared when the date changes, so one late
    // obligation marks its whole group but not the next.
    bool poTerminie = false;
    for (size_t i = 0; i < ile; ++i) {
        const QDate& data = otwarte[i].first;
        // Equal dates are neighbours after the sort, so comparing with the previous entry is
        // enough to find where a group starts. Two obligations A and B due on 2024-05-15 and C due
        // on 2024-05-20 give "A, B: 2024-05-15", a line break, then "C: 2024-05-20".
        const bool nowaData = i == 0 || otwarte[i - 1].first != data;
        if (nowaData) poTerminie = false;
        poTerminie = poTerminie || (*this)[otwarte[i].second].PoTerminie;
        if (nowaData && i > 0) tekst += QLatin1Char('\n');
        if (!nowaData) tekst += QLatin1String(", ");
        tekst += QLatin1String(OpisObowiazku(otwarte[i].second).Skrot);
        // The date is written once, after the last short name of its group; earlier members of the
        // group go on to the next entry.
        const bool ostatni = i + 1 == ile || otwarte[i + 1].first != data;
        if (!ostatni) continue;
        if (data.isNull()) {
            tekst += QLatin1String(": bez terminu w parametrach firmy");
            continue;
        }
        tekst += QLatin1String(": ") + dataTekst(data);
        if (poTerminie) tekst += QLatin1String(" (po terminie)");
        else if (data == Najblizszy && Wkrotce) tekst += QStringLiteral(" (w ciągu 3 dni roboczych)");
    }
    // Puts the line break before a line rather than after it, so the text neither starts nor ends
    // with an empty line, whichever parts are present.
    auto linia = [&tekst](const QString& l) {
        if (!tekst.isEmpty()) tekst += QLatin1Char('\n');
        tekst += l;
    };
    // What applies with nothing to pay, and why.
    for (TObowiazek o : WszystkieObowiazki) {
        const TStanObowiazku& s = (*this)[o];
        if (s.Dotyczy && !s.DoZaplaty)
            linia(QLatin1String(OpisObowiazku(o).Skrot) + QStringLiteral(": nic do zapłaty") +
                  (s.NicDoZaplaty.isEmpty() ? QString() : QStringLiteral(" (") + s.NicDoZaplaty + QLatin1Char(')')));
    }
    QStringList zaplacone;
    for (TObowiazek o : WszystkieObowiazki)
        if ((*this)[o].Dotyczy && (*this)[o].DoZaplaty && (*this)[o].Zaplacone)
            zaplacone << QLatin1String(OpisObowiazku(o).Skrot);
    if (!zaplacone.isEmpty()) linia(QStringLiteral("Zapłacone: ") + zaplacone.join(QStringLiteral(", ")));
    // The calendar affects only due dates, so a row with nothing open does not mention that it
    // could not be read.
    if (BezKalendarza && Otwarte)
        linia(QStringLiteral("Nie udało się odczytać kalendarza firmy: terminy przesunięte tylko o weekendy."));
    return tekst;
}

// --- roster and calendars ------------------------------------------------------------------------

void TTerminyTablicy::WczytajRoster(fb::Database& glowna, int rok) {
    // The day and period columns are added in pairs, in the order of WszystkieObowiazki. The
    // reading below finds them by position alone, so the two must change together.
    QStringList kolumny;
    for (TObowiazek o : WszystkieObowiazki) {
        const TOpisObowiazku& opis = OpisObowiazku(o);
        kolumny << QStringLiteral("f.") + QLatin1String(opis.KolumnaDnia)
                << QStringLiteral("f.") + QLatin1String(opis.KolumnaOkresu);
    }
    fb::Query q(glowna, QStringLiteral("select f.IDFIRMY, f.IDUDZIALOWCA, a.TAXID, ud.NIP, %1 from P7341_ZLD_FIRMY f "
                                       "left join AD_FIRMS a on a.ID = f.IDFIRMY "
                                       "left join Q7_UDZIALOWCY ud on ud.ID = f.IDUDZIALOWCA "
                                       "where f.ROK = :ROK order by f.ID")
                            .arg(kolumny.join(QStringLiteral(", "))));
    // Filled apart and moved into roster_ at the end: if the query throws halfway, the previous
    // roster and its year stay as they were.
    std::map<std::pair<int, int>, TDni> roster;
    for (const fb::Query& w : q.run({{"ROK", rok}})) {
        const std::pair<int, int> klucz{liczba(w.field(0)), liczba(w.field(1))};
        if (roster.count(klucz)) continue;  // the first row found, as the e-mail reads it
        TDni d;
        QStringList nip;
        // Columns 2 and 3 are the tax ids of the company and the shareholder. They are joined by a
        // line break, which TFiltrTablicy::Pasuje splits on to search each by itself.
        for (int i : {2, 3})
            if (!w.field(i).isNull() && !w.field(i).toString().trimmed().isEmpty())
                nip << w.field(i).toString().trimmed();
        d.Nip = nip.join(QLatin1Char('\n'));
        // Four columns precede the pairs: obligation 0 has its day in column 4 and its period in
        // 5, obligation 4 in 12 and 13. Termin and Stan index these arrays by the enum's value, so
        // WszystkieObowiazki must follow the enum's order.
        for (size_t i = 0; i < 5; ++i) {
            d.Dzien[i] = w.field(int(4 + 2 * i));
            d.Okres[i] = w.field(int(5 + 2 * i));
        }
        roster.emplace(klucz, std::move(d));
    }
    roster_ = std::move(roster);
    rokRostera_ = rok;
}

// Replaces the days of one roster entry without reading the database.
void TTerminyTablicy::UstawDni(int rok, int idFirmy, int idUdzialowca, const std::array<fb::Value, 5>& dni,
                               const std::array<fb::Value, 5>& okresy, const QString& nip) {
    // The roster holds a single year. Entries of another year are dropped, as they would otherwise
    // be taken for days of the new one.
    if (rok != rokRostera_) roster_.clear();
    rokRostera_ = rok;
    roster_[{idFirmy, idUdzialowca}] = TDni{dni, okresy, nip};
}

// The result has one state per row, in the order of the rows; the other methods match states to
// rows by this index.
std::vector<TStanTerminow> TTerminyTablicy::Stany(const TZbiorWierszy& tablica, int rok, int miesiac) const {
    const TPolaZbioru pola(tablica);
    // Taken once for the whole board, so a run that passes midnight does not judge its rows by two
    // different days.
    const QDate dzis = Dzis();
    std::vector<TStanTerminow> stany;
    stany.reserve(size_t(tablica.Wiersze.size()));
    constexpr int Naprzod = 8;
    // The first eight rows are requested here; after that each step requests the row eight ahead,
    // so row 8 is asked for while row 0 is being computed.
    for (int w = 0; w < Naprzod; ++w) pola.Przygotuj(w);
    for (int w = 0; w < tablica.Wiersze.size(); ++w) {
        pola.Przygotuj(w + Naprzod);
        stany.push_back(Stan(pola.Pole(w), rok, miesiac, dzis));
    }
    return stany;
}

// Recomputes only the rows whose NRFIRMY is in `numery` and returns the indices, ascending, of
// those whose state really changed, so a caller can redraw just these.
std::vector<int> TTerminyTablicy::PrzeliczFirmy(const TZbiorWierszy& tablica, std::vector<TStanTerminow>& stany,
                                                const std::set<int>& numery, int rok, int miesiac,
                                                const QDate& dzis) const {
    std::vector<int> zmienione;
    const TPolaZbioru pola(tablica);
    const int numer = pola.Kolumna(QStringLiteral("NRFIRMY"));
    if (numer < 0 || numery.empty()) return zmienione;
    // Makes every row index valid below. Rows added by this and belonging to other companies keep
    // a default state until they are computed.
    stany.resize(size_t(tablica.Wiersze.size()));
    for (int w = 0; w < tablica.Wiersze.size(); ++w) {
        if (!numery.count(pola.Liczba(w, numer))) continue;
        TStanTerminow stan = Stan(pola.Pole(w), rok, miesiac, dzis);
        // An equal state is not reported: a calendar that moves no due date of the row leaves the
        // row out of the result.
        if (stan == stany[size_t(w)]) continue;
        stany[size_t(w)] = std::move(stan);
        zmienione.push_back(w);
    }
    return zmienione;
}

// Collects the companies whose calendar can still change what the board shows: those with an open
// obligation. The set holds a company once, however many rows it has.
std::set<int> TTerminyTablicy::FirmyDoKalendarza(const TZbiorWierszy& tablica, const std::vector<TStanTerminow>& stany,
                                                 int rok, bool takzeWczytane) const {
    std::set<int> wynik;
    const TPolaZbioru pola(tablica);
    const int kolumna = pola.Kolumna(QStringLiteral("NRFIRMY"));
    if (kolumna < 0) return wynik;
    for (int w = 0; w < tablica.Wiersze.size() && size_t(w) < stany.size(); ++w) {
        if (!stany[size_t(w)].Otwarte) continue;
        const int numer = pola.Liczba(w, kolumna);
        // A calendar taken from the kept copy is asked for again, because it may have changed
        // since it was stored. With `takzeWczytane` those already read are asked for as well.
        if (numer > 0 && (takzeWczytane || !MaKalendarz(numer, rok) || Zachowany(numer, rok))) wynik.insert(numer);
    }
    return wynik;
}

QString TTerminyTablicy::Nip(int idFirmy, int idUdzialowca) const {
    const auto it = roster_.find({idFirmy, idUdzialowca});
    return it == roster_.end() ? QString() : it->second.Nip;
}

// A null calendar is a valid argument and records that the company's calendar could not be read;
// `kalendarz` reports such an entry through `nieczytelny`.
void TTerminyTablicy::UstawKalendarz(int numer, int rok, std::shared_ptr<const TKalendarzFirmy> kalendarz) {
    // From here on the entry comes from a reading and not from the kept copy, so FirmyDoKalendarza
    // stops asking for it.
    zachowane_.erase({numer, rok});
    const auto it = kalendarze_.find({numer, rok});
    // What is kept follows what was read: a calendar that came anew, changed or can no longer be
    // read (the kept one is dropped then).
    const TKalendarzFirmy* byl = it != kalendarze_.end() ? it->second.get() : nullptr;
    // Marks the year for saving on a real difference only: null to a calendar, a calendar to null,
    // or unequal contents. It must run before the assignment below, which may free the calendar
    // `byl` points to.
    if (bool(byl) != bool(kalendarz) || (byl && !(*byl == *kalendarz))) doZachowania_.insert(rok);
    kalendarze_[{numer, rok}] = std::move(kalendarz);
    trzeci_ = {};  // a new calendar may come at a freed one's address
}

namespace {

constexpr quint32 ZnakRoku = 0x544B5231;  // "TKR1"
// Limits for OdczytajRok: a damaged header must not lead to a huge allocation or a very long loop.
constexpr quint32 NajwiecejFirm = 1000000;
constexpr qint64 NajwiekszyRok = 256ll << 20;  // bytes of a year's calendars unpacked

// Each year is stored under its own key, so saving one year leaves the others untouched.
QString kluczRoku(int rok) { return QString(klucze::KALENDARZE_FIRM) + QString::number(rok); }

}  // namespace

// Packs a year as a header (mark, year, count) followed by number, length and bytes for each
// company. OdczytajRok reads the same layout, so both must change together.
QByteArray TTerminyTablicy::ZachowajRok(int rok,
                                        const std::map<int, std::shared_ptr<const TKalendarzFirmy>>& kalendarze) {
    QByteArray dane;
    QDataStream s(&dane, QIODevice::WriteOnly);
    // Fixes the stream's format, so data written under one Qt version is read alike under another;
    // the reader sets the same version.
    s.setVersion(QDataStream::Qt_6_0);
    quint32 ile = 0;
    // Unreadable calendars are not stored, and the count stands before the entries, so the
    // non-null ones must be counted first.
    for (const auto& [numer, k] : kalendarze) ile += k ? 1 : 0;
    s << ZnakRoku << qint32(rok) << ile;
    for (const auto& [numer, k] : kalendarze) {
        if (!k) continue;
        const QByteArray bajty = k->Zapisz();
        s << qint32(numer) << quint32(bajty.size());
        // Written raw, without a length of its own; the length before it tells the reader where
        // the next company starts.
        s.writeRawData(bajty.constData(), int(bajty.size()));
    }
    // Dates one after another pack well: a year of a thousand companies is a few hundred kB.
    return qCompress(dane);
}

// Accepts the data whole or not at all: `wynik` is emptied first and filled only once every check
// has passed.
bool TTerminyTablicy::OdczytajRok(const QByteArray& spakowane, int rok,
                                  std::map<int, std::shared_ptr<const TKalendarzFirmy>>& wynik) {
    wynik.clear();
    std::map<int, std::shared_ptr<const TKalendarzFirmy>> kalendarze;
    // qUncompress allocates what the first four bytes claim: checked first.
    if (spakowane.size() < 4) return false;
    // qCompress puts the unpacked size in front, highest byte first: bytes 0, 1, 0, 0 mean 65536.
    // The first byte is widened before the shift, so a value of 128 or more does not become
    // negative.
    const qint64 rozmiar = (qint64(uchar(spakowane[0])) << 24) | (uchar(spakowane[1]) << 16) |
                           (uchar(spakowane[2]) << 8) | uchar(spakowane[3]);
    if (rozmiar <= 0 || rozmiar > NajwiekszyRok) return false;
    const QByteArray dane = qUncompress(spakowane);
    // qUncompress returns an empty array when the data is damaged, and as the size is above zero
    // here, this catches that too.
    if (dane.size() != rozmiar) return false;
    QDataStream s(dane);
    s.setVersion(QDataStream::Qt_6_0);
    quint32 znak = 0, ile = 0;
    qint32 zapisanyRok = 0;
    s >> znak >> zapisanyRok >> ile;
    // Each company takes at least 8 bytes, 4 for its number and 4 for the length. A count of 1000
    // in 4000 bytes is therefore refused before the loop starts.
    if (s.status() != QDataStream::Ok || znak != ZnakRoku || zapisanyRok != rok || ile > NajwiecejFirm ||
        qint64(ile) * 8 > dane.size())
        return false;
    for (quint32 i = 0; i < ile; ++i) {
        qint32 numer = 0;
        quint32 dlugosc = 0;
        s >> numer >> dlugosc;
        // The length is compared with what is left in the stream before a buffer of that size is
        // allocated.
        if (s.status() != QDataStream::Ok || dlugosc > dane.size() - s.device()->pos()) return false;
        QByteArray bajty(qsizetype(dlugosc), Qt::Uninitialized);
        if (s.readRawData(bajty.data(), int(dlugosc)) != int(dlugosc)) return false;
        std::optional<TKalendarzFirmy> k = TKalendarzFirmy::Odczytaj(bajty);
        if (!k || numer <= 0) return false;
        kalendarze[numer] = std::make_shared<const TKalendarzFirmy>(std::move(*k));
    }
    // Bytes left over mean that the count and the contents disagree, so the whole year is refused.
    if (!s.atEnd()) return false;
    wynik = std::move(kalendarze);
    return true;
}

// Fills in calendars from the kept copy so that due dates can be shown before the company
// databases are read. Returns how many were taken; trouble with the copy is logged and gives 0
// instead of an exception.
int TTerminyTablicy::WczytajZachowaneKalendarze(fb::Database& glowna, int rok) {
    // The year is marked before the reading, so it is tried once per object, even if nothing was
    // stored or the reading failed.
    if (!lataZachowane_.insert(rok).second) return 0;
    std::map<int, std::shared_ptr<const TKalendarzFirmy>> kalendarze;
    try {
        TParametry parametry(glowna);
        const QByteArray dane = parametry.CzytajStrumien(TParametry::FirmaModulu, kluczRoku(rok));
        if (dane.isEmpty()) return 0;
        if (!OdczytajRok(dane, rok, kalendarze)) {
            qCWarning(lcLedger).noquote()
                << "zachowane kalendarze firm roku" << rok << "są nieczytelne; kalendarze zostaną wczytane z baz firm";
            kalendarze.clear();
        }
    } catch (const std::exception& e) {
        qCWarning(lcLedger).noquote() << "nie można odczytać zachowanych kalendarzy firm roku" << rok << ":"
                                      << e.what();
        return 0;
    }
    int wziete = 0;
    for (auto& [numer, k] : kalendarze) {
        if (MaKalendarz(numer, rok)) continue;  // read already: that one is true
        kalendarze_[{numer, rok}] = std::move(k);
        // Remembers where the calendar came from: it is used for due dates at once, yet
        // FirmyDoKalendarza still lists the company until UstawKalendarz replaces it.
        zachowane_.insert({numer, rok});
        ++wziete;
    }
    // The cached day may have been computed by another calendar, so it is dropped as in
    // UstawKalendarz.
    if (wziete > 0) trzeci_ = {};
    return wziete;
}

// Writes the year's calendars if UstawKalendarz marked a change. False means either that there was
// nothing to save or that the saving failed.
bool TTerminyTablicy::ZachowajKalendarze(fb::Database& glowna, int rok) {
    if (!doZachowania_.count(rok)) return false;
    std::map<int, std::shared_ptr<const TKalendarzFirmy>> roku;
    // The stored value is replaced as a whole, so calendars still standing from the kept copy are
    // written again with the new ones; otherwise they would be lost.
    for (const auto& [klucz, k] : kalendarze_)
        if (klucz.second == rok && k) roku[klucz.first] = k;
    try {
        TParametry parametry(glowna);
        if (!parametry.ZapiszStrumien(TParametry::FirmaModulu, kluczRoku(rok), ZachowajRok(rok, roku))) return false;
    } catch (const std::exception& e) {
        qCWarning(lcLedger).noquote() << "nie można zachować kalendarzy firm roku" << rok << ":" << e.what();
        return false;
    }
    // Cleared only after a successful write, so a failed one is tried again at the next call.
    doZachowania_.erase(rok);
    return true;
}

// True also for an entry holding null: a calendar found unreadable counts as dealt with and is not
// asked for again at each pass.
bool TTerminyTablicy::MaKalendarz(int numer, int rok) const { return kalendarze_.count({numer, rok}) > 0; }

// The result is not null: a company whose calendar is absent or unreadable gets the empty one.
// `nieczytelny` is set only for the second case, so a calendar still awaited is not reported as a
// failure.
const TKalendarzFirmy* TTerminyTablicy::kalendarz(const TPoleTablicy& pole, int rok, bool* nieczytelny) const {
    static const TKalendarzFirmy bezKalendarza;
    const auto k = kalendarze_.find({liczba(pole(TPoleWiersza::NRFIRMY)), rok});
    if (nieczytelny) *nieczytelny = k != kalendarze_.end() && !k->second;
    return k != kalendarze_.end() && k->second ? k->second.get() : &bezKalendarza;
}

// Steps back day by day from the day before `data`. With only weekends free, Monday 2024-05-13
// passes Sunday and Saturday and gives Friday 2024-05-10. If none of the 14 days before is a
// working day, the date returned is null.
QDate TTerminyTablicy::PoprzedniDzienRoboczy(const TPoleTablicy& pole, int rok, const QDate& data) const {
    const TKalendarzFirmy* k = kalendarz(pole, rok);
    // A day is a working day when the next working day on or after it is itself.
    for (QDate d = data.addDays(-1); d >= data.addDays(-14); d = d.addDays(-1))
        if (k->NastepnyDzienRoboczy(d) == d) return d;
    return QDate();
}

// Null when the roster held is of another year or has no entry for the row. The pointer leads into
// roster_, so it must not be kept across WczytajRoster or UstawDni.
const TTerminyTablicy::TDni* TTerminyTablicy::dni(const TPoleTablicy& pole, int rok) const {
    if (rok != rokRostera_) return nullptr;
    const auto r = roster_.find({liczba(pole(TPoleWiersza::IDFIRMY)), liczba(pole(TPoleWiersza::IDUDZIALOWCA))});
    return r != roster_.end() ? &r->second : nullptr;
}

// Gives the due date whether or not the obligation is open; Stan computes it for open ones only.
// Without a roster entry the result is empty.
TTermin TTerminyTablicy::Termin(TObowiazek o, const TPoleTablicy& pole, int rok, int miesiac) const {
    const TDni* d = dni(pole, rok);
    if (!d) return {};
    const TKalendarzFirmy* k = kalendarz(pole, rok);
    const size_t i = size_t(o);
    return ObliczTermin(d->Dzien[i], d->Okres[i], miesiac, rok, [&](const QDate& x) { return k->NastepnyDzienRoboczy(x); });
}

// Computes the whole state of one row. Though const, it updates the cached day trzeci_, so one
// object must not be used by several threads at once.
TStanTerminow TTerminyTablicy::Stan(const TPoleTablicy& pole, int rok, int miesiac, const QDate& dzis) const {
    TStanTerminow stan;
    // Static so that its address stays the same between calls: the cache below recognises a
    // calendar by its address.
    static const TKalendarzFirmy bezKalendarza;
    const TKalendarzFirmy* kalendarz = this->kalendarz(pole, rok, &stan.BezKalendarza);
    const TDni* dniRostera = dni(pole, rok);
    const TNaleznosci naleznosci(pole);
    for (TObowiazek o : WszystkieObowiazki) {
        TStanObowiazku s;
        // Each answer is asked for only if the one before was yes, so an obligation that does not
        // apply is not marked as payable or paid and has the amount 0.
        s.Dotyczy = naleznosci.Dotyczy(o);
        s.DoZaplaty = s.Dotyczy && naleznosci.DoZaplaty(o);
        s.Zaplacone = s.DoZaplaty && naleznosci.Zaplacone(o);
        s.Kwota = s.DoZaplaty ? naleznosci.Kwota(o) : 0;
        if (s.Dotyczy && !s.DoZaplaty) s.NicDoZaplaty = naleznosci.NicDoZaplaty(o, miesiac);
        if (s.Otwarte()) {
            // Set even when no due date can be found, so an obligation without a day in the roster
            // still counts as open.
            stan.Otwarte = true;
            // As Termin, with the roster row and the calendar found once for the row.
            if (dniRostera)
                s.Termin = ObliczTermin(dniRostera->Dzien[size_t(o)], dniRostera->Okres[size_t(o)], miesiac, rok,
                                        [&](const QDate& x) { return kalendarz->NastepnyDzienRoboczy(x); });
            if (!s.Termin.Pusty()) {
                // An obligation due today is not late yet; it becomes late the day after.
                s.PoTerminie = s.Termin.Data < dzis;
                if (stan.Najblizszy.isNull() || s.Termin.Data < stan.Najblizszy) stan.Najblizszy = s.Termin.Data;
            }
        }
        stan.Obowiazki[size_t(o)] = s;
    }
    if (!stan.Najblizszy.isNull()) {
        // The nearest date is the earliest one, so if it is not late no other open obligation of
        // the row is.
        stan.PoTerminie = stan.Najblizszy < dzis;
        if (!stan.PoTerminie) {
            // The third working day after today, by the company's calendar where it reaches;
            // the same for every row of the company.
            const TKalendarzFirmy& wedlug = kalendarz->Obejmuje(dzis) ? *kalendarz : bezKalendarza;
            // Rows judged by the same calendar on the same day share the result, which saves three
            // calendar look-ups for each of them.
            if (trzeci_.dzis != dzis || trzeci_.kalendarz != &wedlug) {
                QDate d = dzis;
                // Steps over three working days, starting from tomorrow. With only weekends free,
                // Thursday 2024-05-09 gives Friday the 10th, Monday the 13th and Tuesday the 14th,
                // so a due date up to the 14th counts as soon.
                for (int i = 0; i < 3; ++i) d = wedlug.NastepnyDzienRoboczy(d.addDays(1));
                trzeci_ = {dzis, &wedlug, d};
            }
            stan.Wkrotce = stan.Najblizszy <= trzeci_.data;
        }
    }
    return stan;
}

// --- filters and summary -------------------------------------------------------------------------

QString ZlozPolski(const QString& tekst) {
    // Lowered first, so the switch needs only the small letters: "Żółw" becomes "zolw". Both sides
    // of a comparison must pass through here.
    QString wynik = tekst.toLower();
    for (QChar& z : wynik) {
        switch (z.unicode()) {
        case 0x0105: z = QLatin1Char('a'); break;  // ą
        case 0x0107: z = QLatin1Char('c'); break;  // ć
        case 0x0119: z = QLatin1Char('e'); break;  // ę
        case 0x0142: z = QLatin1Char('l'); break;  // ł
        case 0x0144: z = QLatin1Char('n'); break;  // ń
        case 0x00F3: z = QLatin1Char('o'); break;  // ó
        case 0x015B: z = QLatin1Char('s'); break;  // ś
        case 0x017A:                               // ź
        case 0x017C: z = QLatin1Char('z'); break;  // ż
        default: break;
        }
    }
    return wynik;
}

namespace {
// The digits of a tax id as typed ("123-456-78-90" and "1234567890" are the same number).
QString cyfry(const QString& tekst) {
    QString w;
    for (QChar z : tekst)
        if (z.isDigit()) w += z;
    return w;
}
}  // namespace

// All set conditions must hold at once. The cheap flags are tested first and the text search,
// which folds several names, comes last.
bool TFiltrTablicy::Pasuje(const TPoleTablicy& pole, const TStanTerminow& stan, const QString& nip) const {
    if (TylkoMoje && !jeden(pole(TPoleWiersza::CZY_ADMIN))) return false;
    if (TylkoOtwarte && !stan.Otwarte) return false;
    if (TylkoPoTerminie && !stan.PoTerminie) return false;
    // A caretaker number without the list of caretakers filters nothing; PodsumowanieTablicy
    // relies on the same rule.
    if (Opiekun != 0 && Opiekunowie &&
        !Opiekunowie->Opiekuje(Opiekun, liczba(pole(TPoleWiersza::ROK)), liczba(pole(TPoleWiersza::IDFIRMY)),
                               liczba(pole(TPoleWiersza::IDUDZIALOWCA))))
        return false;
    if (!Szuka()) return true;
    const QString szukany = ZlozPolski(Tekst.trimmed());
    for (TPoleWiersza p : {TPoleWiersza::NazwaPelna, TPoleWiersza::NazwaSkrocona, TPoleWiersza::Udzialowiec}) {
        const fb::Value& v = pole(p);
        if (!v.isNull() && ZlozPolski(v.toString()).contains(szukany)) return true;
    }
    // A tax id typed with or without its dashes and blanks; the company's and the shareholder's
    // are each searched on their own (never the digits of one running on into the other's).
    const QString c = cyfry(szukany);
    // Digits are compared only if the typed text holds nothing but digits, dashes and blanks:
    // "456-78" finds 1234567890, while a name with a number in it does not match tax ids by its
    // digits alone.
    bool tylkoNumer = !c.isEmpty();
    for (QChar z : szukany)
        if (!z.isDigit() && z != QLatin1Char('-') && z != QLatin1Char(' ')) tylkoNumer = false;
    // Here `jeden` is one tax id and hides the function of that name used above.
    for (const QString& jeden : nip.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (ZlozPolski(jeden).contains(szukany)) return true;
        if (tylkoNumer && cyfry(jeden).contains(c)) return true;
    }
    return false;
}

// Three flags and the text, for example "1;0;0;abc". The caretaker is not stored, so a filter read
// back has none chosen. Wczytaj depends on the text being last.
QString TFiltrTablicy::Zapisz() const {
    auto b = [](bool v) { return v ? QStringLiteral("1") : QStringLiteral("0"); };
    return b(TylkoMoje) + QLatin1Char(';') + b(TylkoOtwarte) + QLatin1Char(';') + b(TylkoPoTerminie) +
           QLatin1Char(';') + Tekst;
}

TFiltrTablicy TFiltrTablicy::Wczytaj(const QString& zapisany) {
    TFiltrTablicy f;
    const QStringList czesci = zapisany.split(QLatin1Char(';'));
    // Zapisz writes three semicolons, so even an empty text gives four parts; "1;0;0;" is
    // accepted.
    if (czesci.size() < 4) return f;  // nothing stored, or not in this form: no filter
    f.TylkoMoje = czesci[0] == QLatin1String("1");
    f.TylkoOtwarte = czesci[1] == QLatin1String("1");
    f.TylkoPoTerminie = czesci[2] == QLatin1String("1");
    // The text may itself hold semicolons: everything after the third.
    f.Tekst = zapisany.section(QLatin1Char(';'), 3);
    return f;
}

// Counts a row even if it has nothing to pay, while the figures per obligation take only payable
// ones. Two such rows with one paid show as 1/2.
void TPodsumowanieTerminow::Dodaj(const TStanTerminow& stan) {
    ++Wiersze;
    for (TObowiazek o : WszystkieObowiazki) {
        const TStanObowiazku& s = stan[o];
        if (!s.Dotyczy || !s.DoZaplaty) continue;
        const size_t i = size_t(o);
        ++Wymagane[i];
        if (s.Zaplacone) ++Zrobione[i];
        if (s.PoTerminie) ++PoTerminie[i];
    }
}

QString TPodsumowanieTerminow::Html() const {
    QStringList czesci;
    // Obligations that no row requires are listed too, as 0/0, so the summary keeps its shape when
    // the filter changes.
    for (TObowiazek o : KolejnoscPodsumowania) {
        const size_t i = size_t(o);
        QString c = QStringLiteral("<b>%1</b> %2/%3")
                        .arg(QString::fromUtf8(OpisObowiazku(o).Skrot))
                        .arg(Zrobione[i])
                        .arg(Wymagane[i]);
        if (PoTerminie[i] > 0)
            c += QStringLiteral(" <span style=\"color:#ff0000;\">(%1 po terminie)</span>").arg(PoTerminie[i]);
        czesci << c;
    }
    return (Wiersze == 1 ? QStringLiteral("Zapłacone z wymaganych w 1 pokazanym wierszu: ")
                         : QStringLiteral("Zapłacone z wymaganych w %1 pokazanych wierszach: ").arg(Wiersze)) +
           czesci.join(QStringLiteral(" &middot; "));
}

// The same figures as Html, without markup and without the number of rows; a change in the
// counting shown should be made in both.
QString TPodsumowanieTerminow::Tekst() const {
    QStringList czesci;
    for (TObowiazek o : KolejnoscPodsumowania) {
        const size_t i = size_t(o);
        QString c = QStringLiteral("%1 %2/%3").arg(QString::fromUtf8(OpisObowiazku(o).Skrot)).arg(Zrobione[i]).arg(Wymagane[i]);
        if (PoTerminie[i] > 0) c += QStringLiteral(" (%1 po terminie)").arg(PoTerminie[i]);
        czesci << c;
    }
    return czesci.join(QStringLiteral(" · "));
}

// Sums the rows that pass the filter; `stany` is matched to the rows by index.
TPodsumowanieTerminow PodsumowanieTablicy(const TZbiorWierszy& tablica, const std::vector<TStanTerminow>& stany,
                                          const TFiltrTablicy& filtr, const TTerminyTablicy& terminy) {
    TPodsumowanieTerminow wynik;
    const TPolaZbioru pola(tablica);
    const int firma = pola.Kolumna(QStringLiteral("IDFIRMY")), udzialowiec = pola.Kolumna(QStringLiteral("IDUDZIALOWCA"));
    const bool zTekstem = !filtr.Tekst.trimmed().isEmpty();
    // A filter on the states alone needs no field of the row (the summary runs for every row of
    // a board at each step of showing changed rows).
    const bool tylkoStany = !zTekstem && !filtr.TylkoMoje && (filtr.Opiekun == 0 || !filtr.Opiekunowie);
    // Stands for rows that have no state yet: they count as rows but add nothing to the figures.
    const TStanTerminow brak;
    for (int w = 0; w < tablica.Wiersze.size(); ++w) {
        const TStanTerminow& stan = size_t(w) < stany.size() ? stany[size_t(w)] : brak;
        if (tylkoStany) {
            // Repeats the two state conditions of Pasuje and must stay in step with them.
            if ((!filtr.TylkoOtwarte || stan.Otwarte) && (!filtr.TylkoPoTerminie || stan.PoTerminie)) wynik.Dodaj(stan);
            continue;
        }
        // The tax ids are looked up only for a search.
        const QString nip = zTekstem ? terminy.Nip(pola.Liczba(w, firma), pola.Liczba(w, udzialowiec)) : QString();
        if (filtr.Pasuje(pola.Pole(w), stan, nip)) wynik.Dodaj(stan);
    }
    return wynik;
}

// --- calendars in the background -----------------------------------------------------------------

TWczytywanieKalendarzy::TWczytywanieKalendarzy(QString uzytkownik, QString haslo, std::function<void()> gotowe,
                                               int watki)
    : uzytkownik_(std::move(uzytkownik)), haslo_(std::move(haslo)), gotowe_(std::move(gotowe)) {
    // A number asked for is capped at 16; zero or less means the default.
    const int ile = watki > 0 ? std::min(watki, 16) : DomyslneWatki();
    // The threads start last, in the body, because praca uses the members at once and they must be
    // constructed by then.
    for (int i = 0; i < ile; ++i) watki_.emplace_back([this] { praca(); });
}

int TWczytywanieKalendarzy::DomyslneWatki() {
    // hardware_concurrency may return 0, which gives 2 and is raised to 3. Four cores give 6
    // threads, and from six cores on it stays at 8.
    return std::clamp(int(std::thread::hardware_concurrency()) + 2, 3, 8);
}

// Drops the waiting tasks but waits for the readings already running, so it can take as long as
// the slowest of them. A notification decided just before may still be sent, so what `gotowe` uses
// must outlive this object.
TWczytywanieKalendarzy::~TWczytywanieKalendarzy() {
    {
        std::lock_guard<std::mutex> l(m_);
        koniec_ = true;
        kolejka_.clear();
    }
    cv_.notify_all();
    for (std::thread& w : watki_) w.join();
}

void TWczytywanieKalendarzy::Zlec(const std::vector<TZadanie>& zadania) {
    {
        std::lock_guard<std::mutex> l(m_);
        for (const TZadanie& z : zadania) {
            const std::pair<int, int> klucz{z.Numer, z.Rok};
            // A company and year already asked for are skipped, even after their result was taken;
            // only Zapomnij allows them to be read again.
            if (!zlecone_.insert(klucz).second) continue;
            kolejka_.emplace_back(z, pokolenie_);
        }
    }
    cv_.notify_all();
}

void TWczytywanieKalendarzy::Zapomnij() {
    std::lock_guard<std::mutex> l(m_);
    // A reading in progress cannot be recalled. It carries the older number, and praca discards
    // its result on seeing the difference.
    ++pokolenie_;
    kolejka_.clear();
    wyniki_.clear();
    zlecone_.clear();
}

std::vector<TWczytywanieKalendarzy::TWynik> TWczytywanieKalendarzy::Odbierz() {
    std::lock_guard<std::mutex> l(m_);
    // Takes the results and leaves an empty list under one lock, so each result is handed out
    // once.
    return std::exchange(wyniki_, {});
}

bool TWczytywanieKalendarzy::Bezczynne() const {
    std::lock_guard<std::mutex> l(m_);
    // Results not yet taken count as work, so true means there is nothing left for Odbierz either.
    return kolejka_.empty() && pracujace_ == 0 && wyniki_.empty();
}

int TWczytywanieKalendarzy::LiczbaOtwarc() const {
    std::lock_guard<std::mutex> l(m_);
    return otwarcia_;
}

// The loop of each thread: take a task under the lock, read without it, then hand in the result
// under the lock again, so a slow database holds up neither the other threads nor the callers.
void TWczytywanieKalendarzy::praca() {
    for (;;) {
        TZadanie z;
        int pokolenie = 0;
        {
            std::unique_lock<std::mutex> l(m_);
            cv_.wait(l, [this] { return koniec_ || !kolejka_.empty(); });
            if (koniec_) return;
            std::tie(z, pokolenie) = kolejka_.front();
            kolejka_.pop_front();
            // Raised under the same lock that takes the task off the queue; otherwise Bezczynne
            // could find the queue empty and no one working while a task was about to start.
            ++pracujace_;
            // Counted before the connection is made, so failed attempts are included.
            ++otwarcia_;
        }
        // This thread touches nothing but its own attachment.
        TWynik w{z.Numer, z.Rok, nullptr, {}};
        try {
            fb::Database baza;
            baza.setName(z.Baza);
            baza.setUser(uzytkownik_);
            baza.setPassword(haslo_);
            // A reading alone: a read-only transaction writes nothing to the company database.
            fb::TransactionOptions tylkoOdczyt;
            tylkoOdczyt.readOnly = true;
            baza.setWorkOptions(tylkoOdczyt);
            baza.connect();
            w.Kalendarz = std::make_shared<const TKalendarzFirmy>(TKalendarzFirmy::WczytajRok(baza, z.Rok));
        } catch (const fb::Error& e) {
            w.Blad = e.message();
        } catch (const std::exception& e) {
            w.Blad = QString::fromUtf8(e.what());
        }
        if (!w.Kalendarz) w.Kalendarz = std::make_shared<const TKalendarzFirmy>();
        bool zglos = false;
        {
            std::lock_guard<std::mutex> l(m_);
            // Lowered under the same lock that adds the result, so Bezczynne does not report idle
            // between the two.
            --pracujace_;
            // Asked for before a Zapomnij: read again if asked for again, not handed out.
            if (pokolenie == pokolenie_ && !koniec_) {
                wyniki_.push_back(std::move(w));
                zglos = true;
            }
        }
        // Called on this worker thread and after the lock is released, so that `gotowe_` may
        // itself call Odbierz. It must not throw: an exception leaving the thread would end the
        // program.
        if (zglos && gotowe_) gotowe_();
    }
}

}  // namespace tavik
