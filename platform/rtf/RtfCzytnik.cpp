#include "platform/rtf/RtfCzytnik.h"

#include "platform/rtf/StronyKodowe.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace tavik::rtf {

namespace {

// No real document nests groups this deep; past it the input is treated as hostile.
constexpr std::size_t MAKS_GLEBOKOSC = 1000;

// No real document needs more entries than these in its tables; later entries are ignored, so
// that a crafted table cannot make the reader keep more than a few hundred kilobytes for it.
constexpr std::size_t MAKS_CZCIONEK = 4096;
constexpr std::size_t MAKS_KOLOROW = 4096;
constexpr std::size_t MAKS_LIST = 4096;         // lists and list overrides, each
constexpr std::size_t MAKS_POZIOMOW_LISTY = 9;  // \ilvl runs from 0 to 8
// Of a level text only its first characters tell a symbol from "nothing".
constexpr qsizetype MAKS_TEKST_POZIOMU = 16;

// Text waiting to be handed on is handed on in pieces of about this many bytes or characters,
// wherever that gives the same result, so that a long run without control words (a colour table
// of nothing but ';') is never held twice over.
constexpr qsizetype KAWALEK_TEKSTU = 65536;

// Code pages whose bytes decode one by one, so that decoding a run in pieces gives what decoding
// it whole does. Double-byte code pages, UTF-8 and those that compose characters (Hebrew,
// Vietnamese) are not among them: their runs are decoded whole.
bool CzyJednobajtowa(int strona) {
    switch (strona) {
    case 437: case 850: case 852: case 866: case 874: case 1250: case 1251: case 1252: case 1253:
    case 1254: case 1256: case 1257: case 10000:
        return true;
    default:
        return false;
    }
}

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
    int kolor = -1;            // -1: no \cf, the automatic colour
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
        kolor = -1;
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

// Control words by name: an open-addressing table over string literals, so that a lookup (one
// per control word of the document) costs a short hash and a comparison, and no copy of the name.
class TabelaSlow {
public:
    TabelaSlow(std::initializer_list<std::pair<std::string_view, Slowo>> slowa) {
        for (const auto& [nazwa, slowo] : slowa) emplace(nazwa, slowo);
    }

    // The first meaning given to a name stays.
    void emplace(std::string_view nazwa, Slowo slowo) {
        std::size_t i = Skrot(nazwa) & MASKA;
        while (pozycje_[i].slowo != Slowo::Nieznane) {
            if (pozycje_[i].nazwa == nazwa) return;
            i = (i + 1) & MASKA;
        }
        pozycje_[i] = {nazwa, slowo};
    }

    Slowo Znajdz(std::string_view nazwa) const {
        for (std::size_t i = Skrot(nazwa) & MASKA;; i = (i + 1) & MASKA) {
            const Pozycja& p = pozycje_[i];
            if (p.slowo == Slowo::Nieznane || TeSame(p.nazwa, nazwa)) return p.slowo;
        }
    }

private:
    static constexpr std::size_t ROZMIAR = 1024;  // a power of two, well over twice the words
    static constexpr std::size_t MASKA = ROZMIAR - 1;

    // Names are short: a plain loop beats a call of memcmp.
    static bool TeSame(std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i]) return false;
        return true;
    }

    static std::size_t Skrot(std::string_view nazwa) {
        std::uint32_t h = 2166136261u;  // FNV-1a
        for (char c : nazwa) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
        return h ^ (h >> 15);
    }

    struct Pozycja {
        std::string_view nazwa;
        Slowo slowo = Slowo::Nieznane;
    };
    std::array<Pozycja, ROZMIAR> pozycje_{};
};

