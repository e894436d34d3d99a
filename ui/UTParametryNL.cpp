/*
 * Asks the user for a newsletter's title, attachments and additional text before sending, and
 * hands them back to the caller. The static entry point fills the input fields of a new dialog and
 * runs it; showing the window copies them into the widgets. Sending copies the widgets back and
 * sets a flag, and that flag alone decides whether the caller gets a result.
 */
#include "ui/UTParametryNL.h"

#include "constants/uStale.h"
#include "platform/pytania/Pytania.h"
#include "ui/uGeometriaOkna.h"
#include "ui/uRzadPrzyciskow.h"
#include "ui/uWykonanie.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace tavik {

namespace {
const QSize RozmiarProjektu(640, 520);
}

TParametryNL::TParametryNL(QWidget* parent) : QDialog(parent) {
    setWindowTitle(PodpisOkna(QStringLiteral("Newsletter")));
    // Replaces the flags of a plain dialog, so that the window gets minimize and maximize buttons.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);

    auto* grupaTematu = new QGroupBox(QStringLiteral("Tytuł"), this);
    temat_ = new QLineEdit(grupaTematu);
    auto* ukladTematu = new QFormLayout(grupaTematu);
    ukladTematu->addRow(QStringLiteral("Tytuł newslettera:"), temat_);

    auto* grupaZalacznikow = new QGroupBox(QStringLiteral("Załączniki"), this);
    lista_ = new QListWidget(grupaZalacznikow);
    lista_->setMaximumHeight(110);
    dodaj_ = new TPrzycisk(QStringLiteral("Dodaj"), grupaZalacznikow);
    usun_ = new TPrzycisk(QStringLiteral("Usuń"), grupaZalacznikow);
    auto* przyciskiListy = new QVBoxLayout;
    przyciskiListy->addWidget(dodaj_);
    przyciskiListy->addWidget(usun_);
    przyciskiListy->addStretch(1);
    auto* ukladZalacznikow = new QHBoxLayout(grupaZalacznikow);
    ukladZalacznikow->addWidget(lista_, 1);
    ukladZalacznikow->addLayout(przyciskiListy);

    auto* grupaTresci = new QGroupBox(QStringLiteral("Treść"), this);
    tresc_ = new QPlainTextEdit(grupaTresci);
    uwaga_ = new QLabel(grupaTresci);
    uwaga_->setWordWrap(true);
    // Without this the label would guess the format, and a note that looks like markup would be
    // rendered instead of shown as written.
    uwaga_->setTextFormat(Qt::PlainText);
    uwaga_->hide();
    auto* ukladTresci = new QVBoxLayout(grupaTresci);
    ukladTresci->addWidget(uwaga_);
    ukladTresci->addWidget(tresc_);

    wyslij_ = new TPrzycisk(QStringLiteral("Wyślij"), this);
    anuluj_ = new TPrzycisk(QStringLiteral("Anuluj"), this);
    auto* przyciski = new TUkladRzedu;
    przyciski->DodajPrawy(wyslij_);
    przyciski->DodajPrawy(anuluj_);

    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(grupaTematu);
    uklad->addWidget(grupaZalacznikow);
    // Only the text group stretches, so extra height goes to the message.
    uklad->addWidget(grupaTresci, 1);
    uklad->addLayout(przyciski);

    connect(dodaj_, &QPushButton::clicked, this, Bezpiecznie(nullptr, [this] { BtnDodajClick(); }));
    connect(usun_, &QPushButton::clicked, this, Bezpiecznie(nullptr, [this] { BtnUsunClick(); }));
    connect(wyslij_, &QPushButton::clicked, this, Bezpiecznie(nullptr, [this] { BtnWyslijClick(); }));
    // Cancel leaves Zatwierdzono false, as does closing the window in another way.
    connect(anuluj_, &QPushButton::clicked, this, &QDialog::reject);
    DopasujDoEkranu(*this, RozmiarProjektu, TMiejsceOkna::NadWlascicielem);
}

void TParametryNL::showEvent(QShowEvent* e) {
    // The widgets are filled here and not in the constructor, because Temat and Uwaga are set
    // between the two. Setting them after the window is shown has no effect on it.
    FormShow();
    QDialog::showEvent(e);
}

void TParametryNL::FormShow() {
    lista_->clear();
    Zalaczniki.clear();
    Zatwierdzono = false;
    temat_->setText(Temat);
    uwaga_->setText(Uwaga);
    uwaga_->setVisible(!Uwaga.isEmpty());
    tresc_->setFocus();
}

// Uses the first file of the answer; an empty answer leaves the list alone. Duplicates are found
// by comparing the exact text, so two spellings of one path count as two files.
void TParametryNL::BtnDodajClick() {
    const QStringList pliki = Pytania().PlikiDoOtwarcia(QStringLiteral("Dodaj załącznik"),
                                                        QStringLiteral("Wszystkie pliki (*.*)|*"), false);
    if (pliki.isEmpty()) return;
    const QString plik = pliki.first();
    for (int i = 0; i < lista_->count(); ++i) {
        if (lista_->item(i)->text() == plik) {
            Pytania().Komunikat(QStringLiteral("Ten załącznik został już dodany!"));
            return;
        }
    }
    lista_->addItem(plik);
}

void TParametryNL::BtnUsunClick() {
    const int i = lista_->currentRow();
    // takeItem() hands the entry over to the caller, so it has to be deleted here. The row is -1
    // when no entry is current.
    if (i >= 0) delete lista_->takeItem(i);
}

// The list widget holds the attachments while the dialog is open; Zalaczniki is rebuilt from it
// here.
void TParametryNL::BtnWyslijClick() {
    QString t = tresc_->toPlainText();
    // The text field gives bare line feeds; a pasted CR LF or a lone CR is one break as well.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    DodatkowaTresc = t.replace(QLatin1Char('\n'), QStringLiteral("<BR>"));
    Temat = temat_->text();
    Zalaczniki.clear();
    for (int i = 0; i < lista_->count(); ++i) Zalaczniki << lista_->item(i)->text();
    Zatwierdzono = true;
    accept();
}

// Blocks until the dialog closes. The title returned is the one the user left in the field, not
// the one passed in. No value means that sending was not confirmed, whereas an empty text or
// attachment list is a valid answer.
std::optional<TDodatkiWysylki> TParametryNL::Pokaz(const QString& temat, const QString& uwaga, QWidget* rodzic) {
    TParametryNL okno(rodzic);
    okno.Temat = temat;
    okno.Uwaga = uwaga;
    okno.exec();
    if (!okno.Zatwierdzono) return std::nullopt;
    return TDodatkiWysylki{okno.Temat, okno.DodatkowaTresc, okno.Zalaczniki};
}

}  // namespace tavik
