/*
 * A small modal dialog with one text field, used both to add a task and to rename one; only the
 * title differs. Callers normally go through Pytaj, which runs the dialog and returns the text,
 * leaving it to them to change the list.
 */
#include "ui/uFrmDodajEdytujZadanie.h"

#include "ledger/UZadania.h"
#include "platform/widgets/TPolaTekstu.h"
#include "ui/UPolaEdycji.h"
#include "ui/uGeometriaOkna.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavik {

TDodajEdytujZadanie::TDodajEdytujZadanie(bool edycja, const QString& nazwa, QWidget* rodzic)
    : QDialog(rodzic, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
    setWindowTitle(PodpisOkna(edycja ? QStringLiteral("Edytuj zadanie") : QStringLiteral("Dodaj zadanie")));
    auto* grupa = new QGroupBox(QStringLiteral("Nazwa zadania"), this);
    nazwa_ = new QLineEdit(grupa);
    // The same limit applies to editing a name directly in the grid.
    OgraniczPoleTekstu(nazwa_, TZadania::DlugoscNazwy);
    nazwa_->setText(nazwa);
    auto* ukladGrupy = new QVBoxLayout(grupa);
    ukladGrupy->addWidget(nazwa_);

    zapisz_ = new QPushButton(QStringLiteral("Zapisz"), this);
    anuluj_ = new QPushButton(QStringLiteral("Anuluj"), this);
    zapisz_->setDefault(true);
    connect(zapisz_, &QPushButton::clicked, this, &QDialog::accept);
    connect(anuluj_, &QPushButton::clicked, this, &QDialog::reject);
    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch(1);
    przyciski->addWidget(zapisz_);
    przyciski->addWidget(anuluj_);
    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(grupa);
    uklad->addLayout(przyciski);
    // The height comes from the finished layout, so this follows the last addLayout; the placement
    // below uses the resulting size.
    setFixedSize(460, sizeHint().height());
    DopasujDoEkranu(*this, size(), TMiejsceOkna::NadWlascicielem);
}

QString TDodajEdytujZadanie::Nazwa() const { return nazwa_->text(); }

std::optional<QString> TDodajEdytujZadanie::Pytaj(QWidget* rodzic, bool edycja, const QString& nazwa) {
    TDodajEdytujZadanie okno(edycja, nazwa, rodzic);
    if (okno.exec() != QDialog::Accepted) return std::nullopt;
    // The text is returned as typed, so an empty field gives an empty string, which is different
    // from no value.
    return okno.Nazwa();
}

}  // namespace tavik
