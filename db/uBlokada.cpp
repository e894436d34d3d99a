/*
 * Holds one named lock at a time through the host's lock service. The constructor obtains the
 * service and points it at the main database; Zablokuj and Odblokuj share the remembered key, and
 * the destructor undoes an outstanding call.
 */
#include "db/uBlokada.h"

#include "host/api/Q7Runtime.h"
#include "platform/fb/fb.h"
#include "db/uPolaczenie.h"

namespace tavik {

TBlokada::TBlokada(TPolaczenie& polaczenie) {
    q7::TQ7Api* api = q7::Q7API();
    q7::IQ7Unknown* serwis = api ? api->PobierzSerwis(q7::INT_LOCK) : nullptr;
    if (!serwis) return;
    void* wynik = nullptr;
    if (serwis->QueryInterface(q7::IID_IQ7Blokada, &wynik) == q7::S_OK && wynik)
        usluga_ = static_cast<q7::IQ7Blokada*>(wynik);
    // usluga_ keeps its own reference from QueryInterface, which the destructor releases.
    serwis->Release();
    if (!usluga_) return;
    usluga_->UstawBaze(&polaczenie.BazaGlowna);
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
    // klucz_ remembers one key, so the earlier one is given up first.
    if (wywolano_) Odblokuj();
    klucz_ = klucz;
    // Set before the call, so even a refused attempt is followed by Odblokuj.
    wywolano_ = true;
    return usluga_->Zablokuj(QString(), klucz, 0);
}

void TBlokada::Odblokuj() {
    if (!usluga_ || !wywolano_) return;
    wywolano_ = false;
    usluga_->Odblokuj(klucz_);
}

QString TBlokada::KluczDanych(int idFirmy, int idUdzialowca, int rok, int miesiac) {
    return QStringLiteral("P7341_ZLD_DANE") + QString::number(idFirmy) +
           QString::number(idUdzialowca) + QString::number(rok) + QString::number(miesiac);
}

// Id 7 gives "P7341_ZLD_FIRMY7".
QString TBlokada::KluczFirmy(int idZldFirmy) {
    return QStringLiteral("P7341_ZLD_FIRMY") + QString::number(idZldFirmy);
}

}  // namespace tavik
