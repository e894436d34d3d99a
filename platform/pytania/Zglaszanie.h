// How the engine (db, ledger, mail) speaks to whoever runs it: messages, Yes/No questions,
// progress and the moments of a wait where the caller may run its own events. The engine is
// handed one of these (as a worker signals its results) and never opens a window, asks the
// prompts service or runs the event loop itself; the caller decides what to show.
//
// - A program with windows hands TZglaszanieOkien: messages and questions go to the prompts
//   service in force (message boxes, or a test's script), and a wait step runs the events.
// - A batch hands TZglaszanieDziennik (or its own terminal's): a message goes to the log, a
//   question gets the batch's answer "no", a wait step only waits.
#pragma once

#include "platform/pytania/Pytania.h"

#include <QString>

namespace tavik {

class TZglaszanie {
public:
    using Ikona = TPytania::Ikona;

    virtual ~TZglaszanie() = default;
    // A message to the user.
    virtual void Komunikat(const QString& tekst, Ikona ikona = Ikona::Informacja) = 0;
    // A Yes/No question; true for Yes. `domyslnieTak`: Yes is the default button.
    virtual bool TakNie(const QString& tytul, const QString& tekst, bool domyslnieTak = false) = 0;
    // Progress of a long operation: what it does, the steps done and the steps in all (0: not
    // known).
    virtual void Postep(const QString& opis, int pozycja, int maksimum) {
        (void)opis;
        (void)pozycja;
        (void)maksimum;
    }
    // A step of a wait or of a long loop: the caller may run its events here (the user's
    // input too unless `bezWejscia`). False asks the operation to stop.
    virtual bool Oddech(bool bezWejscia = false) {
        (void)bezWejscia;
        return true;
    }
};

// Messages to the log, every question answered "no", nothing to breathe.
class TZglaszanieDziennik : public TZglaszanie {
public:
    void Komunikat(const QString& tekst, Ikona ikona) override;
    bool TakNie(const QString& tytul, const QString& tekst, bool domyslnieTak) override;
};

// The one an engine class uses while nobody handed it another.
TZglaszanie& ZglaszanieDziennik();

// An engine class that reports: to the one handed to it, to the log while none was.
class TZglaszajacy {
public:
    void UstawZglaszanie(TZglaszanie* zglaszanie) { zglaszanie_ = zglaszanie; }
    TZglaszanie& Zglaszanie() const { return zglaszanie_ ? *zglaszanie_ : ZglaszanieDziennik(); }

private:
    TZglaszanie* zglaszanie_ = nullptr;
};

// The windows' way: messages and questions to the prompts service in force when they come;
// a wait step runs the application's events (on its own thread only).
class TZglaszanieOkien : public TZglaszanie {
public:
    void Komunikat(const QString& tekst, Ikona ikona) override;
    bool TakNie(const QString& tytul, const QString& tekst, bool domyslnieTak) override;
    bool Oddech(bool bezWejscia) override;
};

// The windows' one, shared (it keeps no state).
TZglaszanie& ZglaszanieOkien();

// Records what the engine reported and answers the questions from a queue (tests).
class TZglaszanieZapis : public TZglaszanie {
public:
    struct Wpis {
        QString rodzaj;  // "komunikat", "taknie", "postep"
        QString tytul;
        QString tekst;
        Ikona ikona = Ikona::Informacja;
        int pozycja = 0, maksimum = 0;
    };
    void Komunikat(const QString& tekst, Ikona ikona) override;
    bool TakNie(const QString& tytul, const QString& tekst, bool domyslnieTak) override;
    void Postep(const QString& opis, int pozycja, int maksimum) override;
    bool Oddech(bool bezWejscia) override;

    QList<Wpis> wpisy;
    QList<bool> odpowiedzi;  // taken from the front; No when empty
    int oddechy = 0;
    int przerwijPo = -1;  // Oddech says stop from this breath on (-1: never)
    QStringList komunikaty() const;
};

}  // namespace tavik
