/*
 * Keeps what the board shows beside its rows: one due-date state per row, held in a vector
 * parallel to the ledger object's rows, with the filter, the reminders' marks and the fading marks
 * of rows changed by others. Otworz fills all of it for a month and has to run before the rest
 * makes sense. After that, changes come in from a look (SprawdzZmiany, Zastosuj, then Krok until
 * the queue is empty) and from the calendar threads (ZlecKalendarze, OdbierzKalendarze,
 * WierszeNowychKalendarzy). Most methods ask info_ for the ledger object first and give an empty
 * result when it is null.
 */
#include "ui/uKontrolerTablicy.h"

#include "db/Uparametry.h"
#include "db/uPolaczenie.h"
#include "constants/uKolumny.h"
#include "constants/uStale.h"
#include "hostapi/Q7FormatyDat.h"
#include "platform/text/Liczebniki.h"
#include "ui/uKoloryTablicy.h"
#include "ui/uLog.h"

#include <QColor>

#include <optional>
#include <utility>

namespace tavik {

namespace {

// The live board: seconds between two looks unless set otherwise, and how long the mark of a
// row changed by another user takes to fade.
constexpr int DomyslnyOkresPodgladu = 5;
constexpr int NajdluzszyOkresPodgladu = 3600;
constexpr qint64 CzasZnacznika = 10000;  // ms
const QColor KolorZnacznika(255, 196, 0);

// A setting of seconds as written: a whole number from 0 to an hour, anything else none.
std::optional<int> sekundyPodgladu(const QString& tekst) {
    bool ok = false;
    const int s = tekst.trimmed().toInt(&ok);
    // Zero passes and stays a value, so a written "0" switches the looks off instead of falling
    // back to the default. "3600" passes as well; "3601", "-1", "2.5" and an empty text give none.
    if (!ok || s < 0 || s > NajdluzszyOkresPodgladu) return std::nullopt;
    return s;
}

// The order of the pair matters: IDFIRMY first, IDUDZIALOWCA second, as PrzelaczPrzypomnienia
// hands them on to the store and as the reminders' marks are looked up.
TKluczFirmy firmaWiersza(const TPolaWiersza& w) {
    return {w.Pole(QStringLiteral("IDFIRMY")).toInt(), w.Pole(QStringLiteral("IDUDZIALOWCA")).toInt()};
}

}  // namespace

fb::Value WartoscBazy(const QVariant& v) {
    // Tested before the type: a variant that has a type but no value would otherwise convert to 0
    // or an empty text and lose its null.
    if (!v.isValid() || v.isNull()) return fb::Value();
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UInt: return fb::Value(int64_t(v.toLongLong()));
    case QMetaType::Double:
    case QMetaType::Float: return fb::Value(v.toDouble());
    case QMetaType::QDate: return fb::Value(v.toDate());
    case QMetaType::QDateTime: return fb::Value(v.toDateTime());
    case QMetaType::Bool: return fb::Value(v.toBool());
    // Types not listed above, texts among them, go to the database as text.
    default: return fb::Value(v.toString());
    }
}

// The pointer must hold an exception; it is thrown again here only so that the catch clauses can
// sort it by type. The general clauses stand last, and for them UtraconoPolaczenie keeps its
// default, false.
TBladPodgladu TBladPodgladu::Z(std::exception_ptr blad) {
    TBladPodgladu b;
    b.Uwaga = QStringLiteral("Odświeżanie tablicy wstrzymane (błąd bazy danych)");
    try {
        std::rethrow_exception(blad);
    } catch (const fb::Error& e) {
        b.Slad = QString::fromUtf8(e.what());
        // The namespace is written out because the plain name would find the field of the same
        // name, not the function.
        b.UtraconoPolaczenie = tavik::UtraconoPolaczenie(e);
    } catch (const TBrakOdpowiedzi& e) {
        b.Slad = QString::fromUtf8(e.what());
        b.Uwaga = QStringLiteral("Odświeżanie tablicy wstrzymane (serwer bazy danych nie odpowiada)");
    } catch (const std::exception& e) {
        b.Slad = QString::fromUtf8(e.what());
    } catch (...) {
        b.Slad = QStringLiteral("nieznany błąd");
    }
    return b;
}

