// The time the keyframe script's record reader takes on clipboard records of about 1 KB to 1 MB,
// next to the engine's own JSON.parse of the same data in the same heap, and its growth with size.
#ifndef QUENVARLITH_BENCH_RECORD_READING_H
#define QUENVARLITH_BENCH_RECORD_READING_H

#include <ostream>
#include <string>

#include "engine/duk_engine.h"

namespace bench {

// The reader is the script's own readRecord, found by parsing the script (record_reader.h).
void ReportRecordReading(hostsim::DukEngine& engine, std::ostream& out);

}  // namespace bench

#endif  // QUENVARLITH_BENCH_RECORD_READING_H
