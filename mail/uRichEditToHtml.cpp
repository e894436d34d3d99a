#include "mail/uRichEditToHtml.h"

#include "platform/text/Cp1250.h"
#include "platform/rtf/RtfCzytnik.h"

#include <QCoreApplication>
#include <QSet>
#include <QThread>

#include <cstdlib>

namespace tavik {

namespace {

// The characters beyond ASCII that Windows-1250 holds.
const QSet<char16_t>& ZnakiCp1250() {
    static const QSet<char16_t> znaki = [] {
        QSet<char16_t> z;
        for (int b = 0x80; b <= 0xFF; ++b) {
            const QString t = tekst::ZCp1250(QByteArray(1, char(b)));
            if (t.size() == 1 && t[0] != QChar(0xFFFD)) z.insert(t[0].unicode());
        }
        return z;
    }();
    return znaki;
}

QString Odwolanie(char32_t znak) {
    return QStringLiteral("&#") + QString::number(quint32(znak)) + u';';
}

// Calls `f` with each code point of the text; a lone surrogate comes as U+FFFD.
template <typename F>
void ZnakPoZnaku(const QString& tekst, F&& f) {
    for (qsizetype i = 0; i < tekst.size(); ++i) {
        const QChar c = tekst[i];
        if (c.isHighSurrogate() && i + 1 < tekst.size() && tekst[i + 1].isLowSurrogate()) {
            f(QChar::surrogateToUcs4(c, tekst[i + 1]));
            ++i;
        } else if (c.isSurrogate()) {
            f(char32_t(0xFFFD));
        } else {
            f(char32_t(c.unicode()));
        }
    }
}

void PozwolNaZdarzenia() {
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread()) QCoreApplication::processEvents();
}

}  // namespace

// --- TRGBToHTML -----------------------------------------------------------------------------

void TRGBToHTML::UstawKolor(const rtf::Kolor& kolor) {
    kolor_ = kolor;
    const QRgb rgb = kolor.DoMalowania();
    html_ = QStringLiteral("%1%2%3")
                .arg(qRed(rgb), 2, 16, QLatin1Char('0'))
                .arg(qGreen(rgb), 2, 16, QLatin1Char('0'))
                .arg(qBlue(rgb), 2, 16, QLatin1Char('0'))
                .toUpper();
}

// --- TStrToHtml -----------------------------------------------------------------------------

TStrToHtml::TStrToHtml() {
    tabela_.insert(U'"', QStringLiteral("&quot;"));
    tabela_.insert(U'<', QStringLiteral("&lt;"));
    tabela_.insert(U'>', QStringLiteral("&gt;"));
    tabela_.insert(U'ç', QStringLiteral("&ccedil;"));
    tabela_.insert(U'é', QStringLiteral("&eacute;"));
    tabela_.insert(U'ë', QStringLiteral("&euml;"));
    // Mail readers take references 128 to 159 in their Windows-1252 meaning: modifier circumflex
    // and small tilde.
    tabela_.insert(U'^', QStringLiteral("&#136;"));
    tabela_.insert(U'~', QStringLiteral("&#152;"));
    // Written as their own code points.
    for (char32_t z : {U'Ł', U'§', U'°', U'˛', U'ł', U'µ', U'·', U'Ľ', U'˝', U'ż', U'Ŕ', U'Á', U'Â',
                       U'Ă', U'Ä', U'Ĺ', U'Ć', U'Ç', U'Č', U'É', U'Ę', U'Ë', U'Ě', U'Í', U'Î', U'Ď',
                       U'Ń', U'Ň', U'Ó', U'Ô', U'Ő', U'Ö', U'Ů', U'Ú', U'Ű', U'Ü', U'Ý', U'ß', U'ŕ',
                       U'á', U'â', U'ă', U'ä', U'ĺ', U'ć', U'č', U'ę', U'ě', U'í', U'î', U'ď', U'ń',
                       U'ň', U'ó', U'ô', U'ő', U'ö', U'÷', U'ů', U'ú', U'ű', U'ü', U'ý', U'˙'})
        tabela_.insert(z, Odwolanie(z));
}

QString TStrToHtml::CharToHtml(char32_t znak) const {
    if (const auto it = tabela_.constFind(znak); it != tabela_.constEnd()) return it.value();
    if (znak < 0x80) return QString(QChar(char16_t(znak)));
    if (znak <= 0xFFFF && ZnakiCp1250().contains(char16_t(znak))) return QString(QChar(char16_t(znak)));
    return Odwolanie(znak);
}

// --- TRichEditToHtml ------------------------------------------------------------------------

TRichEditToHtml::FormatHtml TRichEditToHtml::ZFormatu(const rtf::FormatZnaku& f) {
    FormatHtml h;
    h.kolor = f.kolor;
    // Whole points as the rich-text control counts them: half-points divided by two, rounded down.
    h.rozmiar = int(std::llabs(static_cast<long long>(f.polPunkty)) / 2);
    h.kroj = f.kroj;
    h.b = f.pogrubienie;
    h.i = f.kursywa;
    h.u = f.podkreslenie;
    h.s = f.przekreslenie;
    return h;
}

