// Helpers shared by the RTF tests.
#pragma once

#include "platform/rtf/RtfDokument.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>

namespace tavik::rtf {

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

}  // namespace tavik::rtf

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QByteArray& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace testy {

// A document with the header an office's RTF usually has: Windows-1250, Tahoma as font 0,
// a Cyrillic, an ANSI and a symbol font, and red and blue in the colour table.
inline QByteArray Rtf(const QByteArray& tresc) {
    return QByteArray("{\\rtf1\\ansi\\ansicpg1250\\deff0\\deflang1045"
                      "{\\fonttbl{\\f0\\fswiss\\fcharset238 Tahoma;}{\\f1\\fnil\\fcharset204 Arial;}"
                      "{\\f2\\froman\\fcharset0 Times New Roman;}{\\f3\\fnil\\fcharset2 Symbol;}}"
                      "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
                      "\\viewkind4\\uc1\\pard\\plain\\f0\\fs16 ") +
           tresc + "}";
}

inline QStringList Teksty(const tavik::rtf::Dokument& d) {
    QStringList t;
    for (const auto& a : d.akapity) t << a.Tekst();
    return t;
}

// Reads a fixture file; a missing one fails the test with the way to make it.
inline QByteArray Fixture(const QString& nazwa) {
    const QString sciezka = QStringLiteral(TAVIK_RTF_FIXTURES "/") + nazwa;
    QFile plik(sciezka);
    if (!plik.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "missing fixture " << sciezka.toStdString()
                      << ": run `bash tests/platform/rtf/fixtures/przygotuj.sh " TAVIK_RTF_FIXTURES
                         " mail/szablony` (needs the Debian package libreoffice-writer-nogui); "
                         "ctest runs it as the test platform/rtf/fixtures_libreoffice";
        return {};
    }
    return plik.readAll();
}

}  // namespace testy
