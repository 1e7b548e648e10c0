// The Mach-O loader refuses what it cannot load with the reason, and loads the real bundle. The
// damaged files are the real slice for this machine with one field or byte changed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "host/module_loader.h"
#include "macho/macho_file.h"
#include "macho/macho_format.h"

namespace {

using Bytes = std::vector<uint8_t>;
using hostsim::LoadedModule;

const std::string kBundle = QUENVARLITH_MACOS_BUNDLE;
// Strings at namespace scope in one file are initialised in order of definition, so this one has
// to stay below kBundle, which it is built from.
const std::string kExecutable = kBundle + "/Contents/MacOS/Quenvarlith";

// A file that cannot be opened gives an empty vector here, not an exception or a test failure.
Bytes ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Reads a field in the machine's own byte order, which is that of a thin slice for this machine.
// The copy by memcpy lets the offset be unaligned; nothing checks the range, so at + 4 must lie
// within bytes.
uint32_t Get32(const Bytes& bytes, size_t at) {
  uint32_t value;
  std::memcpy(&value, bytes.data() + at, 4);
  return value;
}
void Put32(Bytes& bytes, size_t at, uint32_t value) {
  std::memcpy(bytes.data() + at, &value, 4);
}
// The universal header and its slice table are big-endian on every machine, unlike the slices
// themselves. Each byte is widened before its shift, so that a first byte of 0x80 or more does not
// shift into the sign of an int.
uint32_t GetBig32(const Bytes& bytes, size_t at) {
  return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 |
         bytes[at + 3];
}

// The thin slice for this machine, cut out of the universal file.
Bytes HostSlice() {
  Bytes file = ReadBytes(kExecutable);
  // The universal header is 8 bytes, the magic and then this count; entries of 20 bytes follow, so
  // entry 1 starts at 28. Within an entry the CPU type is at 0, the slice's file offset at 8 and
  // its size at 12.
  const uint32_t count = GetBig32(file, 4);
  for (uint32_t i = 0; i < count; ++i) {
    const size_t entry = 8 + 20 * i;
    if (GetBig32(file, entry) != hostsim::HostCpuType()) continue;
    const uint32_t offset = GetBig32(file, entry + 8);
    return Bytes(file.begin() + offset, file.begin() + offset + GetBig32(file, entry + 12));
  }
  // ADD_FAILURE marks the test failed but does not leave it, so the caller must check for the
  // empty result before it touches any byte.
  ADD_FAILURE() << "the bundle has no slice for this machine";
  return {};
}

// The offset of the first load command cmd in a thin slice.
size_t FindCommand(const Bytes& slice, uint32_t cmd) {
  size_t at = hostsim::macho::kHeaderSize;
  // The word at 16 in the header is the number of load commands. Each command starts with its type
  // and then its size in bytes, and that size leads to the next one.
  for (uint32_t i = 0; i < Get32(slice, 16); ++i) {
    if (Get32(slice, at) == cmd) return at;
    at += Get32(slice, at + 4);
  }
  ADD_FAILURE() << "no load command " << cmd;
  // After the failure is recorded, 0 stands in for the offset, so callers go on reading from the
  // header in a test that has already failed.
  return 0;
}

// Where a dyld-info stream lies: field 0 rebase, 1 bind, 2 weak bind, 3 lazy bind, 4 exports.
size_t StreamStart(const Bytes& slice, int field) {
  // After its type and size (8 bytes) the command holds a pair of words for each stream, file
  // offset and then size. Field 1, bind, therefore has its pair at 16, and its offset word is read
  // here.
  return Get32(slice, FindCommand(slice, hostsim::macho::kDyldInfoOnly) + 8 + 8 * field);
}
// Gives the place of the stream's pair itself, not what it holds: a damage writes here to move the
// stream, or 4 bytes further on to change its size.
size_t StreamField(const Bytes& slice, int field) {
  return FindCommand(slice, hostsim::macho::kDyldInfoOnly) + 8 + 8 * field;
}

// The first byte in a stream whose opcode (high nibble) is opcode.
size_t FindOpcode(const Bytes& slice, int field, uint8_t opcode) {
  const size_t start = StreamStart(slice, field);
  for (size_t at = start; at < slice.size(); ++at) {
    // The high nibble is the operation and the low one its immediate value: 0x2f is operation 2
    // with segment 15, and 0x19 operation 1 with library 9. Operands are not decoded, so the
    // wanted opcode has to come before any operand byte with the same high nibble.
    if ((slice[at] & 0xf0) == opcode) return at;
  }
  ADD_FAILURE() << "no opcode " << int{opcode};
  return start;
}

// Gives the first occurrence anywhere in the slice, whichever table it lies in. When the text is
// absent the check fails without stopping, and the result is the slice's size.
size_t FindText(const Bytes& slice, const std::string& text) {
  auto found = std::search(slice.begin(), slice.end(), text.begin(), text.end());
  EXPECT_NE(found, slice.end()) << text;
  return static_cast<size_t>(found - slice.begin());
}

// Holds a damaged file on disk for the length of a scope, because the loader under test takes a
// path and not bytes.
class ScratchFile {
 public:
  explicit ScratchFile(const Bytes& bytes) {
    char name[] = "/tmp/macho-damaged-XXXXXX";
    int fd = mkstemp(name);
    // mkstemp replaces the X's in name in place, so the path is only known after the call.
    path_ = name;
    if (fd >= 0) {
      if (!bytes.empty() && write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size())) {
        ADD_FAILURE() << "cannot write " << path_;
      }
      close(fd);
    }
  }
  ~ScratchFile() { std::remove(path_.c_str()); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Where the header of a section of the first segment (__TEXT) lies.
size_t SectionHeader(const Bytes& slice, const std::string& name) {
  const size_t segment = FindCommand(slice, hostsim::macho::kSegment64);
  for (uint32_t i = 0; i < Get32(slice, segment + 64); ++i) {
    // Section headers of 80 bytes follow the segment command directly, and the word at 64 in that
    // command counts them.
    const size_t section = segment + hostsim::macho::kSegmentCommandSize + 80 * i;
    // The name field is 16 bytes padded with zeros and is compared as a C string, so this suits
    // names of at most 15 characters; a full 16 would run on into the segment name after it.
    if (name == reinterpret_cast<const char*>(slice.data() + section)) return section;
  }
  ADD_FAILURE() << "no section " << name;
  return 0;
}
size_t SectionOffset(const Bytes& slice, const std::string& name) {
  return Get32(slice, SectionHeader(slice, name) + 48);
}

// __unwind_info written anew as an index whose entries all name one second-level page, so that
// each lists the page's functions again: a small file would list more functions than memory
// holds.
void ShareOnePage(Bytes& slice) {
  const size_t header = SectionHeader(slice, "__unwind_info");
  const size_t at = Get32(slice, header + 48);
  const uint32_t size = Get32(slice, header + 40);
  // The index takes a quarter of the section (12 bytes a page) and the page's entries half of it
  // (8 bytes each), so both fit with their headers. With a size of 4800 there are 100 index
  // entries and 300 functions: the page starts at 1228, its entries end at 3636, and the section
  // claims 100 x 300 = 30000 functions.
  const uint32_t pages = size / 48, functions = size / 16, index = 28;
  const uint32_t page = index + 12 * pages;
  std::fill(slice.begin() + at, slice.begin() + at + size, 0);
  Put32(slice, at, 1);           // version
  Put32(slice, at + 20, index);  // where the index lies
  Put32(slice, at + 24, pages);  // and its entries: function 0, this page, no LSDAs
  for (uint32_t i = 0; i < pages; ++i) Put32(slice, at + index + 12 * i + 4, page);
  Put32(slice, at + page, 2);                        // a regular page
  // One word holds two 16-bit fields, the entries' offset below and their count above, so the
  // count must stay under 65536, which a section of less than 1 MiB keeps to.
  Put32(slice, at + page + 4, 8 | functions << 16);  // its entries (zeros) follow its header
}

// The first common encoding of __unwind_info, changed by change.
void ChangeFirstEncoding(Bytes& slice, uint32_t (*change)(uint32_t)) {
  // The word at 4 in the section gives the offset of the common encodings, counted from the
  // section's start and not from the file's.
  const size_t unwind_info = SectionOffset(slice, "__unwind_info");
  const size_t encoding = unwind_info + Get32(slice, unwind_info + 4);
  Put32(slice, encoding, change(Get32(slice, encoding)));
}

// One row of the table: apply changes a fresh copy of the slice in place, and status and reason
// are what loading it must then give.
struct Damage {
  const char* what;
  std::function<void(Bytes&)> apply;
  LoadedModule::Status status;
  const char* reason;  // a part of the message
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in Damage's namespace;
// without it a failing row would be printed as raw bytes.
void PrintTo(const Damage& damage, std::ostream* out) {
  *out << damage.what;
}

class DamagedSliceTest : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedSliceTest, IsRefusedWithItsReason) {
  Bytes slice = HostSlice();
  // The damages index into the slice unchecked, so an empty one has to end the test here.
  ASSERT_FALSE(slice.empty());
  GetParam().apply(slice);
  // Declared before the module, so that the module is destroyed first and the file it loaded is
  // removed after it.
  ScratchFile file(slice);
  LoadedModule module;
  EXPECT_EQ(module.Load(file.path()), GetParam().status) << module.message();
  EXPECT_NE(module.message().find(GetParam().reason), std::string::npos) << module.message();
}

using hostsim::macho::kDyldInfoOnly;
using hostsim::macho::kSegment64;
constexpr auto kNotLoadable = LoadedModule::Status::kNotLoadable;

// The first segment command's field at this offset within the command.
size_t SegmentField(const Bytes& slice, size_t field) {
  return FindCommand(slice, kSegment64) + field;
}

// Each row must get past the loader's earlier checks to reach the one whose message it names.
// Plain offsets are header fields: 0 the magic, 4 the CPU type, 12 the file type, 16 the number of
// commands and 20 their total size, with the first command at 32. In the segment command 40 is the
// file offset, 48 the file size, 60 the initial protection and 64 the section count; 72 + 32 is
// the first section's address.
const Damage kDamages[] = {
    {"cut inside the header", [](Bytes& b) { b.resize(20); }, kNotLoadable, "truncated"},
    {"cut after the commands", [](Bytes& b) { b.resize(4096); }, kNotLoadable,
     "lies outside the file"},
    {"a 32-bit magic", [](Bytes& b) { Put32(b, 0, 0xfeedface); }, kNotLoadable,
     "not a 64-bit Mach-O file"},
    {"an executable, not a bundle", [](Bytes& b) { Put32(b, 12, 2); }, kNotLoadable,
     "not a bundle"},
    {"another CPU", [](Bytes& b) { Put32(b, 4, 0x01000012); }, kNotLoadable, "the file is for"},
    {"more commands than written", [](Bytes& b) { Put32(b, 16, 1000); }, kNotLoadable, "truncated"},
    {"commands larger than the file", [](Bytes& b) { Put32(b, 20, 0x7fffffff); }, kNotLoadable,
     "the load commands run past the file"},
    {"a command of size 0", [](Bytes& b) { Put32(b, 32 + 4, 0); }, kNotLoadable,
     "has a size outside the commands"},
    {"a segment past the file's end", [](Bytes& b) { Put32(b, SegmentField(b, 40), 1u << 30); },
     kNotLoadable, "segment __TEXT lies outside the file"},
    {"more sections than the command holds", [](Bytes& b) { Put32(b, SegmentField(b, 64), 99); },
     kNotLoadable, "lists more sections"},
    {"a section outside its segment",
     [](Bytes& b) { Put32(b, SegmentField(b, 72 + 32), 0x7fffff00); }, kNotLoadable,
     "lies outside segment __TEXT"},
    {"a section past its segment's file bytes",
     [](Bytes& b) { Put32(b, SegmentField(b, 48), SectionOffset(b, "__unwind_info")); },
     kNotLoadable, "section __unwind_info lies past the file bytes of segment __TEXT"},
    {"a code segment that may not even be read", [](Bytes& b) { Put32(b, SegmentField(b, 60), 0); },
     LoadedModule::Status::kNotLoadable, "lies outside the code"},
    {"chained fixups",
     [](Bytes& b) { Put32(b, FindCommand(b, kDyldInfoOnly), hostsim::macho::kDyldChainedFixups); },
     kNotLoadable, "chained fixups"},
    {"an unknown required command",
     [](Bytes& b) { Put32(b, FindCommand(b, kDyldInfoOnly), 0x80000077); }, kNotLoadable,
     "is required to load the file"},
    {"a rebase stream outside the file", [](Bytes& b) { Put32(b, StreamField(b, 0), 1u << 30); },
     kNotLoadable, "the rebase stream lies outside the file"},
    {"an unknown rebase opcode", [](Bytes& b) { b[StreamStart(b, 0)] = 0xe0; }, kNotLoadable,
     "rebase stream: unknown opcode 14"},
    {"a rebase into a missing segment", [](Bytes& b) { b[FindOpcode(b, 0, 0x20)] = 0x2f; },
     kNotLoadable, "segment 15 does not exist"},
    {"a rebase far past its segment",
     [](Bytes& b) {
       size_t at = FindOpcode(b, 0, 0x20);
       // The offset is a ULEB128 number, seven bits a byte with the high bit set on all but the
       // last, so ff ff 7f reads as 2097151. Keeping its length leaves the opcodes after it where
       // they were.
       b[at + 1] = 0xff, b[at + 2] = 0xff, b[at + 3] = 0x7f;  // a larger offset, same length
     },
     kNotLoadable, "lies outside segment"},
    {"an unknown bind opcode", [](Bytes& b) { b[StreamStart(b, 1)] = 0xf0; }, kNotLoadable,
     "bind stream: unknown opcode 15"},
    {"a bind from a library not listed", [](Bytes& b) { b[FindOpcode(b, 1, 0x10)] = 0x19; },
     kNotLoadable, "names library 9"},
    {"a cut bind stream", [](Bytes& b) { Put32(b, StreamField(b, 1) + 4, 3); }, kNotLoadable,
     "bind stream: a name runs past its end"},
    {"an import this process lacks", [](Bytes& b) { b[FindText(b, "_memcpy") + 6] = 'x'; },
     kNotLoadable, "cannot resolve import _memcpx"},
    {"unwind information of another version",
     [](Bytes& b) { Put32(b, SectionOffset(b, "__unwind_info"), 2); }, kNotLoadable,
     "__unwind_info: unknown version"},
    {"unwind pages listed over and over", ShareOnePage, kNotLoadable,
     "__unwind_info: lists more functions than the section holds"},
    {"an unwind encoding of no known mode",
     [](Bytes& b) { ChangeFirstEncoding(b, [](uint32_t e) { return e | 0x0f000000; }); },
     kNotLoadable, "has an unknown mode"},
    {"an unwind encoding with a missing personality",
     [](Bytes& b) { ChangeFirstEncoding(b, [](uint32_t e) { return e | 0x30000000; }); },
     kNotLoadable, "names a missing personality"},
    {"no export of the entry", [](Bytes& b) { b[FindText(b, "_EntryPointFunc") + 1] = 'X'; },
     LoadedModule::Status::kNoEntryPoint, "no export EntryPointFunc"},
    {"an export trie outside the file", [](Bytes& b) { Put32(b, StreamField(b, 4), 1u << 30); },
     kNotLoadable, "the export trie lies outside the file"},
};

// GoogleTest takes only letters, digits and underscores in a test's name and wants each name once,
// so the rest is dropped: "a 32-bit magic" becomes "a32bitmagic". Two rows must therefore differ
// in more than spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Table, DamagedSliceTest, ::testing::ValuesIn(kDamages),
                         [](const ::testing::TestParamInfo<Damage>& info) {
                           std::string name;
                           for (const char* c = info.param.what; *c; ++c) {
                             // The cast matters because isalnum is undefined for a negative char.
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           }
                           return name;
                         });

TEST(MachOLoader, LoadsTheBundleAndItsExecutableAlike) {
  for (const std::string& path : {kBundle, kExecutable}) {
    LoadedModule module;
    EXPECT_EQ(module.Load(path), LoadedModule::Status::kLoaded) << module.message();
    EXPECT_NE(module.entry(), nullptr);
  }
}

TEST(MachOLoader, UniversalFileWithoutThisMachinesSliceIsRefused) {
  Bytes file = ReadBytes(kExecutable);
  for (uint32_t i = 0; i < GetBig32(file, 4); ++i) {
    // Byte 3 is the low byte of the big-endian CPU type, so 0x01000007 becomes 0x01000012. Offsets
    // and sizes stay as they were, which leaves the choice of slice as the only reason to refuse
    // the file.
    file[8 + 20 * i + 3] = 0x12;  // every slice becomes one for another CPU
  }
  ScratchFile scratch(file);
  LoadedModule module;
  EXPECT_EQ(module.Load(scratch.path()), kNotLoadable);
  // The expected name comes from the host's own CPU type, so the test holds on either machine.
  EXPECT_NE(module.message().find(std::string("no ") +
                                  hostsim::CpuTypeName(hostsim::HostCpuType()) + " slice"),
            std::string::npos)
      << module.message();
}

TEST(MachOLoader, BundlesWithoutTheirExecutableAreReported) {
  char name[] = "/tmp/macho-bundle-XXXXXX";
  ASSERT_NE(mkdtemp(name), nullptr);
  const std::string bundle = std::string(name) + "/Broken.plugin";
  ASSERT_EQ(system(("mkdir -p " + bundle + "/Contents/MacOS").c_str()), 0);
  // Writes the whole Info.plist anew on each call. The temporary stream is closed at the end of
  // the statement, so the text is on disk before the next Load reads it.
  auto plist = [&](const std::string& executable) {
    std::ofstream(bundle + "/Contents/Info.plist")
        << "<plist><dict><key>CFBundleExecutable</key>" << executable << "</dict></plist>";
  };
  LoadedModule missing;
  // The plist names an executable that was never written, which counts as not found and not as a
  // file that cannot be loaded.
  plist("<string>Broken</string>");
  EXPECT_EQ(missing.Load(bundle), LoadedModule::Status::kNotFound) << missing.message();
  LoadedModule unnamed;
  plist("");
  EXPECT_EQ(unnamed.Load(bundle), kNotLoadable);
  EXPECT_NE(unnamed.message().find("names no CFBundleExecutable"), std::string::npos);
  LoadedModule outside;
  // From Contents/MacOS the three steps up lead to Contents, to Broken.plugin and then to the
  // scratch folder, outside the bundle. No such file exists there, yet kNotLoadable is expected
  // and not kNotFound: the path itself is the reason for the refusal.
  plist("<string>../../../elsewhere</string>");
  EXPECT_EQ(outside.Load(bundle), kNotLoadable);
  EXPECT_NE(outside.message().find("outside Contents/MacOS"), std::string::npos);
  ASSERT_EQ(system(("rm -rf " + std::string(name)).c_str()), 0);
}

}  // namespace
