#include "hostsim/runtime/TUslugaBlokad.h"

#include "hostapi/Q7Blokady.h"

#include "platform/fb/fb.h"

#include <QDebug>
#include <QRegularExpression>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace q7 {

namespace {

// A lock's transaction with the insert of its key prepared for it. Once the lock is freed, both
// wait for the connection's next lock on the same table: a refresh takes and frees a key for every
// row, and the statement need not be prepared again each time.
struct Miejsce {
    std::unique_ptr<fb::Transaction> transakcja;
    std::unique_ptr<fb::Query> wstaw;
    QString tabela, pole;
};

// A held key: the transaction whose uncommitted insert into the lock table is the lock, and
// how many times the connection has taken the key without freeing it.
struct TrzymanaBlokada {
    Miejsce miejsce;
    int licznik = 0;
};

// Every key held by this process, by connection. The lock service objects are short-lived
// (one per use), the locks are not, so their state lives here.
class TRejestrBlokad {
public:
    // Never destroyed: at exit the connections may be gone before any static destructor runs,
    // and the end of the process frees its locks on the server anyway.
    static TRejestrBlokad& instancja() {
        static TRejestrBlokad* rejestr = new TRejestrBlokad;
        return *rejestr;
    }

    bool zablokuj(fb::Database& baza, const QString& tabela, const QString& pole,
                  const QString& klucz) {
        std::lock_guard<std::mutex> straz(mutex_);
        if (!baza.connected()) {
            zwolnijWszystkie(&baza);
            throw fb::Error(QStringLiteral("IQ7Blokada: brak połączenia z bazą danych (blokada %1)").arg(klucz));
        }
        const Klucz k{&baza, klucz};
        auto it = blokady_.find(k);
        if (it != blokady_.end()) {
            if (it->second.miejsce.transakcja->active()) {
                ++it->second.licznik;
                return true;
            }
            // The attachment was closed and opened again under the same object: the old
            // transaction, and with it the lock, is gone.
            blokady_.erase(it);
        }

        // A place the connection used before, if its statement is still prepared (it is not after
        // the connection was closed and opened again, nor when another connection now has the
        // address of a closed one: then starting or executing fails before touching anything).
        Miejsce miejsce;
        auto wolne = wolne_.find(&baza);
        while (wolne != wolne_.end() && !wolne->second.empty()) {
            Miejsce m = std::move(wolne->second.back());
            wolne->second.pop_back();
            if (m.tabela != tabela || m.pole != pole) continue;
            try {
                m.transakcja->start();
                m.wstaw->exec({{"KLUCZ", klucz}});
            } catch (const fb::Error& e) {
                wycofaj(*m.transakcja);
                if (e.isUniqueViolation() || e.isLockConflict()) {
                    wolne->second.push_back(std::move(m));
                    return false;
                }
                continue;  // stale: a new place below
            }
            blokady_.emplace(k, TrzymanaBlokada{std::move(m), 1});
            return true;
        }

        fb::TransactionOptions opcje;
        opcje.isolation = fb::TransactionOptions::Isolation::ReadCommitted;
        opcje.recordVersion = true;
        opcje.wait = false;
        miejsce.transakcja = std::make_unique<fb::Transaction>(baza, opcje);
        miejsce.tabela = tabela;
        miejsce.pole = pole;
        try {
            miejsce.transakcja->start();
            miejsce.wstaw = std::make_unique<fb::Query>(
                baza, *miejsce.transakcja, QStringLiteral("insert into %1 (%2) values (:KLUCZ)").arg(tabela, pole));
            miejsce.wstaw->exec({{"KLUCZ", klucz}});
        } catch (const fb::Error& e) {
            wycofaj(*miejsce.transakcja);
            // Another connection holds the key: its insert is pending (lock conflict) or the
            // key is there already (unique violation). That alone is a refusal; anything else
            // (the connection gone, the server down, a fault of the setup) is the caller's
            // database error, never a refusal that would blame another user.
            if (e.isUniqueViolation() || e.isLockConflict()) {
                if (miejsce.wstaw) odloz(&baza, std::move(miejsce));
                return false;
            }
            throw;
        }
        blokady_.emplace(k, TrzymanaBlokada{std::move(miejsce), 1});
        return true;
    }

