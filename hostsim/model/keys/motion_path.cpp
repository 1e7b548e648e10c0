#include "model/keys/motion_path.h"

#include <algorithm>
#include <cmath>

#include "model/keys/component.h"

namespace hostsim::model {
namespace {

// Gauss-Legendre nodes and weights of order 8 on [-1, 1], the positive half.
constexpr double kNodes[] = {0.1834346424956498, 0.5255324099163290, 0.7966664774136267,
                             0.9602898564975363};
constexpr double kWeights[] = {0.3626837833783620, 0.3137066458778873, 0.2223810344533745,
                               0.1012285362903763};
// Halving stops here: an interval of 2^-30 of the parameter holds no length worth the work.
constexpr int kDeepestHalving = 30;
// And a length is summed from no more intervals than this, whatever the curve: a cusp or a sharp
// bend is halved into along one narrow run (two intervals a level), so only a curve the rule
// cannot follow anywhere reaches it, and no length can take seconds.
constexpr int kMostIntervals = 1 << 12;

}  // namespace

MotionPath::MotionPath(const std::vector<double>& from, const std::vector<double>& out_tangent,
                       const std::vector<double>& in_tangent, const std::vector<double>& to) {
  const size_t dimensions = std::max(from.size(), to.size());
  // The path is kept in units of a power of two at least as large as its largest coordinate, so
  // that no sum, difference or square of its points overflows for any finite input; dividing by
  // a power of two changes no digit of the length in any usual range.
  double largest = 0;
  for (const std::vector<double>* v : {&from, &out_tangent, &in_tangent, &to}) {
    for (double x : *v) largest = std::max(largest, std::fabs(x));
  }
  if (largest > 0 && std::isfinite(largest)) {
    int exponent = 0;
    std::frexp(largest, &exponent);
    scale_ = std::ldexp(1.0, std::min(exponent, 1023));  // 2^1024 is past the largest double
  }
  double chord = 0;
  for (size_t i = 0; i < dimensions; ++i) {
    const double a = Component(from, i) / scale_, b = Component(to, i) / scale_;
    const double out = Component(out_tangent, i) / scale_, in = Component(in_tangent, i) / scale_;
    p0_.push_back(a);
    p1_.push_back(a + out);
    p2_.push_back(b + in);
    p3_.push_back(b);
    if (out != 0 || in != 0) straight_ = false;
    chord += (b - a) * (b - a);
  }
  if (straight_) {
    length_ = std::sqrt(chord);
    return;
  }
  auto distance = [](const std::vector<double>& p, const std::vector<double>& q) {
    double sum = 0;
    for (size_t i = 0; i < p.size(); ++i) sum += (q[i] - p[i]) * (q[i] - p[i]);
    return std::sqrt(sum);
  };
  const double polygon = distance(p0_, p1_) + distance(p1_, p2_) + distance(p2_, p3_);
  tolerance_ = polygon * 1e-15;
  length_ = LengthBetween(0, 1);
}

double MotionPath::SpeedAt(double u) const {
  const double v = 1 - u;
  double sum = 0;
  for (size_t i = 0; i < p0_.size(); ++i) {
    const double d =
        3 * (v * v * (p1_[i] - p0_[i]) + 2 * v * u * (p2_[i] - p1_[i]) + u * u * (p3_[i] - p2_[i]));
    sum += d * d;
  }
  return std::sqrt(sum);
}

double MotionPath::Rule(double u0, double u1) const {
  const double half = (u1 - u0) / 2, middle = (u0 + u1) / 2;
  double sum = 0;
  for (int i = 0; i < 4; ++i) {
    sum += kWeights[i] * (SpeedAt(middle - half * kNodes[i]) + SpeedAt(middle + half * kNodes[i]));
  }
  return sum * half;
}

// The rule on an interval against the rule on its two halves: where they agree, the halves are
// kept; elsewhere each half is halved again. A cusp (the speed touching 0) or a sharp bend is
// halved into until the rule holds there too.
double MotionPath::Adaptive(double u0, double u1, double whole, int depth, int& left_over) const {
  const double middle = (u0 + u1) / 2;
  const double left = Rule(u0, middle), right = Rule(middle, u1);
  // A difference that is no number (never, for a finite path) is taken as agreement too.
  if (--left_over <= 0 || depth >= kDeepestHalving ||
      !(std::fabs(left + right - whole) > tolerance_)) {
    return left + right;
  }
  const double first = Adaptive(u0, middle, left, depth + 1, left_over);
  return first + Adaptive(middle, u1, right, depth + 1, left_over);
}

double MotionPath::LengthBetween(double u0, double u1) const {
  if (!(u1 > u0)) return 0;
  int left_over = kMostIntervals;
  return Adaptive(u0, u1, Rule(u0, u1), 0, left_over);
}

double MotionPath::ParameterAtDistance(double distance) const {
  // Newton's steps on the length from the start, kept inside a bracket that halves whenever a
  // step would leave it; the length is carried forward from one guess to the next.
  double low = 0, high = 1;
  double u = distance / length_;
  double at = LengthBetween(0, u);
  for (int step = 0; step < 100; ++step) {
    const double miss = at - distance;
    if (std::fabs(miss) <= length_ * 1e-13) break;
    (miss > 0 ? high : low) = u;
    const double speed = SpeedAt(u);
    double next = speed > 0 ? u - miss / speed : (low + high) / 2;
    if (!(next > low && next < high)) next = (low + high) / 2;
    at += next > u ? LengthBetween(u, next) : -LengthBetween(next, u);
    u = next;
    if (high - low < 1e-15) break;
  }
  return u;
}

std::vector<double> MotionPath::PointAtDistance(double distance_given) const {
  const double distance = distance_given / scale_;
  std::vector<double> point(p0_.size());
  if (straight_ || distance < 0 || distance > length_) {
    // The straight line through the end the distance lies beyond (or the whole straight path),
    // walked at its own rate rather than along the cubic's parameter.
    const bool past_end = distance > length_;
    const std::vector<double>& end = past_end ? p3_ : p0_;
    const std::vector<double> direction = Direction(past_end);
    const double beyond = past_end ? distance - length_ : distance;
    for (size_t i = 0; i < point.size(); ++i) point[i] = (end[i] + direction[i] * beyond) * scale_;
    return point;
  }
  const double u = ParameterAtDistance(distance), v = 1 - u;
  for (size_t i = 0; i < point.size(); ++i) {
    point[i] = (v * v * v * p0_[i] + 3 * v * v * u * p1_[i] + 3 * v * u * u * p2_[i] +
                u * u * u * p3_[i]) *
               scale_;
  }
  return point;
}

std::vector<double> MotionPath::Direction(bool at_end) const {
  // The first control point that differs from the end point gives the direction there.
  const std::vector<double>& end = at_end ? p3_ : p0_;
  const std::vector<double>* const from_end[] = {&p2_, &p1_, &p0_};
  const std::vector<double>* const from_start[] = {&p1_, &p2_, &p3_};
  for (const std::vector<double>* other : at_end ? from_end : from_start) {
    double sum = 0;
    for (size_t i = 0; i < end.size(); ++i) sum += (end[i] - (*other)[i]) * (end[i] - (*other)[i]);
    if (sum > 0) {
      std::vector<double> direction(end.size());
      const double norm = std::sqrt(sum);
      // Leaving the start towards the path, or leaving the end away from it.
      for (size_t i = 0; i < end.size(); ++i) {
        direction[i] = (at_end ? end[i] - (*other)[i] : (*other)[i] - end[i]) / norm;
      }
      return direction;
    }
  }
  return std::vector<double>(end.size(), 0.0);
}

}  // namespace hostsim::model
