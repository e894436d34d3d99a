#include "ledger/UDaneDeklaracji.h"

#include "platform/text/Liczebniki.h"

#include <QtEndian>

#include <cstring>

namespace tavik {

namespace {

constexpr char Magia[4] = {'T', 'V', 'D', 'D'};
constexpr uint16_t Wersja = 1;
constexpr double JednostkiKwoty = 10000.0;
// The shortest field definition: a one-byte name with its length, the type and the size.
constexpr qsizetype MinimalnaDefinicjaPola = 5;

// Reads the stream front to back; every read checks that the bytes are there. The place a
// short read names is source text, UTF-8 like every literal here.
class Czytnik {
public:
    explicit Czytnik(const QByteArray& dane) : dane_(dane) {}

    template <typename T>
    T liczba(const char* co) {
        wymagaj(sizeof(T), co);
        const T v = qFromLittleEndian<T>(dane_.constData() + pozycja_);
        pozycja_ += qsizetype(sizeof(T));
        return v;
    }

    QString tekst(qsizetype dlugosc, const char* co) {
        wymagaj(size_t(dlugosc), co);
        const QString t = QString::fromUtf8(dane_.constData() + pozycja_, dlugosc);
        pozycja_ += dlugosc;
        return t;
    }

    const char* bajty(qsizetype ile, const char* co) {
        wymagaj(size_t(ile), co);
        const char* p = dane_.constData() + pozycja_;
        pozycja_ += ile;
        return p;
    }

    bool koniec() const { return pozycja_ == dane_.size(); }
    qsizetype zostalo() const { return dane_.size() - pozycja_; }

private:
    void wymagaj(size_t ile, const char* co) const {
        if (size_t(dane_.size() - pozycja_) < ile)
            throw TBladDanychDeklaracji(
                QStringLiteral("Dane deklaracji są niekompletne (%1, bajt %2 z %3).")
                    .arg(QString::fromUtf8(co))
                    .arg(pozycja_)
                    .arg(dane_.size())
                    .toStdString());
    }

