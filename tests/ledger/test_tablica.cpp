// The board of one month for administrators and other users, and the year query of one company.
#include "tests/ledger/SrodowiskoLedgera.h"
#include "tests/wspolne/InstalacjaDemo.h"
#include "tools/tavik-refresh/DemoRoster.h"
#include "ledger/UInfoFirmy.h"
#include "ledger/uStartModulu.h"
#include "tools/tavik-refresh/PolaczenieInstalacji.h"
#include "db/uPolaczenie.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace ledgertest;
using tavik::TInfoFirmy;

namespace {

constexpr int Rok = 2024, Mies = 5;

class Tablica : public ::testing::Test {
protected:
    void SetUp() override {
        s.dodajFirme(1, 1, QStringLiteral("Zeta Sp. z o.o."), false);
        s.dodajFirme(2, 2, QStringLiteral("Alfa s.c."), false);
        s.dodajFirme(3, 3, QStringLiteral("Beta"), false);
        s.dodajFirme(4, 4, QStringLiteral("Gamma"), false);
        s.dodajUdzialowca(7, QStringLiteral("Nowak"), QStringLiteral("Ewa"));
        const int alfa = s.roster(2, 0, Rok, {{"EMAIL", "alfa@example.pl"}, {"UWAGI", "opis Alfy"}, {"VAT_8", 1}});
        s.opiekun(alfa, 1);
        s.opiekun(alfa, 2);
        s.opiekun(s.roster(2, 7, Rok), 2);
        s.opiekun(s.roster(1, 0, Rok), 1);
        s.opiekun(s.roster(3, 0, Rok), 3);
        s.roster(4, 0, Rok);  // nobody's
        s.wstawWierszDanych(2, 0, Rok, 4, {{"BO_PRZENIESIONY", 1}});
        s.wstawWierszDanych(2, 0, Rok, Mies,
                            {{"BO_PRZENIESIONY", 0}, {"ZUS_CZY_PR", 0}, {"ZUS_DATA_PR", QDate(2024, 1, 31)},
                             {"PODATEK_STALY_CIT", 1}, {"PODATEK_CITW", 0}, {"PODATEK_STALY_CIT_KWOTA", 200.0}});
        s.wstawWierszDanych(2, 7, Rok, Mies);
        s.wstawWierszDanych(1, 0, Rok, Mies,
                            {{"ZUS_CZY_PR", 2}, {"ZUS_DATA_PR", QDate(2024, 1, 31)}, {"PODATEK_STALY", 1},
                             {"PODATEK_PIT5W", 1}, {"PODATEK_STALY_KWOTA", 100.0}, {"PODATEK_STALY_CIT", 1},
                             {"PODATEK_CITW", 1}, {"PODATEK_STALY_CIT_KWOTA", 200.0}});
        s.wstawWierszDanych(3, 0, Rok, Mies, {{"PODATEK_STALY", 1}, {"PODATEK_STALY_KWOTA", 100.0}});
        s.wstawWierszDanych(4, 0, Rok, Mies);
        s.wstawWierszDanych(1, 0, Rok, 6);
        fb::exec(s.glowna(), QStringLiteral("update P7341_ZLD_DANE set LOG_IDUSER_ZM = 3"));
        s.glowna().commitRetaining();
        info.Rok = Rok;
        info.Miesiac = Mies;
    }
    QString klucz(int wiersz) {
        const auto& t = info.Tablica();
        return t.Wartosc(wiersz, "IDFIRMY").toString() + QLatin1Char('/') + t.Wartosc(wiersz, "IDUDZIALOWCA").toString();
    }
    int wiersz(const QString& k) {
        for (int i = 0; i < info.Tablica().Wiersze.size(); ++i)
            if (klucz(i) == k) return i;
        return -1;
    }
    fb::Value w(const QString& k, const char* kolumna) { return info.Tablica().Wartosc(wiersz(k), QLatin1String(kolumna)); }

