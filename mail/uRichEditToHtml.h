// Conversion of an RTF e-mail template into the small HTML page that becomes the message body.
//
// Colour, size, typeface and the bold, italic, underline and strike-out marks are kept per
// character, alignment and bullet per paragraph. Braces, letters, digits and the underscore are
// never rewritten, so template variables such as {ZUS_SUMA} come through whole as long as all
// their characters share one format.
//
// The page is Windows-1250 text. A character that Windows-1250 cannot hold is written as the
// numeric character reference "&#N;" of its Unicode code point (a pair of UTF-16 surrogates is one
// code point, a lone surrogate counts as U+FFFD), so the page always converts to Windows-1250
// bytes without loss and shows every character of the template in any browser.
#pragma once

#include "platform/rtf/RtfDokument.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

namespace tavik {

// A colour and its HTML form: red, green and blue, each as two uppercase hexadecimal digits.
class TRGBToHTML {
public:
    void UstawKolor(const rtf::Kolor& kolor);
    const rtf::Kolor& Kolor() const { return kolor_; }
    // The six digits; an automatic colour is first resolved to the window-text colour.
    const QString& HTML() const { return html_; }

private:
    rtf::Kolor kolor_;
    QString html_ = QStringLiteral("000000");
};

// One character as the page writes it.
class TStrToHtml {
public:
    TStrToHtml();
    // The reference of a character of the fixed table of 72 Windows-1250 characters, "&#N;" for a
    // character outside Windows-1250, otherwise the character itself.
    QString CharToHtml(char32_t znak) const;

private:
    QHash<char32_t, QString> tabela_;
};

// Walks a document and writes the page, one output line per list entry.
class TRichEditToHtml {
public:
    const QString& Title() const { return title_; }
    void SetTitle(const QString& title) { title_ = title; }

    // Empties `linie` and fills it with the page. After each document line the user interface
    // may handle pending events, so that a long template does not freeze the window.
    void ConvertToHtml(const rtf::Dokument& dokument, QStringList& linie);

private:
    // A character format as far as the page tells formats apart.
    struct FormatHtml {
        rtf::Kolor kolor;
        int rozmiar = 0;  // whole points, absolute value
        QString kroj;
        bool b = false, i = false, u = false, s = false;
        bool operator==(const FormatHtml&) const = default;
    };
    struct KluczAkapitu {
        rtf::Numeracja numeracja = rtf::Numeracja::Brak;
        rtf::Wyrownanie wyrownanie = rtf::Wyrownanie::Lewo;
        bool operator==(const KluczAkapitu&) const = default;
    };

    static FormatHtml ZFormatu(const rtf::FormatZnaku& f);
    // The opening of the span for `f`; its closing becomes the span closing.
    QString OtwarcieSpanu(const FormatHtml& f);
    // The opening of the paragraph for `k`; its closing becomes the paragraph closing.
    QString OtwarcieAkapitu(const KluczAkapitu& k);

    QString title_;
    QString zamkniecieSpanu_;
    QString zamkniecieAkapitu_;
    QString zamkniecieDomyslne_;
    FormatHtml ostatniFormat_;
    KluczAkapitu ostatniKlucz_;
    TRGBToHTML rgb_;
    TStrToHtml str_;
};

// Loads one RTF template and gives the page of a message body. One object per message.
class TKonwerterRTF {
public:
    // The page as text, its lines joined with CR LF (a CR LF also ends the last line).
    // Empty bytes give the page of an empty document. Throws rtf::BladRtf for data that is not RTF.
    QString RtfToHtml(const QByteArray& rtf);
    // The same page as Windows-1250 bytes.
    QByteArray RtfToHtmlCp1250(const QByteArray& rtf);
};

}  // namespace tavik
