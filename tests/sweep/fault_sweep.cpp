#include "fault_sweep.h"

#include <algorithm>
#include <set>
#include <stdexcept>
#include <utility>

#include "model/documents/project_document.h"
#include "model/project/project_paths.h"
#include "model/scripting/script_surface.h"
#include "stand_in.h"

namespace quenvarlith_sweep {
namespace {

using hostsim::model::CallRecord;
using hostsim::model::FaultSwitch;
using hostsim::model::Project;
using hostsim::model::ProjectDocument;

// The calls of app, the project, the settings store and KeyframeEase belong to no object, so they
// have no second target.
bool IsAppLevel(const hostsim::model::Operation& op) {
  using namespace hostsim::model;
  const unsigned objects =
      kCompClass | kFootageClass | kFolderClass | kLayerClass | kGroupClass | kPropertyClass;
  return (op.classes & objects) == 0;
}

// The composition holding an object, and the object's path in it (empty for the composition).
std::pair<std::string, std::string> Place(const Project& project, int id) {
  for (const hostsim::model::Item& item : project.items) {
    if (item.id == id) return {hostsim::model::ItemRef(project, id), ""};
    std::string path = hostsim::model::PathInComp(item, id);
    if (!path.empty()) return {hostsim::model::ItemRef(project, item.id), path};
  }
  return {};
}

// What the user was told by the run, as SweepRow::told has it.
std::string Told(const hostsim::model::ScriptHost& host) {
  std::string told;
  for (const hostsim::model::AlertRecord& alert : host.alerts()) {
    const bool report = alert.title == hostsim::HostSession::kReportTitle;
    told += (told.empty() ? "" : " / ") + std::string(report ? "report: " : "alert: ") + alert.text;
  }
  for (const std::string& line : host.info_lines()) {
    told += (told.empty() ? "" : " / ") + std::string("info: ") + line;
  }
  return told;
}

// A report of a command stopped by an error says whether the command changed anything: what it
// says must be so, since the user undoes on its word.
void CheckWhatTheReportSays(SweepRow& row, bool unchanged, size_t steps) {
  const bool says_nothing_changed = row.told.find("Nothing was changed.") != std::string::npos;
  const bool says_undo = row.told.find("Edit > Undo once") != std::string::npos;
  if (says_nothing_changed && !unchanged) {
    row.broken.push_back("the user is told nothing was changed, but the run changed something");
  }
  if (says_undo && (unchanged || steps != 1)) {
    row.broken.push_back("the user is told one undo takes the run back, but it made " +
                         std::to_string(steps) + " undo step(s)");
  }
}

// The stand-in with the module loaded once, and the project and the clipboard each run starts
// from.
class Sweep {
 public:
  Sweep(const std::string& module_path, const std::string& project_path)
      : stand_in_("", module_path), base_(hostsim::model::LoadProjectDocument(project_path)) {
    std::string failed = stand_in_.Start();
    if (!failed.empty()) throw std::runtime_error("the module does not load: " + failed);
    // Paste Ease needs a record on the clipboard: what Copy Ease stores on the project as it is.
    Reset({});
    stand_in_.RunCommand("Copy Ease");
    clipboard_ = stand_in_.host().settings().sections();
    if (clipboard_.empty()) throw std::runtime_error("Copy Ease stored no record to paste");
  }

  // Runs the command with no fault, logging every call; keeps what it leaves.
  std::vector<CallRecord> Clean(const std::string& command) {
    std::vector<CallRecord> log;
    command_ = command;
    Reset({});
    stand_in_.host().model().set_call_log(&log);
    stand_in_.RunCommand(command);
    stand_in_.host().model().set_call_log(nullptr);
    clean_after_ = Now();
    return log;
  }

  SweepRow Faulted(const std::string& command, const FaultSwitch& fault, std::string form,
                   std::string target) {
    SweepRow row{command, fault.operation, std::move(form), std::move(target), "", "-", "", {}};
    Reset({fault});
    hostsim::model::ScriptHost& host = stand_in_.host();
    const Project before = host.project();
    const State state_before = Now();
    const size_t steps_before = host.UndoStepsMade();
    const size_t misbehaviour_before = stand_in_.Misbehaviour().size();
    const size_t runs_before = stand_in_.runs().size();
    hostsim::StandIn::CommandResult result = stand_in_.RunCommand(command);
    if (!result.found || !result.enabled) row.broken.push_back("the command is not on the menu");
    for (size_t i = runs_before; i < stand_in_.runs().size(); ++i) {
      if (stand_in_.runs()[i].outcome.error) row.ended = "threw";
    }

    const Project after = host.project();
    const size_t steps = host.UndoStepsMade() - steps_before;
    const std::vector<std::string> misbehaviour = stand_in_.Misbehaviour();
    for (size_t i = misbehaviour_before; i < misbehaviour.size(); ++i) {
      row.broken.push_back("misbehaviour: " + misbehaviour[i]);
    }
    if (host.model().undo().open()) row.broken.push_back("an undo group is still open");
    row.told = Told(host);
    const bool unchanged = after == before && Now() == state_before;
    CheckWhatTheReportSays(row, unchanged, steps);
    if (unchanged) {
      row.outcome = host.alerts().empty() ? "unchanged, silent" : "unchanged, alert";
      if (steps != 0) row.broken.push_back("unchanged, yet " + std::to_string(steps) + " step(s)");
    } else {
      row.outcome = Now() == clean_after_ ? "changed" : "partly changed";
      if (after == before) {
        if (steps != 0) row.broken.push_back("the project is unchanged, yet there is a step");
      } else if (steps != 1) {
        row.broken.push_back("changed in " + std::to_string(steps) + " undo steps, not one");
      } else if (!host.Undo() || host.project() != before) {
        row.broken.push_back("undoing the step does not restore the project");
      }
    }
    return row;
  }

