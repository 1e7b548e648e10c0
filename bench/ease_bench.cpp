// The keyframe script's benchmark: it prints figures and checks no time. Run it with scripts/bench.
//
//   ease_bench MODULE SCRIPT.jsx [calls] [paste] [read] [documents]
//
// MODULE is the built plug-in module, which the stand-in host loads as the host would; SCRIPT is
// the keyframe script's source, from which the record reader is cut for timing on its own. The
// parts named are run (all when none is): object-model calls, paste timing, record reading, and
// the stand-in's reading and writing of large documents.
#include <algorithm>
#include <exception>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>

#include "bench_host.h"
#include "call_counts.h"
#include "document_timing.h"
#include "paste_timing.h"
#include "record_reading.h"

int main(int argc, char** argv) {
  const std::set<std::string> known = {"calls", "paste", "read", "documents"};
  std::set<std::string> parts(argv + std::min(argc, 3), argv + argc);
  bool usage = argc < 3;
  for (const std::string& part : parts) usage = usage || known.count(part) == 0;
  if (usage) {
    std::cerr << "usage: ease_bench MODULE SCRIPT.jsx [calls] [paste] [read] [documents]\n";
    return 2;
  }
  if (parts.empty()) parts = known;
  std::ifstream in(argv[2], std::ios::binary);
  std::ostringstream script;
  script << in.rdbuf();
  if (!in) {
    std::cerr << "ease_bench: cannot read " << argv[2] << "\n";
    return 2;
  }
  try {
    bench::BenchHost host(argv[1]);
    if (parts.count("calls")) bench::ReportCallCounts(host, std::cout);
    if (parts.count("paste")) bench::ReportPasteTiming(host, std::cout);
    if (parts.count("read")) bench::ReportRecordReading(host.engine(), script.str(), std::cout);
    if (parts.count("documents")) bench::ReportDocumentTiming(host, std::cout);
  } catch (const std::exception& e) {
    std::cerr << "ease_bench: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
