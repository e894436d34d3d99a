/*
 * Opens the month editor or the checklist for one board row while holding a database lock. Both
 * commands build the lock key from the same firm, shareholder, year and month, so one user's
 * checklist also keeps another user out of the editor for that row. The row data is gathered
 * beforehand from the board's fields and passed along unchanged.
 */
#include "ui/UPoleceniaEdycji.h"

#include "platform/pytania/Pytania.h"
#include "ui/UFrmEdycja.h"
#include "db/uBlokada.h"
#include "ui/uFrmListaZadan.h"
#include "db/uPolaczenie.h"

namespace tavik {

// The year and month come from the caller, while the rest is looked up by field name, so the names
// here must match those of the board query.
TWierszPolecenia TWierszPolecenia::ZPol(const std::function<fb::Value(const QString&)>& pole, int rok, int miesiac) {
    TWierszPolecenia w;
    w.Id = int(pole(QStringLiteral("ID")).toInt());
    w.IdFirmy = int(pole(QStringLiteral("IDFIRMY")).toInt());
    w.IdUdzialowca = int(pole(QStringLiteral("IDUDZIALOWCA")).toInt());
    w.Rok = rok;
    w.Miesiac = miesiac;
    w.NazwaPelna = pole(QStringLiteral("NazwaPelna")).toString();
    w.NazwaSkrocona = pole(QStringLiteral("NazwaSkrocona")).toString();
    w.Udzialowiec = pole(QStringLiteral("Udzialowiec")).toString();
    return w;
}

bool UruchomEdycjeMiesiaca(TPolaczenie& polaczenie, TParametry& parametry, const TWierszPolecenia& wiersz,
                           const TWidocznoscTablicy& widocznosc, QWidget* rodzic) {
    TBlokada blokada(polaczenie);
    if (!blokada.Zablokuj(TBlokada::KluczDanych(wiersz.IdFirmy, wiersz.IdUdzialowca, wiersz.Rok, wiersz.Miesiac))) {
        // The verb of what the user asked for: editing, not an update that did not happen.
        Pytania().Komunikat(QStringLiteral("Firma: ") + wiersz.NazwaPelna +
                                QStringLiteral("\r\nnie może być teraz edytowana, ponieważ jest aktualnie edytowana "
                                               "\r\n") +
                                PrzezKogo(blokada.Wlasciciel()),
                            TPytania::Ikona::Ostrzezenie);
        // Comes after the message, which still asks the lock for its owner.
        blokada.Odblokuj();
        return true;
    }
    {
        // The inner block destroys the window before the lock is released, so whatever its
        // destructor does still happens under the lock.
        TFrmEdycja okno(polaczenie, parametry, widocznosc, wiersz.Id, rodzic);
        okno.exec();
    }
    blokada.Odblokuj();
    return true;
}

bool UruchomListeZadan(TPolaczenie& polaczenie, const TWierszPolecenia& wiersz, QWidget* rodzic) {
    TBlokada blokada(polaczenie);
    if (!blokada.Zablokuj(TBlokada::KluczDanych(wiersz.IdFirmy, wiersz.IdUdzialowca, wiersz.Rok, wiersz.Miesiac))) {
        Pytania().Komunikat(QStringLiteral("Nie można modyfikować listy zadań dla firmy: ") + wiersz.NazwaPelna +
                                QStringLiteral(",\r\nponieważ jest aktualnie edytowana \r\n") +
                                PrzezKogo(blokada.Wlasciciel()),
                            TPytania::Ikona::Ostrzezenie);
        blokada.Odblokuj();
        // Unlike the editor, a refusal gives false here, because the result says whether something
        // was saved.
        return false;
    }
    bool zapisano = false;
    {
        TListaZadan okno(polaczenie.BazaGlowna, wiersz.Id, NaglowekListyZadan(wiersz), polaczenie.NazwaUzytkownika,
                         rodzic);
        okno.exec();
        // Must be read inside the block, as the window no longer exists after it.
        zapisano = okno.Zapisano();
    }
    blokada.Odblokuj();
    return zapisano;
}

QString NaglowekListyZadan(const TWierszPolecenia& wiersz) {
    // A name made only of blanks counts as missing, so the heading does not end in a bare dash;
    // otherwise the name is added untrimmed.
    if (wiersz.Udzialowiec.trimmed().isEmpty()) return wiersz.NazwaSkrocona;
    return wiersz.NazwaSkrocona + QStringLiteral(" - ") + wiersz.Udzialowiec;
}

// The counter text brings its own leading blank: " (2/5)" gives "[F10] Lista zadań (2/5)".
QString PodpisPrzyciskuListyZadan(const QString& opisZadan) { return QStringLiteral("[F10] Lista zadań") + opisZadan; }

}  // namespace tavik
