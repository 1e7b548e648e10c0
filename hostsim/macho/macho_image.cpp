/*
 * Loads a bundle into this process. Load parses the file, copies its segments into one block of
 * memory, applies the fixups, registers unwind rules and last sets the page protections. That
 * order matters: fixups write to pages that may end up read-only, and the unwind step reads
 * personality pointers which only the fixups fill in. File addresses become memory addresses
 * through mapping_ and lowest_address_, while unwind and export offsets count from header_.
 * FindFunction then serves lookups, and the destructor undoes the registration before the memory
 * goes.
 */
#include "macho/macho_image.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "macho/compact_unwind.h"
#include "macho/eh_frame_reader.h"
#include "macho/macho_error.h"
#include "macho/macho_exports.h"
#include "macho/macho_fixups.h"
#include "macho/macho_format.h"
#include "macho/macho_imports.h"
#include "macho/unwind_rules.h"

namespace hostsim {

namespace {

// No plug-in is this large; the bound keeps a hostile size from exhausting memory.
constexpr std::streamoff kMaxFileSize = std::streamoff{256} << 20;
// Bounds the distance from the lowest segment to the end of the highest, gaps included, since one
// block covers it all.
constexpr uint64_t kMaxImageSpan = uint64_t{1} << 30;

// The file is opened at its end so that tellg gives the size before anything is allocated. A read
// that comes up short sets the stream's fail state and is refused below.
std::vector<uint8_t> ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) throw MachOError("cannot read " + path);
  std::streamoff size = in.tellg();
  if (size < 0 || size > kMaxFileSize) throw MachOError(path + " is too large for a plug-in");
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(bytes.data()), size);
  if (!in) throw MachOError("cannot read " + path);
  return bytes;
}

int MemoryProtection(int32_t protection) {
  int flags = PROT_NONE;
  if (protection & macho::kProtRead) flags |= PROT_READ;
  if (protection & macho::kProtWrite) flags |= PROT_WRITE;
  if (protection & macho::kProtExecute) flags |= PROT_EXEC;
  return flags;
}

