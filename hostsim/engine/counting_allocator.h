// The engine heap's allocator: plain malloc, counted, so that a closed session can be shown to
// leave nothing behind and benchmarks can read how much the heap holds.
#ifndef QUENVARLITH_HOSTSIM_ENGINE_COUNTING_ALLOCATOR_H
#define QUENVARLITH_HOSTSIM_ENGINE_COUNTING_ALLOCATOR_H

#include <cstddef>

namespace hostsim {

class CountingAllocator {
 public:
  // The three functions Duktape takes at heap creation; udata is the CountingAllocator.
  static void* Alloc(void* udata, size_t size);
  static void* Realloc(void* udata, void* block, size_t size);
  static void Free(void* udata, void* block);

  // Blocks handed out and not yet freed.
  size_t live_allocations() const { return live_allocations_; }
  size_t live_bytes() const { return live_bytes_; }
  // The most bytes live at any one time, and every allocation ever made.
  size_t peak_bytes() const { return peak_bytes_; }
  size_t total_allocations() const { return total_allocations_; }

 private:
  void* Allocate(size_t size);
  void* Reallocate(void* block, size_t size);
  void Release(void* block);
  void Counted(size_t size);

  size_t live_allocations_ = 0;
  size_t live_bytes_ = 0;
  size_t peak_bytes_ = 0;
  size_t total_allocations_ = 0;
};

}  // namespace hostsim

#endif  // QUENVARLITH_HOSTSIM_ENGINE_COUNTING_ALLOCATOR_H
