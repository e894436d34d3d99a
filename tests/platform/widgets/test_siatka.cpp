// The banded grid as the user drives it: stored layouts (also old and broken ones), moving
// columns within and between bands, hiding bands, quick customization, sorting by displayed
// text, incremental search, keeping the current row over a reload, and the cell styles.
#include "tests/wspolne/PomocSiatki.h"
#include "tests/wspolne/PodpowiedzKomorki.h"
#include "platform/widgets/TDostosowanieSiatki.h"
#include "platform/widgets/TSiatka.h"
#include "platform/widgets/TSiatka_p.h"

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QImage>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QToolTip>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTextDocument>
#include <QTreeWidget>

#include <algorithm>
#include <map>
#include <set>

#include <gtest/gtest.h>

namespace tavik {
namespace {

using testy::MalaDefinicja;
using testy::MaleDane;
using testy::TWierszTestowy;

class Siatka : public ::testing::Test {
protected:
    void SetUp() override {
        s.resize(900, 400);
        s.UstawDefinicje(MalaDefinicja());
        s.UstawPoleKlucza(QStringLiteral("ID"));
        s.UstawDane(MaleDane({{10, QStringLiteral("Nowak"), 0, 5},
                              {11, QStringLiteral("Kowalski"), 1, 1234.5},
                              {12, QStringLiteral("kowalczyk"), 2, -3},
                              {13, QStringLiteral("Kowalewska"), 0, 0}}));
        s.show();
        QApplication::processEvents();
    }

    // Names of the columns a view shows, in the order it shows them.
    static QStringList pokazane(const QTableView* v, const TSiatka& s) {
        QStringList wynik;
        const QHeaderView* h = v->horizontalHeader();
        for (int i = 0; i < h->count(); ++i) {
            const int k = h->logicalIndex(i);
            if (!h->isSectionHidden(k)) wynik.append(s.Definicja().Kolumny[k].Nazwa);
        }
        return wynik;
    }
    QStringList tekstyKolumny(const QString& kolumna) const {
        QStringList wynik;
        const int k = s.IndeksKolumny(kolumna);
        for (int w = 0; w < s.IleWierszy(); ++w) wynik.append(s.Model().Tekst(w, k));
        return wynik;
    }

