/*
 * Carries an engine's reports to the log, to the prompt service or into a list for tests. The log
 * and window reporters hold no state, so one function-local instance of each serves its callers.
 * The recording one keeps messages, questions and progress in a single list, which preserves their
 * relative order.
 */
#include "platform/pytania/Zglaszanie.h"

#include <QCoreApplication>
#include <QThread>

namespace tavik {

void TZglaszanieDziennik::Komunikat(const QString& tekst, Ikona) { qWarning("%s", qUtf8Printable(tekst)); }

bool TZglaszanieDziennik::TakNie(const QString&, const QString&, bool) { return false; }

TZglaszanie& ZglaszanieDziennik() {
    static TZglaszanieDziennik dziennik;
    return dziennik;
}

void TZglaszanieOkien::Komunikat(const QString& tekst, Ikona ikona) { Pytania().Komunikat(tekst, ikona); }

bool TZglaszanieOkien::TakNie(const QString& tytul, const QString& tekst, bool domyslnieTak) {
    return Pytania().TakNie(tytul, tekst, domyslnieTak);
}

bool TZglaszanieOkien::Oddech(bool bezWejscia) {
    const QCoreApplication* app = QCoreApplication::instance();
    // processEvents serves the calling thread's events, so a worker thread, or a run without an
    // application object, skips it and simply goes on.
    if (app && QThread::currentThread() == app->thread())
        QCoreApplication::processEvents(bezWejscia ? QEventLoop::ExcludeUserInputEvents : QEventLoop::AllEvents);
    return true;
}

TZglaszanie& ZglaszanieOkien() {
    static TZglaszanieOkien okna;
    return okna;
}

void TZglaszanieZapis::Komunikat(const QString& tekst, Ikona ikona) {
    wpisy.append({QStringLiteral("komunikat"), QString(), tekst, ikona});
}

bool TZglaszanieZapis::TakNie(const QString& tytul, const QString& tekst, bool) {
    wpisy.append({QStringLiteral("taknie"), tytul, tekst, Ikona::Pytanie});
    return odpowiedzi.isEmpty() ? false : odpowiedzi.takeFirst();
}

void TZglaszanieZapis::Postep(const QString& opis, int pozycja, int maksimum) {
    wpisy.append({QStringLiteral("postep"), QString(), opis, Ikona::Informacja, pozycja, maksimum});
}

bool TZglaszanieZapis::Oddech(bool) {
    ++oddechy;
    // The breath is counted before the test: with przerwijPo 3, the first two return true and the
    // third false; 0 stops at the first.
    return przerwijPo < 0 || oddechy < przerwijPo;
}

QStringList TZglaszanieZapis::komunikaty() const {
    QStringList wynik;
    for (const auto& w : wpisy)
        if (w.rodzaj == QLatin1String("komunikat")) wynik << w.tekst;
    return wynik;
}

}  // namespace tavik
