/*
 * Answers the calls a script makes on the project, the undo groups and the settings. A scripted
 * call first passes Enter, which counts it and may stop it by a fault switch; then Ref, Comp,
 * LayerOf, Leaf or Children turns the id into the live object, and only then are the arguments
 * checked. Writes to the project go last, through Changing, so a refused call leaves the project
 * as it was. The lookups share an index of pointers into project_, so whatever replaces or
 * reshapes the project must set index_stale_ for Find to rebuild it.
 */
#include "model/object_model.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "model/host_error.h"

namespace hostsim::model {
namespace {

// The stream's default of six digits would round values in messages, showing 10800.01 as 10800.
// Fifteen digits keep it apart from the limit, yet still print 0.1 as 0.1 without binary rounding
// noise.
std::string Number(double value) {
  std::ostringstream text;
  text.precision(15);
  text << value;
  return text.str();
}

// The reason is set between "because" and a full stop, so callers pass it without end punctuation.
// KeyOf and others rely on this never returning: the code after a failed check indexes or casts
// the refused value.
[[noreturn]] void Refuse(const char* operation, const std::string& why) {
  throw HostError("Unable to call \"" + std::string(operation) + "\" because " + why + ".");
}

// Both limits are allowed. NaN fails both comparisons, so it counts as out of range.
bool InfluenceInRange(double influence) {
  return influence >= kLeastInfluence && influence <= kMostInfluence;
}

}  // namespace

void ObjectModel::SetProject(Project project) {
  project_ = std::move(project);
  // The index still points into the contents just replaced, so it must be rebuilt before the next
  // lookup.
  index_stale_ = true;
  // Undo steps hold whole projects; one kept from before would bring back the project that was
  // just replaced.
  undo_.Clear();
}

Project& ObjectModel::EditProject() {
  // Marked before the caller has changed anything, which is enough because the rebuild waits for
  // the next Find. A change that moves nodes after that Find, through the same reference, would
  // leave the index with dangling pointers.
  index_stale_ = true;
  return project_;
}

bool ObjectModel::Undo() {
  std::optional<UndoStep> step = undo_.Pop();
  if (!step) return false;
  // A step holds the complete project from before the change, so undoing swaps it in whole rather
  // than reversing single edits. All pointers in the index go bad with it.
  project_ = std::move(step->before);
  index_stale_ = true;
  return true;
}

void ObjectModel::CloseGroupLeftOpen() {
  if (!undo_.open()) return;
  // The name is read while the group is still open, and the script is charged once however many
  // times End then succeeds.
  Misbehaved("the script left the undo group \"" + undo_.open_name() +
             "\" open; the host closed it");
  // End returns false once no group is open, so this loop also closes groups begun inside one
  // another.
  while (undo_.End(project_)) {
  }
}

int ObjectModel::Calls(const std::string& operation) const {
  // Looks up without inserting, so asking about an operation that was not called gives 0 and adds
  // no entry to calls().
  auto found = calls_.find(operation);
  return found == calls_.end() ? 0 : found->second;
}

// Rebuilds lazily, so several changes in a row cost one rebuild at the next lookup. The returned
// pointer lies in the index and must not be kept across a change that marks it stale.
const NodeRef* ObjectModel::Find(int id) {
  if (index_stale_) {
    index_.Build(project_);
    index_stale_ = false;
  }
  return index_.Find(id);
}

bool ObjectModel::Enter(const char* operation, int id, std::optional<int> key) {
  // Counted before the fault check and before the id is looked up, so calls that then fail are
  // counted too.
  ++calls_[operation];
  const FaultSwitch* fault = faults_.Match(operation, id, key);
  if (!fault) return false;
  // Just these two lookups can answer with nothing, and their callers test the result. For other
  // operations a kNothing switch falls through to the throw, which is why they can ignore what
  // Enter returns.
  bool gives_nothing = std::string(operation) == "property" || std::string(operation) == "layer";
  if (fault->action == FaultSwitch::Action::kNothing && gives_nothing) return true;
  throw HostError(FaultMessage(*fault));
}

const NodeRef& ObjectModel::Ref(int id) {
  const NodeRef* ref = Find(id);
  if (!ref) throw HostError("Object is invalid");
  return *ref;
}

Item& ObjectModel::Comp(int id) {
  const NodeRef& ref = Ref(id);
  // The kind is tested first because ref.item is also set for layers and properties, where it is
  // the composition holding them.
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

PropertyNode& ObjectModel::Leaf(int id) {
  const NodeRef& ref = Ref(id);
  // Groups share the kind kProperty with leaves; the node's own type tells them apart, so a group
  // is refused here.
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

// Key indices start at 1: with three keys, 3 gives keys[2], while 0 and 4 are refused. The
// reference points into the property's key vector, so adding or removing keys would invalidate it.
Key& ObjectModel::KeyOf(const char* operation, PropertyNode& property, int key) {
  if (key < 1 || key > static_cast<int>(property.keys.size())) {
    Refuse(operation, "of parameter 1: the key index " + std::to_string(key) +
                          " is out of range; the property has " +
                          std::to_string(property.keys.size()) + " keys");
  }
  return property.keys[key - 1];
}

// Inside an open group the change just runs, as BeginUndoGroup has already handed the project to
// the history. Outside one, the project is copied first and the change becomes a step of its own,
// named after the operation. The index is not marked stale, so a change passed here may set fields
// but must not add, remove or move items, layers or properties.
template <typename Change>
void ObjectModel::Changing(const char* operation, Change change) {
  if (undo_.open()) {
    change();
    return;
  }
  // A copy, not a move: the change holds references into project_, which must stay in place.
  Project before = project_;
  change();
  Misbehaved(std::string("\"") + operation + "\" changed the project outside an undo group");
  // Misbehaviour is noted even if the change altered nothing, but an undo step is pushed only when
  // the project differs. Locking a locked layer therefore adds no step.
  if (before != project_) undo_.Push({operation, std::move(before)});
}

// app, the project and the settings store.

void ObjectModel::Touch(const char* operation) {
  Enter(operation, 0);
}

int ObjectModel::ActiveItem() {
  Enter("activeItem", 0);
  // The stored id may name an item that is gone, so it is looked up first and reported as 0 when
  // not found.
  return Find(project_.active_item) ? project_.active_item : 0;
}

void ObjectModel::BeginUndoGroup(const std::string& name) {
  Enter("beginUndoGroup", 0);
  undo_.Begin(name, project_);
}

void ObjectModel::EndUndoGroup() {
  Enter("endUndoGroup", 0);
  if (!undo_.End(project_)) {
    // Both recorded and thrown, so the mistake stays on record even if the script catches the
    // error.
    Misbehaved("\"endUndoGroup\" was called with no undo group open");
    throw HostError("Unable to call \"endUndoGroup\" because no undo group is open.");
  }
}

void ObjectModel::SaveSetting(const std::string& section, const std::string& key,
                              const std::string& value) {
  Enter("saveSetting", 0);
  // Settings lie outside the project, so this needs no undo group and Undo does not take it back.
  settings_.Save(section, key, value);
}

bool ObjectModel::HaveSetting(const std::string& section, const std::string& key) {
  Enter("haveSetting", 0);
  return settings_.Have(section, key);
}

std::string ObjectModel::GetSetting(const std::string& section, const std::string& key) {
  Enter("getSetting", 0);
  return settings_.Get(section, key);
}

void ObjectModel::NewKeyframeEase() {
  Enter("KeyframeEase", 0);
}

std::string ObjectModel::Name(int id) {
  Enter("name", id);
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

double ObjectModel::FrameDuration(int comp) {
  Enter("frameDuration", comp);
  // Seconds per frame: a rate of 25 gives 0.04.
  return 1 / Comp(comp).frame_rate;
}

double ObjectModel::FrameRate(int comp) {
  Enter("frameRate", comp);
  return Comp(comp).frame_rate;
}

std::vector<int> ObjectModel::SelectedLayers(int comp) {
  Enter("selectedLayers", comp);
  return Comp(comp).selected_layers;
}

std::vector<int> ObjectModel::SelectedProperties(int comp) {
  Enter("selectedProperties", comp);
  return Comp(comp).selected_properties;
}

int ObjectModel::NumLayers(int comp) {
  Enter("numLayers", comp);
  return static_cast<int>(Comp(comp).layers.size());
}

std::optional<int> ObjectModel::LayerAt(int comp, int index) {
  if (Enter("layer", comp, index)) return std::nullopt;
  Item& item = Comp(comp);
  // An index out of range is an error here, whereas Property gives nothing for one.
  if (index < 1 || index > static_cast<int>(item.layers.size())) {
    Refuse("layer",
           "of parameter 1: the layer index " + std::to_string(index) + " is out of range");
  }
  return item.layers[index - 1].id;
}

// Layers.

int ObjectModel::Index(int layer) {
  Enter("index", layer);
  // Called for its check alone: Ref would also accept an item or a property and return that
  // object's index.
  LayerOf(layer);
  return Ref(layer).index;
}

bool ObjectModel::Locked(int layer) {
  Enter("locked", layer);
  return LayerOf(layer).locked;
}

void ObjectModel::SetLocked(int layer, bool locked) {
  Enter("locked=", layer);
  Layer& target = LayerOf(layer);
  Changing("locked=", [&] { target.locked = locked; });
}

double ObjectModel::InPoint(int layer) {
  Enter("inPoint", layer);
  return LayerOf(layer).in_point;
}

double ObjectModel::OutPoint(int layer) {
  Enter("outPoint", layer);
  return LayerOf(layer).out_point;
}

void ObjectModel::SetInPoint(int layer, double seconds) {
  SetPoint("inPoint=", layer, seconds, true);
}

void ObjectModel::SetOutPoint(int layer, double seconds) {
  SetPoint("outPoint=", layer, seconds, false);
}

void ObjectModel::SetPoint(const char* operation, int layer, double seconds, bool in_point) {
  Enter(operation, layer);
  Layer& target = LayerOf(layer);
  const std::string attribute = in_point ? "inPoint" : "outPoint";
  auto refuse = [&](const std::string& why) {
    throw HostError("Unable to set \"" + attribute + "\" because " + why + ".");
  };
  if (target.locked) refuse("the layer is locked");
  // Written as a negated "within range" so that NaN, which fails every comparison, is refused as
  // well.
  if (!(seconds >= kEarliestPoint && seconds <= kLatestPoint)) {
    refuse("the value " + Number(seconds) + " is out of range " + Number(kEarliestPoint) + " to " +
           Number(kLatestPoint));
  }
  double in = in_point ? seconds : target.in_point;
  double out = in_point ? target.out_point : seconds;
  if (in >= out) refuse("the in point must lie before the out point");
  Changing(operation, [&] { (in_point ? target.in_point : target.out_point) = seconds; });
}

// Layers, groups and properties.

std::string ObjectModel::MatchName(int id) {
  Enter("matchName", id);
  const NodeRef& ref = Ref(id);
  if (ref.kind == NodeRef::Kind::kItem) throw HostError("Object has no match name");
  return ref.kind == NodeRef::Kind::kLayer ? ref.layer->match_name : ref.property->match_name;
}

int ObjectModel::PropertyType(int id) {
  Enter("propertyType", id);
  const NodeRef& ref = Ref(id);
  if (ref.kind == NodeRef::Kind::kItem) throw HostError("Object has no property type");
  // A layer is the indexed member of its composition's layer collection.
  return ref.kind == NodeRef::Kind::kLayer ? PropertyTypeOf(NodeType::kIndexedGroup)
                                           : PropertyTypeOf(ref.property->type);
}

int ObjectModel::PropertyIndex(int id) {
  Enter("propertyIndex", id);
  const NodeRef& ref = Ref(id);
  if (ref.kind == NodeRef::Kind::kItem) throw HostError("Object has no property index");
  return ref.index;
}

int ObjectModel::NumProperties(int group) {
  Enter("numProperties", group);
  return static_cast<int>(Children(group).size());
}

std::optional<int> ObjectModel::Property(int group, int index) {
  if (Enter("property", group, index)) return std::nullopt;
  const std::vector<PropertyNode>& children = Children(group);
  // Only the index is forgiven: Children has already thrown if the id is gone or names a leaf
  // property.
  if (index < 1 || index > static_cast<int>(children.size())) return std::nullopt;
  return children[index - 1].id;
}

// The first child that fits either way wins, so an earlier child's match name is preferred to a
// later child's display name.
std::optional<int> ObjectModel::Property(int group, const std::string& name) {
  if (Enter("property", group)) return std::nullopt;
  for (const PropertyNode& child : Children(group)) {
    if (child.name == name || child.match_name == name) return child.id;
  }
  return std::nullopt;
}

// Leaf properties.

int ObjectModel::PropertyValueType(int property) {
  Enter("propertyValueType", property);
  return FactsOf(Leaf(property).kind).value_type;
}

int ObjectModel::NumKeys(int property) {
  Enter("numKeys", property);
  return static_cast<int>(Leaf(property).keys.size());
}

double ObjectModel::KeyTime(int property, int key) {
  Enter("keyTime", property, key);
  return KeyOf("keyTime", Leaf(property), key).time;
}

std::vector<int> ObjectModel::SelectedKeys(int property) {
  Enter("selectedKeys", property);
  const PropertyNode& leaf = Leaf(property);
  std::vector<int> ascending;
  for (size_t i = 0; i < leaf.keys.size(); ++i) {
    if (leaf.keys[i].selected) ascending.push_back(static_cast<int>(i) + 1);
  }
  // With fewer than two keys there is nothing to reorder, and back() below needs a non-empty list.
  if (ascending.size() < 2) return ascending;
  // Takes the highest, then the rest in ascending order: selected keys 2, 5 and 7 come out as 7,
  // 2, 5.
  std::vector<int> hosts_order = {ascending.back()};
  hosts_order.insert(hosts_order.end(), ascending.begin(), ascending.end() - 1);
  return hosts_order;
}

KeyValue ObjectModel::KeyValueAt(int property, int key) {
  Enter("keyValue", property, key);
  return KeyOf("keyValue", Leaf(property), key).value;
}

std::vector<Ease> ObjectModel::KeyInTemporalEase(int property, int key) {
  Enter("keyInTemporalEase", property, key);
  return KeyOf("keyInTemporalEase", Leaf(property), key).in_ease;
}

std::vector<Ease> ObjectModel::KeyOutTemporalEase(int property, int key) {
  Enter("keyOutTemporalEase", property, key);
  return KeyOf("keyOutTemporalEase", Leaf(property), key).out_ease;
}

// Both sides are checked in full before Changing runs, so a bad outgoing ease cannot leave the
// incoming one already written.
void ObjectModel::SetTemporalEaseAtKey(int property, int key, const std::vector<Ease>& in,
                                       const std::vector<Ease>& out) {
  const char* operation = "setTemporalEaseAtKey";
  Enter(operation, property, key);
  PropertyNode& leaf = Leaf(property);
  Key& target = KeyOf(operation, leaf, key);
  if (!Allows(leaf, Interpolation::kBezier)) {
    throw HostError(
        "Can not set temporal ease. BEZIER interpolation required for ease, but not permitted "
        "for this property.");
  }
  const std::vector<Ease>* sides[] = {&in, &out};
  for (int side = 0; side < 2; ++side) {
    // The key index is parameter 1, so side 0 (in) is reported as parameter 2 and side 1 (out) as
    // parameter 3.
    const std::string parameter = "of parameter " + std::to_string(side + 2) + ": ";
    if (static_cast<int>(sides[side]->size()) != leaf.ease_count) {
      Refuse(operation, parameter + "the property takes " + std::to_string(leaf.ease_count) +
                            " eases, not " + std::to_string(sides[side]->size()));
    }
    for (const Ease& ease : *sides[side]) {
      if (!InfluenceInRange(ease.influence)) {
        Refuse(operation, parameter + "the influence " + Number(ease.influence) +
                              " is out of range " + Number(kLeastInfluence) + " to " +
                              Number(kMostInfluence));
      }
      // Speed has no limits beyond being finite, so negative speeds pass while infinities and NaN
      // are refused.
      if (!std::isfinite(ease.speed)) {
        Refuse(operation, parameter + "the speed " + Number(ease.speed) + " is not a number");
      }
    }
  }
  Changing(operation, [&] {
    target.in_ease = in;
    target.out_ease = out;
  });
}

int ObjectModel::KeyInInterpolationType(int property, int key) {
  Enter("keyInInterpolationType", property, key);
  return static_cast<int>(KeyOf("keyInInterpolationType", Leaf(property), key).in_type);
}

int ObjectModel::KeyOutInterpolationType(int property, int key) {
  Enter("keyOutInterpolationType", property, key);
  return static_cast<int>(KeyOf("keyOutInterpolationType", Leaf(property), key).out_type);
}

bool ObjectModel::IsInterpolationTypeValid(int property, int type) {
  const char* operation = "isInterpolationTypeValid";
  Enter(operation, property);
  const PropertyNode& leaf = Leaf(property);
  // Separates two answers: a number outside the enumeration is an error, while a real type that
  // the property does not permit gives false. The check must also come before the cast below.
  if (!IsInterpolation(type)) {
    Refuse(operation,
           "of parameter 1: " + std::to_string(type) + " is not a KeyframeInterpolationType");
  }
  return Allows(leaf, static_cast<Interpolation>(type));
}

// Each side is tested first as a number, then against the property's allowed types. The write
// waits until both have passed, so the key never gets just one of the two.
void ObjectModel::SetInterpolationTypeAtKey(int property, int key, int in, int out) {
  const char* operation = "setInterpolationTypeAtKey";
  Enter(operation, property, key);
  PropertyNode& leaf = Leaf(property);
  Key& target = KeyOf(operation, leaf, key);
  const int types[] = {in, out};
  for (int side = 0; side < 2; ++side) {
    const std::string parameter = "of parameter " + std::to_string(side + 2) + ": ";
    if (!IsInterpolation(types[side])) {
      Refuse(operation,
             parameter + std::to_string(types[side]) + " is not a KeyframeInterpolationType");
    }
    Interpolation type = static_cast<Interpolation>(types[side]);
    if (!Allows(leaf, type)) {
      Refuse(operation, parameter + InterpolationName(type) +
                            " interpolation is not permitted for this property");
    }
  }
  Changing(operation, [&] {
    target.in_type = static_cast<Interpolation>(in);
    target.out_type = static_cast<Interpolation>(out);
  });
}

void ObjectModel::SetTemporalContinuousAtKey(int property, int key, bool continuous) {
  const char* operation = "setTemporalContinuousAtKey";
  Enter(operation, property, key);
  // Finding the key before Changing means a bad index is refused without a project copy or a
  // misbehaviour entry.
  Key& target = KeyOf(operation, Leaf(property), key);
  Changing(operation, [&] { target.continuous = continuous; });
}

bool ObjectModel::KeyTemporalContinuous(int property, int key) {
  Enter("keyTemporalContinuous", property, key);
  return KeyOf("keyTemporalContinuous", Leaf(property), key).continuous;
}

}  // namespace hostsim::model
