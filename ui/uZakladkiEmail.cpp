/*
 * Builds the pages of the e-mail settings and moves their values between the widgets and a
 * TParametryEmail. Wczytaj fills the fields and keeps the record it was given; Pobierz returns
 * that record with the fields laid over it. The letter templates share one editor: wzory_ holds
 * them and biezacy_ says which is on screen, so ZachowajBiezacyWzor must bring the editor's text
 * back to wzory_ before Pobierz is to see it. The toolbar changes the format of the selection, and
 * PokazFormatZaznaczenia sets the toolbar from the text in turn.
 */
#include "ui/uZakladkiEmail.h"

#include "platform/pytania/Pytania.h"
#include "platform/rtf/RtfCzytnik.h"
#include "platform/rtf/RtfQt.h"
#include "platform/widgets/TPolaTekstu.h"
#include "ledger/UPrzypomnienia.h"
#include "ui/uWykonanie.h"
#include "mail/uWiadomoscTestowa.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFormLayout>
#include <QKeyEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QSaveFile>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QToolButton>
#include <QVBoxLayout>

#include <QEventLoop>
#include <QPushButton>
#include <QTimer>

#include <atomic>
#include <cmath>
#include <thread>

namespace tavik {

namespace {

// A text field's room: the settings store keeps texts in a blob, so only the field's own limit.
constexpr int DlugoscPola = 32767;
// The sizes of "Rozmiar:" and the largest a typed size may be (RTF counts half-points in 16 bits).
constexpr int NajmniejszyRozmiarListy = 8, NajwiekszyRozmiarListy = 30, NajwiekszyRozmiar = 1638;

const QString FiltrRtf = QStringLiteral("Pliki Rtf (*.rtf)|*.rtf");
const QString FiltrPng = QStringLiteral("Pliki PNG (*.png)|*.PNG");
const QString PrzykladCzcionki = QStringLiteral("Czcionka");

QLineEdit* poleTekstu(QWidget* rodzic) {
    auto* pole = new QLineEdit(rodzic);
    OgraniczPoleTekstu(pole, DlugoscPola);
    return pole;
}

QLineEdit* poleHasla(QWidget* rodzic) {
    auto* pole = new QLineEdit(rodzic);
    pole->setEchoMode(QLineEdit::Password);
    // A password is neither dragged out of the field nor offered to the clipboard by a menu.
    pole->setDragEnabled(false);
    pole->setContextMenuPolicy(Qt::NoContextMenu);
    pole->setMaxLength(DlugoscPola);
    return pole;
}

QToolButton* przycisk(const QString& tekst, QWidget* rodzic, bool przelacznik = false) {
    auto* p = new QToolButton(rodzic);
    p->setText(tekst);
    p->setCheckable(przelacznik);
    p->setAutoRaise(false);
    // Tab reaches the button but a click does not take the focus, so the caret stays in the editor
    // while a style is pressed.
    p->setFocusPolicy(Qt::TabFocus);
    return p;
}

// The alignment buttons' pictures: lines of text set left, centred or right.
QIcon ikonaWyrownania(Qt::Alignment wyrownanie) {
    QPixmap obraz(16, 16);
    obraz.fill(Qt::transparent);
    QPainter p(&obraz);
    p.setPen(QPen(QColor(40, 40, 40), 1));
    const int dlugosci[] = {12, 8, 12, 6, 10};
    for (int i = 0; i < 5; ++i) {
        const int d = dlugosci[i];
        // With d = 8 the line starts at x = 4 when centred, 6 when right and 2 when left. The
        // longest, d = 12, starts at 2 in all three, which makes the others look aligned to it.
        const int x = wyrownanie & Qt::AlignHCenter ? (16 - d) / 2 : wyrownanie & Qt::AlignRight ? 14 - d : 2;
        const int y = 2 + i * 3;
        p.drawLine(x, y, x + d - 1, y);
    }
    return QIcon(obraz);
}

// "Import wzorca" and "Eksport wzorca": a sheet with an arrow into or out of it.
QIcon ikonaPliku(bool doPliku) {
    QPixmap obraz(16, 16);
    obraz.fill(Qt::transparent);
    QPainter p(&obraz);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(5.5, 1.5, 9, 13));
    p.setPen(QPen(doPliku ? QColor(0, 110, 0) : QColor(20, 70, 160), 2));
    // True means into the file, so the export button asks for true and the import button for
    // false. The arrow's tip is at x = 10, inside the sheet that starts at 5.5; the other one
    // points out of it to x = 1.
    if (doPliku) {
        p.drawLine(QPointF(1, 8), QPointF(10, 8));
        p.drawLine(QPointF(7, 5), QPointF(10, 8));
        p.drawLine(QPointF(7, 11), QPointF(10, 8));
    } else {
        p.drawLine(QPointF(9, 8), QPointF(1, 8));
        p.drawLine(QPointF(4, 5), QPointF(1, 8));
        p.drawLine(QPointF(4, 11), QPointF(1, 8));
    }
    return QIcon(obraz);
}

// A swatch of "Kolor:"; "Brak" an empty box crossed out.
QIcon probkaKoloru(const QString& nazwa) {
    QPixmap obraz(34, 12);
    obraz.fill(Qt::transparent);
    QPainter p(&obraz);
    p.setPen(QColor(90, 90, 90));
    // "Brak" is no colour name QColor knows, so it must be caught before the name is handed to
    // QColor.
    if (nazwa == QLatin1String("Brak")) {
        p.setBrush(Qt::white);
        p.drawRect(0, 0, 33, 11);
        p.drawLine(1, 10, 32, 1);
    } else {
        p.setBrush(QColor(nazwa));
        // An outline one pixel wide adds a pixel to the size, so 33 by 11 fills the picture of 34
        // by 12.
        p.drawRect(0, 0, 33, 11);
    }
    return QIcon(obraz);
}

// "Font:": each typeface's name followed by the sample in that face.
class TPodgladCzcionki : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Draws an entry in two steps. The style first paints the background and the selection with
    // the text emptied, or it would write the name itself; the name and the sample are then drawn
    // over it side by side.
    void paint(QPainter* p, const QStyleOptionViewItem& opcje, const QModelIndex& indeks) const override {
        QStyleOptionViewItem o = opcje;
        initStyleOption(&o, indeks);
        const QString kroj = o.text;
        o.text.clear();
        QStyle* styl = o.widget ? o.widget->style() : QApplication::style();
        styl->drawControl(QStyle::CE_ItemViewItem, &o, p, o.widget);
        const QRect obszar = o.rect.adjusted(4, 0, -4, 0);
        const bool wybrany = o.state & QStyle::State_Selected;
        // The painter is shared with the other entries of the list, so the pen and the fonts set
        // below must be undone by restore.
        p->save();
        p->setPen(o.palette.color(wybrany ? QPalette::HighlightedText : QPalette::Text));
        p->setFont(o.font);
        // The name gets three fifths of the width and the sample the rest: of 200 pixels, 120 and
        // 80. A name too long for its part ends in an ellipsis and does not run into the sample.
        const int szerokoscNazwy = obszar.width() * 3 / 5;
        p->drawText(QRect(obszar.left(), obszar.top(), szerokoscNazwy, obszar.height()),
                    Qt::AlignVCenter | Qt::AlignLeft, o.fontMetrics.elidedText(kroj, Qt::ElideRight, szerokoscNazwy));
        QFont probka(kroj);
        probka.setPointSizeF(o.font.pointSizeF() + 1);
        p->setFont(probka);
        p->drawText(QRect(obszar.left() + szerokoscNazwy, obszar.top(), obszar.width() - szerokoscNazwy,
                          obszar.height()),
                    Qt::AlignVCenter | Qt::AlignLeft, PrzykladCzcionki);
        p->restore();
    }
    // Asks for twice the usual width, and at least 280 pixels, because the sample needs room
    // beside the name. An entry is at least 8 pixels higher than a line of text.
    QSize sizeHint(const QStyleOptionViewItem& opcje, const QModelIndex& indeks) const override {
        QSize s = QStyledItemDelegate::sizeHint(opcje, indeks);
        s.setHeight(std::max(s.height(), opcje.fontMetrics.height() + 8));
        s.setWidth(std::max(s.width() * 2, 280));
        return s;
    }
};

