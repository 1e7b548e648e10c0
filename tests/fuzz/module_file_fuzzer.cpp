// Fuzzes how the stand-in loads a damaged module file: the real built module, cut short and with
// its identification damaged, as an interrupted copy or a wrong file leaves it. The input's first
// four bytes give how many bytes are cut from its end, the rest overwrites the ELF identification
// and the type, machine and version fields after it (the first 24 bytes). Every such file either
// loads with its entry found, or is refused with a message; a crash or a sanitizer report is a
// fault. Damage further inside (relocations, code) is left out: the platform loader trusts those
// bytes and runs the module's initialisers, so no host that loads a module in its own process
// survives every such file.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "host/module_loader.h"

namespace {

constexpr size_t kHeaderFields = 24;

std::string* module_bytes = nullptr;
std::string* damaged_path = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::ifstream in(QUENVARLITH_MODULE_PATH, std::ios::binary);
  module_bytes =
      new std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (module_bytes->size() < kHeaderFields) {
    std::fprintf(stderr, "module file fuzz: cannot read %s\n", QUENVARLITH_MODULE_PATH);
    std::abort();
  }
  const char* dir = std::getenv("TMPDIR");
  damaged_path = new std::string(std::string(dir ? dir : "/tmp") + "/damaged-module-" +
                                 std::to_string(getpid()) + ".so");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  uint32_t cut;
  std::memcpy(&cut, data, sizeof cut);
  std::string file =
      module_bytes->substr(0, module_bytes->size() - cut % (module_bytes->size() + 1));
  const size_t overwrite = std::min({size - 4, kHeaderFields, file.size()});
  file.replace(0, overwrite, reinterpret_cast<const char*>(data + 4), overwrite);
  std::ofstream(*damaged_path, std::ios::binary | std::ios::trunc) << file;

  hostsim::LoadedModule module;
  const hostsim::LoadedModule::Status status = module.Load(*damaged_path);
  if (status == hostsim::LoadedModule::Status::kLoaded ? module.entry() == nullptr
                                                       : module.message().empty()) {
    std::fprintf(stderr, "module file fuzz: a load neither succeeded nor said why\n");
    std::abort();
  }
  std::remove(damaged_path->c_str());
  return 0;
}
