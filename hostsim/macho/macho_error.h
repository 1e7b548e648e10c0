// The one error the Mach-O loader raises: a file it refuses, with the reason.
#ifndef QUENVARLITH_HOSTSIM_MACHO_MACHO_ERROR_H
#define QUENVARLITH_HOSTSIM_MACHO_MACHO_ERROR_H

#include <stdexcept>
#include <string>

namespace hostsim {

class MachOError : public std::runtime_error {
 public:
  explicit MachOError(const std::string& reason) : std::runtime_error(reason) {}
};

}  // namespace hostsim

#endif  // QUENVARLITH_HOSTSIM_MACHO_MACHO_ERROR_H
