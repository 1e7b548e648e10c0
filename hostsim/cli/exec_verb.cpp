// The exec verb: runs menu commands on a project the way a user would in the host, and tells what
// each showed and changed.
#include <cctype>
#include <filesystem>
#include <iostream>
#include <list>

#include "cli/changed_properties.h"
#include "cli/curve_pictures.h"
#include "cli/host_profile_option.h"
#include "cli/time_limit_option.h"
#include "cli/verbs.h"
#include "model/documents/project_document.h"
#include "model/json/json_reader.h"
#include "scenario/project_edits.h"
#include "scenario/run_account.h"
#include "stand_in.h"

namespace hostsim {

namespace {

// What the user does, in the order given: choose a command, or change the selection.
struct UserStep {
  // True when text holds a selection, false when it holds a menu text.
  bool select;
  std::string text;  // the menu text, or the selection as a scenario's select step writes it
};

const char kUsage[] =
    "usage: hostsim exec --module MODULE --project PROJECT.json [--settings FILE]\n"
    "                    [--select SELECTION] --command \"MENU TEXT\" [--select ...] [--command "
    "...]\n"
    "                    [--save OUT.json] [--plot DIR] [--timeout SECONDS] [--host-profile NAME]\n"
    "  SELECTION as in a scenario's select step, e.g. "
    "'{\"keys\": {\"Ball/Transform/Position\": [2, 3]}}'\n";

// Applies one --select to the project; false (with a message) when it names nothing there.
bool ApplySelection(StandIn& stand_in, const std::string& text) {
  try {
    const model::JsonReader::Json selection = model::JsonReader::Json::parse(text);
    // The selection is made directly on the model's project, outside any command. Text that is not
    // valid JSON throws in the parse above and ends in the same message as a selection that fails
    // here.
    Select(stand_in.host().model().EditProject(), model::JsonReader(selection, "--select"), "");
    return true;
  } catch (const std::exception& e) {
    std::cerr << "hostsim: " << e.what() << "\n";
    return false;
  }
}

// A file name's part made of a text: lower-case letters and digits, other runs as one "-".
std::string Slug(const std::string& text) {
  std::string slug;
  // The character is taken as unsigned because std::isalnum and std::tolower are undefined for
  // negative values, which bytes above 127 could otherwise give.
  for (unsigned char c : text) {
    if (std::isalnum(c)) {
      slug += static_cast<char>(std::tolower(c));
    } else if (!slug.empty() && slug.back() != '-') {
      // A dash is added only after a letter or digit, so runs collapse and none can lead:
      // "Ball/Transform/Position" becomes "ball-transform-position".
      slug += '-';
    }
  }
  while (!slug.empty() && slug.back() == '-') slug.pop_back();
  return slug;
}

// The pictures --plot asks for: one per property a command changed, and one of the layers whose
// in or out points it moved, drawn once every command has run. It keeps the projects before and
// after each command the pictures are drawn from.
class PlannedPictures {
 public:
  explicit PlannedPictures(std::string folder) : folder_(std::move(folder)) {}
  // The folder is empty when --plot was not given, and ExecVerb then skips AddCommand, which saves
  // copying the projects.
  bool wanted() const { return !folder_.empty(); }

  // Plans the pictures for one command and prints where each will go; the files themselves come
  // later, from Draw. The step number begins each file name, so the same command run twice does
  // not write over its own pictures.
  void AddCommand(int step, const std::string& command, const model::Project& before,
                  const model::Project& after) {
    const model::Project& kept_before = projects_.emplace_back(before);
    const model::Project& kept_after = projects_.emplace_back(after);
    // The copies are compared rather than the arguments, because the changes found point into
    // whatever was compared. The caller's projects need not outlast this call or stay as they are.
    for (const ChangedProperty& changed : ChangedProperties(kept_before, kept_after)) {
      const model::KindFacts& facts = model::FactsOf(changed.after->kind);
      // Such a property is told to the user and left out here, because a single one that cannot be
      // sampled would make DrawCurvePictures give up on all the pictures.
      if (facts.is_object || facts.dimensions == 0) {
        std::cout << "  no picture of " << changed.path << ": its values are not numbers\n";
        continue;
      }
      CurvePicture picture;
      // For step 2, the command "Easy Ease" and the path "Ball/Transform/Position", the file is
      // 2-easy-ease-ball-transform-position.png.
      picture.out = (std::filesystem::path(folder_) / (std::to_string(step) + "-" + Slug(command) +
                                                       "-" + Slug(changed.path) + ".png"))
                        .string();
      picture.title = command + ": " + changed.path + ", before (dashed) and after (solid)";
      picture.properties.push_back({changed.path, changed.before, changed.after});
      std::cout << "  picture of " << changed.path << ": " << picture.out << "\n";
      pictures_.push_back(std::move(picture));
    }
    const std::vector<ChangedLayer> layers = ChangedLayers(kept_before, kept_after);
    if (layers.empty()) return;
    CurvePicture picture;
    picture.out = (std::filesystem::path(folder_) /
                   (std::to_string(step) + "-" + Slug(command) + "-layers.png"))
                      .string();
    picture.title = command + ": in and out points, before (dashed) and after (solid)";
    std::string names;
    for (const ChangedLayer& changed : layers) {
      picture.layers.push_back({changed.path, changed.before, changed.after});
      names += (names.empty() ? "" : ", ") + changed.path;
    }
    std::cout << "  picture of the layers " << names << ": " << picture.out << "\n";
    pictures_.push_back(std::move(picture));
  }

