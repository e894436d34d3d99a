#include "ui/UWykres_kolowy.h"

#include "host/stale/uStale.h"
#include "ledger/URaporty.h"
#include "ui/uGeometriaOkna.h"

#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QLocale>
#include <QPieSeries>
#include <QPieSlice>
#include <QLegendMarker>
#include <QVBoxLayout>

#include <cmath>

namespace tavik {

const TWykres_kolowy::Wycinek TWykres_kolowy::Wycinki[6] = {
    {"Brak", 0xD3D3D3},         {"Dostarczone", 0xFFFF00}, {"Wprowadzone", 0xFFA500},
    {"Sprawdzone", 0xADD8E6},   {"Zaksięgowane", 0x9ACD32}, {"Do poprawy", 0xFF0000},
};

TWykres_kolowy::TWykres_kolowy(TPolaczenie& polaczenie, TParametry&, int miesiac, int rok, QWidget* parent)
    : QDialog(parent), polaczenie_(polaczenie), miesiac_(miesiac), rok_(rok) {
    setWindowTitle(PodpisOkna(QStringLiteral("Wykres statusów dokumentów")));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    auto* wykres = new QChart;
    wykres->setTitle(QString());
    wykres->setAnimationOptions(QChart::NoAnimation);
    wykres->legend()->setAlignment(Qt::AlignRight);
    wykres->setBackgroundRoundness(0);
    wykres->layout()->setContentsMargins(0, 0, 0, 0);
    widok_ = new QChartView(wykres, this);
    widok_->setRenderHint(QPainter::Antialiasing);
    auto* uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(0, 0, 0, 0);
    uklad->addWidget(widok_);
    DopasujDoEkranu(*this, QSize(635, 336), TMiejsceOkna::NadWlascicielem);
}

QPieSeries* TWykres_kolowy::Seria() const {
    const QList<QAbstractSeries*> serie = widok_->chart()->series();
    return serie.isEmpty() ? nullptr : qobject_cast<QPieSeries*>(serie.first());
}

void TWykres_kolowy::Przygotuj() {
    const TStatusyDokumentow statusy = PoliczStatusyDokumentow(polaczenie_, rok_, miesiac_);
    QChart* wykres = widok_->chart();
    wykres->removeAllSeries();
    if (!statusy.SaWiersze) return;
    auto* seria = new QPieSeries;
    const double suma = statusy.Suma();
    const QLocale polski(QLocale::Polish, QLocale::Poland);
    for (size_t i = 0; i < statusy.Liczby.size(); ++i) {
        const int liczba = statusy.Liczby[i];
        QPieSlice* wycinek = seria->append(QString::fromUtf8(Wycinki[i].etykieta), liczba);
        wycinek->setColor(QColor::fromRgb(Wycinki[i].kolor));
        // An empty slice draws nothing, not even its edge.
        wycinek->setBorderColor(liczba > 0 ? QColor(Qt::white) : QColor(Qt::transparent));
        // The share as the mark; an empty slice has no room for one.
        const double procent = suma > 0 ? 100.0 * liczba / suma : 0.0;
        wycinek->setLabel(polski.toString(procent, 'f', procent == std::floor(procent) ? 0 : 1) + QStringLiteral(" %"));
        wycinek->setLabelVisible(liczba > 0);
        wycinek->setLabelPosition(QPieSlice::LabelOutside);
    }
    wykres->addSeries(seria);
    // The legend names the statuses (the slice labels carry the percentages).
    const QList<QLegendMarker*> znaczniki = wykres->legend()->markers(seria);
    for (int i = 0; i < znaczniki.size() && i < 6; ++i) znaczniki[i]->setLabel(QString::fromUtf8(Wycinki[i].etykieta));
}

}  // namespace tavik
