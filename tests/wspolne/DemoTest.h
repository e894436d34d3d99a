// Helpers of the demo tests: running the tool, opening databases, reading rows.
#pragma once

#include "platform/fb/fb.h"

#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

namespace demotest {

using Parametry = std::vector<std::pair<QString, fb::Value>>;
using Wiersz = QList<fb::Value>;

// Every row of a statement.
inline QList<Wiersz> wiersze(fb::Database& db, const QString& sql, const Parametry& p = {}) {
    fb::Query q(db);
    q.prepare(sql);
    // Values go in as bound parameters, so the SQL text must name each one given in p.
    for (const auto& [nazwa, wartosc] : p) q.bind(nazwa, wartosc);
    q.execute();
    QList<Wiersz> wynik;
    while (q.next()) {
        Wiersz w;
        // Fields keep the order of the select list, so w[0] is its first column.
        for (int i = 0; i < q.fieldCount(); ++i) w << q.field(i);
        wynik << w;
    }
    return wynik;
}

// The first row, or an empty row when there is none.
inline Wiersz pierwszy(fb::Database& db, const QString& sql, const Parametry& p = {}) {
    // The whole result is read before the first row is picked, so a query over a large table costs
    // as much as wiersze(). value(0) gives a default row when the list is empty, where at(0) would
    // assert.
    return wiersze(db, sql, p).value(0);
}

inline std::unique_ptr<fb::Database> otworz(const QString& polaczenie, const QString& uzytkownik = {},
                                            const QString& haslo = {}) {
    auto db = std::make_unique<fb::Database>();
    db->setName(polaczenie);
    // An empty user or password is not passed on, so the fb::Database keeps its own setting for
    // it.
    if (!uzytkownik.isEmpty()) db->setUser(uzytkownik);
    if (!haslo.isEmpty()) db->setPassword(haslo);
    db->connect();
    return db;
}

struct WynikProgramu {
    int kod = -1;
    QString wyjscie, bledy;
};

inline WynikProgramu uruchomDemo(const QStringList& argumenty) {
    QProcess p;
    p.start(QStringLiteral(BREVIK_DEMO_EXE), argumenty);
    p.waitForFinished(240000);
    WynikProgramu w;
    // exitCode() means something only after a normal exit, so a crashed program is reported as -1,
    // the same value kod starts with.
    w.kod = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    w.wyjscie = QString::fromUtf8(p.readAllStandardOutput());
    w.bledy = QString::fromUtf8(p.readAllStandardError());
    return w;
}

}  // namespace demotest
