/*
 * Closes an editing dialog, asking first when there are unsaved changes, and ties Ctrl+S to its
 * save button.
 */
#include "ui/uZamykanieOkna.h"

#include "platform/pytania/Pytania.h"
#include "ui/uWykonanie.h"

#include <QDialog>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>

namespace tavik {

void ZamknijPoPytaniu(QDialog& okno, bool zmieniono, const std::function<void()>& zapisz) {
    if (!zmieniono) {
        // Uses done() and not reject(): the dialog's own reject() leads here, so calling it would
        // recurse without end.
        okno.done(QDialog::Rejected);
        return;
    }
    switch (Pytania().ZapisacZmiany()) {
    case TPytania::Odpowiedz::Tak: Wykonaj(nullptr, zapisz); break;
    case TPytania::Odpowiedz::Nie: okno.done(QDialog::Rejected); break;
    case TPytania::Odpowiedz::Anuluj: break;
    }
}

void DodajSkrotZapisu(QDialog& okno, QPushButton* zapisz) {
    auto* skrot = new QShortcut(QKeySequence::Save, &okno);
    skrot->setContext(Qt::WindowShortcut);
    // With the button as context, the connection ends when the button is destroyed, so the lambda
    // can't use a dangling pointer.
    QObject::connect(skrot, &QShortcut::activated, zapisz, [zapisz] {
        if (zapisz->isEnabled() && zapisz->isVisible()) zapisz->click();
    });
    zapisz->setToolTip(zapisz->text() + QStringLiteral(" (Ctrl+S)"));
}

}  // namespace tavik
