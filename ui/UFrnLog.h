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

private:
    // "Usuń": asks, deletes on Yes (a failure is said) and closes; on No the window stays.
    void BtnUsunClick();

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

    QPushButton* PrzyciskUsun() const { return usun_; }

protected:
    // Tab and Shift+Tab in reading order (TKolejnoscTab.h).
    bool focusNextPrevChild(bool dalej) override;
    bool eventFilter(QObject* obiekt, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    // Shows the current message in the preview (an empty one without a current message).
    void PokazMail();
    // "Usuń ": the purge window, then the log read again from the newest message.
    void Usun();
    // The grid shows the messages the search ("Szukaj:": company, address, subject) and the
    // days "Wysłane od:" and "do:" (empty: no bound) let through.
    void Filtruj();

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
