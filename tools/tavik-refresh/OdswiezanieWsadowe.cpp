#include "OdswiezanieWsadowe.h"

#include "PolaczenieInstalacji.h"
#include "Q7Runtime.h"
#include "TPytaniaKonsoli.h"
#include "UAktualizacjaTabel.h"
#include "UInfoFirmy.h"
#include "Uparametry.h"
#include "uPolaczenie.h"

#include <QTextStream>

namespace tavik {

KodWyjscia OdswiezMiesiac(const TOpcjeOdswiezania& opcje, QTextStream& wyjscie, QTextStream& bledy) {
    // The module's own formats, as while it runs inside the host.
    const q7::FormatySystemowe poprzednie = q7::Formaty();
    q7::Formaty() = {QLatin1Char(','), QLatin1Char('-'), QStringLiteral("yyyy-mm-dd"), QStringLiteral("yyyy-mm-dd")};
    struct Przywroc {
        q7::FormatySystemowe f;
        ~Przywroc() { q7::Formaty() = f; }
    } przywroc{poprzednie};

    TPytaniaKonsoliWZasiegu pytania(wyjscie);
    TPolaczenie polaczenie;
    const TWynikPolaczenia p = PolaczZInstalacja(polaczenie, opcje.FolderHosta, opcje.Uzytkownik);
    if (!p.Udane) {
        bledy << "Błąd: " << TPytaniaKonsoli::JednaLinia(p.Blad) << Qt::endl;
        return BladPolaczenia;
    }
    wyjscie << "Baza: " << polaczenie.Baza.StringPolaczenia << ", firma nr " << polaczenie.NumerFirmy
            << ", użytkownik: " << polaczenie.NazwaUzytkownika << " (id " << polaczenie.IdUzytkownika
            << (polaczenie.CzyAdmin ? ", administrator" : "") << ")" << Qt::endl;

    TPasekKonsoli pasek(wyjscie);
    TRaport raport(&pasek);
    TParametry parametry(polaczenie.BazaGlowna);
    try {
        if (!UzupelnijSchemat(polaczenie, parametry, raport)) {
            bledy << "Błąd: tabele modułu nie są w bieżącej wersji." << Qt::endl;
            return BladPolaczenia;
        }
    } catch (const std::exception& e) {
        bledy << "Błąd: " << TPytaniaKonsoli::JednaLinia(QString::fromUtf8(e.what())) << Qt::endl;
        return BladPolaczenia;
    }

    TInfoFirmy info(polaczenie, raport, parametry);
    info.Rok = opcje.Rok;
    info.Miesiac = opcje.Miesiac;
    info.PonowneUzycie = opcje.PonowneUzycie;
    // The user's own "Nie zliczaj statystyk dokumentów", as the main window keeps it.
    info.PomijajStatystyki =
        parametry.CzytajTekst(TParametry::FirmaModulu,
                              TParametry::KluczUzytkownika(klucze::LICZ_STAT_DOK, polaczenie.IdUzytkownika),
                              QStringLiteral("0")) != QLatin1String("0");
    wyjscie << "Odświeżanie miesiąca " << QStringLiteral("%1-%2").arg(opcje.Rok).arg(opcje.Miesiac, 2, 10, QLatin1Char('0'))
            << (info.PomijajStatystyki ? " (bez statystyk dokumentów)" : "") << Qt::endl;
    try {
        info.AktualizujWszystkie();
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
    return Zakonczono;
}

}  // namespace tavik
