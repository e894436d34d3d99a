#include "ledger/UBazyFirm.h"
#include "ledger/uLog.h"

#include "db/uPolaczenie.h"

#include <sched.h>

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace tavik {

// --- TZapytania -----------------------------------------------------------------------------

fb::Query& TZapytania::Zapytanie(fb::Database& baza, const QString& sql) {
    if (!ponowne_) {
        jednorazowe_.reset();
        jednorazowe_ = std::make_unique<fb::Query>(baza, sql);
        ++przygotowania_;
        return *jednorazowe_;
    }
    auto& miejsce = zapytania_[{&baza, sql}];
    if (!miejsce) {
        miejsce = std::make_unique<fb::Query>(baza, sql);
        ++przygotowania_;
    } else {
        miejsce->close();
    }
    return *miejsce;
}

void TZapytania::Zapomnij(fb::Database& baza) {
    if (jednorazowe_) jednorazowe_.reset();
    for (auto it = zapytania_.begin(); it != zapytania_.end();) {
        if (it->first.first == &baza) it = zapytania_.erase(it);
        else ++it;
    }
}

void TZapytania::Przyjmij(fb::Database& baza, const QString& sql, std::unique_ptr<fb::Query> zapytanie) {
    if (!ponowne_ || !zapytanie) return;
    auto& miejsce = zapytania_[{&baza, sql}];
    if (!miejsce) miejsce = std::move(zapytanie);
}

// --- TWatekBaz ------------------------------------------------------------------------------

// A few worker threads taking tasks in the order given. Started with the first task; the
// destructor lets them finish every task given and joins them.
class TWatekBaz {
public:
    explicit TWatekBaz(int liczbaWatkow) : liczbaWatkow_(std::max(1, liczbaWatkow)) {}

    ~TWatekBaz() {
        {
            std::lock_guard<std::mutex> straz(mutex_);
            koniec_ = true;
        }
        sygnal_.notify_all();
        for (std::thread& w : watki_) w.join();
    }

    void Zlec(std::function<void()> zadanie) {
        {
            std::lock_guard<std::mutex> straz(mutex_);
            zadania_.push_back(std::move(zadanie));
            if (watki_.empty())
                for (int i = 0; i < liczbaWatkow_; ++i) watki_.emplace_back([this] { wykonuj(); });
        }
        sygnal_.notify_one();
    }

private:
    void wykonuj() {
        for (;;) {
            std::function<void()> zadanie;
            {
                std::unique_lock<std::mutex> straz(mutex_);
                sygnal_.wait(straz, [this] { return koniec_ || !zadania_.empty(); });
                if (zadania_.empty()) return;
                zadanie = std::move(zadania_.front());
                zadania_.pop_front();
            }
            zadanie();
        }
    }

    const int liczbaWatkow_;
    std::mutex mutex_;
    std::condition_variable sygnal_;
    std::deque<std::function<void()>> zadania_;
    bool koniec_ = false;
    std::vector<std::thread> watki_;
};

namespace {

// Runs on a worker: attach and prepare the statements (what fails to prepare is left for the
// reader to meet).
TBazyFirm::TOtwarcie otworzWTle(const QString& nazwa, const QString& uzytkownik, const QString& haslo,
                               QStringList zapytania, const TBazyFirm::TDalszeZapytania& dalsze) {
    TBazyFirm::TOtwarcie o;
    auto baza = std::make_unique<fb::Database>();
    baza->setName(nazwa);
    baza->setUser(uzytkownik);
    baza->setPassword(haslo);
    try {
        baza->connect();
    } catch (const fb::Error& e) {
        o.blad = e.message();
        return o;
    } catch (const std::exception& e) {
        o.blad = QString::fromUtf8(e.what());
        return o;
    }
    auto przygotuj = [&](const QStringList& lista) {
        for (const QString& sql : lista) {
            try {
                o.zapytania.emplace_back(sql, std::make_unique<fb::Query>(*baza, sql));
            } catch (const std::exception& e) {
                // Prepared again when a reader needs it; that is where its error is reported.
                qCDebug(lcLedger).noquote() << "przygotowanie zapytania z wyprzedzeniem:" << e.what();
            }
        }
    };
    przygotuj(zapytania);
    for (const auto& czesc : dalsze) {
        try {
            przygotuj(czesc(*baza));
        } catch (const std::exception& e) {
            qCDebug(lcLedger).noquote() << "zapytania zależne od bazy firmy:" << e.what();
        }
    }
    o.baza = std::move(baza);
    return o;
}

}  // namespace

// --- TBazyFirm ------------------------------------------------------------------------------

TBazyFirm::TBazyFirm(TPolaczenie& polaczenie, TZapytania& zapytania, bool ponowneUzycie)
    : polaczenie_(polaczenie), zapytania_(zapytania), ponowne_(ponowneUzycie) {}

int TBazyFirm::DostepneRdzenie() {
    cpu_set_t zbior;
    CPU_ZERO(&zbior);
    if (sched_getaffinity(0, sizeof(zbior), &zbior) == 0) return std::max(1, CPU_COUNT(&zbior));
    return std::max(1, int(std::thread::hardware_concurrency()));
}

TBazyFirm::TRozmiar TBazyFirm::RozmiarDlaRdzeni(int rdzenie, bool przezSerwer) {
    TRozmiar r;
    if (!przezSerwer) {
        // The embedded engine opens a database on the opener's own thread: mostly work for a
        // core (about four fifths of an opening's time here), the rest waiting for the disk, as
        // the refresh's own thread waits for every commit. Measured on two cores, three openers
        // kept pace best (one or two left the refresh waiting for its rows' databases, six took
        // the cores from it); on fifteen, four did, and eight were slower again.
        r.Otwierajace = std::clamp(rdzenie + 1, 2, 4);
        r.Wyprzedzenie = r.Otwierajace + 1;
    } else {
        // Through a server an opener mostly waits for the server and the network: the work is
        // the server's. Openers overlap their waits even on few cores.
        r.Otwierajace = std::clamp(rdzenie, 2, 8);
        r.Wyprzedzenie = r.Otwierajace + 2;
    }
    // The look-ahead keeps every opener busy and an opening ready beyond that, so the refresh
    // finds each row's database open when its turn comes.
    return r;
}

bool TBazyFirm::PrzezSerwer(const QString& baza) {
    // "host:path" or "host/port:path"; a drive letter ("C:\...") is a local file.
    return baza.indexOf(QLatin1Char(':')) > 1;
}

TBazyFirm::~TBazyFirm() {
    zamknijWlasna();
    while (!zapowiedzi_.empty()) KoniecWiersza();
    watek_.reset();  // finishes the closings and joins
}

TWatekBaz& TBazyFirm::watek() {
    if (!watek_) watek_ = std::make_unique<TWatekBaz>(Otwierajace);
    return *watek_;
}

void TBazyFirm::Zapowiedz(int numer, const QStringList& zapytania, TDalszeZapytania dalsze) {
    if (!ponowne_) return;
    TZapowiedz z;
    z.numer = numer;
    // The row before is of the same company: it keeps its attachment for this one.
    z.poPoprzednim = numer != 0 && !zapowiedzi_.empty() && zapowiedzi_.back().numer == numer;
    if (numer != 0 && !z.poPoprzednim) {
        ++otwarcia_;
        auto zadanie = std::make_shared<std::packaged_task<TOtwarcie()>>(
            [nazwa = polaczenie_.SciezkaBazyFirmy(numer), uzytkownik = polaczenie_.Baza.Uzytkownik,
             haslo = polaczenie_.Baza.Haslo, zapytania, dalsze = std::move(dalsze)] {
                return otworzWTle(nazwa, uzytkownik, haslo, zapytania, dalsze);
            });
        z.wynik = zadanie->get_future();
        watek().Zlec([zadanie] { (*zadanie)(); });
    }
    zapowiedzi_.push_back(std::move(z));
}

fb::Database* TBazyFirm::Otworz(int numer, int biezaca) {
    if (!ponowne_) {
        // The original way: switch the one company connection there and, on failure, back.
        ++otwarcia_;
        if (polaczenie_.PolaczZFirma(numer)) return &polaczenie_.BazaFirmy;
        ++otwarcia_;
        polaczenie_.PolaczZFirma(biezaca);
        return nullptr;
    }

    if (numer == biezaca) {
        if (!biezacaSprawdzona_) {
            biezacaSprawdzona_ = true;
            fb::Database& bf = polaczenie_.BazaFirmy;
            biezacaOtwarta_ = bf.connected() && bf.name() == polaczenie_.SciezkaBazyFirmy(biezaca);
            if (!biezacaOtwarta_) {
                zapytania_.Zapomnij(bf);
                ++otwarcia_;
                biezacaOtwarta_ = polaczenie_.PolaczZFirma(biezaca);
            }
        }
        return biezacaOtwarta_ ? &polaczenie_.BazaFirmy : nullptr;
    }

    if (numerWiersza_ == numer) {
        if (!udaneWiersza_) polaczenie_.OstatniBlad = bladWiersza_;
        return udaneWiersza_ ? wiersza_.get() : nullptr;
    }
    zamknijWlasna();
    numerWiersza_ = numer;
    if (!zapowiedzi_.empty() && !zapowiedzi_.front().wziety && zapowiedzi_.front().numer == numer &&
        zapowiedzi_.front().wynik.valid()) {
        // Opened ahead for this row.
        TZapowiedz& z = zapowiedzi_.front();
        z.wziety = true;
        TOtwarcie o = z.wynik.get();
        wiersza_ = std::move(o.baza);
        udaneWiersza_ = wiersza_ != nullptr;
        if (udaneWiersza_)
            for (auto& [sql, q] : o.zapytania) zapytania_.Przyjmij(*wiersza_, sql, std::move(q));
        else
            bladOtwarcia(polaczenie_.SciezkaBazyFirmy(numer), o.blad);
    } else {
        udaneWiersza_ = otworzWlasna(numer);
    }
    return udaneWiersza_ ? wiersza_.get() : nullptr;
}

void TBazyFirm::Zamknij(int biezaca) {
    if (!ponowne_) {
        ++otwarcia_;
        polaczenie_.PolaczZFirma(biezaca);
    }
    // With reuse BazaFirmy never left the current company; the row's attachment stays until
    // the row is done.
}

void TBazyFirm::KoniecWiersza() {
    std::optional<TZapowiedz> z;
    if (!zapowiedzi_.empty()) {
        z = std::move(zapowiedzi_.front());
        zapowiedzi_.pop_front();
    }
    TZapowiedz* nastepny = z && !zapowiedzi_.empty() && zapowiedzi_.front().poPoprzednim ? &zapowiedzi_.front() : nullptr;
    if (nastepny && numerWiersza_ == z->numer && udaneWiersza_) {
        // The next row is of the same company: the attachment and its statements stay for it.
    } else {
        zamknijWlasna();
        if (z && z->wynik.valid() && !z->wziety) {
            if (nastepny) {
                // Never asked for in this row: the next row of the company takes the opening.
                nastepny->wynik = std::move(z->wynik);
                nastepny->poPoprzednim = false;
            } else {
                // A company announced for this row and never asked for is closed once it is open.
                auto wynik = std::make_shared<std::future<TOtwarcie>>(std::move(z->wynik));
                watek().Zlec([wynik] {
                    try {
                        wynik->get();  // what it opened goes with it
                    } catch (...) {
                    }
                });
            }
        }
    }
    // A current company that could not be opened is tried again in the next row.
    if (biezacaSprawdzona_ && !biezacaOtwarta_) biezacaSprawdzona_ = false;
}

void TBazyFirm::zamknijWlasna() {
    if (wiersza_) {
        zapytania_.Zapomnij(*wiersza_);
        // Detached by the worker when there is one (the refresh announces its rows).
        if (watek_) {
            auto baza = std::make_shared<std::unique_ptr<fb::Database>>(std::move(wiersza_));
            watek_->Zlec([baza] { baza->reset(); });
        }
        wiersza_.reset();
    }
    numerWiersza_ = 0;
    udaneWiersza_ = false;
    bladWiersza_.clear();
}

void TBazyFirm::bladOtwarcia(const QString& nazwa, const QString& tekst) {
    polaczenie_.ZapiszBladPolaczenia(nazwa, tekst);
    bladWiersza_ = polaczenie_.OstatniBlad;
}

bool TBazyFirm::otworzWlasna(int numer) {
    // As PolaczZFirma, on an attachment of our own.
    const QString nazwa = polaczenie_.SciezkaBazyFirmy(numer);
    auto baza = std::make_unique<fb::Database>();
    baza->setName(nazwa);
    baza->setUser(polaczenie_.Baza.Uzytkownik);
    baza->setPassword(polaczenie_.Baza.Haslo);
    baza->setConnectTimeout(polaczenie_.Wdrozenie().CzasPolaczenia);
    ++otwarcia_;
    try {
        baza->connect();
    } catch (const fb::Error& e) {
        bladOtwarcia(nazwa, e.message());
        return false;
    }
    wiersza_ = std::move(baza);
    return true;
}

}  // namespace tavik
