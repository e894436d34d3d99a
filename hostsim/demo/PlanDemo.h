// What a demo installation holds: users, groups and rights, and per company its kind, its
// shareholders and what it files. The generator writes the databases from this plan; the plan
// depends only on the number of companies and the current year, never on chance.
//
// Companies follow a cycle of seven profiles (numbers 1 to 7, 8 to 14, ...); with two or more
// companies the last one is the test company:
//   profile 0  limited company, full accounting, JPK-V7M, VAT-UE, CIT-2, payroll with contracts,
//              a master calendar and a derived shift calendar
//   profile 1  sole trader, tax book, JPK-V7K, PIT-5, one employee, no flat-tax contract flag
//   profile 2  civil partnership of two (50/50), tax book, JPK-V7M, PIT-36 and PIT-5L, payroll
//              with a list where benefits exceed the withheld contributions
//   profile 3  sole trader on the lump-sum tax, not a VAT payer: VAT-8, VAT-UE, VAT-9M, PIT-28,
//              no payroll and no master calendar (due dates use the holiday table)
//   profile 4  limited company, full accounting, VAT-7, VAT-27, "Rozliczenie dochodu", payroll
//   profile 5  limited company, full accounting, VAT-7K, VAT-UE,
//              "Rozliczenie podatku z dwiema stawkami", payroll
//   profile 6  civil partnership of three (40/30/30), tax book in the previous year and full
//              accounting in the current one, JPK-V7M, VAT-UE, VAT-27, payroll with contracts
//   test       sole trader on the lump-sum tax (TESTOWA 1), JPK-V7M, PIT-28; its fiscal year
//              table has only the current year
#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace demo {

enum class FormaVat { Brak, Vat7, Vat7K, JpkV7M, JpkV7K };
enum class FormaCit { Brak, Cit2, RozliczenieDochodu, DwieStawki };
// FI_LATA_OBRACHUNKOWE.TYP
enum Ksiegi { Ryczalt = 0, Ksiega = 1, Pelna = 2 };
// Q7_UDZIALOWCY.SPOSOB_ROZLICZENIA_PODATKU
enum SposobRozliczenia { Skala = 1, Liniowy = 2, RyczaltEwid = 3 };

struct Adres {
    QString ulica, dom, lokal, kod, miejscowosc, urzadSkarbowy;
};

struct PlanUdzialowca {
    QString imie, drugieImie, nazwisko, nip, pesel;
    Adres adres;
    int sposob = Skala;
    QString formularzPit;   // the PIT form of the monthly advance ("PIT-5", "PIT-36L", ...)
    int udzialProcent = 100;
    // SPOLECZNA_PODLEGANIE of the DRA, per year (0 full, 2 preferential, 3 small ZUS plus)
    int podleganiePoprzedni = 0, podleganieBiezacy = 0;
    int miesiacWakacji = 0;         // the DRA month of the contribution holiday
    bool zwrotWiekszyNizDoplata = false;  // the yearly health settlement gives a refund
};

struct PlanFirmy {
    int numer = 0;
    int id = 0;      // AD_FIRMS.ID; differs from the number on purpose
    int profil = 0;  // 0..6, or -1 for the test company
    int typ = 0;     // FIRM_TYPE
    bool testowa = false;
    QString skrot, pelna, nip, regon, email;
    Adres adres;
    FormaVat vat = FormaVat::Brak;
    bool vat8 = false, vatUe = false, vat27 = false, vat9m = false;
    FormaCit cit = FormaCit::Brak;
    int ksiegiPoprzedni = Pelna, ksiegiBiezacy = Pelna;
    bool rokPoprzedniWTabeliLat = true;  // FI_LATA_OBRACHUNKOWE has the previous year
    bool kalendarzGlowny = true;
    bool kalendarzPochodny = false;
    int pracownicy = 0;
    bool zlecenia = false;           // monthly lists of civil-law contracts
    bool skladnikRyczaltu = true;    // KP_SKLADNIK has CZY_UMOWA_ZRYCZ (prefix "SS")
    bool zasilekPonadSkladki = false;  // the list of February of the previous year (paid in
                                     // March): benefits above the withheld contributions
    bool korektaVat = false;         // June of the previous year: original and correction, same date
    bool dwaCitTegoSamegoDnia = false;  // September of the previous year
    bool jpkBezP62 = false;          // February of the previous year: a JPK-V7M without box P62
    QList<PlanUdzialowca> udzialowcy;  // the same people in both calendar years
};

struct PlanUzytkownika {
    int id = 0;
    QString nazwa, identyfikator, email;
    bool admin = false;
    QList<int> grupy;
};

struct PlanGrupy {
    int id = 0;
    QString nazwa;
};

// A right to a company (by number) given to a user (grupa 0) or to a group (uzytkownik 0).
struct PrawoDoFirmy {
    int uzytkownik = 0;
    int grupa = 0;
    int numerFirmy = 0;
};

struct PlanDemo {
    int rokPoprzedni = 0, rokBiezacy = 0;
    QList<PlanUzytkownika> uzytkownicy;
    QList<PlanGrupy> grupy;
    QList<PrawoDoFirmy> prawa;
    QList<PlanFirmy> firmy;
    int idAdministratora() const { return uzytkownicy.value(0).id; }
    const PlanFirmy* firma(int numer) const;
};

PlanDemo planDemo(int liczbaFirm, int rokBiezacy);

// Ids of the calendar years in Q7_LATA_KALENDARZOWE.
int idRokuKalendarzowego(const PlanDemo& plan, int rok);

// Checksums of Polish identifiers.
bool poprawnyNip(const QString& nip);
bool poprawnyPesel(const QString& pesel);
bool poprawnyRegon(const QString& regon);

}  // namespace demo
