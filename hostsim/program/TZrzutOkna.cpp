#include "hostsim/program/TZrzutOkna.h"

#include <QApplication>
#include <QDialog>
#include <QPixmap>

#include <cstdio>
#include <cstdlib>

namespace q7host {

namespace {
constexpr int OdstepSprawdzaniaMs = 100;
// Time a window gets to lay itself out and paint before it is captured.
constexpr int CzasNaRysowanieMs = 1000;
}  // namespace

TZrzutOkna::TZrzutOkna(QString plik, int limitSekund, QObject* rodzic)
    : QObject(rodzic), plik_(std::move(plik)), limitSekund_(limitSekund) {
    sprawdzanie_.setInterval(OdstepSprawdzaniaMs);
    connect(&sprawdzanie_, &QTimer::timeout, this, &TZrzutOkna::Sprawdz);
    limit_.setSingleShot(true);
    connect(&limit_, &QTimer::timeout, this, [this] {
        if (zakonczony_ || okno_) return;
        std::fprintf(stderr, "Żadne okno modułu nie pojawiło się w ciągu %d s; zrzut ekranu "
                             "nie powstał\n", limitSekund_);
        std::fflush(stdout);
        std::fflush(stderr);
        // The module may be blocked anywhere inside its run: nothing short of leaving the
        // process ends it.
        std::_Exit(3);
    });
}

void TZrzutOkna::Start() {
    sprawdzanie_.start();
    limit_.start(limitSekund_ * 1000);
}

QWidget* TZrzutOkna::WidoczneOkno() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || !w->isWindow()) continue;
        const Qt::WindowType typ = w->windowType();
        if (typ == Qt::ToolTip || typ == Qt::Popup || typ == Qt::Desktop) continue;
        return w;
    }
    return nullptr;
}

void TZrzutOkna::Sprawdz() {
    if (zakonczony_) {
        // Whatever the module opens after the capture is closed too, so that the run ends.
        if (QWidget* w = WidoczneOkno()) Zamknij(w);
        return;
    }
    if (okno_) return;
    if (QWidget* w = WidoczneOkno()) {
        okno_ = w;
        QTimer::singleShot(CzasNaRysowanieMs, this, &TZrzutOkna::Zrob);
    }
}

void TZrzutOkna::Zrob() {
    if (!okno_ || !okno_->isVisible()) {
        okno_.clear();  // gone before it could be captured: wait for the next one
        return;
    }
    const QPixmap obraz = okno_->grab();
    if (!obraz.save(plik_, "PNG")) {
        std::fprintf(stderr, "Nie można zapisać zrzutu ekranu do %s\n", qPrintable(plik_));
        zakonczony_ = true;
        Zamknij(okno_);
        return;
    }
    std::printf("Zrzut ekranu: %s\n", qPrintable(plik_));
    std::fflush(stdout);
    zakonczony_ = zapisany_ = true;
    limit_.stop();
    Zamknij(okno_);
}

void TZrzutOkna::Zamknij(QWidget* okno) {
    if (auto* dialog = qobject_cast<QDialog*>(okno))
        dialog->reject();
    else
        okno->close();
}

}  // namespace q7host
