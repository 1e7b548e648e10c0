// A Mach-O bundle loaded into this process: its slice for this machine mapped with each
// segment's protection, its fixups applied, its imports bound to this process's C library and
// C++ runtime, and its unwind information registered so that exceptions unwind through it.
// Unloaded (unregistered and unmapped) when the object goes.
#ifndef QUENVARLITH_HOSTSIM_MACHO_MACHO_IMAGE_H
#define QUENVARLITH_HOSTSIM_MACHO_MACHO_IMAGE_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "macho/frame_table.h"
#include "macho/macho_file.h"

namespace hostsim {

class MachOImage {
 public:
  // Loads the file at path. Raises MachOError with the reason when the file cannot be loaded.
  static std::unique_ptr<MachOImage> Load(const std::string& path);
  // Loads a file already read, for the slice of cpu_type (this machine's by default).
  static std::unique_ptr<MachOImage> Load(const std::vector<uint8_t>& file,
                                          uint32_t cpu_type = HostCpuType());
  ~MachOImage();
  MachOImage(const MachOImage&) = delete;
  MachOImage& operator=(const MachOImage&) = delete;

  // The address of an exported function by its Mach-O name ("_EntryPointFunc"); null when the
  // image exports no such function. Raises MachOError for a malformed export trie.
  void* FindFunction(const std::string& symbol) const;

 private:
  MachOImage() = default;
  void Map();
  void ApplyFixups();
  void Protect();
  void RegisterUnwindInfo();
  // Checks that [address, address + size) lies in the mapping, and in executable code if asked.
  bool Inside(uint64_t address, uint64_t size, bool code) const;

  MachOSlice slice_;
  uint8_t* mapping_ = nullptr;
  size_t mapping_size_ = 0;
  uint64_t lowest_address_ = 0;  // the file's address mapped at mapping_
  uint8_t* header_ = nullptr;    // where the Mach-O header lies, from which offsets count
  std::unique_ptr<RegisteredFrames> frames_;
};

}  // namespace hostsim

#endif  // QUENVARLITH_HOSTSIM_MACHO_MACHO_IMAGE_H