    TSiatka s;
};

TEST_F(Siatka, ZamrozonePasmoIPodzialNaWidoki) {
    EXPECT_EQ(pokazane(s.WidokPrzypiety(), s), (QStringList{"a1", "a2"}));
    EXPECT_EQ(pokazane(s.WidokPrzewijany(), s), (QStringList{"b1", "b2", "c1", "d1"}));
    EXPECT_EQ(s.SzerokoscPasma(QStringLiteral("A")), 170);
    EXPECT_EQ(s.SzerokoscPasma(QStringLiteral("B")), 150);  // b3 hidden
    EXPECT_EQ(s.WidokPrzypiety()->verticalHeader()->width(), 10);
    EXPECT_EQ(s.WidokPrzypiety()->width(), 10 + 170);

    // Scrolling the right part to the far right leaves the fixed part where it is.
    s.UstawSzerokoscKolumny(QStringLiteral("d1"), 2000);
    QApplication::processEvents();
    QScrollBar* pasek = s.WidokPrzewijany()->horizontalScrollBar();
    ASSERT_GT(pasek->maximum(), 0);
    pasek->setValue(pasek->maximum());
    EXPECT_EQ(s.WidokPrzypiety()->horizontalHeader()->offset(), 0);
    EXPECT_EQ(s.WidokPrzypiety()->columnViewportPosition(s.IndeksKolumny(QStringLiteral("a1"))), 0);
    EXPECT_GT(s.WidokPrzewijany()->horizontalHeader()->offset(), 0);

    // Both parts scroll vertically together, from either side.
    QList<TWierszTestowy> wiele;
    for (int i = 0; i < 200; ++i) wiele.append({i, QStringLiteral("w%1").arg(i), i % 3, double(i)});
    s.UstawDane(MaleDane(wiele));
    QApplication::processEvents();
    s.WidokPrzewijany()->verticalScrollBar()->setValue(50);
    EXPECT_EQ(s.WidokPrzypiety()->rowAt(0), s.WidokPrzewijany()->rowAt(0));
    EXPECT_GT(s.WidokPrzypiety()->rowAt(0), 0);
    s.WidokPrzypiety()->verticalScrollBar()->setValue(120);
    EXPECT_EQ(s.WidokPrzewijany()->rowAt(0), s.WidokPrzypiety()->rowAt(0));
    s.PrzejdzDoWiersza(5);  // the current row is brought into both parts
    EXPECT_EQ(s.WidokPrzewijany()->rowAt(0), s.WidokPrzypiety()->rowAt(0));
    EXPECT_LE(s.WidokPrzypiety()->rowAt(0), 5);
}

TEST_F(Siatka, UkladPrzezywaZapisIOdczyt) {
    s.UstawSzerokoscKolumny(QStringLiteral("b2"), 123);
    s.UstawWidocznoscKolumny(QStringLiteral("c1"), false);
    s.UstawWidocznoscKolumny(QStringLiteral("d2"), true);
    s.UstawWidocznoscPasma(QStringLiteral("D"), false);
    ASSERT_TRUE(s.PrzesunKolumne(QStringLiteral("b1"), QStringLiteral("B"), 1));       // b2, b1, b3
    ASSERT_TRUE(s.PrzesunKolumne(QStringLiteral("c2"), QStringLiteral("D"), 0));       // into D
    s.PrzesunPasmo(QStringLiteral("C"), 1);
    s.Sortuj(QStringLiteral("b1"), true);
    const QByteArray uklad = s.ZapiszUklad();

    TSiatka druga;
    druga.UstawDefinicje(MalaDefinicja());
    druga.UstawDane(MaleDane({{1, QStringLiteral("x"), 0, 0}, {2, QStringLiteral("y"), 1, 0}}));
    ASSERT_TRUE(druga.WczytajUklad(uklad));
    EXPECT_EQ(druga.ZapiszUklad(), uklad);
    EXPECT_EQ(druga.KolumnyPasma(QStringLiteral("B")), (QStringList{"b2", "b1", "b3"}));
    EXPECT_EQ(druga.KolumnyPasma(QStringLiteral("D")), (QStringList{"c2", "d1", "d2"}));
    EXPECT_EQ(druga.PasmoKolumny(QStringLiteral("c2")), QStringLiteral("D"));
    EXPECT_EQ(druga.SzerokoscKolumny(QStringLiteral("b2")), 123);
    EXPECT_FALSE(druga.KolumnaWidoczna(QStringLiteral("c1")));
    EXPECT_FALSE(druga.PasmoWidoczne(QStringLiteral("D")));
    EXPECT_FALSE(druga.KolumnaWidoczna(QStringLiteral("d2")));  // its band is hidden
    EXPECT_TRUE(druga.Uklad().WidocznaSama(druga.IndeksKolumny(QStringLiteral("d2"))));
    EXPECT_EQ(druga.KolumnaSortowania(), QStringLiteral("b1"));
    EXPECT_TRUE(druga.SortowanieMalejace());
    // What the views show follows the layout, not only the stored state.
    EXPECT_EQ(pokazane(druga.WidokPrzewijany(), druga), (QStringList{"b2", "b1"}));
    EXPECT_EQ(druga.WidokPrzewijany()->horizontalHeader()->sectionSize(druga.IndeksKolumny(QStringLiteral("b2"))), 123);
    EXPECT_EQ(druga.Model().Tekst(0, druga.IndeksKolumny(QStringLiteral("b1"))), QStringLiteral("Zeta"));
    EXPECT_EQ(druga.Model().Tekst(1, druga.IndeksKolumny(QStringLiteral("b1"))), QStringLiteral("alfa"));
}

TEST_F(Siatka, StaryAlboZepsutyUkladNiePsujeStartu) {
    const QByteArray projektowy = s.ZapiszUklad();
    for (const QByteArray& smieci : {QByteArray("\x00\xff\x13garbage", 10), QByteArray(), QByteArray("[1,2]"),
                                     QByteArray("{\"inne\":true}"), QByteArray("{\"pasma\":")}) {
        EXPECT_FALSE(s.WczytajUklad(smieci)) << smieci.toHex().constData();
        EXPECT_EQ(s.ZapiszUklad(), projektowy);
    }

    // A layout from an older column set: an unknown band and column, columns it does not know
    // (a2, b3, d2), widths 0, "0" and nonsense, a column stored in a band it may not sit in.
    const QByteArray stary = R"({"pasma":[
        {"nazwa":"X","widoczne":false,"kolumny":[{"nazwa":"x1","szerokosc":50}]},
        {"nazwa":"D","widoczne":true,"kolumny":[{"nazwa":"d1","szerokosc":0,"widoczna":true}]},
        {"nazwa":"A","kolumny":[{"nazwa":"a1","szerokosc":"0"},{"nazwa":"zz","szerokosc":10}]},
        {"nazwa":"C","kolumny":[{"nazwa":"b1","szerokosc":99},{"nazwa":"c2","szerokosc":"abc","widoczna":true},
                                {"nazwa":"c1","szerokosc":61,"widoczna":false}]},
        {"nazwa":"B","kolumny":[{"nazwa":"b2","szerokosc":-5},{"nazwa":"b3","widoczna":true}]}],
        "sortowanie":{"kolumna":"nieznana","malejaco":true}})";
    ASSERT_TRUE(s.WczytajUklad(stary));
    const TUkladSiatki& u = s.Uklad();
    QStringList pasma;
    for (const auto& p : u.Pasma()) pasma.append(s.Definicja().Pasma[p.Definicja].Nazwa);
    EXPECT_EQ(pasma, (QStringList{"D", "A", "C", "B"}));
    EXPECT_EQ(s.KolumnyPasma(QStringLiteral("A")), (QStringList{"a1", "a2"}));  // a2 after a1 by design
    EXPECT_EQ(s.KolumnyPasma(QStringLiteral("B")), (QStringList{"b1", "b2", "b3"}));  // b1 back home
    EXPECT_EQ(s.KolumnyPasma(QStringLiteral("C")), (QStringList{"c2", "c1"}));
    EXPECT_EQ(s.KolumnyPasma(QStringLiteral("D")), (QStringList{"d1", "d2"}));
    for (const char* k : {"a1", "a2", "b1", "b2", "d1", "c2"})  // 0, "0", missing, negative, text
        EXPECT_EQ(s.SzerokoscKolumny(QString::fromLatin1(k)),
                  s.Definicja().Kolumny[s.IndeksKolumny(QString::fromLatin1(k))].Szerokosc)
            << k;
    EXPECT_EQ(s.SzerokoscKolumny(QStringLiteral("c1")), 61);
    EXPECT_FALSE(s.KolumnaWidoczna(QStringLiteral("c1")));
    EXPECT_TRUE(s.KolumnaWidoczna(QStringLiteral("c2")));
    EXPECT_FALSE(s.KolumnaWidoczna(QStringLiteral("b3")));  // not offered: stays as designed
    EXPECT_FALSE(s.KolumnaWidoczna(QStringLiteral("d2")));  // missing: stays as designed
    EXPECT_EQ(s.KolumnaSortowania(), QString());
    EXPECT_EQ(pokazane(s.WidokPrzewijany(), s), (QStringList{"d1", "c2", "b1", "b2"}));
    EXPECT_EQ(s.WidokPrzewijany()->horizontalHeader()->sectionSize(s.IndeksKolumny(QStringLiteral("d1"))), 120);
}

TEST_F(Siatka, KolumnyPrzesuwaneMyszaZostajaWSwoichPasmach) {
    QHeaderView* h = s.WidokPrzewijany()->horizontalHeader();
    auto przeciagnij = [&](const char* kolumna, const char* obok) {
        const int z = h->visualIndex(s.IndeksKolumny(QString::fromLatin1(kolumna)));
        const int na = h->visualIndex(s.IndeksKolumny(QString::fromLatin1(obok)));
        h->moveSection(z, na);  // what a drag of the section in the header does
    };
    const QByteArray przed = s.ZapiszUklad();

    przeciagnij("b2", "c1");  // out of a band that keeps its columns: snaps back
    EXPECT_EQ(s.PasmoKolumny(QStringLiteral("b2")), QStringLiteral("B"));
    EXPECT_EQ(s.ZapiszUklad(), przed);
    EXPECT_EQ(pokazane(s.WidokPrzewijany(), s), (QStringList{"b1", "b2", "c1", "d1"}));

    przeciagnij("c1", "b1");  // into a band that keeps its columns: snaps back
    EXPECT_EQ(s.PasmoKolumny(QStringLiteral("c1")), QStringLiteral("C"));
    EXPECT_EQ(pokazane(s.WidokPrzewijany(), s), (QStringList{"b1", "b2", "c1", "d1"}));

    przeciagnij("b2", "b1");  // within its band
    EXPECT_EQ(s.KolumnyPasma(QStringLiteral("B")), (QStringList{"b2", "b1", "b3"}));

    przeciagnij("c1", "d1");  // between two bands that let columns move
    EXPECT_EQ(s.PasmoKolumny(QStringLiteral("c1")), QStringLiteral("D"));
    EXPECT_EQ(s.KolumnyPasma(QStringLiteral("C")), (QStringList{"c2"}));
    EXPECT_EQ(pokazane(s.WidokPrzewijany(), s), (QStringList{"b2", "b1", "d1", "c1"}));

    // The same rules through the programming interface.
    EXPECT_FALSE(s.PrzesunKolumne(QStringLiteral("a1"), QStringLiteral("B"), 0));
    EXPECT_FALSE(s.PrzesunKolumne(QStringLiteral("d1"), QStringLiteral("B"), 0));
    EXPECT_FALSE(s.PrzesunKolumne(QStringLiteral("b1"), QStringLiteral("C"), 0));
    EXPECT_TRUE(s.PrzesunKolumne(QStringLiteral("c1"), QStringLiteral("C"), 5));
    EXPECT_EQ(s.KolumnyPasma(QStringLiteral("C")), (QStringList{"c2", "c1"}));
}

