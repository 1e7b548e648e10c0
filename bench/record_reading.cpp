#include "record_reading.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "record_reader.h"
#include "script_constants.h"

namespace bench {

namespace {

// Host-side text (it runs outside the plug-in's sandbox, with JSON and eval): for each stored
// record in TEXTS, checks that the reader gives the same data as the engine reading the literal,
// then times the reader on the text and JSON.parse on the same data's JSON text, each repeated
// for at least 300 ms. One line per record: bytes of the stored text, bytes of its JSON text,
// ms per read, ms per parse.
const char* const kTimingText = R"JS(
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
  for (var s = 0; s < TEXTS.length; s++) {
    var text = TEXTS[s], json = JSON.stringify(eval(text));
    if (JSON.stringify(readRecord(text)) !== json) {
      throw new Error("the reader disagrees with the engine at " + text.length + " bytes");
    }
    var read = msPerCall(function () { readRecord(text); });
    var parse = msPerCall(function () { JSON.parse(json); });
    lines.push(text.length + " " + json.length + " " + read + " " + parse);
  }
  return lines.join("\n");
)JS";

// Host-side text: the fastest of 10 rounds of 3000 reads of the record TEXT, in us per read.
const char* const kRoundsText = R"JS(
  var fastest = Infinity;
  for (var round = 0; round < 10; round++) {
    var start = new Date().getTime();
    for (var i = 0; i < 3000; i++) readRecord(TEXT);
    fastest = Math.min(fastest, (new Date().getTime() - start) / 3);
  }
  return fastest;
)JS";

// The record Copy Ease stores from the first curves of a generated one-number property: the
// script's own writing, so the benchmark times records of the shape the plug-in stores.
std::string CopiedRecord(BenchHost& host, int curves) {
  host.Open({1, curves + 1, "one-d", Selection::kAll});
  host.Command("Copy Ease", "Ease copied: " + std::to_string(curves) + " curve(s)");
  return host.StoredSetting(test_support::script::kSection, test_support::script::kKey);
}

}  // namespace

void ReportRecordReading(BenchHost& host, std::ostream& out) {
  const int probe_curves = 60;
  const double bytes_per_curve = CopiedRecord(host, probe_curves).size() / double(probe_curves);
  nlohmann::json texts = nlohmann::json::array();
  for (double bytes : {1e3, 1e4, 1e5, 1e6}) {
    texts.push_back(CopiedRecord(host, std::max(1, int(std::lround(bytes / bytes_per_curve)))));
  }
  const std::string text = "(function () {\n" + test_support::RecordReaderSource() +
                           "\nvar TEXTS = " + texts.dump() + ";\n" + kTimingText + "\n})()";
  const hostsim::ScriptOutcome outcome = host.engine().EvalHostSide(text);
  if (outcome.error) throw std::runtime_error("record reading: " + *outcome.error);

  out << "readRecord on records Copy Ease stored, against the engine's JSON.parse of the same "
         "data\n"
         "(same heap, same run)\n";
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
  // The record of a paste of a few keys: the two curves Copy Ease stores from the benchmark's
  // property, timed alone since its figure is the one a user waits for.
  const std::string two_curves = CopiedRecord(host, 2);
  const hostsim::ScriptOutcome rounds = host.engine().EvalHostSide(
      "(function () {\n" + test_support::RecordReaderSource() +
      "\nvar TEXT = " + nlohmann::json(two_curves).dump() + ";\n" + kRoundsText + "\n})()");
  if (rounds.error) throw std::runtime_error("record reading: " + *rounds.error);
  out << "  the two-curve record Copy Ease stores (" << two_curves.size()
      << " bytes): " << std::setprecision(2) << std::stod(rounds.result.value_or("0"))
      << " us per read (fastest of 10 rounds of 3000)\n";
  out << "\n";
}

}  // namespace bench
