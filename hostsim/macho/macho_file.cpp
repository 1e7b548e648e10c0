/*
 * Turns the raw bytes of a file into a MachOSlice. FindSlice picks the byte range for the wanted
 * CPU, ReadMachOSlice copies that range out and checks the header, and ReadLoadCommands then walks
 * the commands, filling in segments, library names and stream ranges. Each offset and size is
 * compared with what encloses it as it is read, so later stages can index slice.bytes and the
 * segments directly. Segments and libraries keep the order of their commands, because the fixup
 * streams refer to both by position. A failed check throws, and no partly filled slice is
 * returned.
 */
#include "macho/macho_file.h"

#include <algorithm>

#include "macho/byte_reader.h"
#include "macho/macho_format.h"

namespace hostsim {

namespace {

using namespace macho;

// Larger images than this are not plug-ins; the bound also keeps sums below overflow.
constexpr uint64_t kMaxImageSize = uint64_t{1} << 32;

// Digits come out lowest first and are put in front of the text. The loop tests at its end so that
// 0 still gives "0x0".
std::string Hex(uint64_t value) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  do {
    text.insert(text.begin(), kDigits[value & 0xf]);
    value >>= 4;
  } while (value != 0);
  return "0x" + text;
}

// Consumes 16 bytes whatever the name's length. The 17th byte stays zero, so a name that fills the
// whole field is still terminated.
std::string FixedName(ByteReader& in) {
  char name[17] = {};
  for (int i = 0; i < 16; ++i) name[i] = static_cast<char>(in.U8());
  return name;
}

// The offset and size of the slice for cpu_type within the file.
SliceRange FindSlice(const std::vector<uint8_t>& file, uint32_t cpu_type) {
  ByteReader in(file.data(), file.size(), "Mach-O file");
  uint32_t magic = in.U32BigEndian();
  // Without a universal magic the whole file is taken as the slice; whether it is Mach-O at all is
  // left to the header check in ReadMachOSlice.
  if (magic != kFatMagic && magic != kFatMagic64) return {0, file.size()};
  const bool wide = magic == kFatMagic64;
  uint32_t count = in.U32BigEndian();
  std::string found;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t type = in.U32BigEndian();
    in.U32BigEndian();  // subtype
    // All fields of an entry are read before its type is tested, so that skipping it leaves the
    // reader at the next one. A wide entry has 64-bit offset and size and one more word at its
    // end.
    uint64_t offset = wide ? in.U64BigEndian() : in.U32BigEndian();
    uint64_t size = wide ? in.U64BigEndian() : in.U32BigEndian();
    in.U32BigEndian();  // alignment
    if (wide) in.U32BigEndian();
    if (type != cpu_type) {
      found += std::string(found.empty() ? "" : ", ") + CpuTypeName(type);
      continue;
    }
    // Testing the offset first keeps the subtraction from wrapping, where offset + size could
    // overflow with 64-bit fields.
    if (offset > file.size() || size > file.size() - offset) {
      in.Fail(std::string("the ") + CpuTypeName(type) + " slice lies outside the file");
    }
    return {offset, size};
  }
  throw MachOError(std::string("Mach-O file: no ") + CpuTypeName(cpu_type) +
                   " slice (the file has: " + (found.empty() ? "none" : found) + ")");
}

// Takes the next offset and size pair from the command. A pair of zeros, for a stream the file
// lacks, passes and leaves the range empty.
SliceRange ReadRange(ByteReader& in, const MachOSlice& slice, const char* what) {
  SliceRange range;
  range.offset = in.U32();
  range.size = in.U32();
  if (range.offset > slice.bytes.size() || range.size > slice.bytes.size() - range.offset) {
    in.Fail(std::string("the ") + what + " lies outside the file");
  }
  return range;
}

