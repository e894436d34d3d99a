// The e-mail tabs of the settings window offscreen on a real database: the default templates
// beside the module, the slots and their edits, the SSL and authorisation rules, the template
// editor's toolbar, feedback, variables, undo, import and export, the logo field, the checks of
// "Zapisz", two users, and the passwords kept protected.
#include "tests/wspolne/JakUzytkownik.h"
#include "tests/ui/SrodowiskoEdycji.h"

#include "db/uHaslaPoczty.h"
#include "platform/rtf/RtfCzytnik.h"
#include "platform/rtf/RtfQt.h"
#include "ui/UUstawienia.h"
#include "ui/uZakladkiEmail.h"
#include "tests/wspolne/PomocTab.h"
#include "tests/wspolne/SerwerSmtp.h"
#include "mail/uWiadomoscTestowa.h"

#include <QTableView>
#include <QTabBar>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>

#include <functional>
#include <map>

using namespace tavik;
using namespace edycjatest;

namespace {

// Drives the settings window as a user would and checks what reaches the settings store. The
// fixture OknoEmail gives each test a temporary module folder, a database and scripted answers to
// dialogs. A test usually puts values or files in place first, opens the window with okno(), works
// on its widgets through pola(), presses "Zapisz" or "Anuluj", and then reads the store or opens a
// second window to see what was loaded back. The order matters, because a window shows the
// settings as they were when it was built. Keys ending in a digit belong to the user with that
// number.
const QString Klucz = QString::fromLatin1(QByteArray(32, '\x42').toBase64());
// The three messages are compared as complete lists of what was shown, so a changed word or one
// message more fails the test.
const QString KomunikatPortu = QStringLiteral(
    "Niepoprawny port serwera e-mailowego. Popraw wartość w zakładce \"Parametry e-mail\", w polu \"Port serwera "
    "pocztowego\"!");
const QString KomunikatMaila = QStringLiteral(
    "Niepoprawny adres e-mail. Wprowadź poprawny e-mail w zakładce \"Parametry e-mail\", w polu: Adres e-mail!");
const QString KomunikatLogo = QStringLiteral("Niepoprawna nazwa pliku! Nazwa zostanie zignorowana!");

// A small RTF document with one line of text, as Word would write it.
QByteArray rtfZTekstem(const QByteArray& tekst) {
    // The header declares code page 1250, so callers write letters beyond ASCII as hex escapes:
    // \'f3 becomes "ó". The size fs16 is in half-points, that is 8 pt. The text goes in unescaped,
    // so a brace or backslash in it acts as RTF.
    return "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fnil\\fcharset238 Tahoma;}}\\pard\\plain\\f0\\fs16 " +
           tekst + "\\par}";
}

// Typing, also of the letters beyond ASCII that QTest's key table lacks.
void pisz(QWidget* pole, const QString& tekst) {
    for (QChar c : tekst) {
        // The key code is 0 and the character travels as the event's text, which is what a text
        // field inserts. Events sent straight to the widget do not need it to have the focus.
        QKeyEvent wcisniecie(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(pole, &wcisniecie);
        QKeyEvent puszczenie(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(pole, &puszczenie);
    }
}

// A double click as the window system delivers it (QTest's own is not taken by the item views
// offscreen).
void dwuklik(QWidget* w, const QPoint& punkt) {
    const QPointF globalny = w->mapToGlobal(QPointF(punkt));
    // The second press of a double click arrives as the double-click event itself, so the sequence
    // is press, release, double click, release.
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                           QEvent::MouseButtonRelease}) {
        // The buttons argument is the state after the event: at a release the left button is no
        // longer held, at the other two events it is.
        QMouseEvent e(t, QPointF(punkt), globalny, Qt::LeftButton,
                      t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
}

// Members are destroyed in reverse order of declaration: the environment with its database goes
// first, then the scripted dialogs, and the temporary folder last, so the files outlast what may
// still use them. Keep katalog above the others when adding members.
class OknoEmail : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(katalog.isValid());
        modul = katalog.path() + QStringLiteral("/Moduly/P7341");
        QDir().mkpath(modul);
        // The library file is not created; the path is enough for the window to find its templates
        // in the module's folder. It has to be set before okno() builds a window.
        s.polaczenie.SciezkaModulu = modul + QStringLiteral("/libP7341.so");
        TUstawieniaWdrozenia w;
        // With this key the passwords can be stored. The test of the missing key replaces these
        // settings with empty ones.
        w.KluczHasel = Klucz;
        s.polaczenie.UstawWdrozenie(w);
    }

    std::unique_ptr<TFrmUstawienia> okno() {
        // Each call builds a new window from the current store, so a second call after a save
        // shows whether the values really come back. The store must outlive the window, which is
        // given a reference to it.
        auto o = std::make_unique<TFrmUstawienia>(s.polaczenie, *s.parametry, 2025, &s.raport);
        // Stands in for the editing of a company and reports that nothing was changed.
        o->OtworzEdycjeFirmy = [](TPolaczenie&, TParametry&, int, int, QWidget*) { return false; };
        uzytkownik::Pokaz(o.get());
        return o;
    }
    // The reference leads into the window's own data, so it must be taken again after the window
    // is replaced by a new one.
    static const TZakladkiEmail::Pola& pola(const TFrmUstawienia& o) { return o.ZakladkiEmail()->Pole(); }
    // "Zapisz" with a valid office address unless one is given.
    void zapisz(TFrmUstawienia& o, const QString& mail = QStringLiteral("biuro@saldo.pl")) {
        // This overwrites the address on each call, because the window refuses to save without a
        // valid one. A test that needs the window untouched clicks "Zapisz" itself.
        pola(o).Mail->setText(mail);
        uzytkownik::Kliknij(&o, QStringLiteral("Zapisz"));
    }
    void plik(const QString& nazwa, const QByteArray& dane) {
        // An existing file of that name is replaced. A failed assertion leaves just this helper,
        // and the test goes on with its failure recorded.
        QFile f(modul + QLatin1Char('/') + nazwa);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dane);
    }
    QString zapisane(const QString& klucz) {
        // The marker is returned for a key that is not stored, so a missing setting can be told
        // from one stored as an empty text. Tests rely on this difference, as with PORT1.
        return s.parametry->CzytajTekst(-1, klucz, QString(TParametry::ZnacznikBraku));
    }
    bool jest(const QString& klucz) { return zapisane(klucz) != TParametry::ZnacznikBraku; }
    // A click on a slot of the list "Wzory", as the user makes it.
    static void kliknijWzor(TFrmUstawienia& o, int i) {
        // The page has to be shown first: the click is aimed at the item's rectangle in the
        // visible list.
        uzytkownik::WybierzZakladke(&o, QStringLiteral("Wzory e-mail"));
        QListWidget* l = pola(o).Wzory;
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(i)).center());
    }
    static void zaznacz(QTextEdit* e, int od, int doPoz) {
        // The range is half open: in "abc def ghi" the call with 4 and 7 selects "def". Setting
        // the cursor on the editor also makes the toolbar show the format of the new selection.
        QTextCursor c = e->textCursor();
        c.setPosition(od);
        c.setPosition(doPoz, QTextCursor::KeepAnchor);
        e->setTextCursor(c);
    }
    // A choice from a drop-down list, as its close with a choice reports it.
    static void wybierz(QComboBox* k, const QString& tekst) {
        const int i = k->findText(tekst);
        ASSERT_GE(i, 0) << tekst.toStdString();
        // Qt emits activated for a user's choice but not for setCurrentIndex, so the signal is
        // sent by hand. Without it the rules tied to the choice would not run.
        k->setCurrentIndex(i);
        emit k->activated(i);
    }
    // The focus may sit in a part of the field, such as the line of an editable list, so a
    // descendant counts as the field itself.
    static bool wPolu(QWidget* pole, QWidget* fokus) { return fokus && (fokus == pole || pole->isAncestorOf(fokus)); }

    QTemporaryDir katalog;
    QString modul;
    // Takes the place of the message and file dialogs. A test loads the answers before the click
    // and reads afterwards what was asked in skrypt.wpisy. The entries add up until they are
    // cleared, and komunikaty() gives just the messages among them.
    TPytaniaZastepcze pytania;
    Srodowisko s;
};

TEST_F(OknoEmail, DefaultTemplatesFromTheFilesAreShownButStoredOnlyByZapisz) {
    // The position in this list and in klucze is the slot number: ZUS.Rtf at index 1 belongs to
    // slot 1 and to the key W_ZUS_WZOR_RTF1.
    const QStringList pliki = {"Wiadomosc.Rtf", "ZUS.Rtf", "Podatek.Rtf", "Podatek_VAT.rtf"};
    for (const QString& p : pliki) plik(p, rtfZTekstem("Z pliku " + p.toLatin1()));
    const QStringList klucze = {"W_WIADOMOSC_WZOR_RTF1", "W_ZUS_WZOR_RTF1", "W_PODATEK_WZOR_RTF1", "W_VAT_WZOR_RTF1"};
    {
        auto o = okno();
        EXPECT_EQ(o->ZakladkiEmail()->BiezacyWzor(), 0) << "\"Wiadomość\" first";
        EXPECT_EQ(pola(*o).Wzory->currentItem()->text(), "Wiadomość");
        for (int i : {0, 1, 2, 3}) {
            kliknijWzor(*o, i);
            EXPECT_EQ(pola(*o).Edytor->toPlainText(), "Z pliku " + pliki[i]);
        }
        uzytkownik::Kliknij(o.get(), QStringLiteral("Anuluj"));
        for (const QString& k : klucze) EXPECT_FALSE(jest(k)) << k.toStdString() << " stored by \"Anuluj\"";
    }
    auto o = okno();
    // Slots 1 to 3 are not opened in this second window, and "Zapisz" must store their default
    // letters all the same.
    EXPECT_EQ(pola(*o).Edytor->toPlainText(), "Z pliku Wiadomosc.Rtf");
    zapisz(*o);
    EXPECT_EQ(o->result(), QDialog::Accepted);
    // Comparing bytes, not text, shows that the letter was stored as read from the file and was
    // not written anew by the editor.
    for (int i : {0, 1, 2, 3})
        EXPECT_EQ(s.parametry->CzytajStrumien(-1, klucze[i]), rtfZTekstem("Z pliku " + pliki[i].toLatin1()))
            << "the file as it is";
}

