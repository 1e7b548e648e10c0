#include "bench_host.h"

#include <stdexcept>

namespace bench {

BenchHost::BenchHost(const std::string& module_path) : stand_in_("", module_path) {
  // Start gives the problem as text; an empty text means the module loaded.
  const std::string problem = stand_in_.Start();
  if (!problem.empty()) throw std::runtime_error("the module did not load: " + problem);
}

void BenchHost::Open(const ProjectShape& shape) {
  stand_in_.host().OpenDocumentText(ProjectText(shape));
}

CommandRun BenchHost::Command(const std::string& menu_text, const std::string& expected_info) {
  // Finish takes the host's alerts, Info lines and calls as this run's own, so those of the run
  // before must go first.
  stand_in_.host().ClearRecords();
  const size_t runs_before = stand_in_.runs().size();
  const auto start = std::chrono::steady_clock::now();
  const hostsim::StandIn::CommandResult result = stand_in_.RunCommand(menu_text);
  const std::string what = "\"" + menu_text + "\": ";
  if (!result.found || !result.enabled) throw std::runtime_error(what + "no such menu item");
  return Finish(what, runs_before, start, expected_info);
}

CommandRun BenchHost::Script(const std::string& text, const std::string& expected_info) {
  stand_in_.host().ClearRecords();
  const size_t runs_before = stand_in_.runs().size();
  const auto start = std::chrono::steady_clock::now();
  stand_in_.RunScript(text);
  return Finish("script: ", runs_before, start, expected_info);
}

CommandRun BenchHost::Finish(const std::string& what, size_t runs_before,
                             std::chrono::steady_clock::time_point start,
                             const std::string& expected_info) {
  // Read before the checks, so their cost stays out of the measured time.
  const auto end = std::chrono::steady_clock::now();
  hostsim::model::ScriptHost& host = stand_in_.host();
  // The count must grow by exactly one; otherwise the last entry, read next, could belong to an
  // earlier command.
  if (stand_in_.runs().size() != runs_before + 1) throw std::runtime_error(what + "no script ran");
  const hostsim::ScriptOutcome& outcome = stand_in_.runs().back().outcome;
  if (outcome.error) throw std::runtime_error(what + "the script failed: " + *outcome.error);
  if (!host.alerts().empty()) throw std::runtime_error(what + "alert " + host.alerts()[0].text);
  if (host.info_lines().size() != 1 || host.info_lines()[0] != expected_info) {
    throw std::runtime_error(what + "expected the Info line \"" + expected_info + "\"");
  }
  if (!stand_in_.Misbehaviour().empty()) {
    throw std::runtime_error(what + "misbehaviour: " + stand_in_.Misbehaviour()[0]);
  }

  CommandRun run;
  run.seconds = std::chrono::duration<double>(end - start).count();
  run.calls = host.calls();
  for (const auto& [operation, count] : run.calls) run.total_calls += count;
  return run;
}

std::string BenchHost::StoredSetting(const std::string& section, const std::string& key) {
  return stand_in_.host().settings().Get(section, key);
}

void BenchHost::Undo() {
  if (!stand_in_.host().Undo()) throw std::runtime_error("no undo step to take back");
}

}  // namespace bench
