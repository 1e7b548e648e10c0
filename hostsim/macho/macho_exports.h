// A symbol's address in the export trie of a Mach-O image, as an offset from the image's header.
#ifndef QUENVARLITH_HOSTSIM_MACHO_MACHO_EXPORTS_H
#define QUENVARLITH_HOSTSIM_MACHO_MACHO_EXPORTS_H

#include <cstdint>
#include <optional>
#include <string>

#include "macho/macho_file.h"

namespace hostsim {

// Nothing when the trie has no such symbol. Raises MachOError for a malformed trie or an export
// of a kind the loader does not handle (re-exported, resolved at run time, thread-local).
std::optional<uint64_t> FindExport(const MachOSlice& slice, const std::string& symbol);

}  // namespace hostsim

#endif  // QUENVARLITH_HOSTSIM_MACHO_MACHO_EXPORTS_H
