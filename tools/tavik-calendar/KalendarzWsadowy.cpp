/*
 * Connects to a host installation, runs the module's start and exports the chosen months' due
 * dates to the calendar file, turning failures into a message on the error stream and an exit
 * status. EksportujTerminy sets up console, connection and module start in that order, then hands
 * over to EksportujTerminyNaPolaczeniu, which also works on a connection started elsewhere. That
 * one settles the first month, loads the caretakers when one was chosen and leaves reading and
 * writing to EksportujKalendarz.
 */
#include "tools/tavik-calendar/KalendarzWsadowy.h"

#include "db/uPolaczenie.h"
#include "hostapi/Q7Runtime.h"
#include "ledger/UInfoFirmy.h"
#include "ledger/UTerminyKalendarza.h"
#include "ledger/uStartModulu.h"
#include "platform/zakonczenie/Zakonczenie.h"
#include "tools/tavik-refresh/PolaczenieInstalacji.h"
#include "tools/tavik-refresh/TPytaniaKonsoli.h"

#include <QTextStream>

namespace tavik {

namespace {

QString okres(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM")); }

}  // namespace

KodWyjscia EksportujTerminyNaPolaczeniu(TPolaczenie& polaczenie, TInfoFirmy& info, const TOpcjeKalendarza& opcje,
                                        const QDate& dzis, QTextStream& wyjscie, QTextStream& bledy) {
    // Opiekun 0 means no choice, so an ordinary user passes here as long as no caretaker was
    // named. The refusal comes before a month is read or the file is touched.
    if (opcje.Opiekun != 0 && !polaczenie.CzyAdmin) {
        bledy << "Błąd: wybór opiekuna (--caretaker) jest dla administratorów." << Qt::endl;
        return BladPolecenia;
    }
    // The day is set to 1 before the month is taken off: 2024-01-15 becomes 2024-01-01 and then
    // 2023-12-01.
    QDate od = opcje.Rok > 0 ? QDate(opcje.Rok, opcje.Miesiac, 1) : QDate(dzis.year(), dzis.month(), 1).addMonths(-1);
    TOpiekunowieRoku opiekunowie;
    // Caretakers are loaded by year and the range may cross the new year: 2 months from 2023-12
    // end in 2024-01, so both 2023 and 2024 are loaded.
    if (opcje.Opiekun != 0)
        for (int rok = od.year(); rok <= od.addMonths(opcje.Miesiecy - 1).year(); ++rok)
            opiekunowie.Wczytaj(polaczenie.BazaGlowna, rok);
    TCzytnikMiesiecy czytnik(polaczenie, info);
    TWynikEksportuKalendarza w;
    try {
        w = EksportujKalendarz(czytnik, opiekunowie, opcje.Opiekun, od.year(), od.month(), opcje.Miesiecy, dzis,
                               opcje.Plik, QStringLiteral("Terminy płatności – %1").arg(polaczenie.NazwaUzytkownika));
    } catch (const std::runtime_error& e) {
        bledy << "Błąd: " << QString::fromUtf8(e.what()) << Qt::endl;
        return BladOdswiezania;
    }
    wyjscie << "Terminy od " << okres(od) << " do " << okres(od.addMonths(opcje.Miesiecy - 1)) << " zapisane w \""
            << opcje.Plik << "\": zdarzenia " << w.Zdarzen << ", odwołane " << w.Odwolanych << Qt::endl;
    // The file is already written at this point; the status tells a calling script that it lacks
    // months.
    if (w.MiesiecyBezWierszy > 0) {
        bledy << "Uwaga: miesiące bez wierszy (nigdy nie aktualizowane): " << w.MiesiecyBezWierszy
              << "; ich terminów nie ma w pliku." << Qt::endl;
        return BladOdswiezania;
    }
    return Zakonczono;
}

KodWyjscia EksportujTerminy(const TOpcjeKalendarza& opcje, QTextStream& wyjscie, QTextStream& bledy) {
    const TFormatyModuluWZasiegu formaty;
    TPytaniaKonsoliWZasiegu pytania(wyjscie);
    TPolaczenie polaczenie;
    if (!KonfigurujWsadowo(polaczenie, opcje.FolderHosta, opcje.Uzytkownik, bledy)) return BladPolaczenia;
    TPasekKonsoli pasek(wyjscie);
    TRaport raport(&pasek, &pytania.zglaszanie);
    TStartModulu start(polaczenie, raport);
    try {
        if (!UruchomWsadowo(start, {}, bledy)) return BladPolaczenia;
        return EksportujTerminyNaPolaczeniu(polaczenie, *start.InfoFirmy(), opcje, QDate::currentDate(), wyjscie,
                                            bledy);
    } catch (const TPrzerwanie&) {
        wyjscie.flush();
        bledy << OpisZakonczenia() << "; pliku nie zmieniono." << Qt::endl;
        return Przerwano;
    } catch (const std::exception& e) {
        bledy << TPytaniaKonsoli::ZRodzajem(TPytania::Ikona::Blad, QString::fromUtf8(e.what())) << Qt::endl;
        return BladPolaczenia;
    }
}

}  // namespace tavik
