// A host installation for the assembly of messages: three clients of an accounting office (a
// limited company with employees, a sole trader, a joint-stock company), their roster rows with
// payment days and accounts, the holiday table in their databases, and the office's sender
// settings for user 1.
#pragma once

#include "tests/ledger/SrodowiskoLedgera.h"
#include "hostsim/demo/SwietaPolskie.h"
#include "db/uHaslaPoczty.h"
#include "db/uPolaczenie.h"
#include "ledger/UInfoFirmy.h"
#include "mail/uWysylka.h"

namespace poczta {

using ledgertest::wstaw;

// The SQL updates below spell the companies out as ID = 1, 2 and 4, so these constants cannot be
// changed alone.
constexpr int Alfa = 1;        // Alfa Sp. z o.o.: monthly VAT, employees, CIT
constexpr int Beta = 2;        // a sole trader's business of Jan Nowak (shareholder 21, 100 %)
constexpr int NowakJan = 21;
constexpr int Gamma = 3;       // Gamma S.A.: a VAT refund
// A civil partnership of three partners (none holds 100 %), added by dodajSpolke: two share the
// firm's mailbox, one has his own.
constexpr int Pracownia = 4;
// These ids also serve as the ids of the partners' Q7_UDZIALY rows, where 1 is already taken by
// Beta's shareholder.
constexpr int Lewandowska = 31, Grabowski = 32, Pawlowski = 33;

// The user's number becomes part of the key, so the same setting can be held for several users
// side by side under the one FirmaModulu.
inline void ustawUzytkownika(tavik::TParametry& p, int uzytkownik, QLatin1StringView klucz, const QString& wartosc) {
    p.ZapiszTekst(tavik::TParametry::FirmaModulu, tavik::TParametry::KluczUzytkownika(klucz, uzytkownik), wartosc);
}

// The constructor builds everything the mail tests share, and the other methods add to it on
// demand: dodajSpolke() a fourth company, serwerBezLogowania() a server. A test then inserts a
// ledger row through s, turns it into a board row with wiersz() and hands that to the code under
// test.
class SrodowiskoPoczty {
public:
    SrodowiskoPoczty() {
        s.dodajFirme(Alfa, Alfa, QStringLiteral("Alfa Sp. z o.o."));
        s.dodajFirme(Beta, Beta, QStringLiteral("Usługi Remontowe Jan Nowak"));
        s.dodajFirme(Gamma, Gamma, QStringLiteral("Gamma S.A."));
        fb::exec(s.glowna(),
                 QStringLiteral("update AD_FIRMS set FIRM_STREET = 'Długa', FIRM_BUILDING_NUMBER = '5', "
                                "FIRM_ZIPCODE = '00-950', FIRM_PLACE = 'Warszawa', TAXID = '5250000001' where ID = 1"));
        // The firm's street, town and tax number all differ from those of its owner inserted
        // below, so a message shows which of the two sets it used.
        fb::exec(s.glowna(),
                 QStringLiteral("update AD_FIRMS set FIRM_TYPE = 1, FIRM_STREET = 'Rynek', FIRM_BUILDING_NUMBER = '1', "
                                "FIRM_APARTMENT_NUMBER = '2', FIRM_ZIPCODE = '31-001', FIRM_PLACE = 'Kraków', "
                                "TAXID = '6760000000' where ID = 2"));
        s.glowna().commitRetaining();
        // Gives the year 2024 the id 1, which the shareholder and share rows refer to as
        // LATA_KALEND_ID.
        s.dodajRok(1, 2024);
        wstaw(s.glowna(), QStringLiteral("Q7_UDZIALOWCY"),
              {{"ID", NowakJan}, {"LATA_KALEND_ID", 1}, {"NAZWISKO", "Nowak"}, {"IMIE_PIERWSZE", "Jan"},
               {"NIP", "6760000002"}, {"ULICA", "Polna"}, {"DOM", "3"}, {"LOKAL", "7"}, {"KOD_POCZTOWY", "30-002"},
               {"MIEJSCOWOSC", "Kraków"}});
        wstaw(s.glowna(), QStringLiteral("Q7_UDZIALY"),
              {{"ID", 1}, {"ID_ZRODLA", Beta}, {"ID_UDZIALOWCA", NowakJan}, {"LATA_KALEND_ID", 1}, {"UDZIAL", 100}});
        // Each company has a database of its own, so the holidays are written once per company,
        // after dodajFirme() has created it.
        for (int f : {Alfa, Beta, Gamma}) dodajSwieta(f);
        rosterAlfa = s.roster(Alfa, 0, 2024,
                              {{"EMAIL", " biuro@alfa.pl "}, {"ADRESYDW", " prezes@alfa.pl ; ;kadry@alfa.pl;"},
                               {"ADRESYUDW", "archiwum@biuro.pl"}, {"TERMIN_ZUS", 15}, {"ZUS_OKRES", 0},
                               {"TERMIN_PODATEK", 20}, {"PODATEK_OKRES", 0}, {"TERMIN_PRAC", 20}, {"PRAC_OKRES", 0},
                               {"TERMIN_CIT", 20}, {"CIT_OKRES", 0}, {"TERMIN_VAT", 25}, {"VAT_OKRES", 0},
                               {"ZUS_KONTO_BANKOWE", "11 2222 3333"}, {"PODATEK_KONTO_BANKOWE", "44 5555 6666"}});
        // Held under the shareholder and not under 0, so ledger rows for Beta need NowakJan as
        // well to find their roster row.
        rosterBeta = s.roster(Beta, NowakJan, 2024,
                              {{"EMAIL", "jan@nowak.pl"}, {"TERMIN_ZUS", 20}, {"ZUS_OKRES", 0}, {"TERMIN_PODATEK", 20},
                               {"PODATEK_OKRES", 1}, {"TERMIN_VAT", 25}, {"VAT_OKRES", 1}});
        // No period column is set here, unlike in the other two rows, so Gamma runs on whatever
        // those columns hold by default.
        rosterGamma = s.roster(Gamma, 0, 2024,
                               {{"EMAIL", "ksiegowosc@gamma.pl"}, {"TERMIN_ZUS", 15}, {"TERMIN_PODATEK", 20},
                                {"TERMIN_PRAC", 20}, {"TERMIN_CIT", 20}, {"TERMIN_VAT", 25}});

        auto& p = *s.parametry;
        ustawUzytkownika(p, 1, tavik::klucze::NAZWA_BR, QStringLiteral("Biuro Rachunkowe Rachmistrz"));
        ustawUzytkownika(p, 1, tavik::klucze::ADRES_ULICA, QStringLiteral("ul. Kwiatowa 8"));
        ustawUzytkownika(p, 1, tavik::klucze::ADRES_MIASTO, QStringLiteral("60-001 Poznań"));
        ustawUzytkownika(p, 1, tavik::klucze::TELEFON, QStringLiteral("61 123 45 67"));
        ustawUzytkownika(p, 1, tavik::klucze::MAIL, QStringLiteral("biuro@rachmistrz.pl"));
        ustawUzytkownika(p, 1, tavik::klucze::ODPOWIEDZIALNA, QStringLiteral(" Anna Księgowa "));
        // The dispatch tests rely on no file being at this path: their previews are expected to
        // have an empty Logo.
        ustawUzytkownika(p, 1, tavik::klucze::LOGO, QStringLiteral("/srv/logo.png"));
        // A second user with a different office name, so settings read for the wrong user show up
        // in the text.
        ustawUzytkownika(p, 2, tavik::klucze::NAZWA_BR, QStringLiteral("Inne Biuro"));
    }

