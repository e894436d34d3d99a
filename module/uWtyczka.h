// The module object the host receives from Run.
#pragma once

#include "hostapi/Q7Interfejsy.h"

#include <atomic>

namespace tavik {

class TWtyczka final : public q7::IQ7Wtyczka {
public:
    TWtyczka() { ++zywe_; }
    int32_t QueryInterface(const q7::TGUID& iid, void** out) override;
    int32_t AddRef() override { return ++licznik_; }
    int32_t Release() override;
    void Uruchom(q7::IQ7PubliczneApi* api) override;

    // Module objects alive in this process (tests).
    static int Zywe() { return zywe_; }

private:
    ~TWtyczka();
    std::atomic<int32_t> licznik_{0};
    q7::IQ7PubliczneApi* api_ = nullptr;  // held from Uruchom until the host releases us
    static std::atomic<int> zywe_;
};

}  // namespace tavik

extern "C" __attribute__((visibility("default"))) void Run(q7::IQ7Wtyczka** slot);
