#include "db/Uparametry.h"

#include "platform/text/Cp1250.h"
#include "db/UAktualizacjaTabel.h"
#include "db/uLog.h"
#include "platform/fb/fb.h"
#include "platform/fb/write_guard.h"

namespace tavik {

namespace {

const QString TabelaParametrow = QStringLiteral("WTY_PARAMETRY");
const QString GeneratorParametrow = QStringLiteral("WTY_PARAMETRY_GEN");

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
    fb::WriteGuard zapis(baza_);
    UtworzObiekt(baza_, TabelaParametrow,
                 QStringLiteral("Create table WTY_PARAMETRY ( id int not null primary key, "
                                "WLASCICIEL varchar(20) not null, FIRMA int not null, KLUCZ "
                                "varchar(100)  not null, WARTOSC blob )"),
                 [&] { return TabelaIstnieje(baza_, TabelaParametrow); });
    UtworzObiekt(baza_, GeneratorParametrow, QStringLiteral("CREATE GENERATOR WTY_PARAMETRY_GEN"),
                 [&] { return GeneratorIstnieje(baza_, GeneratorParametrow); });
    // The creates have committed their objects; what is left to commit is nothing the table
    // needs, so a failure here does not stop the caller.
    try {
        zapis.commit();
    } catch (const std::exception& e) {
        qCWarning(lcDb).noquote() << "zatwierdzenie po utworzeniu WTY_PARAMETRY:" << e.what();
    }
}

bool TParametry::czytaj(int firma, const QString& klucz, QByteArray& wartosc) {
    const std::optional<fb::Row> w =
        fb::first(baza_,
                  QStringLiteral("Select p.WARTOSC From WTY_PARAMETRY p Where p.WLASCICIEL = :WLASCICIEL and       "
                                 "p.FIRMA = :FIRMA and       p.KLUCZ = :KLUCZ "),
                  {{"WLASCICIEL", wlasciciel_}, {"FIRMA", firma}, {"KLUCZ", klucz}});
    if (!w) return false;
    wartosc = w->field(0).toBytes();
    return true;
}

QString TParametry::CzytajTekst(int firma, const QString& klucz, const QString& domyslny) {
    sprawdzTabele();
    QByteArray bajty;
    if (!czytaj(firma, klucz, bajty)) return domyslny;
    return tekst::ZCp1250(bajty);
}

QHash<QString, QString> TParametry::CzytajTekstyZPrzedrostkiem(int firma, const QString& przedrostek) {
    sprawdzTabele();
    fb::Query q(baza_, QStringLiteral("Select p.KLUCZ, p.WARTOSC From WTY_PARAMETRY p Where p.WLASCICIEL = "
                                      ":WLASCICIEL and p.FIRMA = :FIRMA and p.KLUCZ starting with :PRZEDROSTEK "
                                      "order by p.ID"));
    QHash<QString, QString> wynik;
    for (const fb::Query& w : q.run({{"WLASCICIEL", wlasciciel_}, {"FIRMA", firma}, {"PRZEDROSTEK", przedrostek}})) {
        const QString klucz = w.field(0).toString();
        if (!wynik.contains(klucz)) wynik.insert(klucz, tekst::ZCp1250(w.field(1).toBytes()));
    }
    return wynik;
}

QByteArray TParametry::CzytajStrumien(int firma, const QString& klucz) {
    sprawdzTabele();
    QByteArray bajty;
    if (!czytaj(firma, klucz, bajty)) return {};
    return bajty;
}

bool TParametry::ZapiszTekst(int firma, const QString& klucz, const QString& tekst) {
    return zapisz(firma, klucz, tekst::DoCp1250(tekst));
}

bool TParametry::ZapiszStrumien(int firma, const QString& klucz, const QByteArray& dane) {
    return zapisz(firma, klucz, dane);
}

bool TParametry::zapisz(int firma, const QString& klucz, const QByteArray& wartosc) {
    // A table that cannot be created is a fault of the database, not of this one value.
    sprawdzTabele();
    try {
        fb::WriteGuard zapis(baza_);
        QByteArray stara;
        const QString obecny =
            czytaj(firma, klucz, stara) ? tekst::ZCp1250(stara) : QString(ZnacznikBraku);
        fb::exec(
            baza_,
            obecny != ZnacznikBraku
                ? QStringLiteral("UPDATE WTY_PARAMETRY SET WARTOSC = :WARTOSC Where WLASCICIEL = :WLASCICIEL and "
                                 "FIRMA = :FIRMA and KLUCZ = :KLUCZ ")
                : QStringLiteral("Insert into WTY_PARAMETRY (ID, WLASCICIEL, FIRMA, KLUCZ, WARTOSC) values "
                                 "(GEN_ID(WTY_PARAMETRY_GEN, 1), :WLASCICIEL, :FIRMA, :KLUCZ, :WARTOSC) "),
            {{"WARTOSC", fb::Value::blob(wartosc)}, {"WLASCICIEL", wlasciciel_}, {"FIRMA", firma}, {"KLUCZ", klucz}});
        zapis.commit();
        return true;
    } catch (const std::exception& e) {
        // A setting that cannot be saved is not worth interrupting the user for; the caller
        // that saves what the user typed is told.
        qCWarning(lcDb).noquote() << "ustawienie" << klucz << "nie zostało zapisane:" << e.what();
        return false;
    }
}

bool TParametry::Usun(int firma, const QString& klucz) {
    try {
        sprawdzTabele();
        fb::WriteGuard zapis(baza_);
        fb::exec(baza_,
                 QStringLiteral("Delete from WTY_PARAMETRY where WLASCICIEL = :WLASCICIEL and FIRMA = :FIRMA and "
                                "KLUCZ = :KLUCZ"),
                 {{"WLASCICIEL", wlasciciel_}, {"FIRMA", firma}, {"KLUCZ", klucz}});
        zapis.commit();
        return true;
    } catch (const std::exception& e) {
        qCWarning(lcDb).noquote() << "ustawienie" << klucz << "nie zostało usunięte:" << e.what();
        return false;
    }
}

bool TParametry::UsunUkladySiatek() {
    try {
        sprawdzTabele();
        fb::WriteGuard zapis(baza_);
        baza_.execute(QStringLiteral(
            "Delete from WTY_PARAMETRY  where WLASCICIEL = 'P7341' and        FIRMA = -1 and"
            "        KLUCZ like 'Grid%'"));
        zapis.commit();
        return true;
    } catch (const std::exception& e) {
        qCWarning(lcDb).noquote() << "układy siatek nie zostały usunięte:" << e.what();
        return false;
    }
}

}  // namespace tavik
