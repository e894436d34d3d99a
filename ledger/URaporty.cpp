/*
 * Delivers the data of two reports: a company's year as a detached row set, and a month's ledger
 * rows tallied by document status. The yearly report leaves its SQL to TInfoFirmy and supplies
 * only the query, the year and the ids. The tally reads the statuses row by row and counts them in
 * memory.
 */
#include "ledger/URaporty.h"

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

// The layout belongs to the user of the connection, taken when the key is asked for and not when
// the report was built.
QString TRaportRoczny::KluczUkladu() const { return KluczUkladu(polaczenie_.IdUzytkownika, idFirmy_, idUdzialowca_); }

int TStatusyDokumentow::Suma() const { return std::accumulate(Liczby.begin(), Liczby.end(), 0); }

TStatusyDokumentow PoliczStatusyDokumentow(TPolaczenie& polaczenie, int rok, int miesiac) {
    TStatusyDokumentow s;
    fb::Query q(polaczenie.BazaGlowna);
    q.prepare(QStringLiteral("Select DOK_DOSTARCZONE from P7341_ZLD_DANE where rok = :rok and miesiac = :miesiac "));
    q.bind(QStringLiteral("rok"), rok);
    q.bind(QStringLiteral("miesiac"), miesiac);
    q.execute();
    while (q.next()) {
        // Set before the status is examined, so a month whose statuses all lie outside the array
        // still has rows although Suma gives 0.
        s.SaWiersze = true;
        const fb::Value v = q.field(0);
        const int64_t status = v.isNull() ? 0 : v.toInt();
        // The range test guards the array index: status 5 goes to the last counter, 6 or -1 to
        // none.
        if (status >= 0 && status < int64_t(s.Liczby.size())) ++s.Liczby[size_t(status)];
    }
    return s;
}

}  // namespace tavik
