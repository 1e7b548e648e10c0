// The keyframe script's record reader, readRecord, as source text of its own: found by parsing the
// script when the build runs (script_source.js), so that the round-trip test and the benchmark run
// exactly the script's code host-side.
#ifndef QUENVARLITH_TESTS_SUPPORT_RECORD_READER_H
#define QUENVARLITH_TESTS_SUPPORT_RECORD_READER_H

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace test_support {

inline std::string RecordReaderSource() {
  std::ifstream in(QUENVARLITH_RECORD_READER_PATH, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in || text.str().empty()) {
    throw std::runtime_error(std::string("cannot read ") + QUENVARLITH_RECORD_READER_PATH);
  }
  return text.str();
}

}  // namespace test_support

#endif  // QUENVARLITH_TESTS_SUPPORT_RECORD_READER_H
