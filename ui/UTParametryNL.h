// "News Letter": the extra-content dialog of a send. The user confirms or changes the subject,
// types a text that takes the place of "{WIADOMOSC}" in the message, and picks files to attach.
#pragma once

#include "mail/uWysylka.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace tavik {

class TParametryNL : public QDialog {
    Q_OBJECT
public:
    explicit TParametryNL(QWidget* parent = nullptr);

    // In and out: the subject shown in "Tytuł News lettera:"; after "Wyślij" the edited text.
    QString Temat;
    // Out, after "Wyślij": the text with every line break as "<BR>" (markup typed stays markup),
    // the attachment paths in list order.
    QString DodatkowaTresc;
    TZalaczniki Zalaczniki;
    bool Zatwierdzono = false;

    // In: a note shown above the text field (where the text will go), hidden when empty.
    QString Uwaga;

    // Shows the dialog modally over `rodzic` with `temat` and `uwaga`; the results when the user
    // pressed "Wyślij". Fits a TPokazDialogNL.
    static std::optional<TDodatkiWysylki> Pokaz(const QString& temat, const QString& uwaga, QWidget* rodzic);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FormShow();
    void BtnDodajClick();
    void BtnUsunClick();
    void BtnWyslijClick();

    QLineEdit* temat_ = nullptr;
    QListWidget* lista_ = nullptr;
    QPlainTextEdit* tresc_ = nullptr;
    QLabel* uwaga_ = nullptr;
    QPushButton* dodaj_ = nullptr;
    QPushButton* usun_ = nullptr;
    QPushButton* wyslij_ = nullptr;
    QPushButton* anuluj_ = nullptr;
};

}  // namespace tavik
