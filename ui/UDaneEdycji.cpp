#include "ui/UDaneEdycji.h"

namespace tavik {

namespace {

constexpr double Kwota9 = 999999999.0;
// numeric(16,4) holds twelve integer digits.
constexpr double KwotaKolumny = 999999999999.99;

using G = TGrupaEdycji;
using P = TPodgrupaPodatku;
using R = TRodzajPola;

TOpisPola pole(const char* kolumna, G grupa, P podgrupa, const QString& etykieta, R rodzaj,
               const char* klucz = nullptr) {
    TOpisPola p;
    p.Kolumna = QString::fromLatin1(kolumna);
    p.Grupa = grupa;
    p.Podgrupa = podgrupa;
    p.Etykieta = etykieta;
    p.Rodzaj = rodzaj;
    p.KluczWidocznosci = QString::fromLatin1(klucz ? klucz : kolumna);
    return p;
}

TOpisPola kwota(const char* kolumna, G grupa, P podgrupa, const QString& etykieta, double minimum,
                double maksimum) {
    TOpisPola p = pole(kolumna, grupa, podgrupa, etykieta, R::Kwota);
    p.Minimum = minimum;
    p.Maksimum = maksimum;
    return p;
}

TOpisPola godziny(const char* kolumna, const QString& etykieta) {
    TOpisPola p = pole(kolumna, G::Dokumenty, P::Brak, etykieta, R::Godziny);
    p.Minimum = 0;
    p.Maksimum = Kwota9;
    return p;
}

TOpisPola uwagi(const char* kolumna, G grupa, const QString& etykieta, int limit, const QString& tytul,
                const char* klucz = nullptr) {
    TOpisPola p = pole(kolumna, grupa, P::Brak, etykieta, R::Uwagi, klucz);
    p.LimitPisania = limit;
    p.TytulUwag = tytul;
    return p;
}

std::vector<TOpisPola> utworzPola() {
    const auto S = [](const char* t) { return QString::fromUtf8(t); };
    return {
        uwagi("UWAGI", G::Firma, S("Uwagi bieżące:"), 3000, S("Firma uwagi bieżące"), "UWAGI_FIRMA"),
        pole("ZUS_DATA_PR", G::Firma, P::Brak, S("Data zakończenia preferencyjnej składki ZUS:"), R::Data),
        pole("BO_PRZENIESIONY", G::Firma, P::Brak, S("Bilans otwarcia przeniesiony"), R::PoleWyboru),

        pole("DOK_DOSTARCZONE", G::Dokumenty, P::Brak, S("Status:"), R::StatusDokumentow),
        pole("DOK_DATA_DOST", G::Dokumenty, P::Brak, S("Data dostarczenia:"), R::Data),
        godziny("KP_CZAS", S("Czas pracy KP (godz.)")),
        pole("DOK_DATA_ZAKS", G::Dokumenty, P::Brak, S("Data zaksięgowania:"), R::Data),
        godziny("FK_CZAS", S("Czas pracy FK (godz.)")),
        pole("DOK_OPISANE", G::Dokumenty, P::Brak, S("Dokumenty opisane"), R::PoleWyboru),

        pole("PODATEK_AKCEPT", G::Podatek, P::PitFirmowy, S("Zaakceptowany PIT FIRMOWY"), R::PoleWyboru),
        kwota("PODATEK_PIT5_KWOTA", G::Podatek, P::PitFirmowy, S("PIT-5(PIT) zapłacony:"), 0, Kwota9),
        pole("PODATEK_PIT5_ZAP", G::Podatek, P::PitFirmowy, S("Zapłacony PIT-5(PIT)"), R::PoleWyboru),
        kwota("PODATEK_PIT5L_KWOTA", G::Podatek, P::PitFirmowy, S("PIT-5L(PPL) zapłacony:"), 0, Kwota9),
        pole("PODATEK_PIT5L_ZAP", G::Podatek, P::PitFirmowy, S("Zapłacony PIT-5L(PPL)"), R::PoleWyboru),
        kwota("PODATEK_PIT28_KWOTA", G::Podatek, P::PitFirmowy, S("PIT-28(PPE) zapłacony:"), 0, Kwota9),
        pole("PODATEK_PIT28_ZAP", G::Podatek, P::PitFirmowy, S("Zapłacony PIT-28(PPE)"), R::PoleWyboru),

        pole("CIT_AKCEPT", G::Podatek, P::Cit, S("Zaakceptowany CIT"), R::PoleWyboru),
        kwota("PODATEK_CIT_KWOTA", G::Podatek, P::Cit, S("CIT zapłacony:"), 0, Kwota9),
        pole("PODATEK_CIT_ZAP", G::Podatek, P::Cit, S("Zapłacony CIT"), R::PoleWyboru),

        pole("PODATEKPR_AKCEPT", G::Podatek, P::PitPracowniczy, S("Zaakceptowany PIT PRACOWNICZY"), R::PoleWyboru),
        kwota("PODATEK_PIT4R", G::Podatek, P::PitPracowniczy, S("PIT-4R do zapłaty:"), -Kwota9, Kwota9),
        kwota("PODATEK_PIT4R_KWOTA", G::Podatek, P::PitPracowniczy, S("PIT-4R zapłacony:"), 0, Kwota9),
        pole("PODATEK_PIT4R_ZAP", G::Podatek, P::PitPracowniczy, S("Zapłacony PIT-4R"), R::PoleWyboru),
        kwota("PODATEK_PIT8R", G::Podatek, P::PitPracowniczy, S("PIT-8R do zapłaty:"), -Kwota9, Kwota9),
        kwota("PODATEK_PIT8R_KWOTA", G::Podatek, P::PitPracowniczy, S("PIT-8R zapłacony:"), 0, Kwota9),
        pole("PODATEK_PIT8R_ZAP", G::Podatek, P::PitPracowniczy, S("Zapłacony PIT-8R"), R::PoleWyboru),
        uwagi("PODATEK_UWAGI", G::Podatek, S("Uwagi podatek:"), 300, S("Uwagi do podatku")),

        pole("VAT_AKCEPT", G::JpkVat, P::Brak, S("JPK VAT Zaakceptowany"), R::PoleWyboru),
        pole("VAT_KOR_DEKL", G::JpkVat, P::Brak, S("Korekta JPK VAT"), R::PoleWyboru),
        kwota("VAT_7_KWOTA", G::JpkVat, P::Brak, S("VAT wpłata:"), -KwotaKolumny, KwotaKolumny),
        pole("VAT_7_ZAP", G::JpkVat, P::Brak, S("VAT zapłacony"), R::PoleWyboru),
        pole("VAT_KOR_KUP", G::JpkVat, P::Brak, S("Korekta KUP"), R::PoleWyboru),
        pole("VAT_INTRASTAT", G::JpkVat, P::Brak, S("Intrastat"), R::PoleWyboru),
        uwagi("JPK_UWAGI", G::JpkVat, S("JPK VAT uwagi:"), 300, S("Uwagi do JPK")),
        uwagi("VAT_UWAGI", G::JpkVat, S("VAT uwagi:"), 300, S("Uwagi do VAT")),

        pole("WYN_STATUS", G::Wynagrodzenia, P::Brak, S("Status:"), R::StatusWynagrodzen),
        pole("WYN_WYSLANE", G::Wynagrodzenia, P::Brak, S("Wysłane do klienta"), R::PoleWyboru),
        pole("WYN_DATA_WYS", G::Wynagrodzenia, P::Brak, S("Data wysłania do klienta:"), R::Data),
        uwagi("WYN_UWAGI", G::Wynagrodzenia, S("Uwagi:"), 300, S("Uwagi do wynagrodzeń")),

        kwota("ZUS_SP", G::Zus, P::Brak, S("FGŚP:"), 0, Kwota9),
        kwota("ZUS_EP", G::Zus, P::Brak, S("Emerytury pomostowe:"), 0, Kwota9),
        kwota("ZUS_PRACOWNICY", G::Zus, P::Brak, S("Składki pracowników:"), 0, Kwota9),
        pole("ZUS_STAN", G::Zus, P::Brak, S("Wysłana DRA"), R::PoleWyboru),
        pole("ZUS_SUMA_ZAP", G::Zus, P::Brak, S("ZUS zapłacony"), R::PoleWyboru),
        kwota("ZUS_SUMA_KWOTA", G::Zus, P::Brak, S("SUMA ZUS wpłata"), -KwotaKolumny, KwotaKolumny),
        pole("ZUS_PFRON", G::Zus, P::Brak, S("PFRON"), R::PoleWyboru),
        kwota("ZUS_PFRON_KWOTA", G::Zus, P::Brak, S("PFRON Kwota:"), -KwotaKolumny, KwotaKolumny),
        uwagi("ZUS_UWAGI", G::Zus, S("Uwagi ZUS:"), 300, S("Uwagi do ZUS")),
    };
}

}  // namespace

TWidocznoscTablicy TWidocznoscTablicy::Zbuduj(const QStringList& polaWidocznychKolumn,
                                              const QStringList& podpisyWidocznychPasm) {
    TWidocznoscTablicy w;
    for (const QString& pole : polaWidocznychKolumn) {
        if (pole.compare(QLatin1String("UWAGI"), Qt::CaseInsensitive) == 0)
            w.WidoczneKolumny += QStringLiteral("UWAGI_FIRMA");
        else
            w.WidoczneKolumny += pole + QLatin1Char(' ');
    }
    for (const QString& pasmo : podpisyWidocznychPasm) w.WidocznePasma += pasmo + QLatin1Char(' ');
    return w;
}

const std::vector<TOpisPola>& PolaEdycji() {
    static const std::vector<TOpisPola> pola = utworzPola();
    return pola;
}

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
    case P::Brak: break;
    }
    return QString();
}

