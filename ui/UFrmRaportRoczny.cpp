/*
 * Presents one year's report in a grid and exports it to a spreadsheet file. The constructor
 * builds the window without rows; the opener then calls Przygotuj, which restores the stored
 * layout and geometry and loads the data through raport_. That object also supplies the year and
 * the key of the layout. Closing goes through done, which writes layout and geometry back, but
 * only if Przygotuj got far enough to set przygotowano_.
 */
#include "ui/UFrmRaportRoczny.h"

#include "constants/uStale.h"
#include "db/Uparametry.h"
#include "db/uPolaczenie.h"
#include "platform/eksport/EksportSiatki.h"
#include "platform/proces/Uruchamianie.h"
#include "platform/pytania/Pytania.h"
#include "platform/widgets/TSiatka.h"
#include "ui/uDaneSiatki.h"
#include "ui/uGeometriaOkna.h"
#include "ui/uKolumnyRaportu.h"
#include "ui/uKolumnyTablicy.h"
#include "ui/uRzadPrzyciskow.h"
#include "ui/uWykonanie.h"
#include "ui/uZapisOkna.h"

#include <QMenu>
#include <QVBoxLayout>

namespace tavik {

namespace {
const QSize RozmiarProjektu(1200, 650);
}

// Builds the proposed name from the year and the cleaned company name: 2023 and "ABC  S/C" give
// "Raport roczny 2023 ABC S_C.xlsx". A name with nothing left after cleaning gives just "Raport
// roczny 2023.xlsx".
QString NazwaEksportuRaportu(int rok, const QString& nazwa) {
    // The company's name comes from the database: whatever would name another folder or is
    // not allowed in a file name becomes "_".
    QString firma = nazwa.simplified();
    // Tabs and line breaks are already blanks after simplified(), so the first test catches the
    // other control characters. Replacing comes before the leading dots are removed: "../X"
    // becomes ".._X" and then "_X".
    for (QChar& c : firma)
        if (c.unicode() < 0x20 || QStringLiteral("/\\:*?\"<>|").contains(c)) c = QLatin1Char('_');
    while (firma.startsWith(QLatin1Char('.'))) firma.remove(0, 1);
    // Trimmed again because the cut at 120 characters can fall just after a blank.
    firma = firma.left(120).trimmed();
    QString plik = QStringLiteral("Raport roczny %1").arg(rok);
    if (!firma.isEmpty()) plik += QLatin1Char(' ') + firma;
    return plik + QStringLiteral(".xlsx");
}

TFrmRaportRoczny::TFrmRaportRoczny(TPolaczenie& polaczenie, TParametry& parametry, TInfoFirmy& info, int rok,
                                   int idFirmy, int idUdzialowca, const QString& nazwa, QWidget* parent)
    : QDialog(parent),
      polaczenie_(polaczenie),
      parametry_(parametry),
      raport_(polaczenie, info, rok, idFirmy, idUdzialowca),
      nazwa_(nazwa) {
    setWindowTitle(PodpisOkna(QStringLiteral("Raport roczny")));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    setMinimumSize(600, 400);

    siatka_ = new TSiatka(this);
    siatka_->UstawDefinicje(DefinicjaRaportu());
    siatka_->UstawPoleKlucza(PoleKluczaRaportu);
    siatka_->UstawWysokoscNaglowka(60);
    siatka_->UstawFormaty(FormatyTablicy());

    operacje_ = new TPrzycisk(QStringLiteral("Operacje"), this);
    // Push buttons in a dialog are auto-default, so Enter could press one of them; switching this
    // off on both keeps Enter in the grid from opening the menu or closing the window.
    operacje_->setAutoDefault(false);
    menu_ = new QMenu(this);
    connect(menu_->addAction(QStringLiteral("Eksport do Excela")), &QAction::triggered, this,
            Bezpiecznie(&polaczenie_, [this] { Eksportuj(false); }));
    connect(menu_->addAction(QStringLiteral("Eksport do Excela i otwórz")), &QAction::triggered, this,
            Bezpiecznie(&polaczenie_, [this] { Eksportuj(true); }));
    // The menu opens above its button, ending where the button ends (the button is at the
    // window's right edge).
    connect(operacje_, &QPushButton::clicked, this, [this] { menu_->popup(operacje_->mapToGlobal(MiejsceMenu())); });
    auto* zamknij = new TPrzycisk(QStringLiteral("Zamknij"), this);
    zamknij->setAutoDefault(false);
    connect(zamknij, &QPushButton::clicked, this, &QDialog::accept);
    auto* przyciski = new TUkladRzedu;
    przyciski->DodajPrawy(operacje_);
    przyciski->DodajPrawy(zamknij);

    auto* uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(6, 6, 6, 6);
    uklad->addWidget(siatka_, 1);
    uklad->addLayout(przyciski);
    DopasujDoEkranu(*this, RozmiarProjektu, TMiejsceOkna::NadWlascicielem);
}

TFrmRaportRoczny::~TFrmRaportRoczny() = default;

// The result is in the button's own coordinates. With a button 100 wide and a menu of 220 by 60 it
// is (-120, -60): the menu's right edge falls at 100 and its bottom at the button's top.
QPoint TFrmRaportRoczny::MiejsceMenu() const {
    const QSize rozmiar = menu_->sizeHint();
    return QPoint(operacje_->width() - rozmiar.width(), -rozmiar.height());
}

void TFrmRaportRoczny::Przygotuj() {
    // An empty result means no stored layout, and the columns of DefinicjaRaportu stay as the
    // constructor set them.
    const QByteArray uklad = parametry_.CzytajStrumien(TParametry::FirmaModulu, raport_.KluczUkladu());
    if (!uklad.isEmpty()) siatka_->WczytajUklad(uklad);
    PrzywrocGeometrie(*this, parametry_, polaczenie_.IdUzytkownika, RozmiarProjektu);
    setWindowTitle(PodpisOkna(QStringLiteral("Raport roczny ") + QString::number(raport_.Rok()) + QLatin1Char(' ') + nazwa_));
    // Stored from here on: a window that could not be prepared keeps what was stored.
    przygotowano_ = true;
    // The rows come last, so they are put into a grid that already has its final columns.
    siatka_->UstawDane(DaneSiatki(raport_.Otworz()));
}

void TFrmRaportRoczny::Eksportuj(bool otworz) {
    QString plik = Pytania().PlikDoZapisu(QStringLiteral("Eksport do Excela"),
                                          QStringLiteral("Pliki programu Excel (*.xlsx)|*.xlsx"),
                                          NazwaEksportuRaportu(raport_.Rok(), nazwa_));
    if (plik.isEmpty()) return;
    // A typed "raport" becomes "raport.xlsx", while "raport.XLSX" is left as it is.
    if (!plik.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)) plik += QStringLiteral(".xlsx");
    EksportujSiatke(*siatka_, plik);
    if (!otworz) return;
    // The desktop may say only later that no program takes the file.
    const QString tekst = QStringLiteral("Nie udało się otworzyć pliku ") + plik +
                          QStringLiteral(": w systemie nie ma programu, który otwiera arkusze. Plik został zapisany.");
    // The failure can show at once, as false, or later through the callback. The callback holds
    // its own copy of the text and no pointer to this window, because it may run after the method
    // has returned.
    if (!OtworzWSystemie(plik, [tekst] { Pytania().Komunikat(tekst, TPytania::Ikona::Ostrzezenie); }))
        Pytania().Komunikat(tekst, TPytania::Ikona::Ostrzezenie);
}

void TFrmRaportRoczny::zapiszUklad() {
    if (!przygotowano_) return;
    // Cleared before writing, so a second call stores nothing, also when the first write below has
    // thrown.
    przygotowano_ = false;
    parametry_.ZapiszStrumien(TParametry::FirmaModulu, raport_.KluczUkladu(), siatka_->ZapiszUklad());
    ZapiszGeometrie(*this, parametry_, polaczenie_.IdUzytkownika);
}

// The layout is stored before QDialog::done hides the window, so the geometry is taken while it is
// still open.
void TFrmRaportRoczny::done(int wynik) {
    // Every way of closing ends here; a layout that cannot be stored is said, the window closes.
    Wykonaj(&polaczenie_, [this] { zapiszUklad(); });
    QDialog::done(wynik);
}

}  // namespace tavik
