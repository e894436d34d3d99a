// The task checklist of one ledger row as a document: the working copy the checklist window
// shows and changes, its loading (with the previous month's tasks offered for an empty month)
// and its save, which replaces the row's whole stored list in one transaction.
#pragma once

#include <QDateTime>
#include <QString>

#include <vector>

namespace fb {
class Database;
}

namespace tavik {

struct TZadanie {
    int Id = 0;
    int IdDane = 0;
    QString Nazwa;
    int Check = 0;  // 1 done
    QString Zmienil;
    QDateTime DataZmiany;
    int Sort = 0;
};

// The working copy of one ledger row's checklist, kept in SORT order, with its modified flag.
class TZadania {
public:
    // NAZWA is varchar(255), ZMIENIL varchar(50).
    static constexpr int DlugoscNazwy = 255;
    static constexpr int DlugoscZmienil = 50;

    // `uzytkownik`: the name written into ZMIENIL of added and saved tasks (made storable and
    // cut to the column).
    TZadania(fb::Database& baza, int idDane, const QString& uzytkownik);

    // Loads the row's tasks; when there are none, offers the previous month's tasks of the same
    // company and shareholder (December of the year before for January) with new ids and every
    // mark cleared. Neither sets the modified flag. Throws fb::Error when a read fails.
    void Wczytaj();

    const std::vector<TZadanie>& Lista() const { return lista_; }
    int Liczba() const { return int(lista_.size()); }
    bool Zmodyfikowana() const { return zmodyfikowana_; }
    // True when Wczytaj took the previous month's tasks.
    bool Skopiowana() const { return skopiowana_; }
    // Time and author of the last save, from the loaded rows (null and empty for an empty list).
    const QDateTime& DataZmiany() const { return dataZmiany_; }
    const QString& Zmienil() const { return zmienil_; }

    // Appends a task with a fresh id from the database (throws fb::Error when it cannot be
    // had); returns its position.
    int Dodaj(const QString& nazwa);
    void ZmienNazwe(int pozycja, const QString& nazwa);
    void Zaznacz(int pozycja, bool wykonane);
    // Exchange SORT with the neighbour; return the moved task's new position (unchanged when it
    // cannot move).
    int PrzesunWGore(int pozycja);
    int PrzesunWDol(int pozycja);
    // Removes the task and numbers SORT 1..n again; returns the position that takes the focus
    // (the task above when the last one went, else the one below), -1 when the list is empty.
    int Usun(int pozycja);
    void Wyczysc();

    // Replaces the row's stored list with the working copy in one transaction. False when a
    // statement or the commit failed: everything is rolled back, the stored list is as it was,
    // the working copy is kept and BladZapisu() holds the server's text.
    bool Zapisz();
    const QString& BladZapisu() const { return bladZapisu_; }

private:
    void wczytaj(int idDane, bool kopia);
    void uporzadkuj();
    bool poprawna(int pozycja) const { return pozycja >= 0 && pozycja < Liczba(); }

    fb::Database& baza_;
    int idDane_;
    QString uzytkownik_;
    std::vector<TZadanie> lista_;
    bool zmodyfikowana_ = false;
    bool skopiowana_ = false;
    QDateTime dataZmiany_;
    QString zmienil_;
    QString bladZapisu_;
};

}  // namespace tavik
