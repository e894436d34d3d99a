// What the user types or pastes on its way into the database, on a real Windows-1250 database:
// text the columns cannot hold, amounts and dates that are no amounts or dates, values left
// alone that must come back exactly as stored, and names that look like markup.
#include "tests/ui/WidokListyZadan.h"
#include "tests/ui/PolaEdytora.h"
#include "tests/ui/SrodowiskoEdycji.h"
#include "tests/wspolne/JakUzytkownik.h"

#include "platform/widgets/TEtykietaSkracana.h"
#include "ui/UDaneEdycji.h"
#include "ui/UFrmEdycja.h"
#include "ui/UFrmEdytormemo.h"
#include "ui/UPolaEdycji.h"
#include "ui/uFrmDodajEdytujZadanie.h"
#include "ui/uFrmListaZadan.h"
#include "ui/uModelZadan.h"

#include <QCheckBox>
#include <QClipboard>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTextDocument>

using namespace tavik;
using namespace edycjatest;

namespace {

// Handed to TWidocznoscTablicy::Zbuduj by otworz together with every column of PolaEdycji(), so
// that no band is left out of the window under test.
const QStringList WszystkiePasma = {"FIRMA", "DOKUMENTY", "PIT FIRMOWY", "CIT", "JPK VAT",
                                    "WYNAGRODZENIA", "ZUS", "PIT PRACOWNICY", "INFO"};

// Text as a keyboard gives it, one character (code point) per key press.
void wpisz(QWidget* w, const QString& tekst) {
    for (int i = 0; i < tekst.size(); ++i) {
        // A character beyond the basic plane takes two QChars and must arrive in one event. In
        // "Ж😀", of size 3, the first pass sends one unit and the second sends two and moves i one
        // further, which makes two key presses.
        const int dl = tekst[i].isHighSurrogate() && i + 1 < tekst.size() ? 2 : 1;
        const QString znak = tekst.mid(i, dl);
        i += dl - 1;
        // The key code is 0 because the text alone carries the character. sendEvent returns after
        // the widget has handled it, so the next character meets the updated field.
        QKeyEvent wcisniecie(QEvent::KeyPress, 0, Qt::NoModifier, znak);
        QApplication::sendEvent(w, &wcisniecie);
        QKeyEvent puszczenie(QEvent::KeyRelease, 0, Qt::NoModifier, znak);
        QApplication::sendEvent(w, &puszczenie);
    }
}

void wklej(QWidget* w, const QString& tekst) {
    // Goes through the application's clipboard and the real shortcut, so the field's own paste
    // handling is run; whatever the clipboard held before is replaced.
    QApplication::clipboard()->setText(tekst);
    QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
}

void opusc(QWidget* w) {
    // Delivers the event straight to the widget without moving the real focus, so the handling on
    // leaving a field runs whether or not the window system has made the window active.
    QFocusEvent wyjscie(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(w, &wyjscie);
}

// What a text looks like on the screen in the given format: markup is rendered away.
QString widoczny(const QString& tekst, Qt::TextFormat format) {
    // For Qt::AutoText the choice is made by Qt::mightBeRichText, the same test Qt applies, so
    // "<b>x</b>" comes back as "x" from an AutoText label and unchanged from a PlainText one.
    const bool html = format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(tekst));
    if (!html) return tekst;
    QTextDocument d;
    d.setHtml(tekst);
    return d.toPlainText();
}

// Each test starts with company 10 and partner 7, the pair its rows are made for. Windows are
// created in the test bodies and so are gone before s, whose connection they work on.
class Wprowadzanie : public testing::Test {
protected:
    void SetUp() override {
        s.firma(10, "Alfa", "Alfa Budownictwo sp. z o.o.");
        s.udzialowiec(7, "Nowak", "Jan");
    }
    // Shows the editor for the stored row id and hands its ownership to the caller. Fields are
    // read from the database here, so a row has to be complete before this call.
    std::unique_ptr<TFrmEdycja> otworz(int id) {
        QStringList kolumny;
        for (const TOpisPola& p : PolaEdycji()) kolumny << p.Kolumna;
        auto okno = std::make_unique<TFrmEdycja>(s.polaczenie, *s.parametry,
                                                 TWidocznoscTablicy::Zbuduj(kolumny, WszystkiePasma), id);
        uzytkownik::Pokaz(okno.get());
        return okno;
    }