TEST_F(Siatka, UkrytePasmoChowaSwojeKolumny) {
    s.UstawWidocznoscKolumny(QStringLiteral("c2"), false);
    s.UstawWidocznoscPasma(QStringLiteral("C"), false);
    EXPECT_FALSE(s.KolumnaWidoczna(QStringLiteral("c1")));
    EXPECT_EQ(s.SzerokoscPasma(QStringLiteral("C")), 0);
    EXPECT_EQ(pokazane(s.WidokPrzewijany(), s), (QStringList{"b1", "b2", "d1"}));
    EXPECT_EQ(s.WidocznePasma(), (QStringList{"A", "B", "D"}));
    EXPECT_EQ(s.PolaWidocznychKolumn(), (QStringList{"ID", "NAZWA", "RODZAJ", "KWOTA", "CZAS"}));
    s.UstawWidocznoscPasma(QStringLiteral("C"), true);
    EXPECT_EQ(pokazane(s.WidokPrzewijany(), s), (QStringList{"b1", "b2", "c1", "d1"}));  // c2 stays hidden

    s.UstawWidocznoscPasma(QStringLiteral("A"), false);  // the fixed band too
    EXPECT_EQ(pokazane(s.WidokPrzypiety(), s), QStringList());
    EXPECT_EQ(s.WidokPrzypiety()->width(), 10);  // the indicator stays
}

TEST_F(Siatka, SzybkieDostosowaniePomijaKolumnyNieoferowane) {
    TDostosowanieSiatki okno(s);
    const QTreeWidget* drzewo = okno.Drzewo();
    QStringList pasma;
    QStringList kolumny;
    QTreeWidgetItem* c2 = nullptr;
    QTreeWidgetItem* pasmoD = nullptr;
    for (int i = 0; i < drzewo->topLevelItemCount(); ++i) {
        QTreeWidgetItem* p = drzewo->topLevelItem(i);
        pasma.append(p->data(0, TDostosowanieSiatki::RolaNazwy).toString());
        if (pasma.last() == QLatin1String("D")) pasmoD = p;
        for (int j = 0; j < p->childCount(); ++j) {
            kolumny.append(p->child(j)->data(0, TDostosowanieSiatki::RolaNazwy).toString());
            if (kolumny.last() == QLatin1String("c2")) c2 = p->child(j);
        }
    }
    EXPECT_EQ(pasma, (QStringList{"A", "B", "C", "D"}));
    EXPECT_EQ(kolumny, (QStringList{"a1", "a2", "b1", "b2", "c1", "c2", "d1", "d2"}));  // no b3
    ASSERT_TRUE(c2 && pasmoD);
    EXPECT_EQ(c2->checkState(0), Qt::Unchecked);
    EXPECT_EQ(pasmoD->checkState(0), Qt::Checked);

    c2->setCheckState(0, Qt::Checked);
    pasmoD->setCheckState(0, Qt::Unchecked);
    EXPECT_TRUE(s.KolumnaWidoczna(QStringLiteral("c2")));
    EXPECT_FALSE(s.PasmoWidoczne(QStringLiteral("D")));
    EXPECT_EQ(pokazane(s.WidokPrzewijany(), s), (QStringList{"b1", "b2", "c1", "c2"}));
}

TEST_F(Siatka, SortujePoWyswietlanymTekscieBezWielkosciLiter) {
    // Image combo: 0 "Zeta", 1 "alfa", 2 "Beta". By value it would be Zeta first; by text with
    // letter case it would be Beta, Zeta, alfa.
    QHeaderView* h = s.WidokPrzewijany()->horizontalHeader();
    const int b1 = s.IndeksKolumny(QStringLiteral("b1"));
    s.PrzejdzDoKlucza(12);
    const QPoint srodek(h->sectionViewportPosition(b1) + h->sectionSize(b1) / 2, h->height() - 10);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, srodek);
    EXPECT_EQ(s.KolumnaSortowania(), QStringLiteral("b1"));
    EXPECT_EQ(tekstyKolumny(QStringLiteral("b1")), (QStringList{"alfa", "Beta", "Zeta", "Zeta"}));
    EXPECT_EQ(s.WartoscKlucza(), QVariant(12));  // the current row moved with the sort
    EXPECT_EQ(s.BiezacyWiersz(), 1);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, srodek);
    EXPECT_TRUE(s.SortowanieMalejace());
    EXPECT_EQ(tekstyKolumny(QStringLiteral("b1")), (QStringList{"Zeta", "Zeta", "Beta", "alfa"}));
    // A click on the band caption above does not sort.
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(srodek.x(), 3));
    EXPECT_TRUE(s.SortowanieMalejace());

    // Equal texts keep the order of the data; Polish letters in Polish order.
    s.UstawDane(MaleDane({{1, QStringLiteral("Mielec"), 0, 0}, {2, QStringLiteral("łódź"), 0, 0},
                          {3, QStringLiteral("LUBLIN"), 0, 0}, {4, QStringLiteral("Lublin"), 0, 0},
                          {5, QStringLiteral("Zamość"), 0, 0}}));
    s.Sortuj(QStringLiteral("a2"), false);
    EXPECT_EQ(tekstyKolumny(QStringLiteral("a2")), (QStringList{"LUBLIN", "Lublin", "łódź", "Mielec", "Zamość"}));
    // Without a sort column the rows come in the order of the data.
    s.Sortuj(QString(), false);
    EXPECT_EQ(tekstyKolumny(QStringLiteral("a2")).first(), QStringLiteral("Mielec"));
}