// Both functions are kept and called again at each use, never their results, because the objects
// they give come and go with the module's start and close.
TKontrolerTablicy::TKontrolerTablicy(TPolaczenie& polaczenie, std::function<TInfoFirmy*()> info,
                                     std::function<TParametry*()> parametry)
    : polaczenie_(polaczenie),
      info_(std::move(info)),
      parametry_(std::move(parametry)),
      kolory_(std::make_unique<TKoloryTablicy>()) {
    // The marks store readings of this timer, so it has to run before the first Zastosuj and is
    // not restarted later.
    zegar_.start();
}

// Defined here and not in the header, where TKoloryTablicy is only declared: the unique_ptr needs
// the whole type to delete it.
TKontrolerTablicy::~TKontrolerTablicy() = default;

QDate TKontrolerTablicy::Dzis() const { return czas_ ? czas_().date() : QDate::currentDate(); }

// Counting from the first day keeps addMonths from shortening a date at a month's end: 2024, 12
// and 1 give 1 January 2025, and a negative `oIle` goes back.
QDate TKontrolerTablicy::Przesun(int rok, int miesiac, int oIle) { return QDate(rok, miesiac, 1).addMonths(oIle); }

// Without the ledger object nothing is touched, so the month opened before stays in force.
void TKontrolerTablicy::Otworz(int rok, int miesiac, bool obserwuj) {
    TInfoFirmy* info = info_();
    if (!info) return;
    rok_ = rok;
    miesiac_ = miesiac;
    info->Rok = rok;
    info->Miesiac = miesiac;
    kolory_->UstawOkres(rok, miesiac);
    info->ObserwujZmiany = obserwuj;
    // Takes no arguments: the month and the watching flag set on the object above are what it
    // opens with, so they must come first.
    info->OtworzTablice();
    znaczniki_.clear();
    zmienionePrzezInnych_.clear();
    wczytajPrzypomnienia();
    // The roster's days of payment: one query; the calendars kept from the last reading show
    // the dates at once, the companies' own come later (ZlecKalendarze) and correct them.
    terminy_.WczytajRoster(polaczenie_.BazaGlowna, rok);
    terminy_.WczytajZachowaneKalendarze(polaczenie_.BazaGlowna, rok);
    if (polaczenie_.CzyAdmin) opiekunowie_.Wczytaj(polaczenie_.BazaGlowna, rok);
    // Comes last because the states are computed from the rows, the roster and the calendars read
    // above. It also drops the rows still queued from the board before.
    PrzeliczTerminy();
}

// Sets the month on the ledger object only; rok_, miesiac_ and the states stay as they were until
// Otworz is called.
void TKontrolerTablicy::Aktualizuj(int rok, int miesiac, bool pomijajStatystyki, bool wszystkie,
                                   const QList<TKluczWiersza>& zaznaczone) {
    TInfoFirmy* info = info_();
    if (!info) return;
    info->Rok = rok;
    info->Miesiac = miesiac;
    info->PomijajStatystyki = pomijajStatystyki;
    if (wszystkie)
        info->AktualizujWszystkie();
    else
        info->AktualizujZaznaczone(zaznaczone);
    // Read again after a refresh; the dates shown meanwhile keep the calendars read before.
    if (kalendarze_) kalendarze_->Zapomnij();
    // Stays set until ZlecKalendarze takes it, so it survives the opening that comes in between.
    kalendarzeOdNowa_ = true;
}

QString TKontrolerTablicy::UwagaAktualizacji() const {
    TInfoFirmy* info = info_();
    // Rows whose write failed were rolled back (each is in the log with the server's text).
    const int nieudane = info ? info->Podsumowanie().NieudaneZapisy : 0;
    if (nieudane <= 0) return QString();
    return QStringLiteral("Nie udało się zapisać wierszy: %1 (zapisy wycofane, pozostałe wiersze zapisano).")
        .arg(nieudane);
}