    Srodowisko s;
    TPytaniaZastepcze pytania;
};

// --- text the columns cannot hold ---

TEST_F(Wprowadzanie, PastedAndTypedCharactersOutsideWindows1250AreReplacedVisiblyAndTheSaveKeepsThem) {
    // Only UWAGI starts with a text, so this field also proves that the old content is replaced
    // and not added to.
    const int id = s.wiersz(10, 7, 2024, 3, {{"UWAGI", "stare"}});
    auto okno = otworz(id);
    struct Przypadek {
        const char* kolumna;
        bool wklejony;
        QString tekst;
        QString pokazany;
    };
    // One question mark stands for one character, not for one UTF-16 unit: "Ж 😀 → koniec" gives
    // three marks with the spaces kept, though the emoji takes two units. The two cases that fit
    // the code page must come through with no mark.
    const Przypadek przypadki[] = {
        {"UWAGI", true, "Uwaga: Ж 😀 → koniec", "Uwaga: ? ? ? koniec"},
        {"VAT_UWAGI", true, "Łódź\r\nżółw €", "Łódź\nżółw €"},  // all of them Windows-1250
        {"ZUS_UWAGI", false, "zł Ж😀", "zł ??"},
        {"WYN_UWAGI", false, "ąę", "ąę"},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.kolumna);
        TPoleUwag* pole = edytor::Uwagi(okno.get(), p.kolumna);
        pole->setFocus();
        // With the old text selected, the paste or the first key replaces it, so the expected text
        // is that of the case alone.
        pole->selectAll();
        if (p.wklejony) wklej(pole, p.tekst);
        else wpisz(pole, p.tekst);
        EXPECT_EQ(pole->toPlainText(), p.pokazany);
        // A replacement is said at the field; a text that fitted says nothing.
        EXPECT_EQ(pole->toolTip().contains("Windows-1250"), p.pokazany.contains('?'));
    }
    // One save for the four fields: each case uses its own column, so they can be filled one after
    // another and checked together in the row.
    uzytkownik::Kliknij(okno.get(), QStringLiteral("Zapisz"));
    EXPECT_TRUE(okno->Zapisano());
    EXPECT_TRUE(pytania.skrypt.komunikaty().isEmpty());
    // Stored with CR LF line breaks, as every memo column holds them.
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(s.kolumna(id, p.kolumna).toString(), QString(p.pokazany).replace("\n", "\r\n")) << p.kolumna;
}

TEST_F(Wprowadzanie, RemarkEditorAndTaskNamesKeepToWindows1250AsWell) {
    TFrmEdytormemo memo(QStringLiteral("Uwagi do ZUS"), QStringLiteral("a"));
    uzytkownik::Pokaz(&memo);
    TPoleUwag* tekstUwag = uzytkownik::Jedyny<TPoleUwag>(&memo);
    ASSERT_NE(tekstUwag, nullptr);
    uzytkownik::KliknijW(tekstUwag);
    uzytkownik::Klawisz(Qt::Key_End, Qt::ControlModifier);
    wklej(uzytkownik::Fokus(), "Ж😀");
    wpisz(uzytkownik::Fokus(), "→b");
    EXPECT_EQ(tekstUwag->Tekst(), "a???b");

    TDodajEdytujZadanie zadanie(false, QString());
    uzytkownik::Pokaz(&zadanie);
    QLineEdit* nazwaZadania = listazadan::PoleNazwy(&zadanie);
    ASSERT_NE(nazwaZadania, nullptr);
    uzytkownik::KliknijW(nazwaZadania);
    wklej(uzytkownik::Fokus(), "Zadanie Ж 😀");
    wpisz(uzytkownik::Fokus(), " →ś");
    // The paste gives "Zadanie ? ?", and the typing adds a space, one mark for the arrow, and "ś",
    // which Windows-1250 has.
    EXPECT_EQ(nazwaZadania->text(), "Zadanie ? ? ?ś");
    EXPECT_TRUE(nazwaZadania->toolTip().contains("Windows-1250"));
    // The column's length still holds for a paste.
    uzytkownik::Zastap(QString());
    uzytkownik::Klawisz(Qt::Key_Delete);
    // Longer than the column on purpose: of the 300 characters 255 stay, so the paste is cut to
    // the limit and not refused.
    wklej(uzytkownik::Fokus(), QString(300, QLatin1Char('x')));
    EXPECT_EQ(nazwaZadania->text().size(), 255);

    // Renamed in place in the grid, and stored.
    const int id = s.wiersz(10, 7, 2024, 3);
    s.zadanie(id, "Pierwsze", 0, 1);
    TListaZadan lista(s.baza(), id, QStringLiteral("Alfa"), QStringLiteral("Anna"));
    uzytkownik::Pokaz(&lista);
    QTableView* siatka = listazadan::Siatka(&lista);
    ASSERT_NE(siatka, nullptr);
    // The in-place editor is a separate line edit made for the cell, so the filter of the dialog's
    // name field says nothing about it and it is tested on its own.
    auto* edytor = qobject_cast<QLineEdit*>(uzytkownik::OtworzEdytor(siatka, 0, TModelZadan::KolumnaNazwa));
    ASSERT_NE(edytor, nullptr) << "no editor has the focus";
    edytor->selectAll();
    wklej(edytor, "Nowe Ж");
    QTest::keyClick(edytor, Qt::Key_Return);
    QApplication::processEvents();  // the delegate commits a Return through a queued call
    uzytkownik::Kliknij(&lista, QStringLiteral("[F5] Zapisz"));
    EXPECT_TRUE(lista.Zapisano());
    // Read back from the database and not from the model, so the mark is known to have been
    // stored. The size is asserted first because the next line indexes the list.
    ASSERT_EQ(s.zadania(id).size(), 1);
    EXPECT_EQ(s.zadania(id)[0].nazwa, "Nowe ?");
}

