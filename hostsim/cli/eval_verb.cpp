// The eval verb: runs any script text in the stand-in's engine, against a project when one is
// given, for testing the stand-in itself.
#include <fstream>
#include <iostream>
#include <sstream>

#include "cli/verbs.h"
#include "scenario/run_account.h"
#include "stand_in.h"

namespace hostsim {

namespace {

bool ReadFile(const std::string& path, std::string* text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream content;
  content << in.rdbuf();
  *text = content.str();
  return true;
}

}  // namespace

int EvalVerb(const Args& args) {
  std::string project_path, settings_path, save_path, script_path;
  bool usage = args.empty();
  for (size_t i = 0; i < args.size() && !usage; ++i) {
    const bool has_value = i + 1 < args.size();
    if (args[i] == "--project" && has_value) {
      project_path = args[++i];
    } else if (args[i] == "--settings" && has_value) {
      settings_path = args[++i];
    } else if (args[i] == "--save" && has_value) {
      save_path = args[++i];
    } else if (script_path.empty() && args[i].rfind("--", 0) != 0) {
      script_path = args[i];
    } else {
      usage = true;
    }
  }
  if (usage || script_path.empty()) {
    std::cerr << "usage: hostsim eval [--project PROJECT.json] [--settings FILE] [--save OUT.json]"
                 " FILE.jsx\n";
    return kExitUsage;
  }
  std::string text;
  if (!ReadFile(script_path, &text)) {
    std::cerr << "hostsim: cannot read " << script_path << "\n";
    return kExitUsage;
  }
  std::unique_ptr<StandIn> opened = OpenStandIn(settings_path, project_path);
  if (!opened) return kExitFailed;
  StandIn& stand_in = *opened;
  stand_in.Start();
  RunMark mark = MarkNow(stand_in);
  ScriptOutcome outcome = stand_in.RunScript(text);
  PrintAccount(stand_in, mark, std::cout);
  if (outcome.result) std::cout << "result: " << *outcome.result << "\n";
  if (int code = ReportStandInFailures(stand_in)) return code;
  if (!save_path.empty()) {
    try {
      stand_in.host().SaveDocument(save_path);
    } catch (const std::exception& e) {
      std::cerr << "hostsim: " << e.what() << "\n";
      return kExitFailed;
    }
  }
  if (outcome.error) return kExitFailed;
  return stand_in.Misbehaviour().empty() ? kExitOk : kExitMisbehaved;
}

}  // namespace hostsim
