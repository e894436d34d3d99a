#include "db/uBlokada.h"

#include "hostapi/Q7Runtime.h"
#include "platform/fb/fb.h"
#include "db/uPolaczenie.h"

#include "platform/pytania/Zglaszanie.h"

#include <QElapsedTimer>
#include <QThread>

#include <map>
#include <memory>
#include <mutex>

namespace tavik {

TBlokada::TBlokada(TPolaczenie& polaczenie) : TBlokada(polaczenie.BazaGlowna) {}

namespace {

// Context variables of the connection (USER_SESSION): its user's name, and one per key it holds.
const QString ZmiennaUzytkownika = QStringLiteral("TAVIK_UZYTKOWNIK");
QString zmiennaKlucza(const QString& klucz) { return QStringLiteral("TAVIK_B_") + klucz.left(70); }

void ustawZmienna(fb::Database& baza, const QString& nazwa, const fb::Value& wartosc) {
    fb::scalar(baza, QStringLiteral("select rdb$set_context('USER_SESSION', cast(:N as varchar(80)), "
                                    "cast(:W as varchar(255))) from rdb$database"),
               {{QStringLiteral("N"), nazwa}, {QStringLiteral("W"), wartosc}});
}

// The note of a key's holder, set to the connection's user (`jest`) or cleared. One statement per
// connection, prepared on its first use: a refresh notes and clears a key for every row it
// writes. The statement is kept by the connection's address; one whose connection has gone (or
// was closed and opened again) is no longer prepared, fails before it touches anything and is
// prepared anew on that connection.
void notujKlucz(fb::Database& baza, const QString& klucz, bool jest) {
    static std::mutex mutex;
    static auto* zapytania = new std::map<const fb::Database*, std::unique_ptr<fb::Query>>;
    std::lock_guard<std::mutex> straz(mutex);
    auto wykonaj = [&](fb::Query& q) {
        q.bind(QStringLiteral("N"), zmiennaKlucza(klucz));
        q.bind(QStringLiteral("JEST"), jest ? 1 : 0);
        q.execute();
        q.next();  // the context is set when the row is fetched
        q.close();
    };
    std::unique_ptr<fb::Query>& q = (*zapytania)[&baza];
    if (q) {
        try {
            wykonaj(*q);
            return;
        } catch (const fb::Error&) {
            // Prepared on a connection that is gone: prepared again below.
        }
    }
    q.reset();
    auto nowe = std::make_unique<fb::Query>(baza);
    nowe->prepare(QStringLiteral("select rdb$set_context('USER_SESSION', cast(:N as varchar(80)), "
                                 "iif(:JEST = 1, rdb$get_context('USER_SESSION', '%1'), null)) from rdb$database")
                      .arg(ZmiennaUzytkownika));
    wykonaj(*nowe);
    q = std::move(nowe);
}

}  // namespace

void TBlokada::UstawUzytkownika(fb::Database& baza, const QString& nazwa) {
    try {
        ustawZmienna(baza, ZmiennaUzytkownika, nazwa.left(200));
    } catch (const fb::Error&) {
        // Only the lock messages of others go without the name.
    }
}

QString TBlokada::Wlasciciel() const {
    if (!baza_ || klucz_.isEmpty()) return QString();
    try {
        // A transaction of its own: the monitoring tables show the moment it starts.
        fb::TransactionOptions opcje;
        opcje.readOnly = true;
        fb::Transaction t(*baza_, opcje);
        t.start();
        QString nazwa;
        {
            fb::Query q(*baza_, t);
            q.prepare(QStringLiteral("select first 1 c.MON$VARIABLE_VALUE from MON$CONTEXT_VARIABLES c "
                                     "where c.MON$VARIABLE_NAME = :N and c.MON$ATTACHMENT_ID <> current_connection"));
            q.bind(QStringLiteral("N"), zmiennaKlucza(klucz_));
            q.execute();
            if (q.next()) nazwa = q.field(0).toString();
        }
        t.rollback();
        return nazwa;
    } catch (const fb::Error&) {
        return QString();
    }
}

QString PrzezKogo(const QString& wlasciciel) {
    return wlasciciel.trimmed().isEmpty() ? QStringLiteral("przez innego użytkownika.")
                                          : QStringLiteral("przez użytkownika ") + wlasciciel.trimmed() +
                                                QLatin1Char('.');
}

TBlokada::TBlokada(fb::Database& baza) : baza_(&baza) {
    q7::TQ7Api* api = q7::Q7API();
    q7::IQ7Unknown* serwis = api ? api->PobierzSerwis(q7::INT_LOCK) : nullptr;
    if (!serwis) return;
    void* wynik = nullptr;
    if (serwis->QueryInterface(q7::IID_IQ7Blokada, &wynik) == q7::S_OK && wynik)
        usluga_ = static_cast<q7::IQ7Blokada*>(wynik);
    serwis->Release();
    if (!usluga_) return;
    usluga_->UstawBaze(&baza);
    usluga_->UstawTabele(QStringLiteral("SEMAFORY"));
    usluga_->UstawPole(QStringLiteral("NAZWA"));
}

TBlokada::~TBlokada() {
    if (!usluga_) return;
    if (wywolano_) Odblokuj();
    usluga_->Release();
}

bool TBlokada::Zablokuj(const QString& klucz) {
    if (!usluga_) throw fb::Error(QStringLiteral("Program nie udostępnia usługi blokad."));
    if (wywolano_) Odblokuj();
    klucz_ = klucz;
    wywolano_ = true;
    const bool wziety = usluga_->Zablokuj(QString(), klucz, 0);
    notowany_ = wziety && notujWlasciciela_;
    if (notowany_) {
        // Who holds the key, for the messages of the others (Wlasciciel).
        try {
            notujKlucz(*baza_, klucz, true);
        } catch (const fb::Error&) {
        }
    }
    return wziety;
}

bool TBlokada::ZablokujCzekajac(const QString& klucz, int limitMs, TZglaszanie& zglaszanie) {
    QElapsedTimer czas;
    czas.start();
    for (;;) {
        if (Zablokuj(klucz)) return true;
        Odblokuj();
        if (czas.elapsed() >= limitMs) return false;
        if (!zglaszanie.Oddech(true)) return false;
        QThread::msleep(100);
    }
}

void TBlokada::Odblokuj() {
    if (!usluga_ || !wywolano_) return;
    wywolano_ = false;
    usluga_->Odblokuj(klucz_);
    if (!notowany_) return;
    notowany_ = false;
    try {
        notujKlucz(*baza_, klucz_, false);
    } catch (const fb::Error&) {
    }
}

QString TBlokada::KluczDanych(int idFirmy, int idUdzialowca, int rok, int miesiac) {
    return QStringLiteral("P7341_ZLD_DANE") + QString::number(idFirmy) +
           QString::number(idUdzialowca) + QString::number(rok) + QString::number(miesiac);
}

QString TBlokada::KluczWpisuFirmy(int idFirmy, int idUdzialowca, int rok) {
    return QStringLiteral("P7341_ZLD_FIRMY_WPIS_%1_%2_%3").arg(idFirmy).arg(idUdzialowca).arg(rok);
}

// Id 7 gives "P7341_ZLD_FIRMY7".
QString TBlokada::KluczFirmy(int idZldFirmy) {
    return QStringLiteral("P7341_ZLD_FIRMY") + QString::number(idZldFirmy);
}

}  // namespace tavik
