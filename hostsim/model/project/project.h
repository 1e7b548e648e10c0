// The stand-in host's project, in plain C++: items, compositions, layers, property trees, keys and
// the selection. Every item, layer and property carries an id that stays the same for as long as
// the project is open (an undo restores a copy with the same ids), so script objects can find
// their model object again.
#ifndef QUENVARLITH_HOSTSIM_MODEL_PROJECT_PROJECT_H
#define QUENVARLITH_HOSTSIM_MODEL_PROJECT_PROJECT_H

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace hostsim::model {

// The host's KeyframeInterpolationType values.
enum class Interpolation { kLinear = 6612, kBezier = 6613, kHold = 6614 };

// What a leaf property holds. The kind decides the value's shape, the number of eases per key
// side and, unless the project says otherwise, the interpolation types the property allows.
enum class ValueKind {
  kNoValue,
  kOneD,
  kTwoD,
  kThreeD,
  kTwoDSpatial,
  kThreeDSpatial,
  kColor,
  kShape,
  kText,
  kMarker,
  kLayerIndex,
  kMaskIndex,
};

struct Ease {
  double speed = 0;
  double influence = 100.0 / 6;  // the host's default, 16.67 %
};
bool operator==(const Ease& a, const Ease& b);

// A number (one-number, layer and mask index kinds), an array of numbers (2-D, 3-D, colour), or an
// object (shape, text, marker).
using KeyValue = std::variant<double, std::vector<double>, nlohmann::ordered_json>;

struct Key {
  double time = 0;
  KeyValue value;
  std::vector<Ease> in_ease;  // as many as the property's ease count
  std::vector<Ease> out_ease;
  Interpolation in_type = Interpolation::kLinear;
  Interpolation out_type = Interpolation::kLinear;
  bool continuous = false;  // temporal continuity, as set; it acts only when both sides are Bezier
  // Temporal auto-Bezier: with both sides Bezier the host computes the key's eases itself.
  bool temporal_auto_bezier = false;
  bool selected = false;
  // Spatial properties only (empty elsewhere): the motion path's tangents at the key, as offsets
  // from its value, one number per dimension; the path from one key to the next is the cubic
  // through value, value + out tangent, next value + next in tangent, next value.
  std::vector<double> in_spatial_tangent;
  std::vector<double> out_spatial_tangent;
  bool spatial_continuous = false;
  bool spatial_auto_bezier = false;
  // A roving key has no time of its own: the host places it where the speed along the path runs
  // evenly from the ordinary key before it to the one after it. Never the first or last key.
  bool roving = false;
};
bool operator==(const Key& a, const Key& b);

enum class NodeType { kProperty, kNamedGroup, kIndexedGroup };

// One node of a layer's property tree: a group with children, or a leaf property with keys.
struct PropertyNode {
  int id = 0;
  std::string name;
  std::string match_name;
  NodeType type = NodeType::kProperty;
  // Leaf properties only.
  ValueKind kind = ValueKind::kOneD;
  int ease_count = 1;
  std::vector<Interpolation> allowed;  // the interpolation types the property accepts
  // The number of eases setTemporalEaseAtKey demands, where a host version wants another count
  // than its getters give; unset: as the host profile says, else the ease count.
  std::optional<int> setter_ease_count;
  std::vector<Key> keys;  // ascending time
  // Groups only.
  std::vector<PropertyNode> children;
};
bool operator==(const PropertyNode& a, const PropertyNode& b);

// The footage or composition a layer shows, placed in its composition: the source's own time 0
// stands at start (the layer's startTime) and it lasts duration seconds of its own time, 0 for a
// still image or a solid.
struct LayerSource {
  double start = 0;
  double duration = 0;
};
bool operator==(const LayerSource& a, const LayerSource& b);

// The match name of a layer's Time Remap property.
inline constexpr char kTimeRemapMatchName[] = "ADBE Time Remapping";

// A layer; it is also the root group of its property tree.
struct Layer {
  int id = 0;
  std::string name;
  std::string match_name = "ADBE AV Layer";
  double in_point = 0;
  double out_point = 10;
  bool locked = false;
  std::optional<LayerSource> source;  // none: a text, shape, camera or light layer
  // The layer's speed, in percent of its source's: 200 plays the source in half the time, a
  // negative stretch plays it backwards. Never 0.
  double stretch = 100;
  // With time remapping on, the Time Remap property's keys say which source time shows when, and
  // the source no longer bounds the layer.
  bool time_remap_enabled = false;
  std::vector<PropertyNode> properties;
};
bool operator==(const Layer& a, const Layer& b);

// The times a layer's in and out points cannot pass: from its startTime over its source's
// duration at its stretch, the earlier first; a reversed layer lies before its start time,
// shifted a further |stretch| / 100 / 3000 s (as the host reports it). None for a layer without a
// source, a still or a solid (a source of duration 0) and a time-remapped layer: the host lets them
// begin and end anywhere.
struct TimeSpan {
  double first = 0;
  double last = 0;
};
std::optional<TimeSpan> SourceExtent(const Layer& layer);

// A reversed layer lies a further |stretch| / 100 / kReversedShiftDivisor seconds before its
// start time (measured on the host's own output).
inline constexpr double kReversedShiftDivisor = 3000;

// Whether a layer plays its source backwards (a negative stretch): the host then reports its in
// point after its out point and its keys with times that fall as the index rises.
bool IsReversed(const Layer& layer);

// The earlier and the later edge of a layer in composition time: its in and out points, the other
// way round on a reversed layer.
TimeSpan EdgesOf(const Layer& layer);

enum class ItemType { kComp, kFootage, kFolder };

struct Item {
  int id = 0;
  ItemType type = ItemType::kComp;
  std::string name;
  // Compositions only.
  double frame_rate = 25;
  double duration = 10;
  std::vector<Layer> layers;
  std::vector<int> selected_layers;      // layer ids, in selection order
  std::vector<int> selected_properties;  // property and group ids, in selection order
};
bool operator==(const Item& a, const Item& b);

struct Project {
  std::vector<Item> items;
  int active_item = 0;  // item id; 0 when no item is active
  int next_id = 1;
};
bool operator==(const Project& a, const Project& b);
inline bool operator!=(const Project& a, const Project& b) {
  return !(a == b);
}

// Facts about each value kind, as the host reports them.
struct KindFacts {
  ValueKind kind;
  const char* document_name;  // its name in project documents
  int value_type;             // the host's PropertyValueType
  int ease_count;             // eases per key side
  int dimensions;             // numbers in an array value; 1 for a number, 0 for an object
  bool is_object;             // the value is an object (shape, text, marker)
  bool bezier;                // allows all three interpolation types; otherwise Hold only
};
const KindFacts& FactsOf(ValueKind kind);
// Position-like values: the keys carry spatial tangents and may rove, and the speed is measured
// along the motion path.
bool IsSpatial(ValueKind kind);
const KindFacts* FindKind(const std::string& document_name);
const std::vector<KindFacts>& AllKinds();

// The interpolation types a property of this kind accepts unless the project says otherwise.
std::vector<Interpolation> DefaultAllowed(ValueKind kind);
bool Allows(const PropertyNode& property, Interpolation type);
// The type of a key side a project document leaves out: Linear, or the property's first type when
// it takes no Linear.
Interpolation DefaultInterpolation(const PropertyNode& property);
// The value, when it is a KeyframeInterpolationType.
bool IsInterpolation(int value);

const char* InterpolationName(Interpolation type);  // "LINEAR", "BEZIER", "HOLD"
bool ParseInterpolation(const std::string& name, Interpolation* type);

// The host's PropertyType value of a node.
int PropertyTypeOf(NodeType type);

}  // namespace hostsim::model

#endif  // QUENVARLITH_HOSTSIM_MODEL_PROJECT_PROJECT_H
