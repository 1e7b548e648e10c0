#include "engine/run_limit.h"

namespace hostsim {

void RunLimit::Start(std::optional<double> seconds) {
  passed_ = false;
  deadline_.reset();
  if (!seconds) return;
  deadline_ = std::chrono::steady_clock::now() +
              std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                  std::chrono::duration<double>(*seconds));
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