    Srodowisko s;
    TInfoFirmy info{s.polaczenie, s.raport, *s.parametry};
};

// The board built the direct way, narrowed to the columns that tell the rows apart and show their
// caretakers, each row as text. The administrator's: the assignments looked up by subqueries for
// every row, the whole list distinct and sorted. A user's: the rows joined to his assignments,
// distinct, in the order of the month rows.
QStringList tablicaWprost(fb::Database& b, int rok, int miesiac, int idUzytkownika, bool administrator = true) {
    const QString kolumny = QStringLiteral(
        "select distinct d.ID, d.IDFIRMY, d.IDUDZIALOWCA, f.SHORTNAME, f.FULLNAME, f.NUMBER, "
        "coalesce((select coalesce(ud.nazwisko, '') || ' ' || coalesce(ud.imie_pierwsze, '') from q7_udzialowcy ud "
        "where ud.id = d.IDUDZIALOWCA), '') as Udzialowiec, wf.EMAIL, wf.UWAGI, d.UWAGI, d.ZUS_SUMA, ");
    const QString zrodlo = QStringLiteral(
        "from P7341_ZLD_DANE d join P7341_ZLD_FIRMY wf on (d.IdFirmy = wf.IdFirmy and d.IDUDZIALOWCA = wf.idudzialowca "
        "and d.ROK = wf.ROK ) left join AD_FIRMS f on f.ID = d.IDFIRMY ");
    fb::Query q(
        b,
        administrator
            ? kolumny +
                  QStringLiteral(
                      "case when exists (select 1 from P7341_ZLD_UZYTKOWNICY cu where cu.ID_ZLD_FIRMY = wf.ID and "
                      "cu.ID_UZYTKOWNIKA = :IDU) then 1 else 0 end, "
                      "(select first 1 au.ID_UZYTKOWNIKA from P7341_ZLD_UZYTKOWNICY au where au.ID_ZLD_FIRMY = wf.ID), "
                      "(select cast(list(un.NAME) as varchar(8000)) from P7341_ZLD_UZYTKOWNICY lu join AD_USERS un on "
                      "un.ID = lu.ID_UZYTKOWNIKA where lu.ID_ZLD_FIRMY = wf.ID) ") +
                  zrodlo +
                  QStringLiteral("where d.ROK = :ROK and d.MIESIAC = :MIESIAC "
                                 "and exists (select 1 from P7341_ZLD_UZYTKOWNICY x where x.ID_zld_firmy = wf.id) "
                                 "order by 5, 6, 7")
            : kolumny +
                  QStringLiteral(
                      "1, u.ID_UZYTKOWNIKA, (select un.NAME from AD_USERS un where un.ID = u.ID_UZYTKOWNIKA) ") +
                  zrodlo +
                  QStringLiteral("join P7341_ZLD_UZYTKOWNICY u on u.ID_zld_firmy = wf.id and u.id_uzytkownika = :IDU "
                                 "where d.ROK = :ROK and d.MIESIAC = :MIESIAC order by 1"));
    QStringList wynik;
    for (const fb::Query& r : q.run({{"ROK", rok}, {"MIESIAC", miesiac}, {"IDU", idUzytkownika}})) {
        QStringList w;
        for (int i = 0; i < r.fieldCount(); ++i)
            w << (r.field(i).isNull() ? QStringLiteral("null") : r.field(i).toString());
        wynik << w.join(QLatin1Char('|'));
    }
    return wynik;
}

// The same columns of the board the ledger opened.
QStringList tablicaLedgera(const tavik::TZbiorWierszy& t) {
    QStringList wynik;
    for (int i = 0; i < t.Wiersze.size(); ++i) {
        QStringList w;
        for (const char* c : {"ID", "IDFIRMY", "IDUDZIALOWCA", "NAZWASKROCONA", "NAZWAPELNA", "NRFIRMY", "UDZIALOWIEC",
                              "EMAIL", "UWAGI_F", "UWAGI", "ZUS_SUMA", "CZY_ADMIN", "ID_UZYTKOWNIKA", "WLASCICIEL"}) {
            const fb::Value v = t.Wartosc(i, QLatin1String(c));
            w << (v.isNull() ? QStringLiteral("null") : v.toString());
        }
        wynik << w.join(QLatin1Char('|'));
    }
    return wynik;
}

// The order of the administrator's board is that of the full name, the company number and the
// shareholder, a user's that of the month rows; rows alike in these (a roster row entered twice)
// may come in either order.
QStringList bezRemisow(QStringList wiersze, bool administrator = true) {
    auto klucz = [&](const QString& w) {
        return administrator ? w.section(QLatin1Char('|'), 4, 6) : w.section(QLatin1Char('|'), 0, 0);
    };
    for (qsizetype i = 0; i < wiersze.size();) {
        qsizetype j = i + 1;
        while (j < wiersze.size() && klucz(wiersze[j]) == klucz(wiersze[i])) ++j;
        std::sort(wiersze.begin() + i, wiersze.begin() + j);
        i = j;
    }
    return wiersze;
}

std::set<QString> nazwy(const QString& lista) {
    const QStringList l = lista.split(QLatin1Char(','));
    return std::set<QString>(l.begin(), l.end());
}

}  // namespace

