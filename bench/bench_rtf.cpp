// bench_rtf [MB [TEMPLATE]]: converts RTF to the HTML page of a mail body (TKonwerterRTF::RtfToHtml)
// for four inputs of MB megabytes each (default 20): plain text, text of \uN characters, a change of
// format every 4 bytes, and a real letter (the body of TEMPLATE, default the ZUS template, repeated).
// Each case runs in a child process of its own, which builds its input, converts it once and
// reports the time and its peak resident memory (getrusage ru_maxrss) before and after the
// conversion. Prints per case the speed in MB of RTF a second and the memory the conversion took
// on top of its input, as a multiple of the page's size in bytes (one byte a character, as the page
// goes out in Windows-1250; the QString holding it takes two). Last line:
// "MB/s min X, memory Y x output", the slowest case and the hungriest one.
// Then the same four inputs through the program tavik-rtf2html, its page written to a file: the
// speed; beside it the time a plain write of as many bytes to a file in that folder takes (the
// floor that the file system sets: a page of hundreds of megabytes costs the kernel more than the
// conversion); and the program's peak resident set above that of the program on an empty
// template (its libraries) and above the size of its input (which it reads whole), per byte of
// the page it wrote: what it holds of the page. Last line: "program: MB/s min X, peak Y x page".
#include "mail/uRichEditToHtml.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace {

constexpr double MB = 1024.0 * 1024.0;

struct Wynik {
    bool ok = false;
    double sekundy = 0;
    long long wejscie = 0;    // bytes of RTF
    long long strona = 0;     // characters of the page
    long long pamiec = 0;     // bytes of peak resident memory above the state before the conversion
    char blad[200] = {};
};

const QByteArray NAGLOWEK =
    "{\\rtf1\\ansi\\ansicpg1250\\deff0\\deflang1045\\uc1\r\n"
    "{\\fonttbl{\\f0\\fnil\\fcharset238 Tahoma;}{\\f1\\fnil\\fcharset238 Arial;}}\r\n"
    "{\\colortbl ;\\red192\\green0\\blue0;\\red31\\green58\\blue104;}\r\n"
    "\\viewkind4\\pard\\plain\\f0\\fs20 ";

// The header, then the unit repeated until the size is reached, then the closing brace.
QByteArray Powtorz(const QByteArray& naglowek, const QByteArray& jednostka, long long rozmiar) {
    QByteArray rtf;
    rtf.reserve(qsizetype(rozmiar + jednostka.size() + naglowek.size() + 8));
    rtf += naglowek;
    while (rtf.size() < rozmiar) rtf += jednostka;
    rtf += "}\r\n";
    return rtf;
}

QByteArray ZwyklyTekst(long long rozmiar) {
    return Powtorz(NAGLOWEK,
                   "Uprzejmie informujemy, ze kwota do zaplaty za biezacy miesiac wynosi {ZUS_SUMA} zl, "
                   "a termin platnosci uplywa {TERMIN_ZUS}. Prosimy o terminowa wplate.\\par\r\n",
                   rozmiar);
}

QByteArray TekstUnicode(long long rozmiar) {
    // Polish letters (some written as themselves in the page, some as references), Cyrillic,
    // typographic quotes and a character beyond the BMP.
    return Powtorz(NAGLOWEK,
                   "\\u379?\\u243?\\u322?\\u263? \\u281?\\u347?\\u108?\\u261? \\u1055?\\u1088?\\u1080? "
                   "\\u8222?\\u8221? \\u8364? \\u-10179?\\u-8704? \\u261?\\u263?\\u281?\\u322?\\u324?\\par\r\n",
                   rozmiar);
}

QByteArray ZmianyFormatu(long long rozmiar) {
    // "\b a" and "\b0a": a change of format, and one character, every 4 bytes.
    QByteArray linia;
    for (int i = 0; i < 16; ++i) linia += "\\b a\\b0a";
    linia += "\\par\r\n";
    return Powtorz(NAGLOWEK, linia, rozmiar);
}

QByteArray List(const QByteArray& szablon, long long rozmiar) {
    // The body runs from the first \pard to the brace that closes the document.
    const qsizetype poczatek = szablon.indexOf("\\pard");
    const qsizetype koniec = szablon.lastIndexOf('}');
    if (poczatek < 0 || koniec < poczatek) return {};
    return Powtorz(szablon.left(poczatek), szablon.mid(poczatek, koniec - poczatek), rozmiar);
}

