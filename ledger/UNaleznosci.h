// What a board row owes: the one rule that the board's states, its filters and summary and the
// e-mail's payment tables share.
//
// A row's obligations (TObowiazek: ZUS, income tax, CIT, payroll tax, VAT) are made of the
// positions the payment tables list (TPozycja: ZUS, PIT-5, PIT-5L, PIT-28, PIT-4R, PIT-8R, CIT,
// VAT-7; VAT-9M and VAT-8 belong to no obligation of the board, having no paid flag there).
// - A position applies when the board does not paint it over (its "W" flag is 1; ZUS unless
//   ZUS_CZY_PLACI is 0), and an obligation applies when one of its positions does.
// - A position is to be paid when it applies and its amount is above 0 (ZUS: the sum with the
//   employees' contributions above 0 too). The tables with deadlines list exactly these.
// - An obligation is open when something of it is to be paid and not every paid flag of what is
//   to be paid is ticked. Nothing to pay is never open, hence never late: a quarterly payer's
//   months without the quarter's declaration, VAT carried forward or refunded, a tax of 0, a
//   negative ZUS sum.
//
// The due date of an obligation and its state on a given day come from TTerminyTablicy
// (ledger/UTerminyTablicy.h), which holds the roster's days and the companies' calendars.
#pragma once

#include "ledger/UTerminy.h"
#include "platform/fb/fb.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace tavik {

// A field of a board row by name (letter case as the board query gives it; unknown: null).
using TPoleTablicy = std::function<fb::Value(const QString&)>;

enum class TPozycja { ZUS, PIT5, PIT5L, PIT28, PIT4R, PIT8R, CIT, VAT7, VAT9M, VAT8 };
inline constexpr TPozycja WszystkiePozycje[] = {TPozycja::ZUS,   TPozycja::PIT5,  TPozycja::PIT5L, TPozycja::PIT28,
                                                TPozycja::PIT4R, TPozycja::PIT8R, TPozycja::CIT,   TPozycja::VAT7,
                                                TPozycja::VAT9M, TPozycja::VAT8};

struct TOpisPozycji {
    QString Kwota;    // amount column
    QString Flaga;    // applies when 1 (ZUS: ZUS_CZY_PLACI, applies unless 0)
    QString Zaplata;  // paid flag; empty: none on the board
    std::optional<TObowiazek> Obowiazek;
    QString Skrot;    // "PIT-5", "VAT-7", ...
};
const TOpisPozycji& OpisPozycji(TPozycja pozycja);

// An amount of a row in ten-thousandths (the ledger keeps four decimals); null counts as 0.
qint64 KwotaWartosci(const fb::Value& wartosc);
// Ten-thousandths as messages and tooltips write them: two decimals (half away from zero), a
// decimal comma, no grouping ("1234,50", "-12,50", "0,00").
QString TekstKwoty(qint64 dziesieciotysieczne);

class TNaleznosci {
public:
    // The row's fields; `pole` is asked while this object lives.
    explicit TNaleznosci(TPoleTablicy pole) : pole_(std::move(pole)) {}

    // --- positions ---
    bool Dotyczy(TPozycja pozycja) const;
    qint64 Kwota(TPozycja pozycja) const;  // as the row holds it, whether owed or not
    bool DoZaplaty(TPozycja pozycja) const;
    bool Zaplacona(TPozycja pozycja) const;  // its paid flag is 1

    // --- obligations ---
    bool Dotyczy(TObowiazek obowiazek) const;
    // The sum of its positions that are to be paid (0: nothing to pay).
    qint64 Kwota(TObowiazek obowiazek) const;
    bool DoZaplaty(TObowiazek obowiazek) const;
    // Every position to be paid has its paid flag ticked (false when nothing is to be paid).
    bool Zaplacone(TObowiazek obowiazek) const;
    bool Otwarte(TObowiazek obowiazek) const {
        return Dotyczy(obowiazek) && DoZaplaty(obowiazek) && !Zaplacone(obowiazek);
    }
    // Why nothing is to be paid of an obligation that applies, for month `miesiac` of the row
    // ("VAT do przeniesienia 1200,00", "PIT-4R 0,00"); empty when it does not apply or something
    // is to be paid.
    QString NicDoZaplaty(TObowiazek obowiazek, int miesiac) const;

private:
    // What one position is, read once per object.
    struct TStanPozycji {
        bool Dotyczy = false, DoZaplaty = false, Zaplacona = false;
        qint64 Kwota = 0;
    };
    const TStanPozycji& stan(TPozycja pozycja) const;
    bool jeden(const QString& pole) const;

    TPoleTablicy pole_;
    mutable std::array<std::optional<TStanPozycji>, std::size(WszystkiePozycje)> pozycje_;
};

}  // namespace tavik
