#include "model/input_file.h"

#include <filesystem>
#include <fstream>
#include <vector>

namespace hostsim::model {

bool ReadInputFile(const std::string& path, std::string* text, size_t limit) {
  std::ifstream in(std::filesystem::u8path(path), std::ios::binary);
  if (!in) return false;
  // Read in chunks rather than asking for the size: a device or a pipe has none.
  std::string content;
  std::vector<char> chunk(size_t{1} << 20);
  while (in) {
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    const size_t got = static_cast<size_t>(in.gcount());
    if (content.size() + got > limit) {
      throw InputTooLarge(path + ": larger than " + std::to_string(limit >> 20) +
                          " MB, more than the stand-in reads");
    }
    content.append(chunk.data(), got);
  }
  if (in.bad()) return false;
  *text = std::move(content);
  return true;
}

}  // namespace hostsim::model
