// Watching the month rows of one period for what other users write while a board is shown: an
// editor save, a refresh, an e-mail stamp, a row created or deleted. No schema of its own: the
// rows' own change stamps are compared with what was seen last.
#pragma once

#include "platform/fb/fb.h"

#include <QHash>
#include <QList>

#include <array>
#include <memory>
#include <optional>

namespace tavik {

// What changed in the month rows of the watched period since the last look.
struct TZmianyMiesiaca {
    QList<int> Zmienione;  // ids of rows whose stamps changed, and of new rows
    QList<int> Usuniete;   // ids of rows that are gone
    bool Puste() const { return Zmienione.isEmpty() && Usuniete.isEmpty(); }
};

class TObserwatorMiesiaca {
public:
    explicit TObserwatorMiesiaca(fb::Database& baza);
    ~TObserwatorMiesiaca();
    TObserwatorMiesiaca(const TObserwatorMiesiaca&) = delete;
    TObserwatorMiesiaca& operator=(const TObserwatorMiesiaca&) = delete;

    // Takes the stamps of every month row of the period as they are now. Call it before the
    // rows themselves are read: a change committed in between is then reported once more
    // rather than never.
    void Zacznij(int rok, int miesiac);
    void Zatrzymaj() { aktywny_ = false; }
    bool Aktywny() const { return aktywny_; }
    int Rok() const { return rok_; }
    int Miesiac() const { return miesiac_; }

    // One look at the period. When nothing changed it costs one aggregate row; only otherwise
    // are the rows' stamps read and compared one by one. What it reports counts as seen only
    // after Przyjmij: a look whose rows could not be read again reports them once more.
    TZmianyMiesiaca Sprawdz();
    void Przyjmij();

    // The stamps a row is watched by: the editor's and refresh's change time (LOG_DATA_ZM), the
    // refresh time (DATA_AKTUALIZACJI) and the three e-mail dates, which a mailing stamps
    // without touching the other two.
    static constexpr int LiczbaStempli = 5;

private:
    using TStemple = std::array<qint64, LiczbaStempli>;
    // The whole period in a few numbers: any row added, removed or restamped changes them.
    struct TOdcisk {
        qint64 Wiersze = 0;
        qint64 SumaId = 0;
        TStemple Sumy{};
        bool operator==(const TOdcisk&) const = default;
    };
    // The server's counts of writes to the month rows (none: not to be seen by this user).
    struct TBramka {
        qint64 Wstawione = 0, Zmienione = 0, Usuniete = 0, Wycofane = 0;
        bool operator==(const TBramka&) const = default;
    };
    std::optional<TBramka> bramka();
    // Looks without reading the month between two that read it whatever the counts say.
    static constexpr int PelneCoIle = 12;
    QHash<int, TStemple> czytajWiersze();
    static TOdcisk odcisk(const QHash<int, TStemple>& wiersze);

    fb::Database& baza_;
    std::unique_ptr<fb::Query> zapytanieOdcisku_;
    std::unique_ptr<fb::Transaction> transakcjaBramki_;  // before its statement, which goes first
    std::unique_ptr<fb::Query> zapytanieBramki_;
    bool aktywny_ = false;
    int rok_ = 0;
    int miesiac_ = 0;
    QHash<int, TStemple> wiersze_;
    TOdcisk odcisk_;
    QHash<int, TStemple> oczekujace_;  // what the last look saw, until taken
    bool saOczekujace_ = false;
    std::optional<TBramka> przedtem_;    // the counts at the previous look
    std::optional<TBramka> sprawdzona_;  // counts under which the month was read and taken
    std::optional<TBramka> kandydat_;    // the same for the last look, until taken
    int odPelnego_ = 0;
};

}  // namespace tavik
