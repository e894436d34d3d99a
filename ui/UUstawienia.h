// The settings window "[F2] Ustawienia": the user's companies of the accounting year ("Moje
// firmy") with the year copy, the caretaker assignment (administrators only), the e-mail
// parameters and templates, and "Parametry różne" with the reset of the stored grid layouts.
//
// How the main window uses it:
//
//   TFrmUstawienia okno(polaczenie, parametry, rok, &raport, this);
//   okno.exec();
//   if (okno.ZamknijModul()) ...    // the layouts were reset: close without storing them
//   if (okno.ZmienionoFirmy()) ...  // the roster changed: refresh the whole month
//
// Roster changes (add, edit, remove, year copy) and the layout reset are stored at once;
// "Anuluj" does not undo them.
#pragma once

#include "ledger/UMojeFirmy.h"
#include "ledger/UParametryEmail.h"

#include <QDialog>

#include <functional>
#include <vector>

class QGroupBox;
class QPushButton;
class QTabWidget;
class QTableView;

namespace tavik {

class TPolaczenie;
class TParametry;
class TRaport;
class TModelMoichFirm;
class TZakladkiEmail;

class TFrmUstawienia : public QDialog {
    Q_OBJECT
public:
    TFrmUstawienia(TPolaczenie& polaczenie, TParametry& parametry, int rok, TRaport* raport,
                   QWidget* rodzic = nullptr);
    ~TFrmUstawienia() override;

    // Opens the company-year parameters editor modally over `rodzic`: add mode for
    // idZldFirmy 0, else edit mode on that roster row (its lock is held by the caller while the
    // editor is open). True when the editor saved. TFrmEdycjaFirm::Edytuj unless a test puts
    // a stand-in here.
    std::function<bool(TPolaczenie&, TParametry&, int rok, int idZldFirmy, QWidget* rodzic)> OtworzEdycjeFirmy;

    // Output flags, cleared on every show.
    bool ZmienionoFirmy() const { return zmienionoFirmy_; }
    bool ZamknijModul() const { return zamknijModul_; }

    // The e-mail pages.
    TZakladkiEmail* ZakladkiEmail() const { return email_; }

    // Whether the e-mail settings differ from what the window showed when it was filled.
    bool Zmieniono() const;
    // Escape, "Anuluj" and the close box: asks "Zapisać zmiany?" when something was changed.
    void reject() override;

public slots:
    // For the caretaker assignment tab after it changed links: reopens "Moje firmy" and sets the
    // roster-changed flag.
    void PrzydzialyZmienione();

signals:
    // The caretaker assignment tab was selected: it opens its list.
    void zakladkaPrzydzialowWybrana();

protected:
    // Tab and Shift+Tab in reading order (TKolejnoscTab.h).
    bool focusNextPrevChild(bool dalej) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* obiekt, QEvent* e) override;

private:
    // "Moje firmy": its lines, the focused line's roster row id (0 when the list is empty).
    const std::vector<TFirmaUzytkownika>& Firmy() const;
    int BiezacaFirma() const;
    bool UstawBiezacaFirme(int idZldFirmy);

    // The commands; each runs through the shared command runner (nothing is thrown).
    void Dodaj();
    void Edytuj();
    void Usun();
    void KopiujFirmy();
    void PrzywrocUkladSiatek();
    void Zapisz();

    void FormShow();
    void otworzListe(int naFirme);
    void aktualizujPolecenia();
    void edytuj();
    void wczytajEmail();
    void zapisz();
    QWidget* zbudujMojeFirmy();
    QWidget* zbudujParametryRozne();

    TPolaczenie& polaczenie_;
    TParametry& parametry_;
    int rok_;
    TRaport* raport_;  // for the template conversion of the e-mail tabs
    TMojeFirmy mojeFirmy_;
    bool zmienionoFirmy_ = false;
    bool zamknijModul_ = false;

    QTabWidget* zakladki_ = nullptr;
    QWidget* przydzialy_ = nullptr;
    QGroupBox* grupaFirm_ = nullptr;
    QTableView* lista_ = nullptr;
    TModelMoichFirm* model_ = nullptr;
    QPushButton* dodaj_ = nullptr;
    QPushButton* edytuj_ = nullptr;
    QPushButton* usun_ = nullptr;
    QPushButton* kopiuj_ = nullptr;
    QPushButton* przywrocUklad_ = nullptr;
    TZakladkiEmail* email_ = nullptr;
    bool emailWczytany_ = false;  // a failed load is never stored over what the database holds
    TParametryEmail zapisaneEmail_, pokazaneEmail_;
    QPushButton* zapisz_ = nullptr;
    QPushButton* anuluj_ = nullptr;
};

}  // namespace tavik
