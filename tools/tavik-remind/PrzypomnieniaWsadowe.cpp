/*
 * Runs one batch of document reminders and turns its outcome into an exit status, with normal
 * output going to one stream and errors to another. Przypomnij() configures the connection, runs
 * the module start and hands the open connection to PrzypomnijNaPolaczeniu(), which settles the
 * month, loads the user's board and chooses the rows. The chosen rows then go either to a trial
 * listing or to TWysylka, whose callback prints a line per row and whose HTML report is flattened
 * by RaportJakoTekst(). The order matters: the parameters and the board come from the module
 * start, and the row choice reads the board loaded just before it.
 */
#include "tools/tavik-remind/PrzypomnieniaWsadowe.h"

#include "db/Uparametry.h"
#include "db/uPolaczenie.h"
#include "hostapi/Q7Runtime.h"
#include "ledger/UInfoFirmy.h"
#include "ledger/UPrzypomnienia.h"
#include "ledger/uStartModulu.h"
#include "mail/uWyborPrzypomnien.h"
#include "platform/zakonczenie/Zakonczenie.h"
#include "tools/tavik-refresh/PolaczenieInstalacji.h"
#include "tools/tavik-refresh/TPytaniaKonsoli.h"

#include <QRegularExpression>
#include <QTextStream>

