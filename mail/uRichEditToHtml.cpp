#include "mail/uRichEditToHtml.h"

#include "platform/text/Cp1250.h"
#include "platform/rtf/RtfCzytnik.h"

#include <QSet>

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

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

// The Windows-1250 characters written as "&#" + their code point + ";".
constexpr char32_t ZNAKI_Z_NUMEREM[] = {
    U'Ł', U'§', U'°', U'˛', U'ł', U'µ', U'·', U'Ľ', U'˝', U'ż', U'Ŕ', U'Á', U'Â', U'Ă', U'Ä', U'Ĺ',
    U'Ć', U'Ç', U'Č', U'É', U'Ę', U'Ë', U'Ě', U'Í', U'Î', U'Ď', U'Ń', U'Ň', U'Ó', U'Ô', U'Ő', U'Ö',
    U'Ů', U'Ú', U'Ű', U'Ü', U'Ý', U'ß', U'ŕ', U'á', U'â', U'ă', U'ä', U'ĺ', U'ć', U'č', U'ę', U'ě',
    U'í', U'î', U'ď', U'ń', U'ň', U'ó', U'ô', U'ő', U'ö', U'÷', U'ů', U'ú', U'ű', U'ü', U'ý', U'˙'};

// The rest of the table of 72, with the text each is written as.
struct NazwaneOdwolanie {
    char32_t znak;
    const char* odwolanie;
};
constexpr NazwaneOdwolanie NAZWANE[] = {
    {U'"', "&quot;"}, {U'<', "&lt;"}, {U'>', "&gt;"}, {U'ç', "&ccedil;"}, {U'é', "&eacute;"}, {U'ë', "&euml;"},
    // Mail readers take references 128 to 159 in their Windows-1252 meaning: modifier circumflex
    // and small tilde.
    {U'^', "&#136;"}, {U'~', "&#152;"}};

QString Odwolanie(char32_t znak) {
    return QStringLiteral("&#") + QString::number(quint32(znak)) + u';';
}

// How CharToHtml treats a UTF-16 unit: as itself, through the table or as a reference, or as
// half of a surrogate pair.
enum RodzajZnaku : std::uint8_t { SAM, ZAMIENIANY, POLOWA_PARY };

const std::vector<std::uint8_t>& Rodzaje() {
    static const std::vector<std::uint8_t> rodzaje = [] {
        std::vector<std::uint8_t> r(0x10000, ZAMIENIANY);
        for (char16_t u = 0; u < 0x80; ++u) r[u] = SAM;
        for (char16_t u : ZnakiCp1250()) r[u] = SAM;
        for (char32_t z : ZNAKI_Z_NUMEREM) r[z] = ZAMIENIANY;
        for (const NazwaneOdwolanie& n : NAZWANE) r[n.znak] = ZAMIENIANY;
        for (char32_t u = 0xD800; u <= 0xDFFF; ++u) r[u] = POLOWA_PARY;
        return r;
    }();
    return rodzaje;
}

}  // namespace

// --- TRGBToHTML -----------------------------------------------------------------------------

void TRGBToHTML::UstawKolor(const rtf::Kolor& kolor) {
    if (kolor == kolor_ && !html_.isEmpty()) return;
    kolor_ = kolor;
    const QRgb rgb = kolor.DoMalowania();
    static constexpr char16_t HEX[] = u"0123456789ABCDEF";
    const char16_t cyfry[6] = {HEX[qRed(rgb) >> 4],   HEX[qRed(rgb) & 15],  HEX[qGreen(rgb) >> 4],
                               HEX[qGreen(rgb) & 15], HEX[qBlue(rgb) >> 4], HEX[qBlue(rgb) & 15]};
    html_ = QString(reinterpret_cast<const QChar*>(cyfry), 6);
}

// --- TStrToHtml -----------------------------------------------------------------------------

TStrToHtml::TStrToHtml() : rodzaje_(Rodzaje().data()) {
    for (const NazwaneOdwolanie& n : NAZWANE) tabela_.insert(n.znak, QString::fromLatin1(n.odwolanie));
    // Written as their own code points.
    for (char32_t z : ZNAKI_Z_NUMEREM) tabela_.insert(z, Odwolanie(z));
}