TWierszeTablicy TKontrolerTablicy::Wiersze() {
    TInfoFirmy* info = info_();
    if (!info) return {};
    const TZbiorWierszy& tablica = info->Tablica();
    // States belong to rows by index alone, so a different count means that the pairing is gone
    // and all are computed again.
    if (stany_.size() != size_t(tablica.Wiersze.size())) PrzeliczTerminy();
    // The filter and the summary read the states, so a row still queued would be judged by its old
    // one.
    doPokazania_.Dokoncz(tablica, stany_, terminy_, rok_, miesiac_, dzienStanow_);
    return WierszeTablicy(tablica, stany_, filtr_, terminy_);
}

// The filter note depends on the counts, not on the filter: 12 of 40 rows shown adds it, while a
// filter that lets all 40 through adds nothing.
QString TKontrolerTablicy::Podsumowanie(const TPodsumowanieTerminow& podsumowanie, int pokazane) const {
    TInfoFirmy* info = info_();
    QString tekst = podsumowanie.Html();
    const int wszystkie = info ? int(info->Tablica().Wiersze.size()) : 0;
    if (pokazane != wszystkie)
        tekst += QStringLiteral(" &nbsp;&nbsp;(filtr: %1 z %2)")
                     .arg(pokazane)
                     .arg(PoLiczbie(wszystkie, formy::WierszaDopelniacz));
    return tekst;
}

QString TKontrolerTablicy::OpisPustejTablicy(int pokazane) const {
    TInfoFirmy* info = info_();
    const int wszystkie = info ? int(info->Tablica().Wiersze.size()) : 0;
    // Tested before `pokazane`, which is 0 for a month without rows too; the other way round the
    // filter would be blamed.
    if (wszystkie == 0) {
        // The list counts from 0, so month 3 is at index 2. The range test covers the time before
        // the first Otworz, when miesiac_ is 0 and there is no such index.
        const QString miesiac = miesiac_ >= 1 && miesiac_ <= 12 ? NazwyMiesiecy.at(miesiac_ - 1).toLower() : QString();
        return QStringLiteral(
                   "Tablica za %1 %2 nie ma jeszcze wierszy.\nWiersze tego miesiąca odczyta "
                   "„[F5] Aktualizuj wszystkie”.")
            .arg(miesiac)
            .arg(rok_);
    }
    if (pokazane == 0)
        return wszystkie == 1 ? QStringLiteral("Jedyny wiersz tablicy nie pasuje do filtra.")
                              : QStringLiteral("Żaden z %1 wierszy tablicy nie pasuje do filtra.").arg(wszystkie);
    return QString();
}

void TKontrolerTablicy::PrzeliczTerminy() {
    TInfoFirmy* info = info_();
    if (!info) return;
    // Each row gets a new state below, so nothing is left for the queue to do.
    doPokazania_.Wyczysc();
    dzienStanow_ = Dzis();
    // The clock holds the day by value, so rows computed before and after midnight are still
    // measured against the same day. NowyDzien tells when that day is over.
    terminy_.Zegar = [dzien = dzienStanow_] { return dzien; };
    stany_ = terminy_.Stany(info->Tablica(), rok_, miesiac_);
}

// False before the first computation, when dzienStanow_ is still null and there is nothing to
// renew.
bool TKontrolerTablicy::NowyDzien() const { return info_() && !dzienStanow_.isNull() && Dzis() != dzienStanow_; }

// Uses dzienStanow_ and not today's date, so the one row stays comparable with its neighbours. A
// negative index, or one past the last row, changes nothing.
void TKontrolerTablicy::PrzeliczWiersz(int wierszTablicy) {
    TInfoFirmy* info = info_();
    if (!info || wierszTablicy < 0) return;
    const TZbiorWierszy& tablica = info->Tablica();
    const size_t ile = size_t(tablica.Wiersze.size());
    if (stany_.size() != ile)
        PrzeliczTerminy();  // rows added or dropped: the indices moved
    else if (size_t(wierszTablicy) < ile)
        stany_[size_t(wierszTablicy)] =
            terminy_.Stan(TPolaZbioru(tablica).Pole(wierszTablicy), rok_, miesiac_, dzienStanow_);
}

