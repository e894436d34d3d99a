// Every question or message the module puts to the user goes through this service, so that
// windows stay thin and tests answer by script. A program with windows makes message boxes the
// default (platform/okna, UzyjPytanOkien); without that a message goes to the log and a question
// is answered "no".
#pragma once

#include <QString>
#include <QStringList>

namespace tavik {

class TPytania {
public:
    enum class Ikona { Informacja, Ostrzezenie, Blad, Pytanie };

    virtual ~TPytania() = default;
    // A plain message box with an OK button.
    virtual void Komunikat(const QString& tekst, Ikona ikona = Ikona::Informacja) = 0;
    // A Yes/No box; true for Yes. "Nie" is the default button unless `domyslnieTak`: Enter alone
    // never confirms what cannot be undone.
    virtual bool TakNie(const QString& tytul, const QString& tekst, bool domyslnieTak = false) = 0;
    // "Zapisać zmiany?" of a window closed with unsaved changes: Tak (the default), Nie, or
    // Anuluj (also Escape and the close box), which keeps the window open.
    enum class Odpowiedz { Tak, Nie, Anuluj };
    virtual Odpowiedz ZapisacZmiany() = 0;
    // A file to save to; empty when the user cancels. `filtr` uses the "Opis|*.ext" form.
    // `domyslnaNazwa` may be a path: the dialog starts in its folder. `rozszerzenie` (without
    // the dot) is added to a name typed without one. `pytajOZastapienie` false: the caller asks
    // itself whether an existing file may be replaced.
    virtual QString PlikDoZapisu(const QString& tytul, const QString& filtr,
                                 const QString& domyslnaNazwa, const QString& rozszerzenie = QString(),
                                 bool pytajOZastapienie = true) = 0;
    // Files to open; empty when the user cancels. `poczatek`: the folder to start in, or a file
    // path (its folder, the name preset).
    virtual QStringList PlikiDoOtwarcia(const QString& tytul, const QString& filtr,
                                        bool wiele, const QString& poczatek = QString()) = 0;
};

// The service in force. Never null: the one installed, else the program's default, else the log.
TPytania& Pytania();
// The program's default (nullptr: the log). Not owned.
void UstawPytaniaDomyslne(TPytania* pytania);
// Installs another implementation (tests, the batch tool); nullptr restores the default.
// Not owned. Returns the one installed before (nullptr: the default), to be put back.
TPytania* UstawPytania(TPytania* pytania);

// A scripted implementation for tests: records every message and answers from queues.
class TPytaniaSkrypt : public TPytania {
public:
    struct Wpis {
        QString rodzaj;  // "komunikat", "taknie", "zapis", "otwarcie"
        QString tytul;
        QString tekst;   // the message; for the file dialogs the default name or starting place
        QString filtr;   // the file dialogs' filter
        bool domyslnieTak = false;  // questions: the default button
    };
    void Komunikat(const QString& tekst, Ikona ikona) override;
    bool TakNie(const QString& tytul, const QString& tekst, bool domyslnieTak = false) override;
    Odpowiedz ZapisacZmiany() override;
    QString PlikDoZapisu(const QString& tytul, const QString& filtr, const QString& domyslnaNazwa,
                         const QString& rozszerzenie = QString(), bool pytajOZastapienie = true) override;
    QStringList PlikiDoOtwarcia(const QString& tytul, const QString& filtr, bool wiele,
                                const QString& poczatek = QString()) override;

    QList<Wpis> wpisy;
    QList<bool> odpowiedziTakNie;       // taken from the front; No when empty
    QList<Odpowiedz> odpowiedziZapisu;  // "Zapisać zmiany?", from the front; Anuluj when empty
    QStringList plikiDoZapisu;          // taken from the front; cancel when empty
    QList<QStringList> plikiDoOtwarcia; // taken from the front; cancel when empty
    QStringList komunikaty() const;     // texts of the plain messages, in order
};

// Installs a scripted service for the lifetime of the object.
class TPytaniaZastepcze {
public:
    TPytaniaZastepcze() : poprzednie_(UstawPytania(&skrypt)) {}
    ~TPytaniaZastepcze() { UstawPytania(poprzednie_); }
    TPytaniaZastepcze(const TPytaniaZastepcze&) = delete;
    TPytaniaZastepcze& operator=(const TPytaniaZastepcze&) = delete;
    TPytaniaSkrypt skrypt;

private:
    TPytania* poprzednie_;
};

}  // namespace tavik
