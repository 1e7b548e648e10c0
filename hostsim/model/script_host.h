// The host side of the scripting object model for one session of the stand-in host: it owns the
// open project with its undo history, the settings store, the fault switches, the call counters
// and the records of alerts and Info lines, and it is what the script engine calls (EngineHost).
//
//   ScriptHost host("prefs.json");          // the settings file outlives the session
//   host.OpenDocument("examples/bouncing-title.json");
//   hostsim::DukEngine engine(host);        // installs app, CompItem, KeyframeEase, ...
//   engine.Run(text);
//   host.undo_steps(), host.alerts(), host.FindKey("Title/Transform/Position", 2), ...
#ifndef QUENVARLITH_HOSTSIM_MODEL_SCRIPT_HOST_H
#define QUENVARLITH_HOSTSIM_MODEL_SCRIPT_HOST_H

#include <string>
#include <vector>

#include "engine/engine_host.h"
#include "model/behaviour/host_behaviour.h"
#include "model/documents/project_document.h"
#include "model/scripting/object_model.h"
#include "model/state/settings_store.h"

namespace hostsim::model {

struct AlertRecord {
  std::string text;
  std::string title;
};
bool operator==(const AlertRecord& a, const AlertRecord& b);

class ScriptHost : public EngineHost {
 public:
  // With an empty path the settings live in memory only.
  explicit ScriptHost(const std::string& settings_file = {});
  ScriptHost(const ScriptHost&) = delete;
  ScriptHost& operator=(const ScriptHost&) = delete;

  // Project documents. Opening one replaces the project, its fault switches and host switches,
  // and starts a fresh undo history. Errors throw DocumentError.
  void OpenDocument(const std::string& path);
  void OpenDocumentText(const std::string& text);
  void OpenDocument(const ProjectDocument& document);
  ProjectDocument Document() const;

  // The host profile: the behaviour of every host switch a document leaves unset. "documented"
  // unless chosen; it holds for the open document and the ones opened after.
  void set_profile(const HostProfile& profile);
  const HostProfile& profile() const { return *profile_; }
  const HostBehaviour& behaviour() const { return model_.behaviour(); }
  std::string DocumentText() const { return WriteProjectDocument(Document()); }
  void SaveDocument(const std::string& path) const { SaveProjectDocument(Document(), path); }

  ObjectModel& model() { return model_; }
  const Project& project() const { return model_.project(); }

  // Finds a layer, property or key by path (see project_paths.h), in the named composition or,
  // without one, in the active item. Null when there is none.
  const Layer* FindLayer(const std::string& path, const std::string& comp = {}) const;
  const PropertyNode* FindProperty(const std::string& path, const std::string& comp = {}) const;
  const Key* FindKey(const std::string& path, int key, const std::string& comp = {}) const;
  const Item* FindComp(const std::string& comp = {}) const;

  // The undo stack, oldest first; Undo takes back the last step and restores the project exactly.
  std::vector<std::string> UndoStepNames() const;
  size_t UndoStepsMade() const { return model_.undo().steps_made(); }
  bool Undo() { return model_.Undo(); }

  SettingsStore& settings() { return settings_; }

  // The host quits and starts again with the same settings file: the settings are read anew, the
  // undo history and counters are gone, the project is reopened as it stands. A new engine heap
  // must be made for the new session.
  void Restart();

  const std::vector<AlertRecord>& alerts() const { return alerts_; }
  const std::vector<std::string>& info_lines() const { return info_lines_; }
  const std::vector<std::string>& misbehaviour() const { return model_.misbehaviour(); }
  void ClearRecords();

  // Object-model calls of the last run, per operation (named as in script_surface.h).
  int Calls(const std::string& operation) const { return model_.Calls(operation); }
  const std::map<std::string, int>& calls() const { return model_.calls(); }

  // Fault switches; the object is found in the current project (std::invalid_argument if not).
  void AddFault(const FaultSwitch& fault);
  void ClearFaults() { model_.faults().Clear(); }

  // EngineHost.
  void Alert(const std::string& text, const std::string& title) override;
  void WriteLn(const std::string& text) override;
  void InstallGlobals(duk_context* ctx) override;
  void BeforeRun() override;
  void AfterRun() override;

 private:
  // Sets what the profile and the open document's switches decide.
  void ApplyBehaviour();

  SettingsStore settings_;
  ObjectModel model_;
  const HostProfile* profile_;
  HostSwitches switches_;  // the open document's
  std::vector<AlertRecord> alerts_;
  std::vector<std::string> info_lines_;
};

}  // namespace hostsim::model

#endif  // QUENVARLITH_HOSTSIM_MODEL_SCRIPT_HOST_H
