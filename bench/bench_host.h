// The stand-in host with the plug-in module loaded, as the benchmark drives it: open a generated
// project, choose a command, and get back how long the run took and which object-model calls it
// made. A run that does not end as the command should (an alert, an error, another Info line,
// misbehaviour) stops the benchmark, so no figure is printed for a run that went wrong.
#ifndef QUENVARLITH_BENCH_BENCH_HOST_H
#define QUENVARLITH_BENCH_BENCH_HOST_H

#include <chrono>
#include <map>
#include <string>

#include "generated_projects.h"
#include "stand_in.h"

namespace bench {

struct CommandRun {
  double seconds = 0;
  std::map<std::string, int> calls;  // object-model calls of the run, per operation
  int total_calls = 0;
};

class BenchHost {
 public:
  explicit BenchHost(const std::string& module_path);

  // The host profile the documents opened after it run under (the documented host unless set).
  void set_profile(const hostsim::model::HostProfile& profile) {
    stand_in_.host().set_profile(profile);
  }
  void Open(const ProjectShape& shape);
  // Chooses the Keyframe Assistant item; the run must end with this one Info line.
  CommandRun Command(const std::string& menu_text, const std::string& expected_info);
  // Runs script text in the same engine, as File > Scripts does, held to the same checks.
  CommandRun Script(const std::string& text, const std::string& expected_info);
  // The open project as a document text, to compare what two runs left.
  std::string DocumentText() { return stand_in_.host().DocumentText(); }
  std::string StoredSetting(const std::string& section, const std::string& key);
  // Takes back the last command's undo step, so the project is as before it.
  void Undo();

  hostsim::DukEngine& engine() { return stand_in_.engine(); }

 private:
  // Checks how the run that started at start ended, and gives its time and calls.
  CommandRun Finish(const std::string& what, size_t runs_before,
                    std::chrono::steady_clock::time_point start, const std::string& expected_info);

  hostsim::StandIn stand_in_;
};

}  // namespace bench

#endif  // QUENVARLITH_BENCH_BENCH_HOST_H
