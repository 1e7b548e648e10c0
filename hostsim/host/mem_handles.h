// The host's memory handles, with accounting: every handle is known from allocation to free, so
// a double free, a free of something never allocated and a handle never freed are all seen.
#ifndef QUENVARLITH_HOSTSIM_HOST_MEM_HANDLES_H
#define QUENVARLITH_HOSTSIM_HOST_MEM_HANDLES_H

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "aegp_host.h"

namespace hostsim {

class MemHandles {
 public:
  enum class FreeResult { kFreed, kAlreadyFreed, kUnknown };

  // A new handle holding size zero bytes.
  AEGP_MemHandle Allocate(const std::string& what, size_t size);
  // A new handle holding text and its terminating zero.
  AEGP_MemHandle AllocateText(const std::string& what, const std::string& text);
  // A new handle holding exactly these bytes, with no zero after them.
  AEGP_MemHandle AllocateBytes(const std::string& what, const std::string& bytes);
  FreeResult Free(AEGP_MemHandle handle);

  bool IsLive(AEGP_MemHandle handle) const;
  void* Lock(AEGP_MemHandle handle);
  bool Unlock(AEGP_MemHandle handle);
  bool IsLocked(AEGP_MemHandle handle) const;
  size_t Size(AEGP_MemHandle handle) const;
  std::string What(AEGP_MemHandle handle) const;

  size_t live_count() const;
  // What each freed handle held, in the order they were freed: the last kRemembered at least.
  const std::vector<std::string>& freed() const { return freed_; }
  size_t allocated_count() const { return blocks_.size(); }

  // How many freed handles are remembered: a double free of any of them is seen, and none of
  // their addresses is handed out again. Older ones are let go, so a long session does not grow.
  static constexpr size_t kRemembered = 256;

 private:
  struct Block {
    void* data = nullptr;  // the handle points here
    std::vector<char> bytes;
    std::string what;
    bool freed = false;
    int locks = 0;
  };
  Block* Find(AEGP_MemHandle handle) const;

  // Freed blocks are kept for the last kRemembered frees, so a recently freed handle is never
  // mistaken for a new one at the same address.
  std::map<AEGP_MemHandle, std::unique_ptr<Block>> blocks_;
  std::deque<AEGP_MemHandle> freed_handles_;  // oldest first
  std::vector<std::string> freed_;
};

}  // namespace hostsim

#endif  // QUENVARLITH_HOSTSIM_HOST_MEM_HANDLES_H
