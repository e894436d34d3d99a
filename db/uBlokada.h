// One use of the host's named-lock service: a fresh service object bound to the main database.
// Odblokuj is called by the destructor when the caller has not called it.
#pragma once

#include <QString>

namespace q7 {
class IQ7Blokada;
}

namespace tavik {

class TPolaczenie;

class TBlokada {
public:
    explicit TBlokada(TPolaczenie& polaczenie);
    ~TBlokada();
    TBlokada(const TBlokada&) = delete;
    TBlokada& operator=(const TBlokada&) = delete;

    // True when this caller now holds the key; false only when another connection holds it.
    // Any other failure (connection lost, server down, no lock service in the host) throws
    // fb::Error: a caller that took it for a refusal would tell the user that someone else is
    // editing the row.
    bool Zablokuj(const QString& klucz);
    // Releases the key taken by Zablokuj (also after a refusal); harmless when repeated.
    void Odblokuj();

    // "P7341_ZLD_DANE" + company + shareholder + year + month, decimal, no separators.
    static QString KluczDanych(int idFirmy, int idUdzialowca, int rok, int miesiac);
    // "P7341_ZLD_FIRMY" + roster row id.
    static QString KluczFirmy(int idZldFirmy);

private:
    q7::IQ7Blokada* usluga_ = nullptr;
    QString klucz_;
    bool wywolano_ = false;
};

}  // namespace tavik
