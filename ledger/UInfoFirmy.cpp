#include "ledger/UInfoFirmy.h"

#include "platform/pytania/Zglaszanie.h"
#include "ledger/UBazyFirm.h"
#include "ledger/UDanebrevik.h"
#include "ledger/UObserwatorMiesiaca.h"
#include "ledger/UWierszRostera.h"
#include "ledger/uLog.h"
#include "db/uBlokada.h"
#include "db/uPolaczenie.h"
#include "constants/uKolumny.h"
#include "platform/fb/write_guard.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <thread>
#include <mutex>
#include <condition_variable>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tavik {

namespace {

using Kolumny = std::vector<std::pair<QString, fb::Value>>;

// Everything the readers give for one month row, and the values derived from it.
struct TWartosci {
    TStatystykiDokumentow statystyki;
    QDate terminWyn;
    TSkladkiZus zus;
    double zusPracownicy = 0;
    int podatekStaly = 0;
    fb::Decimal podatekStalyKwota;
    fb::Value pit5, pit5l;
    double pit28 = 0, pit4r = 0, pit8r = 0;
    int podatekStalyCit = 0;
    fb::Decimal podatekStalyCitKwota;
    fb::Value cit;
    double vat7 = 0, vatZwrot = 0, vatPrzeniesienie = 0, vat8 = 0, vat9m = 0;
    QDate vat7DataDekl, vat7DataUpo, vatUeDataUpo, vat27DataUpo, jpkDataUpo, jpkDataWyslania, vat9mDataUpo;
    int vatUeWyg = 0, vat27Wyg = 0, jpkWyg = 0;

    // A refund of the yearly health settlement larger than the amount due is not paid out here.
    double wyrownanie() const { return std::max(0.0, zus.Wyrownanie); }
    double sumaBezPracownikow() const { return zus.DoPrzelewu + wyrownanie(); }
    double suma() const { return zusPracownicy + sumaBezPracownikow(); }
};

int flaga(const QDate& d) { return d.isValid() ? 1 : 0; }

// The day of the month on which salaries are due, in the selected month; a day beyond the end
// of the month is its last day.
QDate terminWynagrodzen(int dzien, int rok, int miesiac) {
    if (dzien <= 0) return {};
    const int dni = QDate(rok, miesiac, 1).daysInMonth();
    return QDate(rok, miesiac, std::min(dzien, dni));
}

// Fixed PIT advances replace the declarations; the amount keeps its decimals.
void podatkiPit(TDanebrevik& dane, const TWierszRostera& w, TWartosci& v) {
    if (w.PodatekStaly == 1) {
        v.podatekStaly = 1;
        v.podatekStalyKwota = w.PodatekStalyKwota;
        v.pit5 = w.Pit5 == 1 ? fb::Value(w.PodatekStalyKwota) : fb::Value(0);
        v.pit5l = w.Pit5L == 1 ? fb::Value(w.PodatekStalyKwota) : fb::Value(0);
    } else {
        v.podatekStaly = 0;
        v.podatekStalyKwota = fb::Decimal();
        v.pit5 = dane.PitPodatek(w.Pit5);
        v.pit5l = dane.PitPodatek(w.Pit5L);
    }
}

// Fixed CIT advances are whole złoty (nearest, halves away from zero).
void podatekCit(TDanebrevik& dane, const TWierszRostera& w, TWartosci& v) {
    if (w.PodatekStalyCit == 1) {
        v.podatekStalyCit = 1;
        v.podatekStalyCitKwota = w.PodatekStalyCitKwota.rescaled(0);
        v.cit = w.Cit == 1 ? fb::Value(v.podatekStalyCitKwota) : fb::Value(0);
    } else {
        v.podatekStalyCit = 0;
        v.podatekStalyCitKwota = fb::Decimal();
        v.cit = dane.CitPodatek(w.Cit);
    }
}

void vatIJpk(TDanebrevik& dane, const TWierszRostera& w, TWartosci& v) {
    v.vat7 = dane.VatDoZaplaty(w.Vat7);
    v.vat8 = dane.Vat8Kwota(w.Vat8);
    v.vat7DataDekl = dane.VatDataDeklaracji(w.Vat7);
    v.vat7DataUpo = dane.VatDataUpo(w.Vat7);
    v.vatUeWyg = dane.VatUeWygenerowana(w.VatUe);
    v.vatUeDataUpo = dane.VatUeDataUpo(w.VatUe);
    v.vat27Wyg = dane.Vat27Wygenerowana(w.Vat27);
    v.vat27DataUpo = dane.Vat27DataUpo(w.Vat27);
    v.jpkWyg = dane.JpkWygenerowany(w.Vat7);
    v.jpkDataWyslania = dane.JpkDataWyslania(w.Vat7);
    v.jpkDataUpo = dane.JpkDataUpo(w.Vat7);
}

void vat9M(TDanebrevik& dane, const TWierszRostera& w, TWartosci& v) {
    v.vat9m = dane.Vat9MPodatek(w.Vat9M);
    v.vat9mDataUpo = dane.Vat9MDataUpo(w.Vat9M);
}

void zwrotIPrzeniesienie(TDanebrevik& dane, const TWierszRostera& w, TWartosci& v) {
    v.vatZwrot = dane.VatZwrot(w.Vat7);
    v.vatPrzeniesienie = dane.VatPrzeniesienie(w.Vat7);
}

// The texts of the preference notice by the kind of reduced contributions.
QString tekstPreferencji(int rodzaj) {
    switch (rodzaj) {
    case 1: return QStringLiteral(" skończył się okres składek preferencyjnych");
    case 2: return QStringLiteral(" skończył się okres ulgi na start");
    case 3: return QStringLiteral(" skończył się okres Małego ZUS-u plus!");
    case 4: return QStringLiteral(" skończył się okres niepodlegania ZUS!");
    default: return QString();
    }
}

// Columns both the insert and the update write, with the same values.
void wspolneKolumny(const TWierszRostera& w, const TWartosci& v, Kolumny& k) {
    k.insert(k.end(), {
                          {kdane::RODZAJ_FK, w.RodzajFk},
                          {kdane::DOK_ILOSC_DOK, v.statystyki.Dokumenty},
                          {kdane::DOK_ILOSC_POZ, v.statystyki.Pozycje},
                          {kdane::ZUS_CZY_PRAC, w.ZusCzyPrac},
                          {kdane::PODATEK_OKRES, w.PodatekOkres},
                          {kdane::PODATEK_PIT5, v.pit5},
                          {kdane::PODATEK_PIT5W, w.Pit5Wartosc},
                          {kdane::PODATEK_PIT5L, v.pit5l},
                          {kdane::PODATEK_PIT5LW, w.Pit5LWartosc},
                          {kdane::PODATEK_PIT4RW, w.Pit4RWartosc},
                          {kdane::PODATEK_PIT8RW, w.Pit8RWartosc},
                          {kdane::PODATEK_PIT28W, w.Pit28Wartosc},
                          {kdane::PODATEK_PIT28, v.pit28},
                          {kdane::PODATEK_CIT, v.cit},
                          {kdane::PODATEK_CITW, w.CitWartosc},
                          {kdane::PODATEK_STALY, v.podatekStaly},
                          {kdane::PODATEK_STALY_KWOTA, v.podatekStalyKwota},
                          {kdane::VAT_OKRES, w.VatOkres},
                          {kdane::VAT_7, v.vat7},
                          {kdane::VAT_8_KWOTA, v.vat8},
                          {kdane::VAT_7W, w.Vat7Wartosc},
                          {kdane::VAT_7_DATA_UPO, v.vat7DataUpo},
                          {kdane::VAT_7_UPO, flaga(v.vat7DataUpo)},
                          {kdane::VAT_UE_WYG, v.vatUeWyg},
                          {kdane::VAT_UE_W, w.VatUeWartosc},
                          {kdane::VAT_UE_DATA_UPO, v.vatUeDataUpo},
                          {kdane::VAT_UE_UPO, flaga(v.vatUeDataUpo)},
                          {kdane::VAT_27_WYG, v.vat27Wyg},
                          {kdane::VAT_27_W, w.Vat27Wartosc},
                          {kdane::VAT_7_DATA_DEKL, v.vat7DataDekl},
                          {kdane::VAT_27_DATA_UPO, v.vat27DataUpo},
                          {kdane::VAT_27_UPO, flaga(v.vat27DataUpo)},
                          {kdane::JPK_WYGENEROWANO, v.jpkWyg},
                          {kdane::JPK_DATA_WYSLANIA, v.jpkDataWyslania},
                          {kdane::JPK_DATA_UPO, v.jpkDataUpo},
                          {kdane::JPK_UPO, flaga(v.jpkDataUpo)},
                          {kdane::PRAC_OKRES, w.PracOkres},
                          {kdane::CIT_OKRES, w.CitOkres},
                          {kdane::PODATEK_STALY_CIT, v.podatekStalyCit},
                          {kdane::PODATEK_STALY_CIT_KWOTA, v.podatekStalyCitKwota},
                          {kdane::ZUS_CZY_PR, v.zus.RodzajPreferencji},
                          {kdane::ZUS_SPOLECZNE, v.zus.Spoleczne},
                          {kdane::ZUS_ZDROWOTNE, v.zus.Zdrowotne},
                          {kdane::ZUS_FP, v.zus.FunduszPracy},
                          {kdane::ZUS_SUMA, v.suma()},
                          {kdane::ZUS_PRACOWNICY, v.zusPracownicy},
                          {kdane::ZUS_SUMA_BP, v.sumaBezPracownikow()},
                          {kdane::ZUS_WYROWNANIE, v.wyrownanie()},
                          {kdane::ZUS_CZY_WAKACJE_SKLADKOWE, v.zus.WakacjeSkladkowe},
                          {kdane::VAT_9M, v.vat9m},
                          {kdane::VAT_9M_W, w.Vat9MWartosc},
                          {kdane::VAT_9M_UPO, flaga(v.vat9mDataUpo)},
                          {kdane::VAT_9M_UPO_DATA, v.vat9mDataUpo},
                          {kdane::VAT_7_ZWROT, v.vatZwrot},
                          {kdane::VAT_7_PRZEN, v.vatPrzeniesienie},
                          {kdane::TERMIN_WYN, v.terminWyn},
                          {kdane::PIT4_8_ZRODLO, w.Pit48ZrodloWartosc},
                      });
}

// The columns of a new month row: the shared ones and everything that starts empty.
Kolumny kolumnyNowego(const TPolaczenie& p, int rok, int miesiac, const TWierszRostera& w, const TWartosci& v) {
    const QDateTime teraz = QDateTime::currentDateTime();
    Kolumny k = {
        {kdane::IDFIRMY, w.IdFirmy},
        {kdane::IDUDZIALOWCA, w.IdUdzialowca},
        {kdane::ROK, rok},
        {kdane::MIESIAC, miesiac},
        {kdane::DATA_AKTUALIZACJI, teraz},
        {kdane::LOG_DATA_ZM, teraz},
        {kdane::LOG_IDUSER_ZM, p.IdUzytkownika},
        {kdane::ZUS_ZRODLO, w.ZusZrodloWartosc},
        {kdane::ZUS_DATA_PR, w.ZusDataPr},
        {kdane::PODATEK_PIT4R, v.pit4r},
        {kdane::PODATEK_PIT8R, v.pit8r},
    };
    wspolneKolumny(w, v, k);
    // What only the user or a sent message writes starts empty: no text, no date, zero.
    for (const katalog::TKolumna& c : katalog::KolumnyDanych())
        if (c.Pisze(katalog::PustaWNowym))
            k.emplace_back(c.Nazwa, c.Tekstowa() ? fb::Value(QString()) : c.Datowa() ? fb::Value() : fb::Value(0));
    return k;
}

QString sqlWstawienia(const Kolumny& k) {
    QStringList nazwy, parametry;
    for (const auto& [nazwa, wartosc] : k) {
        nazwy << nazwa;
        parametry << QLatin1Char(':') + nazwa;
    }
    return QStringLiteral("Insert into P7341_ZLD_DANE (ID, ") + nazwy.join(QStringLiteral(", ")) +
           QStringLiteral(") values (GEN_ID(P7341_ZLD_DANE_GEN, 1), ") + parametry.join(QStringLiteral(", ")) +
           QStringLiteral(")");
}

QString sqlAktualizacji(const Kolumny& k) {
    QString sql = QStringLiteral("UPDATE P7341_ZLD_DANE SET ");
    for (const auto& [nazwa, wartosc] : k) {
        sql += nazwa + QStringLiteral(" = :") + nazwa + QStringLiteral(", ");
        // The server's clock stamps a refresh of an existing row.
        if (nazwa == kdane::RODZAJ_FK) sql += kdane::DATA_AKTUALIZACJI + QStringLiteral(" = current_timestamp, ");
        if (nazwa == kdane::LOG_IDUSER_ZM) sql += kdane::LOG_DATA_ZM + QStringLiteral(" = current_timestamp, ");
    }
    sql.chop(2);
    return sql + QStringLiteral(" WHERE %1 = :%1 and %2 = :%2 and %3 = :%3 and %4 = :%4 ")
                     .arg(kdane::IDFIRMY, kdane::IDUDZIALOWCA, kdane::ROK, kdane::MIESIAC);
}

// Gives up the rest of the current wait step, letting the caller breathe as the progress does.
// False when the caller asked the run to stop.
bool krotkaPrzerwa(TZglaszanie& zglaszanie) {
    const bool dalej = zglaszanie.Oddech();
    QThread::msleep(20);
    return dalej;
}

}  // namespace

