// "Wykres kołowy statusów dokumentów w miesiącu": a flat pie of how many ledger rows of one month
// (every company, shareholder and user) are in each document status, six slices in a fixed order
// and in the board's colours, each marked with its share of the total; the title names the
// month, the legend gives each status its count and share, and a click on a slice (or its
// legend entry) lists the companies of that status beside the chart. Empty for a month without
// rows.
#pragma once

#include <QDialog>

#include <memory>

class QChart;
class QChartView;
class QLabel;
class QListWidget;
class QPieSeries;

namespace tavik {

class TPolaczenie;
class TParametry;
struct TStatusyDokumentow;

class TWykres_kolowy : public QDialog {
    Q_OBJECT
public:
    TWykres_kolowy(TPolaczenie& polaczenie, TParametry& parametry, int miesiac, int rok, QWidget* parent = nullptr);
    ~TWykres_kolowy() override;

    // Counts the month's rows and draws the pie. Database errors are thrown (to the opener).
    void Przygotuj();

    // Null while the chart is empty.
    QPieSeries* Seria() const;

    // "Statusy dokumentów: styczeń 2026".
    static QString Tytul(int miesiac, int rok);
    // The legend entry of a status: "Dostarczone: 3 (25 %)".
    static QString OpisWycinka(int status, int liczba, int suma);

    // The slices' labels (their colours are the board's status colours).
    static const char* const Etykiety[6];

private:
    // The companies of the status shown beside the chart (none before a click).
    void PokazFirmy(int status);

    TPolaczenie& polaczenie_;
    int miesiac_, rok_;
    QChartView* widok_ = nullptr;
    QWidget* panel_ = nullptr;
    QLabel* naglowekListy_ = nullptr;
    QListWidget* lista_ = nullptr;
    std::unique_ptr<TStatusyDokumentow> statusy_;
};

}  // namespace tavik
