#include "db/UAktualizacjaTabel.h"

#include "platform/pytania/Pytania.h"
#include "db/Uparametry.h"
#include "platform/fb/fb.h"
#include "db/uBlokada.h"
#include "db/uLog.h"
#include "db/uPolaczenie.h"
#include "constants/uKolumny.h"
#include "platform/fb/write_guard.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QStringList>
#include <QThread>

#include <algorithm>
#include <span>

namespace tavik {

namespace {

// How long a create waits for another connection to commit the same object. Its own create
// takes milliseconds; the bound only keeps a connection that never commits from hanging the
// start for good.
constexpr qint64 CzekanieNaInnePolaczenieMs = 20000;

// One column of a module table: name, type as the statements write it, and the schema version
// (upgrade step) that brought it. Step 1 columns of the roster and ledger tables are those of
// their create statements; the other three tables are created whole by one step. The roster's
// and the ledger's columns are those of the column catalogue.
using Kolumna = katalog::TKolumna;

constexpr Kolumna KolumnyUzytkownicy[] = {
    {QLatin1String("ID"), "int not null", 4, 0},
    {QLatin1String("ID_UZYTKOWNIKA"), "int not null", 4, 0},
    {QLatin1String("ID_ZLD_FIRMY"), "int not null", 4, 0},
};

constexpr Kolumna KolumnyLog[] = {
    {QLatin1String("ID"), "int not null", 4, 0},
    {QLatin1String("FIRMA"), "varchar(300) not null", 4, 0},
    {QLatin1String("UDZIALOWIEC"), "varchar(300)", 4, 0},
    {QLatin1String("DATA_WYSLANIA"), "timestamp not null", 4, 0},
    {QLatin1String("UZYTKOWNIK"), "varchar(100) not null", 4, 0},
    {QLatin1String("TYP_MAILA"), "smallint not null", 4, 0},
    {QLatin1String("ADRES_EMAIL_DO"), "varchar(200) not null", 4, 0},
    {QLatin1String("TEMAT"), "varchar(200)", 4, 0},
    {QLatin1String("TERESC"), "blob", 4, 0},
    {QLatin1String("ZALACZNIKI"), "blob", 4, 0},
};

constexpr Kolumna KolumnyLista[] = {
    {QLatin1String("ID"), "integer not null", 8, 0},         {QLatin1String("ID_DANE"), "integer not null", 8, 0},
    {QLatin1String("NAZWA"), "varchar(255) not null", 8, 0}, {QLatin1String("CHECK"), "smallint not null", 8, 0},
    {QLatin1String("ZMIENIL"), "varchar(50)", 8, 0},         {QLatin1String("DATA_ZMIANY"), "timestamp", 8, 0},
    {QLatin1String("SORT"), "integer not null", 8, 0},
};

// An index by name, its table, and the column list exactly as it goes between the parentheses of
// CREATE INDEX. The list does not pass through nazwaSql, so a reserved word in it would have to
// carry its own quotes.
struct Indeks {
    const char* nazwa;
    const char* tabela;
    const char* kolumny;
};

// Indexes that steps 12 and 13 make sure of. The one on P7341_ZLD_LISTA already exists by then,
// made ascending by step 8: step 12 finds its name and leaves it, and step 13 replaces it with a
// descending one.
constexpr Indeks Indeksy[] = {
    {"P7341_ZLD_DANE_IDX1", "P7341_ZLD_DANE", "IDFIRMY, IDUDZIALOWCA, ROK, MIESIAC"},
    {"P7341_ZLD_FIRMY_IDX1", "P7341_ZLD_FIRMY", "IDFIRMY, IDUDZIALOWCA, ROK"},
    {"P7341_ZLD_UZYTKOWNICY_IDX1", "P7341_ZLD_UZYTKOWNICY", "ID_UZYTKOWNIKA, ID_ZLD_FIRMY"},
    {"P7341_ZLD_LISTA_IDX1", "P7341_ZLD_LISTA", "ID_DANE"},
};

// These names are both joined into statements and bound as values in the catalogue queries, hence
// the upper case.
const QString Firmy = QStringLiteral("P7341_ZLD_FIRMY");
const QString Dane = QStringLiteral("P7341_ZLD_DANE");
const QString Uzytkownicy = QStringLiteral("P7341_ZLD_UZYTKOWNICY");
const QString Log = QStringLiteral("P7341_ZLD_LOG");
const QString Lista = QStringLiteral("P7341_ZLD_LISTA");

// What the error message names as the place of the failure.
QString tekstTabeli(const char* co) {
    return QLatin1Char(' ') + QString::fromUtf8(co) +
           QStringLiteral(". Proszę skontaktować się z działem wsparcia firmy Brevik sp. z o.o.");
}
const QString TekstFirmy = tekstTabeli("tabela: ZLD_FIRMY");
const QString TekstDane = tekstTabeli("tabela: ZLD_DANE");
const QString TekstDaneFirmy = tekstTabeli("tabela: ZLD_DANE, ZLD_FIRMY");
const QString TekstUzytkownicy = tekstTabeli("tabela: ZLD_UZYTKOWNICY");
const QString TekstLog = tekstTabeli("tabela: ZLD_LOG");
const QString TekstLista = tekstTabeli("tabela: ZLD_LISTA");
const QString TekstIndeks = tekstTabeli("INDEX");

const QString KomunikatNowszaBaza = QStringLiteral(
    "Wersja bazy danych jest starsza niż wersja wtyczki. Proszę zaktualizować wtyczkę do "
    "najnowszej wersji!");
const QString KomunikatBlokada = QStringLiteral(
    "Nastąpiła próba aktualizacji bazy danych wtyczki \"Tavik\". Niestety ktoś inny w tej chwili "
    "aktualizuje tabelę danych tej wtyczki. Proszę chwilę poczekać i ponownie spróbować "
    "uruchomić wtyczkę");

// A column name as it goes into a statement: CHECK is a reserved word.
QString nazwaSql(QLatin1String kolumna) {
    const QString nazwa = kolumna;
    return nazwa == QLatin1String("CHECK") ? QLatin1Char('"') + nazwa + QLatin1Char('"') : nazwa;
}

// A failed step: the place named in the message and the database's error text.
struct BladKroku {
    // The struct does not derive from std::exception, so a handler for that type lets it pass.
    // UzupelnijSchemat catches it by its own type and krokUzytkownicy through catch (...).
    QString tekstTabeli;
    QString blad;
};

class TAktualizacja {
public:
    explicit TAktualizacja(fb::Database& baza) : baza_(baza) {}

