// Reading and writing large project documents, and the commands on a project of a million keys:
// the stand-in's own speed, which must stay linear in the size of the document.
#ifndef QUENVARLITH_BENCH_DOCUMENT_TIMING_H
#define QUENVARLITH_BENCH_DOCUMENT_TIMING_H

#include <ostream>

#include "bench_host.h"

namespace bench {

void ReportDocumentTiming(BenchHost& host, std::ostream& out);

}  // namespace bench

#endif  // QUENVARLITH_BENCH_DOCUMENT_TIMING_H
