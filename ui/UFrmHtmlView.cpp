/*
 * Shows an HTML message with its attachment names in a modal dialog whose captions and visible
 * parts depend on the mode. Pokaz copies the request into the dialog's fields before exec(); the
 * first show event then calls FormShow, which fills the widgets from those fields. Both buttons
 * close the dialog with accept(), so the answer travels in Pominiety, which Pokaz returns.
 */
#include "ui/UFrmHtmlView.h"

#include "constants/uStale.h"
#include "ui/uGeometriaOkna.h"
#include "ui/uRzadPrzyciskow.h"

#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QListWidget>
#include <QTextDocument>
#include <QVBoxLayout>

namespace tavik {

namespace {
const QSize RozmiarProjektu(900, 700);
}

TPrzegladarkaMaila::TPrzegladarkaMaila(QWidget* parent) : QTextBrowser(parent) {
    // A mail is read here, not browsed: a click on a link leaves the page as it is.
    setOpenLinks(false);
    setOpenExternalLinks(false);
}

// The text document asks here for each resource the page names. For an image source of
// "cid:logo_small" the scheme is "cid" and the path "logo_small", so the file at logo_ is loaded.
QVariant TPrzegladarkaMaila::loadResource(int typ, const QUrl& adres) {
    // Only the inline logo, from the file the sender's settings name now; anything else a page
    // names (files, addresses) stays unloaded.
    if (typ == QTextDocument::ImageResource && adres.scheme().compare(QLatin1String("cid"), Qt::CaseInsensitive) == 0 &&
        adres.path() == QLatin1String("logo_small") && !logo_.isEmpty()) {
        QImage obraz;
        // A file that cannot be read as an image falls through to the empty result, just like an
        // unknown resource.
        if (obraz.load(logo_)) return obraz;
    }
    return QVariant();
}

TFrmHtmlView::TFrmHtmlView(QWidget* parent) : QDialog(parent) {
    setWindowTitle(PodpisOkna(QStringLiteral("Podgląd wiadomości")));
    // This replaces the flags given by the QDialog constructor, window type included. It belongs
    // before the first show, because changing the flags of a visible window hides it.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    setMinimumSize(600, 500);

    grupaZalacznikow_ = new QGroupBox(QStringLiteral("Załączniki"), this);
    lista_ = new QListWidget(grupaZalacznikow_);
    lista_->setFrameShape(QFrame::NoFrame);
    lista_->setMaximumHeight(90);
    auto* ukladZalacznikow = new QVBoxLayout(grupaZalacznikow_);
    ukladZalacznikow->setContentsMargins(4, 4, 4, 4);
    ukladZalacznikow->addWidget(lista_);

    grupaPodgladu_ = new QGroupBox(QStringLiteral("Podgląd"), this);
    przegladarka_ = new TPrzegladarkaMaila(grupaPodgladu_);
    auto* ukladPodgladu = new QVBoxLayout(grupaPodgladu_);
    ukladPodgladu->setContentsMargins(4, 4, 4, 4);
    ukladPodgladu->addWidget(przegladarka_);

    pomin_ = new TPrzycisk(QStringLiteral("Pomiń"), this);
    drugi_ = new TPrzycisk(QStringLiteral("Zamknij"), this);
    connect(pomin_, &QPushButton::clicked, this, [this] {
        Pominiety = true;
        accept();
    });
    connect(drugi_, &QPushButton::clicked, this, [this] {
        Pominiety = false;
        accept();
    });
    auto* przyciski = new TUkladRzedu;
    przyciski->DodajPrawy(pomin_);
    przyciski->DodajPrawy(drugi_);

    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(grupaZalacznikow_);
    uklad->addWidget(grupaPodgladu_, 1);
    uklad->addLayout(przyciski);
    DopasujDoEkranu(*this, RozmiarProjektu, TMiejsceOkna::NadWlascicielem);
}

void TFrmHtmlView::showEvent(QShowEvent* e) {
    // A widget can get further show events, for example when it is restored after being minimised.
    // The guard keeps those from refilling the page and resetting Pominiety.
    if (!pokazano_) {
        pokazano_ = true;
        FormShow();
    }
    QDialog::showEvent(e);
}

void TFrmHtmlView::FormShow() {
    // Fields changed after the first show have no effect, since they are read only in this method.
    Pominiety = false;
    lista_->clear();
    lista_->addItems(Zalaczniki);
    switch (Tryb) {
    case TPodglad::Potwierdzenie:
        pomin_->setVisible(true);
        // Only the caption changes; the click handler from the constructor stays the same in every
        // mode.
        drugi_->setText(QStringLiteral("Wyślij"));
        grupaPodgladu_->setTitle(QStringLiteral("Temat: ") + Temat);
        grupaZalacznikow_->setVisible(true);
        break;
    case TPodglad::Raport:
        pomin_->setVisible(false);
        drugi_->setText(QStringLiteral("Zamknij"));
        grupaPodgladu_->setTitle(QStringLiteral("Raport"));
        // This runs inside exec(), after Pokaz has applied Podpis, so in this mode the fixed
        // caption replaces the one requested.
        setWindowTitle(PodpisOkna(QStringLiteral("Raport wysyłki")));
        grupaZalacznikow_->setVisible(false);
        break;
    case TPodglad::Widok:
    default:
        pomin_->setVisible(false);
        drugi_->setText(QStringLiteral("Zamknij"));
        grupaPodgladu_->setTitle(QStringLiteral("Temat: ") + Temat);
        // Here an empty attachment list hides the group, whereas Potwierdzenie shows it even when
        // empty.
        grupaZalacznikow_->setVisible(!Zalaczniki.isEmpty());
        break;
    }
    // The logo path must be set before the page: with logo_ still empty, loadResource would answer
    // a request for the image with nothing.
    przegladarka_->UstawLogo(Logo);
    przegladarka_->setHtml(Html);
    // Enter then presses drugi_, whatever its caption, and not pomin_.
    drugi_->setDefault(true);
    drugi_->setFocus();
}

bool TFrmHtmlView::Pokaz(const TPodglad& podglad, QWidget* rodzic) {
    TFrmHtmlView okno(rodzic);
    okno.Html = podglad.Html;
    okno.Tryb = podglad.Tryb;
    okno.Temat = podglad.Temat;
    okno.Zalaczniki = podglad.Zalaczniki;
    okno.Logo = podglad.Logo;
    // An empty Podpis keeps the caption set by the constructor.
    if (!podglad.Podpis.isEmpty()) okno.setWindowTitle(PodpisOkna(podglad.Podpis));
    if (podglad.Maksymalizuj) okno.setWindowState(Qt::WindowMaximized);
    okno.exec();
    return okno.Pominiety;
}

}  // namespace tavik
