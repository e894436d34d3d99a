/*
 * Builds a throwaway Firebird database holding the module's tables as they stood after a chosen
 * upgrade step, and turns a schema into plain text so that two schemas can be compared as strings.
 * One embedded list of tables and columns, each tagged with the step that brings it, feeds both
 * sides: the CREATE statements of ZbudujWersje and the expected text of OczekiwanyOpis.
 * OpisSchematu produces the actual text from the system tables. The two descriptions must agree to
 * the letter in order, spacing and type names, so a change to the format of one needs the same
 * change in the other.
 */
#include "tests/db/SchematTestowy.h"

#include "db/Uparametry.h"

#include <QDir>

#include <stdexcept>

namespace schemat_test {

namespace {

// The module's tables at the current version: "= TABLE" opens a table, then one line per
// column in table order: the step that brings it, its name and its type as the system tables
// describe it.
const char* const OczekiwaneKolumny = R"(
= P7341_ZLD_FIRMY
1 ID INTEGER NOT NULL
1 ID_UZYTKOWNIKA INTEGER NOT NULL
1 IDFIRMY INTEGER NOT NULL
1 IDUDZIALOWCA INTEGER NOT NULL
1 ROK INTEGER NOT NULL
1 RODZAJ_FK SMALLINT
1 UWAGI VARCHAR(5000)
1 ZUS_CZY_PRAC SMALLINT
1 ZUS_CZY_PR SMALLINT
1 ZUS_DATA_PR DATE
1 ZUS_SPOLECZNE NUMERIC(16,4)
1 ZUS_SPOLECZNE_PR NUMERIC(16,4)
1 ZUS_ZDROWOTNE NUMERIC(16,4)
1 ZUS_FP NUMERIC(16,4)
1 ZUS_EP NUMERIC(16,4)
1 ZUS_SP NUMERIC(16,4)
1 PODATEK_OKRES SMALLINT
1 PODATEK_PIT5 SMALLINT
1 PODATEK_PIT5L SMALLINT
1 PODATEK_PIT4R SMALLINT
1 PODATEK_PIT8R SMALLINT
1 PODATEK_PIT28 SMALLINT
1 PODATEK_CIT SMALLINT
1 VAT_OKRES SMALLINT
1 VAT_7 SMALLINT
1 VAT_UE SMALLINT
1 VAT_27 SMALLINT
1 EMAIL VARCHAR(250)
2 ZUS_KONTO_BANKOWE VARCHAR(50)
2 PODATEK_STALY SMALLINT
2 PODATEK_STALY_KWOTA NUMERIC(16,4)
2 PODATEK_KONTO_BANKOWE VARCHAR(50)
2 VAT_KOR_KUP SMALLINT
3 ADRESYDW VARCHAR(500)
4 ARCHIWALNA SMALLINT
4 TERMIN_ZUS INTEGER
4 TERMIN_PODATEK INTEGER
4 TERMIN_CIT INTEGER
4 TERMIN_PRAC INTEGER
4 TERMIN_VAT INTEGER
4 PODATEK_STALY_CIT INTEGER
4 PODATEK_STALY_CIT_KWOTA NUMERIC(16,4)
4 VAT_9M INTEGER
4 CIT_OKRES INTEGER
4 PRAC_OKRES INTEGER
4 ZUS_OKRES INTEGER
4 ZUS_ZRODLO INTEGER
4 PIT4_8_ZRODLO INTEGER
6 VAT_8 INTEGER
6 ZUS_CZY_PLACI INTEGER
9 WYNAGRODZENIA INTEGER
11 ADRESYUDW VARCHAR(500)
15 TERMIN_WYN INTEGER
= P7341_ZLD_DANE
1 ID INTEGER NOT NULL
1 IDFIRMY INTEGER NOT NULL
1 IDUDZIALOWCA INTEGER NOT NULL
1 ROK INTEGER NOT NULL
1 MIESIAC INTEGER NOT NULL
1 DATA_AKTUALIZACJI TIMESTAMP
1 RODZAJ_FK SMALLINT
1 UWAGI VARCHAR(3000)
1 DOK_DOSTARCZONE SMALLINT
1 DOK_DATA_DOST DATE
1 ZUS_STAN SMALLINT
1 ZUS_CZY_PRAC SMALLINT
1 ZUS_SUMA NUMERIC(16,4)
1 ZUS_SUMA_BP NUMERIC(16,4)
1 ZUS_SPOLECZNE NUMERIC(16,4)
1 ZUS_ZDROWOTNE NUMERIC(16,4)
1 ZUS_FP NUMERIC(16,4)
1 ZUS_EP NUMERIC(16,4)
1 ZUS_SP NUMERIC(16,4)
1 ZUS_PRACOWNICY NUMERIC(16,4)
1 ZUS_DATA_MAILA TIMESTAMP
1 PODATEK_OKRES SMALLINT
1 PODATEK_PIT5 NUMERIC(16,4)
1 PODATEK_PIT5W SMALLINT
1 PODATEK_PIT5L NUMERIC(16,4)
1 PODATEK_PIT5LW SMALLINT
1 PODATEK_PIT4R NUMERIC(16,4)
1 PODATEK_PIT4RW SMALLINT
1 PODATEK_PIT8R NUMERIC(16,4)
1 PODATEK_PIT8RW SMALLINT
1 PODATEK_PIT28 NUMERIC(16,4)
1 PODATEK_PIT28W SMALLINT
1 PODATEK_CIT NUMERIC(16,4)
1 PODATEK_CITW SMALLINT
1 PODATEK_DATA_MAILA TIMESTAMP
1 VAT_OKRES SMALLINT
1 VAT_7 NUMERIC(16,4)
1 VAT_7W SMALLINT
1 VAT_7_DATA_DEKL DATE
1 VAT_7_DATA_UPO DATE
1 VAT_UE_WYG SMALLINT
1 VAT_UE_W SMALLINT
1 VAT_UE_DATA_UPO DATE
1 VAT_27_WYG SMALLINT
1 VAT_27_W SMALLINT
1 VAT_27_DATA_UPO DATE
1 VAT_DATA_MAILA DATE
1 JPK_WYGENEROWANO SMALLINT
1 JPK_DATA_UPO DATE
1 LOG_IDUSER_ZM INTEGER NOT NULL
1 LOG_DATA_ZM TIMESTAMP
2 BO_PRZENIESIONY SMALLINT
2 DOK_DATA_ZAKS DATE
2 DOK_OPISANE SMALLINT
2 DOK_ILOSC_DOK INTEGER
2 DOK_ILOSC_POZ INTEGER
2 ZUS_UWAGI VARCHAR(3000)
2 WYN_STATUS SMALLINT
2 WYN_WYSLANE SMALLINT
2 WYN_DATA_WYS DATE
2 WYN_UWAGI VARCHAR(3000)
2 PODATEK_AKCEPT SMALLINT
2 PODATEK_PIT5_KWOTA NUMERIC(16,4)
2 PODATEK_PIT5_ZAP INTEGER
2 PODATEK_PIT5L_KWOTA NUMERIC(16,4)
2 PODATEK_PIT5L_ZAP SMALLINT
2 PODATEK_PIT4R_KWOTA NUMERIC(16,4)
2 PODATEK_PIT4R_ZAP SMALLINT
2 PODATEK_PIT8R_KWOTA NUMERIC(16,4)
2 PODATEK_PIT8R_ZAP SMALLINT
2 PODATEK_PIT28_KWOTA NUMERIC(16,4)
2 PODATEK_PIT28_ZAP SMALLINT
2 PODATEK_CIT_KWOTA NUMERIC(16,4)
2 PODATEK_CIT_ZAP SMALLINT
2 PODATEK_UWAGI VARCHAR(3000)
2 VAT_KOR_KUP SMALLINT
2 VAT_AKCEPT SMALLINT
2 VAT_UWAGI VARCHAR(3000)
2 VAT_KOR_DEKL SMALLINT
2 VAT_7_UPO SMALLINT
2 VAT_UE_UPO SMALLINT
2 VAT_27_UPO SMALLINT
2 JPK_DATA_WYSLANIA DATE
2 JPK_UPO SMALLINT
2 JPK_UWAGI VARCHAR(3000)
2 PODATEK_STALY_KWOTA NUMERIC(16,4)
2 PODATEK_STALY SMALLINT
4 PRAC_OKRES SMALLINT
4 PODATEKPR_AKCEPT SMALLINT
4 CIT_OKRES SMALLINT
4 CIT_AKCEPT SMALLINT
4 PODATEK_STALY_CIT SMALLINT
4 PODATEK_STALY_CIT_KWOTA NUMERIC(16,4)
4 VAT_9M NUMERIC(16,4)
4 VAT_9M_W SMALLINT
4 VAT_9M_UPO SMALLINT
4 VAT_9M_UPO_DATA DATE
4 VAT_7_ZWROT NUMERIC(16,4)
4 VAT_7_PRZEN NUMERIC(16,4)
4 ZUS_PFRON SMALLINT
4 ZUS_PFRON_KWOTA NUMERIC(16,4)
4 VAT_INTRASTAT SMALLINT
4 ZUS_ZRODLO INTEGER
4 PIT4_8_ZRODLO INTEGER
5 ZUS_CZY_PR SMALLINT
5 ZUS_DATA_PR DATE
5 ZUS_SUMA_KWOTA NUMERIC(16,4)
5 ZUS_SUMA_ZAP SMALLINT
5 VAT_7_KWOTA NUMERIC(16,4)
5 VAT_7_ZAP SMALLINT
6 VAT_8_KWOTA NUMERIC(16,4)
7 ZUS_WYROWNANIE NUMERIC(16,4)
10 ZUS_CZY_WAKACJE_SKLADKOWE SMALLINT
14 KP_CZAS NUMERIC(16,4)
14 FK_CZAS NUMERIC(16,4)
15 TERMIN_WYN DATE
= P7341_ZLD_UZYTKOWNICY
4 ID INTEGER NOT NULL
4 ID_UZYTKOWNIKA INTEGER NOT NULL
4 ID_ZLD_FIRMY INTEGER NOT NULL
= P7341_ZLD_LOG
4 ID INTEGER NOT NULL
4 FIRMA VARCHAR(300) NOT NULL
4 UDZIALOWIEC VARCHAR(300)
4 DATA_WYSLANIA TIMESTAMP NOT NULL
4 UZYTKOWNIK VARCHAR(100) NOT NULL
4 TYP_MAILA SMALLINT NOT NULL
4 ADRES_EMAIL_DO VARCHAR(200) NOT NULL
4 TEMAT VARCHAR(200)
4 TERESC BLOB SUB_TYPE 0
4 ZALACZNIKI BLOB SUB_TYPE 0
= P7341_ZLD_LISTA
8 ID INTEGER NOT NULL
8 ID_DANE INTEGER NOT NULL
8 NAZWA VARCHAR(255) NOT NULL
8 CHECK SMALLINT NOT NULL
8 ZMIENIL VARCHAR(50)
8 DATA_ZMIANY TIMESTAMP
8 SORT INTEGER NOT NULL
)";

// One parsed column line. The type text serves twice, as SQL in CREATE TABLE and as the string
// compared with typKolumny, so it has to be valid in both roles.
struct Kolumna {
    int krok;
    QString nazwa;
    QString typ;
};

// The first column matters beyond its position: its step dates the whole table and UtworzTabele
// makes it the primary key. Steps never decrease down a table's list, so the columns of an older
// version are a prefix of it, in the order in which added columns would be appended. A table
// without columns would break krok().
struct Tabela {
    QString nazwa;
    QList<Kolumna> kolumny;
    int krok() const { return kolumny.first().krok; }  // the step that creates it
};

// Parses the list once, on first use, and keeps it until the program ends, which is why references
// into it may be handed out.
const QList<Tabela>& Tabele() {
    static const QList<Tabela> tabele = [] {
        QList<Tabela> wynik;
        for (const QString& linia : QString::fromLatin1(OczekiwaneKolumny).split(QLatin1Char('\n'))) {
            // The raw string begins with a line break, so its first piece is empty.
            if (linia.trimmed().isEmpty()) continue;
            if (linia.startsWith(QLatin1Char('='))) {
                wynik.append(Tabela{linia.mid(1).trimmed(), {}});
                continue;
            }
            // Single spaces are the separators: "1 ID INTEGER NOT NULL" gives step 1, name ID and,
            // joined again from the third piece on, the type "INTEGER NOT NULL". A doubled space
            // would shift the pieces. A column line needs a table line before it, since it goes to
            // the last table opened.
            const QStringList czesci = linia.split(QLatin1Char(' '));
            wynik.last().kolumny.append(
                Kolumna{czesci[0].toInt(), czesci[1], czesci.mid(2).join(QLatin1Char(' '))});
        }
        return wynik;
    }();
    return tabele;
}

// The columns are one string, used as it stands in CREATE INDEX and in the expected text, so the
// separator must stay a comma and one space, as OpisSchematu joins the segments.
struct Indeks {
    QString nazwa, tabela, kolumny;
};

// At most one index for each table, so OczekiwanyOpis need not sort them.
const QList<Indeks> Indeksy = {
    {"P7341_ZLD_DANE_IDX1", "P7341_ZLD_DANE", "IDFIRMY, IDUDZIALOWCA, ROK, MIESIAC"},
    {"P7341_ZLD_FIRMY_IDX1", "P7341_ZLD_FIRMY", "IDFIRMY, IDUDZIALOWCA, ROK"},
    {"P7341_ZLD_UZYTKOWNICY_IDX1", "P7341_ZLD_UZYTKOWNICY", "ID_UZYTKOWNIKA, ID_ZLD_FIRMY"},
    {"P7341_ZLD_LISTA_IDX1", "P7341_ZLD_LISTA", "ID_DANE"},
};

// The reference points into the static list and stays valid. An unknown name is a mistake in the
// calling code, hence logic_error.
const Tabela& tabela(const QString& nazwa) {
    for (const Tabela& t : Tabele())
        if (t.nazwa == nazwa) return t;
    throw std::logic_error("unknown table");
}

// Rebuilds the SQL type from the numeric codes of rdb$fields, in the spelling of the list above.
// The row must carry the aliases that KolumnyTabeli selects.
QString typKolumny(const fb::Query& q) {
    const int typ = int(q.field("T").toInt());
    const int podtyp = int(q.field("ST").toInt());
    const int skala = int(q.field("SC").toInt());
    QString opis;
    switch (typ) {
    case 7: opis = QStringLiteral("SMALLINT"); break;
    case 8: opis = QStringLiteral("INTEGER"); break;
    case 12: opis = QStringLiteral("DATE"); break;
    case 35: opis = QStringLiteral("TIMESTAMP"); break;
    case 37: opis = QStringLiteral("VARCHAR(%1)").arg(q.field("DL").toInt()); break;
    case 261: opis = QStringLiteral("BLOB SUB_TYPE %1").arg(podtyp); break;
    // Code 16 is a 64-bit integer, and the subtype tells a plain one from a decimal. The scale is
    // stored negative: subtype 1, precision 16 and scale -4 give NUMERIC(16,4).
    case 16:
        opis = podtyp == 0 ? QStringLiteral("BIGINT")
                           : QStringLiteral("NUMERIC(%1,%2)").arg(q.field("PR").toInt()).arg(-skala);
        break;
    // An unexpected type still gets a text of its own, so it shows up as a difference with its
    // code.
    default: opis = QStringLiteral("TYPE%1").arg(typ); break;
    }
    // Firebird can keep a short decimal in a smaller integer, for instance NUMERIC(9,2) as code 8
    // with scale -2. That becomes "INTEGER SCALE-2" and cannot pass for a plain INTEGER.
    if (typ != 16 && skala != 0) opis += QStringLiteral(" SCALE%1").arg(skala);
    if (q.field("NN").toInt() == 1) opis += QStringLiteral(" NOT NULL");
    return opis;
}

// CHECK is a reserved word and needs quotes as a column name. In capitals the quoted name is
// stored just as an unquoted one would be, so the descriptions use it bare.
QString nazwaSql(const QString& kolumna) {
    return kolumna == QLatin1String("CHECK") ? QStringLiteral("\"CHECK\"") : kolumna;
}

QString generatorTabeli(const QString& tabela) { return tabela + QStringLiteral("_GEN"); }

}  // namespace

