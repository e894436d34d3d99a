// One use of the host's named-lock service: a fresh service object bound to the main database.
// Odblokuj is called by the destructor when the caller has not called it.
#pragma once

#include <QString>

namespace fb {
class Database;
}
namespace q7 {
class IQ7Blokada;
}

namespace tavik {

class TPolaczenie;
class TZglaszanie;

class TBlokada {
public:
    explicit TBlokada(TPolaczenie& polaczenie);
    // On the given main database connection (the one BazaGlowna of TPolaczenie is).
    explicit TBlokada(fb::Database& baza);
    ~TBlokada();
    TBlokada(const TBlokada&) = delete;
    TBlokada& operator=(const TBlokada&) = delete;

    // True when this caller now holds the key; false only when another connection holds it.
    // Any other failure (connection lost, server down, no lock service in the host) throws
    // fb::Error: a caller that took it for a refusal would tell the user that someone else is
    // editing the row.
    bool Zablokuj(const QString& klucz);
    // Zablokuj, tried again every tenth of a second while another connection holds the key,
    // for at most `limitMs` milliseconds; meanwhile `zglaszanie` may run the caller's events
    // other than the user's input (TZglaszanie::Oddech), and gives the wait up when it says stop.
    bool ZablokujCzekajac(const QString& klucz, int limitMs, TZglaszanie& zglaszanie);
    // Releases the key taken by Zablokuj (also after a refusal); harmless when repeated.
    void Odblokuj();
    // After a refusal: the name of the user whose connection holds the key, as that module
    // instance noted it when it took the key; empty when it cannot be told (a holder that is no
    // module instance, or a database that does not show it).
    QString Wlasciciel() const;

    // Keys whose holder no message names (the refresh's own creation keys): taken from now on
    // without noting this connection's user for Wlasciciel, which then answers empty for them.
    void BezWlasciciela() { notujWlasciciela_ = false; }

    // Notes the name of this connection's user, which Wlasciciel shows to others.
    static void UstawUzytkownika(fb::Database& baza, const QString& nazwa);

    // "P7341_ZLD_DANE" + company + shareholder + year + month, decimal, no separators.
    static QString KluczDanych(int idFirmy, int idUdzialowca, int rok, int miesiac);
    // "P7341_ZLD_FIRMY" + roster row id.
    static QString KluczFirmy(int idZldFirmy);
    // The key of a roster row that may not exist yet: its company, shareholder and year. Taken
    // before a roster row is looked for and inserted, so that two users adding the same
    // company at once make one row (the second finds the first's).
    static QString KluczWpisuFirmy(int idFirmy, int idUdzialowca, int rok);


private:
    fb::Database* baza_ = nullptr;
    q7::IQ7Blokada* usluga_ = nullptr;
    QString klucz_;
    bool wywolano_ = false;
    bool notujWlasciciela_ = true;
    bool notowany_ = false;  // the held key's holder is noted (cleared by Odblokuj)
};

// The words "przez innego użytkownika." of the lock messages, with the holder's name when it is
// known: "przez użytkownika Anna Nowak.".
QString PrzezKogo(const QString& wlasciciel);

}  // namespace tavik
