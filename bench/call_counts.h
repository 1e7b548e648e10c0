// Object-model calls per copied segment and per pasted key, measured as the growth between two
// project sizes (so the fixed calls of a run, such as the selection, drop out), next to the
// calls that the copy and paste algorithms cannot do without.
#ifndef QUENVARLITH_BENCH_CALL_COUNTS_H
#define QUENVARLITH_BENCH_CALL_COUNTS_H

#include <ostream>

#include "bench_host.h"

namespace bench {

void ReportCallCounts(BenchHost& host, std::ostream& out);

}  // namespace bench

#endif  // QUENVARLITH_BENCH_CALL_COUNTS_H
