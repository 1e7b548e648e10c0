// The exec verb: runs menu commands on a project the way a user would in the host, and tells what
// each showed and changed.
#include <iostream>

#include "cli/verbs.h"
#include "model/json_reader.h"
#include "model/project_document.h"
#include "scenario/project_edits.h"
#include "scenario/run_account.h"
#include "stand_in.h"

namespace hostsim {

namespace {

// What the user does, in the order given: choose a command, or change the selection.
struct UserStep {
  bool select;
  std::string text;  // the menu text, or the selection as a scenario's select step writes it
};

const char kUsage[] =
    "usage: hostsim exec --module MODULE --project PROJECT.json [--settings FILE]\n"
    "                    [--select SELECTION] --command \"MENU TEXT\" [--select ...] [--command "
    "...]\n"
    "                    [--save OUT.json]\n"
    "  SELECTION as in a scenario's select step, e.g. "
    "'{\"keys\": {\"Ball/Transform/Position\": [2, 3]}}'\n";

// Applies one --select to the project; false (with a message) when it names nothing there.
bool ApplySelection(StandIn& stand_in, const std::string& text) {
  try {
    const model::JsonReader::Json selection = model::JsonReader::Json::parse(text);
    Select(stand_in.host().model().EditProject(), model::JsonReader(selection, "--select"), "");
    return true;
  } catch (const std::exception& e) {
    std::cerr << "hostsim: " << e.what() << "\n";
    return false;
  }
}

}  // namespace

int ExecVerb(const Args& args) {
  std::string module_path, project_path, settings_path, save_path;
  std::vector<UserStep> steps;
  bool any_command = false;
  bool usage = args.empty();
  for (size_t i = 0; i < args.size() && !usage; ++i) {
    const bool has_value = i + 1 < args.size();
    if (args[i] == "--module" && has_value) {
      module_path = args[++i];
    } else if (args[i] == "--project" && has_value) {
      project_path = args[++i];
    } else if (args[i] == "--settings" && has_value) {
      settings_path = args[++i];
    } else if (args[i] == "--command" && has_value) {
      steps.push_back({false, args[++i]});
      any_command = true;
    } else if (args[i] == "--select" && has_value) {
      steps.push_back({true, args[++i]});
    } else if (args[i] == "--save" && has_value) {
      save_path = args[++i];
    } else {
      usage = true;
    }
  }
  if (usage || module_path.empty() || project_path.empty() || !any_command) {
    std::cerr << kUsage;
    return kExitUsage;
  }
  std::unique_ptr<StandIn> opened = OpenStandIn(settings_path, project_path);
  if (!opened) return kExitFailed;
  StandIn& stand_in = *opened;
  stand_in.Start();
  if (int code = LoadForCommandLine(stand_in.session(), module_path)) return code;

  int exit_code = kExitOk;
  for (const UserStep& step : steps) {
    if (step.select) {
      std::cout << "> select " << step.text << "\n";
      if (!ApplySelection(stand_in, step.text)) return kExitUsage;
      continue;
    }
    const std::string& command = step.text;
    std::cout << "> " << command << "\n";
    RunMark mark = MarkNow(stand_in);
    StandIn::CommandResult result = stand_in.RunCommand(command);
    if (!result.found || !result.enabled) {
      std::cerr << "hostsim: the Keyframe Assistant menu has no "
                << (result.found ? "enabled " : "") << "item \"" << command
                << "\" (hostsim menu MODULE lists them)\n";
      return kExitNoSuchCommand;
    }
    PrintAccount(stand_in, mark, std::cout);
    if (int code = ReportStandInFailures(stand_in)) return code;
    if (result.code != A_Err_NONE) {
      std::cout << "  the command returned error code " << result.code << "\n";
      exit_code = kExitCommandFailed;
    }
  }
  if (!save_path.empty()) {
    try {
      stand_in.host().SaveDocument(save_path);
      std::cout << "saved the project to " << save_path << "\n";
    } catch (const std::exception& e) {
      std::cerr << "hostsim: " << e.what() << "\n";
      return kExitFailed;
    }
  }
  if (!stand_in.Misbehaviour().empty()) return kExitMisbehaved;
  return exit_code;
}

}  // namespace hostsim