TEST_F(Siatka, WyszukiwaniePrzyrostoweWBiezacejKolumnie) {
    s.UstawBiezacaKolumne(QStringLiteral("a2"));
    s.PrzejdzDoWiersza(0);  // "Nowak"
    QTableView* widok = s.WidokPrzypiety();
    QTest::keyClicks(widok, QStringLiteral("kowalc"));
    EXPECT_EQ(s.TekstWyszukiwania(), QStringLiteral("kowalc"));
    EXPECT_EQ(s.WartoscKlucza(), QVariant(12));  // "kowalczyk", letter case ignored
    QTest::keyClick(widok, Qt::Key_X);  // no row continues so: ignored
    EXPECT_EQ(s.TekstWyszukiwania(), QStringLiteral("kowalc"));
    EXPECT_EQ(s.WartoscKlucza(), QVariant(12));
    QTest::keyClick(widok, Qt::Key_Backspace);
    QTest::keyClick(widok, Qt::Key_Backspace);
    EXPECT_EQ(s.TekstWyszukiwania(), QStringLiteral("kowa"));
    QTest::keyClick(widok, Qt::Key_Escape);
    EXPECT_EQ(s.TekstWyszukiwania(), QString());
    QTest::keyClicks(widok, QStringLiteral("N"));  // from the current row on, and round
    EXPECT_EQ(s.WartoscKlucza(), QVariant(10));
    QTest::keyClick(widok, Qt::Key_Down);  // moving ends the search
    EXPECT_EQ(s.TekstWyszukiwania(), QString());
    EXPECT_EQ(s.ZaznaczoneWiersze(), (QList<int>{1}));

    // In an image-combo column the text is searched, not the value.
    s.UstawBiezacaKolumne(QStringLiteral("b1"));
    EXPECT_TRUE(s.SzukajPrzyrostowo(QStringLiteral("BE")));
    EXPECT_EQ(s.WartoscKlucza(), QVariant(12));
    s.ZakonczWyszukiwanie();
    EXPECT_FALSE(s.SzukajPrzyrostowo(QStringLiteral("2")));  // the value of "Beta"
    EXPECT_EQ(s.TekstWyszukiwania(), QString());
}

TEST_F(Siatka, PrzeladowanieZachowujeBiezacyWierszAlboWracaNaPierwszy) {
    ASSERT_TRUE(s.PrzejdzDoKlucza(12));
    s.ZaznaczWiersze({0, 2, 3});
    s.UstawDane(MaleDane({{13, QStringLiteral("d"), 0, 0}, {12, QStringLiteral("c"), 0, 0},
                          {10, QStringLiteral("a"), 0, 0}}));
    EXPECT_EQ(s.BiezacyWiersz(), 1);
    EXPECT_EQ(s.WartoscKlucza(), QVariant(12));
    EXPECT_EQ(s.ZaznaczoneWiersze(), (QList<int>{1}));

    s.UstawDane(MaleDane({{20, QStringLiteral("x"), 0, 0}, {21, QStringLiteral("y"), 0, 0}}));
    EXPECT_EQ(s.BiezacyWiersz(), 0);
    EXPECT_EQ(s.ZaznaczoneWiersze(), (QList<int>{0}));
    EXPECT_FALSE(s.PrzejdzDoKlucza(12));
    EXPECT_TRUE(s.PrzejdzDoKlucza(qint64(21)));  // a key of another integer type
    EXPECT_EQ(s.BiezacyWiersz(), 1);

    s.UstawDane(MaleDane({}));
    EXPECT_EQ(s.BiezacyWiersz(), -1);
    EXPECT_EQ(s.WartoscKlucza(), QVariant());
}

TEST_F(Siatka, EnterIPodwojneKliknieciePodajaWiersz) {
    QList<int> aktywowane;
    QObject::connect(&s, &TSiatka::wierszAktywowany, [&](int w) { aktywowane.append(w); });
    s.PrzejdzDoWiersza(2);
    QTest::keyClick(s.WidokPrzewijany(), Qt::Key_Return);
    QTableView* v = s.WidokPrzewijany();
    const QRect komorka = v->visualRect(s.Model().index(3, s.IndeksKolumny(QStringLiteral("b2"))));
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, komorka.center());
    EXPECT_EQ(aktywowane, (QList<int>{2, 3}));
}

TEST_F(Siatka, StylWlascicielaIZaznaczenieNaKomorkach) {
    // The owner fills b2 of the row with key 11 and colours the text of every other cell.
    s.UstawStyl([](const TPolaWiersza& w, const TKolumnaSiatki& k, bool biezacy) {
        TStylKomorki styl;
        if (k.Nazwa == QLatin1String("b2") && w.Pole(QStringLiteral("id")).toInt() == 11)
            styl.Wypelnienie = QColor(128, 128, 128);
        else if (!biezacy)
            styl.Tlo = QColor(10, 20, 30);
        return styl;
    });
    s.PrzejdzDoWiersza(0);
    s.ZaznaczWiersze({0, 1});
    QApplication::processEvents();
    QTableView* v = s.WidokPrzewijany();
    const QImage obraz = v->viewport()->grab().toImage();
    auto kolor = [&](int wiersz, const char* kolumna) {
        const QRect r = v->visualRect(s.Model().index(wiersz, s.IndeksKolumny(QString::fromLatin1(kolumna))));
        return QColor(obraz.pixel(r.left() + 2, r.center().y()));
    };
    EXPECT_EQ(kolor(1, "b2"), QColor(128, 128, 128));  // the fill wins over the selection
    EXPECT_EQ(kolor(1, "b1"), QColor(192, 220, 192));  // selected
    EXPECT_EQ(kolor(0, "b1"), QColor(192, 220, 192));
    EXPECT_EQ(kolor(2, "b1"), QColor(10, 20, 30));     // the owner's background
}

TEST_F(Siatka, PodpowiedziPokazujaTekstTakJakJestZapisany) {
    // A tooltip that looks like markup is rendered as markup unless the grid says otherwise.
    auto widoczny = [](const QString& tekst) {
        if (!Qt::mightBeRichText(tekst)) return tekst;
        QTextDocument d;
        d.setHtml(tekst);
        return d.toPlainText();
    };
    TDaneSiatki dane = MaleDane({{1, QStringLiteral("<b>x</b> & <i>y</i>"), 0, 1}, {2, QStringLiteral("Nowak"), 0, 1}});
    dane.Wiersze[0][8] = QStringLiteral("<u>uwaga</u>\ndruga linia");
    s.UstawDane(std::move(dane));
    auto podpowiedz = [&](int wiersz, const char* kolumna) {
        return s.Model().data(s.Model().index(wiersz, s.IndeksKolumny(QString::fromLatin1(kolumna))), Qt::ToolTipRole)
            .toString();
    };
    EXPECT_EQ(widoczny(podpowiedz(0, "a2")), QStringLiteral("<b>x</b> & <i>y</i>"));
    EXPECT_EQ(widoczny(podpowiedz(0, "d2")), QStringLiteral("<u>uwaga</u>\ndruga linia"));
    // A plain text stays the plain tooltip it was.
    EXPECT_EQ(podpowiedz(1, "a2"), QStringLiteral("Nowak"));
}