    // Runs the steps above version v; throws BladKroku at the first failure.
    void Wykonaj(int v, TRaport& raport) {
        // Steps at or below v are skipped but still reported, so the number of Krok calls equals
        // the total given to Rozpocznij. With v = 13, steps 1 to 13 only advance the progress and
        // work begins at 14.
        for (int krok = 1; krok <= AktualnaWersjaSchematu; ++krok) {
            if (v < krok) wykonajKrok(krok);
            raport.Krok();
        }
    }

private:
    void wykonajKrok(int krok) {
        switch (krok) {
        case 1:
            blok(TekstFirmy, [&] {
                if (TabelaIstnieje(baza_, Firmy)) return;
                utworzTabele(Firmy, katalog::KolumnyFirm(), 1);
                utworzGenerator(QStringLiteral("P7341_ZLD_FIRMY_GEN"));
                zatwierdz();
            });
            blok(TekstDane, [&] {
                if (TabelaIstnieje(baza_, Dane)) return;
                utworzTabele(Dane, katalog::KolumnyDanych(), 1);
                utworzGenerator(QStringLiteral("P7341_ZLD_DANE_GEN"));
                zatwierdz();
            });
            break;
        case 4:
            krokUzytkownicy();
            break;
        case 6:
            blok(TekstDaneFirmy, [&] {
                if (TabelaIstnieje(baza_, Dane)) dodajKolumny(Dane, katalog::KolumnyDanych(), 6);
                if (TabelaIstnieje(baza_, Firmy)) dodajKolumny(Firmy, katalog::KolumnyFirm(), 6);
                zatwierdz();
            });
            break;
        case 8:
            blok(TekstLista, [&] {
                if (!TabelaIstnieje(baza_, Lista)) {
                    utworzTabele(Lista, KolumnyLista, 8);
                    utworzGenerator(QStringLiteral("P7341_ZLD_LISTA_GEN"));
                    zatwierdz();
                }
                const QString indeks = QStringLiteral("P7341_ZLD_LISTA_IDX1");
                if (TabelaIstnieje(baza_, Lista) && !IndeksIstnieje(baza_, indeks)) {
                    UtworzObiekt(baza_, indeks,
                                 QStringLiteral("CREATE INDEX P7341_ZLD_LISTA_IDX1 ON "
                                                "P7341_ZLD_LISTA (ID_DANE) "),
                                 [&] { return IndeksIstnieje(baza_, indeks); });
                    zatwierdz();
                }
            });
            break;
        case 12:
            blok(TekstIndeks, [&] {
                for (const Indeks& i : Indeksy) utworzIndeksGdyBrak(i);
                zatwierdz();
            });
            break;
        case 13:
            blok(TekstIndeks, [&] {
                for (const Indeks& i : Indeksy) {
                    const QString nazwa = QString::fromLatin1(i.nazwa);
                    if (TabelaIstnieje(baza_, QString::fromLatin1(i.tabela)) &&
                        IndeksIstnieje(baza_, nazwa))
                        sql(QStringLiteral("DROP INDEX ") + nazwa + QStringLiteral("; "));
                    utworzIndeksGdyBrak(i);
                }
                zatwierdz();
            });
            break;
        default:
            // Column steps (2, 3, 5, 7, 9, 10, 11, 14, 15): the roster table first, then the
            // ledger table, each committed on its own.
            kolumnyKroku(Firmy, katalog::KolumnyFirm(), TekstFirmy, krok);
            kolumnyKroku(Dane, katalog::KolumnyDanych(), TekstDane, krok);
            break;
        }
    }

