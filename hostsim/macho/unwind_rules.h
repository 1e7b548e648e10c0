// A compact unwind encoding turned into DWARF call-frame instructions that say the same: where
// the frame's canonical address is and where each saved register lies. The rules hold from the
// end of the prologue to the start of the epilogue, which is where the module can be when an
// exception passes through it (at a call).
#ifndef QUENVARLITH_HOSTSIM_MACHO_UNWIND_RULES_H
#define QUENVARLITH_HOSTSIM_MACHO_UNWIND_RULES_H

#include <cstdint>
#include <vector>

namespace hostsim {

enum class UnwindKind {
  kNone,   // the function has no unwind information
  kRules,  // described by the instructions
  kDwarf,  // described by the __eh_frame entry at dwarf_offset
};

struct UnwindRules {
  UnwindKind kind = UnwindKind::kNone;
  uint64_t return_address_register = 0;
  std::vector<uint8_t> instructions;
  uint32_t dwarf_offset = 0;
};

// function: the function's code in memory (a frameless x86-64 function with a large frame keeps
// its size in an instruction). Raises MachOError for a mode it does not handle.
UnwindRules CompactToDwarf(uint32_t cpu_type, uint32_t encoding, const uint8_t* function,
                           uint64_t function_size);

}  // namespace hostsim

#endif  // QUENVARLITH_HOSTSIM_MACHO_UNWIND_RULES_H
