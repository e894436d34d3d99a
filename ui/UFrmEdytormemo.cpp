/*
 * Runs a modal dialog around one text field and gives the edited text back through the caller's
 * string. Edytuj builds the dialog on the stack, blocks in exec(), and copies the text out only if
 * BtnZapiszClick has run. That handler is the single place where the result and the accepted flag
 * are set, and reject() hands the same handler to the closing question as its save action.
 */
#include "ui/UFrmEdytormemo.h"

#include "ui/UPolaEdycji.h"
#include "constants/uStale.h"
#include "ui/uGeometriaOkna.h"
#include "ui/uZamykanieOkna.h"
#include "platform/widgets/TKolejnoscTab.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavik {

TFrmEdytormemo::TFrmEdytormemo(const QString& tytul, const QString& tekst, QWidget* rodzic)
    : QDialog(rodzic, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(PodpisOkna(tytul));
    setMinimumSize(600, 400);
    resize(600, 400);

    grupa_ = new QGroupBox(tytul, this);
    memo_ = new TPoleUwag(LimitZnakow, grupa_);
    memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab goes on to the buttons, as in every window of the module.
    memo_->setTabChangesFocus(true);
    memo_->UstawTekst(tekst);
    auto* ukladGrupy = new QVBoxLayout(grupa_);
    ukladGrupy->addWidget(memo_);

    zapisz_ = new QPushButton(QStringLiteral("Zapisz"), this);
    anuluj_ = new QPushButton(QStringLiteral("Anuluj"), this);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
    // one of them.
    zapisz_->setAutoDefault(false);
    anuluj_->setAutoDefault(false);
    connect(zapisz_, &QPushButton::clicked, this, &TFrmEdytormemo::BtnZapiszClick);
    connect(anuluj_, &QPushButton::clicked, this, &QDialog::reject);
    DodajSkrotZapisu(*this, zapisz_);

    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch();
    przyciski->addWidget(zapisz_);
    przyciski->addWidget(anuluj_);
    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(grupa_, 1);
    uklad->addLayout(przyciski);
}

void TFrmEdytormemo::BtnZapiszClick() {
    // The text and the flag must be set before accept(), which ends the exec() that Edytuj is
    // waiting in.
    wynik_ = memo_->Tekst();
    zaakceptowano_ = true;
    accept();
}

void TFrmEdytormemo::reject() {
    ZamknijPoPytaniu(*this, memo_->Zmieniony(), [this] { BtnZapiszClick(); });
}

bool TFrmEdytormemo::focusNextPrevChild(bool dalej) {
    // QDialog's own focus order is the fallback, used only when PrzejdzTabem returns false.
    return PrzejdzTabem(this, dalej) || QDialog::focusNextPrevChild(dalej);
}

bool TFrmEdytormemo::Edytuj(QWidget* rodzic, const QString& tytul, QString& tekst) {
    TFrmEdytormemo okno(tytul, tekst, rodzic);
    // Centred on the window that opened it, and wholly on the screen.
    DopasujDoEkranu(okno, okno.size(), TMiejsceOkna::NadWlascicielem);
    okno.exec();
    // The flag decides here, not the return code of exec(); on this path the caller's string is
    // never assigned.
    if (!okno.Zaakceptowano()) return false;
    tekst = okno.Wynik();
    return true;
}

}  // namespace tavik