  // Draws them; false (with a message) when that fails.
  bool Draw() const {
    // With nothing to draw, the folder is not made and the script is not started.
    if (pictures_.empty()) return true;
    std::error_code error;
    // A folder that already exists is not an error, so several runs can draw into the same one.
    std::filesystem::create_directories(folder_, error);
    const std::string failure =
        error ? "cannot make the folder " + folder_ : DrawCurvePictures(pictures_);
    if (failure.empty()) return true;
    std::cerr << "hostsim: " << failure << "\n";
    return false;
  }

 private:
  std::string folder_;
  std::list<model::Project> projects_;  // a list, so the pictures' pointers stay good
  std::vector<CurvePicture> pictures_;
};

}  // namespace

// Reads the options into an ordered list of steps, opens the project, loads the module and carries
// out the steps one by one. Saving and drawing wait until every step is done, so a return from
// inside the loop leaves neither a saved project nor pictures.
int ExecVerb(const Args& args) {
  std::string module_path, project_path, settings_path, save_path, plot_folder;
  std::vector<UserStep> steps;
  std::optional<double> time_limit;
  const model::HostProfile* profile = &model::DocumentedHost();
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
      // Commands and selections share one list, so each selection applies to the commands that
      // follow it on the command line.
      steps.push_back({false, args[++i]});
      any_command = true;
    } else if (args[i] == "--select" && has_value) {
      steps.push_back({true, args[++i]});
    } else if (args[i] == "--save" && has_value) {
      save_path = args[++i];
    } else if (args[i] == "--timeout" && has_value) {
      time_limit = ParseTimeLimit(args[++i]);
      usage = !time_limit;
    } else if (args[i] == "--plot" && has_value) {
      plot_folder = args[++i];
    } else if (args[i] == "--host-profile" && has_value) {
      profile = HostProfileOption(args[++i]);
      // An unknown profile returns without the usage text.
      if (!profile) return kExitUsage;
    } else {
      usage = true;
    }
  }
  // Selections alone are not enough: at least one command is required.
  if (usage || module_path.empty() || project_path.empty() || !any_command) {
    std::cerr << kUsage;
    return kExitUsage;
  }
  int open_code = kExitOk;
  std::unique_ptr<StandIn> opened = OpenStandIn(settings_path, project_path, &open_code);
  if (!opened) return open_code;
  StandIn& stand_in = *opened;
  // The profile and the time limit are set before the start and before the module loads, so both
  // are already in place when the module's code first runs.
  stand_in.host().set_profile(*profile);
  stand_in.set_time_limit(time_limit);
  stand_in.Start();
  if (int code = LoadForCommandLine(stand_in.session(), module_path)) return code;

  int exit_code = kExitOk;
  bool timed_out = false;
  PlannedPictures pictures(plot_folder);
  int command_number = 0;
  for (const UserStep& step : steps) {
    if (step.select) {
      std::cout << "> select " << step.text << "\n";
      if (!ApplySelection(stand_in, step.text)) return kExitUsage;
      continue;
    }
    const std::string& command = step.text;
    std::cout << "> " << command << "\n";
    // The mark is taken before the command because it supplies three things afterwards: the start
    // of the account, the number of runs so far and the project as it was.
    RunMark mark = MarkNow(stand_in);
    StandIn::CommandResult result = stand_in.RunCommand(command);
    // A missing item and a disabled one end the verb with the same exit code; only the message
    // tells them apart.
    if (!result.found || !result.enabled) {
      std::cerr << "hostsim: the Keyframe Assistant menu has no "
                << (result.found ? "enabled " : "") << "item \"" << command
                << "\" (hostsim menu MODULE lists them)\n";
      return kExitNoSuchCommand;
    }
    PrintAccount(stand_in, mark, std::cout);
    // One command can add several script runs. Those from mark.runs onwards are its own, and one
    // timeout among them is remembered to the end.
    for (size_t run = mark.runs; run < stand_in.runs().size(); ++run) {
      timed_out = timed_out || stand_in.runs()[run].outcome.timed_out;
    }
    if (int code = ReportStandInFailures(stand_in)) return code;
    // Only commands are counted, not selections, so the first command's pictures start with 1 even
    // after a --select.
    ++command_number;
    if (pictures.wanted()) {
      pictures.AddCommand(command_number, command, mark.project, stand_in.host().project());
    }
    if (result.code != A_Err_NONE) {
      std::cout << "  the command returned error code " << result.code << "\n";
      // An error code does not stop the loop: later commands still run, and a later success does
      // not clear the failure.
      exit_code = kExitCommandFailed;
    }
  }
  // The project is saved even after a command returned an error or ran past its time limit.
  if (!save_path.empty()) {
    try {
      stand_in.host().SaveDocument(save_path);
      std::cout << "saved the project to " << save_path << "\n";
    } catch (const std::exception& e) {
      std::cerr << "hostsim: " << e.what() << "\n";
      return kExitFailed;
    }
  }
  // The order of these tests decides which code wins when several apply: a timeout first, which
  // also skips the drawing, then a failed drawing, then misbehaviour, and last a command's error
  // code.
  if (timed_out) {
    std::cerr << "hostsim: a command's script ran past its time limit\n";
    return kExitTimedOut;
  }
  if (!pictures.Draw()) return kExitFailed;
  if (!stand_in.Misbehaviour().empty()) return kExitMisbehaved;
  return exit_code;
}

}  // namespace hostsim
