#include "model/keys/key_sides.h"

#include <algorithm>
#include <cmath>

#include "model/keys/component.h"
#include "model/keys/motion_path.h"

namespace hostsim::model {
namespace {

// A colour's components run from 0 to 1; the host gives its speeds as if they ran from 0 to 255.
constexpr double kColourSpeedScale = 255;

const Key* KeyAt(const PropertyNode& property, int key) {
  if (key < 1 || key > static_cast<int>(property.keys.size())) return nullptr;
  return &property.keys[static_cast<size_t>(key - 1)];
}

}  // namespace

std::optional<double> SegmentTravel(const PropertyNode& property, int first_key) {
  const Key* a = KeyAt(property, first_key);
  const Key* b = KeyAt(property, first_key + 1);
  if (!a || !b) return std::nullopt;
  const auto* from = std::get_if<std::vector<double>>(&a->value);
  const auto* to = std::get_if<std::vector<double>>(&b->value);
  if (!from || !to) return std::nullopt;
  if (IsSpatial(property.kind)) {
    return MotionPath(*from, a->out_spatial_tangent, b->in_spatial_tangent, *to).Length();
  }
  double sum = 0;
  for (size_t i = 0; i < from->size(); ++i) {
    const double d = Component(*to, i) - Component(*from, i);
    sum += d * d;
  }
  const double scale = property.kind == ValueKind::kColor ? kColourSpeedScale : 1;
  return std::sqrt(sum) * scale;
}

std::optional<std::vector<double>> SegmentAverage(const PropertyNode& property, int first_key) {
  const Key* a = KeyAt(property, first_key);
  const Key* b = KeyAt(property, first_key + 1);
  if (!a || !b || property.ease_count < 1) return std::nullopt;
  // Per second of the time between the keys, which on a reversed layer falls as the index rises:
  // speeds run from each key to the next, the way the layer's own time runs.
  const double dt = std::fabs(b->time - a->time);
  if (!(dt > 0)) return std::nullopt;
  if (const double* from = std::get_if<double>(&a->value)) {
    const double* to = std::get_if<double>(&b->value);
    if (!to) return std::nullopt;
    return std::vector<double>(property.ease_count, (*to - *from) / dt);
  }
  const auto* from = std::get_if<std::vector<double>>(&a->value);
  const auto* to = std::get_if<std::vector<double>>(&b->value);
  if (!from || !to) return std::nullopt;
  if (property.ease_count > 1) {
    std::vector<double> average;
    for (size_t i = 0; i < static_cast<size_t>(property.ease_count); ++i) {
      average.push_back((Component(*to, i) - Component(*from, i)) / dt);
    }
    return average;
  }
  return std::vector<double>{*SegmentTravel(property, first_key) / dt};
}

std::vector<Ease> ReportedEases(const PropertyNode& property, int key, KeySide side) {
  const Key& k = property.keys.at(static_cast<size_t>(key - 1));
  const size_t count = static_cast<size_t>(property.ease_count);
  if (k.roving) return std::vector<Ease>(count, Ease{0, 0});
  const bool in = side == KeySide::kIn;
  const Interpolation type = in ? k.in_type : k.out_type;
  if (type == Interpolation::kBezier) return in ? k.in_ease : k.out_ease;
  std::vector<Ease> reported(count, Ease{0, kHostInfluence});
  if (type != Interpolation::kLinear) return reported;
  // The segment's other end: the key before's out side, or the key after's in side. A segment
  // held at either end does not move, so a Linear side of it has no speed.
  const Key* other = KeyAt(property, in ? key - 1 : key + 1);
  if (!other || (in ? other->out_type : other->in_type) == Interpolation::kHold) return reported;
  if (auto average = SegmentAverage(property, in ? key - 1 : key)) {
    for (size_t i = 0; i < reported.size(); ++i) reported[i].speed = (*average)[i];
  }
  return reported;
}

std::vector<Ease> AutomaticEase(const PropertyNode& property, int key, KeySide side) {
  std::vector<Ease> eases(static_cast<size_t>(property.ease_count), Ease{0, kHostInfluence});
  const bool first = key == 1;
  const bool last = key == static_cast<int>(property.keys.size());
  // The outer side of an end key has no segment: it stands still.
  if ((side == KeySide::kIn && first) || (side == KeySide::kOut && last)) return eases;
  int measured = 0;
  std::vector<double> sum(eases.size(), 0);
  for (int segment : {key - 1, key}) {
    if (auto average = SegmentAverage(property, segment)) {
      ++measured;
      for (size_t i = 0; i < sum.size(); ++i) sum[i] += (*average)[i];
    }
  }
  if (measured > 0) {
    for (size_t i = 0; i < eases.size(); ++i) eases[i].speed = sum[i] / measured;
  }
  return eases;
}

void ComputeAutoBezierKeys(PropertyNode& property) {
  ComputeAutoBezierKeys(property, 1, static_cast<int>(property.keys.size()));
}

void ComputeAutoBezierKeys(PropertyNode& property, int first_key, int last_key) {
  const int count = static_cast<int>(property.keys.size());
  for (int key = std::max(1, first_key - 1); key <= std::min(count, last_key + 1); ++key) {
    Key& k = property.keys[static_cast<size_t>(key - 1)];
    if (!k.temporal_auto_bezier || k.in_type != Interpolation::kBezier ||
        k.out_type != Interpolation::kBezier) {
      continue;
    }
    k.in_ease = AutomaticEase(property, key, KeySide::kIn);
    k.out_ease = AutomaticEase(property, key, KeySide::kOut);
  }
}

}  // namespace hostsim::model
