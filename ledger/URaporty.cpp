/*
 * Runs the queries behind two ledger reports and hands back plain results, with nothing kept
 * between calls. The yearly report holds its year, company and shareholder from construction and
 * leaves the SQL to the TInfoFirmy it was given. The status count is a free function that makes a
 * single pass over a month's rows, filling the counters and the company lists together.
 */
#include "ledger/URaporty.h"

#include "constants/uKolumny.h"

#include "db/Uparametry.h"
#include "db/uPolaczenie.h"

#include <numeric>

namespace tavik {

TRaportRoczny::TRaportRoczny(TPolaczenie& polaczenie, TInfoFirmy& info, int rok, int idFirmy, int idUdzialowca)
    : polaczenie_(polaczenie), info_(info), rok_(rok), idFirmy_(idFirmy), idUdzialowca_(idUdzialowca) {}

TZbiorWierszy TRaportRoczny::Otworz() {
    fb::Query q(polaczenie_.BazaGlowna);
    info_.OtworzRok(q, rok_, idUdzialowca_, idFirmy_);
    return TZbiorWierszy::Pobierz(q);
}

QString TRaportRoczny::KluczUkladu(int idUzytkownika, int idFirmy, int idUdzialowca) {
    return QString(klucze::GridRaport) + QString::number(idUzytkownika) + QString::number(idFirmy) +
           QString::number(idUdzialowca);
}

QString TRaportRoczny::KluczUkladu() const { return KluczUkladu(polaczenie_.IdUzytkownika, idFirmy_, idUdzialowca_); }

int TStatusyDokumentow::Suma() const { return std::accumulate(Liczby.begin(), Liczby.end(), 0); }

TStatusyDokumentow PoliczStatusyDokumentow(TPolaczenie& polaczenie, int rok, int miesiac) {
    TStatusyDokumentow s;
    fb::Query q(
        polaczenie.BazaGlowna,
        QStringLiteral("Select d.%1, f.NUMBER, f.SHORTNAME, coalesce((select coalesce(ud.nazwisko, '') || ' ' || "
                       "coalesce(ud.imie_pierwsze, '') from q7_udzialowcy ud where ud.id = d.IDUDZIALOWCA), '') "
                       "from P7341_ZLD_DANE d left join AD_FIRMS f on f.ID = d.IDFIRMY "
                       "where d.rok = :rok and d.miesiac = :miesiac order by f.SHORTNAME, f.NUMBER, "
                       "d.IDUDZIALOWCA")
            .arg(kdane::DOK_DOSTARCZONE));
    for (const fb::Query& w : q.run({{"rok", rok}, {"miesiac", miesiac}})) {
        s.SaWiersze = true;
        const fb::Value v = w.field(0);
        const int64_t status = v.isNull() ? 0 : v.toInt();
        // The status is tested while still 64-bit and before it serves as an index into the six
        // slots of Liczby and Firmy. SaWiersze is already set by then, so a month whose only row
        // has status 9 gives SaWiersze true and Suma 0.
        if (status < 0 || status >= int64_t(s.Liczby.size())) continue;
        ++s.Liczby[size_t(status)];
        QString firma =
            (w.field(1).toString().trimmed() + QLatin1Char(' ') + w.field(2).toString().trimmed()).trimmed();
        const QString udzialowiec = w.field(3).toString().simplified();
        if (!udzialowiec.isEmpty()) firma += QStringLiteral(" - ") + udzialowiec;
        // Appended under the same index as the counter, so the length of Firmy[i] equals
        // Liczby[i].
        s.Firmy[size_t(status)].append(firma);
    }
    return s;
}

}  // namespace tavik
