// The host's plug-in interfaces as the module sees them: a COM-style base with query, add
// reference and release, the public API the host hands the module, the three interfaces the
// module asks it for, the module object's interface and the two library entry points.
#pragma once

#include <QString>

#include <cstdint>
#include <cstring>

namespace q7 {

struct TGUID {
    uint32_t D1 = 0;
    uint16_t D2 = 0, D3 = 0;
    uint8_t D4[8] = {};

    // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"; anything else gives the zero GUID.
    static constexpr TGUID parse(const char* s);
    constexpr bool operator==(const TGUID& o) const {
        if (D1 != o.D1 || D2 != o.D2 || D3 != o.D3) return false;
        for (int i = 0; i < 8; ++i)
            if (D4[i] != o.D4[i]) return false;
        return true;
    }
    QString toString() const;
};

namespace detail {
constexpr int hexValue(char c) {
    return c >= '0' && c <= '9' ? c - '0'
         : c >= 'a' && c <= 'f' ? c - 'a' + 10
         : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                : -1;
}
constexpr bool readHex(const char* s, int from, int count, uint64_t& out) {
    out = 0;
    for (int i = 0; i < count; ++i) {
        int v = hexValue(s[from + i]);
        if (v < 0) return false;
        out = out * 16 + uint64_t(v);
    }
    return true;
}
}  // namespace detail

constexpr TGUID TGUID::parse(const char* s) {
    TGUID g;
    int len = 0;
    while (s[len]) ++len;
    if (len != 38 || s[0] != '{' || s[37] != '}' || s[9] != '-' || s[14] != '-' || s[19] != '-' ||
        s[24] != '-')
        return TGUID{};
    uint64_t v = 0;
    if (!detail::readHex(s, 1, 8, v)) return TGUID{};
    g.D1 = uint32_t(v);
    if (!detail::readHex(s, 10, 4, v)) return TGUID{};
    g.D2 = uint16_t(v);
    if (!detail::readHex(s, 15, 4, v)) return TGUID{};
    g.D3 = uint16_t(v);
    const int pos[8] = {20, 22, 25, 27, 29, 31, 33, 35};
    for (int i = 0; i < 8; ++i) {
        if (!detail::readHex(s, pos[i], 2, v)) return TGUID{};
        g.D4[i] = uint8_t(v);
    }
    return g;
}

inline QString TGUID::toString() const {
    char buf[40];
    std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", D1, D2, D3,
                  D4[0], D4[1], D4[2], D4[3], D4[4], D4[5], D4[6], D4[7]);
    return QString::fromLatin1(buf);
}

// Result codes of QueryInterface.
constexpr int32_t S_OK = 0;
constexpr int32_t E_NOINTERFACE = int32_t(0x80004002u);

constexpr TGUID IID_IQ7Unknown = TGUID::parse("{00000000-0000-0000-C000-000000000046}");

class IQ7Unknown {
public:
    virtual int32_t QueryInterface(const TGUID& iid, void** out) = 0;
    virtual int32_t AddRef() = 0;
    virtual int32_t Release() = 0;

protected:
    ~IQ7Unknown() = default;
};

constexpr TGUID IID_IQ7Konfiguracja = TGUID::parse("{BFF7CAB4-4ECA-44B4-A8EA-A550C9F888BB}");
constexpr TGUID IID_IQ7Sesja = TGUID::parse("{A4984B71-6F80-4487-9CAB-3C401E841EC8}");
constexpr TGUID IID_IQ7Ikona = TGUID::parse("{E97F591F-DC0B-4EB7-83AF-65C439A3AAA5}");
constexpr TGUID IID_IQ7PubliczneApi = TGUID::parse("{6A3B1C52-2F0E-4C1D-9E4B-7D15A0C2B9E1}");
constexpr TGUID IID_IQ7Wtyczka = TGUID::parse("{2CB5BCDD-C649-4522-BA36-9ACD59EDD711}");

// The database configuration the host runs on.
class IQ7Konfiguracja : public IQ7Unknown {
public:
    virtual QString Nazwa() = 0;     // configuration name
    virtual QString Serwer() = 0;
    virtual QString IP() = 0;
    virtual QString Port() = 0;
    virtual int32_t Protokol() = 0;  // 0 none, 1 TCP, 2 NetBUI, 3 local, 4 remote
    virtual QString Sciezka() = 0;   // database path
    // Members the module does not use.
    virtual QString Opis() = 0;
    virtual QString Rola() = 0;
    virtual QString Kodowanie() = 0;
    virtual int32_t Dialekt() = 0;
    virtual int32_t RozmiarStrony() = 0;
    virtual bool Domyslna() = 0;
    virtual QString Wersja() = 0;

protected:
    ~IQ7Konfiguracja() = default;
};

// The logged-in session.
class IQ7Sesja : public IQ7Unknown {
public:
    virtual QString StringPolaczenia() = 0;   // connection string of the main database
    virtual QString SciezkaBazyFirmy() = 0;   // database file of the active company
    virtual int32_t IdUzytkownika() = 0;

protected:
    ~IQ7Sesja() = default;
};

// The module icon, a stream read from position 0.
class IQ7Ikona : public IQ7Unknown {
public:
    virtual int64_t Rozmiar() = 0;
    // Copies up to `ile` bytes from `pozycja` into `bufor`; returns the count copied.
    virtual int64_t Czytaj(int64_t pozycja, void* bufor, int64_t ile) = 0;

protected:
    ~IQ7Ikona() = default;
};

// What the host hands the module.
class IQ7PubliczneApi : public IQ7Unknown {
public:
    // True and an interface (with a reference the caller releases) when the host offers it.
    virtual bool PobierzInterfejs(const TGUID& iid, IQ7Unknown** out) = 0;

protected:
    ~IQ7PubliczneApi() = default;
};

// The module object.
class IQ7Wtyczka : public IQ7Unknown {
public:
    virtual void Uruchom(IQ7PubliczneApi* api) = 0;

protected:
    ~IQ7Wtyczka() = default;
};

// Registration record: flag byte, display name and main-library path as length-prefixed
// single-byte (Windows-1250) texts. The host's record is larger; the rest is the host's.
namespace rejestracja {
constexpr int OffsetFlagi = 0;
constexpr int OffsetNazwy = 1;
constexpr int RozmiarNazwy = 256;
constexpr int OffsetSciezki = OffsetNazwy + RozmiarNazwy;  // 257
constexpr int RozmiarSciezki = 256;
constexpr int MinimalnyRozmiar = OffsetSciezki + RozmiarSciezki;
}  // namespace rejestracja

// Entry points, looked up by name with dlsym.
using RegistrateFn = void (*)(unsigned char* rekord);
using RunFn = void (*)(IQ7Wtyczka** slot);
constexpr const char* RegistrateSymbol = "Registrate";
constexpr const char* RunSymbol = "Run";

}  // namespace q7
