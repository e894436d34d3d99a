/*
 * Turns the library's compiled-in file version into the short version text shown in window
 * captions, and holds the fixed Polish labels shared by the module. The caption asks for the
 * version text, which passes the build's version string through the parser; an unusable string
 * comes out empty and the caption simply omits it. The header's extern declarations give the const
 * lists external linkage.
 */
#include "constants/uStale.h"

namespace tavik {

// The file version the main library is built with (see constants/CMakeLists.txt).
#ifdef TAVIK_WERSJA_PLIKU
static const char WersjaPliku[] = TAVIK_WERSJA_PLIKU;
#else
static const char WersjaPliku[] = "";
#endif

QString WersjaZWersjiPliku(const QString& wersjaPliku) {
    const QStringList czesci = wersjaPliku.trimmed().split(QLatin1Char('.'));
    // Empty text still splits into one empty part, so it ends here, as does "5".
    if (czesci.size() < 2) return QString();
    bool ok1 = false, ok2 = false;
    const uint glowna = czesci[0].toUInt(&ok1);
    const uint pomocnicza = czesci[1].toUInt(&ok2);
    // An empty or non-numeric part fails the conversion, so "3." gives an empty result; parts
    // after the second are not checked.
    if (!ok1 || !ok2 || glowna > 0xFFFF || pomocnicza > 0xFFFF) return QString();
    return QString::number(glowna) + QLatin1Char('.') + QString::number(pomocnicza);
}

QString WersjaTekst() { return WersjaZWersjiPliku(QString::fromLatin1(WersjaPliku)); }

QString PodpisOkna(const QString& co) {
    const QString wersja = WersjaTekst();
    return wersja.isEmpty() ? co + QStringLiteral(" - Tavik") : co + QStringLiteral(" - Tavik ") + wersja;
}

const QString OpisModulu = QStringLiteral("Narzędzie dla księgowej. ");

const QStringList NazwyMiesiecy = {
    QStringLiteral("Styczeń"),   QStringLiteral("Luty"),     QStringLiteral("Marzec"),
    QStringLiteral("Kwiecień"),  QStringLiteral("Maj"),      QStringLiteral("Czerwiec"),
    QStringLiteral("Lipiec"),    QStringLiteral("Sierpień"), QStringLiteral("Wrzesień"),
    QStringLiteral("Październik"), QStringLiteral("Listopad"), QStringLiteral("Grudzień")};

const QStringList RodzajeKsiegowosci = {QStringLiteral("KPiR"), QStringLiteral("KH"),
                                        QStringLiteral("Ryczałt")};

// Position is the value, so inserting or reordering names would relabel existing values.
const QStringList StatusyDokumentow = {
    QStringLiteral("Brak"),        QStringLiteral("Dostarczone"),  QStringLiteral("Wprowadzone"),
    QStringLiteral("Sprawdzone"),  QStringLiteral("Zaksięgowane"), QStringLiteral("Do poprawy")};

const QStringList StatusyWynagrodzen = {QStringLiteral("Brak"), QStringLiteral("Wyliczone"),
                                        QStringLiteral("Zaksięgowane"),
                                        QStringLiteral("Do korekty")};

}  // namespace tavik