// Expects the reader just past the command's first 8 bytes and a command_size of at least
// kSegmentCommandSize, which ReadLoadCommands has checked; the subtraction below relies on it.
MachOSegment ReadSegment(ByteReader& in, uint32_t command_size, const MachOSlice& slice) {
  MachOSegment segment;
  segment.name = FixedName(in);
  segment.address = in.U64();
  segment.size = in.U64();
  segment.file_offset = in.U64();
  segment.file_size = in.U64();
  in.U32();  // the most the segment may ever be given
  segment.protection = static_cast<int32_t>(in.U32());
  uint32_t section_count = in.U32();
  in.U32();  // flags
  const std::string what = "segment " + segment.name;
  // Keeps address + size at no more than 2^33, so the sums in CheckSegmentsApart and
  // MachOImage::Map cannot overflow.
  if (segment.address >= kMaxImageSize || segment.size > kMaxImageSize) {
    in.Fail(what + " lies at an address no plug-in uses");
  }
  if (segment.file_offset > slice.bytes.size() ||
      segment.file_size > slice.bytes.size() - segment.file_offset) {
    in.Fail(what + " lies outside the file");
  }
  // MachOImage::Map copies file_size bytes into the segment's memory, so a larger file size would
  // overrun it.
  if (segment.file_size > segment.size) in.Fail(what + " has more file bytes than memory");
  // Dividing avoids an overflowing product: a command of 232 bytes has room for (232 - 72) / 80 =
  // 2 sections.
  if ((command_size - kSegmentCommandSize) / kSectionSize < section_count) {
    in.Fail(what + " lists more sections than its command holds");
  }
  for (uint32_t i = 0; i < section_count; ++i) {
    MachOSection section;
    section.name = FixedName(in);
    FixedName(in);  // the segment's name again
    section.address = in.U64();
    section.size = in.U64();
    in.Skip(16);  // file offset (the segment's bytes are mapped whole), alignment, relocations
    const uint32_t type = in.U32() & kSectionTypeMask;
    in.Skip(12);  // reserved
    // Both subtractions are guarded by the tests before them. In a segment at 0x1000 of size
    // 0x1000, a section at 0x1f00 of size 0x200 is refused, as 0xf00 exceeds 0xe00.
    if (section.address < segment.address || section.size > segment.size ||
        section.address - segment.address > segment.size - section.size) {
      in.Fail("section " + section.name + " lies outside segment " + segment.name);
    }
    // Past its file bytes a segment is zeros, which only a zero-fill section may be.
    const bool zero_fill = type == kSectionZeroFill || type == kSectionGbZeroFill ||
                           type == kSectionThreadLocalZeroFill;
    if (!zero_fill && section.address - segment.address + section.size > segment.file_size) {
      in.Fail("section " + section.name + " lies past the file bytes of segment " + segment.name);
    }
    segment.sections.push_back(section);
  }
  return segment;
}

// The name's offset counts from the start of the command, whose fixed fields take the first 24
// bytes. The second reader ends with the command, so the name cannot take in bytes of the next
// one.
std::string ReadDylibName(ByteReader& in, size_t command_start, uint32_t command_size) {
  uint32_t name_offset = in.U32();
  if (name_offset < 24 || name_offset >= command_size)
    in.Fail("a library name lies outside its command");
  ByteReader name(in.data() + command_start + name_offset, command_size - name_offset,
                  "library name");
  return name.CString();
}

// Moves from command to command by the declared size, not by how much of the body was read, so
// unread fields are passed over.
void ReadLoadCommands(ByteReader& in, uint32_t count, MachOSlice& slice) {
  for (uint32_t i = 0; i < count; ++i) {
    const size_t start = in.offset();
    uint32_t command = in.U32();
    uint32_t size = in.U32();
    // The command and size words alone take 8 bytes; a smaller size would let the walk stall or
    // step back into them.
    if (size < 8 || size % 8 != 0 || size > in.size() - start) {
      in.Fail("load command " + std::to_string(i) + " has a size outside the commands");
    }
    // The body's reader starts at the slice's first byte and ends with this command, so offsets
    // stay relative to the slice while reads stop at the command's end.
    ByteReader body(in.data(), start + size, "load command " + std::to_string(i));
    body.Seek(start + 8);
    switch (command) {
      case kSegment64:
        if (size < kSegmentCommandSize) body.Fail("a segment command is too short");
        slice.segments.push_back(ReadSegment(body, size, slice));
        break;
      case kLoadDylib:
      case kLoadWeakDylib:
      case kReexportDylib:
        slice.dylibs.push_back(ReadDylibName(body, start, size));
        break;
      case kDyldInfo:
      case kDyldInfoOnly:
        // The five pairs are read in the order in which the command stores them.
        slice.rebases = ReadRange(body, slice, "rebase stream");
        slice.binds = ReadRange(body, slice, "bind stream");
        slice.weak_binds = ReadRange(body, slice, "weak-bind stream");
        slice.lazy_binds = ReadRange(body, slice, "lazy-bind stream");
        slice.exports = ReadRange(body, slice, "export trie");
        break;
      case kDyldExportsTrie:
        slice.exports = ReadRange(body, slice, "export trie");
        break;
      case kDyldChainedFixups:
        body.Fail(
            "chained fixups (LC_DYLD_CHAINED_FIXUPS) are not handled: link for an older "
            "deployment target, which writes rebase and bind streams");
      default:
        if (command & kRequiredBit) {
          body.Fail("load command " + Hex(command) +
                    " is required to load the file and is not "
                    "handled");
        }
        break;  // information the loader does not need (symbols, UUID, signature, ...)
    }
    in.Seek(start + size);
  }
}

