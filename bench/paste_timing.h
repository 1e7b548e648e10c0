// The time of one Paste Ease onto many selected keys spread over 100 properties, how it grows with
// the number of keys, and how it compares with the least script that leaves the same project.
#ifndef QUENVARLITH_BENCH_PASTE_TIMING_H
#define QUENVARLITH_BENCH_PASTE_TIMING_H

#include <ostream>

#include "bench_host.h"

namespace bench {

void ReportPasteTiming(BenchHost& host, std::ostream& out);

}  // namespace bench

#endif  // QUENVARLITH_BENCH_PASTE_TIMING_H
