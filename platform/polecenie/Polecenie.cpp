/*
 * Answers help and version requests straight from argv, and puts a failed QCommandLineParser parse
 * into Polish.
 */
#include "platform/polecenie/Polecenie.h"

#include <QCommandLineParser>
#include <QRegularExpression>

#include <cstdio>
#include <cstring>

namespace tavik {

// TAVIK_WERSJA has to be defined as a string literal, since QStringLiteral accepts nothing else.
QString WersjaProgramu() { return QStringLiteral(TAVIK_WERSJA); }

bool PomocLubWersja(int argc, char** argv, const char* program, const char* pomoc) {
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        // What follows "--" is plain arguments, so "program -- -h" does not ask for help.
        if (std::strcmp(a, "--") == 0) break;
        if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0 || std::strcmp(a, "-?") == 0) {
            std::fputs(pomoc, stdout);
            std::fflush(stdout);
            return true;
        }
        if (std::strcmp(a, "--version") == 0 || std::strcmp(a, "-v") == 0) {
            std::printf("%s %s\n", program, qPrintable(WersjaProgramu()));
            std::fflush(stdout);
            return true;
        }
    }
    return false;
}

QString BladParsera(const QCommandLineParser& parser) {
    const QStringList nieznane = parser.unknownOptionNames();
    if (!nieznane.isEmpty()) {
        const QString nazwa = nieznane.first();
        // Qt gives the names without dashes: "x" is shown as "-x" and "plik" as "--plik".
        return QStringLiteral("nieznana opcja „%1%2”.").arg(nazwa.size() == 1 ? QStringLiteral("-") : QStringLiteral("--"), nazwa);
    }
    const QString tekst = parser.errorText();
    // These patterns rely on Qt's exact English wording; any other text falls through to the last
    // return, which quotes it in brackets.
    static const QRegularExpression brak(QStringLiteral("^Missing value after '(.*)'\\.$"));
    static const QRegularExpression nadmiar(QStringLiteral("^Unexpected value after '(.*)'\\.$"));
    if (const auto m = brak.match(tekst); m.hasMatch()) return QStringLiteral("brak wartości po „%1”.").arg(m.captured(1));
    if (const auto m = nadmiar.match(tekst); m.hasMatch())
        return QStringLiteral("opcja „%1” nie przyjmuje wartości.").arg(m.captured(1));
    return QStringLiteral("błędne polecenie (%1).").arg(tekst);
}

}  // namespace tavik