QString TStrToHtml::CharToHtml(char32_t znak) const {
    if (const auto it = tabela_.constFind(znak); it != tabela_.constEnd()) return it.value();
    if (znak < 0x80) return QString(QChar(char16_t(znak)));
    if (znak <= 0xFFFF && ZnakiCp1250().contains(char16_t(znak))) return QString(QChar(char16_t(znak)));
    return Odwolanie(znak);
}

// Lets a QString take what TStrToHtml::DoHtml writes.
struct DoQString {
    QString& s;
    void Dopisz(QStringView t) { s.append(t); }
};

template <typename Cel>
void TStrToHtml::DopiszZnak(Cel& cel, char32_t znak) const {
    if (const auto it = tabela_.constFind(znak); it != tabela_.constEnd()) {
        cel.Dopisz(QStringView(it.value()));
        return;
    }
    // "&#" + the code point + ";"
    char16_t bufor[16];
    char16_t* k = std::end(bufor);
    *--k = u';';
    quint32 v = quint32(znak);
    do {
        *--k = char16_t(u'0' + v % 10);
        v /= 10;
    } while (v);
    *--k = u'#';
    *--k = u'&';
    cel.Dopisz(QStringView(k, std::end(bufor) - k));
}

template <typename Cel>
void TStrToHtml::DoHtml(Cel& cel, QStringView tekst) const {
    const unsigned char* rodzaje = rodzaje_;
    const char16_t* d = tekst.utf16();
    const qsizetype n = tekst.size();
    qsizetype poczatek = 0;  // of the characters that stand for themselves, not yet appended
    for (qsizetype i = 0; i < n; ++i) {
        const std::uint8_t rodzaj = rodzaje[d[i]];
        if (rodzaj == SAM) continue;
        if (i > poczatek) cel.Dopisz(QStringView(d + poczatek, i - poczatek));
        if (rodzaj == ZAMIENIANY) {
            DopiszZnak(cel, d[i]);
        } else if (QChar::isHighSurrogate(d[i]) && i + 1 < n && QChar::isLowSurrogate(d[i + 1])) {
            DopiszZnak(cel, QChar::surrogateToUcs4(d[i], d[i + 1]));
            ++i;
        } else {
            DopiszZnak(cel, U'\uFFFD');
        }
        poczatek = i + 1;
    }
    if (n > poczatek) cel.Dopisz(QStringView(d + poczatek, n - poczatek));
}

void TStrToHtml::TextToHtml(QString& cel, QStringView tekst) const {
    DoQString c{cel};
    DoHtml(c, tekst);
}

// --- TRichEditToHtml ------------------------------------------------------------------------

void TRichEditToHtml::Bufor::Zacznij(QString& cel) {
    cel_ = &cel;
    cel.resize(0);
    poczatek_ = pisz_ = koniec_ = koniecMiejsca_ = nullptr;
}

void TRichEditToHtml::Bufor::Powieksz(qsizetype n) {
    if (koniecMiejsca_ - pisz_ < n) {
        // The string grows as it would by appending, and then all of its capacity is writable.
        const qsizetype zapisane = Rozmiar();
        cel_->resize(zapisane + n);
        cel_->resize(cel_->capacity());
        poczatek_ = reinterpret_cast<char16_t*>(cel_->data());
        pisz_ = poczatek_ + zapisane;
        koniecMiejsca_ = poczatek_ + cel_->size();
    }
    koniec_ = Przygotuj(pisz_ + n);
}

char16_t* TRichEditToHtml::Bufor::Przygotuj(char16_t* potrzebne) {
#ifdef MADV_POPULATE_WRITE
    // A page of many megabytes has its memory mapped in a few megabytes ahead of the writing, in
    // one call: that costs a fraction of a page fault for every 4 KB written, and changes nothing
    // else (the memory is the string's own; a system without the call just faults as usual).
    constexpr std::uintptr_t STRONA = 4096;
    constexpr std::uintptr_t NARAZ = std::uintptr_t(1) << 20;
    if (std::uintptr_t(koniecMiejsca_ - poczatek_) * sizeof(char16_t) >= NARAZ) {
        const std::uintptr_t od = (reinterpret_cast<std::uintptr_t>(potrzebne) + STRONA - 1) & ~(STRONA - 1);
        const std::uintptr_t granica = reinterpret_cast<std::uintptr_t>(koniecMiejsca_) & ~(STRONA - 1);
        if (od + NARAZ <= granica) {
            madvise(reinterpret_cast<void*>(od), NARAZ, MADV_POPULATE_WRITE);
            return reinterpret_cast<char16_t*>(od + NARAZ);
        }
    }
#endif
    return koniecMiejsca_;
}

