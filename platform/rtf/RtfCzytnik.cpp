#include "platform/rtf/RtfCzytnik.h"

#include "platform/rtf/StronyKodowe.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <vector>

namespace tavik::rtf {

namespace {

// No real document nests groups this deep; past it the input is treated as hostile.
constexpr std::size_t MAKS_GLEBOKOSC = 1000;

// Where the text of the current group goes.
enum class Cel : std::uint8_t {
    Tekst,           // the body (also field results)
    Pomin,           // ignorable destinations: their text and words are dropped
    TabelaCzcionek,
    TabelaKolorow,
    TabelaList,
    Lista,
    PoziomListy,
    TekstPoziomu,
    TabelaNadpisan,
    Nadpisanie,
    Znacznik,        // \pntext or \listtext: the bullet or number that precedes a list paragraph
    Pn,              // old-style paragraph numbering
    Upr,             // \upr: an ANSI text and its Unicode twin \ud
};

enum class RodzajPn : std::uint8_t { Brak, Punktor, Numer, Kontynuacja };

// The state that RTF keeps per group: braces save it, closing braces bring it back.
struct Stan {
    Cel cel = Cel::Tekst;
    bool otwieraCel = false;   // this group changed the destination (closing it ends that destination)
    bool gwiazdka = false;     // \* seen: the next word is an ignorable destination unless known
    Cel celPrzedUpr = Cel::Tekst;
    // character
    int czcionka = -1;         // -1: the default font (\deff)
    int polPunkty = 24;
    int kolor = 0;
    bool b = false, i = false, u = false, s = false, ukryty = false;
    int uc = 1;
    // paragraph
    Wyrownanie wyrownanie = Wyrownanie::Lewo;
    int ls = 0;
    int ilvl = 0;
    RodzajPn pn = RodzajPn::Brak;

