#include "ledger/UObserwatorMiesiaca.h"

#include <QStringList>

#include <algorithm>
#include <limits>

namespace tavik {

namespace {

// Each stamp as a whole number, the same in the aggregate and in the rows: milliseconds (days
// for the date column) from a fixed point.
const char* const Stemple[TObserwatorMiesiaca::LiczbaStempli] = {
    "datediff(millisecond from timestamp '2000-01-01 00:00:00' to d.LOG_DATA_ZM)",
    "datediff(millisecond from timestamp '2000-01-01 00:00:00' to d.DATA_AKTUALIZACJI)",
    "datediff(millisecond from timestamp '2000-01-01 00:00:00' to d.ZUS_DATA_MAILA)",
    "datediff(millisecond from timestamp '2000-01-01 00:00:00' to d.PODATEK_DATA_MAILA)",
    "datediff(day from date '2000-01-01' to d.VAT_DATA_MAILA)",
};

constexpr qint64 BrakStempla = std::numeric_limits<qint64>::min();

const QString ZOkresu = QStringLiteral(" from P7341_ZLD_DANE d where d.ROK = :ROK and d.MIESIAC = :MIESIAC");

QString sqlOdcisku() {
    QStringList k = {QStringLiteral("count(*)"), QStringLiteral("sum(d.ID)")};
    for (const char* s : Stemple) k << QStringLiteral("sum(%1)").arg(QLatin1String(s));
    return QStringLiteral("select ") + k.join(QStringLiteral(", ")) + ZOkresu;
}

QString sqlWierszy() {
    QStringList k = {QStringLiteral("d.ID")};
    for (const char* s : Stemple) k << QLatin1String(s);
    return QStringLiteral("select ") + k.join(QStringLiteral(", ")) + ZOkresu;
}

qint64 liczba(const fb::Value& v) { return v.isNull() ? 0 : qint64(v.toInt()); }

}  // namespace

TObserwatorMiesiaca::TObserwatorMiesiaca(fb::Database& baza) : baza_(baza) {}

TObserwatorMiesiaca::~TObserwatorMiesiaca() = default;

QHash<int, TObserwatorMiesiaca::TStemple> TObserwatorMiesiaca::czytajWiersze() {
    fb::Query q(baza_);
    q.prepare(sqlWierszy());
    q.bind(QStringLiteral("ROK"), rok_);
    q.bind(QStringLiteral("MIESIAC"), miesiac_);
    q.execute();
    QHash<int, TStemple> wynik;
    while (q.next()) {
        TStemple s;
        for (int i = 0; i < LiczbaStempli; ++i) {
            const fb::Value v = q.field(i + 1);
            s[size_t(i)] = v.isNull() ? BrakStempla : qint64(v.toInt());
        }
        wynik.insert(int(q.field(0).toInt()), s);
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

void TObserwatorMiesiaca::Zacznij(int rok, int miesiac) {
    aktywny_ = false;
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
    // Prepared once: the look that finds nothing is the one that runs every few seconds.
    if (!zapytanieOdcisku_) {
        auto q = std::make_unique<fb::Query>(baza_);
        q->prepare(sqlOdcisku());
        zapytanieOdcisku_ = std::move(q);
    }
    TOdcisk teraz;
    try {
        fb::Query& q = *zapytanieOdcisku_;
        q.bind(QStringLiteral("ROK"), rok_);
        q.bind(QStringLiteral("MIESIAC"), miesiac_);
        q.execute();
        if (q.next()) {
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
    if (teraz == odcisk_) return zmiany;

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
    if (!saOczekujace_) return;
    wiersze_ = std::move(oczekujace_);
    oczekujace_.clear();
    saOczekujace_ = false;
    odcisk_ = odcisk(wiersze_);
}

}  // namespace tavik