std::string s(const QString& tekst) { return tekst.toStdString(); }
// Joined by line breaks with none at the end; both schema descriptions leave through here.
std::string s(const QStringList& linie) { return linie.join(QLatin1Char('\n')).toStdString(); }

// Creates the database file in the temporary folder and leaves the connection open, with SEMAFORY
// as the one table made here; the module's tables are up to the caller.
TBazaTestowa::TBazaTestowa() {
    if (!katalog_.isValid()) throw std::runtime_error("no temporary folder");
    sciezka_ = QDir(katalog_.path()).filePath(QStringLiteral("BREVIK.FDB"));
    polaczenie.BazaGlowna.create(sciezka_, QStringLiteral("WIN1250"));
    UtworzSemafory(polaczenie.BazaGlowna);
}

// A separate connection to the same file, owned by the caller. It sees the first connection's work
// only once that is committed.
std::unique_ptr<tavik::TPolaczenie> TBazaTestowa::drugiePolaczenie() {
    auto drugie = std::make_unique<tavik::TPolaczenie>();
    drugie->BazaGlowna.setName(sciezka_);
    drugie->BazaGlowna.connect();
    return drugie;
}

void UtworzSemafory(fb::Database& baza) {
    baza.execute(QStringLiteral("create table SEMAFORY (NAZWA varchar(200) not null primary key)"));
    // Firebird carries out table definitions at commit, so the table is not usable before this.
    baza.commitRetaining();
}