    void ResetZnaku() {
        czcionka = -1;
        polPunkty = 24;
        kolor = 0;
        b = i = u = s = ukryty = false;
    }
    void ResetAkapitu() {
        wyrownanie = Wyrownanie::Lewo;
        ls = 0;
        ilvl = 0;
        pn = RodzajPn::Brak;
    }
};

enum class Slowo : std::uint8_t {
    Nieznane,
    // destinations
    FontTbl, ColorTbl, ListTable, List, ListLevel, LevelText, ListOverrideTable, ListOverride,
    PnText, ListText, Pn, Upr, Ud, FldInst, Pomin,
    // header
    Ansi, AnsiCpg, Mac, Pc, Pca, Deff,
    // font table and colour table
    F, FCharset, Cpg, Red, Green, Blue,
    // lists
    ListId, LevelNfc, Ls, Ilvl, PnLvlBlt, PnLvlBody, PnLvlCont, PnLvl,
    // paragraphs
    Par, Pard, Ql, Qc, Qr, Line, Page, Sect, Cell, Row,
    // characters
    Plain, B, I, Ul, UlNone, Strike, StrikeD, V, Fs, Cf, Uc, U, Bin,
    // special characters
    Tab, Emdash, Endash, Emspace, Enspace, Qmspace, Bullet, Lquote, Rquote, Ldblquote, Rdblquote,
    Zwj, Zwnj, Ltrmark, Rtlmark,
};

const QHash<QByteArray, Slowo>& Slowa() {
    static const QHash<QByteArray, Slowo> slowa = [] {
        QHash<QByteArray, Slowo> s{
            {"fonttbl", Slowo::FontTbl}, {"colortbl", Slowo::ColorTbl},
            {"listtable", Slowo::ListTable}, {"list", Slowo::List}, {"listlevel", Slowo::ListLevel},
            {"leveltext", Slowo::LevelText}, {"listoverridetable", Slowo::ListOverrideTable},
            {"listoverride", Slowo::ListOverride}, {"pntext", Slowo::PnText},
            {"listtext", Slowo::ListText}, {"pn", Slowo::Pn}, {"upr", Slowo::Upr}, {"ud", Slowo::Ud},
            {"fldinst", Slowo::FldInst},
            {"ansi", Slowo::Ansi}, {"ansicpg", Slowo::AnsiCpg}, {"mac", Slowo::Mac}, {"pc", Slowo::Pc},
            {"pca", Slowo::Pca}, {"deff", Slowo::Deff},
            {"f", Slowo::F}, {"fcharset", Slowo::FCharset}, {"cpg", Slowo::Cpg},
            {"red", Slowo::Red}, {"green", Slowo::Green}, {"blue", Slowo::Blue},
            {"listid", Slowo::ListId}, {"levelnfc", Slowo::LevelNfc}, {"levelnfcn", Slowo::LevelNfc},
            {"ls", Slowo::Ls}, {"ilvl", Slowo::Ilvl}, {"pnlvlblt", Slowo::PnLvlBlt},
            {"pnlvlbody", Slowo::PnLvlBody}, {"pnlvlcont", Slowo::PnLvlCont}, {"pnlvl", Slowo::PnLvl},
            {"par", Slowo::Par}, {"pard", Slowo::Pard}, {"ql", Slowo::Ql}, {"qj", Slowo::Ql},
            {"qd", Slowo::Ql}, {"qt", Slowo::Ql}, {"qk", Slowo::Ql}, {"qc", Slowo::Qc},
            {"qr", Slowo::Qr}, {"line", Slowo::Line}, {"page", Slowo::Page}, {"column", Slowo::Page},
            {"sect", Slowo::Sect}, {"cell", Slowo::Cell}, {"nestcell", Slowo::Cell},
            {"row", Slowo::Row}, {"nestrow", Slowo::Row},
            {"plain", Slowo::Plain}, {"b", Slowo::B}, {"i", Slowo::I}, {"ul", Slowo::Ul},
            {"ulnone", Slowo::UlNone}, {"strike", Slowo::Strike}, {"striked", Slowo::StrikeD},
            {"v", Slowo::V}, {"fs", Slowo::Fs}, {"cf", Slowo::Cf}, {"uc", Slowo::Uc},
            {"u", Slowo::U}, {"bin", Slowo::Bin},
            {"tab", Slowo::Tab}, {"emdash", Slowo::Emdash}, {"endash", Slowo::Endash},
            {"emspace", Slowo::Emspace}, {"enspace", Slowo::Enspace}, {"qmspace", Slowo::Qmspace},
            {"bullet", Slowo::Bullet}, {"lquote", Slowo::Lquote}, {"rquote", Slowo::Rquote},
            {"ldblquote", Slowo::Ldblquote}, {"rdblquote", Slowo::Rdblquote},
            {"zwj", Slowo::Zwj}, {"zwnj", Slowo::Zwnj}, {"ltrmark", Slowo::Ltrmark},
            {"rtlmark", Slowo::Rtlmark},
        };
        // Every kind of underline reads as underline.
        for (const char* w : {"uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave", "ulldash",
                              "ulth", "ulthd", "ulthdash", "ulthdashd", "ulthdashdd", "ulthldash",
                              "ululdbwave", "ulw", "ulwave"})
            s.insert(w, Slowo::Ul);
        // Destinations whose content is not part of the visible text.
        for (const char* w :
             {"info", "stylesheet", "pict", "object", "header", "headerl", "headerr", "headerf",
              "footer", "footerl", "footerr", "footerf", "footnote", "annotation", "atnid",
              "atnauthor", "atndate", "atnref", "atntime", "atnicn", "atrfstart", "atrfend",
              "generator", "xmlnstbl", "revtbl", "rsidtbl", "themedata", "colorschememapping",
              "latentstyles", "datastore", "mmathPr", "pgdsctbl", "bkmkstart", "bkmkend",
              "datafield", "template", "filetbl", "private", "nonshppict", "shp", "shpinst",
              "shprslt", "shptxt", "userprops", "docvar", "ftnsep", "ftnsepc", "aftnsep",
              "aftnsepc", "pnseclvl", "pntxta", "pntxtb", "falt", "panose", "fontemb", "fontfile",
              "keywords", "title", "subject", "author", "operator", "doccomm", "company", "manager",
              "category", "hlinkbase", "sp", "sn", "sv", "background", "wgrffmtfilter",
              "passwordhash", "txe", "xe", "tc", "tcn", "rxe", "bxe", "formfield", "objdata",
              "objclass", "objname", "result", "listname", "listpicture", "levelnumbers",
              "lfolevel", "picprop", "blipuid", "defchp", "defpap", "fldtype", "htmltag",
              "mhtmltag", "protusertbl", "xform", "ebcstart", "ebcend", "docfmt"})
            s.insert(w, Slowo::Pomin);
        return s;
    }();
    return slowa;
}

// What a list level shows in front of its paragraphs.
enum class RodzajListy : std::uint8_t { Brak, Punktor, Numer };

struct PoziomListy {
    int nfc = 0;
    QString tekst;
};

struct Czcionka {
    QString nazwa;
    int zestaw = -1;   // \fcharset, -1 when absent
    int cpg = -1;      // \cpg, -1 when absent
};

class Czytnik {
public:
    Czytnik(const QByteArray& dane, const QString& krojZastepczy)
        : p_(dane.constData()), koniec_(dane.constData() + dane.size()), krojZastepczy_(krojZastepczy) {}