TEST_F(Wprowadzanie, SaveThatTheDatabaseRefusesKeepsTheWindowOpenWithTheUsersText) {
    const int id = s.wiersz(10, 7, 2024, 3, {{"UWAGI", "stare"}, {"KP_CZAS", 2}});
    auto okno = otworz(id);
    // Put in past the field's filter, as a text from elsewhere in the program could be: the
    // connection cannot transliterate it, and the write fails.
    edytor::Uwagi(okno.get(), "UWAGI")->UstawTekst(QStringLiteral("nowe Ж"));
    // A valid change next to the bad one. After the refused save the row must still hold 2 here:
    // the good value may not be written without the bad one.
    edytor::Kwota(okno.get(), "KP_CZAS")->setValue(5);
    uzytkownik::Kliknij(okno.get(), QStringLiteral("Zapisz"));
    EXPECT_FALSE(okno->Zapisano());
    EXPECT_TRUE(okno->isVisible());
    ASSERT_EQ(pytania.skrypt.komunikaty().size(), 1);
    EXPECT_TRUE(pytania.skrypt.komunikaty()[0].startsWith("Nie udało się zapisać danych"));
    // The failed save must not reload the fields: both hold what the user entered, while the row
    // below still has the old values.
    EXPECT_EQ(edytor::Uwagi(okno.get(), "UWAGI")->Tekst(), "nowe Ж");
    EXPECT_EQ(edytor::Kwota(okno.get(), "KP_CZAS")->value(), 5.0);
    EXPECT_EQ(s.kolumna(id, "UWAGI").toString(), "stare");
    EXPECT_EQ(s.kolumna(id, "KP_CZAS").toDouble(), 2.0);

    // The same window is used again without reopening, so a refused save has to leave it able to
    // save. The 5 entered before the failure goes in together with the corrected text.
    edytor::Uwagi(okno.get(), "UWAGI")->UstawTekst(QStringLiteral("nowe"));
    uzytkownik::Kliknij(okno.get(), QStringLiteral("Zapisz"));
    EXPECT_TRUE(okno->Zapisano());
    EXPECT_EQ(s.kolumna(id, "UWAGI").toString(), "nowe");
    EXPECT_EQ(s.kolumna(id, "KP_CZAS").toDouble(), 5.0);
}

// --- amounts ---

