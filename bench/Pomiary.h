// What the benchmarks share: printing a line at once, the median of a series.
#pragma once

#include <QString>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace tavik::bench {

// One line on standard output, flushed, so that a long run shows its progress.
inline void wypisz(const QString& tekst) {
    std::printf("%s\n", tekst.toUtf8().constData());
    std::fflush(stdout);
}

// The median of the measurements (the upper one of an even count); 0 without any.
inline double mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace tavik::bench
