// The extra-content dialog "News Letter" offscreen, driven as its user drives it: the subject in
// and out, the typed text with its line breaks, the attachment list with its duplicate check, and
// a cancel that gives nothing.
#include "constants/uStale.h"
#include "platform/pytania/Pytania.h"
#include "tests/ui/SrodowiskoEdycji.h"
#include "tests/wspolne/JakUzytkownik.h"
#include "ui/UTParametryNL.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

using namespace tavik;
namespace u = uzytkownik;

namespace {

// Looks the list up by the title of its group box, as a user would find it, and gives null when
// the window has no such group. A renamed group therefore shows up as a failed lookup, so check
// the result before using it.
QListWidget* ListaZalacznikow(QWidget* okno) {
    QGroupBox* g = u::Grupa(okno, QStringLiteral("Załączniki"));
    return g ? u::Jedyny<QListWidget>(g) : nullptr;
}
QPlainTextEdit* PoleTresci(QWidget* okno) {
    QGroupBox* g = u::Grupa(okno, QStringLiteral("Treść"));
    return g ? u::Jedyny<QPlainTextEdit>(g) : nullptr;
}

// Four clicks on "Dodaj" take the four scripted files one by one: b, a, b again, c. The second b
// is refused with the one expected message, so the list holds b, a, c. Removing row 2 takes out c,
// and the result must give b and a in the order they were added, not sorted.
TEST(ParametryNL, WyslijOddajeTematTrescIZalacznikiWKolejnosci) {
    TPytaniaZastepcze pytania;
    pytania.skrypt.plikiDoOtwarcia = {{"/tmp/b.pdf"}, {"/tmp/a.pdf"}, {"/tmp/b.pdf"}, {"/tmp/c.pdf"}};
    QString podpis, temat;
    // No list can have this count, so a callback that never ran is not mistaken for an empty list.
    int zalacznikow = -1;
    // The callback must be registered before Pokaz, which hands back its result only once the
    // dialog is closed; clicks placed after the call would come too late.
    edycjatest::gdyOtwarte<TParametryNL>([&](TParametryNL& o) {
        podpis = o.windowTitle();
        auto* pole = u::Pole<QLineEdit>(&o, QStringLiteral("Tytuł newslettera:"));
        ASSERT_NE(pole, nullptr);
        temat = pole->text();
        for (int i = 0; i < 4; ++i) u::Kliknij(&o, QStringLiteral("Dodaj"));
        QListWidget* lista = ListaZalacznikow(&o);
        ASSERT_NE(lista, nullptr);
        zalacznikow = lista->count();
        if (zalacznikow < 3) return;
        // "Usuń" works on the line picked in the list, so the third is clicked first.
        // visualItemRect gives viewport coordinates, which is why the click goes to the viewport
        // and not to the list itself.
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, Qt::NoModifier,
                          lista->visualItemRect(lista->item(2)).center());
        u::Kliknij(&o, QStringLiteral("Usuń"));
        u::KliknijW(pole);
        u::Zastap(QStringLiteral("Nowy temat"));
        u::KliknijW(PoleTresci(&o));
        u::Pisz(QStringLiteral("Pierwsza linia"));
        u::Klawisz(Qt::Key_Return);
        u::Pisz(QStringLiteral("Druga <b>linia</b>"));
        u::Kliknij(&o, QStringLiteral("Wyślij"));
    });
    const std::optional<TDodatkiWysylki> wynik =
        TParametryNL::Pokaz(QStringLiteral("ZUS {MIESIAC_NR}/{ROK}"), QString(), nullptr);
    EXPECT_EQ(podpis, PodpisOkna("Newsletter"));
    EXPECT_EQ(temat, "ZUS {MIESIAC_NR}/{ROK}");
    EXPECT_EQ(pytania.skrypt.komunikaty(), QStringList{"Ten załącznik został już dodany!"});
    EXPECT_EQ(zalacznikow, 3);
    ASSERT_TRUE(wynik.has_value());
    EXPECT_EQ(wynik->Temat, "Nowy temat");
    // The Return key has become <BR>, while the tags typed by hand come through as they were
    // typed, not escaped.
    EXPECT_EQ(wynik->DodatkowaTresc, "Pierwsza linia<BR>Druga <b>linia</b>");
    EXPECT_EQ(wynik->Zalaczniki, (QStringList{"/tmp/b.pdf", "/tmp/a.pdf"}));
}

TEST(ParametryNL, AnulujPoDodaniuNicNieOddaje) {
    TPytaniaZastepcze pytania;
    pytania.skrypt.plikiDoOtwarcia = {{"/tmp/a.pdf"}};
    // Starts out holding a value, so the empty result checked below can only have come from the
    // cancelled Pokaz.
    std::optional<TDodatkiWysylki> wynik = TDodatkiWysylki{};
    edycjatest::gdyOtwarte<TParametryNL>([](TParametryNL& o) {
        u::Kliknij(&o, QStringLiteral("Dodaj"));
        u::KliknijW(PoleTresci(&o));
        u::Pisz(QStringLiteral("tekst"));
        u::Kliknij(&o, QStringLiteral("Anuluj"));
    });
    wynik = TParametryNL::Pokaz(QStringLiteral("Temat"), QString(), nullptr);
    EXPECT_FALSE(wynik.has_value());

    // Shown again: an empty list, the subject given, the keys go into the text at once, and
    // "Wyślij" gives the results.
    int zalacznikow = -1;
    edycjatest::gdyOtwarte<TParametryNL>([&](TParametryNL& o) {
        // Keyboard focus belongs to the active window, so the dialog is made active before the
        // focus is read. No click goes into the text field in this pass: the keys arrive there
        // only if the dialog put the focus there itself.
        QApplication::setActiveWindow(&o);
        zalacznikow = ListaZalacznikow(&o)->count();
        EXPECT_EQ(u::Fokus(), PoleTresci(&o));
        u::Pisz(QStringLiteral("a"));
        u::Klawisz(Qt::Key_Return);
        u::Pisz(QStringLiteral("b"));
        u::Kliknij(&o, QStringLiteral("Wyślij"));
    });
    wynik = TParametryNL::Pokaz(QStringLiteral("Temat"), QString(), nullptr);
    EXPECT_EQ(zalacznikow, 0);
    ASSERT_TRUE(wynik.has_value());
    EXPECT_EQ(wynik->Temat, "Temat");
    EXPECT_EQ(wynik->DodatkowaTresc, "a<BR>b");
    EXPECT_TRUE(wynik->Zalaczniki.isEmpty());
}

// Where the typed text will go is said above the text field when the letter has no place for it;
// otherwise nothing is shown there.
TEST(ParametryNL, UwagaNadTresciaTylkoGdyJest) {
    // The first pass gives a note and expects it as the only label of the group; the second gives
    // an empty one and expects no label at all.
    for (const QString& uwaga : {QStringLiteral("Wpisany tekst znajdzie się w osobnym akapicie nad treścią listu."), QString()}) {
        QStringList widoczne;
        edycjatest::gdyOtwarte<TParametryNL>([&](TParametryNL& o) {
            if (QGroupBox* g = u::Grupa(&o, QStringLiteral("Treść"))) widoczne = u::TekstyEtykiet(g);
            u::Kliknij(&o, QStringLiteral("Anuluj"));
        });
        TParametryNL::Pokaz(QStringLiteral("Temat"), uwaga, nullptr);
        EXPECT_EQ(widoczne, uwaga.isEmpty() ? QStringList() : QStringList{uwaga});
    }
}

}  // namespace