void TRichEditToHtml::Bufor::Domknij() {
    if (cel_) cel_->resize(Rozmiar());
    cel_ = nullptr;
    poczatek_ = pisz_ = koniec_ = koniecMiejsca_ = nullptr;
}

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

bool TRichEditToHtml::TenSam(const FormatHtml& h, const rtf::FormatZnaku& f) {
    return h.rozmiar == int(std::llabs(static_cast<long long>(f.polPunkty)) / 2) && h.b == f.pogrubienie &&
           h.i == f.kursywa && h.u == f.podkreslenie && h.s == f.przekreslenie && h.kolor == f.kolor &&
           h.kroj == f.kroj;
}

std::size_t TRichEditToHtml::NowySpan(FormatHtml f) {
    rgb_.UstawKolor(f.kolor);
    QString otwarcie = QStringLiteral("<SPAN style=\"color: #");
    otwarcie += rgb_.HTML();
    otwarcie += QLatin1String("; font-size: ");
    otwarcie += QString::number(f.rozmiar == 0 ? 8 : f.rozmiar);
    otwarcie += QLatin1String("pt; font-family: ");
    // The typeface goes through the same character rules as the text, so that no name can end
    // the attribute early.
    str_.TextToHtml(otwarcie, f.kroj);
    otwarcie += QLatin1String(";\">");
    QString zamkniecie = QStringLiteral("</SPAN>");
    if (f.b) {
        otwarcie += QLatin1String("<B>");
        zamkniecie.prepend(QLatin1String("</B>"));
    }
    if (f.i) {
        otwarcie += QLatin1String("<I>");
        zamkniecie.prepend(QLatin1String("</I>"));
    }
    if (f.s) {
        otwarcie += QLatin1String("<STRIKE>");
        zamkniecie.prepend(QLatin1String("</STRIKE>"));
    }
    if (f.u) {
        otwarcie += QLatin1String("<U>");
        zamkniecie.prepend(QLatin1String("</U>"));
    }
    if (spanow_ > 0 && nastepnySpan_ == ostatniFormat_) nastepnySpan_ = (nastepnySpan_ + 1) % spany_.size();
    const std::size_t nr = nastepnySpan_;
    nastepnySpan_ = (nastepnySpan_ + 1) % spany_.size();
    spanow_ = std::max(spanow_, nr + 1);
    spany_[nr] = {std::move(f), std::move(otwarcie), std::move(zamkniecie)};
    wskazania_[nr] = nullptr;
    return nr;
}

std::size_t TRichEditToHtml::Span(const rtf::FormatZnaku& f) {
    for (std::size_t i = 0; i < spanow_; ++i)
        if (wskazania_[i] == &f) return i;
    for (std::size_t i = 0; i < spanow_; ++i) {
        if (TenSam(spany_[i].format, f)) {
            wskazania_[i] = &f;
            return i;
        }
    }
    const std::size_t nr = NowySpan(ZFormatu(f));
    wskazania_[nr] = &f;
    return nr;
}

void TRichEditToHtml::OtworzSpan(std::size_t nr) {
    bufor_.Dopisz(spany_[nr].otwarcie);
    zamkniecieSpanu_ = &spany_[nr].zamkniecie;
}

void TRichEditToHtml::OtworzAkapit(const KluczAkapitu& k) {
    const bool punktor = k.numeracja == rtf::Numeracja::Punktor;
    bufor_.Dopisz(punktor ? QLatin1String("<LI ") : QLatin1String("<P "));
    switch (k.wyrownanie) {
    case rtf::Wyrownanie::Lewo: bufor_.Dopisz(QLatin1String("STYLE=\"text-align: left;\"")); break;
    case rtf::Wyrownanie::Prawo: bufor_.Dopisz(QLatin1String("STYLE=\"text-align: right;\"")); break;
    case rtf::Wyrownanie::Srodek: bufor_.Dopisz(QLatin1String("STYLE=\"text-align: center;\"")); break;
    }
    bufor_.Dopisz(u'>');
    zamkniecieAkapitu_ = punktor ? QStringLiteral("</LI>") : QStringLiteral("</P>");
}

