#include "db/UAktualizacjaTabel.h"

#include "platform/pytania/Pytania.h"
#include "db/Uparametry.h"
#include "platform/fb/fb.h"
#include "db/uBlokada.h"
#include "db/uLog.h"
#include "db/uPolaczenie.h"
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
// their create statements; the other three tables are created whole by one step.
struct Kolumna {
    const char* nazwa;
    const char* typ;
    int krok;
};

constexpr Kolumna KolumnyFirmy[] = {
    {"ID", "int not null", 1},
    {"ID_UZYTKOWNIKA", "int not null", 1},
    {"IDFIRMY", "integer not null", 1},
    {"IDUDZIALOWCA", "integer not null", 1},
    {"ROK", "int not null", 1},
    {"RODZAJ_FK", "smallint", 1},
    {"UWAGI", "varchar(5000)", 1},
    {"ZUS_CZY_PRAC", "smallint", 1},
    {"ZUS_CZY_PR", "smallint", 1},
    {"ZUS_DATA_PR", "date", 1},
    {"ZUS_SPOLECZNE", "numeric(16,4)", 1},
    {"ZUS_SPOLECZNE_PR", "numeric(16,4)", 1},
    {"ZUS_ZDROWOTNE", "numeric(16,4)", 1},
    {"ZUS_FP", "numeric(16,4)", 1},
    {"ZUS_EP", "numeric(16,4)", 1},
    {"ZUS_SP", "numeric(16,4)", 1},
    {"PODATEK_OKRES", "smallint", 1},
    {"PODATEK_PIT5", "smallint", 1},
    {"PODATEK_PIT5L", "smallint", 1},
    {"PODATEK_PIT4R", "smallint", 1},
    {"PODATEK_PIT8R", "smallint", 1},
    {"PODATEK_PIT28", "smallint", 1},
    {"PODATEK_CIT", "smallint", 1},
    {"VAT_OKRES", "smallint", 1},
    {"VAT_7", "smallint", 1},
    {"VAT_UE", "smallint", 1},
    {"VAT_27", "smallint", 1},
    {"EMAIL", "varchar(250)", 1},
    {"ZUS_KONTO_BANKOWE", "varchar(50)", 2},
    {"PODATEK_STALY", "smallint", 2},
    {"PODATEK_STALY_KWOTA", "numeric(16,4)", 2},
    {"PODATEK_KONTO_BANKOWE", "varchar(50)", 2},
    {"VAT_KOR_KUP", "smallint", 2},
    {"ADRESYDW", "varchar(500)", 3},
    {"ARCHIWALNA", "smallint", 4},
    {"TERMIN_ZUS", "int", 4},
    {"TERMIN_PODATEK", "int", 4},
    {"TERMIN_CIT", "int", 4},
    {"TERMIN_PRAC", "int", 4},
    {"TERMIN_VAT", "int", 4},
    {"PODATEK_STALY_CIT", "int", 4},
    {"PODATEK_STALY_CIT_KWOTA", "numeric(16,4)", 4},
    {"VAT_9M", "int", 4},
    {"CIT_OKRES", "int", 4},
    {"PRAC_OKRES", "int", 4},
    {"ZUS_OKRES", "int", 4},
    {"ZUS_ZRODLO", "int", 4},
    {"PIT4_8_ZRODLO", "int", 4},
    {"VAT_8", "int", 6},
    {"ZUS_CZY_PLACI", "int", 6},
    {"WYNAGRODZENIA", "int", 9},
    {"ADRESYUDW", "varchar(500)", 11},
    {"TERMIN_WYN", "int", 15},
};

