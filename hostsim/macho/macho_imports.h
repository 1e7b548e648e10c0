// The module's imports, found in this process: macOS's C library (libSystem) and C++ runtime
// (libc++abi) have the same functions as Linux's under the same names, less the one leading
// underscore that Mach-O adds to every C name.
#ifndef QUENVARLITH_HOSTSIM_MACHO_MACHO_IMPORTS_H
#define QUENVARLITH_HOSTSIM_MACHO_MACHO_IMPORTS_H

#include <cstdint>
#include <string>
#include <vector>

namespace hostsim {

class MachOImports {
 public:
  // dylibs: the slice's libraries, by ordinal - 1.
  explicit MachOImports(const std::vector<std::string>& dylibs);

  // The address of symbol imported from the library with this ordinal; 0 for a missing weak
  // import. Raises MachOError for a library or symbol this process does not provide.
  uint64_t Resolve(int64_t ordinal, const std::string& symbol, bool weak_import) const;

 private:
  std::vector<std::string> dylibs_;
};

}  // namespace hostsim

#endif  // QUENVARLITH_HOSTSIM_MACHO_MACHO_IMPORTS_H
