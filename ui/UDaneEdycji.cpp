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
        kwota("PODATEK_PIT28_KWOTA", G::Podatek, P::PitFirmowy, S("Pit-28(PPE) zapłacony:"), 0, Kwota9),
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

// The applicability flag of each tax whose fields are loaded only when the tax applies.
const std::map<QString, QString>& flagiPodatkow() {
    static const std::map<QString, QString> f = {
        {QStringLiteral("PODATEK_PIT5_KWOTA"), QStringLiteral("PODATEK_PIT5W")},
        {QStringLiteral("PODATEK_PIT5_ZAP"), QStringLiteral("PODATEK_PIT5W")},
        {QStringLiteral("PODATEK_PIT5L_KWOTA"), QStringLiteral("PODATEK_PIT5LW")},
        {QStringLiteral("PODATEK_PIT5L_ZAP"), QStringLiteral("PODATEK_PIT5LW")},
        {QStringLiteral("PODATEK_PIT28_KWOTA"), QStringLiteral("PODATEK_PIT28W")},
        {QStringLiteral("PODATEK_PIT28_ZAP"), QStringLiteral("PODATEK_PIT28W")},
        {QStringLiteral("PODATEK_CIT_KWOTA"), QStringLiteral("PODATEK_CITW")},
        {QStringLiteral("PODATEK_CIT_ZAP"), QStringLiteral("PODATEK_CITW")},
        {QStringLiteral("PODATEK_PIT4R"), QStringLiteral("PODATEK_PIT4RW")},
        {QStringLiteral("PODATEK_PIT4R_KWOTA"), QStringLiteral("PODATEK_PIT4RW")},
        {QStringLiteral("PODATEK_PIT4R_ZAP"), QStringLiteral("PODATEK_PIT4RW")},
        {QStringLiteral("PODATEK_PIT8R"), QStringLiteral("PODATEK_PIT8RW")},
        {QStringLiteral("PODATEK_PIT8R_KWOTA"), QStringLiteral("PODATEK_PIT8RW")},
        {QStringLiteral("PODATEK_PIT8R_ZAP"), QStringLiteral("PODATEK_PIT8RW")},
    };
    return f;
}

// Columns read besides the fields: what the enabling rules look at.
const QStringList& kolumnyRegul() {
    static const QStringList k = {
        QStringLiteral("PODATEK_PIT5W"),  QStringLiteral("PODATEK_PIT5LW"), QStringLiteral("PODATEK_PIT28W"),
        QStringLiteral("PODATEK_CITW"),   QStringLiteral("PODATEK_PIT4RW"), QStringLiteral("PODATEK_PIT8RW"),
        QStringLiteral("ZUS_ZRODLO"),     QStringLiteral("PIT4_8_ZRODLO"),  QStringLiteral("ZUS_CZY_PR"),
    };
    return k;
}

// A source setting: null reads as 0, the setting's first choice (entered by hand).
int64_t zrodlo(const fb::Value& v) { return v.isNull() ? 0 : v.toInt(); }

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

fb::Value TWierszMiesiaca::Wartosc(const QString& kolumna) const {
    const auto it = Wartosci.find(kolumna.toUpper());
    return it == Wartosci.end() ? fb::Value() : it->second;
}

bool TWierszMiesiaca::Flaga(const QString& kolumna) const {
    const fb::Value v = Wartosc(kolumna);
    return !v.isNull() && v.toInt() == 1;
}

TStanPola StanPola(const QString& kolumna, const TWierszMiesiaca& w) {
    TStanPola stan;
    const auto flaga = flagiPodatkow().find(kolumna);
    if (flaga != flagiPodatkow().end()) {
        stan.Wczytane = stan.Edytowalne = w.Flaga(flaga->second);
        // The amount to pay comes from the host's payroll unless it is entered by hand.
        if (kolumna == QLatin1String("PODATEK_PIT4R") || kolumna == QLatin1String("PODATEK_PIT8R"))
            stan.Edytowalne = stan.Wczytane && zrodlo(w.Wartosc(QStringLiteral("PIT4_8_ZRODLO"))) == 0;
        return stan;
    }
    // Taken from the host's payroll: shown, not changed.
    if (kolumna == QLatin1String("ZUS_EP") || kolumna == QLatin1String("ZUS_SP") ||
        kolumna == QLatin1String("ZUS_PRACOWNICY"))
        stan.Edytowalne = zrodlo(w.Wartosc(QStringLiteral("ZUS_ZRODLO"))) != 1;
    return stan;
}

