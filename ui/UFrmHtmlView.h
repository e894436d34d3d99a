// "Podgląd": an HTML page in a viewer with its subject and attachment list, in the modes of
// TPodglad (mail/uPodglad.h): look at a message, confirm or skip it before sending, read the
// report of a batch. The picture a mail refers to as "cid:logo_small" is shown from the logo file;
// nothing else the page refers to is loaded, and links are not followed.
#pragma once

#include "mail/uPodglad.h"

#include <QDialog>
#include <QTextBrowser>

class QGroupBox;
class QListWidget;
class QPushButton;

namespace tavik {

// The viewer: resolves the inline logo from its file and nothing else.
class TPrzegladarkaMaila : public QTextBrowser {
    Q_OBJECT
public:
    explicit TPrzegladarkaMaila(QWidget* parent = nullptr);
    void UstawLogo(const QString& plik) { logo_ = plik; }
    QVariant loadResource(int typ, const QUrl& adres) override;

private:
    QString logo_;
};

class TFrmHtmlView : public QDialog {
    Q_OBJECT
public:
    explicit TFrmHtmlView(QWidget* parent = nullptr);

    // Set by the caller before exec() (and the caption and window state where needed).
    QString Html;
    int Tryb = TPodglad::Widok;
    QString Temat;
    QStringList Zalaczniki;
    QString Logo;
    // Read after exec(): true only when the user chose "Pomiń".
    bool Pominiety = false;

    // Sets the fields, caption and state from `podglad`, shows the window modally and returns
    // Pominiety. Fits a TPokazPodglad.
    static bool Pokaz(const TPodglad& podglad, QWidget* rodzic);

protected:
    void showEvent(QShowEvent* e) override;

private:
    // Applies the fields as showing the window does.
    void FormShow();

    QGroupBox* grupaZalacznikow_ = nullptr;
    QGroupBox* grupaPodgladu_ = nullptr;
    QListWidget* lista_ = nullptr;
    TPrzegladarkaMaila* przegladarka_ = nullptr;
    QPushButton* pomin_ = nullptr;
    QPushButton* drugi_ = nullptr;
    bool pokazano_ = false;
};

}  // namespace tavik
