/*
 * Keeps a Block in blocks_ for each handle it hands out; locking, freeing and the queries reach it
 * through Find. Free empties a block but leaves it in the map marked as freed, which is how a
 * second free is told from a handle never allocated. Freed handles queue in freed_handles_, and
 * the oldest leaves the map once more than kRemembered are waiting.
 */
#include "host/mem_handles.h"

namespace hostsim {

AEGP_MemHandle MemHandles::Allocate(const std::string& what, size_t size) {
  auto block = std::make_unique<Block>();
  block->bytes.assign(size, 0);
  block->data = block->bytes.data();
  block->what = what;
  // Dereferencing the handle yields the data pointer. The Block lives on the heap, so moving its
  // unique_ptr into the map does not change this address.
  AEGP_MemHandle handle = reinterpret_cast<AEGP_MemHandle>(&block->data);
  blocks_[handle] = std::move(block);
  return handle;
}

AEGP_MemHandle MemHandles::AllocateText(const std::string& what, const std::string& text) {
  // Allocate fills the block with zeros, so the extra byte is already the terminator: "abc" takes
  // 4 bytes and only 3 are copied.
  AEGP_MemHandle handle = Allocate(what, text.size() + 1);
  std::copy(text.begin(), text.end(), static_cast<char*>(*reinterpret_cast<void**>(handle)));
  return handle;
}

AEGP_MemHandle MemHandles::AllocateBytes(const std::string& what, const std::string& bytes) {
  AEGP_MemHandle handle = Allocate(what, bytes.size());
  std::copy(bytes.begin(), bytes.end(), static_cast<char*>(*reinterpret_cast<void**>(handle)));
  return handle;
}

MemHandles::Block* MemHandles::Find(AEGP_MemHandle handle) const {
  auto found = blocks_.find(handle);
  return found == blocks_.end() ? nullptr : found->second.get();
}

MemHandles::FreeResult MemHandles::Free(AEGP_MemHandle handle) {
  Block* block = Find(handle);
  if (block == nullptr) return FreeResult::kUnknown;
  if (block->freed) return FreeResult::kAlreadyFreed;
  block->freed = true;
  freed_.push_back(block->what);
  block->bytes.clear();
  block->bytes.shrink_to_fit();
  block->data = nullptr;
  freed_handles_.push_back(handle);
  // The 257th free erases the oldest entry; from then on Find misses that handle and Free answers
  // kUnknown for it.
  if (freed_handles_.size() > kRemembered) {
    blocks_.erase(freed_handles_.front());
    freed_handles_.pop_front();
  }
  // Trimmed a batch at a time, so that each free stays cheap.
  if (freed_.size() >= 2 * kRemembered) freed_.erase(freed_.begin(), freed_.end() - kRemembered);
  return FreeResult::kFreed;
}

bool MemHandles::IsLive(AEGP_MemHandle handle) const {
  Block* block = Find(handle);
  return block != nullptr && !block->freed;
}

void* MemHandles::Lock(AEGP_MemHandle handle) {
  Block* block = Find(handle);
  if (block == nullptr || block->freed) return nullptr;
  ++block->locks;
  return block->data;
}

bool MemHandles::Unlock(AEGP_MemHandle handle) {
  Block* block = Find(handle);
  // Refusing at zero keeps the lock count from going negative.
  if (block == nullptr || block->freed || block->locks == 0) return false;
  --block->locks;
  return true;
}

bool MemHandles::IsLocked(AEGP_MemHandle handle) const {
  Block* block = Find(handle);
  return block != nullptr && !block->freed && block->locks > 0;
}

size_t MemHandles::Size(AEGP_MemHandle handle) const {
  Block* block = Find(handle);
  return block == nullptr || block->freed ? 0 : block->bytes.size();
}

std::string MemHandles::What(AEGP_MemHandle handle) const {
  Block* block = Find(handle);
  // Answers for freed blocks too, so a double free can be reported by its label.
  return block == nullptr ? std::string() : block->what;
}

size_t MemHandles::live_count() const {
  size_t live = 0;
  // The map also holds remembered freed blocks, so its size alone would count too many.
  for (const auto& entry : blocks_) live += entry.second->freed ? 0 : 1;
  return live;
}

}  // namespace hostsim
