// The eval verb: runs any script text in the stand-in's engine, against a project when one is
// given, for testing the stand-in itself.
#include <iostream>

#include "cli/time_limit_option.h"
#include "cli/verbs.h"
#include "model/json/input_file.h"
#include "scenario/run_account.h"
#include "stand_in.h"

namespace hostsim {

// Reads the options, runs one script and turns the outcome into an exit code. The options may
// stand before or after the script's path.
int EvalVerb(const Args& args) {
  std::string project_path, settings_path, save_path, script_path;
  std::optional<double> time_limit;
  bool usage = args.empty();
  for (size_t i = 0; i < args.size() && !usage; ++i) {
    const bool has_value = i + 1 < args.size();
    if (args[i] == "--project" && has_value) {
      project_path = args[++i];
    } else if (args[i] == "--settings" && has_value) {
      settings_path = args[++i];
    } else if (args[i] == "--save" && has_value) {
      save_path = args[++i];
    } else if (args[i] == "--timeout" && has_value) {
      time_limit = ParseTimeLimit(args[++i]);
      usage = !time_limit;
    } else if (script_path.empty() && args[i].rfind("--", 0) != 0) {
      // An unknown option, an option lacking its value and a second script path all fail this test
      // and lead to the usage text.
      script_path = args[i];
    } else {
      usage = true;
    }
  }
  if (usage || script_path.empty()) {
    std::cerr << "usage: hostsim eval [--project PROJECT.json] [--settings FILE] [--save OUT.json]"
                 " [--timeout SECONDS] FILE.jsx\n";
    return kExitUsage;
  }
  std::string text;
  try {
    if (!model::ReadInputFile(script_path, &text)) {
      std::cerr << "hostsim: cannot read " << script_path << "\n";
      return kExitUsage;
    }
  } catch (const model::InputRefused& e) {
    std::cerr << "hostsim: " << e.what() << "\n";
    return kExitInputRefused;
  }
  int exit_code = kExitOk;
  std::unique_ptr<StandIn> opened = OpenStandIn(settings_path, project_path, &exit_code);
  if (!opened) return exit_code;
  StandIn& stand_in = *opened;
  stand_in.set_time_limit(time_limit);
  stand_in.Start();
  // The mark must be taken before the script runs, as the account printed afterwards is told from
  // it.
  RunMark mark = MarkNow(stand_in);
  ScriptOutcome outcome = stand_in.RunScript(text);
  PrintAccount(stand_in, mark, std::cout);
  if (outcome.result) std::cout << "result: " << *outcome.result << "\n";
  // A failure reported here ends the verb before the save, so no project is written.
  if (int code = ReportStandInFailures(stand_in)) return code;
  if (!save_path.empty()) {
    try {
      // The project is saved even when the script failed or timed out, since those outcomes are
      // looked at only below.
      stand_in.host().SaveDocument(save_path);
    } catch (const std::exception& e) {
      std::cerr << "hostsim: " << e.what() << "\n";
      return kExitFailed;
    }
  }
  // The time limit is tested before the error, so a script with both gives the timeout's exit
  // code.
  if (outcome.timed_out) {
    std::cerr << "hostsim: the script ran past its time limit\n";
    return kExitTimedOut;
  }
  if (outcome.error) return kExitFailed;
  return stand_in.Misbehaviour().empty() ? kExitOk : kExitMisbehaved;
}

}  // namespace hostsim
