// The settings window offscreen on a real database: its tabs for an administrator and for
// anybody else, the "Moje firmy" commands with their questions, focus and lock, the year copy
// as the user asks for it, and the reset of the stored grid layouts.
#include "tests/ui/SrodowiskoEdycji.h"
#include "tests/wspolne/JakUzytkownik.h"

#include "hostapi/Q7Blokady.h"
#include "constants/uStale.h"
#include "db/uBlokada.h"
#include "ui/uGeometriaOkna.h"
#include "ui/UFrmEdycjaFirm.h"
#include "ui/UUstawienia.h"
#include "ui/uZakladkiEmail.h"

#include <QTimer>
#include <QGroupBox>
#include <QLineEdit>
#include <QGuiApplication>
#include <QScreen>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace tavik;
using namespace edycjatest;
namespace u = uzytkownik;

namespace {

// Another module instance: its own attachment to the database and the host's lock service on it.
class DrugiUzytkownik {
public:
    // Connects by path alone, with no user or password set. Having its own attachment is the
    // point: a key taken through it belongs to somebody other than the window under test, which
    // works on the fixture's connection.
    explicit DrugiUzytkownik(const QString& sciezka) {
        baza_.setName(sciezka);
        baza_.connect();
    }
    // The locks go first, while the attachment is still open, because the release is handed this
    // very database object. A test that stops half-way therefore leaves no key held by this
    // instance.
    ~DrugiUzytkownik() {
        q7::ZwolnijBlokady(&baza_);
        baza_.disconnect();
    }
    bool zablokuj(const QString& klucz) { return wykonaj([&](q7::IQ7Blokada* b) { return b->Zablokuj(QString(), klucz, 0); }); }
    void odblokuj(const QString& klucz) {
        // wykonaj expects a bool from what it runs, so the lambda answers true although giving a
        // key back has no result to report.
        wykonaj([&](q7::IQ7Blokada* b) {
            b->Odblokuj(klucz);
            return true;
        });
    }
    // Takes the key and gives it back at once: whether it was free.
    bool wolny(const QString& klucz) {
        // The key is released only if this attempt took it. When somebody else holds it the method
        // just answers false and leaves the holder's lock alone.
        const bool wynik = zablokuj(klucz);
        if (wynik) odblokuj(klucz);
        return wynik;
    }

private:
    // Runs one operation on the host's lock service. The service is pointed at this instance's
    // attachment, the SEMAFORY table and its NAZWA field before each operation, so nothing depends
    // on how it was set up earlier. The function must return bool, and must not keep the pointer,
    // which is given back by Release before the result is returned.
    template <class F>
    bool wykonaj(F f) {
        auto* b = static_cast<q7::IQ7Blokada*>(q7::Q7API()->PobierzSerwis(q7::INT_LOCK));
        b->UstawBaze(&baza_);
        b->UstawTabele(QStringLiteral("SEMAFORY"));
        b->UstawPole(QStringLiteral("NAZWA"));
        const bool wynik = f(b);
        b->Release();
        return wynik;
    }
    fb::Database baza_;
};

// The questions are compared with the window's text character for character, so the \r\n breaks
// and the spaces before them count too. A change of wording in the window has to be repeated here.
const QString PytanieUsun = QStringLiteral("Czy na pewno chcesz usunąć zaznaczoną firmę lub udziałowca?");
const QString PytanieKopia = QStringLiteral(
    "Czy chcesz skopiować wszystkie firmy wraz z parametrami z poprzedniego roku obrachunkowego? \r\nUWAGA! Pominięci "
    "zostaną udziałowcy, którzy w bieżącym roku nie mają przypisanych źródeł dochodu w systemie BREVIK SQL! \r\nDane "
    "firm usuniętych w bieżącym roku nie zostaną skopiowane, ale przywrócone sprzed usunięcia.");
const QString PytanieUklad = QStringLiteral(
    "Czy chcesz przywrócić domyślny widok układu kolumn tabeli z listą firm oraz tabeli raportu rocznego?\r\nUWAGA! "
    "Operacja zamknie moduł!");

// One call of the company-year editor as the window made it.
struct Wywolanie {
    // An idZldFirmy of 0 means the editor was opened to add a company; otherwise it is the ID of
    // the roster row to edit, not the ID of the company.
    int rok;
    int idZldFirmy;
    // Lets a whole list of calls be compared at once, so a check on wywolania also proves that no
    // extra call was made.
    bool operator==(const Wywolanie&) const = default;
};

class Ustawienia : public testing::Test {
protected:
    // The companies are on nobody's list yet: each test gives them a year with roster and a user
    // with powiaz. Gamma's full name holds markup characters, so the list checks also show that it
    // is displayed as typed and not rendered. User 2 is there to own links that the window's user
    // must not touch.
    void SetUp() override {
        s.firma(10, "Alfa", "Alfa Budownictwo sp. z o.o.");
        s.firma(20, "Beta", "Beta Handel");
        s.firma(30, "Gamma", "<b>Gamma</b> & Synowie");
        wstaw(s.baza(), QStringLiteral("AD_USERS"), {{"ID", 2}, {"NAME", "Bartosz Drugi"}, {"ISADMIN", "N"}});
    }

