// The catalogue of the columns of the module's two main tables: the month table P7341_ZLD_DANE
// (one row per company, shareholder, year and month) and the roster P7341_ZLD_FIRMY (one row per
// company, shareholder and year). Each column is written here once, with its type as the schema
// statements write it, the schema version that brought it and who writes it; everything else
// names a column through the constants below (kdane::PODATEK_PIT5L_ZAP, kfirmy::EMAIL), so a
// misspelt column does not compile and a column's readers and writers can be found.
#pragma once

#include <QString>
#include <QStringList>

#include <span>

namespace tavik::katalog {

// Who writes a column (flags; a column may have several writers).
inline constexpr unsigned Klucz = 1u << 0;        // the key, set once when the row is made
inline constexpr unsigned Odswiezanie = 1u << 1;  // the month refresh, from the host's figures and the roster
inline constexpr unsigned Edytor = 1u << 2;       // the user, in the month editor or the roster editor
inline constexpr unsigned Wysylka = 1u << 3;      // the stamp of a sent message
inline constexpr unsigned Slad = 1u << 4;         // who changed the row and when (refresh and editor)
inline constexpr unsigned PustaWNowym = 1u << 5;  // a month row made by the refresh starts it empty
inline constexpr unsigned Tworzenie = 1u << 6;    // a roster row gets it when it is made (new company, year copy)

// One column: name, type as the schema statements write it ("numeric(16,4)", "int not null"),
// the schema version (upgrade step) that brought it and its writers.
struct TKolumna {
    QLatin1String Nazwa;
    const char* Typ;
    int Krok;
    unsigned Kto;

