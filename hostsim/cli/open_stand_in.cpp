// Opening the stand-in for the verbs that run scripts on a project, eval and exec, and what they
// report of the stand-in itself.
#include <iostream>

#include "cli/verbs.h"
#include "model/input_file.h"
#include "stand_in.h"

namespace hostsim {

std::unique_ptr<StandIn> OpenStandIn(const std::string& settings_path,
                                     const std::string& project_path, int* exit_code) {
  // The settings file is read as the stand-in is made, so an unreadable one is reported here too.
  try {
    auto stand_in = std::make_unique<StandIn>(settings_path, "");
    if (!project_path.empty()) stand_in->host().OpenDocument(project_path);
    return stand_in;
  } catch (const model::InputTooLarge& e) {
    std::cerr << "hostsim: " << e.what() << "\n";
    *exit_code = kExitInputTooLarge;
  } catch (const std::exception& e) {
    std::cerr << "hostsim: " << e.what() << "\n";
    *exit_code = kExitFailed;
  }
  return nullptr;
}

int ReportStandInFailures(StandIn& stand_in) {
  const std::vector<std::string>& failures = stand_in.host().settings().write_failures();
  for (const std::string& failure : failures) std::cerr << "hostsim: " << failure << "\n";
  return failures.empty() ? kExitOk : kExitFailed;
}

}  // namespace hostsim
