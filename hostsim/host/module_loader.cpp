/*
 * Turns a path into a loaded module and its entry function, or into a status and a message. On
 * Windows the system loader does all the work. Elsewhere bundles and Mach-O files go to LoadMachO,
 * and other files are checked as ELF before dlopen sees them. The module stays loaded as long as
 * the LoadedModule object lives, so an entry pointer must not be used after that.
 */
#include "host/module_loader.h"

#include <sys/stat.h>

#include <fstream>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>

#include "host/elf_file_check.h"
#include "macho/macho_error.h"
#include "macho/macho_format.h"
#include "macho/macho_image.h"
#include "macho/plugin_bundle.h"
#endif

namespace hostsim {

namespace {

// stat succeeds for a folder as well, so a bundle directory counts as existing.
bool FileExists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

#if !defined(_WIN32)
// Whether the file starts as a Mach-O file does, thin or universal.
bool IsMachO(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char bytes[4] = {};
  if (!in.read(reinterpret_cast<char*>(bytes), 4)) return false;
  // The four bytes are read in both orders, since universal headers are compared as big-endian and
  // thin ones as little-endian: 01 02 03 04 gives 0x01020304 and 0x04030201.
  const uint32_t big =
      uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
  const uint32_t little =
      uint32_t{bytes[3]} << 24 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[1]} << 8 | bytes[0];
  return big == macho::kFatMagic || big == macho::kFatMagic64 || little == macho::kMagic64 ||
         little == macho::kMagic32;
}
#endif

}  // namespace

// Defined here, like the destructor, because the unique_ptr member needs the complete MachOImage
// type, which the header only declares.
LoadedModule::LoadedModule() = default;

LoadedModule::~LoadedModule() {
  // The host keeps modules until it quits; a session ending is the stand-in's quit. Unloading
  // gives the next session a module with fresh globals.
  if (handle_ == nullptr) return;
#if defined(_WIN32)
  FreeLibrary(static_cast<HMODULE>(handle_));
#else
  dlclose(handle_);
#endif
}

LoadedModule::Status LoadedModule::Load(const std::string& path) {
  if (!FileExists(path)) {
    message_ = "module not found: " + path;
    return Status::kNotFound;
  }
#if defined(_WIN32)
  HMODULE module = LoadLibraryA(path.c_str());
  if (module == nullptr) {
    message_ =
        "cannot load module " + path + " (Windows error " + std::to_string(GetLastError()) + ")";
    return Status::kNotLoadable;
  }
  // Stored before the export is looked up, so a module without one is still unloaded by the
  // destructor.
  handle_ = module;
  entry_ = reinterpret_cast<AEGP_EntryPointFunc>(
      reinterpret_cast<void*>(GetProcAddress(module, "EntryPointFunc")));
#else
  if (IsPluginBundle(path) || IsMachO(path)) return LoadMachO(path);
  // A non-empty answer is the reason for refusal, and such a file never reaches dlopen.
  const std::string damage = CheckElfFile(path);
  if (!damage.empty()) {
    message_ = "cannot load module " + path + ": " + damage;
    return Status::kNotLoadable;
  }
  // RTLD_NOW makes an unresolved symbol fail here and not at a later call; RTLD_LOCAL keeps the
  // module's symbols from serving libraries loaded afterwards.
  handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) {
    message_ = std::string("cannot load module: ") + dlerror();
    return Status::kNotLoadable;
  }
  entry_ = reinterpret_cast<AEGP_EntryPointFunc>(dlsym(handle_, "EntryPointFunc"));
#endif
  if (entry_ == nullptr) {
    message_ = "module " + path + " has no export EntryPointFunc: it is not a general plug-in";
    return Status::kNoEntryPoint;
  }
  return Status::kLoaded;
}

#if !defined(_WIN32)
LoadedModule::Status LoadedModule::LoadMachO(const std::string& path) {
  std::string executable = path;
  try {
    if (IsPluginBundle(path)) executable = BundleExecutable(path);
  } catch (const MachOError& e) {
    message_ = std::string("cannot load bundle: ") + e.what();
    return Status::kNotLoadable;
  }
  // Load checked only the path it was given; the executable a bundle names may still be absent.
  if (!FileExists(executable)) {
    message_ = "module not found: " + executable;
    return Status::kNotFound;
  }
  try {
    mach_o_ = MachOImage::Load(executable);
    // C symbols carry a leading underscore in Mach-O files.
    entry_ = reinterpret_cast<AEGP_EntryPointFunc>(mach_o_->FindFunction("_EntryPointFunc"));
  } catch (const MachOError& e) {
    // FindFunction may throw after the image was stored, so it is dropped here.
    mach_o_.reset();
    message_ = "cannot load module " + executable + ": " + e.what();
    return Status::kNotLoadable;
  }
  if (entry_ == nullptr) {
    message_ = "module " + path + " has no export EntryPointFunc: it is not a general plug-in";
    return Status::kNoEntryPoint;
  }
  return Status::kLoaded;
}
#endif

}  // namespace hostsim
