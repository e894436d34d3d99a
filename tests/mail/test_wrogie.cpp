// Crafted RTF that tries to make the conversion eat the memory. Each file goes through
// tavik-rtf2html in a child process whose address space is limited to a few hundred megabytes:
// the conversion must end with the page or with a clear Polish error, never be killed by an
// uncaught std::bad_alloc.
#include "tests/wspolne/PomocRtf.h"

#include <QDir>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <functional>

namespace {

// The address sanitizer reserves terabytes of address space for its shadow memory: a program
// built with it does not even start under the address-space limit these runs set.
#if defined(__SANITIZE_ADDRESS__)
#define POMIN_POD_SANITYZEREM_ADRESOW() GTEST_SKIP() << "limit przestrzeni adresowej a sanityzer adresów"
#else
#define POMIN_POD_SANITYZEREM_ADRESOW() static_cast<void>(0)
#endif

constexpr rlim_t LIMIT_PAMIECI = 256u << 20;

QByteArray Powtorz(const QByteArray& kawalek, int ile) {
    QByteArray wynik;
    wynik.reserve(kawalek.size() * ile);
    for (int i = 0; i < ile; ++i) wynik += kawalek;
    return wynik;
}

const QByteArray NAGLOWEK = "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fcharset238 Tahoma;}}";

// A typeface name of 100,000 characters and 20,000 bold toggles: each change of format writes the
// typeface into the page again.
QByteArray DlugiKrojIPrzelaczenia() {
    return "{\\rtf1\\ansi{\\fonttbl{\\f0 " + QByteArray(100000, 'A') + ";}}\\f0 " + Powtorz("\\b x\\b0 y", 20000) +
           "\\par}";
}

QByteArray TabelaCzcionek() {
    QByteArray rtf = "{\\rtf1{\\fonttbl";
    rtf.reserve(21 << 20);
    for (int i = 0; i < 1500000; ++i) rtf += "{\\f" + QByteArray::number(i) + " a;}";
    return rtf + "}\\f1499999 x}";
}

struct WrogiPlik {
    const char* opis;
    std::function<QByteArray()> dane;
    bool wynik;             // the page is expected; otherwise an error naming `komunikat`
    const char* komunikat;  // in the error, when one is expected
};

struct Przebieg {
    int kod = -1;       // exit status, -1 when the process was killed
    int sygnal = 0;
    QByteArray wyjscie;
    QString bledy;
};

QByteArray Czytaj(const QString& sciezka) {
    QFile f(sciezka);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs tavik-rtf2html on the file with the address space limited.
Przebieg UruchomZLimitem(const QString& plik, const QString& katalog) {
    const QByteArray program = TAVIK_RTF2HTML;
    const QByteArray argument = QFile::encodeName(plik);
    const QByteArray wyjscie = QFile::encodeName(katalog + u"/wyjscie"_qs);
    const QByteArray bledy = QFile::encodeName(katalog + u"/bledy"_qs);
    const pid_t pid = fork();
    if (pid == 0) {
        // Only async-signal-safe calls between fork and exec.
        const rlimit limit{LIMIT_PAMIECI, LIMIT_PAMIECI};
        const int o = open(wyjscie.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int b = open(bledy.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (o < 0 || b < 0 || dup2(o, 1) < 0 || dup2(b, 2) < 0 || setrlimit(RLIMIT_AS, &limit) != 0) _exit(126);
        char* const argv[] = {const_cast<char*>(program.constData()), const_cast<char*>(argument.constData()), nullptr};
        execv(argv[0], argv);
        _exit(127);
    }
    Przebieg p;
    int status = 0;
    EXPECT_GT(pid, 0);
    if (pid <= 0 || waitpid(pid, &status, 0) != pid) return p;
    if (WIFEXITED(status)) p.kod = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) p.sygnal = WTERMSIG(status);
    p.wyjscie = Czytaj(katalog + u"/wyjscie"_qs);
    p.bledy = QString::fromUtf8(Czytaj(katalog + u"/bledy"_qs));
    return p;
}

class Wrogie : public ::testing::TestWithParam<WrogiPlik> {};

TEST_P(Wrogie, KonczySieWynikiemLubBledemWOgraniczonejPamieci) {
    POMIN_POD_SANITYZEREM_ADRESOW();
    const WrogiPlik& w = GetParam();
    QTemporaryDir katalog;
    ASSERT_TRUE(katalog.isValid());
    const QString plik = katalog.filePath(u"wrogi.rtf"_qs);
    {
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_GT(f.write(w.dane()), 0);
    }
    const Przebieg p = UruchomZLimitem(plik, katalog.path());
    ASSERT_EQ(p.sygnal, 0) << w.opis << ": killed by signal " << p.sygnal << ", " << p.bledy.toStdString();
    if (w.wynik) {
        EXPECT_EQ(p.kod, 0) << w.opis << ": " << p.bledy.toStdString();
        EXPECT_TRUE(p.wyjscie.endsWith("</HTML>\r\n")) << w.opis;
    } else {
        EXPECT_EQ(p.kod, 3) << w.opis << ": " << p.bledy.toStdString();
        EXPECT_TRUE(p.bledy.contains(QString::fromUtf8(w.komunikat))) << w.opis << ": " << p.bledy.toStdString();
        EXPECT_TRUE(p.wyjscie.isEmpty()) << w.opis;
    }
}

INSTANTIATE_TEST_SUITE_P(
    PamiecOgraniczona, Wrogie,
    ::testing::Values(
        WrogiPlik{"a typeface of 100,000 characters, 20,000 bold toggles", DlugiKrojIPrzelaczenia, true, ""},
        WrogiPlik{"8 MB of bold toggles: the page would not fit",
                  [] { return NAGLOWEK + Powtorz("\\b a\\b0a", 1 << 20) + "}"; }, false,
                  "Za mało pamięci, by zamienić dokument RTF na HTML."},
        WrogiPlik{"1,500,000 fonts", TabelaCzcionek, true, ""},
        WrogiPlik{"32,000,000 colours", [] { return "{\\rtf1{\\colortbl" + QByteArray(32 << 20, ';') + "}\\cf5 x}"; },
                  true, ""},
        WrogiPlik{"600,000 list levels",
                  [] {
                      return "{\\rtf1{\\*\\listtable{\\list" + Powtorz("{\\listlevel{\\leveltext x}}", 600000) +
                             "\\listid1}}\\ls1 x}";
                  },
                  true, ""},
        WrogiPlik{"100,000 nested groups", [] { return "{\\rtf1 " + QByteArray(100000, '{') + "x"; }, false,
                  "Dokument RTF ma zbyt głęboko zagnieżdżone grupy."},
        WrogiPlik{"\\bin of 99,999,999,999 bytes", [] { return QByteArray("{\\rtf1 a\\bin99999999999 xyz}"); }, true, ""}),
    [](const auto& info) { return "p" + std::to_string(info.index); });

TEST(Wrogie, DlugiKrojPrzycietyAStronaLiniowa) {
    POMIN_POD_SANITYZEREM_ADRESOW();
    QTemporaryDir katalog;
    ASSERT_TRUE(katalog.isValid());
    const QString plik = katalog.filePath(u"wrogi.rtf"_qs);
    const QByteArray rtf = DlugiKrojIPrzelaczenia();
    {
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(rtf);
    }
    const Przebieg p = UruchomZLimitem(plik, katalog.path());
    ASSERT_EQ(p.kod, 0) << p.bledy.toStdString();
    // The typeface as Windows knows it: 31 characters.
    EXPECT_TRUE(p.wyjscie.contains("font-family: " + QByteArray(31, 'A') + ";"));
    EXPECT_FALSE(p.wyjscie.contains(QByteArray(32, 'A')));
    // Every toggle costs a span of its own, and no more.
    EXPECT_EQ(p.wyjscie.count("<SPAN"), 40001);
    EXPECT_LT(p.wyjscie.size(), 40 * rtf.size());
}

}  // namespace
