// Text on its way into a text column. The databases keep text in Windows-1250 while the
// connection sends UTF-8, so a character the code page lacks makes the whole write fail; a
// text longer than the column fails it too. What is written is therefore made storable first:
// each character the code page lacks becomes '?' and the text is cut at the room left. The text
// fields of the windows and the documents below them share this one rule.
#pragma once

#include <QString>

namespace tavik {

// One piece of text on its way into a column (or a field that edits one).
struct TWstawianyTekst {
    QString Tekst;        // what goes in
    int Zastapione = 0;   // characters replaced by '?'
    bool Obciety = false; // cut at the room left
    bool Zmieniony() const { return Zastapione > 0 || Obciety; }
};

// Makes `tekst` storable with `wolne` characters of room left (none when negative).
// `wieleLinii`: line breaks stay, "\r\n" and a lone "\r" count as one "\n"; otherwise every
// line break becomes a blank.
TWstawianyTekst PrzygotujTekst(const QString& tekst, int wolne, bool wieleLinii);

}  // namespace tavik