TEST_F(Tablica, AdministratorSeesEveryRowWithACaretakerInOrder) {
    info.OtworzTablice();
    const auto& t = info.Tablica();
    QStringList klucze;
    for (int i = 0; i < t.Wiersze.size(); ++i) klucze << klucz(i);
    // By full name, then shareholder; the row looked after by two users once; nobody's row not.
    EXPECT_EQ(klucze, (QStringList{"2/0", "2/7", "3/0", "1/0"}));

    EXPECT_EQ(t.Kolumny.mid(0, 7), (QStringList{"ID", "IDFIRMY", "IDUDZIALOWCA", "NAZWASKROCONA", "NAZWAPELNA",
                                                "NRFIRMY", "UDZIALOWIEC"}));
    EXPECT_EQ(t.Kolumny.mid(t.Kolumny.size() - 2), (QStringList{"ID_UZYTKOWNIKA", "WLASCICIEL"}));
    for (const char* c : {"TERMIN_WYN", "CZY_ADMIN", "ZMIENIL", "VAT_8_W", "ZUS_CZY_PLACI", "WYNAGRODZENIA", "UWAGI_F",
                          "VAT_9M_W", "KP_CZAS"})
        EXPECT_GE(t.Kolumna(QLatin1String(c)), 0) << c;

    EXPECT_EQ(w("2/7", "UDZIALOWIEC").toString(), QStringLiteral("Nowak Ewa"));
    EXPECT_EQ(w("2/0", "UDZIALOWIEC").toString(), QString());
    EXPECT_EQ(w("2/0", "NAZWAPELNA").toString(), QStringLiteral("Alfa s.c."));
    EXPECT_EQ(w("2/0", "NRFIRMY").toInt(), 2);
    EXPECT_EQ(w("2/0", "EMAIL").toString(), QStringLiteral("alfa@example.pl"));
    EXPECT_EQ(w("2/0", "UWAGI_F").toString(), QStringLiteral("opis Alfy"));
    EXPECT_EQ(w("2/0", "VAT_8_W").toInt(), 1);
    EXPECT_EQ(w("1/0", "ZMIENIL").toString(), QStringLiteral("Celina Trzecia"));
    // "Czy Własna": assigned to the administrator himself.
    EXPECT_EQ(w("2/0", "CZY_ADMIN").toInt(), 1);
    EXPECT_EQ(w("1/0", "CZY_ADMIN").toInt(), 1);
    EXPECT_EQ(w("2/7", "CZY_ADMIN").toInt(), 0);
    EXPECT_EQ(w("3/0", "CZY_ADMIN").toInt(), 0);
    // Every caretaker by name, one of them by id.
    EXPECT_EQ(nazwy(w("2/0", "WLASCICIEL").toString()), (std::set<QString>{"Anna Admin", "Bartosz Drugi"}));
    EXPECT_TRUE(w("2/0", "ID_UZYTKOWNIKA").toInt() == 1 || w("2/0", "ID_UZYTKOWNIKA").toInt() == 2);
    EXPECT_EQ(w("3/0", "WLASCICIEL").toString(), QStringLiteral("Celina Trzecia"));
    EXPECT_EQ(w("3/0", "ID_UZYTKOWNIKA").toInt(), 3);
}