// Rows changed in place by their key: a changed row keeps its place in the data and moves by the
// sort, a new one is sorted in, one that goes takes nothing else with it; the current row and
// column, the selected rows, the sort and a search in progress stay, and so does the first row
// in view; a current row that goes hands the focus to the next one.
TEST_F(Siatka, ZastapienieWMiejscuZachowujeToCoMaUzytkownik) {
    s.Sortuj(QStringLiteral("a2"), false);  // kowalczyk, Kowalewska, Kowalski, Nowak
    s.UstawBiezacaKolumne(QStringLiteral("a2"));
    ASSERT_TRUE(s.SzukajPrzyrostowo(QStringLiteral("Kowals")));
    ASSERT_EQ(s.WartoscKlucza(), QVariant(11));
    s.ZaznaczWiersze({1, 2});  // Kowalewska, Kowalski
    s.ZastapWiersze(MaleDane({{13, QStringLiteral("Zielińska"), 0, 7}, {14, QStringLiteral("Adamska"), 1, 1}}),
                    {QVariant(12), QVariant(99)});
    EXPECT_EQ(tekstyKolumny(QStringLiteral("a2")),
              (QStringList{"Adamska", "Kowalski", "Nowak", QStringLiteral("Zielińska")}));
    EXPECT_EQ(s.KolumnaSortowania(), QStringLiteral("a2"));
    EXPECT_EQ(s.WartoscKlucza(), QVariant(11));
    EXPECT_EQ(s.BiezacaKolumna(), QStringLiteral("a2"));
    EXPECT_EQ(s.TekstWyszukiwania(), QStringLiteral("Kowals"));
    QList<int> zaznaczone;
    for (int w : s.ZaznaczoneWiersze()) zaznaczone << s.Wartosc(w, QStringLiteral("ID")).toInt();
    EXPECT_EQ(zaznaczone, (QList<int>{11, 13}));
    EXPECT_EQ(s.Wartosc(3, QStringLiteral("KWOTA")).toDouble(), 7.0);

    // The current row goes: the one after it is current.
    s.ZastapWiersze({}, {QVariant(11)});
    EXPECT_EQ(s.IleWierszy(), 3);
    EXPECT_EQ(s.WartoscKlucza(), QVariant(10));

    // Unsorted, on a board taller than the view: rows gone above the first row in view leave
    // it at the top; a new row goes to the end.
    s.Sortuj(QString(), false);
    QList<TWierszTestowy> wiersze;
    for (int i = 0; i < 80; ++i) wiersze.append({100 + i, QStringLiteral("Firma %1").arg(i), 0, double(i)});
    s.UstawDane(MaleDane(wiersze));
    QApplication::processEvents();
    s.PrzejdzDoWiersza(40);
    QScrollBar* pionowy = s.WidokPrzewijany()->verticalScrollBar();
    pionowy->setValue(30);
    ASSERT_EQ(s.WidokPrzewijany()->rowAt(0), 30);
    s.ZastapWiersze(MaleDane({{500, QStringLiteral("Nowa"), 0, 0}}), {QVariant(103), QVariant(105)});
    EXPECT_EQ(s.IleWierszy(), 79);
    EXPECT_EQ(s.Wartosc(s.WidokPrzewijany()->rowAt(0), QStringLiteral("ID")), QVariant(130));
    EXPECT_EQ(s.WartoscKlucza(), QVariant(140));
    EXPECT_EQ(s.Wartosc(78, QStringLiteral("ID")), QVariant(500));
}

// Rows given as a source are made only when the grid needs them (the rows in view, a sort, a
// search, a replacement), and the grid shows, sorts, finds and replaces them exactly as rows
// given whole.
TEST_F(Siatka, WierszeZeZrodlaRobioneDopieroGdyPotrzebne) {
    QList<TWierszTestowy> wiersze;
    for (int i = 0; i < 200; ++i)
        wiersze.append({100 + i, QStringLiteral("Firma %1").arg((i * 37) % 200), i % 3, i * 1.5});
    const TDaneSiatki cale = MaleDane(wiersze);
    int wywolania = 0;
    std::map<int, std::set<int>> pola;  // fields read of each row
    auto zeZrodla = [&] {
        TDaneSiatki d;
        d.Pola = cale.Pola;
        d.IleZrodla = int(cale.Wiersze.size());
        d.Zrodlo = [&, wiersze = cale.Wiersze](int w, int p) {
            ++wywolania;
            pola[w].insert(p);
            return wiersze[size_t(w)][p];
        };
        return d;
    };
    TSiatka wzor;
    wzor.resize(900, 400);
    wzor.UstawDefinicje(MalaDefinicja());
    wzor.UstawPoleKlucza(QStringLiteral("ID"));
    wzor.UstawDane(cale);
    s.UstawDane(zeZrodla());
    QApplication::processEvents();
    // Shown: only rows in view were made whole (keeping the current row reads the key of all).
    int zrobione = 0;
    for (const auto& [w, p] : pola) zrobione += p.size() > 1 ? 1 : 0;
    EXPECT_GT(zrobione, 0);
    EXPECT_LT(zrobione, 60);
    auto takieSame = [&](const char* gdzie) {
        ASSERT_EQ(s.IleWierszy(), wzor.IleWierszy()) << gdzie;
        for (int w = 0; w < s.IleWierszy(); ++w)
            for (int k = 0; k < s.Definicja().Kolumny.size(); ++k) {
                ASSERT_EQ(s.Model().Tekst(w, k), wzor.Model().Tekst(w, k)) << gdzie << " " << w << " " << k;
                ASSERT_EQ(s.Model().Wartosc(w, k), wzor.Model().Wartosc(w, k)) << gdzie << " " << w << " " << k;
            }
    };
    // A sort reads the sorted column of every row, not whole rows.
    wywolania = 0;
    s.Sortuj(QStringLiteral("a2"), true);
    wzor.Sortuj(QStringLiteral("a2"), true);
    EXPECT_LE(wywolania, 200);
    EXPECT_EQ(s.Model().ZnajdzWiersz(QStringLiteral("ID"), 150), wzor.Model().ZnajdzWiersz(QStringLiteral("ID"), 150));
    for (TSiatka* g : {&s, &wzor})
        g->ZastapWiersze(MaleDane({{105, QStringLiteral("Zmieniona"), 1, 2}, {900, QStringLiteral("Nowa"), 0, 1}}),
                         {QVariant(110), QVariant(111)});
    takieSame("after sort and replace");
}

