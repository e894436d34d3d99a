/*
 * Turns the current row of a roster query into a plain struct, looking fields up by column name.
 * Some columns are kept twice: as the database value, where null survives, and as an integer,
 * where null becomes 0. The database values are filled first because several integers are derived
 * from them.
 */
#include "ledger/UWierszRostera.h"

#include "constants/uKolumny.h"

namespace tavik {

namespace {

// Null and a stored 0 both give 0, so code that must tell them apart needs the fb::Value members
// instead.
int liczba(const fb::Value& v) { return v.isNull() ? 0 : int(v.toInt()); }

}  // namespace

TWierszRostera TWierszRostera::Czytaj(const fb::Query& q) {
    TWierszRostera w;
    w.Id = liczba(q.field(QStringLiteral("ID")));
    w.IdFirmy = liczba(q.field(QStringLiteral("IDFIRMY")));
    w.IdUdzialowca = liczba(q.field(QStringLiteral("IDUDZIALOWCA")));
    w.Rok = liczba(q.field(QStringLiteral("ROK")));
    w.NazwaFirmy = q.field(QStringLiteral("NAZWA_FIRMY")).toString();
    w.Numer = liczba(q.field(QStringLiteral("NUMBER")));

    // Kept unconverted: a null VAT_7 stays null in Vat7Wartosc, while Vat7 below becomes 0.
    w.RodzajFk = q.field(kfirmy::RODZAJ_FK);
    w.ZusCzyPrac = q.field(kfirmy::ZUS_CZY_PRAC);
    w.ZusDataPr = q.field(kfirmy::ZUS_DATA_PR);
    w.PodatekOkres = q.field(kfirmy::PODATEK_OKRES);
    w.VatOkres = q.field(kfirmy::VAT_OKRES);
    w.PracOkres = q.field(kfirmy::PRAC_OKRES);
    w.CitOkres = q.field(kfirmy::CIT_OKRES);
    w.ZusZrodloWartosc = q.field(kfirmy::ZUS_ZRODLO);
    w.Pit48ZrodloWartosc = q.field(kfirmy::PIT4_8_ZRODLO);
    w.Pit5Wartosc = q.field(kfirmy::PODATEK_PIT5);
    w.Pit5LWartosc = q.field(kfirmy::PODATEK_PIT5L);
    w.Pit28Wartosc = q.field(kfirmy::PODATEK_PIT28);
    w.Pit4RWartosc = q.field(kfirmy::PODATEK_PIT4R);
    w.Pit8RWartosc = q.field(kfirmy::PODATEK_PIT8R);
    w.CitWartosc = q.field(kfirmy::PODATEK_CIT);
    w.Vat7Wartosc = q.field(kfirmy::VAT_7);
    w.VatUeWartosc = q.field(kfirmy::VAT_UE);
    w.Vat27Wartosc = q.field(kfirmy::VAT_27);
    w.Vat9MWartosc = q.field(kfirmy::VAT_9M);

    w.Archiwalna = liczba(q.field(kfirmy::ARCHIWALNA));
    // Taken from the member filled above, not from the query, so this line must stay after that
    // assignment; the same holds for the other integers built from a Wartosc member.
    w.ZusZrodlo = liczba(w.ZusZrodloWartosc);
    w.Pit48Zrodlo = liczba(w.Pit48ZrodloWartosc);
    w.TerminWyn = liczba(q.field(kfirmy::TERMIN_WYN));
    w.PodatekStaly = liczba(q.field(kfirmy::PODATEK_STALY));
    w.PodatekStalyCit = liczba(q.field(kfirmy::PODATEK_STALY_CIT));
    w.PodatekStalyKwota = q.field(kfirmy::PODATEK_STALY_KWOTA).toDecimal();
    w.PodatekStalyCitKwota = q.field(kfirmy::PODATEK_STALY_CIT_KWOTA).toDecimal();
    w.Pit5 = liczba(w.Pit5Wartosc);
    w.Pit5L = liczba(w.Pit5LWartosc);
    w.Pit28 = liczba(w.Pit28Wartosc);
    w.Pit4R = liczba(w.Pit4RWartosc);
    w.Pit8R = liczba(w.Pit8RWartosc);
    w.Cit = liczba(w.CitWartosc);
    w.Vat7 = liczba(w.Vat7Wartosc);
    w.Vat8 = liczba(q.field(kfirmy::VAT_8));
    w.VatUe = liczba(w.VatUeWartosc);
    w.Vat27 = liczba(w.Vat27Wartosc);
    w.Vat9M = liczba(w.Vat9MWartosc);
    return w;
}

}  // namespace tavik
