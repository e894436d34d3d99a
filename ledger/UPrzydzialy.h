// Caretaker assignment: which users look after which company (or shareholder) in a year.
//
// A user looks after a company when a user link (P7341_ZLD_UZYTKOWNICY) ties him to the
// company's roster row of the year. This class reads the links of a year, the companies and
// users to choose from, creates a bare roster row when a company has none yet, links users to
// it and removes links under the roster row's lock. Messages go through the prompts service.
#pragma once

#include "platform/pytania/Zglaszanie.h"

#include <QList>
#include <QString>

namespace fb {
class Database;
}

namespace tavik {

class TPolaczenie;

// Links the user to the roster row unless he is linked already (at most one link per user and
// row); true when a link was inserted. Runs in the caller's write scope and commits nothing.
bool PolaczUzytkownikaZFirma(fb::Database& baza, int idUzytkownika, int idZldFirmy);

// One line of the assignment list: a user link of the year.
struct TPrzydzial {
    int IdFirmy = 0;
    int NrFirmy = 0;
    QString NazwaFirmy;
    int IdUdzialowca = 0;  // 0 for a company as a whole
    QString Udzialowiec;   // "surname first name", '' for a company as a whole
    QString Opiekun;       // the linked user's name
    int IdOpiekuna = 0;
    int IdDeffir = 0;      // the roster row
    QString UzytkownikFirma;  // key of the line: user id and roster row id joined
};

// A company, or one shareholder of it, that users can be assigned to.
struct TFirmaDoWyboru {
    int IdFirmy = 0;
    int NrFirmy = 0;
    int IdUdzialowca = 0;  // 0 for a company as a whole
    QString Etykieta;      // shortname, and for a shareholder his surname and first name
};

struct TUzytkownikHosta {
    int Id = 0;
    QString Nazwa;
};

class TPrzydzialy : public TZglaszajacy {
public:
    explicit TPrzydzialy(TPolaczenie& polaczenie) : polaczenie_(polaczenie) {}

    // Every user link of the year, by company number and then by key.
    QList<TPrzydzial> Lista(int rok);
    // The companies and shareholders of the year, by company number and label.
    QList<TFirmaDoWyboru> FirmyDoWyboru(int rok);
    // All host users.
    QList<TUzytkownikHosta> Uzytkownicy();

    // Links the users to the company's roster row of the year, creating a bare roster row
    // (owned by `idWlasciciela`, the user the grid's focus stands on) when there is none.
    // The new roster row and the links are committed together or not at all. False when
    // nothing could be stored (the caller says so); users the logged-in user may not assign
    // are skipped with a message, which is still a success.
    bool Przydziel(const TFirmaDoWyboru& firma, int rok, int idWlasciciela,
                   const QList<TUzytkownikHosta>& uzytkownicy);

    // Removes one link under the roster row's lock; every failure is told to the user.
    void UsunPrzydzial(int idUzytkownika, int idZldFirmy, const QString& uzytkownik,
                       const QString& udzialowiec, const QString& firma);

private:
    // The roster row id of the company (and shareholder) in the year, inserted when missing
    // (uncommitted); -1 when the insert failed.
    int zapewnijWpisRoster(const TFirmaDoWyboru& firma, int rok, int idWlasciciela);

    TPolaczenie& polaczenie_;
};

}  // namespace tavik
