// The bridge between RTF and the template editor's QTextDocument.
//
// What crosses it is what the editor can set: typeface, size, colour (or none), bold,
// italic, underline, strike-out, paragraph alignment (left, centre, right) and bullets.
#pragma once

#include "platform/rtf/RtfDokument.h"

#include <QByteArray>

class QTextDocument;

namespace tavik::rtf {

// The longest document the template editor takes: beyond it the editor lays out for minutes while
// it fills, and an e-mail template is a few pages. Checked on the read document, before the
// editor gets anything.
inline constexpr int NajwiecejAkapitowEdytora = 20000;
inline constexpr qsizetype NajwiecejZnakowEdytora = 1000000;
bool MiesciSieWEdytorze(const Dokument& dokument);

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
