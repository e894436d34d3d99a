// The windows on a screen smaller than their design: each fits the available area with its
// buttons in sight (the month editor's groups scroll inside it), long names are cut with "…"
// and given whole in the tooltip, and a date field's calendar opens where the screen has room.
// The main window's own case is in test_okno_glowne.cpp.
#include "tests/ui/WidokListyZadan.h"
#include "tests/ui/PolaEdytora.h"
#include "tests/ui/SrodowiskoEdycji.h"
#include "tests/wspolne/JakUzytkownik.h"

#include "platform/widgets/TEtykietaSkracana.h"
#include "ui/UDaneEdycji.h"
#include "ui/UFrmEdycja.h"
#include "ui/UFrmEdytormemo.h"
#include "ui/UFrmHtmlView.h"
#include "ui/UFrmRaportRoczny.h"
#include "ui/UFrnLog.h"
#include "ui/UWykres_kolowy.h"
#include "ui/UPolaEdycji.h"
#include "ui/uFrmDodajEdytujZadanie.h"
#include "ui/uFrmListaZadan.h"
#include "ui/uGeometriaOkna.h"
#include "ui/uOprogramie.h"
#include "db/Uparametry.h"

#include <QAbstractButton>
#include <QAction>
#include <QCalendarWidget>
#include <QGroupBox>
#include <QHelpEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextDocument>
#include <QToolTip>
#include <QVBoxLayout>

using namespace tavik;
using namespace edycjatest;

