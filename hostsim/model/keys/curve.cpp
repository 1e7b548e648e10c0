#include "model/keys/curve.h"

#include <algorithm>
#include <cmath>

#include "model/behaviour/host_error.h"
#include "model/keys/key_sides.h"

namespace hostsim::model {
namespace {

// A Linear side next to a Bezier one: a handle a third of the way in, as a straight line has.
constexpr double kLinearInfluence = 1.0 / 3;

// The cubic's time, as a fraction of the segment, at parameter u; its control points' times are
// 0, the out influence, 1 minus the in influence, and 1.
double TimeAt(double u, double out_influence, double in_influence) {
  const double v = 1 - u;
  return 3 * v * v * u * out_influence + 3 * v * u * u * (1 - in_influence) + u * u * u;
}

double TimeSlopeAt(double u, double out_influence, double in_influence) {
  const double v = 1 - u;
  return 3 * (v * v * out_influence + 2 * v * u * (1 - out_influence - in_influence) +
              u * u * in_influence);
}

// The parameter at which the cubic reaches a fraction of the segment's time. With influences of
// at most 100 % the time never runs backwards, so Newton's steps kept inside a shrinking bracket
// find the one answer.
double ParameterAt(double fraction, double out_influence, double in_influence) {
  double low = 0;
  double high = 1;
  double u = fraction;
  for (int step = 0; step < 60; ++step) {
    const double miss = TimeAt(u, out_influence, in_influence) - fraction;
    if (std::fabs(miss) < 1e-14) break;
    (miss > 0 ? high : low) = u;
    const double slope = TimeSlopeAt(u, out_influence, in_influence);
    double next = slope > 0 ? u - miss / slope : low - 1;
    if (!(next > low && next < high)) next = (low + high) / 2;
    u = next;
    if (high - low < 1e-15) break;
  }
  return u;
}

struct Motion {
  double value;
  double speed;
};

// One number moving from v0 to v1 over a segment of the given duration, at a fraction of it.
Motion Bezier(double v0, double v1, double duration, double out_speed, double out_influence,
              double in_speed, double in_influence, double fraction) {
  const double u = ParameterAt(fraction, out_influence, in_influence);
  const double y1 = v0 + out_speed * out_influence * duration;
  const double y2 = v1 - in_speed * in_influence * duration;
  const double v = 1 - u;
  const double value = v * v * v * v0 + 3 * v * v * u * y1 + 3 * v * u * u * y2 + u * u * u * v1;
  const double value_slope = 3 * (v * v * (y1 - v0) + 2 * v * u * (y2 - y1) + u * u * (v1 - y2));
  // Only where both influences are 100 % does time stand still for an instant: the speed there is
  // as steep as a double allows rather than infinite.
  const double time_slope = std::max(TimeSlopeAt(u, out_influence, in_influence), 1e-12);
  return {value, value_slope / (time_slope * duration)};
}

// Puts samples taken in falling time in rising time.
void Reverse(CurveSamples& samples) {
  const size_t count = samples.times.size();
  std::reverse(samples.times.begin(), samples.times.end());
  auto reverse_chunks = [count](std::vector<double>& flat, int width) {
    for (size_t i = 0; i < count / 2; ++i) {
      std::swap_ranges(flat.begin() + static_cast<std::ptrdiff_t>(i * width),
                       flat.begin() + static_cast<std::ptrdiff_t>((i + 1) * width),
                       flat.begin() + static_cast<std::ptrdiff_t>((count - 1 - i) * width));
    }
  };
  reverse_chunks(samples.values, samples.dimensions);
  reverse_chunks(samples.speeds, samples.speed_dimensions);
}

}  // namespace

Curve::Curve(const PropertyNode& property) : property_(property), keys_(property.keys) {
  const KindFacts& facts = FactsOf(property.kind);
  if (facts.is_object || facts.dimensions == 0) {
    throw HostError("its values are not numbers");
  }
  dimensions_ = facts.dimensions;
  ease_count_ = std::max(1, property.ease_count);
  by_distance_ = dimensions_ > 1 && ease_count_ == 1;
  spatial_ = IsSpatial(property.kind);
  // A reversed layer's keys stand in falling time: the curve runs from each key to the next in
  // the time that passes between them, mirrored back to the composition's time at its edges.
  direction_ = keys_.size() > 1 && keys_[1].time < keys_[0].time ? -1 : 1;
}

double Curve::Travel(size_t segment) const {
  auto found = travel_.find(segment);
  if (found != travel_.end()) return found->second;
  const double travel = spatial_
                            ? PathOf(segment).Length()
                            : SegmentTravel(property_, static_cast<int>(segment) + 1).value_or(0);
  travel_.emplace(segment, travel);
  return travel;
}

const MotionPath& Curve::PathOf(size_t segment) const {
  auto found = paths_.find(segment);
  if (found != paths_.end()) return found->second;
  const Key& a = keys_[segment];
  const Key& b = keys_[segment + 1];
  return paths_
      .emplace(segment, MotionPath(std::get<std::vector<double>>(a.value), a.out_spatial_tangent,
                                   b.in_spatial_tangent, std::get<std::vector<double>>(b.value)))
      .first->second;
}

Curve::Run Curve::RunOf(size_t segment) const {
  Run run{segment, segment + 1, 0, 0};
  if (spatial_) {
    while (run.first > 0 && keys_[run.first].roving) --run.first;
    while (run.last + 1 < keys_.size() && keys_[run.last].roving) ++run.last;
  }
  for (size_t s = run.first; s < run.last; ++s) {
    if (s < segment) run.before += Travel(s);
    run.length += Travel(s);
  }
  return run;
}

double Curve::Number(size_t key, int dimension) const {
  const KeyValue& value = keys_[key].value;
  if (const double* number = std::get_if<double>(&value)) return *number;
  const auto& numbers = std::get<std::vector<double>>(value);
  return dimension < static_cast<int>(numbers.size()) ? numbers[dimension] : 0;
}

Curve::Handle Curve::OutHandle(size_t key, int ease, double average) const {
  const Key& k = keys_[key];
  if (k.out_type != Interpolation::kBezier) return {average, kLinearInfluence};
  const Ease& out = k.out_ease.at(ease);
  double speed = out.speed;
  if (k.continuous && k.in_type == Interpolation::kBezier && key > 0) {
    speed = (k.in_ease.at(ease).speed + out.speed) / 2;
  }
  return {speed, out.influence / 100};
}

Curve::Handle Curve::InHandle(size_t key, int ease, double average) const {
  const Key& k = keys_[key];
  if (k.in_type != Interpolation::kBezier) return {average, kLinearInfluence};
  const Ease& in = k.in_ease.at(ease);
  double speed = in.speed;
  if (k.continuous && k.out_type == Interpolation::kBezier && key + 1 < keys_.size()) {
    speed = (in.speed + k.out_ease.at(ease).speed) / 2;
  }
  return {speed, in.influence / 100};
}

void Curve::AtInSegment(size_t segment, double time, double* value, double* speed) const {
  const Key& a = keys_[segment];
  const Key& b = keys_[segment + 1];
  time *= direction_;
  const double duration = Time(segment + 1) - Time(segment);
  const double fraction = std::clamp((time - Time(segment)) / duration, 0.0, 1.0);
  const bool held = a.out_type == Interpolation::kHold || b.in_type == Interpolation::kHold;
  const bool straight = a.out_type == Interpolation::kLinear && b.in_type == Interpolation::kLinear;
  // One number from v0 to v1, eased by the sides' eases of the given index.
  auto move = [&](double v0, double v1, int ease) -> Motion {
    const double average = (v1 - v0) / duration;
    if (held) return {v0, 0};
    if (straight) return {v0 + (v1 - v0) * fraction, average};
    const Handle out = OutHandle(segment, ease, average);
    const Handle in = InHandle(segment + 1, ease, average);
    return Bezier(v0, v1, duration, out.speed, out.influence, in.speed, in.influence, fraction);
  };
  if (!by_distance_) {
    for (int d = 0; d < dimensions_; ++d) {
      const Motion motion =
          move(Number(segment, d), Number(segment + 1, d), std::min(d, ease_count_ - 1));
      value[d] = motion.value;
      speed[d] = motion.speed;
    }
    return;
  }
  // The distance travelled along the run the segment lies in, eased by the run's outer sides;
  // the segment's own share of it places the value.
  const Run run = RunOf(segment);
  const Key& first = keys_[run.first];
  const Key& last = keys_[run.last];
  const double run_duration = Time(run.last) - Time(run.first);
  const double run_fraction = std::clamp((time - Time(run.first)) / run_duration, 0.0, 1.0);
  Motion travelled{0, 0};
  if (run.length > 0 && first.out_type != Interpolation::kHold &&
      last.in_type != Interpolation::kHold) {
    const double average = run.length / run_duration;
    if (first.out_type == Interpolation::kLinear && last.in_type == Interpolation::kLinear) {
      travelled = {run.length * run_fraction, average};
    } else {
      const Handle out = OutHandle(run.first, 0, average);
      const Handle in = InHandle(run.last, 0, average);
      travelled = Bezier(0, run.length, run_duration, out.speed, out.influence, in.speed,
                         in.influence, run_fraction);
    }
  }
  // A handle that overshoots carries the value past the run's ends, along the path's direction
  // there; within a run, the value stays on its own segment.
  const double length = Travel(segment);
  double along = travelled.value - run.before;
  if (segment > run.first) along = std::max(along, 0.0);
  if (segment + 1 < run.last) along = std::min(along, length);
  if (spatial_) {
    const std::vector<double> point = PathOf(segment).PointAtDistance(along);
    std::copy(point.begin(), point.end(), value);
  } else {
    const double share = length > 0 ? along / length : 0;
    for (int d = 0; d < dimensions_; ++d) {
      value[d] = Number(segment, d) + (Number(segment + 1, d) - Number(segment, d)) * share;
    }
  }
  speed[0] = travelled.speed;
}

std::optional<double> Curve::TimeOfTravel(size_t first_key, size_t last_key,
                                          double distance) const {
  const Key& first = keys_[first_key];
  const Key& last = keys_[last_key];
  double length = 0;
  for (size_t s = first_key; s < last_key; ++s) length += Travel(s);
  const double duration = Time(last_key) - Time(first_key);
  if (!(length > 0) || !(duration > 0) || first.out_type == Interpolation::kHold ||
      last.in_type == Interpolation::kHold || !(distance > 0 && distance < length)) {
    return std::nullopt;
  }
  const double average = length / duration;
  if (first.out_type == Interpolation::kLinear && last.in_type == Interpolation::kLinear) {
    return direction_ * (Time(first_key) + duration * distance / length);
  }
  const Handle out = OutHandle(first_key, 0, average);
  const Handle in = InHandle(last_key, 0, average);
  const double y1 = out.speed * out.influence * duration;
  const double y2 = length - in.speed * in.influence * duration;
  auto travel = [&](double u) {
    const double v = 1 - u;
    return 3 * v * v * u * y1 + 3 * v * u * u * y2 + u * u * u * length;
  };
  // The first parameter at which the travel reaches the distance: found in a coarse walk, then
  // by halving (a handle that overshoots may carry the travel past it and back).
  constexpr int kSteps = 64;
  double low = 0;
  double high = 1;
  for (int step = 1; step <= kSteps; ++step) {
    const double u = static_cast<double>(step) / kSteps;
    if (travel(u) >= distance) {
      high = u;
      break;
    }
    low = u;
  }
  for (int step = 0; step < 60; ++step) {
    const double middle = (low + high) / 2;
    (travel(middle) >= distance ? high : low) = middle;
  }
  return direction_ * (Time(first_key) + duration * TimeAt(high, out.influence, in.influence));
}

void Curve::At(double time, double* value, double* speed) const {
  if (keys_.empty()) throw HostError("the property has no keys, so the stand-in knows no value");
  const double along = direction_ * time;
  const bool before = along < Time(0);
  if (before || along > Time(keys_.size() - 1) || keys_.size() == 1) {
    const size_t key = before ? 0 : keys_.size() - 1;
    for (int d = 0; d < dimensions_; ++d) value[d] = Number(key, d);
    std::fill(speed, speed + speed_dimensions(), 0.0);
    return;
  }
  // The last key whose time is not after the given one starts the segment; the last key itself
  // is the end of the last segment.
  auto later =
      std::upper_bound(keys_.begin(), keys_.end(), along,
                       [this](double t, const Key& key) { return t < direction_ * key.time; });
  const size_t segment = static_cast<size_t>(later - keys_.begin()) - 1;
  if (segment < segments()) {
    AtInSegment(segment, time, value, speed);
    return;
  }
  // The last key: its own value, at the speed the last segment reaches it with.
  AtInSegment(segments() - 1, time, value, speed);
  for (int d = 0; d < dimensions_; ++d) value[d] = Number(keys_.size() - 1, d);
}

// Adds one sample within a segment, or outside the keys for a segment of -1 (before the first)
// or segments() (after the last).
void Curve::Append(CurveSamples& samples, double time, size_t segment) const {
  samples.times.push_back(time);
  const size_t values = samples.values.size();
  const size_t speeds = samples.speeds.size();
  samples.values.resize(values + dimensions_);
  samples.speeds.resize(speeds + speed_dimensions(), 0.0);
  double* value = &samples.values[values];
  if (segment < segments()) {
    AtInSegment(segment, time, value, &samples.speeds[speeds]);
    return;
  }
  const size_t key = segment == static_cast<size_t>(-1) ? 0 : keys_.size() - 1;
  for (int d = 0; d < dimensions_; ++d) value[d] = Number(key, d);
}

CurveSamples Curve::Sample(double start, double end, size_t count) const {
  CurveSamples samples;
  samples.dimensions = dimensions_;
  samples.speed_dimensions = speed_dimensions();
  if (keys_.empty() || !(end > start)) return samples;
  count = std::max<size_t>(count, 2);
  samples.times.reserve(count + 2 * keys_.size());
  const size_t before = static_cast<size_t>(-1);
  const size_t after = segments();
  // Walked along the curve's own time (mirrored on a reversed layer), then put in the order of
  // the composition's time.
  const double from = direction_ > 0 ? start : -end;
  const double to = direction_ > 0 ? end : -start;
  size_t next_key = 0;  // the first key not yet passed
  while (next_key < keys_.size() && Time(next_key) < from) ++next_key;
  // The segment a time between passed keys and the next one lies in.
  auto current = [&] {
    if (next_key == 0) return before;
    if (next_key >= keys_.size()) return after;
    return next_key - 1;
  };
  for (size_t i = 0; i < count; ++i) {
    const double along = i + 1 == count ? to : from + (to - from) * i / (count - 1);
    while (next_key < keys_.size() && Time(next_key) <= along) {
      const double key_time = keys_[next_key].time;
      if (next_key > 0) Append(samples, key_time, next_key - 1);
      if (next_key + 1 < keys_.size()) Append(samples, key_time, next_key);
      if (keys_.size() == 1) Append(samples, key_time, before);
      ++next_key;
    }
    const double time = direction_ * along;
    if (!samples.times.empty() && samples.times.back() == time) continue;
    Append(samples, time, current());
  }
  if (direction_ < 0) Reverse(samples);
  return samples;
}

}  // namespace hostsim::model