// What every character of the selection has in common (the character before the caret when
// nothing is selected): a style is on only when all of it has the style; a name, size or
// colour is shown only when it is one for all of it.
struct TFormatWspolny {
    // True until the first Dodaj. PokazFormatZaznaczenia reads it to learn that the selection gave
    // no text at all.
    bool pierwszy = true;
    // They start as true because each Dodaj can only switch them off.
    bool pogrubienie = true, kursywa = true, podkreslenie = true, przekreslenie = true;
    QString kroj;
    bool jedenKroj = true;
    double rozmiar = 0;
    bool jedenRozmiar = true;
    QString kolor;  // a name of the list, "Brak" for none, empty when the colour is none of them
    bool jedenKolor = true;

    // Takes in the format of one run of text. The first run sets the name, size and colour; later
    // ones are only compared with it and clear the matching "jeden" flag. A bold run of 10 pt
    // followed by a plain one of 12 pt leaves pogrubienie false, and rozmiar at 10 with
    // jedenRozmiar false.
    void Dodaj(const QTextCharFormat& f, const QFont& domyslna) {
        const QStringList rodziny = f.fontFamilies().toStringList();
        // A run that sets no typeface or size of its own is drawn in the document's default font,
        // so that font's values count for it.
        const QString k = !rodziny.isEmpty() && !rodziny.first().isEmpty() ? rodziny.first() : domyslna.family();
        const double r = f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : domyslna.pointSizeF();
        QString c = QStringLiteral("Brak");
        if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush) {
            // A colour outside the list leaves the name empty, which keeps it apart from "Brak",
            // the text without a colour of its own.
            c.clear();
            // The mask drops the alpha byte, so only red, green and blue decide whether a name of
            // the list fits.
            const QRgb rgb = f.foreground().color().rgb() & 0xFFFFFFu;
            for (const QString& nazwa : TZakladkiEmail::NazwyKolorow())
                if (nazwa != QLatin1String("Brak") && (QColor(nazwa).rgb() & 0xFFFFFFu) == rgb) c = nazwa;
        }
        // A weight of DemiBold or more counts as bold, so text from an imported file need not have
        // exactly the weight the "B" button sets.
        const bool b = f.hasProperty(QTextFormat::FontWeight) ? f.fontWeight() >= QFont::DemiBold : domyslna.bold();
        pogrubienie = pogrubienie && b;
        kursywa = kursywa && f.fontItalic();
        podkreslenie = podkreslenie && f.fontUnderline();
        przekreslenie = przekreslenie && f.fontStrikeOut();
        if (pierwszy) {
            kroj = k;
            rozmiar = r;
            kolor = c;
            pierwszy = false;
            return;
        }
        jedenKroj = jedenKroj && kroj == k;
        jedenRozmiar = jedenRozmiar && rozmiar == r;
        jedenKolor = jedenKolor && kolor == c;
    }
};

}  // namespace

// --- TPoleWzoru ---

const QString TPoleWzoru::TypZmiennej = QStringLiteral("application/x-tavik-zmienna-wzoru");

TPoleWzoru::TPoleWzoru(QWidget* rodzic) : QTextEdit(rodzic) {
    setObjectName(QStringLiteral("EdytorWzoru"));
    setAcceptRichText(false);
    // Tab goes on to the next field, as everywhere in the window: a tab character means nothing
    // in a letter's HTML, and Ctrl+Tab belongs to the window's pages.
    setTabChangesFocus(true);
    // A bar that is always there keeps the width of the text the same, so lines do not wrap anew
    // when the letter outgrows the field.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tahoma 8 pt (Central European text: the RTF writer marks every font with that set).
    QFont czcionka(QStringLiteral("Tahoma"));
    czcionka.setPointSize(8);
    document()->setDefaultFont(czcionka);
    setViewportMargins(15, 0, 15, 0);
}

// Gives the character position for a drop at a point of the viewport, or -1 when the point lies
// above or below the text. Without this check cursorForPosition would answer with the nearest
// position, and the empty space under a short letter would count as its end.
int TPoleWzoru::PozycjaUpuszczenia(const QPoint& punkt) const {
    // The point is relative to the visible part, the height of the text to the whole document: y =
    // 50 with the text scrolled by 300 is y = 350 in the document.
    const QPointF wDokumencie = punkt + QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
    if (wDokumencie.y() > document()->documentLayout()->documentSize().height() || wDokumencie.y() < 0) return -1;
    return cursorForPosition(punkt).position();
}

// QTextEdit does not know the private type of the variable list, so it has to be let in here.
bool TPoleWzoru::canInsertFromMimeData(const QMimeData* zrodlo) const {
    return zrodlo->hasFormat(TypZmiennej) || QTextEdit::canInsertFromMimeData(zrodlo);
}

void TPoleWzoru::insertFromMimeData(const QMimeData* zrodlo) {
    // Pasted text comes in plain: the template's formats are what the toolbar sets.
    Wykonaj(nullptr, [&] {
        // The private type goes first. Its bytes are UTF-8, as TListaZmiennych::mimeData writes
        // them.
        if (zrodlo->hasFormat(TypZmiennej))
            textCursor().insertText(QString::fromUtf8(zrodlo->data(TypZmiennej)));
        else if (zrodlo->hasText())
            textCursor().insertText(zrodlo->text());
    });
}

// While a variable is dragged the caret follows the pointer and shows where it would land; this
// also gives up the selection there was. Outside the text the drag is refused. Other drags are
// left to QTextEdit.
void TPoleWzoru::dragMoveEvent(QDragMoveEvent* e) {
    if (e->mimeData()->hasFormat(TypZmiennej)) {
        if (PozycjaUpuszczenia(e->position().toPoint()) < 0) {
            e->ignore();
            return;
        }
        QTextCursor c = cursorForPosition(e->position().toPoint());
        setTextCursor(c);
        e->acceptProposedAction();
        return;
    }
    QTextEdit::dragMoveEvent(e);
}

void TPoleWzoru::dropEvent(QDropEvent* e) {
    if (!e->mimeData()->hasFormat(TypZmiennej)) {
        QTextEdit::dropEvent(e);
        return;
    }
    // Worked out anew from the drop's own point, by the same rule as during the drag, so a drop is
    // taken exactly where dragMoveEvent showed a place for it.
    const int pozycja = PozycjaUpuszczenia(e->position().toPoint());
    if (pozycja < 0) {
        e->ignore();
        return;
    }
    Wykonaj(nullptr, [&] {
        QTextCursor c(document());
        c.setPosition(pozycja);
        c.insertText(QString::fromUtf8(e->mimeData()->data(TypZmiennej)));
        // The cursor now stands behind the inserted variable, and with the focus set below the
        // user can type on from there.
        setTextCursor(c);
        e->acceptProposedAction();
        setFocus();
    });
}

// --- TListaZmiennych ---

TListaZmiennych::TListaZmiennych(QWidget* rodzic) : QListWidget(rodzic) {
    setObjectName(QStringLiteral("ListaZmiennych"));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    // A copy leaves the variable in the list after the drop; a move would take it out.
    setDefaultDropAction(Qt::CopyAction);
}

QStringList TListaZmiennych::mimeTypes() const { return {TPoleWzoru::TypZmiennej}; }

// Packs the variable's text under the private type alone, so a field that does not know that type
// has nothing to take from it. The caller becomes the owner of the object; null means there is
// nothing to drag.
QMimeData* TListaZmiennych::mimeData(const QList<QListWidgetItem*>& elementy) const {
    if (elementy.isEmpty()) return nullptr;
    auto* dane = new QMimeData;
    dane->setData(TPoleWzoru::TypZmiennej, elementy.first()->text().toUtf8());
    return dane;
}

// --- TZakladkiEmail ---

const QStringList& TZakladkiEmail::NazwyKolorow() {
    // Each name but "Brak" is also handed to QColor and compared by its value, so a new entry must
    // be a colour name QColor understands.
    static const QStringList nazwy = {"Brak",  "black", "silver", "gray",   "white", "maroon",
                                      "red",   "purple", "fuchsia", "green", "lime",  "olive",
                                      "yellow", "navy",  "blue",   "teal",  "aqua"};
    return nazwy;
}

// The widgets are made as children of rodzic, which also owns this object, so they go together.
// The pages are put in no layout here. The fields hold no settings until Wczytaj is called.
TZakladkiEmail::TZakladkiEmail(const QString& folderModulu, QWidget* rodzic)
    : QObject(rodzic), folderModulu_(folderModulu) {
    stronaParametrow_ = zbudujParametry(rodzic);
    stronaWzorow_ = zbudujWzory(rodzic);
    zbudujRozne(rodzic);
}

