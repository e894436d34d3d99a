// Writer of RTF for the e-mail templates.
#pragma once

#include "platform/rtf/RtfDokument.h"

#include <QByteArray>

namespace tavik::rtf {

// Writes the document as RTF that Word, WordPad and LibreOffice open: Windows-1250 text
// (\ansicpg1250, every font with the Central European character set), \'hh for its
// characters beyond ASCII and \uN for characters that Windows-1250 lacks; bullets in the
// \pntext/\pn form that every RTF reader understands. The result is plain 7-bit text.
// CzytajRtf gives the same document back.
QByteArray ZapiszRtf(const Dokument& dokument);

}  // namespace tavik::rtf
