// The lock service object handed out for INT_LOCK, and the process-wide registry of held locks.
#pragma once

#include "hostapi/Q7Runtime.h"

#include <atomic>

namespace q7 {

// One service object: remembers the connection, the table and the key column, and takes or
// frees keys through the registry. Locks belong to the connection, not to this object: a fresh
// object on the same connection may free a key another object took, and releasing the object
// frees nothing.
class TUslugaBlokad final : public IQ7Blokada {
public:
    TUslugaBlokad() = default;

    int32_t QueryInterface(const TGUID& iid, void** out) override;
    int32_t AddRef() override;
    int32_t Release() override;

    void UstawBaze(fb::Database* baza) override { baza_ = baza; }
    void UstawTabele(const QString& tabela) override { tabela_ = tabela; }
    void UstawPole(const QString& pole) override { pole_ = pole; }
    // `opis` and `opcje` are accepted for compatibility and not used. False only when another
    // connection holds the key; every other failure, a service set up wrongly included, throws
    // fb::Error with the reason.
    bool Zablokuj(const QString& opis, const QString& klucz, int32_t opcje) override;
    void Odblokuj(const QString& klucz) override;

private:
    ~TUslugaBlokad() = default;

    std::atomic<int32_t> licznik_{1};
    fb::Database* baza_ = nullptr;
    QString tabela_, pole_;
};

// A plain SQL identifier (letter, then letters, digits, '_' or '$', at most 63 characters):
// the only table and column names the service puts into its statement.
bool JestIdentyfikatorem(const QString& nazwa);

}  // namespace q7