QString TRichEditToHtml::OtwarcieSpanu(const FormatHtml& f) {
    rgb_.UstawKolor(f.kolor);
    // The typeface goes through the same character rules as the text, so that no name can end
    // the attribute early.
    QString kroj;
    ZnakPoZnaku(f.kroj, [&](char32_t z) { kroj += str_.CharToHtml(z); });
    QString otwarcie = QStringLiteral("<SPAN style=\"color: #%1; font-size: %2pt; font-family: %3;\">")
                           .arg(rgb_.HTML(), QString::number(f.rozmiar == 0 ? 8 : f.rozmiar), kroj);
    QString zamkniecie = QStringLiteral("</SPAN>");
    if (f.b) {
        otwarcie += QStringLiteral("<B>");
        zamkniecie.prepend(QStringLiteral("</B>"));
    }
    if (f.i) {
        otwarcie += QStringLiteral("<I>");
        zamkniecie.prepend(QStringLiteral("</I>"));
    }
    if (f.s) {
        otwarcie += QStringLiteral("<STRIKE>");
        zamkniecie.prepend(QStringLiteral("</STRIKE>"));
    }
    if (f.u) {
        otwarcie += QStringLiteral("<U>");
        zamkniecie.prepend(QStringLiteral("</U>"));
    }
    zamkniecieSpanu_ = zamkniecie;
    return otwarcie;
}

QString TRichEditToHtml::OtwarcieAkapitu(const KluczAkapitu& k) {
    QString styl;
    switch (k.wyrownanie) {
    case rtf::Wyrownanie::Lewo: styl = QStringLiteral("STYLE=\"text-align: left;\""); break;
    case rtf::Wyrownanie::Prawo: styl = QStringLiteral("STYLE=\"text-align: right;\""); break;
    case rtf::Wyrownanie::Srodek: styl = QStringLiteral("STYLE=\"text-align: center;\""); break;
    }
    if (k.numeracja == rtf::Numeracja::Punktor) {
        zamkniecieAkapitu_ = QStringLiteral("</LI>");
        return QStringLiteral("<LI ") + styl + u'>';
    }
    zamkniecieAkapitu_ = QStringLiteral("</P>");
    return QStringLiteral("<P ") + styl + u'>';
}

void TRichEditToHtml::ConvertToHtml(const rtf::Dokument& dokument, QStringList& linie) {
    linie.clear();
    linie << QStringLiteral("<!DOCTYPE html><HTML>") << QStringLiteral("<TITLE>") + title_ + QStringLiteral("</TITLE>")
          << QStringLiteral("<BODY>");

    // The converter's own default look opens the body: Tahoma 8 pt in the window-text colour.
    FormatHtml domyslny;
    domyslny.kolor = rtf::Kolor::Automatyczny();
    domyslny.rozmiar = 8;
    domyslny.kroj = QStringLiteral("Tahoma");
    linie << OtwarcieSpanu(domyslny);
    zamkniecieDomyslne_ = zamkniecieSpanu_;
    ostatniFormat_ = domyslny;
    zamkniecieSpanu_.clear();
    zamkniecieAkapitu_.clear();
    ostatniKlucz_ = KluczAkapitu{};

    // A document line is a paragraph, or a part of one between line separators. The state runs
    // on across lines: each character is compared with the one before it.
    for (const rtf::Akapit& akapit : dokument.akapity) {
        const KluczAkapitu klucz{akapit.numeracja, akapit.wyrownanie};
        QString linia;
        const auto zakonczLinie = [&] {
            linie << QStringLiteral("<BR>") + linia;
            linia.clear();
            PozwolNaZdarzenia();
        };
        for (const rtf::Fragment& fragment : akapit.fragmenty) {
            const FormatHtml format = ZFormatu(fragment.format);
            ZnakPoZnaku(fragment.tekst, [&](char32_t znak) {
                if (znak == 0x2028) {
                    zakonczLinie();
                    return;
                }
                if (!(format == ostatniFormat_)) {
                    linia += zamkniecieSpanu_;
                    ostatniFormat_ = format;
                    linia += OtwarcieSpanu(format);
                }
                if (!(klucz == ostatniKlucz_)) {
                    linia += zamkniecieSpanu_;
                    linia += zamkniecieAkapitu_;
                    linia += OtwarcieAkapitu(klucz);
                    linia += OtwarcieSpanu(format);
                    ostatniKlucz_ = klucz;
                }
                linia += str_.CharToHtml(znak);
            });
        }
        zakonczLinie();
    }

    linie << zamkniecieSpanu_ << zamkniecieAkapitu_ << zamkniecieDomyslne_ << QStringLiteral("</BODY>")
          << QStringLiteral("</HTML>");
}

// --- TKonwerterRTF --------------------------------------------------------------------------

QString TKonwerterRTF::RtfToHtml(const QByteArray& rtf) {
    const rtf::Dokument dokument = rtf::CzytajRtf(rtf, QStringLiteral("Tahoma"));
    TRichEditToHtml konwerter;
    QStringList linie;
    konwerter.ConvertToHtml(dokument, linie);
    QString wynik;
    for (const QString& linia : linie) wynik += linia + QStringLiteral("\r\n");
    return wynik;
}

QByteArray TKonwerterRTF::RtfToHtmlCp1250(const QByteArray& rtf) {
    // Every character outside Windows-1250 is a reference already, so nothing is lost here.
    return tekst::DoCp1250(RtfToHtml(rtf));
}

}  // namespace tavik
