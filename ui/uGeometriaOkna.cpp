#include "ui/uGeometriaOkna.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace tavik {

namespace {

// How much of a window must show at the left and right and below its top edge.
constexpr qint64 PasPoziomy = 100;
constexpr qint64 PasPionowy = 50;

qint64 czescWspolna(qint64 od1, qint64 do1, qint64 od2, qint64 do2) {
    return std::max<qint64>(0, std::min(do1, do2) - std::max(od1, od2));
}

}  // namespace

std::optional<QPoint> PolozenieNaEkranach(qint64 lewo, qint64 gora, const QSize& rozmiar,
                                          const QList<QRect>& ekrany) {
    const qint64 w = std::max(1, rozmiar.width()), h = std::max(1, rozmiar.height());
    const QRect* najlepszy = nullptr;
    qint64 najwiecej = 0;
    for (const QRect& e : ekrany) {
        const qint64 pole = czescWspolna(lewo, lewo + w, e.left(), qint64(e.left()) + e.width()) *
                            czescWspolna(gora, gora + h, e.top(), qint64(e.top()) + e.height());
        if (pole > najwiecej) {
            najwiecej = pole;
            najlepszy = &e;
        }
    }
    if (!najlepszy) return std::nullopt;
    const QRect& e = *najlepszy;
    const qint64 pasX = std::min(w, PasPoziomy), pasY = std::min(h, PasPionowy);
    const qint64 x = std::clamp(lewo, qint64(e.left()) - w + pasX,
                                std::max(qint64(e.left()), qint64(e.left()) + e.width() - pasX));
    const qint64 y = std::clamp(gora, qint64(e.top()),
                                std::max(qint64(e.top()), qint64(e.top()) + e.height() - pasY));
    return QPoint(int(x), int(y));
}

QPoint SrodekEkranu(const QSize& rozmiar, const QList<QRect>& ekrany) {
    if (ekrany.isEmpty()) return QPoint(0, 0);
    QRect r(QPoint(0, 0), rozmiar);
    r.moveCenter(ekrany.first().center());
    return PolozenieNaEkranach(r.left(), r.top(), rozmiar, ekrany).value_or(ekrany.first().topLeft());
}

QList<QRect> DostepneEkrany() {
    QList<QRect> ekrany;
    if (QScreen* glowny = QGuiApplication::primaryScreen()) ekrany << glowny->availableGeometry();
    for (QScreen* s : QGuiApplication::screens())
        if (s != QGuiApplication::primaryScreen()) ekrany << s->availableGeometry();
    return ekrany;
}

}  // namespace tavik