TEST_F(Wprowadzanie, AmountFieldsTakeOnlyWhatTheirFormatAllowsAndNeverTurnABadTextIntoZero) {
    // Typed text is judged key by key: refused keys drop out and the rest stays, so "12,345" ends
    // as 12,34 and "1,2,3" as 1,23. A paste is taken or refused as a whole, so "12a" leaves the
    // stored 1234,56 although it begins with a number.
    struct Przypadek {
        const char* kolumna;
        const char* wpisane;
        bool wklejone;
        const char* pokazane;  // after leaving the field
        double zapisane;
    };
    // Stored: PIT-5L 1234,56 (0 to 999 999 999), PFRON -10 (may be negative), KP 7,5 hours.
    const Przypadek przypadki[] = {
        {"PODATEK_PIT5L_KWOTA", "abc", false, "1234,56", 1234.56},
        {"PODATEK_PIT5L_KWOTA", "a12", false, "12,00", 12},
        {"PODATEK_PIT5L_KWOTA", "1e", false, "1,00", 1},
        {"PODATEK_PIT5L_KWOTA", "12,345", false, "12,34", 12.34},
        {"PODATEK_PIT5L_KWOTA", "1,2,3", false, "1,23", 1.23},
        {"PODATEK_PIT5L_KWOTA", "-5", false, "5,00", 5},
        {"PODATEK_PIT5L_KWOTA", "-", false, "1234,56", 1234.56},
        {"PODATEK_PIT5L_KWOTA", "abc", true, "1234,56", 1234.56},
        {"PODATEK_PIT5L_KWOTA", "12a", true, "1234,56", 1234.56},
        {"PODATEK_PIT5L_KWOTA", "1 234,5", true, "1234,50", 1234.5},
        {"PODATEK_PIT5L_KWOTA", "12.5", true, "12,50", 12.5},
        {"ZUS_PFRON_KWOTA", "-5,5", false, "-5,50", -5.5},
        {"ZUS_PFRON_KWOTA", "x-1", false, "-1,00", -1},
        {"ZUS_PFRON_KWOTA", "1e3", true, "-10,00", -10},
        {"KP_CZAS", "1e", false, "1,00 godz.", 1},
        {"KP_CZAS", "abc", true, "7,50 godz.", 7.5},
        // Emptied on purpose: zero.
        {"KP_CZAS", "", false, "0,00 godz.", 0},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(std::string(p.kolumna) + " " + p.wpisane + (p.wklejone ? " pasted" : " typed"));
        // A new row for each case, so the value saved by one case is not the starting value of the
        // next.
        const int id = s.wiersz(10, 7, 2024, 3,
                                {{"PODATEK_PIT5LW", 1}, {"PODATEK_PIT5L_KWOTA", 1234.56}, {"ZUS_PFRON_KWOTA", -10},
                                 {"KP_CZAS", 7.5}});
        auto okno = otworz(id);
        TPoleKwoty* pole = edytor::Kwota(okno.get(), p.kolumna);
        pole->setFocus();
        pole->selectAll();
        // Three ways in: a paste, key presses, and for an empty text the Delete key, since
        // keyClicks with "" would press nothing and leave the stored 7,5 in place.
        if (p.wklejone) {
            wklej(pole, p.wpisane);
        } else if (*p.wpisane) {
            QTest::keyClicks(pole, p.wpisane);
        } else {
            QTest::keyClick(pole, Qt::Key_Delete);
        }
        // Leaving the field comes before the comparison because the expected texts are the
        // finished ones: "a12" reads "12,00" and an hours field ends in " godz.".
        opusc(pole);
        EXPECT_EQ(pole->text(), p.pokazane);
        uzytkownik::Kliknij(okno.get(), QStringLiteral("Zapisz"));
        EXPECT_TRUE(okno->Zapisano());
        // Compared with the stored column and not with the field. A refused text such as "abc"
        // must save the former amount: 1234.56 comes back, not 0.
        EXPECT_EQ(s.kolumna(id, p.kolumna).toDouble(), p.zapisane);
    }
}

// --- dates ---

