/*
 * Opens the windows behind the main window's commands and asks for the files they write to.
 * Dialogs live on the stack: each is built from the connection, parameters and parent it is given,
 * filled where it needs data, then run with exec, which blocks until it closes. Help, file names
 * and their messages go through Pytania and TPomoc instead.
 */
#include "ui/uOknaPolecen.h"

#include "constants/uStale.h"
#include "db/uPolaczenie.h"
#include "platform/eksport/EksportSiatki.h"
#include "platform/pytania/Pytania.h"
#include "platform/widgets/TSiatka.h"
#include "ui/UFrmRaportRoczny.h"
#include "ui/UFrnLog.h"
#include "ui/UUstawienia.h"
#include "ui/UWykres_kolowy.h"
#include "ui/uAktualizator.h"
#include "ui/uOprogramie.h"
#include "ui/uPomoc.h"

namespace tavik {

TWynikUstawien PokazUstawienia(const TPodstawaOkien& p, int rok, TRaport* raport) {
    TFrmUstawienia okno(p.Polaczenie, p.Parametry, rok, raport, p.Rodzic);
    okno.exec();
    // Both answers are read after exec has returned but before the dialog is destroyed at the end
    // of the function.
    return {okno.ZmienionoFirmy(), okno.ZamknijModul()};
}

void PokazRaportRoczny(const TPodstawaOkien& p, TInfoFirmy& info, int rok, const TSiatka& siatka, int w) {
    // The identifiers and the title text are taken from row w before the window opens; a cell that
    // does not convert to a number gives 0.
    TFrmRaportRoczny okno(p.Polaczenie, p.Parametry, info, rok, siatka.Wartosc(w, QStringLiteral("IDFIRMY")).toInt(),
                          siatka.Wartosc(w, QStringLiteral("IDUDZIALOWCA")).toInt(),
                          siatka.Wartosc(w, QStringLiteral("NazwaSkrocona")).toString() + QLatin1Char(' ') +
                              siatka.Wartosc(w, QStringLiteral("Udzialowiec")).toString(),
                          p.Rodzic);
    // Filling has to come before exec, which does not return until the user closes the window.
    okno.Przygotuj();
    okno.exec();
}

void PokazWykres(const TPodstawaOkien& p, int rok, int miesiac) {
    TWykres_kolowy okno(p.Polaczenie, p.Parametry, miesiac, rok, p.Rodzic);
    okno.Przygotuj();
    okno.exec();
}

void PokazWyslaneMaile(const TPodstawaOkien& p) {
    TFrnLog okno(p.Polaczenie, p.Parametry, p.Rodzic);
    okno.Otworz();
    okno.exec();
}

void PokazOprogramie(const TPolaczenie& polaczenie, QWidget* rodzic) {
    TOprogramie okno(WersjaTekst(), polaczenie.Wdrozenie().StronaWsparcia, rodzic);
    okno.exec();
}

void PokazPomoc(TPomoc* pomoc) {
    // Without a help object the command does nothing, not even a message.
    if (!pomoc) return;
    if (pomoc->Istnieje())
        pomoc->Otworz();
    else
        Pytania().Komunikat(QStringLiteral("Nie znaleziono pliku pomocy ") + pomoc->Sciezka() + QLatin1Char('.'),
                            TPytania::Ikona::Ostrzezenie);
}

TAktualizator* UruchomAktualizator(const TPolaczenie& polaczenie, QWidget* okno, std::function<bool()> zajete) {
    TUstawieniaAktualizatora ustawienia;
    ustawienia.AdresSerwera = polaczenie.Wdrozenie().AdresAktualizacji;
    ustawienia.Pobieranie.OczekiwanyPodmiot = polaczenie.Wdrozenie().CertyfikatAktualizacji;
    // The callback is moved into the settings, and they are moved on in turn, so neither may be
    // used here after the call below.
    ustawienia.Zajete = std::move(zajete);
    return TAktualizator::Uruchom(QStringLiteral("P7341"), okno, WersjaTekst(), std::move(ustawienia));
}

void EksportujDoExcela(const TSiatka& siatka) {
    QString plik =
        Pytania().PlikDoZapisu(QStringLiteral("Eksport do Excela"),
                               QStringLiteral("Pliki programu Excel (*.xlsx)|*.xlsx"), QStringLiteral("Tavik.xlsx"));
    if (plik.isEmpty()) return;
    // The ending is compared without regard to case: "raport" becomes "raport.xlsx", "raport.XLSX"
    // stays, and "raport.xls" becomes "raport.xls.xlsx".
    if (!plik.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)) plik += QStringLiteral(".xlsx");
    EksportujSiatke(siatka, plik);
}

QString PlikKalendarza() {
    // Nothing is written here; the caller gets just the name and does the export itself.
    return Pytania().PlikDoZapisu(QStringLiteral("Eksport terminów do kalendarza"),
                                  QStringLiteral("Kalendarz iCalendar (*.ics)|*.ics"),
                                  QStringLiteral("Terminy Tavik.ics"), QStringLiteral("ics"));
}

}  // namespace tavik
