#include "ui/uPomoc.h"

#include "platform/proces/Uruchamianie.h"

#include <QApplication>
#include <QFileInfo>
#include <QWidget>

namespace tavik {

TPomoc::TPomoc(const QString& sciezkaModulu, QWidget* okno)
    : sciezka_(QFileInfo(sciezkaModulu).absolutePath() + QStringLiteral("/Pomoc.pdf")), okno_(okno) {}

bool TPomoc::Istnieje() const { return QFileInfo(sciezka_).isFile(); }

bool TPomoc::Otworz() const {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::processEvents();
    const bool ok = OtworzWSystemie(sciezka_);
    QApplication::restoreOverrideCursor();
    QApplication::processEvents();
    if (okno_) okno_->update();
    return ok;
}

}  // namespace tavik