// Rows changed by key round after round, the index of the keys kept between the calls: rows
// replaced (with their sorted text changed or not), added, removed (enough that the places of
// removed rows are closed up), under a sort one way, the other way and none. After every round
// the grid shows and finds exactly what a grid given the same rows at once does, and the current
// and selected rows stay on their keys.
TEST_F(Siatka, IndeksKluczyPoZmianachJakSiatkaZTymiSamymiWierszami) {
    QRandomGenerator los(36);
    const QStringList nazwy{QStringLiteral("Łuczak"), QStringLiteral("lis"),   QStringLiteral("Lis"),
                            QStringLiteral("Żak"),    QStringLiteral("Zając"), QStringLiteral("ćma"),
                            QStringLiteral("Cisek"),  QStringLiteral("Nowak")};
    auto nazwa = [&] { return nazwy[los.bounded(int(nazwy.size()))] + QString::number(los.bounded(4)); };
    std::vector<TWierszTestowy> dane;  // in the order of the grid's data: replaced in place, new at the end
    for (int i = 0; i < 1500; ++i) dane.push_back({1000 + i, nazwa(), i % 3, double(i)});
    int nastepny = 5000;
    s.UstawDane(MaleDane(QList<TWierszTestowy>(dane.begin(), dane.end())));
    s.Sortuj(QStringLiteral("a2"), true);
    struct TRunda {
        const char* Sort;
        bool Malejaco;
    };
    const TRunda rundy[] = {{"a2", true}, {"a2", true},  {"a2", true},  {"b2", false}, {"b2", false}, {"", false},
                            {"", false},  {"a2", false}, {"a2", false}, {"a2", true},  {"b1", true},  {"b1", true}};
    for (size_t r = 0; r < std::size(rundy); ++r) {
        SCOPED_TRACE(r);
        if (QString::fromLatin1(rundy[r].Sort) != s.KolumnaSortowania() || rundy[r].Malejaco != s.SortowanieMalejace())
            s.Sortuj(QString::fromLatin1(rundy[r].Sort), rundy[r].Malejaco);
        // The user's current and selected rows among those that stay.
        const int biezacy = dane[size_t(los.bounded(int(dane.size())))].Id;
        ASSERT_TRUE(s.PrzejdzDoKlucza(biezacy));
        QSet<int> zaznaczone{biezacy};
        QList<int> zaznaczoneWiersze{s.BiezacyWiersz()};
        for (int i = 0; i < 3; ++i) {
            const int id = dane[size_t(los.bounded(int(dane.size())))].Id;
            zaznaczone.insert(id);
            zaznaczoneWiersze << s.Model().ZnajdzWiersz(QStringLiteral("ID"), id);
        }
        s.ZaznaczWiersze(zaznaczoneWiersze);
        // Removed: a run of neighbours in the data, scattered rows, a key given as text, keys not there.
        QVariantList usun;
        QSet<int> usuwane;
        const int od = los.bounded(int(dane.size()) - 60);
        for (int i = od; i < od + 40; ++i) usuwane.insert(dane[size_t(i)].Id);
        for (int i = 0; i < 100; ++i) usuwane.insert(dane[size_t(los.bounded(int(dane.size())))].Id);
        for (int z : std::as_const(zaznaczone)) usuwane.remove(z);
        for (int id : std::as_const(usuwane)) usun << (id % 2 ? QVariant(QString::number(id)) : QVariant(id));
        usun << QVariant(99999) << QVariant(QStringLiteral("0%1").arg(dane.front().Id)) << QVariant();
        // Replaced (half with a new sorted text, the current row among them), a key twice (the
        // first counts), new rows.
        QList<TWierszTestowy> nowe;
        for (int i = 0; i < 80; ++i) {
            TWierszTestowy w = dane[size_t(los.bounded(int(dane.size())))];
            if (usuwane.contains(w.Id)) continue;
            if (i % 2) w.Nazwa = nazwa();
            w.Kwota = los.bounded(1000);
            w.Rodzaj = los.bounded(3);
            nowe << w;
        }
        nowe << TWierszTestowy{biezacy, nazwa(), 1, 77};
        for (int i = 0; i < 30; ++i) nowe << TWierszTestowy{nastepny++, nazwa(), i % 3, double(i)};
        nowe << TWierszTestowy{nowe.front().Id, QStringLiteral("drugi raz"), 0, 0};
        s.ZastapWiersze(MaleDane(nowe), usun);

        QSet<int> wziete;
        for (const TWierszTestowy& w : std::as_const(nowe)) {
            if (wziete.contains(w.Id)) continue;
            wziete.insert(w.Id);
            auto it = std::find_if(dane.begin(), dane.end(), [&](const TWierszTestowy& d) { return d.Id == w.Id; });
            if (it != dane.end())
                *it = w;
            else
                dane.push_back(w);
        }
        std::erase_if(dane, [&](const TWierszTestowy& d) { return usuwane.contains(d.Id); });

        TSiatka wzor;
        wzor.UstawDefinicje(MalaDefinicja());
        wzor.UstawPoleKlucza(QStringLiteral("ID"));
        wzor.UstawDane(MaleDane(QList<TWierszTestowy>(dane.begin(), dane.end())));
        wzor.Sortuj(s.KolumnaSortowania(), s.SortowanieMalejace());
        ASSERT_EQ(s.IleWierszy(), wzor.IleWierszy());
        for (int w = 0; w < s.IleWierszy(); ++w)
            for (int k = 0; k < s.Definicja().Kolumny.size(); ++k)
                ASSERT_EQ(s.Model().Tekst(w, k), wzor.Model().Tekst(w, k)) << w << " " << k;
        for (const TWierszTestowy& d : dane) {
            const int w = wzor.Model().ZnajdzWiersz(QStringLiteral("ID"), QVariant(d.Id));
            ASSERT_GE(w, 0);
            ASSERT_EQ(s.Model().ZnajdzWiersz(QStringLiteral("ID"), QVariant(d.Id)), w) << d.Id;
            ASSERT_EQ(s.Model().ZnajdzWiersz(QStringLiteral("ID"), QVariant(QString::number(d.Id))), w) << d.Id;
        }
        for (int id : std::as_const(usuwane)) EXPECT_EQ(s.Model().ZnajdzWiersz(QStringLiteral("ID"), id), -1) << id;
        EXPECT_EQ(s.Model().ZnajdzWiersz(QStringLiteral("ID"), QStringLiteral("0%1").arg(dane.front().Id)), -1);
        EXPECT_EQ(s.WartoscKlucza(), QVariant(biezacy));
        QSet<int> zostaly;
        for (int w : s.ZaznaczoneWiersze()) zostaly.insert(s.Wartosc(w, QStringLiteral("ID")).toInt());
        EXPECT_EQ(zostaly, zaznaczone);
    }
}