uint64_t PageSize() {
  return static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace

std::unique_ptr<MachOImage> MachOImage::Load(const std::string& path) {
  return Load(ReadWholeFile(path));
}

// If a step throws, the unique_ptr destroys the half-built image, which releases what had been set
// up by then.
std::unique_ptr<MachOImage> MachOImage::Load(const std::vector<uint8_t>& file, uint32_t cpu_type) {
  std::unique_ptr<MachOImage> image(new MachOImage());
  image->slice_ = ReadMachOSlice(file, cpu_type);
  image->Map();
  image->ApplyFixups();
  // The unwind information is read while every page is still readable: a segment's own
  // protection may forbid reading it.
  image->RegisterUnwindInfo();
  image->Protect();
  return image;
}

// Also runs after a load that failed before Map had its memory, hence the null test.
MachOImage::~MachOImage() {
  frames_.reset();  // before the code it describes goes
  if (mapping_ != nullptr) munmap(mapping_, mapping_size_);
}

// Reserves one block for all segments, so the distances between them stay as in the file; code
// that reaches its data relative to its own address depends on that.
void MachOImage::Map() {
  const uint64_t page = PageSize();
  uint64_t highest = 0;
  lowest_address_ = UINT64_MAX;
  for (const MachOSegment& segment : slice_.segments) {
    lowest_address_ = std::min(lowest_address_, segment.address);
    highest = std::max(highest, segment.address + segment.size);
  }
  for (const MachOSegment& segment : slice_.segments) {
    // Each segment gets its own protection, which needs it to start on a page of this machine.
    if ((segment.address - lowest_address_) % page != 0) {
      throw MachOError("segment " + segment.name + " does not start on a " + std::to_string(page) +
                       "-byte page");
    }
  }
  if (highest - lowest_address_ > kMaxImageSpan) {
    throw MachOError("the segments span more memory than any plug-in needs");
  }
  // Rounds up to whole pages: a span of 0x5001 with pages of 0x1000 gives 0x6000.
  mapping_size_ = static_cast<size_t>((highest - lowest_address_ + page - 1) / page * page);
  if (mapping_size_ == 0) throw MachOError("the segments are empty");
  void* memory =
      mmap(nullptr, mapping_size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED)
    throw MachOError("cannot map " + std::to_string(mapping_size_) + " bytes");
  mapping_ = static_cast<uint8_t*>(memory);
  for (const MachOSegment& segment : slice_.segments) {
    uint8_t* at = mapping_ + (segment.address - lowest_address_);
    // Bytes past file_size stay as the anonymous mapping supplies them, zero, which is what
    // zero-fill sections need.
    std::memcpy(at, slice_.bytes.data() + segment.file_offset, segment.file_size);
    // The Mach-O header is at the start of the slice, so the segment that maps file offset 0
    // begins with it.
    if (segment.file_offset == 0 && segment.file_size > 0) header_ = at;
  }
  if (header_ == nullptr) throw MachOError("no segment holds the Mach-O header");
}

void MachOImage::ApplyFixups() {
  std::vector<MappedSegment> segments;
  for (const MachOSegment& segment : slice_.segments) {
    // Keeps the slice's order, because the streams pick a segment by its index here.
    segments.push_back({segment.name, segment.address, segment.size,
                        mapping_ + (segment.address - lowest_address_)});
  }
  // With lowest_address_ 0 and the mapping at 0x7f0000000000, a stored pointer 0x4000 becomes
  // 0x7f0000004000.
  const uint64_t slide = reinterpret_cast<uint64_t>(mapping_) - lowest_address_;
  ApplyRebases(slice_, segments, slide);
  MachOImports imports(slice_.dylibs);
  ImportLookup lookup = [&imports](int64_t ordinal, const std::string& symbol, bool weak) {
    return imports.Resolve(ordinal, symbol, weak);
  };
  ApplyBinds(slice_, BindStream::kBind, segments, lookup);
  // Weak binds follow the ordinary ones so that a definition found in the process replaces what
  // those wrote to the same slot.
  ApplyBinds(slice_, BindStream::kWeakBind, segments, lookup);
  ApplyBinds(slice_, BindStream::kLazyBind, segments, lookup);
}

void MachOImage::Protect() {
  const uint64_t page = PageSize();
  for (const MachOSegment& segment : slice_.segments) {
    if (segment.size == 0) continue;
    // Rounding up cannot reach the next segment, since that one starts on a page boundary and does
    // not overlap this one.
    const size_t length = static_cast<size_t>((segment.size + page - 1) / page * page);
    if (mprotect(mapping_ + (segment.address - lowest_address_), length,
                 MemoryProtection(segment.protection)) != 0) {
      throw MachOError("cannot protect segment " + segment.name);
    }
  }
}

// The range must fit in a single segment; one that runs from a segment into its neighbour is
// refused. With code set, only segments the file marks executable count, which works before
// Protect has run as well.
bool MachOImage::Inside(uint64_t address, uint64_t size, bool code) const {
  for (const MachOSegment& segment : slice_.segments) {
    if (code && !(segment.protection & macho::kProtExecute)) continue;
    const uint64_t start =
        reinterpret_cast<uint64_t>(mapping_) + (segment.address - lowest_address_);
    if (address >= start && size <= segment.size && address - start <= segment.size - size) {
      return true;
    }
  }
  return false;
}

// Builds one FrameDescription per function from the compact entries, taking it from __eh_frame
// where the entry says so. Addresses are checked against the image before they are stored, and
// nothing is registered until all entries have passed.
void MachOImage::RegisterUnwindInfo() {
  const MachOSection* unwind_info = slice_.FindSection("__TEXT", "__unwind_info");
  if (unwind_info == nullptr) return;  // nothing can unwind through the module, as on macOS
  auto mapped = [this](const MachOSection& section) {
    return mapping_ + (section.address - lowest_address_);
  };
  const MachOSection* eh_frame = slice_.FindSection("__TEXT", "__eh_frame");
  const uint64_t header = reinterpret_cast<uint64_t>(header_);
  std::vector<FrameDescription> functions;
  for (const CompactUnwindEntry& entry :
       ReadCompactUnwind(mapped(*unwind_info), unwind_info->size)) {
    const uint64_t start = header + entry.start;
    const uint64_t size = entry.end - entry.start;
    if (!Inside(start, size, true)) {
      throw MachOError("__unwind_info: the function at offset " + std::to_string(entry.start) +
                       " lies outside the code");
    }
    UnwindRules rules =
        CompactToDwarf(slice_.cpu_type, entry.encoding, header_ + entry.start, size);
    // Such a function gets no record in the table.
    if (rules.kind == UnwindKind::kNone) continue;
    FrameDescription function;
    if (rules.kind == UnwindKind::kDwarf) {
      if (eh_frame == nullptr) throw MachOError("__unwind_info names __eh_frame, which is missing");
      function = ReadEhFrameEntry(mapped(*eh_frame), eh_frame->size, rules.dwarf_offset, mapping_,
                                  mapping_ + mapping_size_);
      // The order is tested first, as the unsigned difference would wrap for an end below the
      // start.
      if (function.end < function.start ||
          !Inside(function.start, function.end - function.start, true)) {
        throw MachOError("__eh_frame: the entry for the function at offset " +
                         std::to_string(entry.start) + " describes code outside the code");
      }
    } else {
      // Fields not set here keep the defaults of FrameDescription, such as a data alignment of -8
      // and no initial instructions.
      function.start = start;
      function.end = header + entry.end;
      function.return_address_register = rules.return_address_register;
      function.instructions = std::move(rules.instructions);
      if (entry.personality_cell != 0) {
        if (!Inside(header + entry.personality_cell, 8, false)) {
          throw MachOError("__unwind_info: a personality cell lies outside the image");
        }
        // The cell holds a pointer to the personality routine, not the routine itself, and is
        // valid only after ApplyFixups.
        std::memcpy(&function.personality, header_ + entry.personality_cell, 8);
      }
      if (entry.lsda != 0) {
        if (!Inside(header + entry.lsda, 1, false)) {
          throw MachOError("__unwind_info: an LSDA lies outside the image");
        }
        function.lsda = header + entry.lsda;
      }
    }
    functions.push_back(std::move(function));
  }
  frames_ = std::make_unique<RegisteredFrames>(functions);
}

// Returns null for a symbol the trie lacks, but throws when the symbol exists and does not point
// into executable memory, so callers can tell the two apart.
void* MachOImage::FindFunction(const std::string& symbol) const {
  std::optional<uint64_t> offset = FindExport(slice_, symbol);
  if (!offset) return nullptr;
  const uint64_t address = reinterpret_cast<uint64_t>(header_) + *offset;
  // The offset is compared with the mapping's size too, because a huge one could wrap the sum back
  // to an address inside the code.
  if (*offset > mapping_size_ || !Inside(address, 1, true)) {
    throw MachOError("export " + symbol + " lies outside the code");
  }
  return header_ + *offset;
}

}  // namespace hostsim