// The pointer leads into stany_ and must not be kept: Otworz, Zastosuj or a full recomputation can
// move or replace the vector. Null for an index outside it.
const TStanTerminow* TKontrolerTablicy::StanTerminow(int wierszTablicy) const {
    return wierszTablicy >= 0 && size_t(wierszTablicy) < stany_.size() ? &stany_[size_t(wierszTablicy)] : nullptr;
}

// The caretaker in force is carried over: while the filter follows caretaker 7, a stored filter
// changes the other conditions and leaves the 7.
void TKontrolerTablicy::UstawFiltr(const TFiltrTablicy& filtr) {
    const int opiekun = filtr_.Opiekun;
    filtr_ = filtr;
    filtr_.Opiekun = opiekun;
    filtr_.Opiekunowie = &opiekunowie_;
}

bool TKontrolerTablicy::ZmienFiltr(TFiltrTablicy filtr) {
    if (!polaczenie_.CzyAdmin) filtr.Opiekun = 0;
    filtr.Opiekunowie = &opiekunowie_;
    // The caretaker and the list are put in before this comparison, so the filter compared is the
    // very one that would be stored.
    if (filtr == filtr_) return false;
    filtr_ = filtr;
    return true;
}

void TKontrolerTablicy::UstawOpiekuna(int id) {
    filtr_.Opiekun = id;
    filtr_.Opiekunowie = &opiekunowie_;
}

// Before this call and after ZatrzymajKalendarze there is no reader: ZlecKalendarze and
// OdbierzKalendarze return at once, and KalendarzeWczytane says true. A second call replaces the
// reader.
void TKontrolerTablicy::UruchomKalendarze(std::function<void()> gotowe) {
    kalendarze_ = std::make_unique<TWczytywanieKalendarzy>(polaczenie_.Baza.Uzytkownik, polaczenie_.Baza.Haslo,
                                                           std::move(gotowe));
}

void TKontrolerTablicy::ZatrzymajKalendarze() { kalendarze_.reset(); }

void TKontrolerTablicy::ZlecKalendarze() {
    TInfoFirmy* info = info_();
    if (!info || !kalendarze_) return;
    // Only the companies of rows with an open obligation: no other row shows a date. A row that
    // opens later (a look, an edit) asks for its company then.
    std::vector<TWczytywanieKalendarzy::TZadanie> zadania;
    // The exchange reads the refresh flag and clears it in one step, so only the first request
    // after a refresh carries it. The companies are chosen by the states, which must therefore
    // match the rows by now.
    for (int numer : terminy_.FirmyDoKalendarza(info->Tablica(), stany_, rok_, std::exchange(kalendarzeOdNowa_, false)))
        zadania.push_back({numer, rok_, polaczenie_.SciezkaBazyFirmy(numer)});
    if (!zadania.empty()) kalendarze_->Zlec(zadania);
}

bool TKontrolerTablicy::OdbierzKalendarze() {
    if (!kalendarze_) return false;
    for (const TWczytywanieKalendarzy::TWynik& w : kalendarze_->Odbierz()) {
        if (!w.Blad.isEmpty())
            qCWarning(lcUi).noquote() << "kalendarz firmy nr" << w.Numer
                                      << "nieczytelny, terminy tylko bez weekendów:" << w.Blad;
        // A failed reading is passed on as well, with a null calendar, and its company is queued
        // below like the others, so its rows are recomputed too.
        terminy_.UstawKalendarz(w.Numer, w.Rok, w.Blad.isEmpty() ? w.Kalendarz : nullptr);
        // A calendar of another year, asked for before the board moved on, is kept in terminy_ but
        // has no rows here to correct.
        if (w.Rok == rok_) kalendarzeDoPokazania_.insert(w.Numer);
    }
    // Tells of everything still waiting, including companies taken by an earlier call whose rows
    // were not yet recomputed.
    return !kalendarzeDoPokazania_.empty() && info_();
}

