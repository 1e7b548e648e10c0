#include "macho/macho_imports.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

#include "macho/macho_error.h"

namespace hostsim {

namespace {

// The libraries whose functions this process has under the same names.
const char* const kProvidedLibraries[] = {
    "/usr/lib/libSystem.B.dylib",
    "/usr/lib/libc++abi.dylib",
    "/usr/lib/libc++.1.dylib",
};

// macOS's lazy-binding helper. Every lazy pointer is bound before the module runs, so the
// linker's stub helper, the only caller, is never reached; if it were, the image is broken.
extern "C" void StubBinderNeverCalled() {
  std::fputs("hostsim: the module called dyld_stub_binder: a lazy pointer was left unbound\n",
             stderr);
  std::abort();
}

bool Provided(const std::string& library) {
  for (const char* provided : kProvidedLibraries) {
    if (library == provided) return true;
  }
  return false;
}

}  // namespace

MachOImports::MachOImports(const std::vector<std::string>& dylibs) : dylibs_(dylibs) {}

uint64_t MachOImports::Resolve(int64_t ordinal, const std::string& symbol, bool weak_import) const {
  std::string from;
  if (ordinal > 0) {
    if (static_cast<uint64_t>(ordinal) > dylibs_.size()) {
      throw MachOError("import " + symbol + " names library " + std::to_string(ordinal) +
                       ", but the file lists " + std::to_string(dylibs_.size()));
    }
    from = dylibs_[ordinal - 1];
    if (!Provided(from)) {
      throw MachOError("import " + symbol + " comes from " + from +
                       ", which this host does not provide");
    }
  } else if (ordinal == 0 || ordinal == -1) {
    throw MachOError("import " + symbol +
                     " is bound to the image itself or the main program: not handled");
  }
  if (symbol == "dyld_stub_binder") {
    return reinterpret_cast<uint64_t>(&StubBinderNeverCalled);
  }
  if (symbol.size() < 2 || symbol[0] != '_') {
    throw MachOError("import " + symbol + " is not a C or C++ name");
  }
  void* address = dlsym(RTLD_DEFAULT, symbol.c_str() + 1);
  if (address == nullptr && !weak_import) {
    throw MachOError("cannot resolve import " + symbol + (from.empty() ? "" : " from " + from) +
                     ": this process has no " + symbol.substr(1));
  }
  return reinterpret_cast<uint64_t>(address);
}

}  // namespace hostsim