bool GrupaWidoczna(TGrupaEdycji grupa, const QString& pasma) {
    switch (grupa) {
    case G::Firma: return pasma.contains(QLatin1String("FIRMA"));
    case G::Dokumenty: return pasma.contains(QLatin1String("DOKUMENTY"));
    case G::Podatek: return pasma.contains(QLatin1String("PIT")) || pasma.contains(QLatin1String("CIT"));
    case G::JpkVat: return pasma.contains(QLatin1String("JPK VAT"));
    case G::Wynagrodzenia: return pasma.contains(QLatin1String("WYNAGRODZENIA"));
    case G::Zus: return pasma.contains(QLatin1String("ZUS"));
    }
    return false;
}

bool PodgrupaWidoczna(TPodgrupaPodatku podgrupa, const QString& pasma) {
    switch (podgrupa) {
    case P::PitFirmowy: return pasma.contains(QLatin1String("PIT FIRMOWY"));
    case P::Cit: return pasma.contains(QLatin1String("CIT"));
    case P::PitPracowniczy: return pasma.contains(QLatin1String("PIT PRA"));
    case P::Brak: return true;
    }
    return false;
}

bool PoleWidoczne(const TOpisPola& pole, const QString& kolumny) {
    return kolumny.contains(pole.KluczWidocznosci);
}

}  // namespace tavik
