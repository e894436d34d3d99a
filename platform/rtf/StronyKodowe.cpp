/*
 * Decodes bytes of a given code page into QString text and looks up the Windows-1250 byte of a
 * character. DekodujDo appends pure ASCII runs directly; other bytes go through an iconv
 * descriptor from Otworz, which keeps one per code page in otwarte_ until the Dekoder is
 * destroyed. Descriptors carry conversion state, so each use begins with a reset, and one Dekoder
 * must not serve two threads at once.
 */
#include "platform/rtf/StronyKodowe.h"

#include "platform/text/Cp1250.h"

#include <QHash>

#include <iconv.h>

#include <array>
#include <cerrno>

namespace tavik::rtf::detail {

int StronaKodowaZestawu(int zestaw) {
    switch (zestaw) {
    case 0: return 1252;     // ANSI
    case 2: return 1252;     // symbol fonts: their bytes are glyph numbers; Latin-1 is the closest reading
    case 77: return 10000;   // Mac Roman
    case 128: return 932;    // Shift JIS
    case 129: return 949;    // Hangul
    case 130: return 1361;   // Johab
    case 134: return 936;    // GB2312
    case 136: return 950;    // Big5
    case 161: return 1253;   // Greek
    case 162: return 1254;   // Turkish
    case 163: return 1258;   // Vietnamese
    case 177: return 1255;   // Hebrew
    case 178: return 1256;   // Arabic
    case 186: return 1257;   // Baltic
    case 204: return 1251;   // Cyrillic
    case 222: return 874;    // Thai
    case 238: return 1250;   // Central European
    case 254: return 437;    // PC 437
    case 255: return 850;    // OEM
    default: return -1;      // 1 (default) and anything unknown
    }
}

namespace {

QByteArray NazwaIconv(int strona) {
    switch (strona) {
    case 10000: return "MACINTOSH";
    case 1361: return "JOHAB";
    case 65001: return "UTF-8";
    default: return "CP" + QByteArray::number(strona);
    }
}

const iconv_t BRAK = reinterpret_cast<iconv_t>(-1);

}  // namespace

Dekoder::~Dekoder() {
    // A failed open is stored in the map as BRAK, which iconv_close must not receive.
    for (auto& [strona, cd] : otwarte_)
        if (static_cast<iconv_t>(cd) != BRAK) iconv_close(static_cast<iconv_t>(cd));
}

void* Dekoder::Otworz(int strona) {
    auto it = otwarte_.find(strona);
    if (it != otwarte_.end()) return it->second;
    iconv_t cd = BRAK;
    // The range test keeps values such as the -1 of StronaKodowaZestawu from becoming a name like
    // CP-1.
    if (strona > 0 && strona < 100000) cd = iconv_open("UTF-8", NazwaIconv(strona).constData());
    otwarte_.emplace(strona, cd);
    if (cd == BRAK && strona != 1252) return Otworz(1252);
    return cd;
}

void Dekoder::DekodujDo(QString& cel, QByteArrayView bajty, int strona) {
    bool ascii = true;
    for (char b : bajty)
        if (static_cast<unsigned char>(b) >= 0x80) { ascii = false; break; }
    if (ascii) {
        cel.append(QLatin1String(bajty.data(), bajty.size()));
        return;
    }

    iconv_t cd = static_cast<iconv_t>(Otworz(strona));
    if (cd == BRAK) {
        cel.append(QLatin1String(bajty.data(), bajty.size()));
        return;
    }
    iconv(cd, nullptr, nullptr, nullptr, nullptr);

    std::array<char, 4096> bufor;
    char* wej = const_cast<char*>(bajty.data());
    size_t zostalo = size_t(bajty.size());
    while (zostalo > 0) {
        char* wyj = bufor.data();
        size_t miejsce = bufor.size();
        const size_t r = iconv(cd, &wej, &zostalo, &wyj, &miejsce);
        // Output is taken before the result is checked, so characters converted ahead of a bad
        // byte keep their place before its U+FFFD.
        cel.append(QString::fromUtf8(bufor.data(), qsizetype(bufor.size() - miejsce)));
        if (r != size_t(-1)) continue;
        // The buffer was full; iconv has already moved wej and zostalo past what it converted, so
        // the next round continues from there.
        if (errno == E2BIG) continue;
        // A byte without a character (or a lead byte cut off at the end): mark it and go on.
        cel.append(QChar(0xFFFD));
        // iconv leaves wej at the offending byte, so without this step the loop would never end.
        ++wej;
        --zostalo;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
}

// The table is built on first use by decoding 0x80 to 0xFF one byte at a time: 0xB9 decodes to
// U+0105, so U+0105 gives 0xB9. Half of a surrogate pair gives -1.
int BajtCp1250(char16_t znak) {
    if (znak < 0x80) return znak;
    static const QHash<char16_t, int> tabela = [] {
        QHash<char16_t, int> t;
        for (int b = 0x80; b <= 0xFF; ++b) {
            const QString z = tekst::ZCp1250(QByteArray(1, char(b)));
            if (z.size() == 1 && z[0] != QChar(0xFFFD)) t.insert(z[0].unicode(), b);
        }
        return t;
    }();
    return tabela.value(znak, -1);
}

}  // namespace tavik::rtf::detail
