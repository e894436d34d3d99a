#include "ui/uPanelInfo.h"

#include <QBoxLayout>
#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

namespace tavik {

namespace {
constexpr int Wysokosc = 32;
constexpr int Lewo = 8;
constexpr int OdstepOdTekstu = 10;
constexpr int SzerokoscPrzycisku = 200;
constexpr int SzerokoscPaska = 200;
constexpr qsizetype NajdluzszyTekst = 2000;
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
    // A text from the feed may be of any length: what the strip and the tooltip could ever
    // show is kept, on one line.
    QString jedna = tekst.left(NajdluzszyTekst);
    for (QChar& c : jedna)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t')) c = QLatin1Char(' ');
    if (tekst.size() > NajdluzszyTekst) jedna += QChar(0x2026);
    tekst_ = jedna;
    przycisk_->setText(przycisk);
    przycisk_->setVisible(!przycisk.isEmpty());
    pasek_->setVisible(pasek);
    etykieta_->show();
    uloz();
    show();
}

void TPanelInfo::resizeEvent(QResizeEvent* e) {
    QFrame::resizeEvent(e);
    uloz();
}

void TPanelInfo::uloz() {
    // The button and the bar stay beside the text and on the strip: a text too long for the
    // room left ends in "…" and is shown whole as the tooltip.
    const QFontMetrics miary(etykieta_->font());
    const int obok = (przycisk_->isVisibleTo(this) || pasek_->isVisibleTo(this))
                         ? OdstepOdTekstu + std::max(SzerokoscPrzycisku, SzerokoscPaska)
                         : 0;
    const int miejsce = std::max(0, width() - Lewo - obok - Lewo);
    const QString widoczny = miary.horizontalAdvance(tekst_) <= miejsce
                                 ? tekst_
                                 : miary.elidedText(tekst_, Qt::ElideRight, miejsce);
    etykieta_->setText(widoczny);
    etykieta_->setToolTip(widoczny == tekst_ ? QString() : tekst_);
    etykieta_->adjustSize();
    const int x = etykieta_->x() + miary.horizontalAdvance(widoczny) + OdstepOdTekstu;
    przycisk_->move(x, 5);
    pasek_->move(x, 5);
}

void TPanelInfo::UstawPostep(int procent) { pasek_->setValue(qBound(0, procent, 100)); }

}  // namespace tavik
