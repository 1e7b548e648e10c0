// The run verb: runs scenario files through the stand-in host and the real module.
#include <iostream>

#include "cli/time_limit_option.h"
#include "cli/verbs.h"
#include "scenario/scenario_runner.h"

namespace hostsim {

int RunVerb(const Args& args) {
  std::vector<std::string> files;
  std::string module_path, only;
  double time_limit = kScenarioTimeLimit;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--module" && i + 1 < args.size()) {
      module_path = args[++i];
    } else if (args[i] == "--case" && i + 1 < args.size()) {
      only = args[++i];
    } else if (args[i] == "--timeout" && i + 1 < args.size()) {
      std::optional<double> seconds = ParseTimeLimit(args[++i]);
      if (!seconds) {
        files.clear();
        break;
      }
      time_limit = *seconds;
    } else if (args[i].rfind("--", 0) == 0) {
      files.clear();
      break;
    } else {
      files.push_back(args[i]);
    }
  }
  if (files.empty()) {
    std::cerr << "usage: hostsim run SCENARIO.json... [--module MODULE] [--case TEXT]"
                 " [--timeout SECONDS]\n";
    return kExitUsage;
  }
  RunTotals totals = RunScenarioFiles(files, module_path, only, std::cout, time_limit);
  std::cout << totals.cases << " case(s), " << totals.failed << " failed";
  if (totals.unreadable_files > 0) {
    std::cout << ", " << totals.unreadable_files << " file(s) could not be read";
  }
  std::cout << "\n";
  if (totals.oversized_files > 0) {
    std::cerr << "hostsim: " << totals.oversized_files << " file(s) too large to read\n";
    return kExitInputTooLarge;
  }
  if (totals.cases == 0 && totals.unreadable_files == 0) {
    std::cerr << "hostsim: no case " << (only.empty() ? "" : "matches \"" + only + "\"") << "\n";
    return kExitFailed;
  }
  return totals.failed == 0 && totals.unreadable_files == 0 ? kExitOk : kExitFailed;
}

}  // namespace hostsim
