// The text of an XML file in whatever encoding it is written, for a parser that reads UTF-8
// and for copies of the file shown as text (the host's config.xml is written as UTF-8, UTF-16
// or Windows-1250, depending on what saved it last).
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace tavik::tekst {

// Decodes the bytes of an XML document, as XML itself tells encodings apart: a byte-order mark
// (UTF-8, UTF-16, UTF-32) decides; without one, a document whose "<?" (or "<") comes in 16- or
// 32-bit units is UTF-16 or UTF-32 of that byte order; otherwise the encoding named in the XML
// declaration (encoding="..."), UTF-8 when it names none. Windows-1250 by the project's own
// table, ISO-8859-1 directly, any other name through iconv. Bytes the encoding has no character
// for become U+FFFD. The mark is not part of the text. An encoding that cannot be read gives
// std::nullopt, with `blad` naming it.
std::optional<QString> TekstXml(const QByteArray& bajty, QString* blad = nullptr);

// The same text as UTF-8 bytes, ready for a parser told that its input is UTF-8 (the
// declaration in it may still name the file's own encoding, and must then be ignored).
std::optional<QByteArray> TekstXmlUtf8(const QByteArray& bajty, QString* blad = nullptr);

}  // namespace tavik::tekst
