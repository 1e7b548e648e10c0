// Bounded reading of a byte range: every read checks that it stays inside the range, and a read
// past the end raises MachOError naming what was being read. Little-endian unless asked.
#ifndef QUENVARLITH_HOSTSIM_MACHO_BYTE_READER_H
#define QUENVARLITH_HOSTSIM_MACHO_BYTE_READER_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "macho/macho_error.h"

namespace hostsim {

// Reads memory it does not own, so the bytes must outlive the reader and any reader made from
// data(). The rule that offset_ never exceeds size_ holds after each call, and the subtractions in
// Need and CString rely on it.
class ByteReader {
 public:
  ByteReader(const uint8_t* data, size_t size, std::string what)
      : data_(data), size_(size), what_(std::move(what)) {}

  size_t size() const { return size_; }
  size_t offset() const { return offset_; }
  bool AtEnd() const { return offset_ >= size_; }
  const uint8_t* data() const { return data_; }

  // An offset equal to the size is accepted: it is the position after the last byte, where AtEnd
  // holds.
  void Seek(uint64_t offset) {
    if (offset > size_) Fail("offset " + std::to_string(offset) + " lies outside it");
    offset_ = static_cast<size_t>(offset);
  }
  // Need runs first, so the sum cannot wrap round and land back inside the range.
  void Skip(uint64_t count) { Seek(Need(count) + count); }

  uint8_t U8() {
    Need(1);
    return data_[offset_++];
  }
  uint16_t U16() { return static_cast<uint16_t>(Little(2)); }
  uint32_t U32() { return static_cast<uint32_t>(Little(4)); }
  uint64_t U64() { return Little(8); }
  uint32_t U32BigEndian() {
    Need(4);
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value = (value << 8) | data_[offset_++];
    return value;
  }
  uint64_t U64BigEndian() {
    // Read in a statement of its own, because C++ does not fix the order of two calls within one
    // expression.
    uint64_t high = U32BigEndian();
    return (high << 32) | U32BigEndian();
  }

  uint64_t Uleb() {
    uint64_t value = 0;
    for (int shift = 0;; shift += 7) {
      uint8_t byte = U8();
      // The tenth byte comes at shift 63, where just its lowest bit still fits; an eleventh would
      // shift by 70, which is undefined.
      if (shift >= 64 || (shift == 63 && (byte & 0x7e) != 0)) Fail("a number is too large");
      value |= static_cast<uint64_t>(byte & 0x7f) << shift;
      if ((byte & 0x80) == 0) return value;
    }
  }
  int64_t Sleb() {
    uint64_t value = 0;
    int shift = 0;
    uint8_t byte = 0;
    do {
      byte = U8();
      if (shift >= 64) Fail("a number is too large");
      value |= static_cast<uint64_t>(byte & 0x7f) << shift;
      shift += 7;
    } while (byte & 0x80);
    // Bit 0x40 of the last byte is the sign, copied into the bits above. The single byte 0x7f
    // gives 0x7f with shift 7, and filling from bit 7 up makes it -1. After ten bytes shift is 70
    // and there is nothing left to fill.
    if (shift < 64 && (byte & 0x40)) value |= ~uint64_t{0} << shift;
    return static_cast<int64_t>(value);
  }
  // A zero-terminated string; the terminator must lie inside the range.
  std::string CString() {
    // The string constructor below scans without a limit, so a terminator has to be found within
    // the range first.
    const void* end = std::memchr(data_ + offset_, 0, size_ - offset_);
    if (end == nullptr) Fail("a name runs past its end");
    std::string text(reinterpret_cast<const char*>(data_ + offset_));
    offset_ += text.size() + 1;
    return text;
  }

  [[noreturn]] void Fail(const std::string& reason) const {
    throw MachOError(what_ + ": " + reason);
  }

 private:
  // The current offset, once it is known that count more bytes are there.
  size_t Need(uint64_t count) const {
    // Compares with what is left instead of adding count to offset_, since a huge count could
    // overflow the sum.
    if (count > size_ - offset_)
      Fail("truncated (" + std::to_string(count) + " bytes wanted at " + std::to_string(offset_) +
           " of " + std::to_string(size_) + ")");
    return offset_;
  }
  uint64_t Little(int bytes) {
    Need(bytes);
    uint64_t value = 0;
    // Goes from the last byte to the first, so the byte at offset_ ends up lowest: 34 12 gives
    // 0x1234.
    for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | data_[offset_ + i];
    offset_ += bytes;
    return value;
  }

  const uint8_t* data_;
  size_t size_;
  size_t offset_ = 0;
  std::string what_;
};

}  // namespace hostsim

#endif  // QUENVARLITH_HOSTSIM_MACHO_BYTE_READER_H
