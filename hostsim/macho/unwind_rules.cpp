#include "macho/unwind_rules.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "macho/byte_writer.h"
#include "macho/macho_error.h"
#include "macho/macho_format.h"

namespace hostsim {

namespace {

constexpr uint8_t kCfaDefCfa = 0x0c;
constexpr uint8_t kCfaOffset = 0x80;  // | register, for registers below 64
constexpr uint8_t kCfaOffsetExtended = 0x05;
constexpr int64_t kDataAlignment = -8;  // the frame table's CIEs say so

void DefineCfa(std::vector<uint8_t>& out, uint64_t reg, uint64_t offset) {
  out.push_back(kCfaDefCfa);
  PutUleb(out, reg);
  PutUleb(out, offset);
}

// reg is saved at CFA - distance.
void SavedAt(std::vector<uint8_t>& out, uint64_t reg, uint64_t distance) {
  const uint64_t factored = distance / -kDataAlignment;
  if (reg < 64) {
    out.push_back(static_cast<uint8_t>(kCfaOffset | reg));
  } else {
    out.push_back(kCfaOffsetExtended);
    PutUleb(out, reg);
  }
  PutUleb(out, factored);
}

[[noreturn]] void Refuse(const std::string& cpu, uint32_t encoding, const std::string& why) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "%08x", encoding);
  throw MachOError("__unwind_info: " + cpu + " encoding 0x" + hex + " " + why);
}

// x86-64: DWARF numbers rbx 3, rbp 6, rsp 7, r12-r15 12-15, return address 16.
constexpr uint64_t kX86Rbp = 6, kX86Rsp = 7, kX86ReturnAddress = 16;
constexpr uint32_t kX86ModeRbpFrame = 0x01000000;
constexpr uint32_t kX86ModeStackImmediate = 0x02000000;
constexpr uint32_t kX86ModeStackIndirect = 0x03000000;
constexpr uint32_t kX86ModeDwarf = 0x04000000;

// The compact encoding numbers saved registers 1..6: rbx, r12, r13, r14, r15, rbp.
uint64_t X86Register(uint32_t compact, uint32_t encoding) {
  static const uint64_t kDwarf[] = {0, 3, 12, 13, 14, 15, 6};
  if (compact == 0 || compact > 6) Refuse("x86_64", encoding, "names an unknown register");
  return kDwarf[compact];
}

// A frameless function's saved registers are given as a permutation of the six in the order they
// were pushed, numbered as a mixed-radix number: the first of count registers chose among 6,
// the next among the 5 left, and so on.
std::vector<uint32_t> X86PushedRegisters(uint32_t count, uint32_t permutation, uint32_t encoding) {
  if (count > 6) Refuse("x86_64", encoding, "saves more than six registers");
  std::vector<uint32_t> digits(count);
  for (uint32_t i = count; i-- > 0;) {
    // The radix of position i is 6 - i; the last position's digit is the number's remainder.
    const uint32_t radix = 6 - i;
    digits[i] = permutation % radix;
    permutation /= radix;
  }
  if (permutation != 0) Refuse("x86_64", encoding, "has an impossible permutation");
  bool used[7] = {};
  std::vector<uint32_t> registers;
  for (uint32_t digit : digits) {
    uint32_t left = digit;
    for (uint32_t reg = 1; reg <= 6; ++reg) {
      if (used[reg]) continue;
      if (left-- == 0) {
        used[reg] = true;
        registers.push_back(reg);
        break;
      }
    }
  }
  if (registers.size() != count) Refuse("x86_64", encoding, "has an impossible permutation");
  return registers;
}