    // Writes one company-year row and returns its new ID. The extra values become further columns
    // whose parameters carry the same names: {{"EMAIL", "x"}} appends EMAIL to the columns and
    // :EMAIL to the values. They must not repeat one of the five fixed columns, which would then
    // be listed twice. No user is linked here, so the row alone does not put the company on a
    // list.
    int roster(int idFirmy, int rok, Wartosci inne = {}) {
        const int id = int(s.baza().generatorValue(QStringLiteral("P7341_ZLD_FIRMY_GEN")));
        QStringList kolumny = {"ID", "ID_UZYTKOWNIKA", "IDFIRMY", "IDUDZIALOWCA", "ROK"};
        for (const auto& [k, v] : inne) kolumny << QLatin1String(k);
        QStringList parametry;
        for (const QString& k : kolumny) parametry << QLatin1Char(':') + k;
        fb::Query q(s.baza());
        q.prepare(QStringLiteral("insert into P7341_ZLD_FIRMY (%1) values (%2)")
                      .arg(kolumny.join(QStringLiteral(", ")), parametry.join(QStringLiteral(", "))));
        q.bind(QStringLiteral("ID"), id);
        q.bind(QStringLiteral("ID_UZYTKOWNIKA"), -1);
        q.bind(QStringLiteral("IDFIRMY"), idFirmy);
        q.bind(QStringLiteral("IDUDZIALOWCA"), 0);
        q.bind(QStringLiteral("ROK"), rok);
        for (const auto& [k, v] : inne) q.bind(QLatin1String(k), v);
        q.execute();
        s.baza().commitRetaining();
        return id;
    }
    // Links a roster row to a user, which is what puts the company on that user's list. The
    // default, 1, is the user the window runs as in these tests. The row must exist first, since
    // the link needs its ID.
    void powiaz(int idRostera, int uzytkownik = 1) {
        fb::exec(s.baza(),
                 "insert into P7341_ZLD_UZYTKOWNICY (ID, ID_UZYTKOWNIKA, ID_ZLD_FIRMY) values "
                 "(gen_id(P7341_ZLD_UZYTKOWNICY_GEN, 1), :U, :F)",
                 {{"U", uzytkownik}, {"F", idRostera}});
        s.baza().commitRetaining();
    }
    // Returns the ID of the roster row, which is what the lock key, the editor call and powiaz
    // work with; the company's own ID is the argument.
    int mojRoster(int idFirmy, int rok, Wartosci inne = {}) {
        const int id = roster(idFirmy, rok, inne);
        powiaz(id);
        return id;
    }
    int liczba(const QString& sql, const std::vector<std::pair<QString, fb::Value>>& p = {}) {
        return int(fb::scalar(s.baza(), sql, p).toInt());
    }

