// The registration library: tells the host under which name the module is listed and where its
// main library lies, relative to the host's module folder. It links against nothing of the
// module, so the host can list add-ons without loading them.
#include <cstring>

namespace {

// Length-prefixed single-byte text (first byte = length, at most 255 characters).
void zapiszTekst(unsigned char* miejsce, const char* tekst) {
    size_t dlugosc = std::strlen(tekst);
    if (dlugosc > 255) dlugosc = 255;
    miejsce[0] = static_cast<unsigned char>(dlugosc);
    std::memcpy(miejsce + 1, tekst, dlugosc);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void Registrate(unsigned char* rekord) {
    if (!rekord) return;
    rekord[0] = 25;
    zapiszTekst(rekord + 1, "Tavik");
    zapiszTekst(rekord + 257, "P7341/libP7341.so");
}
