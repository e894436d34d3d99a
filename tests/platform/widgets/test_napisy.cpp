// Captions of the banded grid: column captions break between words only and are cut with an
// ellipsis when they still do not fit, a cut caption (of a column or a band) shows its whole
// text as a tooltip, and the quick customization list shows whole captions.
#include "tests/wspolne/PomocSiatki.h"
#include "platform/widgets/TDostosowanieSiatki.h"
#include "platform/widgets/TSiatka.h"
#include "platform/widgets/TSiatka_p.h"

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QTableView>
#include <QToolTip>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace tavik {
namespace {

using testy::MalaDefinicja;
using testy::MaleDane;

const QString Wielokropek(QChar(0x2026));
const QString DlugiNapis = QStringLiteral("Data zakończenia preferencyjnej składki ZUS");

// Every line is a run of whole words of the caption, in order; only a cut caption's last line
// may end inside a word, and then in an ellipsis. Lines fit the box.
void sprawdzUlozenie(const TUlozonyNapis& u, const QString& napis, const QFontMetricsF& miary,
                     const QSizeF& pole) {
    const QStringList slowa = napis.simplified().split(QLatin1Char(' '));
    qsizetype uzyte = 0;
    for (qsizetype i = 0; i < u.Linie.size(); ++i) {
        const QString& linia = u.Linie[i];
        SCOPED_TRACE(linia.toStdString());
        EXPECT_LE(miary.horizontalAdvance(linia), pole.width() + 0.01);
        if (u.Sciety && i + 1 == u.Linie.size()) {
            ASSERT_TRUE(linia.endsWith(Wielokropek));
            const QString reszta = slowa.mid(uzyte).join(QLatin1Char(' '));
            EXPECT_TRUE(reszta.startsWith(linia.chopped(1))) << reszta.toStdString();
            continue;
        }
        const QStringList slowaLinii = linia.split(QLatin1Char(' '));
        EXPECT_EQ(slowaLinii, slowa.mid(uzyte, slowaLinii.size())) << "a line of whole words";
        uzyte += slowaLinii.size();
    }
    if (!u.Sciety) {
        EXPECT_EQ(uzyte, slowa.size()) << "nothing left out of a caption not cut";
    }
    if (u.Linie.size() > 1) {
        EXPECT_LE(u.Linie.size() * miary.lineSpacing() - miary.leading(), pole.height() + 0.01);
    }
    // A word wider than the box cannot be shown whole.
    for (const QString& slowo : slowa)
        if (miary.horizontalAdvance(slowo) > pole.width()) {
            EXPECT_TRUE(u.Sciety) << slowo.toStdString();
        }
}

TEST(NapisyKolumn, LamiaSieTylkoMiedzySlowamiAZbytDlugieSaSciete) {
    const QFontMetricsF miary(QApplication::font());
    const QStringList napisy = {QStringLiteral("Okres Podatek"), QStringLiteral("Czy są pracownicy"),
                                QStringLiteral("Wysłana DRA"), QStringLiteral("VAT zapłacony"),
                                QStringLiteral("Wynagrodzenia wysłane"), QStringLiteral("  Firma   e-mail "),
                                DlugiNapis};
    const qreal linia = miary.lineSpacing();
    for (const QString& napis : napisy)
        for (const qreal szerokosc : {30.0, 44.0, 49.0, 64.0, 72.0, 120.0, 400.0})
            for (const qreal wysokosc : {linia, 2 * linia + 1, 56.0}) {
                SCOPED_TRACE((napis + QStringLiteral(" w ") + QString::number(szerokosc) + 'x' +
                              QString::number(wysokosc)).toStdString());
                const QSizeF pole(szerokosc, wysokosc);
                sprawdzUlozenie(UlozNapis(napis, miary, pole), napis, miary, pole);
            }

    // Wide enough for its longest word and tall enough: whole, one word a line at most.
    const qreal najdluzsze = miary.horizontalAdvance(QStringLiteral("preferencyjnej"));
    const TUlozonyNapis caly = UlozNapis(DlugiNapis, miary, QSizeF(najdluzsze + 1, 10 * linia));
    EXPECT_FALSE(caly.Sciety);
    EXPECT_EQ(caly.Linie.join(QLatin1Char(' ')), DlugiNapis);
    // Two lines where it needs more: the second one ends the caption with an ellipsis.
    const TUlozonyNapis dwie = UlozNapis(DlugiNapis, miary, QSizeF(najdluzsze + 1, 2 * linia));
    EXPECT_TRUE(dwie.Sciety);
    EXPECT_EQ(dwie.Linie.size(), 2);
}

class NapisySiatki : public ::testing::Test {
protected:
    void SetUp() override {
        TDefinicjaSiatki d = MalaDefinicja();
        d.Kolumny[0].Naglowek = DlugiNapis;  // a1: 50 px in the fixed band
        d.Pasma[2].Naglowek = QStringLiteral("Pasmo o napisie dłuższym niż jego kolumny");  // C: 40 px
        s.resize(900, 400);
        s.UstawDefinicje(d);
        s.UstawPoleKlucza(QStringLiteral("ID"));
        s.UstawDane(MaleDane({{10, QStringLiteral("Nowak"), 0, 5}}));
        s.show();
        QApplication::processEvents();
    }
    void TearDown() override { QToolTip::hideText(); }

