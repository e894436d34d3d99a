/*
 * Brings the module up in a fixed order: main database, settings, company database, schema, ledger
 * object. Polacz makes the connections and Uruchom carries on from there, each returning at the
 * first step that fails. The ledger object comes last because it is built on the settings.
 */
#include "ledger/uStartModulu.h"

#include "db/UAktualizacjaTabel.h"
#include "db/Uparametry.h"
#include "db/uPolaczenie.h"
#include "ledger/UInfoFirmy.h"

namespace tavik {

TStartModulu::TStartModulu(TPolaczenie& polaczenie, TRaport& raport) : polaczenie_(polaczenie), raport_(raport) {}

// Defined here because deleting the unique_ptr members needs their full types, which the header
// only forward-declares.
TStartModulu::~TStartModulu() = default;

TWynikStartu TStartModulu::nieudany(TWynikStartu wynik) {
    blad_ = polaczenie_.OstatniBlad;
    return wynik;
}

TWynikStartu TStartModulu::Polacz(const TKrokiStartu& kroki) {
    // A start again begins from nothing: nothing made for the old attachments stays.
    info_.reset();
    parametry_.reset();
    blad_.clear();
    if (!polaczenie_.Polacz()) return nieudany(TWynikStartu::BladBazyGlownej);
    parametry_ = std::make_unique<TParametry>(polaczenie_.BazaGlowna);
    if (kroki.PoBazieGlownej) kroki.PoBazieGlownej();
    if (!polaczenie_.PolaczZFirma(polaczenie_.NumerFirmy)) return nieudany(TWynikStartu::BladBazyFirmy);
    if (kroki.PoBazieFirmy) kroki.PoBazieFirmy();
    return TWynikStartu::Udany;
}

TWynikStartu TStartModulu::Uruchom(const TKrokiStartu& kroki) {
    const TWynikStartu polaczono = Polacz(kroki);
    if (polaczono != TWynikStartu::Udany) return polaczono;
    // Polacz has cleared blad_, so after a schema failure Blad() is empty while Parametry() stays
    // set.
    if (!UzupelnijSchemat(polaczenie_, *parametry_, raport_)) return TWynikStartu::BladSchematu;
    if (kroki.PoSchemacie) kroki.PoSchemacie();
    info_ = std::make_unique<TInfoFirmy>(polaczenie_, raport_, *parametry_);
    return TWynikStartu::Udany;
}

}  // namespace tavik