const TabelaSlow& Slowa() {
    static const TabelaSlow slowa = [] {
        TabelaSlow s{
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
            s.emplace(w, Slowo::Ul);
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
            s.emplace(w, Slowo::Pomin);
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
    Czytnik(const QByteArray& dane, const QString& krojZastepczy, const std::function<void(const AkapitRtf&)>& odbiorca)
        : p_(dane.constData()), koniec_(dane.constData() + dane.size()), krojZastepczy_(krojZastepczy),
          odbiorca_(odbiorca) {}

    void Czytaj(UwagiCzytania* uwagi);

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
    void Bajty(const char* poczatek, qsizetype ile);
    void Bajt(char b) { Bajty(&b, 1); }
    void Znak(char16_t z);
    void Zdekoduj();
    void Oproznij();
    void Dostarcz(QStringView tekst);
    int StronaKodowa() const;
    int StronaKodowaCzcionki(int nr) const;
    const FormatZnaku* Format();
    void UniewaznijFormaty();

    // paragraphs
    void ZakonczAkapit();
    RodzajListy RodzajAkapitu() const;

    // font and colour tables
    void ZakonczCzcionke();
    void ZakonczKolor();

    const char* p_;
    const char* koniec_;
    QString krojZastepczy_;
    const std::function<void(const AkapitRtf&)>& odbiorca_;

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

    // Text read but not yet handed to its destination: bytes waiting to be decoded in one code
    // page, and before them the characters decoded so far. Both are handed on whenever something
    // that could change their destination, format or code page comes (a group, a control word
    // other than a character), so that a run of text goes to its paragraph in one piece.
    std::string bajty_;
    QString tekst_;

    // Every format that a run of the paragraphs being read may point to; emptied between
    // paragraphs once it grows.
    std::deque<FormatZnaku> pamiecFormatow_;
    // The character formats met last, by the state that makes them: text that switches between a
    // few formats (bold on, bold off) finds its format here.
    // What makes a format: the font, the size, the colour and the four marks, in two words.
    struct KluczFormatu {
        std::uint64_t a = 0, b = 0;
        bool operator==(const KluczFormatu&) const = default;
    };
    struct ZapamietanyFormat {
        KluczFormatu klucz;
        const FormatZnaku* format = nullptr;
    };
    std::array<ZapamietanyFormat, 8> formaty_;
    std::size_t formatow_ = 0;   // entries of formaty_ in use
    std::size_t nastepny_ = 0;   // the entry to replace next
    std::size_t ostatniFormat_ = 0;  // the entry found last

    // The paragraph being read, the list marker read for it, and the paragraph handed on; their
    // buffers serve paragraph after paragraph.
    AkapitRtf akapit_;
    AkapitRtf znacznik_;
    AkapitRtf gotowy_;
    detail::Dekoder dekoder_;
};

bool CzyLitera(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool CzyCyfra(char c) { return c >= '0' && c <= '9'; }

// A byte that is text wherever it stands: not a brace, a backslash, a line break, a zero or a tab.
bool CzyZwyklyBajt(char c) {
    static constexpr auto zwykle = [] {
        std::array<bool, 256> z{};
        for (int b = 0; b < 256; ++b) z[std::size_t(b)] = true;
        for (unsigned char b : {'{', '}', '\\', '\r', '\n', '\0', '\t'}) z[b] = false;
        return z;
    }();
    return zwykle[static_cast<unsigned char>(c)];
}

bool CzyOdstep(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0'; }

int WartoscHex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void Czytnik::Czytaj(UwagiCzytania* uwagi) {
    // Leading blanks and a UTF-8 byte-order mark are tolerated.
    if (koniec_ - p_ >= 3 && p_[0] == '\xEF' && p_[1] == '\xBB' && p_[2] == '\xBF') p_ += 3;
    while (!Koniec() && CzyOdstep(*p_)) ++p_;
    if (Koniec()) return;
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
            st_.gwiazdka = false;
            if (doPominiecia_ > 0) {
                ++p_;
                --doPominiecia_;
                break;
            }
            if (c == '\t') {
                ++p_;
                Znak(u'\t');
                break;
            }
            // A run of text bytes at once, in pieces that keep what waits for decoding small.
            const char* poczatek = p_;
            const char* granica = p_ + std::min<std::ptrdiff_t>(koniec_ - p_, KAWALEK_TEKSTU);
            while (p_ < granica && CzyZwyklyBajt(*p_)) ++p_;
            Bajty(poczatek, p_ - poczatek);
            break;
        }
    }
    // A document cut off before its closing brace keeps what it had.
    if (!zakonczony_) {
        Oproznij();
        if (!akapit_.przebiegi.empty() || !znacznik_.przebiegi.empty()) ZakonczAkapit();
    }
    if (uwagi) {
        uwagi->niezamknieteGrupy = zakonczony_ ? 0 : int(stos_.size());
        while (!Koniec() && CzyOdstep(*p_)) ++p_;
        uwagi->tekstZaKoncem = zakonczony_ && !Koniec();
    }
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
        if (!akapit_.przebiegi.empty() || !znacznik_.przebiegi.empty()) ZakonczAkapit();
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
        if (listy_.size() < MAKS_LIST || listy_.count(listaId_)) listy_[listaId_] = poziomy_;
        break;
    case Cel::PoziomListy:
        if (poziomy_.size() < MAKS_POZIOMOW_LISTY) poziomy_.push_back(poziom_);
        break;
    case Cel::Nadpisanie:
        if (nadpisania_.size() < MAKS_LIST || nadpisania_.count(nadpisanieLs_))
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
    const std::string_view nazwa(start, std::size_t(std::min<std::ptrdiff_t>(p_ - start, 32)));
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

    const Slowo slowo = Slowa().Znajdz(nazwa);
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

// Control words that only stand for characters, or change nothing of what decides where text
// goes and how it looks (unknown words, \uc): the text before them need not be handed on yet.
bool ZmieniaTylkoTekst(Slowo slowo) {
    switch (slowo) {
    case Slowo::Nieznane:
    case Slowo::U:
    case Slowo::Uc:
    case Slowo::Tab:
    case Slowo::Line:
    case Slowo::Cell:
    case Slowo::Emdash:
    case Slowo::Endash:
    case Slowo::Emspace:
    case Slowo::Enspace:
    case Slowo::Qmspace:
    case Slowo::Bullet:
    case Slowo::Lquote:
    case Slowo::Rquote:
    case Slowo::Ldblquote:
    case Slowo::Rdblquote:
    case Slowo::Zwj:
    case Slowo::Zwnj:
    case Slowo::Ltrmark:
    case Slowo::Rtlmark:
        return true;
    default:
        return false;
    }
}

void Czytnik::Wykonaj(Slowo slowo, bool maParametr, int parametr) {
    // An unknown word after \* opens a skipped destination.
    if (st_.gwiazdka || !ZmieniaTylkoTekst(slowo)) Oproznij();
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
    // The marks of the body's text, the most frequent words by far, at once (as below).
    if (cel == Cel::Tekst && !gwiazdka) {
        switch (slowo) {
        case Slowo::B: st_.b = wlacz; return;
        case Slowo::I: st_.i = wlacz; return;
        case Slowo::Ul: st_.u = wlacz; return;
        case Slowo::UlNone: st_.u = false; return;
        case Slowo::Strike:
        case Slowo::StrikeD: st_.s = wlacz; return;
        default: break;
        }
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
        if (cel == Cel::Tekst && !akapit_.przebiegi.empty()) Znak(u'\u2028');
        break;
    case Slowo::Sect:
        if (cel == Cel::Tekst && !akapit_.przebiegi.empty()) ZakonczAkapit();
        break;
    case Slowo::Cell: Znak(u'\t'); break;
    case Slowo::Row:
        if (cel != Cel::Tekst) break;
        // The tab of the row's last cell separates nothing.
        if (!akapit_.przebiegi.empty() && akapit_.tekst.back() == u'\t') {
            akapit_.tekst.pop_back();
            if (akapit_.przebiegi.back().poczatek == qsizetype(akapit_.tekst.size())) akapit_.przebiegi.pop_back();
        }
        if (!akapit_.przebiegi.empty() || !znacznik_.przebiegi.empty()) ZakonczAkapit();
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

// FormatZnaku's own comparison, the cheap parts first: formats that differ mostly differ in a mark.
bool TenSamFormat(const FormatZnaku& a, const FormatZnaku& b) {
    return &a == &b || (a.pogrubienie == b.pogrubienie && a.kursywa == b.kursywa && a.podkreslenie == b.podkreslenie &&
                        a.przekreslenie == b.przekreslenie && a.polPunkty == b.polPunkty && a.kolor == b.kolor &&
                        a.kroj == b.kroj);
}

template <typename Znak>
void DopiszDoTekstu(std::u16string& cel, const Znak* d, qsizetype n) {
    for (qsizetype i = 0; i < n; ++i) cel.push_back(char16_t(std::make_unsigned_t<Znak>(d[i])));
}

// Appends what a paragraph keeps of the text (the characters that ZnakAkapitu lets through) as
// a run of format `f`, joined to the last run when that has the same format. The text is UTF-16
// or, for plain text, ASCII bytes.
template <typename Znak>
void Dopisz(AkapitRtf& a, const Znak* d, qsizetype n, const FormatZnaku* f) {
    const qsizetype przed = qsizetype(a.tekst.size());
    qsizetype poczatek = 0;  // of the characters kept as they are, not yet appended
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = char16_t(std::make_unsigned_t<Znak>(d[i]));
        const char16_t z = detail::ZnakAkapitu(u);
        if (z == u && z != 0) continue;
        if (i > poczatek) DopiszDoTekstu(a.tekst, d + poczatek, i - poczatek);
        if (z != 0) a.tekst.push_back(z);
        poczatek = i + 1;
    }
    if (n > poczatek) DopiszDoTekstu(a.tekst, d + poczatek, n - poczatek);
    if (qsizetype(a.tekst.size()) == przed) return;
    const bool tenSam = !a.przebiegi.empty() && TenSamFormat(*a.przebiegi.back().format, *f);
    if (!tenSam) a.przebiegi.push_back({przed, f});
}

// Empties a buffer for the next run of text, keeping its memory unless a long run made it large.
template <typename Bufor>
void Wyczysc(Bufor& b) {
    if (b.capacity() > 65536)
        b = Bufor();
    else
        b.resize(0);
}

bool CzyAscii(const char* bajty, qsizetype ile) {
    for (qsizetype i = 0; i < ile; ++i)
        if (static_cast<unsigned char>(bajty[i]) >= 0x80) return false;
    return true;
}

void Czytnik::Bajty(const char* poczatek, qsizetype ile) {
    st_.gwiazdka = false;
    switch (st_.cel) {
    case Cel::Tekst:
    case Cel::Znacznik:
        // ASCII text with nothing waiting before it goes straight into its paragraph: waiting
        // would change nothing, as whatever changes the format hands on the text before it first.
        if (bajty_.empty() && tekst_.isEmpty() && CzyAscii(poczatek, ile)) {
            if (!st_.ukryty) Dopisz(st_.cel == Cel::Tekst ? akapit_ : znacznik_, poczatek, ile, Format());
            break;
        }
        bajty_.append(poczatek, std::size_t(ile));
        break;
    case Cel::TabelaCzcionek:
    case Cel::TabelaKolorow:
    case Cel::TekstPoziomu:
        bajty_.append(poczatek, std::size_t(ile));
        break;
    default:
        return;
    }
    if (qsizetype(bajty_.size()) >= KAWALEK_TEKSTU && CzyJednobajtowa(StronaKodowa())) Oproznij();
}

void Czytnik::Znak(char16_t z) {
    Zdekoduj();
    tekst_.append(QChar(z));
    // Nothing waits before these characters, so they may be handed on at any point.
    if (tekst_.size() >= KAWALEK_TEKSTU) Oproznij();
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

void Czytnik::Zdekoduj() {
    if (bajty_.empty()) return;
    dekoder_.DekodujDo(tekst_, QByteArrayView(bajty_.data(), qsizetype(bajty_.size())), StronaKodowa());
    Wyczysc(bajty_);
}

void Czytnik::Oproznij() {
    if (tekst_.isEmpty() && !bajty_.empty() && (st_.cel == Cel::Tekst || st_.cel == Cel::Znacznik) &&
        CzyAscii(bajty_.data(), qsizetype(bajty_.size()))) {
        // Plain ASCII text of the body, the common case: straight into the paragraph.
        if (!st_.ukryty)
            Dopisz(st_.cel == Cel::Tekst ? akapit_ : znacznik_, bajty_.data(), qsizetype(bajty_.size()), Format());
        Wyczysc(bajty_);
        return;
    }
    Zdekoduj();
    if (tekst_.isEmpty()) return;
    Dostarcz(tekst_);
    Wyczysc(tekst_);
}

const FormatZnaku* Czytnik::Format() {
    const KluczFormatu klucz{
        std::uint64_t(std::uint32_t(st_.czcionka)) << 32 | std::uint32_t(st_.polPunkty),
        std::uint64_t(std::uint32_t(st_.kolor)) << 32 |
            std::uint32_t((st_.b ? 1 : 0) | (st_.i ? 2 : 0) | (st_.u ? 4 : 0) | (st_.s ? 8 : 0))};
    if (formatow_ > 0 && formaty_[ostatniFormat_].klucz == klucz) return formaty_[ostatniFormat_].format;
    for (std::size_t i = 0; i < formatow_; ++i) {
        if (formaty_[i].klucz == klucz) {
            ostatniFormat_ = i;
            return formaty_[i].format;
        }
    }
    FormatZnaku f;
    auto it = czcionki_.find(st_.czcionka < 0 ? deff_ : st_.czcionka);
    if (it == czcionki_.end()) it = czcionki_.find(deff_);
    f.kroj = it != czcionki_.end() ? it->second.nazwa : krojZastepczy_;
    f.polPunkty = st_.polPunkty;
    if (st_.kolor >= 0 && std::size_t(st_.kolor) < kolory_.size()) f.kolor = kolory_[std::size_t(st_.kolor)];
    f.pogrubienie = st_.b;
    f.kursywa = st_.i;
    f.podkreslenie = st_.u;
    f.przekreslenie = st_.s;
    pamiecFormatow_.push_back(std::move(f));
    ostatniFormat_ = nastepny_;
    ZapamietanyFormat& z = formaty_[nastepny_];
    nastepny_ = (nastepny_ + 1) % formaty_.size();
    formatow_ = std::max(formatow_, nastepny_ == 0 ? formaty_.size() : nastepny_);
    z.klucz = klucz;
    z.format = &pamiecFormatow_.back();
    return z.format;
}

void Czytnik::UniewaznijFormaty() {
    formatow_ = 0;
    nastepny_ = 0;
}

void Czytnik::Dostarcz(QStringView tekst) {
    if (tekst.isEmpty()) return;
    switch (st_.cel) {
    case Cel::Tekst:
        if (!st_.ukryty) Dopisz(akapit_, tekst.utf16(), tekst.size(), Format());
        break;
    case Cel::Znacznik:
        if (!st_.ukryty) Dopisz(znacznik_, tekst.utf16(), tekst.size(), Format());
        break;
    case Cel::TekstPoziomu:
        poziom_.tekst += tekst.first(std::min(tekst.size(), MAKS_TEKST_POZIOMU - poziom_.tekst.size()));
        break;
    case Cel::TabelaCzcionek:
        for (QChar c : tekst) {
            if (c == u';') {
                ZakonczCzcionke();
            } else if (czcionkaOtwarta_) {
                detail::DopiszDoKroju(czcionka_.nazwa, c.unicode());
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
    czcionkaOtwarta_ = false;
    if (czcionki_.size() >= MAKS_CZCIONEK && !czcionki_.count(czcionkaNr_)) return;
    czcionka_.nazwa = detail::NazwaCzcionki(czcionka_.nazwa);
    czcionki_[czcionkaNr_] = czcionka_;
    UniewaznijFormaty();
}

void Czytnik::ZakonczKolor() {
    if (kolory_.size() < MAKS_KOLOROW)
        kolory_.push_back(skladowa_ ? Kolor::Rgb(qRgb(rgb_[0], rgb_[1], rgb_[2])) : Kolor::Automatyczny());
    skladowa_ = false;
    rgb_[0] = rgb_[1] = rgb_[2] = 0;
    UniewaznijFormaty();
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
    const QString znacznik = QString::fromUtf16(znacznik_.tekst.data(), qsizetype(znacznik_.tekst.size()));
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
    AkapitRtf& akapit = gotowy_;
    akapit.wyrownanie = st_.wyrownanie;
    if (RodzajAkapitu() == RodzajListy::Punktor) {
        akapit.numeracja = Numeracja::Punktor;
        std::swap(akapit.tekst, akapit_.tekst);
        std::swap(akapit.przebiegi, akapit_.przebiegi);
    } else {
        // A number (or a marker of no known list) stays in the text, where the reader saw it;
        // blanks in front of it only pad the marker.
        akapit.numeracja = Numeracja::Brak;
        std::swap(akapit.tekst, znacznik_.tekst);
        std::swap(akapit.przebiegi, znacznik_.przebiegi);
        qsizetype odstepy = 0;
        while (odstepy < qsizetype(akapit.tekst.size()) && akapit.tekst[std::size_t(odstepy)] == u' ') ++odstepy;
        if (odstepy > 0) {
            // Runs made of blanks alone go; the others start that much earlier.
            std::vector<AkapitRtf::Przebieg>& p = akapit.przebiegi;
            std::size_t zostaje = 0;
            for (std::size_t i = 0; i < p.size(); ++i) {
                const qsizetype koniec = i + 1 < p.size() ? p[i + 1].poczatek : qsizetype(akapit.tekst.size());
                if (koniec <= odstepy) continue;
                p[zostaje++] = {std::max<qsizetype>(p[i].poczatek - odstepy, 0), p[i].format};
            }
            p.resize(zostaje);
            akapit.tekst.erase(0, std::size_t(odstepy));
        }
        if (akapit.przebiegi.empty()) {
            // Without a marker the runs are the paragraph's as they are (they are joined already).
            std::swap(akapit.tekst, akapit_.tekst);
            std::swap(akapit.przebiegi, akapit_.przebiegi);
        } else {
            for (std::size_t i = 0; i < akapit_.przebiegi.size(); ++i) {
                const QStringView t = akapit_.TekstPrzebiegu(i);
                Dopisz(akapit, t.utf16(), t.size(), akapit_.przebiegi[i].format);
            }
        }
    }
    odbiorca_(akapit);
    for (AkapitRtf* a : {&gotowy_, &akapit_, &znacznik_}) {
        Wyczysc(a->tekst);
        a->przebiegi.clear();
    }
    // No run points to a format any more.
    if (pamiecFormatow_.size() > 256) {
        pamiecFormatow_.clear();
        UniewaznijFormaty();
    }
}

}  // namespace

Akapit AkapitRtf::DoAkapitu() const {
    Akapit a;
    a.wyrownanie = wyrownanie;
    a.numeracja = numeracja;
    a.fragmenty.reserve(qsizetype(przebiegi.size()));
    for (std::size_t i = 0; i < przebiegi.size(); ++i)
        a.fragmenty.append(Fragment{*przebiegi[i].format, TekstPrzebiegu(i).toString()});
    return a;
}

void CzytajRtfAkapitami(const QByteArray& dane, const QString& krojZastepczy,
                        const std::function<void(const AkapitRtf&)>& odbiorca, UwagiCzytania* uwagi) {
    Czytnik(dane, krojZastepczy, odbiorca).Czytaj(uwagi);
}

Dokument CzytajRtf(const QByteArray& dane, const QString& krojZastepczy, UwagiCzytania* uwagi) {
    try {
        Dokument dokument;
        CzytajRtfAkapitami(
            dane, krojZastepczy, [&](const AkapitRtf& a) { dokument.akapity.append(a.DoAkapitu()); }, uwagi);
        return dokument;
    } catch (const std::bad_alloc&) {
        throw BrakPamieciRtf("Za mało pamięci, by odczytać dokument RTF.");
    }
}

}  // namespace tavik::rtf