constexpr Kolumna KolumnyDane[] = {
    {"ID", "int not null", 1},
    {"IDFIRMY", "integer not null", 1},
    {"IDUDZIALOWCA", "integer not null", 1},
    {"ROK", "integer not null", 1},
    {"MIESIAC", "integer not null", 1},
    {"DATA_AKTUALIZACJI", "timestamp", 1},
    {"RODZAJ_FK", "smallint", 1},
    {"UWAGI", "varchar(3000)", 1},
    {"DOK_DOSTARCZONE", "smallint", 1},
    {"DOK_DATA_DOST", "date", 1},
    {"ZUS_STAN", "smallint", 1},
    {"ZUS_CZY_PRAC", "smallint", 1},
    {"ZUS_SUMA", "numeric(16,4)", 1},
    {"ZUS_SUMA_BP", "numeric(16,4)", 1},
    {"ZUS_SPOLECZNE", "numeric(16,4)", 1},
    {"ZUS_ZDROWOTNE", "numeric(16,4)", 1},
    {"ZUS_FP", "numeric(16,4)", 1},
    {"ZUS_EP", "numeric(16,4)", 1},
    {"ZUS_SP", "numeric(16,4)", 1},
    {"ZUS_PRACOWNICY", "numeric(16,4)", 1},
    {"ZUS_DATA_MAILA", "timestamp", 1},
    {"PODATEK_OKRES", "smallint", 1},
    {"PODATEK_PIT5", "numeric(16,4)", 1},
    {"PODATEK_PIT5W", "smallint", 1},
    {"PODATEK_PIT5L", "numeric(16,4)", 1},
    {"PODATEK_PIT5LW", "smallint", 1},
    {"PODATEK_PIT4R", "numeric(16,4)", 1},
    {"PODATEK_PIT4RW", "smallint", 1},
    {"PODATEK_PIT8R", "numeric(16,4)", 1},
    {"PODATEK_PIT8RW", "smallint", 1},
    {"PODATEK_PIT28", "numeric(16,4)", 1},
    {"PODATEK_PIT28W", "smallint", 1},
    {"PODATEK_CIT", "numeric(16,4)", 1},
    {"PODATEK_CITW", "smallint", 1},
    {"PODATEK_DATA_MAILA", "timestamp", 1},
    {"VAT_OKRES", "smallint", 1},
    {"VAT_7", "numeric(16,4)", 1},
    {"VAT_7W", "smallint", 1},
    {"VAT_7_DATA_DEKL", "date", 1},
    {"VAT_7_DATA_UPO", "date", 1},
    {"VAT_UE_WYG", "smallint", 1},
    {"VAT_UE_W", "smallint", 1},
    {"VAT_UE_DATA_UPO", "date", 1},
    {"VAT_27_WYG", "smallint", 1},
    {"VAT_27_W", "smallint", 1},
    {"VAT_27_DATA_UPO", "date", 1},
    {"VAT_DATA_MAILA", "date", 1},
    {"JPK_WYGENEROWANO", "smallint", 1},
    {"JPK_DATA_UPO", "date", 1},
    {"LOG_IDUSER_ZM", "integer not null", 1},
    {"LOG_DATA_ZM", "timestamp", 1},
    {"BO_PRZENIESIONY", "smallint", 2},
    {"DOK_DATA_ZAKS", "date", 2},
    {"DOK_OPISANE", "smallint", 2},
    {"DOK_ILOSC_DOK", "integer", 2},
    {"DOK_ILOSC_POZ", "integer", 2},
    {"ZUS_UWAGI", "varchar(3000)", 2},
    {"WYN_STATUS", "smallint", 2},
    {"WYN_WYSLANE", "smallint", 2},
    {"WYN_DATA_WYS", "date", 2},
    {"WYN_UWAGI", "varchar(3000)", 2},
    {"PODATEK_AKCEPT", "smallint", 2},
    {"PODATEK_PIT5_KWOTA", "numeric(16,4)", 2},
    {"PODATEK_PIT5_ZAP", "integer", 2},
    {"PODATEK_PIT5L_KWOTA", "numeric(16,4)", 2},
    {"PODATEK_PIT5L_ZAP", "smallint", 2},
    {"PODATEK_PIT4R_KWOTA", "numeric(16,4)", 2},
    {"PODATEK_PIT4R_ZAP", "smallint", 2},
    {"PODATEK_PIT8R_KWOTA", "numeric(16,4)", 2},
    {"PODATEK_PIT8R_ZAP", "smallint", 2},
    {"PODATEK_PIT28_KWOTA", "numeric(16,4)", 2},
    {"PODATEK_PIT28_ZAP", "smallint", 2},
    {"PODATEK_CIT_KWOTA", "numeric(16,4)", 2},
    {"PODATEK_CIT_ZAP", "smallint", 2},
    {"PODATEK_UWAGI", "varchar(3000)", 2},
    {"VAT_KOR_KUP", "smallint", 2},
    {"VAT_AKCEPT", "smallint", 2},
    {"VAT_UWAGI", "varchar(3000)", 2},
    {"VAT_KOR_DEKL", "smallint", 2},
    {"VAT_7_UPO", "smallint", 2},
    {"VAT_UE_UPO", "smallint", 2},
    {"VAT_27_UPO", "smallint", 2},
    {"JPK_DATA_WYSLANIA", "date", 2},
    {"JPK_UPO", "smallint", 2},
    {"JPK_UWAGI", "varchar(3000)", 2},
    {"PODATEK_STALY_KWOTA", "numeric(16,4)", 2},
    {"PODATEK_STALY", "smallint", 2},
    {"PRAC_OKRES", "smallint", 4},
    {"PODATEKPR_AKCEPT", "smallint", 4},
    {"CIT_OKRES", "smallint", 4},
    {"CIT_AKCEPT", "smallint", 4},
    {"PODATEK_STALY_CIT", "smallint", 4},
    {"PODATEK_STALY_CIT_KWOTA", "numeric(16,4)", 4},
    {"VAT_9M", "numeric(16,4)", 4},
    {"VAT_9M_W", "smallint", 4},
    {"VAT_9M_UPO", "smallint", 4},
    {"VAT_9M_UPO_DATA", "date", 4},
    {"VAT_7_ZWROT", "numeric(16,4)", 4},
    {"VAT_7_PRZEN", "numeric(16,4)", 4},
    {"ZUS_PFRON", "smallint", 4},
    {"ZUS_PFRON_KWOTA", "numeric(16,4)", 4},
    {"VAT_INTRASTAT", "smallint", 4},
    {"ZUS_ZRODLO", "int", 4},
    {"PIT4_8_ZRODLO", "int", 4},
    {"ZUS_CZY_PR", "smallint", 5},
    {"ZUS_DATA_PR", "date", 5},
    {"ZUS_SUMA_KWOTA", "numeric(16,4)", 5},
    {"ZUS_SUMA_ZAP", "smallint", 5},
    {"VAT_7_KWOTA", "numeric(16,4)", 5},
    {"VAT_7_ZAP", "smallint", 5},
    {"VAT_8_KWOTA", "numeric(16,4)", 6},
    {"ZUS_WYROWNANIE", "numeric(16,4)", 7},
    {"ZUS_CZY_WAKACJE_SKLADKOWE", "smallint", 10},
    {"KP_CZAS", "numeric(16,4)", 14},
    {"FK_CZAS", "numeric(16,4)", 14},
    {"TERMIN_WYN", "date", 15},
};