// The statements of a run on the main database: lookup, insert, the two updates.
//
// The writes of a few consecutive rows share one commit: under forced writes every commit waits
// for the disk, and a refresh writes every row. Each row's statement runs at once (a failing one
// is undone alone, logged with the row and the server's text, and counted); the commit follows
// after Grupa rows or CzasGrupy, at the end of the run, before the run waits for another user's
// lock, and before any message or question to the user. The row's locks (month row, creation)
// stay held until that commit, so nothing another user could see or take changes from what one
// commit per row gave, only for a few rows longer. The rows are counted once committed; a commit
// that fails counts (and logs) every row of the group as not written.
class TInfoFirmy::TZapis {
public:
    static constexpr size_t Grupa = 16;
    static constexpr qint64 CzasGrupy = 250;  // ms

    TZapis(TPolaczenie& p, bool ponowne, TPodsumowanieOdswiezenia& podsumowanie, TZglaszanie& zglaszanie)
        : polaczenie_(p), zapytania_(ponowne), podsumowanie_(podsumowanie), zglaszanie_(*this, zglaszanie) {}
    // Leaving through an exception keeps what the statements wrote (the locks go after the
    // commit); a commit that fails then is left to the exception that ends the run.
    ~TZapis() {
        try {
            zatwierdz();
        } catch (const std::exception& e) {
            qCWarning(lcLedger).noquote() << QStringLiteral("zatwierdzenie zapisów po przerwanym odświeżaniu: %1")
                                                 .arg(QString::fromUtf8(e.what()));
        }
    }

    bool istnieje(const TWierszRostera& w, int rok, int miesiac) {
        fb::Query& q = zapytania_.Zapytanie(
            polaczenie_.BazaGlowna,
            QStringLiteral("Select f.ID from P7341_ZLD_DANE f Where   f.IDFIRMY = :ID_Firmy and   "
                           "f.IDUDZIALOWCA = :ID_Udzialowca and   f.Rok = :Rok and   f.Miesiac = :Miesiac "));
        q.bind(QStringLiteral("ID_FIRMY"), w.IdFirmy);
        q.bind(QStringLiteral("ID_UDZIALOWCA"), w.IdUdzialowca);
        q.bind(QStringLiteral("ROK"), rok);
        q.bind(QStringLiteral("MIESIAC"), miesiac);
        q.execute();
        const bool jest = q.next();
        if (jest) q.close();
        return jest;
    }

    // One statement of a new (`nowy`) or refreshed row, committed with its group; the row's
    // lock is released after that commit (at once when the statement fails). A lost connection
    // is no failed row: it ends the run.
    void zapisz(const QString& sql, const Kolumny& kolumny, const TWierszRostera& w, int rok, int miesiac, bool nowy,
                std::unique_ptr<TBlokada> blokada) {
        if (!grupa_) {
            grupa_.emplace(polaczenie_.BazaGlowna);
            odPierwszego_.start();
        }
        try {
            fb::Query& q = zapytania_.Zapytanie(polaczenie_.BazaGlowna, sql);
            for (const auto& [nazwa, wartosc] : kolumny) q.bind(nazwa, wartosc);
            q.execute();
        } catch (const fb::Error& e) {
            if (UtraconoPolaczenie(e)) throw;
            nieZapisano(TWiersz{w.NazwaFirmy, w.IdFirmy, w.IdUdzialowca, rok, miesiac, nowy, nullptr}, e);
            return;
        }
        oczekujace_.push_back(TWiersz{w.NazwaFirmy, w.IdFirmy, w.IdUdzialowca, rok, miesiac, nowy, std::move(blokada)});
        if (oczekujace_.size() >= Grupa || odPierwszego_.elapsed() >= CzasGrupy) zatwierdz();
    }

