/*
 * Splits a month's board rows into those to remind and those already reminded, and counts the
 * excluded ones, testing each row against sets read once before the loop.
 */
#include "mail/uWyborPrzypomnien.h"

#include "ledger/UInfoFirmy.h"

namespace tavik {

TWyborPrzypomnien WybierzDoPrzypomnien(TPolaczenie& polaczenie, TParametry& parametry, const TZbiorWierszy& tablica,
                                       int rok, int miesiac) {
    TPrzypomnienia przypomnienia(polaczenie, parametry);
    const QSet<int> bezDokumentow = przypomnienia.BezDokumentow(rok, miesiac);
    const TStanPrzypomnien stan = przypomnienia.Stan(rok, miesiac);
    TWyborPrzypomnien wybor;
    for (int i = 0; i < tablica.Wiersze.size(); ++i) {
        const TWierszTablicy w = TWierszTablicy::ZeZbioru(tablica, i);
        if (!bezDokumentow.contains(w.Liczba(QStringLiteral("ID")))) continue;
        const TKluczFirmy k{w.Liczba(QStringLiteral("IDFIRMY")), w.Liczba(QStringLiteral("IDUDZIALOWCA"))};
        // Exclusion wins over the reminded set: a row in both is only counted, and JuzPrzypomniane
        // does not list it.
        if (stan.Wylaczone.contains(k))
            ++wybor.Wylaczone;
        else if (stan.Wyslane.contains(k))
            wybor.JuzPrzypomniane << w;
        else
            wybor.Wiersze << w;
    }
    return wybor;
}

}  // namespace tavik