    // The window as the main window opens it for 2025, shown; the editor answered by a stub.
    std::unique_ptr<TFrmUstawienia> okno() {
        auto o = std::make_unique<TFrmUstawienia>(s.polaczenie, *s.parametry, 2025, &s.raport);
        // The stub notes the call first and then runs the test's hook, if there is one. The hook
        // is looked up at the time of the call, so a test may set it after the window is open. It
        // answers false every time, so whatever the window does after the editor closes cannot
        // hang on a true result.
        o->OtworzEdycjeFirmy = [this](TPolaczenie&, TParametry&, int rok, int id, QWidget*) {
            wywolania.append({rok, id});
            if (wEdytorze) wEdytorze(id);
            return false;
        };
        o->show();
        QApplication::processEvents();
        return o;
    }
    // "Moje firmy" as shown: the list, its lines' full names and e-mail addresses, the line with
    // the focus, a line picked with the mouse.
    static constexpr int KolumnaNazwy = 4, KolumnaEmail = 7;
    // Finds the list through its group caption, which contains the year, so it fits only a window
    // opened for 2025, as okno() does. Returns null when the group is not there; nazwy and
    // nazwaBiezacej turn that into an empty result.
    static QTableView* lista(TFrmUstawienia& o) {
        QWidget* strona = u::Grupa(&o, QStringLiteral("Firmy i udziałowcy - Rok obrachunkowy: 2025"));
        return strona ? u::Jedyny<QTableView>(strona) : nullptr;
    }
    static QStringList nazwy(TFrmUstawienia& o, int kolumna = KolumnaNazwy) {
        QTableView* l = lista(o);
        return l ? u::TekstyKolumny(l, kolumna) : QStringList();
    }
    static QString nazwaBiezacej(TFrmUstawienia& o) {
        QTableView* l = lista(o);
        return l && l->currentIndex().isValid() ? nazwy(o).value(l->currentIndex().row()) : QString();
    }
    // Looks the line up by full name and clicks it, then checks that the focus really moved there.
    // A failed ASSERT here ends only this helper, not the calling test, though the test is still
    // marked as failed.
    static void wybierz(TFrmUstawienia& o, const QString& nazwa) {
        const int w = nazwy(o).indexOf(nazwa);
        ASSERT_GE(w, 0) << nazwa.toStdString();
        u::KliknijWiersz(lista(o), w, Qt::NoModifier, KolumnaNazwy);
        ASSERT_EQ(nazwaBiezacej(o), nazwa);
    }
    // A button that cannot be found counts as disabled.
    static bool wlaczony(TFrmUstawienia& o, const QString& przycisk) {
        QAbstractButton* b = u::Przycisk(&o, przycisk);
        return b && b->isEnabled();
    }
    static QStringList zakladki(TFrmUstawienia& o) {
        QStringList z;
        if (QTabBar* pasek = u::Jedyny<QTabBar>(&o))
            for (int i = 0; i < pasek->count(); ++i)
                if (pasek->isTabVisible(i)) z << pasek->tabText(i);
        return z;
    }
    static QString biezacaZakladka(TFrmUstawienia& o) {
        QTabBar* pasek = u::Jedyny<QTabBar>(&o);
        return pasek ? pasek->tabText(pasek->currentIndex()) : QString();
    }