void TRichEditToHtml::KoniecLinii() {
    if (linie_) {
        bufor_.Domknij();
        linie_->append(std::move(linia_));
        linia_ = QString();
        bufor_.Zacznij(linia_);
    } else {
        bufor_.Dopisz(QLatin1String("\r\n"));
    }
}

void TRichEditToHtml::PozwolNaZdarzenia() {
    // Often enough for the window to keep up, seldom enough to cost nothing against the lines.
    if (odZdarzen_.isValid() && !odZdarzen_.hasExpired(20)) return;
    Zglaszanie().Oddech();
    odZdarzen_.start();
}

void TRichEditToHtml::Poczatek() {
    zamkniecieSpanu_ = nullptr;
    zamkniecieAkapitu_.clear();
    odZdarzen_.invalidate();
    bufor_.Dopisz(QLatin1String("<!DOCTYPE html><HTML>"));
    KoniecLinii();
    bufor_.Dopisz(QLatin1String("<TITLE>"));
    bufor_.Dopisz(title_);
    bufor_.Dopisz(QLatin1String("</TITLE>"));
    KoniecLinii();
    bufor_.Dopisz(QLatin1String("<BODY>"));
    KoniecLinii();

    // The converter's own default look opens the body: Tahoma 8 pt in the window-text colour.
    FormatHtml domyslny;
    domyslny.kolor = rtf::Kolor::Automatyczny();
    domyslny.rozmiar = 8;
    domyslny.kroj = QStringLiteral("Tahoma");
    ostatniFormat_ = NowySpan(std::move(domyslny));
    OtworzSpan(ostatniFormat_);
    KoniecLinii();
    zamkniecieDomyslne_ = *zamkniecieSpanu_;
    zamkniecieSpanu_ = nullptr;
    ostatniKlucz_ = KluczAkapitu{};
}

void TRichEditToHtml::Zacznij(QString& strona) {
    linie_ = nullptr;
    bufor_.Zacznij(strona);
    Poczatek();
}

// A document line is a paragraph, or a part of one between line separators. The state runs on
// across lines: each character is compared with the one before it. All characters of a run
// share one format, so only the first one that is not a line separator can differ.
template <typename DajPrzebieg>
void TRichEditToHtml::Dodaj(const KluczAkapitu& klucz, std::size_t ile, DajPrzebieg&& przebieg) {
    wskazania_.fill(nullptr);
    bufor_.Dopisz(QLatin1String("<BR>"));
    for (std::size_t p = 0; p < ile; ++p) {
        const auto [format, tekst] = przebieg(p);
        const char16_t* d = tekst.utf16();
        const qsizetype n = tekst.size();
        bool porownany = false;
        for (qsizetype i = 0; i < n;) {
            qsizetype j = i;
            while (j < n && d[j] != 0x2028) ++j;
            if (j > i) {
                if (!porownany) {
                    if (wskazania_[ostatniFormat_] != &format && !TenSam(spany_[ostatniFormat_].format, format)) {
                        if (zamkniecieSpanu_) bufor_.Dopisz(*zamkniecieSpanu_);
                        ostatniFormat_ = Span(format);
                        OtworzSpan(ostatniFormat_);
                    }
                    if (!(klucz == ostatniKlucz_)) {
                        if (zamkniecieSpanu_) bufor_.Dopisz(*zamkniecieSpanu_);
                        bufor_.Dopisz(zamkniecieAkapitu_);
                        OtworzAkapit(klucz);
                        OtworzSpan(ostatniFormat_);
                        ostatniKlucz_ = klucz;
                    }
                    porownany = true;
                }
                if (j - i == 1 && str_.rodzaje_[d[i]] == SAM)
                    bufor_.Dopisz(d[i]);  // one character standing for itself, as after most changes of format
                else
                    str_.DoHtml(bufor_, QStringView(d + i, j - i));
            }
            if (j < n) {
                KoniecLinii();
                PozwolNaZdarzenia();
                bufor_.Dopisz(QLatin1String("<BR>"));
            }
            i = j + 1;
        }
    }
    KoniecLinii();
    PozwolNaZdarzenia();
    // The formats of this paragraph may be gone once it is written.
    wskazania_.fill(nullptr);
}

namespace {

struct Przebieg {
    const rtf::FormatZnaku& format;
    QStringView tekst;
};

}  // namespace