    const QByteArray& dane_;
    qsizetype pozycja_ = 0;
};

[[noreturn]] void blad(const QString& tekst) { throw TBladDanychDeklaracji(tekst.toStdString()); }

}  // namespace

TDaneFormularza TDaneFormularza::Wczytaj(const QByteArray& strumien) {
    Czytnik c(strumien);
    if (std::memcmp(c.bajty(4, "nagłówek"), Magia, 4) != 0)
        blad(QStringLiteral("Dane deklaracji mają nieznany format."));
    const uint16_t wersja = c.liczba<uint16_t>("wersja");
    if (wersja != Wersja)
        blad(QStringLiteral("Dane deklaracji mają nieobsługiwaną wersję formatu: %1.").arg(wersja));

    // Every count the stream announces is held against the bytes it has left before anything
    // is sized by it: the stream comes from the database and may be anything.
    TDaneFormularza f;
    const uint16_t liczbaPol = c.liczba<uint16_t>("liczba pól");
    if (qsizetype(liczbaPol) * MinimalnaDefinicjaPola > c.zostalo())
        blad(QStringLiteral("Dane deklaracji są niekompletne (zapowiedziano %1).").arg(PoLiczbie(liczbaPol, formy::Pole)));
    f.pola_.reserve(liczbaPol);
    for (int i = 0; i < liczbaPol; ++i) {
        Pole p;
        const uint8_t dlugosc = c.liczba<uint8_t>("nazwa pola");
        if (dlugosc == 0) blad(QStringLiteral("Dane deklaracji: pole %1 nie ma nazwy.").arg(i + 1));
        p.nazwa = c.tekst(dlugosc, "nazwa pola");
        const uint8_t typ = c.liczba<uint8_t>("typ pola");
        if (typ < uint8_t(Typ::Kwota) || typ > uint8_t(Typ::Logiczne))
            blad(QStringLiteral("Dane deklaracji: pole %1 ma nieznany typ %2.").arg(p.nazwa).arg(typ));
        p.typ = Typ(typ);
        c.liczba<uint16_t>("rozmiar pola");  // informative only
        f.pola_.append(p);
    }

    const uint32_t liczbaRekordow = c.liczba<uint32_t>("liczba rekordów");
    // A record of no fields takes no bytes, so no stream can vouch for such records; a form
    // always has boxes, and records without any are a broken stream.
    if (liczbaPol == 0 && liczbaRekordow > 0)
        blad(QStringLiteral("Dane deklaracji: zapowiedziano %1 bez żadnego pola.").arg(PoLiczbie(liczbaRekordow, formy::Rekord)));
    // Every other record takes at least its null map.
    const qsizetype bajtyMapy = (liczbaPol + 7) / 8;
    if (bajtyMapy > 0 && liczbaRekordow > uint64_t(c.zostalo() / bajtyMapy))
        blad(QStringLiteral("Dane deklaracji są niekompletne (zapowiedziano %1).").arg(PoLiczbie(liczbaRekordow, formy::Rekord)));
    // Only the first record is read by name; the others are checked through and not kept, so
    // what the loader holds stays proportional to the definitions, not to the record count.
    for (uint32_t r = 0; r < liczbaRekordow; ++r) {
        const char* mapa = c.bajty(bajtyMapy, "mapa pustych pól");
        QList<Wartosc> rekord;
        if (r == 0) rekord.resize(liczbaPol);
        for (int i = 0; i < liczbaPol; ++i) {
            if ((uint8_t(mapa[i / 8]) >> (i % 8)) & 1u) continue;
            Wartosc w;
            w.pusta = false;
            switch (f.pola_[i].typ) {
            case Typ::Kwota: w.liczba = c.liczba<int64_t>("kwota"); break;
            case Typ::Liczba: w.liczba = c.liczba<int32_t>("liczba"); break;
            case Typ::Data: w.liczba = c.liczba<int32_t>("data"); break;
            case Typ::Logiczne: {
                const uint8_t b = c.liczba<uint8_t>("wartość logiczna");
                if (b > 1) blad(QStringLiteral("Dane deklaracji: pole %1 ma błędną wartość logiczną.").arg(f.pola_[i].nazwa));
                w.liczba = b;
                break;
            }
            case Typ::Tekst: {
                const uint16_t n = c.liczba<uint16_t>("długość tekstu");
                if (r == 0)
                    w.tekst = c.tekst(n, "tekst");
                else
                    c.bajty(n, "tekst");
                break;
            }
            }
            if (r == 0) rekord[i] = std::move(w);
        }
        if (r == 0) f.pierwszy_ = std::move(rekord);
    }
    f.liczbaRekordow_ = liczbaRekordow;
    if (!c.koniec())
        blad(QStringLiteral("Dane deklaracji: nadmiarowe dane po ostatnim rekordzie (%1).").arg(PoLiczbie(c.zostalo(), formy::Bajt)));
    return f;
}

int TDaneFormularza::IndeksPola(const QString& nazwa) const {
    for (int i = 0; i < pola_.size(); ++i)
        if (pola_[i].nazwa.compare(nazwa, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

double TDaneFormularza::Kwota(const QString& pole) const {
    const int i = IndeksPola(pole);
    if (i < 0 || liczbaRekordow_ == 0) return 0;
    const Wartosc& w = pierwszy_[i];
    if (w.pusta) return 0;
    switch (pola_[i].typ) {
    case Typ::Kwota: return double(w.liczba) / JednostkiKwoty;
    case Typ::Liczba: return double(w.liczba);
    case Typ::Tekst: {
        QString t = w.tekst.trimmed();
        t.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double v = t.toDouble(&ok);
        return ok ? v : 0;
    }
    case Typ::Data:
    case Typ::Logiczne: return 0;
    }
    return 0;
}

}  // namespace tavik
