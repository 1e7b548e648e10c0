/*
 * Wraps malloc, realloc and free so that the bytes and blocks in use can be read at any time. The
 * static functions recover the allocator from udata and pass the call to its members. Each block's
 * size is stored just before the address handed out, which is how a later resize or release knows
 * what to subtract. The counts cover requested bytes, without the headers.
 */
#include "engine/counting_allocator.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace hostsim {

namespace {

// Each block carries its size in front, padded so that what Duktape gets stays aligned for any
// type.
constexpr size_t kHeader = alignof(std::max_align_t) > sizeof(size_t) ? alignof(std::max_align_t)
                                                                      : sizeof(size_t);

// The block must have come from Stamped; for another pointer this address holds no header.
unsigned char* HeaderOf(void* block) {
  return static_cast<unsigned char*>(block) - kHeader;
}

size_t SizeOf(void* block) {
  size_t size;
  std::memcpy(&size, HeaderOf(block), sizeof size);
  return size;
}

void* Stamped(unsigned char* raw, size_t size) {
  std::memcpy(raw, &size, sizeof size);
  return raw + kHeader;
}

}  // namespace

void* CountingAllocator::Alloc(void* udata, size_t size) {
  return static_cast<CountingAllocator*>(udata)->Allocate(size);
}

void* CountingAllocator::Realloc(void* udata, void* block, size_t size) {
  return static_cast<CountingAllocator*>(udata)->Reallocate(block, size);
}

void CountingAllocator::Free(void* udata, void* block) {
  static_cast<CountingAllocator*>(udata)->Release(block);
}

void CountingAllocator::Counted(size_t size) {
  ++live_allocations_;
  ++total_allocations_;
  live_bytes_ += size;
  if (live_bytes_ > peak_bytes_) peak_bytes_ = live_bytes_;
}

// Duktape accepts null for a zero-size request, which keeps zero-size blocks out of the count.
void* CountingAllocator::Allocate(size_t size) {
  if (size == 0 || size > SIZE_MAX - kHeader) return nullptr;
  auto* raw = static_cast<unsigned char*>(std::malloc(kHeader + size));
  if (raw == nullptr) return nullptr;
  Counted(size);
  return Stamped(raw, size);
}

void* CountingAllocator::Reallocate(void* block, size_t size) {
  if (block == nullptr) return Allocate(size);
  if (size == 0) {
    Release(block);
    return nullptr;
  }
  // Without this test kHeader + size could wrap to a tiny request. The old block stays live and
  // counted.
  if (size > SIZE_MAX - kHeader) return nullptr;
  const size_t old_size = SizeOf(block);
  auto* raw = static_cast<unsigned char*>(std::realloc(HeaderOf(block), kHeader + size));
  if (raw == nullptr) return nullptr;  // the old block stays as it was
  // A resize changes the bytes but neither allocation count: growing 100 to 150 adds 50 live
  // bytes.
  live_bytes_ = live_bytes_ - old_size + size;
  if (live_bytes_ > peak_bytes_) peak_bytes_ = live_bytes_;
  return Stamped(raw, size);
}

void CountingAllocator::Release(void* block) {
  if (block == nullptr) return;
  --live_allocations_;
  // The size must be read before free, since it lies inside the freed memory.
  live_bytes_ -= SizeOf(block);
  std::free(HeaderOf(block));
}

}  // namespace hostsim
