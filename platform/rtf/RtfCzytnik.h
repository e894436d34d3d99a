// Reader of the RTF that Word, WordPad, LibreOffice and our own writer produce.
#pragma once

#include "platform/rtf/RtfDokument.h"

#include <QByteArray>
#include <QString>

namespace tavik::rtf {

// Reads an RTF document.
//
// Empty input (or only blanks) gives an empty document. Throws BladRtf when the data is not
// RTF at all or nests groups deeper than any real document does. Any other damage, a cut-off
// end included, gives the document that the readable part makes; reading never takes more
// than one pass over the data.
//
// Each \par ends a paragraph; text after the last \par forms one more paragraph only when it
// holds characters. `krojZastepczy` names the typeface of text whose font the RTF does not
// define; text without a \fs is 12 pt, as RTF has it.
Dokument CzytajRtf(const QByteArray& dane, const QString& krojZastepczy = QStringLiteral("Tahoma"));

}  // namespace tavik::rtf
