#include "engine/run_limit.h"

namespace hostsim {

void RunLimit::Start(std::optional<double> seconds) {
  passed_ = false;
  deadline_.reset();
  if (!seconds) return;
  using Clock = std::chrono::steady_clock;
  const Clock::time_point now = Clock::now();
  // A limit further off than the clock can count (1e10 s is past its nanoseconds' range) is no
  // limit: converted, it would overflow and put the deadline in the past. Half the clock's reach
  // leaves room for the rounding of so large a number of seconds.
  const std::chrono::duration<double> wanted(*seconds);
  const std::chrono::duration<double> reachable = Clock::time_point::max() - now;
  if (wanted >= reachable / 2) return;
  deadline_ = now + std::chrono::duration_cast<Clock::duration>(wanted);
}

bool RunLimit::Passed() {
  // Duktape keeps asking while the error unwinds the script's own catch clauses, and needs the
  // same answer each time.
  if (!passed_ && deadline_ && std::chrono::steady_clock::now() >= *deadline_) passed_ = true;
  return passed_;
}

}  // namespace hostsim

extern "C" int hostsim_duk_run_limit_passed(void* udata) {
  return static_cast<hostsim::HeapData*>(udata)->limit.Passed() ? 1 : 0;
}
