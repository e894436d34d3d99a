/*
 * Sorts a month's board rows for the reminders and puts the recipients' names into words.
 * WybierzDoPrzypomnien reads the month's state once, then gives each row at most one place.
 * OdbiorcyListow and ListaNazw turn chosen rows into the names for a question.
 */
#include "mail/uWyborPrzypomnien.h"

#include "ledger/UInfoFirmy.h"

namespace tavik {

TWyborPrzypomnien WybierzDoPrzypomnien(TPolaczenie& polaczenie, TParametry& parametry, const TZbiorWierszy& tablica,
                                       int rok, int miesiac, const std::optional<QSet<int>>& tylkoId) {
    TPrzypomnienia przypomnienia(polaczenie, parametry);
    const QSet<int> bezDokumentow = przypomnienia.BezDokumentow(rok, miesiac);
    const TStanPrzypomnien stan = przypomnienia.Stan(rok, miesiac);
    TWyborPrzypomnien wybor;
    for (int i = 0; i < tablica.Wiersze.size(); ++i) {
        const TWierszTablicy w = TWierszTablicy::ZeZbioru(tablica, i);
        const int id = w.Liczba(QStringLiteral("ID"));
        // Rows dropped here are counted nowhere. An absent tylkoId lets all ids through, an empty
        // set none.
        if (!bezDokumentow.contains(id) || (tylkoId && !tylkoId->contains(id))) continue;
        const TKluczFirmy k{w.Liczba(QStringLiteral("IDFIRMY")), w.Liczba(QStringLiteral("IDUDZIALOWCA"))};
        // Exclusion is tested before the earlier reminder, so a company with both adds only to
        // Wylaczone.
        if (stan.Wylaczone.contains(k))
            ++wybor.Wylaczone;
        else if (stan.Wyslane.contains(k))
            wybor.JuzPrzypomniane << w;
        else
            wybor.Wiersze << w;
    }
    return wybor;
}

QStringList OdbiorcyListow(const TWysylka& wysylka, const QList<TWierszTablicy>& wiersze) {
    QStringList nazwy;
    for (const TWysylka::TGrupaWierszy& g : wysylka.Grupy(wiersze)) {
        QString nazwa = g.Wiersz.Tekst(QStringLiteral("NAZWASKROCONA")).trimmed();
        if (nazwa.isEmpty()) nazwa = g.Wiersz.Tekst(QStringLiteral("NAZWAPELNA")).trimmed();
        const QString udzialowiec = g.Wiersz.Tekst(QStringLiteral("UDZIALOWIEC")).trimmed();
        // A partnership's letter is the company's; a partner's own names the partner.
        if (g.Razem.isEmpty() && !udzialowiec.isEmpty() && !nazwa.contains(udzialowiec, Qt::CaseInsensitive))
            nazwa += QStringLiteral(" (") + udzialowiec + QLatin1Char(')');
        nazwy << nazwa;
    }
    return nazwy;
}

QString ListaNazw(const QStringList& nazwy, int ile) {
    // With ile 12, twelve names are listed in full; fifteen give the first twelve and " i 3
    // innych".
    if (nazwy.size() <= ile) return nazwy.join(QStringLiteral(", "));
    return nazwy.mid(0, ile).join(QStringLiteral(", ")) + QStringLiteral(" i %1 innych").arg(nazwy.size() - ile);
}

}  // namespace tavik