    // What the run reports goes through here (see TZglaszaniePoZapisie).
    TZglaszanie& zglaszanie() { return zglaszanie_; }

    // Commits the rows written since the last commit and releases their locks.
    void zatwierdz() {
        if (!grupa_) return;
        std::vector<TWiersz> wiersze = std::move(oczekujace_);
        oczekujace_.clear();
        try {
            grupa_->commit();
        } catch (const fb::Error& e) {
            grupa_.reset();  // rolls back
            if (UtraconoPolaczenie(e)) throw;
            for (const TWiersz& w : wiersze) nieZapisano(w, e);
            return;
        }
        grupa_.reset();
        for (const TWiersz& w : wiersze) ++(w.nowy ? podsumowanie_.Utworzone : podsumowanie_.Zaktualizowane);
    }

private:
    struct TWiersz {
        QString nazwa;
        int idFirmy, idUdzialowca, rok, miesiac;
        bool nowy;
        std::unique_ptr<TBlokada> blokada;
    };

    void nieZapisano(const TWiersz& w, const fb::Error& e) {
        ++podsumowanie_.NieudaneZapisy;
        qCWarning(lcLedger).noquote() << QStringLiteral(
                                             "nie zapisano wiersza miesiąca %1-%2 firmy %3 (id %4, udziałowiec %5): %6")
                                             .arg(w.rok)
                                             .arg(w.miesiac, 2, 10, QLatin1Char('0'))
                                             .arg(w.nazwa)
                                             .arg(w.idFirmy)
                                             .arg(w.idUdzialowca)
                                             .arg(e.message().simplified());
    }

    // The messages and questions of the run: each commits what is written first, so that no
    // row stays locked while the user reads.
    class TZglaszaniePoZapisie final : public TZglaszanie {
    public:
        TZglaszaniePoZapisie(TZapis& zapis, TZglaszanie& dalej) : zapis_(zapis), dalej_(dalej) {}
        void Komunikat(const QString& tekst, Ikona ikona) override {
            zapis_.zatwierdz();
            dalej_.Komunikat(tekst, ikona);
        }
        bool TakNie(const QString& tytul, const QString& tekst, bool domyslnieTak) override {
            zapis_.zatwierdz();
            return dalej_.TakNie(tytul, tekst, domyslnieTak);
        }
        void Postep(const QString& opis, int pozycja, int maksimum) override { dalej_.Postep(opis, pozycja, maksimum); }
        bool Oddech(bool bezWejscia) override { return dalej_.Oddech(bezWejscia); }

    private:
        TZapis& zapis_;
        TZglaszanie& dalej_;
    };

    TPolaczenie& polaczenie_;
    TZapytania zapytania_;
    TPodsumowanieOdswiezenia& podsumowanie_;
    std::optional<fb::WriteGuard> grupa_;
    QElapsedTimer odPierwszego_;
    std::vector<TWiersz> oczekujace_;
    TZglaszaniePoZapisie zglaszanie_;
};

// --- TZbiorWierszy --------------------------------------------------------------------------

