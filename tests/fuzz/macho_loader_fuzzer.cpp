// Fuzzes the stand-in's Mach-O loader with damaged macOS bundle executables: each input is a
// whole file, universal or thin, loaded from its bytes as the loader loads a bundle's executable
// (the slice picked, the load commands and segments read, the image mapped, the rebase and bind
// streams applied, the unwind information turned into a registered frame table, the entry looked
// up in the export trie) and then unloaded. Every file either loads or is refused with a reason; a
// crash, a sanitizer report or any other exception is a fault. Nothing mapped is ever run.
//
// Each file is loaded for both CPUs the bundle has slices for: for this machine's, as the stand-in
// does, and for the other one, whose code is mapped and prepared in the same way (the aarch64
// build of the stand-in runs it) and is never run here either.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "macho/macho_error.h"
#include "macho/macho_format.h"
#include "macho/macho_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> file(data, data + size);
  for (uint32_t cpu_type : {hostsim::macho::kCpuTypeX86_64, hostsim::macho::kCpuTypeArm64}) {
    try {
      std::unique_ptr<hostsim::MachOImage> image = hostsim::MachOImage::Load(file, cpu_type);
      image->FindFunction("_EntryPointFunc");  // null when there is no such export
    } catch (const hostsim::MachOError& refused) {
      if (refused.what()[0] == '\0') {
        std::fprintf(stderr, "macho loader fuzz: a file was refused without a reason\n");
        std::abort();
      }
    }
  }
  return 0;
}
