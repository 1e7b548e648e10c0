/*
 * Compares projects by value and holds the rules for layer times, value kinds and interpolation
 * types. The comparisons nest from Project through Item, Layer and PropertyNode down to Key and
 * Ease, and ObjectModel uses the result to decide whether a change deserves an undo step. Facts
 * about value kinds come from one table, AllKinds, which the other kind lookups search.
 */
#include "model/project/project.h"

#include <algorithm>
#include <tuple>

namespace hostsim::model {

bool operator==(const Ease& a, const Ease& b) {
  return a.speed == b.speed && a.influence == b.influence;
}

// Numbers are compared exactly, with no tolerance. A field added to Key must be added on both
// sides here, or a change to it alone would pass for no change and get no undo step.
bool operator==(const Key& a, const Key& b) {
  return std::tie(a.time, a.value, a.in_ease, a.out_ease, a.in_type, a.out_type, a.continuous,
                  a.temporal_auto_bezier, a.selected, a.in_spatial_tangent, a.out_spatial_tangent,
                  a.spatial_continuous, a.spatial_auto_bezier, a.roving) ==
         std::tie(b.time, b.value, b.in_ease, b.out_ease, b.in_type, b.out_type, b.continuous,
                  b.temporal_auto_bezier, b.selected, b.in_spatial_tangent, b.out_spatial_tangent,
                  b.spatial_continuous, b.spatial_auto_bezier, b.roving);
}

// Comparing children calls this operator again for each child, so whole subtrees are compared.
bool operator==(const PropertyNode& a, const PropertyNode& b) {
  return std::tie(a.id, a.name, a.match_name, a.type, a.kind, a.ease_count, a.allowed,
                  a.setter_ease_count, a.keys,
                  a.children) == std::tie(b.id, b.name, b.match_name, b.type, b.kind, b.ease_count,
                                          b.allowed, b.setter_ease_count, b.keys, b.children);
}

bool operator==(const LayerSource& a, const LayerSource& b) {
  return a.start == b.start && a.duration == b.duration;
}

bool operator==(const Layer& a, const Layer& b) {
  return std::tie(a.id, a.name, a.match_name, a.in_point, a.out_point, a.locked, a.source,
                  a.stretch, a.time_remap_enabled, a.properties) ==
         std::tie(b.id, b.name, b.match_name, b.in_point, b.out_point, b.locked, b.source,
                  b.stretch, b.time_remap_enabled, b.properties);
}

bool IsReversed(const Layer& layer) {
  return layer.stretch < 0;
}

// A negative stretch swaps the two points, so a reversed layer with its in point at 8 and its out
// point at 3 gives the span 3 to 8.
TimeSpan EdgesOf(const Layer& layer) {
  return IsReversed(layer) ? TimeSpan{layer.out_point, layer.in_point}
                           : TimeSpan{layer.in_point, layer.out_point};
}

std::optional<TimeSpan> SourceExtent(const Layer& layer) {
  // No extent is given without a source, for a source of zero duration, or while time remapping is
  // on.
  if (!layer.source || layer.source->duration == 0 || layer.time_remap_enabled) {
    return std::nullopt;
  }
  // Zero for a layer that runs forwards. For a reversed one the minus makes it the size of the
  // stretch factor over the divisor: a stretch of -100 gives 1 / kReversedShiftDivisor.
  const double shift = IsReversed(layer) ? -layer.stretch / 100 / kReversedShiftDivisor : 0;
  const double start = layer.source->start - shift;
  // The stretch as a factor first: a duration near the largest double times a percentage would
  // overflow where the span itself does not.
  const double end = start + layer.source->duration * (layer.stretch / 100);
  // A negative stretch puts end before start, so the two are sorted to keep the span in ascending
  // order.
  return TimeSpan{std::min(start, end), std::max(start, end)};
}

bool operator==(const Item& a, const Item& b) {
  return std::tie(a.id, a.type, a.name, a.frame_rate, a.duration, a.layers, a.selected_layers,
                  a.selected_properties) == std::tie(b.id, b.type, b.name, b.frame_rate, b.duration,
                                                     b.layers, b.selected_layers,
                                                     b.selected_properties);
}

// Includes next_id, so projects with equal contents still differ if one has moved its id counter
// on.
bool operator==(const Project& a, const Project& b) {
  return std::tie(a.items, a.active_item, a.next_id) == std::tie(b.items, b.active_item, b.next_id);
}

// Built once on first use and kept until the program ends, so references and pointers into it can
// be held. The no-value row must stay first, as FactsOf falls back on it.
const std::vector<KindFacts>& AllKinds() {
  // value types: the host's PropertyValueType enumeration.
  static const std::vector<KindFacts> kinds = {
      {ValueKind::kNoValue, "no-value", 6412, 0, 0, false, false},
      {ValueKind::kOneD, "one-d", 6417, 1, 1, false, true},
      {ValueKind::kTwoD, "two-d", 6416, 2, 2, false, true},
      {ValueKind::kThreeD, "three-d", 6414, 3, 3, false, true},
      {ValueKind::kTwoDSpatial, "two-d-spatial", 6415, 1, 2, false, true},
      {ValueKind::kThreeDSpatial, "three-d-spatial", 6413, 1, 3, false, true},
      {ValueKind::kColor, "color", 6418, 1, 4, false, true},
      {ValueKind::kShape, "shape", 6423, 1, 0, true, true},
      {ValueKind::kText, "text", 6424, 1, 0, true, false},
      {ValueKind::kMarker, "marker", 6420, 1, 0, true, false},
      {ValueKind::kLayerIndex, "layer-index", 6421, 1, 1, false, false},
      {ValueKind::kMaskIndex, "mask-index", 6422, 1, 1, false, false},
  };
  return kinds;
}

const KindFacts& FactsOf(ValueKind kind) {
  for (const KindFacts& facts : AllKinds()) {
    if (facts.kind == kind) return facts;
  }
  return AllKinds().front();
}

bool IsSpatial(ValueKind kind) {
  return kind == ValueKind::kTwoDSpatial || kind == ValueKind::kThreeDSpatial;
}

// The name must match exactly; an unknown one gives null, unlike FactsOf, which always gives a
// row.
const KindFacts* FindKind(const std::string& document_name) {
  for (const KindFacts& facts : AllKinds()) {
    if (document_name == facts.document_name) return &facts;
  }
  return nullptr;
}

// A kind without Bezier gets hold only, not linear: text allows just kHold, while one-d allows all
// three.
std::vector<Interpolation> DefaultAllowed(ValueKind kind) {
  if (kind == ValueKind::kNoValue) return {};
  if (!FactsOf(kind).bezier) return {Interpolation::kHold};
  return {Interpolation::kLinear, Interpolation::kBezier, Interpolation::kHold};
}

bool Allows(const PropertyNode& property, Interpolation type) {
  return std::find(property.allowed.begin(), property.allowed.end(), type) !=
         property.allowed.end();
}

// Linear if permitted, otherwise the first allowed type, so the order of the list matters here.
// The list must not be empty, as front() would then be undefined; DefaultAllowed gives an empty
// one for kNoValue.
Interpolation DefaultInterpolation(const PropertyNode& property) {
  return Allows(property, Interpolation::kLinear) ? Interpolation::kLinear
                                                  : property.allowed.front();
}

// Meant to be asked before a script's number is cast to Interpolation, as ObjectModel does.
bool IsInterpolation(int value) {
  return value == static_cast<int>(Interpolation::kLinear) ||
         value == static_cast<int>(Interpolation::kBezier) ||
         value == static_cast<int>(Interpolation::kHold);
}

const char* InterpolationName(Interpolation type) {
  switch (type) {
    case Interpolation::kLinear:
      return "LINEAR";
    case Interpolation::kBezier:
      return "BEZIER";
    case Interpolation::kHold:
      return "HOLD";
  }
  return "?";
}

// Compares with the names InterpolationName gives, so the two stay in step. Case matters, and on
// failure the output is left untouched.
bool ParseInterpolation(const std::string& name, Interpolation* type) {
  for (Interpolation candidate :
       {Interpolation::kLinear, Interpolation::kBezier, Interpolation::kHold}) {
    if (name == InterpolationName(candidate)) {
      *type = candidate;
      return true;
    }
  }
  return false;
}

// The script-facing numbers are spelled out here, so they do not depend on the order or values of
// NodeType.
int PropertyTypeOf(NodeType type) {
  switch (type) {
    case NodeType::kProperty:
      return 6212;
    case NodeType::kNamedGroup:
      return 6213;
    case NodeType::kIndexedGroup:
      return 6214;
  }
  return 0;
}

}  // namespace hostsim::model
