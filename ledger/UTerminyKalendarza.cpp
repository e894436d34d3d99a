/*
 * Reads months of the ledger with their due dates and makes two things of them: an iCalendar file
 * of open payments and a workload table per caretaker. TCzytnikMiesiecy loads the table, the
 * roster and the company calendars and returns a TMiesiacTablicy whose Stany run parallel to the
 * table's rows. EksportujKalendarz reads the earlier file first, collects events month by month,
 * adds cancellations for those that are gone, and then writes. Uid ties the exports together,
 * since an event is recognised in the earlier file by that text alone.
 */
#include "ledger/UTerminyKalendarza.h"

#include "constants/uKolumny.h"

#include "db/uPolaczenie.h"
#include "ledger/uLog.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>
#include <stdexcept>

namespace tavik {

namespace {

int liczba(const fb::Value& v) { return v.isNull() ? 0 : int(v.toInt()); }

// The codes are part of Uid and must match [A-Z0-9]+ in MiesiacUid, hence PIT4R without the hyphen
// of Skrot. A changed code would make the next export cancel the old events and add the same
// payments under new ids.
const char* const KodyObowiazkow[] = {"ZUS", "PIT", "CIT", "PIT4R", "VAT"};  // in TObowiazek order

constexpr qint64 NajwiekszyKalendarz = 64ll << 20;  // bytes of an earlier file read back

}  // namespace

// --- TCzytnikMiesiecy -----------------------------------------------------------------------

TCzytnikMiesiecy::TCzytnikMiesiecy(TPolaczenie& polaczenie, TInfoFirmy& info) : polaczenie_(polaczenie), info_(info) {}

TMiesiacTablicy TCzytnikMiesiecy::Czytaj(int rok, int miesiac, const QDate& dzis) {
    TMiesiacTablicy m;
    m.Rok = rok;
    m.Miesiac = miesiac;
    const bool obserwuj = info_.ObserwujZmiany;
    const int staryRok = info_.Rok, staryMiesiac = info_.Miesiac;
    info_.Rok = rok;
    info_.Miesiac = miesiac;
    info_.ObserwujZmiany = false;
    // info_ belongs to the caller, so its year, month and watching flag are borrowed for the read
    // and put back on both ways out, after an exception as well as after success.
    try {
        info_.OtworzTablice();
    } catch (...) {
        info_.Rok = staryRok;
        info_.Miesiac = staryMiesiac;
        info_.ObserwujZmiany = obserwuj;
        throw;
    }
    m.Tablica = info_.Tablica();
    info_.Rok = staryRok;
    info_.Miesiac = staryMiesiac;
    info_.ObserwujZmiany = obserwuj;

    // The roster is kept between calls, so twelve months of one year in a row read it once.
    // rokRostera_ is set after the load, which lets a failed load be tried again.
    if (rokRostera_ != rok) {
        terminy_.WczytajRoster(polaczenie_.BazaGlowna, rok);
        rokRostera_ = rok;
    }
    // Every company's calendar of the year, once: the dates are final before anything is written.
    const TPolaZbioru pola(m.Tablica);
    const int kolumna = pola.Kolumna(QStringLiteral("NRFIRMY"));
    std::vector<int> numery;
    for (int w = 0; kolumna >= 0 && w < m.Tablica.Wiersze.size(); ++w) {
        const int numer = pola.Liczba(w, kolumna);
        if (numer > 0 && !terminy_.MaKalendarz(numer, rok) &&
            std::find(numery.begin(), numery.end(), numer) == numery.end())
            numery.push_back(numer);
    }
    if (Postep) Postep->Rozpocznij(int(numery.size()), QStringLiteral("Kalendarze firm %1").arg(rok));
    for (const int numer : numery) {
        if (Postep) Postep->Krok();
        try {
            // A connection of its own for each company leaves polaczenie_.BazaFirmy where it was.
            fb::Database baza;
            baza.setName(polaczenie_.SciezkaBazyFirmy(numer));
            baza.setUser(polaczenie_.Baza.Uzytkownik);
            baza.setPassword(polaczenie_.Baza.Haslo);
            baza.connect();
            terminy_.UstawKalendarz(numer, rok, std::make_shared<const TKalendarzFirmy>(TKalendarzFirmy::WczytajRok(baza, rok)));
        } catch (const fb::Error& e) {
            qCWarning(lcLedger).noquote() << "kalendarz firmy nr" << numer << "nieczytelny, terminy tylko bez weekendów:"
                                          << e.message();
            // One unreadable company does not stop the rest: it gets a null calendar and the loop
            // goes on. Exceptions other than fb::Error leave the method.
            terminy_.UstawKalendarz(numer, rok, nullptr);
        }
    }
    if (Postep) Postep->Zakoncz(QString());
    // The day is captured by value because terminy_ keeps the function after this call returns. It
    // is set before Stany, so the clock in place there is the caller's dzis.
    terminy_.Zegar = [dzis] { return dzis; };
    m.Stany = terminy_.Stany(m.Tablica, rok, miesiac);
    return m;
}

// --- TTerminyKalendarza ---------------------------------------------------------------------

QString TTerminyKalendarza::Uid(int idFirmy, int idUdzialowca, int rok, int miesiac, TObowiazek obowiazek) {
    // Company 12, shareholder 3, May 2024 and Prac give tavik-12-3-202405-PIT4R@p7341. The same
    // input gives the same text in each export, which ZOdwolanymi relies on; a different format
    // would also have to be put into the pattern of MiesiacUid.
    return QStringLiteral("tavik-%1-%2-%3%4-%5@p7341")
        .arg(idFirmy)
        .arg(idUdzialowca)
        .arg(rok, 4, 10, QLatin1Char('0'))
        .arg(miesiac, 2, 10, QLatin1Char('0'))
        .arg(QLatin1String(KodyObowiazkow[size_t(obowiazek)]));
}

// Gives year * 100 + month, 202405 for May 2024, or 0 for an id not in the form that Uid makes. No
// real month is stored as 0 in the set of exported months, so foreign events are not cancelled.
int TTerminyKalendarza::MiesiacUid(const QString& uid) {
    static const QRegularExpression wzor(QStringLiteral("^tavik-\\d+-\\d+-(\\d{4})(\\d{2})-[A-Z0-9]+@p7341$"));
    const QRegularExpressionMatch m = wzor.match(uid);
    return m.hasMatch() ? m.captured(1).toInt() * 100 + m.captured(2).toInt() : 0;
}

std::vector<TZdarzenieKalendarza> TTerminyKalendarza::Zdarzenia(const TMiesiacTablicy& m,
                                                                 const TTerminyTablicy& terminy,
                                                                 const TOpiekunowieRoku* opiekunowie, int opiekun) {
    std::vector<TZdarzenieKalendarza> wynik;
    const TPolaZbioru pola(m.Tablica);
    for (int w = 0; w < m.Tablica.Wiersze.size() && w < int(m.Stany.size()); ++w) {
        const TPoleTablicy pole = pola.Pole(w);
        const int idFirmy = liczba(pole(QStringLiteral("IDFIRMY")));
        const int idUdzialowca = liczba(pole(QStringLiteral("IDUDZIALOWCA")));
        // Caretaker 0 takes all rows. With a caretaker given but no opiekunowie the rows are
        // skipped, giving an empty list rather than everybody's.
        if (opiekun != 0 && (!opiekunowie || !opiekunowie->Opiekuje(opiekun, m.Rok, idFirmy, idUdzialowca))) continue;
        const TStanTerminow& stan = m.Stany[size_t(w)];
        QString nazwa = pole(QStringLiteral("NAZWASKROCONA")).toString().trimmed();
        if (nazwa.isEmpty()) nazwa = pole(QStringLiteral("NAZWAPELNA")).toString().trimmed();
        const QString udzialowiec = pole(QStringLiteral("UDZIALOWIEC")).toString().simplified();
        const QString email = pole(QStringLiteral("EMAIL")).toString().trimmed();
        for (TObowiazek o : WszystkieObowiazki) {
            const TStanObowiazku& s = stan[o];
            if (!s.Otwarte() || s.Termin.Pusty()) continue;
            TZdarzenieKalendarza z;
            z.Uid = Uid(idFirmy, idUdzialowca, m.Rok, m.Miesiac, o);
            z.Dzien = s.Termin.Data;
            const QString skrot = QString::fromUtf8(OpisObowiazku(o).Skrot);
            z.Podsumowanie = skrot + QStringLiteral(" – ") + nazwa;
            QStringList opis;
            opis << QStringLiteral("%1 za %2/%3: %4").arg(skrot).arg(m.Miesiac, 2, 10, QLatin1Char('0')).arg(m.Rok)
                        .arg(nazwa);
            if (!udzialowiec.isEmpty()) opis << QStringLiteral("Wspólnik: %1").arg(udzialowiec);
            opis << QStringLiteral("Do zapłaty: %1 zł").arg(TekstKwoty(s.Kwota));
            opis << QStringLiteral("Termin: %1").arg(s.Termin.Data.toString(QStringLiteral("yyyy-MM-dd")));
            if (!email.isEmpty()) opis << QStringLiteral("E-mail klienta: %1").arg(email);
            z.Opis = opis.join(u'\n');
            const QDate poprzedni = terminy.PoprzedniDzienRoboczy(pole, m.Rok, s.Termin.Data);
            // Due Monday 2024-05-20 with Friday 2024-05-17 as the previous working day gives 3.
            // Without a valid previous day the reminder goes one day ahead.
            z.PrzypomnienieDniWczesniej = poprzedni.isValid() ? int(poprzedni.daysTo(s.Termin.Data)) : 1;
            wynik.push_back(std::move(z));
        }
    }
    return wynik;
}

std::vector<TZdarzenieKalendarza> TTerminyKalendarza::ZOdwolanymi(std::vector<TZdarzenieKalendarza> biezace,
                                                                   const std::vector<TZdarzenieKalendarza>& poprzednie,
                                                                   const QSet<int>& miesiace) {
    QSet<QString> sa;
    for (const TZdarzenieKalendarza& z : biezace) sa.insert(z.Uid);
    for (const TZdarzenieKalendarza& z : poprzednie) {
        // An earlier event is cancelled when its month is being exported again and its id is no
        // longer among the current ones, for example because the payment is not open any more.
        // Earlier events of other months are neither cancelled nor carried over into the result.
        if (sa.contains(z.Uid) || !miesiace.contains(MiesiacUid(z.Uid))) continue;
        TZdarzenieKalendarza o = z;
        o.Odwolane = true;
        o.PrzypomnienieDniWczesniej = 0;
        sa.insert(o.Uid);
        biezace.push_back(std::move(o));
    }
    return biezace;
}

// --- the export -----------------------------------------------------------------------------

TWynikEksportuKalendarza EksportujKalendarz(TCzytnikMiesiecy& czytnik, const TOpiekunowieRoku& opiekunowie,
                                             int opiekun, int rok, int miesiac, int miesiecy, const QDate& dzis,
                                             const QString& plik, const QString& nazwaKalendarza) {
    TWynikEksportuKalendarza wynik;
    // The earlier export: a file that is not a calendar is not ours to replace.
    std::vector<TZdarzenieKalendarza> poprzednie;
    const QFileInfo info(plik);
    if (info.exists()) {
        if (!info.isFile())
            throw std::runtime_error(QStringLiteral("„%1” nie jest plikiem.").arg(plik).toStdString());
        if (info.size() > NajwiekszyKalendarz)
            throw std::runtime_error(
                QStringLiteral("Plik „%1” jest za duży jak na kalendarz terminów; nie zastąpiono go.").arg(plik).toStdString());
        QFile f(plik);
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error(
                QStringLiteral("Nie można odczytać pliku „%1”: %2").arg(plik, f.errorString()).toStdString());
        const QByteArray dane = f.read(NajwiekszyKalendarz);
        // A blank file counts as no earlier export and may be replaced; other content has to parse
        // as a calendar, or the export stops before anything is written.
        if (!dane.trimmed().isEmpty()) {
            QString blad;
            poprzednie = TICalendar::Czytaj(dane, &blad);
            if (!blad.isEmpty())
                throw std::runtime_error(QStringLiteral("Plik „%1” nie jest kalendarzem (%2); nie zastąpiono go.")
                                             .arg(plik, blad)
                                             .toStdString());
        }
    }

    std::vector<TZdarzenieKalendarza> zdarzenia;
    QSet<int> miesiace;
    // Starting on the 1st keeps addMonths from shortening the day. From November 2024, three
    // months give 202411, 202412 and 202501.
    QDate okres(rok, miesiac, 1);
    for (int i = 0; i < miesiecy; ++i, okres = okres.addMonths(1)) {
        const TMiesiacTablicy m = czytnik.Czytaj(okres.year(), okres.month(), dzis);
        ++wynik.Miesiecy;
        if (m.Tablica.Wiersze.isEmpty()) ++wynik.MiesiecyBezWierszy;
        // A month without rows is entered too, so that its events from the earlier file are
        // cancelled.
        miesiace.insert(okres.year() * 100 + okres.month());
        for (TZdarzenieKalendarza& z : TTerminyKalendarza::Zdarzenia(m, czytnik.Terminy(), &opiekunowie, opiekun))
            zdarzenia.push_back(std::move(z));
    }
    wynik.Zdarzen = int(zdarzenia.size());
    zdarzenia = TTerminyKalendarza::ZOdwolanymi(std::move(zdarzenia), poprzednie, miesiace);
    wynik.Odwolanych = int(zdarzenia.size()) - wynik.Zdarzen;
    // A stable sort keeps same-day events in the order they were collected, with cancellations,
    // which were appended last, after the current ones.
    std::stable_sort(zdarzenia.begin(), zdarzenia.end(),
                     [](const TZdarzenieKalendarza& a, const TZdarzenieKalendarza& b) { return a.Dzien < b.Dzien; });

    // QSaveFile writes to a temporary file and replaces the target in commit, so a failed write
    // leaves the earlier calendar in place.
    QSaveFile f(plik);
    const QByteArray dane = TICalendar::Zapisz(nazwaKalendarza, zdarzenia, QDateTime::currentDateTimeUtc());
    if (!f.open(QIODevice::WriteOnly) || f.write(dane) != dane.size() || !f.commit())
        throw std::runtime_error(
            QStringLiteral("Nie można zapisać pliku „%1”: %2").arg(plik, f.errorString()).toStdString());
    return wynik;
}

// --- the workload ---------------------------------------------------------------------------

void TObciazenieOpiekuna::Dodaj(const TObciazenieOpiekuna& o) {
    // Adds the counters alone; Uzytkownik and Nazwa are the caller's to set.
    Wiersze += o.Wiersze;
    BrakDokumentow += o.BrakDokumentow;
    Otwarte += o.Otwarte;
    PoTerminie += o.PoTerminie;
    WyslaneListy += o.WyslaneListy;
}

std::vector<TObciazenieOpiekuna> ObciazenieOpiekunow(const TMiesiacTablicy& m, const TOpiekunowieRoku& opiekunowie,
                                                     TObciazenieOpiekuna* suma) {
    std::map<int, TObciazenieOpiekuna> linie;
    TObciazenieOpiekuna razem;
    const TPolaZbioru pola(m.Tablica);
    for (int w = 0; w < m.Tablica.Wiersze.size() && w < int(m.Stany.size()); ++w) {
        const TPoleTablicy pole = pola.Pole(w);
        const TStanTerminow& stan = m.Stany[size_t(w)];
        TObciazenieOpiekuna wiersz;
        wiersz.Wiersze = 1;
        // liczba turns a null status into 0, so a status that was not set counts as missing
        // documents.
        wiersz.BrakDokumentow = liczba(pole(kdane::DOK_DOSTARCZONE)) == 0 ? 1 : 0;
        for (TObowiazek o : WszystkieObowiazki) {
            if (!stan[o].Otwarte()) continue;
            ++wiersz.Otwarte;
            if (stan[o].PoTerminie) ++wiersz.PoTerminie;
        }
        for (const QLatin1String k : {kdane::ZUS_DATA_MAILA, kdane::PODATEK_DATA_MAILA, kdane::VAT_DATA_MAILA})
            if (!pole(k).isNull()) ++wiersz.WyslaneListy;
        // razem takes each row once, with or without a caretaker, while the lines below take it
        // once per caretaker. A row with two caretakers adds 1 to both lines and 1 to razem, so
        // the lines need not add up to the total.
        razem.Dodaj(wiersz);
        for (int u : opiekunowie.Opiekunowie(m.Rok, liczba(pole(QStringLiteral("IDFIRMY"))),
                                             liczba(pole(QStringLiteral("IDUDZIALOWCA"))))) {
            TObciazenieOpiekuna& l = linie[u];
            l.Uzytkownik = u;
            l.Dodaj(wiersz);
        }
    }
    std::vector<TObciazenieOpiekuna> wynik;
    for (auto& [u, l] : linie) {
        const auto n = opiekunowie.Uzytkownicy().find(u);
        l.Nazwa = n == opiekunowie.Uzytkownicy().end() || n->second.isEmpty() ? QStringLiteral("(użytkownik %1)").arg(u)
                                                                               : n->second;
        wynik.push_back(l);
    }
    if (suma) *suma = razem;
    return wynik;
}

}  // namespace tavik