  const Project& project() const { return base_.project; }

  // The module's items on the Keyframe Assistant menu, top first: the commands to sweep.
  std::vector<std::string> Commands() {
    std::vector<std::string> commands;
    for (const hostsim::MenuItem& item : stand_in_.session().keyframe_assistant_menu().items()) {
      if (item.from_module) commands.push_back(item.text);
    }
    return commands;
  }

 private:
  // What a command changes: the project, and the clipboard in the settings.
  using State = std::pair<Project, hostsim::model::SettingsStore::Sections>;
  State Now() { return {stand_in_.host().project(), stand_in_.host().settings().sections()}; }

  // The project as the document has it, with these faults, no undo history, the clipboard as
  // Copy Ease left it, and no alerts, Info lines or misbehaviour of earlier runs.
  void Reset(std::vector<FaultSwitch> faults) {
    ProjectDocument document = base_;
    document.faults = std::move(faults);
    stand_in_.host().OpenDocument(document);
    // Copy Ease starts from an empty clipboard, so that what it stores shows.
    const bool copying = command_ == "Copy Ease";
    for (const auto& [section, keys] : clipboard_) {
      for (const auto& [key, text] : keys) {
        stand_in_.host().settings().Put(section, key, copying ? "" : text);
      }
    }
    stand_in_.host().ClearRecords();
  }

  hostsim::StandIn stand_in_;
  ProjectDocument base_;
  hostsim::model::SettingsStore::Sections clipboard_;
  std::string command_;
  State clean_after_;
};

// The second distinct object and key the operation was called with, if any.
const CallRecord* SecondTarget(const std::vector<CallRecord>& log, const std::string& operation) {
  std::set<std::pair<int, std::optional<int>>> seen;
  for (const CallRecord& call : log) {
    if (call.operation != operation || call.id == 0) continue;
    seen.insert({call.id, call.key});
    if (seen.size() == 2) return &call;
  }
  return nullptr;
}

}  // namespace

std::vector<SweepRow> RunSweep(const std::string& module_path, const std::string& project_path) {
  Sweep sweep(module_path, project_path);
  std::vector<SweepRow> rows;
  for (const std::string& command : sweep.Commands()) {
    const std::vector<CallRecord> log = sweep.Clean(command);
    for (const hostsim::model::Operation& op : hostsim::model::ScriptSurface()) {
      const std::string operation = op.name;
      FaultSwitch every;
      every.operation = operation;
      rows.push_back(sweep.Faulted(command, every, "every", "-"));

      if (!IsAppLevel(op)) {
        if (const CallRecord* second = SecondTarget(log, operation)) {
          FaultSwitch one = every;
          std::tie(one.comp, one.path) = Place(sweep.project(), second->id);
          one.key = second->key;
          std::string target = one.path.empty() ? one.comp : one.path;
          if (one.key) target += " key " + std::to_string(*one.key);
          rows.push_back(sweep.Faulted(command, one, "second", target));
        } else {
          rows.push_back({command, operation, "second", "-", "not called twice", "-", "-", {}});
        }
      }
      if (op.kind == hostsim::model::OperationKind::kLookup) {
        FaultSwitch nothing = every;
        nothing.action = FaultSwitch::Action::kNothing;
        rows.push_back(sweep.Faulted(command, nothing, "nothing", "-"));
      }
    }
  }
  return rows;
}

std::string TableLine(const SweepRow& row) {
  return row.command + "\t" + row.operation + "\t" + row.fault + "\t" + row.target + "\t" +
         row.outcome + "\t" + row.ended + "\t" + (row.told.empty() ? "(nothing)" : row.told);
}

bool Silent(const SweepRow& row) {
  return row.told.empty();
}

}  // namespace quenvarlith_sweep
