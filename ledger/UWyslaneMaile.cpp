/*
 * Reads the sent-mail log from the main database, narrows it in memory and deletes old entries.
 * One query loads the log; filtering and taking a single message apart then work on that loaded
 * set without going back to the database. Deleting changes the table but not a set loaded earlier,
 * so the log has to be read again to show the result.
 */
#include "ledger/UWyslaneMaile.h"

#include "db/Uparametry.h"
#include "db/uPolaczenie.h"
#include "platform/fb/write_guard.h"
#include "platform/text/Cp1250.h"

#include <QLoggingCategory>

namespace tavik {

namespace {
Q_LOGGING_CATEGORY(lcLog, "tavik.log")

const QString Separator = QStringLiteral("; ");

// The log keeps the body and the attachment list as Windows-1250 bytes.
QString tekstBloba(const fb::Value& v) { return v.isNull() ? QString() : tekst::ZCp1250(v.toBytes()); }
}  // namespace

const QStringList TypyMaili = {QStringLiteral("Wiadomość"), QStringLiteral("ZUS"), QStringLiteral("PODATEK"),
                               QStringLiteral("VAT")};

TWyslaneMaile::TWyslaneMaile(TPolaczenie& polaczenie, TParametry& parametry)
    : polaczenie_(polaczenie), parametry_(parametry) {}

TZbiorWierszy TWyslaneMaile::Otworz() {
    fb::Query q(polaczenie_.BazaGlowna,
                QStringLiteral("Select el.id, el.FIRMA, el.UDZIALOWIEC, el.DATA_WYSLANIA, el.UZYTKOWNIK, el.TYP_MAILA, "
                               "el.ADRES_EMAIL_DO, el.TEMAT, el.TERESC, el.ZALACZNIKI from P7341_ZLD_LOG el order by "
                               "DATA_WYSLANIA desc"));
    return TZbiorWierszy::Pobierz(q.run());
}

TMailZLogu TWyslaneMaile::Mail(const TZbiorWierszy& log, int wiersz) {
    TMailZLogu m;
    if (wiersz < 0 || wiersz >= log.Wiersze.size()) return m;
    m.Tresc = tekstBloba(log.Wartosc(wiersz, QStringLiteral("TERESC")));
    m.AdresDo = log.Wartosc(wiersz, QStringLiteral("ADRES_EMAIL_DO")).toString();
    m.Temat = log.Wartosc(wiersz, QStringLiteral("TEMAT")).toString();
    m.Zalaczniki = RozdzielZalaczniki(tekstBloba(log.Wartosc(wiersz, QStringLiteral("ZALACZNIKI"))));
    return m;
}

QStringList TWyslaneMaile::RozdzielZalaczniki(const QString& zalaczniki) {
    QStringList sciezki;
    // Shorter texts hold no path with its separator.
    if (zalaczniki.size() <= 3) return sciezki;
    // Start of the next path. For "C:\a.pdf; C:\b.pdf; " separators are found at 8 and 18, giving
    // two paths; the search from 20 finds none and ends the loop.
    qsizetype od = 0;
    for (qsizetype i = zalaczniki.indexOf(Separator); i >= 0; i = zalaczniki.indexOf(Separator, od)) {
        sciezki << zalaczniki.mid(od, i - od);
        od = i + Separator.size();
    }
    return sciezki;
}

QString TWyslaneMaile::Logo() {
    return parametry_.CzytajTekst(TParametry::FirmaModulu,
                                  TParametry::KluczUzytkownika(klucze::LOGO, polaczenie_.IdUzytkownika), QString());
}

bool TWyslaneMaile::MozeUsuwac() const { return polaczenie_.CzyAdmin; }

// Goes with the strict < in the delete: for 31 March the limit is the start of 1 April, so a
// message sent at 23:59:59 on the 31st is deleted too.
QDateTime TWyslaneMaile::GranicaUsuwania(const QDate& doDnia) { return doDnia.addDays(1).startOfDay(); }

bool TWyslaneMaile::Usun(const QDate& doDnia) {
    // Refused before a transaction is opened and without a log entry, so false does not always
    // mean a database error.
    if (!MozeUsuwac() || !doDnia.isValid()) return false;
    try {
        fb::WriteGuard straz(polaczenie_.BazaGlowna);
        fb::exec(polaczenie_.BazaGlowna, QStringLiteral("delete from P7341_ZLD_LOG where DATA_WYSLANIA < :DATA"),
                 {{"DATA", GranicaUsuwania(doDnia)}});
        straz.commit();
        return true;
    } catch (const fb::Error& e) {
        // Rolled back by the guard; the window says so.
        qCWarning(lcLog).noquote() << "usuwanie historii maili nie powiodło się:" << e.message();
        return false;
    }
}

TZbiorWierszy TWyslaneMaile::Filtruj(const TZbiorWierszy& log, const QString& szukaj, const QDate& od,
                                     const QDate& doDnia) {
    TZbiorWierszy wynik;
    // Same columns as the log, so the result can be passed to Mail; row numbers then count within
    // the filtered set.
    wynik.Kolumny = log.Kolumny;
    const QString tekst = szukaj.trimmed();
    const int data = log.Kolumna(QStringLiteral("DATA_WYSLANIA"));
    const int kolumny[] = {log.Kolumna(QStringLiteral("FIRMA")), log.Kolumna(QStringLiteral("ADRES_EMAIL_DO")),
                           log.Kolumna(QStringLiteral("TEMAT"))};
    for (const QList<fb::Value>& w : log.Wiersze) {
        if (od.isValid() || doDnia.isValid()) {
            // A row without a valid send date is dropped as soon as either bound is set, and
            // passes this test when neither is. Comparing days without the time keeps a message
            // sent late on the last day.
            const QDate dzien = data >= 0 && !w.value(data).isNull() ? w.value(data).toDateTime().date() : QDate();
            if (!dzien.isValid() || (od.isValid() && dzien < od) || (doDnia.isValid() && dzien > doDnia)) continue;
        }
        bool pasuje = tekst.isEmpty();
        for (int k : kolumny)
            if (!pasuje && k >= 0 && w.value(k).toString().contains(tekst, Qt::CaseInsensitive)) pasuje = true;
        if (pasuje) wynik.Wiersze << w;
    }
    return wynik;
}

}  // namespace tavik
