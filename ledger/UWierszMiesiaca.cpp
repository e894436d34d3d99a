#include "ledger/UWierszMiesiaca.h"

#include "platform/fb/write_guard.h"

namespace tavik {

namespace {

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

// Columns read besides those the editor writes: what the enabling rules look at.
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
    for (const QString& k : KolumnyZapisu())
        if (k != QLatin1String("BO_PRZENIESIONY")) lista << QStringLiteral("d.") + k;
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

namespace {

// One UPDATE of `kolumny` of the row (with the user and the time of the change) and, when the
// opening-balance flag is among them, that flag carried to the whole company-year.
bool zapiszKolumny(fb::Database& baza, int idDanych, int idUzytkownika, int idFirmy, int rok,
                   const QStringList& kolumny, const std::map<QString, fb::Value>& wartosci, QString* blad) {
    QStringList przypisania;
    for (const QString& k : kolumny) {
        przypisania << k + QStringLiteral(" = :") + k;
        // The user and the time of the change sit where they always stood in the statement.
        if (k == QLatin1String("JPK_UWAGI"))
            przypisania << QStringLiteral("LOG_IDUSER_ZM = :LOG_IDUSER_ZM")
                        << QStringLiteral("LOG_DATA_ZM = current_timestamp");
    }
    if (!kolumny.contains(QStringLiteral("JPK_UWAGI")))
        przypisania << QStringLiteral("LOG_IDUSER_ZM = :LOG_IDUSER_ZM")
                    << QStringLiteral("LOG_DATA_ZM = current_timestamp");
    try {
        fb::WriteGuard zapis(baza);
        fb::Query wiersz(baza);
        wiersz.prepare(QStringLiteral("update P7341_ZLD_DANE set ") + przypisania.join(QStringLiteral(", ")) +
                       QStringLiteral(" where ID = :ID"));
        for (const QString& k : kolumny) {
            const auto it = wartosci.find(k);
            wiersz.bind(k, it == wartosci.end() ? fb::Value() : it->second);
        }
        wiersz.bind(QStringLiteral("LOG_IDUSER_ZM"), idUzytkownika);
        wiersz.bind(QStringLiteral("ID"), idDanych);
        wiersz.execute();

        if (kolumny.contains(QStringLiteral("BO_PRZENIESIONY"))) {
            const auto bo = wartosci.find(QStringLiteral("BO_PRZENIESIONY"));
            fb::Query bilans(baza);
            bilans.prepare(QStringLiteral("UPDATE P7341_ZLD_DANE SET BO_PRZENIESIONY = :BO_PRZENIESIONY "
                                          "WHERE IDFIRMY=:IdFirmy and ROK = :RokFirmy "));
            bilans.bind(QStringLiteral("BO_PRZENIESIONY"), bo == wartosci.end() ? fb::Value(0) : bo->second);
            bilans.bind(QStringLiteral("IdFirmy"), idFirmy);
            bilans.bind(QStringLiteral("RokFirmy"), rok);
            bilans.execute();
        }

        zapis.commit();
        return true;
    } catch (const fb::Error& e) {
        // The guard has rolled back both statements.
        if (blad) *blad = e.message();
        return false;
    }
}

}  // namespace

bool ZapiszWierszMiesiaca(fb::Database& baza, int idDanych, int idUzytkownika, int idFirmy, int rok,
                          const std::map<QString, fb::Value>& wartosci, QString* blad) {
    return zapiszKolumny(baza, idDanych, idUzytkownika, idFirmy, rok, KolumnyZapisu(), wartosci, blad);
}

bool ZapiszZmianyWierszaMiesiaca(fb::Database& baza, int idDanych, int idUzytkownika, int idFirmy, int rok,
                                 const std::map<QString, fb::Value>& zmiany, QString* blad) {
    QStringList kolumny;
    for (const QString& k : KolumnyZapisu())
        if (zmiany.count(k)) kolumny << k;
    if (kolumny.isEmpty()) return true;
    return zapiszKolumny(baza, idDanych, idUzytkownika, idFirmy, rok, kolumny, zmiany, blad);
}

}  // namespace tavik
