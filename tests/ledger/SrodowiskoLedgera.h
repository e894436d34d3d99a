// A host installation for the ledger tests: the host's main database and company databases in a
// temporary folder (embedded), the module started as the main window starts it (main database,
// the host's current company, the schema brought up), and small writers of host rows and roster
// rows.
#pragma once

#include "platform/pytania/Pytania.h"
#include "hostsim/schema/SchematHosta.h"
#include "tests/wspolne/WstawWiersz.h"
#include "db/Uparametry.h"
#include "platform/fb/fb.h"
#include "db/uPolaczenie.h"
#include "ledger/uStartModulu.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <utility>

namespace ledgertest {

using testy::Wartosci;
using testy::wstaw;

inline fb::Value skalar(fb::Database& baza, const QString& sql,
                        const std::vector<std::pair<QString, fb::Value>>& p = {}) {
    return fb::scalar(baza, sql, p);
}

// Declaration definitions by name, with the host's categories.
inline const std::map<QString, std::pair<int, int>>& definicje() {
    // Each pair is the definition's ID and its category. The constructor writes the whole map to
    // the host's definition table and deklaracja() takes the ID from it by name, so a form name
    // missing here makes at() throw instead of storing a row. Categories repeat (PIT-5 and PIT-28
    // share 28), so a category does not identify a form.
    static const std::map<QString, std::pair<int, int>> d = {
        {"VAT-7", {1, 1}},   {"VAT-7K", {2, 1}},     {"JPK-V7M", {3, 40}},      {"JPK-V7K", {4, 40}},
        {"VAT-8", {5, 2}},   {"VAT-UE", {6, 3}},     {"VAT-27", {7, 4}},        {"VAT-9M", {8, 35}},
        {"PIT-5", {9, 28}},  {"PIT-5L", {11, 29}},   {"PIT-28", {13, 28}},      {"CIT-2", {14, 20}},
        {"Rozliczenie dochodu", {15, 21}},           {"Rozliczenie podatku z dwiema stawkami", {16, 21}},
        {"PIT-4R", {17, 30}},
    };
    return d;
}

// How a declaration or JPK file was sent.
struct Wysylka {
    // Decides whether a row is written as sent. While it is null, deklaracja() and jpk() store
    // null for number, status and receipt, although the defaults below already hold REF-1, 200 and
    // true.
    QDateTime wyslano;  // null: not sent
    QString numer = QStringLiteral("REF-1");
    int status = 200;
    bool upo = true;
    // If left null, deklaracja() stores the sending time in its place, while jpk() stores the null
    // as it is.
    QDateTime zmianaStatusu;
};

class Srodowisko {
    // First, so that everything below is closed before the folder goes.
    QTemporaryDir katalog_;
    // Keyed by company number. These are the tests' own attachments for filling in data, separate
    // from the connections held in polaczenie.
    std::map<int, std::unique_ptr<fb::Database>> bazyFirm_;

public:
    // User 1 (administrator unless said otherwise), host's current company number 1.
    explicit Srodowisko(bool admin = true, int numerBiezacej = 1) {
        // EXPECT and not ASSERT, here and below: a fatal assertion returns from the function,
        // which gtest does not support in a constructor. A failed start therefore marks the test
        // as failed but lets it run on.
        EXPECT_TRUE(katalog_.isValid());
        QDir().mkpath(katalog_.path() + QStringLiteral("/Moduly/P7341"));
        {
            // The schema and the host rows go in through a connection of their own, closed before
            // the start, because glowna() belongs to polaczenie, which has no path or user at this
            // point.
            fb::Database b;
            b.create(sciezkaGlownej());
            schemat::utworzBazeGlowna(b);
            for (const auto& [nazwa, d] : definicje())
                wstaw(b, QStringLiteral("Q7_DEFINICJE_DEKLARACJI"),
                      {{"ID", d.first}, {"NAZWA", nazwa}, {"ID_KATEGORII_DEKLARACJI", d.second}});
            wstaw(b, QStringLiteral("AD_USERS"), {{"ID", 1}, {"NAME", "Anna Admin"}, {"ISADMIN", admin ? "T" : "N"}});
            wstaw(b, QStringLiteral("AD_USERS"), {{"ID", 2}, {"NAME", "Bartosz Drugi"}, {"ISADMIN", "N"}});
            wstaw(b, QStringLiteral("AD_USERS"), {{"ID", 3}, {"NAME", "Celina Trzecia"}, {"ISADMIN", "N"}});
            b.disconnect();
        }
        // Makes the database of the current company but no AD_FIRMS row for it. A test that needs
        // the row adds it with dodajFirme(), which finds the number in the map and keeps this
        // database.
        utworzBazeFirmy(numerBiezacej);
        // The paths, the user and the company number must all be set before Uruchom(), which is
        // given nothing else to start from.
        polaczenie.SciezkaHosta = katalog_.path() + QStringLiteral("/");
        polaczenie.SciezkaModulu = katalog_.path() + QStringLiteral("/Moduly/P7341/libP7341.so");
        polaczenie.Baza.StringPolaczenia = sciezkaGlownej();
        polaczenie.Baza.Uzytkownik = QStringLiteral("SYSDBA");
        polaczenie.IdUzytkownika = 1;
        polaczenie.NumerFirmy = numerBiezacej;
        EXPECT_EQ(start.Uruchom(), tavik::TWynikStartu::Udany) << start.Blad().toStdString();
        // Can be fetched only once the start has run. The object stays the property of start, so
        // the pointer is good for as long as this fixture lives and must not be deleted.
        parametry = start.Parametry();
    }

