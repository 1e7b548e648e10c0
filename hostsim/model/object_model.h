// The scripting object model's operations in plain C++, with the host's rules: what each call
// gives, what it refuses and with which message. Objects are named by their id (0 for app-level
// calls). Every operation counts itself, obeys the fault switches and throws HostError for what
// the host refuses; every change goes through the undo history, and a change made outside an undo
// group is recorded as misbehaviour. The script engine's bindings are a thin layer over this.
#ifndef QUENVARLITH_HOSTSIM_MODEL_OBJECT_MODEL_H
#define QUENVARLITH_HOSTSIM_MODEL_OBJECT_MODEL_H

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "model/fault_switches.h"
#include "model/node_index.h"
#include "model/project.h"
#include "model/settings_store.h"
#include "model/undo_history.h"

namespace hostsim::model {

// The host's limits for a layer's in and out points, in seconds.
constexpr double kEarliestPoint = -10800;
constexpr double kLatestPoint = 10800;
// The host's limits for an ease's influence, in percent.
constexpr double kLeastInfluence = 0.1;
constexpr double kMostInfluence = 100;

class ObjectModel {
 public:
  explicit ObjectModel(SettingsStore& settings) : settings_(settings) {}
  ObjectModel(const ObjectModel&) = delete;
  ObjectModel& operator=(const ObjectModel&) = delete;

  // The open project. SetProject opens another one, with no undo history.
  const Project& project() const { return project_; }
  void SetProject(Project project);
  // For changes the host makes itself between runs (the user selecting keys, say): they are
  // neither undo steps nor misbehaviour. Ask again after each change, as the reference is only
  // good until the next lookup.
  Project& EditProject();

  const UndoHistory& undo() const { return undo_; }
  // Undoes the last step: the project is again exactly as it was before it. False when there is
  // none.
  bool Undo();
  // Forgets the undo history and any open group, as a restarted host does.
  void ClearHistory() { undo_.Clear(); }
  // At the end of a run: a group the script left open is closed, as the host does, and held
  // against the script.
  void CloseGroupLeftOpen();

  FaultSwitches& faults() { return faults_; }
  const FaultSwitches& faults() const { return faults_; }
  SettingsStore& settings() { return settings_; }

  // Calls of each operation since the last reset (the host resets them before every run).
  int Calls(const std::string& operation) const;
  const std::map<std::string, int>& calls() const { return calls_; }
  void ResetCalls() { calls_.clear(); }

  // What a script did that the host would hold against it.
  const std::vector<std::string>& misbehaviour() const { return misbehaviour_; }
  void Misbehaved(const std::string& what) { misbehaviour_.push_back(what); }
  void ClearMisbehaviour() { misbehaviour_.clear(); }

  // Looks an object up without calling the host (for the bindings, to choose an object's shape).
  const NodeRef* Find(int id);

  // app, the project and the settings store.
  void Touch(const char* operation);  // app.project, app.settings: counted, switchable
  int ActiveItem();                   // an item id, or 0 for none
  void BeginUndoGroup(const std::string& name);
  void EndUndoGroup();
  void SaveSetting(const std::string& section, const std::string& key, const std::string& value);
  bool HaveSetting(const std::string& section, const std::string& key);
  std::string GetSetting(const std::string& section, const std::string& key);
  void NewKeyframeEase();  // new KeyframeEase(speed, influence): counted, switchable

  // Items, layers, groups and properties.
  std::string Name(int id);

  // Compositions.
  double FrameDuration(int comp);
  double FrameRate(int comp);
  std::vector<int> SelectedLayers(int comp);
  std::vector<int> SelectedProperties(int comp);
  int NumLayers(int comp);
  std::optional<int> LayerAt(int comp, int index);

  // Layers.
  int Index(int layer);
  bool Locked(int layer);
  void SetLocked(int layer, bool locked);
  double InPoint(int layer);
  double OutPoint(int layer);
  void SetInPoint(int layer, double seconds);
  void SetOutPoint(int layer, double seconds);

  // Layers (as root groups), groups and properties.
  std::string MatchName(int id);
  int PropertyType(int id);
  int PropertyIndex(int id);
  int NumProperties(int group);
  std::optional<int> Property(int group, int index);                // nothing past the last index
  std::optional<int> Property(int group, const std::string& name);  // by name or match name

  // Leaf properties; key indices are 1-based.
  int PropertyValueType(int property);
  int NumKeys(int property);
  double KeyTime(int property, int key);
  // The selected keys in the host's order: not ascending (the highest first, then the others
  // from the lowest up), so a script that forgets to sort them is caught.
  std::vector<int> SelectedKeys(int property);
  KeyValue KeyValueAt(int property, int key);
  std::vector<Ease> KeyInTemporalEase(int property, int key);
  std::vector<Ease> KeyOutTemporalEase(int property, int key);
  void SetTemporalEaseAtKey(int property, int key, const std::vector<Ease>& in,
                            const std::vector<Ease>& out);
  int KeyInInterpolationType(int property, int key);
  int KeyOutInterpolationType(int property, int key);
  bool IsInterpolationTypeValid(int property, int type);
  void SetInterpolationTypeAtKey(int property, int key, int in, int out);
  void SetTemporalContinuousAtKey(int property, int key, bool continuous);
  bool KeyTemporalContinuous(int property, int key);

 private:
  // Counts the call and applies the fault switches: throws for a switch that throws, and returns
  // true for one that makes a lookup give nothing.
  bool Enter(const char* operation, int id, std::optional<int> key = std::nullopt);
  const NodeRef& Ref(int id);
  Item& Comp(int id);
  Layer& LayerOf(int id);
  PropertyNode& Leaf(int id);
  // The children of a layer or group; throws for anything else.
  const std::vector<PropertyNode>& Children(int group);
  Key& KeyOf(const char* operation, PropertyNode& property, int key);
  // Runs one change of the project, under the undo rules.
  template <typename Change>
  void Changing(const char* operation, Change change);
  void SetPoint(const char* operation, int layer, double seconds, bool in_point);

  SettingsStore& settings_;
  Project project_;
  NodeIndex index_;
  bool index_stale_ = true;
  UndoHistory undo_;
  FaultSwitches faults_;
  std::map<std::string, int> calls_;
  std::vector<std::string> misbehaviour_;
};

}  // namespace hostsim::model

#endif  // QUENVARLITH_HOSTSIM_MODEL_OBJECT_MODEL_H