    // The upgrade to user links: the link table, the step-4 columns of the roster and ledger
    // tables, the sent-mail log, and one link per existing roster row for its owner.
    void krokUzytkownicy() {
        bool jest = false;
        blok(TekstUzytkownicy, [&] { jest = TabelaIstnieje(baza_, Uzytkownicy); });
        if (jest) return;
        blok(TekstUzytkownicy, [&] {
            utworzTabele(Uzytkownicy, KolumnyUzytkownicy, 4);
            utworzGenerator(QStringLiteral("P7341_ZLD_UZYTKOWNICY_GEN"));
            zatwierdz();
        });
        // The step is skipped whole while the link table exists, so a failure after its
        // creation would leave the step's columns, the log table and the owner links missing
        // for good. The table this run made is dropped again, and the next start repeats the
        // step from the beginning.
        try {
            blok(TekstUzytkownicy, [&] {
                if (TabelaIstnieje(baza_, Firmy)) dodajKolumny(Firmy, katalog::KolumnyFirm(), 4);
                if (TabelaIstnieje(baza_, Dane)) dodajKolumny(Dane, katalog::KolumnyDanych(), 4);
            });
            blok(TekstLog, [&] {
                if (TabelaIstnieje(baza_, Log)) return;
                utworzTabele(Log, KolumnyLog, 4);
                utworzGenerator(QStringLiteral("P7341_ZLD_LOG_GEN"));
                zatwierdz();
            });
            blok(TekstUzytkownicy, [&] {
                sql(QStringLiteral(
                    "Insert INTO P7341_ZLD_UZYTKOWNICY (ID, id_Zld_Firmy, ID_UZYTKOWNIKA)    Select "
                    "GEN_ID(P7341_ZLD_UZYTKOWNICY_GEN ,1),    ID,    ID_UZYTKOWNIKA  from "
                    "P7341_zld_firmy "));
                zatwierdz();
            });
        } catch (...) {
            try {
                fb::WriteGuard zapis(baza_);
                sql(QStringLiteral("DROP TABLE P7341_ZLD_UZYTKOWNICY"));
                sql(QStringLiteral("DROP GENERATOR P7341_ZLD_UZYTKOWNICY_GEN"));
                zapis.commit();
            } catch (const std::exception& e) {
                qCWarning(lcSchemat).noquote()
                    << "nie usunięto częściowo utworzonej tabeli P7341_ZLD_UZYTKOWNICY:" << e.what();
            }
            throw;
        }
    }

