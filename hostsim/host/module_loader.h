// Loads a plug-in module the way the host does: by path, through the platform's loader, and finds
// its one export.
#ifndef QUENVARLITH_HOSTSIM_HOST_MODULE_LOADER_H
#define QUENVARLITH_HOSTSIM_HOST_MODULE_LOADER_H

#include <string>

#include "aegp_host.h"

namespace hostsim {

class LoadedModule {
 public:
  enum class Status { kLoaded, kNotFound, kNotLoadable, kNoEntryPoint };

  LoadedModule() = default;
  ~LoadedModule();
  LoadedModule(const LoadedModule&) = delete;
  LoadedModule& operator=(const LoadedModule&) = delete;

  // Loads the module at path and looks up EntryPointFunc. On failure, message() says why.
  Status Load(const std::string& path);
  AEGP_EntryPointFunc entry() const { return entry_; }
  const std::string& message() const { return message_; }

 private:
  void* handle_ = nullptr;
  AEGP_EntryPointFunc entry_ = nullptr;
  std::string message_;
};

}  // namespace hostsim

#endif  // QUENVARLITH_HOSTSIM_HOST_MODULE_LOADER_H
