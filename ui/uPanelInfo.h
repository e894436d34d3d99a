// The information strip at the bottom of the main window through which the update checker
// talks to the user: a bold text, a button beside it and a progress bar.
#pragma once

#include <QFrame>

class QLabel;
class QProgressBar;
class QPushButton;

namespace tavik {

class TPanelInfo : public QFrame {
    Q_OBJECT
public:
    // Docked at the bottom of `okno` (last in its box layout) and hidden until first used.
    explicit TPanelInfo(QWidget* okno);

    // Shows step `krok` with `tekst`; the button only with a caption, the bar only when asked.
    void Pokaz(int krok, const QString& tekst, const QString& przycisk, bool pasek);
    // The step on the strip; -1 before the first.
    int Krok() const { return krok_; }
    void UstawPostep(int procent);

    // The text of the step (the label shows it cut with "…" when the strip is too narrow).
    const QString& Tekst() const { return tekst_; }

signals:
    void Kliknieto();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void uloz();
    QString tekst_;
    QLabel* etykieta_;
    QPushButton* przycisk_;
    QProgressBar* pasek_;
    int krok_ = -1;
};

}  // namespace tavik
