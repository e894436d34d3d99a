/*
 * Converts between QString and Windows-1250, and tests or reduces text to what that code page
 * holds. Both conversions copy ASCII directly and pass other characters singly through a Konwerter
 * kept per thread, so a failure costs one character. The test and the reduction do not encode:
 * they search a table that ZCp1250 decodes once from the upper 128 bytes.
 */
#include "platform/text/Cp1250.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace tavik::tekst {

namespace {

// Owns one iconv descriptor, hence no copying: two owners would close it twice. When the
// constructor throws, the destructor does not run, so the invalid descriptor is never closed.
class Konwerter {
public:
    Konwerter(const char* do_, const char* z) : cd_(iconv_open(do_, z)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error("iconv: brak konwersji znaków Windows-1250");
    }
    ~Konwerter() { iconv_close(cd_); }
    Konwerter(const Konwerter&) = delete;
    Konwerter& operator=(const Konwerter&) = delete;

    // Converts one whole unit; false when the input has no representation.
    bool konwertuj(const char* wej, size_t dlugosc, QByteArray& wyj) {
        // Clears any state left by an earlier conversion, including a failed one.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        // One Windows-1250 byte gets 12 bytes of room and needs at most 3 in UTF-8, so the output
        // does not run out of space.
        wyj.resize(int(dlugosc * 4 + 8));
        char* in = const_cast<char*>(wej);
        size_t inLeft = dlugosc;
        char* out = wyj.data();
        size_t outLeft = size_t(wyj.size());
        const size_t r = iconv(cd_, &in, &inLeft, &out, &outLeft);
        // On failure wyj keeps its enlarged scratch size, so callers must not use its content.
        if (r == size_t(-1)) return false;
        // Cuts the buffer to what was written: for U+0105 in UTF-8, 12 bytes less 10 left gives 2.
        wyj.resize(int(size_t(wyj.size()) - outLeft));
        return true;
    }

private:
    iconv_t cd_;
};

}  // namespace

QByteArray DoCp1250(const QString& tekst) {
    // Creating the converter can throw std::runtime_error, at the first call in a thread.
    thread_local Konwerter k("WINDOWS-1250", "UTF-8");
    QByteArray wynik;
    wynik.reserve(tekst.size());
    QByteArray kawalek;
    // Character by character (by code point) so that one unmappable character costs only itself.
    for (int i = 0; i < tekst.size(); ++i) {
        const QChar c = tekst[i];
        if (c.unicode() < 0x80) {
            wynik.append(char(c.unicode()));
            continue;
        }
        int dl = 1;
        if (c.isHighSurrogate() && i + 1 < tekst.size() && tekst[i + 1].isLowSurrogate()) dl = 2;
        const QByteArray utf8 = tekst.mid(i, dl).toUtf8();
        // The loop adds one more, so a surrogate pair advances i by two in total.
        i += dl - 1;
        if (k.konwertuj(utf8.constData(), size_t(utf8.size()), kawalek))
            wynik.append(kawalek);
        else
            wynik.append('?');
    }
    return wynik;
}

QString ZCp1250(const QByteArray& bajty) {
    thread_local Konwerter k("UTF-8", "WINDOWS-1250");
    QString wynik;
    wynik.reserve(bajty.size());
    QByteArray kawalek;
    for (char b : bajty) {
        const unsigned char u = static_cast<unsigned char>(b);
        if (u < 0x80) {
            wynik.append(QChar(u));
            continue;
        }
        if (k.konwertuj(&b, 1, kawalek))
            wynik.append(QString::fromUtf8(kawalek));
        else
            wynik.append(QChar(0xFFFD));
    }
    return wynik;
}

namespace {

// The characters of the upper half of the code page, from its own table.
const QString& znakiGornejPolowy() {
    static const QString znaki = [] {
        QByteArray bajty;
        for (int b = 0x80; b <= 0xFF; ++b) bajty.append(char(b));
        return ZCp1250(bajty);
    }();
    return znaki;
}

bool maBajt(char16_t c) {
    if (c < 0x80) return true;
    // Bytes without a character leave U+FFFD in the table, so it has to be excluded before the
    // search.
    return c != 0xFFFD && znakiGornejPolowy().contains(QChar(c));
}

}  // namespace

bool MiesciSieWCp1250(const QString& tekst) {
    for (const QChar c : tekst)
        if (!maBajt(c.unicode())) return false;
    return true;
}

QString TylkoCp1250(const QString& tekst, int* zastapione) {
    int ile = 0;
    QString wynik;
    if (MiesciSieWCp1250(tekst)) {
        wynik = tekst;
    } else {
        wynik.reserve(tekst.size());
        for (int i = 0; i < tekst.size(); ++i) {
            const QChar c = tekst[i];
            if (maBajt(c.unicode())) {
                wynik.append(c);
                continue;
            }
            // Skips the second half of a pair, so a letter, an emoji and a letter become three
            // units with one replacement counted.
            if (c.isHighSurrogate() && i + 1 < tekst.size() && tekst[i + 1].isLowSurrogate()) ++i;
            wynik.append(QLatin1Char('?'));
            ++ile;
        }
    }
    if (zastapione) *zastapione = ile;
    return wynik;
}

}  // namespace tavik::tekst