    QString folder() const { return katalog_.path(); }
    QString sciezkaGlownej() const { return katalog_.path() + QStringLiteral("/BREVIK.FDB"); }
    QString sciezkaFirmy(int numer) const { return katalog_.path() + QLatin1Char('/') + schemat::nazwaPlikuBazyFirmy(numer); }
    fb::Database& glowna() { return polaczenie.BazaGlowna; }

    // A company database with the host's schema (kept open for filling).
    fb::Database& utworzBazeFirmy(int numer) {
        // A number already in the map gets a new Database object and the old one is destroyed, so
        // a reference taken earlier from firma() for that number would dangle.
        auto& b = bazyFirm_[numer];
        b = std::make_unique<fb::Database>();
        b->create(sciezkaFirmy(numer));
        schemat::utworzBazeFirmy(*b);
        return *b;
    }
    // An open attachment of a company database made by utworzBazeFirmy.
    fb::Database& firma(int numer) { return *bazyFirm_.at(numer); }

    // --- main database ---
    void dodajFirme(int id, int numer, const QString& pelna, bool zBaza = true) {
        wstaw(glowna(), QStringLiteral("AD_FIRMS"),
              {{"ID", id}, {"NUMBER", numer}, {"SHORTNAME", pelna.left(20)}, {"FULLNAME", pelna}});
        // With zBaza false the company is listed but has no database file, which is how a test
        // gets a failed opening. The count() check keeps a database that is already there, with
        // its rows.
        if (zBaza && !bazyFirm_.count(numer)) utworzBazeFirmy(numer);
    }
    void dodajRok(int id, int rok) { wstaw(glowna(), QStringLiteral("Q7_LATA_KALENDARZOWE"), {{"ID", id}, {"NR_ROKU", rok}}); }
    // idRoku is the ID of a Q7_LATA_KALENDARZOWE row, not a year: after dodajRok(11, 2024) the
    // value to pass is 11.
    void dodajUdzialowca(int id, const QString& nazwisko, const QString& imie, int idRoku = 1) {
        wstaw(glowna(), QStringLiteral("Q7_UDZIALOWCY"),
              {{"ID", id}, {"LATA_KALEND_ID", idRoku}, {"NAZWISKO", nazwisko}, {"IMIE_PIERWSZE", imie}});
    }
    // The owner is a company id for most forms and a shareholder id for PIT ones; nothing here
    // checks which. A null `dane` is stored as SQL null, while an empty but non-null array becomes
    // an empty blob.
    void deklaracja(int id, const QString& formularz, int wlasciciel, const QDate& data,
                    const QByteArray& dane = QByteArray(), double podatek = 0, const Wysylka& w = {}) {
        wstaw(glowna(), QStringLiteral("Q7_DEKLARACJE"),
              {{"ID", id},
               {"ID_DEFINICJI_DEKLARACJI", definicje().at(formularz).first},
               {"ID_WLASCICIELA", wlasciciel},
               {"DATA_DEKLARACJI", data},
               {"DANE_DEKLARACJI", dane.isNull() ? fb::Value() : fb::Value::blob(dane)},
               {"PODATEK", podatek},
               {"EDEKL_DATA_WYSLANIA", w.wyslano},
               {"EDEKL_NR_REFERENCYJNY", w.wyslano.isNull() ? fb::Value() : fb::Value(w.numer)},
               {"EDEKL_STATUS_ID", w.wyslano.isNull() ? fb::Value() : fb::Value(w.status)},
               {"EDEKL_STATUS_DATA", w.zmianaStatusu.isNull() ? w.wyslano : w.zmianaStatusu},
               {"EDEKL_DOKUMENT_UPO", w.upo && !w.wyslano.isNull() ? fb::Value::blob("<UPO/>") : fb::Value()}});
    }
    // Unlike deklaracja(), the category is passed in directly and a missing status date gets no
    // fallback. The tests use 8 for the monthly file and 9 for the quarterly one.
    void jpk(int id, int idFirmy, int kategoria, const QDate& dataDo, const Wysylka& w = {}) {
        wstaw(glowna(), QStringLiteral("Q7_JPK"),
              {{"ID", id},
               {"ID_FIRMY", idFirmy},
               {"KATEGORIA", kategoria},
               {"DATA_DO", dataDo},
               {"DATA_WYSLANIA", w.wyslano},
               {"NUMER_REFERENCYJNY", w.wyslano.isNull() ? fb::Value() : fb::Value(w.numer)},
               {"KOD_OSTATNIEGO_STATUSU", w.wyslano.isNull() ? fb::Value() : fb::Value(w.status)},
               {"DATA_OSTAT_ZMIANY_STATUSU", w.zmianaStatusu},
               {"UPO", w.upo && !w.wyslano.isNull() ? fb::Value::blob("<UPO/>") : fb::Value()}});
    }
    struct Dra {
        int podleganie = 0;
        double spoleczne = 0, zdrowotna = 0, fp = 0, przelew = 0;
        // Default to null and not 0, so a DRA without a yearly health settlement can be told from
        // one that settles to zero.
        fb::Value doZaplaty, doZwrotu;
        int wakacje = 0;
    };
    // As with shareholders, idRoku is the ID of the calendar row, so dodajRok() has to supply that
    // row if the DRA is to be found by year.
    void dra(int id, int idFirmy, int idUdzialowca, int idRoku, int miesiac, const Dra& d) {
        wstaw(glowna(), QStringLiteral("Q7_SKLADKI_ZUS_DRA"),
              {{"ID", id},
               {"ID_FIRMY", idFirmy},
               {"ID_UDZIALOWCA", idUdzialowca},
               {"ID_ROKU", idRoku},
               {"MIESIAC", miesiac},
               {"SPOLECZNA_PODLEGANIE", d.podleganie},
               {"SPOLECZNA_SKLADKA_SUMA", d.spoleczne},
               {"ZDROWOTNA_SKLADKA", d.zdrowotna},
               {"SPOLECZNA_SKLADKA_FP", d.fp},
               {"DRA_ROCZNA_ZDR_LACZNA_DO_ZAPL", d.doZaplaty},
               {"DRA_ROCZNA_ZDR_LACZNA_DO_ZWR", d.doZwrotu},
               {"WAKACJE_SKLADKOWE", d.wakacje},
               {"SUMA_ZUS_PRZELEW", d.przelew}});
    }