std::vector<int> TKontrolerTablicy::WierszeNowychKalendarzy() {
    TInfoFirmy* info = info_();
    if (!info) return {};
    // Emptied as it is taken, so the next call does not go through the same companies again.
    // Without the ledger object the method has returned above and they go on waiting.
    const std::set<int> numery = std::exchange(kalendarzeDoPokazania_, {});
    if (stany_.size() != size_t(info->Tablica().Wiersze.size())) PrzeliczTerminy();
    // Only the rows of these companies, and of them only those whose dates moved.
    std::vector<int> zmienione = terminy_.PrzeliczFirmy(info->Tablica(), stany_, numery, rok_, miesiac_, dzienStanow_);
    // Saved only when the reader is idle, so a series of readings is not written to the database
    // after each one.
    if (kalendarze_ && kalendarze_->Bezczynne()) terminy_.ZachowajKalendarze(polaczenie_.BazaGlowna, rok_);
    return zmienione;
}

bool TKontrolerTablicy::KalendarzeWczytane() const {
    return !kalendarze_ || (kalendarze_->Bezczynne() && kalendarzeDoPokazania_.empty());
}

int TKontrolerTablicy::WczytajOkresPodgladu() {
    std::optional<int> sekundy;
    // A setting that cannot be read or makes no sense is left out, with a trace.
    try {
        if (TParametry* parametry = parametry_()) {
            const QString uzytkownika = parametry->CzytajTekst(
                TParametry::FirmaModulu,
                TParametry::KluczUzytkownika(klucze::ODSWIEZANIE_TABLICY, polaczenie_.IdUzytkownika), QString());
            // A blank setting counts as not set and leaves no trace in the log, unlike one that is
            // written but unusable.
            if (!uzytkownika.trimmed().isEmpty()) {
                sekundy = sekundyPodgladu(uzytkownika);
                if (!sekundy) qCWarning(lcUi).noquote() << "ODSWIEZANIE_TABLICY pominięte:" << uzytkownika;
            }
        }
    } catch (const std::exception& e) {
        qCWarning(lcUi).noquote() << "ODSWIEZANIE_TABLICY nieczytelne:" << e.what();
    }
    const QString wdrozenia = polaczenie_.Wdrozenie().OdswiezanieTablicy;
    // The deployment's value is read only when the user's gave none; a user's 0 is a value and
    // wins over it.
    if (!sekundy && !wdrozenia.isEmpty()) {
        sekundy = sekundyPodgladu(wdrozenia);
        if (!sekundy) qCWarning(lcUi).noquote() << "tablica/odswiezanie pominięte:" << wdrozenia;
    }
    // Seconds become milliseconds: a user's "30" gives 30000, a user's "abc" with a deployment's
    // "10" gives 10000, and neither gives 5000.
    okresPodgladu_ = sekundy.value_or(DomyslnyOkresPodgladu) * 1000;
    return okresPodgladu_;
}

TZmianyTablicy TKontrolerTablicy::SprawdzZmiany(std::chrono::milliseconds limit, const std::function<bool()>& czekaj) {
    TInfoFirmy* info = info_();
    if (!info) return {};
    return info->SprawdzZmianyTablicy(limit, czekaj);
}

