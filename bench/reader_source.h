// The keyframe script's record reader, cut from the script text so that the benchmark and the
// round-trip test can run exactly that code host-side: from its declaration to the first line that
// closes a function at the same depth (the script keeps its nested functions at two spaces).
#ifndef QUENVARLITH_BENCH_READER_SOURCE_H
#define QUENVARLITH_BENCH_READER_SOURCE_H

#include <stdexcept>
#include <string>

namespace bench {

inline std::string ReaderSource(const std::string& script) {
  const std::string opening = "\n  function readRecord(";
  const size_t start = script.find(opening);
  if (start == std::string::npos) throw std::runtime_error("the script has no readRecord");
  const size_t close = script.find("\n  }\n", start + opening.size());
  if (close == std::string::npos) throw std::runtime_error("readRecord does not end");
  return script.substr(start + 1, close + 4 - start);
}

}  // namespace bench

#endif  // QUENVARLITH_BENCH_READER_SOURCE_H
