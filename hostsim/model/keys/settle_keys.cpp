#include "model/keys/settle_keys.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "model/keys/curve.h"
#include "model/keys/key_sides.h"

namespace hostsim::model {
namespace {

// Keys are counted from 1 all through this file, as the host and the object model count them;
// only the curve counts from 0, at its one call below.

Key& KeyNumbered(std::vector<Key>& keys, int key) {
  return keys[static_cast<size_t>(key - 1)];
}

// The one rule for a range of changed keys: each end held to the property's keys (which must not
// be empty), so that a range reaching past them settles the keys it does reach.
std::pair<int, int> WithinKeys(const PropertyNode& property, int first_key, int last_key) {
  const int count = static_cast<int>(property.keys.size());
  return {std::clamp(first_key, 1, count), std::clamp(last_key, 1, count)};
}

// The ordinary keys that bound every run a change to keys first to last touches: an ordinary key
// changed moves the runs on both of its sides.
std::pair<int, int> RunBounds(std::vector<Key>& keys, int first, int last) {
  const int count = static_cast<int>(keys.size());
  auto roving = [&keys](int key) { return KeyNumbered(keys, key).roving; };
  int from = first, to = last;
  while (from > 1 && roving(from)) --from;
  if (from > 1) --from;
  while (from > 1 && roving(from)) --from;
  while (to < count && roving(to)) ++to;
  if (to < count) ++to;
  while (to < count && roving(to)) ++to;
  return {from, to};
}

// The times of the roving keys strictly between ordinary keys first and last.
void PlaceRun(PropertyNode& property, const Curve& curve, int first, int last) {
  std::vector<Key>& keys = property.keys;
  const double first_time = KeyNumbered(keys, first).time;
  const double last_time = KeyNumbered(keys, last).time;
  std::vector<double> times;
  double travelled = 0;
  bool placed = true;
  // Each roving key strictly after the one before it, in the direction the keys' times run
  // (falling on a reversed layer).
  const double direction = last_time < first_time ? -1 : 1;
  for (int key = first + 1; key < last && placed; ++key) {
    travelled += *SegmentTravel(property, key - 1);  // the segment that reaches this key
    const std::optional<double> time = curve.TimeOfTravel(static_cast<size_t>(first - 1),
                                                          static_cast<size_t>(last - 1), travelled);
    const double previous = times.empty() ? first_time : times.back();
    placed = time && direction * *time > direction * previous &&
             direction * *time < direction * last_time;
    if (placed) times.push_back(*time);
  }
  for (int key = first + 1; key < last; ++key) {
    const double share = static_cast<double>(key - first) / static_cast<double>(last - first);
    KeyNumbered(keys, key).time = placed ? times[static_cast<size_t>(key - first - 1)]
                                         : first_time + (last_time - first_time) * share;
  }
}

}  // namespace

void PlaceRovingKeys(PropertyNode& property, int first_key, int last_key) {
  std::vector<Key>& keys = property.keys;
  if (!IsSpatial(property.kind) || keys.size() < 3) return;
  const auto [first, last] = WithinKeys(property, first_key, last_key);
  const auto [from, to] = RunBounds(keys, first, last);
  std::optional<Curve> curve;
  for (int start = from; start < to;) {
    int end = start + 1;
    while (end < to && KeyNumbered(keys, end).roving) ++end;
    if (end > start + 1) {
      if (!curve) curve.emplace(property);
      PlaceRun(property, *curve, start, end);
    }
    start = end;
  }
}

void SettleKeys(PropertyNode& property) {
  SettleKeys(property, 1, static_cast<int>(property.keys.size()));
}

void SettleKeys(PropertyNode& property, int first_key, int last_key) {
  if (property.keys.empty()) return;
  const auto [first, last] = WithinKeys(property, first_key, last_key);
  // A roving key's time moves the averages of the segments beside it, and with them the
  // automatic eases of the keys there, which ease the run in turn: the eases are worked out once
  // more once the keys are placed.
  ComputeAutoBezierKeys(property, first, last);
  if (!IsSpatial(property.kind)) return;
  PlaceRovingKeys(property, first, last);
  const auto [from, to] = RunBounds(property.keys, first, last);
  ComputeAutoBezierKeys(property, from, to);
}

}  // namespace hostsim::model
