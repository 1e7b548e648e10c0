// Loads a plug-in module the way the host does: by path, through the platform's loader, and finds
// its one export. A macOS bundle (a .plugin folder, or its Mach-O executable) is loaded by the
// stand-in's own Mach-O loader where the platform has none.
#ifndef QUENVARLITH_HOSTSIM_HOST_MODULE_LOADER_H
#define QUENVARLITH_HOSTSIM_HOST_MODULE_LOADER_H

#include <memory>
#include <string>

#include "aegp_host.h"

namespace hostsim {

class MachOImage;

class LoadedModule {
 public:
  enum class Status { kLoaded, kNotFound, kNotLoadable, kNoEntryPoint };

  LoadedModule();
  ~LoadedModule();
  LoadedModule(const LoadedModule&) = delete;
  LoadedModule& operator=(const LoadedModule&) = delete;

  // Loads the module (or bundle) at path and looks up EntryPointFunc. On failure, message() says
  // why.
  Status Load(const std::string& path);
  AEGP_EntryPointFunc entry() const { return entry_; }
  const std::string& message() const { return message_; }

 private:
  void* handle_ = nullptr;
#if !defined(_WIN32)
  // Windows has its own loader for the only module it runs.
  Status LoadMachO(const std::string& path);
  std::unique_ptr<MachOImage> mach_o_;
#endif
  AEGP_EntryPointFunc entry_ = nullptr;
  std::string message_;
};

}  // namespace hostsim

#endif  // QUENVARLITH_HOSTSIM_HOST_MODULE_LOADER_H
