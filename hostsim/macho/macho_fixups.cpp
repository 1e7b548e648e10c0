/*
 * Runs the fixup streams as small programs over the mapped image. Each opcode either changes the
 * current state (segment, offset, type, symbol, addend) or writes a pointer at the cursor and
 * moves on, and the state carries over from one fixup to the next. FixupCursor turns segment and
 * offset into a memory address and does the bounds check for both kinds of stream. ApplyRebases
 * must run before ApplyBinds: it adds the slide to what a slot already holds, which would spoil an
 * address that a bind had stored there.
 */
#include "macho/macho_fixups.h"

#include <cstring>

#include "macho/byte_reader.h"
#include "macho/macho_format.h"

namespace hostsim {

namespace {

using namespace macho;

// The place a stream's next fixup goes: a segment and an offset in it. Every write checks that
// the whole pointer lies inside the segment.
class FixupCursor {
 public:
  // Keeps references to both arguments, so the segment list and the stream must outlive the
  // cursor.
  FixupCursor(const std::vector<MappedSegment>& segments, ByteReader& stream)
      : segments_(segments), stream_(stream) {}

  // Only the index is checked here. The offset may lie anywhere until a fixup is made, since later
  // opcodes can still move it.
  void SetSegment(uint8_t index, uint64_t offset) {
    if (index >= segments_.size()) {
      stream_.Fail("segment " + std::to_string(index) + " does not exist");
    }
    segment_ = &segments_[index];
    offset_ = offset;
  }
  void Advance(uint64_t bytes) { offset_ += bytes; }  // wraps harmlessly; Slot() checks
  uint8_t* Slot() const {
    if (segment_ == nullptr) stream_.Fail("a fixup comes before any segment is set");
    // The size test comes first so that size - 8 cannot wrap. In a segment of 0x1000 bytes the
    // last offset accepted is 0xff8.
    if (segment_->size < 8 || offset_ > segment_->size - 8) {
      stream_.Fail("a fixup at offset " + std::to_string(offset_) + " lies outside segment " +
                   segment_->name);
    }
    return segment_->memory + offset_;
  }

