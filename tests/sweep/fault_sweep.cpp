#include "fault_sweep.h"

#include <algorithm>
#include <set>
#include <stdexcept>
#include <utility>

#include "model/behaviour/host_behaviour.h"
#include "model/documents/project_document.h"
#include "model/project/project_paths.h"
#include "model/scripting/script_surface.h"
#include "stand_in.h"
#include "sweep_words.h"

namespace quenvarlith_sweep {
namespace {

using hostsim::model::CallRecord;
using hostsim::model::FaultSwitch;
using hostsim::model::HostProfile;
using hostsim::model::Project;
using hostsim::model::ProjectDocument;

// What the clipboard holds before each Copy Ease run: a record of its own, so that a run that
// loses it, or keeps it where it says the copy is stored, shows.
const char kEarlierRecord[] =
    "({mode:\"key\", inE:[{n:null, s:0, f:33}], outE:[{n:null, s:0, f:33}], inT:6613, "
    "outT:6613})";

// Refusals that change what a later call of the same command does, refused together: the
// continuity and auto-Bezier calls around an ease set, the reads that check them, a save and
// the save that puts the earlier record back, an in or out point and the one that puts it back,
// and an undo group that cannot be closed after a command that stopped. A call number picks the
// later of two calls of one operation.
struct Combination {
  const char* commands;  // the commands it applies to: "Copy", "Paste" or "Trim" (a prefix)
  std::vector<std::pair<const char*, int>> refusals;  // operation, and its call (0: every call)
};

const std::vector<Combination>& Combinations() {
  static const std::vector<Combination> combinations = {
      {"Paste", {{"setTemporalContinuousAtKey", 0}, {"setTemporalEaseAtKey", 0}}},
      {"Paste", {{"setTemporalAutoBezierAtKey", 0}, {"setTemporalEaseAtKey", 0}}},
      {"Paste",
       {{"setTemporalContinuousAtKey", 0},
        {"setTemporalAutoBezierAtKey", 0},
        {"setTemporalEaseAtKey", 2}}},
      {"Paste", {{"setTemporalContinuousAtKey", 0}, {"keyTemporalContinuous", 0}}},
      {"Paste", {{"setTemporalAutoBezierAtKey", 0}, {"keyTemporalAutoBezier", 0}}},
      {"Paste", {{"setTemporalAutoBezierAtKey", 0}, {"keyInTemporalEase", 0}}},
      {"Paste", {{"setTemporalContinuousAtKey", 2}, {"setInterpolationTypeAtKey", 2}}},
      {"Paste", {{"setTemporalEaseAtKey", 2}, {"endUndoGroup", 0}}},
      {"Copy", {{"getSetting", 2}}},
      {"Copy", {{"saveSetting", 2}}},
      {"Copy", {{"getSetting", 2}, {"saveSetting", 2}}},
      {"Copy", {{"keyValue", 0}, {"getSetting", 2}, {"saveSetting", 2}}},
      {"Trim", {{"outPoint=", 0}, {"inPoint=", 2}}},
      {"Trim", {{"inPoint=", 0}, {"outPoint=", 2}}},
      {"Trim", {{"inPoint=", 2}, {"outPoint=", 2}, {"endUndoGroup", 0}}},
  };
  return combinations;
}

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

// The stand-in with the module loaded once, and the project and the clipboard each run starts
// from.
class Sweep {
 public:
  Sweep(const std::string& module_path, const SweepProject& project)
      : stand_in_("", module_path),
        name_(project.name),
        base_(hostsim::model::LoadProjectDocument(project.path)) {
    std::string failed = stand_in_.Start();
    if (!failed.empty()) throw std::runtime_error("the module does not load: " + failed);
  }

