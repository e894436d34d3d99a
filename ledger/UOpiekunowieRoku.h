// Who looks after which roster rows, for the board's caretaker filter, the workload and the
// calendar of one caretaker.
#pragma once

#include "platform/fb/fb.h"

#include <QString>

#include <map>
#include <set>
#include <tuple>
#include <vector>

namespace tavik {

// The caretakers of the roster rows of years: user ids per year, company and shareholder, and the
// users' names.
class TOpiekunowieRoku {
public:
    // Adds the assignments of year `rok` (read again if it was read before).
    void Wczytaj(fb::Database& glowna, int rok);
    // The caretakers of a company and shareholder in a year (every roster row of theirs), in id order.
    std::vector<int> Opiekunowie(int rok, int idFirmy, int idUdzialowca) const;
    bool Opiekuje(int uzytkownik, int rok, int idFirmy, int idUdzialowca) const;
    // Every user assigned to some row, in id order, with the host's name ("" when unknown).
    const std::map<int, QString>& Uzytkownicy() const { return uzytkownicy_; }

private:
    std::map<std::tuple<int, int, int>, std::set<int>> przydzialy_;  // (year, company, shareholder)
    std::map<int, QString> uzytkownicy_;
};

}  // namespace tavik