    // The columns a step adds to one table, committed together; nothing when the table is
    // missing or the step adds nothing to it.
    void kolumnyKroku(const QString& tabela, std::span<const Kolumna> kolumny,
                      const QString& tekst, int krok) {
        bool dodaje = false;
        for (const Kolumna& k : kolumny) dodaje = dodaje || k.Krok == krok;
        if (!dodaje) return;
        blok(tekst, [&] {
            if (!TabelaIstnieje(baza_, tabela)) return;
            dodajKolumny(tabela, kolumny, krok);
            zatwierdz();
        });
    }

    // Runs one guarded block of a step. A failure rolls the working transaction back to the last
    // commit and ends the upgrade with the block's table text.
    template <class Cialo>
    void blok(const QString& tekst, Cialo&& cialo) {
        // The guard lives inside the try, so it is destroyed, and the unfinished work undone,
        // before the handler builds the message. Whatever cialo committed itself through zatwierdz
        // stays.
        try {
            fb::WriteGuard zapis(baza_);
            cialo();
            zapis.commit();
        } catch (const std::exception& e) {
            // The pointer form of dynamic_cast gives null for errors that do not come from the
            // database, and those fall back on what(). Both texts are copied into BladKroku, since
            // e does not outlive the handler.
            const auto* bladBazy = dynamic_cast<const fb::Error*>(&e);
            throw BladKroku{tekst, bladBazy ? bladBazy->message() : QString::fromUtf8(e.what())};
        }
    }

    // Sends the statement once, without waiting or retrying. Drops and the insert go this way;
    // creates and alters use UtworzObiekt.
    void sql(const QString& tekst) { baza_.execute(tekst); }
    // Commits but keeps the transaction context open, so a block can go on working under the same
    // guard. Firebird completes schema changes at commit, which is why a new table is committed
    // before rows are put into it.
    void zatwierdz() { baza_.commitRetaining(); }

    void utworzTabele(const QString& tabela, std::span<const Kolumna> kolumny, int krok) {
        QStringList definicje;
        for (const Kolumna& k : kolumny) {
            if (k.Krok != krok) continue;
            QString definicja = nazwaSql(k.Nazwa) + QLatin1Char(' ') + QString::fromLatin1(k.Typ);
            if (definicje.isEmpty()) definicja += QStringLiteral(" primary key");  // ID
            definicje << definicja;
        }
        UtworzObiekt(baza_, tabela,
                     QStringLiteral("CREATE TABLE ") + tabela + QStringLiteral(" (") +
                         definicje.join(QStringLiteral(", ")) + QStringLiteral(")"),
                     [&] { return TabelaIstnieje(baza_, tabela); });
    }

    // A new Firebird generator stands at 0, so the first GEN_ID(..., 1) gives 1.
    void utworzGenerator(const QString& nazwa) {
        UtworzObiekt(baza_, nazwa, QStringLiteral("CREATE GENERATOR ") + nazwa + QLatin1Char(' '),
                     [&] { return GeneratorIstnieje(baza_, nazwa); });
    }

