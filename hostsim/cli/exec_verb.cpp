// The exec verb: runs menu commands on a project the way a user would in the host, and tells what
// each showed and changed.
#include <iostream>

#include "project_document.h"
#include "run_account.h"
#include "stand_in.h"
#include "verbs.h"

namespace hostsim {

int ExecVerb(const Args& args) {
  std::string module_path, project_path, settings_path, save_path;
  std::vector<std::string> commands;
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
      commands.push_back(args[++i]);
    } else if (args[i] == "--save" && has_value) {
      save_path = args[++i];
    } else {
      usage = true;
    }
  }
  if (usage || module_path.empty() || project_path.empty() || commands.empty()) {
    std::cerr << "usage: hostsim exec --module MODULE --project PROJECT.json [--settings FILE]\n"
                 "                    --command \"MENU TEXT\" [--command ...] [--save OUT.json]\n";
    return kExitUsage;
  }
  StandIn stand_in(settings_path, "");
  try {
    stand_in.host().OpenDocument(project_path);
  } catch (const std::exception& e) {
    std::cerr << "hostsim: " << e.what() << "\n";
    return kExitFailed;
  }
  stand_in.Start();
  if (int code = LoadForCommandLine(stand_in.session(), module_path)) return code;

  int exit_code = kExitOk;
  for (const std::string& command : commands) {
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