int TZbiorWierszy::Kolumna(const QString& nazwa) const {
    for (int i = 0; i < Kolumny.size(); ++i)
        if (Kolumny[i].compare(nazwa, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

fb::Value TZbiorWierszy::Wartosc(int wiersz, const QString& kolumna) const {
    const int k = Kolumna(kolumna);
    if (k < 0 || wiersz < 0 || wiersz >= Wiersze.size()) return {};
    return Wiersze[wiersz][k];
}

TZbiorWierszy TZbiorWierszy::Pobierz(fb::Query& q) {
    TZbiorWierszy z;
    for (int i = 0; i < q.fieldCount(); ++i) z.Kolumny << q.fieldName(i);
    while (q.next()) {
        QList<fb::Value> w;
        w.reserve(z.Kolumny.size());
        for (int i = 0; i < z.Kolumny.size(); ++i) w << q.field(i);
        z.Wiersze << w;
    }
    return z;
}

// --- TInfoFirmy -----------------------------------------------------------------------------

TInfoFirmy::TInfoFirmy(TPolaczenie& polaczenie, TRaport& raport, TParametry& parametry)
    : polaczenie_(polaczenie),
      raport_(raport),
      parametry_(parametry),
      podglad_() {}

// The live board's own attachment and the watcher on it. A look's thread holds it too, so it
// lives as long as that thread needs it, even when the look was given up.
struct TInfoFirmy::TPodglad {
    fb::Database baza;
    TObserwatorMiesiaca obserwator{baza};
    std::thread watek;
    std::mutex m;
    std::condition_variable zmiana;
    bool gotowe = true;
    TZmianyTablicy wynik;
    std::exception_ptr blad;
};

TInfoFirmy::~TInfoFirmy() { porzucPodglad(); }

void TInfoFirmy::porzucPodglad() {
    if (!podglad_) return;
    bool trwa;
    {
        std::lock_guard<std::mutex> l(podglad_->m);
        trwa = !podglad_->gotowe;
    }
    if (trwa) {
        // What the look waits on ends at once; its thread frees the rest when it returns.
        podglad_->baza.abort();
        podglad_->watek.detach();
    } else if (podglad_->watek.joinable()) {
        podglad_->watek.join();
    }
    podglad_.reset();
}

QString TInfoFirmy::KluczTworzenia(int idFirmy, int idUdzialowca, int rok, int miesiac) {
    return QStringLiteral("P7341_ZLD_DANE_NOWY_%1_%2_%3_%4").arg(idFirmy).arg(idUdzialowca).arg(rok).arg(miesiac);
}

namespace {
const QString SqlRosteraPoczatek = QStringLiteral(
    "f.*,  (select rf.FULLNAME from AD_FIRMS rf where rf.id = f.IDFIRMY) AS Nazwa_Firmy,  "
    "(select rf.NUMBER from AD_FIRMS rf where rf.id = f.IDFIRMY) AS NUMBER from P7341_ZLD_FIRMY f ");
}

void TInfoFirmy::AktualizujWszystkie() {
    // Every roster row of the year with a caretaker; other users only the rows assigned to them.
    QString sql = QStringLiteral("Select distinct ") + SqlRosteraPoczatek +
                  QStringLiteral("join P7341_ZLD_UZYTKOWNICY u ON u.id_zld_firmy = f.id where f.Rok = :Rok ");
    if (!polaczenie_.CzyAdmin) sql += QStringLiteral("and u.ID_UZYTKOWNIKA = :IDU ");
    odswiez(sql, !polaczenie_.CzyAdmin);
}

void TInfoFirmy::AktualizujZaznaczone(const QList<TKluczWiersza>& zaznaczone) {
    if (zaznaczone.isEmpty()) return;
    // Integer literals formatted here from the board's ids.
    std::set<int> firmy, udzialowcy;
    for (const TKluczWiersza& k : zaznaczone) {
        firmy.insert(k.IdFirmy);
        udzialowcy.insert(k.IdUdzialowca);
    }
    auto lista = [](const std::set<int>& ids) {
        QStringList t;
        for (int id : ids) t << QString::number(id);
        return QLatin1Char('(') + t.join(QLatin1Char(',')) + QLatin1Char(')');
    };
    QString sql = QStringLiteral("Select ") + SqlRosteraPoczatek +
                  QStringLiteral("where f.Rok = :Rok  and          f.idFirmy IN ") + lista(firmy) +
                  QStringLiteral(" and          f.IDUDZIALOWCA IN ") + lista(udzialowcy) + QLatin1Char(' ');
    if (!polaczenie_.CzyAdmin) sql += QStringLiteral("and f.ID_UZYTKOWNIKA = :IDU ");
    odswiez(sql, !polaczenie_.CzyAdmin);
}

void TInfoFirmy::odswiez(const QString& sql, bool zUzytkownikiem) {
    podsumowanie_ = {};
    TDanebrevik dane(polaczenie_, parametry_, PonowneUzycie);
    TZapis zapis(polaczenie_, PonowneUzycie, podsumowanie_, raport_.Zglaszanie());
    dane.UstawZglaszanie(&zapis.zglaszanie());

    std::vector<TWierszRostera> wiersze;
    {
        fb::Query q(polaczenie_.BazaGlowna);
        q.prepare(sql);
        q.bind(QStringLiteral("ROK"), Rok);
        if (zUzytkownikiem) q.bind(QStringLiteral("IDU"), polaczenie_.IdUzytkownika);
        q.execute();
        while (q.next()) wiersze.push_back(TWierszRostera::Czytaj(q));
    }
    raport_.Rozpocznij(int(wiersze.size()), QStringLiteral("Aktualizowanie danych..."));
    // Each row's company database is asked for a few rows ahead (see UBazyFirm.h), by as many
    // openers and as far ahead as the cores this process may use allow.
    const TBazyFirm::TRozmiar rozmiar = TBazyFirm::RozmiarDlaRdzeni(
        TBazyFirm::DostepneRdzenie(), TBazyFirm::PrzezSerwer(polaczenie_.Baza.StringPolaczenia));
    const size_t wyprzedzenie = size_t(Wyprzedzenie > 0 ? Wyprzedzenie : rozmiar.Wyprzedzenie);
    dane.UstawOtwierajace(Otwierajace > 0 ? Otwierajace : rozmiar.Otwierajace);
    dane.Rok = Rok;
    dane.Miesiac = Miesiac;
    auto zapowiedz = [&](size_t i) {
        if (i < wiersze.size()) dane.ZapowiedzWiersz(potrzebnaBazaFirmy(wiersze[i]), wiersze[i], PomijajStatystyki);
    };
    for (size_t i = 0; i < wyprzedzenie; ++i) zapowiedz(i);
    for (size_t i = 0; i < wiersze.size(); ++i) {
        const TWierszRostera& w = wiersze[i];
        zapowiedz(i + wyprzedzenie);
        dane.IdFirmy = w.IdFirmy;
        dane.IdUdzialowca = w.IdUdzialowca;
        dane.Rok = Rok;
        dane.Miesiac = Miesiac;
        odswiezWiersz(dane, zapis, w);
        // The row's company attachment is let go before window events get their turn.
        dane.ZakonczWiersz();
        ++podsumowanie_.Wiersze;
        podsumowanie_.OtwarciaBaz = dane.LiczbaOtwarcBaz();
        raport_.Krok();
    }
    zapis.zatwierdz();
    raport_.Zakoncz(QStringLiteral("Ok"));
}

// Two users refreshing the same month at once would both find no month row and both insert
// one, since the table has no unique key and the month-row lock is not taken for a row that does
// not exist yet. So a refresh that is about to create a row takes a lock of its own for exactly
// that company, shareholder, year and month (KluczTworzenia), looks again under it, and keeps it
// until the new row is committed. A second refresh that meets the lock waits for it (a creation
// takes a moment), then finds the row and refreshes it as an existing one. The month-row lock
// itself is not used for this: its keys can stand for two rows at once (company 1 with
// shareholder 23, company 12 with shareholder 3), so an open editor of one row would otherwise
// keep the other from being created at all.
void TInfoFirmy::odswiezWiersz(TDanebrevik& dane, TZapis& zapis, const TWierszRostera& w) {
    if (!zapis.istnieje(w, Rok, Miesiac)) {
        if (w.Archiwalna == 1) {
            ++podsumowanie_.Archiwalne;
            return;
        }
        auto tworzenie = std::make_unique<TBlokada>(polaczenie_);
        tworzenie->BezWlasciciela();  // only another refresh meets this key, and it names nobody
        const QString klucz = KluczTworzenia(w.IdFirmy, w.IdUdzialowca, Rok, Miesiac);
        const QDeadlineTimer termin(std::max(0, CzasOczekiwaniaNaUtworzenie));
        bool mam = tworzenie->Zablokuj(klucz);
        // Nothing of ours stays locked while we wait for another refresh.
        if (!mam) zapis.zatwierdz();
        bool dalej = true;
        while (!mam && !termin.hasExpired()) {
            tworzenie->Odblokuj();
            dalej = krotkaPrzerwa(dane.Zglaszanie());
            if (!dalej) break;
            mam = tworzenie->Zablokuj(klucz);
        }
        if (!mam) {
            tworzenie->Odblokuj();
            // Asked to stop while waiting: the row is left to the other refresh, the run ends
            // after it (TRaport::Krok).
            if (!dalej)
                raport_.Przerwij();
            else
                komunikatZablokowany(dane.Zglaszanie(), w);
            return;
        }
        if (!zapis.istnieje(w, Rok, Miesiac)) {
            utworz(dane, zapis, w, std::move(tworzenie));  // the creation lock goes after the commit
            return;
        }
        tworzenie->Odblokuj();
    }
    aktualizuj(dane, zapis, w);
}

int TInfoFirmy::potrzebnaBazaFirmy(const TWierszRostera& w) const {
    if (w.Numer == polaczenie_.NumerFirmy) return 0;
    const bool potrzebna = !PomijajStatystyki || w.ZusZrodlo == 1 || w.ZusZrodlo == 2 ||
                           (w.Pit48Zrodlo != 0 && (w.Pit4R != 0 || w.Pit8R != 0));
    return potrzebna ? w.Numer : 0;
}

void TInfoFirmy::komunikatZablokowany(TZglaszanie& zglaszanie, const TWierszRostera& w) {
    ++podsumowanie_.Zablokowane;
    zglaszanie.Komunikat(QStringLiteral("Firma: ") + w.NazwaFirmy + QStringLiteral("\r\n") +
                             QStringLiteral("nie została zaktualizowana, ponieważ jest aktualnie edytowana ") +
                             QStringLiteral("\r\n") + QStringLiteral("przez innego użytkownika."),
                         TPytania::Ikona::Ostrzezenie);
}

void TInfoFirmy::utworz(TDanebrevik& dane, TZapis& zapis, const TWierszRostera& w,
                        std::unique_ptr<TBlokada> tworzenie) {
    const int biezaca = polaczenie_.NumerFirmy;
    TWartosci v;
    // The readers run in this order, which is also the order of their messages.
    v.statystyki = dane.StatystykiDokumentow(PomijajStatystyki, w.Numer, biezaca);
    v.terminWyn = terminWynagrodzen(w.TerminWyn, Rok, Miesiac);
    v.zus = dane.ZusDra();
    v.zusPracownicy = dane.ZusPracownikow(w, biezaca);

    // Notice of an ended preference; an empty end date counts as the earliest date there is.
    const QString tekst = tekstPreferencji(v.zus.RodzajPreferencji);
    const QDate koniec = w.ZusDataPr.toDate();
    if (!tekst.isEmpty() && (!koniec.isValid() || QDate(Rok, Miesiac, 1) > koniec))
        dane.Zglaszanie().Komunikat(
            QStringLiteral("Uwaga dla firmy: ") + dane.NazwaFirmyUdzialowca(w.IdFirmy, w.IdUdzialowca) + tekst,
            TPytania::Ikona::Ostrzezenie);

    podatkiPit(dane, w, v);
    v.pit28 = dane.PitPodatek(w.Pit28);
    v.pit4r = dane.Pit4RPodatek(w, biezaca);
    v.pit8r = dane.Pit8RPodatek(w, biezaca);
    podatekCit(dane, w, v);
    vatIJpk(dane, w, v);
    vat9M(dane, w, v);
    zwrotIPrzeniesienie(dane, w, v);

    const Kolumny k = kolumnyNowego(polaczenie_, Rok, Miesiac, w, v);
    zapis.zapisz(sqlWstawienia(k), k, w, Rok, Miesiac, true, std::move(tworzenie));
}

void TInfoFirmy::aktualizuj(TDanebrevik& dane, TZapis& zapis, const TWierszRostera& w) {
    auto blokada = std::make_unique<TBlokada>(polaczenie_);
    if (!blokada->Zablokuj(TBlokada::KluczDanych(w.IdFirmy, w.IdUdzialowca, Rok, Miesiac))) {
        blokada->Odblokuj();
        komunikatZablokowany(dane.Zglaszanie(), w);
        return;
    }
    const int biezaca = polaczenie_.NumerFirmy;
    const bool zKadr = w.Pit48Zrodlo == 1;
    TWartosci v;
    v.zus = dane.ZusDra();
    v.statystyki = dane.StatystykiDokumentow(PomijajStatystyki, w.Numer, biezaca);
    podatkiPit(dane, w, v);
    v.pit28 = dane.PitPodatek(w.Pit28);
    podatekCit(dane, w, v);
    vatIJpk(dane, w, v);
    vat9M(dane, w, v);
    zwrotIPrzeniesienie(dane, w, v);
    v.zusPracownicy = dane.ZusPracownikow(w, biezaca);
    if (zKadr) {
        v.pit4r = dane.Pit4RPodatek(w, biezaca);
        v.pit8r = dane.Pit8RPodatek(w, biezaca);
    }
    v.terminWyn = terminWynagrodzen(w.TerminWyn, Rok, Miesiac);

    Kolumny k;
    wspolneKolumny(w, v, k);
    // Hand-entered PIT-4R and PIT-8R stay while they are not taken from the payroll.
    if (zKadr) {
        const auto przed = std::find_if(k.begin(), k.end(), [](const auto& c) { return c.first == kdane::VAT_9M; });
        k.insert(przed, {{kdane::PODATEK_PIT4R, v.pit4r}, {kdane::PODATEK_PIT8R, v.pit8r}});
    }
    k.insert(std::find_if(k.begin(), k.end(), [](const auto& c) { return c.first == kdane::PRAC_OKRES; }),
             {kdane::LOG_IDUSER_ZM, polaczenie_.IdUzytkownika});
    const QString sql = sqlAktualizacji(k);
    k.insert(k.end(), {{kdane::IDFIRMY, w.IdFirmy},
                       {kdane::IDUDZIALOWCA, w.IdUdzialowca},
                       {kdane::ROK, Rok},
                       {kdane::MIESIAC, Miesiac}});
    zapis.zapisz(sql, k, w, Rok, Miesiac, false, std::move(blokada));  // the lock goes after the commit
}

// --- board and year queries -----------------------------------------------------------------

namespace {

// The select list of the board; entries marked false are left out of the year query.
struct KolumnaTablicy {
    QString wyrazenie;
    bool wRoku;
};

// A column of the month row (d), of the roster row (wf).
QString zMiesiaca(QLatin1String kolumna) { return QStringLiteral("d.") + kolumna; }
QString zRostera(QLatin1String kolumna) { return QStringLiteral("wf.") + kolumna; }

const KolumnaTablicy KolumnyTablicy[] = {
    {zMiesiaca(kdane::ID), true},
    {zMiesiaca(kdane::IDFIRMY), true},
    {zMiesiaca(kdane::IDUDZIALOWCA), true},
    {QStringLiteral("f.SHORTNAME as NazwaSkrocona"), true},
    {QStringLiteral("f.FULLNAME as NazwaPelna"), true},
    {QStringLiteral("f.NUMBER as NRFIRMY"), true},
    {QStringLiteral(
         "coalesce((select coalesce(ud.nazwisko, '') || ' ' || coalesce(ud.imie_pierwsze, '') from q7_udzialowcy ud "
         "where ud.id = d.%1), '') as Udzialowiec")
         .arg(kdane::IDUDZIALOWCA),
     true},
    {zRostera(kfirmy::ADRESYDW), true},
    {zRostera(kfirmy::ADRESYUDW), true},
    {zRostera(kfirmy::EMAIL), true},
    {zMiesiaca(kdane::ZUS_CZY_PR), true},
    {QStringLiteral("case when d.%1 > 0 then d.%2 else null end as %2").arg(kdane::ZUS_CZY_PR, kdane::ZUS_DATA_PR),
     true},
    {zMiesiaca(kdane::ROK), true},
    {zMiesiaca(kdane::MIESIAC), true},
    {zMiesiaca(kdane::DATA_AKTUALIZACJI), true},
    {zMiesiaca(kdane::RODZAJ_FK), true},
    {zMiesiaca(kdane::UWAGI), true},
    {zRostera(kfirmy::UWAGI) + QStringLiteral(" as UWAGI_F"), true},
    // Carried over for the whole year once any month of the company (any shareholder) says so.
    {QStringLiteral("case when coalesce((select sum(bo.%1) from P7341_ZLD_DANE bo where bo.%2 = d.%2 "
                    "and bo.%3 = d.%3), 0) = 0 then 0 else 1 end as %1")
         .arg(kdane::BO_PRZENIESIONY, kdane::IDFIRMY, kdane::ROK),
     true},
    {zMiesiaca(kdane::DOK_DOSTARCZONE), true},
    {zMiesiaca(kdane::DOK_DATA_DOST), true},
    {zMiesiaca(kdane::DOK_DATA_ZAKS), true},
    {zMiesiaca(kdane::DOK_OPISANE), true},
    {zMiesiaca(kdane::DOK_ILOSC_DOK), true},
    {zMiesiaca(kdane::DOK_ILOSC_POZ), true},
    {zMiesiaca(kdane::KP_CZAS), true},
    {zMiesiaca(kdane::FK_CZAS), true},
    {zMiesiaca(kdane::WYN_STATUS), true},
    {zMiesiaca(kdane::WYN_WYSLANE), true},
    {zMiesiaca(kdane::WYN_DATA_WYS), true},
    {zMiesiaca(kdane::WYN_UWAGI), true},
    {zMiesiaca(kdane::TERMIN_WYN), false},
    {zMiesiaca(kdane::ZUS_STAN), true},
    {zMiesiaca(kdane::ZUS_CZY_PRAC), true},
    {zMiesiaca(kdane::ZUS_SUMA), true},
    {zMiesiaca(kdane::ZUS_SUMA_BP), true},
    {zMiesiaca(kdane::ZUS_SPOLECZNE), true},
    {zMiesiaca(kdane::ZUS_ZDROWOTNE), true},
    {zMiesiaca(kdane::ZUS_FP), true},
    {zMiesiaca(kdane::ZUS_EP), true},
    {zMiesiaca(kdane::ZUS_SP), true},
    {zMiesiaca(kdane::ZUS_CZY_WAKACJE_SKLADKOWE), true},
    {zMiesiaca(kdane::ZUS_PRACOWNICY), true},
    {zMiesiaca(kdane::ZUS_DATA_MAILA), true},
    {zMiesiaca(kdane::ZUS_UWAGI), true},
    {zMiesiaca(kdane::PODATEK_AKCEPT), true},
    {zMiesiaca(kdane::PODATEK_OKRES), true},
    {zMiesiaca(kdane::PODATEK_PIT5), true},
    {zMiesiaca(kdane::PODATEK_PIT5_KWOTA), true},
    {zMiesiaca(kdane::PODATEK_PIT5_ZAP), true},
    {zMiesiaca(kdane::PODATEK_PIT5W), true},
    {zMiesiaca(kdane::PODATEK_PIT5L), true},
    {zMiesiaca(kdane::PODATEK_PIT5L_KWOTA), true},
    {zMiesiaca(kdane::PODATEK_PIT5L_ZAP), true},
    {zMiesiaca(kdane::PODATEK_PIT5LW), true},
    {zMiesiaca(kdane::PODATEK_PIT4R), true},
    {zMiesiaca(kdane::PODATEK_PIT4R_KWOTA), true},
    {zMiesiaca(kdane::PODATEK_PIT4R_ZAP), true},
    {zMiesiaca(kdane::PODATEK_PIT4RW), true},
    {zMiesiaca(kdane::PODATEK_PIT8R), true},
    {zMiesiaca(kdane::PODATEK_PIT8R_KWOTA), true},
    {zMiesiaca(kdane::PODATEK_PIT8R_ZAP), true},
    {zMiesiaca(kdane::PODATEK_PIT8RW), true},
    {zMiesiaca(kdane::PODATEK_PIT28), true},
    {zMiesiaca(kdane::PODATEK_PIT28_KWOTA), true},
    {zMiesiaca(kdane::PODATEK_PIT28_ZAP), true},
    {zMiesiaca(kdane::PODATEK_PIT28W), true},
    {zMiesiaca(kdane::PODATEK_CIT), true},
    {zMiesiaca(kdane::PODATEK_CIT_KWOTA), true},
    {zMiesiaca(kdane::PODATEK_CIT_ZAP), true},
    {zMiesiaca(kdane::PODATEK_CITW), true},
    {zMiesiaca(kdane::PODATEK_STALY), true},
    {QStringLiteral("case when d.%1 = 1 and (d.%2 = 1 or d.%3 = 1) then d.%4 else null end as %4")
         .arg(kdane::PODATEK_STALY, kdane::PODATEK_PIT5W, kdane::PODATEK_PIT5LW, kdane::PODATEK_STALY_KWOTA),
     true},
    {zMiesiaca(kdane::PODATEK_DATA_MAILA), true},
    {zMiesiaca(kdane::PODATEK_UWAGI), true},
    {zMiesiaca(kdane::VAT_OKRES), true},
    {zMiesiaca(kdane::VAT_AKCEPT), true},
    {zMiesiaca(kdane::VAT_7), true},
    {zMiesiaca(kdane::VAT_7W), true},
    {zMiesiaca(kdane::VAT_7_DATA_DEKL), true},
    {zMiesiaca(kdane::VAT_7_DATA_UPO), true},
    {zMiesiaca(kdane::VAT_7_UPO), true},
    {zMiesiaca(kdane::VAT_UE_WYG), true},
    {zMiesiaca(kdane::VAT_UE_W), true},
    {zMiesiaca(kdane::VAT_UE_DATA_UPO), true},
    {zMiesiaca(kdane::VAT_UE_UPO), true},
    {zMiesiaca(kdane::VAT_27_WYG), true},
    {zMiesiaca(kdane::VAT_27_W), true},
    {zMiesiaca(kdane::VAT_27_DATA_UPO), true},
    {zMiesiaca(kdane::VAT_27_UPO), true},
    {zMiesiaca(kdane::VAT_DATA_MAILA), true},
    {zMiesiaca(kdane::VAT_KOR_DEKL), true},
    {zMiesiaca(kdane::VAT_KOR_KUP), true},
    {zMiesiaca(kdane::VAT_UWAGI), true},
    {zMiesiaca(kdane::JPK_WYGENEROWANO), true},
    {zMiesiaca(kdane::JPK_DATA_WYSLANIA), true},
    {zMiesiaca(kdane::JPK_UPO), true},
    {zMiesiaca(kdane::JPK_DATA_UPO), true},
    {zMiesiaca(kdane::JPK_UWAGI), true},
    {zMiesiaca(kdane::LOG_IDUSER_ZM), true},
    {QStringLiteral("(select zm.NAME from AD_USERS zm where zm.ID = d.%1) as ZMIENIL").arg(kdane::LOG_IDUSER_ZM), true},
    {zMiesiaca(kdane::LOG_DATA_ZM), true},
    // The board's "Czy Własna" (the current user looks after the row), filled in by its reader.
    {QStringLiteral("0 as CZY_ADMIN"), false},
    {zMiesiaca(kdane::PRAC_OKRES), true},
    {zMiesiaca(kdane::PODATEKPR_AKCEPT), true},
    {zMiesiaca(kdane::CIT_OKRES), true},
    {zMiesiaca(kdane::CIT_AKCEPT), true},
    {zMiesiaca(kdane::PODATEK_STALY_CIT), true},
    {QStringLiteral("case when d.%1 = 1 and d.%2 = 1 then d.%3 else null end as %3")
         .arg(kdane::PODATEK_STALY_CIT, kdane::PODATEK_CITW, kdane::PODATEK_STALY_CIT_KWOTA),
     true},
    {zMiesiaca(kdane::VAT_9M), true},
    {zMiesiaca(kdane::VAT_9M_W), false},
    {zMiesiaca(kdane::VAT_9M_UPO), true},
    {zMiesiaca(kdane::VAT_9M_UPO_DATA), true},
    {zMiesiaca(kdane::VAT_7_ZWROT), true},
    {zMiesiaca(kdane::VAT_7_PRZEN), true},
    {zMiesiaca(kdane::ZUS_PFRON), true},
    {zMiesiaca(kdane::ZUS_PFRON_KWOTA), true},
    {zMiesiaca(kdane::VAT_INTRASTAT), true},
    {zMiesiaca(kdane::ZUS_SUMA_KWOTA), true},
    {zMiesiaca(kdane::ZUS_SUMA_ZAP), true},
    {zMiesiaca(kdane::VAT_7_KWOTA), true},
    {zMiesiaca(kdane::VAT_8_KWOTA), true},
    {zRostera(kfirmy::VAT_8) + QStringLiteral(" as VAT_8_W"), true},
    {zRostera(kfirmy::ZUS_CZY_PLACI), true},
    {zMiesiaca(kdane::VAT_7_ZAP), true},
    {zMiesiaca(kdane::ZUS_WYROWNANIE), true},
    {zRostera(kfirmy::WYNAGRODZENIA), false},
};

QString listaKolumn(bool rok) {
    QStringList k;
    for (const KolumnaTablicy& c : KolumnyTablicy)
        if (!rok || c.wRoku) k << c.wyrazenie;
    return k.join(QStringLiteral(", "));
}

const QString ZMiesiecyIRostera = QStringLiteral(
    " from P7341_ZLD_DANE d join P7341_ZLD_FIRMY wf on (d.IdFirmy = wf.IdFirmy and d.IDUDZIALOWCA = wf.idudzialowca "
    "and d.ROK = wf.ROK ) left join AD_FIRMS f on f.ID = d.IDFIRMY ");

// The user assigned to the roster row, by name.
const QString NazwaUzytkownika = QStringLiteral("(select un.NAME from AD_USERS un where un.ID = %1.ID_UZYTKOWNIKA)");

}  // namespace

// The board of the period, all of it or the rows with the given ids; everything that reads board
// rows goes through here (the board, the live board's re-read), so both see the same columns and
// rules.
TZbiorWierszy TInfoFirmy::czytajTablice(fb::Database& baza, bool administrator, int64_t ja, int rok, int miesiac,
                                        const QList<int>& tylkoId) {
    // A few rows are asked for by their ids; for more, the board is read once and what was not
    // asked for is dropped (the month rows have no index on ID, so each statement reads them all).
    constexpr qsizetype NajwiecejWZawezeniu = 100;
    const bool zawezone = !tylkoId.isEmpty() && tylkoId.size() <= NajwiecejWZawezeniu;
    QString zawezenie;
    if (zawezone) {
        QStringList parametry;
        for (qsizetype i = 0; i < tylkoId.size(); ++i) parametry << QStringLiteral(":ID%1").arg(i);
        zawezenie = QStringLiteral("and d.ID in (") + parametry.join(QStringLiteral(", ")) + QStringLiteral(") ");
    }
    const auto wiaz = [&](fb::Query& q) {
        q.bind(QStringLiteral("ROK"), rok);
        q.bind(QStringLiteral("MIESIAC"), miesiac);
        if (zawezone)
            for (qsizetype i = 0; i < tylkoId.size(); ++i) q.bind(QStringLiteral("ID%1").arg(i), tylkoId[i]);
    };
    TZbiorWierszy wynik = tablicaZOpiekunami(baza, administrator, ja, rok, zawezenie, wiaz);
    if (!tylkoId.isEmpty() && !zawezone) {
        const QSet<int> szukane(tylkoId.cbegin(), tylkoId.cend());
        const int id = wynik.Kolumna(QStringLiteral("ID"));
        wynik.Wiersze.removeIf([&](const QList<fb::Value>& w) { return !szukane.contains(int(w[id].toInt())); });
    }
    return wynik;
}

void TInfoFirmy::OtworzTablice() {
    // The stamps first: what changes between them and the rows is seen again, never missed.
    if (ObserwujZmiany) {
        // The look's attachment: kept from board to board, made anew when a look was given up
        // or the attachment is gone.
        if (podglad_) {
            std::unique_lock<std::mutex> l(podglad_->m);
            const bool trwa = !podglad_->gotowe;
            l.unlock();
            if (trwa || !podglad_->baza.connected()) porzucPodglad();
        }
        if (!podglad_) {
            auto p = std::make_shared<TPodglad>();
            p->baza.setName(polaczenie_.BazaGlowna.name());
            p->baza.setUser(polaczenie_.Baza.Uzytkownik);
            p->baza.setPassword(polaczenie_.Baza.Haslo);
            p->baza.setConnectTimeout(polaczenie_.BazaGlowna.connectTimeout());
            p->baza.connect();
            podglad_ = std::move(p);
        }
        try {
            podglad_->obserwator.Zacznij(Rok, Miesiac);
        } catch (...) {
            porzucPodglad();
            throw;
        }
    } else if (podglad_) {
        podglad_->obserwator.Zatrzymaj();
    }
    try {
        tablica_ = czytajTablice(polaczenie_.BazaGlowna, polaczenie_.CzyAdmin, polaczenie_.IdUzytkownika, Rok, Miesiac, {});
        ++wersjaTablicy_;
    } catch (...) {
        // The rows shown are still those of before, maybe of another month: nothing of this
        // month may be put among them.
        if (podglad_) podglad_->obserwator.Zatrzymaj();
        throw;
    }
}

namespace {

// Changed rows replaced in `wiersze` by their ID, new ones added at the end, the rows to take off
// removed; what the replaced rows held goes to `stare`.
void wstawZmiany(QList<QList<fb::Value>>& wiersze, int id, const TZmianyTablicy& zmiany,
                 QList<QList<fb::Value>>& stare) {
    QHash<int64_t, int> gdzie;
    gdzie.reserve(wiersze.size());
    // Read through a const view: a row reached for writing would be copied whole, field by field,
    // while the grid shares it.
    const QList<QList<fb::Value>>& odczyt = wiersze;
    for (int w = 0; w < odczyt.size(); ++w) gdzie.insert(odczyt[w][id].toInt(), w);
    for (const QList<fb::Value>& nowy : zmiany.Wiersze.Wiersze) {
        const auto it = gdzie.constFind(nowy[id].toInt());
        if (it != gdzie.constEnd()) {
            stare.append(std::exchange(wiersze[*it], nowy));
        } else {
            gdzie.insert(nowy[id].toInt(), int(wiersze.size()));
            wiersze.append(nowy);
        }
    }
    if (zmiany.Usuniete.isEmpty()) return;
    QSet<int64_t> usun;
    for (int u : zmiany.Usuniete) usun.insert(u);
    wiersze.removeIf([&](const QList<fb::Value>& w) { return usun.contains(w[id].toInt()); });
}

}  // namespace

void TInfoFirmy::ZastosujZmianyTablicy(const TZmianyTablicy& zmiany) {
    const int id = tablica_.Kolumna(QStringLiteral("ID"));
    if (id < 0) return;
    // Both come from one select list; a differing one (a board read anew meanwhile) is not mixed in.
    if (!zmiany.Wiersze.Wiersze.isEmpty() && zmiany.Wiersze.Kolumny != tablica_.Kolumny) return;
    // What the replaced rows held is freed on a thread of the pool: after a refresh of the whole
    // month by another user, that is most of the time of putting the rows in.
    auto stare = std::make_shared<QList<QList<fb::Value>>>();
    if (zmiany.Wstawione && zmiany.Wersja == wersjaTablicy_) {
        // Put in by the look already, from these very rows.
        *stare = std::exchange(tablica_.Wiersze, *zmiany.Wstawione);
    } else {
        wstawZmiany(tablica_.Wiersze, id, zmiany, *stare);
    }
    ++wersjaTablicy_;
    if (stare->size() > 100) QThreadPool::globalInstance()->start([stare]() mutable { stare.reset(); });
}

bool TInfoFirmy::Obserwuje() const { return podglad_ && podglad_->obserwator.Aktywny(); }

TZmianyTablicy TInfoFirmy::SprawdzZmianyTablicy(std::chrono::milliseconds limit, const std::function<bool()>& czekaj) {
    if (!podglad_ || !podglad_->obserwator.Aktywny()) return {};
    std::shared_ptr<TPodglad> p = podglad_;
    {
        std::lock_guard<std::mutex> l(p->m);
        if (!p->gotowe) return {};  // one look at a time
        p->gotowe = false;
        p->blad = nullptr;
        p->wynik = {};
    }
    if (p->watek.joinable()) p->watek.join();
    const bool administrator = polaczenie_.CzyAdmin;
    const int64_t ja = polaczenie_.IdUzytkownika;
    // The board's rows as they are now (shared, never written by the look): the look puts what it
    // finds into a copy of them, so that the window only takes the result.
    p->watek = std::thread([p, administrator, ja, podstawa = tablica_, wersja = wersjaTablicy_] {
        // This thread touches nothing but the look's own attachment and watcher, and its copy of
        // the board's rows.
        TZmianyTablicy wynik;
        std::exception_ptr blad;
        try {
            TObserwatorMiesiaca& o = p->obserwator;
            const TZmianyMiesiaca zmiany = o.Sprawdz();
            wynik.Usuniete = zmiany.Usuniete;
            if (!zmiany.Zmienione.isEmpty()) {
                wynik.Wiersze = czytajTablice(p->baza, administrator, ja, o.Rok(), o.Miesiac(), zmiany.Zmienione);
                // A changed row the board query no longer gives is no longer on this board.
                QSet<int> przeczytane;
                const int id = wynik.Wiersze.Kolumna(QStringLiteral("ID"));
                for (const QList<fb::Value>& w : wynik.Wiersze.Wiersze) przeczytane.insert(int(w[id].toInt()));
                for (int z : zmiany.Zmienione)
                    if (!przeczytane.contains(z)) wynik.Usuniete.append(z);
            }
            const int id = podstawa.Kolumna(QStringLiteral("ID"));
            if (!wynik.Puste() && id >= 0 &&
                (wynik.Wiersze.Wiersze.isEmpty() || wynik.Wiersze.Kolumny == podstawa.Kolumny)) {
                QList<QList<fb::Value>> wiersze = podstawa.Wiersze;
                QList<QList<fb::Value>> stare;
                wstawZmiany(wiersze, id, wynik, stare);
                wynik.Wstawione = std::move(wiersze);
                wynik.Wersja = wersja;
            }
            o.Przyjmij();
        } catch (...) {
            blad = std::current_exception();
        }
        std::lock_guard<std::mutex> l(p->m);
        p->wynik = std::move(wynik);
        p->blad = blad;
        p->gotowe = true;
        p->zmiana.notify_all();
    });

    const auto koniec = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (czekaj && !czekaj()) {
            porzucPodglad();
            return {};
        }
        std::unique_lock<std::mutex> l(p->m);
        const auto teraz = std::chrono::steady_clock::now();
        if (p->zmiana.wait_for(l, std::min<std::chrono::steady_clock::duration>(koniec - teraz, std::chrono::milliseconds(5)),
                               [&] { return p->gotowe; }))
            break;
        if (std::chrono::steady_clock::now() >= koniec) {
            l.unlock();
            porzucPodglad();
            throw TBrakOdpowiedzi(QStringLiteral("serwer bazy danych nie odpowiedział w ciągu %1 s")
                                      .arg(std::chrono::duration_cast<std::chrono::seconds>(limit).count())
                                      .toStdString());
        }
    }
    p->watek.join();
    if (p->blad) {
        // An attachment that is gone is of no more use: a new one comes with the next board.
        try {
            std::rethrow_exception(p->blad);
        } catch (const fb::Error& e) {
            if (UtraconoPolaczenie(e) && podglad_ == p) porzucPodglad();
            throw;
        }
    }
    return std::move(p->wynik);
}

// The board: for an administrator every month row of a roster row with at least one caretaker, in
// the order of the full name, the company number and the shareholder; for another user the month
// rows of the roster rows he looks after, in the order of the month rows. Each distinct row once.
//
// Three things made this board grow with the square of the office, and with the width of its rows:
//  - The only index of the assignments starts with the user, so the per-row subqueries that
//    looked them up by roster row ("has a caretaker", "the first caretaker", "Czy Własna", the
//    caretakers' names) scanned the whole table for every board row. The assignments of the
//    year's roster are read once instead, in one narrow statement, and put to the rows here: the
//    first caretaker is the earliest assignment, the names are listed in the order of the users
//    (an assignment to a user the host does not know counts as a caretaker without a name). On a
//    user's board the caretaker is the user himself.
//  - The list of names as a column had to be declared as wide as the longest list could be;
//    every row carried that width through the engine, and a longer list would have failed.
//  - "distinct" and "order by" sort whole rows, over a hundred columns with several thousand-
//    character remarks each, which the engine sorts at their full declared width. So the order is
//    taken from a narrow statement (the keys and the ordering columns, ties by month row and
//    roster row), the rows from a statement without any sort, all in one snapshot so that they
//    see the same rows; a row equal to one already taken (only rows of the same month row can be)
//    is left out, as "distinct" would.
TZbiorWierszy TInfoFirmy::tablicaZOpiekunami(fb::Database& baza, bool administrator, int64_t ja, int rok,
                                              const QString& zawezenie, const std::function<void(fb::Query&)>& wiaz) {
    // A user's rows only (through the index of the assignments, which starts with the user).
    const QString zrodlo = ZMiesiecyIRostera + QStringLiteral("where d.ROK = :ROK and d.MIESIAC = :MIESIAC ") +
                           (administrator ? QString()
                                          : QStringLiteral("and exists (select 1 from P7341_ZLD_UZYTKOWNICY mu where "
                                                           "mu.ID_UZYTKOWNIKA = :IDU and mu.ID_ZLD_FIRMY = wf.ID) ")) +
                           zawezenie;
    const auto wiazZrodlo = [&](fb::Query& q) {
        wiaz(q);
        if (!administrator) q.bind(QStringLiteral("IDU"), ja);
    };
    fb::TransactionOptions opcje;
    opcje.isolation = fb::TransactionOptions::Isolation::Concurrency;
    opcje.readOnly = true;
    fb::Transaction migawka(baza, opcje);
    migawka.start();

    struct Opiekunowie {
        int64_t pierwszy = 0;  // the user of the earliest assignment
        bool moj = false;      // the current user is among them
        std::vector<std::pair<int64_t, QString>> nazwy;  // user, name; the known users only
    };
    std::unordered_map<int64_t, Opiekunowie> opiekunowie;  // roster row -> its caretakers
    {
        fb::Query q(baza, migawka);
        q.prepare(QStringLiteral("select lu.ID_ZLD_FIRMY, lu.ID_UZYTKOWNIKA, un.NAME from P7341_ZLD_UZYTKOWNICY lu "
                                 "join P7341_ZLD_FIRMY wf on wf.ID = lu.ID_ZLD_FIRMY left join AD_USERS un on "
                                 "un.ID = lu.ID_UZYTKOWNIKA where wf.ROK = :ROK ") +
                  (administrator ? QString() : QStringLiteral("and lu.ID_UZYTKOWNIKA = :IDU ")) +
                  QStringLiteral("order by lu.ID"));
        q.bind(QStringLiteral("ROK"), rok);
        if (!administrator) q.bind(QStringLiteral("IDU"), ja);
        q.execute();
        while (q.next()) {
            const int64_t uzytkownik = q.field(1).toInt();
            auto [it, nowy] = opiekunowie.try_emplace(q.field(0).toInt());
            if (nowy) it->second.pierwszy = uzytkownik;
            if (uzytkownik == ja) it->second.moj = true;
            const fb::Value nazwa = q.field(2);
            // A user's board names him once, however often he is assigned.
            if (!nazwa.isNull() && (administrator || it->second.nazwy.empty()))
                it->second.nazwy.emplace_back(uzytkownik, nazwa.toString());
        }
    }
    // The names as one list, "," between them.
    std::unordered_map<int64_t, fb::Value> wlasciciele;
    for (auto& [wiersz, o] : opiekunowie) {
        std::stable_sort(o.nazwy.begin(), o.nazwy.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        QStringList lista;
        for (const auto& n : o.nazwy) lista << n.second;
        wlasciciele.emplace(wiersz, lista.isEmpty() ? fb::Value() : fb::Value(lista.join(QLatin1Char(','))));
    }

    // The administrator's order: columns 5, 6 and 7 of the list (full name, company number,
    // shareholder); a user's: the month rows'.
    QString klucze = QStringLiteral("select d.ID, wf.ID");
    if (administrator)
        for (const int i : {4, 5, 6}) klucze += QStringLiteral(", ") + KolumnyTablicy[i].wyrazenie;
    fb::Query kolejnosc(baza, migawka);
    kolejnosc.prepare(klucze + zrodlo + (administrator ? QStringLiteral("order by 3, 4, 5, 1, 2") : QStringLiteral("order by 1, 2")));
    wiazZrodlo(kolejnosc);
    kolejnosc.execute();
    std::vector<std::pair<int64_t, int64_t>> porzadek;
    while (kolejnosc.next()) {
        const int64_t wiersz = kolejnosc.field(1).toInt();
        if (opiekunowie.count(wiersz)) porzadek.emplace_back(kolejnosc.field(0).toInt(), wiersz);
    }

    fb::Query q(baza, migawka);
    q.prepare(QStringLiteral("select ") + listaKolumn(false) + QStringLiteral(", wf.ID as ID_WIERSZA_ROSTERA") + zrodlo);
    wiazZrodlo(q);
    q.execute();
    TZbiorWierszy wszystkie = TZbiorWierszy::Pobierz(q);
    migawka.commit();

    // The roster row's id makes way for the first caretaker and the caretakers' names.
    const int kolumnaRostera = int(wszystkie.Kolumny.size()) - 1;
    const int czyWlasna = wszystkie.Kolumna(QStringLiteral("CZY_ADMIN"));
    wszystkie.Kolumny.removeLast();
    wszystkie.Kolumny << QStringLiteral("ID_UZYTKOWNIKA") << QStringLiteral("WLASCICIEL");
    std::map<std::pair<int64_t, int64_t>, int> wedlugKluczy;
    for (int i = 0; i < wszystkie.Wiersze.size(); ++i) {
        QList<fb::Value>& w = wszystkie.Wiersze[i];
        const int64_t wiersz = w[kolumnaRostera].toInt();
        w.removeLast();
        const auto o = opiekunowie.find(wiersz);
        if (o == opiekunowie.end()) continue;  // not on this board
        w[czyWlasna] = fb::Value(o->second.moj ? 1 : 0);
        w << fb::Value(administrator ? o->second.pierwszy : ja) << wlasciciele.at(wiersz);
        wedlugKluczy[{w.first().toInt(), wiersz}] = i;
    }

    auto rowne = [](const QList<fb::Value>& a, const QList<fb::Value>& b) {
        for (int k = 0; k < a.size(); ++k)
            if (a[k].kind() != b[k].kind() || a[k].toString() != b[k].toString()) return false;
        return true;
    };
    TZbiorWierszy wynik;
    wynik.Kolumny = wszystkie.Kolumny;
    wynik.Wiersze.reserve(qsizetype(porzadek.size()));
    std::map<int64_t, std::vector<int>> wzieteWiersza;  // month row -> rows taken for it
    for (const auto& klucz : porzadek) {
        const auto it = wedlugKluczy.find(klucz);
        if (it == wedlugKluczy.end()) continue;
        const QList<fb::Value>& w = wszystkie.Wiersze[it->second];
        std::vector<int>& wziete = wzieteWiersza[klucz.first];
        if (std::any_of(wziete.begin(), wziete.end(), [&](int i) { return rowne(wynik.Wiersze[i], w); })) continue;
        wziete.push_back(int(wynik.Wiersze.size()));
        wynik.Wiersze << w;
    }
    return wynik;
}

void TInfoFirmy::OtworzRok(fb::Query& zapytanie, int rok, int idUdzialowca, int idFirmy) {
    static const char* const Miesiace[] = {"Styczeń", "Luty",     "Marzec",   "Kwiecień", "Maj",         "Czerwiec",
                                           "Lipiec",  "Sierpień", "Wrzesień", "Październik", "Listopad", "Grudzień"};
    QString okres = QStringLiteral("case d.MIESIAC");
    for (int m = 1; m <= 12; ++m) okres += QStringLiteral(" when %1 then '%2'").arg(m).arg(QString::fromUtf8(Miesiace[m - 1]));
    okres += QStringLiteral(" end as OKRES");
    // Distinct: a caretaker linked to the roster row twice still gives each month once.
    const QString sql = QStringLiteral("select distinct ") + okres + QStringLiteral(", ") + listaKolumn(true) +
                        QStringLiteral(", wu.ID_UZYTKOWNIKA as ID_UZYTKOWNIKA, ") +
                        NazwaUzytkownika.arg(QStringLiteral("wu")) + QStringLiteral(" as WLASCICIEL") +
                        ZMiesiecyIRostera +
                        QStringLiteral("join P7341_ZLD_UZYTKOWNICY wu on wu.ID_ZLD_FIRMY = wf.id "
                                       "where d.ROK = :ROK and d.IDFIRMY = :IDFIRMY and d.IDUDZIALOWCA = :IDUDZIALOWCA "
                                       "order by d.MIESIAC");
    zapytanie.prepare(sql);
    zapytanie.bind(QStringLiteral("ROK"), rok);
    zapytanie.bind(QStringLiteral("IDFIRMY"), idFirmy);
    zapytanie.bind(QStringLiteral("IDUDZIALOWCA"), idUdzialowca);
    zapytanie.execute();
}

QString TInfoFirmy::OpisZadan(int idDane) {
    fb::Query q(polaczenie_.BazaGlowna);
    q.prepare(QStringLiteral("Select count(l.ID) as PLANOWANE, sum(case when l.\"CHECK\" = 1 then 1 else 0 end) as "
                             "WYKONANE from P7341_ZLD_LISTA l where l.id_dane = :ID"));
    q.bind(QStringLiteral("ID"), idDane);
    q.execute();
    int planowane = 0, wykonane = 0;
    if (q.next()) {
        planowane = q.field(0).isNull() ? 0 : int(q.field(0).toInt());
        wykonane = q.field(1).isNull() ? 0 : int(q.field(1).toInt());
        q.close();
    }
    return QStringLiteral(" (%1/%2)").arg(wykonane).arg(planowane);
}

}  // namespace tavik
