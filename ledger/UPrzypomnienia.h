// Reminders of missing documents: who gets one for a month, the companies excluded for a year,
// what was already reminded, and the working day of the month from which reminders go.
//
// Nothing of it has a table of its own: the facts live in the settings store, shared by all
// users (company scope -1):
//   PRZYP_WYL_<year>_<company id>_<shareholder id>            "1": no reminders that year
//   PRZYP_WYS_<year>_<month, two digits>_<company>_<shareholder>  when the reminder went
//                                                                 ("yyyy-MM-dd hh:mm")
// The sent message itself is a row of the sent-mail log like any other message.
#pragma once

#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>

#include <optional>
#include <utility>

namespace tavik {

class TPolaczenie;
class TParametry;

using TKluczFirmy = std::pair<int, int>;  // company id, shareholder id

// The reminder switches of one user.
struct TUstawieniaPrzypomnien {
    bool Wlaczone = false;  // off unless stored "1"
    int DzienRoboczy = 5;   // 1..23: from this working day of the month on
    static constexpr int DomyslnyDzien = 5;
    static constexpr int NajpozniejszyDzien = 23;
};
TUstawieniaPrzypomnien CzytajUstawieniaPrzypomnien(TParametry& parametry, int idUzytkownika);
// Empty when the user's reminder template has a subject and a body; otherwise the message to
// show: no reminder goes out without a subject or without a letter.
QString BrakiWzoruPrzypomnienia(TParametry& parametry, int idUzytkownika);

// The n-th working day (Monday to Friday, not a Polish public holiday) of the month; n from 1.
// A month with fewer working days gives its last working day.
QDate DzienRoboczyMiesiaca(int rok, int miesiac, int n);
// Whether the date is a Polish public holiday.
bool SwietoPanstwowe(const QDate& data);
// The month before the month of `dzis`: {year, month}.
std::pair<int, int> PoprzedniMiesiac(const QDate& dzis);

// The reminder facts of one month.
struct TStanPrzypomnien {
    QSet<TKluczFirmy> Wylaczone;              // of the month's year
    QHash<TKluczFirmy, QString> Wyslane;      // when the month's reminder went
};

class TPrzypomnienia {
public:
    TPrzypomnienia(TPolaczenie& polaczenie, TParametry& parametry) : polaczenie_(polaczenie), parametry_(parametry) {}

    static QString KluczWylaczenia(int idFirmy, int idUdzialowca, int rok);
    static QString KluczWyslania(int idFirmy, int idUdzialowca, int rok, int miesiac);

    // Two reads of the settings store.
    TStanPrzypomnien Stan(int rok, int miesiac);
    bool Wylaczona(int idFirmy, int idUdzialowca, int rok);
    // False when the store refused the write.
    bool UstawWylaczenie(int idFirmy, int idUdzialowca, int rok, bool wylaczona);
    // When the month's reminder went, empty when none did.
    QString Wyslano(int idFirmy, int idUdzialowca, int rok, int miesiac);
    bool ZapiszWyslanie(int idFirmy, int idUdzialowca, int rok, int miesiac, const QDateTime& kiedy);

    // The ids of the month rows whose documents are still missing ("Brak", also when never set,
    // and none booked for the month) and whose roster row is not archived and has an e-mail
    // address. Exclusions and earlier
    // reminders are not looked at here.
    QSet<int> BezDokumentow(int rok, int miesiac);

private:
    TPolaczenie& polaczenie_;
    TParametry& parametry_;
};

}  // namespace tavik
