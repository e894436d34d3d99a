// The command line of our programs.
//
// Every program answers --help (-h) and --version (-v) at once, before its application object
// exists: without a display, without a database, without looking at its other arguments. The
// help is the program's own Polish text; the parser's own help and messages (in English) are
// never shown.
//
//     int main(int argc, char** argv) {
//         if (tavik::PomocLubWersja(argc, argv, "tavik-refresh", kPomoc)) return 0;
//         QCoreApplication app(argc, argv);
//         ...
//         if (!parser.parse(app.arguments())) { bledy << tavik::BladParsera(parser) ...
#pragma once

#include <QString>

class QCommandLineParser;

namespace tavik {

// The version of this build ("3.33.0.0").
QString WersjaProgramu();

// When the arguments ask for help or the version: prints `pomoc` or "<program> <version>" to
// standard output and returns true (the program then ends with 0).
bool PomocLubWersja(int argc, char** argv, const char* program, const char* pomoc);

// What a failed QCommandLineParser::parse found wrong, in Polish (the parser's English text
// only where it says something else, after a Polish sentence).
QString BladParsera(const QCommandLineParser& parser);

}  // namespace tavik
