// Buttons and rows of controls that keep their captions whole at any window width the windows
// allow: a button as wide as its caption with room at both ends, and a row in a left and a
// right part that goes onto more lines instead of squeezing its controls.
#pragma once

#include <QLayout>
#include <QList>
#include <QPushButton>

namespace tavik {

// A push button at least as wide as its caption plus MarginesPrzycisku at each end, whatever
// padding the style gives (a tight one makes the caption touch the border). Follows its caption
// when it changes.
class TPrzycisk : public QPushButton {
    Q_OBJECT
public:
    static constexpr int MarginesPrzycisku = 10;
    explicit TPrzycisk(const QString& tekst, QWidget* rodzic = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};

// A row of controls in two parts: the left part from the left edge, the right part ending at
// the right edge, on one line while the row is as wide as both need. Narrower, each part takes
// lines of its own (the right part right-aligned) and a part wider than the row goes on over
// more lines. Each control keeps its size hint; only one wider than the whole row is narrowed.
// Controls hidden take no room.
class TUkladRzedu : public QLayout {
public:
    explicit TUkladRzedu(QWidget* rodzic = nullptr);
    ~TUkladRzedu() override;

    void DodajLewy(QWidget* w);
    void DodajPrawy(QWidget* w);
    // Blank room in the left part (dropped at the start of a line).
    void DodajOdstep(int piksele);

    // QLayout: an item added as such goes into the left part.
    void addItem(QLayoutItem* element) override;
    int count() const override;
    QLayoutItem* itemAt(int indeks) const override;
    QLayoutItem* takeAt(int indeks) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int szerokosc) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& r) override;

private:
    struct TPozycja {
        QLayoutItem* Element;
        bool Prawy;
    };
    // Lays the controls out in `r` (contents, without margins) and returns the height taken;
    // places them only when `umiesc`.
    int uloz(const QRect& r, bool umiesc) const;
    int odstep() const;

    QList<TPozycja> pozycje_;
};

}  // namespace tavik