constexpr Kolumna KolumnyUzytkownicy[] = {
    {"ID", "int not null", 4},
    {"ID_UZYTKOWNIKA", "int not null", 4},
    {"ID_ZLD_FIRMY", "int not null", 4},
};

constexpr Kolumna KolumnyLog[] = {
    {"ID", "int not null", 4},
    {"FIRMA", "varchar(300) not null", 4},
    {"UDZIALOWIEC", "varchar(300)", 4},
    {"DATA_WYSLANIA", "timestamp not null", 4},
    {"UZYTKOWNIK", "varchar(100) not null", 4},
    {"TYP_MAILA", "smallint not null", 4},
    {"ADRES_EMAIL_DO", "varchar(200) not null", 4},
    {"TEMAT", "varchar(200)", 4},
    {"TERESC", "blob", 4},
    {"ZALACZNIKI", "blob", 4},
};

constexpr Kolumna KolumnyLista[] = {
    {"ID", "integer not null", 8},
    {"ID_DANE", "integer not null", 8},
    {"NAZWA", "varchar(255) not null", 8},
    {"CHECK", "smallint not null", 8},
    {"ZMIENIL", "varchar(50)", 8},
    {"DATA_ZMIANY", "timestamp", 8},
    {"SORT", "integer not null", 8},
};

struct Indeks {
    const char* nazwa;
    const char* tabela;
    const char* kolumny;
};

constexpr Indeks Indeksy[] = {
    {"P7341_ZLD_DANE_IDX1", "P7341_ZLD_DANE", "IDFIRMY, IDUDZIALOWCA, ROK, MIESIAC"},
    {"P7341_ZLD_FIRMY_IDX1", "P7341_ZLD_FIRMY", "IDFIRMY, IDUDZIALOWCA, ROK"},
    {"P7341_ZLD_UZYTKOWNICY_IDX1", "P7341_ZLD_UZYTKOWNICY", "ID_UZYTKOWNIKA, ID_ZLD_FIRMY"},
    {"P7341_ZLD_LISTA_IDX1", "P7341_ZLD_LISTA", "ID_DANE"},
};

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
QString nazwaSql(const char* kolumna) {
    const QString nazwa = QString::fromLatin1(kolumna);
    return nazwa == QLatin1String("CHECK") ? QLatin1Char('"') + nazwa + QLatin1Char('"') : nazwa;
}

// A failed step: the place named in the message and the database's error text.
struct BladKroku {
    QString tekstTabeli;
    QString blad;
};

class TAktualizacja {
public:
    explicit TAktualizacja(fb::Database& baza) : baza_(baza) {}

