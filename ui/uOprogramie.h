// The About window and the opener of the help document.
#pragma once

#include <QDialog>
#include <QString>

class QTextEdit;

namespace tavik {

class TOprogramie : public QDialog {
    Q_OBJECT
public:
    // `wersja` is the version text, `stronaWsparcia` the maker's support page.
    TOprogramie(const QString& wersja, const QString& stronaWsparcia, QWidget* parent = nullptr);

    QTextEdit* Informacje() const { return informacje_; }
    QTextEdit* Historia() const { return historia_; }

private:
    QTextEdit* informacje_;
    QTextEdit* historia_;
};

// Opens "Pomoc.pdf" kept next to the module library.
class TPomoc {
public:
    TPomoc(const QString& sciezkaModulu, QWidget* okno);
    const QString& Sciezka() const { return sciezka_; }
    bool Istnieje() const;
    // Wait cursor while the desktop is asked to open the document; false when it could not be.
    bool Otworz() const;

private:
    QString sciezka_;
    QWidget* okno_;
};

}  // namespace tavik
