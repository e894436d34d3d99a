#include "ledger/UObserwatorMiesiaca.h"

#include "constants/uKolumny.h"

#include <QStringList>

#include <algorithm>
#include <limits>
#include <optional>

namespace tavik {

namespace {

// Each stamp as a whole number, the same in the aggregate and in the rows: milliseconds (days
// for the date column) from a fixed point.
QString milisekundy(QLatin1String kolumna) {
    return QStringLiteral("datediff(millisecond from timestamp '2000-01-01 00:00:00' to d.%1)").arg(kolumna);
}
const QString Stemple[TObserwatorMiesiaca::LiczbaStempli] = {
    milisekundy(kdane::LOG_DATA_ZM),
    milisekundy(kdane::DATA_AKTUALIZACJI),
    milisekundy(kdane::ZUS_DATA_MAILA),
    milisekundy(kdane::PODATEK_DATA_MAILA),
    QStringLiteral("datediff(day from date '2000-01-01' to d.%1)").arg(kdane::VAT_DATA_MAILA),
};

constexpr qint64 BrakStempla = std::numeric_limits<qint64>::min();

const QString ZOkresu = QStringLiteral(" from P7341_ZLD_DANE d where d.ROK = :ROK and d.MIESIAC = :MIESIAC");

QString sqlOdcisku() {
    QStringList k = {QStringLiteral("count(*)"), QStringLiteral("sum(d.ID)")};
    for (const QString& s : Stemple) k << QStringLiteral("sum(%1)").arg(s);
    return QStringLiteral("select ") + k.join(QStringLiteral(", ")) + ZOkresu;
}

QString sqlWierszy() {
    QStringList k = {QStringLiteral("d.ID")};
    for (const QString& s : Stemple) k << s;
    return QStringLiteral("select ") + k.join(QStringLiteral(", ")) + ZOkresu;
}

qint64 liczba(const fb::Value& v) { return v.isNull() ? 0 : qint64(v.toInt()); }

// The server's own count of the writes to the month rows since it opened the database, by every
// attachment: when it has not moved, no month row can have changed, and not one row needs to
// be read. The monitoring tables answer this from memory. The first column says whether the
// database-wide statistics can be seen at all (they may be hidden from a user).
const QString SqlBramki = QStringLiteral(
    "select (select count(*) from MON$TABLE_STATS w where w.MON$STAT_GROUP = 0), "
    "r.MON$RECORD_INSERTS, r.MON$RECORD_UPDATES, r.MON$RECORD_DELETES, r.MON$RECORD_BACKOUTS "
    "from RDB$DATABASE left join (MON$TABLE_STATS t join MON$RECORD_STATS r on r.MON$STAT_ID = t.MON$RECORD_STAT_ID) "
    "on t.MON$STAT_GROUP = 0 and t.MON$TABLE_NAME = 'P7341_ZLD_DANE'");

}  // namespace

TObserwatorMiesiaca::TObserwatorMiesiaca(fb::Database& baza) : baza_(baza) {}

TObserwatorMiesiaca::~TObserwatorMiesiaca() = default;

QHash<int, TObserwatorMiesiaca::TStemple> TObserwatorMiesiaca::czytajWiersze() {
    fb::Query q(baza_, sqlWierszy());
    QHash<int, TStemple> wynik;
    for (const fb::Query& w : q.run({{"ROK", rok_}, {"MIESIAC", miesiac_}})) {
        TStemple s;
        for (int i = 0; i < LiczbaStempli; ++i) {
            const fb::Value v = w.field(i + 1);
            s[size_t(i)] = v.isNull() ? BrakStempla : qint64(v.toInt());
        }
        wynik.insert(int(w.field(0).toInt()), s);
    }
    return wynik;
}

TObserwatorMiesiaca::TOdcisk TObserwatorMiesiaca::odcisk(const QHash<int, TStemple>& wiersze) {
    TOdcisk o;
    for (auto it = wiersze.cbegin(); it != wiersze.cend(); ++it) {
        ++o.Wiersze;
        o.SumaId += it.key();
        for (size_t i = 0; i < size_t(LiczbaStempli); ++i)
            if (it.value()[i] != BrakStempla) o.Sumy[i] += it.value()[i];
    }
    return o;
}

std::optional<TObserwatorMiesiaca::TBramka> TObserwatorMiesiaca::bramka() {
    // Its own short transaction: the monitoring tables show one picture per transaction. The
    // statement is prepared once and the transaction started anew for every look.
    if (!transakcjaBramki_) {
        fb::TransactionOptions opcje;
        opcje.readOnly = true;
        transakcjaBramki_ = std::make_unique<fb::Transaction>(baza_, opcje);
    }
    fb::Transaction& t = *transakcjaBramki_;
    std::optional<TBramka> wynik;
    try {
        t.start();
        if (!zapytanieBramki_) zapytanieBramki_ = std::make_unique<fb::Query>(baza_, t, SqlBramki);
        fb::Query& q = *zapytanieBramki_;
        if (q.run().next()) {
            if (liczba(q.field(0)) > 0)
                wynik = TBramka{liczba(q.field(1)), liczba(q.field(2)), liczba(q.field(3)), liczba(q.field(4))};
            q.close();
        }
        t.commit();
    } catch (...) {
        zapytanieBramki_.reset();
        transakcjaBramki_.reset();  // rolls back what is still active
        throw;
    }
    return wynik;
}

void TObserwatorMiesiaca::Zacznij(int rok, int miesiac) {
    aktywny_ = false;
    przedtem_.reset();
    sprawdzona_.reset();
    kandydat_.reset();
    odPelnego_ = 0;
    rok_ = rok;
    miesiac_ = miesiac;
    saOczekujace_ = false;
    oczekujace_.clear();
    wiersze_ = czytajWiersze();
    odcisk_ = odcisk(wiersze_);
    aktywny_ = true;
}

TZmianyMiesiaca TObserwatorMiesiaca::Sprawdz() {
    TZmianyMiesiaca zmiany;
    if (!aktywny_) return zmiany;
    saOczekujace_ = false;
    oczekujace_.clear();
    kandydat_.reset();

    // The month is read only when the server's count of writes moved, and once more after it
    // stopped moving: a write is counted when it is made and seen once it is committed, a
    // moment later. Every so often it is read anyway, whatever the count says.
    std::optional<TBramka> g;
    try {
        g = bramka();
    } catch (const fb::Error&) {
        g.reset();  // no monitoring for this user: the month is read at every look
    }
    const bool stala = g && przedtem_ && *g == *przedtem_;
    przedtem_ = g;
    if (stala && sprawdzona_ && *g == *sprawdzona_ && ++odPelnego_ < PelneCoIle) return zmiany;
    odPelnego_ = 0;
    if (stala) kandydat_ = g;

    // Prepared once: the look that finds nothing is the one that runs every few seconds.
    if (!zapytanieOdcisku_) zapytanieOdcisku_ = std::make_unique<fb::Query>(baza_, sqlOdcisku());
    TOdcisk teraz;
    try {
        fb::Query& q = *zapytanieOdcisku_;
        if (q.run({{"ROK", rok_}, {"MIESIAC", miesiac_}}).next()) {
            teraz.Wiersze = liczba(q.field(0));
            teraz.SumaId = liczba(q.field(1));
            for (int i = 0; i < LiczbaStempli; ++i) teraz.Sumy[size_t(i)] = liczba(q.field(i + 2));
            q.close();
        }
    } catch (...) {
        // Prepared anew at the next look: the attachment it was prepared on may be gone.
        zapytanieOdcisku_.reset();
        throw;
    }
    if (teraz == odcisk_) {
        saOczekujace_ = true;
        oczekujace_ = wiersze_;
        return zmiany;
    }

    // Any difference, not only stamps newer than the newest seen: a stamp is the time its
    // statement started, and a write that commits late carries a time older than one already seen.
    QHash<int, TStemple> nowe = czytajWiersze();
    for (auto it = nowe.cbegin(); it != nowe.cend(); ++it) {
        const auto stare = wiersze_.constFind(it.key());
        if (stare == wiersze_.cend() || stare.value() != it.value()) zmiany.Zmienione.append(it.key());
    }
    for (auto it = wiersze_.cbegin(); it != wiersze_.cend(); ++it)
        if (!nowe.contains(it.key())) zmiany.Usuniete.append(it.key());
    std::sort(zmiany.Zmienione.begin(), zmiany.Zmienione.end());
    std::sort(zmiany.Usuniete.begin(), zmiany.Usuniete.end());
    oczekujace_ = std::move(nowe);
    saOczekujace_ = true;
    return zmiany;
}

void TObserwatorMiesiaca::Przyjmij() {
    if (kandydat_) sprawdzona_ = kandydat_;
    kandydat_.reset();
    if (!saOczekujace_) return;
    wiersze_ = std::move(oczekujace_);
    oczekujace_.clear();
    saOczekujace_ = false;
    odcisk_ = odcisk(wiersze_);
}

}  // namespace tavik