QWidget* TZakladkiEmail::zbudujParametry(QWidget* rodzic) {
    auto* strona = new QWidget(rodzic);

    auto* biuro = new QGroupBox(QStringLiteral("Dane Biura Rachunkowego"), strona);
    auto* fb = new QFormLayout(biuro);
    fb->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    p_.NazwaBr = poleTekstu(biuro);
    p_.AdresUlica = poleTekstu(biuro);
    p_.AdresMiasto = poleTekstu(biuro);
    p_.Telefon = poleTekstu(biuro);
    p_.Mail = poleTekstu(biuro);
    p_.Odpowiedzialna = poleTekstu(biuro);
    fb->addRow(QStringLiteral("Nazwa biura rachunkowego:"), p_.NazwaBr);
    fb->addRow(QStringLiteral("Adres - ulica, nr:"), p_.AdresUlica);
    fb->addRow(QStringLiteral("Adres - kod, miasto:"), p_.AdresMiasto);
    fb->addRow(QStringLiteral("Nr telefonu:"), p_.Telefon);
    fb->addRow(QStringLiteral("Adres e-mail:"), p_.Mail);
    fb->addRow(QStringLiteral("Osoba odpowiedzialna:"), p_.Odpowiedzialna);
    p_.Logo = new QLineEdit(biuro);
    // The path changes only through the two buttons beside it or through Wczytaj, so it cannot be
    // mistyped.
    p_.Logo->setReadOnly(true);
    p_.WybierzLogo = przycisk(QStringLiteral("..."), biuro);
    p_.UsunLogo = przycisk(QStringLiteral("X"), biuro);
    p_.UsunLogo->setToolTip(QStringLiteral("Usuń logo"));
    connect(p_.WybierzLogo, &QToolButton::clicked, this, Bezpiecznie(nullptr, [this] { WybierzLogo(); }));
    connect(p_.UsunLogo, &QToolButton::clicked, this, Bezpiecznie(nullptr, [this] { p_.Logo->clear(); }));
    auto* logo = new QHBoxLayout;
    logo->setSpacing(2);
    logo->addWidget(p_.Logo, 1);
    logo->addWidget(p_.WybierzLogo);
    logo->addWidget(p_.UsunLogo);
    fb->addRow(QStringLiteral("Logo firmy/biura rachunkowego"), logo);

    auto* serwer = new QGroupBox(QStringLiteral("Dane serwera pocztowego"), strona);
    auto* fs = new QFormLayout(serwer);
    fs->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    p_.Host = poleTekstu(serwer);
    p_.User = poleTekstu(serwer);
    p_.Pass = poleHasla(serwer);
    p_.Port = new QComboBox(serwer);
    p_.Port->setEditable(true);
    // Another port may be typed in, and it does not become an entry of the list.
    p_.Port->setInsertPolicy(QComboBox::NoInsert);
    p_.Port->addItems({QStringLiteral("25"), QStringLiteral("465"), QStringLiteral("587")});
    OgraniczPoleTekstu(p_.Port->lineEdit(), DlugoscPola);
    // Plain Polish with the usual port; the stored value of each item stays its own.
    p_.Ssl = new QComboBox(serwer);
    // The entry shows the description and carries the stored value as its data. Wczytaj and
    // Pobierz go by the data, so the descriptions can be reworded without touching stored
    // settings.
    for (const QString& r : RodzajeSsl()) p_.Ssl->addItem(OpisRodzajuSsl(r), r);
    p_.TypAuth = new QComboBox(serwer);
    for (const QString& t : TypyAutoryzacji()) p_.TypAuth->addItem(OpisTypuAutoryzacji(t), t);
    p_.Username2 = poleTekstu(serwer);
    p_.Password2 = poleHasla(serwer);
    fs->addRow(QStringLiteral("Host serwera pocztowego:"), p_.Host);
    fs->addRow(QStringLiteral("Użytkownik serwera pocztowego:"), p_.User);
    fs->addRow(QStringLiteral("Hasło serwera pocztowego:"), p_.Pass);
    fs->addRow(QStringLiteral("Port serwera pocztowego:"), p_.Port);
    fs->addRow(QStringLiteral("Rodzaj SSL:"), p_.Ssl);
    fs->addRow(QStringLiteral("Typ autoryzacji:"), p_.TypAuth);
    fs->addRow(QStringLiteral("Login drugi:"), p_.Username2);
    fs->addRow(QStringLiteral("Hasło drugie:"), p_.Password2);
    // The captions are kept because hiding a field does not hide its caption; regulaAutoryzacji
    // hides both. They can be asked for only after addRow has made them.
    p_.EtykietaUsername2 = fs->labelForField(p_.Username2);
    p_.EtykietaPassword2 = fs->labelForField(p_.Password2);
    // Which login and password the chosen kind uses, and the test of the settings on screen.
    p_.UzywaneHaslo = new QLabel(serwer);
    p_.UzywaneHaslo->setWordWrap(true);
    fs->addRow(p_.UzywaneHaslo);
    p_.WyslijTestowa = new QPushButton(QStringLiteral("Wyślij wiadomość testową"), serwer);
    // In a dialog a push button can otherwise be pressed by Enter in a text field, which would
    // send a message the user did not ask for.
    p_.WyslijTestowa->setAutoDefault(false);
    p_.WyslijTestowa->setToolTip(QStringLiteral("Wysyła jedną wiadomość na adres nadawcy (pole „Adres e-mail:”) "
                                                "z ustawieniami serwera widocznymi w oknie, zapisanymi lub nie"));
    fs->addRow(QString(), p_.WyslijTestowa);
    connect(p_.WyslijTestowa, &QPushButton::clicked, this, Bezpiecznie(nullptr, [this] { WyslijTestowa(); }));
    // activated comes only from the user's own choice. Wczytaj can therefore set the lists without
    // these rules changing the loaded login fields.
    connect(p_.Ssl, &QComboBox::activated, this, Bezpiecznie(nullptr, [this] { regulaSsl(); }));
    connect(p_.TypAuth, &QComboBox::activated, this, Bezpiecznie(nullptr, [this] { regulaAutoryzacji(); }));
    // textEdited comes from typing and not from setText, so filling the field in Wczytaj does not
    // mark the password as changed.
    connect(p_.Pass, &QLineEdit::textEdited, this, Bezpiecznie(nullptr, [this] { passZmienione_ = true; }));
    connect(p_.Password2, &QLineEdit::textEdited, this, Bezpiecznie(nullptr, [this] { password2Zmienione_ = true; }));

    auto* inne = new QGroupBox(QStringLiteral("Inne parametry"), strona);
    auto* fi = new QVBoxLayout(inne);
    p_.DodatkowaTresc = new QCheckBox(
        QStringLiteral("Możliwość dodawania dodatkowej treści do e-maila w przypadku, gdy wysyłka realizowana jest "
                       "dla jednej firmy."),
        inne);
    p_.Podglad = new QCheckBox(QStringLiteral("Przed wysłaniem e-maila pokaż podgląd jego treści"), inne);
    p_.PodgladMax = new QCheckBox(QStringLiteral("Maksymalizacja okna podglądu e-maila "), inne);
    p_.TrybTest = new QCheckBox(
        QStringLiteral("Tryb testowy (maile pokazywane są wyłącznie na ekranie - nie są wysyłane)."), inne);
    for (QCheckBox* c : {p_.DodatkowaTresc, p_.Podglad, p_.PodgladMax, p_.TrybTest}) fi->addWidget(c);

    auto* uklad = new QGridLayout(strona);
    uklad->addWidget(biuro, 0, 0);
    uklad->addWidget(serwer, 0, 1);
    uklad->addWidget(inne, 1, 0, 1, 2);
    uklad->setColumnStretch(0, 1);
    uklad->setColumnStretch(1, 1);
    // An empty row takes the spare height, so the groups keep to the top of a tall window.
    uklad->setRowStretch(2, 1);
    return strona;
}

