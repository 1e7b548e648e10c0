// Reading an input file whole (a project document, a scenario, a script, the settings file) with
// a bound on its size, so that an endless or enormous input (/dev/zero, say) is refused with a
// clear message rather than exhausting memory.
#ifndef QUENVARLITH_HOSTSIM_MODEL_INPUT_FILE_H
#define QUENVARLITH_HOSTSIM_MODEL_INPUT_FILE_H

#include <cstddef>
#include <stdexcept>
#include <string>

namespace hostsim::model {

// Far above any real project, scenario or script (a project of 1,000,000 keys is about 50 MB).
constexpr size_t kLargestInput = size_t{256} << 20;

// An input past the bound; the message names the file and the bound.
class InputTooLarge : public std::runtime_error {
 public:
  explicit InputTooLarge(const std::string& message) : std::runtime_error(message) {}
};

// Reads the file's bytes into text. False when it cannot be opened or read; throws InputTooLarge
// when it holds more than limit bytes.
bool ReadInputFile(const std::string& path, std::string* text, size_t limit = kLargestInput);

}  // namespace hostsim::model

#endif  // QUENVARLITH_HOSTSIM_MODEL_INPUT_FILE_H
