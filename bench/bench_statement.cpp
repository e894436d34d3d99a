// bench_statement [N] [R]: a prepared statement in a hot loop, its parameters bound by hand
// (bind, bind, execute, next) against the one call with a list of parameters (run / exec /
// scalar), on an embedded database of N rows (default 20,000); each time is the median of R
// rounds (default 5), the two ways taking turns in every round.
//
// Three loops, each over every row: a look-up of one row by its key (as the live board's watcher
// and the editors read), an update by the key (as the refresh writes) and a range of rows read
// through a cursor. Last line: "helper / by hand: X" with X the ratio of the summed medians (1
// means the helper costs nothing; the list of parameters is one small allocation per execution).
#include "bench/Pomiary.h"
#include "platform/fb/fb.h"
#include "platform/fb/write_guard.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdlib>
#include <functional>
#include <vector>

using namespace tavik;

namespace {

double czas(const std::function<void()>& f) {
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    const int n = argc > 1 ? std::atoi(argv[1]) : 20000;
    const int rundy = argc > 2 ? std::atoi(argv[2]) : 5;
    QTemporaryDir katalog;
    if (!katalog.isValid() || n <= 0 || rundy <= 0) return 1;
    fb::Database db;
    db.create(katalog.filePath(QStringLiteral("bench.fdb")));
    db.execute(
        QStringLiteral("create table T (ID integer not null primary key, ROK integer, NAZWA varchar(40), "
                       "KWOTA numeric(16,4))"));
    db.commitRetaining();
    {
        fb::WriteGuard zapis(db);
        fb::Query wstaw(db, QStringLiteral("insert into T (ID, ROK, NAZWA, KWOTA) values (:ID, :ROK, :NAZWA, :KWOTA)"));
        for (int i = 1; i <= n; ++i)
            wstaw.exec(
                {{"ID", i}, {"ROK", 2020 + i % 7}, {"NAZWA", QStringLiteral("Firma %1").arg(i)}, {"KWOTA", i * 0.5}});
        zapis.commit();
    }

    fb::Query szukaj(db, QStringLiteral("select NAZWA, KWOTA from T where ID = :ID"));
    fb::Query zmien(db, QStringLiteral("update T set KWOTA = :KWOTA where ID = :ID"));
    fb::Query zakres(db, QStringLiteral("select ID, NAZWA from T where ROK = :ROK"));
    int64_t suma = 0;  // read, so that nothing is left out

    struct Sposob {
        const char* nazwa;
        std::function<void()> odczyt, zapis, kursor;
        std::vector<double> czasy[3];
    };
    Sposob reczny{"by hand",
                  [&] {
                      for (int i = 1; i <= n; ++i) {
                          szukaj.bind(QStringLiteral("ID"), i);
                          szukaj.execute();
                          if (szukaj.next()) suma += szukaj.field(0).toString().size();
                          szukaj.close();
                      }
                  },
                  [&] {
                      for (int i = 1; i <= n; ++i) {
                          zmien.bind(QStringLiteral("KWOTA"), i * 0.25);
                          zmien.bind(QStringLiteral("ID"), i);
                          zmien.execute();
                          suma += zmien.rowsAffected();
                      }
                  },
                  [&] {
                      for (int rok = 2020; rok < 2027; ++rok) {
                          zakres.bind(QStringLiteral("ROK"), rok);
                          zakres.execute();
                          while (zakres.next()) suma += zakres.field(0).toInt();
                      }
                  },
                  {}};
    Sposob pomocnik{"helper",
                    [&] {
                        for (int i = 1; i <= n; ++i)
                            if (const auto w = szukaj.first({{"ID", i}})) suma += w->field(0).toString().size();
                    },
                    [&] {
                        for (int i = 1; i <= n; ++i) suma += zmien.exec({{"KWOTA", i * 0.25}, {"ID", i}});
                    },
                    [&] {
                        for (int rok = 2020; rok < 2027; ++rok)
                            for (const fb::Query& w : zakres.run({{"ROK", rok}})) suma += w.field(0).toInt();
                    },
                    {}};

    for (int r = 0; r < rundy + 1; ++r)  // the first round warms the cache and is not counted
        for (Sposob* s : {&reczny, &pomocnik}) {
            const double t[3] = {czas(s->odczyt), czas(s->zapis), czas(s->kursor)};
            if (r > 0)
                for (int k = 0; k < 3; ++k) s->czasy[k].push_back(t[k]);
        }
    db.rollbackRetaining();

    double razem[2] = {0, 0};
    int j = 0;
    for (Sposob* s : {&reczny, &pomocnik}) {
        const double o = bench::mediana(s->czasy[0]), z = bench::mediana(s->czasy[1]), k = bench::mediana(s->czasy[2]);
        razem[j++] = o + z + k;
        bench::wypisz(QStringLiteral("%1: %2 look-ups %3 ms, %2 updates %4 ms, %2 rows by cursor %5 ms")
                          .arg(QLatin1String(s->nazwa))
                          .arg(n)
                          .arg(o, 0, 'f', 1)
                          .arg(z, 0, 'f', 1)
                          .arg(k, 0, 'f', 1));
    }
    bench::wypisz(QStringLiteral("(checksum %1)").arg(suma));
    bench::wypisz(QStringLiteral("helper / by hand: %1").arg(razem[1] / razem[0], 0, 'f', 3));
    return 0;
}
