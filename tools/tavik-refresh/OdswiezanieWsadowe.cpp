#include "tools/tavik-refresh/OdswiezanieWsadowe.h"

#include "tools/tavik-refresh/PolaczenieInstalacji.h"
#include "hostapi/Q7Runtime.h"
#include "tools/tavik-refresh/TPytaniaKonsoli.h"
#include "ledger/UInfoFirmy.h"
#include "db/Uparametry.h"
#include "db/uPolaczenie.h"
#include "ledger/uStartModulu.h"
#include "platform/zakonczenie/Zakonczenie.h"

#include <QTextStream>

namespace tavik {

KodWyjscia OdswiezMiesiac(const TOpcjeOdswiezania& opcje, QTextStream& wyjscie, QTextStream& bledy) {
    const TFormatyModuluWZasiegu formaty;
    TPytaniaKonsoliWZasiegu pytania(wyjscie);
    TPolaczenie polaczenie;
    if (!KonfigurujWsadowo(polaczenie, opcje.FolderHosta, opcje.Uzytkownik, bledy)) return BladPolaczenia;

    TPasekKonsoli pasek(wyjscie);
    TRaport raport(&pasek, &pytania.zglaszanie);
    TStartModulu start(polaczenie, raport);
    TKrokiStartu kroki;
    kroki.PoBazieFirmy = [&] {
        wyjscie << "Baza: " << polaczenie.Baza.StringPolaczenia << ", firma nr " << polaczenie.NumerFirmy
                << ", użytkownik: " << polaczenie.NazwaUzytkownika << " (id " << polaczenie.IdUzytkownika
                << (polaczenie.CzyAdmin ? ", administrator" : "") << ")" << Qt::endl;
    };
    bool pomijajStatystyki = false;
    try {
        if (!UruchomWsadowo(start, kroki, bledy)) return BladPolaczenia;
        // The user's own "Nie zliczaj statystyk dokumentów", as the main window keeps it.
        pomijajStatystyki =
            start.Parametry()->CzytajTekst(TParametry::FirmaModulu,
                                           TParametry::KluczUzytkownika(klucze::LICZ_STAT_DOK, polaczenie.IdUzytkownika),
                                           QStringLiteral("0")) != QLatin1String("0");
    } catch (const TPrzerwanie&) {
        // Between two schema steps: the version moves only after the last one, so the next run
        // takes the upgrade up again.
        wyjscie.flush();
        bledy << OpisZakonczenia() << " podczas przygotowania tabel modułu; żaden wiersz miesiąca nie został zmieniony."
              << Qt::endl;
        return Przerwano;
    } catch (const std::exception& e) {
        bledy << TPytaniaKonsoli::ZRodzajem(TPytania::Ikona::Blad, QString::fromUtf8(e.what())) << Qt::endl;
        return BladPolaczenia;
    }

    TInfoFirmy& info = *start.InfoFirmy();
    info.Rok = opcje.Rok;
    info.Miesiac = opcje.Miesiac;
    info.PonowneUzycie = opcje.PonowneUzycie;
    info.PomijajStatystyki = pomijajStatystyki;
    wyjscie << "Odświeżanie miesiąca " << QStringLiteral("%1-%2").arg(opcje.Rok).arg(opcje.Miesiac, 2, 10, QLatin1Char('0'))
            << (info.PomijajStatystyki ? " (bez statystyk dokumentów)" : "") << Qt::endl;
    try {
        info.AktualizujWszystkie();
    } catch (const TPrzerwanie&) {
        // The refresh stops between two rows (TRaport::Krok): the rows before are written whole,
        // the one after has not been begun; a write that failed on the way was rolled back.
        const auto& s = info.Podsumowanie();
        wyjscie.flush();
        bledy << OpisZakonczenia() << " po wierszu " << s.Wiersze << " z " << raport.Maksimum() << ": wiersze 1-"
              << s.Wiersze << " zapisane w całości, od wiersza " << s.Wiersze + 1 << " nic nie zmieniono." << Qt::endl;
        return Przerwano;
    } catch (const std::exception& e) {
        const auto& s = info.Podsumowanie();
        bledy << "Błąd: odświeżanie przerwane przy wierszu " << s.Wiersze + 1 << ": "
              << TPytaniaKonsoli::JednaLinia(QString::fromUtf8(e.what())) << Qt::endl;
        return BladOdswiezania;
    }
    const TPodsumowanieOdswiezenia& s = info.Podsumowanie();
    wyjscie << "Zakończono: wierszy " << s.Wiersze << ", utworzone " << s.Utworzone << ", zaktualizowane "
            << s.Zaktualizowane << ", edytowane przez innych " << s.Zablokowane << ", archiwalne bez wiersza "
            << s.Archiwalne << ", nieudane zapisy " << s.NieudaneZapisy << ", komunikaty "
            << pytania.pytania.LiczbaKomunikatow() << Qt::endl;
    // A row that could not be written was rolled back: the month is not what the job promised.
    if (s.NieudaneZapisy > 0) {
        bledy << "Błąd: nie udało się zapisać wierszy: " << s.NieudaneZapisy
              << " (zapisy wycofane, pozostałe wiersze zapisano)." << Qt::endl;
        return NieudaneZapisy;
    }
    return Zakonczono;
}

}  // namespace tavik
