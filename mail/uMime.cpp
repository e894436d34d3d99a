#include "mail/uMime.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSet>

// GLib names a struct member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gmime/gmime.h>
#pragma pop_macro("signals")

#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavik {

namespace {

// Zbuduj calls this each time; the once flag lets g_mime_init run a single time even when several
// threads build their first message together.
void InicjujGMime() {
    static std::once_flag raz;
    std::call_once(raz, [] { g_mime_init(); });
}

// Gives back the one reference a Wsk holds. GMime containers take a reference of their own to what
// is added to them, so a part lives on in the tree after the local pointer to it is gone.
struct ZwolnijGObject {
    void operator()(gpointer o) const {
        if (o) g_object_unref(o);
    }
};
template <class T>
using Wsk = std::unique_ptr<T, ZwolnijGObject>;

// True for an empty text as well. Tab and line ends count as not plain, since they lie below 0x20.
bool ZwyklyAscii(const QString& tekst) {
    for (QChar z : tekst)
        if (z.unicode() < 0x20 || z.unicode() > 0x7e) return false;
    return true;
}

// A line end inside a subject or name would start a new header line. Besides the ASCII controls
// this catches DEL, the range 0x80 to 0x9f and the Unicode line and paragraph separators.
bool MaZnakiSterujace(const QString& tekst) {
    for (QChar z : tekst)
        if (z.unicode() < 0x20 || z.unicode() == 0x7f || (z.unicode() >= 0x80 && z.unicode() < 0xa0) ||
            z.unicode() == 0x2028 || z.unicode() == 0x2029)
            return true;
    return false;
}

// An address as the envelope and the headers carry it. Left to the server to judge, except what
// would break the header or the SMTP command it goes into.
bool PoprawnyAdres(const QString& adres) {
    for (QChar z : adres) {
        const char16_t c = z.unicode();
        // Leaves only 0x21 to 0x7e, so every later toLatin1 on an address that passed is lossless.
        if (c <= 0x20 || c >= 0x7f) return false;
        if (QStringLiteral("<>(),;:\"\\[]").contains(z)) return false;
    }
    return true;
}

// Longest plain text left as it is in a header line; longer text goes as encoded words, which
// fold.
constexpr qsizetype NAJDLUZSZY_TEKST = 60;

// A display name: a quoted string when it is short plain ASCII, encoded words otherwise.
QByteArray Nazwa(const QString& nazwa) {
    if (ZwyklyAscii(nazwa) && nazwa.size() <= NAJDLUZSZY_TEKST) {
        QByteArray w = nazwa.toLatin1();
        // Backslashes are doubled first; the other way round, the ones put before quotes would be
        // doubled too. A name a"b comes out as "a\"b".
        w.replace('\\', "\\\\").replace('"', "\\\"");
        return '"' + w + '"';
    }
    // The test above is the same one SlowaZakodowane starts with, so a name that gets here is
    // encoded and never comes back as bare text.
    return TBudowaMime::SlowaZakodowane(nazwa);
}

// A name made only of spaces counts as no name, and the address then stands alone in angle
// brackets.
QByteArray Skrzynka(const QString& nazwa, const QString& adres) {
    if (nazwa.trimmed().isEmpty()) return '<' + adres.toLatin1() + '>';
    const QByteArray n = Nazwa(nazwa);
    // After encoded words the address starts a line of its own, so that no line grows past 76.
    return n + (n.startsWith("=?") ? "\r\n <" : " <") + adres.toLatin1() + '>';
}

// Domain for the Message-ID: the part after the last @, or localhost when there is no @ or nothing
// follows it.
QByteArray Domena(const QString& adres) {
    const qsizetype malpa = adres.lastIndexOf(QLatin1Char('@'));
    const QString d = malpa >= 0 ? adres.mid(malpa + 1) : QString();
    return d.isEmpty() ? QByteArrayLiteral("localhost") : d.toLatin1();
}

// Reads a whole file whose size has been checked against what is left of the budget. Only a
// regular file is read: a FIFO or a device named as a logo or an attachment would hold the
// batch (or feed it without end), so it is refused before a byte is read; the file is opened
// without waiting (a FIFO's open would wait for a writer) and checked on its descriptor.
bool CzytajPlik(const QString& sciezka, const QString& rodzaj, qint64& zostalo, QByteArray& dane,
                QString& blad) {
    const int fd = ::open(QFile::encodeName(sciezka).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        blad = QStringLiteral("Nie można odczytać pliku (%1) „%2”: %3.")
                   .arg(rodzaj, sciezka, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        blad = QStringLiteral("Plik (%1) „%2” nie jest zwykłym plikiem (np. jest kolejką FIFO lub urządzeniem); "
                              "wiadomości nie wysłano.")
                   .arg(rodzaj, sciezka);
        return false;
    }
    QFile plik;
    if (!plik.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        blad = QStringLiteral("Nie można odczytać pliku (%1) „%2”: %3.").arg(rodzaj, sciezka, plik.errorString());
        return false;
    }
    const qint64 rozmiar = qint64(st.st_size);
    if (rozmiar > zostalo) {
        blad = QStringLiteral("Pliki wiadomości są zbyt duże (razem ponad %1 MB): %2 „%3”.")
                   .arg(TBudowaMime::MAKS_ROZMIAR_PLIKOW >> 20)
                   .arg(rodzaj, sciezka);
        return false;
    }
    dane = plik.read(rozmiar + 1);
    if (plik.error() != QFileDevice::NoError || dane.size() != rozmiar) {
        blad = QStringLiteral("Nie można odczytać pliku (%1) „%2”: plik zmienił się w trakcie odczytu lub jest "
                              "nieczytelny.")
                   .arg(rodzaj, sciezka);
        return false;
    }
    zostalo -= rozmiar;
    return true;
}

Wsk<GMimePart> CzescPliku(const QByteArray& typ, const QByteArray& dane, const QString& nazwa,
                          const char* dyspozycja, const char* identyfikator) {
    const qsizetype ukosnik = typ.indexOf('/');
    Wsk<GMimePart> czesc(g_mime_part_new_with_type(typ.left(ukosnik).constData(), typ.mid(ukosnik + 1).constData()));
    Wsk<GMimeStream> strumien(g_mime_stream_mem_new_with_buffer(dane.constData(), size_t(dane.size())));
    // The default encoding marks the stream as raw bytes; the Base64 set on the part below is
    // applied when the tree is written.
    Wsk<GMimeDataWrapper> opakowanie(g_mime_data_wrapper_new_with_stream(strumien.get(), GMIME_CONTENT_ENCODING_DEFAULT));
    g_mime_part_set_content(czesc.get(), opakowanie.get());
    g_mime_part_set_content_encoding(czesc.get(), GMIME_CONTENT_ENCODING_BASE64);
    g_mime_object_set_disposition(GMIME_OBJECT(czesc.get()), dyspozycja);
    g_mime_part_set_filename(czesc.get(), nazwa.toUtf8().constData());
    g_mime_object_set_content_id(GMIME_OBJECT(czesc.get()), identyfikator);
    return czesc;
}

}  // namespace

// Text that is long or not plain is cut into pieces of at most 39 UTF-8 bytes, each encoded as a
// word of its own. A plain text of 61 letters gives two words, of 39 and 22 bytes.
QByteArray TBudowaMime::SlowaZakodowane(const QString& tekst, const QByteArray& odstep) {
    if (ZwyklyAscii(tekst) && tekst.size() <= NAJDLUZSZY_TEKST) return tekst.toLatin1();
    // 39 bytes make 52 Base64 characters: with "=?UTF-8?B?" and "?=" a word has 64, and a line
    // holding one after a header name ("Subject: ") stays within the 76 that encoded words allow.
    constexpr qsizetype NAJWIECEJ = 39;
    const QByteArray utf8 = tekst.toUtf8();
    QByteArray wynik;
    qsizetype poczatek = 0;
    while (poczatek < utf8.size()) {
        // For twenty letters of two bytes each (40 bytes) the cut at 39 would split the last
        // letter, so it moves back to 38 and the second word holds 2 bytes. A character has at
        // most 4 bytes, so the piece never shrinks to nothing and the loop moves on.
        qsizetype koniec = std::min(poczatek + NAJWIECEJ, utf8.size());
        // Never between the bytes of one character: back off continuation bytes.
        while (koniec < utf8.size() && koniec > poczatek && (uchar(utf8[koniec]) & 0xc0) == 0x80) --koniec;
        // Mail readers drop white space between neighbouring encoded words, so the fold does not
        // show up in the decoded text.
        if (!wynik.isEmpty()) wynik += odstep;
        wynik += "=?UTF-8?B?" + utf8.mid(poczatek, koniec - poczatek).toBase64() + "?=";
        poczatek = koniec;
    }
    return wynik;
}

QByteArray TBudowaMime::TypPliku(const QString& sciezka) {
    static const QHash<QString, QByteArray> typy = {
        {"pdf", "application/pdf"},
        {"doc", "application/msword"},
        {"docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
        {"xls", "application/vnd.ms-excel"},
        {"xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
        {"odt", "application/vnd.oasis.opendocument.text"},
        {"ods", "application/vnd.oasis.opendocument.spreadsheet"},
        {"rtf", "application/rtf"},
        {"txt", "text/plain"},
        {"csv", "text/csv"},
        {"xml", "application/xml"},
        {"zip", "application/zip"},
        {"png", "image/png"},
        {"jpg", "image/jpeg"},
        {"jpeg", "image/jpeg"},
    };
    // Only the part after the last dot counts, in any letter case: "UMOWA.PDF" gives
    // application/pdf.
    return typy.value(QFileInfo(sciezka).suffix().toLower(), QByteArrayLiteral("application/octet-stream"));
}

bool TBudowaMime::Zbuduj(const TDaneWiadomosci& dane, TWiadomoscMime& wynik, QString& blad) {
    wynik = {};
    blad.clear();
    InicjujGMime();

    // Headers first: nothing is read before the message is known to be writable.
    if (MaZnakiSterujace(dane.Temat)) {
        blad = QStringLiteral("Temat wiadomości zawiera znaki sterujące (np. koniec wiersza): „%1”.").arg(dane.Temat);
        return false;
    }
    // RFC 5322 allows 998 characters in a line; an encoded subject is folded into short lines,
    // but servers and programs take the header as a whole, so the whole of it is held to that.
    if (const qsizetype dlugosc = qsizetype(sizeof "Subject: " - 1) + SlowaZakodowane(dane.Temat, " ").size();
        dlugosc > MAKS_DLUGOSC_TEMATU) {
        blad = QStringLiteral("Temat wiadomości jest za długi: po zakodowaniu ma %1 znaków, a poczta przyjmuje w "
                              "nagłówku najwyżej %2. Skróć temat (lub dane, z których powstaje): „%3…”.")
                   .arg(dlugosc)
                   .arg(MAKS_DLUGOSC_TEMATU)
                   .arg(dane.Temat.left(80));
        return false;
    }
    auto zlyAdres = [&](const QString& adres, const QString& rola) {
        blad = QStringLiteral("Niepoprawny adres e-mail (%1): „%2”. Adres nie może zawierać spacji, polskich liter "
                              "ani znaków <>(),;:\"\\[].")
                   .arg(rola, adres);
        return false;
    };
    auto zlaNazwa = [&](const QString& nazwa) {
        blad = QStringLiteral("Nazwa adresata lub nadawcy zawiera znaki sterujące: „%1”.").arg(nazwa);
        return false;
    };
    if (!PoprawnyAdres(dane.NadawcaAdres)) return zlyAdres(dane.NadawcaAdres, QStringLiteral("nadawca"));
    if (MaZnakiSterujace(dane.NadawcaNazwa)) return zlaNazwa(dane.NadawcaNazwa);
    for (const TAdresat& a : dane.Do) {
        if (!PoprawnyAdres(a.Adres)) return zlyAdres(a.Adres, QStringLiteral("adresat"));
        if (MaZnakiSterujace(a.Nazwa)) return zlaNazwa(a.Nazwa);
    }
    for (const QString& a : dane.DW)
        if (!PoprawnyAdres(a)) return zlyAdres(a, QStringLiteral("DW"));
    for (const QString& a : dane.UDW)
        if (!PoprawnyAdres(a)) return zlyAdres(a, QStringLiteral("UDW"));

    // The files, each read once and checked.
    qint64 zostalo = MAKS_ROZMIAR_PLIKOW;
    QByteArray logo;
    const bool zLogo = !dane.Logo.isEmpty() && QFileInfo::exists(dane.Logo);
    if (zLogo && !CzytajPlik(dane.Logo, QStringLiteral("logo"), zostalo, logo, blad)) return false;
    QList<QByteArray> pliki;
    for (const QString& sciezka : dane.Zalaczniki) {
        if (!QFileInfo::exists(sciezka)) {
            blad = QStringLiteral("Nie znaleziono pliku załącznika „%1”. Wiadomość nie została wysłana.").arg(sciezka);
            return false;
        }
        QByteArray zawartosc;
        if (!CzytajPlik(sciezka, QStringLiteral("załącznik"), zostalo, zawartosc, blad)) return false;
        pliki.append(std::move(zawartosc));
    }

    // The MIME tree.
    Wsk<GMimeMultipart> powiazane(g_mime_multipart_new_with_subtype("related"));
    g_mime_object_set_content_type_parameter(GMIME_OBJECT(powiazane.get()), "charset", "UTF-8");
    g_mime_object_set_content_type_parameter(GMIME_OBJECT(powiazane.get()), "type", "multipart/alternative");

    Wsk<GMimeMultipart> alternatywa(g_mime_multipart_new_with_subtype("alternative"));
    {
        const QByteArray html = dane.TrescHtml.toUtf8();
        Wsk<GMimePart> tresc(g_mime_part_new_with_type("text", "html"));
        g_mime_object_set_content_type_parameter(GMIME_OBJECT(tresc.get()), "charset", "UTF-8");
        Wsk<GMimeStream> strumien(g_mime_stream_mem_new_with_buffer(html.constData(), size_t(html.size())));
        Wsk<GMimeDataWrapper> opakowanie(g_mime_data_wrapper_new_with_stream(strumien.get(), GMIME_CONTENT_ENCODING_DEFAULT));
        g_mime_part_set_content(tresc.get(), opakowanie.get());
        g_mime_part_set_content_encoding(tresc.get(), GMIME_CONTENT_ENCODING_BASE64);
        g_mime_multipart_add(alternatywa.get(), GMIME_OBJECT(tresc.get()));
    }
    g_mime_multipart_add(powiazane.get(), GMIME_OBJECT(alternatywa.get()));

    if (zLogo) {
        auto czesc = CzescPliku("image/png", logo, QFileInfo(dane.Logo).fileName(), "inline", "logo_small");
        g_mime_multipart_add(powiazane.get(), GMIME_OBJECT(czesc.get()));
    }
    for (qsizetype i = 0; i < pliki.size(); ++i) {
        const QString& sciezka = dane.Zalaczniki[i];
        auto czesc = CzescPliku(TypPliku(sciezka), pliki[i], QFileInfo(sciezka).fileName(), "attachment",
                                QByteArray("plik" + QByteArray::number(i)).constData());
        g_mime_multipart_add(powiazane.get(), GMIME_OBJECT(czesc.get()));
    }

    GMimeFormatOptions* opcje = g_mime_format_options_new();
    g_mime_format_options_set_newline_format(opcje, GMIME_NEWLINE_FORMAT_DOS);
    g_mime_format_options_set_param_encoding_method(opcje, GMIME_PARAM_ENCODING_METHOD_RFC2231);
    Wsk<GMimeStream> wyjscie(g_mime_stream_mem_new());
    const ssize_t zapisano = g_mime_object_write_to_stream(GMIME_OBJECT(powiazane.get()), opcje, wyjscie.get());
    g_mime_format_options_free(opcje);
    if (zapisano < 0) {
        blad = QStringLiteral("Nie udało się zbudować wiadomości MIME.");
        return false;
    }
    GByteArray* bajty = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(wyjscie.get()));

    // The message headers, written here so that every header text is encoded the same way.
    QByteArray naglowki;
    naglowki += "From: " + Skrzynka(dane.NadawcaNazwa, dane.NadawcaAdres) + "\r\n";
    QByteArray doKogo;
    for (const TAdresat& a : dane.Do) {
        if (!doKogo.isEmpty()) doKogo += ",\r\n ";
        doKogo += Skrzynka(a.Nazwa, a.Adres);
    }
    if (!doKogo.isEmpty()) naglowki += "To: " + doKogo + "\r\n";
    if (!dane.DW.isEmpty()) {
        QByteArray dw;
        for (const QString& a : dane.DW) {
            if (!dw.isEmpty()) dw += ",\r\n ";
            dw += '<' + a.toLatin1() + '>';
        }
        naglowki += "Cc: " + dw + "\r\n";
    }
    naglowki += "Subject: " + SlowaZakodowane(dane.Temat) + "\r\n";
    {
        GDateTime* teraz = g_date_time_new_now_local();
        char* data = g_mime_utils_header_format_date(teraz);
        naglowki += QByteArray("Date: ") + data + "\r\n";
        g_free(data);
        g_date_time_unref(teraz);
        char* id = g_mime_utils_generate_message_id(Domena(dane.NadawcaAdres).constData());
        naglowki += QByteArray("Message-ID: <") + id + ">\r\n";
        g_free(id);
    }
    naglowki += "MIME-Version: 1.0\r\n";

    wynik.Tresc = naglowki + QByteArray(reinterpret_cast<const char*>(bajty->data), qsizetype(bajty->len));
    wynik.Nadawca = dane.NadawcaAdres.toLatin1();
    QSet<QByteArray> byly;
    auto dodaj = [&](const QString& adres) {
        const QByteArray a = adres.toLatin1();
        if (byly.contains(a.toLower())) return;
        byly.insert(a.toLower());
        wynik.Odbiorcy.append(a);
    };
    for (const TAdresat& a : dane.Do) dodaj(a.Adres);
    for (const QString& a : dane.DW) dodaj(a);
    for (const QString& a : dane.UDW) dodaj(a);
    wynik.ZLogo = zLogo;
    return true;
}

}  // namespace tavik