QWidget* TZakladkiEmail::zbudujPasek(QWidget* rodzic) {
    // Two lines: the style and alignment buttons with import and export, then the three lists
    // with their captions, which would be squeezed to their arrows on one line of the editor.
    auto* pasek = new QWidget(rodzic);
    auto* wiersze = new QVBoxLayout(pasek);
    wiersze->setContentsMargins(0, 0, 0, 0);
    wiersze->setSpacing(3);
    auto* uklad = new QHBoxLayout;
    uklad->setSpacing(3);
    wiersze->addLayout(uklad);
    auto* listy = new QHBoxLayout;
    listy->setSpacing(3);
    wiersze->addLayout(listy);

    p_.B = przycisk(QStringLiteral("B"), pasek, true);
    p_.I = przycisk(QStringLiteral("I"), pasek, true);
    p_.U = przycisk(QStringLiteral("U"), pasek, true);
    p_.S = przycisk(QStringLiteral("S"), pasek, true);
    QFont f = p_.B->font();
    f.setBold(true);
    p_.B->setFont(f);
    f = p_.I->font();
    f.setItalic(true);
    p_.I->setFont(f);
    f = p_.U->font();
    f.setUnderline(true);
    p_.U->setFont(f);
    f = p_.S->font();
    f.setStrikeOut(true);
    p_.S->setFont(f);
    p_.B->setToolTip(QStringLiteral("Pogrubienie"));
    p_.I->setToolTip(QStringLiteral("Kursywa"));
    p_.U->setToolTip(QStringLiteral("Podkreślenie"));
    p_.S->setToolTip(QStringLiteral("Przekreślenie"));
    connect(p_.B, &QToolButton::clicked, this, Bezpiecznie(nullptr, [this] {
        // Qt has already switched the button when clicked arrives, so isChecked is the state the
        // user wants. setChecked sends no clicked, so showing a format does not come through here.
        const bool wl = p_.B->isChecked();
        QTextCharFormat z;
        // The format holds nothing but the weight, and formatuj merges it: making text of 8 and 12
        // pt bold leaves both sizes as they were. The other buttons and the lists work in the same
        // way.
        z.setFontWeight(wl ? QFont::Bold : QFont::Normal);
        formatuj(z);
    }));
    connect(p_.I, &QToolButton::clicked, this, Bezpiecznie(nullptr, [this] {
        const bool wl = p_.I->isChecked();
        QTextCharFormat z;
        z.setFontItalic(wl);
        formatuj(z);
    }));
    connect(p_.U, &QToolButton::clicked, this, Bezpiecznie(nullptr, [this] {
        const bool wl = p_.U->isChecked();
        QTextCharFormat z;
        z.setFontUnderline(wl);
        formatuj(z);
    }));
    connect(p_.S, &QToolButton::clicked, this, Bezpiecznie(nullptr, [this] {
        const bool wl = p_.S->isChecked();
        QTextCharFormat z;
        z.setFontStrikeOut(wl);
        formatuj(z);
    }));
    for (QToolButton* b : {p_.B, p_.I, p_.U, p_.S}) uklad->addWidget(b);
    uklad->addSpacing(6);

    p_.Lewo = przycisk(QString(), pasek, true);
    p_.Srodek = przycisk(QString(), pasek, true);
    p_.Prawo = przycisk(QString(), pasek, true);
    p_.Lewo->setIcon(ikonaWyrownania(Qt::AlignLeft));
    p_.Srodek->setIcon(ikonaWyrownania(Qt::AlignHCenter));
    p_.Prawo->setIcon(ikonaWyrownania(Qt::AlignRight));
    p_.Lewo->setToolTip(QStringLiteral("Wyrównaj do lewej"));
    p_.Srodek->setToolTip(QStringLiteral("Wyśrodkuj"));
    p_.Prawo->setToolTip(QStringLiteral("Wyrównaj do prawej"));
    auto* grupa = new QButtonGroup(pasek);
    // One of the three is on at a time, and a click on the one that is on leaves it on.
    grupa->setExclusive(true);
    for (QToolButton* b : {p_.Lewo, p_.Srodek, p_.Prawo}) {
        grupa->addButton(b);
        uklad->addWidget(b);
    }
    // Without AlignAbsolute Qt swaps left and right in a paragraph written from right to left.
    connect(p_.Lewo, &QToolButton::clicked, this, Bezpiecznie(nullptr, [this] { wyrownaj(Qt::AlignLeft | Qt::AlignAbsolute); }));
    connect(p_.Srodek, &QToolButton::clicked, this, Bezpiecznie(nullptr, [this] { wyrownaj(Qt::AlignHCenter); }));
    connect(p_.Prawo, &QToolButton::clicked, this, Bezpiecznie(nullptr, [this] { wyrownaj(Qt::AlignRight | Qt::AlignAbsolute); }));
    uklad->addSpacing(6);

    // TrueType (scalable) typefaces; a face the text uses but the system lacks joins the list.
    p_.Font = new QComboBox(pasek);
    p_.Font->setObjectName(QStringLiteral("Font"));
    for (const QString& kroj : QFontDatabase::families())
        if (QFontDatabase::isScalable(kroj) && !QFontDatabase::isPrivateFamily(kroj)) p_.Font->addItem(kroj);
    p_.Font->setItemDelegate(new TPodgladCzcionki(p_.Font));
    p_.Font->setMinimumContentsLength(14);
    // The width follows the 14 characters set above and not the longest typeface name installed,
    // which could push the other lists out of the toolbar.
    p_.Font->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    connect(p_.Font, &QComboBox::activated, this, Bezpiecznie(nullptr, [this] {
        QTextCharFormat z;
        z.setFontFamilies(QStringList{p_.Font->currentText()});
        formatuj(z);
    }));
    listy->addWidget(new QLabel(QStringLiteral("Font:"), pasek));
    listy->addWidget(p_.Font, 1);

    p_.Kolor = new QComboBox(pasek);
    p_.Kolor->setObjectName(QStringLiteral("Kolor"));
    p_.Kolor->setIconSize(QSize(34, 12));
    for (const QString& nazwa : NazwyKolorow()) {
        // The entry has a picture and no text. The name is its data, so a colour must be looked up
        // with findData and not with findText.
        p_.Kolor->addItem(probkaKoloru(nazwa), QString(), nazwa);
        p_.Kolor->setItemData(p_.Kolor->count() - 1, nazwa, Qt::ToolTipRole);
        // Gives a screen reader the name, as the entry is only a picture.
        p_.Kolor->setItemData(p_.Kolor->count() - 1, nazwa, Qt::AccessibleTextRole);
    }
    connect(p_.Kolor, &QComboBox::activated, this, Bezpiecznie(nullptr, [this] {
        const int i = p_.Kolor->currentIndex();
        QTextCharFormat z;
        const QString nazwa = p_.Kolor->itemData(i).toString();
        // "Brak": the automatic colour (an empty brush), which the RTF keeps as no colour.
        z.setForeground(nazwa == QLatin1String("Brak") ? QBrush() : QBrush(QColor(nazwa)));
        formatuj(z);
    }));
    listy->addWidget(new QLabel(QStringLiteral("Kolor:"), pasek));
    listy->addWidget(p_.Kolor);

    p_.Rozmiar = new QComboBox(pasek);
    p_.Rozmiar->setObjectName(QStringLiteral("Rozmiar"));
    p_.Rozmiar->setEditable(true);
    p_.Rozmiar->setInsertPolicy(QComboBox::NoInsert);
    // Sizes from 8 to 30 are offered; another one can be typed, and UstawRozmiarZPola checks both
    // ways of choosing.
    for (int r = NajmniejszyRozmiarListy; r <= NajwiekszyRozmiarListy; ++r) p_.Rozmiar->addItem(QString::number(r));
    p_.Rozmiar->setMinimumContentsLength(3);
    connect(p_.Rozmiar, &QComboBox::activated, this, Bezpiecznie(nullptr, [this] { UstawRozmiarZPola(); }));
    // Keys typed into the list reach the list itself (it hands them to its line on); Enter is
    // taken on both.
    poleRozmiaru_ = p_.Rozmiar->lineEdit();
    p_.Rozmiar->installEventFilter(this);
    poleRozmiaru_->installEventFilter(this);
    listy->addWidget(new QLabel(QStringLiteral("Rozmiar:"), pasek));
    listy->addWidget(p_.Rozmiar);
    uklad->addStretch(1);

    p_.Import = przycisk(QStringLiteral("Import wzorca"), pasek);
    p_.Eksport = przycisk(QStringLiteral("Eksport wzorca"), pasek);
    p_.Import->setIcon(ikonaPliku(false));
    p_.Eksport->setIcon(ikonaPliku(true));
    // Pictures with the command's name as their hint, at the end of the first line.
    for (QToolButton* b : {p_.Import, p_.Eksport}) {
        // The text stays set though it is not drawn, and serves as the tooltip.
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        b->setToolTip(b->text());
        uklad->addWidget(b);
    }
    connect(p_.Import, &QToolButton::clicked, this, Bezpiecznie(nullptr, [this] { Import(); }));
    connect(p_.Eksport, &QToolButton::clicked, this, Bezpiecznie(nullptr, [this] { Eksport(); }));
    return pasek;
}

