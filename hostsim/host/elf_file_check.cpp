/*
 * Compares the byte ranges named by a 64-bit ELF file's headers with the file's real size. The
 * check goes from the ELF header to the program header table and then to the segments, each read
 * only after the range before it has proved to lie in the file. It stops at the first problem and
 * returns it as text.
 */
#include "host/elf_file_check.h"

#include <elf.h>

#include <cstring>
#include <fstream>
#include <vector>

namespace hostsim {

namespace {

// True when [offset, offset + size) lies inside a file of file_size bytes, without overflow.
bool Inside(uint64_t offset, uint64_t size, uint64_t file_size) {
  // The first comparison must come first, as it keeps the subtraction from wrapping. With offset
  // 90, size 20 and a file of 100 bytes, 20 <= 10 fails and the range is refused.
  return offset <= file_size && size <= file_size - offset;
}

}  // namespace

std::string CheckElfFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return "cannot read the file";
  // The stream was opened at its end, so the position is the file's size; the seek below returns
  // to the header.
  const uint64_t file_size = static_cast<uint64_t>(in.tellg());
  in.seekg(0);
  Elf64_Ehdr header;
  if (file_size < sizeof header) return "the file is too short to be a module";
  in.read(reinterpret_cast<char*>(&header), sizeof header);
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) return "the file is not an ELF module";
  // Anything but a 64-bit file the platform loader refuses by itself, after reading its header.
  if (header.e_ident[EI_CLASS] != ELFCLASS64) return {};
  if (header.e_phentsize != sizeof(Elf64_Phdr)) return "the program headers have a wrong size";
  const uint64_t table_size = uint64_t{header.e_phnum} * sizeof(Elf64_Phdr);
  if (!Inside(header.e_phoff, table_size, file_size)) {
    return "the file is truncated: its program headers end past its end";
  }
  std::vector<Elf64_Phdr> segments(header.e_phnum);
  in.seekg(static_cast<std::streamoff>(header.e_phoff));
  in.read(reinterpret_cast<char*>(segments.data()), static_cast<std::streamsize>(table_size));
  if (!in) return "cannot read the program headers";
  for (const Elf64_Phdr& segment : segments) {
    // Ranges of other segment types are not checked.
    if (segment.p_type != PT_LOAD && segment.p_type != PT_DYNAMIC) continue;
    if (!Inside(segment.p_offset, segment.p_filesz, file_size)) {
      return "the file is truncated: a segment ends at byte " +
             std::to_string(segment.p_offset + segment.p_filesz) + " of " +
             std::to_string(file_size);
    }
  }
  return {};
}

}  // namespace hostsim