    Srodowisko s;
    TPytaniaZastepcze pytania;
    QList<Wywolanie> wywolania;
    // What a test wants done while the editor would be open, such as writing a row or probing a
    // lock. It receives the roster row's ID, or 0 when adding.
    std::function<void(int)> wEdytorze;
};

TEST_F(Ustawienia, ShowsItsTabsCaptionAndYearAndTheAssignmentTabOnlyToAnAdministrator) {
    mojRoster(10, 2025);
    for (const bool admin : {true, false}) {
        SCOPED_TRACE(admin ? "administrator" : "user");
        // Has to be set before okno(), which both builds and shows the window.
        s.polaczenie.CzyAdmin = admin;
        auto o = okno();
        EXPECT_EQ(o->windowTitle(), PodpisOkna(QStringLiteral("Ustawienia")));
        EXPECT_NE(u::Grupa(o.get(), "Firmy i udziałowcy - Rok obrachunkowy: 2025"), nullptr);
        if (admin)
            EXPECT_EQ(zakladki(*o), QStringList({"Moje firmy", "Przydzielanie firm", "Parametry e-mail", "Wzory e-mail",
                                                 "Parametry różne"}));
        else
            EXPECT_EQ(zakladki(*o), QStringList({"Moje firmy", "Parametry e-mail", "Wzory e-mail", "Parametry różne"}));
        EXPECT_EQ(biezacaZakladka(*o), "Moje firmy");

        // Going round the tabs with the keyboard.
        QSignalSpy wybrana(o.get(), &TFrmUstawienia::zakladkaPrzydzialowWybrana);
        QStringList odwiedzone;
        QTabBar* pasek = u::Jedyny<QTabBar>(o.get());
        ASSERT_NE(pasek, nullptr);
        // Six presses are enough to reach the end from the first tab: an administrator has five
        // tabs and needs four, another user has four and needs three. The starting tab is not
        // recorded, only those reached by a key.
        for (int i = 0; i < 6; ++i) {
            QTest::keyClick(pasek, Qt::Key_Right);
            odwiedzone << biezacaZakladka(*o);
        }
        EXPECT_EQ(odwiedzone.contains("Przydzielanie firm"), admin);
        EXPECT_TRUE(odwiedzone.contains("Parametry różne"));
        // The signal must come when the assignment tab is reached, and must stay silent for a user
        // who has no such tab.
        EXPECT_EQ(wybrana.count() > 0, admin);
        o->close();
    }
}

TEST_F(Ustawienia, RemovingALineAsksFirstAndFocusesTheLineAboveOrTheNewFirst) {
    mojRoster(10, 2025);
    const int beta = mojRoster(20, 2025);
    mojRoster(30, 2025);
    // A second user shares Beta, so that removing it from one list can be seen to leave the other
    // user's link in place.
    powiaz(beta, 2);
    // A row of another year, which must not appear: the list below has Alfa once, not twice.
    mojRoster(10, 2024);
    auto o = okno();
    ASSERT_EQ(nazwy(*o), QStringList({"Alfa Budownictwo sp. z o.o.", "Beta Handel", "<b>Gamma</b> & Synowie"}));
    EXPECT_EQ(nazwaBiezacej(*o), "Alfa Budownictwo sp. z o.o.");

    // No: nothing happens.
    wybierz(*o, "Beta Handel");
    pytania.skrypt.odpowiedziTakNie = {false};
    u::Kliknij(o.get(), "Usuń");
    EXPECT_EQ(nazwy(*o).size(), 3);
    EXPECT_FALSE(o->ZmienionoFirmy());
    ASSERT_EQ(pytania.skrypt.wpisy.size(), 1);
    EXPECT_EQ(pytania.skrypt.wpisy[0].tytul, "Potwierdzenie");
    EXPECT_EQ(pytania.skrypt.wpisy[0].tekst, PytanieUsun);
    EXPECT_FALSE(pytania.skrypt.wpisy[0].domyslnieTak);

    // A later line: the one above it.
    wybierz(*o, "<b>Gamma</b> & Synowie");
    pytania.skrypt.odpowiedziTakNie = {true};
    u::Kliknij(o.get(), "Usuń");
    EXPECT_EQ(nazwy(*o), QStringList({"Alfa Budownictwo sp. z o.o.", "Beta Handel"}));
    EXPECT_EQ(nazwaBiezacej(*o), "Beta Handel");
    EXPECT_TRUE(o->ZmienionoFirmy());

    // The first line: the new first line.
    wybierz(*o, "Alfa Budownictwo sp. z o.o.");
    pytania.skrypt.odpowiedziTakNie = {true};
    u::Kliknij(o.get(), "Usuń");
    EXPECT_EQ(nazwy(*o), QStringList({"Beta Handel"}));
    EXPECT_EQ(nazwaBiezacej(*o), "Beta Handel");

    pytania.skrypt.odpowiedziTakNie = {true};
    u::Kliknij(o.get(), "Usuń");
    EXPECT_TRUE(nazwy(*o).isEmpty());
    EXPECT_FALSE(wlaczony(*o, "Edytuj"));
    EXPECT_FALSE(wlaczony(*o, "Usuń"));
    EXPECT_TRUE(wlaczony(*o, "Dodaj"));
    // Only the user's own links went; the rows and the other user's link stay.
    EXPECT_EQ(liczba("select count(*) from P7341_ZLD_FIRMY where ROK = 2025"), 3);
    EXPECT_EQ(liczba("select count(*) from P7341_ZLD_UZYTKOWNICY where ID_UZYTKOWNIKA = 2"), 1);
    EXPECT_TRUE(pytania.skrypt.komunikaty().isEmpty());
}

TEST_F(Ustawienia, EditIsRefusedWhileAnotherUserHoldsTheRosterRowAndHoldsItWhileTheEditorIsOpen) {
    mojRoster(10, 2025);
    const int beta = mojRoster(20, 2025, {{"EMAIL", "biuro@beta.pl"}});
    const QString klucz = TBlokada::KluczFirmy(beta);
    // Pins the form of the key: the table name followed directly by the row's ID, for example
    // P7341_ZLD_FIRMY7 for row 7. Two instances exclude each other only if both build the same
    // text.
    ASSERT_EQ(klucz, QStringLiteral("P7341_ZLD_FIRMY") + QString::number(beta));
    DrugiUzytkownik drugi(s.sciezka());
    auto o = okno();
    wybierz(*o, "Beta Handel");

    ASSERT_TRUE(drugi.zablokuj(klucz));
    u::Kliknij(o.get(), "Edytuj");
    EXPECT_TRUE(wywolania.isEmpty());
    EXPECT_EQ(pytania.skrypt.komunikaty(),
              QStringList({"Firma: Beta Handel\r\nnie może być zmieniona, ponieważ jest aktualnie edytowana \r\nprzez "
                           "innego użytkownika."}));
    EXPECT_FALSE(o->ZmienionoFirmy());
    {
        // Tried on the window's own connection after the refusal. Had the refused edit released
        // the key on its way out, this attempt would succeed.
        TBlokada nasza(s.polaczenie);
        EXPECT_FALSE(nasza.Zablokuj(klucz)) << "the refused caller's release leaves the other user's lock";
    }
    drugi.odblokuj(klucz);

    // Free: the editor opens on the row, behind the row's lock; Enter in the list does the same.
    bool zablokowanyWEdytorze = false;
    // Runs inside the editor stub, the only moment when the window should hold the key. The other
    // instance tries to take it, and a failure means that it is held; the result is kept in a flag
    // and checked once the editor has closed.
    wEdytorze = [&](int) { zablokowanyWEdytorze = !drugi.wolny(klucz); };
    wybierz(*o, "Beta Handel");
    // Return goes to whatever has the focus, so the next key press proves something about the list
    // only if the focus is there.
    EXPECT_EQ(u::Fokus(), lista(*o));
    u::Klawisz(Qt::Key_Return);
    // One call in all: the refused attempt never got as far as the editor.
    EXPECT_EQ(wywolania, (QList<Wywolanie>{{2025, beta}}));
    EXPECT_TRUE(zablokowanyWEdytorze);
    EXPECT_TRUE(drugi.wolny(klucz));
    EXPECT_TRUE(o->ZmienionoFirmy());
    EXPECT_EQ(nazwaBiezacej(*o), "Beta Handel");
    // Still the one message from the refusal; the successful edit added none.
    EXPECT_EQ(pytania.skrypt.komunikaty().size(), 1);
}

TEST_F(Ustawienia, EditOfACompanyTakenAwayMeanwhileSaysSoAndOpensNothing) {
    mojRoster(10, 2025);
    const int beta = mojRoster(20, 2025);
    auto o = okno();
    wybierz(*o, "Beta Handel");
    // An administrator takes the company away meanwhile.
    fb::exec(s.baza(), "delete from P7341_ZLD_UZYTKOWNICY where ID_ZLD_FIRMY = :F", {{"F", beta}});
    s.baza().commitRetaining();
    // The list was read before the link went and still shows Beta, so the command has to check
    // access again at this point. It then reads the list anew, and the focus falls on the
    // remaining line.
    u::Kliknij(o.get(), "Edytuj");
    EXPECT_TRUE(wywolania.isEmpty());
    EXPECT_EQ(pytania.skrypt.komunikaty(), QStringList({"Administrator odebrał dostęp do tej firmy!"}));
    EXPECT_EQ(nazwy(*o), QStringList({"Alfa Budownictwo sp. z o.o."}));
    EXPECT_EQ(nazwaBiezacej(*o), "Alfa Budownictwo sp. z o.o.");
}

TEST_F(Ustawienia, AddOpensTheEditorInAddModeAndTheListShowsWhatItWrote) {
    mojRoster(10, 2025);
    auto o = okno();
    // Plays the part of an editor that saved: a new row and its link appear while it is open. The
    // stub still answers false, so the list has to be read again regardless of the answer.
    wEdytorze = [&](int) { mojRoster(30, 2025); };
    u::Kliknij(o.get(), "Dodaj");
    EXPECT_EQ(wywolania, (QList<Wywolanie>{{2025, 0}}));
    EXPECT_EQ(nazwy(*o), QStringList({"Alfa Budownictwo sp. z o.o.", "<b>Gamma</b> & Synowie"}));
    EXPECT_TRUE(o->ZmienionoFirmy()) << "whatever the editor did";

    // Without a stand-in the company-year editor itself opens, in add mode.
    TFrmUstawienia zwykle(s.polaczenie, *s.parametry, 2025, &s.raport);
    u::Pokaz(&zwykle);
    bool edytor = false;
    // Must be set before the click, because the click does not return while the modal editor is
    // open. The timer fires in the editor's own event loop, and the reject there lets the click
    // finish. If some other window or none is open, the cast gives null and the flag stays false.
    QTimer::singleShot(50, [&] {
        if (auto* w = qobject_cast<TFrmEdycjaFirm*>(QApplication::activeModalWidget())) {
            edytor = true;
            w->reject();
        }
    });
    u::Kliknij(&zwykle, "Dodaj");
    EXPECT_TRUE(edytor);
    EXPECT_TRUE(zwykle.isVisible());
}

TEST_F(Ustawienia, YearCopyAsksFirstKeepsWhatItCopiedAfterCancelAndSaysWhenItFailed) {
    mojRoster(10, 2024, {{"EMAIL", "alfa@firma.pl"}});
    mojRoster(20, 2024);
    {
        auto o = okno();
        pytania.skrypt.odpowiedziTakNie = {false};
        u::Kliknij(o.get(), "Kopiuj firmy z poprzedniego roku");
        ASSERT_EQ(pytania.skrypt.wpisy.size(), 1);
        EXPECT_EQ(pytania.skrypt.wpisy[0].tytul, "Potwierdzenie");
        EXPECT_EQ(pytania.skrypt.wpisy[0].tekst, PytanieKopia);
        EXPECT_FALSE(pytania.skrypt.wpisy[0].domyslnieTak);
        EXPECT_TRUE(nazwy(*o).isEmpty());
        EXPECT_FALSE(o->ZmienionoFirmy());

        pytania.skrypt.odpowiedziTakNie = {true};
        u::Kliknij(o.get(), "Kopiuj firmy z poprzedniego roku");
        EXPECT_EQ(nazwy(*o), QStringList({"Alfa Budownictwo sp. z o.o.", "Beta Handel"}));
        // The copy ends with its report.
        EXPECT_EQ(pytania.skrypt.komunikaty(),
                  QStringList({"Skopiowano firm z roku 2024: 2.\r\nNie pominięto żadnej firmy."}));
        EXPECT_EQ(nazwy(*o, KolumnaEmail).value(0), "alfa@firma.pl");
        EXPECT_TRUE(o->ZmienionoFirmy());
        // Cancel closes the window but does not take the copy back: the count after this block
        // still finds both rows of 2025.
        u::Kliknij(o.get(), "Anuluj");
        EXPECT_FALSE(o->isVisible());
    }
    EXPECT_EQ(liczba("select count(*) from P7341_ZLD_FIRMY where ROK = 2025"), 2);

    // A copy the database refuses: the message, the roster as it was, no flag.
    mojRoster(30, 2024);
    // Beta loses its 2025 link so that a half-done copy would show. Had the copy linked Beta again
    // and kept that when Gamma failed, the final list would hold two names instead of Alfa alone.
    fb::exec(s.baza(), "delete from P7341_ZLD_UZYTKOWNICY u where exists (select 1 from P7341_ZLD_FIRMY f where "
                       "f.ID = u.ID_ZLD_FIRMY and f.ROK = 2025 and f.IDFIRMY = 20)");
    s.baza().commitRetaining();
    // The exception is committed before the trigger that refers to it is created. The trigger
    // refuses company 30 only, so the copy meets the error on one particular row and not on every
    // insert.
    s.baza().execute("create exception E_KOPIA 'odmowa'");
    s.baza().commitRetaining();
    s.baza().execute("create trigger T_KOPIA for P7341_ZLD_FIRMY active before insert position 0 as begin "
                     "if (new.IDFIRMY = 30) then exception E_KOPIA; end");
    s.baza().commitRetaining();
    auto o = okno();
    // Drops the questions and the report of the first part, so that the next check sees only the
    // failure message.
    pytania.skrypt.wpisy.clear();
    pytania.skrypt.odpowiedziTakNie = {true};
    u::Kliknij(o.get(), "Kopiuj firmy z poprzedniego roku");
    EXPECT_EQ(pytania.skrypt.komunikaty(), QStringList({"Nie udało się skopiować firm z poprzedniego roku!"}));
    EXPECT_EQ(nazwy(*o), QStringList({"Alfa Budownictwo sp. z o.o."}));
    EXPECT_FALSE(o->ZmienionoFirmy());
}

TEST_F(Ustawienia, LayoutResetAsksDeletesEveryUsersGridLayoutsAndAsksForTheModuleToClose) {
    TParametry& p = *s.parametry;
    p.ZapiszStrumien(-1, "GridMain1", "uklad1");
    p.ZapiszStrumien(-1, "GridMain2", "uklad2");
    p.ZapiszStrumien(-1, "GridRaport1_10_0", "raport");
    // Not a grid layout, and therefore the witness: the reset must delete the three Grid keys and
    // leave this one as it was.
    p.ZapiszTekst(-1, "OKNO_WYSOKOSC1", "700");
    auto o = okno();
    u::WybierzZakladke(o.get(), "Parametry różne");

    pytania.skrypt.odpowiedziTakNie = {false};
    u::Kliknij(o.get(), "Przywróć domyślne ustawienia tabeli głównej");
    ASSERT_EQ(pytania.skrypt.wpisy.size(), 1);
    EXPECT_EQ(pytania.skrypt.wpisy[0].tytul, "Potwierdzenie");
    EXPECT_EQ(pytania.skrypt.wpisy[0].tekst, PytanieUklad);
    // Enter alone does not close the module.
    EXPECT_FALSE(pytania.skrypt.wpisy[0].domyslnieTak);
    EXPECT_TRUE(o->isVisible());
    EXPECT_FALSE(o->ZamknijModul());
    EXPECT_EQ(p.CzytajStrumien(-1, "GridMain2"), "uklad2");

    pytania.skrypt.odpowiedziTakNie = {true};
    u::Kliknij(o.get(), "Przywróć domyślne ustawienia tabeli głównej");
    // The window closes itself but only raises a flag for the module; closing that is left to
    // whoever opened the window. The flag for changed companies stays clear, as no roster row was
    // touched.
    EXPECT_FALSE(o->isVisible());
    EXPECT_TRUE(o->ZamknijModul());
    EXPECT_FALSE(o->ZmienionoFirmy());
    for (const char* k : {"GridMain1", "GridMain2", "GridRaport1_10_0"}) EXPECT_TRUE(p.CzytajStrumien(-1, k).isEmpty()) << k;
    EXPECT_EQ(p.CzytajTekst(-1, "OKNO_WYSOKOSC1"), "700");

    // A new show starts with both flags clear.
    u::Pokaz(o.get());
    EXPECT_FALSE(o->ZamknijModul());
    // "Zapisz" wants the office's address.
    u::WybierzZakladke(o.get(), "Parametry e-mail");
    u::KliknijW(u::Pole(o.get(), "Adres e-mail:"));
    u::Zastap("biuro@example.pl");
    u::Kliknij(o.get(), "Zapisz");
    EXPECT_EQ(o->result(), QDialog::Accepted);
}

TEST_F(Ustawienia, FitsALaptopScreen) {
    auto o = okno();
    // Takes the larger of the layout's hint and the minimum set on the window, since either can
    // stop it from shrinking.
    const QSize najmniejszy = o->minimumSizeHint().expandedTo(o->minimumSize());
    // The limits come to 1346 by 698 pixels, which leaves a margin on a 1366 by 768 screen.
    EXPECT_LE(najmniejszy.width(), 1366 - 20);
    EXPECT_LE(najmniejszy.height(), 768 - 40 - 30);
    // The screen the window was fitted to (the fixture may stand in for the real one).
    const QRect ekran = DostepneEkrany().value(0, QGuiApplication::primaryScreen()->availableGeometry());
    // The frame may be larger than the screen only when the window's own minimum is; otherwise the
    // screen is the limit.
    EXPECT_LE(o->frameGeometry().width(), std::max(ekran.width(), o->minimumWidth()));
    EXPECT_LE(o->frameGeometry().height(), std::max(ekran.height(), o->minimumHeight()));
}

}  // namespace
