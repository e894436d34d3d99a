#include "platform/text/TekstXml.h"

#include "platform/text/Cp1250.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <iconv.h>

#include <algorithm>
#include <cerrno>

namespace tavik::tekst {

namespace {

bool zaczynaSie(const QByteArray& b, const char* wzor, qsizetype dlugosc) {
    return b.size() >= dlugosc && std::equal(wzor, wzor + dlugosc, b.constData());
}

// The name in encoding="..." of the declaration at the start of an ASCII-compatible document;
// empty when there is no declaration or it names no encoding.
QString deklarowaneKodowanie(const QByteArray& b) {
    qsizetype i = 0;
    while (i < b.size() && (b[i] == ' ' || b[i] == '\t' || b[i] == '\r' || b[i] == '\n')) ++i;
    if (!QByteArrayView(b).sliced(i).startsWith("<?xml")) return {};
    const qsizetype koniec = b.indexOf("?>", i);
    if (koniec < 0) return {};
    static const QRegularExpression kodowanie(
        QStringLiteral("\\sencoding\\s*=\\s*([\"'])([A-Za-z][A-Za-z0-9._:-]*)\\1"));
    const QRegularExpressionMatch m =
        kodowanie.match(QString::fromLatin1(b.constData() + i, koniec - i));
    return m.hasMatch() ? m.captured(2) : QString();
}

// Encoding names compare without letter case, dashes and underscores ("Windows-1250",
// "WINDOWS_1250", "windows1250").
QString uproszczona(const QString& nazwa) {
    QString w = nazwa.toLower();
    w.remove(QLatin1Char('-'));
    w.remove(QLatin1Char('_'));
    return w;
}

// Any other encoding, through iconv; a byte it cannot convert becomes U+FFFD.
std::optional<QString> przezIconv(const QByteArray& bajty, const QString& nazwa) {
    const iconv_t cd = iconv_open("UTF-8", nazwa.toLatin1().constData());
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    QByteArray utf8;
    char* in = const_cast<char*>(bajty.constData());
    size_t inLeft = size_t(bajty.size());
    char bufor[4096];
    while (inLeft > 0) {
        char* out = bufor;
        size_t outLeft = sizeof bufor;
        const size_t r = iconv(cd, &in, &inLeft, &out, &outLeft);
        utf8.append(bufor, qsizetype(sizeof bufor - outLeft));
        if (r != size_t(-1) || errno == E2BIG) continue;
        // EILSEQ or EINVAL (a sequence cut off at the end): one byte is replaced, then on.
        utf8.append("\xEF\xBF\xBD");
        ++in;
        --inLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    char* out = bufor;
    size_t outLeft = sizeof bufor;
    iconv(cd, nullptr, nullptr, &out, &outLeft);
    utf8.append(bufor, qsizetype(sizeof bufor - outLeft));
    iconv_close(cd);
    return QString::fromUtf8(utf8);
}

QString dekoduj(QStringConverter::Encoding kodowanie, QByteArrayView bajty) {
    QStringDecoder dekoder(kodowanie);
    return dekoder.decode(bajty);
}

}  // namespace

std::optional<QString> TekstXml(const QByteArray& bajty, QString* blad) {
    using E = QStringConverter::Encoding;
    const QByteArrayView b(bajty);
    // Byte-order marks; UTF-32 LE before UTF-16 LE, whose mark begins it.
    if (zaczynaSie(bajty, "\xEF\xBB\xBF", 3)) return QString::fromUtf8(b.sliced(3));
    if (zaczynaSie(bajty, "\xFF\xFE\x00\x00", 4)) return dekoduj(E::Utf32LE, b.sliced(4));
    if (zaczynaSie(bajty, "\x00\x00\xFE\xFF", 4)) return dekoduj(E::Utf32BE, b.sliced(4));
    if (zaczynaSie(bajty, "\xFF\xFE", 2)) return dekoduj(E::Utf16LE, b.sliced(2));
    if (zaczynaSie(bajty, "\xFE\xFF", 2)) return dekoduj(E::Utf16BE, b.sliced(2));
    // No mark: the first characters ("<?xml" or "<" of the root) in wide units.
    if (zaczynaSie(bajty, "<\x00\x00\x00", 4)) return dekoduj(E::Utf32LE, b);
    if (zaczynaSie(bajty, "\x00\x00\x00<", 4)) return dekoduj(E::Utf32BE, b);
    if (zaczynaSie(bajty, "<\x00", 2)) return dekoduj(E::Utf16LE, b);
    if (zaczynaSie(bajty, "\x00<", 2)) return dekoduj(E::Utf16BE, b);

    const QString nazwa = deklarowaneKodowanie(bajty);
    const QString n = uproszczona(nazwa);
    // A 16- or 32-bit name over 8-bit bytes: the bytes are what they are.
    if (n.isEmpty() || n == QLatin1String("utf8") || n.startsWith(QLatin1String("utf16")) ||
        n.startsWith(QLatin1String("utf32")) || n.startsWith(QLatin1String("ucs")))
        return QString::fromUtf8(bajty);
    if (n == QLatin1String("windows1250") || n == QLatin1String("cp1250") ||
        n == QLatin1String("xcp1250") || n == QLatin1String("win1250"))
        return ZCp1250(bajty);
    if (n == QLatin1String("iso88591") || n == QLatin1String("latin1") ||
        n == QLatin1String("usascii") || n == QLatin1String("ascii"))
        return QString::fromLatin1(bajty);
    if (auto tekst = przezIconv(bajty, nazwa)) return tekst;
    if (blad) *blad = QStringLiteral("nieznane kodowanie znaków „%1”").arg(nazwa);
    return std::nullopt;
}

std::optional<QByteArray> TekstXmlUtf8(const QByteArray& bajty, QString* blad) {
    const std::optional<QString> tekst = TekstXml(bajty, blad);
    if (!tekst) return std::nullopt;
    return tekst->toUtf8();
}

}  // namespace tavik::tekst
