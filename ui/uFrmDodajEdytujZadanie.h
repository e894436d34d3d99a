// "Dodaj zadanie" / "Edytuj zadanie": asks the checklist window for a task's name.
#pragma once

#include <QDialog>
#include <QString>

#include <optional>

class QLineEdit;
class QPushButton;

namespace tavik {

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

}  // namespace tavik
