// The interfaces the host hands a module: its public API and, on request, the configuration,
// the session and the module icon. Every request gets a new object with one reference for the
// caller, so nothing the module reads is cached on the host's side either.
#pragma once

#include "hostsim/program/TUstawieniaHosta.h"

#include "hostapi/Q7Interfejsy.h"

#include <QByteArray>

#include <atomic>
#include <memory>
#include <optional>

namespace q7host {

// Everything the interfaces report, fixed when the host starts.
struct DaneHosta {
    std::optional<WpisSerwera> serwer;  // none: configuration and session are refused
    Sesja sesja;
    QByteArray ikona;                   // PNG
};

// Reference counting and QueryInterface for one host interface `I`.
template <class I>
class TObiektHosta : public I {
public:
    explicit TObiektHosta(const q7::TGUID& iid) : iid_(iid) {}
    virtual ~TObiektHosta() = default;

    int32_t QueryInterface(const q7::TGUID& iid, void** out) override {
        if (!out) return q7::E_NOINTERFACE;
        if (iid == iid_ || iid == q7::IID_IQ7Unknown) {
            *out = static_cast<I*>(this);
            this->AddRef();
            return q7::S_OK;
        }
        *out = nullptr;
        return q7::E_NOINTERFACE;
    }
    int32_t AddRef() override { return ++licznik_; }
    int32_t Release() override {
        const int32_t pozostalo = --licznik_;
        if (pozostalo == 0) delete this;
        return pozostalo;
    }

private:
    const q7::TGUID iid_;
    std::atomic<int32_t> licznik_{1};
};

class TKonfiguracjaHosta final : public TObiektHosta<q7::IQ7Konfiguracja> {
public:
    explicit TKonfiguracjaHosta(WpisSerwera wpis);
    QString Nazwa() override { return wpis_.nazwa; }
    QString Serwer() override { return wpis_.serwer; }
    QString IP() override { return wpis_.ip; }
    QString Port() override { return wpis_.port; }
    int32_t Protokol() override { return wpis_.protokol; }
    QString Sciezka() override { return wpis_.sciezka; }
    QString Opis() override;
    QString Rola() override { return QString(); }
    QString Kodowanie() override { return QStringLiteral("WIN1250"); }
    int32_t Dialekt() override { return 3; }
    int32_t RozmiarStrony() override { return 8192; }
    bool Domyslna() override { return true; }
    QString Wersja() override { return QStringLiteral("3.0"); }

private:
    WpisSerwera wpis_;
};

class TSesjaHosta final : public TObiektHosta<q7::IQ7Sesja> {
public:
    TSesjaHosta(QString stringPolaczenia, Sesja sesja);
    QString StringPolaczenia() override { return stringPolaczenia_; }
    QString SciezkaBazyFirmy() override { return sesja_.bazaFirmy; }
    int32_t IdUzytkownika() override { return sesja_.uzytkownik; }

private:
    QString stringPolaczenia_;
    Sesja sesja_;
};

class TIkonaHosta final : public TObiektHosta<q7::IQ7Ikona> {
public:
    explicit TIkonaHosta(QByteArray dane);
    int64_t Rozmiar() override { return dane_.size(); }
    int64_t Czytaj(int64_t pozycja, void* bufor, int64_t ile) override;

private:
    QByteArray dane_;
};

class TPubliczneApiHosta final : public TObiektHosta<q7::IQ7PubliczneApi> {
public:
    explicit TPubliczneApiHosta(std::shared_ptr<const DaneHosta> dane);
    bool PobierzInterfejs(const q7::TGUID& iid, q7::IQ7Unknown** out) override;

private:
    std::shared_ptr<const DaneHosta> dane_;
};

// The module icon: a green rounded square with a white "T", as PNG. Needs a QGuiApplication.
QByteArray NamalujIkone(int rozmiar = 64);

}  // namespace q7host
