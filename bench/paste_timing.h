// The time of one Paste Ease onto many selected keys spread over 100 properties, and how it grows
// with the number of keys.
#ifndef QUENVARLITH_BENCH_PASTE_TIMING_H
#define QUENVARLITH_BENCH_PASTE_TIMING_H

#include <ostream>

#include "bench_host.h"

namespace bench {

void ReportPasteTiming(BenchHost& host, std::ostream& out);

}  // namespace bench

#endif  // QUENVARLITH_BENCH_PASTE_TIMING_H