void TRichEditToHtml::DodajAkapit(const rtf::Akapit& akapit) {
    Dodaj({akapit.numeracja, akapit.wyrownanie}, std::size_t(akapit.fragmenty.size()), [&](std::size_t i) {
        const rtf::Fragment& f = akapit.fragmenty[qsizetype(i)];
        return Przebieg{f.format, f.tekst};
    });
}

void TRichEditToHtml::DodajAkapit(const rtf::AkapitRtf& akapit) {
    Dodaj({akapit.numeracja, akapit.wyrownanie}, akapit.przebiegi.size(), [&](std::size_t i) {
        return Przebieg{*akapit.przebiegi[i].format, akapit.TekstPrzebiegu(i)};
    });
}

void TRichEditToHtml::Zakoncz() {
    if (zamkniecieSpanu_) bufor_.Dopisz(*zamkniecieSpanu_);
    KoniecLinii();
    for (const QString& l : {zamkniecieAkapitu_, zamkniecieDomyslne_, QStringLiteral("</BODY>"), QStringLiteral("</HTML>")}) {
        bufor_.Dopisz(l);
        KoniecLinii();
    }
    bufor_.Domknij();
}

void TRichEditToHtml::Oddaj(const std::function<void(QStringView)>& wyjscie) {
    if (bufor_.Rozmiar() == 0) return;
    wyjscie(bufor_.Tekst());
    bufor_.Oprozniono();
}

void TRichEditToHtml::ConvertToHtml(const rtf::Dokument& dokument, QStringList& linie) {
    linie.clear();
    linie_ = &linie;
    bufor_.Zacznij(linia_);
    Poczatek();
    for (const rtf::Akapit& akapit : dokument.akapity) DodajAkapit(akapit);
    Zakoncz();
    linie_ = nullptr;
    linia_ = QString();
}

// --- TKonwerterRTF --------------------------------------------------------------------------

namespace {

// Reads the RTF paragraph by paragraph into `strona`; `poAkapicie` runs after each paragraph.
template <typename PoAkapicie>
void Konwertuj(const QByteArray& rtf, QString& strona, rtf::UwagiCzytania* uwagi, TZglaszanie& zglaszanie,
               PoAkapicie&& poAkapicie) {
    // Events are handled between lines while the reader still works on the bytes; this copy
    // keeps them alive and unchanged whatever the caller's own array goes through meanwhile.
    const QByteArray dane = rtf;
    try {
        TRichEditToHtml konwerter;
        konwerter.UstawZglaszanie(&zglaszanie);
        konwerter.Zacznij(strona);
        rtf::CzytajRtfAkapitami(
            dane, QStringLiteral("Tahoma"),
            [&](const rtf::AkapitRtf& a) {
                konwerter.DodajAkapit(a);
                poAkapicie(konwerter);
            },
            uwagi);
        konwerter.Zakoncz();
    } catch (const std::bad_alloc&) {
        throw rtf::BrakPamieciRtf("Za mało pamięci, by zamienić dokument RTF na HTML.");
    }
}

}  // namespace

QString TKonwerterRTF::RtfToHtml(const QByteArray& rtf, rtf::UwagiCzytania* uwagi) {
    QString strona;
    Konwertuj(rtf, strona, uwagi, Zglaszanie(), [](TRichEditToHtml&) {});
    return strona;
}

void TKonwerterRTF::RtfToHtml(const QByteArray& rtf, const std::function<void(QStringView)>& wyjscie,
                              rtf::UwagiCzytania* uwagi) {
    constexpr qsizetype KAWALEK = qsizetype(1) << 20;  // characters
    QString strona;
    Konwertuj(rtf, strona, uwagi, Zglaszanie(), [&](TRichEditToHtml& konwerter) {
        if (konwerter.Zapisane() >= KAWALEK) konwerter.Oddaj(wyjscie);
    });
    if (!strona.isEmpty()) wyjscie(strona);
}

QByteArray TKonwerterRTF::RtfToHtmlCp1250(const QByteArray& rtf) {
    // Every character outside Windows-1250 is a reference already, so nothing is lost here.
    const QString strona = RtfToHtml(rtf);
    try {
        return tekst::DoCp1250(strona);
    } catch (const std::bad_alloc&) {
        throw rtf::BrakPamieciRtf("Za mało pamięci, by zamienić dokument RTF na HTML.");
    }
}

}  // namespace tavik
