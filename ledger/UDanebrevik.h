// Readers of the figures the host already holds for one company (or shareholder) and month:
// declarations, JPK files and receipts from the main database; DRA contributions from the main
// database; payroll and document counts from the company's own database.
//
// Every reader takes a gate (the roster flag that says whether the figure applies) and works
// only when it is exactly 1; otherwise it returns its "not applicable" value without touching a
// database. The key fields are set by the refresh before each roster row.
#pragma once

#include "ledger/UDaneDeklaracji.h"

#include "ledger/UBazyFirm.h"
#include "platform/pytania/Zglaszanie.h"

#include <QDate>
#include <QString>

#include <optional>

namespace tavik {

class TPolaczenie;
class TParametry;
struct TWierszRostera;

// The owner's contributions of one month as the DRA settles them.
struct TSkladkiZus {
    int RodzajPreferencji = 0;   // SPOLECZNA_PODLEGANIE: 1 to 4 the kinds of reduced contributions
    double DoPrzelewu = 0;       // total ZUS transfer
    double Spoleczne = 0;
    double Zdrowotne = 0;
    double FunduszPracy = 0;
    double Wyrownanie = 0;       // yearly health settlement (due minus refund), may be negative
    int WakacjeSkladkowe = 0;
};

struct TStatystykiDokumentow {
    int Dokumenty = 0;
    int Pozycje = 0;
};

// A company database it could not read is reported (TZglaszajacy).
class TDanebrevik : public TZglaszajacy {
public:
    // With `ponowneUzycie` false the readers behave as the original did (a company database
    // switch before and after every company reader, every statement prepared anew); see
    // UBazyFirm.h.
    TDanebrevik(TPolaczenie& polaczenie, TParametry& parametry, bool ponowneUzycie = true);
    ~TDanebrevik();
    TDanebrevik(const TDanebrevik&) = delete;
    TDanebrevik& operator=(const TDanebrevik&) = delete;

    // Key fields: company id (owner of VAT, CIT and JPK records), shareholder id (owner of PIT
    // records, 0 for none), the ledger year and month.
    int IdFirmy = 0;
    int IdUdzialowca = 0;
    int Rok = 0;
    int Miesiac = 0;

    // --- declarations and JPK files (main database) ---
    double VatDoZaplaty(int brama);
    double VatZwrot(int brama);
    double VatPrzeniesienie(int brama);
    double Vat8Kwota(int brama);
    QDate VatDataDeklaracji(int brama);
    QDate VatDataUpo(int brama);
    int VatUeWygenerowana(int brama);
    QDate VatUeDataUpo(int brama);
    int Vat27Wygenerowana(int brama);
    QDate Vat27DataUpo(int brama);
    int JpkWygenerowany(int brama);  // -1 when not applicable
    QDate JpkDataUpo(int brama);
    QDate JpkDataWyslania(int brama);
    double Vat9MPodatek(int brama);
    QDate Vat9MDataUpo(int brama);
    double PitPodatek(int brama);
    double CitPodatek(int brama);
    // Company full name, a blank, the shareholder's surname, a blank and first name (for
    // shareholder 0 the name and one trailing blank).
    QString NazwaFirmyUdzialowca(int idFirmy, int idUdzialowca);

    // --- contributions, payroll and documents ---
    TSkladkiZus ZusDra();
    TStatystykiDokumentow StatystykiDokumentow(bool pomin, int numerFirmy, int numerBiezacej);
    double ZusPracownikow(const TWierszRostera& wiersz, int numerBiezacej);
    double Pit4RPodatek(const TWierszRostera& wiersz, int numerBiezacej);
    double Pit8RPodatek(const TWierszRostera& wiersz, int numerBiezacej);

    // The refresh announces every roster row ahead of its turn, in order: the number of the company
    // whose database its company readers will want, 0 when none will, the row (its flags say
    // which readers will run) and whether the statistics are skipped (see UBazyFirm.h).
    void ZapowiedzWiersz(int numerFirmy, const TWierszRostera& wiersz, bool pominStatystyki);
    // Worker threads opening the announced databases; set before the first announcement.
    void UstawOtwierajace(int liczba) { bazy_.Otwierajace = liczba; }
    // The refresh calls this when a roster row is done: the row's company attachment goes.
    void ZakonczWiersz();

    // For measurements and tests.
    int LiczbaOtwarcBaz() const { return bazy_.LiczbaOtwarc(); }
    int LiczbaPrzygotowan() const { return zapytania_.LiczbaPrzygotowan(); }

private:
    enum class Pole { DoZaplaty, Zwrot, Przeniesienie };
    double kwotaVat(int brama, Pole pole);
    // The winning declaration of a kind (its conditions after the month) with its form data
    // loaded and its form name; false when there is none.
    bool formularz(const QString& rodzaj, TDaneFormularza& dane, QString& nazwa);
    fb::Query& glowne(const QString& sql);
    void kluczDeklaracji(fb::Query& q, bool udzialowiec);
    // The declaration and JPK readers: one statement each, run by one reader. czytaj gives the
    // statement's first value, nothing without a row; the others apply the gate first.
    enum class Odczyt {
        VatDataDeklaracji,
        VatDataUpo,
        VatUeWygenerowana,
        VatUeDataUpo,
        Vat27Wygenerowana,
        Vat27DataUpo,
        JpkWygenerowany,
        JpkDataUpo,
        JpkDataWyslania,
        Vat9MPodatek,
        Vat9MDataUpo,
        PitPodatek,
        CitPodatek,
        Liczba
    };
    std::optional<fb::Value> czytaj(Odczyt o);
    QDate data(int brama, Odczyt o);
    double podatek(int brama, Odczyt o);
    int istnieje(int brama, Odczyt o, int nieDotyczy);
    // Company readers: open the row's company database (nullptr after the reader's message).
    fb::Database* otworzFirme(int numer, int biezaca, const QString& komunikat);
    // Ids of the payroll components found by the statement, as "1,2,3" or "-1".
    QString listaSkladnikow(fb::Database& baza, const QString& sql);
    double sumaOkresu(fb::Database& baza, const QString& sql);
    bool dataWedlugKsiegowania();

    TPolaczenie& polaczenie_;
    TParametry& parametry_;
    bool ponowne_;
    TZapytania zapytania_;
    TBazyFirm bazy_;
    // The user's statistics date setting; read once per run when statements are reused (the
    // settings window cannot be opened while a refresh runs).
    int wedlugKsiegowania_ = -1;
};

}  // namespace tavik
