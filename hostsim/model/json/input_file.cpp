#include "model/json/input_file.h"

#include <filesystem>
#include <fstream>
#include <vector>

namespace hostsim::model {

bool ReadInputFile(const std::string& path, std::string* text, size_t limit) {
  const std::filesystem::path file = std::filesystem::u8path(path);
  // Only a regular file is read: opening a FIFO waits for a writer that may never come, and a
  // device (/dev/zero, a terminal) may never end or never answer.
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(file, error);
  if (error || status.type() == std::filesystem::file_type::not_found) return false;
  if (status.type() != std::filesystem::file_type::regular) {
    throw InputRefused(path + ": not a regular file (a FIFO, a device or a folder), which the " +
                       "stand-in does not read");
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  // Read in chunks rather than trusting the size: a file may grow while it is read.
  std::string content;
  std::vector<char> chunk(size_t{1} << 20);
  while (in) {
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    const size_t got = static_cast<size_t>(in.gcount());
    if (content.size() + got > limit) {
      throw InputRefused(path + ": larger than " + std::to_string(limit >> 20) +
                         " MB, more than the stand-in reads");
    }
    content.append(chunk.data(), got);
  }
  if (in.bad()) return false;
  *text = std::move(content);
  return true;
}

}  // namespace hostsim::model
