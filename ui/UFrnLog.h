// "Wysłane maile": the register of every user's sent messages, newest first; a double click or
// Enter shows a message again as it was sent (its subject, attachments and the current logo);
// administrators purge the log up to a day in "Usuwanie historii wysłanych maili".
#pragma once

#include "ledger/UWyslaneMaile.h"

#include <QDialog>

#include <memory>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tavik {

class TPolaczenie;
class TParametry;
class TSiatka;
class TPoleDaty;

class TFrmusuwanieLoga : public QDialog {
    Q_OBJECT
public:
    TFrmusuwanieLoga(TPolaczenie& polaczenie, TWyslaneMaile& log, QWidget* parent = nullptr);

    QDateEdit* PoleDaty() const { return data_; }
    QLabel* Ostrzezenie() const { return ostrzezenie_; }
    QPushButton* PrzyciskUsun() const { return usun_; }
    QPushButton* PrzyciskAnuluj() const { return anuluj_; }

    // "Usuń": asks, deletes on Yes (a failure is said) and closes; on No the window stays.
    void BtnUsunClick();

private:
    TPolaczenie& polaczenie_;
    TWyslaneMaile& log_;
    QLabel* ostrzezenie_ = nullptr;
    QDateEdit* data_ = nullptr;
    QPushButton* usun_ = nullptr;
    QPushButton* anuluj_ = nullptr;
};

class TFrnLog : public QDialog {
    Q_OBJECT
public:
    TFrnLog(TPolaczenie& polaczenie, TParametry& parametry, QWidget* parent = nullptr);
    ~TFrnLog() override;

    // Reads the log and goes to the newest message. Database errors are thrown (to the opener).
    void Otworz();

    // Shows the current message in the preview (an empty one without a current message).
    void PokazMail();
    // "Usuń ": the purge window, then the log read again from the newest message.
    void Usun();

    TSiatka* Siatka() const { return siatka_; }
    // "Szukaj:" (company, address, subject) and the days "Od:" and "Do:" (empty: no bound).
    QLineEdit* PoleSzukaj() const { return szukaj_; }
    TPoleDaty* PoleOd() const { return od_; }
    TPoleDaty* PoleDo() const { return do_; }
    // The grid shows the messages the search and the days let through.
    void Filtruj();
    QPushButton* PrzyciskUsun() const { return usun_; }
    QPushButton* PrzyciskZamknij() const { return zamknij_; }

protected:
    // Tab and Shift+Tab in reading order (TKolejnoscTab.h).
    bool focusNextPrevChild(bool dalej) override;
    bool eventFilter(QObject* obiekt, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    TPolaczenie& polaczenie_;
    TWyslaneMaile log_;
    TZbiorWierszy wiersze_;
    TSiatka* siatka_ = nullptr;
    QLineEdit* szukaj_ = nullptr;
    TPoleDaty* od_ = nullptr;
    TPoleDaty* do_ = nullptr;
    QPushButton* usun_ = nullptr;
    QPushButton* zamknij_ = nullptr;
};

}  // namespace tavik