    // The partnership, its partners (no one holds 100 %) and their roster rows for 2024.
    void dodajSpolke() {
        s.dodajFirme(Pracownia, Pracownia, QStringLiteral("Pracownia Projektowa Anna Lewandowska"));
        fb::exec(s.glowna(), QStringLiteral("update AD_FIRMS set FIRM_STREET = 'Ogrodowa', FIRM_BUILDING_NUMBER = '12', "
                                            "FIRM_ZIPCODE = '80-001', FIRM_PLACE = 'Gdańsk', TAXID = '5830000003' "
                                            "where ID = 4"));
        // The first two addresses differ only by a blank at the end and the third has a leading
        // blank and a capital letter, so finding the shared mailbox needs trimming first. The
        // shares add up to 100: 40 + 30 + 30.
        const struct {
            int id;
            const char *nazwisko, *imie, *email;
            int udzial;
        } wspolnicy[] = {{Lewandowska, "Lewandowska", "Anna", "biuro@pracownia.pl ", 40},
                         {Grabowski, "Grabowski", "Rafał", "biuro@pracownia.pl", 30},
                         {Pawlowski, "Pawłowski", "Michał", " Michal@Pracownia.pl", 30}};
        for (const auto& w : wspolnicy) {
            // The names are plain char pointers in UTF-8, hence fromUtf8; read as Latin-1, the
            // Polish letters would be broken.
            s.dodajUdzialowca(w.id, QString::fromUtf8(w.nazwisko), QString::fromUtf8(w.imie));
            wstaw(s.glowna(), QStringLiteral("Q7_UDZIALY"),
                  {{"ID", w.id}, {"ID_ZRODLA", Pracownia}, {"ID_UDZIALOWCA", w.id}, {"LATA_KALEND_ID", 1},
                   {"UDZIAL", w.udzial}});
            s.roster(Pracownia, w.id, 2024,
                     {{"EMAIL", QString::fromUtf8(w.email)}, {"TERMIN_ZUS", 15}, {"TERMIN_PODATEK", 20},
                      {"TERMIN_VAT", 25}, {"VAT_OKRES", 0}});
        }
        dodajSwieta(Pracownia);
    }

