// The company-year parameters window: adds a company (or a company and one of its shareholders)
// to the user's roster of an accounting year, or edits the parameters of a roster row. The
// fields, their defaults and limits, the rules between them, the checks and the save belong to
// TEdycjaFirm (ledger/UEdycjaFirm.h); the window shows them and hands on what the user entered.
// In edit mode its opener holds the roster row's lock while it is open; the window takes none.
#pragma once

#include "ledger/UEdycjaFirm.h"

#include <QComboBox>
#include <QDialog>
#include <QSpinBox>

#include <map>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStandardItemModel;
class QTabWidget;

namespace tavik {

class TParametry;
class TPolaczenie;
class TPoleDaty;
class TPoleKwoty;
class TPoleTekstu;

// A day of the month within the field's limits. A stored day outside them (0 in a row copied
// from a year that had none, or null) is shown as it is and written back as it was as long as
// the user leaves it: the limits bind what the user enters, not what others stored.
class TPoleDnia : public QSpinBox {
    Q_OBJECT
public:
    TPoleDnia(int minimum, int maksimum, QWidget* rodzic = nullptr);
    void UstawDzien(const fb::Value& dzien);
    fb::Value Dzien() const;
    // Whether the field shows a stored value outside its limits.
    bool Zachowany() const { return zachowany_ && value() == minimum(); }

private:
    int minimum_, maksimum_;
    fb::Value zapisany_;
    bool zachowany_ = false;
};

// A pick list whose value is the position of the chosen item. A stored value that names no
// item (null, -1, an unknown number) leaves nothing chosen and is written back as it was.
class TListaPozycji : public QComboBox {
    Q_OBJECT
public:
    explicit TListaPozycji(const QStringList& pozycje, QWidget* rodzic = nullptr);
    void UstawWartosc(const fb::Value& wartosc);
    fb::Value Wartosc() const;

private:
    fb::Value zapisana_;
};

// The picker of "Wybierz firmę i udziałowca:": a choice is made only when its list closes on an
// entry (Enter or a click there). With the list closed, the arrow and page keys, typed letters
// and the mouse wheel change nothing; F4, Alt+Down and Space open the list.
class TWybierakFirmy : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
};

class TBlokada;

class TFrmEdycjaFirm : public QDialog {
    Q_OBJECT
public:
    // idZldFirmy: the roster row to edit; 0 adds a new one.
    TFrmEdycjaFirm(TPolaczenie& polaczenie, int rok, int idZldFirmy, QWidget* rodzic = nullptr);
    ~TFrmEdycjaFirm() override;

    // Opens the window modally for the roster row (0: add mode) of the accounting year. True
    // when something was stored. What goes wrong while it opens is shown to the user.
    static bool Edytuj(TPolaczenie& polaczenie, TParametry& parametry, int rok, int idZldFirmy,
                       QWidget* rodzic = nullptr);

    // The opening steps: the picker's list, the defaults or the row. False (after a message)
    // when the row to edit is not there. Throws fb::Error when the database fails.
    bool Przygotuj();

    // Controls, for the opener and for tests.
    TEdycjaFirm& Dane() { return dane_; }
    QWidget* Pole(const QString& kolumna) const;
    QLabel* Etykieta(const QString& kolumna) const;
    QCheckBox* PoleWyboru(const QString& kolumna) const;
    TListaPozycji* Lista(const QString& kolumna) const;
    TPoleDnia* Dzien(const QString& kolumna) const;
    TPoleKwoty* Kwota(const QString& kolumna) const;
    TPoleDaty* Data(const QString& kolumna) const;
    QLineEdit* Linia(const QString& kolumna) const;
    TPoleTekstu* Memo(const QString& kolumna) const;
    // What the fields hold, as the save would write it.
    TWartosciFirmy Wartosci() const;
    bool Zapisano() const { return zapisano_; }

    // The picker's entry at `wiersz` chosen as the user chooses it (on close-up). An entry whose
    // roster row exists turns the window into edit mode on it under the row's lock; while another
    // user holds that lock the window says so and stays in add mode.
    void WybierzPozycje(int wiersz);

    // Whether anything differs from what the window showed when it was filled (in add mode
    // also a chosen company).
    bool Zmieniono() const;
    // Escape, "Anuluj" and the close box: asks "Zapisać zmiany?" when something was changed.
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    // Tab and Shift+Tab in reading order (TKolejnoscTab.h).
    bool focusNextPrevChild(bool dalej) override;

private:
    void zbuduj();
    QWidget* utworzPole(const TOpisPolaFirmy& opis, QWidget* rodzic);
    void ustawTryb();
    void wczytaj(const TWartosciFirmy& wartosci);
    void ZaliczkaPitChange(bool przyOtwarciu);
    void ZaliczkaCitChange(bool przyOtwarciu);
    void ZusCzyPlaciChange();
    void ZusZrodloChange();
    void BtnZapiszClick();

    TPolaczenie& polaczenie_;
    TEdycjaFirm dane_;
    int idZldFirmy_;
    bool zapisano_ = false;
    bool wczytywanie_ = false;
    TWartosciFirmy pokazane_;  // Wartosci() right after the window was filled
    std::unique_ptr<TBlokada> blokadaWiersza_;  // a row the picker opened
    QList<TPozycjaWyboru> pozycje_;

    std::map<QString, QWidget*> pola_;
    std::map<QString, QLabel*> etykiety_;
    TWybierakFirmy* wybierak_ = nullptr;
    QStandardItemModel* modelWyboru_ = nullptr;
    QLabel* etykietaWyboru_ = nullptr;
    QLabel* etykietaFirmy_ = nullptr;
    QLabel* liniaFirmy_ = nullptr;
    QTabWidget* zakladki_ = nullptr;
    QScrollArea* przewijanie_ = nullptr;
    QPushButton* zapisz_ = nullptr;
    QPushButton* anuluj_ = nullptr;
};

}  // namespace tavik
