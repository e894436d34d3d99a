/*
 * Reads, shortens and renews a user's yearly company roster in SQL, going through the table that
 * links users to roster rows. The year copy has two layers: the public method owns the
 * transaction, the locks and the error handling, while the private one reads the source rows,
 * matches each with its company and shareholder, finds or inserts the target row and links the
 * user. Both work on one result object, which the report turns into text. Locks taken for single
 * rows are handed up to the outer layer, because they have to outlast the transaction.
 */
#include "ledger/UMojeFirmy.h"

#include "constants/uKolumny.h"

#include "db/uBlokada.h"
#include "ledger/UPrzydzialy.h"
#include "ledger/uLog.h"
#include "platform/fb/write_guard.h"

#include <QList>

namespace tavik {

namespace {

// How a column of the previous year's row is written into the new one when it is null there.
enum class Brak {
    Zero,        // integer flags, choices, periods and days: 0
    KwotaZero,   // amounts: 0
    PustyTekst,  // texts: ''
    Null,        // the date: stays empty
    MinusJeden,  // RODZAJ_FK: -1, "not chosen" (0 would choose "KPiR")
    Jeden,       // ZUS_CZY_PLACI: null reads "pays ZUS"; 0 would turn the ZUS of the company off
};

// The column name serves three times: in the select, in the insert's column list and as the
// insert's parameter name. A column added here is therefore copied without touching the SQL.
struct KolumnaKopii {
    QLatin1String nazwa;
    Brak brak;
};

// The parameters the year copy carries over, in the order of the insert.
constexpr KolumnaKopii KolumnyKopii[] = {
    {kfirmy::RODZAJ_FK, Brak::MinusJeden},
    {kfirmy::UWAGI, Brak::PustyTekst},
    {kfirmy::ZUS_CZY_PRAC, Brak::Zero},
    {kfirmy::ZUS_CZY_PR, Brak::Zero},
    {kfirmy::ZUS_DATA_PR, Brak::Null},
    {kfirmy::ZUS_SPOLECZNE, Brak::KwotaZero},
    {kfirmy::ZUS_SPOLECZNE_PR, Brak::KwotaZero},
    {kfirmy::ZUS_ZDROWOTNE, Brak::KwotaZero},
    {kfirmy::ZUS_FP, Brak::KwotaZero},
    {kfirmy::ZUS_EP, Brak::KwotaZero},
    {kfirmy::ZUS_SP, Brak::KwotaZero},
    {kfirmy::PODATEK_OKRES, Brak::Zero},
    {kfirmy::PODATEK_PIT5, Brak::Zero},
    {kfirmy::PODATEK_PIT5L, Brak::Zero},
    {kfirmy::PODATEK_PIT4R, Brak::Zero},
    {kfirmy::PODATEK_PIT8R, Brak::Zero},
    {kfirmy::PODATEK_PIT28, Brak::Zero},
    {kfirmy::PODATEK_CIT, Brak::Zero},
    {kfirmy::VAT_OKRES, Brak::Zero},
    {kfirmy::VAT_7, Brak::Zero},
    {kfirmy::VAT_8, Brak::Zero},
    {kfirmy::VAT_UE, Brak::Zero},
    {kfirmy::VAT_27, Brak::Zero},
    {kfirmy::EMAIL, Brak::PustyTekst},
    {kfirmy::ZUS_KONTO_BANKOWE, Brak::PustyTekst},
    {kfirmy::PODATEK_STALY, Brak::Zero},
    {kfirmy::PODATEK_STALY_KWOTA, Brak::KwotaZero},
    {kfirmy::PODATEK_KONTO_BANKOWE, Brak::PustyTekst},
    {kfirmy::VAT_KOR_KUP, Brak::Zero},
    {kfirmy::ADRESYDW, Brak::PustyTekst},
    {kfirmy::ADRESYUDW, Brak::PustyTekst},
    {kfirmy::TERMIN_ZUS, Brak::Zero},
    {kfirmy::TERMIN_PODATEK, Brak::Zero},
    {kfirmy::TERMIN_CIT, Brak::Zero},
    {kfirmy::TERMIN_PRAC, Brak::Zero},
    {kfirmy::TERMIN_VAT, Brak::Zero},
    {kfirmy::PODATEK_STALY_CIT, Brak::Zero},
    {kfirmy::PODATEK_STALY_CIT_KWOTA, Brak::KwotaZero},
    {kfirmy::VAT_9M, Brak::Zero},
    {kfirmy::CIT_OKRES, Brak::Zero},
    {kfirmy::PRAC_OKRES, Brak::Zero},
    {kfirmy::ZUS_OKRES, Brak::Zero},
    {kfirmy::ZUS_ZRODLO, Brak::Zero},
    {kfirmy::PIT4_8_ZRODLO, Brak::Zero},
    {kfirmy::ZUS_CZY_PLACI, Brak::Jeden},
};

// Gives the value stored in place of a null. The return after the switch is reached only by a
// value outside the enum and gives null.
fb::Value zamiast(Brak brak) {
    switch (brak) {
    case Brak::Zero: return fb::Value(0);
    case Brak::KwotaZero: return fb::Value(fb::Decimal(0, 4));
    case Brak::PustyTekst: return fb::Value(QString());
    case Brak::Null: return fb::Value();
    case Brak::MinusJeden: return fb::Value(-1);
    case Brak::Jeden: return fb::Value(1);
    }
    return fb::Value();
}

// Maps null to 0, which the copy reads as "no shareholder" or "no such row". Real ids must
// therefore never be 0.
int liczba(const fb::Value& v) { return v.isNull() ? 0 : int(v.toInt()); }

// A previous year's row as the copy needs it.
struct Zrodlo {
    int idFirmy = 0;
    int idUdzialowca = 0;
    QString nazwa;  // short name, and the shareholder's surname and first name
    // Runs parallel to KolumnyKopii: entry i holds the value of column i, and the insert relies on
    // that order.
    QList<fb::Value> wartosci;  // KolumnyKopii, nulls already replaced
};

}  // namespace

// The user is matched through the link table, not through the roster row's own ID_UZYTKOWNIKA. The
// left joins keep a row whose company or shareholder is missing, with nulls in those columns.
// "Order by 3, 4, 1" counts select columns: company, shareholder, row id.
std::vector<TFirmaUzytkownika> TMojeFirmy::Lista(int rok) {
    fb::Query q(
        baza_,
        QStringLiteral("Select f.ID, f.ID_UZYTKOWNIKA, f.IDFIRMY as ID_FIRMY, f.IDUDZIALOWCA, a.NUMBER as FIRMA_NR, "
                       "f.%1 as TYP, a.SHORTNAME as FIRMA_SKROT, a.FULLNAME as FIRMA_PELNA, "
                       "case when ud.ID is not null and ud.NIP is not null then ud.NIP else a.TAXID end as NIP, "
                       "ud.NAZWISKO || ' ' || ud.IMIE_PIERWSZE as UDZIALOWIEC, f.%2 "
                       "from P7341_ZLD_FIRMY f "
                       "join P7341_ZLD_UZYTKOWNICY u on u.ID_zld_firmy = f.id "
                       "left join AD_FIRMS a on a.ID = f.IDFIRMY "
                       "left join Q7_UDZIALOWCY ud on ud.ID = f.IDUDZIALOWCA "
                       "where u.ID_UZYTKOWNIKA = :IDU and f.Rok = :ROK "
                       "Order by 3, 4, 1")
            .arg(kfirmy::RODZAJ_FK, kfirmy::EMAIL));
    std::vector<TFirmaUzytkownika> lista;
    // Fields are read by their place in the select, so a column added or moved there shifts the
    // numbers below.
    for (const fb::Query& w : q.run({{"IDU", idUzytkownika_}, {"ROK", rok}})) {
        TFirmaUzytkownika f;
        f.Id = liczba(w.field(0));
        f.IdUzytkownika = liczba(w.field(1));
        f.IdFirmy = liczba(w.field(2));
        f.IdUdzialowca = liczba(w.field(3));
        f.FirmaNr = w.field(4);
        f.Typ = w.field(5);
        f.FirmaSkrot = w.field(6).toString();
        f.FirmaPelna = w.field(7).toString();
        f.Nip = w.field(8).toString();
        f.Udzialowiec = w.field(9);
        f.Email = w.field(10).toString();
        lista.push_back(std::move(f));
    }
    return lista;
}

// Both ids are in the condition, so another user's link to the same row is not touched. The number
// of deleted rows is not looked at: a link that was already gone gives true as well.
bool TMojeFirmy::UsunPowiazanie(int idZldFirmy) {
    try {
        fb::WriteGuard zapis(baza_);
        fb::exec(baza_,
                 QStringLiteral("Delete from P7341_ZLD_UZYTKOWNICY where ID_ZLD_FIRMY = :ID_ZLD_FIRMY and "
                                "ID_UZYTKOWNIKA = :ID_UZYTKOWNIKA"),
                 {{"ID_ZLD_FIRMY", idZldFirmy}, {"ID_UZYTKOWNIKA", idUzytkownika_}});
        // The commit is inside the try, so its failure is logged and returned as false like that
        // of the delete.
        zapis.commit();
        return true;
    } catch (const std::exception& e) {
        qCWarning(lcLedger).noquote() << "nie usunięto powiązania z firmą" << idZldFirmy << ":" << e.what();
        return false;
    }
}

QString TWynikKopiiRoku::Raport(int rok) const {
    // The total joins inserted and relinked rows, and the bracket tells the relinked ones apart.
    // For rok 2024 with 3 inserted and 2 relinked it reads "z roku 2023: 5 (w tym przywrócone z
    // parametrami roku 2024: 2)".
    QString r = QStringLiteral("Skopiowano firm z roku %1: %2").arg(rok - 1).arg(Utworzone + Dolaczone);
    if (Dolaczone > 0)
        r += QStringLiteral(" (w tym przywrócone z parametrami roku %1: %2)").arg(rok).arg(Dolaczone);
    r += QLatin1Char('.');
    if (PominieteFirmy.empty()) return r + QStringLiteral("\r\nNie pominięto żadnej firmy.");
    r += QStringLiteral("\r\nPominięto: %1").arg(PominieteFirmy.size());
    for (const TPominieta& p : PominieteFirmy) r += QStringLiteral("\r\n - ") + p.Nazwa + QStringLiteral(": ") + p.Powod;
    return r;
}

TWynikKopiiRoku TMojeFirmy::KopiujZPoprzedniegoRoku(int rok) {
    TWynikKopiiRoku wynik;
    // Released after the commit (or the rollback), the guard going first.
    std::vector<std::unique_ptr<TBlokada>> klucze;
    try {
        fb::WriteGuard zapis(baza_);
        kopiuj(rok, wynik, klucze);
        zapis.commit();
        wynik.Udana = true;
    } catch (const std::exception& e) {
        // The guard has rolled back whatever the copy wrote.
        wynik = TWynikKopiiRoku();
        // The result was reset first because rows counted before the failure no longer exist in
        // the database; only the error text is kept, and Udana stays false.
        wynik.Blad = QString::fromUtf8(e.what());
        qCWarning(lcLedger).noquote() << "kopia firm z roku" << rok - 1 << "nieudana:" << wynik.Blad;
    }
    return wynik;
}

// Works inside the caller's open transaction and neither commits nor catches: an exception leaves
// it to undo all the rows together. A row that can't be copied for a business reason is recorded
// as skipped and the loop goes on.
void TMojeFirmy::kopiuj(int rok, TWynikKopiiRoku& wynik, std::vector<std::unique_ptr<TBlokada>>& klucze) {
    QStringList kolumny;
    for (const KolumnaKopii& k : KolumnyKopii) kolumny << k.nazwa;

    // The source rows are read whole before anything is written.
    std::vector<Zrodlo> zrodla;
    {
        fb::Query q(baza_,
                    QStringLiteral("Select ef.IDFIRMY, ef.IDUDZIALOWCA, ef.%1, "
                                   "coalesce(a.SHORTNAME, 'firma nr ' || ef.IDFIRMY) || coalesce(' ' || "
                                   "  (select coalesce(uo.NAZWISKO, '') || ' ' || coalesce(uo.IMIE_PIERWSZE, '') "
                                   "   from Q7_UDZIALOWCY uo where uo.ID = ef.IDUDZIALOWCA), '') as NAZWA, "
                                   "coalesce(ef.archiwalna, 0) as ARCH "
                                   "from P7341_ZLD_FIRMY ef "
                                   "join P7341_ZLD_UZYTKOWNICY u on u.id_zld_firmy = ef.id and "
                                   "u.id_uzytkownika = :IDU "
                                   "left join AD_FIRMS a on a.ID = ef.IDFIRMY "
                                   "where ef.rok = :rokOld "
                                   "order by ef.IDFIRMY, ef.IDUDZIALOWCA, ef.ID")
                        .arg(kolumny.join(QStringLiteral(", ef."))));
        for (const fb::Query& w : q.run({{"IDU", idUzytkownika_}, {"rokOld", rok - 1}})) {
            Zrodlo z;
            z.idFirmy = liczba(w.field(0));
            z.idUdzialowca = liczba(w.field(1));
            // The select puts two ids first, then the copied columns, then the name and the
            // archive flag. With 45 columns these are fields 2 to 46, so the name is field 47 and
            // the flag field 48.
            const int nNazwy = 2 + int(std::size(KolumnyKopii));
            z.nazwa = w.field(nNazwy).toString().trimmed();
            // The name is read before this test because the skip report needs it. The query turns
            // a null flag into 0, so such a row is copied.
            if (liczba(w.field(nNazwy + 1)) == 1) {
                wynik.PominieteFirmy.push_back({z.nazwa, QStringLiteral("firma archiwalna")});
                ++wynik.Pominiete;
                continue;
            }
            for (int i = 0; i < int(std::size(KolumnyKopii)); ++i) {
                const fb::Value v = w.field(2 + i);
                // Nulls are replaced already at reading, so the insert gets a null only where the
                // column's rule is Brak::Null.
                z.wartosci << (v.isNull() ? zamiast(KolumnyKopii[i].brak) : v);
            }
            zrodla.push_back(std::move(z));
        }
    }
    // An empty roster, or one of archived rows only, is no error: the caller commits nothing and
    // reports success with zero copied.
    if (zrodla.empty()) return;

    fb::Query firma(baza_, QStringLiteral("Select f.id from AD_Firms f where f.id = :idf"));
    // Of several matching shareholders the one recorded first is taken.
    fb::Query udzialowiec(
        baza_,
        QStringLiteral(
            "Select u.id, lk.nr_roku from Q7_UDZIALOWCY u join q7_lata_kalendarzowe lk ON lk.id = u.lata_kalend_id "
            "where lk.nr_roku = :rok and exists( select 1 from Q7_UDZIALOWCY uold where uold.id = :uidold and "
            "u.imie_pierwsze = uold.imie_pierwsze and u.nazwisko = uold.nazwisko and "
            "coalesce(u.nip, '') = coalesce(uold.nip, '') and "
            "coalesce(u.sposob_rozliczenia_podatku, -1) =  coalesce(uold.sposob_rozliczenia_podatku, -1)  ) "
            "order by u.id"));
    fb::Query cel(baza_, QStringLiteral("Select ef.id from P7341_ZLD_FIRMY ef where ef.idFirmy = :idf and "
                                        "ef.idUdzialowca = :IDUdzialowca and ef.rok = :rok "));
    // The column list is joined twice, once with ", " and once with ", :", so that names and
    // placeholders come out in the same order. The first placeholder gets its colon from the text
    // itself.
    fb::Query nowy(baza_, QStringLiteral("insert into P7341_ZLD_FIRMY (ID, ID_UZYTKOWNIKA, IDFIRMY, IDUDZIALOWCA, ROK, "
                                         "%1) values (:ID, -1, :IDFIRMY, :IDUDZIALOWCA, :ROK, :%2)")
                              .arg(kolumny.join(QStringLiteral(", ")), kolumny.join(QStringLiteral(", :"))));

    for (const Zrodlo& z : zrodla) {
        const bool jestFirma = firma.first({{"idf", z.idFirmy}}).has_value();

        int idUdzialowca = 0;
        bool jestUdzialowiec = true;
        // A row for the company as a whole has shareholder 0; it needs no lookup and keeps 0 in
        // the new year.
        if (z.idUdzialowca != 0) {
            const std::optional<fb::Row> u = udzialowiec.first({{"rok", rok}, {"uidold", z.idUdzialowca}});
            jestUdzialowiec = u.has_value();
            if (jestUdzialowiec) idUdzialowca = liczba(u->field(0));
        }
        if (!jestFirma || !jestUdzialowiec) {
            // When both the company and the shareholder are missing, the company is given as the
            // reason.
            wynik.PominieteFirmy.push_back(
                {z.nazwa, !jestFirma ? QStringLiteral("firmy nie ma już w systemie BREVIK SQL")
                                     : QStringLiteral("udziałowiec nie ma w roku %1 źródła dochodu z tym samym "
                                                      "imieniem, nazwiskiem, NIP-em i sposobem rozliczenia")
                                           .arg(rok)});
            ++wynik.Pominiete;
            continue;
        }
        // Another copy (or "Przydziel") making the same row meanwhile: wait for its commit.
        auto klucz = std::make_unique<TBlokada>(baza_);
        // The key is taken before the target row is looked for. In the other order two copies
        // could both find nothing and both insert. If the key isn't obtained, only this row is
        // skipped.
        if (!klucz->ZablokujCzekajac(TBlokada::KluczWpisuFirmy(z.idFirmy, idUdzialowca, rok), 15000, Zglaszanie())) {
            wynik.PominieteFirmy.push_back(
                {z.nazwa, QStringLiteral("dodaje ją w tej chwili inny użytkownik; skopiuj firmy ponownie za chwilę")});
            ++wynik.Pominiete;
            continue;
        }
        // The key moves to the caller's list instead of ending with this pass; released here, it
        // would let another copy search before the new row is committed.
        klucze.push_back(std::move(klucz));

        // The search uses the shareholder's id of the new year, not the one in the source row.
        int idCelu = liczba(cel.scalar({{"idf", z.idFirmy}, {"IDUdzialowca", idUdzialowca}, {"rok", rok}}));
        const bool utworzony = idCelu == 0;
        if (utworzony) {
            // The id is drawn before the insert because the link below needs it too.
            idCelu = int(baza_.generatorValue(QStringLiteral("P7341_ZLD_FIRMY_GEN")));
            fb::Params para{{"ID", idCelu}, {"IDFIRMY", z.idFirmy}, {"IDUDZIALOWCA", idUdzialowca}, {"ROK", rok}};
            // Parameter names come from the same list as the placeholders, so each value reaches
            // its own column.
            for (int i = 0; i < kolumny.size(); ++i) para.emplace_back(kolumny[i], z.wartosci[i]);
            nowy.exec(para);
            ++wynik.Utworzone;
        }

        // The link call stands first in the condition on purpose: it has to run for new rows too,
        // and with !utworzony in front it would be skipped for them. A new row counts only in
        // Utworzone, an existing one in Dolaczone only if the call returns true.
        if (PolaczUzytkownikaZFirma(baza_, idUzytkownika_, idCelu) && !utworzony) ++wynik.Dolaczone;
    }
}

}  // namespace tavik
