/*
 * Copies what the module needs from the host's interfaces into plain values. Each reader asks for
 * its interfaces through a scoped holder, which ends its reference when it goes out of scope, so
 * no interface pointer outlives a call. A null API and an interface the host does not give look
 * alike here: the configuration, user and company readers report it and return a fallback, while
 * the icon reader stays silent and returns empty bytes.
 */
#include "db/uApiHosta.h"

#include "platform/pytania/Zglaszanie.h"

namespace tavik {

namespace {

// An interface asked of the host, released when it goes out of scope.
template <class I>
class Interfejs {
public:
    // Two references pass through here: the one PobierzInterfejs hands over is dropped once
    // QueryInterface has been tried, and the one QueryInterface gives is kept in wsk_ for the
    // destructor. On failure wsk_ stays null.
    Interfejs(q7::IQ7PubliczneApi* api, const q7::TGUID& iid) {
        if (!api) return;
        q7::IQ7Unknown* u = nullptr;
        if (!api->PobierzInterfejs(iid, &u) || !u) return;
        void* w = nullptr;
        if (u->QueryInterface(iid, &w) == q7::S_OK && w) wsk_ = static_cast<I*>(w);
        u->Release();
    }
    ~Interfejs() {
        if (wsk_) wsk_->Release();
    }
    Interfejs(const Interfejs&) = delete;
    Interfejs& operator=(const Interfejs&) = delete;
    I* operator->() const { return wsk_; }
    explicit operator bool() const { return wsk_ != nullptr; }

private:
    I* wsk_ = nullptr;
};

}  // namespace

TKonfiguracja CzytajKonfiguracje(q7::IQ7PubliczneApi* api, TZglaszanie& zglaszanie) {
    TKonfiguracja k;
    Interfejs<q7::IQ7Konfiguracja> konf(api, q7::IID_IQ7Konfiguracja);
    if (konf) {
        k.Nazwa = konf->Nazwa();
        k.Serwer = konf->Serwer();
        k.IP = konf->IP();
        k.Port = konf->Port();
        k.Protokol = konf->Protokol();
        k.Sciezka = konf->Sciezka();
        Interfejs<q7::IQ7Sesja> sesja(api, q7::IID_IQ7Sesja);
        if (sesja) {
            k.StringPolaczenia = sesja->StringPolaczenia();
            return k;
        }
    }
    // Reached when either interface is missing, so without a session the result carries the
    // configuration fields together with BrakApi.
    zglaszanie.Komunikat(QStringLiteral("Nie udało się pobrać informacji o bazie danych! Brak API."),
                         TPytania::Ikona::Blad);
    k.BrakApi = true;
    return k;
}

int CzytajIdUzytkownika(q7::IQ7PubliczneApi* api, TZglaszanie& zglaszanie) {
    Interfejs<q7::IQ7Sesja> sesja(api, q7::IID_IQ7Sesja);
    if (sesja) return sesja->IdUzytkownika();
    zglaszanie.Komunikat(QStringLiteral("Nie udało się pobrać Id użytkownika!"), TPytania::Ikona::Blad);
    return -1;
}

// Without ".FDB" the first five characters are tried instead. "F00000.FDB" gives 1, as zero counts
// as company 1; "F12.FDB" gives 0, because the five characters taken are "F12.F".
int NumerFirmyZeSciezki(const QString& sciezka) {
    const QString duze = sciezka.toUpper();
    const int pozycja = duze.indexOf(QStringLiteral(".FDB"));
    const QString piec = pozycja >= 0 ? duze.mid(qMax(0, pozycja - 5), 5) : duze.left(5);
    bool ok = false;
    const int numer = piec.toInt(&ok, 10);
    if (!ok) return 0;
    return numer == 0 ? 1 : numer;
}

int CzytajNumerAktywnejFirmy(q7::IQ7PubliczneApi* api, TZglaszanie& zglaszanie) {
    Interfejs<q7::IQ7Sesja> sesja(api, q7::IID_IQ7Sesja);
    if (sesja) return NumerFirmyZeSciezki(sesja->SciezkaBazyFirmy());
    zglaszanie.Komunikat(QStringLiteral("Nie udało się pobrać informacji o numerze aktywnej firmy!"),
                         TPytania::Ikona::Blad);
    return 0;
}

QByteArray CzytajIkone(q7::IQ7PubliczneApi* api) {
    Interfejs<q7::IQ7Ikona> ikona(api, q7::IID_IQ7Ikona);
    QByteArray dane;
    if (!ikona) return dane;
    const int64_t rozmiar = ikona->Rozmiar();
    if (rozmiar <= 0 || rozmiar > (64 << 20)) return dane;
    dane.resize(qsizetype(rozmiar));
    const int64_t przeczytane = ikona->Czytaj(0, dane.data(), rozmiar);
    // A short read is cut to the bytes delivered, and a negative answer leaves the array empty.
    dane.resize(qsizetype(qBound<int64_t>(0, przeczytane, rozmiar)));
    return dane;
}

}  // namespace tavik
