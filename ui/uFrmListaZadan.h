// The window "Lista zadań" of one ledger row: it shows the checklist document (TZadania) in a
// grid and runs its commands. The list is written only by "[F5] Zapisz", which replaces the
// row's whole list.
#pragma once

#include "ledger/UZadania.h"

#include <QDialog>
#include <QString>

#include <utility>
#include <vector>

class QAction;
class QLabel;
class QPushButton;
class QTableView;

namespace fb {
class Database;
}

namespace tavik {

class TModelZadan;

class TListaZadan : public QDialog {
    Q_OBJECT
public:
    // `naglowek`: the company's short name, with " - " and the shareholder when there is one;
    // `uzytkownik`: the user's name as the main window shows it.
    TListaZadan(fb::Database& baza, int idDane, const QString& naglowek, const QString& uzytkownik,
                QWidget* rodzic = nullptr);

    // Whether "[F5] Zapisz" wrote the list. After a failed save the window stays open with the
    // list as the user made it.
    bool Zapisano() const { return zapisano_; }

public slots:
    // "Anuluj", Escape and the close box: asks first when the list was changed.
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    // The focused task's position, -1 when none.
    int Biezace() const;
    void UstawBiezace(int pozycja);

    QAction* acnWGore;
    QAction* acnWDol;
    QAction* acnDodaj;
    QAction* acnEdytuj;
    QAction* acnUsun;
    QAction* acnWyczysc;
    QAction* acnZapisz;
    QAction* acnAnuluj;

    void FormShow();
    void acnWGoreExecute();
    void acnWDolExecute();
    void acnDodajExecute();
    void acnEdytujExecute();
    void acnUsunExecute();
    void acnWyczyscExecute();
    void acnZapiszExecute();
    void AktualizujAkcje();
    void odswiez(int biezace);
    void zatwierdzEdycje();

    TZadania zadania_;
    TModelZadan* model_;
    QTableView* siatka_;
    QLabel* naglowek_;
    QLabel* dataZmiany_;
    QLabel* zmienil_;
    QString tekstNaglowka_;
    std::vector<std::pair<QAction*, QPushButton*>> przyciski_;
    bool zapisano_ = false;
};

}  // namespace tavik
