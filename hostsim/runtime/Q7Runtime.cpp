// The runtime's global objects: the API object that hands out services, and the process-wide
// format settings shared by the host and every module loaded into it.
#include "hostapi/Q7Runtime.h"

#include "hostsim/runtime/TUslugaBlokad.h"

namespace q7 {

namespace {

class TQ7ApiHosta final : public TQ7Api {
public:
    IQ7Unknown* PobierzSerwis(int32_t identyfikator) override {
        switch (identyfikator) {
        case INT_LOCK:
            return static_cast<IQ7Blokada*>(new TUslugaBlokad);
        default:
            return nullptr;
        }
    }
};

}  // namespace

TQ7Api* Q7API() {
    static TQ7ApiHosta api;
    return &api;
}

FormatySystemowe& Formaty() {
    static FormatySystemowe formaty;
    return formaty;
}

}  // namespace q7
