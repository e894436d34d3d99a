// Fuzz target of the RTF reader. Beyond "no crash, no hang, no undefined behaviour" it checks
// what must hold for any input the reader accepts:
// - the writer gives back exactly the document that was read;
// - the HTML page of the document is Windows-1250 text (every other character a reference);
// - the page that the mail code gets, read and written paragraph by paragraph, is the page of
//   the document read whole;
// - the page grows with the input at most linearly (a typeface is never longer than 31
//   characters, so no change of format writes more than a few hundred characters).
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

    const QString strona = tavik::TKonwerterRTF().RtfToHtml(dane);
    if (strona != html + QStringLiteral("\r\n")) {
        std::fprintf(stderr, "page read paragraph by paragraph differs:\n%s\n", strona.toUtf8().constData());
        std::abort();
    }
    if (strona.size() > 1000 + 200 * dane.size()) {
        std::fprintf(stderr, "page of %lld characters for %lld bytes\n", static_cast<long long>(strona.size()),
                     static_cast<long long>(dane.size()));
        std::abort();
    }
    return 0;
}