TEST_F(Tablica, ConditionalColumns) {
    info.OtworzTablice();
    struct Przypadek {
        const char* wiersz;
        const char* kolumna;
        QString wartosc;  // "null" for null
    };
    const Przypadek przypadki[] = {
        // The end of the preference only with a preference.
        {"1/0", "ZUS_DATA_PR", "2024-01-31"},
        {"2/0", "ZUS_DATA_PR", "null"},
        // Fixed amounts only where the fixed advance applies and the tax is filed.
        {"1/0", "PODATEK_STALY_KWOTA", "100.0000"},
        {"3/0", "PODATEK_STALY_KWOTA", "null"},
        {"1/0", "PODATEK_STALY_CIT_KWOTA", "200.0000"},
        {"2/0", "PODATEK_STALY_CIT_KWOTA", "null"},
        // Opening balance carried over in any month of the company's year, any shareholder.
        {"2/0", "BO_PRZENIESIONY", "1"},
        {"2/7", "BO_PRZENIESIONY", "1"},
        {"1/0", "BO_PRZENIESIONY", "0"},
    };
    for (const Przypadek& p : przypadki) {
        const fb::Value v = w(QLatin1String(p.wiersz), p.kolumna);
        EXPECT_EQ(v.isNull() ? QStringLiteral("null") : v.toString(), p.wartosc) << p.wiersz << " " << p.kolumna;
    }
}

TEST_F(Tablica, OtherUsersSeeTheirOwnRows) {
    s.polaczenie.CzyAdmin = false;
    s.polaczenie.IdUzytkownika = 2;
    info.OtworzTablice();
    std::set<QString> klucze;
    for (int i = 0; i < info.Tablica().Wiersze.size(); ++i) klucze.insert(klucz(i));
    EXPECT_EQ(klucze, (std::set<QString>{"2/0", "2/7"}));
    for (const char* k : {"2/0", "2/7"}) {
        EXPECT_EQ(w(QLatin1String(k), "WLASCICIEL").toString(), QStringLiteral("Bartosz Drugi"));
        EXPECT_EQ(w(QLatin1String(k), "ID_UZYTKOWNIKA").toInt(), 2);
        EXPECT_EQ(w(QLatin1String(k), "CZY_ADMIN").toInt(), 1);
    }
    info.Miesiac = 6;
    info.OtworzTablice();
    EXPECT_TRUE(info.Tablica().Wiersze.isEmpty());
}

TEST_F(Tablica, YearOfOneCompanyOncePerCaretaker) {
    fb::Query q(s.glowna());
    info.OtworzRok(q, Rok, 0, 2);
    const tavik::TZbiorWierszy z = tavik::TZbiorWierszy::Pobierz(q);
    ASSERT_EQ(z.Wiersze.size(), 4);
    QStringList okresy;
    for (int i = 0; i < z.Wiersze.size(); ++i) okresy << z.Wartosc(i, "OKRES").toString();
    EXPECT_EQ(okresy, (QStringList{"Kwiecień", "Kwiecień", "Maj", "Maj"}));
    EXPECT_EQ(nazwy(z.Wartosc(0, "WLASCICIEL").toString() + "," + z.Wartosc(1, "WLASCICIEL").toString()),
              (std::set<QString>{"Anna Admin", "Bartosz Drugi"}));
    EXPECT_EQ(z.Kolumny.first(), QStringLiteral("OKRES"));
    for (const char* c : {"TERMIN_WYN", "CZY_ADMIN", "VAT_9M_W", "WYNAGRODZENIA"}) EXPECT_LT(z.Kolumna(QLatin1String(c)), 0) << c;
    EXPECT_GE(z.Kolumna("PODATEK_STALY_CIT_KWOTA"), 0);
    EXPECT_EQ(z.Kolumny.mid(z.Kolumny.size() - 2), (QStringList{"ID_UZYTKOWNIKA", "WLASCICIEL"}));

    info.OtworzRok(q, Rok, 7, 2);
    EXPECT_EQ(tavik::TZbiorWierszy::Pobierz(q).Wiersze.size(), 1);
    // The same caretaker linked to the row a second time adds no rows.
    const int roster = int(skalar(s.glowna(), "select ID from P7341_ZLD_FIRMY where IDFIRMY = 2 and IDUDZIALOWCA = 7").toInt());
    s.opiekun(roster, 2);
    info.OtworzRok(q, Rok, 7, 2);
    EXPECT_EQ(tavik::TZbiorWierszy::Pobierz(q).Wiersze.size(), 1);
}

