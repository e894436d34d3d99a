// A one-line label for a text that may be longer than the room it gets: names and other texts
// from the databases. It shows the text as written (never as markup), cut at the right with "…"
// when it does not fit, and then gives the whole text as its tooltip. It asks its layout for
// the whole text's width but takes whatever width it is given, so that a long name never
// widens its window.
#pragma once

#include <QLabel>

namespace tavik {

class TEtykietaSkracana : public QLabel {
    Q_OBJECT
public:
    explicit TEtykietaSkracana(QWidget* rodzic = nullptr);
    explicit TEtykietaSkracana(const QString& tekst, QWidget* rodzic = nullptr);

    // The text as drawn at the present width; text() is always the whole text.
    QString WidocznyTekst() const;
    bool Skrocona() const { return WidocznyTekst() != jednaLinia(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;
    bool event(QEvent* e) override;

private:
    QString jednaLinia() const;  // the text with its line breaks as blanks
    QRect obszarTekstu() const;
};

}  // namespace tavik
