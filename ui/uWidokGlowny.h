// The widgets of the main window and its commands as actions, built as the design places them;
// the window wires them to what they do.
#pragma once

#include "db/uPolaczenie.h"
#include "ledger/UInfoFirmy.h"
#include "ledger/UTerminyTablicy.h"
#include "platform/widgets/TModelSiatki.h"

#include <QList>
#include <QSet>
#include <QSize>

#include <map>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QDialog;
class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QWidget;

namespace tavik {

class TParametry;
class TSiatka;

// The window's commands, each with its caption and key (the window connects what they do).
struct TAkcjeGlowne {
    QAction* Aktualizuj = nullptr;
    QAction* AktualizujWybrane = nullptr;
    QAction* Edycja = nullptr;
    QAction* Ustawienia = nullptr;
    QAction* EmailWiadomosc = nullptr;
    QAction* EmailZUS = nullptr;
    QAction* EmailPit = nullptr;
    QAction* EmailVAT = nullptr;
    QAction* ListaZadan = nullptr;
    QAction* RaportRoczny = nullptr;
    QAction* EksportXlsx = nullptr;
    QAction* Wykres = nullptr;
    QAction* WyslaneMaile = nullptr;
    QAction* Przypomnienia = nullptr;
    QAction* Kalendarz = nullptr;
    QAction* Obciazenie = nullptr;
    QAction* MiesiacWstecz = nullptr;
    QAction* MiesiacNaprzod = nullptr;
    QAction* Oprogramie = nullptr;
    QAction* Pomoc = nullptr;
    QAction* Zamknij = nullptr;

    // Every action made as a child of `okno` and added to it (its keys work in the whole window).
    void Zbuduj(QWidget* okno);
};

// The widgets, top to bottom: the header, "Parametry", "Informacje o firmach" with the filters,
// the board and its summary, the progress bar and the buttons; and the board's context menu and
// the "Operacje" menu.
struct TWidokGlowny {
    QLabel* Tytul = nullptr;
    QLabel* Konfiguracja = nullptr;
    QLabel* Uzytkownik = nullptr;

    QComboBox* Rok = nullptr;
    QComboBox* Miesiac = nullptr;
    QCheckBox* BezStatystyk = nullptr;
    QPushButton* PrzyciskListy = nullptr;

    TSiatka* Siatka = nullptr;
    QCheckBox* TylkoMoje = nullptr;
    QCheckBox* TylkoOtwarte = nullptr;
    QCheckBox* TylkoPoTerminie = nullptr;
    QLineEdit* Szukaj = nullptr;
    QComboBox* Opiekun = nullptr;
    QLabel* EtykietaOpiekuna = nullptr;
    QLabel* Podsumowanie = nullptr;
    QLabel* PustaTablica = nullptr;
    QMenu* MenuKontekstowe = nullptr;
    QAction* NiePrzypominaj = nullptr;

    QProgressBar* Postep = nullptr;
    QLabel* UwagaPodgladu = nullptr;
    QPushButton* PrzyciskPomoc = nullptr;
    QPushButton* PrzyciskOperacje = nullptr;
    QMenu* MenuOperacje = nullptr;

    void Zbuduj(QDialog* okno, const TAkcjeGlowne& akcje);

    // The period: the years to choose from, and the year and month chosen (a year outside the
    // list added to it). UstawOkres says whether the choice changed; no signal is sent.
    void UstawLata(const QStringList& lata);
    bool UstawOkres(int rok, int miesiac);
    int WybranyRok() const;
    int WybranyMiesiac() const;  // 1 to 12

    // The filter as its fields show it, and shown in them (no signal is sent).
    TFiltrTablicy Filtr() const;
    void PokazFiltr(const TFiltrTablicy& filtr);
    // The caretakers of the "Opiekun:" filter; the one chosen stays chosen while he is among
    // them. Returns the one chosen (0: all).
    int UstawOpiekunow(const std::map<int, QString>& opiekunowie);
    // Chooses the caretaker as the user does (the filter follows); false when he is not listed.
    bool WybierzOpiekuna(int id);

    // What may be used now: the commands with data on the board, while not busy, once connected;
    // an administrator's commands and filter shown to administrators only.
    void UstawDostepnosc(const TAkcjeGlowne& akcje, bool dane, bool zajety, bool polaczono, bool admin);
    // The summary under the board and the notice over an empty one (hidden when empty).
    void PokazPodsumowanie(const QString& podsumowanie, const QString& pustaTablica);
    // The notice of the stopped live board beside the progress bar (hidden when empty).
    void PokazUwagePodgladu(const QString& uwaga);

    // The rows of the grid by the ID of their month row: the selected ones, the current one
    // (none without a current row), every one shown; and the company of a grid row.
    QList<int> ZaznaczoneId() const;
    std::optional<int> BiezaceId() const;
    QSet<int> PokazaneId() const;
    std::pair<int, int> FirmaWiersza(int wiersz) const;  // company id, shareholder id
    QList<TKluczWiersza> ZaznaczoneFirmy() const;
    // Back to a row after the board was read anew: the first one current, then the one of this
    // key when it is still there.
    void WrocDoWiersza(const QVariant& klucz);

    // The user's stored layout of the board and the window, his filter and "Nie zliczaj
    // statystyk dokumentów"; stored back at the close.
    TFiltrTablicy PrzywrocUklad(QDialog& okno, TParametry& parametry, int idUzytkownika, const QSize& rozmiarProjektu);
    void ZapiszUklad(const QDialog& okno, TParametry& parametry, int idUzytkownika, const TFiltrTablicy& filtr);

private:
    QWidget* naglowek(QWidget* okno);
    QGroupBox* parametry(QWidget* okno, const TAkcjeGlowne& akcje);
    QGroupBox* informacje(QWidget* okno);
    QLayout* filtry(QWidget* rodzic);
    void menuKontekstowe(QWidget* okno, const TAkcjeGlowne& akcje);
    void pasekPostepu(QWidget* okno);
    QLayout* przyciski(QWidget* okno, const TAkcjeGlowne& akcje);
};

// The progress bar as the progress reporter drives it; the peak marker has no look of its own.
class TPasekPostepu : public TRaport::Pasek {
public:
    explicit TPasekPostepu(QProgressBar* pasek) : pasek_(pasek) {}
    void UstawMaksimum(int maksimum) override;
    void UstawPozycje(int pozycja) override;
    void UstawSzczyt(int) override {}
    void UstawOpis(const QString& opis) override;
    void Zeruj(int maksimum);

private:
    QProgressBar* pasek_;
};

// Hands a key the window's actions answer to in the open menu `menu` to that action (after the
// menu has closed: the command may open a window of its own); the entries that stand for a
// command under a longer caption have no key of their own.
void KlawiszeWMenu(QMenu* menu, QWidget* okno);

// Replaces the rows of the grid (TSiatka::UstawDane) with the selection kept on the rows still
// there.
void UstawDaneZZaznaczeniem(TSiatka& siatka, TDaneSiatki dane);

}  // namespace tavik
