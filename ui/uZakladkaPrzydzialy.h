// The settings window's tab "Przydzielanie firm" (administrators only): every user link of the
// accounting year, "Dodaj przydział" and "Usuń przydział".
#pragma once

#include "ledger/UPrzydzialy.h"

#include <QWidget>

class QPushButton;
class QTableWidget;

namespace tavik {

class TPolaczenie;

class TZakladkaPrzydzialy : public QWidget {
    Q_OBJECT
public:
    TZakladkaPrzydzialy(TPolaczenie& polaczenie, int rok, QWidget* rodzic = nullptr);

    // Reads the list again (each time the tab is selected); the focus goes to the line with the
    // key, or to the first line.
    void Otworz(const QString& kluczFokusu = QString());

signals:
    // Links were added or removed: "Moje firmy" must be read again.
    void ZmienionoRoster();

private:
    void BtnDodajClick();
    void BtnUsunClick();

    TPolaczenie& polaczenie_;
    int rok_;
    TPrzydzialy dane_;
    QList<TPrzydzial> przydzialy_;
    QTableWidget* lista_ = nullptr;
    QPushButton* usun_ = nullptr;
};

}  // namespace tavik
