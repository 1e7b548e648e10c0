/*
 * Decodes one FDE and the CIE it points back to. ReadEhFrameEntry opens the FDE first, because its
 * first word locates the CIE, then reads the CIE through, because its augmentation tells how the
 * FDE's addresses and LSDA pointer are encoded. Record cuts out a reader limited to one record,
 * and ReadPointer turns encoded pointers into absolute addresses. The readers point into the
 * mapped section itself, not a copy, which is what makes pc-relative pointers come out right.
 */
#include "macho/eh_frame_reader.h"

#include <cstring>
#include <string>

#include "macho/byte_reader.h"

namespace hostsim {

namespace {

// Marks a pointer that is absent, with no bytes stored. ReadPointer would reject this value, so
// the LSDA encoding is compared with it beforehand.
constexpr uint8_t kOmit = 0xff;
constexpr uint8_t kIndirect = 0x80;
constexpr uint8_t kApplicationMask = 0x70;
constexpr uint8_t kPcRelative = 0x10;

// A pointer in one of the encodings a Mach-O linker writes, made absolute.
// An indirect pointer's cell must lie inside the image.
struct ImageBounds {
  const uint8_t* begin;
  uint64_t size;
};

uint64_t ReadPointer(ByteReader& in, uint8_t encoding, const ImageBounds& image) {
  // Taken before the value is read, since a pc-relative pointer counts from its own first byte.
  const uint64_t here = reinterpret_cast<uint64_t>(in.data() + in.offset());
  uint64_t value = 0;
  // The low four bits give the stored size and sign. Signed forms are widened to 64 bits, so
  // adding a negative distance to here wraps to the lower address.
  switch (encoding & 0x0f) {
    case 0x00:
    case 0x04:
      value = in.U64();
      break;
    case 0x01:
      value = in.Uleb();
      break;
    case 0x02:
      value = in.U16();
      break;
    case 0x03:
      value = in.U32();
      break;
    case 0x09:
      value = static_cast<uint64_t>(in.Sleb());
      break;
    case 0x0a:
      value = static_cast<uint64_t>(static_cast<int64_t>(static_cast<int16_t>(in.U16())));
      break;
    case 0x0b:
      value = static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>(in.U32())));
      break;
    case 0x0c:
      value = in.U64();
      break;
    default:
      in.Fail("pointer encoding " + std::to_string(encoding) + " is not handled");
  }
  switch (encoding & kApplicationMask) {
    case 0:
      break;
    case kPcRelative:
      value += here;
      break;
    default:
      in.Fail("pointer encoding " + std::to_string(encoding) + " is not handled");
  }
  if (encoding & kIndirect) {
    // A pointer cell of the image, already bound.
    const uint64_t begin = reinterpret_cast<uint64_t>(image.begin);
    // The size is tested before 8 is subtracted from it, so image.size - 8 cannot wrap. The last
    // cell accepted starts 8 bytes before the image's end.
    if (value < begin || image.size < 8 || value - begin > image.size - 8) {
      in.Fail("a pointer cell lies outside the image");
    }
    uint64_t cell = 0;
    std::memcpy(&cell, image.begin + (value - begin), 8);
    value = cell;
  }
  return value;
}

// The body of the record at offset: its bytes after the length word.
ByteReader Record(ByteReader& section, uint64_t offset, const char* what) {
  section.Seek(offset);
  uint32_t length = section.U32();
  // This length value announces a longer length field that follows, so it must not be taken as a
  // size.
  if (length == 0xffffffff) section.Fail("64-bit records are not handled");
  if (length > section.size() - section.offset())
    section.Fail(std::string(what) + " runs past the section");
  return ByteReader(section.data() + section.offset(), length, std::string("__eh_frame ") + what);
}

}  // namespace

FrameDescription ReadEhFrameEntry(const uint8_t* data, uint64_t size, uint64_t fde_offset,
                                  const uint8_t* image_begin, const uint8_t* image_end) {
  const ImageBounds image{image_begin, static_cast<uint64_t>(image_end - image_begin)};
  ByteReader section(data, size, "__eh_frame");
  ByteReader fde = Record(section, fde_offset, "FDE");
  // The CIE pointer counts back from its own position, just after the length word. For an FDE at
  // 0x40 that is 0x44, so a pointer of 0x44 leads to a CIE at offset 0.
  const uint64_t fde_body = fde_offset + 4;
  uint32_t cie_pointer = fde.U32();
  if (cie_pointer == 0) fde.Fail("the entry the unwind info names is a CIE");
  if (cie_pointer > fde_body) fde.Fail("its CIE lies before the section");
  ByteReader cie = Record(section, fde_body - cie_pointer, "CIE");
  if (cie.U32() != 0) cie.Fail("not a CIE");
  uint8_t version = cie.U8();
  if (version != 1 && version != 3)
    cie.Fail("version " + std::to_string(version) + " is not handled");
  std::string augmentation = cie.CString();
  FrameDescription out;
  out.code_alignment = cie.Uleb();
  out.data_alignment = cie.Sleb();
  // Version 1 stores the register as one byte, version 3 as a ULEB128 number.
  out.return_address_register = version == 1 ? cie.U8() : cie.Uleb();
  uint8_t lsda_encoding = kOmit;
  uint8_t address_encoding = 0;
  if (!augmentation.empty()) {
    if (augmentation[0] != 'z') cie.Fail("augmentation " + augmentation + " is not handled");
    uint64_t length = cie.Uleb();
    const size_t end = cie.offset() + length;
    // The data follow in the order of the letters, so each letter has to consume its own before
    // the next is handled.
    for (char letter : augmentation.substr(1)) {
      if (letter == 'P') {
        uint8_t encoding = cie.U8();
        out.personality = ReadPointer(cie, encoding, image);
      } else if (letter == 'L') {
        lsda_encoding = cie.U8();
      } else if (letter == 'R') {
        address_encoding = cie.U8();
      } else {
        cie.Fail("augmentation " + augmentation + " is not handled");
      }
    }
    // Moves to the end the length gave, whatever the letters consumed; the initial instructions
    // start there and fill the rest of the record.
    cie.Seek(end);
  }
  out.initial_instructions.assign(cie.data() + cie.offset(), cie.data() + cie.size());

  out.start = ReadPointer(fde, address_encoding, image);
  // The second value is a length, not an address, so only the size bits of the encoding apply.
  // With 0x1b the start is pc-relative, while the length is read as 0x0b, a plain signed 4-byte
  // number.
  out.end = out.start + ReadPointer(fde, address_encoding & 0x0f, image);
  if (!augmentation.empty()) {
    uint64_t length = fde.Uleb();
    const size_t end = fde.offset() + length;
    if (lsda_encoding != kOmit) out.lsda = ReadPointer(fde, lsda_encoding, image);
    // Skips the rest of the augmentation data, so that what remains is the function's own
    // instructions.
    fde.Seek(end);
  }
  out.instructions.assign(fde.data() + fde.offset(), fde.data() + fde.size());
  return out;
}

}  // namespace hostsim