  // Runs under this host profile from now on. Paste Ease needs a record on the clipboard: what
  // Copy Ease stores on the project as it is, on this host.
  void Use(const HostProfile& profile) {
    profile_ = &profile;
    command_.clear();
    clipboard_.clear();
    Reset({});
    stand_in_.RunCommand("Copy Ease");
    clipboard_ = stand_in_.host().settings().sections();
    if (clipboard_.empty()) {
      throw std::runtime_error(name_ + ": Copy Ease stored no record to paste");
    }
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

  SweepRow Faulted(const std::vector<FaultSwitch>& faults, std::string operation, std::string form,
                   std::string target) {
    SweepRow row{name_,
                 profile_->name,
                 command_,
                 std::move(operation),
                 std::move(form),
                 std::move(target),
                 "",
                 "-",
                 "",
                 "",
                 {}};
    Reset(faults);
    hostsim::model::ScriptHost& host = stand_in_.host();
    const State state_before = Now();
    const size_t steps_before = host.UndoStepsMade();
    const size_t misbehaviour_before = stand_in_.Misbehaviour().size();
    const size_t runs_before = stand_in_.runs().size();
    hostsim::StandIn::CommandResult result = stand_in_.RunCommand(command_);
    if (!result.found || !result.enabled) row.broken.push_back("the command is not on the menu");
    for (size_t i = runs_before; i < stand_in_.runs().size(); ++i) {
      if (stand_in_.runs()[i].outcome.error) row.ended = "threw";
    }

    const State after = Now();
    const size_t steps = host.UndoStepsMade() - steps_before;
    const std::vector<std::string> misbehaviour = stand_in_.Misbehaviour();
    for (size_t i = misbehaviour_before; i < misbehaviour.size(); ++i) {
      row.broken.push_back("misbehaviour: " + misbehaviour[i]);
    }
    if (host.model().undo().open()) row.broken.push_back("an undo group is still open");
    row.told = Told(host);
    const std::string untrue =
        UntrueWords({command_, row.told, &state_before.first, &after.first, &clean_after_.first,
                     Clipboard(state_before), Clipboard(after), Clipboard(clean_after_), steps});
    row.words = untrue.empty() ? "true" : "false: " + untrue;
    if (!untrue.empty()) row.broken.push_back("the words are not so: " + untrue);

    const bool unchanged = after == state_before;
    if (unchanged) {
      row.outcome = host.alerts().empty() ? "unchanged, silent" : "unchanged, alert";
      if (steps != 0) row.broken.push_back("unchanged, yet " + std::to_string(steps) + " step(s)");
    } else {
      row.outcome = after == clean_after_ ? "changed" : "partly changed";
      if (after.first == state_before.first) {
        if (steps != 0) row.broken.push_back("the project is unchanged, yet there is a step");
      } else if (steps != 1) {
        row.broken.push_back("changed in " + std::to_string(steps) + " undo steps, not one");
      } else if (!host.Undo() || host.project() != state_before.first) {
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

  // The clipboard record's text in a state, "" where none is stored.
  std::string Clipboard(const State& state) const {
    for (const auto& [section, keys] : clipboard_) {
      auto in = state.second.find(section);
      if (in == state.second.end()) return "";
      for (const auto& entry : keys) {
        auto found = in->second.find(entry.first);
        return found == in->second.end() ? "" : found->second;
      }
    }
    return "";
  }

  // The project as the document has it, under the profile, with these faults, no undo history,
  // the clipboard as Copy Ease left it (an earlier record of its own for Copy Ease), and no
  // alerts, Info lines or misbehaviour of earlier runs.
  void Reset(std::vector<FaultSwitch> faults) {
    ProjectDocument document = base_;
    document.faults = std::move(faults);
    stand_in_.host().set_profile(*profile_);
    stand_in_.host().OpenDocument(document);
    const bool copying = command_ == "Copy Ease";
    for (const auto& [section, keys] : clipboard_) {
      for (const auto& [key, text] : keys) {
        stand_in_.host().settings().Put(section, key, copying ? kEarlierRecord : text);
      }
    }
    stand_in_.host().ClearRecords();
  }

  hostsim::StandIn stand_in_;
  std::string name_;
  ProjectDocument base_;
  const HostProfile* profile_ = &hostsim::model::DocumentedHost();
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

// Every operation refused alone, in each of its three ways.
void SingleRefusals(Sweep& sweep, const std::string& command, std::vector<SweepRow>& rows) {
  const std::vector<CallRecord> log = sweep.Clean(command);
  for (const hostsim::model::Operation& op : hostsim::model::ScriptSurface()) {
    const std::string operation = op.name;
    FaultSwitch every;
    every.operation = operation;
    rows.push_back(sweep.Faulted({every}, operation, "every", "-"));

    if (!IsAppLevel(op)) {
      if (const CallRecord* second = SecondTarget(log, operation)) {
        FaultSwitch one = every;
        std::tie(one.comp, one.path) = Place(sweep.project(), second->id);
        one.key = second->key;
        std::string target = one.path.empty() ? one.comp : one.path;
        if (one.key) target += " key " + std::to_string(*one.key);
        rows.push_back(sweep.Faulted({one}, operation, "second", target));
      } else {
        SweepRow skipped = rows.back();
        skipped.fault = "second";
        skipped.outcome = "not called twice";
        skipped.ended = skipped.words = skipped.told = "-";
        skipped.broken.clear();
        rows.push_back(skipped);
      }
    }
    if (op.kind == hostsim::model::OperationKind::kLookup) {
      FaultSwitch nothing = every;
      nothing.action = FaultSwitch::Action::kNothing;
      rows.push_back(sweep.Faulted({nothing}, operation, "nothing", "-"));
    }
  }
}

// The refusals that change what a later call does, together.
void CombinedRefusals(Sweep& sweep, const std::string& command, std::vector<SweepRow>& rows) {
  sweep.Clean(command);
  for (const Combination& combination : Combinations()) {
    if (command.rfind(combination.commands, 0) != 0) continue;
    std::vector<FaultSwitch> faults;
    std::string operations, forms;
    for (const auto& [operation, call] : combination.refusals) {
      FaultSwitch fault;
      fault.operation = operation;
      if (call > 0) fault.call = call;
      faults.push_back(fault);
      operations += (operations.empty() ? "" : " + ") + std::string(operation);
      forms += (forms.empty() ? "" : " + ") +
               (call > 0 ? "call " + std::to_string(call) : std::string("every"));
    }
    rows.push_back(sweep.Faulted(faults, operations, forms, "-"));
  }
}

}  // namespace

std::vector<SweepRow> RunSweep(const std::string& module_path,
                               const std::vector<SweepProject>& projects,
                               const std::vector<std::string>& profiles) {
  std::vector<SweepRow> rows;
  for (const SweepProject& project : projects) {
    Sweep sweep(module_path, project);
    for (const std::string& name : profiles) {
      const HostProfile* profile = hostsim::model::FindHostProfile(name);
      if (profile == nullptr) throw std::runtime_error("no host profile \"" + name + "\"");
      sweep.Use(*profile);
      for (const std::string& command : sweep.Commands()) {
        SingleRefusals(sweep, command, rows);
        CombinedRefusals(sweep, command, rows);
      }
    }
  }
  return rows;
}

std::string TableLine(const SweepRow& row) {
  return row.project + "\t" + row.profile + "\t" + row.command + "\t" + row.operation + "\t" +
         row.fault + "\t" + row.target + "\t" + row.outcome + "\t" + row.ended + "\t" + row.words +
         "\t" + (row.told.empty() ? "(nothing)" : row.told);
}

bool Silent(const SweepRow& row) {
  return row.told.empty();
}

}  // namespace quenvarlith_sweep
