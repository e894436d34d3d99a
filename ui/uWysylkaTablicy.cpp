/*
 * Prepares a batch of e-mails from rows of the board and sends it later on request. Both preparing
 * methods put a new batch in wysylka_ in place of the last one, and drop it again when a check
 * fails or the user says no, so Wyslij has work only after one of them returned true. The board's
 * rows are held by reference and must outlive this object.
 */
#include "ui/uWysylkaTablicy.h"

#include "db/uPolaczenie.h"
#include "mail/uWyborPrzypomnien.h"
#include "platform/pytania/Pytania.h"

namespace tavik {

TWysylkaTablicy::TWysylkaTablicy(TPolaczenie& polaczenie, TParametry& parametry, const TZbiorWierszy& tablica)
    : polaczenie_(polaczenie), parametry_(parametry), tablica_(tablica) {}

TWysylkaTablicy::~TWysylkaTablicy() = default;

bool TWysylkaTablicy::PrzygotujMaile(int typMaila, const QList<int>& zaznaczone, std::optional<int> biezacy) {
    wysylka_ = std::make_unique<TWysylka>(polaczenie_, parametry_, typMaila);
    // The rows as the board's query returned them, by their ID.
    QHash<int, int> wierszeId;
    // Without an "ID" column the index is -1, the loop below ends at once and the batch gets no
    // rows.
    const int kolumnaId = tablica_.Kolumny.indexOf(QStringLiteral("ID"));
    for (int i = 0; kolumnaId >= 0 && i < tablica_.Wiersze.size(); ++i)
        wierszeId.insert(int(tablica_.Wiersze[i].value(kolumnaId).toInt()), i);
    // The batch follows the order of the selection; an ID the board's query did not return is
    // passed over.
    for (int id : zaznaczone)
        if (const auto it = wierszeId.constFind(id); it != wierszeId.constEnd())
            wysylka_->Zaznaczone.append(TWierszTablicy::ZeZbioru(tablica_, *it));
    if (biezacy)
        if (const auto it = wierszeId.constFind(*biezacy); it != wierszeId.constEnd())
            wysylka_->Biezacy = TWierszTablicy::ZeZbioru(tablica_, *it);
    const QString braki = wysylka_->SprawdzParametry();
    if (!braki.isEmpty()) {
        Pytania().Komunikat(braki, TPytania::Ikona::Ostrzezenie);
        wysylka_.reset();
        return false;
    }
    return true;
}

bool TWysylkaTablicy::PrzygotujPrzypomnienia(int rok, int miesiac, const QSet<int>& pokazane) {
    wysylka_ = std::make_unique<TWysylka>(polaczenie_, parametry_, typmaila::Wiadomosc);
    TWysylka& wysylka = *wysylka_;
    wysylka.Przypomnienie = true;
    QString braki = wysylka.SprawdzParametry();
    // The template is looked at only when the settings are complete, so the user hears of one lack
    // at a time.
    if (braki.isEmpty()) braki = BrakiWzoruPrzypomnienia(parametry_, polaczenie_.IdUzytkownika);
    if (!braki.isEmpty()) {
        Pytania().Komunikat(braki, TPytania::Ikona::Ostrzezenie);
        wysylka_.reset();
        return false;
    }
    TWyborPrzypomnien wybor = WybierzDoPrzypomnien(polaczenie_, parametry_, tablica_, rok, miesiac, pokazane);
    // A "no" here leaves out just the companies reminded before; the others go on to the final
    // question.
    if (!wybor.JuzPrzypomniane.isEmpty() &&
        Pytania().TakNie(
            QStringLiteral("Potwierdzenie"),
            QStringLiteral("Przypomnienie za ten miesiąc wysłano już do firm (%1): %2. Czy wysłać je tym firmom "
                           "ponownie?")
                .arg(OdbiorcyListow(wysylka, wybor.JuzPrzypomniane).size())
                .arg(ListaNazw(OdbiorcyListow(wysylka, wybor.JuzPrzypomniane))))) {
        wybor.Wiersze += wybor.JuzPrzypomniane;
        wysylka.Ponownie = true;
    }
    if (wybor.Wiersze.isEmpty()) {
        // As many IDs shown as the board has rows means that no filter hides a row, which decides
        // the wording.
        Pytania().Komunikat(pokazane.size() == tablica_.Wiersze.size()
                                ? QStringLiteral("Żadna firma nie czeka na przypomnienie o dokumentach za ten miesiąc.")
                                : QStringLiteral("Żadna z firm pokazanych na tablicy nie czeka na przypomnienie o "
                                                 "dokumentach za ten miesiąc."));
        wysylka_.reset();
        return false;
    }
    // Taken after the reminded companies were joined in, so the question counts and names them
    // too.
    const QStringList odbiorcy = OdbiorcyListow(wysylka, wybor.Wiersze);
    if (!Pytania().TakNie(QStringLiteral("Potwierdzenie"),
                          QStringLiteral("Czy na pewno chcesz wysłać przypomnienia o brakujących dokumentach do "
                                         "firm (%1): %2?")
                              .arg(odbiorcy.size())
                              .arg(ListaNazw(odbiorcy)))) {
        wysylka_.reset();
        return false;
    }
    wysylka.Zaznaczone = wybor.Wiersze;
    return true;
}

void TWysylkaTablicy::Wyslij() {
    if (!wysylka_) return;
    // The callbacks are copied at this point, so they may be set at any time before the call.
    wysylka_->Postep = Postep;
    wysylka_->Podglad = Podglad;
    if (wysylka_->Przypomnienie) {
        wysylka_->WyslijPrzypomnienia();
    } else {
        wysylka_->DialogNL = DialogNL;
        wysylka_->WyslijMaile();
    }
}

const QList<TWierszTablicy>& TWysylkaTablicy::Wiersze() const {
    // Static, so the reference stays valid when there is no batch. A reference into a batch ends
    // with that batch.
    static const QList<TWierszTablicy> zadne;
    return wysylka_ ? wysylka_->Zaznaczone : zadne;
}

}  // namespace tavik
