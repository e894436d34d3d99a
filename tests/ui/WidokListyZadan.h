// The task checklist as its user sees it: the company line and the last change above, the tasks in
// the grid, a line picked with the keys; and the name dialog of a task.
#pragma once

#include "tests/wspolne/JakUzytkownik.h"
#include "ui/uModelZadan.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

namespace listazadan {

namespace u = uzytkownik;

inline QTableView* Siatka(QWidget* okno) {
    QGroupBox* g = u::Grupa(okno, QStringLiteral("Lista zadań"));
    return g ? u::Jedyny<QTableView>(g) : nullptr;
}
// The label of "Firma i udziałowiec" that starts with `poczatek`; with none, the company's own line.
inline QLabel* Etykieta(QWidget* okno, const QString& poczatek = QString()) {
    QGroupBox* g = u::Grupa(okno, QStringLiteral("Firma i udziałowiec"));
    if (!g) return nullptr;
    for (QLabel* l : u::Widoczne<QLabel>(g)) {
        const bool zmiana =
            l->text().startsWith(QStringLiteral("Data zmiany:")) || l->text().startsWith(QStringLiteral("Zmienił:"));
        if (poczatek.isEmpty() ? !zmiana : l->text().startsWith(poczatek)) return l;
    }
    ADD_FAILURE() << "no label " << poczatek.toStdString();
    return nullptr;
}
inline QLabel* Naglowek(QWidget* okno) { return Etykieta(okno); }
inline QLabel* DataZmiany(QWidget* okno) { return Etykieta(okno, QStringLiteral("Data zmiany:")); }
inline QLabel* Zmienil(QWidget* okno) { return Etykieta(okno, QStringLiteral("Zmienił:")); }

// The names of the tasks, top down.
inline QStringList Nazwy(QWidget* okno) {
    QTableView* s = Siatka(okno);
    return s ? u::TekstyKolumny(s, tavik::TModelZadan::KolumnaNazwa) : QStringList();
}
// The line with the focus, -1 when none.
inline int Biezace(QWidget* okno) {
    QTableView* s = Siatka(okno);
    return s && s->currentIndex().isValid() ? s->currentIndex().row() : -1;
}
// The focus moved to line `wiersz` with the keys: Ctrl+Home, then Down.
inline void NaWiersz(QWidget* okno, int wiersz) {
    QTableView* s = Siatka(okno);
    ASSERT_NE(s, nullptr);
    QApplication::setActiveWindow(okno);
    ASSERT_TRUE(u::Fokus() == s) << "the grid has no focus";
    u::Klawisz(Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i < wiersz; ++i) u::Klawisz(Qt::Key_Down);
    ASSERT_EQ(Biezace(okno), wiersz);
}

// The name field of the add and edit dialog.
inline QLineEdit* PoleNazwy(QWidget* okno) {
    QGroupBox* g = u::Grupa(okno, QStringLiteral("Nazwa zadania"));
    return g ? u::Jedyny<QLineEdit>(g) : nullptr;
}

}  // namespace listazadan