// The fifth slot, the reminder: its default letter from its file, and its two settings shown
// under the editor only while it is current, off and from the 5th working day until changed,
// stored by "Zapisz" and shown again as stored.
TEST_F(OknoEmail, TheReminderSlotWithItsSwitchAndDay) {
    plik("Przypomnienie.Rtf", rtfZTekstem("Brak dokument\\'f3w"));
    {
        auto o = okno();
        ASSERT_EQ(pola(*o).Wzory->count(), 5);
        EXPECT_EQ(pola(*o).Wzory->item(4)->text(), "Przypomnienie o dokumentach");
        // isHidden() tells whether the group itself was hidden. isVisible() would also be false
        // just because another page is in front.
        EXPECT_TRUE(pola(*o).Przypomnienia->isHidden());
        kliknijWzor(*o, 4);
        EXPECT_FALSE(pola(*o).Przypomnienia->isHidden());
        EXPECT_EQ(pola(*o).Edytor->toPlainText(), "Brak dokumentów");
        EXPECT_FALSE(pola(*o).PrzypomnieniaWlaczone->isChecked()) << "off by default";
        EXPECT_EQ(pola(*o).PrzypomnieniaDzien->value(), 5);
        // The spin box wraps its number in words, so the text shown is a whole phrase while
        // value() is still 5.
        EXPECT_EQ(pola(*o).PrzypomnieniaDzien->text(), "od 5. dnia roboczego miesiąca");
        pola(*o).Temat->setText(QStringLiteral("Przypomnienie {MIESIAC_SLOWO} {ROK}"));
        pola(*o).PrzypomnieniaWlaczone->setChecked(true);
        pola(*o).PrzypomnieniaDzien->setValue(3);
        // Leaving the slot before the save shows that the subject, the switch and the day are
        // stored even when the slot is no longer the current one.
        kliknijWzor(*o, 1);
        EXPECT_TRUE(pola(*o).Przypomnienia->isHidden());
        zapisz(*o);
    }
    EXPECT_EQ(zapisane("W_PRZYPOMNIENIE_TEMAT1"), "Przypomnienie {MIESIAC_SLOWO} {ROK}");
    EXPECT_EQ(zapisane("PRZYPOMNIENIA1"), "1");
    EXPECT_EQ(zapisane("PRZYPOMNIENIA_DZIEN1"), "3");
    // The subject was changed but the letter was not, so its stored bytes are still those of the
    // file.
    EXPECT_EQ(s.parametry->CzytajStrumien(-1, "W_PRZYPOMNIENIE_WZOR_RTF1"), rtfZTekstem("Brak dokument\\'f3w"));
    auto o = okno();
    EXPECT_TRUE(pola(*o).PrzypomnieniaWlaczone->isChecked());
    EXPECT_EQ(pola(*o).PrzypomnieniaDzien->value(), 3);
}

TEST_F(OknoEmail, AStoredTemplateIsNeverReplacedByItsFile) {
    plik("ZUS.Rtf", rtfZTekstem("Z pliku"));
    const QByteArray wlasny = rtfZTekstem("M\\'f3j w\\'b3asny wz\\'f3r");
    // Stored before the window is built, so both a file and a stored letter exist for slot 1 and
    // the stored one has to win. The escapes \'f3 and \'b3 are "ó" and "ł" in code page 1250.
    s.parametry->ZapiszStrumien(-1, "W_ZUS_WZOR_RTF1", wlasny);
    auto o = okno();
    kliknijWzor(*o, 1);
    EXPECT_EQ(pola(*o).Edytor->toPlainText(), "Mój własny wzór");
    zapisz(*o);
    EXPECT_EQ(s.parametry->CzytajStrumien(-1, "W_ZUS_WZOR_RTF1"), wlasny) << "an untouched body keeps its bytes";
    auto drugie = okno();
    kliknijWzor(*drugie, 1);
    EXPECT_EQ(pola(*drugie).Edytor->toPlainText(), "Mój własny wzór");
}

