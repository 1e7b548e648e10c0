// The time limit of one script run. Duktape's execution-timeout check (switched on in the engine's
// build) asks it every few hundred thousand instructions; once the time is up, Duktape throws a
// RangeError that no try/catch in the script can hold back, and the run ends with an error.
#ifndef QUENVARLITH_HOSTSIM_ENGINE_RUN_LIMIT_H
#define QUENVARLITH_HOSTSIM_ENGINE_RUN_LIMIT_H

#include <chrono>
#include <optional>

namespace hostsim {

class CountingAllocator;

class RunLimit {
 public:
  // Starts the clock of a run; without seconds the run has no limit.
  void Start(std::optional<double> seconds);
  void Stop() { deadline_.reset(); }
  // Whether the run is past its time; once it is, it stays so until the next Start.
  bool Passed();
  bool passed() const { return passed_; }

 private:
  std::optional<std::chrono::steady_clock::time_point> deadline_;
  bool passed_ = false;
};

// What a heap hands back to its allocation functions and to the timeout check.
struct HeapData {
  CountingAllocator* allocator;
  RunLimit limit;
};

}  // namespace hostsim

// Duktape's execution-timeout check; udata is the heap's HeapData.
extern "C" int hostsim_duk_run_limit_passed(void* udata);

#endif  // QUENVARLITH_HOSTSIM_ENGINE_RUN_LIMIT_H
