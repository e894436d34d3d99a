/*
 * Turns typed field tables into a compact little-endian byte stream and back. The writer collects
 * definitions, then records, and checks names, types and lengths as they arrive, so that
 * serialising can narrow lengths and dispatch on the value held without checking again. Fields
 * must all be added before the first record, because each record is a list indexed by field
 * position. The reader walks the same layout through a cursor whose failure is sticky, and accepts
 * a stream only if it is consumed exactly to its end.
 */
#include "hostsim/schema/DaneDeklaracji.h"

#include <QtEndian>

#include <cstring>
#include <stdexcept>

namespace dane_deklaracji {
namespace {

uint16_t rozmiarTypu(Typ typ) {
    switch (typ) {
    case Typ::Kwota: return 8;
    case Typ::Liczba: return 4;
    case Typ::Data: return 4;
    case Typ::Logiczne: return 1;
    // Text has no fixed width: each value carries its own length in the stream.
    case Typ::Tekst: return 0;
    }
    return 0;
}

// The bounds mirror the values of Typ; a new type needs this range, rozmiarTypu, zgodny and both
// directions of the stream extended.
bool znanyTyp(uint8_t kod) { return kod >= 1 && kod <= 5; }

bool zgodny(Typ typ, const Wartosc& w) {
    switch (typ) {
    case Typ::Kwota: return std::holds_alternative<fb::Decimal>(w);
    case Typ::Liczba: return std::holds_alternative<int32_t>(w);
    case Typ::Tekst: return std::holds_alternative<QString>(w);
    // An invalid QDate is refused, so an empty date has to be given as std::monostate.
    case Typ::Data: return std::holds_alternative<QDate>(w) && std::get<QDate>(w).isValid();
    case Typ::Logiczne: return std::holds_alternative<bool>(w);
    }
    return false;
}

// The width written is that of T, so callers name T explicitly; deducing it from the argument
// could change the layout.
template <typename T>
void dopisz(QByteArray& out, T v) {
    char b[sizeof(T)];
    qToLittleEndian(v, b);
    out.append(b, sizeof(T));
}

// Bounds-checked cursor over the stream. After a failed read the position stays put and later
// reads give zero or empty, so callers may do several reads and check ok() once.
class Czytnik {
public:
    explicit Czytnik(const QByteArray& d) : d_(d) {}
    bool ok() const { return ok_; }
    bool koniec() const { return pos_ == d_.size(); }
    template <typename T>
    T liczba() {
        if (!masz(sizeof(T))) return T{};
        T v = qFromLittleEndian<T>(d_.constData() + pos_);
        pos_ += sizeof(T);
        return v;
    }
    QByteArray bajty(qsizetype n) {
        if (!masz(n)) return {};
        QByteArray b = d_.mid(pos_, n);
        pos_ += n;
        return b;
    }

private:
    bool masz(qsizetype n) {
        if (!ok_ || d_.size() - pos_ < n) ok_ = false;
        return ok_;
    }
    // Held by reference: the byte array must outlive the reader.
    const QByteArray& d_;
    qsizetype pos_ = 0;
    bool ok_ = true;
};

}  // namespace

DaneDeklaracjiWriter& DaneDeklaracjiWriter::dodajPole(const QString& nazwa, Typ typ,
                                                      uint16_t dlugoscTekstu) {
    const QByteArray utf8 = nazwa.toUtf8();
    if (utf8.isEmpty() || utf8.size() > 255)
        throw std::invalid_argument("field name must have 1 to 255 bytes");
    if (!rekordy_.isEmpty()) throw std::invalid_argument("fields must precede the records");
    if (!znanyTyp(uint8_t(typ))) throw std::invalid_argument("unknown field type");
    // The lookup ignores letter case, so "Kwota" and "KWOTA" collide.
    if (indeks(nazwa) >= 0) throw std::invalid_argument("duplicate field name");
    // The field count is written as 16 bits, so 65535 fields is the limit.
    if (pola_.size() == 0xFFFF) throw std::invalid_argument("too many fields");
    pola_.append({nazwa, typ, typ == Typ::Tekst ? dlugoscTekstu : rozmiarTypu(typ)});
    return *this;
}

DaneDeklaracjiWriter& DaneDeklaracjiWriter::dodajRekord() {
    // A default-constructed Wartosc holds std::monostate, its first alternative, which makes each
    // field start as null.
    rekordy_.append(QList<Wartosc>(pola_.size()));
    return *this;
}

DaneDeklaracjiWriter& DaneDeklaracjiWriter::ustaw(const QString& pole, const Wartosc& wartosc) {
    const int i = indeks(pole);
    if (i < 0) throw std::invalid_argument("unknown field");
    if (rekordy_.isEmpty()) throw std::invalid_argument("no record to set");
    if (!std::holds_alternative<std::monostate>(wartosc) && !zgodny(pola_[i].typ, wartosc))
        throw std::invalid_argument("value does not match the field type");
    Wartosc w = wartosc;
    // The scale is not written to the stream, so each amount is brought to four decimals here:
    // 12.5 becomes 125000 units.
    if (auto* d = std::get_if<fb::Decimal>(&w)) *d = d->rescaled(kSkalaKwot);
    // The limit counts UTF-8 bytes, not characters, since the length prefix has 16 bits: 40000
    // letters of two bytes each are refused.
    if (auto* t = std::get_if<QString>(&w); t && t->toUtf8().size() > 0xFFFF)
        throw std::invalid_argument("text too long");
    rekordy_.last()[i] = w;
    return *this;
}

QByteArray DaneDeklaracjiWriter::zapisz() const {
    QByteArray out;
    out.append(kMagia, 4);
    dopisz<uint16_t>(out, kWersja);
    dopisz<uint16_t>(out, uint16_t(pola_.size()));
    for (const DefinicjaPola& p : pola_) {
        const QByteArray nazwa = p.nazwa.toUtf8();
        dopisz<uint8_t>(out, uint8_t(nazwa.size()));
        out.append(nazwa);
        dopisz<uint8_t>(out, uint8_t(p.typ));
        dopisz<uint16_t>(out, p.rozmiar);
    }
    dopisz<uint32_t>(out, uint32_t(rekordy_.size()));
    // One bit per field, rounded up to whole bytes: 10 fields take (10 + 7) / 8 = 2 bytes.
    const qsizetype bajtyMapy = (pola_.size() + 7) / 8;
    for (const QList<Wartosc>& rekord : rekordy_) {
        QByteArray mapa(bajtyMapy, '\0');
        // A set bit means null, lowest bit first: field 9 is bit 1 of byte 1.
        for (qsizetype i = 0; i < rekord.size(); ++i)
            if (std::holds_alternative<std::monostate>(rekord[i]))
                mapa[i / 8] = char(mapa[i / 8] | (1 << (i % 8)));
        out.append(mapa);
        // A null matches no branch and writes nothing; the bitmap alone records it, so the reader
        // must skip it likewise.
        for (qsizetype i = 0; i < rekord.size(); ++i) {
            const Wartosc& w = rekord[i];
            if (auto* d = std::get_if<fb::Decimal>(&w)) {
                dopisz<int64_t>(out, d->units());
            } else if (auto* n = std::get_if<int32_t>(&w)) {
                dopisz<int32_t>(out, *n);
            } else if (auto* t = std::get_if<QString>(&w)) {
                const QByteArray utf8 = t->toUtf8();
                dopisz<uint16_t>(out, uint16_t(utf8.size()));
                out.append(utf8);
            } else if (auto* dt = std::get_if<QDate>(&w)) {
                dopisz<int32_t>(out, int32_t(dt->toJulianDay()));
            } else if (auto* b = std::get_if<bool>(&w)) {
                dopisz<uint8_t>(out, *b ? 1 : 0);
            }
        }
    }
    return out;
}

QByteArray DaneDeklaracjiWriter::formularz(
    const QList<std::pair<QString, std::optional<fb::Decimal>>>& pola) {
    // Two passes over the list, because every field must be defined before the record exists. A
    // repeated name throws from dodajPole.
    DaneDeklaracjiWriter w;
    for (const auto& [nazwa, kwota] : pola) w.dodajPole(nazwa, Typ::Kwota);
    w.dodajRekord();
    for (const auto& [nazwa, kwota] : pola)
        if (kwota) w.ustaw(nazwa, *kwota);
    return w.zapisz();
}

int DaneDeklaracjiWriter::indeks(const QString& pole) const {
    for (qsizetype i = 0; i < pola_.size(); ++i)
        if (pola_[i].nazwa.compare(pole, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

int DaneDeklaracji::indeks(const QString& nazwa) const {
    for (qsizetype i = 0; i < pola.size(); ++i)
        if (pola[i].nazwa.compare(nazwa, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

Wartosc DaneDeklaracji::wartosc(int rekord, const QString& nazwa) const {
    const int i = indeks(nazwa);
    // An absent field or record looks the same as a stored null; use indeks to tell them apart.
    if (i < 0 || rekord < 0 || rekord >= rekordy.size()) return std::monostate{};
    return rekordy[rekord][i];
}

std::optional<DaneDeklaracji> czytaj(const QByteArray& strumien) {
    Czytnik c(strumien);
    const QByteArray magia = c.bajty(4);
    if (!c.ok() || std::memcmp(magia.constData(), kMagia, 4) != 0) return std::nullopt;
    if (c.liczba<uint16_t>() != kWersja || !c.ok()) return std::nullopt;
    const uint16_t liczbaPol = c.liczba<uint16_t>();
    DaneDeklaracji wynik;
    for (int i = 0; i < liczbaPol && c.ok(); ++i) {
        const uint8_t dl = c.liczba<uint8_t>();
        DefinicjaPola p;
        p.nazwa = QString::fromUtf8(c.bajty(dl));
        const uint8_t kod = c.liczba<uint8_t>();
        p.rozmiar = c.liczba<uint16_t>();
        // One check covers the four reads above. The type code is tested before the cast, so the
        // switch below meets only known types.
        if (!c.ok() || dl == 0 || !znanyTyp(kod)) return std::nullopt;
        p.typ = Typ(kod);
        wynik.pola.append(p);
    }
    const uint32_t liczbaRekordow = c.liczba<uint32_t>();
    const qsizetype bajtyMapy = (liczbaPol + 7) / 8;
    for (uint32_t r = 0; r < liczbaRekordow && c.ok(); ++r) {
        const QByteArray mapa = c.bajty(bajtyMapy);
        // A failed read returns an empty bitmap, which must not be indexed below; the final check
        // then rejects the stream.
        if (!c.ok()) break;
        QList<Wartosc> rekord(liczbaPol);
        for (int i = 0; i < liczbaPol && c.ok(); ++i) {
            if (mapa[i / 8] & (1 << (i % 8))) continue;
            switch (wynik.pola[i].typ) {
            case Typ::Kwota: rekord[i] = fb::Decimal(c.liczba<int64_t>(), kSkalaKwot); break;
            case Typ::Liczba: rekord[i] = c.liczba<int32_t>(); break;
            // The inner call reads the length first, then the outer one takes that many bytes.
            case Typ::Tekst: rekord[i] = QString::fromUtf8(c.bajty(c.liczba<uint16_t>())); break;
            case Typ::Data: rekord[i] = QDate::fromJulianDay(c.liczba<int32_t>()); break;
            case Typ::Logiczne: {
                const uint8_t b = c.liczba<uint8_t>();
                // Only 0 and 1 are accepted, the two values the writer produces.
                if (b > 1) return std::nullopt;
                rekord[i] = b == 1;
                break;
            }
            }
        }
        wynik.rekordy.append(rekord);
    }
    // Failures that merely ended the loops are turned into a refusal here, as are leftover bytes.
    if (!c.ok() || !c.koniec()) return std::nullopt;
    return wynik;
}

}  // namespace dane_deklaracji