QList<int> TKontrolerTablicy::Zastosuj(const TZmianyTablicy& zmiany) {
    TInfoFirmy* info = info_();
    if (!info || zmiany.Puste()) return {};
    QList<int> zmienione;
    const int id = zmiany.Wiersze.Kolumna(PoleKluczaTablicy);
    for (const QList<fb::Value>& w : zmiany.Wiersze.Wiersze) zmienione.append(int(w[id].toInt()));
    // The states of the other rows are kept (by their key: rows taken off move the rest); the
    // changed ones are computed and shown a few at a time (Krok). Rows replaced keep their
    // places and new ones come at the end: only rows taken off move the others.
    const bool naMiejscu = zmiany.Usuniete.isEmpty() && stany_.size() == size_t(info->Tablica().Wiersze.size());
    QHash<int, TStanTerminow> stare;
    if (!naMiejscu) {
        const TZbiorWierszy& przed = info->Tablica();
        const int k = przed.Kolumna(PoleKluczaTablicy);
        // States are saved by key only if they still match the rows. They are moved, not copied,
        // so stany_ holds nothing usable until it is filled again below.
        if (k >= 0 && stany_.size() == size_t(przed.Wiersze.size()))
            for (int w = 0; w < przed.Wiersze.size(); ++w)
                stare.insert(int(przed.Wiersze[w][k].toInt()), std::move(stany_[size_t(w)]));
    }
    info->ZastosujZmianyTablicy(zmiany);
    const TZbiorWierszy& tablica = info->Tablica();
    if (naMiejscu) {
        // With 40 rows, two replaced and one new, the 40 states stay where they are and an empty
        // one is added at the end. The replaced rows keep their old states until Krok reaches
        // them.
        stany_.resize(size_t(tablica.Wiersze.size()));
    } else if (stare.isEmpty()) {
        PrzeliczTerminy();
    } else {
        const int k = tablica.Kolumna(PoleKluczaTablicy);
        // Each saved state goes to the new place of its key: if rows 5, 8 and 9 lose row 8, the
        // state of 9 moves from index 2 to 1. A key without a saved state keeps the empty one.
        stany_.assign(size_t(tablica.Wiersze.size()), TStanTerminow());
        for (int w = 0; w < tablica.Wiersze.size() && k >= 0; ++w) {
            const auto it = stare.find(int(tablica.Wiersze[w][k].toInt()));
            if (it != stare.end()) stany_[size_t(w)] = std::move(*it);
        }
    }
    // Has to follow the branches above: PrzeliczTerminy clears the queue and would drop these rows
    // from it.
    doPokazania_.Dodaj(zmienione);
    // One reading for the whole look, so its rows fade together. A row changed again gets the new
    // time and starts from full strength.
    const qint64 teraz = zegar_.elapsed();
    for (int z : zmienione) {
        znaczniki_.insert(z, teraz);
        zmienionePrzezInnych_.insert(z);
    }
    for (int u : zmiany.Usuniete) {
        znaczniki_.remove(u);
        zmienionePrzezInnych_.remove(u);
    }
    return zmienione;
}

std::vector<int> TKontrolerTablicy::Krok() {
    TInfoFirmy* info = info_();
    if (!info) return {};
    // Set again to the day of the other states, so rows queued before midnight and computed after
    // it do not differ from the rest.
    terminy_.Zegar = [dzien = dzienStanow_] { return dzien; };
    return doPokazania_.Krok(info->Tablica(), stany_, terminy_, rok_, miesiac_, dzienStanow_, KrokPokazu);
}

double TKontrolerTablicy::Znacznik(int idWiersza) const {
    const auto it = znaczniki_.constFind(idWiersza);
    if (it == znaczniki_.cend()) return 0;
    const qint64 minelo = zegar_.elapsed() - it.value();
    // Fades in a straight line: 2500 ms after the change gives 0.75, 5000 ms gives 0.5, and from
    // 10000 ms on it is 0.
    return minelo >= CzasZnacznika ? 0 : 1.0 - double(minelo) / double(CzasZnacznika);
}

QList<int> TKontrolerTablicy::ZanikanieZnacznikow() {
    const qint64 teraz = zegar_.elapsed();
    QList<int> klucze;
    for (auto it = znaczniki_.begin(); it != znaczniki_.end();) {
        // Taken before the age is tested, so a row whose mark ends now is painted once more, this
        // time without it.
        klucze.append(it.key());
        if (teraz - it.value() >= CzasZnacznika)
            it = znaczniki_.erase(it);
        else
            ++it;
    }
    return klucze;
}

