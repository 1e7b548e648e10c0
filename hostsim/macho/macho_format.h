// The numbers of the Mach-O format that the loader reads: magics, CPU types, load commands,
// protections, and the opcodes of the fixup streams and the export trie.
#ifndef QUENVARLITH_HOSTSIM_MACHO_MACHO_FORMAT_H
#define QUENVARLITH_HOSTSIM_MACHO_MACHO_FORMAT_H

#include <cstdint>

namespace hostsim::macho {

// A universal file starts with a big-endian header and a table of slices.
constexpr uint32_t kFatMagic = 0xcafebabe;
constexpr uint32_t kFatMagic64 = 0xcafebabf;
// A thin 64-bit file, as read little-endian; 32-bit ones are recognised only to be refused.
constexpr uint32_t kMagic64 = 0xfeedfacf;
constexpr uint32_t kMagic32 = 0xfeedface;
constexpr uint32_t kMagic64Swapped = 0xcffaedfe;

constexpr uint32_t kCpuTypeX86_64 = 0x01000007;
constexpr uint32_t kCpuTypeArm64 = 0x0100000c;

constexpr uint32_t kFileTypeBundle = 8;

constexpr uint32_t kHeaderSize = 32;
constexpr uint32_t kSegmentCommandSize = 72;
constexpr uint32_t kSectionSize = 80;

// Load commands. A command with kRequiredBit set must be understood to load the file.
constexpr uint32_t kRequiredBit = 0x80000000;
constexpr uint32_t kSegment64 = 0x19;
constexpr uint32_t kLoadDylib = 0xc;
constexpr uint32_t kLoadWeakDylib = 0x18 | kRequiredBit;
constexpr uint32_t kReexportDylib = 0x1f | kRequiredBit;
constexpr uint32_t kDyldInfo = 0x22;
constexpr uint32_t kDyldInfoOnly = 0x22 | kRequiredBit;
constexpr uint32_t kDyldExportsTrie = 0x33 | kRequiredBit;
constexpr uint32_t kDyldChainedFixups = 0x34 | kRequiredBit;

// Section types (the low byte of a section's flags) whose bytes are not in the file but zeros.
constexpr uint32_t kSectionTypeMask = 0xff;
constexpr uint32_t kSectionZeroFill = 0x1;
constexpr uint32_t kSectionGbZeroFill = 0xc;
constexpr uint32_t kSectionThreadLocalZeroFill = 0x12;

// Segment protections.
constexpr int32_t kProtRead = 1;
constexpr int32_t kProtWrite = 2;
constexpr int32_t kProtExecute = 4;

// Rebase and bind streams: the high nibble is the opcode, the low one an immediate.
constexpr uint8_t kOpcodeMask = 0xf0;
constexpr uint8_t kImmediateMask = 0x0f;

constexpr uint8_t kRebaseDone = 0x00;
constexpr uint8_t kRebaseSetTypeImm = 0x10;
constexpr uint8_t kRebaseSetSegmentAndOffsetUleb = 0x20;
constexpr uint8_t kRebaseAddAddrUleb = 0x30;
constexpr uint8_t kRebaseAddAddrImmScaled = 0x40;
constexpr uint8_t kRebaseDoRebaseImmTimes = 0x50;
constexpr uint8_t kRebaseDoRebaseUlebTimes = 0x60;
constexpr uint8_t kRebaseDoRebaseAddAddrUleb = 0x70;
constexpr uint8_t kRebaseDoRebaseUlebTimesSkippingUleb = 0x80;

constexpr uint8_t kBindDone = 0x00;
constexpr uint8_t kBindSetDylibOrdinalImm = 0x10;
constexpr uint8_t kBindSetDylibOrdinalUleb = 0x20;
constexpr uint8_t kBindSetDylibSpecialImm = 0x30;
constexpr uint8_t kBindSetSymbolTrailingFlagsImm = 0x40;
constexpr uint8_t kBindSetTypeImm = 0x50;
constexpr uint8_t kBindSetAddendSleb = 0x60;
constexpr uint8_t kBindSetSegmentAndOffsetUleb = 0x70;
constexpr uint8_t kBindAddAddrUleb = 0x80;
constexpr uint8_t kBindDoBind = 0x90;
constexpr uint8_t kBindDoBindAddAddrUleb = 0xa0;
constexpr uint8_t kBindDoBindAddAddrImmScaled = 0xb0;
constexpr uint8_t kBindDoBindUlebTimesSkippingUleb = 0xc0;

// The only fixup kind a 64-bit bundle's data needs: a whole pointer.
constexpr uint8_t kFixupTypePointer = 1;
// A weak-bind entry for a symbol the image defines strongly: nothing to bind.
constexpr uint8_t kBindSymbolFlagNonWeakDefinition = 0x8;

// Export trie flags.
constexpr uint64_t kExportKindMask = 0x3;
constexpr uint64_t kExportKindRegular = 0;
constexpr uint64_t kExportReexport = 0x8;
constexpr uint64_t kExportStubAndResolver = 0x10;

}  // namespace hostsim::macho

#endif  // QUENVARLITH_HOSTSIM_MACHO_MACHO_FORMAT_H
