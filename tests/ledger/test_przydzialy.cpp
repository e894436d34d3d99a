// Caretaker assignment on a real main database: the list of links, the choice of companies,
// linking users (with the bare roster row it may create) and removing links under the roster
// row's lock.
#include "tests/ledger/SrodowiskoLedgera.h"
#include "tests/wspolne/DrugiUzytkownik.h"

#include "db/uBlokada.h"
#include "ledger/UPrzydzialy.h"
#include "db/uPolaczenie.h"

#include <functional>
#include <utility>

using namespace tavik;
using namespace ledgertest;

namespace {

// The check of a new roster row below spells this year out as 2026 in its SQL, so the two must
// change together.
constexpr int Rok = 2026;

// Company 10 (number 1) of type 0, company 20 (number 2) with two shareholders in 2026, a test
// company 30 (number 3) with one; user 1 has rights to numbers 1 and 2 only.
class Przydzialy : public ::testing::Test {
protected:
    void SetUp() override {
        p.UstawZglaszanie(&ZglaszanieOkien());
        fb::Database& b = s.glowna();
        s.dodajFirme(10, 1, QStringLiteral("Alfa Sp. z o.o."), false);
        s.dodajFirme(20, 2, QStringLiteral("Beta s.c."), false);
        s.dodajFirme(30, 3, QStringLiteral("Testowa s.c."), false);
        // Type 1 is what makes a company appear once per shareholder in the choice; company 10
        // keeps type 0 and appears once, as a whole.
        b.execute(QStringLiteral("update AD_FIRMS set FIRM_TYPE = 1 where ID in (20, 30)"));
        b.execute(QStringLiteral("update AD_FIRMS set TESTOWA = 1 where ID = 30"));
        // Shares refer to a year by its row ID, not its number: ID 1 is 2026 and ID 2 is 2025.
        s.dodajRok(1, Rok);
        s.dodajRok(2, Rok - 1);
        s.dodajUdzialowca(5, QStringLiteral("Nowak"), QStringLiteral("Jan"), 1);
        s.dodajUdzialowca(6, QStringLiteral("Kowalska"), QStringLiteral("Ewa"), 1);
        s.dodajUdzialowca(7, QStringLiteral("Zeszłoroczny"), QStringLiteral("Adam"), 2);
        s.dodajUdzialowca(8, QStringLiteral("Testowy"), QStringLiteral("Tomasz"), 1);
        // ID_W_SYSTEMIE holds the company's ID, not its number: source 1 belongs to company 20 and
        // source 2 to company 30.
        wstaw(b, QStringLiteral("Q7_ZRODLA_PRZYCHODOW"), {{"ID", 1}, {"ID_W_SYSTEMIE", 20}});
        wstaw(b, QStringLiteral("Q7_ZRODLA_PRZYCHODOW"), {{"ID", 2}, {"ID_W_SYSTEMIE", 30}});
        int id = 0;
        // Each entry is source, shareholder, year ID. Shareholder 7 has his share under year ID 2,
        // that is 2025, which keeps him out of the choice for 2026.
        for (auto [zrodlo, udzialowiec, rok] : {std::tuple{1, 5, 1}, {1, 6, 1}, {1, 7, 2}, {2, 8, 1}})
            wstaw(b, QStringLiteral("Q7_UDZIALY"), {{"ID", ++id}, {"ID_ZRODLA", zrodlo}, {"ID_UDZIALOWCA", udzialowiec},
                                                     {"LATA_KALEND_ID", rok}, {"UDZIAL", 50}});
        // FIRMID takes company IDs as well, 10 and 20, which are the numbers 1 and 2. Only user 1
        // gets rows here.
        for (int firma : {10, 20}) wstaw(b, QStringLiteral("AD_FIRM_RIGHTS"), {{"ID", firma}, {"USERID", 1}, {"FIRMID", firma}});
        // Commits, so that the other connections opened by some tests can see the data, while the
        // transaction context stays usable for further statements.
        b.commitRetaining();
    }
    // Returns a count rather than a yes or no, so a link inserted twice shows as 2 instead of
    // passing unnoticed.
    int linki(int idZldFirmy, int idUzytkownika) {
        return int(skalar(s.glowna(),
                          QStringLiteral("select count(*) from P7341_ZLD_UZYTKOWNICY where ID_ZLD_FIRMY = :F and "
                                         "ID_UZYTKOWNIKA = :U"),
                          {{QStringLiteral("F"), idZldFirmy}, {QStringLiteral("U"), idUzytkownika}})
                       .toInt());
    }
    // Counts the whole table without a filter, so a stray row for any company, shareholder or year
    // is caught too.
    int rosterow() {
        return int(skalar(s.glowna(), QStringLiteral("select count(*) from P7341_ZLD_FIRMY")).toInt());
    }
    // The label must match exactly. A miss is recorded as a failure that does not stop the test,
    // and the caller goes on with an empty choice, so the first message is the one to read.
    TFirmaDoWyboru wybor(const QString& etykieta) {
        for (const TFirmaDoWyboru& f : p.FirmyDoWyboru(Rok))
            if (f.Etykieta == etykieta) return f;
        ADD_FAILURE() << "no choice " << etykieta.toStdString();
        return {};
    }

