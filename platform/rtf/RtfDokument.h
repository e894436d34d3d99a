// A rich-text document as the e-mail templates need it: paragraphs with an alignment and an
// optional bullet, and runs of characters that share one character format. This is what the
// RTF reader yields, what the RTF writer takes and what the editor bridge moves to and from a
// QTextDocument.
#pragma once

#include <QList>
#include <QRgb>
#include <QString>

#include <stdexcept>

namespace tavik::rtf {

// The colour that "automatic" text takes: the window-text colour, black on common systems.
inline constexpr QRgb KOLOR_TEKSTU_OKNA = 0x000000;

// A character colour: either automatic (follows the window-text colour) or a fixed RGB value.
class Kolor {
public:
    Kolor() = default;
    static Kolor Automatyczny() { return Kolor(); }
    static Kolor Rgb(QRgb rgb) { return Kolor(rgb & 0xFFFFFFu); }

    bool CzyAutomatyczny() const { return automatyczny_; }
    // The RGB value to paint with; the window-text colour for an automatic colour.
    QRgb DoMalowania() const { return automatyczny_ ? KOLOR_TEKSTU_OKNA : rgb_; }

    bool operator==(const Kolor&) const = default;

private:
    explicit Kolor(QRgb rgb) : automatyczny_(false), rgb_(rgb) {}
    bool automatyczny_ = true;
    QRgb rgb_ = 0;  // 0 whenever automatic, so that equality ignores it
};

struct FormatZnaku {
    QString kroj = QStringLiteral("Tahoma");  // typeface name
    int polPunkty = 16;                       // size in half-points, as RTF counts it
    Kolor kolor;
    bool pogrubienie = false;
    bool kursywa = false;
    bool podkreslenie = false;
    bool przekreslenie = false;

    bool operator==(const FormatZnaku&) const = default;
};

enum class Wyrownanie { Lewo, Srodek, Prawo };
enum class Numeracja { Brak, Punktor };

// A run of text in one format. Inside a paragraph the text may hold tabs and line
// separators (U+2028, a line break that stays in the paragraph); never CR, LF or U+2029.
struct Fragment {
    FormatZnaku format;
    QString tekst;

    bool operator==(const Fragment&) const = default;
};

}  // namespace tavik::rtf

// Runs are moved about as raw memory when a paragraph's list grows.
Q_DECLARE_TYPEINFO(tavik::rtf::FormatZnaku, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(tavik::rtf::Fragment, Q_RELOCATABLE_TYPE);

namespace tavik::rtf {

struct Akapit {
    Wyrownanie wyrownanie = Wyrownanie::Lewo;
    Numeracja numeracja = Numeracja::Brak;
    QList<Fragment> fragmenty;

    // Appends text, joining it to the last run when the format is the same.
    void Dopisz(const QString& tekst, const FormatZnaku& format);
    QString Tekst() const;

    bool operator==(const Akapit&) const = default;
};

}  // namespace tavik::rtf

Q_DECLARE_TYPEINFO(tavik::rtf::Akapit, Q_RELOCATABLE_TYPE);

namespace tavik::rtf {

struct Dokument {
    QList<Akapit> akapity;

    // The whole text, paragraphs separated by '\n'.
    QString Tekst() const;

    bool operator==(const Dokument&) const = default;
};

// Input that cannot be read as RTF at all. The message is Polish and meant for the user.
class BladRtf : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The memory ran out while a document was read or converted: it is too large for what is free.
class BrakPamieciRtf : public BladRtf {
public:
    using BladRtf::BladRtf;
};

}  // namespace tavik::rtf
