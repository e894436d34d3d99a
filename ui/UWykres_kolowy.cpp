/*
 * Shows how one month's document rows divide among the statuses and which companies stand behind a
 * clicked one. The constructor only builds the empty chart and the hidden list; Przygotuj must
 * follow to count the rows, keep the result in statusy_ and draw the slices. Clicks on slices and
 * legend entries go to PokazFirmy, which reads the kept result and not the database. A status is a
 * plain index from 0 to 5 that must mean the same in the labels, colours, counts and company
 * lists.
 */
#include "ui/UWykres_kolowy.h"

#include "constants/uStale.h"
#include "ledger/URaporty.h"
#include "ui/uGeometriaOkna.h"
#include "ui/uKolumnyTablicy.h"

#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegendMarker>
#include <QListWidget>
#include <QLocale>
#include <QPieSeries>
#include <QPieSlice>
#include <QVBoxLayout>

#include <cmath>

namespace tavik {

// The position is the status number, so a change of order here must go with the order of the
// counts, the company lists and the colours.
const char* const TWykres_kolowy::Etykiety[6] = {"Brak",       "Dostarczone",  "Wprowadzone",
                                                 "Sprawdzone", "Zaksięgowane", "Do poprawy"};

namespace {
const int SzerokoscListy = 260;
}

TWykres_kolowy::TWykres_kolowy(TPolaczenie& polaczenie, TParametry&, int miesiac, int rok, QWidget* parent)
    : QDialog(parent), polaczenie_(polaczenie), miesiac_(miesiac), rok_(rok) {
    setWindowTitle(PodpisOkna(QStringLiteral("Wykres statusów dokumentów")));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    auto* wykres = new QChart;
    wykres->setTitle(Tytul(miesiac, rok));
    wykres->setAnimationOptions(QChart::NoAnimation);
    wykres->legend()->setAlignment(Qt::AlignRight);
    wykres->setBackgroundRoundness(0);
    wykres->layout()->setContentsMargins(0, 0, 0, 0);
    widok_ = new QChartView(wykres, this);
    widok_->setRenderHint(QPainter::Antialiasing);

    // The companies of the status last clicked, beside the chart.
    panel_ = new QWidget(this);
    panel_->setFixedWidth(SzerokoscListy);
    naglowekListy_ = new QLabel(panel_);
    naglowekListy_->setWordWrap(true);
    naglowekListy_->setTextFormat(Qt::PlainText);
    lista_ = new QListWidget(panel_);
    // Long names end in "…" (whole in the tooltip) rather than scroll sideways.
    lista_->setTextElideMode(Qt::ElideRight);
    lista_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lista_->setResizeMode(QListView::Adjust);
    auto* ukladPanelu = new QVBoxLayout(panel_);
    ukladPanelu->setContentsMargins(0, 6, 6, 6);
    ukladPanelu->addWidget(naglowekListy_);
    ukladPanelu->addWidget(lista_, 1);
    // Hidden before the first size is set below, so 635 by 336 is meant for the chart alone.
    panel_->setVisible(false);

    auto* uklad = new QHBoxLayout(this);
    uklad->setContentsMargins(0, 0, 0, 0);
    uklad->addWidget(widok_, 1);
    uklad->addWidget(panel_);
    DopasujDoEkranu(*this, QSize(635, 336), TMiejsceOkna::NadWlascicielem);
}

// Defined here because the header only forward-declares TStatusyDokumentow, and unique_ptr needs
// the whole type to delete it.
TWykres_kolowy::~TWykres_kolowy() = default;

QString TWykres_kolowy::Tytul(int miesiac, int rok) {
    // Months count from 1 and the list from 0, so month 1 reads entry 0; a month out of range
    // gives a title without a name.
    const QString nazwa = miesiac >= 1 && miesiac <= NazwyMiesiecy.size() ? NazwyMiesiecy[miesiac - 1].toLower() : QString();
    return QStringLiteral("Statusy dokumentów: ") + nazwa + QLatin1Char(' ') + QString::number(rok);
}

// The status indexes the labels unchecked, so the caller must pass 0 to 5.
QString TWykres_kolowy::OpisWycinka(int status, int liczba, int suma) {
    const QLocale polski(QLocale::Polish, QLocale::Poland);
    const double procent = suma > 0 ? 100.0 * liczba / suma : 0.0;
    // A whole share has no decimals, any other has one: 3 of 12 gives "25 %", 1 of 3 gives "33,3
    // %" with the Polish comma.
    const QString udzial = polski.toString(procent, 'f', procent == std::floor(procent) ? 0 : 1) + QStringLiteral(" %");
    return QString::fromUtf8(Etykiety[status]) + QStringLiteral(": ") + QString::number(liczba) +
           QStringLiteral(" (") + udzial + QLatin1Char(')');
}

QPieSeries* TWykres_kolowy::Seria() const {
    const QList<QAbstractSeries*> serie = widok_->chart()->series();
    return serie.isEmpty() ? nullptr : qobject_cast<QPieSeries*>(serie.first());
}

void TWykres_kolowy::Przygotuj() {
    // Counted before the chart is touched: if this throws, the earlier result and its pie stay
    // together.
    statusy_ = std::make_unique<TStatusyDokumentow>(PoliczStatusyDokumentow(polaczenie_, rok_, miesiac_));
    const TStatusyDokumentow& statusy = *statusy_;
    QChart* wykres = widok_->chart();
    // Deletes the old series with its slices and their click connections, so a repeated call
    // doesn't pile them up.
    wykres->removeAllSeries();
    panel_->setVisible(false);
    if (!statusy.SaWiersze) return;
    auto* seria = new QPieSeries;
    const int suma = statusy.Suma();
    const QLocale polski(QLocale::Polish, QLocale::Poland);
    for (size_t i = 0; i < statusy.Liczby.size(); ++i) {
        const int liczba = statusy.Liczby[i];
        // A status with no rows still gets its slice, which keeps slice and legend positions equal
        // to status numbers.
        QPieSlice* wycinek = seria->append(QString::fromUtf8(Etykiety[i]), liczba);
        const QColor kolor = KoloryStatusowDokumentow.value(int(i));
        wycinek->setColor(kolor);
        // White edges part the slices; a slice alone (the whole pie) has no edge to draw, nor
        // has an empty one.
        const bool jedyny = liczba > 0 && liczba == suma;
        wycinek->setBorderColor(liczba == 0 ? QColor(Qt::transparent) : jedyny ? kolor : QColor(Qt::white));
        // The share as the mark; an empty slice has no room for one.
        const double procent = suma > 0 ? 100.0 * liczba / suma : 0.0;
        wycinek->setLabel(polski.toString(procent, 'f', procent == std::floor(procent) ? 0 : 1) + QStringLiteral(" %"));
        wycinek->setLabelVisible(liczba > 0);
        wycinek->setLabelPosition(QPieSlice::LabelOutside);
        connect(wycinek, &QPieSlice::clicked, this, [this, i] { PokazFirmy(int(i)); });
    }
    wykres->addSeries(seria);
    // The legend names each status with its count and share.
    const QList<QLegendMarker*> znaczniki = wykres->legend()->markers(seria);
    for (int i = 0; i < znaczniki.size() && i < 6; ++i) {
        znaczniki[i]->setLabel(OpisWycinka(i, statusy.Liczby[size_t(i)], suma));
        connect(znaczniki[i], &QLegendMarker::clicked, this, [this, i] { PokazFirmy(i); });
    }
}

void TWykres_kolowy::PokazFirmy(int status) {
    // Nothing to list before Przygotuj has stored a result.
    if (!statusy_ || status < 0 || status >= int(statusy_->Firmy.size())) return;
    const QStringList& firmy = statusy_->Firmy[size_t(status)];
    naglowekListy_->setText(QString::fromUtf8(Etykiety[status]) + QStringLiteral(" – firmy: ") +
                            QString::number(firmy.size()));
    lista_->clear();
    lista_->addItems(firmy);
    for (int i = 0; i < lista_->count(); ++i) lista_->item(i)->setToolTip(lista_->item(i)->text());
    // Widened only when the list appears: 635 becomes 895 where the screen has room. A click with
    // the list already open just swaps the names, or the window would grow by 260 each time.
    if (!panel_->isVisible()) {
        panel_->setVisible(true);
        // Room for the list beside the chart, as far as the screen allows.
        if (!isMaximized()) DopasujDoEkranu(*this, size() + QSize(SzerokoscListy, 0), TMiejsceOkna::Zostaw);
    }
}

}  // namespace tavik
