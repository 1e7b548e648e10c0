#include "record_reading.h"

#include <iomanip>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "record_reader.h"

namespace bench {

namespace {

// Host-side text (it runs outside the plug-in's sandbox, with JSON): builds curve records of
// about the sizes asked for from a fixed pseudo-random sequence, checks that the reader gives
// the same data as JSON.parse, and times both, each repeated for at least 300 ms. One line per
// size: bytes of the record's toSource text, bytes of its JSON text, ms per read, ms per parse.
const char* const kTimingText = R"JS(
  var seed = 20261218;
  function next() {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return seed / 2147483648;
  }
  function entries(count) {
    var list = [];
    for (var i = 0; i < count; i++) {
      list.push({n: next() < 0.2 ? null : (next() - 0.5) * 8, s: (next() - 0.5) * 2000,
                 f: 0.1 + next() * 99.9});
    }
    return list;
  }
  function segment(i) {
    var count = i % 3 === 0 ? 3 : 1;
    return {outE: entries(count), inE: entries(count), outT: 6613, inT: i % 2 ? 6612 : 6613};
  }
  function record(bytes) {
    var probe = {mode: "segs", segs: []};
    for (var i = 0; i < 60; i++) probe.segs.push(segment(i));
    var perSegment = probe.toSource().length / 60;
    var segs = [];
    for (i = 0; i < Math.max(1, Math.round(bytes / perSegment)); i++) segs.push(segment(i));
    return {mode: "segs", segs: segs};
  }
  function msPerCall(work) {
    var calls = 0, start = new Date().getTime(), elapsed;
    do {
      work();
      calls++;
      elapsed = new Date().getTime() - start;
    } while (elapsed < 300);
    return elapsed / calls;
  }
  var lines = [];
  for (var s = 0; s < SIZES.length; s++) {
    var rec = record(SIZES[s]), text = rec.toSource(), json = JSON.stringify(rec);
    if (JSON.stringify(readRecord(text)) !== json) {
      throw new Error("the reader disagrees with JSON.parse at " + text.length + " bytes");
    }
    var read = msPerCall(function () { readRecord(text); });
    var parse = msPerCall(function () { JSON.parse(json); });
    lines.push(text.length + " " + json.length + " " + read + " " + parse);
  }
  return lines.join("\n");
)JS";

}  // namespace

void ReportRecordReading(hostsim::DukEngine& engine, std::ostream& out) {
  const std::vector<int> sizes = {1000, 10000, 100000, 1000000};
  std::ostringstream text;
  text << "(function () {\n" << test_support::RecordReaderSource() << "\nvar SIZES = [";
  for (size_t i = 0; i < sizes.size(); ++i) text << (i ? ", " : "") << sizes[i];
  text << "];\n" << kTimingText << "\n})()";
  const hostsim::ScriptOutcome outcome = engine.EvalHostSide(text.str());
  if (outcome.error) throw std::runtime_error("record reading: " + *outcome.error);

  out << "readRecord against the engine's JSON.parse of the same data (same heap, same run)\n";
  out << "  " << std::right << std::setw(9) << "bytes" << std::setw(12) << "readRecord"
      << std::setw(12) << "JSON.parse" << std::setw(8) << "ratio" << std::setw(16)
      << "us per KB read" << std::setw(12) << "vs 1 KB"
      << "\n";
  std::istringstream lines(outcome.result.value_or(""));
  double first_per_kb = 0;
  long bytes = 0, json_bytes = 0;
  double read_ms = 0, parse_ms = 0;
  while (lines >> bytes >> json_bytes >> read_ms >> parse_ms) {
    const double per_kb = read_ms * 1e3 / (bytes / 1000.0);
    if (first_per_kb == 0) first_per_kb = per_kb;
    out << "  " << std::setw(9) << bytes << std::setw(10) << std::fixed << std::setprecision(3)
        << read_ms << "ms" << std::setw(10) << parse_ms << "ms" << std::setw(7)
        << std::setprecision(1) << read_ms / parse_ms << "x" << std::setw(16)
        << std::setprecision(2) << per_kb << std::setw(11) << per_kb / first_per_kb << "x\n";
  }
  out << "\n";
}

}  // namespace bench
