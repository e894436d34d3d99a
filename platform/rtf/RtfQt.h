// The bridge between RTF and the template editor's QTextDocument.
//
// What crosses it is what the editor can set: typeface, size, colour (or none), bold,
// italic, underline, strike-out, paragraph alignment (left, centre, right) and bullets.
#pragma once

#include "platform/rtf/RtfDokument.h"

#include <QByteArray>

class QTextDocument;

namespace tavik::rtf {

// Replaces the content of `cel` with the RTF. Throws BladRtf as CzytajRtf does, and then
// leaves `cel` untouched. Text whose font the RTF does not define takes the typeface of
// the document's default font.
void WczytajRtf(QTextDocument& cel, const QByteArray& rtf);

// The document as RTF (see ZapiszRtf).
QByteArray ZapiszRtf(const QTextDocument& zrodlo);

// Both halves on their own, for callers that hold a Dokument already.
void DoQTextDocument(const Dokument& dokument, QTextDocument& cel);
Dokument ZQTextDocument(const QTextDocument& zrodlo);

}  // namespace tavik::rtf
