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

#include "platform/pytania/Zglaszanie.h"
#include "platform/rtf/RtfCzytnik.h"
#include "platform/rtf/RtfDokument.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <array>
#include <functional>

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
    // Appends CharToHtml of every code point of the text (a lone surrogate counts as U+FFFD).
    void TextToHtml(QString& cel, QStringView tekst) const;

private:
    friend class TRichEditToHtml;
    // The same into any text that takes Dopisz(QStringView): runs of characters that stand for
    // themselves go in one piece.
    template <typename Cel>
    void DoHtml(Cel& cel, QStringView tekst) const;
    template <typename Cel>
    void DopiszZnak(Cel& cel, char32_t znak) const;

    QHash<char32_t, QString> tabela_;
    const unsigned char* rodzaje_;  // how each UTF-16 unit is written (a table shared by all)
};

// Walks a document and writes the page, one output line per list entry.
// Between lines it lets the caller breathe through the reporting it was handed (TZglaszajacy).
class TRichEditToHtml : public TZglaszajacy {
public:
    const QString& Title() const { return title_; }
    void SetTitle(const QString& title) { title_ = title; }

    // Empties `linie` and fills it with the page. While it runs the user interface may handle
    // pending events (every few hundredths of a second, between document lines), so that a long
    // template does not freeze the window.
    void ConvertToHtml(const rtf::Dokument& dokument, QStringList& linie);

    // The same page paragraph by paragraph, its lines joined with CR LF (a CR LF also ends the
    // last line) into `strona`: Zacznij empties it and writes the head, DodajAkapit writes one
    // paragraph after the other, Zakoncz the tail; `strona` must not be touched in between. The
    // page grows with the paragraphs, so a caller that reads the RTF paragraph by paragraph never
    // holds the whole document.
    void Zacznij(QString& strona);
    void DodajAkapit(const rtf::Akapit& akapit);
    void DodajAkapit(const rtf::AkapitRtf& akapit);
    void Zakoncz();
    // Between paragraphs: hands what `strona` holds so far to `wyjscie` and empties it, keeping
    // its memory for what follows; the page then goes out in pieces and is never held whole.
    qsizetype Zapisane() const { return bufor_.Rozmiar(); }
    void Oddaj(const std::function<void(QStringView)>& wyjscie);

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

    // The text being written: characters go straight into the string's own buffer, whose size
    // runs ahead of what is written (those characters are not initialised) until Domknij cuts it
    // to what was written. The page is written into the caller's string; in ConvertToHtml each
    // line is written into a string of its own and moved into the list.
    class Bufor {
    public:
        void Zacznij(QString& cel);
        void Domknij();
        // What is written so far; Oprozniono starts over at the beginning of the same memory.
        QStringView Tekst() const { return QStringView(poczatek_, Rozmiar()); }
        void Oprozniono() { pisz_ = poczatek_; }
        qsizetype Rozmiar() const { return pisz_ - poczatek_; }
        void Dopisz(QStringView t) {
            const qsizetype n = t.size();
            Miejsce(n);
            const char16_t* z = t.utf16();
            if (n <= 8)
                for (qsizetype i = 0; i < n; ++i) pisz_[i] = z[i];
            else
                std::copy_n(z, n, pisz_);
            pisz_ += n;
        }
        void Dopisz(QLatin1String t) {
            Miejsce(t.size());
            for (char c : t) *pisz_++ = char16_t(static_cast<unsigned char>(c));
        }
        void Dopisz(char16_t z) {
            Miejsce(1);
            *pisz_++ = z;
        }

    private:
        void Miejsce(qsizetype n) {
            if (koniec_ - pisz_ < n) Powieksz(n);
        }
        void Powieksz(qsizetype n);
        // Where writing may go on to without a check, at least up to `potrzebne`.
        char16_t* Przygotuj(char16_t* potrzebne);

        QString* cel_ = nullptr;
        char16_t* poczatek_ = nullptr;
        char16_t* pisz_ = nullptr;
        char16_t* koniec_ = nullptr;         // of what may be written without a check
        char16_t* koniecMiejsca_ = nullptr;  // of the string
    };

    static FormatHtml ZFormatu(const rtf::FormatZnaku& f);
    static bool TenSam(const FormatHtml& h, const rtf::FormatZnaku& f);
    // One paragraph of `ile` runs; `przebieg(i)` gives the format and the text of run i.
    template <typename DajPrzebieg>
    void Dodaj(const KluczAkapitu& klucz, std::size_t ile, DajPrzebieg&& przebieg);

    // The spans met last, each with its opening and closing written once: a text that switches
    // between a few formats costs no new strings. The entry of the last character format is
    // never replaced.
    struct ZapamietanySpan {
        FormatHtml format;
        QString otwarcie;
        QString zamkniecie;
    };
    std::size_t NowySpan(FormatHtml format);
    std::size_t Span(const rtf::FormatZnaku& f);
    // Appends the opening of span `nr`; its closing becomes the span closing.
    void OtworzSpan(std::size_t nr);
    // Appends the opening of the paragraph for `k`; its closing becomes the paragraph closing.
    void OtworzAkapit(const KluczAkapitu& k);

    // Lines: into the list, or into the page joined with CR LF.
    void Poczatek();
    void KoniecLinii();
    void PozwolNaZdarzenia();

    QStringList* linie_ = nullptr;
    QString linia_;
    Bufor bufor_;
    QElapsedTimer odZdarzen_;

    std::array<ZapamietanySpan, 8> spany_;
    // For each entry, the format of the paragraph being written that was found to match it last:
    // runs of one paragraph that share a format object need no comparison.
    std::array<const rtf::FormatZnaku*, 8> wskazania_{};
    std::size_t spanow_ = 0;         // entries in use
    std::size_t nastepnySpan_ = 0;   // the entry to replace next

    QString title_;
    const QString* zamkniecieSpanu_ = nullptr;   // that of the span opened last; null: empty
    QString zamkniecieAkapitu_;
    QString zamkniecieDomyslne_;
    std::size_t ostatniFormat_ = 0;              // the entry of spany_ with the last character format
    KluczAkapitu ostatniKlucz_;
    TRGBToHTML rgb_;
    TStrToHtml str_;
};

// Loads one RTF template and gives the page of a message body. One object per message.
// Hands its reporting on to the walk of the document.
class TKonwerterRTF : public TZglaszajacy {
public:
    // The page as text, its lines joined with CR LF (a CR LF also ends the last line).
    // Empty bytes give the page of an empty document. Throws rtf::BladRtf for data that is not
    // RTF, and rtf::BrakPamieciRtf when the memory runs out on the way. The RTF is read paragraph
    // by paragraph into the page, so that besides the page only one paragraph of the document is
    // held at a time. `uwagi`, when given, learns how the RTF ended (see rtf::UwagiCzytania).
    QString RtfToHtml(const QByteArray& rtf, rtf::UwagiCzytania* uwagi = nullptr);
    // The same page handed to `wyjscie` in pieces of about a megabyte, each ending between two
    // paragraphs, as the RTF is read: neither the document nor the page is ever held whole. The
    // first piece goes out once that much is written (or at the end), so a template that fails
    // early gives nothing. The errors as above; what went out before an error stays out.
    void RtfToHtml(const QByteArray& rtf, const std::function<void(QStringView)>& wyjscie,
                   rtf::UwagiCzytania* uwagi = nullptr);
    // The same page as Windows-1250 bytes.
    QByteArray RtfToHtmlCp1250(const QByteArray& rtf);
};

}  // namespace tavik
