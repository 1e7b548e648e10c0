// The functions listed in a Mach-O image's __unwind_info section: for each its range and its
// compact unwind encoding, with the personality and language-specific data it names.
#ifndef QUENVARLITH_HOSTSIM_MACHO_COMPACT_UNWIND_H
#define QUENVARLITH_HOSTSIM_MACHO_COMPACT_UNWIND_H

#include <cstdint>
#include <vector>

namespace hostsim {

// Offsets count from the image's header, as the section writes them.
struct CompactUnwindEntry {
  uint32_t start = 0;
  uint32_t end = 0;
  uint32_t encoding = 0;
  uint32_t personality_cell = 0;  // the pointer cell holding the personality routine; 0: none
  uint32_t lsda = 0;              // 0: none
};

// The encoding's fields common to both CPUs.
constexpr uint32_t kUnwindHasLsda = 0x40000000;
constexpr uint32_t kUnwindPersonalityMask = 0x30000000;
constexpr uint32_t kUnwindModeMask = 0x0f000000;

// Reads the section's bytes. Raises MachOError for a malformed section.
std::vector<CompactUnwindEntry> ReadCompactUnwind(const uint8_t* section, uint64_t size);

}  // namespace hostsim

#endif  // QUENVARLITH_HOSTSIM_MACHO_COMPACT_UNWIND_H
