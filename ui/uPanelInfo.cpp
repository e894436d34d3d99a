#include "ui/uPanelInfo.h"

#include <QBoxLayout>
#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace tavik {

namespace {
constexpr int Wysokosc = 32;
constexpr int Lewo = 8;
constexpr int OdstepOdTekstu = 10;
constexpr int SzerokoscPrzycisku = 200;
constexpr int SzerokoscPaska = 200;
}  // namespace

TPanelInfo::TPanelInfo(QWidget* okno) : QFrame(okno) {
    setObjectName(QStringLiteral("panelInfo"));
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setFixedHeight(Wysokosc);
    QFont gruba = font();
    gruba.setBold(true);
    etykieta_ = new QLabel(this);
    etykieta_->setFont(gruba);
    etykieta_->setTextFormat(Qt::PlainText);  // names from the feed are never markup
    etykieta_->move(Lewo, 7);
    przycisk_ = new QPushButton(this);
    przycisk_->setFont(gruba);
    przycisk_->setFixedSize(SzerokoscPrzycisku, 20);
    przycisk_->hide();
    pasek_ = new QProgressBar(this);
    pasek_->setRange(0, 100);
    pasek_->setValue(0);
    pasek_->setTextVisible(false);
    pasek_->setFixedSize(SzerokoscPaska, 20);
    pasek_->hide();
    connect(przycisk_, &QPushButton::clicked, this, &TPanelInfo::Kliknieto);
    if (auto* uklad = qobject_cast<QBoxLayout*>(okno ? okno->layout() : nullptr)) uklad->addWidget(this);
    hide();
}

void TPanelInfo::Pokaz(int krok, const QString& tekst, const QString& przycisk, bool pasek) {
    krok_ = krok;
    etykieta_->setText(tekst);
    etykieta_->adjustSize();
    etykieta_->show();
    const int obok = etykieta_->x() + QFontMetrics(etykieta_->font()).horizontalAdvance(tekst) + OdstepOdTekstu;
    przycisk_->setText(przycisk);
    przycisk_->move(obok, 5);
    przycisk_->setVisible(!przycisk.isEmpty());
    pasek_->move(obok, 5);
    pasek_->setVisible(pasek);
    show();
}

void TPanelInfo::UstawPostep(int procent) { pasek_->setValue(qBound(0, procent, 100)); }

}  // namespace tavik
