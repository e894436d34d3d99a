// Windows-1250 at the edges (settings blobs, registration record, error log, mail body).
// Inside, text is QString.
#pragma once

#include <QByteArray>
#include <QString>

namespace tavik::tekst {

// Characters that Windows-1250 lacks become '?'.
QByteArray DoCp1250(const QString& tekst);
// Bytes without a character in Windows-1250 (0x81, 0x83, 0x88, 0x90, 0x98) become U+FFFD.
QString ZCp1250(const QByteArray& bajty);
// Whether every character of the text has a Windows-1250 byte.
bool MiesciSieWCp1250(const QString& tekst);
// The text as a Windows-1250 column can hold it: every character the code page lacks (a
// surrogate pair counts as one character) becomes '?'. `zastapione`, when given, receives how
// many characters were replaced.
QString TylkoCp1250(const QString& tekst, int* zastapione = nullptr);

}  // namespace tavik::tekst
