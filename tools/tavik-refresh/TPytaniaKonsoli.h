// Questions and messages of the module on a terminal, for runs without a window: messages are
// printed, Yes/No questions are printed and answered No, file choices are cancelled. Progress
// of the module's reporter is printed as lines.
#pragma once

#include "platform/pytania/Pytania.h"
#include "platform/pytania/Zglaszanie.h"
#include "db/uPolaczenie.h"

#include <QTextStream>

namespace tavik {

class TPytaniaKonsoli : public TPytania {
public:
    explicit TPytaniaKonsoli(QTextStream& wyjscie) : wyjscie_(wyjscie) {}
    void Komunikat(const QString& tekst, Ikona ikona) override;
    bool TakNie(const QString& tytul, const QString& tekst, bool domyslnieTak = false) override;
    Odpowiedz ZapisacZmiany() override { return Odpowiedz::Anuluj; }
    QString PlikDoZapisu(const QString& tytul, const QString& filtr, const QString& domyslnaNazwa,
                         const QString& rozszerzenie = QString(), bool pytajOZastapienie = true) override;
    QStringList PlikiDoOtwarcia(const QString& tytul, const QString& filtr, bool wiele,
                                const QString& poczatek = QString()) override;

    int LiczbaKomunikatow() const { return komunikaty_; }

    // One line of a message box's text (its line breaks joined with blanks).
    static QString JednaLinia(const QString& tekst);
    // The line printed for a message of this kind: "Błąd: " + text; a text that already starts
    // with its kind ("Błąd: Nie udało się połączyć…") keeps it once.
    static QString ZRodzajem(Ikona ikona, const QString& tekst);

private:
    QTextStream& wyjscie_;
    int komunikaty_ = 0;
};

// What the module's engine reports in such a run, printed (and answered) as the terminal's
// prompts are.
class TZglaszanieKonsoli : public TZglaszanie {
public:
    explicit TZglaszanieKonsoli(TPytaniaKonsoli& pytania) : pytania_(pytania) {}
    void Komunikat(const QString& tekst, Ikona ikona) override { pytania_.Komunikat(tekst, ikona); }
    bool TakNie(const QString& tytul, const QString& tekst, bool domyslnieTak) override {
        return pytania_.TakNie(tytul, tekst, domyslnieTak);
    }

private:
    TPytaniaKonsoli& pytania_;
};

// Installs a terminal service for the lifetime of the object and restores the default after;
// `zglaszanie` is the one to hand the engine.
class TPytaniaKonsoliWZasiegu {
public:
    explicit TPytaniaKonsoliWZasiegu(QTextStream& wyjscie)
        : pytania(wyjscie), poprzednie_(UstawPytania(&pytania)) {}
    ~TPytaniaKonsoliWZasiegu() { UstawPytania(poprzednie_); }
    TPytaniaKonsoliWZasiegu(const TPytaniaKonsoliWZasiegu&) = delete;
    TPytaniaKonsoliWZasiegu& operator=(const TPytaniaKonsoliWZasiegu&) = delete;
    TPytaniaKonsoli pytania;
    TZglaszanieKonsoli zglaszanie{pytania};

private:
    TPytania* poprzednie_;
};

// Progress as "[  12/200] caption" lines: at the start, at every tenth of the way and at the end.
class TPasekKonsoli : public TRaport::Pasek {
public:
    explicit TPasekKonsoli(QTextStream& wyjscie) : wyjscie_(wyjscie) {}
    void UstawMaksimum(int maksimum) override;
    void UstawPozycje(int pozycja) override;
    void UstawSzczyt(int) override {}
    void UstawOpis(const QString& opis) override;

private:
    void wypisz();
    QTextStream& wyjscie_;
    int maksimum_ = 0, pozycja_ = 0, ostatniaDziesiata_ = -1;
    QString opis_;
};

}  // namespace tavik
