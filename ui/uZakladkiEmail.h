// The e-mail tabs of the settings window: "Parametry e-mail" (the office's data, the SMTP server
// and the four switches of the sending), "Wzory e-mail" (the four templates in a small word
// processor with the list of template variables) and the two groups of "Parametry różne" that
// are stored with them (the statistics date and the ZUS contribution-holiday texts).
//
// The window builds the pages, loads them on every show (Wczytaj) and, on "Zapisz", takes the
// current template back into its slot and collects the fields (Pobierz); the checks and the
// storing are TParametryEmail's (ledger/UParametryEmail.h).
#pragma once

#include "ledger/UParametryEmail.h"

#include <QListWidget>
#include <QObject>
#include <QTextEdit>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QGroupBox;
class QLineEdit;
class QSpinBox;
class QToolButton;

namespace tavik {

// The rich-text editor of a template: Tahoma 8 pt, a vertical scroll bar, 15 pixels of margin
// left and right, and drops of template variables from their list at the character under the
// mouse.
class TPoleWzoru : public QTextEdit {
    Q_OBJECT
public:
    explicit TPoleWzoru(QWidget* rodzic = nullptr);
    // The MIME type of a variable dragged from the list; nothing else takes it.
    static const QString TypZmiennej;
    // The text position a drop at `punkt` (viewport coordinates) goes to; -1 below the text,
    // where no character is.
    int PozycjaUpuszczenia(const QPoint& punkt) const;

protected:
    bool canInsertFromMimeData(const QMimeData* zrodlo) const override;
    void insertFromMimeData(const QMimeData* zrodlo) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
};

// The variables list: read only; a double click or a drag hands an entry's text on.
class TListaZmiennych : public QListWidget {
    Q_OBJECT
public:
    explicit TListaZmiennych(QWidget* rodzic = nullptr);

protected:
    QMimeData* mimeData(const QList<QListWidgetItem*>& elementy) const override;
    QStringList mimeTypes() const override;
};

class TZakladkiEmail : public QObject {
    Q_OBJECT
public:
    // `folderModulu`: where the default template files lie and the file dialogs of the
    // templates start.
    TZakladkiEmail(const QString& folderModulu, QWidget* rodzic);

    QWidget* StronaParametrow() const { return stronaParametrow_; }
    QWidget* StronaWzorow() const { return stronaWzorow_; }
    QGroupBox* GrupaStatystyk() const { return grupaStatystyk_; }
    QGroupBox* GrupaWakacji() const { return grupaWakacji_; }

    // Fills every field and the four slots, makes "Wiadomość" current and applies the
    // authorisation rule. The variables list and the toolbar are set up as at the start.
    void Wczytaj(const TParametryEmail& p);
    // Keeps the current slot's subject and body (the first step of "Zapisz").
    void ZachowajBiezacyWzor();
    // The fields and slots as they stand (the slots as last kept).
    TParametryEmail Pobierz() const;

    // Makes slot `i` (0 "Wiadomość" .. 3 "VAT") current, keeping the edits of the one before.
    void PrzelaczWzor(int i);
    int BiezacyWzor() const { return biezacy_; }

    // Toolbar commands, as the buttons and lists run them.
    void Import();
    void Eksport();
    void WybierzLogo();
    // Feedback of the selection: font, colour, size, styles, alignment.
    void PokazFormatZaznaczenia();
    // "Rozmiar:" after typing: the number is set, anything else refused with a message.
    void UstawRozmiarZPola();
    // "Wyślij wiadomość testową": one message to the sender's address with the server settings
    // on screen; what happened is said in a message.
    void WyslijTestowa();
    // The installation's extra CA file for the test message.
    void UstawPlikCA(const QString& plik) { plikCA_ = plik; }

    // The fields, for the window's focus and for tests.
    struct Pola {
        QLineEdit *NazwaBr, *AdresUlica, *AdresMiasto, *Telefon, *Mail, *Odpowiedzialna, *Logo;
        QToolButton *WybierzLogo, *UsunLogo;
        QLineEdit *Host, *User, *Pass, *Username2, *Password2;
        QComboBox *Port, *Ssl, *TypAuth;
        QWidget *EtykietaUsername2, *EtykietaPassword2;
        QLabel* UzywaneHaslo;  // which login and password the chosen kind uses
        QPushButton* WyslijTestowa;
        QCheckBox *DodatkowaTresc, *Podglad, *PodgladMax, *TrybTest;
        QListWidget* Wzory;
        TListaZmiennych* Zmienne;
        QLineEdit* Temat;
        QToolButton *B, *I, *U, *S, *Lewo, *Srodek, *Prawo, *Import, *Eksport;
        QComboBox *Font, *Kolor, *Rozmiar;
        TPoleWzoru* Edytor;
        // Beside the reminder's slot only: whether reminders go, and from which working day.
        QWidget* Przypomnienia;
        QCheckBox* PrzypomnieniaWlaczone;
        QSpinBox* PrzypomnieniaDzien;
        QComboBox* DataZliczania;
        QLineEdit *TekstWakacji, *TekstBrakuWakacji;
    };
    const Pola& Pole() const { return p_; }

    // The colours of "Kolor:": "Brak" (no colour) and the sixteen HTML 4 names.
    static const QStringList& NazwyKolorow();

protected:
    // Enter in "Rozmiar:" is taken here, before the list looks the text up among its items.
    bool eventFilter(QObject* obiekt, QEvent* e) override;

private:
    QObject* poleRozmiaru_ = nullptr;  // the text field of "Rozmiar:"; its Enter is taken here
    QWidget* zbudujParametry(QWidget* rodzic);
    QWidget* zbudujWzory(QWidget* rodzic);
    void zbudujRozne(QWidget* rodzic);
    QWidget* zbudujPasek(QWidget* rodzic);
    void pokazWzor(int i);
    void regulaSsl();
    void regulaAutoryzacji();
    void pokazUzywaneHaslo();
    void formatuj(const QTextCharFormat& format);
    void wyrownaj(Qt::Alignment wyrownanie);
    void ustawKombo(QComboBox* kombo, const QString& tekst);

    QString folderModulu_;
    QWidget* stronaParametrow_ = nullptr;
    QWidget* stronaWzorow_ = nullptr;
    QGroupBox* grupaStatystyk_ = nullptr;
    QGroupBox* grupaWakacji_ = nullptr;
    Pola p_{};

    std::array<TWzorEmail, LiczbaWzorow> wzory_;
    int biezacy_ = -1;
    // What the window does not change unless the user does: a stored SSL kind or authorisation
    // that the lists do not offer, and how the passwords were read.
    QString sslZapisany_, typAuthZapisany_;
    QString plikCA_;
    TParametryEmail wczytane_;
    bool passZmienione_ = false, password2Zmienione_ = false;
};

}  // namespace tavik
