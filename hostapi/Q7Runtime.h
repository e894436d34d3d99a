// Services of the host's runtime library: the global API object with its named-lock service,
// and the process-wide format settings that the host and the module share.
#pragma once

#include "hostapi/Q7Interfejsy.h"

#include <QChar>
#include <QString>

namespace fb {
class Database;
}

namespace q7 {

constexpr int INT_LOCK = 1;

constexpr TGUID IID_IQ7Blokada = TGUID::parse("{E836A840-B6AA-11D6-8AB1-0003473B5113}");

// Named, exclusive, non-blocking locks shared by every user of one database.
class IQ7Blokada : public IQ7Unknown {
public:
    virtual void UstawBaze(fb::Database* baza) = 0;
    virtual void UstawTabele(const QString& tabela) = 0;
    virtual void UstawPole(const QString& pole) = 0;
    // True when the caller now holds the key; false at once when another connection holds it.
    // Any other failure throws fb::Error (the database error, or why the service cannot work).
    virtual bool Zablokuj(const QString& opis, const QString& klucz, int32_t opcje) = 0;
    // Frees a key this caller holds; a key held by anyone else stays held.
    virtual void Odblokuj(const QString& klucz) = 0;

protected:
    ~IQ7Blokada() = default;
};

class TQ7Api {
public:
    virtual ~TQ7Api() = default;
    // A new service object for the identifier with one reference for the caller, or nullptr.
    virtual IQ7Unknown* PobierzSerwis(int32_t identyfikator) = 0;
};

// The global API object of the runtime.
TQ7Api* Q7API();

// Process-wide format settings (as the platform's global format settings).
struct FormatySystemowe {
    QChar SeparatorDziesietny = QLatin1Char(',');
    QChar SeparatorDaty = QLatin1Char('.');
    QString KrotkiFormatDaty = QStringLiteral("dd.mm.yyyy");
    QString DlugiFormatDaty = QStringLiteral("d mmmm yyyy");
};
FormatySystemowe& Formaty();

}  // namespace q7
