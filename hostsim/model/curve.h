// How the host moves a property's value in time between its keys: the value and the speed at any
// time, for valueAtTime and for drawing a property's value and speed graphs.
//
// A segment runs from one key to the next. It is held (the earlier key's value until the later
// key) when either of its sides is Hold, it moves at constant speed when both are Linear, and
// otherwise it is the cubic whose handles follow from each side's ease: a handle reaches
// influence x the segment's duration into it, with the ease's speed as its slope. A Linear side
// next to a Bezier one acts as a handle of a third of the segment at the segment's average speed
// (so two such sides make the straight line). A property with one ease per side whose value is
// an array (a spatial position, a colour) eases the distance travelled along the straight path
// between the keys' values, and its speed is distance per second; other array values ease each
// dimension on its own. A temporally continuous key with Bezier on both sides passes one speed,
// the mean of its two, into both of its segments.
#ifndef QUENVARLITH_HOSTSIM_MODEL_CURVE_H
#define QUENVARLITH_HOSTSIM_MODEL_CURVE_H

#include <cstddef>
#include <vector>

#include "model/project.h"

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

 private:
  // The speed and influence (a fraction) one side of a segment leaves or reaches a key with.
  struct Handle {
    double speed;
    double influence;
  };
  Handle OutHandle(size_t key, int ease, double average) const;
  Handle InHandle(size_t key, int ease, double average) const;
  double Number(size_t key, int dimension) const;
  void Append(CurveSamples& samples, double time, size_t segment) const;

  const std::vector<Key>& keys_;
  int dimensions_ = 0;
  int ease_count_ = 1;
  bool by_distance_ = false;
};

}  // namespace hostsim::model

#endif  // QUENVARLITH_HOSTSIM_MODEL_CURVE_H