    // The tooltip shown over a point of a header (viewport coordinates); empty when none.
    static QString podpowiedz(QTableView* widok, const QPoint& punkt) {
        // Qt hides a tooltip only after a while: the one of the last question goes at once.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("qtooltip_label")) w->hide();
        QWidget* obszar = widok->horizontalHeader()->viewport();
        QHelpEvent e(QEvent::ToolTip, punkt, obszar->mapToGlobal(punkt));
        QApplication::sendEvent(obszar, &e);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }
    QPoint srodekKolumny(QTableView* widok, const char* kolumna) const {
        const QHeaderView* h = widok->horizontalHeader();
        const int k = s.IndeksKolumny(QString::fromLatin1(kolumna));
        return QPoint(h->sectionViewportPosition(k) + h->sectionSize(k) / 2, h->height() - 10);
    }
    QPoint srodekPasma(QTableView* widok, const char* kolumna) const {
        return QPoint(srodekKolumny(widok, kolumna).x(), 5);
    }

    TSiatka s;
};

TEST_F(NapisySiatki, ScietyNapisPokazujeCalyTekstWPodpowiedzi) {
    QTableView* lewy = s.WidokPrzypiety();
    QTableView* prawy = s.WidokPrzewijany();
    EXPECT_EQ(podpowiedz(lewy, srodekKolumny(lewy, "a1")), DlugiNapis);
    EXPECT_EQ(podpowiedz(lewy, srodekKolumny(lewy, "a2")), QString()) << "a caption that fits";
    EXPECT_EQ(podpowiedz(prawy, srodekPasma(prawy, "c1")),
              QStringLiteral("Pasmo o napisie dłuższym niż jego kolumny"));
    EXPECT_EQ(podpowiedz(prawy, srodekPasma(prawy, "b1")), QString()) << "a band caption that fits";
    // Wide enough, the caption is whole again and has no tooltip.
    s.WidokPrzypiety()->horizontalHeader()->resizeSection(s.IndeksKolumny(QStringLiteral("a1")), 600);
    QApplication::processEvents();
    EXPECT_EQ(podpowiedz(lewy, srodekKolumny(lewy, "a1")), QString());
}

TEST_F(NapisySiatki, DostosowaniePokazujeCaleNapisy) {
    TDostosowanieSiatki okno(s);
    okno.show();
    QApplication::processEvents();
    QTreeWidget* drzewo = okno.Drzewo();
    drzewo->expandAll();
    QApplication::processEvents();
    bool dlugiJest = false;
    for (QTreeWidgetItemIterator it(drzewo); *it; ++it) {
        const QString napis = (*it)->text(0);
        SCOPED_TRACE(napis.toStdString());
        dlugiJest = dlugiJest || napis == DlugiNapis;
        const QModelIndex indeks = drzewo->indexFromItem(*it);
        EXPECT_LE(drzewo->visualRect(indeks).left() + drzewo->sizeHintForIndex(indeks).width(),
                  drzewo->viewport()->width())
            << "shown whole";
        EXPECT_EQ((*it)->toolTip(0), napis);
    }
    EXPECT_TRUE(dlugiJest);
    // Never larger than the area it is given.
    okno.DopasujRozmiar(QRect(0, 0, 200, 150));
    EXPECT_LE(okno.width(), 200);
    EXPECT_LE(okno.height(), 150);
}

}  // namespace
}  // namespace tavik