TWierszMiesiaca WczytajWierszMiesiaca(fb::Database& baza, int idDanych) {
    QStringList lista = {QStringLiteral("d.ID"), QStringLiteral("d.IDFIRMY"), QStringLiteral("d.ROK")};
    for (const TOpisPola& p : PolaEdycji())
        if (p.Kolumna != QLatin1String("BO_PRZENIESIONY")) lista << QStringLiteral("d.") + p.Kolumna;
    for (const QString& k : kolumnyRegul()) lista << QStringLiteral("d.") + k;
    lista << QStringLiteral("(Select f.ShortName from AD_FIRMS f Where f.id = d.IDFIRMY) as NazwaSkrocona")
          << QStringLiteral("(Select f.FullName from AD_FIRMS f Where f.id = d.IDFIRMY) as NazwaPelna")
          << QStringLiteral("(Select coalesce(u.nazwisko, '') || ' ' || coalesce(u.imie_pierwsze, '') "
                            "from q7_udzialowcy u where u.id = d.IDUDZIALOWCA) as Udzialowiec")
          // Year-wide: one ticked month of the company-year ticks them all.
          << QStringLiteral("case when (select sum(b.BO_PRZENIESIONY) from P7341_ZLD_DANE b "
                            "where b.IDFIRMY = d.IDFIRMY and b.rok = d.ROK) = 0 then 0 else 1 end "
                            "as BO_PRZENIESIONY");
    fb::Query q(baza);
    q.prepare(QStringLiteral("select ") + lista.join(QStringLiteral(", ")) +
              QStringLiteral(" from P7341_ZLD_DANE d where d.id = :ID"));
    q.bind(QStringLiteral("ID"), idDanych);
    q.execute();
    TWierszMiesiaca w;
    if (!q.next()) return w;
    w.Znaleziony = true;
    for (int i = 0; i < q.fieldCount(); ++i) w.Wartosci[q.fieldName(i).toUpper()] = q.field(i);
    q.close();
    w.IdFirmy = int(w.Wartosc(QStringLiteral("IDFIRMY")).toInt());
    w.Rok = int(w.Wartosc(QStringLiteral("ROK")).toInt());
    w.NazwaSkrocona = w.Wartosc(QStringLiteral("NAZWASKROCONA")).toString();
    w.NazwaPelna = w.Wartosc(QStringLiteral("NAZWAPELNA")).toString();
    w.Udzialowiec = w.Wartosc(QStringLiteral("UDZIALOWIEC")).toString();
    return w;
}