    Dokument Czytaj();

private:
    // input
    bool Koniec() const { return p_ >= koniec_; }
    void SlowoSterujace();
    void SymbolSterujacy(char c);
    void Wykonaj(Slowo slowo, bool maParametr, int parametr);
    void OtworzGrupe();
    void ZamknijGrupe();
    void ZamknietoCel(const Stan& zamknieta);
    void UstawCel(Cel cel);

    // text
    void Bajt(char b);
    void Znak(char16_t z);
    void Oproznij();
    void Dostarcz(const QString& tekst);
    int StronaKodowa() const;
    int StronaKodowaCzcionki(int nr) const;
    FormatZnaku Format();

    // paragraphs
    void ZakonczAkapit();
    RodzajListy RodzajAkapitu() const;

    // font and colour tables
    void ZakonczCzcionke();
    void ZakonczKolor();

    const char* p_;
    const char* koniec_;
    QString krojZastepczy_;

    Stan st_;
    std::vector<Stan> stos_;
    int doPominiecia_ = 0;   // fallback characters still to skip after \uN
    bool zakonczony_ = false;

    int ansiCpg_ = 1252;
    int deff_ = 0;
    std::map<int, Czcionka> czcionki_;
    std::vector<Kolor> kolory_;

    // font table entry being read
    bool czcionkaOtwarta_ = false;
    int czcionkaNr_ = 0;
    Czcionka czcionka_;

    // colour table entry being read
    bool skladowa_ = false;
    int rgb_[3] = {0, 0, 0};

    // list table being read
    std::map<int, std::vector<PoziomListy>> listy_;
    std::map<int, int> nadpisania_;  // \ls number -> \listid
    int listaId_ = 0;
    std::vector<PoziomListy> poziomy_;
    PoziomListy poziom_;
    int nadpisanieListId_ = 0;
    int nadpisanieLs_ = 0;

    // text bytes waiting to be decoded in one code page
    QByteArray bajty_;

    // format cache
    bool formatWazny_ = false;
    std::array<int, 4> kluczFormatu_{};
    FormatZnaku format_;