TEST_F(OknoEmail, UnsavedEditsOfASlotSurviveSwitchingAwayAndBackAndAnulujDropsThem) {
    // Gives slot 3 a subject of its own, so that a switch which left the previous slot's subject
    // in the field would show.
    s.parametry->ZapiszTekst(-1, "W_VAT_TEMAT1", "VAT za {MIESIAC_SLOWO}");
    auto o = okno();
    kliknijWzor(*o, 1);
    pola(*o).Temat->setText("ZUS za {MIESIAC_NR}");
    pisz(pola(*o).Edytor, "Składki za miesiąc");
    kliknijWzor(*o, 3);
    EXPECT_EQ(pola(*o).Temat->text(), "VAT za {MIESIAC_SLOWO}");
    EXPECT_EQ(pola(*o).Edytor->toPlainText(), "") << "an empty body gives an empty editor";
    kliknijWzor(*o, 1);
    EXPECT_EQ(pola(*o).Temat->text(), "ZUS za {MIESIAC_NR}");
    EXPECT_EQ(pola(*o).Edytor->toPlainText(), "Składki za miesiąc");
    // Undo reaches no further back than the slot as it was shown again.
    QTest::keyClick(pola(*o).Edytor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(pola(*o).Edytor->toPlainText(), "Składki za miesiąc");
    uzytkownik::Kliknij(o.get(), QStringLiteral("Anuluj"));
    // The keys must be absent, not merely empty: dropping the edits may not leave a trace in the
    // store.
    EXPECT_FALSE(jest("W_ZUS_TEMAT1"));
    EXPECT_FALSE(jest("W_ZUS_WZOR_RTF1"));
}

TEST_F(OknoEmail, StarttlsFillsTheSecondLoginAndShowsItImplicitTlsHidesItKeepingTheContents) {
    auto o = okno();
    const auto& p = pola(*o);
    EXPECT_TRUE(p.Username2->isHidden() && p.Password2->isHidden()) << "nothing stored: not SASL";
    EXPECT_EQ(p.Pass->echoMode(), QLineEdit::Password);
    EXPECT_EQ(p.Password2->echoMode(), QLineEdit::Password);
    p.User->setText("biuro@saldo.pl");
    p.Pass->setText("tajne");
    wybierz(p.Ssl, "STARTTLS z loginem drugim (port 587)");
    // Choosing the connection type sets the authorisation as well, and this one also copies the
    // first login and password into the second pair.
    EXPECT_EQ(p.TypAuth->currentData().toString(), "satSASL");
    EXPECT_EQ(p.Username2->text(), "biuro@saldo.pl");
    EXPECT_EQ(p.Password2->text(), "tajne");
    EXPECT_FALSE(p.Username2->isHidden());
    EXPECT_FALSE(p.Password2->isHidden());
    EXPECT_FALSE(p.EtykietaUsername2->isHidden());

    wybierz(p.Ssl, "SSL/TLS (port 465)");
    EXPECT_EQ(p.TypAuth->currentData().toString(), "satDefault");
    EXPECT_TRUE(p.Username2->isHidden() && p.Password2->isHidden() && p.EtykietaPassword2->isHidden());
    // Hiding the second pair does not clear it, so a user who switches to another mode and back
    // finds what was typed.
    EXPECT_EQ(p.Username2->text(), "biuro@saldo.pl");
    EXPECT_EQ(p.Password2->text(), "tajne");
    wybierz(p.Ssl, "Bez szyfrowania i bez logowania (port 25)");
    EXPECT_EQ(p.TypAuth->currentData().toString(), "satNone");
    // The authorisation list on its own.
    wybierz(p.TypAuth, "SASL: login drugi i hasło drugie");
    EXPECT_FALSE(p.Username2->isHidden());
    // The rule runs one way: the connection type changes the authorisation, but a choice in the
    // authorisation list leaves the connection type alone.
    EXPECT_EQ(p.Ssl->currentData().toString(), "NoTLS");

    zapisz(*o);
    // What is stored is the data value of the chosen entry, not its label. The pair NoTLS with
    // satSASL shows that the authorisation picked separately was kept.
    EXPECT_EQ(zapisane("SSL1"), "NoTLS");
    EXPECT_EQ(zapisane("TypAuth1"), "satSASL");
    EXPECT_EQ(zapisane("username21"), "biuro@saldo.pl");
    // Loading applies the rule too.
    auto drugie = okno();
    // The fields are shown at loading because of the stored authorisation, with no choice made in
    // this window.
    EXPECT_FALSE(pola(*drugie).Password2->isHidden());
    EXPECT_EQ(pola(*drugie).Password2->text(), "tajne");
}

TEST_F(OknoEmail, ASelectionBothBoldAndItalicShowsBothButtonsOnAndAMixedOneShowsNeither) {
    auto o = okno();
    const auto& p = pola(*o);
    uzytkownik::WybierzZakladke(o.get(), QStringLiteral("Wzory e-mail"));
    // An empty editor starts aligned to the left with no style, which is the base for the checks
    // that follow.
    EXPECT_TRUE(p.Lewo->isChecked());
    EXPECT_FALSE(p.B->isChecked() || p.I->isChecked() || p.Srodek->isChecked() || p.Prawo->isChecked());
    pisz(p.Edytor, "abc def ghi");
    zaznacz(p.Edytor, 4, 7);
    p.B->click();
    p.I->click();
    // Elsewhere, and back by a click into the bold italic word.
    zaznacz(p.Edytor, 0, 2);
    EXPECT_FALSE(p.B->isChecked() || p.I->isChecked());
    QApplication::processEvents();
    QTextCursor w(p.Edytor->document());
    // Position 6 lies between "e" and "f" of "def". A cursor without a selection has the format of
    // the character before it, here the bold italic "e".
    w.setPosition(6);
    QTest::mouseClick(p.Edytor->viewport(), Qt::LeftButton, {}, p.Edytor->cursorRect(w).center());
    EXPECT_EQ(p.Edytor->textCursor().position(), 6);
    EXPECT_TRUE(p.B->isChecked());
    EXPECT_TRUE(p.I->isChecked());
    zaznacz(p.Edytor, 4, 7);
    EXPECT_TRUE(p.B->isChecked() && p.I->isChecked());
    EXPECT_FALSE(p.U->isChecked() || p.S->isChecked());
    // The range from 2 to 7 is "c def": its first two characters are plain and the rest is bold
    // italic, so neither button may be on.
    zaznacz(p.Edytor, 2, 7);
    EXPECT_FALSE(p.B->isChecked() || p.I->isChecked()) << "only part of the selection is bold";
    // Turning the style off takes it away again.
    zaznacz(p.Edytor, 4, 7);
    // The button toggles the style of the selection. Italic was set separately and has to stay, as
    // the last check shows.
    p.B->click();
    zaznacz(p.Edytor, 4, 7);
    EXPECT_FALSE(p.B->isChecked());
    EXPECT_TRUE(p.I->isChecked());
}

TEST_F(OknoEmail, AFormattedTemplateComesBackThroughZapiszAndANewWindow) {
    QString kroj;
    {
        auto o = okno();
        const auto& p = pola(*o);
        kliknijWzor(*o, 2);
        // Any typeface other than Tahoma, the editor's own: choosing Tahoma would prove nothing,
        // since unformatted text has it anyway.
        for (int i = 0; i < p.Font->count() && kroj.isEmpty(); ++i)
            if (p.Font->itemText(i) != QLatin1String("Tahoma")) kroj = p.Font->itemText(i);
        ASSERT_FALSE(kroj.isEmpty()) << "no typeface to choose";
        p.Temat->setText("Podatek za {MIESIAC_SLOWO}");
        pisz(p.Edytor, "Nagłówek");
        QTest::keyClick(p.Edytor, Qt::Key_Return);
        pisz(p.Edytor, "zwykła treść");
        // The heading has 8 characters, so this range takes all of it and stops before the
        // paragraph break. The second paragraph therefore has to keep its default format.
        zaznacz(p.Edytor, 0, 8);
        p.B->click();
        p.U->click();
        p.Kolor->setCurrentIndex(p.Kolor->findData("red"));
        // The colour is found by its data value, so the signal of a user's choice is sent here
        // instead of through wybierz(), which searches by label.
        emit p.Kolor->activated(p.Kolor->currentIndex());
        wybierz(p.Font, kroj);
        p.Rozmiar->lineEdit()->setText("14");
        // Return confirms the typed size; setting the text of the line alone applies nothing yet.
        QTest::keyClick(p.Rozmiar->lineEdit(), Qt::Key_Return);
        p.Srodek->click();
        zapisz(*o);
        ASSERT_EQ(o->result(), QDialog::Accepted) << pytania.skrypt.komunikaty().join("|").toStdString();
    }
    EXPECT_EQ(zapisane("W_PODATEK_TEMAT1"), "Podatek za {MIESIAC_SLOWO}");
    const rtf::Dokument d = rtf::CzytajRtf(s.parametry->CzytajStrumien(-1, "W_PODATEK_WZOR_RTF1"));
    ASSERT_EQ(d.akapity.size(), 2);
    EXPECT_EQ(d.akapity[0].wyrownanie, rtf::Wyrownanie::Srodek);
    // One fragment means that all the changes were applied to the same whole word and none of them
    // split it.
    ASSERT_EQ(d.akapity[0].fragmenty.size(), 1);
    const rtf::FormatZnaku& f = d.akapity[0].fragmenty[0].format;
    EXPECT_EQ(d.akapity[0].fragmenty[0].tekst, "Nagłówek");
    EXPECT_TRUE(f.pogrubienie && f.podkreslenie && !f.kursywa && !f.przekreslenie);
    EXPECT_EQ(f.kolor, rtf::Kolor::Rgb(0xFF0000));
    // RTF counts sizes in half-points, so 14 pt is 28, and the untouched 8 pt paragraph below
    // gives 16.
    EXPECT_EQ(f.polPunkty, 28);
    EXPECT_EQ(f.kroj, kroj);
    EXPECT_EQ(d.akapity[1].wyrownanie, rtf::Wyrownanie::Lewo);
    EXPECT_EQ(d.akapity[1].Tekst(), "zwykła treść");
    EXPECT_EQ(d.akapity[1].fragmenty[0].format.kroj, "Tahoma") << "the editor's own font";
    EXPECT_EQ(d.akapity[1].fragmenty[0].format.polPunkty, 16) << "8 pt";
    EXPECT_FALSE(d.akapity[1].fragmenty[0].format.pogrubienie);

    auto o = okno();
    const auto& p = pola(*o);
    kliknijWzor(*o, 2);
    EXPECT_EQ(p.Edytor->toPlainText(), "Nagłówek\nzwykła treść");
    zaznacz(p.Edytor, 1, 5);
    EXPECT_TRUE(p.B->isChecked() && p.U->isChecked() && !p.I->isChecked());
    EXPECT_EQ(p.Kolor->currentData().toString(), "red");
    EXPECT_EQ(p.Rozmiar->currentText(), "14");
    EXPECT_EQ(p.Font->currentText(), kroj);
    EXPECT_TRUE(p.Srodek->isChecked() && !p.Lewo->isChecked());
    // The second paragraph begins at position 9, after 8 letters and the break, so 10 to 12 lies
    // inside its first word.
    zaznacz(p.Edytor, 10, 12);
    EXPECT_FALSE(p.B->isChecked());
    EXPECT_EQ(p.Kolor->currentData().toString(), "Brak");
    EXPECT_EQ(p.Rozmiar->currentText(), "8");
    EXPECT_TRUE(p.Lewo->isChecked() && !p.Srodek->isChecked());
}

TEST_F(OknoEmail, ASizeThatIsNotANumberIsRefusedAndTheSelectionKeepsItsSize) {
    auto o = okno();
    const auto& p = pola(*o);
    pisz(p.Edytor, "tekst");
    zaznacz(p.Edytor, 0, 5);
    ASSERT_EQ(p.Rozmiar->currentText(), "8");
    // The whole character format is kept for comparison, so a refused size may not change the
    // typeface or the style either.
    const QTextCharFormat przed = p.Edytor->textCursor().charFormat();
    EXPECT_EQ(p.Rozmiar->count(), 23);
    EXPECT_EQ(p.Rozmiar->itemText(0), "8");
    // Sizes from 8 to 30 in steps of one make 23 entries, the last at index 22.
    EXPECT_EQ(p.Rozmiar->itemText(22), "30");
    for (const char* zly : {"abc", "12a", "0", ""}) {
        // Cleared in each round, so that the count of one below means one message for this input.
        pytania.skrypt.wpisy.clear();
        p.Rozmiar->lineEdit()->setText(zly);
        QTest::keyClick(p.Rozmiar->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(pytania.skrypt.komunikaty().size(), 1) << zly;
        // The selection is made again so that both the format read from the cursor and the size
        // shown in the list come from the text, not from what was typed.
        zaznacz(p.Edytor, 0, 5);
        EXPECT_EQ(p.Edytor->textCursor().charFormat(), przed) << zly << ": the selection keeps its size";
        EXPECT_EQ(p.Rozmiar->currentText(), "8") << zly;
    }
    // Free typing beyond the list.
    p.Rozmiar->lineEdit()->setText("36");
    QTest::keyClick(p.Rozmiar->lineEdit(), Qt::Key_Return);
    zaznacz(p.Edytor, 0, 5);
    EXPECT_EQ(p.Rozmiar->currentText(), "36");
    EXPECT_EQ(p.Edytor->textCursor().charFormat().fontPointSize(), 36);
}

TEST_F(OknoEmail, VariablesGoInByDoubleClickAndByDropAtTheCharacterUnderTheMouseAndUndoTakesThemOut) {
    auto o = okno();
    const auto& p = pola(*o);
    uzytkownik::WybierzZakladke(o.get(), QStringLiteral("Wzory e-mail"));
    // Adding or removing a variable changes this number, and the position of {DATA} below may move
    // with it.
    ASSERT_EQ(p.Zmienne->count(), 59);
    pisz(p.Edytor, "Suma: X zł");
    // In "Suma: X zł" the letter X is at position 6. The variable has to replace this selection,
    // not stand beside it.
    zaznacz(p.Edytor, 6, 7);
    QListWidgetItem* suma = p.Zmienne->findItems("{ZUS_SUMA}", Qt::MatchExactly).value(0);
    ASSERT_TRUE(suma);
    // An item scrolled out of view has a rectangle outside the viewport, and the double click
    // would miss it.
    p.Zmienne->scrollToItem(suma);
    QApplication::processEvents();
    dwuklik(p.Zmienne->viewport(), p.Zmienne->visualItemRect(suma).center());
    EXPECT_EQ(p.Edytor->toPlainText(), "Suma: {ZUS_SUMA} zł");
    // A single undo takes the variable out and brings X back, so the replacement must be one step
    // for the editor.
    QTest::keyClick(p.Edytor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(p.Edytor->toPlainText(), "Suma: X zł");

    // A drag from the list: its data, dropped at the character position under the mouse.
    QListWidgetItem* data = p.Zmienne->item(12);
    ASSERT_EQ(data->text(), "{DATA}");
    // The list's model builds the same data that a drag would carry. The caller owns the result,
    // hence the unique_ptr, and it has to live until the last drop below.
    std::unique_ptr<QMimeData> dane(p.Zmienne->model()->mimeData({p.Zmienne->indexFromItem(data)}));
    ASSERT_TRUE(dane && dane->hasFormat(TPoleWzoru::TypZmiennej));
    EXPECT_FALSE(dane->hasText()) << "nothing else takes the variable";
    QTextCursor miejsce(p.Edytor->document());
    // Position 5 is after the colon and before the space, which gives "Suma:{DATA} X zł".
    miejsce.setPosition(5);
    const QPoint punkt = p.Edytor->cursorRect(miejsce).center() + QPoint(1, 0);
    // A drop is preceded by an enter and a move, and the events go to the viewport, since its
    // coordinates are the ones the point is given in. The result tells whether the editor took the
    // drop.
    auto upusc = [&](const QPoint& gdzie) {
        QDragEnterEvent wejscie(gdzie, Qt::CopyAction, dane.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(p.Edytor->viewport(), &wejscie);
        QDragMoveEvent ruch(gdzie, Qt::CopyAction, dane.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(p.Edytor->viewport(), &ruch);
        QDropEvent upuszczenie(QPointF(gdzie), Qt::CopyAction, dane.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(p.Edytor->viewport(), &upuszczenie);
        return upuszczenie.isAccepted();
    };
    EXPECT_TRUE(upusc(punkt));
    EXPECT_EQ(p.Edytor->toPlainText(), "Suma:{DATA} X zł");
    // Below the text there is no character: nothing goes in.
    EXPECT_FALSE(upusc(QPoint(punkt.x(), p.Edytor->viewport()->height() - 3)));
    EXPECT_EQ(p.Edytor->toPlainText(), "Suma:{DATA} X zł");
    EXPECT_FALSE(p.Temat->acceptDrops()) << "the subject takes no drops";
}

TEST_F(OknoEmail, ImportReplacesTheEditorAndExportAsksBeforeReplacingAFile) {
    plik("inny.rtf", rtfZTekstem("Zaimportowany wz\\'f3r"));
    auto o = okno();
    const auto& p = pola(*o);
    kliknijWzor(*o, 1);
    pisz(p.Edytor, "stary");
    pytania.skrypt.plikiDoOtwarcia = {{modul + "/inny.rtf"}};
    p.Import->click();
    // One entry, the file dialog: the import replaces the text typed before without asking about
    // it.
    ASSERT_EQ(pytania.skrypt.wpisy.size(), 1);
    EXPECT_EQ(pytania.skrypt.wpisy[0].rodzaj, "otwarcie");
    EXPECT_EQ(pytania.skrypt.wpisy[0].tekst, modul) << "starts in the module folder";
    EXPECT_EQ(pytania.skrypt.wpisy[0].filtr, "Pliki Rtf (*.rtf)|*.rtf");
    EXPECT_EQ(p.Edytor->toPlainText(), "Zaimportowany wzór");
    // A file that is not RTF leaves the editor as it was.
    plik("zly.rtf", "to nie jest RTF");
    pytania.skrypt.plikiDoOtwarcia = {{modul + "/zly.rtf"}};
    p.Import->click();
    // The first import gave no message, so the single one here belongs to the file that is not
    // RTF.
    EXPECT_EQ(pytania.skrypt.komunikaty().size(), 1);
    EXPECT_EQ(p.Edytor->toPlainText(), "Zaimportowany wzór");

    // Export over an existing file: No keeps it, Yes writes the editor's document.
    plik("wzor.rtf", "stara zawartość");
    pytania.skrypt.wpisy.clear();
    pytania.skrypt.plikiDoZapisu = {modul + "/wzor.rtf"};
    pytania.skrypt.odpowiedziTakNie = {false};
    p.Eksport->click();
    // Two entries: the save dialog first, then the question, which can be asked only once the path
    // is known.
    ASSERT_EQ(pytania.skrypt.wpisy.size(), 2);
    EXPECT_EQ(pytania.skrypt.wpisy[0].tekst, modul + "/");
    EXPECT_EQ(pytania.skrypt.wpisy[1].tytul, "Potwierdzenie");
    EXPECT_EQ(pytania.skrypt.wpisy[1].tekst, "Podany plik ze wzorcem już istnieje, czy chcesz go zastąpić?");
    auto zawartosc = [&](const QString& nazwa) {
        QFile f(modul + QLatin1Char('/') + nazwa);
        // A file that cannot be opened gives empty bytes, which then fail the comparison with the
        // expected text.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    EXPECT_EQ(zawartosc("wzor.rtf"), "stara zawartość");
    pytania.skrypt.plikiDoZapisu = {modul + "/wzor.rtf"};
    pytania.skrypt.odpowiedziTakNie = {true};
    p.Eksport->click();
    // The file is read back and compared as text, because the export writes the editor's document
    // and its bytes need not equal those of the imported file.
    EXPECT_EQ(rtf::CzytajRtf(zawartosc("wzor.rtf")).Tekst(), "Zaimportowany wzór");
    // A new file: no question.
    pytania.skrypt.wpisy.clear();
    pytania.skrypt.plikiDoZapisu = {modul + "/nowy.rtf"};
    p.Eksport->click();
    EXPECT_EQ(pytania.skrypt.wpisy.size(), 1);
    EXPECT_EQ(rtf::CzytajRtf(zawartosc("nowy.rtf")).Tekst(), "Zaimportowany wzór");

    // The slot takes the import on the next switch and on "Zapisz".
    kliknijWzor(*o, 0);
    kliknijWzor(*o, 1);
    EXPECT_EQ(p.Edytor->toPlainText(), "Zaimportowany wzór");
    zapisz(*o);
    EXPECT_EQ(rtf::CzytajRtf(s.parametry->CzytajStrumien(-1, "W_ZUS_WZOR_RTF1")).Tekst(), "Zaimportowany wzór");
}

// A template too long to edit (a million paragraphs, 25 MB: the editor would lay it out for
// minutes) is refused with a message before the editor gets any of it; one at the limit is taken
// whole, nothing cut off.
TEST_F(OknoEmail, ATemplateTooLongToEditIsRefusedWholeNeverCut) {
    auto akapity = [](int ile, const QByteArray& tekst) {
        QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Tahoma;}}\\f0\\fs16 ";
        // Each paragraph adds its text and the 5 bytes of "\par" with a line feed. Reserving 6 for
        // them is a little more than needed and spares repeated growth over a million paragraphs.
        rtf.reserve(rtf.size() + qsizetype(ile) * (tekst.size() + 6));
        for (int i = 0; i < ile; ++i) rtf += tekst + "\\par\n";
        return rtf + "}";
    };
    // The cases stand on both sides of the limits: far over, exactly at the limit of paragraphs,
    // one paragraph over, and a single paragraph one character too long.
    const struct {
        const char* nazwa;
        QByteArray rtf;
        bool przyjety;
    } przypadki[] = {
        {"milion.rtf", akapity(1000000, "Akapit wzoru 20 znak"), false},
        {"granica.rtf", akapity(rtf::NajwiecejAkapitowEdytora, "Akapit"), true},
        {"o_jeden.rtf", akapity(rtf::NajwiecejAkapitowEdytora + 1, "Akapit"), false},
        {"dlugi.rtf", akapity(1, QByteArray(rtf::NajwiecejZnakowEdytora + 1, 'x')), false},
    };
    // 20 characters of text and 5 bytes of paragraph end make 25 bytes, times 1,000,000 is
    // 25,000,000, and the RTF header comes on top.
    ASSERT_GE(przypadki[0].rtf.size(), 25000000);  // 25 MB, under the limit of a template file
    auto o = okno();
    const auto& p = pola(*o);
    kliknijWzor(*o, 1);
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.nazwa);
        plik(c.nazwa, c.rtf);
        pisz(p.Edytor, "stary");
        // Read after the typing, since the editor still holds what the previous round left in it.
        const QString przed = p.Edytor->toPlainText();
        pytania.skrypt.wpisy.clear();
        pytania.skrypt.plikiDoOtwarcia = {{modul + "/" + c.nazwa}};
        p.Import->click();
        if (c.przyjety) {
            EXPECT_TRUE(pytania.skrypt.komunikaty().isEmpty()) << pytania.skrypt.komunikaty().join('\n').toStdString();
            // The count equals the limit exactly: the last paragraph end does not open an empty
            // paragraph of its own, so the last block still reads "Akapit".
            EXPECT_EQ(p.Edytor->document()->blockCount(), rtf::NajwiecejAkapitowEdytora);
            EXPECT_EQ(p.Edytor->document()->lastBlock().text(), "Akapit");
        } else {
            ASSERT_EQ(pytania.skrypt.komunikaty().size(), 1);
            // The comparison stops where the number of paragraphs begins, so one check serves all
            // the refused files.
            EXPECT_TRUE(pytania.skrypt.komunikaty()[0].startsWith(
                QStringLiteral("Wzór w pliku ") + QDir::toNativeSeparators(modul + "/" + c.nazwa) +
                QStringLiteral(" jest zbyt długi, by go edytować (akapitów: ")))
                << pytania.skrypt.komunikaty()[0].toStdString();
            EXPECT_EQ(p.Edytor->toPlainText(), przed) << "the editor keeps what it had";
        }
    }
}

TEST_F(OknoEmail, TheLogoDialogCancelledOrAMissingFileKeepsThePreviousPath) {
    const QString stary = modul + "/stare.png", nowy = modul + "/nowe.png";
    // The content is not a picture, and nowe.png is accepted below all the same: the field goes by
    // the file being there, not by what is in it.
    plik("stare.png", "png");
    plik("nowe.png", "png");
    s.parametry->ZapiszTekst(-1, "LOGO1", stary);
    auto o = okno();
    const auto& p = pola(*o);
    EXPECT_EQ(p.Logo->text(), stary);
    EXPECT_TRUE(p.Logo->isReadOnly());
    EXPECT_EQ(p.UsunLogo->toolTip(), "Usuń logo");

    p.WybierzLogo->click();  // cancelled
    // Two entries, the file dialog and the message: a cancelled choice is reported in the same way
    // as a file that does not exist.
    ASSERT_EQ(pytania.skrypt.wpisy.size(), 2);
    EXPECT_EQ(pytania.skrypt.wpisy[0].tekst, stary) << "starts at the current file";
    EXPECT_EQ(pytania.skrypt.wpisy[0].filtr, "Pliki PNG (*.png)|*.PNG");
    EXPECT_EQ(pytania.skrypt.komunikaty(), QStringList{KomunikatLogo});
    EXPECT_EQ(p.Logo->text(), stary);
    pytania.skrypt.plikiDoOtwarcia = {{modul + "/nie-ma.png"}};
    p.WybierzLogo->click();
    EXPECT_EQ(pytania.skrypt.komunikaty(), QStringList({KomunikatLogo, KomunikatLogo}));
    EXPECT_EQ(p.Logo->text(), stary);
    pytania.skrypt.plikiDoOtwarcia = {{nowy}};
    p.WybierzLogo->click();
    EXPECT_EQ(p.Logo->text(), nowy);
    // Still the two messages from before, so an accepted file is taken without a word.
    EXPECT_EQ(pytania.skrypt.komunikaty().size(), 2);
    p.UsunLogo->click();
    EXPECT_EQ(p.Logo->text(), "");
    zapisz(*o);
    // Removing the logo stores an empty text over the old path; the key itself stays.
    EXPECT_EQ(zapisane("LOGO1"), "");
}

TEST_F(OknoEmail, APortThatIsNotANumberOrABadAddressKeepsTheWindowOpenOnTheTabAndStoresNothing) {
    // The case with "5,87" and no address has two mistakes and expects just the message about the
    // port, so the port is checked first and one message is shown at a time. In "25 " the trailing
    // space alone makes the port invalid.
    const struct {
        const char* port;
        const char* mail;
        QString komunikat;
        bool naPorcie;
    } przypadki[] = {
        {"abc", "biuro@saldo.pl", KomunikatPortu, true},
        {"25 ", "biuro@saldo.pl", KomunikatPortu, true},
        {"5,87", "", KomunikatPortu, true},
        {"587", "", KomunikatMaila, false},
        {"587", "biuro@saldo", KomunikatMaila, false},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(std::string(c.port) + " / " + c.mail);
        pytania.skrypt.wpisy.clear();
        auto o = okno();
        const auto& p = pola(*o);
        p.Host->setText("smtp.saldo.pl");
        p.Port->setEditText(c.port);
        // Another page is in front before the save, so finding "Parametry e-mail" current
        // afterwards shows that the refusal itself switched to it.
        uzytkownik::WybierzZakladke(o.get(), QStringLiteral("Wzory e-mail"));
        zapisz(*o, c.mail);
        EXPECT_EQ(pytania.skrypt.komunikaty(), QStringList{c.komunikat});
        EXPECT_TRUE(o->isVisible());
        EXPECT_EQ(uzytkownik::BiezacaZakladka(o.get()), "Parametry e-mail");
        // The cast gives both branches of the conditional one pointer type; the two fields are of
        // different classes.
        EXPECT_TRUE(wPolu(c.naPorcie ? static_cast<QWidget*>(p.Port) : p.Mail, o->focusWidget()));
        // The host was valid, yet it is not stored: the checks come before the first write.
        EXPECT_FALSE(jest("HOST1"));
        EXPECT_FALSE(jest("PORT1"));
        uzytkownik::Kliknij(o.get(), QStringLiteral("Anuluj"));
    }
    // The drop-down's ports and an empty port are taken.
    auto o = okno();
    EXPECT_EQ(pola(*o).Port->itemText(0), "25");
    EXPECT_EQ(pola(*o).Port->itemText(2), "587");
    pola(*o).Port->setEditText("");
    zapisz(*o);
    EXPECT_FALSE(o->isVisible());
    // Left empty as it was: nothing to store for it.
    EXPECT_FALSE(jest("PORT1"));
    o = okno();
    pola(*o).Port->setEditText("587");
    zapisz(*o);
    EXPECT_EQ(zapisane("PORT1"), "587");
    o = okno();
    pola(*o).Port->setEditText("");
    zapisz(*o);
    // Here a stored port was cleared, so an empty text replaces it. Above, an empty port that had
    // not been stored stayed unstored.
    EXPECT_EQ(zapisane("PORT1"), "");
}

TEST_F(OknoEmail, TwoUsersKeepTheirOwnServerAndTemplatesAndShareTheHolidayTexts) {
    {
        auto o = okno();
        const auto& p = pola(*o);
        EXPECT_EQ(p.TekstWakacji->text(),
                  " zastosowano przepisy o wakacjach składkowych, składka społeczna nie podlega zapłacie ");
        EXPECT_EQ(p.DataZliczania->currentText(), "Data wystawienia dokumentu");
        p.Host->setText("smtp.jeden.pl");
        p.TrybTest->setChecked(true);
        p.DataZliczania->setCurrentIndex(1);
        p.TekstWakacji->setText(" wakacje wspólne ");
        kliknijWzor(*o, 1);
        p.Temat->setText("ZUS pierwszego");
        zapisz(*o, "jeden@saldo.pl");
    }
    // The same connection now acts as another user, so the next window reads and writes keys
    // ending in 2. The holiday texts have keys without a number and are therefore shared.
    s.polaczenie.IdUzytkownika = 2;
    {
        auto o = okno();
        const auto& p = pola(*o);
        EXPECT_EQ(p.Host->text(), "");
        EXPECT_EQ(p.Mail->text(), "");
        // A switch with nothing stored for this user is shown unticked, even though the first user
        // has it ticked.
        EXPECT_FALSE(p.TrybTest->isChecked());
        EXPECT_EQ(p.DataZliczania->currentIndex(), 0);
        EXPECT_EQ(p.TekstWakacji->text(), " wakacje wspólne ");
        kliknijWzor(*o, 1);
        // Not the first user's subject: the default one, stored by this "Zapisz".
        EXPECT_EQ(p.Temat->text(), OpisyWzorow()[1].DomyslnyTemat);
        p.Host->setText("smtp.dwa.pl");
        p.TekstBrakuWakacji->setText(" bez wakacji ");
        zapisz(*o, "dwa@saldo.pl");
    }
    EXPECT_EQ(zapisane("HOST1"), "smtp.jeden.pl");
    EXPECT_EQ(zapisane("HOST2"), "smtp.dwa.pl");
    EXPECT_EQ(zapisane("W_ZUS_TEMAT1"), "ZUS pierwszego");
    // A default subject shown is stored on "Zapisz", as the default letters are.
    EXPECT_EQ(zapisane("W_ZUS_TEMAT2"), OpisyWzorow()[1].DomyslnyTemat);
    EXPECT_EQ(zapisane("TRYBTEST1"), "1");
    // The box was left unticked as it was loaded, so nothing is written for it, unlike the default
    // subject above.
    EXPECT_FALSE(jest("TRYBTEST2"));
    EXPECT_EQ(zapisane("STATYSTYKI_DATA_ZLICZANIA1"), "1");
    s.polaczenie.IdUzytkownika = 1;
    auto o = okno();
    EXPECT_EQ(pola(*o).Host->text(), "smtp.jeden.pl");
    EXPECT_TRUE(pola(*o).TrybTest->isChecked());
    EXPECT_EQ(pola(*o).DataZliczania->currentText(), "Data księgowania dokumentu");
    EXPECT_EQ(pola(*o).TekstWakacji->text(), " wakacje wspólne ");
    // Typed by the second user and seen by the first, as a shared text has to be.
    EXPECT_EQ(pola(*o).TekstBrakuWakacji->text(), " bez wakacji ");
}

TEST_F(OknoEmail, EarlierPasswordFormsAreShownMaskedAndStoredProtectedByZapisz) {
    // Two earlier forms are put in place: this password as Base64 of its UTF-8 bytes, the second
    // one as plain text. The window has to recognise both.
    s.parametry->ZapiszTekst(-1, "PASS1", QString::fromLatin1(QByteArray("stare hasło").toBase64()));
    s.parametry->ZapiszTekst(-1, "password21", "drugie");
    {
        auto o = okno();
        EXPECT_EQ(pola(*o).Pass->text(), "stare hasło");
        EXPECT_EQ(pola(*o).Password2->text(), "drugie");
        // Neither password field is touched here, yet both values are rewritten. A password in an
        // earlier form is thus an exception to leaving unchanged values alone.
        zapisz(*o);
        ASSERT_EQ(o->result(), QDialog::Accepted);
    }
    for (const char* klucz : {"PASS1", "password21"}) {
        const QString z = zapisane(klucz);
        EXPECT_TRUE(z.startsWith("AESGCM1:")) << klucz;
        // Looks for the passwords as plain text and for the Base64 form, so a prefix put in front
        // of an old value would not pass.
        EXPECT_FALSE(z.contains("stare") || z.contains("drugie") || z.contains(QByteArray("stare hasło").toBase64()))
            << klucz;
    }
    // Reading back needs the same key and the field the value belongs to, given as the last
    // argument.
    EXPECT_EQ(CzytajHasloPoczty(zapisane("PASS1"), Klucz, THasloPoczty::PASS).Haslo, "stare hasło");
    EXPECT_EQ(CzytajHasloPoczty(zapisane("password21"), Klucz, THasloPoczty::password2).Haslo, "drugie");
    auto o = okno();
    EXPECT_EQ(pola(*o).Pass->text(), "stare hasło");
    EXPECT_EQ(pola(*o).Password2->text(), "drugie");
}

TEST_F(OknoEmail, WithoutThePasswordKeyZapiszSaysSoAndStoresNothing) {
    // Replaces the fixture's settings with empty ones, so there is no key. It has to happen before
    // the window is built and used.
    s.polaczenie.UstawWdrozenie(TUstawieniaWdrozenia{});
    auto o = okno();
    pola(*o).Host->setText("smtp.saldo.pl");
    pola(*o).Pass->setText("tajne");
    // A different page is chosen so that the switch to the page with the password can be seen.
    uzytkownik::WybierzZakladke(o.get(), QStringLiteral("Moje firmy"));
    zapisz(*o);
    ASSERT_EQ(pytania.skrypt.komunikaty().size(), 1);
    EXPECT_TRUE(pytania.skrypt.komunikaty()[0].contains("P7341.ini")) << pytania.skrypt.komunikaty()[0].toStdString();
    EXPECT_TRUE(o->isVisible());
    EXPECT_EQ(uzytkownik::BiezacaZakladka(o.get()), "Parametry e-mail");
    EXPECT_EQ(o->focusWidget(), pola(*o).Pass);
    // The host and the address needed no key, but they are not stored either: the missing key
    // stops the whole save before it begins.
    for (const char* k : {"HOST1", "PASS1", "MAIL1", "W_WIADOMOSC_WZOR_RTF1"}) EXPECT_FALSE(jest(k)) << k;
    // Without a password there is nothing to protect.
    pola(*o).Pass->clear();
    zapisz(*o);
    EXPECT_FALSE(o->isVisible());
    EXPECT_EQ(zapisane("HOST1"), "smtp.saldo.pl");
    // An emptied password that was not stored before leaves no key behind, and the rest of the
    // window is saved without the protection key.
    EXPECT_FALSE(jest("PASS1"));
}

TEST_F(OknoEmail, ASaveTheDatabaseRefusesInPartSaysSoAndKeepsTheWindowOpenForAnotherTry) {
    // The exception is committed before the trigger that names it is created. The trigger then
    // refuses one key, HOST1, and lets the others in.
    s.baza().execute("create exception E_USTAWIENIE 'odmowa'");
    s.baza().commitRetaining();
    s.baza().execute("create trigger T_USTAWIENIE for WTY_PARAMETRY active before insert position 0 as begin "
                     "if (new.KLUCZ = 'HOST1') then exception E_USTAWIENIE; end");
    s.baza().commitRetaining();
    auto o = okno();
    pola(*o).Host->setText("smtp.saldo.pl");
    pola(*o).Telefon->setText("22 1");
    zapisz(*o);
    // The message lists the keys that failed, so the user can tell which values are still missing.
    EXPECT_EQ(pytania.skrypt.komunikaty(),
              QStringList{"Nie udało się zapisać wszystkich ustawień poczty (HOST1). Sprawdź połączenie z bazą danych "
                          "i naciśnij \"Zapisz\" ponownie."});
    EXPECT_TRUE(o->isVisible());
    EXPECT_EQ(pola(*o).Host->text(), "smtp.saldo.pl");
    // One refused value does not undo the others: the telephone is already in the store while the
    // window stays open.
    EXPECT_EQ(zapisane("TELEFON1"), "22 1");
    s.baza().execute("drop trigger T_USTAWIENIE");
    s.baza().commitRetaining();
    // The second try has to write the host, so a value that failed must still count as unsaved
    // after the first one.
    uzytkownik::Kliknij(o.get(), QStringLiteral("Zapisz"));
    EXPECT_FALSE(o->isVisible());
    EXPECT_EQ(zapisane("HOST1"), "smtp.saldo.pl");
}

TEST_F(OknoEmail, EveryFieldAndSwitchIsLoadedAndStoredAndAnulujStoresNothing) {
    // The values include edge cases: "T" for a switch that ticks only on "1", and "0" for one
    // stored as off.
    const std::pair<const char*, const char*> zapisaneWartosci[] = {
        {"NAZWA_BR1", "Biuro Saldo"}, {"ADRES_ULICA1", "ul. Długa 1"}, {"ADRES_MIASTO1", "00-950 Warszawa"},
        {"TELEFON1", "22 1"}, {"MAIL1", "biuro@saldo.pl"}, {"ODPOWIEDZIALNA1", "Anna"}, {"HOST1", "smtp.saldo.pl"},
        {"USER1", "biuro"}, {"PORT1", "465"}, {"SSL1", "ImplicitTLS"}, {"TypAuth1", "satDefault"},
        {"DODATKOWA_TRESC_EMAILA1", "1"}, {"PODGLAD1", "T"}, {"PODGLAD_MAX1", "1"}, {"TRYBTEST1", "0"},
    };
    for (const auto& [k, w] : zapisaneWartosci) s.parametry->ZapiszTekst(-1, k, w);
    auto o = okno();
    const auto& p = pola(*o);
    EXPECT_EQ(p.NazwaBr->text(), "Biuro Saldo");
    EXPECT_EQ(p.AdresMiasto->text(), "00-950 Warszawa");
    EXPECT_EQ(p.Port->currentText(), "465");
    EXPECT_EQ(p.Ssl->currentData().toString(), "ImplicitTLS");
    EXPECT_EQ(p.Ssl->currentText(), "SSL/TLS (port 465)");
    EXPECT_EQ(p.TypAuth->currentData().toString(), "satDefault");
    EXPECT_TRUE(p.DodatkowaTresc->isChecked());
    EXPECT_FALSE(p.Podglad->isChecked()) << "only \"1\" ticks";
    EXPECT_TRUE(p.PodgladMax->isChecked());
    EXPECT_FALSE(p.TrybTest->isChecked());
    p.Telefon->setText("22 999");
    p.Podglad->setChecked(true);
    uzytkownik::Kliknij(o.get(), QStringLiteral("Anuluj"));
    EXPECT_EQ(zapisane("TELEFON1"), "22 1");
    // The box was ticked before "Anuluj", and the odd value "T" is still there, neither replaced
    // by "1" nor normalised.
    EXPECT_EQ(zapisane("PODGLAD1"), "T");

    auto drugie = okno();
    pola(*drugie).Telefon->setText("22 999");
    pola(*drugie).Podglad->setChecked(true);
    zapisz(*drugie);
    EXPECT_EQ(zapisane("TELEFON1"), "22 999");
    EXPECT_EQ(zapisane("PODGLAD1"), "1");
    // An untouched switch keeps its "0"; the one ticked in this window is stored as "1".
    EXPECT_EQ(zapisane("TRYBTEST1"), "0");
    EXPECT_EQ(zapisane("SSL1"), "ImplicitTLS");
}

}  // namespace

namespace {

// Every stored setting, key by key, with its bytes.
std::map<QString, QByteArray> wszystkieUstawienia(fb::Database& baza) {
    // The owner's ID and the key together name an entry, since the same key may exist under
    // several IDs. The values are taken as bytes, so a change of encoding or of a single byte
    // shows in the comparison.
    std::map<QString, QByteArray> w;
    fb::Query q(baza);
    q.prepare("select ID, KLUCZ, WARTOSC from WTY_PARAMETRY order by ID");
    q.execute();
    while (q.next()) w[q.field(0).toString() + "|" + q.field(1).toString()] = q.field(2).toBytes();
    return w;
}

}  // namespace

TEST_F(OknoEmail, EscapeClosesAnUnchangedWindowAtOnceAndAsksOverChangesTheCloseBoxAndAnulujToo) {
    std::unique_ptr<TFrmUstawienia> o;
    // The key goes to the widget that has the focus, as it does for a user, so a test must focus a
    // field first. The window is captured by reference and the lambda works on whichever window is
    // current.
    const auto escape = [&] { QTest::keyClick(o->focusWidget(), Qt::Key_Escape); };
    {
        o = okno();
        pola(*o).NazwaBr->setFocus();
        escape();
        EXPECT_FALSE(o->isVisible());
        // Nothing was typed, so there is nothing to ask about.
        EXPECT_TRUE(pytania.skrypt.wpisy.isEmpty());
    }
    o = okno();
    ASSERT_NE(uzytkownik::Przycisk(o.get(), QStringLiteral("Zapisz")), nullptr);
    EXPECT_EQ(uzytkownik::Przycisk(o.get(), QStringLiteral("Zapisz"))->toolTip(), "Zapisz (Ctrl+S)");
    pola(*o).Mail->setFocus();
    QTest::keyClicks(o->focusWidget(), "biuro@saldo.pl");
    pola(*o).NazwaBr->setFocus();
    QTest::keyClicks(o->focusWidget(), "Saldo");
    // Anuluj (also the box's Escape): the window stays as it is.
    for (const auto& zamknij : std::initializer_list<std::function<void()>>{
             escape, [&] { uzytkownik::Kliknij(o.get(), QStringLiteral("Anuluj")); }, [&] { o->close(); }}) {
        pytania.skrypt.wpisy.clear();
        // One answer is loaded for each way of closing, and one entry is expected for it.
        pytania.skrypt.odpowiedziZapisu = {TPytania::Odpowiedz::Anuluj};
        zamknij();
        ASSERT_EQ(pytania.skrypt.wpisy.size(), 1);
        EXPECT_EQ(pytania.skrypt.wpisy[0].rodzaj, "zapisac");
        EXPECT_EQ(pytania.skrypt.wpisy[0].tekst, "Zapisać zmiany?");
        EXPECT_TRUE(o->isVisible());
        EXPECT_EQ(pola(*o).NazwaBr->text(), "Saldo");
    }
    // Three refused closings have passed by now, and none of them may have stored the typed name.
    EXPECT_FALSE(jest("NAZWA_BR1"));
    // Tak: stored and closed.
    pytania.skrypt.odpowiedziZapisu = {TPytania::Odpowiedz::Tak};
    escape();
    EXPECT_FALSE(o->isVisible());
    EXPECT_EQ(zapisane("NAZWA_BR1"), "Saldo");

    // Nie: closed, nothing stored.
    o = okno();
    pola(*o).NazwaBr->setFocus();
    // These keys add to the stored name in the field; answering "Nie" has to leave "Saldo" in the
    // store.
    QTest::keyClicks(o->focusWidget(), " i syn");
    pytania.skrypt.odpowiedziZapisu = {TPytania::Odpowiedz::Nie};
    escape();
    EXPECT_FALSE(o->isVisible());
    EXPECT_EQ(zapisane("NAZWA_BR1"), "Saldo");

    // Ctrl+S from any field saves.
    o = okno();
    pola(*o).Telefon->setFocus();
    QTest::keyClicks(o->focusWidget(), "22 123 45 67");
    QTest::keyClick(o->focusWidget(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(o->isVisible());
    EXPECT_EQ(o->result(), QDialog::Accepted);
    EXPECT_EQ(zapisane("TELEFON1"), "22 123 45 67");
}

TEST_F(OknoEmail, AnUntouchedSaveChangesNoStoredByteEvenOfValuesLongerThanItsFields) {
    // 10 * 1024 * 1024 is over ten million characters, more than the fields hold. Writing back
    // what a field shows would cut the value, so the save has to recognise that the field was not
    // changed.
    const QString dlugi = QString(10 * 1024 * 1024, QLatin1Char('x'));
    ASSERT_TRUE(s.parametry->ZapiszTekst(-1, "NAZWA_BR1", dlugi));
    ASSERT_TRUE(s.parametry->ZapiszTekst(-1, "TXT_WAKACJE_SKL", dlugi));
    // A valid address must be there already, because the save is refused without one and typing it
    // would be a change.
    ASSERT_TRUE(s.parametry->ZapiszTekst(-1, "MAIL1", "biuro@saldo.pl"));
    ASSERT_TRUE(s.parametry->ZapiszStrumien(-1, "W_ZUS_WZOR_RTF1", rtfZTekstem("Składki")));
    ASSERT_TRUE(s.parametry->ZapiszTekst(-1, "TRYBTEST1", "tak"));  // not "1": shown unticked
    // The subjects stored too: a default subject shown while none is stored is written by the
    // first "Zapisz", as a default letter is.
    for (const TOpisWzoru& w : OpisyWzorow())
        ASSERT_TRUE(s.parametry->ZapiszTekst(-1, TParametry::KluczUzytkownika(w.KluczTematu, 1), QStringLiteral("Temat")));
    s.baza().commitRetaining();
    const auto przed = wszystkieUstawienia(s.baza());
    auto o = okno();
    // Going to another slot and back passes the letter through the editor, which may not count as
    // an edit.
    kliknijWzor(*o, 1);
    kliknijWzor(*o, 0);
    uzytkownik::Kliknij(o.get(), QStringLiteral("Zapisz"));
    ASSERT_EQ(o->result(), QDialog::Accepted) << pytania.skrypt.komunikaty().join("|").toStdString();
    // Compared inside EXPECT_TRUE, so a failure does not print maps with values of over ten
    // million characters.
    EXPECT_TRUE(wszystkieUstawienia(s.baza()) == przed);
    EXPECT_EQ(zapisane("NAZWA_BR1").size(), dlugi.size());
}

TEST_F(OknoEmail, AnotherConnectionsChangeIsKeptUnlessTheUserChangedTheSameValueAndSaysSo) {
    // The other user: his own attachment and settings store on the same database.
    fb::Database inna;
    inna.setName(s.sciezka());
    inna.connect();
    TParametry jego(inna);
    const auto zapiszJego = [&](const QString& tekst) {
        ASSERT_TRUE(jego.ZapiszTekst(-1, "TXT_WAKACJE_SKL", tekst));
        // The commit makes his change visible to the other connection; before it the value is seen
        // in his own transaction alone.
        inna.commitRetaining();
    };
    ASSERT_TRUE(s.parametry->ZapiszTekst(-1, "MAIL1", "biuro@saldo.pl"));
    s.baza().commitRetaining();

    // (a) Untouched here, changed there: his text stays, nobody is asked.
    auto o = okno();
    // His change comes after the window has loaded its values, so what the window shows is already
    // out of date when "Zapisz" is pressed.
    zapiszJego(" jego wakacje ");
    uzytkownik::Kliknij(o.get(), QStringLiteral("Zapisz"));
    EXPECT_EQ(o->result(), QDialog::Accepted);
    EXPECT_TRUE(pytania.skrypt.wpisy.isEmpty());
    EXPECT_EQ(zapisane("TXT_WAKACJE_SKL"), " jego wakacje ");

    // Both changed it: the question shows both; "Nie" (the default) keeps his.
    for (const bool moja : {false, true}) {
        SCOPED_TRACE(moja);
        o = okno();
        pola(*o).TekstWakacji->setFocus();
        // With everything selected the typed text replaces the old one, so the field holds exactly
        // the text quoted in the question.
        pola(*o).TekstWakacji->selectAll();
        QTest::keyClicks(o->focusWidget(), moja ? "moje drugie" : "moje");
        // Something else of this user's, which goes in either way.
        pola(*o).Telefon->setText(moja ? "2" : "1");
        zapiszJego(moja ? " jego drugie " : " jego nowe ");
        pytania.skrypt.wpisy.clear();
        pytania.skrypt.odpowiedziTakNie = {moja};
        uzytkownik::Kliknij(o.get(), QStringLiteral("Zapisz"));
        EXPECT_EQ(o->result(), QDialog::Accepted);
        ASSERT_EQ(pytania.skrypt.wpisy.size(), 1);
        const auto& pytanie = pytania.skrypt.wpisy[0];
        EXPECT_EQ(pytanie.rodzaj, "taknie");
        // The safer answer is preselected: pressing Enter without reading keeps the other user's
        // text.
        EXPECT_FALSE(pytanie.domyslnieTak);
        EXPECT_TRUE(pytanie.tekst.contains("„Tekst stosowania wakacji”")) << pytanie.tekst.toStdString();
        // The quotation marks enclose the text with its own spaces, so the leading and trailing
        // ones must be shown as stored.
        EXPECT_TRUE(pytanie.tekst.contains(moja ? "„ jego drugie ”" : "„ jego nowe ”")) << pytanie.tekst.toStdString();
        EXPECT_TRUE(pytanie.tekst.contains(moja ? "„moje drugie”" : "„moje”")) << pytanie.tekst.toStdString();
        EXPECT_EQ(zapisane("TXT_WAKACJE_SKL"), moja ? "moje drugie" : " jego nowe ");
        // The conflict concerns one value; the telephone is saved whichever answer is given.
        EXPECT_EQ(zapisane("TELEFON1"), moja ? "2" : "1");
    }
    inna.disconnect();
}

TEST_F(OknoEmail, ASizeTypedIntoTheListAppliesAndABadOneIsRefusedWithTheMessage) {
    auto o = okno();
    const auto& p = pola(*o);
    uzytkownik::WybierzZakladke(o.get(), QStringLiteral("Wzory e-mail"));
    pisz(p.Edytor, "tekst");
    const auto wpiszRozmiar = [&](const QString& tekst) {
        zaznacz(p.Edytor, 0, 5);
        p.Rozmiar->setFocus();
        // The keys go where the user's go: to the list, which hands them to its line.
        EXPECT_EQ(o->focusWidget(), p.Rozmiar);
        // Ctrl+A selects the old size, so the typed digits replace it. Without this "40" would be
        // added to the "8" already there.
        QTest::keyClick(o->focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(o->focusWidget(), tekst);
        QTest::keyClick(o->focusWidget(), Qt::Key_Return);
        zaznacz(p.Edytor, 0, 5);
    };
    pytania.skrypt.wpisy.clear();
    wpiszRozmiar("40");
    EXPECT_TRUE(pytania.skrypt.wpisy.isEmpty());
    EXPECT_EQ(p.Edytor->textCursor().charFormat().fontPointSize(), 40);
    wpiszRozmiar("12");  // one of the list's own sizes
    EXPECT_EQ(p.Edytor->textCursor().charFormat().fontPointSize(), 12);
    // The four inputs miss the rule in different ways: not a number, below 1, above 1638, and not
    // a whole number.
    for (const char* zly : {"abc", "0", "2000", "12.5"}) {
        pytania.skrypt.wpisy.clear();
        wpiszRozmiar(zly);
        EXPECT_EQ(pytania.skrypt.komunikaty(),
                  QStringList({"Rozmiar czcionki musi być liczbą całkowitą od 1 do 1638."}))
            << zly;
        EXPECT_EQ(p.Edytor->textCursor().charFormat().fontPointSize(), 12) << zly;
    }
}

TEST_F(OknoEmail, TabFollowsTheFieldsInReadingOrderOnEveryPage) {
    // Lines in the lists: Tab must leave a list, not walk its cells.
    s.firma(10, "Alfa", "Alfa Budownictwo sp. z o.o.");
    s.firma(20, "Beta", "Beta Handel");
    for (int f : {10, 20}) {
        // The rows are for 2025, the year okno() passes to the window, and the second table
        // assigns both firms to user 1. Without either the list could stay empty.
        fb::exec(s.baza(), "insert into P7341_ZLD_FIRMY (ID, ID_UZYTKOWNIKA, IDFIRMY, IDUDZIALOWCA, ROK) values "
                           "(:ID, -1, :F, 0, 2025)", {{"ID", f}, {"F", f}});
        fb::exec(s.baza(), "insert into P7341_ZLD_UZYTKOWNICY (ID, ID_UZYTKOWNIKA, ID_ZLD_FIRMY) values (:ID, 1, :ID)",
                 {{"ID", f}});
    }
    s.baza().commitRetaining();
    auto o = okno();
    QTableView* firmy = uzytkownik::Jedyny<QTableView>(o.get());
    ASSERT_NE(firmy, nullptr);
    // With an empty list Tab would have no cells to walk, and the check of the order would prove
    // nothing.
    ASSERT_EQ(firmy->model()->rowCount(), 2);
    QTabBar* pasek = uzytkownik::Jedyny<QTabBar>(o.get());
    ASSERT_NE(pasek, nullptr);
    for (int z = 0; z < pasek->count(); ++z) {
        // A hidden page cannot be reached by the user, so it has no order to check.
        if (!pasek->isTabVisible(z)) continue;
        SCOPED_TRACE(pasek->tabText(z).toStdString());
        uzytkownik::WybierzZakladke(o.get(), pasek->tabText(z));
        testy::SprawdzKolejnoscTab(o.get());
    }
}

TEST_F(OknoEmail, TheTestMessageGoesToTheSendersAddressWithTheSettingsOnScreenAndSaysWhatHappened) {
    testy::CertyfikatyTestowe certyfikaty;
    ASSERT_TRUE(certyfikaty.blad.isEmpty()) << certyfikaty.blad.toStdString();
    // The present settings are copied and then extended, which keeps the fixture's password key.
    // The added file is the authority against which the server's certificate is checked.
    TUstawieniaWdrozenia w = s.polaczenie.Wdrozenie();
    w.PlikCA = certyfikaty.plik("ca.pem");
    s.polaczenie.UstawWdrozenie(w);
    struct Przypadek {
        const char* nazwa;
        const char* trybSerwera;
        const char* cert;    // the server's certificate
        const char* ssl;     // the stored value chosen
        const char* typAuth;
        const char* haslo;   // typed in the field the mode uses
        TWynikTestuPoczty::Rodzaj wynik;
        const char* poczatek;
    };
    using R = TWynikTestuPoczty::Rodzaj;
    const Przypadek przypadki[] = {
        {"relay bez logowania", "plain", "serwer", "NoTLS", "satNone", "", R::Przyjeta, "Serwer przyjął"},
        {"SSL/TLS", "tls", "serwer", "ImplicitTLS", "satDefault", "tajne", R::Przyjeta, "Serwer przyjął"},
        {"STARTTLS z loginem drugim", "starttls", "serwer", "STARTTLS", "satSASL", "tajne", R::Przyjeta,
         "Serwer przyjął"},
        {"złe hasło", "starttls", "serwer", "ExplicitTLS", "satDefault", "inne", R::Logowanie,
         "Serwer odrzucił logowanie"},
        {"obcy certyfikat", "tls", "obcy", "ImplicitTLS", "satDefault", "tajne", R::Certyfikat,
         "Połączenie szyfrowane nie powiodło się"},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.nazwa);
        const bool zLoginem = QByteArray(c.ssl) != "NoTLS";
        // The server asks for the login "biuro" with "tajne" except in the case without
        // encryption, where it gets empty ones. The certificate "obcy" is the one the client has
        // to refuse.
        testy::SerwerSmtp serwer(testy::OpcjeSerwera::Z(c.trybSerwera, certyfikaty, zLoginem ? "biuro" : "",
                                                        zLoginem ? "tajne" : "", c.cert));
        ASSERT_GT(serwer.port(), 0) << serwer.blad().toStdString();
        auto o = okno();
        const auto& p = pola(*o);
        p.Mail->setText("biuro@saldo.pl");
        p.Host->setText("localhost");
        p.Port->setEditText(QString::number(serwer.port()));
        const int i = p.Ssl->findData(QString::fromLatin1(c.ssl));
        ASSERT_GE(i, 0);
        // The connection type is chosen before the authorisation, because choosing it sets the
        // authorisation too and would overwrite the value wanted by the case.
        p.Ssl->setCurrentIndex(i);
        emit p.Ssl->activated(i);
        const int j = p.TypAuth->findData(QString::fromLatin1(c.typAuth));
        p.TypAuth->setCurrentIndex(j);
        emit p.TypAuth->activated(j);
        // The hint names the pair the mode uses; the password goes into that one.
        const bool drugie = QByteArray(c.typAuth) == "satSASL";
        EXPECT_TRUE(p.UzywaneHaslo->text().contains(!zLoginem ? "nie loguje się"
                                                     : drugie  ? "„Hasło drugie:”"
                                                               : "„Hasło serwera pocztowego:”"))
            << p.UzywaneHaslo->text().toStdString();
        (drugie ? p.Username2 : p.User)->setText(zLoginem ? "biuro" : "");
        (drugie ? p.Password2 : p.Pass)->setText(QString::fromLatin1(c.haslo));
        pytania.skrypt.wpisy.clear();
        p.WyslijTestowa->click();
        ASSERT_EQ(pytania.skrypt.komunikaty().size(), 1);
        const QString komunikat = pytania.skrypt.komunikaty()[0];
        EXPECT_TRUE(komunikat.startsWith(QString::fromUtf8(c.poczatek))) << komunikat.toStdString();
        // A message must reach the server only when the result says it was accepted; a refused
        // login or certificate leaves it with none.
        EXPECT_EQ(serwer.wiadomosci().size(), c.wynik == R::Przyjeta ? 1 : 0);
        if (c.wynik == R::Przyjeta) {
            QFile f(serwer.wiadomosci().first());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray eml = f.readAll();
            EXPECT_TRUE(eml.contains("To: <biuro@saldo.pl>") || eml.contains("biuro@saldo.pl>")) << eml.left(400).toStdString();
        }
        // Nothing of it was stored: the test uses the screen's settings only.
        EXPECT_FALSE(jest("HOST1"));
        uzytkownik::Kliknij(o.get(), QStringLiteral("Anuluj"));
        // The fields were changed, so closing asks about saving; with "Nie" the window closes and
        // the next case starts from an empty store.
        pytania.skrypt.odpowiedziZapisu = {TPytania::Odpowiedz::Nie};
        uzytkownik::Kliknij(o.get(), QStringLiteral("Anuluj"));
    }
    // Nothing listening.
    auto o = okno();
    const auto& p = pola(*o);
    p.Mail->setText("biuro@saldo.pl");
    p.Host->setText("127.0.0.1");
    // No test server is started for this case, so the connection to this port is expected to fail
    // before any talk of encryption or login.
    p.Port->setEditText("1");
    p.Ssl->setCurrentIndex(p.Ssl->findData(QStringLiteral("NoTLS")));
    pytania.skrypt.wpisy.clear();
    p.WyslijTestowa->click();
    ASSERT_EQ(pytania.skrypt.komunikaty().size(), 1);
    EXPECT_TRUE(pytania.skrypt.komunikaty()[0].startsWith("Nie można połączyć się z serwerem pocztowym"))
        << pytania.skrypt.komunikaty()[0].toStdString();
}