// One "NAME TYPE" line for each column, in table order. The name is compared exactly as the
// catalogue stores it, in capitals for unquoted names; a table that does not exist gives an empty
// list.
QStringList KolumnyTabeli(fb::Database& baza, const QString& tabela) {
    // The column's own row holds its position and its NOT NULL flag, while the type sits in the
    // domain behind it, hence the join.
    fb::Query q(
        baza, QStringLiteral("select trim(rf.rdb$field_name) as N, rf.rdb$null_flag as NN, f.rdb$field_type as T, "
                             "f.rdb$field_sub_type as ST, f.rdb$field_scale as SC, f.rdb$field_precision as PR, "
                             "f.rdb$character_length as DL "
                             "from rdb$relation_fields rf join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
                             "where rf.rdb$relation_name = :T order by rf.rdb$field_position"));
    QStringList wynik;
    for (const fb::Query& w : q.run({{"T", tabela}}))
        wynik << w.field("N").toString().trimmed() + QLatin1Char(' ') + typKolumny(w);
    return wynik;
}

// The prefix keeps out the system tables and SEMAFORY. The order by name is the one OczekiwanyOpis
// reproduces with its sort.
QStringList TabeleModulu(fb::Database& baza) {
    fb::Query q(baza, QStringLiteral("select trim(rdb$relation_name) from rdb$relations "
                                     "where rdb$relation_name starting with 'P7341' order by 1"));
    QStringList wynik;
    for (const fb::Query& w : q.run()) wynik << w.field(0).toString().trimmed();
    return wynik;
}

