// A user's roster of one accounting year ("Moje firmy" of the settings window): the list of the
// roster rows he is linked to, the removal of his link, and the year copy that carries his
// roster of the year before into the accounting year. No windows: the settings window asks the
// questions and shows the messages.
#pragma once

#include "platform/pytania/Zglaszanie.h"
#include "platform/fb/fb.h"

#include <QString>

#include <memory>
#include <vector>

namespace tavik {

// One line of the list: a roster row of the user for the year, with what the host knows of the
// company and the shareholder.
struct TFirmaUzytkownika {
    int Id = 0;            // roster row id
    int IdUzytkownika = 0; // the roster row's ID_UZYTKOWNIKA (its owner before user links)
    int IdFirmy = 0;       // IDFIRMY
    int IdUdzialowca = 0;  // 0 for the company as a whole
    fb::Value FirmaNr;     // AD_FIRMS.NUMBER (null when the company is gone from the host)
    fb::Value Typ;         // RODZAJ_FK
    QString FirmaSkrot;
    QString FirmaPelna;
    QString Nip;           // the shareholder's NIP when there is one, else the company's tax id
    fb::Value Udzialowiec; // "surname first-name"; null without a shareholder or with a part missing
    QString Email;
};

// What a year copy did.
struct TWynikKopiiRoku {
    bool Udana = false;
    int Utworzone = 0;   // roster rows inserted into the accounting year
    int Dolaczone = 0;   // links added to rows that were there already (a removed company back)
    int Pominiete = 0;   // source rows not copied, each in Pominiete below
    QString Blad;        // the server's text when the copy failed (for the log, not the user)

    // The rows of the year before that were not copied: which company (and shareholder) and why.
    struct TPominieta {
        QString Nazwa;
        QString Powod;
    };
    std::vector<TPominieta> PominieteFirmy;
    // The short report the window shows after a copy.
    QString Raport(int rok) const;
};

class TMojeFirmy : public TZglaszajacy {
public:
    TMojeFirmy(fb::Database& baza, int idUzytkownika) : baza_(baza), idUzytkownika_(idUzytkownika) {}

    // The user's roster rows of `rok`, by company id (then shareholder and row, so that the
    // order stays the same from one reading to the next). Throws fb::Error.
    std::vector<TFirmaUzytkownika> Lista(int rok);

    // Removes the user's own link to the roster row; the row, its ledger rows and other users'
    // links stay. False (rolled back, logged) when the delete or its commit failed.
    bool UsunPowiazanie(int idZldFirmy);

    // Copies the user's roster of rok - 1 into `rok` in one transaction:
    //  - archived rows (ARCHIWALNA = 1) are not copied;
    //  - a row whose company is no longer in the host, or whose shareholder has no record of the
    //    same first name, surname, NIP and tax settlement method in `rok`, is skipped;
    //  - a row that exists in `rok` already (the same company and shareholder), for example one
    //    the user removed from his list, is only linked to the user again and keeps its
    //    parameters; a row the user is linked to already is left alone, so a second copy
    //    creates nothing;
    //  - otherwise a new row with the previous year's parameters is inserted (ID_UZYTKOWNIKA -1;
    //    ARCHIWALNA, WYNAGRODZENIA and TERMIN_WYN null) and linked to the user.
    // When any statement or the commit fails everything the copy wrote is rolled back (ids
    // drawn from the generators are not returned) and Udana is false.
    //
    // Each row of `rok` is looked for and inserted under its key (TBlokada::KluczWpisuFirmy),
    // held until the commit: two copies at once make one row per company, the second waiting
    // a little for the first and then linking its user to that row.
    TWynikKopiiRoku KopiujZPoprzedniegoRoku(int rok);

private:
    void kopiuj(int rok, TWynikKopiiRoku& wynik, std::vector<std::unique_ptr<class TBlokada>>& klucze);

    fb::Database& baza_;
    int idUzytkownika_;
};

}  // namespace tavik
