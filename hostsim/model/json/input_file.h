// Reading an input file whole (a project document, a scenario, a script, the settings file): only
// a regular file, and with a bound on its size, so that an input that could block for ever (a
// FIFO without a writer), never end (/dev/zero) or exhaust memory is refused with a clear message.
#ifndef QUENVARLITH_HOSTSIM_MODEL_JSON_INPUT_FILE_H
#define QUENVARLITH_HOSTSIM_MODEL_JSON_INPUT_FILE_H

#include <cstddef>
#include <stdexcept>
#include <string>

namespace hostsim::model {

// Far above any real project, scenario or script (a project of 1,000,000 keys is about 50 MB).
constexpr size_t kLargestInput = size_t{256} << 20;

// An input not read: not a regular file, or past the bound; the message names the file and why.
class InputRefused : public std::runtime_error {
 public:
  explicit InputRefused(const std::string& message) : std::runtime_error(message) {}
};

// Reads the file's bytes into text. False when it is not there or cannot be opened or read;
// throws InputRefused when it is not a regular file or holds more than limit bytes.
bool ReadInputFile(const std::string& path, std::string* text, size_t limit = kLargestInput);

}  // namespace hostsim::model

#endif  // QUENVARLITH_HOSTSIM_MODEL_JSON_INPUT_FILE_H
