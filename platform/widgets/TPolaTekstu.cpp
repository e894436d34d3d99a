/*
 * Turns text entering one-line and multi-line fields into text the database columns can take, and
 * tells the user what was changed. Both kinds of field send new text through PrzygotujTekst; its
 * result says what was replaced or cut, UwagaOTekscie words that and PokazUwage shows it. The
 * one-line field does this in its validator, the multi-line one in its key, input method and paste
 * handlers, before the text reaches the document. The multi-line field also keeps the text as
 * given and as first shown, so that an untouched text goes back unaltered.
 */
#include "platform/widgets/TPolaTekstu.h"

#include "platform/text/Cp1250.h"
#include "platform/text/Liczebniki.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QToolTip>
#include <QVariant>

#include <climits>

namespace tavik {

namespace {

// A dynamic property holds the last note, so a plain QLineEdit can carry one without a class of
// its own.
const char* const WlasciwoscUwagi = "tavikUwaga";

}  // namespace

QString UwagaOTekscie(const TWstawianyTekst& wstawiany, int limit) {
    QStringList zdania;
    if (wstawiany.Zastapione > 0)
        zdania << QStringLiteral("Znaków, których nie można zapisać w bazie danych (spoza strony kodowej "
                                 "Windows-1250), jest %1; zastąpiono je znakiem „?”.")
                      .arg(wstawiany.Zastapione);
    if (wstawiany.Obciety) zdania << QStringLiteral("Pole mieści najwyżej %1; resztę pominięto.").arg(PoLiczbie(limit, formy::Znak));
    return zdania.join(QLatin1Char('\n'));
}

void PokazUwage(QWidget* pole, const QString& uwaga) {
    if (!pole) return;
    const QString poprzednia = OstatniaUwaga(pole);
    pole->setProperty(WlasciwoscUwagi, uwaga);
    if (uwaga.isEmpty()) {
        // The tooltip is cleared only while it is still the last note; one set by somebody else
        // since then stays.
        if (!poprzednia.isEmpty() && pole->toolTip() == poprzednia) pole->setToolTip(QString());
        return;
    }
    pole->setToolTip(uwaga);
    QToolTip::showText(pole->mapToGlobal(QPoint(0, pole->height())), uwaga, pole);
}

QString OstatniaUwaga(const QWidget* pole) { return pole ? pole->property(WlasciwoscUwagi).toString() : QString(); }

// --- TWalidatorTekstu ---

TWalidatorTekstu::TWalidatorTekstu(int dlugosc, QObject* rodzic) : QValidator(rodzic), dlugosc_(dlugosc) {}

QValidator::State TWalidatorTekstu::validate(QString& tekst, int& pozycja) const {
    // INT_MAX means nothing is cut here: the length is kept by the field's own setMaxLength.
    const TWstawianyTekst w = PrzygotujTekst(tekst, INT_MAX, false);
    if (!w.Zmieniony() && w.Tekst == tekst) return Acceptable;
    // The part before the cursor is prepared by itself and its new length is the cursor's place.
    // This must come before `tekst` is overwritten.
    pozycja = PrzygotujTekst(tekst.left(pozycja), INT_MAX, false).Tekst.size();
    tekst = w.Tekst;
    if (w.Zastapione > 0) PokazUwage(qobject_cast<QWidget*>(parent()), UwagaOTekscie(w, dlugosc_));
    // Input is corrected and accepted, never refused, so a keystroke or paste is not lost.
    return Acceptable;
}

void OgraniczPoleTekstu(QLineEdit* pole, int dlugosc) {
    pole->setMaxLength(dlugosc);
    pole->setValidator(new TWalidatorTekstu(dlugosc, pole));
}

// --- TPoleTekstu ---

TPoleTekstu::TPoleTekstu(int limitPisania, QWidget* rodzic) : QPlainTextEdit(rodzic), limit_(limitPisania) {
    setTabChangesFocus(true);
}

void TPoleTekstu::UstawTekst(const QString& tekst) {
    setPlainText(tekst);
    wstawiony_ = tekst;
    // Read back because the editor turns CR LF into a single line feed; compared with the given
    // text, an untouched field would look changed.
    pokazany_ = toPlainText();
}

bool TPoleTekstu::Zmieniony() const { return toPlainText() != pokazany_; }

// Stored line breaks are CR LF, as every memo column of the databases holds them.
QString TPoleTekstu::Tekst() const {
    if (!Zmieniony()) return wstawiony_;
    QString tekst = toPlainText();
    // CR LF is folded first: "a\r\nb" becomes "a\nb" and then "a\r\nb" again. Starting with the
    // lone CR would double each break.
    tekst.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    tekst.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    tekst.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return tekst;
}

int TPoleTekstu::wolneMiejsce() const {
    // A line break takes two characters of the column (CR LF).
    const auto dlugosc = [](const QString& t) {
        // Both signs are counted because selectedText() separates paragraphs with U+2029 and
        // toPlainText() with a line feed.
        return int(t.size() + t.count(QLatin1Char('\n')) + t.count(QChar::ParagraphSeparator));
    };
    const int zaznaczone = dlugosc(textCursor().selectedText());
    // The selection counts as free: with a limit of 10, 8 characters and 3 of them selected, 5 may
    // be typed. Below zero when UstawTekst put in more than the limit.
    return limit_ - (dlugosc(toPlainText()) - zaznaczone);
}

void TPoleTekstu::wstaw(const QString& tekst) {
    const TWstawianyTekst w = PrzygotujTekst(tekst, wolneMiejsce(), true);
    if (w.Zmieniony()) PokazUwage(this, UwagaOTekscie(w, limit_));
    if (w.Tekst.isEmpty() && !textCursor().hasSelection()) return;
    // A selection that was to be replaced goes even when nothing fits in its place.
    textCursor().insertText(w.Tekst);
    ensureCursorVisible();
}

void TPoleTekstu::keyPressEvent(QKeyEvent* e) {
    const bool sterujacy = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool nowaLinia = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    const QString tekst = e->text();
    // Backspace and the like carry unprintable text and go straight to the editor; Return does
    // too, hence its separate test.
    const bool znak = !tekst.isEmpty() && (tekst.front().isPrint() || tekst.front().isSurrogate() || nowaLinia);
    if (!sterujacy && znak) {
        if (wolneMiejsce() < 1) {
            PokazUwage(this, UwagaOTekscie(TWstawianyTekst{QString(), 0, true}, limit_));
            e->accept();
            return;
        }
        // Ordinary characters are left to the editor's own typing; only one to be replaced, or too
        // long for the room left, takes the path of a paste.
        if (!nowaLinia && (!tekst::MiesciSieWCp1250(tekst) || wolneMiejsce() < tekst.size())) {
            wstaw(tekst);
            e->accept();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(e);
}

void TPoleTekstu::inputMethodEvent(QInputMethodEvent* e) {
    const QString zatwierdzony = e->commitString();
    if (zatwierdzony.isEmpty()) {
        QPlainTextEdit::inputMethodEvent(e);
        return;
    }
    const TWstawianyTekst w = PrzygotujTekst(zatwierdzony, wolneMiejsce(), true);
    if (!w.Zmieniony()) {
        QPlainTextEdit::inputMethodEvent(e);
        return;
    }
    PokazUwage(this, UwagaOTekscie(w, limit_));
    // The event is rebuilt with the corrected text; the preedit text and the replaced range are
    // carried over so that the composition goes on as the input method expects.
    QInputMethodEvent poprawiony(e->preeditString(), e->attributes());
    poprawiony.setCommitString(w.Tekst, e->replacementStart(), e->replacementLength());
    QPlainTextEdit::inputMethodEvent(&poprawiony);
    e->accept();
}

bool TPoleTekstu::canInsertFromMimeData(const QMimeData* zrodlo) const {
    return zrodlo->hasText() && QPlainTextEdit::canInsertFromMimeData(zrodlo);
}

void TPoleTekstu::insertFromMimeData(const QMimeData* zrodlo) {
    if (zrodlo->hasText()) wstaw(zrodlo->text());
}

}  // namespace tavik
