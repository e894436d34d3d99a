/*
 * Finds the help document in the module's folder and hands it to the desktop to open. The path is
 * fixed at construction, and Otworz does not check it, so callers ask Istnieje first.
 */
#include "ui/uPomoc.h"

#include "platform/proces/Uruchamianie.h"
#include "platform/pytania/Pytania.h"

#include <QApplication>
#include <QFileInfo>
#include <QWidget>

namespace tavik {

TPomoc::TPomoc(const QString& sciezkaModulu, QWidget* okno)
    : sciezka_(QFileInfo(sciezkaModulu).absolutePath() + QStringLiteral("/Pomoc.pdf")), okno_(okno) {}

bool TPomoc::Istnieje() const { return QFileInfo(sciezka_).isFile(); }

QString TPomoc::KomunikatBledu(const QString& sciezka) {
    return QStringLiteral("Nie udało się otworzyć pomocy (") + sciezka +
           QStringLiteral("). W systemie nie ma programu, który otwiera pliki PDF.");
}

bool TPomoc::Otworz() const {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::processEvents();
    // The desktop may say only later that nothing opened the document.
    const QString tekst = KomunikatBledu(sciezka_);
    // The callback holds its own copy of the text because it may run after this method has
    // returned.
    const bool ok =
        OtworzWSystemie(sciezka_, [tekst] { Pytania().Komunikat(tekst, TPytania::Ikona::Ostrzezenie); });
    // Each override cursor needs its own restore; doing it here keeps the wait cursor off the
    // message below.
    QApplication::restoreOverrideCursor();
    QApplication::processEvents();
    if (okno_) okno_->update();
    if (!ok) Pytania().Komunikat(tekst, TPytania::Ikona::Ostrzezenie);
    return ok;
}

}  // namespace tavik
