// "Raport roczny": every ledger row of one year of one company (and shareholder), month by month
// and once per caretaker, in a read-only banded grid; exported to an .xlsx file, which may then
// be opened in the desktop's spreadsheet program. The grid layout is kept per user, company and
// shareholder, the geometry under the OKNO_ keys the main window uses too.
#pragma once

#include "ledger/URaporty.h"

#include <QDialog>

class QMenu;
class QPushButton;

namespace tavik {

class TPolaczenie;
class TParametry;
class TSiatka;

// The file name the export proposes: "Raport roczny " + the year + " " + the company (and
// shareholder) + ".xlsx", with the characters no file name may hold replaced.
QString NazwaEksportuRaportu(int rok, const QString& nazwa);

class TFrmRaportRoczny : public QDialog {
    Q_OBJECT
public:
    // `nazwa`: the short company name, a blank and the shareholder's name.
    TFrmRaportRoczny(TPolaczenie& polaczenie, TParametry& parametry, TInfoFirmy& info, int rok, int idFirmy,
                     int idUdzialowca, const QString& nazwa, QWidget* parent = nullptr);
    ~TFrmRaportRoczny() override;

    // Restores the layout and geometry, sets the caption and reads the year. Database errors
    // are thrown (to the opener).
    void Przygotuj();

    TSiatka* Siatka() const { return siatka_; }

protected:
    void done(int wynik) override;

private:
    // "Eksport do Excela" and "Eksport do Excela i otwórz": nothing when the save is cancelled.
    void Eksportuj(bool otworz);
    // Where the menu opens, relative to the button "Operacje".
    QPoint MiejsceMenu() const;
    void zapiszUklad();

    TPolaczenie& polaczenie_;
    TParametry& parametry_;
    TRaportRoczny raport_;
    QString nazwa_;
    TSiatka* siatka_ = nullptr;
    QPushButton* operacje_ = nullptr;
    QMenu* menu_ = nullptr;
    bool przygotowano_ = false;
};

}  // namespace tavik