TEST_F(Wprowadzanie, ImpossibleDatesAreRefusedVisiblyNeverRolledOver) {
    // The refused dates fit the mask but not the calendar: "20240230" must not become 1 March, and
    // "20230229" is refused where "20240229" passes, as 2023 is no leap year. "00000101" fails
    // because QDate has no year 0.
    struct Przypadek {
        const char* wpisane;
        bool wklejone;
        QDate zapisana;  // null: refused, the stored 2024-03-05 stays
    };
    const Przypadek przypadki[] = {
        {"20261305", false, QDate()},
        {"20240230", false, QDate()},
        {"20230229", false, QDate()},
        {"20240001", false, QDate()},
        {"00000101", false, QDate()},
        {"2024", false, QDate()},  // unfinished
        {"2024-13-01", true, QDate()},
        {"20240229", false, QDate(2024, 2, 29)},
        {"2024-12-31", true, QDate(2024, 12, 31)},
        {"abc", true, QDate(2024, 3, 5)},  // nothing of it goes in
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(std::string(p.wpisane) + (p.wklejone ? " pasted" : " typed"));
        const int id = s.wiersz(10, 7, 2024, 3, {{"DOK_DATA_DOST", QDate(2024, 3, 5)}});
        // The script lives as long as the fixture and collects over the cases; without this the
        // count of one message below would include those of earlier cases.
        pytania.skrypt.wpisy.clear();
        auto okno = otworz(id);
        TPoleDaty* pole = edytor::Data(okno.get(), "DOK_DATA_DOST");
        pole->setFocus();
        pole->selectAll();
        if (p.wklejone) wklej(pole, p.wpisane);
        else QTest::keyClicks(pole, p.wpisane);
        // Left before the save, as a user moving on would do, so the field has judged its text by
        // the time "Zapisz" is pressed.
        opusc(pole);
        uzytkownik::Kliknij(okno.get(), QStringLiteral("Zapisz"));
        // Also taken by the pasted "abc": none of it enters the field, so the stored 2024-03-05 is
        // still there, the save succeeds and writes the same date back.
        if (p.zapisana.isValid()) {
            EXPECT_TRUE(okno->Zapisano());
            EXPECT_TRUE(pytania.skrypt.komunikaty().isEmpty());
            EXPECT_EQ(s.kolumna(id, "DOK_DATA_DOST").toDate(), p.zapisana);
            continue;
        }
        // The refusal is told twice: at the field through its tooltip, and in one message that
        // names the field, since the save has to stop with the window open.
        EXPECT_TRUE(pole->toolTip().contains("nie jest poprawna data")) << pole->toolTip().toStdString();
        EXPECT_FALSE(okno->Zapisano());
        EXPECT_TRUE(okno->isVisible());
        ASSERT_EQ(pytania.skrypt.komunikaty().size(), 1);
        EXPECT_TRUE(pytania.skrypt.komunikaty()[0].contains("„Data dostarczenia”"))
            << pytania.skrypt.komunikaty()[0].toStdString();
        EXPECT_EQ(s.kolumna(id, "DOK_DATA_DOST").toDate(), QDate(2024, 3, 5));
        // The date alone could match by chance of being written back; LOG_DATA_ZM still null shows
        // that the refused save left the row's other columns alone too.
        EXPECT_TRUE(s.kolumna(id, "LOG_DATA_ZM").isNull());
    }
}

// An empty date field reads empty, not as the mask's separators; the mask is there while it is
// typed into, and a date put in shows in it.
TEST_F(Wprowadzanie, PustePoleDatyJestPusteAMaskaPrzyWpisywaniu) {
    TPoleDaty pole;
    pole.show();
    EXPECT_EQ(pole.displayText(), QString());
    EXPECT_TRUE(pole.Pusta());
    // Digits alone are typed: the mask supplies the separators, so "20260131" reads 2026-01-31.
    QTest::keyClicks(&pole, "20260131");
    EXPECT_EQ(pole.displayText(), QStringLiteral("2026-01-31"));
    EXPECT_EQ(pole.Data(), QDate(2026, 1, 31));
    pole.Wyczysc();
    opusc(&pole);
    EXPECT_EQ(pole.displayText(), QString());
    EXPECT_TRUE(pole.Pusta());
    // Empty counts as correct, so a cleared date is not refused the way an unfinished one is.
    EXPECT_TRUE(pole.Poprawna());
    // Entered again and left without typing: empty again.
    QFocusEvent wejscie(QEvent::FocusIn, Qt::TabFocusReason);
    // Sent directly, as in opusc, so the mask appears without the test having to win the real
    // focus.
    QApplication::sendEvent(&pole, &wejscie);
    EXPECT_FALSE(pole.displayText().isEmpty()) << "the mask while it is being typed into";
    opusc(&pole);
    EXPECT_EQ(pole.displayText(), QString());
    // A date set from code, with the field not entered, must show as well: the display is empty
    // because there is no date, not because there is no focus.
    pole.UstawDate(QDate(2025, 2, 3));
    EXPECT_EQ(pole.displayText(), QStringLiteral("2025-02-03"));
}

