#include "host/module_loader.h"

#include <sys/stat.h>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace hostsim {

namespace {

bool FileExists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

}  // namespace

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
  handle_ = module;
  entry_ = reinterpret_cast<AEGP_EntryPointFunc>(
      reinterpret_cast<void*>(GetProcAddress(module, "EntryPointFunc")));
#else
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

}  // namespace hostsim
