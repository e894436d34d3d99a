// The task checklist of one ledger row: TZadania keeps the working copy and talks to the
// database, TListaZadan is the window "Lista zadań", TDodajEdytujZadanie asks for a task name.
// The list is written only by "[F5] Zapisz", which replaces the row's whole list.
#pragma once

#include <QAbstractTableModel>
#include <QDateTime>
#include <QDialog>
#include <QString>

#include <optional>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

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
    // `uzytkownik`: the name written into ZMIENIL of added and saved tasks.
    TZadania(fb::Database& baza, int idDane, const QString& uzytkownik);

    // Loads the row's tasks; when there are none, offers the previous month's tasks of the same
    // company and shareholder (December of the year before for January) with new ids and every
    // mark cleared. Neither sets the modified flag.
    void Wczytaj();

    const std::vector<TZadanie>& Lista() const { return lista_; }
    int Liczba() const { return int(lista_.size()); }
    bool Zmodyfikowana() const { return zmodyfikowana_; }
    // True when Wczytaj took the previous month's tasks.
    bool Skopiowana() const { return skopiowana_; }
    // Time and author of the last save, from the loaded rows (null and empty for an empty list).
    const QDateTime& DataZmiany() const { return dataZmiany_; }
    const QString& Zmienil() const { return zmienil_; }

    // Appends a task with a fresh id; returns its position.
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

// The grid's two columns over the working copy: "Wykonane" (check box) and "Nazwa".
class TModelZadan : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Kolumna { KolumnaWykonane = 0, KolumnaNazwa = 1 };
    explicit TModelZadan(TZadania& zadania, QObject* rodzic = nullptr);

    int rowCount(const QModelIndex& rodzic = QModelIndex()) const override;
    int columnCount(const QModelIndex& rodzic = QModelIndex()) const override;
    QVariant data(const QModelIndex& indeks, int rola) const override;
    bool setData(const QModelIndex& indeks, const QVariant& wartosc, int rola) override;
    QVariant headerData(int sekcja, Qt::Orientation orientacja, int rola) const override;
    Qt::ItemFlags flags(const QModelIndex& indeks) const override;

    // After any change of the list's shape.
    void Odswiez();

private:
    TZadania& zadania_;
};

// "Dodaj zadanie" / "Edytuj zadanie".
class TDodajEdytujZadanie : public QDialog {
    Q_OBJECT
public:
    TDodajEdytujZadanie(bool edycja, const QString& nazwa, QWidget* rodzic = nullptr);

    QString Nazwa() const;
    QLineEdit* PoleNazwy() const { return nazwa_; }
    QPushButton* PrzyciskZapisz() const { return zapisz_; }
    QPushButton* PrzyciskAnuluj() const { return anuluj_; }

    // The entered name after "Zapisz"; nothing after "Anuluj" or closing.
    static std::optional<QString> Pytaj(QWidget* rodzic, bool edycja, const QString& nazwa);

private:
    QLineEdit* nazwa_;
    QPushButton* zapisz_;
    QPushButton* anuluj_;
};

class TListaZadan : public QDialog {
    Q_OBJECT
public:
    // `naglowek`: the company's short name, with " - " and the shareholder when there is one;
    // `uzytkownik`: the user's name as the main window shows it.
    TListaZadan(fb::Database& baza, int idDane, const QString& naglowek, const QString& uzytkownik,
                QWidget* rodzic = nullptr);

    TZadania& Zadania() { return zadania_; }
    QTableView* Siatka() const { return siatka_; }
    QLabel* Naglowek() const { return naglowek_; }
    QLabel* EtykietaDatyZmiany() const { return dataZmiany_; }
    QLabel* EtykietaZmienil() const { return zmienil_; }
    // The focused task's position, -1 when none.
    int Biezace() const;
    void UstawBiezace(int pozycja);
    // Whether "[F5] Zapisz" wrote the list. After a failed save the window stays open with the
    // list as the user made it.
    bool Zapisano() const { return zapisano_; }

    QAction* acnWGore;
    QAction* acnWDol;
    QAction* acnDodaj;
    QAction* acnEdytuj;
    QAction* acnUsun;
    QAction* acnWyczysc;
    QAction* acnZapisz;
    QAction* acnAnuluj;
    QPushButton* PrzyciskDla(QAction* akcja) const;

public slots:
    // "Anuluj", Escape and the close box: asks first when the list was changed.
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FormShow();
    void acnWGoreExecute();
    void acnWDolExecute();
    void acnDodajExecute();
    void acnEdytujExecute();
    void acnUsunExecute();
    void acnWyczyscExecute();
    void acnZapiszExecute();
    void AktualizujAkcje();
    void odswiez(int biezace);
    void zatwierdzEdycje();

    TZadania zadania_;
    TModelZadan* model_;
    QTableView* siatka_;
    QLabel* naglowek_;
    QLabel* dataZmiany_;
    QLabel* zmienil_;
    QString tekstNaglowka_;
    std::vector<std::pair<QAction*, QPushButton*>> przyciski_;
    bool zapisano_ = false;
};

}  // namespace tavik
