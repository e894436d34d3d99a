/*
 * Builds the annual report's grid definition on top of the board's. A constant table gives the
 * bands and columns with just a caption, a field and a starting visibility; DefinicjaRaportu walks
 * it, copies the board column that shows the same field and then overwrites what the report
 * decides for itself. A change to a board column's editor, format or width therefore reaches the
 * report without an edit here. Fields and band names are the only link between the two, so
 * renaming one on a single side leaves the report with defaults.
 */
#include "ui/uKolumnyRaportu.h"

#include "constants/uKolumny.h"

#include "constants/uStale.h"
#include "ui/uKolumnyTablicy.h"

#include <map>

namespace tavik {

// The extern declaration in the header gives this const external linkage; without it a const at
// namespace scope would be private to this source file.
const QString PoleKluczaRaportu = QStringLiteral("ID");

namespace {

// DefinicjaRaportu turns a state into two flags of the grid column: Widoczna sets both Widoczna
// and DoDostosowania, Ukryta sets only DoDostosowania, NieOferowana sets neither.
enum Widocznosc {
    Widoczna,
    Ukryta,       // hidden at start, the user may show it
    NieOferowana  // hidden and never offered to the user
};

// A column of the report: its caption and its field, a month-table column of the catalogue or
// another field of the board's rows.
struct Kolumna {
    // Caption and field are kept as bare pointers, so the texts must outlive the table, as string
    // literals do. The caption is later decoded as UTF-8, the field as Latin-1.
    Kolumna(const char* n, QLatin1String p, Widocznosc w = Widoczna) : naglowek(n), pole(p), widocznosc(w) {}
    // Needed for fields written as plain literals: QLatin1String's constructor from const char* is
    // explicit, so a braced table row would not convert by itself.
    Kolumna(const char* n, const char* p, Widocznosc w = Widoczna) : Kolumna(n, QLatin1String(p), w) {}
    const char* naglowek;
    QLatin1String pole;
    Widocznosc widocznosc;
};

// The name is both the caption and the key that finds the board's band, so the spelling must match
// exactly. Keep this an aggregate: the array behind the initializer_list then lives as long as
// Pasma, whereas a constructor taking the list would leave it dangling.
struct Pasmo {
    const char* nazwa;
    bool ukryte;
    std::initializer_list<Kolumna> kolumny;
};

// Short forms that keep the table rows compact; a row without a third value is Widoczna.
const Widocznosc U = Ukryta;
const Widocznosc N = NieOferowana;

// clang-format off
const Pasmo Pasma[] = {
    {"FIRMA", false, {
        {"Okres", "OKRES"}, {"Id", "ID", N}, {"Id Firmy", "IDFIRMY", U}, {"Id Udziałowca", "IDUDZIALOWCA", U},
        {"id_uzytkownika", "ID_UZYTKOWNIKA", U}, {"Nr Firmy", "NRFIRMY"}, {"Firma nazwa skrócona", "NazwaSkrocona"},
        {"Firma nazwa pełna", "NazwaPelna", U}, {"Udziałowiec", "Udzialowiec"}, {"FK rodzaj", kdane::RODZAJ_FK},
        {"Czy są pracownicy", kdane::ZUS_CZY_PRAC}, {"Rodzaj oskładkowania", kdane::ZUS_CZY_PR},
        {"Data zakończenia preferencyjnej składki ZUS", kdane::ZUS_DATA_PR}, {"Firma E-mail", "EMAIL"},
        {"Firma uwagi bieżące", kdane::UWAGI}, {"Firma opis", "UWAGI_F"}, {"Opiekun firmy", "WLASCICIEL", U},
        {"Bilans otwarcia", kdane::BO_PRZENIESIONY, U}}},
    {"DOKUMENTY", false, {
        {"Status dokumentów", kdane::DOK_DOSTARCZONE}, {"Data dostarczenia dokumentów", kdane::DOK_DATA_DOST},
        {"Data zaksięgowania", kdane::DOK_DATA_ZAKS}, {"Dokumenty opisane", kdane::DOK_OPISANE, U},
        {"Ilość dokumentów", kdane::DOK_ILOSC_DOK}, {"Ilość dekretów", kdane::DOK_ILOSC_POZ}}},
    {"PIT FIRMOWY", false, {
        {"Okres Podatek", kdane::PODATEK_OKRES}, {"PIT zaliczka uproszczona", kdane::PODATEK_STALY_KWOTA},
        {"PIT FIRMOWY Zaakceptowany", kdane::PODATEK_AKCEPT, U}, {"PIT-5(PIT) do zapłaty", kdane::PODATEK_PIT5},
        {"PIT-5(PIT) Wpłata", kdane::PODATEK_PIT5_KWOTA, U}, {"PIT-5(PIT) Zapłacony", kdane::PODATEK_PIT5_ZAP},
        {"PIT-5L(PPL) do zapłaty", kdane::PODATEK_PIT5L}, {"PIT-5L(PPL) Wpłata", kdane::PODATEK_PIT5L_KWOTA, U},
        {"PIT-5L(PPL) Zapłacony", kdane::PODATEK_PIT5L_ZAP}, {"PIT-28(PPE) do zapłaty", kdane::PODATEK_PIT28},
        {"PIT-28(PPE) Wpłata", kdane::PODATEK_PIT28_KWOTA, U}, {"PIT-28(PPE) Zapłacony", kdane::PODATEK_PIT28_ZAP},
        {"PIT zaliczka uproszczona zapłacona", kdane::PODATEK_STALY}, {"PIT FIRMOWY e-mail", kdane::PODATEK_DATA_MAILA},
        {"PIT FIRMOWY uwagi", kdane::PODATEK_UWAGI}, {"PIT5W", kdane::PODATEK_PIT5W, N}, {"PIT5LW", kdane::PODATEK_PIT5LW, N},
        {"PIT28W", kdane::PODATEK_PIT28W, N}}},
    {"CIT", false, {
        {"Okres CIT", kdane::CIT_OKRES}, {"CIT zaliczka uproszczona", kdane::PODATEK_STALY_CIT, U},
        {"CIT Zaakceptowany", kdane::CIT_AKCEPT, U}, {"CIT do zapłaty", kdane::PODATEK_CIT}, {"CITW", kdane::PODATEK_CITW, N},
        {"CIT Wpłata", kdane::PODATEK_CIT_KWOTA, U}, {"CIT Zapłacony", kdane::PODATEK_CIT_ZAP},
        {"CIT zaliczka uproszczona do zapłaty", kdane::PODATEK_STALY_CIT_KWOTA, U},
        {"CIT data e-maila", kdane::PODATEK_DATA_MAILA}}},
    {"JPK VAT", false, {
        {"Okres VAT", kdane::VAT_OKRES}, {"VAT Zaakceptowany", kdane::VAT_AKCEPT, U}, {"Korekta JPK VAT", kdane::VAT_KOR_DEKL},
        {"Korekta KUP", kdane::VAT_KOR_KUP, U}, {"VAT-7", kdane::VAT_7}, {"VAT-7 Deklaracja", kdane::VAT_7_DATA_DEKL, U},
        {"VAT-7 UPO", kdane::VAT_7_UPO, U}, {"VAT-7 UPO Data", kdane::VAT_7_DATA_UPO, U}, {"VAT-7 zwrot", kdane::VAT_7_ZWROT},
        {"VAT-7 przeniesienie", kdane::VAT_7_PRZEN}, {"VAT-9M", kdane::VAT_9M, U}, {"VAT-9M UPO", kdane::VAT_9M_UPO, U},
        {"VAT-9M UPO Data", kdane::VAT_9M_UPO_DATA, U}, {"Status informacji VAT-UE", kdane::VAT_UE_WYG},
        {"VAT-UE UPO", kdane::VAT_UE_UPO}, {"VAT-UE UPO Data", kdane::VAT_UE_DATA_UPO}, {"VAT-27", kdane::VAT_27_WYG, U},
        {"VAT-27 UPO", kdane::VAT_27_UPO, U}, {"VAT-27 UPO Data", kdane::VAT_27_DATA_UPO, U}, {"JPK", kdane::JPK_WYGENEROWANO},
        {"Data wysłania JPK", kdane::JPK_DATA_WYSLANIA}, {"JPK VAT UPO data", kdane::JPK_DATA_UPO, U},
        {"JPK VAT UPO", kdane::JPK_UPO, U}, {"VAT zapłacony", kdane::VAT_7_ZAP}, {"VAT wpłata", kdane::VAT_7_KWOTA, U},
        {"VAT-8", kdane::VAT_8_KWOTA, U}, {"E-mail VAT", kdane::VAT_DATA_MAILA}, {"VAT uwagi", kdane::VAT_UWAGI, U},
        {"VAT7W", kdane::VAT_7W, N}, {"VAT_UEW", kdane::VAT_UE_W, N}, {"VAT_27W", kdane::VAT_27_W, N}, {kdane::VAT_9M_W.data(), kdane::VAT_9M_W, N},
        {"Intrastat", kdane::VAT_INTRASTAT, U}, {"JPK VAT uwagi", kdane::JPK_UWAGI}, {"VAT_8_W", "VAT_8_W", N}}},
    {"WYNAGRODZENIA", true, {
        {"Status Wynagrodzenia", kdane::WYN_STATUS, U}, {"Wynagrodzenia wysłane", kdane::WYN_WYSLANE, U},
        {"E-mail Wynagrodzenia data", kdane::WYN_DATA_WYS, U}, {"Wynagrodzenie uwagi", kdane::WYN_UWAGI, U}}},
    {"ZUS", false, {
        {"Wysłana DRA", kdane::ZUS_STAN}, {"Wakacje składkowe", kdane::ZUS_CZY_WAKACJE_SKLADKOWE},
        {"SUMA ZUS do zapłaty", kdane::ZUS_SUMA}, {"Przedsiębiorca ZUS do zapłaty", kdane::ZUS_SUMA_BP},
        {"Społeczne składki przedsiębiorcy", kdane::ZUS_SPOLECZNE, U}, {"Zdrowotna składka przedsiębiorcy", kdane::ZUS_ZDROWOTNE, U},
        {"FP składka przedsiębiorcy", kdane::ZUS_FP, U}, {"FEP", kdane::ZUS_EP, U},
        {"Pracownicy ZUS do zapłaty", kdane::ZUS_PRACOWNICY}, {"FGŚP", kdane::ZUS_SP, U}, {"Data ZUS e-mail", kdane::ZUS_DATA_MAILA},
        {"ZUS uwagi", kdane::ZUS_UWAGI}, {"PFRON wysłany", kdane::ZUS_PFRON, U}, {"PFRON do zapłaty", kdane::ZUS_PFRON_KWOTA, U},
        {"ZUS zapłacony", kdane::ZUS_SUMA_ZAP}, {"SUMA ZUS wpłata", kdane::ZUS_SUMA_KWOTA, U}, {"ZUS_CZY_PLACI", "ZUS_CZY_PLACI", N}}},
    {"PIT PRACOWNICY", false, {
        {"Okres Pracownicy", kdane::PRAC_OKRES, U}, {"PIT FIRMOWY Zaakceptowany", kdane::PODATEKPR_AKCEPT, U},
        {"PIT-4R do zapłaty", kdane::PODATEK_PIT4R}, {"PIT-4R Wpłata", kdane::PODATEK_PIT4R_KWOTA, U},
        {"PIT-4R Zapłacony", kdane::PODATEK_PIT4R_ZAP}, {"PIT-8R do zapłaty", kdane::PODATEK_PIT8R, U},
        {"PIT-8R Wpłata", kdane::PODATEK_PIT8R_KWOTA, U}, {"PIT-8R Zapłacony", kdane::PODATEK_PIT8R_ZAP, U},
        {"PIT4RW", kdane::PODATEK_PIT4RW, N}, {"PIT8RW", kdane::PODATEK_PIT8RW, N}, {"PIT pracownicy e-mail", kdane::PODATEK_DATA_MAILA}}},
    {"INFO", false, {
        {"Rok", "ROK"}, {"Miesiąc", "MIESIAC"}, {"Data aktualizacji", kdane::DATA_AKTUALIZACJI, U},
        {"ID użytkownika zmiany", kdane::LOG_IDUSER_ZM, U}, {"Data zmiany", kdane::LOG_DATA_ZM, U}, {"Zmienił", "ZMIENIL", U},
        {"Czy własna", "CZY_ADMIN", U}}},
};
// clang-format on

}  // namespace

// Bands and columns come out in the order of the table. A field the board does not have is no
// error: its column keeps the defaults of TKolumnaSiatki under the report's caption and flags.
TDefinicjaSiatki DefinicjaRaportu() {
    // Must stay alive and unchanged until the end, because both maps hold pointers to elements of
    // its lists.
    const TDefinicjaSiatki tablica = DefinicjaTablicy();
    std::map<QString, const TKolumnaSiatki*> kolumnyTablicy;
    // Upper-case keys make the lookup ignore case. For a repeated field emplace keeps the first
    // column: PODATEK_DATA_MAILA stands in three board bands with widths 80, 90 and 150, and the
    // report uses the one of 80 in all three places.
    for (const TKolumnaSiatki& k : tablica.Kolumny) kolumnyTablicy.emplace(k.Pole.toUpper(), &k);
    std::map<QString, const TPasmoSiatki*> pasmaTablicy;
    for (const TPasmoSiatki& p : tablica.Pasma) pasmaTablicy.emplace(p.Nazwa, &p);

    TDefinicjaSiatki d;
    d.TloNaglowkowKolumn = tablica.TloNaglowkowKolumn;
    // Counts the uses of a field across bands, not within one; a new key starts at 0.
    std::map<QString, int> powtorzenia;
    for (const Pasmo& p : Pasma) {
        TPasmoSiatki pasmo;
        pasmo.Nazwa = pasmo.Naglowek = QString::fromUtf8(p.nazwa);
        // The board's band width is not taken over, since the report shows a different set of
        // columns; it is summed below instead.
        if (auto it = pasmaTablicy.find(pasmo.Nazwa); it != pasmaTablicy.end()) {
            pasmo.Tlo = it->second->Tlo;
            pasmo.TloNaglowka = it->second->TloNaglowka;
            pasmo.TylkoWlasneKolumny = it->second->TylkoWlasneKolumny;
        }
        // True for the first band alone, because a band joins the list only at the end of its
        // pass.
        pasmo.Przypiete = d.Pasma.isEmpty();
        pasmo.Widoczne = !p.ukryte;
        for (const Kolumna& opis : p.kolumny) {
            TKolumnaSiatki k;
            const QString pole = opis.pole;
            // Copies the whole board column, so it has to come before the assignments below, which
            // replace its name, caption, band and flags.
            if (auto it = kolumnyTablicy.find(pole.toUpper()); it != kolumnyTablicy.end()) k = *it->second;
            // The month and the client stay at the left, the rest of the band scrolls.
            k.Przewijana = pasmo.Przypiete && pole != QLatin1String("OKRES") && !KolumnaKlienta(pole);
            // A field shown in several bands gets a name for each.
            const int n = powtorzenia[pole]++;
            // The first use gets no suffix and later ones are numbered: the e-mail date has the
            // plain name in PIT FIRMOWY, then _1 in CIT and _2 in PIT PRACOWNICY.
            k.Nazwa = QStringLiteral("GR") + pole + (n ? QStringLiteral("_%1").arg(n) : QString());
            k.Naglowek = QString::fromUtf8(opis.naglowek);
            k.Pole = pole;
            k.Pasmo = pasmo.Nazwa;
            k.Widoczna = opis.widocznosc == Widoczna;
            k.DoDostosowania = opis.widocznosc != NieOferowana;
            // Only columns shown at start count. CIT adds 50 + 90 + 79 + 80 = 299, not the board's
            // 309, because its e-mail date comes with the width of PIT FIRMOWY.
            if (k.Widoczna) pasmo.Szerokosc += k.Szerokosc;
            if (pole == kdane::DOK_DOSTARCZONE) {
                const QStringList statusy = {QStringLiteral("Brak"),        QStringLiteral("Dostarczone"),
                                             QStringLiteral("Wprowadzone"), QStringLiteral("Sprawdzone"),
                                             QStringLiteral("Zaksięgowane"), QStringLiteral("Do poprawki")};
                // Drops the copied entries with their discs; appending to them would leave two
                // entries for the same status.
                k.Pozycje.clear();
                // The position is the stored status, so the order of the texts is fixed: 4 reads
                // "Zaksięgowane". A null pixmap leaves the text alone.
                for (int i = 0; i < statusy.size(); ++i) k.Pozycje.append({i, statusy[i], QPixmap()});
            } else if (pole == kdane::WYN_STATUS) {
                // The copied editor picks its display from entries; as plain text the column can
                // show the stored number without them.
                k.Edytor = TRodzajEdytora::Tekst;
                k.Pozycje.clear();
            }
            d.Kolumny.append(k);
        }
        // The list takes a copy, so the band is added only when its width is complete.
        d.Pasma.append(pasmo);
    }
    return d;
}

}  // namespace tavik