// --- values left alone ---

TEST_F(Wprowadzanie, UntouchedSaveWritesEveryValueBackExactlyAsStored) {
    // Values that a trip through widgets easily alters: very old dates, a final line break, a
    // no-break space that QTextDocument's plain text turns into an ordinary one, and 12.3456 hours
    // in a field that shows two decimals and would give back 12.35 if its text were saved.
    const int id = s.wiersz(10, 7, 2024, 3,
                            {{"ZUS_CZY_PR", 1}, {"ZUS_DATA_PR", QDate(1, 1, 1)}, {"DOK_DATA_DOST", QDate(1800, 1, 1)},
                             {"DOK_DATA_ZAKS", QDate(1899, 12, 30)}, {"WYN_DATA_WYS", QDate(1752, 9, 13)},
                             {"UWAGI", "pierwsza\r\ndruga\r\n"}, {"ZUS_UWAGI", QString("a\u00A0b")},
                             {"DOK_OPISANE", 2}, {"KP_CZAS", fb::Decimal(123456, 4)}});
    auto okno = otworz(id);
    EXPECT_EQ(edytor::Data(okno.get(), "ZUS_DATA_PR")->text(), "0001-01-01");
    EXPECT_EQ(edytor::Data(okno.get(), "DOK_DATA_DOST")->text(), "1800-01-01");
    EXPECT_EQ(edytor::Data(okno.get(), "DOK_DATA_ZAKS")->text(), "1899-12-30");
    // Pressed with no field touched, so any difference found below comes from loading and saving
    // alone.
    uzytkownik::Kliknij(okno.get(), QStringLiteral("Zapisz"));
    ASSERT_TRUE(okno->Zapisano());
    EXPECT_EQ(s.kolumna(id, "ZUS_DATA_PR").toDate(), QDate(1, 1, 1));
    EXPECT_EQ(s.kolumna(id, "DOK_DATA_DOST").toDate(), QDate(1800, 1, 1));
    EXPECT_EQ(s.kolumna(id, "DOK_DATA_ZAKS").toDate(), QDate(1899, 12, 30));
    EXPECT_EQ(s.kolumna(id, "WYN_DATA_WYS").toDate(), QDate(1752, 9, 13));
    EXPECT_EQ(s.kolumna(id, "UWAGI").toString(), "pierwsza\r\ndruga\r\n");
    EXPECT_EQ(s.kolumna(id, "ZUS_UWAGI").toString(), QString("a\u00A0b"));
    EXPECT_EQ(s.kolumna(id, "DOK_OPISANE").toInt(), 2);
    // Compared as a decimal with its four places, since a comparison of doubles would not show a
    // changed scale.
    EXPECT_EQ(s.kolumna(id, "KP_CZAS").toDecimal(), fb::Decimal(123456, 4));
    // Nulls stay null: no remark becomes an empty text, no amount a zero.
    EXPECT_TRUE(s.kolumna(id, "VAT_UWAGI").isNull());
    // These columns were not given to s.wiersz, so they began as null.
    EXPECT_TRUE(s.kolumna(id, "ZUS_SUMA_KWOTA").isNull());
    EXPECT_TRUE(s.kolumna(id, "VAT_7_ZAP").isNull());

    // A changed old date is written as the user left it.
    auto drugie = otworz(id);
    TPoleDaty* pole = edytor::Data(drugie.get(), "DOK_DATA_DOST");
    pole->setFocus();
    // From the first position typing overwrites the masked text: the four digits replace 1800 by
    // 1801 and leave "-01-01" as it stands.
    QTest::keyClick(pole, Qt::Key_Home);
    QTest::keyClicks(pole, "1801");
    uzytkownik::Kliknij(drugie.get(), QStringLiteral("Zapisz"));
    EXPECT_EQ(s.kolumna(id, "DOK_DATA_DOST").toDate(), QDate(1801, 1, 1));
    // Changing one old date must not disturb another in the same row: the year 1 is still there
    // after the second save.
    EXPECT_EQ(s.kolumna(id, "ZUS_DATA_PR").toDate(), QDate(1, 1, 1));
}

