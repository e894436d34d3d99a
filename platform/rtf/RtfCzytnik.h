// Reader of the RTF that Word, WordPad, LibreOffice and our own writer produce.
#pragma once

#include "platform/rtf/RtfDokument.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <functional>
#include <string>
#include <vector>

namespace tavik::rtf {

// How the data ended, for a tool that checks templates: a document cut off before the braces of
// its groups are closed, or more after the brace that closes the document, still reads (see
// CzytajRtf), but neither is what a word processor writes.
struct UwagiCzytania {
    int niezamknieteGrupy = 0;    // groups still open where the data ended (the document group counts)
    bool tekstZaKoncem = false;   // anything but blanks after the brace that closes the document
};

// Reads an RTF document.
//
// Empty input (or only blanks) gives an empty document. Throws BladRtf when the data is not
// RTF at all or nests groups deeper than any real document does, and BrakPamieciRtf when the
// memory runs out. Any other damage, a cut-off end included, gives the document that the readable part makes;
// reading never takes more than one pass over the data, and what it keeps besides the text is
// bounded: a typeface name has at most 31 characters (as on Windows), and the font, colour and
// list tables hold at most as many entries as a real document ever needs (later ones are ignored).
//
// Each \par ends a paragraph; text after the last \par forms one more paragraph only when it
// holds characters. `krojZastepczy` names the typeface of text whose font the RTF does not
// define; text without a \fs is 12 pt, as RTF has it. Text without a \cf (or after \plain) has
// the automatic colour; \cfN takes entry N of the colour table, where an entry without colour
// values (the usual empty first one) is the automatic colour.
Dokument CzytajRtf(const QByteArray& dane, const QString& krojZastepczy = QStringLiteral("Tahoma"),
                   UwagiCzytania* uwagi = nullptr);

// A paragraph as CzytajRtfAkapitami hands it on: the whole text in one string and the runs of one
// format in it, so that reading a paragraph costs no string per run. The formats belong to the
// reader, and the paragraph is valid only during the call.
struct AkapitRtf {
    struct Przebieg {
        qsizetype poczatek = 0;               // where the run starts in `tekst`
        const FormatZnaku* format = nullptr;
    };

    Wyrownanie wyrownanie = Wyrownanie::Lewo;
    Numeracja numeracja = Numeracja::Brak;
    std::u16string tekst;
    // In order, none of them empty; two runs in a row never have the same format.
    std::vector<Przebieg> przebiegi;

    QStringView TekstPrzebiegu(std::size_t i) const {
        const qsizetype koniec = i + 1 < przebiegi.size() ? przebiegi[i + 1].poczatek : qsizetype(tekst.size());
        return QStringView(tekst.data() + przebiegi[i].poczatek, koniec - przebiegi[i].poczatek);
    }
    // The same paragraph as a Dokument holds it.
    Akapit DoAkapitu() const;
};

// Reads as CzytajRtf does, but hands each paragraph to `odbiorca` as soon as it ends, in order,
// instead of collecting them: a caller that converts paragraph by paragraph never holds the whole
// document. What `odbiorca` throws ends the reading and passes on; running out of memory passes
// on as std::bad_alloc.
void CzytajRtfAkapitami(const QByteArray& dane, const QString& krojZastepczy,
                        const std::function<void(const AkapitRtf&)>& odbiorca, UwagiCzytania* uwagi = nullptr);

}  // namespace tavik::rtf