const QStringList& KolumnyZapisu() {
    static const QStringList k = {
        QStringLiteral("UWAGI"),               QStringLiteral("BO_PRZENIESIONY"),
        QStringLiteral("DOK_DOSTARCZONE"),     QStringLiteral("KP_CZAS"),
        QStringLiteral("FK_CZAS"),             QStringLiteral("DOK_DATA_DOST"),
        QStringLiteral("DOK_DATA_ZAKS"),       QStringLiteral("DOK_OPISANE"),
        QStringLiteral("WYN_STATUS"),          QStringLiteral("WYN_DATA_WYS"),
        QStringLiteral("WYN_WYSLANE"),         QStringLiteral("WYN_UWAGI"),
        QStringLiteral("ZUS_STAN"),            QStringLiteral("ZUS_EP"),
        QStringLiteral("ZUS_SP"),              QStringLiteral("ZUS_UWAGI"),
        QStringLiteral("ZUS_PRACOWNICY"),      QStringLiteral("PODATEK_AKCEPT"),
        QStringLiteral("PODATEK_PIT4R"),       QStringLiteral("PODATEK_PIT4R_KWOTA"),
        QStringLiteral("PODATEK_PIT4R_ZAP"),   QStringLiteral("PODATEK_PIT8R"),
        QStringLiteral("PODATEK_PIT8R_KWOTA"), QStringLiteral("PODATEK_PIT8R_ZAP"),
        QStringLiteral("PODATEK_PIT28_KWOTA"), QStringLiteral("PODATEK_PIT28_ZAP"),
        QStringLiteral("PODATEK_PIT5_KWOTA"),  QStringLiteral("PODATEK_PIT5_ZAP"),
        QStringLiteral("PODATEK_PIT5L_KWOTA"), QStringLiteral("PODATEK_PIT5L_ZAP"),
        QStringLiteral("PODATEK_CIT_KWOTA"),   QStringLiteral("PODATEK_CIT_ZAP"),
        QStringLiteral("CIT_AKCEPT"),          QStringLiteral("PODATEKPR_AKCEPT"),
        QStringLiteral("PODATEK_UWAGI"),       QStringLiteral("VAT_AKCEPT"),
        QStringLiteral("VAT_KOR_KUP"),         QStringLiteral("VAT_KOR_DEKL"),
        QStringLiteral("VAT_UWAGI"),           QStringLiteral("JPK_UWAGI"),
        QStringLiteral("ZUS_PFRON"),           QStringLiteral("ZUS_PFRON_KWOTA"),
        QStringLiteral("VAT_INTRASTAT"),       QStringLiteral("ZUS_SUMA_KWOTA"),
        QStringLiteral("ZUS_SUMA_ZAP"),        QStringLiteral("VAT_7_KWOTA"),
        QStringLiteral("VAT_7_ZAP"),           QStringLiteral("ZUS_DATA_PR"),
    };
    return k;
}

bool ZapiszWierszMiesiaca(fb::Database& baza, int idDanych, int idUzytkownika, int idFirmy, int rok,
                          const std::map<QString, fb::Value>& wartosci, QString* blad) {
    QStringList przypisania;
    for (const QString& k : KolumnyZapisu()) {
        przypisania << k + QStringLiteral(" = :") + k;
        // The user and the time of the change sit where they always stood in the statement.
        if (k == QLatin1String("JPK_UWAGI"))
            przypisania << QStringLiteral("LOG_IDUSER_ZM = :LOG_IDUSER_ZM")
                        << QStringLiteral("LOG_DATA_ZM = current_timestamp");
    }
    try {
        fb::Query wiersz(baza);
        wiersz.prepare(QStringLiteral("update P7341_ZLD_DANE set ") + przypisania.join(QStringLiteral(", ")) +
                       QStringLiteral(" where ID = :ID"));
        for (const QString& k : KolumnyZapisu()) {
            const auto it = wartosci.find(k);
            wiersz.bind(k, it == wartosci.end() ? fb::Value() : it->second);
        }
        wiersz.bind(QStringLiteral("LOG_IDUSER_ZM"), idUzytkownika);
        wiersz.bind(QStringLiteral("ID"), idDanych);
        wiersz.execute();

        const auto bo = wartosci.find(QStringLiteral("BO_PRZENIESIONY"));
        fb::Query bilans(baza);
        bilans.prepare(QStringLiteral("UPDATE P7341_ZLD_DANE SET BO_PRZENIESIONY = :BO_PRZENIESIONY "
                                      "WHERE IDFIRMY=:IdFirmy and ROK = :RokFirmy "));
        bilans.bind(QStringLiteral("BO_PRZENIESIONY"), bo == wartosci.end() ? fb::Value(0) : bo->second);
        bilans.bind(QStringLiteral("IdFirmy"), idFirmy);
        bilans.bind(QStringLiteral("RokFirmy"), rok);
        bilans.execute();

        baza.commitRetaining();
        return true;
    } catch (const fb::Error& e) {
        if (blad) *blad = e.message();
        try {
            baza.rollbackRetaining();
        } catch (const fb::Error&) {
        }
        return false;
    }
}

}  // namespace tavik