    // --- roster ---
    // A roster row of `rok` with every flag off except those given; returns its id.
    int roster(int idFirmy, int idUdzialowca, int rok, Wartosci inne = {}) {
        // Counted here and not drawn from a generator, so the first roster row of a fixture has id
        // 1.
        const int id = ++ostatniRoster_;
        fb::Query q(glowna());
        QStringList kolumny = {"ID", "ID_UZYTKOWNIKA", "IDFIRMY", "IDUDZIALOWCA", "ROK"};
        for (const auto& [k, v] : inne) kolumny << QLatin1String(k);
        QStringList parametry;
        // Columns and parameters come from one list, so they stay in step: ID, ROK gives "(ID,
        // ROK) values (:ID, :ROK)". The keys of `inne` go into the SQL as they are; they must be
        // real columns and must not repeat one of the five fixed ones.
        for (const QString& k : kolumny) parametry << QLatin1Char(':') + k;
        q.prepare(QStringLiteral("insert into P7341_ZLD_FIRMY (%1) values (%2)")
                      .arg(kolumny.join(QStringLiteral(", ")), parametry.join(QStringLiteral(", "))));
        q.bind(QStringLiteral("ID"), id);
        q.bind(QStringLiteral("ID_UZYTKOWNIKA"), 1);
        q.bind(QStringLiteral("IDFIRMY"), idFirmy);
        q.bind(QStringLiteral("IDUDZIALOWCA"), idUdzialowca);
        q.bind(QStringLiteral("ROK"), rok);
        for (const auto& [k, v] : inne) q.bind(QLatin1String(k), v);
        q.execute();
        // Makes the row visible to other connections, such as that of InnyUzytkownik, while
        // glowna() keeps its transaction context.
        glowna().commitRetaining();
        return id;
    }
    // idRostera is the id returned by roster(), not a company id. Several calls with different
    // users give one roster row several carers.
    void opiekun(int idRostera, int idUzytkownika) {
        wstaw(glowna(), QStringLiteral("P7341_ZLD_UZYTKOWNICY"),
              {{"ID", ++ostatniOpiekun_}, {"ID_UZYTKOWNIKA", idUzytkownika}, {"ID_ZLD_FIRMY", idRostera}});
    }
    // A roster row looked after by user 1.
    int rosterZOpiekunem(int idFirmy, int idUdzialowca, int rok, Wartosci inne = {}) {
        const int id = roster(idFirmy, idUdzialowca, rok, inne);
        opiekun(id, 1);
        return id;
    }