// Sorts its own copy: the slice's order must stay as it is, since fixup streams name segments by
// index. Segments that merely touch pass, such as one ending at 0x4000 and the next starting
// there.
void CheckSegmentsApart(std::vector<MachOSegment> segments) {
  std::sort(segments.begin(), segments.end(),
            [](const MachOSegment& a, const MachOSegment& b) { return a.address < b.address; });
  for (size_t i = 1; i < segments.size(); ++i) {
    if (segments[i - 1].address + segments[i - 1].size > segments[i].address) {
      throw MachOError("Mach-O file: segments " + segments[i - 1].name + " and " +
                       segments[i].name + " overlap");
    }
  }
}

}  // namespace

// The segment's name is part of the key, as different segments may hold sections of the same name.
// The pointer returned refers into this slice and lasts only while its segment list is unchanged.
const MachOSection* MachOSlice::FindSection(const std::string& segment,
                                            const std::string& section) const {
  for (const MachOSegment& each : segments) {
    if (each.name != segment) continue;
    for (const MachOSection& candidate : each.sections) {
      if (candidate.name == section) return &candidate;
    }
  }
  return nullptr;
}

uint32_t HostCpuType() {
#if defined(__x86_64__)
  return kCpuTypeX86_64;
#elif defined(__aarch64__)
  return kCpuTypeArm64;
#else
  return 0;
#endif
}

const char* CpuTypeName(uint32_t cpu_type) {
  switch (cpu_type) {
    case kCpuTypeX86_64:
      return "x86_64";
    case kCpuTypeArm64:
      return "arm64";
    default:
      return "unknown-cpu";
  }
}

MachOSlice ReadMachOSlice(const std::vector<uint8_t>& file, uint32_t cpu_type) {
  SliceRange range = FindSlice(file, cpu_type);
  MachOSlice slice;
  slice.cpu_type = cpu_type;
  // Offsets in the load commands count from the slice's start, so with the slice copied out they
  // index bytes directly.
  slice.bytes.assign(file.begin() + range.offset, file.begin() + range.offset + range.size);

  ByteReader in(slice.bytes.data(), slice.bytes.size(), "Mach-O header");
  uint32_t magic = in.U32();
  if (magic == kMagic64Swapped) in.Fail("big-endian files are not handled");
  if (magic != kMagic64) in.Fail("not a 64-bit Mach-O file");
  uint32_t type = in.U32();
  in.U32();  // subtype
  if (type != cpu_type) {
    in.Fail(std::string("the file is for ") + CpuTypeName(type) + ", this host runs " +
            CpuTypeName(cpu_type));
  }
  if (in.U32() != kFileTypeBundle) in.Fail("not a bundle (MH_BUNDLE)");
  uint32_t command_count = in.U32();
  uint32_t commands_size = in.U32();
  in.Skip(8);  // flags, reserved
  // The fields read so far add up to the 32 bytes of the header, so the slice is at least that
  // long and the subtraction cannot wrap.
  if (commands_size > slice.bytes.size() - kHeaderSize)
    in.Fail("the load commands run past the file");
  ByteReader commands(slice.bytes.data(), kHeaderSize + commands_size, "load commands");
  commands.Seek(kHeaderSize);
  ReadLoadCommands(commands, command_count, slice);
  if (slice.segments.empty()) throw MachOError("Mach-O file: no segments");
  CheckSegmentsApart(slice.segments);
  return slice;
}

}  // namespace hostsim
