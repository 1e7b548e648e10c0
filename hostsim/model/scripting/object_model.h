// The scripting object model's operations in plain C++, with the host's rules: what each call
// gives, what it refuses and with which message. Objects are named by their id (0 for app-level
// calls). Every operation takes its entry of the script surface (script_surface.h): under that
// entry's name it counts itself, obeys the fault switches and names itself when it refuses. It
// throws HostError for what the host refuses; every change goes through the undo history, and a
// change made outside an undo group is recorded as misbehaviour. The handlers of the script
// surface are a thin layer over this.
#ifndef QUENVARLITH_HOSTSIM_MODEL_SCRIPTING_OBJECT_MODEL_H
#define QUENVARLITH_HOSTSIM_MODEL_SCRIPTING_OBJECT_MODEL_H

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "model/behaviour/fault_switches.h"
#include "model/behaviour/host_behaviour.h"
#include "model/project/node_index.h"
#include "model/project/project.h"
#include "model/scripting/operation.h"
#include "model/state/settings_store.h"
#include "model/state/undo_history.h"

namespace hostsim::model {

// The host's limits for a layer's in and out points, in seconds.
constexpr double kEarliestPoint = -10800;
constexpr double kLatestPoint = 10800;
// The host's limits for a layer's stretch, in percent (0 is not one).
constexpr double kLeastStretch = -9900;
constexpr double kMostStretch = 9900;
// The host's limits for an ease's influence, in percent.
constexpr double kLeastInfluence = 0.1;
constexpr double kMostInfluence = 100;
// Whether a KeyframeEase a script makes or changes may hold this influence; the host's words for
// one it may not ("the influence 0 is out of range 0.1 to 100"). The getters report what a project
// stored, which may lie outside (0, 104.626).
bool InfluenceHeld(double influence);
std::string InfluenceRefusal(double influence);

// One call of an operation: on which object (0 for app-level calls) and with which key index.
struct CallRecord {
  std::string operation;
  int id = 0;
  std::optional<int> key;
};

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
  // The host's number of undo levels (the host switch "undoLevels").
  void set_undo_levels(int levels) { undo_.set_levels(levels); }
  // At the end of a run: a group the script left open is closed, as the host does, and held
  // against the script, unless the script's own endUndoGroup failed in the host: then the
  // host closes it without blame, as the step the script meant to make.
  void CloseGroupLeftOpen();

  // The host's behaviour where host versions differ (host_behaviour.h).
  void set_behaviour(const HostBehaviour& behaviour) { behaviour_ = behaviour; }
  const HostBehaviour& behaviour() const { return behaviour_; }

  FaultSwitches& faults() { return faults_; }
  const FaultSwitches& faults() const { return faults_; }
  SettingsStore& settings() { return settings_; }

  // Calls of each operation since the last reset (the host resets them before every run).
  int Calls(const std::string& operation) const;
  const std::map<std::string, int>& calls() const { return calls_; }
  void ResetCalls() { calls_.clear(); }
  // With a log given, every call is also appended to it in order (a fault sweep finds the
  // objects each operation is called on); null stops the logging.
  void set_call_log(std::vector<CallRecord>* log) { call_log_ = log; }

  // What a script did that the host would hold against it.
  const std::vector<std::string>& misbehaviour() const { return misbehaviour_; }
  void Misbehaved(const std::string& what) { misbehaviour_.push_back(what); }
  void ClearMisbehaviour() { misbehaviour_.clear(); }

  // Looks an object up without calling the host (for the bindings, to choose an object's shape).
  const NodeRef* Find(int id);

  // app, the project and the settings store.
  void Touch(const Operation& op);      // app.project, app.settings: counted, switchable
  int ActiveItem(const Operation& op);  // an item id, or 0 for none
  void BeginUndoGroup(const Operation& op, const std::string& name);
  void EndUndoGroup(const Operation& op);
  void SaveSetting(const Operation& op, const std::string& section, const std::string& key,
                   const std::string& value);
  bool HaveSetting(const Operation& op, const std::string& section, const std::string& key);
  std::string GetSetting(const Operation& op, const std::string& section, const std::string& key);
  // new KeyframeEase(speed, influence): counted, switchable; refuses an influence it cannot hold.
  void NewKeyframeEase(const Operation& op, double influence);

  // Items, layers, groups and properties.
  std::string Name(const Operation& op, int id);

  // Compositions.
  double FrameDuration(const Operation& op, int comp);
  double FrameRate(const Operation& op, int comp);
  std::vector<int> SelectedLayers(const Operation& op, int comp);
  std::vector<int> SelectedProperties(const Operation& op, int comp);
  int NumLayers(const Operation& op, int comp);
  std::optional<int> LayerAt(const Operation& op, int comp, int index);