    // Members are constructed in the order declared and destroyed in reverse; the environment must
    // stay above the object that is built from its connection.
    Srodowisko s;
    TPrzydzialy p{s.polaczenie};
    TPytaniaZastepcze pytania;
};

TEST_F(Przydzialy, TheChoiceListsShareholdersOfTheYearAndCompaniesAsAWholeWithoutTestCompanies) {
    // Flattening each choice to one string lets a single comparison check the content, the order
    // and the absence of extra entries. Within number 2, shareholder 6 comes before 5, so the
    // order does not follow the IDs; 0 stands for the company as a whole.
    QStringList etykiety;
    for (const TFirmaDoWyboru& f : p.FirmyDoWyboru(Rok))
        etykiety << QStringLiteral("%1|%2|%3").arg(f.NrFirmy).arg(f.IdUdzialowca).arg(f.Etykieta);
    // Number 2's short name is "Beta s.c." (the writer cuts full names to 20 characters).
    EXPECT_EQ(etykiety, (QStringList{QStringLiteral("1|0|Alfa Sp. z o.o."),
                                     QStringLiteral("2|6|Beta s.c. Kowalska Ewa"),
                                     QStringLiteral("2|5|Beta s.c. Nowak Jan")}));
    EXPECT_EQ(p.Uzytkownicy().size(), 3);
}

TEST_F(Przydzialy, ACompanyWithoutARosterRowGetsOneOwnedByTheFocusedUserAndTheLinks) {
    const TFirmaDoWyboru alfa = wybor(QStringLiteral("Alfa Sp. z o.o."));
    // The third argument is the focused user, who becomes the owner of a new roster row. The list
    // holds the users to link, and each of them gets a link of his own.
    ASSERT_TRUE(p.Przydziel(alfa, Rok, 3, {{2, QStringLiteral("Bartosz Drugi")}, {3, QStringLiteral("Celina Trzecia")}}));
    const int id = int(skalar(s.glowna(), QStringLiteral("select ID from P7341_ZLD_FIRMY where IDFIRMY = 10 and "
                                                         "IDUDZIALOWCA = 0 and ROK = 2026")).toInt());
    // No matching row would turn into 0 here, and every later check would then look at the wrong
    // ID, so the test stops.
    ASSERT_GT(id, 0);
    EXPECT_EQ(skalar(s.glowna(), QStringLiteral("select ID_UZYTKOWNIKA from P7341_ZLD_FIRMY where ID = :I"),
                     {{QStringLiteral("I"), id}}).toInt(), 3);
    EXPECT_EQ(linki(id, 2), 1);
    EXPECT_EQ(linki(id, 3), 1);
    ASSERT_EQ(pytania.skrypt.komunikaty().size(), 1);
    EXPECT_TRUE(pytania.skrypt.komunikaty()[0].startsWith(
        QStringLiteral("UWAGA! \r\nPrzypisywanie użytkowników do firmy: Alfa Sp. z o.o.\r\n")));

    // Again, with one user already linked: no second link, no second roster row, no notice.
    ASSERT_TRUE(p.Przydziel(alfa, Rok, 1, {{2, QStringLiteral("Bartosz Drugi")}}));
    EXPECT_EQ(linki(id, 2), 1);
    EXPECT_EQ(rosterow(), 1);
    EXPECT_EQ(pytania.skrypt.komunikaty().size(), 1);

    const QList<TPrzydzial> lista = p.Lista(Rok);
    // The list has one entry per link, not per roster row: one row with users 2 and 3 gives two
    // entries.
    ASSERT_EQ(lista.size(), 2);
    EXPECT_EQ(lista[0].NazwaFirmy, QStringLiteral("Alfa Sp. z o.o."));
    EXPECT_EQ(lista[0].Opiekun, QStringLiteral("Bartosz Drugi"));
    EXPECT_EQ(lista[0].Udzialowiec, QString());
    // The key is the two numbers written side by side, user first: user 2 and roster row 5 would
    // give "25".
    EXPECT_EQ(lista[0].UzytkownikFirma, QStringLiteral("2") + QString::number(id));
}

TEST_F(Przydzialy, WithoutRightsEveryUserIsSkippedWithTheWordingForOneOrSeveral) {
    s.glowna().execute(QStringLiteral("delete from AD_FIRM_RIGHTS"));
    s.glowna().commitRetaining();
    // Picked after all rights are gone and still found, so the choice is not filtered by rights;
    // they are checked when the users are linked.
    const TFirmaDoWyboru nowak = wybor(QStringLiteral("Beta s.c. Nowak Jan"));
    // A user skipped for lack of rights is reported by a message, not by the result: the call
    // still returns true when nobody was linked.
    EXPECT_TRUE(p.Przydziel(nowak, Rok, 1, {{2, QStringLiteral("Bartosz Drugi")}, {3, QStringLiteral("Celina Trzecia")}}));
    QStringList k = pytania.skrypt.komunikaty();
    ASSERT_EQ(k.size(), 3);  // the notice of the new roster row, then one per user
    EXPECT_EQ(k[1], QStringLiteral("Użytkownikowi Bartosz Drugi\r\nnie można przydzielić wybranej firmy, ponieważ "
                                   "administrator lub użytkownik nie ma uprawnień do jej obsługi. \r\n"
                                   "Uprawnienie nadaje się w systemie BREVIK SQL!"));
    EXPECT_TRUE(k[2].startsWith(QStringLiteral("Użytkownikowi Celina Trzecia\r\n")));
    EXPECT_EQ(int(skalar(s.glowna(), QStringLiteral("select count(*) from P7341_ZLD_UZYTKOWNICY")).toInt()), 0);
    // The bare roster row stays: the links are what is refused, not the company.
    EXPECT_EQ(rosterow(), 1);

    // Empties the recorded messages so the indexes start at 0 again. The roster row exists by now,
    // so the single message left is the refusal.
    pytania.skrypt.wpisy.clear();
    EXPECT_TRUE(p.Przydziel(nowak, Rok, 1, {{2, QStringLiteral("Bartosz Drugi")}}));
    k = pytania.skrypt.komunikaty();
    ASSERT_EQ(k.size(), 1);
    // With one user in the call the text leaves out the words about the administrator; the call
    // with two users above had them.
    EXPECT_TRUE(k[0].contains(QStringLiteral("\r\nnie można przydzielić wybranej firmy, ponieważ nie ma uprawnień do jej "
                                             "obsługi. \r\n")));
}

TEST_F(Przydzialy, AFailingLinkTakesBackTheRosterRowMadeInTheSamePress) {
    const TFirmaDoWyboru kowalska = wybor(QStringLiteral("Beta s.c. Kowalska Ewa"));
    // User 99 does not exist, and the link's insert fails on a check the test adds.
    s.glowna().execute(QStringLiteral("alter table P7341_ZLD_UZYTKOWNICY add constraint TEST_TYLKO_ZNANI "
                                      "check (ID_UZYTKOWNIKA < 50)"));
    // Firebird puts a schema change into effect at commit, so the constraint must be committed
    // before the call that is to run into it.
    s.glowna().commitRetaining();
    // User 2 satisfies the constraint and is listed before 99, which breaks it. The roster row and
    // every link of one press succeed or vanish together, so user 2 must not remain linked either.
    EXPECT_FALSE(p.Przydziel(kowalska, Rok, 1, {{2, QStringLiteral("Bartosz Drugi")}, {99, QStringLiteral("Nieznany")}}));
    EXPECT_EQ(rosterow(), 0);
    EXPECT_EQ(int(skalar(s.glowna(), QStringLiteral("select count(*) from P7341_ZLD_UZYTKOWNICY")).toInt()), 0);
}

TEST_F(Przydzialy, RemovingALinkKeepsTheRosterRowAndIsRefusedWhileTheRowIsLocked) {
    const int id = s.roster(20, 5, Rok);
    s.opiekun(id, 2);
    s.opiekun(id, 3);
    // Committed so that the other connections below work with a row they can see.
    s.glowna().commitRetaining();
    const QList<TPrzydzial> lista = p.Lista(Rok);
    ASSERT_EQ(lista.size(), 2);
    EXPECT_EQ(lista[0].Udzialowiec, QStringLiteral("Nowak Jan"));
    EXPECT_EQ(lista[0].IdUdzialowca, 5);
    EXPECT_EQ(lista[0].IdDeffir, id);
    EXPECT_EQ(lista[1].Opiekun, QStringLiteral("Celina Trzecia"));
    {
        // This block limits how long the other user holds the row; the next block can take the
        // same lock only once it has been released.
        testy::DrugiUzytkownik drugi(s.sciezkaGlownej());
        ASSERT_TRUE(drugi.zablokuj(TBlokada::KluczFirmy(id)));
        p.UsunPrzydzial(2, id, QStringLiteral("Bartosz Drugi"), QStringLiteral("Nowak Jan"), QStringLiteral("Beta s.c."));
        // This holder has given no name, so the message speaks of another user in general. Compare
        // the next block, where a name is set.
        EXPECT_EQ(pytania.skrypt.komunikaty(),
                  QStringList{QStringLiteral("Nie można usunąć powiązania z firmą Beta s.c. Nowak Jan\r\n"
                                             "z użytkownikiem Bartosz Drugi,\r\nponieważ firma jest aktualnie "
                                             "edytowana przez innego użytkownika.")});
        EXPECT_EQ(linki(id, 2), 1);
    }
    {
        // Held by another module instance: the message names its user.
        fb::Database inna;
        inna.setName(s.sciezkaGlownej());
        inna.connect();
        // The name is attached to the connection before the lock is taken, so whoever is refused
        // can be told who holds it.
        TBlokada::UstawUzytkownika(inna, QStringLiteral("Celina Trzecia"));
        {
            // The inner scope ends the lock object before its connection's locks are released and
            // the connection is closed.
            TBlokada jej(inna);
            ASSERT_TRUE(jej.Zablokuj(TBlokada::KluczFirmy(id)));
            pytania.skrypt.wpisy.clear();
            p.UsunPrzydzial(2, id, QStringLiteral("Bartosz Drugi"), QStringLiteral("Nowak Jan"),
                            QStringLiteral("Beta s.c."));
            ASSERT_EQ(pytania.skrypt.komunikaty().size(), 1);
            EXPECT_TRUE(pytania.skrypt.komunikaty()[0].endsWith(
                QStringLiteral("ponieważ firma jest aktualnie edytowana przez użytkownika Celina Trzecia.")))
                << pytania.skrypt.komunikaty()[0].toStdString();
            EXPECT_EQ(linki(id, 2), 1);
        }
        // Takes the address of a local connection, so it has to run while that object still
        // exists, and here before it is disconnected.
        q7::ZwolnijBlokady(&inna);
        inna.disconnect();
    }
    p.UsunPrzydzial(2, id, QStringLiteral("Bartosz Drugi"), QStringLiteral("Nowak Jan"), QStringLiteral("Beta s.c."));
    EXPECT_EQ(linki(id, 2), 0);
    EXPECT_EQ(linki(id, 3), 1);
    EXPECT_EQ(rosterow(), 1);
    // The lock was given back: another connection takes it at once.
    testy::DrugiUzytkownik trzeci(s.sciezkaGlownej());
    EXPECT_TRUE(trzeci.wolny(TBlokada::KluczFirmy(id)));
}

}  // namespace

