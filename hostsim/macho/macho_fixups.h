// The rebase, bind, weak-bind and lazy-bind opcode streams of a Mach-O image, applied to the
// image where it is mapped. Lazy binds are bound at once, so the linker's stub helper never runs.
#ifndef QUENVARLITH_HOSTSIM_MACHO_MACHO_FIXUPS_H
#define QUENVARLITH_HOSTSIM_MACHO_MACHO_FIXUPS_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "macho/macho_file.h"

namespace hostsim {

// Where each segment of the slice lies in memory, in the slice's order.
struct MappedSegment {
  std::string name;
  uint64_t address;  // the file's address
  uint64_t size;
  uint8_t* memory;  // where it is mapped, writable while fixups run
};

// Gives the address of an imported symbol: the library ordinal as the stream names it, the
// symbol's Mach-O name, and whether the import is weak (may be missing). Raises MachOError.
using ImportLookup =
    std::function<uint64_t(int64_t ordinal, const std::string& symbol, bool weak_import)>;

// Adds slide (where the image is mapped, less the file's addresses) to every rebased pointer.
void ApplyRebases(const MachOSlice& slice, const std::vector<MappedSegment>& segments,
                  uint64_t slide);

enum class BindStream { kBind, kWeakBind, kLazyBind };
void ApplyBinds(const MachOSlice& slice, BindStream kind,
                const std::vector<MappedSegment>& segments, const ImportLookup& lookup);

}  // namespace hostsim

#endif  // QUENVARLITH_HOSTSIM_MACHO_MACHO_FIXUPS_H
