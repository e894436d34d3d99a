/*
 * Keeps in memory which users are assigned to the roster rows of the years read so far. Wczytaj
 * fills the map keyed by year, company and shareholder; Opiekunowie and Opiekuje only look into
 * it, so a year that was not read looks like one without caretakers.
 */
#include "ledger/UOpiekunowieRoku.h"

namespace tavik {

namespace {

int liczba(const fb::Value& v) { return v.isNull() ? 0 : int(v.toInt()); }

}  // namespace

void TOpiekunowieRoku::Wczytaj(fb::Database& glowna, int rok) {
    // Drops this year's entries only, so years read earlier stay. erase returns the next valid
    // iterator, which is why the loop header does not advance it.
    for (auto it = przydzialy_.begin(); it != przydzialy_.end();)
        it = std::get<0>(it->first) == rok ? przydzialy_.erase(it) : std::next(it);
    fb::Query q(glowna, QStringLiteral("select wf.IDFIRMY, wf.IDUDZIALOWCA, lu.ID_UZYTKOWNIKA, un.NAME from "
                                       "P7341_ZLD_UZYTKOWNICY lu join P7341_ZLD_FIRMY wf on wf.ID = lu.ID_ZLD_FIRMY "
                                       "left join AD_USERS un on un.ID = lu.ID_UZYTKOWNIKA where wf.ROK = :ROK"));
    for (const fb::Query& w : q.run({{"ROK", rok}})) {
        const int uzytkownik = liczba(w.field(2));
        // A null shareholder becomes 0, so such rows are found under shareholder 0; the set
        // absorbs repeated assignments.
        przydzialy_[{rok, liczba(w.field(0)), liczba(w.field(1))}].insert(uzytkownik);
        uzytkownicy_[uzytkownik] = w.field(3).isNull() ? QString() : w.field(3).toString().trimmed();
    }
}

std::vector<int> TOpiekunowieRoku::Opiekunowie(int rok, int idFirmy, int idUdzialowca) const {
    const auto it = przydzialy_.find({rok, idFirmy, idUdzialowca});
    return it == przydzialy_.end() ? std::vector<int>{} : std::vector<int>(it->second.begin(), it->second.end());
}

bool TOpiekunowieRoku::Opiekuje(int uzytkownik, int rok, int idFirmy, int idUdzialowca) const {
    const auto it = przydzialy_.find({rok, idFirmy, idUdzialowca});
    return it != przydzialy_.end() && it->second.count(uzytkownik) > 0;
}

}  // namespace tavik
