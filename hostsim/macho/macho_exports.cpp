/*
 * Finds a symbol by walking the export trie from its root, following at each node the edge that
 * continues the name. The walk ends when the name is used up, where the node's own data gives the
 * offset, or when no edge fits, which means the symbol is absent.
 */
#include "macho/macho_exports.h"

#include "macho/byte_reader.h"
#include "macho/macho_format.h"

namespace hostsim {

using namespace macho;

std::optional<uint64_t> FindExport(const MachOSlice& slice, const std::string& symbol) {
  ByteReader trie(slice.bytes.data() + slice.exports.offset, slice.exports.size, "export trie");
  if (trie.size() == 0) return std::nullopt;
  size_t matched = 0;
  // Each step down consumes at least one character of the name, which bounds the walk even
  // when a hostile trie points back at itself.
  for (;;) {
    uint64_t terminal_size = trie.Uleb();
    // Counted from just after the size field: with a one-byte size at 10 and terminal_size 3, the
    // children start at 14.
    const size_t children = trie.offset() + terminal_size;
    if (matched == symbol.size()) {
      if (terminal_size == 0) return std::nullopt;
      uint64_t flags = trie.Uleb();
      if (flags & kExportReexport) trie.Fail(symbol + " is re-exported from another library");
      if (flags & kExportStubAndResolver) trie.Fail(symbol + " is resolved at run time");
      if ((flags & kExportKindMask) != kExportKindRegular) {
        trie.Fail(symbol + " is not a plain function or variable");
      }
      return trie.Uleb();
    }
    trie.Seek(children);
    uint8_t child_count = trie.U8();
    bool descended = false;
    for (uint8_t i = 0; i < child_count && !descended; ++i) {
      std::string edge = trie.CString();
      uint64_t child = trie.Uleb();
      if (edge.empty()) trie.Fail("an edge has no characters");
      // compare clips to what remains of the name, so an edge longer than the remainder cannot
      // match.
      if (symbol.compare(matched, edge.size(), edge) != 0) continue;
      matched += edge.size();
      trie.Seek(child);
      descended = true;
    }
    if (!descended) return std::nullopt;
  }
}

}  // namespace hostsim