 private:
  const std::vector<MappedSegment>& segments_;
  ByteReader& stream_;
  const MappedSegment* segment_ = nullptr;
  uint64_t offset_ = 0;
};

void CheckPointerType(ByteReader& stream, uint8_t type) {
  if (type != kFixupTypePointer) {
    stream.Fail("fixup type " + std::to_string(type) + " is not handled (only whole pointers)");
  }
}

// Goes through memcpy because a slot need not be aligned to 8 bytes. The addition is modulo 2^64,
// so it also holds when the image is mapped below its file addresses.
void Rebase(const FixupCursor& cursor, uint64_t slide) {
  uint8_t* slot = cursor.Slot();
  uint64_t value;
  std::memcpy(&value, slot, 8);
  value += slide;
  std::memcpy(slot, &value, 8);
}

// Fixups repeat at most once per pointer slot of the image, which bounds a hostile count.
uint64_t CheckedCount(ByteReader& stream, uint64_t count) {
  if (count > (uint64_t{1} << 32) / 8) stream.Fail("a fixup repeats too often");
  return count;
}

// A skip between fixups is at most the size of an image; a larger one would wrap the address.
uint64_t CheckedSkip(ByteReader& stream, uint64_t skip) {
  if (skip > (uint64_t{1} << 32)) stream.Fail("a fixup skips past any image");
  return skip;
}

// The lookup's name for the stream's library ordinals; a value past the list is refused.
int64_t SpecialOrdinal(uint8_t immediate) {
  // Filling the high nibble with ones sign-extends the immediate: 0xf becomes 0xff, which is -1,
  // and 0xe becomes -2. Zero stays 0.
  return immediate == 0 ? 0 : static_cast<int8_t>(kOpcodeMask | immediate);
}

}  // namespace

void ApplyRebases(const MachOSlice& slice, const std::vector<MappedSegment>& segments,
                  uint64_t slide) {
  ByteReader stream(slice.bytes.data() + slice.rebases.offset, slice.rebases.size, "rebase stream");
  FixupCursor cursor(segments, stream);
  // No type is assumed at first, so a stream that rebases before setting one is refused; binds
  // start out with the pointer type instead.
  uint8_t type = 0;
  while (!stream.AtEnd()) {
    uint8_t byte = stream.U8();
    uint8_t immediate = byte & kImmediateMask;
    switch (byte & kOpcodeMask) {
      case kRebaseDone:
        return;
      case kRebaseSetTypeImm:
        type = immediate;
        break;
      case kRebaseSetSegmentAndOffsetUleb:
        cursor.SetSegment(immediate, stream.Uleb());
        break;
      case kRebaseAddAddrUleb:
        cursor.Advance(stream.Uleb());
        break;
      case kRebaseAddAddrImmScaled:
        cursor.Advance(uint64_t{immediate} * 8);
        break;
      case kRebaseDoRebaseImmTimes:
      case kRebaseDoRebaseUlebTimes: {
        uint64_t count = (byte & kOpcodeMask) == kRebaseDoRebaseImmTimes
                             ? immediate
                             : CheckedCount(stream, stream.Uleb());
        // Once is enough for the whole run, as the type cannot change inside it.
        CheckPointerType(stream, type);
        for (uint64_t i = 0; i < count; ++i) {
          Rebase(cursor, slide);
          cursor.Advance(8);
        }
        break;
      }
      case kRebaseDoRebaseAddAddrUleb:
        CheckPointerType(stream, type);
        Rebase(cursor, slide);
        // The distance is counted from the end of the slot just written, hence the 8.
        cursor.Advance(8 + stream.Uleb());
        break;
      case kRebaseDoRebaseUlebTimesSkippingUleb: {
        uint64_t count = CheckedCount(stream, stream.Uleb());
        uint64_t skip = CheckedSkip(stream, stream.Uleb());
        CheckPointerType(stream, type);
        for (uint64_t i = 0; i < count; ++i) {
          Rebase(cursor, slide);
          // A skip of 8 makes each step 16 bytes, so every second slot is rebased.
          cursor.Advance(8 + skip);
        }
        break;
      }
      default:
        stream.Fail("unknown opcode " + std::to_string(byte >> 4) + " at byte " +
                    std::to_string(stream.offset() - 1));
    }
  }
}

// All three kinds share one interpreter. They differ in the range read, in what DONE means and in
// how bind() treats a symbol that is not found.
void ApplyBinds(const MachOSlice& slice, BindStream kind,
                const std::vector<MappedSegment>& segments, const ImportLookup& lookup) {
  const SliceRange& range = kind == BindStream::kBind       ? slice.binds
                            : kind == BindStream::kWeakBind ? slice.weak_binds
                                                            : slice.lazy_binds;
  const char* what = kind == BindStream::kBind       ? "bind stream"
                     : kind == BindStream::kWeakBind ? "weak-bind stream"
                                                     : "lazy-bind stream";
  ByteReader stream(slice.bytes.data() + range.offset, range.size, what);
  FixupCursor cursor(segments, stream);
  int64_t ordinal = 0;
  std::string symbol;
  uint8_t symbol_flags = 0;
  uint8_t type = kFixupTypePointer;
  int64_t addend = 0;
  // Captures by reference, so each call uses the symbol, ordinal, addend and cursor as the opcodes
  // before it left them. It does not move the cursor; the caller does that even when a weak bind
  // writes nothing.
  auto bind = [&] {
    CheckPointerType(stream, type);
    if (symbol.empty()) stream.Fail("a bind names no symbol");
    uint8_t* slot = cursor.Slot();
    if (kind == BindStream::kWeakBind) {
      // A definition of the image's own stays; one the process has takes its place, as the
      // first definition loaded wins.
      if (symbol_flags & kBindSymbolFlagNonWeakDefinition) return;
      // Weak binds ignore the stream's ordinal. A result of 0 leaves the slot with the value that
      // rebasing or an earlier bind gave it.
      uint64_t found = lookup(-3, symbol, true);
      if (found == 0) return;
      uint64_t value = found + static_cast<uint64_t>(addend);
      std::memcpy(slot, &value, 8);
      return;
    }
    // Bit 0 of the flags marks a weak import. A negative addend works through unsigned
    // wrap-around: -8 lowers the address by 8.
    uint64_t value = lookup(ordinal, symbol, symbol_flags & 1) + static_cast<uint64_t>(addend);
    std::memcpy(slot, &value, 8);
  };
  while (!stream.AtEnd()) {
    uint8_t byte = stream.U8();
    uint8_t immediate = byte & kImmediateMask;
    switch (byte & kOpcodeMask) {
      case kBindDone:
        // The lazy stream holds one entry per import, each ended by DONE.
        if (kind != BindStream::kLazyBind) return;
        break;
      case kBindSetDylibOrdinalImm:
        ordinal = immediate;
        break;
      case kBindSetDylibOrdinalUleb:
        // The mask leaves 0 to 65535, so an ordinal from this opcode can never turn negative and
        // pass for a special one.
        ordinal = static_cast<int64_t>(stream.Uleb() & 0xffff);
        break;
      case kBindSetDylibSpecialImm:
        ordinal = SpecialOrdinal(immediate);
        break;
      case kBindSetSymbolTrailingFlagsImm:
        symbol_flags = immediate;
        symbol = stream.CString();
        break;
      case kBindSetTypeImm:
        type = immediate;
        break;
      case kBindSetAddendSleb:
        addend = stream.Sleb();
        break;
      case kBindSetSegmentAndOffsetUleb:
        cursor.SetSegment(immediate, stream.Uleb());
        break;
      case kBindAddAddrUleb:
        cursor.Advance(stream.Uleb());
        break;
      case kBindDoBind:
        bind();
        cursor.Advance(8);
        break;
      case kBindDoBindAddAddrUleb:
        bind();
        cursor.Advance(8 + stream.Uleb());
        break;
      case kBindDoBindAddAddrImmScaled:
        bind();
        // With an immediate of 2 the cursor moves 8 + 16 = 24 bytes.
        cursor.Advance(8 + uint64_t{immediate} * 8);
        break;
      case kBindDoBindUlebTimesSkippingUleb: {
        uint64_t count = CheckedCount(stream, stream.Uleb());
        uint64_t skip = CheckedSkip(stream, stream.Uleb());
        // The symbol is looked up again for each slot of the run.
        for (uint64_t i = 0; i < count; ++i) {
          bind();
          cursor.Advance(8 + skip);
        }
        break;
      }
      default:
        stream.Fail("unknown opcode " + std::to_string(byte >> 4) + " at byte " +
                    std::to_string(stream.offset() - 1));
    }
  }
}

}  // namespace hostsim
