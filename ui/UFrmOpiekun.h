// "Przydzielanie opiekuna": links one or more users to a company (or a shareholder of it) of
// the accounting year, creating the company's bare roster row when it has none.
#pragma once

#include "ledger/UPrzydzialy.h"

#include <QDialog>

class QComboBox;
class QTableWidget;

namespace tavik {

class TPolaczenie;

class TFrmOpiekun : public QDialog {
    Q_OBJECT
public:
    TFrmOpiekun(TPolaczenie& polaczenie, int rok, QWidget* rodzic = nullptr);

    // Shows the dialog modally; true when users were linked.
    static bool Pokaz(TPolaczenie& polaczenie, int rok, QWidget* rodzic);

protected:
    // Tab and Shift+Tab in reading order (TKolejnoscTab.h).
    bool focusNextPrevChild(bool dalej) override;

private:
    // "Przydziel".
    void BtnPrzydzielClick();

    TPolaczenie& polaczenie_;
    int rok_;
    TPrzydzialy przydzialy_;
    QList<TFirmaDoWyboru> firmy_;
    QList<TUzytkownikHosta> listaUzytkownikow_;
    QComboBox* firma_ = nullptr;
    QTableWidget* uzytkownicy_ = nullptr;
};

}  // namespace tavik
