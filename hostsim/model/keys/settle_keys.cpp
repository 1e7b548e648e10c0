#include "model/keys/settle_keys.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "model/keys/curve.h"
#include "model/keys/key_sides.h"

namespace hostsim::model {
namespace {

// The ordinary keys (from 0) that bound every run a change to keys first to last touches: an
// ordinary key changed moves the runs on both of its sides.
std::pair<size_t, size_t> RunBounds(const std::vector<Key>& keys, size_t first, size_t last) {
  size_t from = first, to = last;
  while (from > 0 && keys[from].roving) --from;
  if (from > 0) --from;
  while (from > 0 && keys[from].roving) --from;
  while (to + 1 < keys.size() && keys[to].roving) ++to;
  if (to + 1 < keys.size()) ++to;
  while (to + 1 < keys.size() && keys[to].roving) ++to;
  return {from, to};
}

// The times of the roving keys strictly between ordinary keys first and last.
void PlaceRun(PropertyNode& property, const Curve& curve, size_t first, size_t last) {
  std::vector<Key>& keys = property.keys;
  std::vector<double> times;
  double travelled = 0;
  bool placed = true;
  for (size_t key = first + 1; key < last && placed; ++key) {
    travelled += *SegmentTravel(property, static_cast<int>(key));
    const std::optional<double> time = curve.TimeOfTravel(first, last, travelled);
    // Each roving key strictly after the one before it, in the direction the keys' times run
    // (falling on a reversed layer).
    const double direction = keys[last].time < keys[first].time ? -1 : 1;
    const double previous = times.empty() ? keys[first].time : times.back();
    placed = time && direction * *time > direction * previous &&
             direction * *time < direction * keys[last].time;
    if (placed) times.push_back(*time);
  }
  for (size_t key = first + 1; key < last; ++key) {
    const double share = static_cast<double>(key - first) / static_cast<double>(last - first);
    keys[key].time = placed ? times[key - first - 1]
                            : keys[first].time + (keys[last].time - keys[first].time) * share;
  }
}

}  // namespace

void PlaceRovingKeys(PropertyNode& property, int first_key, int last_key) {
  std::vector<Key>& keys = property.keys;
  if (!IsSpatial(property.kind) || keys.size() < 3) return;
  const size_t first = static_cast<size_t>(std::clamp(first_key, 1, int(keys.size())) - 1);
  const size_t last = static_cast<size_t>(std::clamp(last_key, 1, int(keys.size())) - 1);
  const auto [from, to] = RunBounds(keys, first, last);
  std::optional<Curve> curve;
  for (size_t start = from; start < to;) {
    size_t end = start + 1;
    while (end < to && keys[end].roving) ++end;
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
  // A roving key's time moves the averages of the segments beside it, and with them the
  // automatic eases of the keys there, which ease the run in turn: the eases are worked out once
  // more once the keys are placed.
  ComputeAutoBezierKeys(property, first_key, last_key);
  if (!IsSpatial(property.kind) || property.keys.empty()) return;
  PlaceRovingKeys(property, first_key, last_key);
  const auto [from, to] = RunBounds(property.keys, static_cast<size_t>(std::max(first_key, 1) - 1),
                                    static_cast<size_t>(std::max(last_key, 1) - 1));
  ComputeAutoBezierKeys(property, static_cast<int>(from) + 1, static_cast<int>(to) + 1);
}

}  // namespace hostsim::model
