// The mail batches of the board without its widgets: the e-mails of a kind to the rows the user
// selected, and the reminders of missing documents to the rows the board shows, with the checks
// and questions before them. The window runs the batch itself busy (Wyslij) and reads the board
// again after it.
#pragma once

#include "ledger/UInfoFirmy.h"
#include "mail/uWysylka.h"

#include <QList>
#include <QSet>

#include <memory>
#include <optional>

namespace tavik {

class TParametry;
class TPolaczenie;
class TRaport;

class TWysylkaTablicy {
public:
    // `tablica`: the rows of the board's query (the batch takes them by their ID).
    TWysylkaTablicy(TPolaczenie& polaczenie, TParametry& parametry, const TZbiorWierszy& tablica);
    ~TWysylkaTablicy();

    TRaport* Postep = nullptr;
    TPokazPodglad Podglad;
    TPokazDialogNL DialogNL;

    // "[F6]" to "[F9]": the e-mails of kind `typMaila` to the rows of the given IDs (the current
    // one as the batch's current row). Ready to send (Wyslij) unless a setting the kind needs is
    // missing: then the user is told which, and false.
    bool PrzygotujMaile(int typMaila, const QList<int>& zaznaczone, std::optional<int> biezacy);
    // The reminders of the month to those of the rows shown (their IDs) that wait for one; the
    // user asked whether to remind again the companies reminded already, and to confirm. False
    // when nothing goes (the reason said, or the user said no).
    bool PrzygotujPrzypomnienia(int rok, int miesiac, const QSet<int>& pokazane);
    // The batch prepared. Throws what the dispatch throws.
    void Wyslij();

    // The rows the batch goes to, as prepared.
    const QList<TWierszTablicy>& Wiersze() const;

private:
    TPolaczenie& polaczenie_;
    TParametry& parametry_;
    const TZbiorWierszy& tablica_;
    std::unique_ptr<TWysylka> wysylka_;
};

}  // namespace tavik