// Reads the catalogue afresh on each call, so it describes what the database really holds,
// whatever way it was built.
std::string OpisSchematu(fb::Database& baza) {
    QStringList opis;
    for (const QString& t : TabeleModulu(baza)) {
        opis << QStringLiteral("TABLE ") + t;
        for (const QString& k : KolumnyTabeli(baza, t)) opis << QStringLiteral("  ") + k;
        // Indexes: the module's by name, then the primary key (its index name is the server's).
        fb::Query q(baza,
                    QStringLiteral("select trim(i.rdb$index_name) as N, i.rdb$index_type as T, i.rdb$unique_flag as U, "
                                   "trim(rc.rdb$constraint_type) as C from rdb$indices i "
                                   "left join rdb$relation_constraints rc on rc.rdb$index_name = i.rdb$index_name "
                                   "where i.rdb$relation_name = :T order by i.rdb$index_name"));
        // A second query object, because it runs for each index while the rows of the first are
        // still being read.
        fb::Query sq(baza, QStringLiteral("select trim(rdb$field_name) from rdb$index_segments "
                                          "where rdb$index_name = :I order by rdb$field_position"));
        for (const fb::Query& w : q.run({{"T", t}})) {
            const QString nazwa = w.field("N").toString().trimmed();
            QStringList segmenty;
            for (const fb::Query& p : sq.run({{"I", nazwa}})) segmenty << p.field(0).toString().trimmed();
            const QString ograniczenie = w.field("C").toString().trimmed();
            // Examples: "  INDEX P7341_ZLD_LISTA_IDX1 DESC (ID_DANE)" and "  PRIMARY KEY ASC
            // UNIQUE (ID)". A constraint's index shows the constraint type instead of its name, as
            // a server-chosen name cannot be foretold.
            opis << QStringLiteral("  %1 %2%3 (%4)")
                        .arg(ograniczenie.isEmpty() ? QStringLiteral("INDEX ") + nazwa : ograniczenie,
                             w.field("T").toInt() == 1 ? QStringLiteral("DESC") : QStringLiteral("ASC"),
                             w.field("U").toInt() == 1 ? QStringLiteral(" UNIQUE") : QString(),
                             segmenty.join(QStringLiteral(", ")));
        }
    }
    fb::Query g(baza, QStringLiteral("select trim(rdb$generator_name) from rdb$generators "
                                     "where rdb$generator_name starting with 'P7341' order by 1"));
    for (const fb::Query& w : g.run()) opis << QStringLiteral("GENERATOR ") + w.field(0).toString().trimmed();
    return s(opis);
}

