// A row of the sent-mail log as the dispatcher writes it: the body and the attachment list as
// Windows-1250 bytes, each attachment path followed by "; ".
#pragma once

#include "platform/fb/fb.h"
#include "platform/text/Cp1250.h"

#include <QDateTime>
#include <QStringList>

namespace testy {

struct WpisLogu {
    QString firma = QStringLiteral("Firma Testowa sp. z o.o.");
    QString udzialowiec;
    QDateTime wyslano;
    QString uzytkownik = QStringLiteral("Anna Admin");
    int typ = 1;
    QString adres = QStringLiteral("klient@example.com");
    QString temat = QStringLiteral("Informacja o ZUS");
    QString tresc = QStringLiteral("<p>Treść</p>");
    QStringList zalaczniki;

    static WpisLogu Z(const QDateTime& wyslano) {
        WpisLogu w;
        w.wyslano = wyslano;
        return w;
    }
};

// Writes the row in the connection's working transaction; committed only when `zatwierdz`.
inline int wstawLog(fb::Database& baza, const WpisLogu& w, bool zatwierdz = true) {
    const int id = int(baza.generatorValue(QStringLiteral("P7341_ZLD_LOG_GEN")));
    QString zalaczniki;
    for (const QString& z : w.zalaczniki) zalaczniki += z + QStringLiteral("; ");
    fb::Query q(baza);
    q.prepare(QStringLiteral("insert into P7341_ZLD_LOG (id, FIRMA, UDZIALOWIEC, DATA_WYSLANIA, UZYTKOWNIK, TYP_MAILA, "
                             "ADRES_EMAIL_DO, TEMAT, TERESC, ZALACZNIKI) values (:ID, :FIRMA, :UDZIALOWIEC, :DATA, "
                             ":UZYTKOWNIK, :TYP, :ADRES, :TEMAT, :TRESC, :ZALACZNIKI)"));
    q.bind(QStringLiteral("ID"), id);
    q.bind(QStringLiteral("FIRMA"), w.firma);
    q.bind(QStringLiteral("UDZIALOWIEC"), w.udzialowiec);
    q.bind(QStringLiteral("DATA"), w.wyslano);
    q.bind(QStringLiteral("UZYTKOWNIK"), w.uzytkownik);
    q.bind(QStringLiteral("TYP"), w.typ);
    q.bind(QStringLiteral("ADRES"), w.adres);
    q.bind(QStringLiteral("TEMAT"), w.temat);
    q.bind(QStringLiteral("TRESC"), fb::Value::blob(tavik::tekst::DoCp1250(w.tresc)));
    q.bind(QStringLiteral("ZALACZNIKI"), fb::Value::blob(tavik::tekst::DoCp1250(zalaczniki)));
    q.execute();
    if (zatwierdz) baza.commitRetaining();
    return id;
}

}  // namespace testy
