// Appending the little-endian words and LEB128 numbers that DWARF frame descriptions are made of,
// as the unwind rules and the frame table write them.
#ifndef QUENVARLITH_HOSTSIM_MACHO_BYTE_WRITER_H
#define QUENVARLITH_HOSTSIM_MACHO_BYTE_WRITER_H

#include <cstdint>
#include <vector>

namespace hostsim {

inline void Put32(std::vector<uint8_t>& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

inline void Put64(std::vector<uint8_t>& out, uint64_t value) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

inline void PutUleb(std::vector<uint8_t>& out, uint64_t value) {
  do {
    uint8_t byte = value & 0x7f;
    value >>= 7;
    out.push_back(value != 0 ? byte | 0x80 : byte);
  } while (value != 0);
}

inline void PutSleb(std::vector<uint8_t>& out, int64_t value) {
  for (;;) {
    uint8_t byte = value & 0x7f;
    value >>= 7;
    bool done = (value == 0 && !(byte & 0x40)) || (value == -1 && (byte & 0x40));
    out.push_back(done ? byte : byte | 0x80);
    if (done) return;
  }
}

}  // namespace hostsim

#endif  // QUENVARLITH_HOSTSIM_MACHO_BYTE_WRITER_H
