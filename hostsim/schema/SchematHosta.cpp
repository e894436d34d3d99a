#include "hostsim/schema/SchematHosta.h"

#include "platform/fb/fb.h"

namespace schemat {
namespace {

struct Tabela {
    const char* nazwa;
    const char* kolumny;  // after "ID integer not null primary key, "; null: no ID column
};

// Main database. Columns follow the host's naming; the ones the module reads are complete,
// the others make the rows look like the host's own.
const Tabela kTabeleGlowne[] = {
    {"AD_USERS",
     "NAME varchar(100) not null, IDENTIFIER varchar(30), ISADMIN char(1) default 'N' not null, "
     "EMAIL varchar(100), ISACTIVE smallint default 1 not null"},
    {"AD_GROUPS", "NAME varchar(100) not null"},
    {"AD_GROUPS_USERS_RELATIONS", "USERID integer not null, GROUPID integer not null"},
    // A right is given either to a user (USERID) or to a group (GROUPID); the other is null.
    {"AD_FIRM_RIGHTS", "USERID integer, GROUPID integer, FIRMID integer not null"},
    // FIRM_TYPE: 0 a legal person (company), 1 a natural person's business with shareholders.
    {"AD_FIRMS",
     "NUMBER integer not null, SHORTNAME varchar(60) not null, FULLNAME varchar(250) not null, "
     "TAXID varchar(20), REGON varchar(14), FIRM_TYPE smallint default 0 not null, "
     "TESTOWA smallint default 0 not null, FIRM_STREET varchar(80), "
     "FIRM_BUILDING_NUMBER varchar(10), FIRM_APARTMENT_NUMBER varchar(10), "
     "FIRM_ZIPCODE varchar(10), FIRM_PLACE varchar(60), FIRM_EMAIL varchar(100)"},
    {"Q7_LATA_KALENDARZOWE", "NR_ROKU integer not null"},
    // SPOSOB_ROZLICZENIA_PODATKU: 1 tax scale, 2 flat rate, 3 lump sum on revenue.
    {"Q7_UDZIALOWCY",
     "LATA_KALEND_ID integer not null, NAZWISKO varchar(80), IMIE_PIERWSZE varchar(40), "
     "IMIE_DRUGIE varchar(40), PESEL varchar(11), NIP varchar(20), "
     "SPOSOB_ROZLICZENIA_PODATKU smallint, ULICA varchar(80), DOM varchar(10), "
     "LOKAL varchar(10), KOD_POCZTOWY varchar(10), MIEJSCOWOSC varchar(60), "
     "URZAD_SKARBOWY varchar(120)"},
    // ID_W_SYSTEMIE: the company (AD_FIRMS.ID) the income comes from.
    {"Q7_ZRODLA_PRZYCHODOW",
     "ID_W_SYSTEMIE integer not null, LATA_KALEND_ID integer, NAZWA varchar(250), "
     "RODZAJ smallint default 1 not null"},
    {"Q7_UDZIALY",
     "ID_ZRODLA integer not null, ID_UDZIALOWCA integer not null, "
     "LATA_KALEND_ID integer not null, UDZIAL numeric(9,4) not null"},
    {"Q7_DEFINICJE_DEKLARACJI",
     "NAZWA varchar(100) not null, WARIANT smallint default 1 not null, "
     "ID_KATEGORII_DEKLARACJI integer not null, OPIS varchar(250)"},
    // ID_WLASCICIELA: the company id, or the shareholder id for personal income tax.
    // EDEKL_STATUS_ID 200 means accepted; the receipt (UPO) is kept as sent by the tax office.
    {"Q7_DEKLARACJE",
     "ID_DEFINICJI_DEKLARACJI integer not null, ID_WLASCICIELA integer not null, "
     "DATA_DEKLARACJI date not null, OKRES_OD date, OKRES_DO date, "
     "CZY_KOREKTA smallint default 0 not null, DANE_DEKLARACJI blob sub_type 0, "
     "PODATEK numeric(16,2), EDEKL_DATA_WYSLANIA timestamp, EDEKL_NR_REFERENCYJNY varchar(100), "
     "EDEKL_STATUS_ID integer, EDEKL_STATUS_OPIS varchar(250), EDEKL_STATUS_DATA timestamp, "
     "EDEKL_DOKUMENT_UPO blob sub_type 0"},
    // KATEGORIA: 2 JPK_VAT, 8 JPK_V7M, 9 JPK_V7K, 3 JPK_FA; KOD_OSTATNIEGO_STATUSU 200 accepted.
    {"Q7_JPK",
     "ID_FIRMY integer not null, KATEGORIA smallint not null, DATA_OD date, DATA_DO date, "
     "CEL_ZLOZENIA smallint default 1 not null, DATA_UTWORZENIA timestamp, "
     "DATA_WYSLANIA timestamp, NUMER_REFERENCYJNY varchar(100), "
     "KOD_OSTATNIEGO_STATUSU integer, OPIS_OSTATNIEGO_STATUSU varchar(250), "
     "DATA_OSTAT_ZMIANY_STATUSU timestamp, UPO blob sub_type 0"},
    // One DRA per company (ID_UDZIALOWCA 0) or shareholder, calendar year (ID_ROKU:
    // Q7_LATA_KALENDARZOWE.ID) and month. SPOLECZNA_PODLEGANIE 0 full contributions,
    // 1 to 4 the kinds of reduced ones.
    {"Q7_SKLADKI_ZUS_DRA",
     "ID_FIRMY integer not null, ID_UDZIALOWCA integer default 0 not null, "
     "ID_ROKU integer not null, MIESIAC smallint not null, "
     "SPOLECZNA_PODLEGANIE smallint default 0 not null, SPOLECZNA_PODSTAWA numeric(16,2), "
     "EMERYTALNA_SKLADKA numeric(16,2), RENTOWA_SKLADKA numeric(16,2), "
     "CHOROBOWA_SKLADKA numeric(16,2), WYPADKOWA_SKLADKA numeric(16,2), "
     "SPOLECZNA_SKLADKA_SUMA numeric(16,2), ZDROWOTNA_PODSTAWA numeric(16,2), "
     "ZDROWOTNA_SKLADKA numeric(16,2), SPOLECZNA_SKLADKA_FP numeric(16,2), "
     "SPOLECZNA_SKLADKA_FGSP numeric(16,2), DRA_ROCZNA_ZDR_LACZNA_DO_ZAPL numeric(16,2), "
     "DRA_ROCZNA_ZDR_LACZNA_DO_ZWR numeric(16,2), WAKACJE_SKLADKOWE smallint default 0 not null, "
     "SUMA_ZUS_PRZELEW numeric(16,2)"},
};

const char* const kIndeksyGlowne[] = {
    "create unique index AD_FIRMS_NUMBER on AD_FIRMS (NUMBER)",
    "create index AD_FIRM_RIGHTS_FIRMID on AD_FIRM_RIGHTS (FIRMID)",
    "create index AD_GUR_USERID on AD_GROUPS_USERS_RELATIONS (USERID)",
    "create index Q7_UDZIALOWCY_ROK on Q7_UDZIALOWCY (LATA_KALEND_ID)",
    "create index Q7_ZRODLA_FIRMA on Q7_ZRODLA_PRZYCHODOW (ID_W_SYSTEMIE)",
    "create index Q7_UDZIALY_ZRODLO on Q7_UDZIALY (ID_ZRODLA)",
    "create index Q7_UDZIALY_UDZIALOWIEC on Q7_UDZIALY (ID_UDZIALOWCA)",
    "create index Q7_DEKLARACJE_WLASCICIEL on Q7_DEKLARACJE (ID_WLASCICIELA, DATA_DEKLARACJI)",
    "create index Q7_JPK_FIRMA on Q7_JPK (ID_FIRMY, DATA_DO)",
    "create index Q7_DRA_FIRMA on Q7_SKLADKI_ZUS_DRA (ID_FIRMY, ID_UDZIALOWCA, ID_ROKU, MIESIAC)",
};

// A company database.
const Tabela kTabeleFirmy[] = {
    {"KP_PRACOWNICY",
     "NAZWISKO varchar(80) not null, IMIE varchar(40) not null, PESEL varchar(11), "
     "STANOWISKO varchar(80)"},
    // One component name may have several ids, one per payroll schema (PREFIX).
    {"KP_SKLADNIK",
     "NAZWA varchar(60) not null, PREFIX varchar(10), OPIS varchar(200), "
     "TYP smallint default 0 not null"},
    // ZLECENIE 1: a list of civil-law contracts.
    {"KP_LISTA_WYPLAT",
     "NUMER varchar(30), NAZWA varchar(120), ROK smallint, MIESIAC smallint, "
     "DATA_WYPLATY date not null, ZLECENIE smallint default 0 not null, "
     "ZAMKNIETA smallint default 0 not null"},
    {"KP_LISTA_REALIZACJA",
     "ID_LISTY_WYPLATY integer not null, ID_PRACOWNIKA integer, WERSJA_SCHEMATU integer"},
    // WARTOSC_N a numeric value, WARTOSC_B a logical one (0 / 1).
    {"KP_REJESTR_SKLADNIK",
     "ID_REALIZACJI integer not null, ID_SKLADNIKA integer not null, WARTOSC_N numeric(18,4), "
     "WARTOSC_B smallint"},
    {"Q7_ACCOUNT_DOCUMENTS",
     "DOCUMENT_NUMBER varchar(40), DOCUMENT_KIND varchar(10), DOCUMENT_DATE date, "
     "ACCOUNT_DATE date, CONTRACTOR varchar(160), NET_AMOUNT numeric(16,2), "
     "GROSS_AMOUNT numeric(16,2), DESCRIPTION varchar(250)"},
    // TYP: 0 lump-sum register, 1 tax book, 2 full accounting.
    {"FI_LATA_OBRACHUNKOWE", "NUMER integer not null, TYP smallint, POCZATEK date, KONIEC date"},
    {"KR_DOKUMENTY_RYCZALT",
     "ACCOUNT_DOC_ID integer not null, LP integer, STAWKA numeric(5,2), PRZYCHOD numeric(16,2)"},
    {"KR_DOKUMENTY_KSIEGA",
     "ACCOUNT_DOC_ID integer not null, LP integer, KOLUMNA smallint, KWOTA numeric(16,2)"},
    {"FI_DEKRETY",
     "ACCOUNT_DOC_ID integer not null, KONTO_WN varchar(30), KONTO_MA varchar(30), "
     "KWOTA numeric(16,2)"},
    // A master calendar has no parent; calendars derived from it name it in ID_PARENT.
    {"KP_KALENDARZ",
     "ID_PARENT integer, NAZWA varchar(100), POCZATEK date not null, KONIEC date not null"},
    // RODZAJ: 0 working day, 1 day off. RODZAJ_DNIA_WOLNEGO: 'Ś' public holiday, 'S' Saturday,
    // 'N' Sunday, 'R' for a working day.
    {"KP_KALENDARZ_DZIEN",
     "NAZWA varchar(60), RODZAJ smallint not null, RODZAJ_DNIA_WOLNEGO char(1) not null, "
     "GODZINY numeric(5,2)"},
    {"KP_KALENDARZ_DNI",
     "ID_KALENDARZA integer not null, DZIEN date not null, ID_DNIA integer not null"},
    {"KP_DNI_SWIATECZNE", "DZIEN date not null, NAZWA varchar(80)"},
};

const char* const kIndeksyFirmy[] = {
    "create index KP_SKLADNIK_NAZWA on KP_SKLADNIK (NAZWA)",
    "create index KP_LISTA_WYPLAT_DATA on KP_LISTA_WYPLAT (DATA_WYPLATY)",
    "create index KP_LISTA_REAL_LISTA on KP_LISTA_REALIZACJA (ID_LISTY_WYPLATY)",
    "create index KP_REJESTR_REAL on KP_REJESTR_SKLADNIK (ID_REALIZACJI, ID_SKLADNIKA)",
    "create index Q7_AD_DOCUMENT_DATE on Q7_ACCOUNT_DOCUMENTS (DOCUMENT_DATE)",
    "create index Q7_AD_ACCOUNT_DATE on Q7_ACCOUNT_DOCUMENTS (ACCOUNT_DATE)",
    "create index KR_RYCZALT_DOK on KR_DOKUMENTY_RYCZALT (ACCOUNT_DOC_ID)",
    "create index KR_KSIEGA_DOK on KR_DOKUMENTY_KSIEGA (ACCOUNT_DOC_ID)",
    "create index FI_DEKRETY_DOK on FI_DEKRETY (ACCOUNT_DOC_ID)",
    "create index KP_KALENDARZ_DNI_DZIEN on KP_KALENDARZ_DNI (ID_KALENDARZA, DZIEN)",
    "create index KP_DNI_SWIATECZNE_DZIEN on KP_DNI_SWIATECZNE (DZIEN)",
};

template <size_t NT, size_t NI>
QStringList ddl(const Tabela (&tabele)[NT], const char* const (&indeksy)[NI], bool semafory) {
    QStringList wynik;
    for (const Tabela& t : tabele) {
        wynik << QStringLiteral("create table %1 (ID integer not null primary key, %2)")
                     .arg(QLatin1String(t.nazwa), QString::fromUtf8(t.kolumny));
        wynik << QStringLiteral("create generator GEN_%1").arg(QLatin1String(t.nazwa));
    }
    if (semafory) wynik << QStringLiteral("create table SEMAFORY (NAZWA varchar(200) not null primary key)");
    for (const char* i : indeksy) wynik << QString::fromLatin1(i);
    return wynik;
}

template <size_t NT>
QStringList generatory(const Tabela (&tabele)[NT]) {
    QStringList wynik;
    for (const Tabela& t : tabele) wynik << QStringLiteral("GEN_%1").arg(QLatin1String(t.nazwa));
    return wynik;
}

void wykonaj(fb::Database& baza, const QStringList& polecenia) {
    for (const QString& sql : polecenia) baza.execute(sql);
    // Tables become usable for data only once their creation is committed.
    baza.commitRetaining();
}

}  // namespace

QString nazwaPlikuBazyFirmy(int numerFirmy) {
    return QStringLiteral("F%1.FDB").arg(numerFirmy, 5, 10, QLatin1Char('0'));
}

QStringList ddlBazyGlownej() { return ddl(kTabeleGlowne, kIndeksyGlowne, true); }
QStringList ddlBazyFirmy() { return ddl(kTabeleFirmy, kIndeksyFirmy, false); }
QStringList generatoryBazyGlownej() { return generatory(kTabeleGlowne); }
QStringList generatoryBazyFirmy() { return generatory(kTabeleFirmy); }

void utworzBazeGlowna(fb::Database& baza) { wykonaj(baza, ddlBazyGlownej()); }
void utworzBazeFirmy(fb::Database& baza) { wykonaj(baza, ddlBazyFirmy()); }

}  // namespace schemat