// Builds the page with the list of templates, the variables and the editor. Rows of the list are
// added in the order of OpisyWzorow, and a row number is used directly as the index into wzory_,
// so the list must not be sorted or filtered.
QWidget* TZakladkiEmail::zbudujWzory(QWidget* rodzic) {
    auto* strona = new QWidget(rodzic);

    auto* grupaWzorow = new QGroupBox(QStringLiteral("Wzory"), strona);
    p_.Wzory = new QListWidget(grupaWzorow);
    p_.Wzory->setObjectName(QStringLiteral("ListaWzorow"));
    for (const TOpisWzoru& o : OpisyWzorow()) p_.Wzory->addItem(o.Nazwa);
    // High enough for all the templates without scrolling. It must come after the entries are
    // added, as an empty list has no row to measure.
    p_.Wzory->setFixedHeight(p_.Wzory->sizeHintForRow(0) * LiczbaWzorow + 2 * p_.Wzory->frameWidth() + 4);
    // A click or the keyboard; the current slot chosen again stays as it is.
    connect(p_.Wzory, &QListWidget::currentRowChanged, this, Bezpiecznie(nullptr, [this] {
        // -1 stands for no current row and is passed over.
        const int w = p_.Wzory->currentRow();
        if (w >= 0 && w != biezacy_) PrzelaczWzor(w);
    }));
    (new QVBoxLayout(grupaWzorow))->addWidget(p_.Wzory);

    auto* grupaZmiennych = new QGroupBox(QStringLiteral("Zmienne predefiniowane"), strona);
    p_.Zmienne = new TListaZmiennych(grupaZmiennych);
    p_.Zmienne->addItems(ZmienneWzorow());
    (new QVBoxLayout(grupaZmiennych))->addWidget(p_.Zmienne);

    auto* edytor = new QGroupBox(QStringLiteral("Edytor"), strona);
    p_.Temat = poleTekstu(edytor);
    // The subject takes no drops, so a variable dragged from the list can land only in the body.
    p_.Temat->setAcceptDrops(false);
    p_.Edytor = new TPoleWzoru(edytor);
    connect(p_.Zmienne, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* e) {
        Wykonaj(nullptr, [&] {
            // textCursor gives a copy, but the copy edits the document itself. Selected text is
            // replaced by the variable.
            p_.Edytor->textCursor().insertText(e->text());
            p_.Edytor->setFocus();
        });
    });
    // Three signals, because none covers all cases: the caret moves, the selection changes while
    // the caret may stay, or the format changes with no movement. Several may come for one action;
    // the method then just shows the same state again. It changes nothing in the editor, so it
    // cannot set them off itself.
    connect(p_.Edytor, &QTextEdit::cursorPositionChanged, this, Bezpiecznie(nullptr, [this] { PokazFormatZaznaczenia(); }));
    connect(p_.Edytor, &QTextEdit::selectionChanged, this, Bezpiecznie(nullptr, [this] { PokazFormatZaznaczenia(); }));
    connect(p_.Edytor, &QTextEdit::currentCharFormatChanged, this, Bezpiecznie(nullptr, [this] { PokazFormatZaznaczenia(); }));
    auto* ue = new QVBoxLayout(edytor);
    auto* temat = new QHBoxLayout;
    temat->addWidget(new QLabel(QStringLiteral("Domyślny temat e-maila:"), edytor));
    temat->addWidget(p_.Temat, 1);
    ue->addLayout(temat);
    ue->addWidget(zbudujPasek(edytor));
    ue->addWidget(p_.Edytor, 1);
    // The reminder's own two settings, under its letter.
    p_.Przypomnienia = new QWidget(edytor);
    p_.Przypomnienia->setObjectName(QStringLiteral("UstawieniaPrzypomnien"));
    // Short enough for the window's design size; the tooltip says the rest.
    p_.PrzypomnieniaWlaczone = new QCheckBox(QStringLiteral("Wysyłaj automatycznie"), p_.Przypomnienia);
    p_.PrzypomnieniaWlaczone->setToolTip(
        QStringLiteral("Przypomnienia o brakujących dokumentach za poprzedni miesiąc wysyła co dzień program "
                       "tavik-remind, od wybranego dnia roboczego miesiąca"));
    p_.PrzypomnieniaDzien = new QSpinBox(p_.Przypomnienia);
    // The spin box pulls a value outside the range to the nearest end, so a loaded day beyond it
    // is shown, and given back by Pobierz, as the last one allowed.
    p_.PrzypomnieniaDzien->setRange(1, TUstawieniaPrzypomnien::NajpozniejszyDzien);
    p_.PrzypomnieniaDzien->setValue(TUstawieniaPrzypomnien::DomyslnyDzien);
    p_.PrzypomnieniaDzien->setPrefix(QStringLiteral("od "));
    p_.PrzypomnieniaDzien->setSuffix(QStringLiteral(". dnia roboczego miesiąca"));
    auto* up = new QHBoxLayout(p_.Przypomnienia);
    up->setContentsMargins(0, 0, 0, 0);
    up->addWidget(p_.PrzypomnieniaWlaczone);
    up->addWidget(p_.PrzypomnieniaDzien);
    up->addStretch(1);
    // pokazWzor shows it when the reminder's template is chosen.
    p_.Przypomnienia->setVisible(false);
    ue->addWidget(p_.Przypomnienia);

    auto* lewa = new QVBoxLayout;
    lewa->addWidget(grupaWzorow);
    lewa->addWidget(grupaZmiennych, 1);
    auto* uklad = new QHBoxLayout(strona);
    uklad->addLayout(lewa);
    uklad->addWidget(edytor, 1);
    // The left column as wide as the longest variable.
    int szerokosc = 0;
    for (const QString& z : ZmienneWzorow()) szerokosc = std::max(szerokosc, p_.Zmienne->fontMetrics().horizontalAdvance(z));
    // Text, scroll bar, both frames and some room to spare: a variable 200 pixels wide with a bar
    // of 16 and a frame of 1 gives 200 + 16 + 2 + 36 = 254. The width is fixed and the list has no
    // horizontal bar, so too small a sum would cut off names with no way to see the rest.
    const int lewaSzerokosc = szerokosc + p_.Zmienne->verticalScrollBar()->sizeHint().width() + 2 * p_.Zmienne->frameWidth() + 36;
    grupaZmiennych->setFixedWidth(lewaSzerokosc);
    grupaWzorow->setFixedWidth(lewaSzerokosc);
    p_.Zmienne->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return strona;
}

// Makes two groups that belong to neither page; they are kept in members and put in no layout
// here.
void TZakladkiEmail::zbudujRozne(QWidget* rodzic) {
    grupaStatystyk_ = new QGroupBox(QStringLiteral("Opcje statystyk"), rodzic);
    p_.DataZliczania = new QComboBox(grupaStatystyk_);
    // The position is what gets stored: the first entry is 0 and the second 1. Changing their
    // order would turn the meaning of stored settings round.
    p_.DataZliczania->addItems({QStringLiteral("Data wystawienia dokumentu"), QStringLiteral("Data księgowania dokumentu")});
    auto* fs = new QFormLayout(grupaStatystyk_);
    fs->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    fs->addRow(QStringLiteral("Zliczaj dokumenty wg:"), p_.DataZliczania);

    grupaWakacji_ = new QGroupBox(QStringLiteral("ZUS wakacje składkowe"), rodzic);
    p_.TekstWakacji = poleTekstu(grupaWakacji_);
    p_.TekstBrakuWakacji = poleTekstu(grupaWakacji_);
    auto* fw = new QFormLayout(grupaWakacji_);
    fw->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    fw->addRow(QStringLiteral("Tekst stosowania wakacji"), p_.TekstWakacji);
    fw->addRow(QStringLiteral("Tekst nie stosowania wakacji"), p_.TekstBrakuWakacji);
}

void TZakladkiEmail::ustawKombo(QComboBox* kombo, const QString& wartosc) {
    // findData gives -1 for a value the list does not offer, and the list then shows no choice.
    // Pobierz and the rules below take that as the sign to use the stored value.
    kombo->setCurrentIndex(kombo->findData(wartosc));
}

