#include "ui/uKolumnyRaportu.h"

#include "constants/uStale.h"
#include "ui/uKolumnyTablicy.h"

#include <map>

namespace tavik {

const QString PoleKluczaRaportu = QStringLiteral("ID");

namespace {

enum Widocznosc {
    Widoczna,
    Ukryta,       // hidden at start, the user may show it
    NieOferowana  // hidden and never offered to the user
};

struct Kolumna {
    const char* naglowek;
    const char* pole;
    Widocznosc widocznosc = Widoczna;
};

struct Pasmo {
    const char* nazwa;
    bool ukryte;
    std::initializer_list<Kolumna> kolumny;
};

const Widocznosc U = Ukryta;
const Widocznosc N = NieOferowana;

// clang-format off
const Pasmo Pasma[] = {
    {"FIRMA", false, {
        {"Okres", "OKRES"}, {"Id", "ID", N}, {"Id Firmy", "IDFIRMY", U}, {"Id Udziałowca", "IDUDZIALOWCA", U},
        {"id_uzytkownika", "ID_UZYTKOWNIKA", U}, {"Nr Firmy", "NRFIRMY"}, {"Firma nazwa skrócona", "NazwaSkrocona"},
        {"Firma nazwa pełna", "NazwaPelna", U}, {"Udziałowiec", "Udzialowiec"}, {"FK rodzaj", "RODZAJ_FK"},
        {"Czy są pracownicy", "ZUS_CZY_PRAC"}, {"Rodzaj oskładkowania", "ZUS_CZY_PR"},
        {"Data zakończenia preferencyjnej składki ZUS", "ZUS_DATA_PR"}, {"Firma E-mail", "EMAIL"},
        {"Firma uwagi bieżące", "UWAGI"}, {"Firma opis", "UWAGI_F"}, {"Opiekun firmy", "WLASCICIEL", U},
        {"Bilans otwarcia", "BO_PRZENIESIONY", U}}},
    {"DOKUMENTY", false, {
        {"Status dokumentów", "DOK_DOSTARCZONE"}, {"Data dostarczenia dokumentów", "DOK_DATA_DOST"},
        {"Data zaksięgowania", "DOK_DATA_ZAKS"}, {"Dokumenty opisane", "DOK_OPISANE", U},
        {"Ilość dokumentów", "DOK_ILOSC_DOK"}, {"Ilość dekretów", "DOK_ILOSC_POZ"}}},
    {"PIT FIRMOWY", false, {
        {"Okres Podatek", "PODATEK_OKRES"}, {"PIT zaliczka uproszczona", "PODATEK_STALY_KWOTA"},
        {"PIT FIRMOWY Zaakceptowany", "PODATEK_AKCEPT", U}, {"PIT-5(PIT) do zapłaty", "PODATEK_PIT5"},
        {"PIT-5(PIT) Wpłata", "PODATEK_PIT5_KWOTA", U}, {"PIT-5(PIT) Zapłacony", "PODATEK_PIT5_ZAP"},
        {"PIT-5L(PPL) do zapłaty", "PODATEK_PIT5L"}, {"PIT-5L(PPL) Wpłata", "PODATEK_PIT5L_KWOTA", U},
        {"PIT-5L(PPL) Zapłacony", "PODATEK_PIT5L_ZAP"}, {"PIT-28(PPE) do zapłaty", "PODATEK_PIT28"},
        {"PIT-28(PPE) Wpłata", "PODATEK_PIT28_KWOTA", U}, {"PIT-28(PPE) Zapłacony", "PODATEK_PIT28_ZAP"},
        {"PIT zaliczka uproszczona zapłacona", "PODATEK_STALY"}, {"PIT FIRMOWY e-mail", "PODATEK_DATA_MAILA"},
        {"PIT FIRMOWY uwagi", "PODATEK_UWAGI"}, {"PIT5W", "PODATEK_PIT5W", N}, {"PIT5LW", "PODATEK_PIT5LW", N},
        {"PIT28W", "PODATEK_PIT28W", N}}},
    {"CIT", false, {
        {"Okres CIT", "CIT_OKRES"}, {"CIT zaliczka uproszczona", "PODATEK_STALY_CIT", U},
        {"CIT Zaakceptowany", "CIT_AKCEPT", U}, {"CIT do zapłaty", "PODATEK_CIT"}, {"CITW", "PODATEK_CITW", N},
        {"CIT Wpłata", "PODATEK_CIT_KWOTA", U}, {"CIT Zapłacony", "PODATEK_CIT_ZAP"},
        {"CIT zaliczka uproszczona do zapłaty", "PODATEK_STALY_CIT_KWOTA", U},
        {"CIT data e-maila", "PODATEK_DATA_MAILA"}}},
    {"JPK VAT", false, {
        {"Okres VAT", "VAT_OKRES"}, {"VAT Zaakceptowany", "VAT_AKCEPT", U}, {"Korekta JPK VAT", "VAT_KOR_DEKL"},
        {"Korekta KUP", "VAT_KOR_KUP", U}, {"VAT-7", "VAT_7"}, {"VAT-7 Deklaracja", "VAT_7_DATA_DEKL", U},
        {"VAT-7 UPO", "VAT_7_UPO", U}, {"VAT-7 UPO Data", "VAT_7_DATA_UPO", U}, {"VAT-7 zwrot", "VAT_7_ZWROT"},
        {"VAT-7 przeniesienie", "VAT_7_PRZEN"}, {"VAT-9M", "VAT_9M", U}, {"VAT-9M UPO", "VAT_9M_UPO", U},
        {"VAT-9M UPO Data", "VAT_9M_UPO_DATA", U}, {"Status informacji VAT-UE", "VAT_UE_WYG"},
        {"VAT-UE UPO", "VAT_UE_UPO"}, {"VAT-UE UPO Data", "VAT_UE_DATA_UPO"}, {"VAT-27", "VAT_27_WYG", U},
        {"VAT-27 UPO", "VAT_27_UPO", U}, {"VAT-27 UPO Data", "VAT_27_DATA_UPO", U}, {"JPK", "JPK_WYGENEROWANO"},
        {"Data wysłania JPK", "JPK_DATA_WYSLANIA"}, {"JPK VAT UPO data", "JPK_DATA_UPO", U},
        {"JPK VAT UPO", "JPK_UPO", U}, {"VAT zapłacony", "VAT_7_ZAP"}, {"VAT wpłata", "VAT_7_KWOTA", U},
        {"VAT-8", "VAT_8_KWOTA", U}, {"E-mail VAT", "VAT_DATA_MAILA"}, {"VAT uwagi", "VAT_UWAGI", U},
        {"VAT7W", "VAT_7W", N}, {"VAT_UEW", "VAT_UE_W", N}, {"VAT_27W", "VAT_27_W", N}, {"VAT_9M_W", "VAT_9M_W", N},
        {"Intrastat", "VAT_INTRASTAT", U}, {"JPK VAT uwagi", "JPK_UWAGI"}, {"VAT_8_W", "VAT_8_W", N}}},
    {"WYNAGRODZENIA", true, {
        {"Status Wynagrodzenia", "WYN_STATUS", U}, {"Wynagrodzenia wysłane", "WYN_WYSLANE", U},
        {"E-mail Wynagrodzenia data", "WYN_DATA_WYS", U}, {"Wynagrodzenie uwagi", "WYN_UWAGI", U}}},
    {"ZUS", false, {
        {"Wysłana DRA", "ZUS_STAN"}, {"Wakacje składkowe", "ZUS_CZY_WAKACJE_SKLADKOWE"},
        {"SUMA ZUS do zapłaty", "ZUS_SUMA"}, {"Przedsiębiorca ZUS do zapłaty", "ZUS_SUMA_BP"},
        {"Społeczne składki przedsiębiorcy", "ZUS_SPOLECZNE", U}, {"Zdrowotna składka przedsiębiorcy", "ZUS_ZDROWOTNE", U},
        {"FP składka przedsiębiorcy", "ZUS_FP", U}, {"FEP", "ZUS_EP", U},
        {"Pracownicy ZUS do zapłaty", "ZUS_PRACOWNICY"}, {"FGŚP", "ZUS_SP", U}, {"Data ZUS e-mail", "ZUS_DATA_MAILA"},
        {"ZUS uwagi", "ZUS_UWAGI"}, {"PFRON wysłany", "ZUS_PFRON", U}, {"PFRON do zapłaty", "ZUS_PFRON_KWOTA", U},
        {"ZUS zapłacony", "ZUS_SUMA_ZAP"}, {"SUMA ZUS wpłata", "ZUS_SUMA_KWOTA", U}, {"ZUS_CZY_PLACI", "ZUS_CZY_PLACI", N}}},
    {"PIT PRACOWNICY", false, {
        {"Okres Pracownicy", "PRAC_OKRES", U}, {"PIT FIRMOWY Zaakceptowany", "PODATEKPR_AKCEPT", U},
        {"PIT-4R do zapłaty", "PODATEK_PIT4R"}, {"PIT-4R Wpłata", "PODATEK_PIT4R_KWOTA", U},
        {"PIT-4R Zapłacony", "PODATEK_PIT4R_ZAP"}, {"PIT-8R do zapłaty", "PODATEK_PIT8R", U},
        {"PIT-8R Wpłata", "PODATEK_PIT8R_KWOTA", U}, {"PIT-8R Zapłacony", "PODATEK_PIT8R_ZAP", U},
        {"PIT4RW", "PODATEK_PIT4RW", N}, {"PIT8RW", "PODATEK_PIT8RW", N}, {"PIT pracownicy e-mail", "PODATEK_DATA_MAILA"}}},
    {"INFO", false, {
        {"Rok", "ROK"}, {"Miesiąc", "MIESIAC"}, {"Data aktualizacji", "DATA_AKTUALIZACJI", U},
        {"ID użytkownika zmiany", "LOG_IDUSER_ZM", U}, {"Data zmiany", "LOG_DATA_ZM", U}, {"Zmienił", "ZMIENIL", U},
        {"Czy własna", "CZY_ADMIN", U}}},
};
// clang-format on

}  // namespace

TDefinicjaSiatki DefinicjaRaportu() {
    const TDefinicjaSiatki tablica = DefinicjaTablicy();
    std::map<QString, const TKolumnaSiatki*> kolumnyTablicy;
    for (const TKolumnaSiatki& k : tablica.Kolumny) kolumnyTablicy.emplace(k.Pole.toUpper(), &k);
    std::map<QString, const TPasmoSiatki*> pasmaTablicy;
    for (const TPasmoSiatki& p : tablica.Pasma) pasmaTablicy.emplace(p.Nazwa, &p);

    TDefinicjaSiatki d;
    d.TloNaglowkowKolumn = tablica.TloNaglowkowKolumn;
    std::map<QString, int> powtorzenia;
    for (const Pasmo& p : Pasma) {
        TPasmoSiatki pasmo;
        pasmo.Nazwa = pasmo.Naglowek = QString::fromUtf8(p.nazwa);
        if (auto it = pasmaTablicy.find(pasmo.Nazwa); it != pasmaTablicy.end()) {
            pasmo.Tlo = it->second->Tlo;
            pasmo.TloNaglowka = it->second->TloNaglowka;
            pasmo.TylkoWlasneKolumny = it->second->TylkoWlasneKolumny;
        }
        pasmo.Przypiete = d.Pasma.isEmpty();
        pasmo.Widoczne = !p.ukryte;
        for (const Kolumna& opis : p.kolumny) {
            TKolumnaSiatki k;
            const QString pole = QString::fromLatin1(opis.pole);
            if (auto it = kolumnyTablicy.find(pole.toUpper()); it != kolumnyTablicy.end()) k = *it->second;
            // The month and the client stay at the left, the rest of the band scrolls.
            k.Przewijana = pasmo.Przypiete && pole != QLatin1String("OKRES") && !KolumnaKlienta(pole);
            // A field shown in several bands gets a name for each.
            const int n = powtorzenia[pole]++;
            k.Nazwa = QStringLiteral("GR") + pole + (n ? QStringLiteral("_%1").arg(n) : QString());
            k.Naglowek = QString::fromUtf8(opis.naglowek);
            k.Pole = pole;
            k.Pasmo = pasmo.Nazwa;
            k.Widoczna = opis.widocznosc == Widoczna;
            k.DoDostosowania = opis.widocznosc != NieOferowana;
            if (k.Widoczna) pasmo.Szerokosc += k.Szerokosc;
            if (pole == QLatin1String("DOK_DOSTARCZONE")) {
                const QStringList statusy = {QStringLiteral("Brak"),        QStringLiteral("Dostarczone"),
                                             QStringLiteral("Wprowadzone"), QStringLiteral("Sprawdzone"),
                                             QStringLiteral("Zaksięgowane"), QStringLiteral("Do poprawki")};
                k.Pozycje.clear();
                for (int i = 0; i < statusy.size(); ++i) k.Pozycje.append({i, statusy[i], QPixmap()});
            } else if (pole == QLatin1String("WYN_STATUS")) {
                k.Edytor = TRodzajEdytora::Tekst;
                k.Pozycje.clear();
            }
            d.Kolumny.append(k);
        }
        d.Pasma.append(pasmo);
    }
    return d;
}

}  // namespace tavik
