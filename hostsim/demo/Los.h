// Deterministic pseudo-random numbers for the demo data (splitmix64). The same key gives the
// same sequence on every machine and with every standard library, so a demo installation's
// names and amounts only depend on the key (company number, year, month ...).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <iterator>

namespace demo {

class Los {
public:
    explicit Los(uint64_t ziarno) : stan_(ziarno) {}
    // A generator for a composite key: Los::dla({kRodzaj, numerFirmy, rok, miesiac}).
    static Los dla(std::initializer_list<uint64_t> klucz) {
        uint64_t z = 0x7341'0000'0000'7341ull;
        for (uint64_t k : klucz) {
            Los l(z ^ (k + 0x9E37'79B9'7F4A'7C15ull));
            z = l.nastepna();
        }
        return Los(z);
    }

    uint64_t nastepna() {
        uint64_t z = (stan_ += 0x9E37'79B9'7F4A'7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58'476D'1CE4'E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D0'49BB'1331'11EBull;
        return z ^ (z >> 31);
    }
    // A whole number from `od` to `doWl`, both included.
    int64_t zakres(int64_t od, int64_t doWl) {
        if (doWl <= od) return od;
        return od + int64_t(nastepna() % uint64_t(doWl - od + 1));
    }
    double ulamek() { return double(nastepna() >> 11) / double(1ull << 53); }
    bool szansa(double p) { return ulamek() < p; }
    template <typename Kontener>
    const auto& wybierz(const Kontener& k) {
        auto it = std::begin(k);
        std::advance(it, zakres(0, int64_t(std::size(k)) - 1));
        return *it;
    }

private:
    uint64_t stan_;
};

}  // namespace demo
