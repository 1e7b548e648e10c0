/*
 * Flattens the two-level table of __unwind_info into one list of function ranges in address order.
 * ReadCompactUnwind loads the header and the index, then the LSDA array into a map, and has
 * ReadPage decode the page of each index entry but the last. Later passes trim the range ends,
 * check the order and look up personality cells and LSDAs. All steps share one ByteReader and move
 * its cursor, so those after the header seek to their own data first.
 */
#include "macho/compact_unwind.h"

#include <map>

#include "macho/byte_reader.h"

namespace hostsim {

namespace {

constexpr uint32_t kRegularPage = 2;
constexpr uint32_t kCompressedPage = 3;

// A first-level row: the first function it covers, its second-level page and the start of its
// slice of the LSDA array, all as offsets.
struct IndexEntry {
  uint32_t function = 0;
  uint32_t page = 0;
  uint32_t lsdas = 0;
};

struct Header {
  uint32_t common_encodings = 0, common_count = 0;
  uint32_t personalities = 0, personality_count = 0;
  uint32_t index = 0, index_count = 0;
};

uint32_t PersonalityCell(ByteReader& in, const Header& header, uint32_t encoding) {
  // The field holds 0 to 3 and counts from 1, with 0 for no personality. Encoding 0x20000000 gives
  // number 2, which reads the word 4 bytes into the personality array.
  uint32_t number = (encoding & kUnwindPersonalityMask) >> 28;
  if (number == 0) return 0;
  if (number > header.personality_count) in.Fail("an entry names a missing personality");
  // The sum is made in 64 bits so that it cannot wrap before Seek checks it.
  in.Seek(header.personalities + uint64_t{number - 1} * 4);
  return in.U32();
}

// The page's (function offset, encoding) pairs, in order.
std::vector<std::pair<uint32_t, uint32_t>> ReadPage(ByteReader& in, const Header& header,
                                                    uint32_t page) {
  std::vector<std::pair<uint32_t, uint32_t>> entries;
  in.Seek(page);
  uint32_t kind = in.U32();
  uint16_t entries_offset = in.U16();
  uint16_t count = in.U16();
  if (kind == kRegularPage) {
    in.Seek(uint64_t{page} + entries_offset);
    for (uint16_t i = 0; i < count; ++i) {
      uint32_t function = in.U32();
      entries.emplace_back(function, in.U32());
    }
    return entries;
  }
  if (kind != kCompressedPage) in.Fail("second-level page of unknown kind " + std::to_string(kind));
  uint16_t encodings_offset = in.U16();
  uint16_t encodings_count = in.U16();
  in.Seek(uint64_t{page} + entries_offset);
  std::vector<uint32_t> packed;
  // The words are all read before any is decoded, because looking up an encoding moves the cursor
  // away from them.
  for (uint16_t i = 0; i < count; ++i) packed.push_back(in.U32());
  for (uint32_t word : packed) {
    uint32_t function = word & 0x00ffffff;
    uint32_t which = word >> 24;
    // Numbers below common_count pick from the section's shared encodings, the rest from the
    // page's own. With common_count 3, the word 0x05000120 means function offset 0x120 and
    // encoding 5, which is number 2 of the page, 8 bytes into its array.
    if (which < header.common_count) {
      in.Seek(header.common_encodings + uint64_t{which} * 4);
    } else if (which - header.common_count < encodings_count) {
      in.Seek(uint64_t{page} + encodings_offset + uint64_t{which - header.common_count} * 4);
    } else {
      in.Fail("an entry names a missing encoding");
    }
    entries.emplace_back(function, in.U32());
  }
  return entries;
}

}  // namespace

std::vector<CompactUnwindEntry> ReadCompactUnwind(const uint8_t* section, uint64_t size) {
  ByteReader in(section, size, "__unwind_info");
  if (in.U32() != 1) in.Fail("unknown version");
  Header header;
  header.common_encodings = in.U32();
  header.common_count = in.U32();
  header.personalities = in.U32();
  header.personality_count = in.U32();
  header.index = in.U32();
  header.index_count = in.U32();

  std::vector<IndexEntry> index;
  in.Seek(header.index);
  for (uint32_t i = 0; i < header.index_count; ++i) {
    IndexEntry entry;
    entry.function = in.U32();
    entry.page = in.U32();
    entry.lsdas = in.U32();
    index.push_back(entry);
  }
  // The front() and back() calls below need at least one entry.
  if (index.empty()) return {};

  // The language-specific data of all functions lie in one array that the index slices up.
  std::map<uint32_t, uint32_t> lsda_by_function;
  if (index.back().lsdas < index.front().lsdas) in.Fail("the LSDA array ends before it starts");
  in.Seek(index.front().lsdas);
  // A record is two words, function offset and LSDA offset, hence the 8. If a function occurs
  // twice, the later record wins.
  for (uint32_t n = (index.back().lsdas - index.front().lsdas) / 8; n > 0; --n) {
    uint32_t function = in.U32();
    lsda_by_function[function] = in.U32();
  }

  std::vector<CompactUnwindEntry> functions;
  // The last index entry is a closing mark: its page is not read, but its function offset ends the
  // last range and its lsdas ends the LSDA array.
  for (size_t i = 0; i + 1 < index.size(); ++i) {
    std::vector<std::pair<uint32_t, uint32_t>> page = ReadPage(in, header, index[i].page);
    // Each function takes at least 4 bytes of the section: index entries that share a page
    // would otherwise make a small file list more functions than memory holds.
    if (page.size() > size / 4 - functions.size()) {
      in.Fail("lists more functions than the section holds");
    }
    for (size_t k = 0; k < page.size(); ++k) {
      CompactUnwindEntry entry;
      // Compressed pages count from the index entry's function; regular ones from the image.
      entry.start = page[k].first;
      entry.encoding = page[k].second;
      functions.push_back(entry);
    }
    // A compressed page's offsets are relative to its first function.
    in.Seek(index[i].page);
    if (in.U32() == kCompressedPage) {
      for (size_t k = functions.size() - page.size(); k < functions.size(); ++k) {
        functions[k].start += index[i].function;
      }
    }
    // This page's functions are the last ones in the list, so the one without a successor ends at
    // the next index entry's function.
    for (size_t k = functions.size() - page.size(); k < functions.size(); ++k) {
      functions[k].end = k + 1 < functions.size() ? functions[k + 1].start : index[i + 1].function;
    }
  }
  for (size_t k = 0; k + 1 < functions.size(); ++k) {
    // The last function of a page ends where the next page's first begins.
    if (functions[k].end > functions[k + 1].start) functions[k].end = functions[k + 1].start;
  }
  for (CompactUnwindEntry& entry : functions) {
    // Ends were taken from the following starts, so a start that goes backwards shows up here:
    // starts 0x100 then 0x80 give the first function the range 0x100 to 0x80.
    if (entry.end < entry.start) in.Fail("functions are not in address order");
    entry.personality_cell = PersonalityCell(in, header, entry.encoding);
    if (entry.encoding & kUnwindHasLsda) {
      // The map's keys count from the image, so this lookup has to come after compressed starts
      // were made image-relative.
      auto found = lsda_by_function.find(entry.start);
      if (found == lsda_by_function.end()) in.Fail("a function's LSDA is missing");
      entry.lsda = found->second;
    }
  }
  return functions;
}

}  // namespace hostsim
