// How the host moves a property's value in time between its keys: the value and the speed at any
// time, for valueAtTime and for drawing a property's value and speed graphs.
//
// A segment runs from one key to the next. It is held (the earlier key's value until the later
// key) when either of its sides is Hold, it moves at constant speed when both are Linear, and
// otherwise it is the cubic whose handles follow from each side's ease: a handle reaches
// influence x the segment's duration into it, with the ease's speed as its slope. A Linear side
// next to a Bezier one acts as a handle of a third of the segment at the segment's average speed
// (so two such sides make the straight line). A property with one ease per side whose value is
// an array eases the distance travelled, in the units of its speed (key_sides.h, SegmentTravel):
// a spatial property along its motion path (motion_path.h), a colour along the straight line
// between the two colours at 255 per unit, and its speed is that distance per second; other array
// values ease each dimension on its own. A temporally continuous key with Bezier on both sides
// passes one speed, the mean of its two, into both of its segments.
//
// On a time-reversed layer the keys' times fall as the index rises; the curve runs from each key to
// the next all the same, its speeds per second of the time between them.
//
// Roving keys of a spatial property have no ease of their own: the run from the ordinary key
// before them to the one after them is eased as one segment over the whole path, by the outer
// sides of those two keys, and each roving key lies where that run's travel reaches it.
#ifndef QUENVARLITH_HOSTSIM_MODEL_KEYS_CURVE_H
#define QUENVARLITH_HOSTSIM_MODEL_KEYS_CURVE_H

#include <cstddef>
#include <optional>
#include <unordered_map>
#include <vector>

#include "model/keys/motion_path.h"
#include "model/project/project.h"

namespace hostsim::model {

// Samples of a curve in flat arrays: sample i has values[i * dimensions ...] and
// speeds[i * speed_dimensions ...].
struct CurveSamples {
  int dimensions = 0;
  int speed_dimensions = 0;
  std::vector<double> times;
  std::vector<double> values;
  std::vector<double> speeds;
};

class Curve {
 public:
  // For a leaf property whose values are numbers; throws HostError for one whose values are
  // objects (shapes, text, markers) or that has no value. The property must outlive the curve.
  explicit Curve(const PropertyNode& property);
  explicit Curve(PropertyNode&&) = delete;

  int dimensions() const { return dimensions_; }
  // One per dimension for a multi-ease property; one otherwise.
  int speed_dimensions() const { return by_distance_ ? 1 : dimensions_; }
  size_t segments() const { return keys_.size() < 2 ? 0 : keys_.size() - 1; }

  // The value and the speed at a time: the first key's value before it and the last key's after
  // it (at speed 0); at a key, the start of the segment that begins there. Finds the segment by
  // halving, so one call costs the logarithm of the number of keys. Throws HostError for a
  // property without keys (the stand-in knows no value besides its keys).
  void At(double time, double* value, double* speed) const;
  // Within one segment (from 0): its ends are taken from the segment's own side, so the end of a
  // held segment gives the earlier key's value.
  void AtInSegment(size_t segment, double time, double* value, double* speed) const;

  // Samples for drawing from start to end: about `count` evenly spaced times, plus each key's
  // time from both sides (so steps and jumps in speed show). Walks the segments once, so the cost
  // is linear in keys and samples.
  CurveSamples Sample(double start, double end, size_t count) const;

  // For placing roving keys: the time at which the run from ordinary key first_key to ordinary
  // key last_key (from 0) has travelled the given distance along its path, as the run's outer
  // sides ease it. None where the run is held, has no length, or never gets that far.
  std::optional<double> TimeOfTravel(size_t first_key, size_t last_key, double distance) const;

 private:
  // The stretch of keys eased as one: a segment's own two keys, or, around roving keys, the
  // ordinary keys on either side of them; with the travel before the segment and in all.
  struct Run {
    size_t first;
    size_t last;
    double before;
    double length;
  };
  // The speed and influence (a fraction) one side of a segment leaves or reaches a key with.
  struct Handle {
    double speed;
    double influence;
  };
  Handle OutHandle(size_t key, int ease, double average) const;
  Handle InHandle(size_t key, int ease, double average) const;
  double Number(size_t key, int dimension) const;
  void Append(CurveSamples& samples, double time, size_t segment) const;
  Run RunOf(size_t segment) const;
  double Travel(size_t segment) const;
  const MotionPath& PathOf(size_t segment) const;

  // A key's time along the curve: its own, negated on a reversed layer (direction_ -1).
  double Time(size_t key) const { return direction_ * keys_[key].time; }

  const PropertyNode& property_;
  const std::vector<Key>& keys_;
  double direction_ = 1;
  int dimensions_ = 0;
  int ease_count_ = 1;
  bool by_distance_ = false;
  bool spatial_ = false;
  // Measured as asked for: a motion path's length costs far more than a key's lookup.
  // (by segment; a curve is made for one lookup as often as for a whole drawing).
  mutable std::unordered_map<size_t, double> travel_;
  mutable std::unordered_map<size_t, MotionPath> paths_;
};

}  // namespace hostsim::model

#endif  // QUENVARLITH_HOSTSIM_MODEL_KEYS_CURVE_H
