// Registration library of the test plug-in. Writes flag 25, the name "Testowy" and the path of
// its main library; TESTOWY_WARIANT picks another record for the host's error paths.
#include "hostapi/Q7Interfejsy.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void zapiszTekst(unsigned char* rekord, int offset, const std::string& bajty) {
    rekord[offset] = static_cast<unsigned char>(bajty.size());
    std::memcpy(rekord + offset + 1, bajty.data(), bajty.size());
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void Registrate(unsigned char* rekord) {
    namespace r = q7::rejestracja;
    const char* w = std::getenv("TESTOWY_WARIANT");
    const std::string wariant = w ? w : "";
    std::string nazwa = "Testowy";
    std::string sciezka = "testowy/libtestowy_main.so";
    if (wariant == "polski") {
        // "Księgowość" in Windows-1250, and a path with Windows separators.
        nazwa = "Ksi\xea" "gowo\x9c\xe6";
        sciezka = "testowy\\libtestowy_main.so";
    } else if (wariant == "bez_run") {
        sciezka = "libtestowy_rej.so";  // this library: it has no Run
    } else if (wariant == "brak_pliku") {
        sciezka = "testowy/nie_ma.so";
    }
    rekord[r::OffsetFlagi] = 25;
    zapiszTekst(rekord, r::OffsetNazwy, nazwa);
    zapiszTekst(rekord, r::OffsetSciezki, sciezka);
}
