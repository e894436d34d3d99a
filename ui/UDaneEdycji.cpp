/*
 * Holds the fixed list of the record editor's fields and decides which groups, sub-groups and
 * fields the board's layout lets through. Small builder functions fill one descriptor per field,
 * and the finished list is created once and then shared by every caller. On the other side, the
 * visible columns and bands are joined into two texts, and the visibility functions look for a
 * field's key or a fixed caption fragment in them. A change to a key, a caption or the joining
 * therefore has to be made on both sides.
 */
#include "ui/UDaneEdycji.h"

#include "constants/uKolumny.h"

namespace tavik {

namespace {

// Upper bound of nine integer digits with no fraction, so 999999999.50 is already outside a range
// that ends here. Hours use it as well.
constexpr double Kwota9 = 999999999.0;
// numeric(16,4) holds twelve integer digits.
constexpr double KwotaKolumny = 999999999999.99;

using G = TGrupaEdycji;
using P = TPodgrupaPodatku;
using R = TRodzajPola;

// Base of the other builders. Without klucz the column name doubles as the visibility key; pass
// one when the layout text spells the field differently. The limits and the remark title keep
// their defaults here, so a kind that needs them must go through its own builder.
TOpisPola pole(QLatin1String kolumna, G grupa, P podgrupa, const QString& etykieta, R rodzaj,
               const char* klucz = nullptr) {
    TOpisPola p;
    p.Kolumna = kolumna;
    p.Grupa = grupa;
    p.Podgrupa = podgrupa;
    p.Etykieta = etykieta;
    p.Rodzaj = rodzaj;
    p.KluczWidocznosci = klucz ? QString::fromLatin1(klucz) : QString(kolumna);
    return p;
}

// The minimum is given per field because some amounts may be negative: PODATEK_PIT4R runs from
// -Kwota9, while PODATEK_PIT4R_KWOTA starts at 0.
TOpisPola kwota(QLatin1String kolumna, G grupa, P podgrupa, const QString& etykieta, double minimum, double maksimum) {
    TOpisPola p = pole(kolumna, grupa, podgrupa, etykieta, R::Kwota);
    p.Minimum = minimum;
    p.Maksimum = maksimum;
    return p;
}

// Fixes the group to Dokumenty with no sub-group, so an hours field for another group cannot be
// made with it unchanged.
TOpisPola godziny(QLatin1String kolumna, const QString& etykieta) {
    TOpisPola p = pole(kolumna, G::Dokumenty, P::Brak, etykieta, R::Godziny);
    p.Minimum = 0;
    p.Maksimum = Kwota9;
    return p;
}

// Sub-group is always Brak, which also holds for the tax remark: it belongs to the Podatek group
// as a whole, not to one of its taxes.
TOpisPola uwagi(QLatin1String kolumna, G grupa, const QString& etykieta, int limit, const QString& tytul,
                const char* klucz = nullptr) {
    TOpisPola p = pole(kolumna, grupa, P::Brak, etykieta, R::Uwagi, klucz);
    p.LimitPisania = limit;
    p.TytulUwag = tytul;
    return p;
}

std::vector<TOpisPola> utworzPola() {
    // Decodes the labels as UTF-8, which their Polish letters need; a Latin-1 conversion would
    // garble them.
    const auto S = [](const char* t) { return QString::fromUtf8(t); };
    // The order of the entries is the order of the editor, so a new field goes inside the block of
    // its group. The company remark alone passes its own key: a bare "UWAGI" would also be found
    // inside any longer column name containing that word.
    return {
        uwagi(kdane::UWAGI, G::Firma, S("Uwagi bieżące:"), 3000, S("Firma uwagi bieżące"), "UWAGI_FIRMA"),
        pole(kdane::ZUS_DATA_PR, G::Firma, P::Brak, S("Data zakończenia preferencyjnej składki ZUS:"), R::Data),
        pole(kdane::BO_PRZENIESIONY, G::Firma, P::Brak, S("Bilans otwarcia przeniesiony"), R::PoleWyboru),

        pole(kdane::DOK_DOSTARCZONE, G::Dokumenty, P::Brak, S("Status:"), R::StatusDokumentow),
        pole(kdane::DOK_DATA_DOST, G::Dokumenty, P::Brak, S("Data dostarczenia:"), R::Data),
        godziny(kdane::KP_CZAS, S("Czas pracy KP (godz.)")),
        pole(kdane::DOK_DATA_ZAKS, G::Dokumenty, P::Brak, S("Data zaksięgowania:"), R::Data),
        godziny(kdane::FK_CZAS, S("Czas pracy FK (godz.)")),
        pole(kdane::DOK_OPISANE, G::Dokumenty, P::Brak, S("Dokumenty opisane"), R::PoleWyboru),

        pole(kdane::PODATEK_AKCEPT, G::Podatek, P::PitFirmowy, S("Zaakceptowany PIT FIRMOWY"), R::PoleWyboru),
        kwota(kdane::PODATEK_PIT5_KWOTA, G::Podatek, P::PitFirmowy, S("PIT-5(PIT) zapłacony:"), 0, Kwota9),
        pole(kdane::PODATEK_PIT5_ZAP, G::Podatek, P::PitFirmowy, S("Zapłacony PIT-5(PIT)"), R::PoleWyboru),
        kwota(kdane::PODATEK_PIT5L_KWOTA, G::Podatek, P::PitFirmowy, S("PIT-5L(PPL) zapłacony:"), 0, Kwota9),
        pole(kdane::PODATEK_PIT5L_ZAP, G::Podatek, P::PitFirmowy, S("Zapłacony PIT-5L(PPL)"), R::PoleWyboru),
        kwota(kdane::PODATEK_PIT28_KWOTA, G::Podatek, P::PitFirmowy, S("PIT-28(PPE) zapłacony:"), 0, Kwota9),
        pole(kdane::PODATEK_PIT28_ZAP, G::Podatek, P::PitFirmowy, S("Zapłacony PIT-28(PPE)"), R::PoleWyboru),

        pole(kdane::CIT_AKCEPT, G::Podatek, P::Cit, S("Zaakceptowany CIT"), R::PoleWyboru),
        kwota(kdane::PODATEK_CIT_KWOTA, G::Podatek, P::Cit, S("CIT zapłacony:"), 0, Kwota9),
        pole(kdane::PODATEK_CIT_ZAP, G::Podatek, P::Cit, S("Zapłacony CIT"), R::PoleWyboru),

        pole(kdane::PODATEKPR_AKCEPT, G::Podatek, P::PitPracowniczy, S("Zaakceptowany PIT PRACOWNICZY"), R::PoleWyboru),
        kwota(kdane::PODATEK_PIT4R, G::Podatek, P::PitPracowniczy, S("PIT-4R do zapłaty:"), -Kwota9, Kwota9),
        kwota(kdane::PODATEK_PIT4R_KWOTA, G::Podatek, P::PitPracowniczy, S("PIT-4R zapłacony:"), 0, Kwota9),
        pole(kdane::PODATEK_PIT4R_ZAP, G::Podatek, P::PitPracowniczy, S("Zapłacony PIT-4R"), R::PoleWyboru),
        kwota(kdane::PODATEK_PIT8R, G::Podatek, P::PitPracowniczy, S("PIT-8R do zapłaty:"), -Kwota9, Kwota9),
        kwota(kdane::PODATEK_PIT8R_KWOTA, G::Podatek, P::PitPracowniczy, S("PIT-8R zapłacony:"), 0, Kwota9),
        pole(kdane::PODATEK_PIT8R_ZAP, G::Podatek, P::PitPracowniczy, S("Zapłacony PIT-8R"), R::PoleWyboru),
        uwagi(kdane::PODATEK_UWAGI, G::Podatek, S("Uwagi podatek:"), 300, S("Uwagi do podatku")),

        pole(kdane::VAT_AKCEPT, G::JpkVat, P::Brak, S("JPK VAT Zaakceptowany"), R::PoleWyboru),
        pole(kdane::VAT_KOR_DEKL, G::JpkVat, P::Brak, S("Korekta JPK VAT"), R::PoleWyboru),
        kwota(kdane::VAT_7_KWOTA, G::JpkVat, P::Brak, S("VAT wpłata:"), -KwotaKolumny, KwotaKolumny),
        pole(kdane::VAT_7_ZAP, G::JpkVat, P::Brak, S("VAT zapłacony"), R::PoleWyboru),
        pole(kdane::VAT_KOR_KUP, G::JpkVat, P::Brak, S("Korekta KUP"), R::PoleWyboru),
        pole(kdane::VAT_INTRASTAT, G::JpkVat, P::Brak, S("Intrastat"), R::PoleWyboru),
        uwagi(kdane::JPK_UWAGI, G::JpkVat, S("JPK VAT uwagi:"), 300, S("Uwagi do JPK")),
        uwagi(kdane::VAT_UWAGI, G::JpkVat, S("VAT uwagi:"), 300, S("Uwagi do VAT")),

        pole(kdane::WYN_STATUS, G::Wynagrodzenia, P::Brak, S("Status:"), R::StatusWynagrodzen),
        pole(kdane::WYN_WYSLANE, G::Wynagrodzenia, P::Brak, S("Wysłane do klienta"), R::PoleWyboru),
        pole(kdane::WYN_DATA_WYS, G::Wynagrodzenia, P::Brak, S("Data wysłania do klienta:"), R::Data),
        uwagi(kdane::WYN_UWAGI, G::Wynagrodzenia, S("Uwagi:"), 300, S("Uwagi do wynagrodzeń")),

        kwota(kdane::ZUS_SP, G::Zus, P::Brak, S("FGŚP:"), 0, Kwota9),
        kwota(kdane::ZUS_EP, G::Zus, P::Brak, S("Emerytury pomostowe:"), 0, Kwota9),
        kwota(kdane::ZUS_PRACOWNICY, G::Zus, P::Brak, S("Składki pracowników:"), 0, Kwota9),
        pole(kdane::ZUS_STAN, G::Zus, P::Brak, S("Wysłana DRA"), R::PoleWyboru),
        pole(kdane::ZUS_SUMA_ZAP, G::Zus, P::Brak, S("ZUS zapłacony"), R::PoleWyboru),
        kwota(kdane::ZUS_SUMA_KWOTA, G::Zus, P::Brak, S("SUMA ZUS wpłata"), -KwotaKolumny, KwotaKolumny),
        pole(kdane::ZUS_PFRON, G::Zus, P::Brak, S("PFRON"), R::PoleWyboru),
        kwota(kdane::ZUS_PFRON_KWOTA, G::Zus, P::Brak, S("PFRON Kwota:"), -KwotaKolumny, KwotaKolumny),
        uwagi(kdane::ZUS_UWAGI, G::Zus, S("Uwagi ZUS:"), 300, S("Uwagi do ZUS")),
    };
}

}  // namespace

// Joins in the order given. The columns UWAGI and ZUS_SP give "UWAGI_FIRMAZUS_SP ", and both keys
// are still found, because the later search does not look for separators.
TWidocznoscTablicy TWidocznoscTablicy::Zbuduj(const QStringList& polaWidocznychKolumn,
                                              const QStringList& podpisyWidocznychPasm) {
    TWidocznoscTablicy w;
    for (const QString& pole : polaWidocznychKolumn) {
        // This comparison ignores case, but other names are copied as they come and later searched
        // with case, so they must be spelled like the keys.
        if (pole.compare(kdane::UWAGI, Qt::CaseInsensitive) == 0)
            w.WidoczneKolumny += QStringLiteral("UWAGI_FIRMA");
        else
            w.WidoczneKolumny += pole + QLatin1Char(' ');
    }
    for (const QString& pasmo : podpisyWidocznychPasm) w.WidocznePasma += pasmo + QLatin1Char(' ');
    return w;
}

// Built on the first call and never changed afterwards, so references and pointers into the list
// stay valid for the rest of the program.
const std::vector<TOpisPola>& PolaEdycji() {
    static const std::vector<TOpisPola> pola = utworzPola();
    return pola;
}

// Linear search by exact, case-sensitive column name. An unknown column gives nullptr, which the
// caller must test for; a found pointer refers to the shared list and must not be deleted.
const TOpisPola* OpisPola(const QString& kolumna) {
    for (const TOpisPola& p : PolaEdycji())
        if (p.Kolumna == kolumna) return &p;
    return nullptr;
}

QString NazwaGrupy(TGrupaEdycji grupa) {
    switch (grupa) {
    case G::Firma: return QStringLiteral("Firma i udziałowiec");
    case G::Dokumenty: return QStringLiteral("DOKUMENTY");
    case G::Podatek: return QStringLiteral("PODATEK");
    case G::JpkVat: return QStringLiteral("JPK VAT");
    case G::Wynagrodzenia: return QStringLiteral("WYNAGRODZENIA");
    case G::Zus: return QStringLiteral("ZUS i PFRON");
    }
    return QString();
}

QString NazwaPodgrupy(TPodgrupaPodatku podgrupa) {
    switch (podgrupa) {
    case P::PitFirmowy: return QStringLiteral("PIT firmowy");
    case P::Cit: return QStringLiteral("CIT");
    case P::PitPracowniczy: return QStringLiteral("PIT pracowniczy");
    // Fields without a sub-group have no caption, so this falls through to the empty string.
    case P::Brak: break;
    }
    return QString();
}

// Each group is tied to a fragment of the band captions, matched with case. An empty text hides
// all groups, and renaming a band on the board means changing its fragment here.
bool GrupaWidoczna(TGrupaEdycji grupa, const QString& pasma) {
    switch (grupa) {
    case G::Firma: return pasma.contains(QLatin1String("FIRMA"));
    case G::Dokumenty: return pasma.contains(QLatin1String("DOKUMENTY"));
    // The tax group has no single band of its own; one visible PIT or CIT band is enough to show
    // it.
    case G::Podatek: return pasma.contains(QLatin1String("PIT")) || pasma.contains(QLatin1String("CIT"));
    case G::JpkVat: return pasma.contains(QLatin1String("JPK VAT"));
    case G::Wynagrodzenia: return pasma.contains(QLatin1String("WYNAGRODZENIA"));
    case G::Zus: return pasma.contains(QLatin1String("ZUS"));
    }
    return false;
}

// Narrows the tax group to single taxes: with "PIT PRACOWNICZY " as the only band, the group shows
// through "PIT" and this admits PitPracowniczy but neither PitFirmowy nor Cit.
bool PodgrupaWidoczna(TPodgrupaPodatku podgrupa, const QString& pasma) {
    switch (podgrupa) {
    case P::PitFirmowy: return pasma.contains(QLatin1String("PIT FIRMOWY"));
    case P::Cit: return pasma.contains(QLatin1String("CIT"));
    case P::PitPracowniczy: return pasma.contains(QLatin1String("PIT PRA"));
    // Lets fields without a sub-group, such as the tax remark, pass this test, leaving them to the
    // group and column rules.
    case P::Brak: return true;
    }
    return false;
}

// A plain, case-sensitive substring test, so a key is also found inside a longer name: the text
// "AB_C " shows a field whose key is "AB". Keep this in mind when naming a key.
bool PoleWidoczne(const TOpisPola& pole, const QString& kolumny) {
    return kolumny.contains(pole.KluczWidocznosci);
}

}  // namespace tavik
