// The extra-content dialog "News Letter" offscreen: the subject in and out, the typed text with
// its line breaks, the attachment list with its duplicate check, and a cancel that gives nothing.
#include "constants/uStale.h"
#include "platform/pytania/Pytania.h"
#include "tests/ui/SrodowiskoEdycji.h"
#include "ui/UTParametryNL.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace tavik;

namespace {

TEST(ParametryNL, WyslijOddajeTematTrescIZalacznikiWKolejnosci) {
    TPytaniaZastepcze pytania;
    pytania.skrypt.plikiDoOtwarcia = {{"/tmp/b.pdf"}, {"/tmp/a.pdf"}, {"/tmp/b.pdf"}, {"/tmp/c.pdf"}};
    TParametryNL okno;
    okno.Temat = QStringLiteral("ZUS {MIESIAC_NR}/{ROK}");
    okno.FormShow();
    EXPECT_EQ(okno.windowTitle(), PodpisOkna("Newsletter"));
    EXPECT_EQ(okno.PoleTematu()->text(), "ZUS {MIESIAC_NR}/{ROK}");
    for (int i = 0; i < 4; ++i) okno.PrzyciskDodaj()->click();
    EXPECT_EQ(pytania.skrypt.komunikaty(), QStringList{"Ten załącznik został już dodany!"});
    ASSERT_EQ(okno.ListaZalacznikow()->count(), 3);
    okno.ListaZalacznikow()->setCurrentRow(2);
    okno.PrzyciskUsun()->click();
    okno.PoleTematu()->setText(QStringLiteral("Nowy temat"));
    okno.PoleTresci()->setPlainText(QStringLiteral("Pierwsza linia\nDruga <b>linia</b>"));
    okno.PrzyciskWyslij()->click();
    EXPECT_TRUE(okno.Zatwierdzono);
    EXPECT_EQ(okno.Temat, "Nowy temat");
    EXPECT_EQ(okno.DodatkowaTresc, "Pierwsza linia<BR>Druga <b>linia</b>");
    EXPECT_EQ(okno.Zalaczniki, (QStringList{"/tmp/b.pdf", "/tmp/a.pdf"}));
}

TEST(ParametryNL, AnulujPoDodaniuNicNieOddaje) {
    TPytaniaZastepcze pytania;
    pytania.skrypt.plikiDoOtwarcia = {{"/tmp/a.pdf"}};
    std::optional<TDodatkiWysylki> wynik = TDodatkiWysylki{};
    edycjatest::gdyOtwarte<TParametryNL>([](TParametryNL& o) {
        o.PrzyciskDodaj()->click();
        o.PoleTresci()->setPlainText(QStringLiteral("tekst"));
        o.PrzyciskAnuluj()->click();
    });
    wynik = TParametryNL::Pokaz(QStringLiteral("Temat"), QString(), nullptr);
    EXPECT_FALSE(wynik.has_value());

    // Shown again: an empty list, the subject given, and "Wyślij" gives the results.
    edycjatest::gdyOtwarte<TParametryNL>([](TParametryNL& o) {
        EXPECT_EQ(o.ListaZalacznikow()->count(), 0);
        EXPECT_TRUE(o.PoleTresci()->hasFocus() || !o.isActiveWindow());
        o.PoleTresci()->setPlainText(QStringLiteral("a\nb"));
        o.PrzyciskWyslij()->click();
    });
    wynik = TParametryNL::Pokaz(QStringLiteral("Temat"), QString(), nullptr);
    ASSERT_TRUE(wynik.has_value());
    EXPECT_EQ(wynik->Temat, "Temat");
    EXPECT_EQ(wynik->DodatkowaTresc, "a<BR>b");
    EXPECT_TRUE(wynik->Zalaczniki.isEmpty());
}

// Where the typed text will go is said above the text field when the letter has no place for it;
// otherwise nothing is shown there.
TEST(ParametryNL, UwagaNadTresciaTylkoGdyJest) {
    for (const QString& uwaga : {QStringLiteral("Wpisany tekst znajdzie się w osobnym akapicie nad treścią listu."), QString()}) {
        bool widoczna = false;
        QString tekst;
        edycjatest::gdyOtwarte<TParametryNL>([&](TParametryNL& o) {
            widoczna = o.EtykietaUwagi()->isVisible();
            tekst = o.EtykietaUwagi()->text();
            o.PrzyciskAnuluj()->click();
        });
        TParametryNL::Pokaz(QStringLiteral("Temat"), uwaga, nullptr);
        EXPECT_EQ(widoczna, !uwaga.isEmpty());
        EXPECT_EQ(tekst, uwaga);
    }
}

}  // namespace