// The text OpisSchematu should give for the full current schema. With `bezKroku4` it leaves out
// P7341_ZLD_LOG and the step 4 columns of tables older than that step: in P7341_ZLD_FIRMY,
// ADRESYDW is then followed directly by VAT_8. P7341_ZLD_UZYTKOWNICY, itself created in step 4,
// stays whole.
std::string OczekiwanyOpis(bool bezKroku4) {
    QList<Tabela> tabele;
    for (const Tabela& t : Tabele()) {
        if (bezKroku4 && t.nazwa == QLatin1String("P7341_ZLD_LOG")) continue;
        Tabela kopia{t.nazwa, {}};
        for (const Kolumna& k : t.kolumny)
            if (!(bezKroku4 && k.krok == 4 && t.krok() != 4)) kopia.kolumny << k;
        tabele << kopia;
    }
    // The list is in order of creation, the catalogue query in order of name: P7341_ZLD_DANE has
    // to come before P7341_ZLD_FIRMY.
    std::sort(tabele.begin(), tabele.end(),
              [](const Tabela& a, const Tabela& b) { return a.nazwa < b.nazwa; });
    QStringList opis, generatory;
    for (const Tabela& t : tabele) {
        opis << QStringLiteral("TABLE ") + t.nazwa;
        for (const Kolumna& k : t.kolumny) opis << QStringLiteral("  ") + k.nazwa + ' ' + k.typ;
        // Descending throughout, the state ZbudujWersje gives from version 13 on without
        // `indeksyRosnace`.
        for (const Indeks& i : Indeksy)
            if (i.tabela == t.nazwa) opis << QStringLiteral("  INDEX %1 DESC (%2)").arg(i.nazwa, i.kolumny);
        // One primary key, on ID, and no other constraint.
        opis << QStringLiteral("  PRIMARY KEY ASC UNIQUE (ID)");
        generatory << QStringLiteral("GENERATOR ") + generatorTabeli(t.nazwa);
    }
    // Sorted with the suffix in place, since the query orders by the whole generator name.
    generatory.sort();
    return s(opis + generatory);
}

