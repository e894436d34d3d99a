// Windows code pages as RTF uses them: \ansicpg, \cpg and the character set of a font.
#pragma once

#include <QByteArray>
#include <QString>

#include <map>

namespace tavik::rtf::detail {

// Code page for a font's \fcharset; -1 when the character set says nothing of its own
// (the default set), so that the document's \ansicpg applies.
int StronaKodowaZestawu(int zestaw);

// Decodes bytes of a Windows (or DOS, or Mac) code page. A code page that this system cannot
// convert is read as Windows-1252; bytes that have no character become U+FFFD.
class Dekoder {
public:
    Dekoder() = default;
    ~Dekoder();
    Dekoder(const Dekoder&) = delete;
    Dekoder& operator=(const Dekoder&) = delete;

    QString Dekoduj(const QByteArray& bajty, int stronaKodowa);

private:
    void* Otworz(int stronaKodowa);
    std::map<int, void*> otwarte_;
};

// The Windows-1250 byte of a UTF-16 unit, or -1 when Windows-1250 has none.
int BajtCp1250(char16_t znak);

}  // namespace tavik::rtf::detail

namespace tavik::rtf::detail {

// What a paragraph may hold of a character: the character itself, a line separator for a
// paragraph separator, or 0 for characters that carry nothing in a paragraph's text (control
// characters except the tab, object and frame marks of an editor, the byte-order mark).
inline char16_t ZnakAkapitu(char16_t u) {
    if (u == u'\t') return u;
    if (u < 0x20 || u == 0x7F || (u >= 0x80 && u <= 0x9F)) return 0;
    if (u == 0x2029) return 0x2028;
    if (u == 0xFFFC || u == 0xFDD0 || u == 0xFDD1 || u == 0xFEFF) return 0;
    return u;
}

}  // namespace tavik::rtf::detail

namespace tavik::rtf::detail {

// A typeface name as a font table can hold it: no ';' (it ends the entry), no tabs or line
// breaks, no characters a paragraph may not hold, no blanks around it.
inline QString NazwaCzcionki(const QString& nazwa) {
    QString wynik;
    for (QChar c : nazwa) {
        const char16_t z = ZnakAkapitu(c.unicode());
        if (z != 0 && z != u';' && z != u'\t' && z != 0x2028) wynik.append(QChar(z));
    }
    return wynik.trimmed();
}

}  // namespace tavik::rtf::detail
