/*
 * Works out eases from the times and values of a property's keys. SegmentAverage measures one
 * segment; ReportedEases uses it to answer a getter without changing the key, while
 * ComputeAutoBezierKeys stores what AutomaticEase makes of the segments on either side. Key
 * numbers count from 1 here, the keys vector from 0.
 */
#include "model/key_sides.h"

#include <algorithm>
#include <cmath>

namespace hostsim::model {
namespace {

// A component of an array value; one the array lacks, or NaN, counts as 0.
double Component(const std::vector<double>& value, size_t i) {
  return i < value.size() && !std::isnan(value[i]) ? value[i] : 0;
}

}  // namespace

std::optional<std::vector<double>> SegmentAverage(const PropertyNode& property, int first_key) {
  const int count = static_cast<int>(property.keys.size());
  // Callers ask for segments past either end and rely on getting none: with 3 keys, both 0 and 3
  // fall outside.
  if (first_key < 1 || first_key + 1 > count || property.ease_count < 1) return std::nullopt;
  const Key& a = property.keys[first_key - 1];
  const Key& b = property.keys[first_key];
  const double dt = b.time - a.time;
  // Negated so that a NaN difference gives none too, as do equal times, which would divide by
  // zero.
  if (!(dt > 0)) return std::nullopt;
  if (const double* from = std::get_if<double>(&a.value)) {
    const double* to = std::get_if<double>(&b.value);
    if (!to) return std::nullopt;
    return std::vector<double>(property.ease_count, (*to - *from) / dt);
  }
  const auto* from = std::get_if<std::vector<double>>(&a.value);
  const auto* to = std::get_if<std::vector<double>>(&b.value);
  if (!from || !to) return std::nullopt;
  if (property.ease_count > 1) {
    std::vector<double> average;
    for (size_t i = 0; i < static_cast<size_t>(property.ease_count); ++i) {
      average.push_back((Component(*to, i) - Component(*from, i)) / dt);
    }
    return average;
  }
  double sum = 0;
  for (size_t i = 0; i < from->size(); ++i) {
    const double d = Component(*to, i) - Component(*from, i);
    sum += d * d;
  }
  // From [0, 0] to [30, 40] in 0.5 s the distance is 50, so the speed is 100.
  return std::vector<double>{std::sqrt(sum) / dt};
}

std::vector<Ease> ReportedEases(const PropertyNode& property, int key, KeySide side) {
  const Key& k = property.keys.at(static_cast<size_t>(key - 1));
  const bool in = side == KeySide::kIn;
  const Interpolation type = in ? k.in_type : k.out_type;
  if (type == Interpolation::kBezier) return in ? k.in_ease : k.out_ease;
  std::vector<Ease> reported(static_cast<size_t>(property.ease_count), Ease{0, kHostInfluence});
  if (type == Interpolation::kLinear) {
    // The in side belongs to the segment that starts at the key before: for key 2, segment 1 is in
    // and segment 2 is out.
    if (auto average = SegmentAverage(property, in ? key - 1 : key)) {
      for (size_t i = 0; i < reported.size(); ++i) reported[i].speed = (*average)[i];
    }
  }
  return reported;
}

std::vector<Ease> AutomaticEase(const PropertyNode& property, int key) {
  std::vector<Ease> eases(static_cast<size_t>(property.ease_count), Ease{0, kHostInfluence});
  int measured = 0;
  std::vector<double> sum(eases.size(), 0);
  for (int first : {key - 1, key}) {
    if (auto average = SegmentAverage(property, first)) {
      ++measured;
      for (size_t i = 0; i < sum.size(); ++i) sum[i] += (*average)[i];
    }
  }
  // Dividing by the segments found gives 20 for speeds 10 and 30, and the single segment's own
  // speed at an end key.
  if (measured > 0) {
    for (size_t i = 0; i < eases.size(); ++i) eases[i].speed = sum[i] / measured;
  }
  return eases;
}

void ComputeAutoBezierKeys(PropertyNode& property) {
  for (size_t i = 0; i < property.keys.size(); ++i) {
    Key& key = property.keys[i];
    if (!key.temporal_auto_bezier || key.in_type != Interpolation::kBezier ||
        key.out_type != Interpolation::kBezier) {
      continue;
    }
    // AutomaticEase reads times and values but no stored eases, so the order in which keys are
    // visited does not matter.
    key.in_ease = AutomaticEase(property, static_cast<int>(i) + 1);
    key.out_ease = key.in_ease;
  }
}

}  // namespace hostsim::model
