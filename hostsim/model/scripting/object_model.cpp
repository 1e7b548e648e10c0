/*
 * Carries out the operations scripts call on compositions, layers, properties and keys, and
 * refuses bad calls with a HostError. An operation first passes Enter, which counts it and applies
 * fault switches, then turns its integer id into a reference through an index rebuilt on demand.
 * Setters check their arguments in full and only then alter the project inside Changing, so a
 * refused call leaves it untouched. Changing also guards the undo history: inside an open group it
 * just applies the change, outside one it records misbehaviour and makes a step of its own. Where
 * hosts differ, behaviour_ picks the outcome.
 */
#include "model/scripting/object_model.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "model/behaviour/host_error.h"
#include "model/keys/curve.h"
#include "model/keys/key_sides.h"
#include "model/keys/settle_keys.h"

namespace hostsim::model {
namespace {

// Fifteen significant digits keep binary rounding out of messages: 0.1 prints as 0.1, where
// seventeen would print 0.10000000000000001.
std::string Number(double value) {
  std::ostringstream text;
  text.precision(15);
  text << value;
  return text.str();
}

// The reason is set between "because" and a closing full stop, so callers pass it without one.
[[noreturn]] void Refuse(const char* operation, const std::string& why) {
  throw HostError("Unable to call \"" + std::string(operation) + "\" because " + why + ".");
}

}  // namespace

// The index points into the old project and the undo steps hold states of it, so both are given up
// together with it.
void ObjectModel::SetProject(Project project) {
  project_ = std::move(project);
  index_stale_ = true;
  undo_.Clear();
}

// The index is marked stale once, when the reference is handed out. Fetch the reference anew for
// each edit: items, layers or properties added through one kept past the next Find would not be
// indexed.
Project& ObjectModel::EditProject() {
  index_stale_ = true;
  return project_;
}

// A step holds the whole project as it was, so undoing is a move of that copy. References and
// NodeRefs taken before are void afterwards, hence the stale mark.
bool ObjectModel::Undo() {
  std::optional<UndoStep> step = undo_.Pop();
  if (!step) return false;
  project_ = std::move(step->before);
  index_stale_ = true;
  return true;
}

void ObjectModel::CloseGroupLeftOpen() {
  // The flag is read and cleared before the early return, so a failed end in one run cannot excuse
  // a group left open in the next.
  const bool end_failed = end_failed_;
  end_failed_ = false;
  if (!undo_.open()) return;
  // A script that did call endUndoGroup, only to have a fault refuse it, is not blamed for the
  // open group.
  if (!end_failed) {
    Misbehaved("the script left the undo group \"" + undo_.open_name() +
               "\" open; the host closed it");
  }
  // Groups can be nested, so End is repeated until it reports that none is open.
  while (undo_.End(project_)) {
  }
}

int ObjectModel::Calls(const std::string& operation) const {
  auto found = calls_.find(operation);
  return found == calls_.end() ? 0 : found->second;
}

// Rebuilding waits until an id is looked up, so several edits in a row cost one rebuild. The
// returned pointer holds until the next rebuild.
const NodeRef* ObjectModel::Find(int id) {
  if (index_stale_) {
    index_.Build(project_);
    index_stale_ = false;
  }
  return index_.Find(id);
}

// Counting and logging come before the fault is matched, so a call that a fault makes fail is
// still counted. True means that a lookup should find nothing; a kNothing fault on any other kind
// of operation throws like the rest.
bool ObjectModel::Enter(const Operation& op, int id, std::optional<int> key) {
  ++calls_[op.name];
  if (call_log_) call_log_->push_back({op.name, id, key});
  const FaultSwitch* fault = faults_.Match(op.name, id, key);
  if (!fault) return false;
  if (fault->action == FaultSwitch::Action::kNothing && op.kind == OperationKind::kLookup) {
    return true;
  }
  throw HostError(FaultMessage(*fault));
}

// An id that is no longer in the project ends here, which is how a script learns that an object it
// still holds has gone.
const NodeRef& ObjectModel::Ref(int id) {
  const NodeRef* ref = Find(id);
  if (!ref) throw HostError("Object is invalid");
  return *ref;
}

Item& ObjectModel::Comp(int id) {
  const NodeRef& ref = Ref(id);
  if (ref.kind != NodeRef::Kind::kItem || ref.item->type != ItemType::kComp) {
    throw HostError("Object is not a composition");
  }
  return *ref.item;
}

Layer& ObjectModel::LayerOf(int id) {
  const NodeRef& ref = Ref(id);
  if (ref.kind != NodeRef::Kind::kLayer) throw HostError("Object is not a layer");
  return *ref.layer;
}

// Groups are property nodes too, so the node type is tested as well as the kind of reference.
PropertyNode& ObjectModel::Leaf(int id) {
  const NodeRef& ref = Ref(id);
  if (ref.kind != NodeRef::Kind::kProperty || ref.property->type != NodeType::kProperty) {
    throw HostError("Object is not a property");
  }
  return *ref.property;
}

const std::vector<PropertyNode>& ObjectModel::Children(int group) {
  Ref(group);  // brings the index up to date, or throws for an object that is gone
  const std::vector<PropertyNode>* children = index_.ChildrenOf(group);
  if (!children) throw HostError("Object is not a property group");
  return *children;
}

// Takes the key index as scripts count it, from 1, and is the one range check the key operations
// rely on. With 3 keys, 1 to 3 pass, while 0 and 4 are refused.
Key& ObjectModel::KeyOf(const char* operation, PropertyNode& property, int key) {
  if (key < 1 || key > static_cast<int>(property.keys.size())) {
    Refuse(operation, "of parameter 1: the key index " + std::to_string(key) +
                          " is out of range; the property has " +
                          std::to_string(property.keys.size()) + " keys");
  }
  return property.keys[key - 1];
}

// Runs a change whose arguments have already been checked. The change edits project_ in place, so
// references the caller took beforehand stay usable while the copy is made.
template <typename Change>
void ObjectModel::Changing(const char* operation, Change change) {
  if (undo_.open()) {
    change();
    return;
  }
  // The copy is taken before the change because the undo step must hold the earlier state.
  Project before = project_;
  change();
  Misbehaved(std::string("\"") + operation + "\" changed the project outside an undo group");
  // A change that leaves the project equal, such as locking a locked layer, is still noted as
  // misbehaviour but adds no undo step.
  if (before != project_) undo_.Push({operation, std::move(before)});
}

// app, the project and the settings store.

void ObjectModel::Touch(const Operation& op) {
  Enter(op, 0);
}

int ObjectModel::ActiveItem(const Operation& op) {
  Enter(op, 0);
  // An active item id that no longer leads to an object is reported as 0, for none.
  return Find(project_.active_item) ? project_.active_item : 0;
}

void ObjectModel::BeginUndoGroup(const Operation& op, const std::string& name) {
  Enter(op, 0);
  undo_.Begin(name, project_);
}

void ObjectModel::EndUndoGroup(const Operation& op) {
  try {
    Enter(op, 0);
  } catch (const HostError&) {
    // The call changed nothing, so the group stays open; a later call that succeeds closes it.
    end_failed_ = undo_.open();
    throw;
  }
  end_failed_ = false;
  if (!undo_.End(project_)) {
    Misbehaved("\"endUndoGroup\" was called with no undo group open");
    throw HostError("Unable to call \"endUndoGroup\" because no undo group is open.");
  }
}

void ObjectModel::SaveSetting(const Operation& op, const std::string& section,
                              const std::string& key, const std::string& value) {
  Enter(op, 0);
  settings_.Save(section, key, value);
}

bool ObjectModel::HaveSetting(const Operation& op, const std::string& section,
                              const std::string& key) {
  Enter(op, 0);
  return settings_.Have(section, key);
}

std::string ObjectModel::GetSetting(const Operation& op, const std::string& section,
                                    const std::string& key) {
  Enter(op, 0);
  return settings_.Get(section, key);
}

// Makes nothing itself: it counts the construction, lets faults act on it and refuses an influence
// out of range.
void ObjectModel::NewKeyframeEase(const Operation& op, double influence) {
  Enter(op, 0);
  if (!InfluenceHeld(influence)) Refuse(op.name, "of parameter 2: " + InfluenceRefusal(influence));
}

// Both ends are included. NaN fails both comparisons and so is not held.
bool InfluenceHeld(double influence) {
  return influence >= kLeastInfluence && influence <= kMostInfluence;
}

std::string InfluenceRefusal(double influence) {
  return "the influence " + Number(influence) + " is out of range " + Number(kLeastInfluence) +
         " to " + Number(kMostInfluence);
}

std::string ObjectModel::Name(const Operation& op, int id) {
  Enter(op, id);
  const NodeRef& ref = Ref(id);
  switch (ref.kind) {
    case NodeRef::Kind::kItem:
      return ref.item->name;
    case NodeRef::Kind::kLayer:
      return ref.layer->name;
    case NodeRef::Kind::kProperty:
      return ref.property->name;
  }
  return "";
}

// Compositions.

double ObjectModel::FrameDuration(const Operation& op, int comp) {
  Enter(op, comp);
  // In seconds: 25 frames a second give 0.04.
  return 1 / Comp(comp).frame_rate;
}

double ObjectModel::FrameRate(const Operation& op, int comp) {
  Enter(op, comp);
  return Comp(comp).frame_rate;
}

std::vector<int> ObjectModel::SelectedLayers(const Operation& op, int comp) {
  Enter(op, comp);
  return Comp(comp).selected_layers;
}

std::vector<int> ObjectModel::SelectedProperties(const Operation& op, int comp) {
  Enter(op, comp);
  return Comp(comp).selected_properties;
}

int ObjectModel::NumLayers(const Operation& op, int comp) {
  Enter(op, comp);
  return static_cast<int>(Comp(comp).layers.size());
}

// Nothing is returned only when a fault asks for it. An index out of range throws, unlike
// Property, which returns nothing for one.
std::optional<int> ObjectModel::LayerAt(const Operation& op, int comp, int index) {
  if (Enter(op, comp, index)) return std::nullopt;
  Item& item = Comp(comp);
  if (index < 1 || index > static_cast<int>(item.layers.size())) {
    Refuse(op.name,
           "of parameter 1: the layer index " + std::to_string(index) + " is out of range");
  }
  return item.layers[index - 1].id;
}

// Layers.

int ObjectModel::Index(const Operation& op, int layer) {
  Enter(op, layer);
  // Called for its check alone, since Ref would also give the index of a property.
  LayerOf(layer);
  return Ref(layer).index;
}

bool ObjectModel::Locked(const Operation& op, int layer) {
  Enter(op, layer);
  return LayerOf(layer).locked;
}

void ObjectModel::SetLocked(const Operation& op, int layer, bool locked) {
  Enter(op, layer);
  Layer& target = LayerOf(layer);
  Changing(op.name, [&] { target.locked = locked; });
}

double ObjectModel::InPoint(const Operation& op, int layer) {
  Enter(op, layer);
  return LayerOf(layer).in_point;
}

double ObjectModel::OutPoint(const Operation& op, int layer) {
  Enter(op, layer);
  return LayerOf(layer).out_point;
}

void ObjectModel::SetInPoint(const Operation& op, int layer, double seconds) {
  SetPoint(op, layer, seconds, true);
}

void ObjectModel::SetOutPoint(const Operation& op, int layer, double seconds) {
  SetPoint(op, layer, seconds, false);
}

void ObjectModel::SetPoint(const Operation& op, int layer, double seconds, bool in_point) {
  Enter(op, layer);
  Layer& target = LayerOf(layer);
  const std::string attribute = in_point ? "inPoint" : "outPoint";
  auto refuse = [&](const std::string& why) {
    throw HostError("Unable to set \"" + attribute + "\" because " + why + ".");
  };
  if (target.locked) refuse("the layer is locked");
  // Written as a negated range so that NaN, which fails every comparison, is refused too.
  if (!(seconds >= kEarliestPoint && seconds <= kLatestPoint)) {
    refuse("the value " + Number(seconds) + " is out of range " + Number(kEarliestPoint) + " to " +
           Number(kLatestPoint));
  }
  // Which edge the assignment moves in composition time: the one the attribute reads, or on a
  // host that takes the names by time, the earlier for inPoint whichever point reports it.
  const bool reversed = IsReversed(target);
  const bool by_time = reversed && behaviour_.reversed_points == ReversedPoints::kByTime;
  // For a forward layer inPoint moves the start. For a reversed one it moves the end, because its
  // in point is the later of the two; by time it moves the start there as well.
  const bool moves_start = by_time ? in_point : in_point != reversed;
  if (const std::optional<TimeSpan> extent = SourceExtent(target)) {
    // A layer showing footage or a composition cannot reach past its source, as its stretch
    // lays it out in the composition.
    const bool past = moves_start ? seconds < extent->first : seconds > extent->last;
    if (past && behaviour_.layer_extent == LayerExtent::kRefuse) {
      refuse("the value " + Number(seconds) + " lies outside the layer's source, " +
             Number(extent->first) + " to " + Number(extent->last));
    }
    // On a host that does not refuse, the value stops at the source's edge: with an extent of 0 to
    // 10, an end of 12 becomes 10. The checks below then see the value that will be stored.
    if (past) seconds = moves_start ? extent->first : extent->last;
  }
  // Finds the field that holds the moved edge. The start is in_point on a forward layer and
  // out_point on a reversed one, so by time an inPoint set on a reversed layer writes out_point.
  double& point = moves_start != reversed ? target.in_point : target.out_point;
  double& other = &point == &target.in_point ? target.out_point : target.in_point;
  // Some hosts move a solid's out point with its in point, keeping its length.
  const bool solid = target.source && target.source->duration == 0;
  const bool slides = in_point && solid && behaviour_.in_point_moves_solid;
  // The other point moves by the same distance: with in 2 and out 5, setting inPoint to 4 carries
  // out to 7. Without sliding it stays at 5.
  const double moved_other = slides ? other + (seconds - point) : other;
  const double start = moves_start ? seconds : (slides ? moved_other : other);
  const double end = moves_start ? (slides ? moved_other : other) : seconds;
  // Compared in composition time, so one test serves both directions. Equal points are refused, as
  // the layer would have no length.
  if (start >= end) {
    refuse(reversed ? "a reversed layer's in point must lie after its out point"
                    : "the in point must lie before the out point");
  }
  if (slides && !(moved_other >= kEarliestPoint && moved_other <= kLatestPoint)) {
    refuse("the layer's other point would leave -10800 to 10800");
  }
  // Both points are written in one change, so setting inPoint on a sliding solid gives one undo
  // step at most.
  Changing(op.name, [&] {
    point = seconds;
    other = moved_other;
  });
}

double ObjectModel::StartTime(const Operation& op, int layer) {
  Enter(op, layer);
  const Layer& target = LayerOf(layer);
  // A layer without a source reports 0.
  return target.source ? target.source->start : 0;
}

std::optional<LayerSource> ObjectModel::Source(const Operation& op, int layer) {
  Enter(op, layer);
  return LayerOf(layer).source;
}

double ObjectModel::Stretch(const Operation& op, int layer) {
  Enter(op, layer);
  return LayerOf(layer).stretch;
}

bool ObjectModel::TimeRemapEnabled(const Operation& op, int layer) {
  Enter(op, layer);
  return LayerOf(layer).time_remap_enabled;
}

// Layers, groups and properties.

std::string ObjectModel::MatchName(const Operation& op, int id) {
  Enter(op, id);
  const NodeRef& ref = Ref(id);
  if (ref.kind == NodeRef::Kind::kItem) throw HostError("Object has no match name");
  return ref.kind == NodeRef::Kind::kLayer ? ref.layer->match_name : ref.property->match_name;
}

int ObjectModel::PropertyType(const Operation& op, int id) {
  Enter(op, id);
  const NodeRef& ref = Ref(id);
  if (ref.kind == NodeRef::Kind::kItem) throw HostError("Object has no property type");
  // A layer is the indexed member of its composition's layer collection.
  return ref.kind == NodeRef::Kind::kLayer ? PropertyTypeOf(NodeType::kIndexedGroup)
                                           : PropertyTypeOf(ref.property->type);
}

int ObjectModel::PropertyIndex(const Operation& op, int id) {
  Enter(op, id);
  const NodeRef& ref = Ref(id);
  if (ref.kind == NodeRef::Kind::kItem) throw HostError("Object has no property index");
  return ref.index;
}

int ObjectModel::NumProperties(const Operation& op, int group) {
  Enter(op, group);
  return static_cast<int>(Children(group).size());
}

std::optional<int> ObjectModel::Property(const Operation& op, int group, int index) {
  if (Enter(op, group, index)) return std::nullopt;
  const std::vector<PropertyNode>& children = Children(group);
  // A script may probe past the end: an index out of range returns nothing instead of throwing.
  if (index < 1 || index > static_cast<int>(children.size())) return std::nullopt;
  return children[index - 1].id;
}

std::optional<int> ObjectModel::Property(const Operation& op, int group, const std::string& name) {
  if (Enter(op, group)) return std::nullopt;
  for (const PropertyNode& child : Children(group)) {
    // Either name will do, and the first child in order wins. An earlier child whose display name
    // fits therefore hides a later one whose match name fits.
    if (child.name == name || child.match_name == name) return child.id;
  }
  return std::nullopt;
}

// Leaf properties.

int ObjectModel::PropertyValueType(const Operation& op, int property) {
  Enter(op, property);
  return FactsOf(Leaf(property).kind).value_type;
}

int ObjectModel::NumKeys(const Operation& op, int property) {
  Enter(op, property);
  return static_cast<int>(Leaf(property).keys.size());
}

double ObjectModel::KeyTime(const Operation& op, int property, int key) {
  Enter(op, property, key);
  return KeyOf(op.name, Leaf(property), key).time;
}

std::vector<int> ObjectModel::SelectedKeys(const Operation& op, int property) {
  Enter(op, property);
  const PropertyNode& leaf = Leaf(property);
  std::vector<int> ascending;
  for (size_t i = 0; i < leaf.keys.size(); ++i) {
    if (leaf.keys[i].selected) ascending.push_back(static_cast<int>(i) + 1);
  }
  if (ascending.size() < 2) return ascending;
  // The host lists the last selected key first and the others ascending: keys 1, 3 and 4 selected
  // come back as 4, 1, 3. Callers must not take the list as sorted.
  std::vector<int> hosts_order = {ascending.back()};
  hosts_order.insert(hosts_order.end(), ascending.begin(), ascending.end() - 1);
  return hosts_order;
}

KeyValue ObjectModel::KeyValueAt(const Operation& op, int property, int key) {
  Enter(op, property, key);
  return KeyOf(op.name, Leaf(property), key).value;
}

KeyValue ObjectModel::ValueAtTime(const Operation& op, int property, double time) {
  Enter(op, property);
  const PropertyNode& leaf = Leaf(property);
  if (leaf.kind == ValueKind::kNoValue) Refuse(op.name, "the property has no value");
  if (!std::isfinite(time)) Refuse(op.name, "of parameter 1: the time is not a number");
  // Without keys the host gives the property's own value, which a project document does not hold.
  if (leaf.keys.empty()) Refuse(op.name, "the property has no keys, and no other value is known");
  // Object values cannot be blended, so the latest key at or before the time holds. With keys at 1
  // and 3 seconds, time 2 gives the first, time 3 the second, and time 0.5, before any key, the
  // first. The search needs keys in ascending time.
  if (FactsOf(leaf.kind).is_object) {
    auto later = std::upper_bound(leaf.keys.begin(), leaf.keys.end(), time,
                                  [](double t, const Key& key) { return t < key.time; });
    return later == leaf.keys.begin() ? leaf.keys.front().value : std::prev(later)->value;
  }
  const Curve curve(leaf);
  // The curve writes into these buffers, so each is sized by the curve's own count.
  std::vector<double> value(curve.dimensions());
  std::vector<double> speed(curve.speed_dimensions());
  curve.At(time, value.data(), speed.data());
  // A property whose keys hold a plain number returns a number, not an array of one.
  if (std::holds_alternative<double>(leaf.keys.front().value)) return value.front();
  return value;
}

std::vector<Ease> ObjectModel::KeyInTemporalEase(const Operation& op, int property, int key) {
  Enter(op, property, key);
  PropertyNode& leaf = Leaf(property);
  KeyOf(op.name, leaf, key);
  return ReportedEases(leaf, key, KeySide::kIn);
}

std::vector<Ease> ObjectModel::KeyOutTemporalEase(const Operation& op, int property, int key) {
  Enter(op, property, key);
  PropertyNode& leaf = Leaf(property);
  KeyOf(op.name, leaf, key);
  return ReportedEases(leaf, key, KeySide::kOut);
}

// How many eases a setter call must bring, which can differ from how many the property keeps. The
// property's own setting comes first, then the host's count for two-number values where it is
// above 0, then ease_count. A two-number property with ease_count 1 on a host that asks for 2
// demands two.
int ObjectModel::SetterEaseCount(const PropertyNode& property) const {
  if (property.setter_ease_count) return *property.setter_ease_count;
  const bool two_numbers =
      property.kind == ValueKind::kTwoD || property.kind == ValueKind::kTwoDSpatial;
  if (two_numbers && behaviour_.two_d_setter_ease_count > 0) {
    return behaviour_.two_d_setter_ease_count;
  }
  return property.ease_count;
}

void ObjectModel::SetTemporalEaseAtKey(const Operation& op, int property, int key,
                                       const std::vector<Ease>& in, const std::vector<Ease>& out) {
  Enter(op, property, key);
  PropertyNode& leaf = Leaf(property);
  Key& target = KeyOf(op.name, leaf, key);
  // Checked before the arrays, so a property that does not permit Bezier gives this message
  // whatever eases are passed.
  if (!Allows(leaf, Interpolation::kBezier)) {
    throw HostError(
        "Can not set temporal ease. BEZIER interpolation required for ease, but not permitted "
        "for this property.");
  }
  const std::vector<Ease>* sides[] = {&in, &out};
  const int demanded = SetterEaseCount(leaf);
  // Both sides are checked before anything is written, so a bad out ease cannot leave a new in
  // ease behind. The in eases are parameter 2 and the out eases parameter 3, hence side + 2.
  for (int side = 0; side < 2; ++side) {
    const std::string parameter = "of parameter " + std::to_string(side + 2);
    if (static_cast<int>(sides[side]->size()) != demanded) {
      Refuse(op.name,
             parameter + ". Value array does not have " + std::to_string(demanded) + " elements");
    }
    for (const Ease& ease : *sides[side]) {
      // Above 100 % the host writes 100 (measured); below 0.1 % it refuses or writes 0.1 as the
      // profile says. KeyframeEase objects a script makes cannot hold either (script_objects.h),
      // but the getters report what a project stored, and those may be handed back.
      const bool small = !(ease.influence >= kLeastInfluence);
      // NaN is refused on every host, since clamping could not mend it. A small value such as 0.05
      // is refused or goes on to be raised to 0.1 below, and one above 100 passes here to be
      // lowered there.
      if (std::isnan(ease.influence) ||
          (small && behaviour_.small_influence == SmallInfluence::kRefuse)) {
        Refuse(op.name, parameter + ": " + InfluenceRefusal(ease.influence));
      }
      if (!std::isfinite(ease.speed)) {
        Refuse(op.name, parameter + ": the speed " + Number(ease.speed) + " is not a number");
      }
    }
  }
  // The property keeps its own number of eases: the first of those given, the last repeated
  // where fewer were given.
  auto kept = [&leaf](const std::vector<Ease>& given) {
    std::vector<Ease> eases;
    for (size_t i = 0; i < static_cast<size_t>(leaf.ease_count); ++i) {
      // One ease given to a property that keeps three is used three times; two given to one that
      // keeps a single ease lose the second.
      Ease ease = given[std::min(i, given.size() - 1)];
      ease.influence = std::clamp(ease.influence, kLeastInfluence, kMostInfluence);
      eases.push_back(ease);
    }
    return eases;
  };
  Changing(op.name, [&] {
    target.in_ease = kept(in);
    target.out_ease = kept(out);
    // Only linear sides turn Bezier; a hold side stays hold.
    if (behaviour_.ease_set_makes_bezier) {
      if (target.in_type == Interpolation::kLinear) target.in_type = Interpolation::kBezier;
      if (target.out_type == Interpolation::kLinear) target.out_type = Interpolation::kBezier;
    }
    // Must follow the type change, as it acts only where both sides are Bezier, and precede the
    // clearing of temporal_auto_bezier, which it reads to tell whether the key is continuous.
    SetOnContinuousKey(leaf, target);
    if (!behaviour_.auto_bezier_survives_ease_set) target.temporal_auto_bezier = false;
    SettleKeys(leaf, key, key);
  });
}

// A continuous key passes one speed through it; what the host makes of two that differ is
// unsettled (host_behaviour.h). The first and last keys have one segment, nothing to pass through.
void ObjectModel::SetOnContinuousKey(const PropertyNode& property, Key& target) const {
  const bool continuous = target.continuous || target.temporal_auto_bezier;
  // Compares addresses, so target must be the element inside property.keys and not a copy of it.
  const bool inner = &target != &property.keys.front() && &target != &property.keys.back();
  if (!continuous || !inner || target.in_type != Interpolation::kBezier ||
      target.out_type != Interpolation::kBezier) {
    return;
  }
  // Speeds that differ by rounding alone are one speed.
  bool unequal = false;
  for (size_t i = 0; i < target.in_ease.size() && i < target.out_ease.size(); ++i) {
    const double a = target.in_ease[i].speed, b = target.out_ease[i].speed;
    // The tolerance is relative to the larger speed: 100 and 100.00000001 count as one speed, 100
    // and 100.001 do not. Two zeros give 0 > 0 and are equal.
    unequal = unequal || std::fabs(a - b) > 1e-9 * std::max(std::fabs(a), std::fabs(b));
  }
  if (!unequal) return;
  switch (behaviour_.continuous_ease_set) {
    case ContinuousEaseSet::kKeep:
      break;
    case ContinuousEaseSet::kEven:
      for (size_t i = 0; i < target.in_ease.size() && i < target.out_ease.size(); ++i) {
        // Speeds of 40 and 60 both become 50; the influences stay as they were set.
        const double mean = (target.in_ease[i].speed + target.out_ease[i].speed) / 2;
        target.in_ease[i].speed = target.out_ease[i].speed = mean;
      }
      break;
    case ContinuousEaseSet::kBreak:
      target.continuous = false;
      break;
  }
}

int ObjectModel::KeyInInterpolationType(const Operation& op, int property, int key) {
  Enter(op, property, key);
  // The enum's numbers are handed to scripts as they are, so changing them would change what
  // scripts read.
  return static_cast<int>(KeyOf(op.name, Leaf(property), key).in_type);
}

int ObjectModel::KeyOutInterpolationType(const Operation& op, int property, int key) {
  Enter(op, property, key);
  return static_cast<int>(KeyOf(op.name, Leaf(property), key).out_type);
}

bool ObjectModel::IsInterpolationTypeValid(const Operation& op, int property, int type) {
  Enter(op, property);
  const PropertyNode& leaf = Leaf(property);
  // The number is tested before the cast, because an unknown type is an error, while a known one
  // that the property does not permit simply gives false.
  if (!IsInterpolation(type)) {
    Refuse(op.name,
           "of parameter 1: " + std::to_string(type) + " is not a KeyframeInterpolationType");
  }
  return Allows(leaf, static_cast<Interpolation>(type));
}

void ObjectModel::SetInterpolationTypeAtKey(const Operation& op, int property, int key, int in,
                                            int out) {
  Enter(op, property, key);
  PropertyNode& leaf = Leaf(property);
  Key& target = KeyOf(op.name, leaf, key);
  const int types[] = {in, out};
  // Both types are checked first, so the key never ends up with one side changed. Parameter 2 is
  // the in type, parameter 3 the out type.
  for (int side = 0; side < 2; ++side) {
    const std::string parameter = "of parameter " + std::to_string(side + 2) + ": ";
    if (!IsInterpolation(types[side])) {
      Refuse(op.name,
             parameter + std::to_string(types[side]) + " is not a KeyframeInterpolationType");
    }
    Interpolation type = static_cast<Interpolation>(types[side]);
    if (!Allows(leaf, type)) {
      Refuse(op.name, parameter + InterpolationName(type) +
                          " interpolation is not permitted for this property");
    }
  }
  Changing(op.name, [&] {
    const Interpolation in_type = static_cast<Interpolation>(in);
    const Interpolation out_type = static_cast<Interpolation>(out);
    // A side turned Bezier: on some hosts it takes the handles the host makes itself.
    if (behaviour_.type_change_sets_auto_ease) {
      // Compares with the type the key had before, so this must come ahead of the assignments
      // below. A side that was already Bezier keeps its eases.
      if (in_type == Interpolation::kBezier && target.in_type != Interpolation::kBezier) {
        target.in_ease = AutomaticEase(leaf, key, KeySide::kIn);
      }
      if (out_type == Interpolation::kBezier && target.out_type != Interpolation::kBezier) {
        target.out_ease = AutomaticEase(leaf, key, KeySide::kOut);
      }
    }
    target.in_type = in_type;
    target.out_type = out_type;
    SettleKeys(leaf, key, key);
  });
}

void ObjectModel::SetTemporalContinuousAtKey(const Operation& op, int property, int key,
                                             bool continuous) {
  Enter(op, property, key);
  PropertyNode& leaf = Leaf(property);
  Key& target = KeyOf(op.name, leaf, key);
  Changing(op.name, [&] {
    // Sets the key's own flag only. KeyTemporalContinuous also reports true while
    // temporal_auto_bezier is on.
    target.continuous = continuous;
    SettleKeys(leaf, key, key);
  });
}

bool ObjectModel::KeyTemporalAutoBezier(const Operation& op, int property, int key) {
  Enter(op, property, key);
  return KeyOf(op.name, Leaf(property), key).temporal_auto_bezier;
}

void ObjectModel::SetTemporalAutoBezierAtKey(const Operation& op, int property, int key, bool on) {
  Enter(op, property, key);
  PropertyNode& leaf = Leaf(property);
  Key& target = KeyOf(op.name, leaf, key);
  Changing(op.name, [&] {
    target.temporal_auto_bezier = on;
    // As in the other key setters, settling comes last so that it works on the key's new state. It
    // takes the index counted from 1.
    SettleKeys(leaf, key, key);
  });
}

bool ObjectModel::KeyTemporalContinuous(const Operation& op, int property, int key) {
  Enter(op, property, key);
  // The host keeps a temporal auto-Bezier key continuous.
  const Key& target = KeyOf(op.name, Leaf(property), key);
  return target.continuous || target.temporal_auto_bezier;
}

// Spatial properties.

PropertyNode& ObjectModel::SpatialLeaf(const char* operation, int property) {
  PropertyNode& leaf = Leaf(property);
  // Leaf has already thrown for groups, layers and items, so this refusal concerns real properties
  // of another kind.
  if (!IsSpatial(leaf.kind)) Refuse(operation, "the property is not spatial");
  return leaf;
}

std::vector<double> ObjectModel::KeyInSpatialTangent(const Operation& op, int property, int key) {
  Enter(op, property, key);
  const Key& target = KeyOf(op.name, SpatialLeaf(op.name, property), key);
  return Tangent(SpatialLeaf(op.name, property), target.in_spatial_tangent);
}

std::vector<double> ObjectModel::KeyOutSpatialTangent(const Operation& op, int property, int key) {
  Enter(op, property, key);
  const Key& target = KeyOf(op.name, SpatialLeaf(op.name, property), key);
  return Tangent(SpatialLeaf(op.name, property), target.out_spatial_tangent);
}

std::vector<double> ObjectModel::Tangent(const PropertyNode& property,
                                         const std::vector<double>& stored) {
  std::vector<double> tangent = stored;
  // Stored tangents may be shorter than the value or empty: an empty one on a three-dimensional
  // property reads as 0, 0, 0. The result has exactly the length SetSpatialTangentsAtKey demands,
  // so it can be handed back.
  tangent.resize(static_cast<size_t>(FactsOf(property.kind).dimensions), 0.0);
  return tangent;
}

bool ObjectModel::KeySpatialContinuous(const Operation& op, int property, int key) {
  Enter(op, property, key);
  return KeyOf(op.name, SpatialLeaf(op.name, property), key).spatial_continuous;
}

bool ObjectModel::KeySpatialAutoBezier(const Operation& op, int property, int key) {
  Enter(op, property, key);
  return KeyOf(op.name, SpatialLeaf(op.name, property), key).spatial_auto_bezier;
}

bool ObjectModel::KeyRoving(const Operation& op, int property, int key) {
  Enter(op, property, key);
  return KeyOf(op.name, SpatialLeaf(op.name, property), key).roving;
}

void ObjectModel::SetSpatialTangentsAtKey(const Operation& op, int property, int key,
                                          const std::vector<double>& in,
                                          const std::vector<double>& out) {
  Enter(op, property, key);
  PropertyNode& leaf = SpatialLeaf(op.name, property);
  Key& target = KeyOf(op.name, leaf, key);
  const size_t dimensions = static_cast<size_t>(FactsOf(leaf.kind).dimensions);
  const std::vector<double>* tangents[] = {&in, &out};
  for (int side = 0; side < 2; ++side) {
    const std::string parameter = "of parameter " + std::to_string(side + 2);
    // No padding here, unlike in the getters: a script must pass one component for each dimension.
    if (tangents[side]->size() != dimensions) {
      Refuse(op.name,
             parameter + ". Value array does not have " + std::to_string(dimensions) + " elements");
    }
    for (double component : *tangents[side]) {
      if (!std::isfinite(component)) Refuse(op.name, parameter + ": a component is not a number");
    }
  }
  Changing(op.name, [&] {
    target.in_spatial_tangent = in;
    target.out_spatial_tangent = out;
    // Tangents set by hand are no longer the ones the host would make.
    target.spatial_auto_bezier = false;
    SettleKeys(leaf, key, key);
  });
}

void ObjectModel::SetRovingAtKey(const Operation& op, int property, int key, bool roving) {
  Enter(op, property, key);
  PropertyNode& leaf = SpatialLeaf(op.name, property);
  Key& target = KeyOf(op.name, leaf, key);
  // The first and last keys cannot rove: the host passes the call over.
  if (key == 1 || key == static_cast<int>(leaf.keys.size())) return;
  Changing(op.name, [&] {
    target.roving = roving;
    SettleKeys(leaf, key, key);
  });
}

}  // namespace hostsim::model
