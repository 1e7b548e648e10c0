// Opening the stand-in for the verbs that run scripts on a project, eval and exec, and what they
// report of the stand-in itself.
#include <iostream>

#include "cli/verbs.h"
#include "model/json/input_file.h"
#include "stand_in.h"

namespace hostsim {

std::unique_ptr<StandIn> OpenStandIn(const std::string& settings_path,
                                     const std::string& project_path, int* exit_code) {
  // The settings file is read as the stand-in is made, so an unreadable one is reported here too.
  try {
    auto stand_in = std::make_unique<StandIn>(settings_path, "");
    if (!project_path.empty()) stand_in->host().OpenDocument(project_path);
    return stand_in;
  } catch (const model::InputRefused& e) {
    std::cerr << "hostsim: " << e.what() << "\n";
    *exit_code = kExitInputRefused;
  } catch (const std::exception& e) {
    std::cerr << "hostsim: " << e.what() << "\n";
    *exit_code = kExitFailed;
  }
  return nullptr;
}

int ReportStandInFailures(StandIn& stand_in) {
  const std::vector<std::string>& failures = stand_in.host().settings().write_failures();
  // A command that saves twice (Copy Ease puts the earlier clipboard back when its own save
  // fails) meets the same failure twice; the user is told it once.
  for (size_t i = 0; i < failures.size(); ++i) {
    if (i == 0 || failures[i] != failures[i - 1]) std::cerr << "hostsim: " << failures[i] << "\n";
  }
  return failures.empty() ? kExitOk : kExitFailed;
}

}  // namespace hostsim