  // Layers.
  int Index(const Operation& op, int layer);
  bool Locked(const Operation& op, int layer);
  void SetLocked(const Operation& op, int layer, bool locked);
  double InPoint(const Operation& op, int layer);
  double OutPoint(const Operation& op, int layer);
  void SetInPoint(const Operation& op, int layer, double seconds);
  void SetOutPoint(const Operation& op, int layer, double seconds);
  // Where the layer's source begins in its composition (0 without a source), and the source.
  double StartTime(const Operation& op, int layer);
  std::optional<LayerSource> Source(const Operation& op, int layer);
  // The layer's speed in percent of its source's (negative: backwards), and whether time
  // remapping is on.
  double Stretch(const Operation& op, int layer);
  bool TimeRemapEnabled(const Operation& op, int layer);

  // Layers (as root groups), groups and properties.
  std::string MatchName(const Operation& op, int id);
  int PropertyType(const Operation& op, int id);
  int PropertyIndex(const Operation& op, int id);
  int NumProperties(const Operation& op, int group);
  std::optional<int> Property(const Operation& op, int group,
                              int index);  // nothing past the last index
  std::optional<int> Property(const Operation& op, int group,
                              const std::string& name);  // by name or match name

  // Leaf properties; key indices are 1-based.
  int PropertyValueType(const Operation& op, int property);
  int NumKeys(const Operation& op, int property);
  double KeyTime(const Operation& op, int property, int key);
  // The selected keys in the host's order: not ascending (the highest first, then the others
  // from the lowest up), so a script that forgets to sort them is caught.
  std::vector<int> SelectedKeys(const Operation& op, int property);
  KeyValue KeyValueAt(const Operation& op, int property, int key);
  // The value the keys give at a time in seconds, as the host interpolates between them
  // (model/keys/curve.h); a property whose values are objects holds each key's value until the
  // next.
  KeyValue ValueAtTime(const Operation& op, int property, double time);
  std::vector<Ease> KeyInTemporalEase(const Operation& op, int property, int key);
  std::vector<Ease> KeyOutTemporalEase(const Operation& op, int property, int key);
  void SetTemporalEaseAtKey(const Operation& op, int property, int key, const std::vector<Ease>& in,
                            const std::vector<Ease>& out);
  int KeyInInterpolationType(const Operation& op, int property, int key);
  int KeyOutInterpolationType(const Operation& op, int property, int key);
  bool IsInterpolationTypeValid(const Operation& op, int property, int type);
  void SetInterpolationTypeAtKey(const Operation& op, int property, int key, int in, int out);
  void SetTemporalContinuousAtKey(const Operation& op, int property, int key, bool continuous);
  bool KeyTemporalContinuous(const Operation& op, int property, int key);
  bool KeyTemporalAutoBezier(const Operation& op, int property, int key);
  void SetTemporalAutoBezierAtKey(const Operation& op, int property, int key, bool on);

  // Spatial properties only (positions): the others refuse these. Tangents have the value's
  // number of dimensions.
  std::vector<double> KeyInSpatialTangent(const Operation& op, int property, int key);
  std::vector<double> KeyOutSpatialTangent(const Operation& op, int property, int key);
  bool KeySpatialContinuous(const Operation& op, int property, int key);
  bool KeySpatialAutoBezier(const Operation& op, int property, int key);
  bool KeyRoving(const Operation& op, int property, int key);
  void SetSpatialTangentsAtKey(const Operation& op, int property, int key,
                               const std::vector<double>& in, const std::vector<double>& out);
  // On the first or last key the host passes the call over: they cannot rove.
  void SetRovingAtKey(const Operation& op, int property, int key, bool roving);

 private:
  // Counts the call and applies the fault switches: throws for a switch that throws, and returns
  // true for one that makes a lookup give nothing.
  bool Enter(const Operation& op, int id, std::optional<int> key = std::nullopt);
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
  void SetPoint(const Operation& op, int layer, double seconds, bool in_point);
  // The number of eases setTemporalEaseAtKey takes on the property.
  int SetterEaseCount(const PropertyNode& property) const;
  // What setting unequal speeds does on a continuous key, as the host switch says.
  void SetOnContinuousKey(const PropertyNode& property, Key& target) const;
  PropertyNode& SpatialLeaf(const char* operation, int property);
  static std::vector<double> Tangent(const PropertyNode& property,
                                     const std::vector<double>& stored);

  SettingsStore& settings_;
  Project project_;
  NodeIndex index_;
  bool index_stale_ = true;
  UndoHistory undo_;
  FaultSwitches faults_;
  HostBehaviour behaviour_;
  std::map<std::string, int> calls_;
  std::vector<CallRecord>* call_log_ = nullptr;
  std::vector<std::string> misbehaviour_;
  // The script asked to close the open group and the host's endUndoGroup failed (a fault).
  bool end_failed_ = false;
};

}  // namespace hostsim::model

#endif  // QUENVARLITH_HOSTSIM_MODEL_SCRIPTING_OBJECT_MODEL_H
