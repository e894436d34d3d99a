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

    // The entered name after "Zapisz"; nothing after "Anuluj" or closing.
    static std::optional<QString> Pytaj(QWidget* rodzic, bool edycja, const QString& nazwa);

private:
    QString Nazwa() const;

    QLineEdit* nazwa_;
    QPushButton* zapisz_;
    QPushButton* anuluj_;
};

}  // namespace tavik
