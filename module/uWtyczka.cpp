#include "module/uWtyczka.h"

#include "module/uInit.h"

namespace tavik {

std::atomic<int> TWtyczka::zywe_{0};

TWtyczka::~TWtyczka() {
    if (api_) api_->Release();
    --zywe_;
}

int32_t TWtyczka::QueryInterface(const q7::TGUID& iid, void** out) {
    if (!out) return q7::E_NOINTERFACE;
    if (iid == q7::IID_IQ7Wtyczka || iid == q7::IID_IQ7Unknown) {
        *out = static_cast<q7::IQ7Wtyczka*>(this);
        AddRef();
        return q7::S_OK;
    }
    *out = nullptr;
    return q7::E_NOINTERFACE;
}

int32_t TWtyczka::Release() {
    const int32_t pozostalo = --licznik_;
    if (pozostalo == 0) delete this;
    return pozostalo;
}

void TWtyczka::Uruchom(q7::IQ7PubliczneApi* api) {
    if (api != api_) {
        if (api) api->AddRef();
        if (api_) api_->Release();
        api_ = api;
    }
    UruchomModul(api_);
}

}  // namespace tavik

void Run(q7::IQ7Wtyczka** slot) {
    if (!slot) return;
    auto* wtyczka = new tavik::TWtyczka;
    wtyczka->AddRef();  // the host's reference
    *slot = wtyczka;
}