// Sends the test message from a second thread while a local event loop keeps the window drawn. The
// window is disabled and user input is held back, so the settings cannot change and the command
// cannot be started again meanwhile.
void TZakladkiEmail::WyslijTestowa() {
    // Read before the thread starts, because widgets may be used only in the main thread; the
    // thread gets this plain record.
    const TParametryEmail p = Pobierz();
    // Busy until the server has answered (the session's own time limits bound the wait); the
    // window goes on drawing meanwhile.
    QWidget* okno = stronaParametrow_->window();
    okno->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TWynikTestuPoczty wynik;
    // Set after wynik has been written, and being atomic it makes that result visible to the main
    // thread once it reads true.
    std::atomic<bool> gotowe{false};
    // The thread works on local variables by reference, so the method must not be left before
    // join.
    std::thread watek([&] {
        wynik = WyslijWiadomoscTestowa(p, plikCA_);
        gotowe = true;
    });
    QEventLoop petla;
    QTimer zegar;
    // The timer asks every 20 ms whether the thread is done, so the thread needs no access to the
    // event loop.
    connect(&zegar, &QTimer::timeout, &petla, [&] {
        if (gotowe) petla.quit();
    });
    zegar.start(20);
    petla.exec(QEventLoop::ExcludeUserInputEvents);
    // The work is done by now, so this waits hardly at all. It cannot be left out: a std::thread
    // destroyed without join ends the program.
    watek.join();
    QApplication::restoreOverrideCursor();
    // Both the cursor and the window are put back before the message, which the user has to
    // answer.
    okno->setEnabled(true);
    Pytania().Komunikat(wynik.Komunikat, wynik.Wynik == TWynikTestuPoczty::Rodzaj::Przyjeta
                                             ? TPytania::Ikona::Informacja
                                             : TPytania::Ikona::Ostrzezenie);
}

// Shows a record in the fields, dropping whatever was in them, template edits included. The order
// matters at the end: the flags are reset after the passwords are set, the first template is shown
// after wzory_ is replaced, and the login rule runs once both kinds are known.
void TZakladkiEmail::Wczytaj(const TParametryEmail& p) {
    // Kept whole, so that Pobierz can give back what has no field and knows which passwords could
    // not be read.
    wczytane_ = p;
    p_.NazwaBr->setText(p.NazwaBr);
    p_.AdresUlica->setText(p.AdresUlica);
    p_.AdresMiasto->setText(p.AdresMiasto);
    p_.Telefon->setText(p.Telefon);
    p_.Mail->setText(p.Mail);
    p_.Odpowiedzialna->setText(p.Odpowiedzialna);
    p_.Logo->setText(p.Logo);
    p_.Host->setText(p.Host);
    p_.User->setText(p.User);
    p_.Pass->setText(p.Pass);
    p_.Port->setEditText(p.Port);
    // The lists cannot show a kind they do not offer, so the stored values are kept beside them.
    sslZapisany_ = p.Ssl;
    typAuthZapisany_ = p.TypAuth;
    ustawKombo(p_.Ssl, p.Ssl);
    ustawKombo(p_.TypAuth, p.TypAuth);
    p_.Username2->setText(p.Username2);
    p_.Password2->setText(p.Password2);
    passZmienione_ = password2Zmienione_ = false;
    const QString nieczytelne = QStringLiteral("zapisanego hasła nie można odczytać - wpisz je ponownie");
    // A placeholder is visible only while the field is empty, so the hint goes away as soon as the
    // user types.
    p_.Pass->setPlaceholderText(p.PassNieczytelny ? nieczytelne : QString());
    p_.Password2->setPlaceholderText(p.Password2Nieczytelny ? nieczytelne : QString());
    p_.DodatkowaTresc->setChecked(p.DodatkowaTresc);
    p_.Podglad->setChecked(p.Podglad);
    p_.PodgladMax->setChecked(p.PodgladMax);
    p_.TrybTest->setChecked(p.TrybTest);
    p_.PrzypomnieniaWlaczone->setChecked(p.Przypomnienia);
    p_.PrzypomnieniaDzien->setValue(p.PrzypomnieniaDzien);
    // A value other than 0 is shown as the second entry, and Pobierz then returns it as 1.
    p_.DataZliczania->setCurrentIndex(p.StatystykiDataZliczania == 0 ? 0 : 1);
    p_.TekstWakacji->setText(p.TekstWakacji);
    p_.TekstBrakuWakacji->setText(p.TekstBrakuWakacji);
    // A text longer than its field shows its beginning.
    for (QLineEdit* pole : stronaParametrow_->findChildren<QLineEdit*>()) pole->setCursorPosition(0);
    // These two are built outside the parameters page, so the search for its fields does not find
    // them.
    for (QLineEdit* pole : {p_.TekstWakacji, p_.TekstBrakuWakacji}) pole->setCursorPosition(0);

    // The toolbar as at the start: styles off, left alignment on.
    for (QToolButton* b : {p_.B, p_.I, p_.U, p_.S, p_.Srodek, p_.Prawo}) b->setChecked(false);
    // Qt does not let the checked button of an exclusive group be unchecked, so it is checking
    // this one that switches the other two off.
    p_.Lewo->setChecked(true);
    wzory_ = p.Wzory;
    // No template is on screen. Without this, PrzelaczWzor would first save the old text of the
    // editor over the newly loaded templates.
    biezacy_ = -1;
    PrzelaczWzor(0);
    regulaAutoryzacji();
}

// Brings the subject and the body from the editor back to the template on screen. Nothing happens
// while none is shown (biezacy_ below 0). It can be called again at any time: with no edit in
// between the body is not written a second time.
void TZakladkiEmail::ZachowajBiezacyWzor() {
    if (biezacy_ < 0) return;
    TWzorEmail& w = wzory_[size_t(biezacy_)];
    w.Temat = p_.Temat->text();
    // A body the user has not touched keeps its bytes as they were stored or read from the file.
    if (p_.Edytor->document()->isModified()) {
        w.Tresc = rtf::ZapiszRtf(*p_.Edytor->document());
        // Cleared only after the text was turned into RTF; if that throws, the body still counts
        // as changed and the next call tries again.
        p_.Edytor->document()->setModified(false);
    }
}

// Moves to another template. Going from 0 to 2, the editor's text is saved into wzory_[0] first
// and then replaced by wzory_[2]; the other way round the edits would be lost. A number outside
// the list is ignored.
void TZakladkiEmail::PrzelaczWzor(int i) {
    if (i < 0 || i >= LiczbaWzorow) return;
    ZachowajBiezacyWzor();
    pokazWzor(i);
}

// Puts a template in the editor without saving the one there before, which is the task of
// PrzelaczWzor.
void TZakladkiEmail::pokazWzor(int i) {
    {
        // Setting the row would otherwise send currentRowChanged, and its handler would call
        // PrzelaczWzor while biezacy_ still names the old template.
        const QSignalBlocker blokada(p_.Wzory);
        p_.Wzory->setCurrentRow(i);
    }
    biezacy_ = i;
    // The reminder's template is recognised by the key of its subject and not by its place in the
    // list, so the list may grow.
    p_.Przypomnienia->setVisible(OpisyWzorow()[size_t(i)].KluczTematu == klucze::W_PRZYPOMNIENIE_TEMAT);
    const TWzorEmail& w = wzory_[size_t(i)];
    p_.Temat->setText(w.Temat);
    QTextDocument* d = p_.Edytor->document();
    d->clear();
    // An empty body is not RTF at all; the cleared editor already shows it.
    if (!w.Tresc.isEmpty()) {
        try {
            rtf::WczytajRtf(*d, w.Tresc);
        } catch (const rtf::BladRtf& e) {
            // The slot keeps its bytes: they are stored again as they are unless the user writes
            // a new body.
            Pytania().Komunikat(QStringLiteral("Wzoru \"") + OpisyWzorow()[size_t(i)].Nazwa +
                                    QStringLiteral("\" nie można pokazać: ") + QString::fromUtf8(e.what()),
                                TPytania::Ikona::Ostrzezenie);
            d->clear();
        }
    }
    // Undo reaches back to the slot's body as shown, not into the slot before.
    d->clearUndoRedoStacks();
    // Loading counts as a change for Qt. If the mark stayed, ZachowajBiezacyWzor would write the
    // body anew though the user never touched it.
    d->setModified(false);
    p_.Edytor->moveCursor(QTextCursor::Start);
    PokazFormatZaznaczenia();
}

