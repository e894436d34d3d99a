// "Obciążenie opiekunów": for administrators, one line per caretaker of the shown month's rows
// (rows looked after, documents still missing, open obligations, of which late, notices sent),
// a total line, sortable by any column; a double click or Enter on a caretaker's line asks the
// board to show that caretaker's rows.
#pragma once

#include "ledger/UTerminyKalendarza.h"

#include <QDialog>

#include <functional>
#include <vector>

class QLabel;
class QTableWidget;

namespace tavik {

class TFrmObciazenie : public QDialog {
    Q_OBJECT
public:
    TFrmObciazenie(const std::vector<TObciazenieOpiekuna>& linie, const TObciazenieOpiekuna& suma, int rok,
                   int miesiac, QWidget* parent = nullptr);

    // Called with the caretaker's id when the user picks a line (the window then closes).
    std::function<void(int)> PokazOpiekuna;

private:
    void wybierz(int wiersz);

    QTableWidget* tabela_ = nullptr;
    QLabel* suma_ = nullptr;
};

}  // namespace tavik
