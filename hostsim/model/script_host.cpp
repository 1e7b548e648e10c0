/*
 * Ties an open project document, a host profile and a settings store to the object model that
 * scripts call. The ways of opening a document all end in one overload, which checks the fault
 * switches before it replaces the project. Profile and document switches meet in ApplyBehaviour,
 * so it must run again whenever either changes. Around a run, call counters are reset before and a
 * forgotten undo group is closed after, which leaves both readable between runs. The finders
 * resolve a path to an id, then walk the project for it; their pointers reach into that project
 * and end with it.
 */
#include "model/script_host.h"

#include "model/project/project_paths.h"
#include "model/scripting/script_bindings.h"
#include "model/scripting/script_surface.h"

namespace hostsim::model {

bool operator==(const AlertRecord& a, const AlertRecord& b) {
  return a.text == b.text && a.title == b.title;
}

// The model is built from settings_, so settings_ must stay declared before model_.
ScriptHost::ScriptHost(const std::string& settings_file)
    : settings_(settings_file), model_(settings_), profile_(&DocumentedHost()) {
  ApplyBehaviour();
}

void ScriptHost::OpenDocument(const std::string& path) {
  OpenDocument(LoadProjectDocument(path));
}

void ScriptHost::OpenDocumentText(const std::string& text) {
  OpenDocument(ReadProjectDocument(text));
}

void ScriptHost::OpenDocument(const ProjectDocument& document) {
  // Checked whole before anything changes, so a refused document leaves the open project as it was.
  FaultSwitches faults;
  for (const FaultSwitch& fault : document.faults) {
    try {
      // Matched against the incoming project, since the model still holds the old one here.
      AddFaultSwitch(faults, fault, document.project);
    } catch (const std::invalid_argument& e) {
      throw DocumentError(std::string("faults: ") + e.what());
    }
  }
  model_.SetProject(document.project);
  model_.faults() = std::move(faults);
  switches_ = document.host;
  ApplyBehaviour();
}

void ScriptHost::AddFault(const FaultSwitch& fault) {
  AddFaultSwitch(model_.faults(), fault, project());
}

// Only the address is kept, so the profile must outlive this host.
void ScriptHost::set_profile(const HostProfile& profile) {
  profile_ = &profile;
  ApplyBehaviour();
}

void ScriptHost::ApplyBehaviour() {
  const HostBehaviour behaviour = Decide(profile_->behaviour, switches_);
  settings_.set_value_limit(behaviour.settings_value_limit);
  settings_.set_refuses(behaviour.settings_limit_refuses);
  model_.set_undo_levels(behaviour.undo_levels);
  model_.set_behaviour(behaviour);
}

ProjectDocument ScriptHost::Document() const {
  ProjectDocument document;
  document.project = project();
  document.faults = model_.faults().all();
  document.host = switches_;
  return document;
}

// An active item that is not a composition gives null, just as an unknown name does.
const Item* ScriptHost::FindComp(const std::string& comp) const {
  const Item* item = nullptr;
  if (comp.empty()) {
    for (const Item& candidate : project().items) {
      if (candidate.id == project().active_item) item = &candidate;
    }
  } else {
    item = FindItem(project(), comp);
  }
  return item && item->type == ItemType::kComp ? item : nullptr;
}

const Layer* ScriptHost::FindLayer(const std::string& path, const std::string& comp) const {
  const Item* item = FindComp(comp);
  if (!item) return nullptr;
  std::string error;
  int id = FindInComp(*item, path, &error);
  // Only the layers' own ids are compared, so a path that ends at a property gives null.
  for (const Layer& layer : item->layers) {
    if (layer.id == id) return &layer;
  }
  return nullptr;
}

namespace {

// Searches depth first, testing each node before its children.
const PropertyNode* FindNode(const std::vector<PropertyNode>& nodes, int id) {
  for (const PropertyNode& node : nodes) {
    if (node.id == id) return &node;
    if (const PropertyNode* found = FindNode(node.children, id)) return found;
  }
  return nullptr;
}

}  // namespace

const PropertyNode* ScriptHost::FindProperty(const std::string& path,
                                             const std::string& comp) const {
  const Item* item = FindComp(comp);
  if (!item) return nullptr;
  std::string error;
  int id = FindInComp(*item, path, &error);
  for (const Layer& layer : item->layers) {
    if (const PropertyNode* found = FindNode(layer.properties, id)) return found;
  }
  return nullptr;
}

// Keys count from 1 as in scripts: key 2 is keys[1], and key 0 or one past the last gives null.
const Key* ScriptHost::FindKey(const std::string& path, int key, const std::string& comp) const {
  const PropertyNode* property = FindProperty(path, comp);
  if (!property || key < 1 || key > static_cast<int>(property->keys.size())) return nullptr;
  return &property->keys[key - 1];
}

std::vector<std::string> ScriptHost::UndoStepNames() const {
  std::vector<std::string> names;
  for (const UndoStep& step : model_.undo().steps()) names.push_back(step.name);
  return names;
}

// Alerts and Info lines are kept; ClearRecords drops those.
void ScriptHost::Restart() {
  settings_.Reload();
  model_.ClearHistory();
  model_.ResetCalls();
}

void ScriptHost::ClearRecords() {
  alerts_.clear();
  info_lines_.clear();
  model_.ClearMisbehaviour();
}

void ScriptHost::Alert(const std::string& text, const std::string& title) {
  alerts_.push_back({text, title});
}

void ScriptHost::WriteLn(const std::string& text) {
  info_lines_.push_back(text);
}

void ScriptHost::InstallGlobals(duk_context* ctx) {
  InstallObjectModel(ctx, model_);
}

void ScriptHost::BeforeRun() {
  model_.ResetCalls();
}

void ScriptHost::AfterRun() {
  model_.CloseGroupLeftOpen();
}

}  // namespace hostsim::model
