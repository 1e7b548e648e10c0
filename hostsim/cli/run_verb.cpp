// The run verb: runs scenario files through the stand-in host and the real module, under one host
// profile or under every one in turn.
#include <iomanip>
#include <iostream>

#include "cli/host_profile_option.h"
#include "cli/time_limit_option.h"
#include "cli/verbs.h"
#include "scenario/scenario_runner.h"

namespace hostsim {

namespace {

// Runs the given scenario files once for each chosen host profile and boils the totals down to one
// exit code. RunVerb collects files and options, calls RunScenarioFiles per profile, prints a
// totals line after each run, and adds a table when there were several profiles. An oversized file
// decides the exit code ahead of failed cases, and a run that met no case at all counts as a
// failure.
void PrintTotals(const RunTotals& totals) {
  std::cout << totals.cases << " case(s), " << totals.failed << " failed";
  if (totals.expected_otherwise > 0) {
    std::cout << ", " << totals.expected_otherwise << " expected otherwise on this host";
  }
  if (totals.unreadable_files > 0) {
    std::cout << ", " << totals.unreadable_files << " file(s) could not be read";
  }
  std::cout << "\n";
}

// One row per profile: the cases run, those that expect what they expect on the documented host,
// those that say why they expect otherwise there, and the failures.
void PrintProfileTable(const std::vector<std::pair<const model::HostProfile*, RunTotals>>& rows) {
  // setw holds for the next item only, so it is repeated for every column, while left and right
  // stay in force and are switched back for each row's name.
  std::cout << "\n"
            << std::left << std::setw(28) << "host profile" << std::right << std::setw(7) << "cases"
            << std::setw(10) << "as doc." << std::setw(11) << "otherwise" << std::setw(8)
            << "failed"
            << "\n";
  for (const auto& [profile, totals] : rows) {
    // The third column is derived: 40 cases with 3 expected otherwise show 37. Failures are not
    // subtracted from it.
    std::cout << std::left << std::setw(28) << profile->name << std::right << std::setw(7)
              << totals.cases << std::setw(10) << totals.cases - totals.expected_otherwise
              << std::setw(11) << totals.expected_otherwise << std::setw(8) << totals.failed
              << "\n";
  }
}

}  // namespace

int RunVerb(const Args& args) {
  std::vector<std::string> files;
  std::string module_path, only;
  double time_limit = kScenarioTimeLimit;
  // Both profile options replace this list rather than add to it, so the last one given wins.
  std::vector<const model::HostProfile*> profiles = {&model::DocumentedHost()};
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--module" && i + 1 < args.size()) {
      module_path = args[++i];
    } else if (args[i] == "--case" && i + 1 < args.size()) {
      only = args[++i];
    } else if (args[i] == "--host-profile" && i + 1 < args.size()) {
      const model::HostProfile* profile = HostProfileOption(args[++i]);
      // HostProfileOption has already listed the valid names, so the general usage text is not
      // printed as well.
      if (!profile) return kExitUsage;
      profiles = {profile};
    } else if (args[i] == "--every-host-profile") {
      profiles.clear();
      // Stores addresses of the list's own elements, which therefore have to outlive the runs
      // below.
      for (const model::HostProfile& profile : model::HostProfiles()) profiles.push_back(&profile);
    } else if (args[i] == "--timeout" && i + 1 < args.size()) {
      std::optional<double> seconds = ParseTimeLimit(args[++i]);
      if (!seconds) {
        // Emptying the list and leaving the loop is how a bad argument reaches the usage message
        // below, even when files were already named.
        files.clear();
        break;
      }
      // Reached only with a valid number; a later --timeout replaces an earlier one.
      time_limit = *seconds;
    } else if (args[i].rfind("--", 0) == 0) {
      // Catches unknown options and also known ones left without a value, such as a final --case,
      // which would otherwise be taken for a file name.
      files.clear();
      break;
    } else {
      files.push_back(args[i]);
    }
  }
  if (files.empty()) {
    std::cerr << "usage: hostsim run SCENARIO.json... [--module MODULE] [--case TEXT]"
                 " [--timeout SECONDS] [--host-profile NAME | --every-host-profile]\n";
    return kExitUsage;
  }
  bool passed = true;
  int oversized_files = 0, cases = 0;
  std::vector<std::pair<const model::HostProfile*, RunTotals>> rows;
  for (const model::HostProfile* profile : profiles) {
    RunTotals totals = RunScenarioFiles(files, module_path, only, std::cout, time_limit, *profile);
    if (profiles.size() > 1) std::cout << profile->name << ": ";
    PrintTotals(totals);
    rows.emplace_back(profile, totals);
    passed = passed && totals.failed == 0 && totals.unreadable_files == 0;
    // Assigned, not added, since every profile reads the same files: 2 oversized files under 3
    // profiles are reported as 2, not 6.
    oversized_files = totals.oversized_files;
    // Unreadable files count here so that a run with nothing but such files is not reported as
    // having no matching case.
    cases += totals.cases + totals.unreadable_files;
  }
  if (profiles.size() > 1) PrintProfileTable(rows);
  if (oversized_files > 0) {
    std::cerr << "hostsim: " << oversized_files << " file(s) too large to read\n";
    return kExitInputRefused;
  }
  // A --case text that matches nothing leaves passed true, as nothing failed; this check keeps it
  // from ending as a success.
  if (cases == 0) {
    std::cerr << "hostsim: no case " << (only.empty() ? "" : "matches \"" + only + "\"") << "\n";
    return kExitFailed;
  }
  return passed ? kExitOk : kExitFailed;
}

}  // namespace hostsim
