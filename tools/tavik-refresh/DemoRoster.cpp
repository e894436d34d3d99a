/*
 * Fills the module's roster of companies and caretakers for the given day's year and the year
 * before, deriving each row from what the host's databases hold: filed declarations, shareholders,
 * payrolls and the kind of books. WypelnijDemoRoster connects, runs the module start, calls
 * wypelnijRoster and then refreshes the previous month; WypelnijRosterDemo does only the roster,
 * on a connection it is given. Variety comes from company numbers and running counters, not from
 * chance, so the same host data and day lead to the same choices.
 */
#include "tools/tavik-refresh/DemoRoster.h"

#include "constants/uKolumny.h"

#include "tools/tavik-refresh/PolaczenieInstalacji.h"
#include "tools/tavik-refresh/TPytaniaKonsoli.h"
#include "ledger/UInfoFirmy.h"
#include "platform/fb/fb.h"
#include "db/uPolaczenie.h"
#include "ledger/uStartModulu.h"
#include "platform/text/Liczebniki.h"

#include <QSet>
#include <QTextStream>

#include <stdexcept>
#include <vector>

namespace tavik {

namespace {

// The insert of a demo roster row: each column with a parameter of its name, or the value every
// demo row gets.
QString sqlWstawieniaRostera() {
    // nullptr makes the column a parameter of the same name, which wypelnijRoster must then bind
    // for each row. A text goes into the statement as it stands, which is why the empty string
    // carries its own SQL quotes.
    const std::pair<QLatin1String, const char*> kolumny[] = {
        {kfirmy::RODZAJ_FK, nullptr},
        {kfirmy::UWAGI, nullptr},
        {kfirmy::ZUS_CZY_PRAC, nullptr},
        {kfirmy::ZUS_CZY_PR, nullptr},
        {kfirmy::ZUS_DATA_PR, nullptr},
        {kfirmy::PODATEK_OKRES, nullptr},
        {kfirmy::PODATEK_PIT5, nullptr},
        {kfirmy::PODATEK_PIT5L, nullptr},
        {kfirmy::PODATEK_PIT4R, nullptr},
        {kfirmy::PODATEK_PIT8R, nullptr},
        {kfirmy::PODATEK_PIT28, nullptr},
        {kfirmy::PODATEK_CIT, nullptr},
        {kfirmy::VAT_OKRES, nullptr},
        {kfirmy::VAT_7, nullptr},
        {kfirmy::VAT_UE, nullptr},
        {kfirmy::VAT_27, nullptr},
        {kfirmy::EMAIL, nullptr},
        {kfirmy::ZUS_KONTO_BANKOWE, nullptr},
        {kfirmy::PODATEK_STALY, nullptr},
        {kfirmy::PODATEK_STALY_KWOTA, nullptr},
        {kfirmy::PODATEK_KONTO_BANKOWE, nullptr},
        {kfirmy::VAT_KOR_KUP, "0"},
        {kfirmy::ADRESYDW, nullptr},
        {kfirmy::ARCHIWALNA, nullptr},
        {kfirmy::TERMIN_ZUS, nullptr},
        {kfirmy::TERMIN_PODATEK, "20"},
        {kfirmy::TERMIN_CIT, "20"},
        {kfirmy::TERMIN_PRAC, "20"},
        {kfirmy::TERMIN_VAT, "25"},
        {kfirmy::PODATEK_STALY_CIT, nullptr},
        {kfirmy::PODATEK_STALY_CIT_KWOTA, nullptr},
        {kfirmy::VAT_9M, nullptr},
        {kfirmy::CIT_OKRES, nullptr},
        {kfirmy::PRAC_OKRES, "0"},
        {kfirmy::ZUS_OKRES, "0"},
        {kfirmy::ZUS_ZRODLO, nullptr},
        {kfirmy::PIT4_8_ZRODLO, nullptr},
        {kfirmy::VAT_8, nullptr},
        {kfirmy::ZUS_CZY_PLACI, "1"},
        {kfirmy::WYNAGRODZENIA, nullptr},
        {kfirmy::ADRESYUDW, "''"},
        {kfirmy::TERMIN_WYN, nullptr},
    };
    QStringList nazwy, wartosci;
    for (const auto& [nazwa, wartosc] : kolumny) {
        nazwy << nazwa;
        wartosci << (wartosc ? QString::fromLatin1(wartosc) : QLatin1Char(':') + nazwa);
    }
    // The key comes from the generator inside the statement, so "returning ID" is how the caller
    // learns it; the caretaker rows need it for ID_ZLD_FIRMY.
    return QStringLiteral("insert into P7341_ZLD_FIRMY (ID, ID_UZYTKOWNIKA, IDFIRMY, IDUDZIALOWCA, ROK, ") +
           nazwy.join(QStringLiteral(", ")) +
           QStringLiteral(
               ") values (gen_id(P7341_ZLD_FIRMY_GEN, 1), :ID_UZYTKOWNIKA, :IDFIRMY, :IDUDZIALOWCA, :ROK, ") +
           wartosci.join(QStringLiteral(", ")) + QStringLiteral(") returning ID");
}

struct FirmaHosta {
    int id = 0, numer = 0, typ = 0;
    bool testowa = false;
    QString pelna, email;
};

// What the host's data says about one company in one year.
struct ObrazRoku {
    QSet<QString> formularze;  // declarations the company itself filed
    QList<int> udzialowcy;
    bool pracownicy = false, zlecenia = false;
    // -1 when the year has no entry or the company's database could not be opened.
    int ksiegi = -1;  // FI_LATA_OBRACHUNKOWE.TYP
};

// A database null reads as 0. So a max() over no rows gives 0, and a missing number is treated as
// "none".
int liczba(const fb::Value& v) { return v.isNull() ? 0 : int(v.toInt()); }

std::vector<FirmaHosta> firmyHosta(fb::Database& b) {
    std::vector<FirmaHosta> firmy;
    fb::Query q(
        b, QStringLiteral("select ID, NUMBER, FULLNAME, FIRM_EMAIL, FIRM_TYPE, TESTOWA from AD_FIRMS order by NUMBER"));
    // The values follow the member order of FirmaHosta, not the column order of the query:
    // FIRM_TYPE (4) and TESTOWA (5) stand before FULLNAME (2) and FIRM_EMAIL (3). Changing either
    // order means changing the indexes here.
    for (const fb::Query& w : q.run())
        firmy.push_back({liczba(w.field(0)), liczba(w.field(1)), liczba(w.field(4)), liczba(w.field(5)) == 1,
                         w.field(2).toString(), w.field(3).toString()});
    return firmy;
}

// The year is taken from the declaration's date, not from the period it covers: one dated January
// 2024 for December 2023 counts for 2024.
QSet<QString> formularze(fb::Database& b, int wlasciciel, int rok) {
    fb::Query q(
        b, QStringLiteral(
               "select distinct df.NAZWA from Q7_DEKLARACJE d join Q7_DEFINICJE_DEKLARACJI df on df.ID = "
               "d.ID_DEFINICJI_DEKLARACJI where d.ID_WLASCICIELA = :W and extract(year from d.DATA_DEKLARACJI) = :R"));
    QSet<QString> wynik;
    for (const fb::Query& w : q.run({{"W", wlasciciel}, {"R", rok}})) wynik.insert(w.field(0).toString());
    return wynik;
}

// The categories of the monthly PIT declarations a shareholder filed in the year.
QSet<int> kategoriePit(fb::Database& b, int udzialowiec, int rok, bool& pit28) {
    fb::Query q(
        b,
        QStringLiteral(
            "select distinct df.NAZWA, df.ID_KATEGORII_DEKLARACJI from Q7_DEKLARACJE d join Q7_DEFINICJE_DEKLARACJI df "
            "on df.ID = d.ID_DEFINICJI_DEKLARACJI where d.ID_WLASCICIELA = :W and extract(year from d.DATA_DEKLARACJI) "
            "= :R"));
    QSet<int> wynik;
    // A PIT-28 is reported through this flag alone and its category stays out of the set, so the
    // caller's test for a category does not pick it up.
    pit28 = false;
    for (const fb::Query& w : q.run({{"W", udzialowiec}, {"R", rok}})) {
        if (w.field(0).toString() == QLatin1String("PIT-28"))
            pit28 = true;
        else
            wynik.insert(liczba(w.field(1)));
    }
    return wynik;
}

// Adds to o what only the company's own database knows: payrolls, contracts and the kind of books.
// The connection is local to the call, so each company is opened once for each year, with the user
// and password of the installation's connection.
void obrazBazyFirmy(TPolaczenie& p, int numer, int rok, ObrazRoku& o) {
    fb::Database b;
    b.setName(p.SciezkaBazyFirmy(numer));
    b.setUser(p.Baza.Uzytkownik);
    b.setPassword(p.Baza.Haslo);
    try {
        // Only a failed connection is tolerated: o then keeps its defaults (no employees, no
        // contracts, ksiegi -1) and the roster row is still written. An error in one of the
        // queries below goes up to the caller.
        b.connect();
    } catch (const fb::Error&) {
        return;  // no payroll known; the refresh will say the database is missing
    }
    // The queries select a constant 1 from the first matching row, so a null result means that the
    // year has no such row.
    auto jest = [&](const QString& sql) {
        return !fb::scalar(b, sql, {{QStringLiteral("R"), rok}}).isNull();
    };
    o.pracownicy = jest(QStringLiteral("select first 1 1 from KP_LISTA_WYPLAT where ZLECENIE = 0 and ROK = :R"));
    o.zlecenia = jest(QStringLiteral("select first 1 1 from KP_LISTA_WYPLAT where ZLECENIE = 1 and ROK = :R"));
    const fb::Value typ = fb::scalar(b, QStringLiteral("select first 1 TYP from FI_LATA_OBRACHUNKOWE where NUMER = :R"),
                                     {{QStringLiteral("R"), rok}});
    o.ksiegi = typ.isNull() ? -1 : int(typ.toInt());
}

// 97 divides the number with these check digits as an IBAN of Poland ("PL" = 25 21).
QString cyfryKontrolne(const QString& bban) {
    // The country's digits and "00" in place of the check digits go to the end, as the IBAN rule
    // wants. The remainder is taken digit by digit, so the 30-digit number needs no large integer:
    // the value before % is at most 96 * 10 + 9 = 969. The result 98 - reszta lies between 2 and
    // 98 and is padded to two digits, so a remainder of 95 gives "03". bban must consist of digits
    // only.
    const QString liczbaTekst = bban + QStringLiteral("252100");
    int reszta = 0;
    for (QChar c : liczbaTekst) reszta = (reszta * 10 + c.digitValue()) % 97;
    return QStringLiteral("%1").arg(98 - reszta, 2, 10, QLatin1Char('0'));
}

// A short description of the roster row for the board's remarks column.
QString opis(const ObrazRoku& o, bool kwartalnyVat) {
    QStringList s;
    // Indexed by the host's TYP as kept in ksiegi, not by the roster's RODZAJ_FK, which numbers
    // the same kinds differently. A value outside 0 to 2 adds nothing to the remark.
    static const char* const Rodzaje[] = {"ryczałt ewidencjonowany", "księga przychodów i rozchodów", "pełna księgowość"};
    if (o.ksiegi >= 0 && o.ksiegi <= 2) s << QString::fromUtf8(Rodzaje[o.ksiegi]);
    // A QSet has no fixed order; sorting keeps the remark the same from one run to the next.
    QStringList f(o.formularze.begin(), o.formularze.end());
    f.sort();
    if (!f.isEmpty()) s << f.join(QStringLiteral(", "));
    if (kwartalnyVat) s << QStringLiteral("VAT kwartalnie");
    if (o.pracownicy) s << QStringLiteral("listy płac");
    if (o.zlecenia) s << QStringLiteral("umowy zlecenia");
    return s.join(QStringLiteral("; "));
}

// The roster rows and caretakers of both years, when neither year has any yet.
void wypelnijRoster(TPolaczenie& polaczenie, const QDate& dzis, QTextStream& wyjscie, TPodsumowanieDemo& wynik) {
    fb::Database& b = polaczenie.BazaGlowna;
    const int biezacy = dzis.year(), poprzedni = biezacy - 1;
    // One row in either year is enough to leave both years alone, so a second run neither doubles
    // the roster nor completes it.
    const bool saWiersze = fb::scalar(b, QStringLiteral("select first 1 1 from P7341_ZLD_FIRMY where ROK in (:A, :B)"),
                                      {{QStringLiteral("A"), poprzedni}, {QStringLiteral("B"), biezacy}})
                               .toInt() == 1;
    if (saWiersze) {
        wyjscie << "Lista firm modułu Tavik na lata " << poprzedni << "-" << biezacy << " już istnieje." << Qt::endl;
    } else {
        // Caretakers: the ordinary users in turn; every third company also the administrator.
        QList<int> opiekunowie;
        int administrator = 0;
        {
            fb::Query q(b, QStringLiteral("select ID, ISADMIN from AD_USERS order by ID"));
            for (const fb::Query& w : q.run()) {
                if (w.field(1).toString() == QLatin1String("T")) {
                    // With several administrators the one with the lowest ID is taken, as the
                    // query is ordered by ID.
                    if (!administrator) administrator = liczba(w.field(0));
                } else {
                    opiekunowie << liczba(w.field(0));
                }
            }
        }
        // When all users are administrators, the first of them looks after the companies, because
        // the assignment below picks by indeks % opiekunowie.size().
        if (opiekunowie.isEmpty() && administrator) opiekunowie << administrator;

        const std::vector<FirmaHosta> firmy = firmyHosta(b);
        // firmyHosta sorts by number, so the last assignment leaves the ordinary company with the
        // highest number. It is marked as archived, in the current year only, and only when the
        // host has at least four companies, the test company included. With 1, 2, 3 and a test
        // company 4 it is company 3.
        int ostatniaZwykla = 0;
        for (const FirmaHosta& f : firmy)
            if (!f.testowa) ostatniaZwykla = f.numer;
        const int archiwalna = firmy.size() >= 4 ? ostatniaZwykla : 0;

        // Both statements are prepared once and run again for each row with new values.
        fb::Query wstaw(b, sqlWstawieniaRostera());
        fb::Query link(b, QStringLiteral("insert into P7341_ZLD_UZYTKOWNICY (ID, ID_UZYTKOWNIKA, ID_ZLD_FIRMY) values "
                                         "(gen_id(P7341_ZLD_UZYTKOWNICY_GEN, 1), :U, :F)"));

        // The counters restart with each year while the companies keep their order, so a company
        // has the same indeks, and with it the same caretakers, in both years.
        for (const int rok : {poprzedni, biezacy}) {
            const fb::Value idRoku =
                fb::scalar(b, QStringLiteral("select ID from Q7_LATA_KALENDARZOWE where NR_ROKU = :R"), {{"R", rok}});
            bool stalyPit = false;
            int firmyCit = 0, indeks = 0;
            for (const FirmaHosta& f : firmy) {
                ObrazRoku o;
                // What a company files is a yearly parameter: a year that has only begun has not
                // seen its quarterly declarations yet, so the year before counts as well.
                o.formularze = formularze(b, f.id, rok) + formularze(b, f.id, rok - 1);
                // Shares are stored under the ID of the calendar year. Without that year in the
                // host's table no shareholders are found, and the company gets its single row with
                // shareholder 0.
                if (!idRoku.isNull()) {
                    fb::Query q(
                        b,
                        QStringLiteral(
                            "select distinct u.ID_UDZIALOWCA from Q7_UDZIALY u join Q7_ZRODLA_PRZYCHODOW z on z.ID = "
                            "u.ID_ZRODLA where z.ID_W_SYSTEMIE = :F and u.LATA_KALEND_ID = :L order by 1"));
                    for (const fb::Query& w : q.run({{"F", f.id}, {"L", idRoku}})) o.udzialowcy << liczba(w.field(0));
                }
                obrazBazyFirmy(polaczenie, f.numer, rok, o);

                const auto ma = [&](const char* n) { return o.formularze.contains(QLatin1String(n)); };
                // The quarterly forms also count as VAT-7. As two years of declarations are
                // joined, a company that changed from VAT-7 to JPK-V7K between them is taken as
                // quarterly.
                const bool vat7 = ma("VAT-7") || ma("VAT-7K") || ma("JPK-V7M") || ma("JPK-V7K");
                const bool kwartalnyVat = ma("VAT-7K") || ma("JPK-V7K");
                const bool cit = ma("CIT-2") || ma("Rozliczenie dochodu") || ma("Rozliczenie podatku z dwiema stawkami");
                if (cit) ++firmyCit;
                // firmyCit counts only the companies with CIT, so the second of them by number
                // gets the fixed CIT amount, separately in each year.
                const bool stalyCit = cit && firmyCit == 2;
                const bool placowa = o.pracownicy || o.zlecenia;
                // Book-keeping kinds of the roster: 0 KPiR, 1 KH, 2 lump sum.
                const int rodzaj = o.ksiegi == 0 ? 2 : o.ksiegi == 1 ? 0 : o.ksiegi == 2 ? 1 : -1;
                // Always 16 digits, as NumerRachunku expects: company 3 in 2024 gives 3 * 7919 +
                // 2024 = 25781, padded to 0000000000025781. Two companies differ by at least 7919
                // and the two years by 1, so the numbers do not meet. The shareholders of one
                // company share the number.
                const QString numer16 = QStringLiteral("%1").arg(qint64(f.numer) * 7919 + rok, 16, 10, QLatin1Char('0'));

                QList<int> udzialowcy = o.udzialowcy;
                // A company without shareholders still needs a row. Shareholder 0 stands for that
                // case and skips the PIT and ZUS lookups below.
                if (udzialowcy.isEmpty()) udzialowcy << 0;
                for (const int u : udzialowcy) {
                    bool pit28 = false;
                    const QSet<int> kat = u ? kategoriePit(b, u, rok, pit28) : QSet<int>();
                    const int podleganie =
                        u && !idRoku.isNull()
                            ? liczba(fb::scalar(
                                  b,
                                  QStringLiteral("select max(SPOLECZNA_PODLEGANIE) from Q7_SKLADKI_ZUS_DRA "
                                                 "where ID_FIRMY = :F and ID_UDZIALOWCA = :U and ID_ROKU = :L"),
                                  {{"F", f.id}, {"U", u}, {"L", idRoku}}))
                            : 0;
                    const bool pit5 = kat.contains(28), pit5l = kat.contains(29);
                    // The fixed PIT amount goes to one row only: the first shareholder with
                    // category 28 in the current year, over all companies. The previous year gets
                    // none.
                    const bool staly = !stalyPit && pit5 && rok == biezacy;
                    stalyPit = stalyPit || staly;

                    // Drops the values of the row before, since the statement is shared by all
                    // rows.
                    wstaw.clearBindings();
                    // Runs the insert and returns the new row's ID. Remainders of the company
                    // number spread the variants over the roster. Company 15 with a payroll: 15 %
                    // 3 = 0 gives PODATEK_OKRES 1, 15 % 4 = 3 gives ZUS_ZRODLO 2, 15 % 5 = 0 gives
                    // TERMIN_WYN 31; being odd, it gets no ADRESYDW. The test company has -1 in
                    // place of a user. Each parameter left open in sqlWstawieniaRostera must have
                    // its value here.
                    const int idRostera = liczba(wstaw.scalar(
                        {{"ID_UZYTKOWNIKA", f.testowa ? -1 : opiekunowie.value(indeks % opiekunowie.size())},
                         {"IDFIRMY", f.id},
                         {"IDUDZIALOWCA", u},
                         {"ROK", rok},
                         {kfirmy::RODZAJ_FK, rodzaj},
                         {kfirmy::UWAGI, opis(o, kwartalnyVat)},
                         {kfirmy::ZUS_CZY_PRAC, o.pracownicy ? 1 : 0},
                         {kfirmy::ZUS_CZY_PR, podleganie},
                         // A reduced-contribution period ends with January, or with the previous year.
                         {kfirmy::ZUS_DATA_PR, podleganie > 0
                                                   ? fb::Value(rok == biezacy ? QDate(rok, 1, 31) : QDate(rok, 12, 31))
                                                   : fb::Value()},
                         {kfirmy::PODATEK_OKRES, f.numer % 3 == 0 ? 1 : 0},
                         {kfirmy::PODATEK_PIT5, pit5 ? 1 : 0},
                         {kfirmy::PODATEK_PIT5L, pit5l ? 1 : 0},
                         {kfirmy::PODATEK_PIT4R, o.pracownicy ? 1 : 0},
                         {kfirmy::PODATEK_PIT8R, o.zlecenia ? 1 : 0},
                         {kfirmy::PODATEK_PIT28, pit28 ? 1 : 0},
                         {kfirmy::PODATEK_CIT, cit ? 1 : 0},
                         {kfirmy::VAT_OKRES, kwartalnyVat ? 1 : 0},
                         {kfirmy::VAT_7, vat7 ? 1 : 0},
                         {kfirmy::VAT_UE, ma("VAT-UE") ? 1 : 0},
                         {kfirmy::VAT_27, ma("VAT-27") ? 1 : 0},
                         {kfirmy::VAT_8, ma("VAT-8") ? 1 : 0},
                         {kfirmy::VAT_9M, ma("VAT-9M") ? 1 : 0},
                         {kfirmy::EMAIL, f.email},
                         {kfirmy::ADRESYDW,
                          f.numer % 2 == 0 ? QStringLiteral("ksiegowosc@biuro-rachunkowe.example.pl") : QString()},
                         {kfirmy::ZUS_KONTO_BANKOWE, NumerRachunku(QStringLiteral("60000002"), numer16)},
                         {kfirmy::PODATEK_KONTO_BANKOWE, NumerRachunku(QStringLiteral("10101010"), numer16)},
                         {kfirmy::PODATEK_STALY, staly ? 1 : 0},
                         {kfirmy::PODATEK_STALY_KWOTA, staly ? fb::Value(fb::Decimal(123456, 2)) : fb::Value(0)},
                         {kfirmy::PODATEK_STALY_CIT, stalyCit ? 1 : 0},
                         {kfirmy::PODATEK_STALY_CIT_KWOTA, stalyCit ? fb::Value(fb::Decimal(250040, 2)) : fb::Value(0)},
                         {kfirmy::ARCHIWALNA, f.numer == archiwalna && rok == biezacy ? 1 : 0},
                         {kfirmy::TERMIN_ZUS, f.typ == 0 ? 15 : 20},
                         {kfirmy::CIT_OKRES, cit && f.numer % 2 == 0 ? 1 : 0},
                         {kfirmy::ZUS_ZRODLO, o.pracownicy ? (f.numer % 4 == 3 ? 2 : 1) : 0},
                         {kfirmy::PIT4_8_ZRODLO, placowa ? 1 : 0},
                         {kfirmy::WYNAGRODZENIA, o.pracownicy ? 1 : 0},
                         {kfirmy::TERMIN_WYN, o.pracownicy ? fb::Value(f.numer % 5 == 0 ? 31 : 10) : fb::Value()}}));
                    ++wynik.WierszeRostera;

                    // The test company has nobody; some companies have two caretakers.
                    if (f.testowa) continue;
                    // The same formula as for ID_UZYTKOWNIKA above, so the user named in the
                    // roster row is also its first caretaker; the two must be changed together.
                    QList<int> ci = {opiekunowie.value(indeks % opiekunowie.size())};
                    // With ordinary users 2 and 3 and administrator 1, the companies with indeks
                    // 0, 1 and 2 get the caretakers 2 and 1, 3 and 2, and 2 alone. The contains()
                    // test keeps an administrator who is the only caretaker from being linked
                    // twice.
                    if (indeks % 3 == 0 && administrator && !ci.contains(administrator)) ci << administrator;
                    else if (indeks % 3 == 1 && opiekunowie.size() > 1) ci << opiekunowie.value((indeks + 1) % opiekunowie.size());
                    for (const int c : ci) {
                        link.exec({{"U", c}, {"F", idRostera}});
                        ++wynik.Opiekunowie;
                    }
                }
                // Counted by company, not by row, so all shareholders of a company share its
                // caretakers. The test company takes no turn.
                if (!f.testowa) ++indeks;
            }
        }
        // Both years are committed together, which matters because the check at the top takes a
        // single row as proof of a finished roster.
        b.commitRetaining();
        wyjscie << "Lista firm modułu Tavik: " << PoLiczbie(wynik.WierszeRostera, formy::Wiersz) << " na lata " << poprzedni
                << "-" << biezacy << ", " << PoLiczbie(wynik.Opiekunowie, formy::Przypisanie) << " opiekunów" << Qt::endl;
    }
}

}  // namespace

// Gives the 26 digits of a Polish account number without "PL": 2 check digits, 8 of the bank and
// 16 of the account. The lengths are not checked here, so the caller must pass exactly 8 and 16
// digits.
QString NumerRachunku(const QString& rozliczeniowy8, const QString& konto16) {
    const QString bban = rozliczeniowy8 + konto16;
    return cyfryKontrolne(bban) + bban;
}

// For a connection on which the module's tables already exist. No month is refreshed, so only the
// counts of rows and caretakers are filled in, and those only when the roster was not there
// before.
TPodsumowanieDemo WypelnijRosterDemo(TPolaczenie& polaczenie, const QDate& dzis, QTextStream& wyjscie) {
    TPodsumowanieDemo wynik;
    wypelnijRoster(polaczenie, dzis, wyjscie, wynik);
    return wynik;
}

TPodsumowanieDemo WypelnijDemoRoster(const QString& folderHosta, const QDate& dzis, QTextStream& wyjscie) {
    TPolaczenie polaczenie;
    const TWynikPolaczenia p = KonfigurujInstalacje(polaczenie, folderHosta);
    // Failures to connect or to start leave as std::runtime_error with the text meant for the
    // user; brevik-demo prints it and calls the installation incomplete.
    if (!p.Udane) throw std::runtime_error(p.Blad.toStdString());
    TPytaniaKonsoliWZasiegu pytania(wyjscie);
    TRaport raport(nullptr, &pytania.zglaszanie);
    TStartModulu start(polaczenie, raport);
    // The start has to succeed before the roster is written, since a failed schema means the
    // module's tables are not there to take the rows.
    switch (start.Uruchom()) {
    case TWynikStartu::Udany:
        break;
    case TWynikStartu::BladBazyGlownej:
    case TWynikStartu::BladBazyFirmy:
        throw std::runtime_error(start.Blad().toStdString());
    case TWynikStartu::BladSchematu:
        throw std::runtime_error("Nie udało się założyć tabel modułu Tavik.");
    }
    TPodsumowanieDemo wynik;
    wypelnijRoster(polaczenie, dzis, wyjscie, wynik);

    fb::Database& b = polaczenie.BazaGlowna;
    // addMonths shortens the day where needed, so 2024-03-31 gives 2024-02-29 and not a day in
    // March. In January the result falls in the year before, which the roster covers as well.
    const QDate miesiac = dzis.addMonths(-1);
    wynik.Rok = miesiac.year();
    wynik.Miesiac = miesiac.month();
    TInfoFirmy& info = *start.InfoFirmy();
    // AktualizujWszystkie takes no arguments; the month to refresh has to be set on info first.
    info.Rok = wynik.Rok;
    info.Miesiac = wynik.Miesiac;
    info.AktualizujWszystkie();
    // Counted in the table after the refresh, so the figure is what the month really holds, also
    // when the roster existed before this run.
    wynik.WierszeMiesiaca = int(fb::scalar(b, QStringLiteral("select count(*) from P7341_ZLD_DANE where ROK = :R and MIESIAC = :M"),
                                           {{QStringLiteral("R"), wynik.Rok}, {QStringLiteral("M"), wynik.Miesiac}})
                                    .toInt());
    wyjscie << "Zestawienie modułu Tavik za " << QStringLiteral("%1-%2").arg(wynik.Rok).arg(wynik.Miesiac, 2, 10, QLatin1Char('0'))
            << ": " << PoLiczbie(wynik.WierszeMiesiaca, formy::Wiersz) << Qt::endl;
    return wynik;
}

}  // namespace tavik