// Keys are the same when their texts are: a whole number and its text, not a text with a
// leading zero; a key on two rows replaces the last of them, is found at the first shown and
// goes from both.
TEST_F(Siatka, KluczeRowneGdyIchTekstyRowne) {
    struct TPrzypadek {
        QVariant Klucz;
        int Zastapiony;  // the ID of the row replaced, 0: a new row
    };
    const TPrzypadek przypadki[] = {
        {QVariant(11), 11},   {QVariant(QStringLiteral("12")), 12}, {QVariant(qlonglong(13)), 13},
        {QVariant(10.0), 10}, {QVariant(QStringLiteral("011")), 0}, {QVariant(QStringLiteral("12 ")), 0},
        {QVariant(10.5), 0}};
    for (const TPrzypadek& p : przypadki) {
        SCOPED_TRACE(p.Klucz.toString().toStdString());
        s.UstawDane(MaleDane({{10, QStringLiteral("Nowak"), 0, 5},
                              {11, QStringLiteral("Kowalski"), 1, 1},
                              {12, QStringLiteral("kowalczyk"), 2, -3},
                              {13, QStringLiteral("Kowalewska"), 0, 0}}));
        ASSERT_EQ(s.Model().ZnajdzWiersz(QStringLiteral("ID"), 13), 3);
        TDaneSiatki nowy = MaleDane({{0, QStringLiteral("Zmieniony"), 0, 0}});
        nowy.Wiersze[0][0] = p.Klucz;
        s.ZastapWiersze(std::move(nowy), {});
        EXPECT_EQ(s.IleWierszy(), p.Zastapiony ? 4 : 5);
        const int w = s.Model().ZnajdzWiersz(QStringLiteral("NAZWA"), QStringLiteral("Zmieniony"));
        EXPECT_EQ(w, p.Zastapiony ? p.Zastapiony - 10 : 4);
        // Found by the key as given and as its text.
        EXPECT_EQ(s.Model().ZnajdzWiersz(QStringLiteral("ID"), p.Klucz), w);
        if (p.Zastapiony) {
            EXPECT_EQ(s.Model().ZnajdzWiersz(QStringLiteral("ID"), QString::number(p.Zastapiony)), w);
        }
        s.ZastapWiersze({}, {p.Klucz});
        EXPECT_EQ(s.Model().ZnajdzWiersz(QStringLiteral("NAZWA"), QStringLiteral("Zmieniony")), -1);
        EXPECT_EQ(s.IleWierszy(), 3 + (p.Zastapiony ? 0 : 1));
    }

    s.UstawDane(MaleDane({{5, QStringLiteral("pierwszy"), 0, 1},
                          {6, QStringLiteral("inny"), 0, 1},
                          {5, QStringLiteral("drugi"), 0, 2}}));
    s.ZastapWiersze(MaleDane({{5, QStringLiteral("zmieniony"), 0, 3}, {7, QStringLiteral("nowy"), 0, 3}}), {});
    EXPECT_EQ(tekstyKolumny(QStringLiteral("a2")), (QStringList{"pierwszy", "inny", "zmieniony", "nowy"}));
    EXPECT_EQ(s.Model().ZnajdzWiersz(QStringLiteral("ID"), 5), 0);
    EXPECT_EQ(s.Model().ZnajdzWiersz(QStringLiteral("ID"), 7), 3);
    s.ZastapWiersze({}, {QVariant(5)});
    EXPECT_EQ(tekstyKolumny(QStringLiteral("a2")), (QStringList{"inny", "nowy"}));
    EXPECT_EQ(s.Model().ZnajdzWiersz(QStringLiteral("ID"), 7), 1);
}

// The owner's tooltip of a row comes above the cell's own text, in every cell of the row.
TEST_F(Siatka, PodpowiedzWierszaNadTekstemKomorki) {
    s.UstawPodpowiedzWiersza([](const TPolaWiersza& w) {
        return w.Pole(QStringLiteral("ID")).toInt() == 11 ? QStringLiteral("Zmienił: Anna o 10:32") : QString();
    });
    auto podpowiedz = [&](int id, const char* kolumna) {
        const int w = s.Model().ZnajdzWiersz(QStringLiteral("ID"), id);
        return s.Model().data(s.Model().index(w, s.IndeksKolumny(QLatin1String(kolumna))), Qt::ToolTipRole).toString();
    };
    EXPECT_EQ(podpowiedz(11, "a2"), QStringLiteral("Zmienił: Anna o 10:32\nKowalski"));
    EXPECT_EQ(podpowiedz(11, "b1"), QStringLiteral("Zmienił: Anna o 10:32"));
    EXPECT_EQ(podpowiedz(10, "a2"), QStringLiteral("Nowak"));
    EXPECT_EQ(podpowiedz(10, "b1"), QString());
}

// A fixed band keeps only its columns that name the row at the left; its other columns open the
// scrolled part, and the band's caption stands over its columns in both. A layout stored before
// any column scrolled keeps its widths and order.
TEST_F(Siatka, PrzewijaneKolumnyPrzypietegoPasmaOtwierajaCzescPrzewijana) {
    TSiatka stara;
    stara.UstawDefinicje(MalaDefinicja());
    stara.UstawSzerokoscKolumny(QStringLiteral("a2"), 133);
    ASSERT_TRUE(stara.PrzesunKolumne(QStringLiteral("a2"), QStringLiteral("A"), 0));
    const QByteArray zapisany = stara.ZapiszUklad();

    TDefinicjaSiatki d = MalaDefinicja();
    d.Kolumny[1].Przewijana = true;  // a2
    s.UstawDefinicje(d);
    s.UstawDane(MaleDane({{10, QStringLiteral("Nowak"), 0, 5}}));
    QApplication::processEvents();
    EXPECT_EQ(pokazane(s.WidokPrzypiety(), s), QStringList{"a1"});
    EXPECT_EQ(pokazane(s.WidokPrzewijany(), s), (QStringList{"a2", "b1", "b2", "c1", "d1"}));
    EXPECT_EQ(s.WidokPrzypiety()->width(), 10 + 50);
    QStringList wyswietlane;
    for (int k : s.KolumnyWyswietlane()) wyswietlane << s.Definicja().Kolumny[k].Nazwa;
    EXPECT_EQ(wyswietlane, (QStringList{"a1", "a2", "b1", "b2", "c1", "d1"}));
    // Moved between the two parts by the keyboard as by the columns' order.
    s.UstawBiezacaKolumne(QStringLiteral("a1"));
    QTest::keyClick(s.WidokPrzypiety(), Qt::Key_Right);
    EXPECT_EQ(s.BiezacaKolumna(), QStringLiteral("a2"));

    ASSERT_TRUE(s.WczytajUklad(zapisany));
    QApplication::processEvents();
    EXPECT_EQ(s.SzerokoscKolumny(QStringLiteral("a2")), 133);
    EXPECT_EQ(s.KolumnyPasma(QStringLiteral("A")), (QStringList{"a2", "a1"}));
    EXPECT_EQ(pokazane(s.WidokPrzypiety(), s), QStringList{"a1"});
    EXPECT_EQ(pokazane(s.WidokPrzewijany(), s).first(), QStringLiteral("a2"));
    EXPECT_EQ(s.ZapiszUklad(), zapisany);
}