UnwindRules X86Rules(uint32_t encoding, const uint8_t* function, uint64_t function_size) {
  UnwindRules rules;
  rules.kind = UnwindKind::kRules;
  rules.return_address_register = kX86ReturnAddress;
  std::vector<uint8_t>& out = rules.instructions;
  switch (encoding & 0x0f000000) {
    case kX86ModeRbpFrame: {
      // push rbp; mov rbp, rsp; registers saved below rbp, the first at rbp - 8 * offset.
      const uint32_t offset = (encoding >> 16) & 0xff;
      DefineCfa(out, kX86Rbp, 16);
      SavedAt(out, kX86ReturnAddress, 8);
      SavedAt(out, kX86Rbp, 16);
      uint32_t slots = encoding & 0x7fff;
      for (uint32_t i = 0; i < 5; ++i, slots >>= 3) {
        if ((slots & 7) == 0) continue;
        if (i >= offset) Refuse("x86_64", encoding, "saves a register above the frame pointer");
        SavedAt(out, X86Register(slots & 7, encoding), 16 + 8 * (offset - i));
      }
      return rules;
    }
    case kX86ModeStackImmediate:
    case kX86ModeStackIndirect: {
      uint64_t stack_size = 0;
      if ((encoding & 0x0f000000) == kX86ModeStackImmediate) {
        stack_size = uint64_t{(encoding >> 16) & 0xff} * 8;
      } else {
        // The size is the immediate of the function's stack adjustment, at this offset.
        const uint32_t at = (encoding >> 16) & 0xff;
        if (function_size < 4 || at > function_size - 4) {
          Refuse("x86_64", encoding, "keeps its stack size outside the function");
        }
        uint32_t immediate;
        std::memcpy(&immediate, function + at, 4);
        stack_size = uint64_t{immediate} + 8 * ((encoding >> 13) & 7);
      }
      const uint32_t count = (encoding >> 10) & 7;
      if (stack_size < 8 + 8 * uint64_t{count}) Refuse("x86_64", encoding, "has too small a frame");
      // The return address at CFA - 8, the pushed registers just below it, the first lowest.
      DefineCfa(out, kX86Rsp, stack_size);
      SavedAt(out, kX86ReturnAddress, 8);
      std::vector<uint32_t> pushed = X86PushedRegisters(count, encoding & 0x3ff, encoding);
      for (uint32_t i = 0; i < count; ++i) {
        SavedAt(out, X86Register(pushed[i], encoding), 8 + 8 * (count - i));
      }
      return rules;
    }
    case kX86ModeDwarf:
      rules.kind = UnwindKind::kDwarf;
      rules.dwarf_offset = encoding & 0x00ffffff;
      rules.instructions.clear();
      return rules;
    default:
      Refuse("x86_64", encoding, "has an unknown mode");
  }
}

// arm64: DWARF numbers x0-x30 0-30 (fp 29, lr 30), sp 31, v0-v31 64-95.
constexpr uint64_t kArmFp = 29, kArmLr = 30, kArmSp = 31, kArmV0 = 64;
constexpr uint32_t kArmModeFrameless = 0x02000000;
constexpr uint32_t kArmModeDwarf = 0x03000000;
constexpr uint32_t kArmModeFrame = 0x04000000;

// The callee-saved pairs, saved downwards from the top of the frame's register area in this
// order, the first of each pair higher.
void ArmSavedPairs(std::vector<uint8_t>& out, uint32_t encoding, uint64_t top) {
  static const struct {
    uint32_t bit;
    uint64_t first;
  } kPairs[] = {{0x1, 19},
                {0x2, 21},
                {0x4, 23},
                {0x8, 25},
                {0x10, 27},
                {0x100, kArmV0 + 8},
                {0x200, kArmV0 + 10},
                {0x400, kArmV0 + 12},
                {0x800, kArmV0 + 14}};
  for (const auto& pair : kPairs) {
    if (!(encoding & pair.bit)) continue;
    SavedAt(out, pair.first, top + 8);
    SavedAt(out, pair.first + 1, top + 16);
    top += 16;
  }
}

UnwindRules ArmRules(uint32_t encoding) {
  UnwindRules rules;
  rules.kind = UnwindKind::kRules;
  rules.return_address_register = kArmLr;
  std::vector<uint8_t>& out = rules.instructions;
  switch (encoding & 0x0f000000) {
    case kArmModeFrame:
      // stp fp, lr at the top of the frame; fp points at them; the pairs lie below.
      DefineCfa(out, kArmFp, 16);
      SavedAt(out, kArmLr, 8);
      SavedAt(out, kArmFp, 16);
      ArmSavedPairs(out, encoding, 16);
      return rules;
    case kArmModeFrameless:
      // The return address stays in lr; the pairs lie at the top of the frame.
      DefineCfa(out, kArmSp, uint64_t{(encoding >> 12) & 0xfff} * 16);
      ArmSavedPairs(out, encoding, 0);
      return rules;
    case kArmModeDwarf:
      rules.kind = UnwindKind::kDwarf;
      rules.dwarf_offset = encoding & 0x00ffffff;
      rules.instructions.clear();
      return rules;
    default:
      Refuse("arm64", encoding, "has an unknown mode");
  }
}

}  // namespace

UnwindRules CompactToDwarf(uint32_t cpu_type, uint32_t encoding, const uint8_t* function,
                           uint64_t function_size) {
  if ((encoding & 0x0f000000) == 0) return {};  // no unwind information
  if (cpu_type == macho::kCpuTypeX86_64) return X86Rules(encoding, function, function_size);
  if (cpu_type == macho::kCpuTypeArm64) return ArmRules(encoding);
  throw MachOError("__unwind_info: unknown CPU");
}

}  // namespace hostsim
