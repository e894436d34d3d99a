// The monthly record editor: one ledger row (a company or shareholder in one month) with its
// documents, taxes, VAT, payroll, ZUS and the six remarks. It shows the fields of the columns
// the board shows, or all of them after "Pokaż wszystkie pola edycyjne". Its opener holds the
// row's lock while it is open (UPoleceniaEdycji.h); the editor takes none of its own.
#pragma once

#include "ledger/UWierszMiesiaca.h"
#include "ui/UDaneEdycji.h"
#include "ui/uGeometriaOkna.h"

#include <QDialog>
#include <QVariant>

#include <map>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace tavik {

class TPolaczenie;
class TParametry;
class TPoleDaty;
class TPoleKwoty;
class TPoleUwag;
class TWybierakStatusu;

class TFrmEdycja : public QDialog {
    Q_OBJECT
public:
    TFrmEdycja(TPolaczenie& polaczenie, TParametry& parametry, const TWidocznoscTablicy& widocznosc,
               int idDanych, QWidget* rodzic = nullptr);

    // The window's design height for the shown groups: 65 plus, per shown group, its height
    // plus 3. A screen lower than that gets the window as high as it allows, the groups
    // scrolling inside.
    static constexpr int WysokoscStala = 65;
    static constexpr int OdstepGrupy = 3;

    // True in the show-all mode.
    bool WszystkiePola() const { return wszystkie_; }
    // A group's laid-out height as it counts for the window's height.
    int WysokoscGrupy(TGrupaEdycji grupa) const;
    // Whether the last "Zapisz" was committed (false also when it was rolled back: the window
    // then stays open with what the user entered).
    bool Zapisano() const { return zapisano_; }
    // Whether any field shows other than it did after loading.
    bool Zmieniono() const;

    // Escape, "Anuluj" and the close box: asks "Zapisać zmiany?" when something was changed.
    void reject() override;

protected:
    // Tab and Shift+Tab in reading order (TKolejnoscTab.h).
    bool focusNextPrevChild(bool dalej) override;
    void showEvent(QShowEvent* e) override;

private:
    struct TKontrolka {
        const TOpisPola* Opis = nullptr;
        QLabel* Etykieta = nullptr;
        QWidget* Edytor = nullptr;
        QToolButton* Przycisk = nullptr;
        // Whether the field took the row's value, and what the field showed then.
        bool Wczytane = false;
        QVariant Pokazane;
    };

    void zbuduj();
    QWidget* utworzEdytor(const TOpisPola& opis, QWidget* rodzic);
    void FormShow();
    void ZastosujWidocznosc(bool wszystkie, TMiejsceOkna miejsce);
    void WczytajWiersz();
    void BtnPrzelaczClick();
    void BtnZapiszClick();
    void BtnUwagiClick(const QString& kolumna);
    std::map<QString, fb::Value> wartosciDoZapisu() const;
    // What a field shows, in a form to compare with what it showed after loading.
    static QVariant pokazane(const TKontrolka& k);
    // The first date field whose text is no date; nullptr when there is none.
    TPoleDaty* blednaData() const;

    TPolaczenie& polaczenie_;
    TParametry& parametry_;
    TWidocznoscTablicy widocznosc_;
    int idDanych_;
    // Kept from the loaded row for the opening-balance propagation.
    int idFirmy_ = -1;
    int rok_ = -1;
    TWierszMiesiaca wiersz_;
    bool wszystkie_ = false;
    bool zapisano_ = false;

    std::map<QString, TKontrolka> kontrolki_;
    std::map<TGrupaEdycji, QGroupBox*> grupy_;
    std::map<TPodgrupaPodatku, QGroupBox*> podgrupy_;
    QLabel* naglowek_ = nullptr;
    QScrollArea* przewijanie_ = nullptr;
    QWidget* zawartosc_ = nullptr;  // the groups, inside przewijanie_
    int szerokosc_ = 0;             // the width for every field shown
    QPushButton* przelacz_ = nullptr;
    QPushButton* zapisz_ = nullptr;
    QPushButton* anuluj_ = nullptr;
};

}  // namespace tavik