    void odblokuj(fb::Database& baza, const QString& klucz) {
        std::lock_guard<std::mutex> straz(mutex_);
        auto it = blokady_.find(Klucz{&baza, klucz});
        if (it == blokady_.end()) return;  // not ours: whoever holds it keeps it
        // A transaction the connection lost (disconnect) holds nothing any more.
        if (--it->second.licznik > 0 && it->second.miejsce.transakcja->active()) return;
        wycofaj(*it->second.miejsce.transakcja);
        odloz(&baza, std::move(it->second.miejsce));
        blokady_.erase(it);
    }

    void zwolnij(fb::Database* baza) {
        std::lock_guard<std::mutex> straz(mutex_);
        zwolnijWszystkie(baza);
    }

    int liczba(fb::Database* baza) {
        std::lock_guard<std::mutex> straz(mutex_);
        int n = 0;
        for (auto it = blokady_.lower_bound(Klucz{baza, QString()});
             it != blokady_.end() && it->first.first == baza; ++it)
            if (it->second.miejsce.transakcja->active()) ++n;
        return n;
    }

private:
    using Klucz = std::pair<fb::Database*, QString>;
    // Connections in address order (std::less is a total order on pointers), keys by text,
    // so that all keys of one connection are adjacent.
    struct Porzadek {
        bool operator()(const Klucz& a, const Klucz& b) const {
            if (a.first != b.first) return std::less<fb::Database*>()(a.first, b.first);
            return a.second < b.second;
        }
    };

    void zwolnijWszystkie(fb::Database* baza) {
        auto it = blokady_.lower_bound(Klucz{baza, QString()});
        while (it != blokady_.end() && it->first.first == baza) {
            wycofaj(*it->second.miejsce.transakcja);
            it = blokady_.erase(it);
        }
        wolne_.erase(baza);
    }

    // Keeps a freed place for the connection's next lock (a few: a refresh holds one key per row
    // of its current group).
    void odloz(fb::Database* baza, Miejsce miejsce) {
        if (!miejsce.wstaw || miejsce.transakcja->active()) return;
        std::vector<Miejsce>& wolne = wolne_[baza];
        if (wolne.size() < MaksWolnych) wolne.push_back(std::move(miejsce));
    }

    // Rolls the lock transaction back; a connection that is gone has done so already.
    static void wycofaj(fb::Transaction& transakcja) {
        try {
            if (transakcja.active()) transakcja.rollback();
        } catch (const std::exception& e) {
            qWarning().noquote() << "IQ7Blokada: wycofanie transakcji blokady:" << e.what();
        }
    }

    static constexpr size_t MaksWolnych = 64;
    std::mutex mutex_;
    std::map<Klucz, TrzymanaBlokada, Porzadek> blokady_;
    std::map<fb::Database*, std::vector<Miejsce>> wolne_;
};

}  // namespace

bool JestIdentyfikatorem(const QString& nazwa) {
    static const QRegularExpression wzor(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]{0,62}$"));
    return wzor.match(nazwa).hasMatch();
}

int32_t TUslugaBlokad::QueryInterface(const TGUID& iid, void** out) {
    if (!out) return E_NOINTERFACE;
    if (iid == IID_IQ7Blokada || iid == IID_IQ7Unknown) {
        *out = static_cast<IQ7Blokada*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

int32_t TUslugaBlokad::AddRef() { return ++licznik_; }

int32_t TUslugaBlokad::Release() {
    const int32_t pozostalo = --licznik_;
    if (pozostalo == 0) delete this;
    return pozostalo;
}

bool TUslugaBlokad::Zablokuj(const QString&, const QString& klucz, int32_t) {
    if (!baza_) throw fb::Error(QStringLiteral("IQ7Blokada: Zablokuj bez bazy (UstawBaze)"));
    if (!JestIdentyfikatorem(tabela_) || !JestIdentyfikatorem(pole_))
        throw fb::Error(QStringLiteral("IQ7Blokada: niepoprawna nazwa tabeli lub pola: %1, %2").arg(tabela_, pole_));
    return TRejestrBlokad::instancja().zablokuj(*baza_, tabela_, pole_, klucz);
}

void TUslugaBlokad::Odblokuj(const QString& klucz) {
    if (baza_) TRejestrBlokad::instancja().odblokuj(*baza_, klucz);
}

void ZwolnijBlokady(fb::Database* baza) {
    if (baza) TRejestrBlokad::instancja().zwolnij(baza);
}

int LiczbaBlokad(fb::Database* baza) { return TRejestrBlokad::instancja().liczba(baza); }

}  // namespace q7
