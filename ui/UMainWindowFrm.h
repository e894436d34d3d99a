// The module's one window. For now it connects to the host's databases when first shown and
// tells what it is connected to; the board grows here.
#pragma once

#include "Q7Interfejsy.h"

#include <QDialog>

class QLabel;

namespace tavik {

class TPolaczenie;

class TMainWindowFrm : public QDialog {
    Q_OBJECT
public:
    TMainWindowFrm(TPolaczenie& polaczenie, q7::IQ7PubliczneApi* api, QWidget* parent = nullptr);
    ~TMainWindowFrm() override;

    // True once both databases are open.
    bool Polaczono() const { return polaczono_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FormShow();

    TPolaczenie& polaczenie_;
    q7::IQ7PubliczneApi* api_;
    QLabel* tytul_ = nullptr;
    QLabel* konfiguracja_ = nullptr;
    QLabel* uzytkownik_ = nullptr;
    QLabel* stan_ = nullptr;
    bool pokazano_ = false;
    bool polaczono_ = false;
};

}  // namespace tavik
