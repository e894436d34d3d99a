// The fields of the month editor as its user finds them: in the group (or tax sub-group) of
// the field, beside the label the field table gives it, a check box by its caption, a remark's
// "..." beside its memo. A field the window does not show is not found (nullptr).
#pragma once

#include "tests/wspolne/JakUzytkownik.h"
#include "ui/UDaneEdycji.h"
#include "ui/UPolaEdycji.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QToolButton>

namespace edytor {

// The group box shown with the title of the field's group or sub-group.
inline QGroupBox* GrupaPola(QWidget* okno, const tavik::TOpisPola& opis) {
    const QString tytul = opis.Podgrupa == tavik::TPodgrupaPodatku::Brak ? tavik::NazwaGrupy(opis.Grupa)
                                                                         : tavik::NazwaPodgrupy(opis.Podgrupa);
    for (QGroupBox* g : uzytkownik::Widoczne<QGroupBox>(okno))
        if (uzytkownik::BezSkrotu(g->title()) == tytul) return g;
    return nullptr;
}

// The label shown for the field of `kolumna`; nullptr for a check box or a field not shown.
inline QLabel* Etykieta(QWidget* okno, const QString& kolumna) {
    const tavik::TOpisPola* opis = tavik::OpisPola(kolumna);
    if (!opis) {
        ADD_FAILURE() << "no field " << kolumna.toStdString();
        return nullptr;
    }
    QGroupBox* grupa = GrupaPola(okno, *opis);
    if (!grupa || opis->Rodzaj == tavik::TRodzajPola::PoleWyboru) return nullptr;
    QList<QLabel*> znalezione;
    for (QLabel* l : uzytkownik::Widoczne<QLabel>(grupa))
        if (l->text() == opis->Etykieta && l->buddy()) znalezione << l;
    if (znalezione.size() > 1)
        ADD_FAILURE() << "labels \"" << opis->Etykieta.toStdString() << "\": " << znalezione.size();
    return znalezione.value(0);
}

// The field of `kolumna` as shown; nullptr when the window does not show it.
inline QWidget* Pole(QWidget* okno, const QString& kolumna) {
    const tavik::TOpisPola* opis = tavik::OpisPola(kolumna);
    if (opis && opis->Rodzaj == tavik::TRodzajPola::PoleWyboru) {
        QGroupBox* grupa = GrupaPola(okno, *opis);
        if (!grupa) return nullptr;
        QList<QCheckBox*> znalezione;
        for (QCheckBox* c : uzytkownik::Widoczne<QCheckBox>(grupa))
            if (uzytkownik::BezSkrotu(c->text()) == opis->Etykieta) znalezione << c;
        if (znalezione.size() > 1) ADD_FAILURE() << "check boxes \"" << opis->Etykieta.toStdString() << "\"";
        return znalezione.value(0);
    }
    QLabel* etykieta = Etykieta(okno, kolumna);
    return etykieta && uzytkownik::NaEkranie(etykieta->buddy(), okno) ? etykieta->buddy() : nullptr;
}
template <class T>
T* Pole(QWidget* okno, const QString& kolumna) {
    QWidget* p = Pole(okno, kolumna);
    T* t = qobject_cast<T*>(p);
    if (p && !t) ADD_FAILURE() << kolumna.toStdString() << " is a " << p->metaObject()->className();
    return t;
}
inline tavik::TPoleKwoty* Kwota(QWidget* okno, const QString& kolumna) {
    return Pole<tavik::TPoleKwoty>(okno, kolumna);
}
inline tavik::TPoleDaty* Data(QWidget* okno, const QString& kolumna) { return Pole<tavik::TPoleDaty>(okno, kolumna); }
inline QCheckBox* PoleWyboru(QWidget* okno, const QString& kolumna) { return Pole<QCheckBox>(okno, kolumna); }
inline tavik::TPoleUwag* Uwagi(QWidget* okno, const QString& kolumna) { return Pole<tavik::TPoleUwag>(okno, kolumna); }
inline tavik::TWybierakStatusu* Status(QWidget* okno, const QString& kolumna) {
    return Pole<tavik::TWybierakStatusu>(okno, kolumna);
}

// The "..." shown at the right of a remark's memo.
inline QToolButton* PrzyciskUwag(QWidget* okno, const QString& kolumna) {
    QWidget* pole = Pole(okno, kolumna);
    if (!pole) return nullptr;
    const QRect r(pole->mapTo(okno, QPoint(0, 0)), pole->size());
    for (QToolButton* b : uzytkownik::Widoczne<QToolButton>(okno)) {
        const QPoint srodek = b->mapTo(okno, b->rect().center());
        if (b->text() == QLatin1String("...") && srodek.x() > r.right() && srodek.y() >= r.top() &&
            srodek.y() <= r.bottom())
            return b;
    }
    return nullptr;
}

}  // namespace edytor