// Creates one table as of `wersja`, and its generator. The version must not be below the table's
// first step, or the column list would be empty and the statement invalid. Without `zatwierdz`
// both definitions stay in the open transaction, for the caller to commit or roll back.
void UtworzTabele(fb::Database& baza, const QString& nazwa, int wersja, bool zatwierdz) {
    const Tabela& t = tabela(nazwa);
    QStringList definicje;
    // The list of definitions is still empty at the first column, so that one alone gets PRIMARY
    // KEY: "ID INTEGER NOT NULL PRIMARY KEY".
    for (const Kolumna& k : t.kolumny)
        if (k.krok <= wersja)
            definicje << nazwaSql(k.nazwa) + ' ' + k.typ +
                             (definicje.isEmpty() ? QStringLiteral(" PRIMARY KEY") : QString());
    baza.execute(QStringLiteral("CREATE TABLE %1 (%2)").arg(nazwa, definicje.join(", ")));
    baza.execute(QStringLiteral("CREATE GENERATOR ") + generatorTabeli(nazwa));
    if (zatwierdz) baza.commitRetaining();
}

// Builds the schema directly at `wersja`, without running the steps in between. Version 0 creates
// no table of the module and records no version.
void ZbudujWersje(fb::Database& baza, int wersja, bool indeksyRosnace) {
    for (const Tabela& t : Tabele())
        if (t.krok() <= wersja) UtworzTabele(baza, t.nazwa, wersja);
    for (const Indeks& i : Indeksy) {
        if (tabela(i.tabela).krok() > wersja) continue;
        const bool indeksKroku8 = i.nazwa == QLatin1String("P7341_ZLD_LISTA_IDX1");
        // Without `indeksyRosnace`, version 10 has just the P7341_ZLD_LISTA index, ascending;
        // version 12 adds the other three, descending, and from 13 on all four are descending.
        // With it, every table present gets its index ascending, even below version 12.
        if (indeksyRosnace || (wersja < 13 && indeksKroku8))
            baza.execute(QStringLiteral("CREATE INDEX %1 ON %2 (%3)").arg(i.nazwa, i.tabela, i.kolumny));
        else if (wersja >= 12)
            baza.execute(QStringLiteral("CREATE DESCENDING INDEX %1 ON %2 (%3)")
                             .arg(i.nazwa, i.tabela, i.kolumny));
    }
    baza.commitRetaining();
    // Recorded after the commit of the tables, as decimal text: version 12 is stored as "12".
    if (wersja > 0) {
        tavik::TParametry parametry(baza);
        parametry.ZapiszTekst(-1, QStringLiteral("WERSJABAZY"), QString::number(wersja));
    }
}

// A step of 0 reads the generator without advancing it. Generators stand outside transactions, so
// the value includes increments made by work that was later rolled back. The name is pasted into
// the statement because an identifier cannot be a parameter.
int64_t Generator(fb::Database& baza, const QString& nazwa) {
    return fb::scalar(baza, QStringLiteral("select gen_id(%1, 0) from rdb$database").arg(nazwa)).toInt();
}

// Counts the rows this connection's transaction can see, so another connection's uncommitted rows
// are not included.
int64_t LiczbaWierszy(fb::Database& baza, const QString& tabela) {
    return fb::scalar(baza, QStringLiteral("select count(*) from ") + tabela).toInt();
}

}  // namespace schemat_test
