// Windows code pages as RTF uses them: \ansicpg, \cpg and the character set of a font.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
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

    // Appends the characters of `bajty` to `cel`.
    void DekodujDo(QString& cel, QByteArrayView bajty, int stronaKodowa);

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

// The longest typeface name Windows knows (LF_FACESIZE less its terminating zero); a longer
// name in a font table is cut to this length.
inline constexpr qsizetype MAKS_DLUGOSC_KROJU = 31;

// Whether a character of a font table entry belongs to the typeface name: not ';' (it ends the
// entry), no tab or line break, nothing a paragraph may not hold. Gives the character to keep, or 0.
inline char16_t ZnakKroju(char16_t u) {
    const char16_t z = ZnakAkapitu(u);
    return z == u';' || z == u'\t' || z == 0x2028 ? 0 : z;
}

// Adds one character read from a font table entry to the name being read, so that the name never
// grows past what NazwaCzcionki keeps of it: leading blanks and characters that do not belong to
// a name are not kept, nor is anything past MAKS_DLUGOSC_KROJU characters. NazwaCzcionki of the
// result equals NazwaCzcionki of the whole entry.
inline void DopiszDoKroju(QString& nazwa, char16_t u) {
    const char16_t z = ZnakKroju(u);
    if (z == 0 || nazwa.size() >= MAKS_DLUGOSC_KROJU) return;
    if (nazwa.isEmpty() && QChar::isSpace(z)) return;
    nazwa.append(QChar(z));
}

// A typeface name as a font table can hold it: only characters that ZnakKroju keeps, no blanks
// around it, at most MAKS_DLUGOSC_KROJU UTF-16 units (a surrogate pair is never cut in half).
inline QString NazwaCzcionki(const QString& nazwa) {
    QString wynik;
    for (QChar c : nazwa) {
        if (wynik.size() >= MAKS_DLUGOSC_KROJU) break;
        DopiszDoKroju(wynik, c.unicode());
    }
    for (;;) {
        while (!wynik.isEmpty() && wynik.back().isSpace()) wynik.chop(1);
        if (wynik.isEmpty() || !wynik.back().isHighSurrogate()) break;
        wynik.chop(1);
    }
    return wynik;
}

}  // namespace tavik::rtf::detail