namespace {

const QRect Ekran1366(0, 0, 1366, 768);

QString opis(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The whole window on the screen, and each of its push buttons inside it and outside any
// scrolled part: what the user can reach without scrolling.
void sprawdzOkno(QWidget& okno, const QRect& ekran) {
    QApplication::processEvents();
    EXPECT_TRUE(ekran.contains(okno.frameGeometry())) << opis(okno.frameGeometry()).toStdString();
    const QList<QPushButton*> przyciski = okno.findChildren<QPushButton*>();
    EXPECT_FALSE(przyciski.isEmpty());
    for (QPushButton* p : przyciski) {
        if (p->isHidden()) continue;
        SCOPED_TRACE(p->text().toStdString());
        EXPECT_TRUE(p->isVisibleTo(&okno));
        const QRect r(p->mapTo(&okno, QPoint(0, 0)), p->size());
        EXPECT_TRUE(okno.rect().contains(r)) << opis(r).toStdString();
        EXPECT_GE(p->width(), p->sizeHint().width());
        for (QScrollArea* s : okno.findChildren<QScrollArea*>()) EXPECT_FALSE(s->isAncestorOf(p));
    }
}

// A name of the full 250 characters the host's company table holds, with what looks like markup.
QString dlugaNazwa() {
    QString n = QStringLiteral("<b>Przedsiębiorstwo</b> Handlowo-Usługowe & Wspólnicy ");
    while (n.size() < 250) n += QStringLiteral("Hurtownia Materiałów Budowlanych ");
    return n.left(250);
}

// What the tooltip of `etykieta` shows when the pointer rests on it; empty when none shows.
QString podpowiedz(QLabel* etykieta) {
    // Gone at once (hideText lets a tooltip linger for a moment).
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits("QTipLabel")) w->hide();
    const QPoint p = etykieta->rect().center();
    QHelpEvent e(QEvent::ToolTip, p, etykieta->mapToGlobal(p));
    QApplication::sendEvent(etykieta, &e);
    if (!QToolTip::isVisible()) return QString();
    QTextDocument d;
    d.setHtml(QToolTip::text());
    QToolTip::hideText();
    return d.toPlainText();
}

class Ekran : public testing::Test {
protected:
    void SetUp() override {
        s.firma(10, "Długa", dlugaNazwa());
        s.udzialowiec(7, "Nowak", "Jan");
    }
    Srodowisko s;
    TPytaniaZastepcze pytania;
};

TEST_F(Ekran, MonthEditorFitsA1366x768ScreenAndItsGroupsScroll) {
    const TEkranyZastepcze maly({Ekran1366});
    const int id = s.wiersz(10, 7, 2024, 3, {{"ZUS_CZY_PR", 1}});
    QStringList kolumny = {"NRFIRMY", "NazwaSkrocona"};
    for (const TOpisPola& p : PolaEdycji()) kolumny << p.Kolumna;
    const QStringList pasma = {"FIRMA", "DOKUMENTY", "PIT FIRMOWY", "CIT", "JPK VAT", "WYNAGRODZENIA", "ZUS",
                               "PIT PRACOWNICY", "INFO"};
    TFrmEdycja okno(s.polaczenie, *s.parametry, TWidocznoscTablicy::Zbuduj(kolumny, pasma), id);
    uzytkownik::Pokaz(&okno);
    for (bool wszystkie : {false, true}) {
        SCOPED_TRACE(wszystkie ? "all fields" : "filtered");
        if (wszystkie) uzytkownik::Kliknij(&okno, QStringLiteral("Pokaż wszystkie pola edycyjne"));
        ASSERT_EQ(okno.WszystkiePola(), wszystkie);
        sprawdzOkno(okno, Ekran1366);
        int projekt = TFrmEdycja::WysokoscStala;
        for (TGrupaEdycji g : WszystkieGrupy)
            if (uzytkownik::JestGrupa(&okno, NazwaGrupy(g))) projekt += okno.WysokoscGrupy(g) + TFrmEdycja::OdstepGrupy;
        ASSERT_GT(projekt, Ekran1366.height()) << "the case needs a design taller than the screen";
        // As high as the screen allows, the groups scrolling inside; nothing under the scroll bar.
        EXPECT_GE(okno.frameGeometry().height(), Ekran1366.height() - 40);
        QScrollArea* przewijanie = uzytkownik::Jedyny<QScrollArea>(&okno);
        ASSERT_NE(przewijanie, nullptr);
        EXPECT_GT(przewijanie->verticalScrollBar()->maximum(), 0);
        EXPECT_EQ(przewijanie->horizontalScrollBar()->maximum(), 0);
        QWidget* ostatnie = edytor::Uwagi(&okno, "ZUS_UWAGI");
        przewijanie->ensureWidgetVisible(ostatnie);
        QApplication::processEvents();
        const QRect r(ostatnie->mapTo(przewijanie->viewport(), QPoint(0, 0)), ostatnie->size());
        EXPECT_TRUE(przewijanie->viewport()->rect().contains(r)) << "the last field can be scrolled to";
    }
    // The 250-character name is cut to the window's width and given whole in the tooltip.
    auto* naglowek = uzytkownik::Jedyny<TEtykietaSkracana>(&okno);
    ASSERT_NE(naglowek, nullptr);
    EXPECT_EQ(naglowek->text(), dlugaNazwa() + " - Nowak Jan");
    EXPECT_TRUE(naglowek->Skrocona());
    EXPECT_TRUE(naglowek->WidocznyTekst().endsWith(QStringLiteral("…")));
    EXPECT_TRUE(naglowek->WidocznyTekst().startsWith(QStringLiteral("<b>Przedsiębiorstwo</b>")));
    EXPECT_EQ(podpowiedz(naglowek), dlugaNazwa() + " - Nowak Jan");
}

TEST_F(Ekran, EveryOtherWindowFitsA1366x768Screen) {
    const TEkranyZastepcze maly({Ekran1366});
    const int id = s.wiersz(10, 7, 2024, 3);
    s.zadanie(id, dlugaNazwa().left(50), 0, 1);
    // The longest name the column holds.
    fb::exec(s.baza(), "update P7341_ZLD_LISTA set ZMIENIL = :Z where ID_DANE = :ID",
             {{"Z", dlugaNazwa().left(50)}, {"ID", id}});
    s.baza().commitRetaining();
    {
        TListaZadan lista(s.baza(), id, dlugaNazwa() + " - Nowak Jan", QStringLiteral("Anna"));
        lista.show();
        sprawdzOkno(lista, Ekran1366);
        EXPECT_EQ(listazadan::Naglowek(&lista)->text(), dlugaNazwa() + " - Nowak Jan");
        EXPECT_EQ(podpowiedz(listazadan::Naglowek(&lista)), dlugaNazwa() + " - Nowak Jan");
        EXPECT_EQ(listazadan::Zmienil(&lista)->text(), "Zmienił: " + dlugaNazwa().left(50));
    }
    {
        TDodajEdytujZadanie zadanie(false, QString());
        zadanie.show();
        sprawdzOkno(zadanie, Ekran1366);
    }
    {
        TOprogramie oProgramie(QStringLiteral("3.33"), QStringLiteral("https://wsparcie.example/zgloszenie"));
        oProgramie.show();
        sprawdzOkno(oProgramie, Ekran1366);
    }
    {
        TFrmEdytormemo uwagi(QStringLiteral("Uwagi do ZUS"), QString());
        DopasujDoEkranu(uwagi, uwagi.size(), TMiejsceOkna::NadWlascicielem);
        uwagi.show();
        sprawdzOkno(uwagi, Ekran1366);
    }
    {
        TFrnLog rejestr(s.polaczenie, *s.parametry);
        rejestr.Otworz();
        rejestr.show();
        sprawdzOkno(rejestr, Ekran1366);
        TWyslaneMaile log(s.polaczenie, *s.parametry);
        TFrmusuwanieLoga usuwanie(s.polaczenie, log, &rejestr);
        usuwanie.show();
        sprawdzOkno(usuwanie, Ekran1366);
    }
    {
        TFrmHtmlView podglad;
        podglad.Tryb = TPodglad::Potwierdzenie;
        podglad.Zalaczniki = {dlugaNazwa()};
        podglad.show();
        sprawdzOkno(podglad, Ekran1366);
    }
    {
        // Under the geometry the main window stored for a larger screen.
        s.parametry->ZapiszTekst(TParametry::FirmaModulu, "OKNO_SZEROKOSC1", "1490");
        s.parametry->ZapiszTekst(TParametry::FirmaModulu, "OKNO_WYSOKOSC1", "900");
        TFrmRaportRoczny raport(s.polaczenie, *s.parametry, *s.start.InfoFirmy(), 2024, 10, 7,
                                dlugaNazwa() + " Nowak Jan");
        raport.Przygotuj();
        raport.show();
        sprawdzOkno(raport, Ekran1366);
    }
    {
        TWykres_kolowy wykres(s.polaczenie, *s.parametry, 3, 2024);
        wykres.Przygotuj();
        wykres.show();
        QApplication::processEvents();
        EXPECT_TRUE(Ekran1366.contains(wykres.frameGeometry()));
    }
}

TEST_F(Ekran, ShortNamesAreShownWholeWithoutATooltip) {
    TListaZadan lista(s.baza(), s.wiersz(10, 7, 2024, 3), QStringLiteral("Alfa - Nowak Jan"), QStringLiteral("Anna"));
    lista.show();
    QApplication::processEvents();
    auto* naglowek = qobject_cast<TEtykietaSkracana*>(listazadan::Naglowek(&lista));
    ASSERT_NE(naglowek, nullptr);
    EXPECT_FALSE(naglowek->Skrocona());
    EXPECT_EQ(naglowek->WidocznyTekst(), "Alfa - Nowak Jan");
    EXPECT_EQ(podpowiedz(naglowek), QString());
}

// A window is as large as the screen allows around its frame, never below its minimum on a
// screen that has room for it, and placed wholly on the screen.
TEST(GeometriaOkna, SizeAndPlaceOnAnAvailableArea) {
    struct Rozmiar {
        QSize chce, minimum;
        QMargins ramka;
        QRect obszar;
        QSize oczekiwany;
    } const rozmiary[] = {
        {{1490, 731}, {1009, 600}, {2, 2, 2, 2}, {0, 0, 1920, 1080}, {1490, 731}},
        {{1490, 731}, {1009, 600}, {1, 20, 1, 1}, {0, 0, 1366, 768}, {1364, 731}},
        {{760, 1022}, {200, 150}, RamkaZalozona, {0, 0, 1366, 768}, {760, 728}},
        {{760, 1022}, {200, 150}, RamkaZalozona, {1920, 0, 1600, 1000}, {760, 960}},
        // Smaller than the minimum: the screen wins.
        {{1490, 731}, {1009, 600}, RamkaZalozona, {0, 0, 800, 600}, {790, 560}},
        // Asked for less than the minimum where there is room: the minimum.
        {{300, 200}, {600, 400}, RamkaZalozona, {0, 0, 1366, 768}, {600, 400}},
    };
    for (const Rozmiar& c : rozmiary) {
        SCOPED_TRACE(opis(c.obszar).toStdString() + " " + std::to_string(c.chce.width()));
        EXPECT_EQ(RozmiarNaObszarze(c.chce, c.minimum, c.ramka, c.obszar), c.oczekiwany);
    }

    const QMargins ramka(5, 30, 5, 10);
    struct Miejsce {
        QPoint chce;
        QSize rozmiar;
        QPoint oczekiwane;
    } const miejsca[] = {
        {{100, 100}, {800, 500}, {100, 100}},     // wholly on the area: stays
        {{900, 100}, {800, 500}, {561, 100}},     // past the right edge: back by as much
        {{100, 500}, {800, 500}, {100, 258}},     // past the bottom
        {{-50, -300}, {800, 500}, {5, 30}},       // above and left: the frame at the corner
        {{400, 400}, {2000, 1000}, {5, 30}},      // larger than the area: the title bar on it
    };
    for (const Miejsce& c : miejsca) {
        SCOPED_TRACE(std::to_string(c.chce.x()) + "," + std::to_string(c.chce.y()));
        EXPECT_EQ(PolozenieNaObszarze(c.chce, c.rozmiar, ramka, Ekran1366), c.oczekiwane);
    }
}

// The calendar opens below its field, or above it when the screen has no room below, and
// always wholly on the screen.
TEST(KalendarzDaty, OpensWhereTheScreenHasRoom) {
    const TEkranyZastepcze maly({Ekran1366});
    struct Przypadek {
        int gora;  // of the window holding the field
        int lewo;
        bool powyzej;
    } const przypadki[] = {{100, 100, false}, {700, 100, true}, {300, 1300, false}};
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(std::to_string(c.gora) + "," + std::to_string(c.lewo));
        QWidget okno;
        auto* pole = new TPoleDaty(&okno);
        auto* uklad = new QVBoxLayout(&okno);
        uklad->setContentsMargins(0, 0, 0, 0);
        uklad->addWidget(pole);
        okno.setGeometry(c.lewo, c.gora, 110, pole->sizeHint().height());
        okno.show();
        QApplication::processEvents();
        QAction* kalendarz = nullptr;
        for (QAction* a : pole->actions())
            if (a->toolTip() == QStringLiteral("Kalendarz")) kalendarz = a;
        ASSERT_NE(kalendarz, nullptr);
        kalendarz->trigger();
        auto* widok = pole->findChild<QCalendarWidget*>();
        ASSERT_NE(widok, nullptr);
        ASSERT_TRUE(widok->isVisible());
        const QRect r = widok->frameGeometry();
        const QRect p(pole->mapToGlobal(QPoint(0, 0)), pole->size());
        EXPECT_TRUE(Ekran1366.contains(r)) << opis(r).toStdString();
        if (c.powyzej)
            EXPECT_LE(r.bottom(), p.top()) << opis(r).toStdString();
        else
            EXPECT_GE(r.top(), p.bottom()) << opis(r).toStdString();
        widok->close();
    }
}

}  // namespace
