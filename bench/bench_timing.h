#pragma once

// The best and the mean of repeated runs of one step, printed in milliseconds.

#include <QtGlobal>

#include <algorithm>
#include <cstdio>

namespace bench {

struct Timing
{
    qint64 best = -1;
    qint64 total = 0;
    int runs = 0;

    void add(qint64 ns)
    {
        best = best < 0 ? ns : std::min(best, ns);
        total += ns;
        ++runs;
    }
    void print(const char *what) const
    {
        std::printf("%s: best %.2f ms, mean %.2f ms (%d runs)\n", what, best / 1e6, total / 1e6 / runs, runs);
    }
};

} // namespace bench