    // --- ledger rows ---
    // A month row as a user might have left it; returns its id.
    int wstawWierszDanych(int idFirmy, int idUdzialowca, int rok, int miesiac, Wartosci inne = {}) {
        // Taken from the table's generator, so that the id does not clash with those of rows which
        // draw on the same generator.
        const int id = int(glowna().generatorValue(QStringLiteral("P7341_ZLD_DANE_GEN")));
        QStringList kolumny = {"ID", "IDFIRMY", "IDUDZIALOWCA", "ROK", "MIESIAC", "LOG_IDUSER_ZM"};
        for (const auto& [k, v] : inne) kolumny << QLatin1String(k);
        QStringList parametry;
        for (const QString& k : kolumny) parametry << QLatin1Char(':') + k;
        fb::Query q(glowna());
        q.prepare(QStringLiteral("insert into P7341_ZLD_DANE (%1) values (%2)")
                      .arg(kolumny.join(QStringLiteral(", ")), parametry.join(QStringLiteral(", "))));
        q.bind(QStringLiteral("ID"), id);
        q.bind(QStringLiteral("IDFIRMY"), idFirmy);
        q.bind(QStringLiteral("IDUDZIALOWCA"), idUdzialowca);
        q.bind(QStringLiteral("ROK"), rok);
        q.bind(QStringLiteral("MIESIAC"), miesiac);
        // Not one of the users 1 to 3 created by the constructor, so a row untouched since this
        // insert can be told from one stamped by a fixture user.
        q.bind(QStringLiteral("LOG_IDUSER_ZM"), 9);
        for (const auto& [k, v] : inne) q.bind(QLatin1String(k), v);
        q.execute();
        glowna().commitRetaining();
        return id;
    }
    // Gives 0 when the month has no row and more than 1 when it has duplicates, so it can check
    // both.
    int liczbaWierszy(int idFirmy, int idUdzialowca, int rok, int miesiac) {
        return int(skalar(glowna(),
                          QStringLiteral("select count(*) from P7341_ZLD_DANE where IDFIRMY = :F and IDUDZIALOWCA = :U "
                                         "and ROK = :R and MIESIAC = :M"),
                          {{"F", idFirmy}, {"U", idUdzialowca}, {"R", rok}, {"M", miesiac}})
                       .toInt());
    }
    fb::Value kolumna(int idFirmy, int idUdzialowca, int rok, int miesiac, const QString& k) {
        // The column name is put into the text because SQL takes no parameter there. There is no
        // ordering, so with duplicate rows it is undefined which one answers; check
        // liczbaWierszy() first where that matters.
        return skalar(glowna(),
                      QStringLiteral("select first 1 %1 from P7341_ZLD_DANE where IDFIRMY = :F and IDUDZIALOWCA = :U "
                                     "and ROK = :R and MIESIAC = :M")
                          .arg(k),
                      {{"F", idFirmy}, {"U", idUdzialowca}, {"R", rok}, {"M", miesiac}});
    }
    void ustaw(int idFirmy, int idUdzialowca, int rok, int miesiac, const QString& k, const fb::Value& v) {
        // Changes every row of the key and creates none: for a month without a row it does nothing
        // and reports nothing.
        fb::exec(glowna(),
                 QStringLiteral("update P7341_ZLD_DANE set %1 = :V where IDFIRMY = :F and IDUDZIALOWCA = :U and "
                                "ROK = :R and MIESIAC = :M")
                     .arg(k),
                 {{"V", v}, {"F", idFirmy}, {"U", idUdzialowca}, {"R", rok}, {"M", miesiac}});
        glowna().commitRetaining();
    }

