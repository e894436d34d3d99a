#include "db/Uparametry.h"

#include "platform/text/Cp1250.h"
#include "db/UAktualizacjaTabel.h"
#include "platform/fb/fb.h"

namespace tavik {

namespace {

const QString TabelaParametrow = QStringLiteral("WTY_PARAMETRY");
const QString GeneratorParametrow = QStringLiteral("WTY_PARAMETRY_GEN");

// Rolls the working transaction back to the last commit; a connection that is gone has nothing
// left to roll back.
void wycofaj(fb::Database& baza) {
    try {
        baza.rollbackRetaining();
    } catch (const std::exception&) {
    }
}

}  // namespace

TParametry::TParametry(fb::Database& baza, const QString& wlasciciel)
    : baza_(baza), wlasciciel_(wlasciciel) {}

QString TParametry::KluczUzytkownika(const QString& klucz, int idUzytkownika) {
    return klucz + QString::number(idUzytkownika);
}

// The table belongs to the host and may be missing in a fresh database; every operation makes
// sure it is there before touching it. Hosts starting at once on such a database all find it
// missing: the one that creates it first wins, and the others go on with its table.
void TParametry::sprawdzTabele() {
    if (TabelaIstnieje(baza_, TabelaParametrow)) return;
    try {
        UtworzObiekt(baza_, TabelaParametrow,
                     QStringLiteral("Create table WTY_PARAMETRY ( id int not null primary key, "
                                    "WLASCICIEL varchar(20) not null, FIRMA int not null, KLUCZ "
                                    "varchar(100)  not null, WARTOSC blob )"),
                     [&] { return TabelaIstnieje(baza_, TabelaParametrow); });
        UtworzObiekt(baza_, GeneratorParametrow,
                     QStringLiteral("CREATE GENERATOR WTY_PARAMETRY_GEN"),
                     [&] { return GeneratorIstnieje(baza_, GeneratorParametrow); });
    } catch (const std::exception&) {
        wycofaj(baza_);
        throw;
    }
    try {
        baza_.commitRetaining();
    } catch (const std::exception&) {
        wycofaj(baza_);
    }
}

bool TParametry::czytaj(int firma, const QString& klucz, QByteArray& wartosc) {
    fb::Query q(baza_);
    q.prepare(QStringLiteral(
        "Select p.WARTOSC From WTY_PARAMETRY p Where p.WLASCICIEL = :WLASCICIEL and       "
        "p.FIRMA = :FIRMA and       p.KLUCZ = :KLUCZ "));
    q.bind(QStringLiteral("WLASCICIEL"), wlasciciel_);
    q.bind(QStringLiteral("FIRMA"), firma);
    q.bind(QStringLiteral("KLUCZ"), klucz);
    q.execute();
    if (!q.next()) return false;
    wartosc = q.field(0).toBytes();
    q.close();
    return true;
}

QString TParametry::CzytajTekst(int firma, const QString& klucz, const QString& domyslny) {
    sprawdzTabele();
    QByteArray bajty;
    if (!czytaj(firma, klucz, bajty)) return domyslny;
    return tekst::ZCp1250(bajty);
}

QByteArray TParametry::CzytajStrumien(int firma, const QString& klucz) {
    sprawdzTabele();
    QByteArray bajty;
    if (!czytaj(firma, klucz, bajty)) return {};
    return bajty;
}

void TParametry::ZapiszTekst(int firma, const QString& klucz, const QString& tekst) {
    zapisz(firma, klucz, tekst::DoCp1250(tekst));
}

void TParametry::ZapiszStrumien(int firma, const QString& klucz, const QByteArray& dane) {
    zapisz(firma, klucz, dane);
}

void TParametry::zapisz(int firma, const QString& klucz, const QByteArray& wartosc) {
    // A table that cannot be created is a fault of the database, not of this one value.
    sprawdzTabele();
    try {
        QByteArray stara;
        const QString obecny =
            czytaj(firma, klucz, stara) ? tekst::ZCp1250(stara) : QString(ZnacznikBraku);
        fb::Query q(baza_);
        if (obecny != ZnacznikBraku)
            q.prepare(QStringLiteral(
                "UPDATE WTY_PARAMETRY SET WARTOSC = :WARTOSC Where WLASCICIEL = :WLASCICIEL and "
                "FIRMA = :FIRMA and KLUCZ = :KLUCZ "));
        else
            q.prepare(QStringLiteral(
                "Insert into WTY_PARAMETRY (ID, WLASCICIEL, FIRMA, KLUCZ, WARTOSC) values "
                "(GEN_ID(WTY_PARAMETRY_GEN, 1), :WLASCICIEL, :FIRMA, :KLUCZ, :WARTOSC) "));
        q.bind(QStringLiteral("WARTOSC"), fb::Value::blob(wartosc));
        q.bind(QStringLiteral("WLASCICIEL"), wlasciciel_);
        q.bind(QStringLiteral("FIRMA"), firma);
        q.bind(QStringLiteral("KLUCZ"), klucz);
        q.execute();
        baza_.commitRetaining();
    } catch (const std::exception&) {
        // A setting that cannot be saved is not worth interrupting the user for.
        wycofaj(baza_);
    }
}

bool TParametry::UsunUkladySiatek() {
    try {
        sprawdzTabele();
        baza_.execute(QStringLiteral(
            "Delete from WTY_PARAMETRY  where WLASCICIEL = 'P7341' and        FIRMA = -1 and"
            "        KLUCZ like 'Grid%'"));
        baza_.commitRetaining();
        return true;
    } catch (const std::exception&) {
        wycofaj(baza_);
        return false;
    }
}

}  // namespace tavik
