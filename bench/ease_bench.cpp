// The keyframe script's benchmark: it prints figures and checks no time. Run it with scripts/bench.
//
//   ease_bench MODULE [calls] [paste] [read] [documents]
//
// MODULE is the built plug-in module, which the stand-in host loads as the host would; the record
// reader timed on its own is the script's, found by parsing the script when the benchmark is built.
// The parts named are run (all when none is): object-model calls, paste timing, record reading,
// and the stand-in's reading and writing of large documents.
#include <algorithm>
#include <exception>
#include <iostream>
#include <set>
#include <string>

#include "bench_host.h"
#include "call_counts.h"
#include "document_timing.h"
#include "paste_timing.h"
#include "record_reading.h"

int main(int argc, char** argv) {
  const std::set<std::string> known = {"calls", "paste", "read", "documents"};
  std::set<std::string> parts(argv + std::min(argc, 2), argv + argc);
  bool usage = argc < 2;
  for (const std::string& part : parts) usage = usage || known.count(part) == 0;
  if (usage) {
    std::cerr << "usage: ease_bench MODULE [calls] [paste] [read] [documents]\n";
    return 2;
  }
  if (parts.empty()) parts = known;
  try {
    bench::BenchHost host(argv[1]);
    if (parts.count("calls")) bench::ReportCallCounts(host, std::cout);
    if (parts.count("paste")) bench::ReportPasteTiming(host, std::cout);
    if (parts.count("read")) bench::ReportRecordReading(host, std::cout);
    if (parts.count("documents")) bench::ReportDocumentTiming(host, std::cout);
  } catch (const std::exception& e) {
    std::cerr << "ease_bench: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
