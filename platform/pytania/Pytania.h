// Every question or message the module puts to the user goes through this service, so that
// windows stay thin and tests answer by script. The default answers with message boxes.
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
    // A Yes/No box; true for Yes.
    virtual bool TakNie(const QString& tytul, const QString& tekst) = 0;
    // A file to save to; empty when the user cancels. `filtr` uses the "Opis|*.ext" form.
    virtual QString PlikDoZapisu(const QString& tytul, const QString& filtr,
                                 const QString& domyslnaNazwa) = 0;
    // Files to open; empty when the user cancels.
    virtual QStringList PlikiDoOtwarcia(const QString& tytul, const QString& filtr,
                                        bool wiele) = 0;
};

// The service in force. Never null: a message-box implementation is installed by default.
TPytania& Pytania();
// Installs another implementation (tests, the batch tool); nullptr restores the default.
// Not owned. Returns the one installed before (nullptr: the default), to be put back.
TPytania* UstawPytania(TPytania* pytania);

// A scripted implementation for tests: records every message and answers from queues.
class TPytaniaSkrypt : public TPytania {
public:
    struct Wpis {
        QString rodzaj;  // "komunikat", "taknie", "zapis", "otwarcie"
        QString tytul;
        QString tekst;
    };
    void Komunikat(const QString& tekst, Ikona ikona) override;
    bool TakNie(const QString& tytul, const QString& tekst) override;
    QString PlikDoZapisu(const QString& tytul, const QString& filtr,
                         const QString& domyslnaNazwa) override;
    QStringList PlikiDoOtwarcia(const QString& tytul, const QString& filtr, bool wiele) override;

    QList<Wpis> wpisy;
    QList<bool> odpowiedziTakNie;       // taken from the front; No when empty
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
