// One slice of a Mach-O file, read and checked: the slice for this machine is picked from a
// universal file, and every load command, segment, section and fixup stream is checked to lie
// inside the slice before anything uses it. What the loader does not handle is refused here.
#ifndef QUENVARLITH_HOSTSIM_MACHO_MACHO_FILE_H
#define QUENVARLITH_HOSTSIM_MACHO_MACHO_FILE_H

#include <cstdint>
#include <string>
#include <vector>

namespace hostsim {

struct MachOSection {
  std::string name;
  uint64_t address = 0;
  uint64_t size = 0;
};

struct MachOSegment {
  std::string name;
  uint64_t address = 0;
  uint64_t size = 0;
  uint64_t file_offset = 0;  // within the slice
  uint64_t file_size = 0;
  int32_t protection = 0;  // the initial one
  std::vector<MachOSection> sections;
};

// A byte range of the slice (a fixup stream or the export trie); empty when absent.
struct SliceRange {
  uint64_t offset = 0;
  uint64_t size = 0;
};

struct MachOSlice {
  uint32_t cpu_type = 0;
  std::vector<uint8_t> bytes;  // the slice alone
  std::vector<MachOSegment> segments;
  std::vector<std::string> dylibs;  // by ordinal - 1
  SliceRange rebases, binds, weak_binds, lazy_binds, exports;

  const MachOSection* FindSection(const std::string& segment, const std::string& section) const;
};

// The CPU type of the machine this host runs on.
uint32_t HostCpuType();
const char* CpuTypeName(uint32_t cpu_type);

// Reads the slice for cpu_type from a universal or thin file's bytes. Raises MachOError.
MachOSlice ReadMachOSlice(const std::vector<uint8_t>& file, uint32_t cpu_type);

}  // namespace hostsim

#endif  // QUENVARLITH_HOSTSIM_MACHO_MACHO_FILE_H