// Collects the settings as they stand on screen, saved or not. The starting point is the loaded
// record, so values without a field here pass through unchanged.
TParametryEmail TZakladkiEmail::Pobierz() const {
    TParametryEmail p = wczytane_;
    p.NazwaBr = p_.NazwaBr->text();
    p.AdresUlica = p_.AdresUlica->text();
    p.AdresMiasto = p_.AdresMiasto->text();
    p.Telefon = p_.Telefon->text();
    p.Mail = p_.Mail->text();
    p.Odpowiedzialna = p_.Odpowiedzialna->text();
    p.Logo = p_.Logo->text();
    p.Host = p_.Host->text();
    p.User = p_.User->text();
    p.Pass = p_.Pass->text();
    // The text covers both a port chosen from the list and one typed in.
    p.Port = p_.Port->currentText();
    // A stored kind the lists do not offer stays as it was until the user chooses one.
    p.Ssl = p_.Ssl->currentIndex() >= 0 ? p_.Ssl->currentData().toString() : sslZapisany_;
    p.TypAuth = p_.TypAuth->currentIndex() >= 0 ? p_.TypAuth->currentData().toString() : typAuthZapisany_;
    p.Username2 = p_.Username2->text();
    p.Password2 = p_.Password2->text();
    // A password that could not be read is kept, unless the user typed a new one.
    p.PassNieczytelny = wczytane_.PassNieczytelny && !passZmienione_;
    // The flag stays on only if the password was unreadable when loaded and the user has not
    // changed it since.
    p.Password2Nieczytelny = wczytane_.Password2Nieczytelny && !password2Zmienione_;
    p.DodatkowaTresc = p_.DodatkowaTresc->isChecked();
    p.Podglad = p_.Podglad->isChecked();
    p.PodgladMax = p_.PodgladMax->isChecked();
    p.TrybTest = p_.TrybTest->isChecked();
    p.Przypomnienia = p_.PrzypomnieniaWlaczone->isChecked();
    p.PrzypomnieniaDzien = p_.PrzypomnieniaDzien->value();
    // The templates come from wzory_ and not from the editor: edits of the one on screen are in it
    // only after ZachowajBiezacyWzor, which this const method cannot call.
    p.Wzory = wzory_;
    p.StatystykiDataZliczania = p_.DataZliczania->currentIndex() == 1 ? 1 : 0;
    p.TekstWakacji = p_.TekstWakacji->text();
    p.TekstBrakuWakacji = p_.TekstBrakuWakacji->text();
    return p;
}

// Follows the user's choice of the SSL kind: sets the login kind that belongs to it and, for
// STARTTLS, copies the first login and password over the second ones, replacing what was there.
void TZakladkiEmail::regulaSsl() {
    const QString ssl = p_.Ssl->currentData().toString();
    ustawKombo(p_.TypAuth, AutoryzacjaDlaSsl(ssl));
    if (ssl == QLatin1String("STARTTLS")) {
        p_.Username2->setText(p_.User->text());
        p_.Password2->setText(p_.Pass->text());
        // setText sends no textEdited, so the change is marked by hand. Otherwise a second
        // password that was unreadable when loaded would still be reported as such, though the
        // field now holds a copied one.
        password2Zmienione_ = true;
    }
    // Setting the list in code sends no activated either, so the rule for the login kind has to be
    // called here.
    regulaAutoryzacji();
}

// Shows the second login and password only for the login kinds that need them. Hidden fields keep
// their text, and Pobierz still returns it. When the list has no choice, the stored kind decides.
void TZakladkiEmail::regulaAutoryzacji() {
    const QString typ = p_.TypAuth->currentIndex() >= 0 ? p_.TypAuth->currentData().toString() : typAuthZapisany_;
    const bool widoczne = DrugiLoginWidoczny(typ);
    for (QWidget* w : std::initializer_list<QWidget*>{p_.Username2, p_.Password2, p_.EtykietaUsername2,
                                                        p_.EtykietaPassword2})
        if (w) w->setVisible(widoczne);
    pokazUzywaneHaslo();
}

// Tells the user which login the chosen pair of kinds uses, in the label and in the tooltips of
// the four fields. The answer depends on both lists, so it is worked out again whenever either
// changes. Without a login at all, both pairs are marked as not used.
void TZakladkiEmail::pokazUzywaneHaslo() {
    const QString ssl = p_.Ssl->currentIndex() >= 0 ? p_.Ssl->currentData().toString() : sslZapisany_;
    const QString typ = p_.TypAuth->currentIndex() >= 0 ? p_.TypAuth->currentData().toString() : typAuthZapisany_;
    const TUzywaneLogowanie l = UzywaneLogowanie(ssl, typ);
    const QString uzywane = QStringLiteral("używane przy logowaniu"), nieuzywane =
                                                                          QStringLiteral("nieużywane w wybranym trybie");
    p_.UzywaneHaslo->setText(
        l == TUzywaneLogowanie::Brak
            ? QStringLiteral("Wybrany rodzaj połączenia nie loguje się do serwera: użytkownik i hasła nie są potrzebne.")
        : l == TUzywaneLogowanie::Drugie
            ? QStringLiteral("Logowanie: „Login drugi:” i „Hasło drugie:” (hasło serwera pocztowego nie jest używane).")
            : QStringLiteral("Logowanie: „Użytkownik serwera pocztowego:” i „Hasło serwera pocztowego:”."));
    // The same comparison serves all three cases: for Brak neither pair matches, so each field
    // says it is not used.
    p_.Pass->setToolTip(l == TUzywaneLogowanie::Pierwsze ? uzywane : nieuzywane);
    p_.User->setToolTip(l == TUzywaneLogowanie::Pierwsze ? uzywane : nieuzywane);
    p_.Password2->setToolTip(l == TUzywaneLogowanie::Drugie ? uzywane : nieuzywane);
    p_.Username2->setToolTip(l == TUzywaneLogowanie::Drugie ? uzywane : nieuzywane);
}

// Merges the given properties into the selection and leaves the others alone. With nothing
// selected they apply to what is typed next at the caret. The focus goes back to the editor
// because choosing from a list has taken it away.
void TZakladkiEmail::formatuj(const QTextCharFormat& format) {
    p_.Edytor->mergeCurrentCharFormat(format);
    p_.Edytor->setFocus();
}

void TZakladkiEmail::wyrownaj(Qt::Alignment wyrownanie) {
    p_.Edytor->setAlignment(wyrownanie);
    p_.Edytor->setFocus();
    // A change of alignment sends none of the three signals the toolbar listens to, so it is
    // refreshed by hand.
    PokazFormatZaznaczenia();
}

// Sets the toolbar from the text. It walks through the runs of the selection, lets TFormatWspolny
// find what they share, and shows an empty list where they differ.
void TZakladkiEmail::PokazFormatZaznaczenia() {
    const QTextCursor kursor = p_.Edytor->textCursor();
    const QTextDocument* d = p_.Edytor->document();
    const QFont domyslna = d->defaultFont();
    TFormatWspolny w;
    if (kursor.hasSelection()) {
        const int od = kursor.selectionStart(), doPoz = kursor.selectionEnd();
        for (QTextBlock b = d->findBlock(od); b.isValid() && b.position() < doPoz; b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment f = it.fragment();
                // Counts a run that shares at least one character with the selection. For a
                // selection from 5 to 10, a run at 0 of length 5 ends where it starts and is left
                // out, a run at 5 is taken, and one at 10 is not.
                if (f.isValid() && f.position() < doPoz && f.position() + f.length() > od)
                    w.Dodaj(f.charFormat(), domyslna);
            }
    }
    // Nothing was selected, or the selection holds no text, such as a lone paragraph break: the
    // format at the caret is shown instead.
    if (w.pierwszy) w.Dodaj(p_.Edytor->currentCharFormat(), domyslna);

    // The signals are held back until the end of the method, so that showing a format does not
    // count as the user choosing one.
    const QSignalBlocker b1(p_.B), b2(p_.I), b3(p_.U), b4(p_.S), b5(p_.Font), b6(p_.Kolor), b7(p_.Rozmiar);
    p_.B->setChecked(w.pogrubienie);
    p_.I->setChecked(w.kursywa);
    p_.U->setChecked(w.podkreslenie);
    p_.S->setChecked(w.przekreslenie);
    if (!w.jedenKroj) {
        p_.Font->setCurrentIndex(-1);
    } else {
        int i = p_.Font->findText(w.kroj);
        // The typeface is added under its own name, so the list can show it and the user can
        // choose it again for other text.
        if (i < 0 && !w.kroj.isEmpty()) {
            p_.Font->addItem(w.kroj);
            i = p_.Font->count() - 1;
        }
        p_.Font->setCurrentIndex(i);
    }
    // Text without a colour selects the entry "Brak"; mixed colours, or one outside the list,
    // leave the list with no choice.
    p_.Kolor->setCurrentIndex(w.jedenKolor && !w.kolor.isEmpty() ? p_.Kolor->findData(w.kolor) : -1);
    if (w.jedenRozmiar && w.rozmiar > 0) {
        const double r = w.rozmiar;
        // A whole size is shown without a fraction: 12.0 as "12", but 10.5 as "10.5".
        p_.Rozmiar->setEditText(r == std::floor(r) ? QString::number(int(r)) : QString::number(r));
    } else {
        p_.Rozmiar->setEditText(QString());
    }
    const Qt::Alignment a = p_.Edytor->alignment() & Qt::AlignHorizontal_Mask;
    p_.Srodek->setChecked(a & Qt::AlignHCenter);
    p_.Prawo->setChecked((a & Qt::AlignRight) && !(a & Qt::AlignHCenter));
    // Left is what remains when the paragraph is neither centred nor right, so justified text
    // shows as left too. Exactly one of the three is set, as their exclusive group needs.
    p_.Lewo->setChecked(!(a & (Qt::AlignHCenter | Qt::AlignRight)));
}