    bool Pisze(unsigned kto) const { return (Kto & kto) != 0; }
    bool Tekstowa() const;  // varchar
    bool Datowa() const;    // date or timestamp
};

// The columns of the month table and of the roster, in the order of their schema steps.
#define TAVIK_KOLUMNY_DANYCH(K)                                      \
    K(ID, "int not null", 1, Klucz)                                  \
    K(IDFIRMY, "integer not null", 1, Klucz)                         \
    K(IDUDZIALOWCA, "integer not null", 1, Klucz)                    \
    K(ROK, "integer not null", 1, Klucz)                             \
    K(MIESIAC, "integer not null", 1, Klucz)                         \
    K(DATA_AKTUALIZACJI, "timestamp", 1, Odswiezanie)                \
    K(RODZAJ_FK, "smallint", 1, Odswiezanie)                         \
    K(UWAGI, "varchar(3000)", 1, Edytor | PustaWNowym)               \
    K(DOK_DOSTARCZONE, "smallint", 1, Edytor | PustaWNowym)          \
    K(DOK_DATA_DOST, "date", 1, Edytor | PustaWNowym)                \
    K(ZUS_STAN, "smallint", 1, Edytor | PustaWNowym)                 \
    K(ZUS_CZY_PRAC, "smallint", 1, Odswiezanie)                      \
    K(ZUS_SUMA, "numeric(16,4)", 1, Odswiezanie)                     \
    K(ZUS_SUMA_BP, "numeric(16,4)", 1, Odswiezanie)                  \
    K(ZUS_SPOLECZNE, "numeric(16,4)", 1, Odswiezanie)                \
    K(ZUS_ZDROWOTNE, "numeric(16,4)", 1, Odswiezanie)                \
    K(ZUS_FP, "numeric(16,4)", 1, Odswiezanie)                       \
    K(ZUS_EP, "numeric(16,4)", 1, Edytor | PustaWNowym)              \
    K(ZUS_SP, "numeric(16,4)", 1, Edytor | PustaWNowym)              \
    K(ZUS_PRACOWNICY, "numeric(16,4)", 1, Odswiezanie | Edytor)      \
    K(ZUS_DATA_MAILA, "timestamp", 1, Wysylka | PustaWNowym)         \
    K(PODATEK_OKRES, "smallint", 1, Odswiezanie)                     \
    K(PODATEK_PIT5, "numeric(16,4)", 1, Odswiezanie)                 \
    K(PODATEK_PIT5W, "smallint", 1, Odswiezanie)                     \
    K(PODATEK_PIT5L, "numeric(16,4)", 1, Odswiezanie)                \
    K(PODATEK_PIT5LW, "smallint", 1, Odswiezanie)                    \
    K(PODATEK_PIT4R, "numeric(16,4)", 1, Odswiezanie | Edytor)       \
    K(PODATEK_PIT4RW, "smallint", 1, Odswiezanie)                    \
    K(PODATEK_PIT8R, "numeric(16,4)", 1, Odswiezanie | Edytor)       \
    K(PODATEK_PIT8RW, "smallint", 1, Odswiezanie)                    \
    K(PODATEK_PIT28, "numeric(16,4)", 1, Odswiezanie)                \
    K(PODATEK_PIT28W, "smallint", 1, Odswiezanie)                    \
    K(PODATEK_CIT, "numeric(16,4)", 1, Odswiezanie)                  \
    K(PODATEK_CITW, "smallint", 1, Odswiezanie)                      \
    K(PODATEK_DATA_MAILA, "timestamp", 1, Wysylka | PustaWNowym)     \
    K(VAT_OKRES, "smallint", 1, Odswiezanie)                         \
    K(VAT_7, "numeric(16,4)", 1, Odswiezanie)                        \
    K(VAT_7W, "smallint", 1, Odswiezanie)                            \
    K(VAT_7_DATA_DEKL, "date", 1, Odswiezanie)                       \
    K(VAT_7_DATA_UPO, "date", 1, Odswiezanie)                        \
    K(VAT_UE_WYG, "smallint", 1, Odswiezanie)                        \
    K(VAT_UE_W, "smallint", 1, Odswiezanie)                          \
    K(VAT_UE_DATA_UPO, "date", 1, Odswiezanie)                       \
    K(VAT_27_WYG, "smallint", 1, Odswiezanie)                        \
    K(VAT_27_W, "smallint", 1, Odswiezanie)                          \
    K(VAT_27_DATA_UPO, "date", 1, Odswiezanie)                       \
    K(VAT_DATA_MAILA, "date", 1, Wysylka | PustaWNowym)              \
    K(JPK_WYGENEROWANO, "smallint", 1, Odswiezanie)                  \
    K(JPK_DATA_UPO, "date", 1, Odswiezanie)                          \
    K(LOG_IDUSER_ZM, "integer not null", 1, Slad)                    \
    K(LOG_DATA_ZM, "timestamp", 1, Slad)                             \
    K(BO_PRZENIESIONY, "smallint", 2, Edytor | PustaWNowym)          \
    K(DOK_DATA_ZAKS, "date", 2, Edytor | PustaWNowym)                \
    K(DOK_OPISANE, "smallint", 2, Edytor | PustaWNowym)              \
    K(DOK_ILOSC_DOK, "integer", 2, Odswiezanie)                      \
    K(DOK_ILOSC_POZ, "integer", 2, Odswiezanie)                      \
    K(ZUS_UWAGI, "varchar(3000)", 2, Edytor | PustaWNowym)           \
    K(WYN_STATUS, "smallint", 2, Edytor | PustaWNowym)               \
    K(WYN_WYSLANE, "smallint", 2, Edytor | PustaWNowym)              \
    K(WYN_DATA_WYS, "date", 2, Edytor | PustaWNowym)                 \
    K(WYN_UWAGI, "varchar(3000)", 2, Edytor | PustaWNowym)           \
    K(PODATEK_AKCEPT, "smallint", 2, Edytor | PustaWNowym)           \
    K(PODATEK_PIT5_KWOTA, "numeric(16,4)", 2, Edytor | PustaWNowym)  \
    K(PODATEK_PIT5_ZAP, "integer", 2, Edytor | PustaWNowym)          \
    K(PODATEK_PIT5L_KWOTA, "numeric(16,4)", 2, Edytor | PustaWNowym) \
    K(PODATEK_PIT5L_ZAP, "smallint", 2, Edytor | PustaWNowym)        \
    K(PODATEK_PIT4R_KWOTA, "numeric(16,4)", 2, Edytor | PustaWNowym) \
    K(PODATEK_PIT4R_ZAP, "smallint", 2, Edytor | PustaWNowym)        \
    K(PODATEK_PIT8R_KWOTA, "numeric(16,4)", 2, Edytor | PustaWNowym) \
    K(PODATEK_PIT8R_ZAP, "smallint", 2, Edytor | PustaWNowym)        \
    K(PODATEK_PIT28_KWOTA, "numeric(16,4)", 2, Edytor | PustaWNowym) \
    K(PODATEK_PIT28_ZAP, "smallint", 2, Edytor | PustaWNowym)        \
    K(PODATEK_CIT_KWOTA, "numeric(16,4)", 2, Edytor | PustaWNowym)   \
    K(PODATEK_CIT_ZAP, "smallint", 2, Edytor | PustaWNowym)          \
    K(PODATEK_UWAGI, "varchar(3000)", 2, Edytor | PustaWNowym)       \
    K(VAT_KOR_KUP, "smallint", 2, Edytor | PustaWNowym)              \
    K(VAT_AKCEPT, "smallint", 2, Edytor | PustaWNowym)               \
    K(VAT_UWAGI, "varchar(3000)", 2, Edytor | PustaWNowym)           \
    K(VAT_KOR_DEKL, "smallint", 2, Edytor | PustaWNowym)             \
    K(VAT_7_UPO, "smallint", 2, Odswiezanie)                         \
    K(VAT_UE_UPO, "smallint", 2, Odswiezanie)                        \
    K(VAT_27_UPO, "smallint", 2, Odswiezanie)                        \
    K(JPK_DATA_WYSLANIA, "date", 2, Odswiezanie)                     \
    K(JPK_UPO, "smallint", 2, Odswiezanie)                           \
    K(JPK_UWAGI, "varchar(3000)", 2, Edytor | PustaWNowym)           \
    K(PODATEK_STALY_KWOTA, "numeric(16,4)", 2, Odswiezanie)          \
    K(PODATEK_STALY, "smallint", 2, Odswiezanie)                     \
    K(PRAC_OKRES, "smallint", 4, Odswiezanie)                        \
    K(PODATEKPR_AKCEPT, "smallint", 4, Edytor | PustaWNowym)         \
    K(CIT_OKRES, "smallint", 4, Odswiezanie)                         \
    K(CIT_AKCEPT, "smallint", 4, Edytor | PustaWNowym)               \
    K(PODATEK_STALY_CIT, "smallint", 4, Odswiezanie)                 \
    K(PODATEK_STALY_CIT_KWOTA, "numeric(16,4)", 4, Odswiezanie)      \
    K(VAT_9M, "numeric(16,4)", 4, Odswiezanie)                       \
    K(VAT_9M_W, "smallint", 4, Odswiezanie)                          \
    K(VAT_9M_UPO, "smallint", 4, Odswiezanie)                        \
    K(VAT_9M_UPO_DATA, "date", 4, Odswiezanie)                       \
    K(VAT_7_ZWROT, "numeric(16,4)", 4, Odswiezanie)                  \
    K(VAT_7_PRZEN, "numeric(16,4)", 4, Odswiezanie)                  \
    K(ZUS_PFRON, "smallint", 4, Edytor | PustaWNowym)                \
    K(ZUS_PFRON_KWOTA, "numeric(16,4)", 4, Edytor | PustaWNowym)     \
    K(VAT_INTRASTAT, "smallint", 4, Edytor | PustaWNowym)            \
    K(ZUS_ZRODLO, "int", 4, Odswiezanie)                             \
    K(PIT4_8_ZRODLO, "int", 4, Odswiezanie)                          \
    K(ZUS_CZY_PR, "smallint", 5, Odswiezanie)                        \
    K(ZUS_DATA_PR, "date", 5, Odswiezanie | Edytor)                  \
    K(ZUS_SUMA_KWOTA, "numeric(16,4)", 5, Edytor | PustaWNowym)      \
    K(ZUS_SUMA_ZAP, "smallint", 5, Edytor | PustaWNowym)             \
    K(VAT_7_KWOTA, "numeric(16,4)", 5, Edytor | PustaWNowym)         \
    K(VAT_7_ZAP, "smallint", 5, Edytor | PustaWNowym)                \
    K(VAT_8_KWOTA, "numeric(16,4)", 6, Odswiezanie)                  \
    K(ZUS_WYROWNANIE, "numeric(16,4)", 7, Odswiezanie)               \
    K(ZUS_CZY_WAKACJE_SKLADKOWE, "smallint", 10, Odswiezanie)        \
    K(KP_CZAS, "numeric(16,4)", 14, Edytor)                          \
    K(FK_CZAS, "numeric(16,4)", 14, Edytor)                          \
    K(TERMIN_WYN, "date", 15, Odswiezanie)

#define TAVIK_KOLUMNY_FIRM(K)                              \
    K(ID, "int not null", 1, Klucz)                        \
    K(ID_UZYTKOWNIKA, "int not null", 1, Klucz)            \
    K(IDFIRMY, "integer not null", 1, Klucz)               \
    K(IDUDZIALOWCA, "integer not null", 1, Klucz)          \
    K(ROK, "int not null", 1, Klucz)                       \
    K(RODZAJ_FK, "smallint", 1, Edytor)                    \
    K(UWAGI, "varchar(5000)", 1, Edytor)                   \
    K(ZUS_CZY_PRAC, "smallint", 1, Edytor)                 \
    K(ZUS_CZY_PR, "smallint", 1, Tworzenie)                \
    K(ZUS_DATA_PR, "date", 1, Edytor)                      \
    K(ZUS_SPOLECZNE, "numeric(16,4)", 1, Tworzenie)        \
    K(ZUS_SPOLECZNE_PR, "numeric(16,4)", 1, Tworzenie)     \
    K(ZUS_ZDROWOTNE, "numeric(16,4)", 1, Tworzenie)        \
    K(ZUS_FP, "numeric(16,4)", 1, Tworzenie)               \
    K(ZUS_EP, "numeric(16,4)", 1, Tworzenie)               \
    K(ZUS_SP, "numeric(16,4)", 1, Tworzenie)               \
    K(PODATEK_OKRES, "smallint", 1, Edytor)                \
    K(PODATEK_PIT5, "smallint", 1, Edytor)                 \
    K(PODATEK_PIT5L, "smallint", 1, Edytor)                \
    K(PODATEK_PIT4R, "smallint", 1, Edytor)                \
    K(PODATEK_PIT8R, "smallint", 1, Edytor)                \
    K(PODATEK_PIT28, "smallint", 1, Edytor)                \
    K(PODATEK_CIT, "smallint", 1, Edytor)                  \
    K(VAT_OKRES, "smallint", 1, Edytor)                    \
    K(VAT_7, "smallint", 1, Edytor)                        \
    K(VAT_UE, "smallint", 1, Edytor)                       \
    K(VAT_27, "smallint", 1, Tworzenie)                    \
    K(EMAIL, "varchar(250)", 1, Edytor)                    \
    K(ZUS_KONTO_BANKOWE, "varchar(50)", 2, Edytor)         \
    K(PODATEK_STALY, "smallint", 2, Edytor)                \
    K(PODATEK_STALY_KWOTA, "numeric(16,4)", 2, Edytor)     \
    K(PODATEK_KONTO_BANKOWE, "varchar(50)", 2, Edytor)     \
    K(VAT_KOR_KUP, "smallint", 2, Edytor)                  \
    K(ADRESYDW, "varchar(500)", 3, Edytor)                 \
    K(ARCHIWALNA, "smallint", 4, Edytor)                   \
    K(TERMIN_ZUS, "int", 4, Edytor)                        \
    K(TERMIN_PODATEK, "int", 4, Edytor)                    \
    K(TERMIN_CIT, "int", 4, Edytor)                        \
    K(TERMIN_PRAC, "int", 4, Edytor)                       \
    K(TERMIN_VAT, "int", 4, Edytor)                        \
    K(PODATEK_STALY_CIT, "int", 4, Edytor)                 \
    K(PODATEK_STALY_CIT_KWOTA, "numeric(16,4)", 4, Edytor) \
    K(VAT_9M, "int", 4, Edytor)                            \
    K(CIT_OKRES, "int", 4, Edytor)                         \
    K(PRAC_OKRES, "int", 4, Edytor)                        \
    K(ZUS_OKRES, "int", 4, Tworzenie)                      \
    K(ZUS_ZRODLO, "int", 4, Edytor)                        \
    K(PIT4_8_ZRODLO, "int", 4, Edytor)                     \
    K(VAT_8, "int", 6, Edytor)                             \
    K(ZUS_CZY_PLACI, "int", 6, Edytor)                     \
    K(WYNAGRODZENIA, "int", 9, Edytor)                     \
    K(ADRESYUDW, "varchar(500)", 11, Edytor)               \
    K(TERMIN_WYN, "int", 15, Edytor)

std::span<const TKolumna> KolumnyDanych();
std::span<const TKolumna> KolumnyFirm();

// The month table's columns with any of the writers `kto`, in catalogue order.
QStringList KolumnyDanych(unsigned kto);
// The roster's columns with any of the writers `kto`, in catalogue order.
QStringList KolumnyFirm(unsigned kto);

}  // namespace tavik::katalog

// The column names, one constant per column and table.
#define TAVIK_NAZWA_KOLUMNY(nazwa, typ, krok, kto) inline constexpr QLatin1String nazwa{#nazwa};
namespace tavik::kdane {
TAVIK_KOLUMNY_DANYCH(TAVIK_NAZWA_KOLUMNY)
}  // namespace tavik::kdane
namespace tavik::kfirmy {
TAVIK_KOLUMNY_FIRM(TAVIK_NAZWA_KOLUMNY)
}  // namespace tavik::kfirmy
#undef TAVIK_NAZWA_KOLUMNY
