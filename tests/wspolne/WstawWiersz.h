// Test fixtures write host and module rows with this: one INSERT whose every column is a bound
// parameter, committed at once.
#pragma once

#include "platform/fb/fb.h"

#include <QStringList>

#include <initializer_list>
#include <utility>

namespace testy {

using Wartosci = std::initializer_list<std::pair<const char*, fb::Value>>;

inline void wstaw(fb::Database& baza, const QString& tabela, Wartosci wartosci) {
    QStringList kolumny, parametry;
    for (const auto& [k, v] : wartosci) {
        kolumny << QLatin1String(k);
        parametry << QLatin1Char(':') + QLatin1String(k);
    }
    fb::Query q(baza);
    q.prepare(QStringLiteral("insert into %1 (%2) values (%3)")
                  .arg(tabela, kolumny.join(QStringLiteral(", ")), parametry.join(QStringLiteral(", "))));
    for (const auto& [k, v] : wartosci) q.bind(QLatin1String(k), v);
    q.execute();
    baza.commitRetaining();
}

}  // namespace testy