QString TKontrolerTablicy::OpisZadan(std::optional<int> idWiersza) const {
    TInfoFirmy* info = info_();
    if (!info) return QString();
    try {
        // A missing ID is asked for as 0. An exception ends here in an empty text, so moving to
        // another row is not interrupted.
        return info->OpisZadan(idWiersza.value_or(0));
    } catch (const std::exception& e) {
        qCWarning(lcUi).noquote() << "licznik listy zadań nieczytelny:" << e.what();
    } catch (...) {}
    return QString();
}

void TKontrolerTablicy::wczytajPrzypomnienia() {
    // The marks are a help, not the board: a store that cannot be read leaves them out.
    przypomnienia_ = {};
    // The marks were emptied before this test, so without a store none of the month shown before
    // remain.
    TParametry* parametry = parametry_();
    if (!parametry) return;
    try {
        przypomnienia_ = TPrzypomnienia(polaczenie_, *parametry).Stan(rok_, miesiac_);
    } catch (const std::exception& e) {
        przypomnienia_ = {};
        qCWarning(lcUi).noquote() << "stan przypomnień nieczytelny:" << e.what();
    }
}

bool TKontrolerTablicy::PrzelaczPrzypomnienia(const TKluczFirmy& firma) {
    TParametry* parametry = parametry_();
    if (!parametry) return false;
    // Asks the store for the opposite of the present mark. The marks are then read back and not
    // switched here, so they show what was stored; a refusal leaves them alone.
    if (!TPrzypomnienia(polaczenie_, *parametry).UstawWylaczenie(firma.first, firma.second, rok_, !Wylaczona(firma)))
        return false;
    wczytajPrzypomnienia();
    return true;
}

// Works with a ledger object of its own, so the month and rows of the open board are not
// disturbed. The settings store must exist when this is called, because that object is built on
// it.
QString TKontrolerTablicy::EksportujKalendarz(TRaport& raport, int rok, int miesiac, const QString& plik) {
    constexpr int Miesiecy = 3;
    TInfoFirmy info(polaczenie_, raport, *parametry_());
    TCzytnikMiesiecy czytnik(polaczenie_, info);
    czytnik.Postep = &raport;
    // The filter's caretaker limits the export for an administrator only; for others 0 is passed.
    const TWynikEksportuKalendarza w = tavik::EksportujKalendarz(
        czytnik, opiekunowie_, polaczenie_.CzyAdmin ? filtr_.Opiekun : 0, rok, miesiac, Miesiecy, terminy_.Dzis(), plik,
        QStringLiteral("Terminy płatności – %1").arg(polaczenie_.NazwaUzytkownika));
    // The range named in the message includes both ends, hence one month less than the count: from
    // 11.2024 it runs to 01.2025.
    const QDate od(rok, miesiac, 1);
    QString tekst = QStringLiteral("Zapisano terminy %1 – %2 w pliku „%3”. Zdarzenia: %4, odwołane: %5.")
                        .arg(od.toString(QStringLiteral("MM.yyyy")),
                             od.addMonths(Miesiecy - 1).toString(QStringLiteral("MM.yyyy")), plik)
                        .arg(w.Zdarzen)
                        .arg(w.Odwolanych);
    if (w.MiesiecyBezWierszy > 0)
        tekst += QStringLiteral("\nMiesiące bez wierszy (jeszcze nieaktualizowane): %1; ich terminów nie ma w pliku.")
                     .arg(w.MiesiecyBezWierszy);
    return tekst;
}

// Rows and states are copied from the open board, so `rok` and `miesiac` have to name the month it
// shows. The filter plays no part: rows it hides are counted too.
std::vector<TObciazenieOpiekuna> TKontrolerTablicy::Obciazenie(int rok, int miesiac, TObciazenieOpiekuna* suma) const {
    TMiesiacTablicy m;
    m.Rok = rok;
    m.Miesiac = miesiac;
    if (TInfoFirmy* info = info_()) m.Tablica = info->Tablica();
    m.Stany = stany_;
    return tavik::ObciazenieOpiekunow(m, opiekunowie_, suma);
}