    // Runs the steps above version v; throws BladKroku at the first failure.
    void Wykonaj(int v, TRaport& raport) {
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
                utworzTabele(Firmy, KolumnyFirmy, 1);
                utworzGenerator(QStringLiteral("P7341_ZLD_FIRMY_GEN"));
                zatwierdz();
            });
            blok(TekstDane, [&] {
                if (TabelaIstnieje(baza_, Dane)) return;
                utworzTabele(Dane, KolumnyDane, 1);
                utworzGenerator(QStringLiteral("P7341_ZLD_DANE_GEN"));
                zatwierdz();
            });
            break;
        case 4:
            krokUzytkownicy();
            break;
        case 6:
            blok(TekstDaneFirmy, [&] {
                if (TabelaIstnieje(baza_, Dane)) dodajKolumny(Dane, KolumnyDane, 6);
                if (TabelaIstnieje(baza_, Firmy)) dodajKolumny(Firmy, KolumnyFirmy, 6);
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
            kolumnyKroku(Firmy, KolumnyFirmy, TekstFirmy, krok);
            kolumnyKroku(Dane, KolumnyDane, TekstDane, krok);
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
                if (TabelaIstnieje(baza_, Firmy)) dodajKolumny(Firmy, KolumnyFirmy, 4);
                if (TabelaIstnieje(baza_, Dane)) dodajKolumny(Dane, KolumnyDane, 4);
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
        for (const Kolumna& k : kolumny) dodaje = dodaje || k.krok == krok;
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
        try {
            fb::WriteGuard zapis(baza_);
            cialo();
            zapis.commit();
        } catch (const std::exception& e) {
            const auto* bladBazy = dynamic_cast<const fb::Error*>(&e);
            throw BladKroku{tekst, bladBazy ? bladBazy->message() : QString::fromUtf8(e.what())};
        }
    }

    void sql(const QString& tekst) { baza_.execute(tekst); }
    void zatwierdz() { baza_.commitRetaining(); }

    void utworzTabele(const QString& tabela, std::span<const Kolumna> kolumny, int krok) {
        QStringList definicje;
        for (const Kolumna& k : kolumny) {
            if (k.krok != krok) continue;
            QString definicja = nazwaSql(k.nazwa) + QLatin1Char(' ') + QString::fromLatin1(k.typ);
            if (definicje.isEmpty()) definicja += QStringLiteral(" primary key");  // ID
            definicje << definicja;
        }
        UtworzObiekt(baza_, tabela,
                     QStringLiteral("CREATE TABLE ") + tabela + QStringLiteral(" (") +
                         definicje.join(QStringLiteral(", ")) + QStringLiteral(")"),
                     [&] { return TabelaIstnieje(baza_, tabela); });
    }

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
            if (k.krok != krok) continue;
            const QString kolumna = QString::fromLatin1(k.nazwa);
            if (KolumnaIstnieje(baza_, tabela, kolumna)) continue;
            UtworzObiekt(baza_, tabela + QLatin1Char('.') + kolumna,
                         QStringLiteral("ALTER TABLE ") + tabela + QStringLiteral(" ADD ") +
                             nazwaSql(k.nazwa) + QLatin1Char(' ') + QString::fromLatin1(k.typ),
                         [&] { return KolumnaIstnieje(baza_, tabela, kolumna); });
        }
    }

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

bool istnieje(fb::Database& baza, const QString& sql,
              const std::vector<std::pair<QString, fb::Value>>& parametry) {
    fb::Query q(baza);
    q.prepare(sql);
    for (const auto& [nazwa, wartosc] : parametry) q.bind(nazwa, wartosc);
    q.execute();
    const bool jest = q.next();
    if (jest) q.close();
    return jest;
}

int czytajWersje(TParametry& parametry) {
    return parametry
        .CzytajTekst(TParametry::FirmaModulu, klucze::WERSJABAZY, QStringLiteral("0"))
        .trimmed()
        .toInt();
}

}  // namespace

bool TabelaIstnieje(fb::Database& baza, const QString& tabela) {
    return istnieje(baza,
                    QStringLiteral("Select 1 from rdb$relations where rdb$relation_name = :NAZWA"),
                    {{QStringLiteral("NAZWA"), tabela}});
}

bool IndeksIstnieje(fb::Database& baza, const QString& indeks) {
    return istnieje(
        baza, QStringLiteral("Select 1 from RDB$INDEX_SEGMENTS where RDB$INDEX_NAME = :NAZWA"),
        {{QStringLiteral("NAZWA"), indeks}});
}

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

void UtworzObiekt(fb::Database& baza, const QString& nazwa, const QString& polecenie,
                  const std::function<bool()>& istnieje) {
    QElapsedTimer czekanie;
    for (unsigned long przerwaMs = 10;; przerwaMs = std::min(przerwaMs * 2, 200ul)) {
        try {
            baza.execute(polecenie);
            return;
        } catch (const fb::Error& e) {
            // The failed statement alone is undone; what the transaction did before stays.
            if (istnieje()) return;
            if (!e.isUniqueViolation()) throw;
            if (!czekanie.isValid()) {
                czekanie.start();
                qCInfo(lcSchemat).noquote()
                    << QStringLiteral("Obiekt bazy danych %1 tworzy w tej chwili inne połączenie; "
                                      "czekam, aż go zatwierdzi.")
                           .arg(nazwa);
            } else if (czekanie.hasExpired(CzekanieNaInnePolaczenieMs)) {
                throw;
            }
        }
        QThread::msleep(przerwaMs);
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
