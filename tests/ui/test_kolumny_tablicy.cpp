// The board's columns and its status colouring: every cell rule, the row rule with the focused
// row, the ended preference date, on one table of cases; and the column definitions against the
// board query's fields and the bands' design widths.
#include "tests/wspolne/PomocSiatki.h"
#include "hostapi/Q7Runtime.h"
#include "ui/uKoloryTablicy.h"
#include "ui/uKolumnyTablicy.h"

#include <QSet>

#include <gtest/gtest.h>

namespace tavik {
namespace {

using testy::TPolaTestowe;

// Every flag the rules read, all set: every obligation applies, the user looks after the row.
QHash<QString, QVariant> wszystkoDotyczy() {
    // The starting row for the cases of the first test, which then overwrite single fields. The
    // flags are plain 1, and that matters: the table expects a 2 in PODATEK_PIT5W to count as not
    // applying, just like 0 and null.
    QHash<QString, QVariant> p;
    for (const char* f : {"PODATEK_PIT5W", "PODATEK_PIT5LW", "PODATEK_PIT28W", "PODATEK_PIT4RW", "PODATEK_PIT8RW",
                          "PODATEK_CITW", "VAT_7W", "VAT_UE_W", "VAT_9M_W", "VAT_8_W", "VAT_27_W", "VAT_KOR_KUP",
                          "WYNAGRODZENIA", "ZUS_CZY_PRAC", "ZUS_CZY_PLACI", "CZY_ADMIN"})
        p.insert(QString::fromLatin1(f), 1);
    p.insert(QStringLiteral("ZUS_CZY_PR"), 1);
    // This date lies after the May 2025 board set in the first test, so the preference is still
    // running and the untouched row expects no red in GVZUS_DATA_PR.
    p.insert(QStringLiteral("ZUS_DATA_PR"), QDate(2025, 6, 30));
    return p;
}

// The looks a cell may have, reduced from a full style so that the table can name them. No case
// expects Inny; it catches a style that is only partly right, so such a style fails instead of
// passing as its nearest neighbour.
enum class W { Normalny, Wypelniony, SzaryTekst, Czerwony, Inny };

// Gives the failure messages a readable name for the result, as W has no text form of its own.
const char* nazwa(W w) {
    switch (w) {
    case W::Normalny: return "normalny";
    case W::Wypelniony: return "wypełniony";
    case W::SzaryTekst: return "szary tekst";
    case W::Czerwony: return "czerwony";
    case W::Inny: return "inny";
    }
    // Reached only by a value outside the enumerators, since each of them returns from the switch.
    return "";
}

// Sorts a style into one W by elimination, so the order of the tests counts: fill first, then
// background and font marks, then text colour. A style with nothing set falls out as Normalny, and
// anything not matched exactly ends as Inny.
W wynik(const TStylKomorki& s) {
    // A fill counts only in this exact grey and without a background or text colour beside it. The
    // conditional covers the whole && chain, so any other filled style is Inny, not a candidate
    // for the tests below.
    if (s.Wypelnienie) return *s.Wypelnienie == QColor(128, 128, 128) && !s.Tlo && !s.Tekst ? W::Wypelniony : W::Inny;
    if (s.Tlo || s.Pogrubiona || s.Kursywa) return W::Inny;
    if (!s.Tekst) return W::Normalny;
    // The two text colours differ in the selection flag as well: red needs TekstNaZaznaczeniu set,
    // grey needs it clear. The right colour with the wrong flag falls through to Inny.
    if (*s.Tekst == QColor(255, 0, 0) && s.TekstNaZaznaczeniu) return W::Czerwony;
    if (*s.Tekst == QColor(111, 111, 111) && !s.TekstNaZaznaczeniu) return W::SzaryTekst;
    return W::Inny;
}

// The lists group columns that are filled together, and both colouring tests build on them. A
// column that gains or loses a rule must move between a group and BEZREGUL, or the comparison with
// the board's definition fails.
const QStringList PIT5 = {"GVPODATEK_PIT5", "GVPODATEK_PIT5_W", "GVPIT5_Z"};
const QStringList PIT5L = {"GVPODATEK_PIT5L", "GVPODATEK_PIT5L_KWOTA", "GVPODATEK_PIT5L_ZAP"};
const QStringList PIT28 = {"GVPODATEK_PIT28", "GVPODATEK_PIT28_KWOTA", "GVPODATEK_PIT28_ZAP"};
// Filled only when none of PODATEK_PIT5W, PODATEK_PIT5LW and PODATEK_PIT28W applies; a single one
// left at 1 keeps these columns plain. GVPODATEK_DATA_MAILA stays outside the group and is plain
// even then.
const QStringList OKRES = {"GVPODATEK_OKRES", "GVPODATEK_STALY", "GVPODATEK_AKCEPT", "GVPODATEK_STALY_KWOTA",
                           "GVPODATEK_UWAGI"};
const QStringList CIT = {"GVCIT_OKRES", "GVPODATEK_STALY_CIT", "GVCIT_AKCEPT", "GVPODATEK_CIT",
                         "GVPODATEK_STALY_CIT_KWOTA", "GVPODATEK_CIT_KWOTA", "GVPODATEK_CIT_ZAP"};
const QStringList PIT4R = {"GVPODATEK_PIT4R", "GVPODATEK_PIT4R_KWOTA", "GVPODATEK_PIT4R_ZAP"};
const QStringList PIT8R = {"GVPODATEK_PIT8R", "GVPODATEK_PIT8R_KWOTA", "GVPODATEK_PIT8R_ZAP"};
// Shared by PIT-4R and PIT-8R: filled when both flags are off, plain while either is 1.
const QStringList PRAC = {"GVPRAC_OKRES", "GVPODATEKPR_AKCEPT"};
// Kept plain by any one of VAT-9M, VAT-UE, VAT-27 or the KUP correction alone. VAT_8_W does not
// help: the case "żaden VAT" leaves it at 1 and still expects these columns filled.
const QStringList VATOKRES = {"GVVAT_OKRES", "GVVAT_AKCEPT", "GVVAT_UWAGI"};
// The whole group follows VAT_7W, the JPK columns included. GVVAT_KOR_KUP follows it too and not
// the field VAT_KOR_KUP: with VAT_7W null and VAT_KOR_KUP still 1 it is expected filled.
const QStringList VAT7 = {"GVVAT_KOR_DEKL", "GVVAT_7", "GVVAT_7_ZWROT", "GVVAT_7_PRZEN", "GVVAT_7_DATA_DEKL",
                          "GVVAT_7_UPO", "GVVAT_7_DATA_UPO", "GVVAT_KOR_KUP", "GVJPK_WYGENEROWANO", "GVJPK_DATA_UPO",
                          "GVJPK_UPO", "GVJPK_DATA_WYSLANIA", "GVVAT_7_ZAP", "GVJPK_UWAGI"};
const QStringList VAT8 = {"GVVAT_8"};
const QStringList VAT9M = {"GVVAT_9M", "GVVAT_9M_UPO", "GVVAT_9M_UPO_DATA"};
const QStringList VATUE = {"GVVAT_UE_WYG", "GVVAT_UE_UPO", "GVVAT_UE_DATA_UPO"};
const QStringList WYN = {"GVWYN_STATUS", "GVWYN_WYSLANE", "GVWYN_DATA_WYS", "GVWYN_UWAGI"};
// Filled only by an explicit 0 in ZUS_CZY_PLACI. A null there leaves the columns plain, unlike a
// null in the other obligation flags, which counts as not applying.
const QStringList ZUS = {"GVZUS_STAN", "GVZUS_SUMA", "GVZUS_SUMA_KWOTA", "GVZUS_SUMA_ZAP", "GVZUS_SUMA_BP",
                         "GVZUS_SPOLECZNE", "GVZUS_ZDROWOTNE", "GVZUS_FP", "GVZUS_EP", "GVZUS_SP",
                         "GVZUS_DATA_MAILA", "GVZUS_UWAGI", "GVZUS_PFRON", "GVZUS_PEFRON_KWOTA"};
// Depends on two flags: filled when ZUS_CZY_PRAC is 0 or null, and also when ZUS_CZY_PLACI is 0
// although there are employees.
const QStringList ZUSPRAC = {"GVZUS_PRACOWNICY"};
// Columns without a cell rule, among them those next to ruled ones.
const QStringList BEZREGUL = {"GVNazwaSkrocona", "GVDOK_DOSTARCZONE", "GVROK", "GVZUS_CZY_WAKACJE_SKLADKOWE",
                              "GVZUS_WYROWNANIE", "GVVAT_27_WYG", "GVVAT_27_UPO", "GVVAT_27_DATA_UPO", "GVVAT_7_KWOTA",
                              "GVVAT_INTRASTAT", "GVPODATEK_DATA_MAILA", "GVCIT_DATA_MAILA", "GVVAT_DATA_MAILA",
                              "GVPODATEK_DATA_MAIL"};

TEST(KoloryTablicy, RegulyKomorekWierszaIDatyPreferencji) {
    // One case: the changed fields, the columns to look at and the single result expected of each
    // of them. Columns that should differ under the same changes therefore need separate cases.
    struct Przypadek {
        const char* opis;
        QHash<QString, QVariant> zmiany;  // over wszystkoDotyczy()
        QStringList kolumny;
        // Whether the row has the focus, which lifts the grey text from another user's row.
        bool biezacy;
        W oczekiwany;
    };
    // An invalid QVariant, standing for a database null. The cases put it in place of a value, so
    // the field is present but empty.
    const QVariant null;
    const Przypadek przypadki[] = {
        {"wszystko dotyczy", {}, PIT5 + PIT5L + PIT28 + OKRES + CIT + PIT4R + PIT8R + PRAC + VATOKRES + VAT7 + VAT8 +
                                     VAT9M + VATUE + WYN + ZUS + ZUSPRAC + BEZREGUL + QStringList{"GVZUS_DATA_PR"},
         false, W::Normalny},
        {"PIT-5 nie dotyczy (0)", {{"PODATEK_PIT5W", 0}}, PIT5, false, W::Wypelniony},
        {"PIT-5 nie dotyczy (null)", {{"PODATEK_PIT5W", null}}, PIT5, false, W::Wypelniony},
        {"PIT-5 o wartości 2", {{"PODATEK_PIT5W", 2}}, PIT5, false, W::Wypelniony},
        {"PIT-5 bez PIT-5L i PIT-28 zostaje", {{"PODATEK_PIT5W", 0}}, PIT5L + PIT28 + OKRES, false, W::Normalny},
        {"PIT-5L nie dotyczy", {{"PODATEK_PIT5LW", 0}}, PIT5L, false, W::Wypelniony},
        {"PIT-28 nie dotyczy", {{"PODATEK_PIT28W", null}}, PIT28, false, W::Wypelniony},
        {"żaden PIT firmowy", {{"PODATEK_PIT5W", 0}, {"PODATEK_PIT5LW", 0}, {"PODATEK_PIT28W", null}},
         PIT5 + PIT5L + PIT28 + OKRES, false, W::Wypelniony},
        {"żaden PIT firmowy: e-mail zostaje", {{"PODATEK_PIT5W", 0}, {"PODATEK_PIT5LW", 0}, {"PODATEK_PIT28W", 0}},
         {"GVPODATEK_DATA_MAILA"}, false, W::Normalny},
        {"tylko PIT-28", {{"PODATEK_PIT5W", 0}, {"PODATEK_PIT5LW", 0}}, OKRES + PIT28, false, W::Normalny},
        {"tylko PIT-5L", {{"PODATEK_PIT5W", 0}, {"PODATEK_PIT28W", 0}}, OKRES, false, W::Normalny},
        {"CIT nie dotyczy", {{"PODATEK_CITW", 0}}, CIT, false, W::Wypelniony},
        {"CIT nie dotyczy: e-mail zostaje", {{"PODATEK_CITW", 0}}, {"GVCIT_DATA_MAILA"}, false, W::Normalny},
        {"PIT-4R nie dotyczy", {{"PODATEK_PIT4RW", 0}}, PIT4R, false, W::Wypelniony},
        {"PIT-4R nie dotyczy, PIT-8R tak", {{"PODATEK_PIT4RW", 0}}, PIT8R + PRAC, false, W::Normalny},
        {"PIT-8R nie dotyczy", {{"PODATEK_PIT8RW", null}}, PIT8R, false, W::Wypelniony},
        {"PIT-8R nie dotyczy, PIT-4R tak", {{"PODATEK_PIT8RW", 0}}, PIT4R + PRAC, false, W::Normalny},
        {"żaden PIT pracowników", {{"PODATEK_PIT4RW", 0}, {"PODATEK_PIT8RW", 0}}, PIT4R + PIT8R + PRAC, false,
         W::Wypelniony},
        {"żaden VAT", {{"VAT_7W", 0}, {"VAT_9M_W", 0}, {"VAT_UE_W", 0}, {"VAT_KOR_KUP", 0}, {"VAT_27_W", null}},
         VATOKRES + VAT7 + VAT9M + VATUE, false, W::Wypelniony},
        {"tylko korekta KUP", {{"VAT_7W", 0}, {"VAT_9M_W", 0}, {"VAT_UE_W", 0}, {"VAT_27_W", 0}}, VATOKRES, false,
         W::Normalny},
        {"tylko VAT-27", {{"VAT_7W", 0}, {"VAT_9M_W", 0}, {"VAT_UE_W", 0}, {"VAT_KOR_KUP", 0}},
         VATOKRES + BEZREGUL, false, W::Normalny},
        {"tylko VAT-9M", {{"VAT_7W", 0}, {"VAT_UE_W", 0}, {"VAT_KOR_KUP", 0}, {"VAT_27_W", 0}},
         VATOKRES + VAT9M, false, W::Normalny},
        {"tylko VAT-UE: zostają", {{"VAT_7W", 0}, {"VAT_9M_W", 0}, {"VAT_KOR_KUP", 0}, {"VAT_27_W", 0}},
         VATUE + VATOKRES, false, W::Normalny},
        {"tylko VAT-UE: VAT-7, JPK i VAT-9M szare",
         {{"VAT_7W", 0}, {"VAT_9M_W", 0}, {"VAT_KOR_KUP", 0}, {"VAT_27_W", 0}}, VAT7 + VAT9M, false, W::Wypelniony},
        {"VAT-7 nie dotyczy", {{"VAT_7W", null}}, VAT7, false, W::Wypelniony},
        {"VAT-7 nie dotyczy: reszta VAT zostaje", {{"VAT_7W", 0}}, VATOKRES + VAT8 + VAT9M + VATUE, false, W::Normalny},
        {"VAT-8 nie dotyczy", {{"VAT_8_W", 0}}, VAT8, false, W::Wypelniony},
        {"VAT-9M nie dotyczy", {{"VAT_9M_W", 0}}, VAT9M, false, W::Wypelniony},
        {"VAT-UE nie dotyczy", {{"VAT_UE_W", null}}, VATUE, false, W::Wypelniony},
        {"bez wynagrodzeń", {{"WYNAGRODZENIA", 0}}, WYN, false, W::Wypelniony},
        {"nie płaci ZUS", {{"ZUS_CZY_PLACI", 0}}, ZUS + ZUSPRAC, false, W::Wypelniony},
        {"nie płaci ZUS: wakacje i wyrównanie zostają", {{"ZUS_CZY_PLACI", 0}},
         {"GVZUS_CZY_WAKACJE_SKLADKOWE", "GVZUS_WYROWNANIE"}, false, W::Normalny},
        {"ZUS_CZY_PLACI null (stary roster)", {{"ZUS_CZY_PLACI", null}}, ZUS + ZUSPRAC, false, W::Normalny},
        {"bez pracowników", {{"ZUS_CZY_PRAC", 0}}, ZUSPRAC, false, W::Wypelniony},
        {"bez pracowników: ZUS przedsiębiorcy zostaje", {{"ZUS_CZY_PRAC", 0}}, ZUS, false, W::Normalny},
        {"pracownicy null", {{"ZUS_CZY_PRAC", null}}, ZUSPRAC, false, W::Wypelniony},
        {"pracownicy, ale nie płaci ZUS", {{"ZUS_CZY_PRAC", 1}, {"ZUS_CZY_PLACI", 0}}, ZUSPRAC, false, W::Wypelniony},
        {"nic nie dotyczy: kolumny bez reguł",
         {{"PODATEK_PIT5W", 0}, {"PODATEK_PIT5LW", 0}, {"PODATEK_PIT28W", 0}, {"PODATEK_PIT4RW", 0},
          {"PODATEK_PIT8RW", 0}, {"PODATEK_CITW", 0}, {"VAT_7W", 0}, {"VAT_UE_W", 0}, {"VAT_9M_W", 0},
          {"VAT_8_W", 0}, {"VAT_27_W", 0}, {"VAT_KOR_KUP", 0}, {"WYNAGRODZENIA", 0}, {"ZUS_CZY_PRAC", 0},
          {"ZUS_CZY_PLACI", 0}},
         BEZREGUL, false, W::Normalny},
        // The row rule: another user's company, unless it is the focused row.
        {"obcy wiersz", {{"CZY_ADMIN", 0}}, BEZREGUL + PIT5, false, W::SzaryTekst},
        {"obcy wiersz (null)", {{"CZY_ADMIN", null}}, {"GVNazwaSkrocona"}, false, W::SzaryTekst},
        {"obcy wiersz z fokusem", {{"CZY_ADMIN", 0}}, BEZREGUL + PIT5, true, W::Normalny},
        {"własny wiersz z fokusem", {}, BEZREGUL, true, W::Normalny},
        {"obcy wiersz: reguła komórki pierwsza", {{"CZY_ADMIN", 0}, {"PODATEK_PIT5W", 0}}, PIT5, false,
         W::Wypelniony},
        // Board of May 2025: a preference that ended before 1 May is red.
        {"preferencja do 2025-04-30", {{"ZUS_DATA_PR", QDate(2025, 4, 30)}}, {"GVZUS_DATA_PR"}, false, W::Czerwony},
        {"preferencja do 2025-04-30 (znacznik czasu)", {{"ZUS_DATA_PR", QDateTime(QDate(2025, 4, 30), QTime(0, 0))}},
         {"GVZUS_DATA_PR"}, false, W::Czerwony},
        {"preferencja do 2025-05-01", {{"ZUS_DATA_PR", QDate(2025, 5, 1)}}, {"GVZUS_DATA_PR"}, false, W::Normalny},
        {"bez daty preferencji", {{"ZUS_DATA_PR", null}}, {"GVZUS_DATA_PR"}, false, W::Normalny},
        {"preferencja minęła: tylko jej kolumna", {{"ZUS_DATA_PR", QDate(2024, 1, 31)}}, BEZREGUL, false,
         W::Normalny},
        {"preferencja minęła w obcym wierszu", {{"ZUS_DATA_PR", QDate(2025, 4, 30)}, {"CZY_ADMIN", 0}},
         {"GVZUS_DATA_PR"}, false, W::Czerwony},
        {"bez daty w obcym wierszu", {{"ZUS_DATA_PR", null}, {"CZY_ADMIN", 0}}, {"GVZUS_DATA_PR"}, false,
         W::SzaryTekst},
    };

    TKoloryTablicy kolory;
    // The month sets the limit for the preference date, its first day: 2025-04-30 is red and
    // 2025-05-01 is not. One colouring object serves all the cases, so a result must not depend on
    // the rows asked about before.
    kolory.UstawOkres(2025, 5);
    for (const Przypadek& p : przypadki) {
        // Built anew for each case, so that changes made by one do not leak into the next.
        TPolaTestowe wiersz(wszystkoDotyczy());
        for (auto it = p.zmiany.begin(); it != p.zmiany.end(); ++it) wiersz.Pola().insert(it.key(), it.value());
        for (const QString& k : p.kolumny) {
            // Asks for the complete style, where the rules compete: a filled cell wins over the
            // grey of another user's row, and so does the red date.
            const W w = wynik(kolory.Styl(wiersz, k, p.biezacy));
            EXPECT_EQ(w, p.oczekiwany) << p.opis << ": " << k.toStdString() << " is " << nazwa(w);
        }
    }
}

// Every column that has a rule is in the groups above, and no other: with nothing applying,
// exactly the ruled columns of the board are filled.
TEST(KoloryTablicy, RegulyMajaDokladnieKolumnyZTabeli) {
    // A row without fields: a missing flag has to count as not applying, the same as a null.
    TPolaTestowe nic({});
    const QStringList zRegula = PIT5 + PIT5L + PIT28 + OKRES + CIT + PIT4R + PIT8R + PRAC + VATOKRES + VAT7 + VAT8 +
                                VAT9M + VATUE + WYN + ZUSPRAC;  // ZUS needs a 0, not a null
    // With the field missing, the ZUS group would stay plain and the expected set would be wrong.
    nic.Pola().insert(QStringLiteral("ZUS_CZY_PLACI"), 0);
    QSet<QString> oczekiwane(zRegula.begin(), zRegula.end());
    // Added apart from the list above because these columns are filled through the 0 just set, not
    // through a missing field.
    for (const QString& k : ZUS) oczekiwane.insert(k);
    QSet<QString> wypelnione;
    // Goes through the board's own columns, not the lists, so the sets differ both when a ruled
    // column is missing from the groups and when a group names a column the board lacks.
    // RegulaKomorki is asked directly because Styl would add the row rule, and without CZY_ADMIN
    // that rule greys the unruled cells.
    for (const TKolumnaSiatki& k : DefinicjaTablicy().Kolumny)
        if (TKoloryTablicy::RegulaKomorki(nic, k.Nazwa)) wypelnione.insert(k.Nazwa);
    EXPECT_EQ(wypelnione, oczekiwane);
}

// The fields of the board query; a column naming anything else would stay empty.
const QStringList PolaTablicy = {
    "ID", "IDFIRMY", "IDUDZIALOWCA", "NAZWASKROCONA", "NAZWAPELNA", "NRFIRMY", "UDZIALOWIEC", "ADRESYDW",
    "ADRESYUDW", "EMAIL", "ZUS_CZY_PR", "ZUS_DATA_PR", "ROK", "MIESIAC", "DATA_AKTUALIZACJI", "RODZAJ_FK", "UWAGI",
    "UWAGI_F", "BO_PRZENIESIONY", "DOK_DOSTARCZONE", "DOK_DATA_DOST", "DOK_DATA_ZAKS", "DOK_OPISANE",
    "DOK_ILOSC_DOK", "DOK_ILOSC_POZ", "KP_CZAS", "FK_CZAS", "WYN_STATUS", "WYN_WYSLANE", "WYN_DATA_WYS",
    "WYN_UWAGI", "TERMIN_WYN", "ZUS_STAN", "ZUS_CZY_PRAC", "ZUS_SUMA", "ZUS_SUMA_BP", "ZUS_SPOLECZNE",
    "ZUS_ZDROWOTNE", "ZUS_FP", "ZUS_EP", "ZUS_SP", "ZUS_CZY_WAKACJE_SKLADKOWE", "ZUS_PRACOWNICY", "ZUS_DATA_MAILA",
    "ZUS_UWAGI", "PODATEK_AKCEPT", "PODATEK_OKRES", "PODATEK_PIT5", "PODATEK_PIT5_KWOTA", "PODATEK_PIT5_ZAP",
    "PODATEK_PIT5W", "PODATEK_PIT5L", "PODATEK_PIT5L_KWOTA", "PODATEK_PIT5L_ZAP", "PODATEK_PIT5LW",
    "PODATEK_PIT4R", "PODATEK_PIT4R_KWOTA", "PODATEK_PIT4R_ZAP", "PODATEK_PIT4RW", "PODATEK_PIT8R",
    "PODATEK_PIT8R_KWOTA", "PODATEK_PIT8R_ZAP", "PODATEK_PIT8RW", "PODATEK_PIT28", "PODATEK_PIT28_KWOTA",
    "PODATEK_PIT28_ZAP", "PODATEK_PIT28W", "PODATEK_CIT", "PODATEK_CIT_KWOTA", "PODATEK_CIT_ZAP", "PODATEK_CITW",
    "PODATEK_STALY", "PODATEK_STALY_KWOTA", "PODATEK_DATA_MAILA", "PODATEK_UWAGI", "VAT_OKRES", "VAT_AKCEPT",
    "VAT_7", "VAT_7W", "VAT_7_DATA_DEKL", "VAT_7_DATA_UPO", "VAT_7_UPO", "VAT_UE_WYG", "VAT_UE_W",
    "VAT_UE_DATA_UPO", "VAT_UE_UPO", "VAT_27_WYG", "VAT_27_W", "VAT_27_DATA_UPO", "VAT_27_UPO", "VAT_DATA_MAILA",
    "VAT_KOR_DEKL", "VAT_KOR_KUP", "VAT_UWAGI", "JPK_WYGENEROWANO", "JPK_DATA_WYSLANIA", "JPK_UPO", "JPK_DATA_UPO",
    "JPK_UWAGI", "LOG_IDUSER_ZM", "ZMIENIL", "LOG_DATA_ZM", "CZY_ADMIN", "PRAC_OKRES", "PODATEKPR_AKCEPT",
    "CIT_OKRES", "CIT_AKCEPT", "PODATEK_STALY_CIT", "PODATEK_STALY_CIT_KWOTA", "VAT_9M", "VAT_9M_W", "VAT_9M_UPO",
    "VAT_9M_UPO_DATA", "VAT_7_ZWROT", "VAT_7_PRZEN", "ZUS_PFRON", "ZUS_PFRON_KWOTA", "VAT_INTRASTAT",
    "ZUS_SUMA_KWOTA", "ZUS_SUMA_ZAP", "VAT_7_KWOTA", "VAT_8_KWOTA", "VAT_8_W", "ZUS_CZY_PLACI", "VAT_7_ZAP",
    "ZUS_WYROWNANIE", "WYNAGRODZENIA", "ID_UZYTKOWNIKA", "WLASCICIEL",
    // made by the window for the due-date column
    "NAJBLIZSZY_TERMIN"};

TEST(KolumnyTablicy, DefinicjaZgodnaZZapytaniemISzerokosciamiPasm) {
    const TDefinicjaSiatki d = DefinicjaTablicy();
    const QSet<QString> pola(PolaTablicy.begin(), PolaTablicy.end());
    QSet<QString> nazwy;
    for (const TKolumnaSiatki& k : d.Kolumny) {
        // The list above is in capitals, while a definition may write a field in mixed case, so
        // the name is raised before the lookup.
        EXPECT_TRUE(pola.contains(k.Pole.toUpper())) << k.Nazwa.toStdString() << " " << k.Pole.toStdString();
        // Checked before the insert, or each column would find itself. Names must be unique
        // because cells are looked up by column name, as the last test does through IndeksKolumny.
        EXPECT_FALSE(nazwy.contains(k.Nazwa)) << k.Nazwa.toStdString();
        nazwy.insert(k.Nazwa);
        // A column with DoDostosowania off must also be hidden in the definition.
        if (!k.DoDostosowania) {
            EXPECT_FALSE(k.Widoczna) << k.Nazwa.toStdString();
        }
        // An image list editor without items would have nothing to offer.
        if (k.Edytor == TRodzajEdytora::ListaObrazkow) {
            EXPECT_FALSE(k.Pozycje.isEmpty()) << k.Nazwa.toStdString();
        }
    }
    QStringList pasma;
    for (const TPasmoSiatki& p : d.Pasma) {
        pasma.append(p.Nazwa);
        // A band is as wide as its visible columns together; hidden ones add nothing. Changing a
        // width or showing a column therefore means changing the band's Szerokosc too.
        int suma = 0;
        for (const TKolumnaSiatki& k : d.Kolumny)
            if (k.Pasmo == p.Nazwa && k.Widoczna) suma += k.Szerokosc;
        EXPECT_EQ(suma, p.Szerokosc) << p.Nazwa.toStdString();
        // Compares two conditions, so it fails both when FIRMA is not pinned and when another band
        // is.
        EXPECT_EQ(p.Przypiete, p.Nazwa == QLatin1String("FIRMA"));
        // Of FIRMA only the client stays at the left.
        for (const TKolumnaSiatki& k : d.Kolumny)
            if (k.Pasmo == p.Nazwa && p.Przypiete && k.DoDostosowania) {
                // Works in both directions: the six listed columns must not scroll, and the other
                // customisable columns of FIRMA must.
                EXPECT_EQ(!k.Przewijana, QStringList({"GVIDFIRMY", "GVIDIDZIALOWCA", "GVID_UZYTKOWNIKA", "GVNRFIRMY",
                                                      "GVNazwaSkrocona", "GVUdzialowiec"})
                                             .contains(k.Nazwa))
                    << k.Nazwa.toStdString();
            }
        EXPECT_EQ(p.TylkoWlasneKolumny, p.Nazwa != QLatin1String("WYNAGRODZENIA") && p.Nazwa != QLatin1String("INFO"));
    }
    // Compares order as well as names, since the bands were collected in the order of the
    // definition.
    EXPECT_EQ(pasma, (QStringList{"FIRMA", "DOKUMENTY", "PIT FIRMOWY", "CIT", "JPK VAT", "WYNAGRODZENIA", "ZUS",
                                  "PIT PRACOWNICY", "INFO"}));
    // Notices a column lost or added where the other checks stay silent, for example a hidden one
    // that changes no band's width. Adjust the number together with the definition.
    EXPECT_EQ(d.Kolumny.size(), 130);
}

TEST(KolumnyTablicy, TekstyKomorekTablicy) {
    // The module's formats, as its run installs them.
    const q7::FormatySystemowe poprzednie = q7::Formaty();
    // These formats are shared by the whole process, so the former ones are kept and put back at
    // the end. The checks are EXPECT, not ASSERT, so a failed one does not leave the test before
    // that.
    q7::Formaty().SeparatorDziesietny = QLatin1Char(',');
    q7::Formaty().SeparatorDaty = QLatin1Char('-');
    // Here mm is the month, as the expected 2025-04-30 shows; a Qt format string would read it as
    // minutes.
    q7::Formaty().KrotkiFormatDaty = QStringLiteral("yyyy-mm-dd");
    TSiatka s;
    s.UstawDefinicje(DefinicjaTablicy());
    s.UstawFormaty(FormatyTablicy());
    TDaneSiatki dane;
    // The values of each row below go by position, so the eleven names and the eleven values must
    // stay in the same order.
    dane.Pola = {"ID", "RODZAJ_FK", "DOK_DOSTARCZONE", "ZUS_CZY_PR", "PODATEK_OKRES", "DOK_ILOSC_DOK",
                 "PODATEK_PIT5", "ZUS_DATA_PR", "UWAGI", "ZUS_CZY_PRAC", "DATA_AKTUALIZACJI"};
    dane.Wiersze.push_back({1, 2, 4, 0, 1, 17, 1234.5, QDate(2025, 4, 30), QStringLiteral("pierwsza\r\ndruga"), 1,
                            QDateTime(QDate(2025, 5, 2), QTime(14, 3, 9))});
    // A company added without a kind of books stores -1: not chosen.
    dane.Wiersze.push_back({2, -1, 0, 0, 0, 0, 0.0, QVariant(), QString(), 0, QVariant()});
    // The data is moved into the grid, so dane must not be read after this.
    s.UstawDane(std::move(dane));
    // Text of a cell in the first row, found by column name; the second row is asked for directly
    // further down.
    auto tekst = [&](const char* k) { return s.Model().Tekst(0, s.IndeksKolumny(QString::fromLatin1(k))); };
    // Codes become the texts of the column's items: 2 gives "Ryczałt", 4 in the next check
    // "Zaksięgowane".
    EXPECT_EQ(tekst("GVRODZAJ_FK"), QStringLiteral("Ryczałt"));
    EXPECT_EQ(tekst("GVDOK_DOSTARCZONE"), QStringLiteral("Zaksięgowane"));
    // The stored value is 0, which is an item of its own here and must not show as blank.
    EXPECT_EQ(tekst("GVZUS_CZY_PR"), QStringLiteral("Składka podstawowa"));
    EXPECT_EQ(tekst("GVPODATEK_OKRES"), QStringLiteral("K"));
    EXPECT_EQ(tekst("GVDOK_ILOSC_DOK"), QStringLiteral("17"));
    // 1234.5 is filled up to two decimals, with the comma set above and no mark between thousands.
    EXPECT_EQ(tekst("GVPODATEK_PIT5"), QStringLiteral("1234,50"));
    EXPECT_EQ(tekst("GVZUS_DATA_PR"), QStringLiteral("2025-04-30"));
    // The carriage return and the line feed each turn into a space, hence two spaces between the
    // words and a text that stays on one line.
    EXPECT_EQ(tekst("GVUWAGI"), QStringLiteral("pierwsza  druga"));
    EXPECT_EQ(tekst("GVZUS_CZY_PRAC"), QStringLiteral("✓"));
    // The time follows the date with seconds and leading zeros: 14, 3 and 9 give 14:03:09.
    EXPECT_EQ(tekst("GVDATA_AKTUALIZACJI"), QStringLiteral("2025-05-02 14:03:09"));
    // This column's item carries a picture besides its text.
    EXPECT_FALSE(s.Model().Pozycja(0, s.IndeksKolumny(QStringLiteral("GVDOK_DOSTARCZONE")))->Obraz.isNull());
    // The stored -1 matches no item, so the cell is empty and does not show the number.
    EXPECT_EQ(s.Model().Tekst(1, s.IndeksKolumny(QStringLiteral("GVRODZAJ_FK"))), QString());
    // A null date gives an empty text, not a made-up day.
    EXPECT_EQ(s.Model().Tekst(1, s.IndeksKolumny(QStringLiteral("GVZUS_DATA_PR"))), QString());
    // Without this, tests run later in the same process would get the formats set here.
    q7::Formaty() = poprzednie;
}

}  // namespace
}  // namespace tavik