long long MaksRss() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return static_cast<long long>(r.ru_maxrss) * 1024;
}

// Runs one case in a child process: `dane` builds the input there.
Wynik Przypadek(int argc, char** argv, const std::function<QByteArray()>& dane) {
    int rura[2];
    if (pipe(rura) != 0) {
        Wynik w;
        std::snprintf(w.blad, sizeof w.blad, "pipe: %s", std::strerror(errno));
        return w;
    }
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        close(rura[0]);
        Wynik w;
        {
            // The mail code converts on the GUI thread of an application; the converter lets it
            // handle events while it runs.
            QCoreApplication app(argc, argv);
            const QByteArray rtf = dane();
            w.wejscie = rtf.size();
            const long long przed = MaksRss();
            const auto start = std::chrono::steady_clock::now();
            try {
                const QString strona = tavik::TKonwerterRTF().RtfToHtml(rtf);
                w.sekundy = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                w.pamiec = MaksRss() - przed;
                w.strona = strona.size();
                w.ok = w.wejscie > 0 && w.strona > 0;
            } catch (const std::exception& e) {
                std::snprintf(w.blad, sizeof w.blad, "%s", e.what());
            }
        }
        const ssize_t n = write(rura[1], &w, sizeof w);
        _exit(n == ssize_t(sizeof w) ? 0 : 1);
    }
    close(rura[1]);
    Wynik w;
    ssize_t przeczytane = 0;
    while (przeczytane < ssize_t(sizeof w)) {
        const ssize_t n = read(rura[0], reinterpret_cast<char*>(&w) + przeczytane, sizeof w - size_t(przeczytane));
        if (n <= 0) break;
        przeczytane += n;
    }
    close(rura[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (przeczytane != ssize_t(sizeof w)) {
        w = Wynik{};
        std::snprintf(w.blad, sizeof w.blad, "the child ended without a result (status %d)", status);
    }
    return w;
}

// Seconds to write `bajtow` bytes to a new file `sciezka` in pieces of a megabyte.
double ZapisPliku(const QByteArray& sciezka, long long bajtow) {
    const std::vector<char> kawalek(size_t(1) << 20, 'x');
    const auto start = std::chrono::steady_clock::now();
    const int fd = open(sciezka.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return 0;
    for (long long zapisane = 0; zapisane < bajtow;) {
        const ssize_t n = write(fd, kawalek.data(), size_t(std::min<long long>(bajtow - zapisane, kawalek.size())));
        if (n <= 0) break;
        zapisane += n;
    }
    close(fd);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    unlink(sciezka.constData());
    return s;
}

// Runs tavik-rtf2html on `wejscie` with its output going to `wyjscie`: the time, and the peak
// resident set the child reached.
Wynik Program(const QByteArray& wejscie, const QByteArray& wyjscie) {
    Wynik w;
    std::fflush(stdout);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const int fd = open(wyjscie.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0 || dup2(fd, STDOUT_FILENO) < 0) _exit(126);
        execl(TAVIK_RTF2HTML, TAVIK_RTF2HTML, wejscie.constData(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage r{};
    if (pid < 0 || wait4(pid, &status, 0, &r) != pid) {
        std::snprintf(w.blad, sizeof w.blad, "fork/wait: %s", std::strerror(errno));
        return w;
    }
    w.sekundy = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::snprintf(w.blad, sizeof w.blad, "the program ended with status %d", status);
        return w;
    }
    struct stat st {};
    if (stat(wejscie.constData(), &st) == 0) w.wejscie = st.st_size;
    if (stat(wyjscie.constData(), &st) == 0) w.strona = st.st_size;
    w.pamiec = static_cast<long long>(r.ru_maxrss) * 1024;
    w.ok = w.wejscie > 0 && w.strona > 0;
    return w;
}

}  // namespace

int main(int argc, char** argv) {
    const double mb = argc > 1 ? std::atof(argv[1]) : 20.0;
    const QString sciezka = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(TAVIK_BENCH_SZABLON);
    if (mb <= 0) {
        std::fprintf(stderr, "usage: bench_rtf [MB [TEMPLATE.rtf]]\n");
        return 2;
    }
    QFile plik(sciezka);
    if (!plik.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(sciezka));
        return 2;
    }
    const QByteArray szablon = plik.readAll();
    const long long rozmiar = static_cast<long long>(mb * MB);

    const struct {
        const char* nazwa;
        std::function<QByteArray()> dane;
    } przypadki[] = {
        {"plain text", [&] { return ZwyklyTekst(rozmiar); }},
        {"\\uN text", [&] { return TekstUnicode(rozmiar); }},
        {"format change every 4 bytes", [&] { return ZmianyFormatu(rozmiar); }},
        {"letter (template body repeated)", [&] { return List(szablon, rozmiar); }},
    };

    std::printf("RTF to HTML, %.0f MB each; memory: peak resident set above the input, per byte of the page\n", mb);
    double minMbs = 1e30;
    double maksPamiec = 0;
    bool wszystkie = true;
    for (const auto& p : przypadki) {
        const Wynik w = Przypadek(argc, argv, p.dane);
        if (!w.ok) {
            std::printf("%-32s failed: %s\n", p.nazwa, w.blad);
            wszystkie = false;
            continue;
        }
        const double mbs = double(w.wejscie) / MB / std::max(w.sekundy, 1e-9);
        const double pamiec = double(w.pamiec) / double(w.strona);
        std::printf("%-32s %7.1f MB in %6.2f s = %6.1f MB/s; page %7.1f MB; memory %7.1f MB = %5.2f x output\n",
                    p.nazwa, double(w.wejscie) / MB, w.sekundy, mbs, double(w.strona) / MB, double(w.pamiec) / MB,
                    pamiec);
        minMbs = std::min(minMbs, mbs);
        maksPamiec = std::max(maksPamiec, pamiec);
    }
    if (!wszystkie) return 1;
    std::printf("MB/s min %.1f, memory %.2f x output\n", minMbs, maksPamiec);

    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "cannot make a temporary folder\n");
        return 1;
    }
    const QByteArray wejscie = QFile::encodeName(dir.filePath(QStringLiteral("wejscie.rtf")));
    const QByteArray wyjscie = QFile::encodeName(dir.filePath(QStringLiteral("strona.html")));
    const auto zapiszWejscie = [&](const QByteArray& rtf) {
        QFile f(QFile::decodeName(wejscie));
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(rtf) == rtf.size()) return true;
        std::fprintf(stderr, "cannot write %s\n", wejscie.constData());
        return false;
    };
    if (!zapiszWejscie(NAGLOWEK + "}")) return 1;
    const Wynik pusty = Program(wejscie, wyjscie);
    if (!pusty.ok) {
        std::printf("empty template failed: %s\n", pusty.blad);
        return 1;
    }
    std::printf("tavik-rtf2html FILE.rtf > FILE.html; peak: resident set above the program's on an empty template "
                "(%.1f MB) and the input, per byte of the page\n",
                double(pusty.pamiec) / MB);
    double minMbsProgramu = 1e30;
    double maksSzczyt = 0;
    for (const auto& p : przypadki) {
        if (!zapiszWejscie(p.dane())) return 1;
        unlink(wyjscie.constData());
        const Wynik w = Program(wejscie, wyjscie);
        const double podloga = ZapisPliku(wyjscie + ".zapis", w.strona);
        if (!w.ok) {
            std::printf("%-32s failed: %s\n", p.nazwa, w.blad);
            wszystkie = false;
            continue;
        }
        const double mbs = double(w.wejscie) / MB / std::max(w.sekundy, 1e-9);
        const double ponad = double(std::max(0LL, w.pamiec - pusty.pamiec - w.wejscie));
        const double szczyt = ponad / double(w.strona);
        std::printf("%-32s %7.1f MB in %6.2f s = %6.1f MB/s (write floor %5.2f s); page %7.1f MB; peak %7.1f MB = "
                    "%5.2f x page\n",
                    p.nazwa, double(w.wejscie) / MB, w.sekundy, mbs, podloga, double(w.strona) / MB, ponad / MB, szczyt);
        minMbsProgramu = std::min(minMbsProgramu, mbs);
        maksSzczyt = std::max(maksSzczyt, szczyt);
    }
    if (!wszystkie) return 1;
    std::printf("program: MB/s min %.1f, peak %.2f x page\n", minMbsProgramu, maksSzczyt);
    return 0;
}