    Akapit akapit_;
    Akapit znacznik_;
    Dokument dok_;
    detail::Dekoder dekoder_;
};

bool CzyLitera(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool CzyCyfra(char c) { return c >= '0' && c <= '9'; }

int WartoscHex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

Dokument Czytnik::Czytaj() {
    // Leading blanks and a UTF-8 byte-order mark are tolerated.
    if (koniec_ - p_ >= 3 && p_[0] == '\xEF' && p_[1] == '\xBB' && p_[2] == '\xBF') p_ += 3;
    while (!Koniec() && (*p_ == ' ' || *p_ == '\t' || *p_ == '\r' || *p_ == '\n' || *p_ == '\0')) ++p_;
    if (Koniec()) return {};
    if (koniec_ - p_ < 5 || std::string_view(p_, 5) != "{\\rtf")
        throw BladRtf("Dane nie są dokumentem RTF.");

    ++p_;
    stos_.push_back(st_);  // the document group; closing it ends the document
    while (!Koniec() && !zakonczony_) {
        const char c = *p_;
        if (st_.cel == Cel::Pomin) {
            // Fast path over skipped data (pictures, themes): only braces and escapes matter.
            if (c != '{' && c != '}' && c != '\\') {
                ++p_;
                continue;
            }
        }
        switch (c) {
        case '{':
            ++p_;
            OtworzGrupe();
            break;
        case '}':
            ++p_;
            ZamknijGrupe();
            break;
        case '\\':
            ++p_;
            if (Koniec()) break;
            if (CzyLitera(*p_))
                SlowoSterujace();
            else
                SymbolSterujacy(*p_++);
            break;
        case '\r':
        case '\n':
        case '\0':
            ++p_;
            break;
        default:
            ++p_;
            st_.gwiazdka = false;
            if (doPominiecia_ > 0) {
                --doPominiecia_;
                break;
            }
            if (c == '\t')
                Znak(u'\t');
            else
                Bajt(c);
            break;
        }
    }
    // A document cut off before its closing brace keeps what it had.
    if (!zakonczony_) {
        Oproznij();
        if (!akapit_.fragmenty.isEmpty() || !znacznik_.fragmenty.isEmpty()) ZakonczAkapit();
    }
    return std::move(dok_);
}

void Czytnik::OtworzGrupe() {
    Oproznij();
    doPominiecia_ = 0;
    if (stos_.size() >= MAKS_GLEBOKOSC)
        throw BladRtf("Dokument RTF ma zbyt głęboko zagnieżdżone grupy.");
    stos_.push_back(st_);
    st_.otwieraCel = false;
    st_.gwiazdka = false;
}

void Czytnik::ZamknijGrupe() {
    Oproznij();
    doPominiecia_ = 0;
    if (stos_.size() <= 1) {
        // The document group ends: the text after the last \par is the last paragraph.
        if (!akapit_.fragmenty.isEmpty() || !znacznik_.fragmenty.isEmpty()) ZakonczAkapit();
        zakonczony_ = true;
        return;
    }
    const Stan zamknieta = st_;
    st_ = stos_.back();
    stos_.pop_back();
    if (zamknieta.otwieraCel) ZamknietoCel(zamknieta);
}

void Czytnik::ZamknietoCel(const Stan& z) {
    switch (z.cel) {
    case Cel::TabelaCzcionek:
        ZakonczCzcionke();
        break;
    case Cel::TabelaKolorow:
        if (skladowa_) ZakonczKolor();
        break;
    case Cel::Lista:
        listy_[listaId_] = poziomy_;
        break;
    case Cel::PoziomListy:
        poziomy_.push_back(poziom_);
        break;
    case Cel::Nadpisanie:
        nadpisania_[nadpisanieLs_] = nadpisanieListId_;
        break;
    case Cel::Pn:
        // Numbering is a paragraph property of the group that holds the \pn group.
        st_.pn = z.pn;
        break;
    default:
        break;
    }
}

void Czytnik::UstawCel(Cel cel) {
    st_.cel = cel;
    st_.otwieraCel = true;
}

void Czytnik::SlowoSterujace() {
    const char* start = p_;
    while (!Koniec() && CzyLitera(*p_)) ++p_;
    const QByteArray nazwa(start, qsizetype(std::min<std::ptrdiff_t>(p_ - start, 32)));
    bool maParametr = false;
    bool ujemny = false;
    long long wartosc = 0;
    if (!Koniec() && *p_ == '-' && p_ + 1 < koniec_ && CzyCyfra(p_[1])) {
        ujemny = true;
        ++p_;
    }
    while (!Koniec() && CzyCyfra(*p_)) {
        maParametr = true;
        if (wartosc < 10'000'000'000LL) wartosc = wartosc * 10 + (*p_ - '0');
        ++p_;
    }
    if (!Koniec() && *p_ == ' ') ++p_;
    if (ujemny) wartosc = -wartosc;
    const int parametr = int(std::clamp<long long>(wartosc, INT32_MIN, INT32_MAX));

    const Slowo slowo = Slowa().value(nazwa, Slowo::Nieznane);
    if (slowo == Slowo::Bin) {
        // Binary data is skipped whatever the destination; its length cannot run past the end.
        Oproznij();
        const long long n = std::max<long long>(0, wartosc);
        p_ += std::min<long long>(n, koniec_ - p_);
        if (doPominiecia_ > 0) --doPominiecia_;
        st_.gwiazdka = false;
        return;
    }
    if (doPominiecia_ > 0) {
        // A control word inside the fallback of \uN counts as one skipped character.
        --doPominiecia_;
        st_.gwiazdka = false;
        return;
    }
    Wykonaj(slowo, maParametr, parametr);
}

void Czytnik::SymbolSterujacy(char c) {
    if (c == '\'') {
        // \'hh: one byte in the current code page.
        int bajt = -1;
        if (koniec_ - p_ >= 2) {
            const int h = WartoscHex(p_[0]);
            const int l = WartoscHex(p_[1]);
            if (h >= 0 && l >= 0) bajt = h * 16 + l;
        }
        if (bajt >= 0) p_ += 2;
        st_.gwiazdka = false;
        if (doPominiecia_ > 0) {
            --doPominiecia_;
            return;
        }
        if (bajt >= 0) Bajt(char(bajt));
        return;
    }
    if (doPominiecia_ > 0) {
        --doPominiecia_;
        st_.gwiazdka = false;
        return;
    }
    if (c == '*') {
        Oproznij();
        st_.gwiazdka = true;
        return;
    }
    st_.gwiazdka = false;
    switch (c) {
    case '\\':
    case '{':
    case '}':
        Bajt(c);
        break;
    case '~': Znak(u'\u00A0'); break;
    case '_': Znak(u'\u2011'); break;
    case '\r':
    case '\n':
        Wykonaj(Slowo::Par, false, 0);
        break;
    default:
        // \- (optional hyphen), \: (index subentry), \| (formula) and unknown symbols show nothing.
        break;
    }
}

void Czytnik::Wykonaj(Slowo slowo, bool maParametr, int parametr) {
    Oproznij();
    const bool gwiazdka = st_.gwiazdka;
    st_.gwiazdka = false;
    const bool wlacz = !maParametr || parametr != 0;
    const Cel cel = st_.cel;
    if (cel == Cel::Pomin) return;
    if (cel == Cel::Upr) {
        // Of an \upr group only its Unicode twin is read.
        if (slowo == Slowo::Ud) UstawCel(st_.celPrzedUpr);
        return;
    }

    switch (slowo) {
    // --- destinations ---------------------------------------------------------------------
    case Slowo::FontTbl: UstawCel(Cel::TabelaCzcionek); return;
    case Slowo::ColorTbl: UstawCel(Cel::TabelaKolorow); return;
    case Slowo::ListTable: UstawCel(Cel::TabelaList); return;
    case Slowo::ListOverrideTable: UstawCel(Cel::TabelaNadpisan); return;
    case Slowo::List:
        if (cel != Cel::TabelaList) break;
        UstawCel(Cel::Lista);
        listaId_ = 0;
        poziomy_.clear();
        return;
    case Slowo::ListLevel:
        if (cel != Cel::Lista) break;
        UstawCel(Cel::PoziomListy);
        poziom_ = PoziomListy{};
        return;
    case Slowo::LevelText:
        if (cel != Cel::PoziomListy) break;
        UstawCel(Cel::TekstPoziomu);
        return;
    case Slowo::ListOverride:
        if (cel != Cel::TabelaNadpisan) break;
        UstawCel(Cel::Nadpisanie);
        nadpisanieListId_ = 0;
        nadpisanieLs_ = 0;
        return;
    case Slowo::PnText:
    case Slowo::ListText:
        UstawCel(cel == Cel::Tekst ? Cel::Znacznik : Cel::Pomin);
        return;
    case Slowo::Pn:
        UstawCel(cel == Cel::Tekst ? Cel::Pn : Cel::Pomin);
        st_.pn = RodzajPn::Brak;
        return;
    case Slowo::Upr:
        st_.celPrzedUpr = cel;
        UstawCel(Cel::Upr);
        return;
    case Slowo::Ud:
        return;
    case Slowo::FldInst:
    case Slowo::Pomin:
        UstawCel(Cel::Pomin);
        return;
    default:
        break;
    }
    if (gwiazdka) {
        // An ignorable destination that this reader does not know.
        UstawCel(Cel::Pomin);
        return;
    }
    switch (cel) {
    case Cel::Pomin:
    case Cel::Upr:
        return;
    case Cel::TabelaCzcionek:
        switch (slowo) {
        case Slowo::F:
            ZakonczCzcionke();
            czcionkaOtwarta_ = true;
            czcionkaNr_ = parametr;
            czcionka_ = Czcionka{};
            break;
        case Slowo::FCharset:
            if (czcionkaOtwarta_) czcionka_.zestaw = parametr;
            break;
        case Slowo::Cpg:
            if (czcionkaOtwarta_) czcionka_.cpg = parametr;
            break;
        case Slowo::U:
            Znak(char16_t(parametr));
            doPominiecia_ = st_.uc;
            break;
        case Slowo::Uc:
            st_.uc = std::clamp(parametr, 0, 16);
            break;
        default:
            break;
        }
        return;
    case Cel::TabelaKolorow: {
        const int wartosc = std::clamp(parametr, 0, 255);
        switch (slowo) {
        case Slowo::Red: rgb_[0] = wartosc; skladowa_ = true; break;
        case Slowo::Green: rgb_[1] = wartosc; skladowa_ = true; break;
        case Slowo::Blue: rgb_[2] = wartosc; skladowa_ = true; break;
        default: break;
        }
        return;
    }
    case Cel::TabelaList:
    case Cel::TabelaNadpisan:
        return;
    case Cel::Lista:
        if (slowo == Slowo::ListId) listaId_ = parametr;
        return;
    case Cel::PoziomListy:
        if (slowo == Slowo::LevelNfc) poziom_.nfc = parametr;
        return;
    case Cel::Nadpisanie:
        if (slowo == Slowo::ListId) nadpisanieListId_ = parametr;
        if (slowo == Slowo::Ls) nadpisanieLs_ = parametr;
        return;
    case Cel::Pn:
        switch (slowo) {
        case Slowo::PnLvlBlt: st_.pn = RodzajPn::Punktor; break;
        case Slowo::PnLvlBody:
        case Slowo::PnLvl: st_.pn = RodzajPn::Numer; break;
        case Slowo::PnLvlCont: st_.pn = RodzajPn::Kontynuacja; break;
        default: break;
        }
        return;
    case Cel::TekstPoziomu:
    case Cel::Tekst:
    case Cel::Znacznik:
        break;
    }

    // Body, list markers and level texts: character and paragraph words.
    switch (slowo) {
    case Slowo::Ansi: ansiCpg_ = 1252; break;
    case Slowo::AnsiCpg: if (parametr > 0) ansiCpg_ = parametr; break;
    case Slowo::Mac: ansiCpg_ = 10000; break;
    case Slowo::Pc: ansiCpg_ = 437; break;
    case Slowo::Pca: ansiCpg_ = 850; break;
    case Slowo::Deff: deff_ = parametr; break;

    case Slowo::Par:
        if (cel == Cel::Tekst) ZakonczAkapit();
        break;
    case Slowo::Pard: st_.ResetAkapitu(); break;
    case Slowo::Ql: st_.wyrownanie = Wyrownanie::Lewo; break;
    case Slowo::Qc: st_.wyrownanie = Wyrownanie::Srodek; break;
    case Slowo::Qr: st_.wyrownanie = Wyrownanie::Prawo; break;
    case Slowo::Ls: st_.ls = parametr; break;
    case Slowo::Ilvl: st_.ilvl = parametr; break;
    case Slowo::Line: Znak(u'\u2028'); break;
    case Slowo::Page:
        if (cel == Cel::Tekst && !akapit_.fragmenty.isEmpty()) Znak(u'\u2028');
        break;
    case Slowo::Sect:
        if (cel == Cel::Tekst && !akapit_.fragmenty.isEmpty()) ZakonczAkapit();
        break;
    case Slowo::Cell: Znak(u'\t'); break;
    case Slowo::Row:
        if (cel != Cel::Tekst) break;
        // The tab of the row's last cell separates nothing.
        if (!akapit_.fragmenty.isEmpty() && akapit_.fragmenty.last().tekst.endsWith(u'\t')) {
            akapit_.fragmenty.last().tekst.chop(1);
            if (akapit_.fragmenty.last().tekst.isEmpty()) akapit_.fragmenty.removeLast();
        }
        if (!akapit_.fragmenty.isEmpty() || !znacznik_.fragmenty.isEmpty()) ZakonczAkapit();
        break;

    case Slowo::Plain: st_.ResetZnaku(); break;
    case Slowo::B: st_.b = wlacz; break;
    case Slowo::I: st_.i = wlacz; break;
    case Slowo::Ul: st_.u = wlacz; break;
    case Slowo::UlNone: st_.u = false; break;
    case Slowo::Strike:
    case Slowo::StrikeD: st_.s = wlacz; break;
    case Slowo::V: st_.ukryty = wlacz; break;
    case Slowo::F: if (maParametr) st_.czcionka = parametr; break;
    case Slowo::Fs: if (maParametr) st_.polPunkty = parametr; break;
    case Slowo::Cf: st_.kolor = maParametr ? parametr : 0; break;
    case Slowo::Uc: st_.uc = std::clamp(parametr, 0, 16); break;
    case Slowo::U:
        Znak(char16_t(parametr));
        doPominiecia_ = st_.uc;
        break;

    case Slowo::Tab: Znak(u'\t'); break;
    case Slowo::Emdash: Znak(u'\u2014'); break;
    case Slowo::Endash: Znak(u'\u2013'); break;
    case Slowo::Emspace: Znak(u'\u2003'); break;
    case Slowo::Enspace: Znak(u'\u2002'); break;
    case Slowo::Qmspace: Znak(u'\u2005'); break;
    case Slowo::Bullet: Znak(u'\u2022'); break;
    case Slowo::Lquote: Znak(u'\u2018'); break;
    case Slowo::Rquote: Znak(u'\u2019'); break;
    case Slowo::Ldblquote: Znak(u'\u201C'); break;
    case Slowo::Rdblquote: Znak(u'\u201D'); break;
    case Slowo::Zwj: Znak(u'\u200D'); break;
    case Slowo::Zwnj: Znak(u'\u200C'); break;
    case Slowo::Ltrmark: Znak(u'\u200E'); break;
    case Slowo::Rtlmark: Znak(u'\u200F'); break;
    default: break;
    }
}

// --- text --------------------------------------------------------------------------------

void Czytnik::Bajt(char b) {
    st_.gwiazdka = false;
    switch (st_.cel) {
    case Cel::Tekst:
    case Cel::Znacznik:
    case Cel::TabelaCzcionek:
    case Cel::TabelaKolorow:
    case Cel::TekstPoziomu:
        bajty_.append(b);
        break;
    default:
        break;
    }
}

void Czytnik::Znak(char16_t z) {
    Oproznij();
    Dostarcz(QString(QChar(z)));
}

int Czytnik::StronaKodowaCzcionki(int nr) const {
    auto it = czcionki_.find(nr < 0 ? deff_ : nr);
    if (it == czcionki_.end()) it = czcionki_.find(deff_);
    if (it == czcionki_.end()) return ansiCpg_;
    if (it->second.cpg > 0) return it->second.cpg;
    if (it->second.zestaw < 0) return ansiCpg_;
    const int strona = detail::StronaKodowaZestawu(it->second.zestaw);
    return strona > 0 ? strona : ansiCpg_;
}

int Czytnik::StronaKodowa() const {
    if (st_.cel == Cel::TabelaCzcionek && czcionkaOtwarta_) {
        if (czcionka_.cpg > 0) return czcionka_.cpg;
        const int strona = czcionka_.zestaw < 0 ? -1 : detail::StronaKodowaZestawu(czcionka_.zestaw);
        return strona > 0 ? strona : ansiCpg_;
    }
    return StronaKodowaCzcionki(st_.czcionka);
}

void Czytnik::Oproznij() {
    if (bajty_.isEmpty()) return;
    const QString tekst = dekoder_.Dekoduj(bajty_, StronaKodowa());
    bajty_.clear();
    Dostarcz(tekst);
}

FormatZnaku Czytnik::Format() {
    const std::array<int, 4> klucz{st_.czcionka, st_.polPunkty, st_.kolor,
                                   (st_.b ? 1 : 0) | (st_.i ? 2 : 0) | (st_.u ? 4 : 0) | (st_.s ? 8 : 0)};
    if (formatWazny_ && klucz == kluczFormatu_) return format_;
    FormatZnaku f;
    auto it = czcionki_.find(st_.czcionka < 0 ? deff_ : st_.czcionka);
    if (it == czcionki_.end()) it = czcionki_.find(deff_);
    f.kroj = it != czcionki_.end() ? it->second.nazwa : krojZastepczy_;
    f.polPunkty = st_.polPunkty;
    if (st_.kolor > 0 && std::size_t(st_.kolor) < kolory_.size()) f.kolor = kolory_[std::size_t(st_.kolor)];
    f.pogrubienie = st_.b;
    f.kursywa = st_.i;
    f.podkreslenie = st_.u;
    f.przekreslenie = st_.s;
    format_ = f;
    kluczFormatu_ = klucz;
    formatWazny_ = true;
    return f;
}

QString Oczysc(const QString& tekst) {
    QString wynik;
    wynik.reserve(tekst.size());
    for (QChar c : tekst)
        if (const char16_t z = detail::ZnakAkapitu(c.unicode())) wynik.append(QChar(z));
    return wynik;
}

void Czytnik::Dostarcz(const QString& tekst) {
    if (tekst.isEmpty()) return;
    switch (st_.cel) {
    case Cel::Tekst:
        if (!st_.ukryty) akapit_.Dopisz(Oczysc(tekst), Format());
        break;
    case Cel::Znacznik:
        if (!st_.ukryty) znacznik_.Dopisz(Oczysc(tekst), Format());
        break;
    case Cel::TekstPoziomu:
        poziom_.tekst += tekst;
        break;
    case Cel::TabelaCzcionek:
        for (QChar c : tekst) {
            if (c == u';') {
                ZakonczCzcionke();
            } else if (czcionkaOtwarta_) {
                czcionka_.nazwa += c;
            }
        }
        break;
    case Cel::TabelaKolorow:
        for (QChar c : tekst)
            if (c == u';') ZakonczKolor();
        break;
    default:
        break;
    }
}

// --- tables ------------------------------------------------------------------------------

void Czytnik::ZakonczCzcionke() {
    if (!czcionkaOtwarta_) return;
    czcionka_.nazwa = detail::NazwaCzcionki(czcionka_.nazwa);
    czcionki_[czcionkaNr_] = czcionka_;
    czcionkaOtwarta_ = false;
    formatWazny_ = false;
}

void Czytnik::ZakonczKolor() {
    kolory_.push_back(skladowa_ ? Kolor::Rgb(qRgb(rgb_[0], rgb_[1], rgb_[2])) : Kolor::Automatyczny());
    skladowa_ = false;
    rgb_[0] = rgb_[1] = rgb_[2] = 0;
    formatWazny_ = false;
}

// --- paragraphs --------------------------------------------------------------------------

// Guesses from the marker text alone: one symbol is a bullet, anything else a number.
RodzajListy ZgadnijZeZnacznika(const QString& znacznik) {
    QString z = znacznik;
    z.remove(u'\t');
    z = z.trimmed();
    if (z.isEmpty()) return RodzajListy::Brak;
    const QList<uint> kody = z.toUcs4();
    if (kody.size() == 1 && !QChar::isLetterOrNumber(char32_t(kody[0]))) return RodzajListy::Punktor;
    return RodzajListy::Numer;
}

RodzajListy Czytnik::RodzajAkapitu() const {
    switch (st_.pn) {
    case RodzajPn::Punktor: return RodzajListy::Punktor;
    case RodzajPn::Numer: return RodzajListy::Numer;
    case RodzajPn::Kontynuacja: return RodzajListy::Brak;
    case RodzajPn::Brak: break;
    }
    const QString znacznik = znacznik_.Tekst();
    if (st_.ls > 0) {
        const auto nad = nadpisania_.find(st_.ls);
        const auto lista = nad == nadpisania_.end() ? listy_.end() : listy_.find(nad->second);
        if (lista == listy_.end()) {
            const RodzajListy r = ZgadnijZeZnacznika(znacznik);
            return r == RodzajListy::Brak ? RodzajListy::Punktor : r;
        }
        const std::vector<PoziomListy>& poziomy = lista->second;
        if (poziomy.empty()) return RodzajListy::Punktor;
        const PoziomListy& p = poziomy[std::size_t(std::clamp(st_.ilvl, 0, int(poziomy.size()) - 1))];
        if (p.nfc == 23) return RodzajListy::Punktor;
        if (p.nfc == 255) {
            // "No number": the level text (after its length byte) may still show a symbol.
            return p.tekst.size() > 1 && p.tekst.mid(1) != u";" ? RodzajListy::Punktor : RodzajListy::Brak;
        }
        return RodzajListy::Numer;
    }
    return ZgadnijZeZnacznika(znacznik) == RodzajListy::Punktor ? RodzajListy::Punktor : RodzajListy::Brak;
}

void Czytnik::ZakonczAkapit() {
    Akapit akapit;
    akapit.wyrownanie = st_.wyrownanie;
    if (RodzajAkapitu() == RodzajListy::Punktor) {
        akapit.numeracja = Numeracja::Punktor;
        akapit.fragmenty = std::move(akapit_.fragmenty);
    } else {
        // A number (or a marker of no known list) stays in the text, where the reader saw it;
        // blanks in front of it only pad the marker.
        akapit.fragmenty = std::move(znacznik_.fragmenty);
        while (!akapit.fragmenty.isEmpty()) {
            QString& t = akapit.fragmenty.first().tekst;
            while (!t.isEmpty() && t.front() == u' ') t.remove(0, 1);
            if (!t.isEmpty()) break;
            akapit.fragmenty.removeFirst();
        }
        for (const Fragment& f : akapit_.fragmenty) akapit.Dopisz(f.tekst, f.format);
    }
    dok_.akapity.append(std::move(akapit));
    akapit_ = Akapit{};
    znacznik_ = Akapit{};
}

}  // namespace

Dokument CzytajRtf(const QByteArray& dane, const QString& krojZastepczy) {
    return Czytnik(dane, krojZastepczy).Czytaj();
}

}  // namespace tavik::rtf
