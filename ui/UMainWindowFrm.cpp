#include "UMainWindowFrm.h"

#include "Pytania.h"
#include "UAktualizacjaTabel.h"
#include "Uparametry.h"
#include "uPolaczenie.h"
#include "uStale.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace tavik {

TMainWindowFrm::TMainWindowFrm(TPolaczenie& polaczenie, q7::IQ7PubliczneApi* api, QWidget* parent)
    : QDialog(parent), polaczenie_(polaczenie), api_(api) {
    setWindowTitle(QStringLiteral("Brevik SQL"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowSystemMenuHint);
    setMinimumSize(1009, 600);
    resize(1490, 731);
    QFont czcionka(QStringLiteral("Tahoma"));
    czcionka.setPointSize(8);
    setFont(czcionka);

    auto* naglowek = new QFrame(this);
    naglowek->setFixedHeight(44);
    naglowek->setAutoFillBackground(true);
    naglowek->setStyleSheet(QStringLiteral(
        "QFrame { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #1f4e79, stop:1 #2e75b6); }"
        "QLabel { color: white; background: transparent; }"));
    tytul_ = new QLabel(QStringLiteral("Tavik ") + WersjaTekst(), naglowek);
    QFont duza(QStringLiteral("Tahoma"));
    duza.setPixelSize(15);
    tytul_->setFont(duza);
    konfiguracja_ = new QLabel(naglowek);
    uzytkownik_ = new QLabel(naglowek);
    auto* uklad = new QHBoxLayout(naglowek);
    uklad->setContentsMargins(12, 0, 12, 0);
    uklad->addWidget(tytul_);
    uklad->addStretch();
    auto* prawe = new QVBoxLayout;
    prawe->setSpacing(0);
    prawe->addWidget(konfiguracja_, 0, Qt::AlignRight);
    prawe->addWidget(uzytkownik_, 0, Qt::AlignRight);
    uklad->addLayout(prawe);

    stan_ = new QLabel(this);
    stan_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    stan_->setWordWrap(true);
    stan_->setMargin(12);

    auto* glowny = new QVBoxLayout(this);
    glowny->setContentsMargins(0, 0, 0, 0);
    glowny->addWidget(naglowek);
    glowny->addWidget(stan_, 1);
}

TMainWindowFrm::~TMainWindowFrm() = default;

void TMainWindowFrm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (pokazano_) return;
    pokazano_ = true;
    // After the window has appeared, so that messages have a parent on screen.
    QTimer::singleShot(0, this, &TMainWindowFrm::FormShow);
}

void TMainWindowFrm::FormShow() {
    if (!polaczenie_.Polacz()) {
        Pytania().Komunikat(polaczenie_.OstatniBlad, TPytania::Ikona::Blad);
        reject();
        return;
    }
    if (!polaczenie_.PolaczZFirma(polaczenie_.NumerFirmy)) {
        Pytania().Komunikat(polaczenie_.OstatniBlad, TPytania::Ikona::Blad);
        reject();
        return;
    }
    // The module's own tables; on false the message has been shown and the run ends quietly.
    TParametry parametry(polaczenie_.BazaGlowna);
    TRaport raport;
    bool schemat = false;
    try {
        schemat = UzupelnijSchemat(polaczenie_, parametry, raport);
    } catch (const fb::Error& e) {
        Pytania().Komunikat(e.message(), TPytania::Ikona::Blad);
    }
    if (!schemat) {
        reject();
        return;
    }
    polaczono_ = true;
    konfiguracja_->setText(polaczenie_.Baza.NazwaKonfiguracji);
    uzytkownik_->setText(polaczenie_.NazwaUzytkownika);
    stan_->setText(QStringLiteral("Połączono z bazą główną: %1\nBaza firmy nr %2: %3\nUżytkownik: %4%5")
                       .arg(polaczenie_.BazaGlowna.name())
                       .arg(polaczenie_.NumerFirmy)
                       .arg(polaczenie_.BazaFirmy.name())
                       .arg(polaczenie_.NazwaUzytkownika)
                       .arg(polaczenie_.CzyAdmin ? QStringLiteral(" (administrator)") : QString()));
}

}  // namespace tavik
