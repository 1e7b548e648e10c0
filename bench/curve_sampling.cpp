// The curve sampler's benchmark: how fast the stand-in samples a property's value and speed, and
// how that grows with keys and samples. It prints figures and checks no time. Run it with
// scripts/bench curves.
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

#include "model/keys/curve.h"

namespace {

using hostsim::model::Curve;
using hostsim::model::Interpolation;
using hostsim::model::Key;
using hostsim::model::PropertyNode;
using hostsim::model::ValueKind;

// A property with keys a frame or more apart, mostly eased, some Linear, Hold and continuous.
PropertyNode Generated(ValueKind kind, int ease_count, int dimensions, size_t keys) {
  // The fixed seed repeats the same keys on every run with one standard library, so two runs time
  // the same work.
  std::mt19937 random(7);
  std::uniform_real_distribution<double> number(-500, 500), influence(0.1, 100);
  PropertyNode property;
  property.kind = kind;
  property.ease_count = ease_count;
  double time = 0;
  for (size_t k = 0; k < keys; ++k) {
    Key key;
    key.time = time;
    // The gap cycles through 0.04, 0.08, 0.12, 0.16 and 0.20 s, so five keys advance 0.6 s and
    // times strictly increase.
    time += 0.04 * (1 + k % 5);
    std::vector<double> value(dimensions);
    for (double& v : value) v = number(random);
    if (dimensions == 1) {
      key.value = value[0];
    } else {
      key.value = value;
    }
    const Interpolation types[] = {Interpolation::kBezier, Interpolation::kBezier,
                                   Interpolation::kBezier, Interpolation::kLinear,
                                   Interpolation::kHold};
    key.in_type = types[k % 5];
    // Reading the table two places on pairs unlike sides: k % 5 = 1 arrives Bezier and leaves
    // Linear, 2 arrives Bezier and leaves Hold, 3 arrives Linear and leaves Bezier.
    key.out_type = types[(k + 2) % 5];
    key.continuous = k % 3 == 0;
    for (int e = 0; e < ease_count; ++e) {
      key.in_ease.push_back({number(random), influence(random)});
      key.out_ease.push_back({number(random), influence(random)});
    }
    property.keys.push_back(key);
  }
  return property;
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void Report(const char* what, const PropertyNode& property, size_t samples) {
  // Built before the clock starts, so only the sampling is timed. The property needs at least one
  // key: front() and back() below are undefined on an empty list.
  const Curve curve(property);
  const auto start = std::chrono::steady_clock::now();
  const hostsim::model::CurveSamples sampled =
      curve.Sample(property.keys.front().time, property.keys.back().time, samples);
  const double seconds = Seconds(start);
  // The rate divides by the samples made, not asked: with 1000 asked on 100000 keys, those at the
  // keys are nearly all of them.
  std::printf("%-22s %9zu keys %10zu samples asked %10zu made %9.4f s %12.0f samples/s\n", what,
              property.keys.size(), samples, sampled.times.size(), seconds,
              sampled.times.size() / seconds);
}

void ReportLookups(const PropertyNode& property, size_t lookups) {
  const Curve curve(property);
  std::vector<double> value(curve.dimensions()), speed(curve.speed_dimensions());
  const double first = property.keys.front().time;
  const double span = property.keys.back().time - first;
  volatile double kept = 0;  // so the lookups are not optimised away
  const auto start = std::chrono::steady_clock::now();
  for (size_t i = 0; i < lookups; ++i) {
    // 7919 is prime and does not divide a million, so a million lookups visit each step of the
    // span once, out of order: i = 126 gives step 997794 and i = 127 wraps to 5713.
    curve.At(first + span * ((i * 7919) % lookups) / lookups, value.data(), speed.data());
    kept = value[0];
  }
  const double seconds = Seconds(start);
  std::printf("%-22s %9zu keys %10zu lookups at scattered times %9.4f s %12.0f lookups/s\n",
              "one number, At", property.keys.size(), lookups, seconds, lookups / seconds);
  (void)kept;
}

}  // namespace

int main() {
  std::printf("Sampling value and speed (evenly spaced samples, plus each key from both sides):\n");
  for (size_t keys : {1000, 10000, 100000}) {
    const PropertyNode one = Generated(ValueKind::kOneD, 1, 1, keys);
    Report("one number", one, 10 * keys);
  }
  const size_t keys = 100000;
  const PropertyNode one = Generated(ValueKind::kOneD, 1, 1, keys);
  // With the keys held at 100000, only the samples asked change between these two rows, which
  // separates the cost per sample from the cost per key.
  Report("one number", one, 1000);
  Report("one number", one, 1000000);
  Report("3-D, ease per dimension", Generated(ValueKind::kThreeD, 3, 3, keys), 1000000);
  Report("2-D position", Generated(ValueKind::kTwoDSpatial, 1, 2, keys), 1000000);
  ReportLookups(one, 1000000);
  return 0;
}
