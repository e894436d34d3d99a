// "Wykres kołowy statusów dokumentów w miesiącu": a flat pie of how many ledger rows of one month
// (every company, shareholder and user) are in each document status, six slices in a fixed order
// and colour, each marked with its share of the total; empty for a month without rows.
#pragma once

#include <QDialog>

class QChart;
class QChartView;
class QPieSeries;

namespace tavik {

class TPolaczenie;
class TParametry;

class TWykres_kolowy : public QDialog {
    Q_OBJECT
public:
    TWykres_kolowy(TPolaczenie& polaczenie, TParametry& parametry, int miesiac, int rok, QWidget* parent = nullptr);

    // Counts the month's rows and draws the pie. Database errors are thrown (to the opener).
    void Przygotuj();

    // Null while the chart is empty.
    QPieSeries* Seria() const;
    QChartView* Widok() const { return widok_; }

    // The slices: label, and colour as RGB.
    struct Wycinek {
        const char* etykieta;
        unsigned kolor;
    };
    static const Wycinek Wycinki[6];

private:
    TPolaczenie& polaczenie_;
    int miesiac_, rok_;
    QChartView* widok_ = nullptr;
};

}  // namespace tavik