// Rows with two caretakers and without any, a roster row entered twice for one company (once
// exactly alike, once with its own address and caretakers), a caretaker unknown to the host:
// the same rows in the same order as the direct way gives.
TEST_F(Tablica, AdministratorsBoardAsTheDirectWayGivesIt) {
    const int drugi = s.roster(3, 0, Rok);  // company 3 once more, alike, with the same caretaker
    s.opiekun(drugi, 3);
    const int trzeci = s.roster(3, 0, Rok, {{"EMAIL", "beta@example.pl"}});
    s.opiekun(trzeci, 2);
    s.opiekun(trzeci, 99);  // no such user
    s.opiekun(trzeci, 1);
    s.glowna().commitRetaining();
    s.opiekun(trzeci, 2);  // the same user twice
    s.glowna().commitRetaining();
    info.OtworzTablice();
    const QStringList wprost = tablicaWprost(s.glowna(), Rok, Mies, s.polaczenie.IdUzytkownika);
    EXPECT_EQ(wprost.size(), 5);  // 2/0, 2/7, 3/0 alike once, 3/0 with its own address, 1/0
    EXPECT_EQ(bezRemisow(tablicaLedgera(info.Tablica())).join("\n").toStdString(),
              bezRemisow(wprost).join("\n").toStdString());

    // The users' boards: user 2 on the row with its own address twice, user 3 on both alike rows.
    s.polaczenie.CzyAdmin = false;
    for (const int uzytkownik : {1, 2, 3, 99}) {
        s.polaczenie.IdUzytkownika = uzytkownik;
        info.OtworzTablice();
        const QStringList jego = tablicaWprost(s.glowna(), Rok, Mies, uzytkownik, false);
        EXPECT_EQ(bezRemisow(tablicaLedgera(info.Tablica()), false).join("\n").toStdString(),
                  bezRemisow(jego, false).join("\n").toStdString())
            << uzytkownik;
    }
}

TEST(TablicaDemo, AdministratorsBoardAsTheDirectWayGivesIt) {
    InstalacjaDemo inst{8};
    QString dziennik;
    QTextStream out(&dziennik);
    const tavik::TPodsumowanieDemo demo = tavik::WypelnijDemoRoster(inst.folder(), DzienDemo, out);

    tavik::TPolaczenie p;
    ASSERT_TRUE(tavik::KonfigurujInstalacje(p, inst.folder()).Udane);
    tavik::TRaport raport;
    tavik::TStartModulu start(p, raport);
    ASSERT_EQ(start.Uruchom(), tavik::TWynikStartu::Udany);
    ASSERT_TRUE(p.CzyAdmin);
    // The test company, which nobody looks after, gets a month row of its own.
    fb::exec(p.BazaGlowna, QStringLiteral("insert into P7341_ZLD_DANE (ID, IDFIRMY, IDUDZIALOWCA, ROK, MIESIAC, LOG_IDUSER_ZM) "
                                          "select gen_id(P7341_ZLD_DANE_GEN, 1), f.IDFIRMY, f.IDUDZIALOWCA, f.ROK, %1, 1 "
                                          "from P7341_ZLD_FIRMY f join AD_FIRMS a on a.ID = f.IDFIRMY "
                                          "where a.TESTOWA = 1 and f.ROK = %2")
                                 .arg(demo.Miesiac)
                                 .arg(demo.Rok));
    p.BazaGlowna.commitRetaining();
    TInfoFirmy& info = *start.InfoFirmy();
    info.Rok = demo.Rok;
    info.Miesiac = demo.Miesiac;
    info.OtworzTablice();
    const QStringList wprost = tablicaWprost(p.BazaGlowna, demo.Rok, demo.Miesiac, p.IdUzytkownika);
    EXPECT_EQ(wprost.size(), demo.WierszeMiesiaca);  // not the test company's
    EXPECT_TRUE(std::any_of(wprost.begin(), wprost.end(), [](const QString& w) { return w.contains(QLatin1Char(',')); }));
    EXPECT_EQ(bezRemisow(tablicaLedgera(info.Tablica())).join("\n").toStdString(),
              bezRemisow(wprost).join("\n").toStdString());

    // A caretaker's own board.
    p.CzyAdmin = false;
    p.IdUzytkownika = 2;
    info.OtworzTablice();
    const QStringList jego = tablicaWprost(p.BazaGlowna, demo.Rok, demo.Miesiac, p.IdUzytkownika, false);
    EXPECT_FALSE(jego.isEmpty());
    EXPECT_LT(jego.size(), wprost.size());
    EXPECT_EQ(bezRemisow(tablicaLedgera(info.Tablica()), false).join("\n").toStdString(),
              bezRemisow(jego, false).join("\n").toStdString());
}
