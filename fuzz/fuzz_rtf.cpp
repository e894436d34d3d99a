// Fuzz target of the RTF reader. Beyond "no crash, no hang, no undefined behaviour" it checks
// what must hold for any input the reader accepts:
// - the writer gives back exactly the document that was read;
// - the HTML page of the document is Windows-1250 text (every other character a reference).
#include "platform/text/Cp1250.h"
#include "platform/rtf/RtfCzytnik.h"
#include "platform/rtf/RtfPisarz.h"
#include "mail/uRichEditToHtml.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray dane(reinterpret_cast<const char*>(data), qsizetype(size));
    tavik::rtf::Dokument dokument;
    try {
        dokument = tavik::rtf::CzytajRtf(dane);
    } catch (const tavik::rtf::BladRtf&) {
        return 0;
    }

    const QByteArray zapisany = tavik::rtf::ZapiszRtf(dokument);
    if (!(tavik::rtf::CzytajRtf(zapisany) == dokument)) {
        std::fprintf(stderr, "written document reads back different:\n%s\n", zapisany.constData());
        std::abort();
    }

    QStringList linie;
    tavik::TRichEditToHtml().ConvertToHtml(dokument, linie);
    const QString html = linie.join(QStringLiteral("\r\n"));
    if (!tavik::tekst::MiesciSieWCp1250(html)) {
        std::fprintf(stderr, "page is not Windows-1250 text:\n%s\n", html.toUtf8().constData());
        std::abort();
    }
    return 0;
}
