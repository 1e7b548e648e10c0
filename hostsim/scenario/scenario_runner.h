// Runs the cases of scenario files in the stand-in host, with the real module, and reports each.
#ifndef QUENVARLITH_HOSTSIM_SCENARIO_SCENARIO_RUNNER_H
#define QUENVARLITH_HOSTSIM_SCENARIO_SCENARIO_RUNNER_H

#include <ostream>
#include <string>
#include <vector>

#include "model/behaviour/host_behaviour.h"
#include "scenario/expectations.h"
#include "scenario/scenario.h"

namespace hostsim {

struct CaseOutcome {
  bool passed = false;
  std::string failure;  // a step or the setup that could not be done
  std::vector<Mismatch> mismatches;
};

// The time limit of each script run in a scenario unless the user gives another: far beyond any
// case's needs, even in the sanitized build, and it ends an endless script.
constexpr double kScenarioTimeLimit = 60;

// Runs one case from a fresh host with its own settings file; module_path may be empty for a
// case that runs no command.
// The host plays the profile (the documented host unless given); the case expects what it says
// for that profile, if anything.
CaseOutcome RunCase(const Case& given, const std::string& module_path,
                    double time_limit = kScenarioTimeLimit,
                    const model::HostProfile& profile = model::DocumentedHost());

struct RunTotals {
  int cases = 0;
  int expected_otherwise = 0;  // cases that expect something else under the profile
  int failed = 0;
  int unreadable_files = 0;
  int oversized_files = 0;  // of those, the files past the size bound (model/json/input_file.h)
};

// Runs every case of each file (those whose name holds only, when given), printing one line per
// case and, for a failure, expected and actual side by side.
RunTotals RunScenarioFiles(const std::vector<std::string>& paths, const std::string& module_path,
                           const std::string& only, std::ostream& out,
                           double time_limit = kScenarioTimeLimit,
                           const model::HostProfile& profile = model::DocumentedHost());

// Expected and actual side by side, one row per mismatch, indented.
void PrintMismatches(const std::vector<Mismatch>& mismatches, const std::string& indent,
                     std::ostream& out);

}  // namespace hostsim

#endif  // QUENVARLITH_HOSTSIM_SCENARIO_SCENARIO_RUNNER_H
