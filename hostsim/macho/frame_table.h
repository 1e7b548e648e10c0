// DWARF call-frame descriptions for the module's functions, built as one table and registered
// with this process's unwinder, so that a C++ exception thrown inside the module unwinds through
// its frames as through the host's own.
#ifndef QUENVARLITH_HOSTSIM_MACHO_FRAME_TABLE_H
#define QUENVARLITH_HOSTSIM_MACHO_FRAME_TABLE_H

#include <cstdint>
#include <vector>

namespace hostsim {

// One function's unwind rules, with absolute addresses.
struct FrameDescription {
  uint64_t start = 0;
  uint64_t end = 0;
  uint64_t personality = 0;  // 0: none
  uint64_t lsda = 0;         // 0: none
  uint64_t code_alignment = 1;
  int64_t data_alignment = -8;
  uint64_t return_address_register = 0;
  std::vector<uint8_t> initial_instructions;  // the CIE's
  std::vector<uint8_t> instructions;          // the FDE's
};

// The table registered with the unwinder for as long as this object lives. The unwinder of
// GCC's runtime (libgcc) takes a whole table of CIE and FDE records ended by a zero word; every
// record here holds its pointers as absolute addresses.
class RegisteredFrames {
 public:
  explicit RegisteredFrames(const std::vector<FrameDescription>& functions);
  ~RegisteredFrames();
  RegisteredFrames(const RegisteredFrames&) = delete;
  RegisteredFrames& operator=(const RegisteredFrames&) = delete;

  const std::vector<uint8_t>& table() const { return table_; }

 private:
  std::vector<uint8_t> table_;
  bool registered_ = false;
};

}  // namespace hostsim

#endif  // QUENVARLITH_HOSTSIM_MACHO_FRAME_TABLE_H
