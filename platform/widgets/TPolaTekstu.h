// Text fields for the text columns of the databases. The databases keep text in Windows-1250
// while the connection sends UTF-8, so a character the code page lacks makes the whole write
// fail. Whatever the user types, pastes or drops into one of these fields is therefore made
// storable on the way in: each character the code page lacks is replaced by '?' and a text
// longer than the room left is cut, and the field says so in a note beside it. Every field
// that edits a text column goes through here.
#pragma once

#include "platform/text/TekstKolumny.h"

#include <QPlainTextEdit>
#include <QString>
#include <QValidator>

class QLineEdit;

namespace tavik {

// The note for a changed piece: which characters were replaced, where it was cut.
QString UwagaOTekscie(const TWstawianyTekst& wstawiany, int limit);

// Shows a note beside a field at once and keeps it as the field's tooltip and last note; an
// empty note takes the last one away.
void PokazUwage(QWidget* pole, const QString& uwaga);
QString OstatniaUwaga(const QWidget* pole);

// The validator of a one-line text field: replaces what Windows-1250 lacks, with the note.
class TWalidatorTekstu : public QValidator {
    Q_OBJECT
public:
    TWalidatorTekstu(int dlugosc, QObject* rodzic = nullptr);
    State validate(QString& tekst, int& pozycja) const override;

private:
    int dlugosc_;
};

// Puts a one-line field under the rules of a column `dlugosc` characters wide: typing and
// pasting stop at the length, characters the code page lacks become '?'.
void OgraniczPoleTekstu(QLineEdit* pole, int dlugosc);

// A multi-line text field. Typing stops at `limitPisania` characters, a paste or a drop is cut
// at it; a text put in by the program (UstawTekst) stays whole. As long as the user has not
// changed it, Tekst() gives back exactly the text that was put in (with its "\r\n" and its
// other characters that the editor itself would show otherwise); a changed text comes back with
// its line breaks as CR LF, each counting two characters against the limit.
class TPoleTekstu : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TPoleTekstu(int limitPisania, QWidget* rodzic = nullptr);
    int LimitPisania() const { return limit_; }
    QString Tekst() const;
    void UstawTekst(const QString& tekst);
    // Whether what the field shows differs from what was put in.
    bool Zmieniony() const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void insertFromMimeData(const QMimeData* zrodlo) override;
    bool canInsertFromMimeData(const QMimeData* zrodlo) const override;

private:
    // How many characters may still be typed in place of the current selection.
    int wolneMiejsce() const;
    void wstaw(const QString& tekst);

    int limit_;
    QString wstawiony_;  // as put in by UstawTekst
    QString pokazany_;   // as the editor showed it then
};

}  // namespace tavik
