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

#include <QHash>
#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

namespace tavik {

// The fields of a board row that the rules below, the due dates and the filters read for every
// row: a set of rows finds their places once (TPolaZbioru), each row then reads them by place.
enum class TPoleWiersza {
    ZUS_SUMA,
    ZUS_CZY_PLACI,
    ZUS_SUMA_ZAP,
    ZUS_PRACOWNICY,
    PODATEK_PIT5,
    PODATEK_PIT5W,
    PODATEK_PIT5_ZAP,
    PODATEK_PIT5L,
    PODATEK_PIT5LW,
    PODATEK_PIT5L_ZAP,
    PODATEK_PIT28,
    PODATEK_PIT28W,
    PODATEK_PIT28_ZAP,
    PODATEK_PIT4R,
    PODATEK_PIT4RW,
    PODATEK_PIT4R_ZAP,
    PODATEK_PIT8R,
    PODATEK_PIT8RW,
    PODATEK_PIT8R_ZAP,
    PODATEK_CIT,
    PODATEK_CITW,
    PODATEK_CIT_ZAP,
    VAT_7,
    VAT_7W,
    VAT_7_ZAP,
    VAT_9M,
    VAT_9M_W,
    VAT_8_KWOTA,
    VAT_8_W,
    VAT_7_PRZEN,
    VAT_7_ZWROT,
    PODATEK_OKRES,
    CIT_OKRES,
    PRAC_OKRES,
    VAT_OKRES,
    IDFIRMY,
    IDUDZIALOWCA,
    NRFIRMY,
    ROK,
    CZY_ADMIN,
    NazwaPelna,
    NazwaSkrocona,
    Udzialowiec,
};
inline constexpr int LiczbaPolWiersza = int(TPoleWiersza::Udzialowiec) + 1;
// The field's name as the board query gives it.
const QString& NazwaPola(TPoleWiersza pole);
// The places of the fields of TPoleWiersza in the rows of a set (-1: not there).
using TMiejscaPol = std::array<int, LiczbaPolWiersza>;

// A field of a board row, by name (letter case as the board query gives it; unknown: null) or by
// TPoleWiersza: a row of a set of rows read in place, or any row given as a function of the name.
class TPoleTablicy {
public:
    TPoleTablicy() = default;
    template <typename F, typename = std::enable_if_t<std::is_invocable_r_v<fb::Value, F, const QString&> &&
                                                      !std::is_same_v<std::decay_t<F>, TPoleTablicy>>>
    TPoleTablicy(F pole) : funkcja_(std::move(pole)) {}
    // Row `wiersz` of a set whose names are `kolumny` (as given and in upper case) and whose fields
    // of TPoleWiersza are at `miejsca`; all of them must outlive this.
    TPoleTablicy(const QList<fb::Value>* wiersz, const QHash<QString, int>* kolumny, const TMiejscaPol* miejsca)
        : wiersz_(wiersz), kolumny_(kolumny), miejsca_(miejsca) {}

    fb::Value operator()(const QString& nazwa) const;
    // Valid while this object (or a copy) lives; a row given as a function is asked once per field.
    const fb::Value& operator()(TPoleWiersza pole) const {
        if (!miejsca_) return zFunkcji(pole);
        const int k = (*miejsca_)[size_t(pole)];
        return k >= 0 && k < wiersz_->size() ? (*wiersz_)[k] : pusta();
    }
    explicit operator bool() const { return miejsca_ || funkcja_; }

private:
    static const fb::Value& pusta();
    const fb::Value& zFunkcji(TPoleWiersza pole) const;

    std::function<fb::Value(const QString&)> funkcja_;
    mutable std::shared_ptr<std::array<std::optional<fb::Value>, LiczbaPolWiersza>> zFunkcji_;
    const QList<fb::Value>* wiersz_ = nullptr;
    const QHash<QString, int>* kolumny_ = nullptr;
    const TMiejscaPol* miejsca_ = nullptr;
};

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
    bool jeden(TPoleWiersza pole) const;

    TPoleTablicy pole_;
    mutable std::array<std::optional<TStanPozycji>, std::size(WszystkiePozycje)> pozycje_;
};

}  // namespace tavik