TFunkcjaStylu TKontrolerTablicy::FunkcjaStylu() const {
    // The function holds `this` and reads the marks at each call, so it follows later changes
    // without being made again, but must not be used once the controller is gone.
    return [this, kolory = kolory_->FunkcjaStylu()](const TPolaWiersza& w, const TKolumnaSiatki& k, bool biezacy) {
        TStylKomorki styl = kolory(w, k, biezacy);
        // The reminders: a reminded month shows its document status in bold italics, an excluded
        // company its name in italics (the row's tooltip says which).
        if (!przypomnienia_.Wylaczone.isEmpty() || !przypomnienia_.Wyslane.isEmpty()) {
            const TKluczFirmy kf = firmaWiersza(w);
            if (k.Pole.compare(kdane::DOK_DOSTARCZONE, Qt::CaseInsensitive) == 0 &&
                przypomnienia_.Wyslane.contains(kf)) {
                styl.Pogrubiona = true;
                styl.Kursywa = true;
            } else if (k.Pole.compare(QLatin1String("NazwaSkrocona"), Qt::CaseInsensitive) == 0 &&
                       przypomnienia_.Wylaczone.contains(kf)) {
                styl.Kursywa = true;
            }
        }
        // The fading mark goes only on cells without a fill, so the status colours are never
        // tinted by it.
        if (!styl.Wypelnienie && !znaczniki_.isEmpty()) {
            const double z = Znacznik(w.Pole(PoleKluczaTablicy).toInt());
            if (z > 0) {
                QColor c = KolorZnacznika;
                // Half opaque at most, so the text stays readable: with a mark at 0.75 the alpha
                // is 0.375.
                c.setAlphaF(0.5 * z);
                styl.Nakladka = c;
            }
        }
        return styl;
    };
}

// Gives one line for each thing that applies, in a fixed order, and an empty text when none does.
QString TKontrolerTablicy::Podpowiedz(const TPolaWiersza& wiersz) const {
    QStringList linie;
    const TKluczFirmy kf = firmaWiersza(wiersz);
    if (const auto it = przypomnienia_.Wyslane.constFind(kf); it != przypomnienia_.Wyslane.constEnd())
        linie << QStringLiteral("Przypomnienie o dokumentach wysłano: ") + *it;
    if (przypomnienia_.Wylaczone.contains(kf))
        linie << QStringLiteral("Bez przypomnień o dokumentach w roku ") + QString::number(rok_);
    const QString zmiana = podpowiedzZmiany(wiersz);
    if (!zmiana.isEmpty()) linie << zmiana;
    return linie.join(QLatin1Char('\n'));
}

QString TKontrolerTablicy::podpowiedzZmiany(const TPolaWiersza& wiersz) const {
    // This set is not emptied by the fading, so the tooltip still names the change long after the
    // colour has gone, until the board is opened again or the row is taken off.
    if (zmienionePrzezInnych_.isEmpty() || !zmienionePrzezInnych_.contains(wiersz.Pole(PoleKluczaTablicy).toInt()))
        return QString();
    const QString kto = wiersz.Pole(QStringLiteral("ZMIENIL")).toString().trimmed();
    const QDateTime kiedy = wiersz.Pole(QString(kdane::LOG_DATA_ZM)).toDateTime();
    QString tekst = QStringLiteral("Zmienił: ") + (kto.isEmpty() ? QStringLiteral("?") : kto);
    if (kiedy.isValid()) {
        // The day too when it is not today.
        if (kiedy.date() != Dzis()) tekst += QLatin1Char(' ') + q7::DataNaTekst(kiedy.date());
        tekst += QStringLiteral(" o ") + kiedy.toString(QStringLiteral("HH:mm"));
    }
    return tekst;
}

}  // namespace tavik