    // The stored version says which steps ran, but a run that failed half-way leaves the
    // columns of its committed steps behind under the old version, and the next start repeats
    // those steps. A column that is already there is therefore skipped, so a repeated step
    // leaves the table exactly as one clean run would.
    void dodajKolumny(const QString& tabela, std::span<const Kolumna> kolumny, int krok) {
        for (const Kolumna& k : kolumny) {
            if (k.Krok != krok) continue;
            const QString kolumna = k.Nazwa;
            if (KolumnaIstnieje(baza_, tabela, kolumna)) continue;
            UtworzObiekt(baza_, tabela + QLatin1Char('.') + kolumna,
                         QStringLiteral("ALTER TABLE ") + tabela + QStringLiteral(" ADD ") + nazwaSql(k.Nazwa) +
                             QLatin1Char(' ') + QString::fromLatin1(k.Typ),
                         [&] { return KolumnaIstnieje(baza_, tabela, kolumna); });
        }
    }

    // A missing table is passed over without an error. The check goes by name and compares neither
    // columns nor direction, so changing an index definition takes a drop first, as in step 13.
    void utworzIndeksGdyBrak(const Indeks& i) {
        const QString tabela = QString::fromLatin1(i.tabela);
        const QString nazwa = QString::fromLatin1(i.nazwa);
        if (!TabelaIstnieje(baza_, tabela) || IndeksIstnieje(baza_, nazwa)) return;
        UtworzObiekt(baza_, nazwa,
                     QStringLiteral("CREATE DESCENDING INDEX ") + nazwa + QStringLiteral(" ON ") +
                         tabela + QStringLiteral(" (") + QString::fromLatin1(i.kolumny) +
                         QStringLiteral(") "),
                     [&] { return IndeksIstnieje(baza_, nazwa); });
    }