namespace {

// The messages of the first administrator; his "UWAGA!" box, while it is open, is when the
// second one presses "Przydziel" for the same company.
class PytaniaZeWstawka : public TPytaniaSkrypt {
public:
    // Run once, at the first "UWAGA!" message, then cleared. Left empty, the class only records
    // messages.
    std::function<void()> wstawka;
    void Komunikat(const QString& tekst, Ikona ikona) override {
        TPytaniaSkrypt::Komunikat(tekst, ikona);
        // The exchange empties the member before the call, so a further "UWAGA!" raised inside the
        // callback cannot start it again. Because the message is recorded first, it also stands
        // ahead of any that the callback causes.
        if (wstawka && tekst.startsWith(QStringLiteral("UWAGA!"))) std::exchange(wstawka, nullptr)();
    }
};

}  // namespace

TEST_F(Przydzialy, TwoAdministratorsAssigningOneNewCompanyAtOnceMakeOneRosterRow) {
    // A separate connection with its own transaction, so the two administrators meet in the
    // database as two running programs would.
    TPolaczenie drugie;
    drugie.Baza.StringPolaczenia = s.sciezkaGlownej();
    drugie.Baza.Uzytkownik = QStringLiteral("SYSDBA");
    drugie.IdUzytkownika = 1;
    drugie.NumerFirmy = 1;
    ASSERT_TRUE(drugie.Polacz());
    TPrzydzialy jego(drugie);
    jego.UstawZglaszanie(&ZglaszanieOkien());
    const TFirmaDoWyboru alfa = wybor(QStringLiteral("Alfa Sp. z o.o."));

    PytaniaZeWstawka moje;
    // Replaces the global message handler, so the messages of both administrators land in one
    // script. The previous one must be put back before this local object is destroyed.
    TPytania* poprzednie = UstawPytania(&moje);
    // Starts as true so that the later check for false also proves the callback ran.
    bool jegoWynik = true;
    moje.wstawka = [&] { jegoWynik = jego.Przydziel(alfa, Rok, 3, {{3, QStringLiteral("Celina Trzecia")}}); };
    // The second call runs inside this one, on the same thread, while the first administrator's
    // box is open. The first cannot continue until it returns, so the second must give up after a
    // limited wait, or both would hang.
    const bool mojWynik = p.Przydziel(alfa, Rok, 2, {{2, QStringLiteral("Bartosz Drugi")}});
    UstawPytania(poprzednie);
    EXPECT_TRUE(mojWynik);
    // The second waited a moment, then was told; nothing of his was written.
    EXPECT_FALSE(jegoWynik);
    EXPECT_EQ(rosterow(), 1);
    // Message 0 is the first administrator's notice and message 1 the refusal shown to the second.
    ASSERT_EQ(moje.komunikaty().size(), 2);
    EXPECT_EQ(moje.komunikaty()[1],
              QStringLiteral("Firmę Alfa Sp. z o.o. dodaje w tej chwili do Tavik inny użytkownik. Spróbuj ponownie za "
                             "chwilę."));
    // Once more: he finds the first one's row and links his user to it.
    EXPECT_TRUE(jego.Przydziel(alfa, Rok, 3, {{3, QStringLiteral("Celina Trzecia")}}));
    EXPECT_EQ(rosterow(), 1);
    // No condition is needed, since the count just above established that the table holds a single
    // row.
    const int id = int(skalar(s.glowna(), QStringLiteral("select ID from P7341_ZLD_FIRMY")).toInt());
    EXPECT_EQ(linki(id, 2), 1);
    EXPECT_EQ(linki(id, 3), 1);
    q7::ZwolnijBlokady(&drugie.BazaGlowna);
    drugie.BazaGlowna.disconnect();
}
