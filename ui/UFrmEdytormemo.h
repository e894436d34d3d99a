// The remark editor: a larger window for one remark text of the monthly record editor.
#pragma once

#include <QDialog>
#include <QString>

class QGroupBox;
class QPushButton;

namespace tavik {

class TPoleUwag;

class TFrmEdytormemo : public QDialog {
    Q_OBJECT
public:
    // The width of every remark column.
    static constexpr int LimitZnakow = 3000;

    // `tytul` is the caption of the group around the text.
    TFrmEdytormemo(const QString& tytul, const QString& tekst, QWidget* rodzic = nullptr);

    // Shows the editor modally centred on `rodzic`; true with the new text in `tekst` after
    // "Zapisz", false with `tekst` untouched after "Anuluj" or closing the window.
    static bool Edytuj(QWidget* rodzic, const QString& tytul, QString& tekst);

    // Escape, "Anuluj" and the close box: asks "Zapisać zmiany?" when the text was changed.
    void reject() override;

protected:
    // Tab and Shift+Tab in reading order (TKolejnoscTab.h).
    bool focusNextPrevChild(bool dalej) override;

private:
    // The text taken by "Zapisz"; meaningful only when Zaakceptowano().
    const QString& Wynik() const { return wynik_; }
    bool Zaakceptowano() const { return zaakceptowano_; }
    void BtnZapiszClick();

    QGroupBox* grupa_;
    TPoleUwag* memo_;
    QPushButton* zapisz_;
    QPushButton* anuluj_;
    QString wynik_;
    bool zaakceptowano_ = false;
};

}  // namespace tavik