// --- names as plain text ---

TEST_F(Wprowadzanie, NamesThatLookLikeMarkupAreShownAsWritten) {
    // Company, partner, task and the name of the last editor each carry tags, so each source of
    // text that reaches a label has its own trap.
    s.firma(30, "<i>skr</i>", "<b>x</b>");
    s.udzialowiec(8, "<u>Nowak</u>", "Jan");
    const int id = s.wiersz(30, 8, 2024, 3);
    s.zadanie(id, "<b>zadanie</b>", 0, 1);
    // Written by SQL because s.zadanie takes no such value; it must be committed before the list
    // is opened below.
    fb::exec(s.baza(), "update P7341_ZLD_LISTA set ZMIENIL = '<i>Ktoś</i>' where ID_DANE = :ID", {{"ID", id}});
    s.baza().commitRetaining();

    auto okno = otworz(id);
    const QLabel* naglowek = uzytkownik::Jedyny<TEtykietaSkracana>(okno.get());
    ASSERT_NE(naglowek, nullptr);
    // A label that interpreted its text would read "x - Nowak Jan" here, so the tags in the
    // expected text are the proof.
    EXPECT_EQ(widoczny(naglowek->text(), naglowek->textFormat()), "<b>x</b> - <u>Nowak</u> Jan");
    // Covers the labels not named above: what a label shows must equal what it was given, which
    // fails as soon as one of them renders tags away.
    for (const QLabel* e : okno->findChildren<QLabel*>())
        EXPECT_EQ(widoczny(e->text(), e->textFormat()), e->text()) << e->text().toStdString();

    // The list gets its heading ready made from the caller, so the tags are passed in here and not
    // read from the company's row.
    TListaZadan lista(s.baza(), id, QStringLiteral("<i>skr</i> - <u>Nowak</u> Jan"), QStringLiteral("Anna"));
    lista.show();
    const QLabel* naglowekListy = listazadan::Naglowek(&lista);
    const QLabel* zmienil = listazadan::Zmienil(&lista);
    ASSERT_TRUE(naglowekListy && zmienil);
    EXPECT_EQ(widoczny(naglowekListy->text(), naglowekListy->textFormat()), "<i>skr</i> - <u>Nowak</u> Jan");
    EXPECT_EQ(widoczny(zmienil->text(), zmienil->textFormat()), "Zmienił: <i>Ktoś</i>");
    for (const QLabel* e : lista.findChildren<QLabel*>())
        EXPECT_EQ(widoczny(e->text(), e->textFormat()), e->text()) << e->text().toStdString();
}

// Reads and closes the message box that the service shows next.
void przeczytajKomunikat(QStringList* widziane, int proby = 200) {
    // Must be called before the box is opened, because the box blocks its caller and the timer
    // then fires in the box's own event loop. Each call looks after 10 ms and tries again up to
    // 200 times, about two seconds, then gives up without adding to the list.
    QTimer::singleShot(10, [widziane, proby] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            *widziane << widoczny(box->text(), box->textFormat());
            // Closing the box lets the blocked call return; without it the test would stand still.
            box->done(0);
        } else if (proby > 0) {
            przeczytajKomunikat(widziane, proby - 1);
        }
    });
}

TEST(Komunikaty, MessageBoxesShowTheirTextAsWritten) {
    // The service's own message boxes, not a script.
    TPytania* poprzednie = UstawPytania(nullptr);
    QStringList widziane;
    // One call reads one box, so it is repeated before the second question. The list is filled
    // through a pointer and has to outlive the pending timers.
    przeczytajKomunikat(&widziane);
    Pytania().Komunikat(QStringLiteral("Firma: <b>x</b>"), TPytania::Ikona::Blad);
    przeczytajKomunikat(&widziane);
    // The answer is not looked at, only the text that was shown.
    Pytania().TakNie(QStringLiteral("Potwierdzenie"), QStringLiteral("Usunąć <i>y</i>?"));
    // The service is shared by the whole program, so the previous one has to be back before other
    // tests run.
    UstawPytania(poprzednie);
    EXPECT_EQ(widziane, QStringList({"Firma: <b>x</b>", "Usunąć <i>y</i>?"}));
}

}  // namespace
