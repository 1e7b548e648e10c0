// One function's entry in a mapped image's __eh_frame section (the DWARF rules a compact
// encoding points to when it cannot say them itself), with its CIE, read into a description
// with absolute addresses.
#ifndef QUENVARLITH_HOSTSIM_MACHO_EH_FRAME_READER_H
#define QUENVARLITH_HOSTSIM_MACHO_EH_FRAME_READER_H

#include <cstdint>

#include "macho/frame_table.h"

namespace hostsim {

// data, size: the mapped section (its pc-relative pointers count from where it lies in memory);
// fde_offset: the entry's offset in it; the image's bounds limit the pointer cells it may read.
// Raises MachOError for a malformed entry.
FrameDescription ReadEhFrameEntry(const uint8_t* data, uint64_t size, uint64_t fde_offset,
                                  const uint8_t* image_begin, const uint8_t* image_end);

}  // namespace hostsim

#endif  // QUENVARLITH_HOSTSIM_MACHO_EH_FRAME_READER_H
