/*
 * Reads one month's record of a company into a map of values, tells for each column whether its
 * field is loaded and editable, and writes the values back. The column list from KolumnyZapisu
 * drives both reading and saving, so the two stay in step. StanPola decides from the flags and
 * source settings that WczytajWierszMiesiaca put in the map, so it needs a row read first. Both
 * save functions go through zapiszKolumny, which stamps the row and may also update the other
 * months of the company's year, in one transaction.
 */
#include "ledger/UWierszMiesiaca.h"

#include "constants/uKolumny.h"
#include "platform/fb/write_guard.h"

namespace tavik {

namespace {

// The applicability flag of each tax whose fields are loaded only when the tax applies.
const std::map<QString, QString>& flagiPodatkow() {
    // Several columns share one flag: with PODATEK_PIT4RW at 0, PODATEK_PIT4R, its KWOTA and its
    // ZAP are all left unloaded.
    static const std::map<QString, QString> f = {
        {kdane::PODATEK_PIT5_KWOTA, kdane::PODATEK_PIT5W},   {kdane::PODATEK_PIT5_ZAP, kdane::PODATEK_PIT5W},
        {kdane::PODATEK_PIT5L_KWOTA, kdane::PODATEK_PIT5LW}, {kdane::PODATEK_PIT5L_ZAP, kdane::PODATEK_PIT5LW},
        {kdane::PODATEK_PIT28_KWOTA, kdane::PODATEK_PIT28W}, {kdane::PODATEK_PIT28_ZAP, kdane::PODATEK_PIT28W},
        {kdane::PODATEK_CIT_KWOTA, kdane::PODATEK_CITW},     {kdane::PODATEK_CIT_ZAP, kdane::PODATEK_CITW},
        {kdane::PODATEK_PIT4R, kdane::PODATEK_PIT4RW},       {kdane::PODATEK_PIT4R_KWOTA, kdane::PODATEK_PIT4RW},
        {kdane::PODATEK_PIT4R_ZAP, kdane::PODATEK_PIT4RW},   {kdane::PODATEK_PIT8R, kdane::PODATEK_PIT8RW},
        {kdane::PODATEK_PIT8R_KWOTA, kdane::PODATEK_PIT8RW}, {kdane::PODATEK_PIT8R_ZAP, kdane::PODATEK_PIT8RW},
    };
    return f;
}

// Columns read besides those the editor writes: what the enabling rules look at.
const QStringList& kolumnyRegul() {
    // StanPola reads its flags and sources from the loaded row. A flag dropped from here and not
    // read otherwise would come back null, count as off and close its tax's fields, while a
    // missing source would read as 0, entered by hand.
    static const QStringList k = {
        kdane::PODATEK_PIT5W,  kdane::PODATEK_PIT5LW, kdane::PODATEK_PIT28W, kdane::PODATEK_CITW, kdane::PODATEK_PIT4RW,
        kdane::PODATEK_PIT8RW, kdane::ZUS_ZRODLO,     kdane::PIT4_8_ZRODLO,  kdane::ZUS_CZY_PR,
    };
    return k;
}

// A source setting: null reads as 0, the setting's first choice (entered by hand).
int64_t zrodlo(const fb::Value& v) { return v.isNull() ? 0 : v.toInt(); }

}  // namespace

// Keys are stored in upper case, so the lookup ignores the letter case of the name. A column that
// was not read gives a null value, the same as a null in the database.
fb::Value TWierszMiesiaca::Wartosc(const QString& kolumna) const {
    const auto it = Wartosci.find(kolumna.toUpper());
    return it == Wartosci.end() ? fb::Value() : it->second;
}

// Only 1 counts as set; null, 0 and other numbers do not.
bool TWierszMiesiaca::Flaga(const QString& kolumna) const {
    const fb::Value v = Wartosc(kolumna);
    return !v.isNull() && v.toInt() == 1;
}

// The column name is matched exactly here, unlike in Wartosc, so callers pass it as spelled in
// kdane. A column with no rule keeps the defaults of TStanPola. For example, PODATEK_PIT4R with
// its flag at 1 and PIT4_8_ZRODLO at 1 is loaded but not editable, while with a null source it is
// both.
TStanPola StanPola(const QString& kolumna, const TWierszMiesiaca& w) {
    TStanPola stan;
    const auto flaga = flagiPodatkow().find(kolumna);
    if (flaga != flagiPodatkow().end()) {
        stan.Wczytane = stan.Edytowalne = w.Flaga(flaga->second);
        // The amount to pay comes from the host's payroll unless it is entered by hand.
        if (kolumna == kdane::PODATEK_PIT4R || kolumna == kdane::PODATEK_PIT8R)
            stan.Edytowalne = stan.Wczytane && zrodlo(w.Wartosc(kdane::PIT4_8_ZRODLO)) == 0;
        return stan;
    }
    // Taken from the host's payroll: shown, not changed.
    if (kolumna == kdane::ZUS_EP || kolumna == kdane::ZUS_SP || kolumna == kdane::ZUS_PRACOWNICY)
        stan.Edytowalne = zrodlo(w.Wartosc(kdane::ZUS_ZRODLO)) != 1;
    return stan;
}

TWierszMiesiaca WczytajWierszMiesiaca(fb::Database& baza, int idDanych) {
    QStringList lista;
    for (const QLatin1String k : {kdane::ID, kdane::IDFIRMY, kdane::ROK}) lista << QStringLiteral("d.") + k;
    // The opening-balance flag is left out here because it is selected further down as a year-wide
    // value under the same name; both would land on one key of Wartosci.
    for (const QString& k : KolumnyZapisu())
        if (k != kdane::BO_PRZENIESIONY) lista << QStringLiteral("d.") + k;
    for (const QString& k : kolumnyRegul()) lista << QStringLiteral("d.") + k;
    // The names come from subqueries rather than joins, so a record whose company or shareholder
    // is not found is still returned, with a null name. The coalesce calls keep one null part from
    // making the shareholder's whole name null.
    lista
        << QStringLiteral("(Select f.ShortName from AD_FIRMS f Where f.id = d.%1) as NazwaSkrocona").arg(kdane::IDFIRMY)
        << QStringLiteral("(Select f.FullName from AD_FIRMS f Where f.id = d.%1) as NazwaPelna").arg(kdane::IDFIRMY)
        << QStringLiteral(
               "(Select coalesce(u.nazwisko, '') || ' ' || coalesce(u.imie_pierwsze, '') "
               "from q7_udzialowcy u where u.id = d.%1) as Udzialowiec")
               .arg(kdane::IDUDZIALOWCA)
        // Year-wide: one ticked month of the company-year ticks them all.
        << QStringLiteral(
               "case when (select sum(b.%1) from P7341_ZLD_DANE b "
               "where b.%2 = d.%2 and b.%3 = d.%3) = 0 then 0 else 1 end as %1")
               .arg(kdane::BO_PRZENIESIONY, kdane::IDFIRMY, kdane::ROK);
    fb::Query q(baza);
    q.prepare(QStringLiteral("select ") + lista.join(QStringLiteral(", ")) +
              QStringLiteral(" from P7341_ZLD_DANE d where d.id = :ID"));
    q.bind(kdane::ID, idDanych);
    q.execute();
    TWierszMiesiaca w;
    // With no such record the result goes back before Znaleziony is set, so callers check that
    // before using the values.
    if (!q.next()) return w;
    w.Znaleziony = true;
    for (int i = 0; i < q.fieldCount(); ++i) w.Wartosci[q.fieldName(i).toUpper()] = q.field(i);
    q.close();
    w.IdFirmy = int(w.Wartosc(kdane::IDFIRMY).toInt());
    w.Rok = int(w.Wartosc(kdane::ROK).toInt());
    w.NazwaSkrocona = w.Wartosc(QStringLiteral("NAZWASKROCONA")).toString();
    w.NazwaPelna = w.Wartosc(QStringLiteral("NAZWAPELNA")).toString();
    w.Udzialowiec = w.Wartosc(QStringLiteral("UDZIALOWIEC")).toString();
    return w;
}

const QStringList& KolumnyZapisu() {
    static const QStringList k = katalog::KolumnyDanych(katalog::Edytor);
    return k;
}

namespace {

// One UPDATE of `kolumny` of the row (with the user and the time of the change) and, when the
// opening-balance flag is among them, that flag carried to the whole company-year.
bool zapiszKolumny(fb::Database& baza, int idDanych, int idUzytkownika, int idFirmy, int rok,
                   const QStringList& kolumny, const std::map<QString, fb::Value>& wartosci, QString* blad) {
    // Each column becomes "NAME = :NAME", so the names go into the statement's text and must come
    // from the column catalogue; the values are bound as parameters.
    QStringList przypisania;
    for (const QString& k : kolumny) przypisania << k + QStringLiteral(" = :") + k;
    przypisania << QString(kdane::LOG_IDUSER_ZM) + QStringLiteral(" = :") + kdane::LOG_IDUSER_ZM
                << QString(kdane::LOG_DATA_ZM) + QStringLiteral(" = current_timestamp");
    try {
        fb::WriteGuard zapis(baza);
        fb::Query wiersz(baza);
        wiersz.prepare(QStringLiteral("update P7341_ZLD_DANE set ") + przypisania.join(QStringLiteral(", ")) +
                       QStringLiteral(" where ID = :ID"));
        for (const QString& k : kolumny) {
            const auto it = wartosci.find(k);
            // A listed column with no value in the map is written as null, not left as it was.
            wiersz.bind(k, it == wartosci.end() ? fb::Value() : it->second);
        }
        wiersz.bind(kdane::LOG_IDUSER_ZM, idUzytkownika);
        wiersz.bind(kdane::ID, idDanych);
        wiersz.execute();

        // This runs second and also covers the edited row when idFirmy and rok are that row's own,
        // so its value is the one that stays. A flag missing from the map is written as 0 here.
        // The other months get no new user or time of change.
        if (kolumny.contains(kdane::BO_PRZENIESIONY)) {
            const auto bo = wartosci.find(kdane::BO_PRZENIESIONY);
            fb::Query bilans(baza);
            bilans.prepare(QStringLiteral("UPDATE P7341_ZLD_DANE SET %1 = :%1 WHERE %2=:IdFirmy and %3 = :RokFirmy ")
                               .arg(kdane::BO_PRZENIESIONY, kdane::IDFIRMY, kdane::ROK));
            bilans.bind(kdane::BO_PRZENIESIONY, bo == wartosci.end() ? fb::Value(0) : bo->second);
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

// Writes every column of KolumnyZapisu, so the map must hold the full set: whatever it lacks is
// cleared.
bool ZapiszWierszMiesiaca(fb::Database& baza, int idDanych, int idUzytkownika, int idFirmy, int rok,
                          const std::map<QString, fb::Value>& wartosci, QString* blad) {
    return zapiszKolumny(baza, idDanych, idUzytkownika, idFirmy, rok, KolumnyZapisu(), wartosci, blad);
}

// Writes just the columns present in the map, leaving the others as they are in the database. Keys
// that KolumnyZapisu does not list, or that are spelled in another letter case, are ignored.
bool ZapiszZmianyWierszaMiesiaca(fb::Database& baza, int idDanych, int idUzytkownika, int idFirmy, int rok,
                                 const std::map<QString, fb::Value>& zmiany, QString* blad) {
    QStringList kolumny;
    for (const QString& k : KolumnyZapisu())
        if (zmiany.count(k)) kolumny << k;
    // Nothing to write counts as success, and the row's user and time of change stay untouched.
    if (kolumny.isEmpty()) return true;
    return zapiszKolumny(baza, idDanych, idUzytkownika, idFirmy, rok, kolumny, zmiany, blad);
}

}  // namespace tavik
