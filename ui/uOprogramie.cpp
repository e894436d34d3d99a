/*
 * Builds the About dialog entirely in its constructor: a short coloured information box above a
 * scrolling version history, with a close button below. Both texts are written through cursors on
 * the documents of read-only editors, the upper one line by line with dodajLinie. The version and
 * the support page come from the caller, while the description and the history are constants.
 */
#include "ui/uOprogramie.h"

#include "constants/uStale.h"
#include "ui/uGeometriaOkna.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

namespace tavik {

namespace {

// One centred line of the information box.
void dodajLinie(QTextCursor& kursor, bool pierwsza, const QString& tekst, const QColor& kolor,
                bool pogrubiony, int rozmiar) {
    QTextBlockFormat akapit;
    akapit.setAlignment(Qt::AlignHCenter);
    QTextCharFormat znaki;
    znaki.setForeground(kolor);
    znaki.setFontWeight(pogrubiony ? QFont::Bold : QFont::Normal);
    znaki.setFontPointSize(rozmiar);
    // A new document already holds one empty block, so the first line formats that block;
    // inserting another would leave a blank line on top.
    if (pierwsza) {
        kursor.setBlockFormat(akapit);
        kursor.setBlockCharFormat(znaki);
    } else {
        kursor.insertBlock(akapit, znaki);
    }
    kursor.insertText(tekst, znaki);
}

}  // namespace

// The flags are listed in full so that the title bar has a system menu and a close button but no
// minimise or maximise button.
TOprogramie::TOprogramie(const QString& wersja, const QString& stronaWsparcia, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setWindowTitle(PodpisOkna(QStringLiteral("O programie")));
    setMinimumSize(500, 400);
    resize(560, 520);

    auto* grupaInfo = new QGroupBox(QStringLiteral("Informacje"), this);
    informacje_ = new QTextEdit(grupaInfo);
    informacje_->setReadOnly(true);
    informacje_->setFrameShape(QFrame::NoFrame);
    QPalette tlo = informacje_->palette();
    // The editor's background takes the window colour, which with the missing frame makes the box
    // look like plain text on the dialog.
    tlo.setColor(QPalette::Base, palette().color(QPalette::Window));
    informacje_->setPalette(tlo);
    const QColor granat(0, 0, 128), czerwony(255, 0, 0);
    QTextCursor kursor(informacje_->document());
    dodajLinie(kursor, true, QStringLiteral("Tavik "), granat, true, 12);
    dodajLinie(kursor, false, QStringLiteral("wer. ") + wersja, granat, true, 10);
    dodajLinie(kursor, false, QStringLiteral("Kod produktu: P7341"), czerwony, true, 10);
    dodajLinie(kursor, false, QStringLiteral("Producent: Brevik sp. z o.o. Wszelkie prawa zastrzeżone."),
               czerwony, true, 10);
    dodajLinie(kursor, false, QString(), czerwony, false, 8);
    dodajLinie(kursor, false,
               QStringLiteral("Wszelkie uwagi dotyczące modułu proszę zgłaszać z programu BREVIK SQL "
                              "(POMOC/ Wyślij zgłoszenie) lub przez formularz na stronie ") +
                   stronaWsparcia +
                   QStringLiteral(", podając nazwę programu, wersję oraz kod produktu."),
               czerwony, false, 8);
    // The height is fixed here, so extra room in the dialog goes to the history, the one group
    // added with a stretch factor.
    informacje_->setFixedHeight(150);
    auto* ukladInfo = new QVBoxLayout(grupaInfo);
    ukladInfo->addWidget(informacje_);

    auto* grupaHistoria = new QGroupBox(QStringLiteral("Historia wersji"), this);
    historia_ = new QTextEdit(grupaHistoria);
    historia_->setReadOnly(true);
    historia_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    historia_->setLineWrapMode(QTextEdit::WidgetWidth);
    // The description in bold, an empty line, then the history line by line.
    QTextCursor hk(historia_->document());
    QTextCharFormat pogrubiony;
    pogrubiony.setFontWeight(QFont::Bold);
    hk.setBlockCharFormat(pogrubiony);
    hk.insertText(OpisModulu, pogrubiony);
    const QTextCharFormat zwykly;
    // This block stays empty and forms the gap, since the loop opens a new block before each line
    // it writes.
    hk.insertBlock(QTextBlockFormat(), zwykly);
    QStringList linieHistorii = HistoriaWersji.split(QStringLiteral("\r\n"));
    // A text ending in a line break splits into one extra empty part: "a\r\nb\r\n" gives "a", "b"
    // and "". Just that last part is dropped; blank lines within the history stay.
    if (!linieHistorii.isEmpty() && linieHistorii.last().isEmpty()) linieHistorii.removeLast();
    for (const QString& linia : linieHistorii) {
        hk.insertBlock(QTextBlockFormat(), zwykly);
        hk.insertText(linia, zwykly);
    }
    // The editor's own cursor is put at the beginning so that the window opens on the description
    // and not further down.
    historia_->moveCursor(QTextCursor::Start);
    auto* ukladHistoria = new QVBoxLayout(grupaHistoria);
    ukladHistoria->addWidget(historia_);

    auto* przyciski = new QDialogButtonBox(this);
    QPushButton* zamknij = przyciski->addButton(QStringLiteral("Zamknij"), QDialogButtonBox::RejectRole);
    // The button is connected directly to reject, so it closes the dialog the same way as Esc.
    connect(zamknij, &QPushButton::clicked, this, &QDialog::reject);

    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(grupaInfo);
    uklad->addWidget(grupaHistoria, 1);
    uklad->addWidget(przyciski);
    // Placed last, when the layout is complete; size() passes on the size requested by resize
    // above.
    DopasujDoEkranu(*this, size(), TMiejsceOkna::NadWlascicielem);
}

}  // namespace tavik
