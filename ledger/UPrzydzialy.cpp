/*
 * Reads and changes the links between users and the companies they look after. The two list
 * queries fill plain records by column position, so the order of columns in the SQL and the field
 * numbers in the loops have to change together. Przydziel takes a lock, opens a write guard, finds
 * or inserts the roster row through zapewnijWpisRoster, adds the links through
 * PolaczUzytkownikaZFirma and commits once at the end. The helpers leave committing to it, so a
 * return before the commit stores nothing. UsunPrzydzial works on its own, with a different lock
 * and its own commit.
 */
#include "ledger/UPrzydzialy.h"

#include "db/uBlokada.h"
#include "db/uPolaczenie.h"
#include "ledger/uLog.h"
#include "platform/fb/fb.h"
#include "platform/fb/write_guard.h"
#include "platform/pytania/Pytania.h"

namespace tavik {

namespace {

const QString NowaLinia = QStringLiteral("\r\n");

// The shareholders of every company of the year that has them, and every company of type 0 as
// a whole; both without test companies. `zRosterem` adds the roster row of the year and its
// links (the assignment list), otherwise the sources alone (the choice of the dialog).
const char* const SqlListy =
    "select distinct f.ID as ID_FIRMY, f.NUMBER as NR_FIRMY, f.FULLNAME as NAZWA_FIRMY, "
    "  u.ID as ID_UDZIALOWCA, "
    "  coalesce(u.NAZWISKO, '') || ' ' || coalesce(u.IMIE_PIERWSZE, '') as UDZIALOWIEC, "
    "  au.NAME as OPIEKUN, eu.ID_UZYTKOWNIKA as ID_OPIEKUNA, ef.ID as ID_DEFFIR, "
    "  cast(eu.ID_UZYTKOWNIKA as varchar(11)) || cast(ef.ID as varchar(11)) as UZYTKOWNIKFIRMA "
    "from AD_FIRMS f "
    "  left join Q7_ZRODLA_PRZYCHODOW zp on f.ID = zp.ID_W_SYSTEMIE "
    "  left join Q7_UDZIALY ud on zp.ID = ud.ID_ZRODLA "
    "  left join Q7_UDZIALOWCY u on ud.ID_UDZIALOWCA = u.ID "
    "  left join Q7_LATA_KALENDARZOWE lk on lk.ID = u.LATA_KALEND_ID "
    "  left join P7341_ZLD_FIRMY ef on ef.IDFIRMY = f.ID and ef.IDUDZIALOWCA = u.ID and ef.ROK = :ROK "
    "  join P7341_ZLD_UZYTKOWNICY eu on eu.ID_ZLD_FIRMY = ef.ID "
    "  left join AD_USERS au on au.ID = eu.ID_UZYTKOWNIKA "
    "where f.TESTOWA <> 1 and lk.NR_ROKU = :ROK "
    "union all "
    "select distinct f.ID, f.NUMBER, f.FULLNAME, null, '', au.NAME, eu.ID_UZYTKOWNIKA, ef.ID, "
    "  cast(eu.ID_UZYTKOWNIKA as varchar(11)) || cast(ef.ID as varchar(11)) "
    "from AD_FIRMS f "
    "  join P7341_ZLD_FIRMY ef on ef.IDFIRMY = f.ID and ef.IDUDZIALOWCA = 0 and ef.ROK = :ROK "
    "  join P7341_ZLD_UZYTKOWNICY eu on eu.ID_ZLD_FIRMY = ef.ID "
    "  left join AD_USERS au on au.ID = eu.ID_UZYTKOWNIKA "
    "where f.FIRM_TYPE = 0 and f.TESTOWA <> 1 "
    "order by 2, 9";

// The inner joins leave out a shareholder without a share, an income source or a calendar year
// equal to :ROK, and distinct folds one who reaches the company through several sources into one
// row. The second half adds each type 0 company with a null shareholder, so it can never double a
// row of the first half. The sort goes by position: company number, then label.
const char* const SqlFirm =
    "select distinct f.ID as ID_FIRMY, f.NUMBER as NR_FIRMY, u.ID as ID_UDZIALOWCA, "
    "  coalesce(f.SHORTNAME, '') || ' ' || coalesce(u.NAZWISKO, '') || ' ' || "
    "  coalesce(u.IMIE_PIERWSZE, '') as UDZIALOWEIEC "
    "from AD_FIRMS f "
    "  join Q7_ZRODLA_PRZYCHODOW zp on f.ID = zp.ID_W_SYSTEMIE "
    "  join Q7_UDZIALY ud on zp.ID = ud.ID_ZRODLA "
    "  join Q7_UDZIALOWCY u on ud.ID_UDZIALOWCA = u.ID "
    "  join Q7_LATA_KALENDARZOWE lk on lk.ID = u.LATA_KALEND_ID "
    "where f.TESTOWA <> 1 and lk.NR_ROKU = :ROK "
    "union all "
    "select f.ID, f.NUMBER, null, f.SHORTNAME from AD_FIRMS f "
    "where f.FIRM_TYPE = 0 and f.TESTOWA <> 1 "
    "order by 2, 4";

}  // namespace

// Looks for the link first and inserts it only when none is found, so repeating an assignment is
// harmless. False means "already linked" and not a failure; database errors leave as exceptions
// for the caller to catch.
bool PolaczUzytkownikaZFirma(fb::Database& baza, int idUzytkownika, int idZldFirmy) {
    const fb::Params para{{"ID_UZYTKOWNIKA", idUzytkownika}, {"ID_ZLD_FIRMY", idZldFirmy}};
    if (fb::first(baza,
                  QStringLiteral("select u.id from P7341_ZLD_UZYTKOWNICY u where u.ID_UZYTKOWNIKA = :ID_UZYTKOWNIKA "
                                 "and u.id_zld_firmy = :id_zld_firmy"),
                  para))
        return false;
    // The id comes from a Firebird generator, which stands outside transactions: after a rollback
    // the number stays used up, so gaps in the ids are normal.
    fb::exec(baza,
             QStringLiteral(" INSERT into P7341_ZLD_UZYTKOWNICY ( ID, ID_UZYTKOWNIKA, ID_ZLD_FIRMY ) values ( "
                            "GEN_ID(P7341_ZLD_UZYTKOWNICY_GEN ,1), :ID_UZYTKOWNIKA, :ID_ZLD_FIRMY )"),
             para);
    return true;
}

// Both halves of SqlListy join the user links with an inner join, so a roster row without a
// caretaker gives no line here, and one with three caretakers gives three.
QList<TPrzydzial> TPrzydzialy::Lista(int rok) {
    QList<TPrzydzial> lista;
    fb::Query q(polaczenie_.BazaGlowna, QString::fromUtf8(SqlListy));
    for (const fb::Query& w : q.run({{"ROK", rok}})) {
        TPrzydzial p;
        p.IdFirmy = int(w.field(0).toInt());
        p.NrFirmy = int(w.field(1).toInt());
        p.NazwaFirmy = w.field(2).toString();
        // A company as a whole comes with a null shareholder and ends up as 0, the same value its
        // roster row holds in IDUDZIALOWCA.
        p.IdUdzialowca = int(w.field(3).toInt());
        p.Udzialowiec = w.field(4).toString();
        p.Opiekun = w.field(5).toString();
        p.IdOpiekuna = int(w.field(6).toInt());
        p.IdDeffir = int(w.field(7).toInt());
        p.UzytkownikFirma = w.field(8).toString();
        lista.append(p);
    }
    return lista;
}

// Unlike Lista, this doesn't look at the roster at all: a company appears here before it has a row
// of the year, and Przydziel then makes that row.
QList<TFirmaDoWyboru> TPrzydzialy::FirmyDoWyboru(int rok) {
    QList<TFirmaDoWyboru> lista;
    fb::Query q(polaczenie_.BazaGlowna, QString::fromUtf8(SqlFirm));
    for (const fb::Query& w : q.run({{"ROK", rok}})) {
        TFirmaDoWyboru f;
        f.IdFirmy = int(w.field(0).toInt());
        f.NrFirmy = int(w.field(1).toInt());
        f.IdUdzialowca = int(w.field(2).toInt());  // null (a company as a whole) reads as 0
        f.Etykieta = w.field(3).toString();
        lista.append(f);
    }
    return lista;
}

QList<TUzytkownikHosta> TPrzydzialy::Uzytkownicy() {
    QList<TUzytkownikHosta> lista;
    fb::Query q(polaczenie_.BazaGlowna, QStringLiteral("select   u.ID,   u.name AS NAZWA from AD_Users u"));
    for (const fb::Query& w : q.run()) lista.append({int(w.field(0).toInt()), w.field(1).toString()});
    return lista;
}

// Looks the row up by company, shareholder and year, and inserts only when nothing is found. The
// lookup and the insert are two separate steps, so the caller must already hold the lock on that
// same triple. The lookup stands outside the try: an error there goes up as an exception, while a
// failed insert is logged and returned as -1.
int TPrzydzialy::zapewnijWpisRoster(const TFirmaDoWyboru& firma, int rok, int idWlasciciela) {
    fb::Database& baza = polaczenie_.BazaGlowna;
    if (const std::optional<fb::Row> jest =
            fb::first(baza,
                      QStringLiteral("Select f.id From P7341_ZLD_FIRMY f Where f.IDFIRMY = :IDFIRMY and       "
                                     "f.IDUDZIALOWCA = :IDUDZIALOWCA and       f.Rok = :ROK"),
                      {{"IDFIRMY", firma.IdFirmy}, {"IDUDZIALOWCA", firma.IdUdzialowca}, {"ROK", rok}}))
        return int(jest->field(0).toInt());

    int id = -1;
    try {
        // The id is drawn before the insert because it is also the return value, which the links
        // need as their ID_ZLD_FIRMY.
        id = int(baza.generatorValue(QStringLiteral("P7341_ZLD_FIRMY_GEN")));
        fb::exec(baza,
                 QStringLiteral("insert into P7341_ZLD_FIRMY (ID, ID_UZYTKOWNIKA, IDFIRMY, IDUDZIALOWCA, ROK) "
                                "values (:ID, :ID_UZYTKOWNIKA, :IDFIRMY, :IDUDZIALOWCA, :ROK)"),
                 {{"ID", id},
                  {"ID_UZYTKOWNIKA", idWlasciciela},
                  {"IDFIRMY", firma.IdFirmy},
                  {"IDUDZIALOWCA", firma.IdUdzialowca},
                  {"ROK", rok}});
    } catch (const fb::Error& e) {
        qCWarning(lcLedger).noquote() << "wpis firmy" << firma.Etykieta << "nie został dodany:" << e.message();
        return -1;  // the caller's guard rolls back
    }
    // Reached only when a row was really inserted; an existing one returned earlier without a
    // message. The new row holds nothing beyond its id, owner, company, shareholder and year,
    // which is why the user is asked to complete the settings.
    Zglaszanie().Komunikat(QStringLiteral("UWAGA! ") + NowaLinia +
                           QStringLiteral("Przypisywanie użytkowników do firmy: ") + firma.Etykieta + NowaLinia +
                           QStringLiteral("spowodowało automatyczne dodanie tej firmy do modułu Tavik w bieżącym "
                                          "roku obrachunkowym. ") +
                           NowaLinia + QStringLiteral("Pamiętaj, aby uzupełnić parametry definiujące tę firmę ") +
                           NowaLinia +
                           QStringLiteral("w ustawieniach modułu Tavik (Ustawienia, zakładka \"Moje firmy\")!"));
    return id;
}

bool TPrzydzialy::Przydziel(const TFirmaDoWyboru& firma, int rok, int idWlasciciela,
                            const QList<TUzytkownikHosta>& uzytkownicy) {
    fb::Database& baza = polaczenie_.BazaGlowna;
    // The company's row of the year is looked for and made under its key, held until the links
    // are committed: another administrator assigning the same company meanwhile waits a moment
    // and then finds this row, instead of adding a second one.
    TBlokada wpis(polaczenie_);
    // The key joins company, shareholder and year, so assignments to another shareholder or
    // another year don't wait for each other. On a timeout nothing has been written yet, and
    // returning is enough.
    if (!wpis.ZablokujCzekajac(TBlokada::KluczWpisuFirmy(firma.IdFirmy, firma.IdUdzialowca, rok), 3000, Zglaszanie())) {
        Zglaszanie().Komunikat(QStringLiteral("Firmę ") + firma.Etykieta +
                                   QStringLiteral(" dodaje w tej chwili do Tavik inny użytkownik. Spróbuj ponownie "
                                                  "za chwilę."),
                               TPytania::Ikona::Ostrzezenie);
        return false;
    }
    // The roster row made here and the links are one unit: a failure takes both back.
    fb::WriteGuard zapis(baza);
    // The guard was declared after the lock and is therefore destroyed before it: on every way out
    // the transaction is finished before the key is released. Swapping the two declarations would
    // let another administrator look for the row while this one is still uncommitted.
    const int idZldFirmy = zapewnijWpisRoster(firma, rok, idWlasciciela);
    if (idZldFirmy == -1) return false;

    // The middle part of the message is chosen once, by the size of the whole list: two or more
    // users give the wording that also names the administrator, one user the shorter one.
    const QString srodek =
        uzytkownicy.size() > 1
            ? QStringLiteral("nie można przydzielić wybranej firmy, ponieważ administrator lub użytkownik "
                             "nie ma uprawnień do jej obsługi. ")
            : QStringLiteral("nie można przydzielić wybranej firmy, ponieważ nie ma uprawnień do jej obsługi. ");
    try {
        // A skipped user doesn't stop the others. With an empty list, or with everyone skipped,
        // the commit below still runs, so a newly made roster row is stored without links and the
        // result is true.
        for (const TUzytkownikHosta& u : uzytkownicy) {
            if (!polaczenie_.MaPrawoDoFirmy(firma.NrFirmy)) {
                Zglaszanie().Komunikat(QStringLiteral("Użytkownikowi ") + u.Nazwa + NowaLinia + srodek + NowaLinia +
                                       QStringLiteral("Uprawnienie nadaje się w systemie BREVIK SQL!"));
                continue;
            }
            // The result is left unused on purpose: a user who was linked before is as good as one
            // linked now.
            PolaczUzytkownikaZFirma(baza, u.Id, idZldFirmy);
        }
        // The commit stands inside the try, so a failure at this point is handled like a failed
        // insert: it is logged, false is returned and the guard takes back the row and the links.
        zapis.commit();
    } catch (const fb::Error& e) {
        qCWarning(lcLedger).noquote() << "przydział do firmy" << firma.Etykieta << "nie został zapisany:" << e.message();
        return false;
    }
    return true;
}

void TPrzydzialy::UsunPrzydzial(int idUzytkownika, int idZldFirmy, const QString& uzytkownik,
                                const QString& udzialowiec, const QString& firma) {
    TBlokada blokada(polaczenie_);
    // This lock is on the roster row's id, not on the company, shareholder and year key that
    // Przydziel uses, so the two methods don't exclude each other. It fails at once instead of
    // waiting, and the message names the holder.
    if (!blokada.Zablokuj(TBlokada::KluczFirmy(idZldFirmy))) {
        Zglaszanie().Komunikat(QStringLiteral("Nie można usunąć powiązania z firmą ") + firma + QLatin1Char(' ') +
                               udzialowiec + NowaLinia + QStringLiteral("z użytkownikiem ") + uzytkownik +
                               QStringLiteral(",\r\nponieważ firma jest aktualnie edytowana ") +
                               PrzezKogo(blokada.Wlasciciel()));
        return;  // the lock is released by its destructor
    }
    try {
        // The guard lives inside the try block, so after an exception it is already destroyed, and
        // the transaction closed, before the handler shows its message.
        fb::WriteGuard zapis(polaczenie_.BazaGlowna);
        // Only the link goes; the company's roster row stays even when its last caretaker is
        // removed. Deleting a link that is already gone affects no rows and passes without a
        // message.
        fb::exec(polaczenie_.BazaGlowna,
                 QStringLiteral("DELETE From P7341_ZLD_UZYTKOWNICY Where id_uzytkownika = :Id_UZYTKOWNIKA AND "
                                "ID_ZLD_FIRMY = :ID_ZLD_FIRMY"),
                 {{"Id_UZYTKOWNIKA", idUzytkownika}, {"ID_ZLD_FIRMY", idZldFirmy}});
        zapis.commit();
    } catch (const fb::Error& e) {
        Zglaszanie().Komunikat(QStringLiteral("Nie udało się odłączyć opiekuna od firmy! ") + NowaLinia + e.message(),
                               TPytania::Ikona::Blad);
    }
}

}  // namespace tavik