    fb::Database& baza_;
};

// Answers whether the query returns at least one row. Parameter names are given without the colon
// they have in the SQL.
bool istnieje(fb::Database& baza, const QString& sql,
              const std::vector<std::pair<QString, fb::Value>>& parametry) {
    fb::Query q(baza);
    q.prepare(sql);
    for (const auto& [nazwa, wartosc] : parametry) q.bind(nazwa, wartosc);
    q.execute();
    const bool jest = q.next();
    // One row settles the question, so the cursor is closed with any further rows unread.
    if (jest) q.close();
    return jest;
}

// Text that is not a number, an empty one included, turns into 0 through toInt. Every step then
// runs, and the existence checks spare the objects that are already there.
int czytajWersje(TParametry& parametry) {
    return parametry
        .CzytajTekst(TParametry::FirmaModulu, klucze::WERSJABAZY, QStringLiteral("0"))
        .trimmed()
        .toInt();
}

}  // namespace

// The name must match the catalogue exactly, in upper case. rdb$relations lists views too, so a
// view of that name would also count as present.
bool TabelaIstnieje(fb::Database& baza, const QString& tabela) {
    return istnieje(baza,
                    QStringLiteral("Select 1 from rdb$relations where rdb$relation_name = :NAZWA"),
                    {{QStringLiteral("NAZWA"), tabela}});
}

// RDB$INDEX_SEGMENTS has one row per indexed column: P7341_ZLD_DANE_IDX1 has four, of which the
// first is enough.
bool IndeksIstnieje(fb::Database& baza, const QString& indeks) {
    return istnieje(
        baza, QStringLiteral("Select 1 from RDB$INDEX_SEGMENTS where RDB$INDEX_NAME = :NAZWA"),
        {{QStringLiteral("NAZWA"), indeks}});
}

// Expects the column name without quotes, so CHECK is passed plain. Type and length are not
// compared.
bool KolumnaIstnieje(fb::Database& baza, const QString& tabela, const QString& kolumna) {
    return istnieje(baza,
                    QStringLiteral("Select 1 from rdb$relation_fields where rdb$relation_name = "
                                   ":TABELA and rdb$field_name = :KOLUMNA"),
                    {{QStringLiteral("TABELA"), tabela}, {QStringLiteral("KOLUMNA"), kolumna}});
}

bool GeneratorIstnieje(fb::Database& baza, const QString& generator) {
    return istnieje(
        baza, QStringLiteral("Select 1 from rdb$generators where rdb$generator_name = :NAZWA"),
        {{QStringLiteral("NAZWA"), generator}});
}

// Tries the statement first and looks for the object only if it fails, since a check beforehand
// could not see what another connection has not yet committed. The parameter istnieje hides the
// helper of the same name: inside this function it is the caller's check.
void UtworzObiekt(fb::Database& baza, const QString& nazwa, const QString& polecenie,
                  const std::function<bool()>& istnieje) {
    QElapsedTimer czekanie;
    // The pause doubles up to a ceiling: 10, 20, 40, 80, 160, then 200 ms each time, as 320 is cut
    // to 200.
    for (unsigned long przerwaMs = 10;; przerwaMs = std::min(przerwaMs * 2, 200ul)) {
        try {
            baza.execute(polecenie);
            return;
        } catch (const fb::Error& e) {
            // The failed statement alone is undone; what the transaction did before stays.
            if (istnieje()) return;
            // A unique violation here means another transaction has entered the same name in the
            // catalogue. Any other error would not go away by waiting, so it is passed on at once.
            if (!e.isUniqueViolation()) throw;
            // The timer is invalid until started, so the time limit runs from the first collision
            // and the notice is logged once rather than on each attempt.
            if (!czekanie.isValid()) {
                czekanie.start();
                qCInfo(lcSchemat).noquote()
                    << QStringLiteral("Obiekt bazy danych %1 tworzy w tej chwili inne połączenie; "
                                      "czekam, aż go zatwierdzi.")
                           .arg(nazwa);
            } else if (czekanie.hasExpired(CzekanieNaInnePolaczenieMs)) {
                // The time is up: the last unique violation goes to the caller, and blok turns it
                // into the error of the step.
                throw;
            }
        }
        QThread::msleep(przerwaMs);
        // If the other connection has committed meanwhile, the work is done. If it rolled back,
        // the object is still missing and the next pass creates it here.
        if (istnieje()) return;
    }
}

bool UzupelnijSchemat(TPolaczenie& polaczenie, TParametry& parametry, TRaport& raport) {
    int v = czytajWersje(parametry);
    if (v == AktualnaWersjaSchematu) return true;
    if (v > AktualnaWersjaSchematu) {
        raport.Zglaszanie().Komunikat(KomunikatNowszaBaza, TPytania::Ikona::Ostrzezenie);
        return false;
    }

    TBlokada blokada(polaczenie);
    if (!blokada.Zablokuj(QStringLiteral("VX_UPDATE"))) {
        raport.Zglaszanie().Komunikat(KomunikatBlokada, TPytania::Ikona::Ostrzezenie);
        blokada.Odblokuj();
        return false;
    }

    // Another instance may have finished its upgrade between our first read and the lock; its
    // version is committed, so reading it again under the lock spares repeating its work.
    v = czytajWersje(parametry);
    if (v >= AktualnaWersjaSchematu) {
        blokada.Odblokuj();
        if (v == AktualnaWersjaSchematu) return true;
        raport.Zglaszanie().Komunikat(KomunikatNowszaBaza, TPytania::Ikona::Ostrzezenie);
        return false;
    }

    raport.Rozpocznij(AktualnaWersjaSchematu,
                      QStringLiteral("Aktualizacja bazy danych... proszę czekać. "));
    try {
        TAktualizacja(polaczenie.BazaGlowna).Wykonaj(v, raport);
    } catch (const BladKroku& blad) {
        raport.Zakoncz(QStringLiteral("Błąd!"));
        raport.Zglaszanie().Komunikat(QStringLiteral("Błąd aktualizacji bazy danych do wersji ") +
                                          QString::number(AktualnaWersjaSchematu) + blad.tekstTabeli +
                                          QStringLiteral("\r\n") + blad.blad,
                                      TPytania::Ikona::Blad);
        blokada.Odblokuj();
        return false;
    }

    // The version moves only now, after every step: a failed run leaves it as it was.
    parametry.ZapiszTekst(TParametry::FirmaModulu, klucze::WERSJABAZY,
                          QString::number(AktualnaWersjaSchematu));
    raport.Zakoncz(QStringLiteral("ok"));
    blokada.Odblokuj();
    return true;
}

}  // namespace tavik