// A text wider than its cell ends in "…", a number is never shown in part ("###"); either shows
// its whole text as the tooltip where the pointer rests, a text that fits shows none of its own.
TEST_F(Siatka, TekstZaSzerokiMaZnakACalyWPodpowiedzi) {
    const QFontMetrics miary(s.font());
    TKolumnaSiatki liczba;
    liczba.Edytor = TRodzajEdytora::Liczba;
    TKolumnaSiatki data;
    data.Edytor = TRodzajEdytora::Data;
    const TKolumnaSiatki tekst;
    struct Przypadek {
        const TKolumnaSiatki& kolumna;
        QString tekst;
        int szerokosc;
        bool sciety;
    } const przypadki[] = {
        {liczba, QStringLiteral("1234567,89"), 30, true},
        {liczba, QStringLiteral("1234567,89"), 300, false},
        {tekst, QStringLiteral("TRANSPORT DROGOWY SPÓŁKA"), 60, true},
        {tekst, QStringLiteral("TRANSPORT"), 300, false},
        {data, QStringLiteral("2026-01-31"), 20, true},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.tekst.toStdString() + " " + std::to_string(c.szerokosc));
        bool sciety = false;
        const QString pokazany = TDelegatSiatki::TekstWPolu(c.tekst, c.kolumna, miary, c.szerokosc, &sciety);
        EXPECT_EQ(sciety, c.sciety);
        if (!c.sciety)
            EXPECT_EQ(pokazany, c.tekst);
        else if (c.kolumna.Edytor == TRodzajEdytora::Liczba)
            EXPECT_EQ(pokazany, QStringLiteral("###"));
        else
            EXPECT_TRUE(pokazany.endsWith(QChar(0x2026))) << pokazany.toStdString();
        EXPECT_LE(miary.horizontalAdvance(pokazany), std::max(c.szerokosc, miary.horizontalAdvance(QStringLiteral("###"))));
    }

    // In the grid: the tooltip where the pointer rests.
    s.UstawDane(MaleDane({{1, QStringLiteral("Przedsiębiorstwo Transportowe"), 0, 1234567.89},
                          {2, QStringLiteral("Ala"), 0, 1}}));
    s.UstawSzerokoscKolumny(QStringLiteral("b2"), 45);
    QApplication::processEvents();
    EXPECT_EQ(siatkitest::PodpowiedzKomorki(s, 0, "b2"), QStringLiteral("1234567,89"));
    EXPECT_EQ(siatkitest::PodpowiedzKomorki(s, 1, "b2"), QString());  // "1,00" fits
    s.UstawSzerokoscKolumny(QStringLiteral("a2"), 40);
    QApplication::processEvents();
    EXPECT_EQ(siatkitest::PodpowiedzKomorki(s, 0, "a2"), QStringLiteral("Przedsiębiorstwo Transportowe"));
}

// The current cell of the grid that has the keyboard focus is framed; without the focus it is not.
TEST_F(Siatka, BiezacaKomorkaSiatkiZFokusemJestObramowana) {
    QLineEdit inne;
    inne.show();
    s.activateWindow();
    QApplication::setActiveWindow(&s);
    s.UstawBiezacaKolumne(QStringLiteral("b1"));
    s.PrzejdzDoWiersza(2);
    QTableView* v = s.WidokPrzewijany();
    v->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(s.MaFokus());
    const QRect r = v->visualRect(s.Model().index(2, s.IndeksKolumny(QStringLiteral("b1"))));
    const QRgb zFokusem = v->viewport()->grab().toImage().pixel(r.left(), r.center().y());
    v->clearFocus();
    QApplication::processEvents();
    ASSERT_FALSE(s.MaFokus());
    const QRgb bezFokusu = v->viewport()->grab().toImage().pixel(r.left(), r.center().y());
    EXPECT_EQ(QColor(bezFokusu), QColor(192, 220, 192));  // the selection, nothing over it
    EXPECT_NE(QColor(zFokusem), QColor(bezFokusu));
}

// A band without a caption is no entry of the chooser (unticking it would blank the grid): its
// columns are offered at the top.
TEST_F(Siatka, PasmoBezPodpisuNieJestWyboremAJegoKolumnySa) {
    TDefinicjaSiatki d = MalaDefinicja();
    d.Pasma[1].Naglowek.clear();  // B
    s.UstawDefinicje(d);
    TDostosowanieSiatki okno(s);
    const QTreeWidget* drzewo = okno.Drzewo();
    QStringList najwyzsze;
    for (int i = 0; i < drzewo->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* p = drzewo->topLevelItem(i);
        EXPECT_FALSE(p->text(0).trimmed().isEmpty());
        najwyzsze << p->data(0, TDostosowanieSiatki::RolaNazwy).toString();
    }
    EXPECT_EQ(najwyzsze, (QStringList{"A", "b1", "b2", "C", "D"}));
}

}  // namespace
}  // namespace tavik

namespace tavik {
namespace {

TEST_F(Siatka, BezWierszaPasmNaglowekMaTylkoPodpisyKolumn) {
    s.UstawWysokoscNaglowka(24);
    const int zPasmami = s.WidokPrzewijany()->horizontalHeader()->height();
    EXPECT_GT(zPasmami, 24);
    s.UstawWierszPasm(false);
    QApplication::processEvents();
    EXPECT_EQ(s.WidokPrzewijany()->horizontalHeader()->height(), 24);
    EXPECT_EQ(s.WidokPrzypiety()->horizontalHeader()->height(), 24);
    s.UstawWierszPasm(true);
    EXPECT_EQ(s.WidokPrzewijany()->horizontalHeader()->height(), zPasmami);
}

}  // namespace
}  // namespace tavik
