/*
 * Describes the board's grid and supplies its rows. DefinicjaTablicy lists bands and columns
 * through a small builder that puts a column into the band opened last, so the order of the calls
 * is the layout. WierszeTablicy filters the board's rows, sums up the due-date states of those
 * kept and returns a function that produces a cell value when asked. The two meet in the field
 * names: a column's field is looked for among the board's own fields plus four due-date fields
 * added behind them. Stored numbers such as statuses double as positions in value lists, so those
 * lists must not be reordered.
 */
#include "ui/uKolumnyTablicy.h"

#include "constants/uKolumny.h"

#include "hostapi/Q7FormatyDat.h"
#include "constants/uStale.h"

#include <QPainter>

#include <memory>

namespace tavik {

const QString PoleKluczaTablicy = QStringLiteral("ID");
// The same name is written out as a literal in DefinicjaTablicy; change both together, or code
// that looks the column up by this constant will no longer find it.
const QString KolumnaNajblizszegoTerminu = QStringLiteral("GVNAJBLIZSZY_TERMIN");
// This field and the three below are not in the board's data. WierszeTablicy appends them after
// the board's fields, in this order, and its source function answers them by position.
const QString PoleNajblizszegoTerminu = QStringLiteral("NAJBLIZSZY_TERMIN");
const QString PoleOpisuTerminow = QStringLiteral("TERMIN_OPIS");
const QString PolePoTerminie = QStringLiteral("TERMIN_PO");
const QString PoleTerminuWkrotce = QStringLiteral("TERMIN_WKROTCE");

namespace {

using E = TRodzajEdytora;

const QColor kSzary(221, 221, 221);
// Used twice, for the column and in the width of the FIRMA band, so that the two stay in step.
const int SzerokoscTerminu = 78;
const QColor kWynagrodzenia(218, 218, 218);

// A small status disc in the colour of the state.
QPixmap obrazStatusu(const QColor& kolor) {
    const int bok = 12;
    QPixmap obraz(bok, bok);
    // A new QPixmap has undefined contents, so it is cleared before painting; transparency lets
    // the cell's background show around the disc.
    obraz.fill(Qt::transparent);
    QPainter p(&obraz);
    p.setRenderHint(QPainter::Antialiasing);
    // darker(150) divides the brightness by 1.5: the light grey 211 gets an outline of about 140,
    // which keeps pale discs visible on a pale cell.
    p.setPen(QPen(kolor.darker(150), 1));
    p.setBrush(kolor);
    // The circle runs from 1.5 to 10.5 and the one-pixel pen reaches half a pixel further, so the
    // drawing covers 1 to 11 and leaves a clear pixel at the edges.
    p.drawEllipse(QRectF(1.5, 1.5, bok - 3, bok - 3));
    return obraz;
}

// Makes a value list in which the position of a text is its stored value, counted from 0. Colours
// are matched by position too; a text beyond the end of the colours gets a null pixmap, so passing
// none gives texts only.
QList<TPozycjaListy> lista(const QStringList& teksty, const QList<QColor>& kolory = {}) {
    QList<TPozycjaListy> wynik;
    for (int i = 0; i < teksty.size(); ++i)
        wynik.append({i, teksty[i], i < kolory.size() ? obrazStatusu(kolory[i]) : QPixmap()});
    return wynik;
}

// Shared by the period columns of the tax bands: stored 0 shows M and 1 shows K.
QList<TPozycjaListy> miesiacKwartal() { return lista({QStringLiteral("M"), QStringLiteral("K")}); }

// Width of a column the design does not show (the user may show it).
int szerokoscUkrytej(E edytor) {
    // Text columns have no case of their own and fall to the default of 100.
    switch (edytor) {
    case E::PoleWyboru: return 60;
    case E::Data: return 78;
    case E::DataCzas: return 120;
    case E::Memo: return 150;
    case E::ListaObrazkow: return 90;
    case E::Liczba: return 80;
    default: return 100;
    }
}

// Appends bands and columns straight to a definition. It remembers the band opened last, so pasmo
// must be called before the columns that belong to it; a column added earlier would carry an empty
// band name.
class TBudowa {
public:
    // Only a reference is kept, so the definition has to outlive the builder.
    explicit TBudowa(TDefinicjaSiatki& d) : d_(d) {}
    // The width is stored as given and not checked against the columns. In DefinicjaTablicy it
    // equals the sum of the band's shown columns, for example 110 + 88 + 88 + 85 + 85 = 456 for
    // DOKUMENTY, so changing a column's width or visibility means changing the band's width as
    // well.
    void pasmo(const QString& nazwa, int szerokosc, std::optional<QColor> tlo, std::optional<QColor> tloNaglowka,
               bool przypiete = false, bool tylkoWlasne = true) {
        // The name serves as the caption too, and it is what columns refer to as their band. The
        // last value makes the band visible.
        d_.Pasma.append({nazwa, nazwa, szerokosc, tlo, tloNaglowka, przypiete, tylkoWlasne, true});
        pasmo_ = nazwa;
    }
    // A shown column (szerokosc > 0) or a hidden one (szerokosc 0: the default for its editor).
    // The field is a month-table column of the catalogue or another field of the board's rows.
    TKolumnaSiatki& kol(const char* nazwa, const QString& naglowek, QLatin1String pole, E edytor, int szerokosc,
                        const char* format = "") {
        TKolumnaSiatki k;
        k.Nazwa = QString::fromLatin1(nazwa);
        k.Naglowek = naglowek;
        k.Pole = pole;
        k.Pasmo = pasmo_;
        k.Edytor = edytor;
        k.Format = QString::fromLatin1(format);
        // One number carries two facts: a width above 0 means shown, while 0 means hidden and
        // takes the editor's default, so a hidden date column still has 78 ready when the user
        // turns it on.
        k.Widoczna = szerokosc > 0;
        k.Szerokosc = szerokosc > 0 ? szerokosc : szerokoscUkrytej(edytor);
        d_.Kolumny.append(k);
        // The reference lets the caller add a value list or another width in the same statement.
        // It must not be kept, because the next append may move the list's elements.
        return d_.Kolumny.last();
    }
    // Lets fields be given as plain literals, which do not convert to QLatin1String implicitly.
    TKolumnaSiatki& kol(const char* nazwa, const QString& naglowek, const char* pole, E edytor, int szerokosc,
                        const char* format = "") {
        return kol(nazwa, naglowek, QLatin1String(pole), edytor, szerokosc, format);
    }
    // Hidden and never offered to the user: data for the colouring and the owner.
    void ukryta(const char* nazwa, const QString& naglowek, QLatin1String pole, E edytor) {
        // Width 0 hides the column; clearing DoDostosowania also withholds it from the user's
        // choice. The column stays in the definition all the same.
        kol(nazwa, naglowek, pole, edytor, 0).DoDostosowania = false;
    }
    void ukryta(const char* nazwa, const QString& naglowek, const char* pole, E edytor) {
        ukryta(nazwa, naglowek, QLatin1String(pole), edytor);
    }

private:
    TDefinicjaSiatki& d_;
    // The band's name rather than a pointer to it, since d_.Pasma may move its elements as it
    // grows.
    QString pasmo_;
};

}  // namespace

// Indexed by the stored document status, 0 to 5, in step with StatusyDokumentow. QColor built from
// a plain RGB number ignores the alpha part, so these are opaque.
const QList<QColor> KoloryStatusowDokumentow = {QColor(0xD3D3D3), QColor(0xFFFF00), QColor(0xFFA500),
                                                QColor(0xADD8E6), QColor(0x9ACD32), QColor(0xFF0000)};

// Decides which columns stay at the left, here and in the report. The comparison ignores case
// because field names are written in both styles, "NRFIRMY" and "NazwaSkrocona". NazwaPelna is not
// in the list and so scrolls.
bool KolumnaKlienta(const QString& pole) {
    for (const char* p : {"ID", "IDFIRMY", "IDUDZIALOWCA", "ID_UZYTKOWNIKA", "NRFIRMY", "NazwaSkrocona", "Udzialowiec"})
        if (pole.compare(QLatin1String(p), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// Builds a new definition at each call, drawing the status discs again, so callers may alter the
// result freely. Field names are what the report matches on, while column names with their GV or G
// prefix belong to the board.
TDefinicjaSiatki DefinicjaTablicy() {
    TDefinicjaSiatki d;
    d.TloNaglowkowKolumn = kSzary;
    // Writes directly into d, which is why d can be adjusted between the calls and after them.
    TBudowa b(d);
    const char* kwota = "0.00";

    // The three subtracted widths are those of EMAIL, UWAGI and UWAGI_F, which are hidden below.
    // The result, 621, is the sum of the shown columns: 45 + 125 + 100 + 50 + 55 + 90 + 78 + 78.
    b.pasmo(QStringLiteral("FIRMA"), 728 - 75 - 60 - 50 + SzerokoscTerminu, std::nullopt, std::nullopt, true);
    // Holds the same field as PoleKluczaTablicy, the key of a row.
    b.ukryta("GVID", QStringLiteral("Id"), "ID", E::Tekst);
    b.kol("GVIDFIRMY", QStringLiteral("Id Firmy"), "IDFIRMY", E::Tekst, 0);
    b.kol("GVIDIDZIALOWCA", QStringLiteral("Id Udziałowca"), "IDUDZIALOWCA", E::Tekst, 0);
    b.kol("GVID_UZYTKOWNIKA", QStringLiteral("id_uzytkownika"), "ID_UZYTKOWNIKA", E::Tekst, 0);
    b.kol("GVNRFIRMY", QStringLiteral("Nr Firmy"), "NRFIRMY", E::Tekst, 45);
    b.kol("GVNazwaSkrocona", QStringLiteral("Firma nazwa skrócona"), "NazwaSkrocona", E::Tekst, 125);
    // Passing 0 hides the column, and the assignment then replaces the default of 100 with a width
    // of its own for when the user shows it.
    b.kol("GVNazwaPelna", QStringLiteral("Firma nazwa pełna"), "NazwaPelna", E::Tekst, 0).Szerokosc = 200;
    b.kol("GVUdzialowiec", QStringLiteral("Udziałowiec"), "Udzialowiec", E::Tekst, 100);
    b.kol("GVRODZAJ_FK", QStringLiteral("FK rodzaj"), kdane::RODZAJ_FK, E::ListaObrazkow, 50).Pozycje =
        lista(RodzajeKsiegowosci);
    // Stored -1: no kind chosen yet.
    d.Kolumny.last().Pozycje.append({-1, QString(), QPixmap()});
    b.kol("GVZUS_CZY_PRAC", QStringLiteral("Czy są pracownicy"), kdane::ZUS_CZY_PRAC, E::PoleWyboru, 55);
    // Positions are the stored values: 0 is the basic contribution, 1 the preferential one, 2
    // "Ulga na start" and 3 "Mały ZUS plus".
    b.kol("GVZUS_CZY_PR", QStringLiteral("Rodzaj oskładkowania"), kdane::ZUS_CZY_PR, E::ListaObrazkow, 90).Pozycje =
        lista({QStringLiteral("Składka podstawowa"), QStringLiteral("Składka preferencyjna"),
               QStringLiteral("Ulga na start"), QStringLiteral("Mały ZUS plus")});
    b.kol("GVZUS_DATA_PR", QStringLiteral("Data zakończenia preferencyjnej składki ZUS"), kdane::ZUS_DATA_PR, E::Data,
          78);
    // Offered but not shown by design: on a 1366-pixel screen an obligation band fits next to
    // DOKUMENTY only without them.
    b.kol("GVEMAIL", QStringLiteral("Firma e-mail"), "EMAIL", E::Tekst, 0).Szerokosc = 75;
    // Without this a hidden memo would open at the default of 150.
    b.kol("GVUWAGI", QStringLiteral("Firma uwagi bieżące"), kdane::UWAGI, E::Memo, 0).Szerokosc = 60;
    b.kol("GVUWAGI_F", QStringLiteral("Firma opis"), "UWAGI_F", E::Tekst, 0).Szerokosc = 50;
    b.kol("GVWLASCICIEL", QStringLiteral("Opiekun firmy"), "WLASCICIEL", E::Memo, 0).Szerokosc = 120;
    b.kol("GVBO_PRZENIESIONY", QStringLiteral("Bilans otwarcia"), kdane::BO_PRZENIESIONY, E::PoleWyboru, 0);
    // Made by the window from the row and the roster's days, not read by the board query.
    b.kol("GVNAJBLIZSZY_TERMIN", QStringLiteral("Najbliższy termin"), "NAJBLIZSZY_TERMIN", E::Data,
          SzerokoscTerminu)
        .PolePodpowiedzi = PoleOpisuTerminow;

    // The only band apart from WYNAGRODZENIA with a background for its cells as well as its
    // header; the others pass nullopt for the cells.
    b.pasmo(QStringLiteral("DOKUMENTY"), 456, kSzary, kSzary);
    // Texts and colours are paired by position, so a new status needs an entry in both lists.
    b.kol("GVDOK_DOSTARCZONE", QStringLiteral("Status dokumentów"), kdane::DOK_DOSTARCZONE, E::ListaObrazkow, 110)
        .Pozycje = lista(StatusyDokumentow, KoloryStatusowDokumentow);
    b.kol("GVDOK_DATA_DOST", QStringLiteral("Data dostarczenia dokumentów"), kdane::DOK_DATA_DOST, E::Data, 88);
    b.kol("GVDOK_DATA_ZAKS", QStringLiteral("Data zaksięgowania"), kdane::DOK_DATA_ZAKS, E::Data, 88);
    b.kol("GVDOK_OPISANE", QStringLiteral("Dokumenty opisane"), kdane::DOK_OPISANE, E::PoleWyboru, 0);
    b.kol("GVDOK_ILOSC_DOK", QStringLiteral("Ilość dokumentów"), kdane::DOK_ILOSC_DOK, E::Liczba, 85, "0");
    b.kol("GVDOK_ILOSC_POZ", QStringLiteral("Ilość dekretów"), kdane::DOK_ILOSC_POZ, E::Liczba, 85, "0");
    // This column and the next belong to the board alone; the report's table does not use their
    // fields.
    b.kol("GFK_CZAS", QStringLiteral("Czas pracy FK (godz.)"), kdane::FK_CZAS, E::Liczba, 0, ",0.00 godz.");
    b.kol("GKP_CZAS", QStringLiteral("Czas pracy KP (godz.)"), kdane::KP_CZAS, E::Liczba, 0, ",0.00 godz.");

    // 860 is the sum of the ten shown columns. The payment amounts are hidden with 0 and do not
    // count.
    b.pasmo(QStringLiteral("PIT FIRMOWY"), 860, std::nullopt, kSzary);
    b.kol("GVPODATEK_OKRES", QStringLiteral("Okres Podatek"), kdane::PODATEK_OKRES, E::ListaObrazkow, 50).Pozycje =
        miesiacKwartal();
    b.kol("GVPODATEK_STALY", QStringLiteral("PIT zaliczka uproszczona"), kdane::PODATEK_STALY, E::PoleWyboru, 75);
    b.kol("GVPODATEK_AKCEPT", QStringLiteral("PODATEK FIRMOWY zaakceptowany"), kdane::PODATEK_AKCEPT, E::PoleWyboru, 0);
    b.kol("GVPODATEK_PIT5", QStringLiteral("PIT-5(PIT) do zapłaty"), kdane::PODATEK_PIT5, E::Liczba, 85, kwota);
    b.kol("GVPODATEK_PIT5_W", QStringLiteral("PIT-5(PIT) wpłata"), kdane::PODATEK_PIT5_KWOTA, E::Liczba, 0, kwota);
    b.kol("GVPIT5_Z", QStringLiteral("PIT-5(PIT) zapłacony"), kdane::PODATEK_PIT5_ZAP, E::PoleWyboru, 70);
    b.kol("GVPODATEK_PIT5L", QStringLiteral("PIT-5L(PPL) do zapłaty"), kdane::PODATEK_PIT5L, E::Liczba, 85, kwota);
    b.kol("GVPODATEK_PIT5L_KWOTA", QStringLiteral("PIT-5L(PPL) wpłata"), kdane::PODATEK_PIT5L_KWOTA, E::Liczba, 0,
          kwota);
    b.kol("GVPODATEK_PIT5L_ZAP", QStringLiteral("PIT-5L(PPL) zapłacony"), kdane::PODATEK_PIT5L_ZAP, E::PoleWyboru, 70);
    b.kol("GVPODATEK_PIT28", QStringLiteral("PIT-28(PPE) do zapłaty"), kdane::PODATEK_PIT28, E::Liczba, 85, kwota);
    b.kol("GVPODATEK_PIT28_KWOTA", QStringLiteral("PIT-28(PPE) wpłata"), kdane::PODATEK_PIT28_KWOTA, E::Liczba, 0,
          kwota);
    b.kol("GVPODATEK_PIT28_ZAP", QStringLiteral("PIT-28(PPE) zapłacony"), kdane::PODATEK_PIT28_ZAP, E::PoleWyboru, 70);
    b.kol("GVPODATEK_STALY_KWOTA", QStringLiteral("PIT zaliczka uproszczona do zapłaty"), kdane::PODATEK_STALY_KWOTA,
          E::Liczba, 0, kwota);
    // The same field appears again in CIT and PIT PRACOWNICY, under other column names because a
    // name has to identify one column. This one comes first, and the report copies its settings
    // for all three.
    b.kol("GVPODATEK_DATA_MAILA", QStringLiteral("PIT FIRMOWY e-mail"), kdane::PODATEK_DATA_MAILA, E::Data, 80);
    b.kol("GVPODATEK_UWAGI", QStringLiteral("PIT FIRMOWY uwagi"), kdane::PODATEK_UWAGI, E::Tekst, 190);
    // Text columns that the user cannot turn on; as hidden ones they add nothing to the band's
    // 860.
    b.ukryta("GVPIT5W", QStringLiteral("PIT5W"), kdane::PODATEK_PIT5W, E::Tekst);
    b.ukryta("GVPODATEK_PIT5LW", QStringLiteral("PIT5LW"), kdane::PODATEK_PIT5LW, E::Tekst);
    b.ukryta("GVPODATEK_PIT28W", QStringLiteral("PIT28W"), kdane::PODATEK_PIT28W, E::Tekst);

    // 50 + 90 + 79 + 90 = 309, the shown columns only.
    b.pasmo(QStringLiteral("CIT"), 309, std::nullopt, kSzary);
    b.kol("GVCIT_OKRES", QStringLiteral("Okres CIT"), kdane::CIT_OKRES, E::ListaObrazkow, 50).Pozycje =
        miesiacKwartal();
    b.kol("GVPODATEK_STALY_CIT", QStringLiteral("CIT zaliczka uproszczona"), kdane::PODATEK_STALY_CIT, E::PoleWyboru,
          0);
    b.kol("GVCIT_AKCEPT", QStringLiteral(" CIT Zaakceptowany"), kdane::CIT_AKCEPT, E::PoleWyboru, 0);
    b.kol("GVPODATEK_CIT", QStringLiteral("CIT do zapłaty"), kdane::PODATEK_CIT, E::Liczba, 90, kwota);
    b.ukryta("GVPODATEK_CITW", QStringLiteral("CITW"), kdane::PODATEK_CITW, E::Tekst);
    b.kol("GVPODATEK_CIT_KWOTA", QStringLiteral("CIT wpłata"), kdane::PODATEK_CIT_KWOTA, E::Liczba, 0, kwota);
    b.kol("GVPODATEK_CIT_ZAP", QStringLiteral("CIT zapłacony"), kdane::PODATEK_CIT_ZAP, E::PoleWyboru, 79);
    b.kol("GVPODATEK_STALY_CIT_KWOTA", QStringLiteral("CIT zaliczka uproszczona do zapłaty"),
          kdane::PODATEK_STALY_CIT_KWOTA, E::Liczba, 0, kwota);
    // Shows the field of the PIT FIRMOWY e-mail date, so both columns display the same value of a
    // row.
    b.kol("GVCIT_DATA_MAILA", QStringLiteral("CIT e-mail"), kdane::PODATEK_DATA_MAILA, E::Data, 90);

    // 1353 covers twenty shown columns; adjust it when one of them is hidden, shown or resized.
    b.pasmo(QStringLiteral("JPK VAT"), 1353, std::nullopt, kSzary);
    b.kol("GVVAT_OKRES", QStringLiteral("Okres VAT"), kdane::VAT_OKRES, E::ListaObrazkow, 45).Pozycje =
        miesiacKwartal();
    b.kol("GVVAT_AKCEPT", QStringLiteral("VAT Zaakceptowany"), kdane::VAT_AKCEPT, E::PoleWyboru, 0);
    b.kol("GVVAT_KOR_DEKL", QStringLiteral("Korekta JPK VAT"), kdane::VAT_KOR_DEKL, E::PoleWyboru, 60);
    b.kol("GVVAT_KOR_KUP", QStringLiteral("Korekta KUP"), kdane::VAT_KOR_KUP, E::PoleWyboru, 0);
    b.kol("GVVAT_7", QStringLiteral(" VAT do zapłaty"), kdane::VAT_7, E::Liczba, 80, kwota);
    b.kol("GVVAT_7_DATA_DEKL", QStringLiteral("VAT-7 Deklaracja"), kdane::VAT_7_DATA_DEKL, E::Data, 78);
    b.kol("GVVAT_7_UPO", QStringLiteral("VAT-7 UPO"), kdane::VAT_7_UPO, E::PoleWyboru, 50);
    b.kol("GVVAT_7_DATA_UPO", QStringLiteral("VAT-7 UPO data"), kdane::VAT_7_DATA_UPO, E::Data, 78);
    b.kol("GVVAT_7_ZWROT", QStringLiteral("VAT do zwrotu"), kdane::VAT_7_ZWROT, E::Liczba, 80, kwota);
    b.kol("GVVAT_7_PRZEN", QStringLiteral("VAT do przeniesienia"), kdane::VAT_7_PRZEN, E::Liczba, 80, kwota);
    b.kol("GVVAT_9M", QStringLiteral("VAT-9M"), kdane::VAT_9M, E::Liczba, 75, kwota);
    b.kol("GVVAT_9M_UPO", QStringLiteral("VAT-9M UPO"), kdane::VAT_9M_UPO, E::PoleWyboru, 55);
    b.kol("GVVAT_9M_UPO_DATA", QStringLiteral("VAT-9M UPO data"), kdane::VAT_9M_UPO_DATA, E::Data, 78);
    b.kol("GVVAT_UE_WYG", QStringLiteral("VAT-UE"), kdane::VAT_UE_WYG, E::PoleWyboru, 50);
    b.kol("GVVAT_UE_UPO", QStringLiteral("VAT-UE UPO"), kdane::VAT_UE_UPO, E::PoleWyboru, 55);
    b.kol("GVVAT_UE_DATA_UPO", QStringLiteral("VAT-UE UPO data"), kdane::VAT_UE_DATA_UPO, E::Data, 78);
    b.kol("GVVAT_27_WYG", QStringLiteral("VAT-27"), kdane::VAT_27_WYG, E::PoleWyboru, 0);
    b.kol("GVVAT_27_UPO", QStringLiteral("VAT-27 UPO"), kdane::VAT_27_UPO, E::PoleWyboru, 0);
    b.kol("GVVAT_27_DATA_UPO", QStringLiteral("VAT-27 UPO data"), kdane::VAT_27_DATA_UPO, E::Data, 0);
    b.kol("GVJPK_WYGENEROWANO", QStringLiteral("JPK"), kdane::JPK_WYGENEROWANO, E::PoleWyboru, 45);
    b.kol("GVJPK_DATA_WYSLANIA", QStringLiteral("JPK VAT data wysłania"), kdane::JPK_DATA_WYSLANIA, E::Data, 78);
    b.kol("GVJPK_DATA_UPO", QStringLiteral("JPK VAT UPO data"), kdane::JPK_DATA_UPO, E::Data, 0);
    b.kol("GVJPK_UPO", QStringLiteral("JPK VAT UPO"), kdane::JPK_UPO, E::PoleWyboru, 0);
    b.kol("GVVAT_7_KWOTA", QStringLiteral("VAT wpłata"), kdane::VAT_7_KWOTA, E::Liczba, 0);
    b.kol("GVVAT_7_ZAP", QStringLiteral("VAT zapłacony"), kdane::VAT_7_ZAP, E::PoleWyboru, 60);
    b.kol("GVVAT_8", QStringLiteral("VAT-8"), kdane::VAT_8_KWOTA, E::Liczba, 0, kwota);
    b.kol("GVVAT_DATA_MAILA", QStringLiteral("VAT e-mail"), kdane::VAT_DATA_MAILA, E::Data, 78);
    b.kol("GVVAT_UWAGI", QStringLiteral("VAT uwagi"), kdane::VAT_UWAGI, E::Tekst, 75);
    b.ukryta("GVVAT_7W", QStringLiteral("VAT7W"), kdane::VAT_7W, E::Tekst);
    b.ukryta("GVVAT_UEW", QStringLiteral("VAT_UEW"), kdane::VAT_UE_W, E::Tekst);
    b.ukryta("GVVAT_27W", QStringLiteral("VAT_27W"), kdane::VAT_27_W, E::Tekst);
    b.ukryta("GVVAT_9M_W", QString(), kdane::VAT_9M_W, E::PoleWyboru);
    b.ukryta("GVVAT_8_W", QString(), "VAT_8_W", E::PoleWyboru);
    b.kol("GVVAT_INTRASTAT", QStringLiteral("Intrastat"), kdane::VAT_INTRASTAT, E::PoleWyboru, 0);
    b.kol("GVJPK_UWAGI", QStringLiteral("JPK VAT uwagi"), kdane::JPK_UWAGI, E::Tekst, 75);

    // Columns may be moved out of this band and of "INFO" (and between the two).
    b.pasmo(QStringLiteral("WYNAGRODZENIA"), 358, kWynagrodzenia, kWynagrodzenia, false, false);
    // Discs follow the stored status: 0 grey, 1 blue, 2 green, 3 red. The report copies this
    // column but discards the list.
    b.kol("GVWYN_STATUS", QStringLiteral("Status Wynagrodzenia"), kdane::WYN_STATUS, E::ListaObrazkow, 100).Pozycje =
        lista(StatusyWynagrodzen,
              {QColor(170, 170, 170), QColor(66, 133, 244), QColor(52, 168, 83), QColor(219, 68, 55)});
    b.kol("GVWYN_WYSLANE", QStringLiteral("Wynagrodzenia wysłane"), kdane::WYN_WYSLANE, E::PoleWyboru, 78);
    b.kol("GVWYN_DATA_WYS", QStringLiteral("Wynagrodzenia e-mail"), kdane::WYN_DATA_WYS, E::Data, 80);
    b.kol("GVWYN_UWAGI", QStringLiteral("Wynagrodzenia uwagi"), kdane::WYN_UWAGI, E::Tekst, 100);
    // "WYNAGRODZENIA" is here the name of a row field, although the band is called the same;
    // renaming the band must not touch it.
    b.ukryta("GVWYN_CZY_PRAC", QStringLiteral("Czy są wynagrodzenia"), "WYNAGRODZENIA", E::PoleWyboru);
    b.kol("GVWYN_TERMIN", QStringLiteral("Termin wynagrodzenia"), kdane::TERMIN_WYN, E::Data, 0);

    b.pasmo(QStringLiteral("ZUS"), 588, std::nullopt, kSzary);
    b.kol("GVZUS_STAN", QStringLiteral("Wysłana DRA"), kdane::ZUS_STAN, E::PoleWyboru, 50);
    b.kol("GVZUS_CZY_WAKACJE_SKLADKOWE", QStringLiteral("Wakacje składkowe"), kdane::ZUS_CZY_WAKACJE_SKLADKOWE,
          E::PoleWyboru, 65);
    b.kol("GVZUS_SUMA", QStringLiteral("SUMA ZUS do zapłaty"), kdane::ZUS_SUMA, E::Liczba, 70, kwota);
    // Shown on the board but absent from the report's table, so its 70 counts only in the width of
    // this band, 588.
    b.kol("GVZUS_WYROWNANIE", QStringLiteral("ZUS Wyrównanie roczne"), kdane::ZUS_WYROWNANIE, E::Liczba, 70, kwota);
    b.kol("GVZUS_SUMA_BP", QStringLiteral("ZUS przedsiębiorca do zapłaty"), kdane::ZUS_SUMA_BP, E::Liczba, 75, kwota);
    b.kol("GVZUS_SPOLECZNE", QStringLiteral("Społeczne składki przedsiębiorcy"), kdane::ZUS_SPOLECZNE, E::Liczba, 0,
          kwota);
    b.kol("GVZUS_ZDROWOTNE", QStringLiteral("Zdrowotna składka przedsiębiorcy"), kdane::ZUS_ZDROWOTNE, E::Liczba, 0,
          kwota);
    b.kol("GVZUS_FP", QStringLiteral("FP składka przedsiębiorcy"), kdane::ZUS_FP, E::Liczba, 0, kwota);
    b.kol("GVZUS_EP", QStringLiteral("FEP"), kdane::ZUS_EP, E::Liczba, 0, kwota);
    b.kol("GVZUS_PRACOWNICY", QStringLiteral("ZUS pracownicy do zapłaty"), kdane::ZUS_PRACOWNICY, E::Liczba, 75, kwota);
    b.kol("GVZUS_SP", QStringLiteral("FGŚP"), kdane::ZUS_SP, E::Liczba, 0, kwota);
    b.kol("GVZUS_DATA_MAILA", QStringLiteral("ZUS e-mail"), kdane::ZUS_DATA_MAILA, E::Data, 70);
    b.kol("GVZUS_UWAGI", QStringLiteral("ZUS uwagi"), kdane::ZUS_UWAGI, E::Tekst, 58);
    b.kol("GVZUS_PFRON", QStringLiteral("PFRON wysłany"), kdane::ZUS_PFRON, E::PoleWyboru, 0);
    b.kol("GVZUS_PEFRON_KWOTA", QStringLiteral("PFRON do zapłaty"), kdane::ZUS_PFRON_KWOTA, E::Liczba, 0, kwota);
    b.kol("GVZUS_SUMA_KWOTA", QStringLiteral("SUMA ZUS wpłata"), kdane::ZUS_SUMA_KWOTA, E::Liczba, 0, kwota);
    b.kol("GVZUS_SUMA_ZAP", QStringLiteral("ZUS zapłacony"), kdane::ZUS_SUMA_ZAP, E::PoleWyboru, 55);
    b.ukryta("GVZUS_CZY_PLACI", QString(), "ZUS_CZY_PLACI", E::PoleWyboru);

    // Just three columns are shown, hence their generous widths: 180 + 135 + 150 = 465.
    b.pasmo(QStringLiteral("PIT PRACOWNICY"), 465, std::nullopt, kSzary);
    b.kol("GVPRAC_OKRES", QStringLiteral("Okres Pracownicy"), kdane::PRAC_OKRES, E::ListaObrazkow, 0).Pozycje =
        miesiacKwartal();
    b.kol("GVPODATEKPR_AKCEPT", QStringLiteral("PIT pracownicy zaakceptowany"), kdane::PODATEKPR_AKCEPT, E::PoleWyboru,
          0);
    b.kol("GVPODATEK_PIT4R", QStringLiteral("PIT-4R do zapłaty"), kdane::PODATEK_PIT4R, E::Liczba, 180, kwota);
    b.kol("GVPODATEK_PIT4R_KWOTA", QStringLiteral("PIT-4R wpłata"), kdane::PODATEK_PIT4R_KWOTA, E::Liczba, 0, kwota);
    b.kol("GVPODATEK_PIT4R_ZAP", QStringLiteral("PIT-4R zapłacony"), kdane::PODATEK_PIT4R_ZAP, E::PoleWyboru, 135);
    b.kol("GVPODATEK_PIT8R", QStringLiteral("PIT-8R do zapłaty"), kdane::PODATEK_PIT8R, E::Liczba, 0, kwota);
    b.kol("GVPODATEK_PIT8R_KWOTA", QStringLiteral("PIT-8R wpłata"), kdane::PODATEK_PIT8R_KWOTA, E::Liczba, 0, kwota);
    b.kol("GVPODATEK_PIT8R_ZAP", QStringLiteral("PIT-8R zapłacony"), kdane::PODATEK_PIT8R_ZAP, E::PoleWyboru, 0);
    b.ukryta("GVPODATEK_PIT4RW", QStringLiteral("PIT4RW"), kdane::PODATEK_PIT4RW, E::Tekst);
    b.ukryta("GVPODATEK_PIT8RW", QStringLiteral("PIT8RW"), kdane::PODATEK_PIT8RW, E::Tekst);
    b.kol("GVPODATEK_DATA_MAIL", QStringLiteral("PIT pracownicy e-mail"), kdane::PODATEK_DATA_MAILA, E::Data, 150);

    // The last argument, false, clears TylkoWlasneKolumny, which the report copies for its own
    // INFO band.
    b.pasmo(QStringLiteral("INFO"), 270, std::nullopt, kSzary, false, false);
    b.kol("GVROK", QStringLiteral("Rok"), "ROK", E::Tekst, 135);
    b.kol("GVMIESIAC", QStringLiteral("Miesiąc"), "MIESIAC", E::Tekst, 135);
    b.kol("GVDATA_AKTUALIZACJI", QStringLiteral("Data aktualizacji"), kdane::DATA_AKTUALIZACJI, E::DataCzas, 0);
    b.kol("GVLOG_IDUSER_ZM", QStringLiteral("ID użytkownika zmiany"), kdane::LOG_IDUSER_ZM, E::Tekst, 0);
    b.kol("GVLOG_DATA_ZM", QStringLiteral("Data zmiany"), kdane::LOG_DATA_ZM, E::DataCzas, 0);
    b.kol("GVZMIENIL", QStringLiteral("Zmienił"), "ZMIENIL", E::Tekst, 0);
    // The row colouring reads this field to tell the user's own rows from others; the user may
    // display it, but it starts hidden.
    b.kol("GVCZY_ADMIN", QStringLiteral("Czy Własna"), "CZY_ADMIN", E::Tekst, 0);

    // Only the client stays at the left; the rest of FIRMA scrolls with the other bands.
    for (TKolumnaSiatki& k : d.Kolumny)
        if (k.Pasmo == QLatin1String("FIRMA")) k.Przewijana = !KolumnaKlienta(k.Pole);
    return d;
}

// The decimal separator is read once, at this call, while dates are converted by the q7 functions
// each time the grid formats one. The lambdas capture nothing, so the result may be kept as long
// as needed.
TFormatySiatki FormatyTablicy() {
    TFormatySiatki f;
    f.SeparatorDziesietny = q7::Formaty().SeparatorDziesietny;
    f.Data = [](const QDate& data) { return q7::DataNaTekst(data); };
    f.DataCzas = [](const QDateTime& czas) { return q7::DataCzasNaTekst(czas); };
    return f;
}

// Row w of the board goes with stany[w], so the states must be in the order of the board's rows.
// The result keeps its own hold on what it needs and stays valid after the arguments are gone.
TWierszeTablicy WierszeTablicy(const TZbiorWierszy& tablica, const std::vector<TStanTerminow>& stany,
                               const TFiltrTablicy& filtr, const TTerminyTablicy& terminy) {
    // The rows shown, with what the grid shows of their due dates; a value becomes a QVariant
    // only when the grid asks for it (the rows on screen, a sort, a search).
    struct TPokazane {
        QList<QList<fb::Value>> wiersze;  // the board's, shared
        // Number of the board's own fields, and so the position of the first due-date field.
        int pola = 0;
        std::vector<int> numery;           // row of the board of each row shown
        std::vector<TStanTerminow> stany;  // of the rows shown
    };
    // Shared ownership is needed because the source function below outlives this call; a local
    // object captured by reference would be gone when the grid asks for a value.
    auto pokazane = std::make_shared<TPokazane>();
    // QList shares its data until one side is modified, so this copies no rows, and a later change
    // to the caller's set does not reach the grid.
    pokazane->wiersze = tablica.Wiersze;
    pokazane->pola = int(tablica.Kolumny.size());
    TWierszeTablicy wynik;
    const TPolaZbioru pola(tablica);
    wynik.Dane.Pola = tablica.Kolumny;
    // This order is tied to the switch in the source function: a field added or moved here needs
    // the matching case there.
    wynik.Dane.Pola << PoleNajblizszegoTerminu << PoleOpisuTerminow << PolePoTerminie << PoleTerminuWkrotce;
    // Looked up once, before the loop, instead of by name for every row.
    const int firma = pola.Kolumna(QStringLiteral("IDFIRMY")), udzialowiec = pola.Kolumna(QStringLiteral("IDUDZIALOWCA"));
    // The tax ids are looked up only for a typed search.
    const bool szuka = filtr.Szuka();
    // Stands in for rows without a state. It is declared outside the loop because stan refers to
    // it rather than copying it.
    const TStanTerminow brak;
    for (int w = 0; w < tablica.Wiersze.size(); ++w) {
        // A list of states shorter than the rows is allowed; the rows beyond its end are treated
        // as having no due dates.
        const TStanTerminow& stan = size_t(w) < stany.size() ? stany[size_t(w)] : brak;
        // The filter sees the row and its due-date state together. When nothing is typed it gets
        // an empty tax id, which saves a lookup for every row.
        if (!filtr.Pasuje(pola.Pole(w), stan,
                          szuka ? terminy.Nip(pola.Liczba(w, firma), pola.Liczba(w, udzialowiec)) : QString()))
            continue;
        // Comes after the filter, so the summary covers the rows shown and not the whole board.
        wynik.Podsumowanie.Dodaj(stan);
        // Both lists grow together, so one index serves them. If board rows 0, 2 and 3 pass,
        // numery is {0, 2, 3}, and shown row 1 is board row 2.
        pokazane->numery.push_back(w);
        pokazane->stany.push_back(stan);
    }
    wynik.Dane.IleZrodla = int(pokazane->numery.size());
    // Here w counts the shown rows and p the fields of Dane.Pola. The captured pointer keeps the
    // data alive as long as a copy of this function exists.
    wynik.Dane.Zrodlo = [pokazane](int w, int p) -> QVariant {
        // Indexed directly by the shown row, unlike the board's rows, which need the detour
        // through numery.
        const TStanTerminow& stan = pokazane->stany[size_t(w)];
        if (p < pokazane->pola) {
            const QList<fb::Value>& wiersz = pokazane->wiersze[pokazane->numery[size_t(w)]];
            // A row with fewer values than there are fields yields an empty value instead of
            // reading past its end.
            return p < wiersz.size() ? wiersz[p].toVariant() : QVariant();
        }
        // Positions after the board's fields: with 100 of them, p = 100 is the nearest date, 101
        // its description, 102 the overdue mark and 103 the soon mark.
        switch (p - pokazane->pola) {
        // A missing date is returned as an invalid QVariant, the same as a missing board value,
        // rather than as a variant holding a null date.
        case 0: return stan.Najblizszy.isNull() ? QVariant() : QVariant(stan.Najblizszy);
        case 1: return stan.Podpowiedz();
        case 2: return int(stan.PoTerminie);
        case 3: return int(stan.Wkrotce);
        default: return QVariant();
        }
    };
    return wynik;
}

}  // namespace tavik