    // The Polish public holidays of 2024 and 2025 in the company's holiday table.
    void dodajSwieta(int firma) {
        // Two years, because a date worked out from a month late in 2024 can fall in January 2025.
        for (int rok : {2024, 2025})
            for (const demo::Swieto& sw : demo::swietaPolskie(rok))
                wstaw(s.firma(firma), QStringLiteral("KP_DNI_SWIATECZNE"),
                      {{"ID", int(s.firma(firma).generatorValue(QStringLiteral("GEN_KP_DNI_SWIATECZNE")))},
                       {"DZIEN", sw.dzien}, {"NAZWA", sw.nazwa}});
    }

    // User 1's server settings for a plain server without login (the loopback test server), the
    // password protected with `klucz`; the port when given.
    void serwerBezLogowania(const QString& klucz, int port = 0) {
        // A fresh object with only the key set, so PlikCA is handed over at its default.
        tavik::TUstawieniaWdrozenia wd;
        wd.KluczHasel = klucz;
        s.polaczenie.UstawWdrozenie(wd);
        auto& p = *s.parametry;
        ustawUzytkownika(p, 1, tavik::klucze::HOST, QStringLiteral("localhost"));
        ustawUzytkownika(p, 1, tavik::klucze::USER, QStringLiteral("biuro"));
        // Has to be protected with the same key that was just given to the connection, or the
        // stored password could not be read back. User and password are filled in even without a
        // login, because the check of the settings reports them when they are empty.
        ustawUzytkownika(p, 1, tavik::klucze::PASS, tavik::ChronHasloPoczty(QStringLiteral("haslo"), klucz));
        ustawUzytkownika(p, 1, tavik::klucze::SSL, QStringLiteral("NoTLS"));
        ustawUzytkownika(p, 1, tavik::klucze::TypAuth, QStringLiteral("satNone"));
        // Port 0 means "not given" and leaves the stored setting as it is.
        if (port) ustawUzytkownika(p, 1, tavik::klucze::PORT, QString::number(port));
    }

    // A board row of the ledger row with the roster's columns, read as the board reads values.
    tavik::TWierszTablicy wiersz(int idDanych) {
        fb::Query q(s.glowna());
        // The inner join matches company, shareholder and year, so a ledger row without a roster
        // row for its year yields nothing. The alias VAT_8_W keeps the roster's value apart from
        // the columns brought in by d.*.
        q.prepare(QStringLiteral("select d.*, wf.EMAIL, wf.ADRESYDW, wf.ADRESYUDW, wf.VAT_8 as VAT_8_W from "
                                 "P7341_ZLD_DANE d join P7341_ZLD_FIRMY wf on wf.IDFIRMY = d.IDFIRMY and "
                                 "wf.IDUDZIALOWCA = d.IDUDZIALOWCA and wf.ROK = d.ROK where d.ID = :ID"));
        q.bind(QStringLiteral("ID"), idDanych);
        q.execute();
        const tavik::TZbiorWierszy z = tavik::TZbiorWierszy::Pobierz(q);
        // EXPECT and not ASSERT, because gtest's fatal macros can only be used in functions that
        // return void.
        EXPECT_EQ(z.Wiersze.size(), 1);
        return tavik::TWierszTablicy::ZeZbioru(z, 0);
    }

    // The column name is pasted into the statement because SQL cannot bind a name, while the value
    // is bound. Call it before wiersz(), which reads the roster columns at the time of its query.
    void ustawRoster(int idRostera, const QString& kolumna, const fb::Value& v) {
        fb::exec(s.glowna(), QStringLiteral("update P7341_ZLD_FIRMY set %1 = :V where ID = :ID").arg(kolumna),
                 {{"V", v}, {"ID", idRostera}});
        s.glowna().commitRetaining();
    }

    ledgertest::Srodowisko s;
    // The ids of the roster rows made by the constructor, to be passed to ustawRoster(). Those of
    // the partnership are not kept.
    int rosterAlfa = 0, rosterBeta = 0, rosterGamma = 0;
};

}  // namespace poczta