bool TZakladkiEmail::eventFilter(QObject* obiekt, QEvent* e) {
    // The line is compared, not asked of the list: the filter also sees the events of the line
    // while the list is being destroyed.
    if ((obiekt == p_.Rozmiar || obiekt == poleRozmiaru_) && e->type() == QEvent::KeyPress) {
        const int klawisz = static_cast<QKeyEvent*>(e)->key();
        // Return is the main key and Enter the one on the numeric keypad.
        if (klawisz == Qt::Key_Return || klawisz == Qt::Key_Enter) {
            Wykonaj(nullptr, [this] { UstawRozmiarZPola(); });
            // The key ends here. Passed on, it could press the default button of the dialog while
            // the user only meant to confirm a size.
            return true;
        }
    }
    return QObject::eventFilter(obiekt, e);
}

// Applies the size in the field, whether picked or typed. Spaces around it do not matter: " 12 "
// gives 12. Letters, a fraction such as "10.5", an empty field, 0 and 1639 are all refused with a
// message.
void TZakladkiEmail::UstawRozmiarZPola() {
    const QString tekst = p_.Rozmiar->currentText().trimmed();
    bool liczba = false;
    const int rozmiar = tekst.toInt(&liczba);
    if (!liczba || rozmiar < 1 || rozmiar > NajwiekszyRozmiar) {
        Pytania().Komunikat(QStringLiteral("Rozmiar czcionki musi być liczbą całkowitą od 1 do %1.").arg(NajwiekszyRozmiar),
                            TPytania::Ikona::Ostrzezenie);
        // The selection keeps its size, and the field shows it again.
        PokazFormatZaznaczenia();
        return;
    }
    QTextCharFormat z;
    z.setFontPointSize(rozmiar);
    formatuj(z);
}

// Replaces the body on screen with the text of an RTF file. The file is read, parsed and measured
// before the editor is touched. The new body lives in the editor until ZachowajBiezacyWzor stores
// it; the subject stays as it is.
void TZakladkiEmail::Import() {
    const QStringList pliki =
        Pytania().PlikiDoOtwarcia(QStringLiteral("Import wzorca"), FiltrRtf, false, folderModulu_);
    // The user closed the file dialog without a choice.
    if (pliki.isEmpty()) return;
    const auto dane = CzytajPlikWzoru(pliki.first());
    if (!dane) {
        Pytania().Komunikat(QStringLiteral("Nie można odczytać pliku ") + QDir::toNativeSeparators(pliki.first()) +
                                QStringLiteral(" albo jest on zbyt duży na wzór e-maila."),
                            TPytania::Ikona::Blad);
        return;
    }
    try {
        // A document that cannot be read, or is too long to edit, leaves the editor as it was:
        // nothing of it is cut off silently.
        const rtf::Dokument dokument = rtf::CzytajRtf(*dane, p_.Edytor->document()->defaultFont().family());
        if (!rtf::MiesciSieWEdytorze(dokument)) {
            qsizetype znaki = 0;
            // The characters are added up only for the message; paragraph breaks are not among
            // them.
            for (const rtf::Akapit& a : dokument.akapity) znaki += a.Tekst().size();
            Pytania().Komunikat(
                QStringLiteral("Wzór w pliku %1 jest zbyt długi, by go edytować (akapitów: %2, znaków: %3; wzór e-maila "
                               "może mieć najwyżej %4 akapitów i %5 znaków). Nie zaimportowano go.")
                    .arg(QDir::toNativeSeparators(pliki.first()))
                    .arg(dokument.akapity.size())
                    .arg(znaki)
                    .arg(rtf::NajwiecejAkapitowEdytora)
                    .arg(rtf::NajwiecejZnakowEdytora),
                TPytania::Ikona::Ostrzezenie);
            return;
        }
        rtf::DoQTextDocument(dokument, *p_.Edytor->document());
    } catch (const rtf::BladRtf& e) {
        Pytania().Komunikat(QString::fromUtf8(e.what()), TPytania::Ikona::Blad);
        return;
    }
    // Marked as changed by hand: without the mark ZachowajBiezacyWzor would keep the old bytes and
    // the import would be lost when another template is shown.
    p_.Edytor->document()->setModified(true);
    p_.Edytor->moveCursor(QTextCursor::Start);
    PokazFormatZaznaczenia();
}

// Writes the body on screen to an RTF file. It is turned into RTF afresh from the editor, so
// unsaved edits are included and the bytes may differ from those kept in wzory_.
void TZakladkiEmail::Eksport() {
    QString plik = Pytania().PlikDoZapisu(QStringLiteral("Eksport wzorca"), FiltrRtf,
                                          folderModulu_.isEmpty() ? QString() : folderModulu_ + QLatin1Char('/'),
                                          QStringLiteral("Rtf"), false);
    if (plik.isEmpty()) return;
    // "wzor" becomes "wzor.Rtf". The name must be complete before the checks below, or the
    // question about replacing would concern a different file than the one written.
    if (QFileInfo(plik).suffix().isEmpty()) plik += QStringLiteral(".Rtf");
    if (!QFileInfo(plik).absoluteDir().exists()) {
        Pytania().Komunikat(QStringLiteral("Folder ") + QDir::toNativeSeparators(QFileInfo(plik).absolutePath()) +
                                QStringLiteral(" nie istnieje."),
                            TPytania::Ikona::Blad);
        return;
    }
    if (QFileInfo::exists(plik) &&
        !Pytania().TakNie(QStringLiteral("Potwierdzenie"),
                          QStringLiteral("Podany plik ze wzorcem już istnieje, czy chcesz go zastąpić?")))
        return;
    // QSaveFile writes to a temporary file and puts it in place of the target at commit, so after
    // a failed write an existing file is still whole.
    QSaveFile wyjscie(plik);
    const QByteArray rtf = rtf::ZapiszRtf(*p_.Edytor->document());
    // The first step that fails ends the chain, and errorString tells about that one. A short
    // write counts as a failure too.
    if (!wyjscie.open(QIODevice::WriteOnly) || wyjscie.write(rtf) != rtf.size() || !wyjscie.commit())
        Pytania().Komunikat(QStringLiteral("Nie udało się zapisać pliku ") + QDir::toNativeSeparators(plik) +
                                QStringLiteral(": ") + wyjscie.errorString(),
                            TPytania::Ikona::Blad);
}

void TZakladkiEmail::WybierzLogo() {
    const QString obecne = p_.Logo->text();
    const QStringList pliki = Pytania().PlikiDoOtwarcia(QStringLiteral("Logo firmy/biura rachunkowego"), FiltrPng,
                                                        false, obecne);
    // value(0) gives an empty name for an empty list, where first would need at least one entry.
    const QFileInfo wybrany(pliki.value(0));
    // No choice at all and a name that is not an existing file end the same way: with the message,
    // and with the logo path left as it was.
    if (pliki.isEmpty() || !wybrany.isFile()) {
        Pytania().Komunikat(QStringLiteral("Niepoprawna nazwa pliku! Nazwa zostanie zignorowana!"),
                            TPytania::Ikona::Ostrzezenie);
        return;
    }
    // Stored as an absolute path, so it does not depend on the folder the program runs in.
    p_.Logo->setText(QDir::toNativeSeparators(wybrany.absoluteFilePath()));
}

}  // namespace tavik