    // Messages shown to the user.
    QStringList komunikaty() const { return pytania.skrypt.komunikaty(); }

    tavik::TPytaniaZastepcze pytania;
    tavik::TPolaczenie polaczenie;
    tavik::TRaport raport{nullptr, &tavik::ZglaszanieOkien()};
    // Holds on to polaczenie and raport, so it must be declared after them. Members are destroyed
    // in reverse order, which takes the start down first and the temporary folder last.
    tavik::TStartModulu start{polaczenie, raport};
    tavik::TParametry* parametry = nullptr;  // the start's

private:
    int ostatniRoster_ = 0;
    int ostatniOpiekun_ = 0;
};

// Another user of the same database: his own connection and lock service use.
struct InnyUzytkownik {
    // The environment must outlive this object, since the database file lies in its temporary
    // folder. Both log in to the database as SYSDBA; what sets the two users apart is
    // IdUzytkownika, here 2, a user without administrator rights.
    explicit InnyUzytkownik(Srodowisko& s) {
        p.Baza.StringPolaczenia = s.sciezkaGlownej();
        p.Baza.Uzytkownik = QStringLiteral("SYSDBA");
        p.IdUzytkownika = 2;
        EXPECT_TRUE(p.Polacz());
    }
    tavik::TPolaczenie p;
};

}  // namespace ledgertest
