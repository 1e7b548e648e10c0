// The time the keyframe script's record reader takes on clipboard records of about 1 KB to 1 MB,
// next to the engine's own JSON.parse of the same data in the same heap, and its growth with size.
#ifndef QUENVARLITH_BENCH_RECORD_READING_H
#define QUENVARLITH_BENCH_RECORD_READING_H

#include <ostream>

#include "bench_host.h"

namespace bench {

// The records are the ones Copy Ease stores; the reader is the script's own readRecord, found by
// parsing the script (record_reader.h).
void ReportRecordReading(BenchHost& host, std::ostream& out);

}  // namespace bench

#endif  // QUENVARLITH_BENCH_RECORD_READING_H