namespace tavik {

namespace {

// Pads the month to two digits: year 2024 and month 3 give "2024-03".
QString okres(int rok, int miesiac) { return QStringLiteral("%1-%2").arg(rok).arg(miesiac, 2, 10, QLatin1Char('0')); }

// The row number is padded to the digit count of the total so that the lines align: row 7 of 12
// gives "[ 7/12] ".
QString pozycja(int nr, int z) {
    const int szerokosc = int(QString::number(z).size());
    return QStringLiteral("[%1/%2] ").arg(nr, szerokosc).arg(z);
}

QString opisWyniku(TWysylka::TWynikWiersza w) {
    using W = TWysylka::TWynikWiersza;
    switch (w) {
    case W::Wyslany: return QStringLiteral("wysłano");
    case W::TrybTestowy: return QStringLiteral("tryb testowy, nie wysłano");
    case W::Pominiety: return QStringLiteral("pominięto");
    case W::Zablokowany: return QStringLiteral("pominięto, dane edytuje inny użytkownik");
    case W::JuzPrzypomniany: return QStringLiteral("pominięto, przypomnienie już wysłane");
    case W::Niepewny: return QStringLiteral("pominięto, nie wiadomo, czy poprzednie przypomnienie dotarło");
    case W::Blad: return QStringLiteral("BŁĄD, nie wysłano");
    case W::Wysylany: return QStringLiteral("pominięto, ten wiersz wysyła właśnie inne uruchomienie wysyłki");
    }
    // Reached only by a value outside the cases above; the caller then prints an empty
    // description.
    return QString();
}

}  // namespace

// Works by successive replacements whose order matters: line breaks and rules first, then the
// remaining tags, then the entities. For example "a<br><hr>b" becomes "a\n\n----\nb" and finally
// "a\n----\nb".
QString RaportJakoTekst(const QString& html) {
    QString t = html;
    t.replace(QStringLiteral("<hr>"), QStringLiteral("\n----\n"), Qt::CaseInsensitive);
    t.replace(QRegularExpression(QStringLiteral("<br\\s*/?>"), QRegularExpression::CaseInsensitiveOption),
              QStringLiteral("\n"));
    // Removes whatever markup is left, so it must follow the two replacements above, and it must
    // precede the entity decoding, or a decoded "<x>" from the text itself would be deleted as a
    // tag.
    t.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    t.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    t.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    t.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    t.replace(QStringLiteral("&#39;"), QStringLiteral("'"));
    // Decoded last so that an escaped entity is unescaped once only: "&amp;lt;" ends as "&lt;",
    // not as "<".
    t.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    // A single pass over pairs, so two line ends become one but four become two; longer gaps are
    // shortened, not closed.
    t.replace(QStringLiteral("\n\n"), QStringLiteral("\n"));
    return t.trimmed();
}

// Settles the month, loads the board, picks the rows and then lists or sends them. Each early
// return carries its own status, and the checks run from cheap to costly so that a night with
// nothing due ends before the board is loaded.
KodWyjscia PrzypomnijNaPolaczeniu(TPolaczenie& polaczenie, TParametry& parametry, TInfoFirmy& info,
                                  const TOpcjePrzypomnien& opcje, const QDate& dzis, TRaport* postep,
                                  QTextStream& wyjscie, QTextStream& bledy) {
    // Local copies, because the timer's run replaces them while the options stay constant. Only
    // the year is tested for "none given", so a caller that sets a month must set the year too.
    int rok = opcje.Rok, miesiac = opcje.Miesiac;
    if (rok == 0) {
        // The timer's run: only when reminders are on and their day has come.
        const TUstawieniaPrzypomnien u = CzytajUstawieniaPrzypomnien(parametry, polaczenie.IdUzytkownika);
        if (!u.Wlaczone) {
            wyjscie << "Przypomnienia o dokumentach są wyłączone (Ustawienia, zakładka \"Wzory e-mail\", wzór "
                       "\"Przypomnienie o dokumentach\"); nic nie wysłano."
                    << Qt::endl;
            return Zakonczono;
        }
        // The day is a lower bound, not an exact match: if the limit falls on the 5th, runs on the
        // 5th, the 6th and later days of that month all go on, so a missed night is made up by the
        // next one.
        const QDate od = DzienRoboczyMiesiaca(dzis.year(), dzis.month(), u.DzienRoboczy);
        if (dzis < od) {
            wyjscie << "Przypomnienia wychodzą od " << u.DzienRoboczy << ". dnia roboczego miesiąca ("
                    << od.toString(QStringLiteral("yyyy-MM-dd")) << "); dziś nic nie wysłano." << Qt::endl;
            return Zakonczono;
        }
        // Both values are replaced together because the month before January belongs to the
        // previous year.
        std::tie(rok, miesiac) = PoprzedniMiesiac(dzis);
    }

    // The month has to be set before OtworzTablice(), since the board read below is the one that
    // call opens.
    info.Rok = rok;
    info.Miesiac = miesiac;
    info.ObserwujZmiany = false;
    info.OtworzTablice();
    // A month without a single row on the user's board was never refreshed (or the user looks
    // after no company): a nightly run that finds nothing to look at must not pass for done.
    if (info.Tablica().Wiersze.isEmpty()) {
        wyjscie.flush();
        bledy << "Błąd: zestawienie za " << okres(rok, miesiac) << " nie ma żadnego wiersza użytkownika (miesiąc nie był "
              << "odświeżony: tavik-refresh FOLDER --year " << rok << " --month " << miesiac
              << " albo F5 na tablicy); przypomnień nie wysłano." << Qt::endl;
        return MiesiacBezWierszy;
    }
    const TWyborPrzypomnien wybor = WybierzDoPrzypomnien(polaczenie, parametry, info.Tablica(), rok, miesiac);
    wyjscie << "Przypomnienia o dokumentach za " << okres(rok, miesiac) << ": do wysłania " << wybor.Wiersze.size()
            << ", już przypomniane " << wybor.JuzPrzypomniane.size() << ", wyłączone firmy " << wybor.Wylaczone
            << (opcje.Proba ? " (próba: nic nie zostanie wysłane ani zapisane)" : "") << Qt::endl;
    if (wybor.Wiersze.isEmpty()) return Zakonczono;

    // Checked only once there is something to send, so gaps in the letter template do not turn an
    // empty run into an error. It applies to the trial run as well, which composes the same
    // letters.
    if (const QString braki = BrakiWzoruPrzypomnienia(parametry, polaczenie.IdUzytkownika); !braki.isEmpty()) {
        bledy << "Błąd: " << braki << Qt::endl;
        return BladOdswiezania;
    }
    TWysylka wysylka(polaczenie, parametry, typmaila::Wiadomosc);
    // Fixes the dispatch's date to the one this batch was given, so a run that passes midnight
    // does not change its day halfway and a caller can supply another date.
    wysylka.Dzis = [dzis] { return dzis; };
    wysylka.Przypomnienie = true;
    const int z = int(wybor.Wiersze.size());
    if (opcje.Proba) {
        try {
            // One line per letter, as the run would send them (a partnership's partners with one
            // address get one).
            int nr = 0;
            for (const TWysylka::TGrupaWierszy& g : wysylka.Grupy(wybor.Wiersze)) {
                // Checked before the group is counted, so the message names the first row not yet
                // listed: after two rows it says row 3.
                PrzerwijJesliZadano(QStringLiteral("wiersz %1").arg(nr + 1));
                // Counts rows, not letters: the group's own row plus those joined to it. With five
                // rows and a first group of two, the first line shows [2/5] and a following single
                // row [3/5], so the last line ends at the total.
                nr += int(g.Razem.size()) + 1;
                const TWiadomosc m = wysylka.ZlozWiadomosc(g.Wiersz, std::nullopt, QString(), {});
                wyjscie << pozycja(nr, z) << m.NazwaDo << " <" << m.AdresDo << ">: " << m.Temat << Qt::endl;
            }
        } catch (const TZakonczenieZadane& e) {
            wyjscie.flush();
            bledy << OpisZakonczenia() << " przed: " << e.miejsce << "." << Qt::endl;
            return Przerwano;
        }
        return Zakonczono;
    }

    // Needed for real sending only. The trial run has already returned, so it also works while the
    // server settings are incomplete.
    const QString braki = wysylka.SprawdzParametry();
    if (!braki.isEmpty()) {
        bledy << "Błąd: " << TPytaniaKonsoli::JednaLinia(braki) << Qt::endl;
        return BladOdswiezania;
    }
    wysylka.Postep = postep;
    wysylka.Zaznaczone = wybor.Wiersze;
    // Captures by reference, which holds because wysylka is local to this function and the stream
    // outlives it.
    wysylka.PoWierszu = [&](int nr, int ile, const TWysylka::TOstatniWiersz& w) {
        wyjscie << pozycja(nr, ile) << w.NazwaDo << " <" << w.AdresDo << ">: " << opisWyniku(w.Wynik)
                << Qt::endl;
    };
    // The handlers below store a status instead of returning, so the report and the totals are
    // printed for a broken-off run too, covering the letters that did go out.
    KodWyjscia kod = Zakonczono;
    try {
        wysylka.WyslijPrzypomnienia();
    } catch (const TPrzerwanie&) {
        wyjscie.flush();
        bledy << OpisZakonczenia() << ": wysłane do tej chwili przypomnienia są zapisane, pozostałych nie wysłano."
              << Qt::endl;
        kod = Przerwano;
    } catch (const std::exception& e) {
        bledy << "Błąd: wysyłka przerwana: " << TPytaniaKonsoli::JednaLinia(QString::fromUtf8(e.what())) << Qt::endl;
        kod = BladOdswiezania;
    }
    if (!wysylka.RaportHtml.isEmpty()) wyjscie << "Raport:" << Qt::endl << RaportJakoTekst(wysylka.RaportHtml) << Qt::endl;
    wyjscie << "Zakończono: wysłane " << wysylka.LiczbaWyslanych() << ", nieudane " << wysylka.LiczbaBledow() << Qt::endl;
    // Failed sends change the status only of a run that reached its end; an interrupted run with
    // two failures still returns Przerwano.
    if (kod == Zakonczono && wysylka.LiczbaBledow() > 0) {
        bledy << "Błąd: nie udało się wysłać przypomnień: " << wysylka.LiczbaBledow() << "." << Qt::endl;
        kod = NieudaneZapisy;
    }
    return kod;
}

// The locals are declared in dependency order and destroyed in reverse: the report points to the
// progress bar and the question handler, and the module start uses the connection and the report.
// Keep each one below what it refers to.
KodWyjscia Przypomnij(const TOpcjePrzypomnien& opcje, QTextStream& wyjscie, QTextStream& bledy) {
    const TFormatyModuluWZasiegu formaty;
    TPytaniaKonsoliWZasiegu pytania(wyjscie);
    TPolaczenie polaczenie;
    if (!KonfigurujWsadowo(polaczenie, opcje.FolderHosta, opcje.Uzytkownik, bledy)) return BladPolaczenia;
    TPasekKonsoli pasek(wyjscie);
    TRaport raport(&pasek, &pytania.zglaszanie);
    TStartModulu start(polaczenie, raport);
    try {
        // Parametry() and InfoFirmy() are dereferenced only after this has succeeded; on failure
        // the function returns without touching them.
        if (!UruchomWsadowo(start, {}, bledy)) return BladPolaczenia;
        wyjscie << "Użytkownik: " << polaczenie.NazwaUzytkownika << " (id " << polaczenie.IdUzytkownika
                << (polaczenie.CzyAdmin ? ", administrator" : "") << ")" << Qt::endl;
        return PrzypomnijNaPolaczeniu(polaczenie, *start.Parametry(), *start.InfoFirmy(), opcje,
                                      QDate::currentDate(), &raport, wyjscie, bledy);
    } catch (const TPrzerwanie&) {
        // An interruption during the send is handled inside PrzypomnijNaPolaczeniu(), so one
        // arriving here came from the module start or the choice of rows, which is why the message
        // can say that nothing was sent.
        wyjscie.flush();
        bledy << OpisZakonczenia() << " przed wysyłką; nic nie wysłano." << Qt::endl;
        return Przerwano;
    } catch (const std::exception& e) {
        // Takes exceptions from the module start and also those from loading the board or choosing
        // rows, which have no handler of their own; all of them end with BladPolaczenia.
        bledy << TPytaniaKonsoli::ZRodzajem(TPytania::Ikona::Blad, QString::fromUtf8(e.what())) << Qt::endl;
        return BladPolaczenia;
    }
}

}  // namespace tavik
