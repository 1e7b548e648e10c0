// The host's motion between keys, as the stand-in evaluates it: speeds at the ends of eased
// segments, values at keys, Linear, Hold and continuous keys, and the measured averages of eased
// segments.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "model/behaviour/host_error.h"
#include "model/keys/curve.h"
#include "model/keys/key_sides.h"
#include "model/keys/motion_path.h"
#include "model/keys/settle_keys.h"

namespace quenvarlith_test {
namespace {

using hostsim::model::Curve;
using hostsim::model::CurveSamples;
using hostsim::model::Ease;
using hostsim::model::Interpolation;
using hostsim::model::Key;
using hostsim::model::KeyValue;
using hostsim::model::MotionPath;
using hostsim::model::PropertyNode;
using hostsim::model::ValueKind;

constexpr Interpolation kLinear = Interpolation::kLinear;
constexpr Interpolation kBezier = Interpolation::kBezier;
constexpr Interpolation kHold = Interpolation::kHold;

Key MakeKey(double time, KeyValue value, Interpolation type, std::vector<Ease> in,
            std::vector<Ease> out) {
  Key key;
  key.time = time;
  key.value = std::move(value);
  key.in_type = key.out_type = type;
  key.in_ease = std::move(in);
  key.out_ease = std::move(out);
  return key;
}

PropertyNode Property(ValueKind kind, int ease_count, std::vector<Key> keys) {
  PropertyNode property;
  property.kind = kind;
  property.ease_count = ease_count;
  property.keys = std::move(keys);
  return property;
}

std::vector<double> ValueAt(const Curve& curve, double time) {
  std::vector<double> value(curve.dimensions()), speed(curve.speed_dimensions());
  curve.At(time, value.data(), speed.data());
  return value;
}

std::vector<double> SpeedIn(const Curve& curve, size_t segment, double time) {
  std::vector<double> value(curve.dimensions()), speed(curve.speed_dimensions());
  curve.AtInSegment(segment, time, value.data(), speed.data());
  return speed;
}

// The average speed over a segment, by Simpson's rule on the sampled speed.
std::vector<double> MeanSpeed(const Curve& curve, size_t segment, double t0, double t1) {
  const int steps = 20000;
  std::vector<double> total(curve.speed_dimensions(), 0.0);
  for (int i = 0; i <= steps; ++i) {
    const double weight = (i == 0 || i == steps) ? 1 : (i % 2 ? 4 : 2);
    const std::vector<double> speed = SpeedIn(curve, segment, t0 + (t1 - t0) * i / steps);
    for (size_t d = 0; d < total.size(); ++d) total[d] += weight * speed[d] / (3.0 * steps);
  }
  return total;
}

TEST(CurveTest, AnEasedSegmentLeavesAndReachesItsKeysAtTheirEasesSpeedsAndValues) {
  struct Case {
    double v0, v1, duration, out_speed, out_influence, in_speed, in_influence;
  };
  const Case cases[] = {
      {0, 100, 2, 0, 75, 100, 33.3},       // ease out of a standstill
      {200, 100, 0.5, 0, 75, -400, 33.3},  // falling
      {0, 100, 1, 300, 100, 300, 100},     // full influences on both sides
      {5, 5, 1, 40, 0.1, -40, 0.1},        // back and forth on a segment of no change
      {-3, 7, 0.04, 1000, 50, -2000, 90},  // one frame, overshooting
  };
  for (const Case& c : cases) {
    const PropertyNode property = Property(
        ValueKind::kOneD, 1,
        {MakeKey(1, c.v0, kBezier, {{0, 50}}, {{c.out_speed, c.out_influence}}),
         MakeKey(1 + c.duration, c.v1, kBezier, {{c.in_speed, c.in_influence}}, {{0, 50}})});
    Curve curve(property);
    const double end = 1 + c.duration;
    EXPECT_NEAR(SpeedIn(curve, 0, 1)[0], c.out_speed, 1e-6 * (1 + std::fabs(c.out_speed)));
    EXPECT_NEAR(SpeedIn(curve, 0, end)[0], c.in_speed, 1e-6 * (1 + std::fabs(c.in_speed)));
    EXPECT_DOUBLE_EQ(ValueAt(curve, 1)[0], c.v0);
    EXPECT_DOUBLE_EQ(ValueAt(curve, end)[0], c.v1);
  }
}

TEST(CurveTest, LinearMovesAtItsAverageHoldStandsAndAContinuousKeyPassesOneSpeed) {
  Key first =
      MakeKey(0, std::vector<double>{0, 10}, kLinear, {{0, 16}, {0, 16}}, {{0, 16}, {0, 16}});
  Key second = MakeKey(2, std::vector<double>{100, -10}, kBezier, {{30, 40}, {-30, 40}},
                       {{90, 60}, {10, 60}});
  second.in_type = kLinear;  // Linear into it, Bezier out of it
  Key third =
      MakeKey(3, std::vector<double>{100, 0}, kBezier, {{-20, 20}, {0, 20}}, {{60, 20}, {0, 20}});
  third.continuous = true;
  Key fourth =
      MakeKey(4, std::vector<double>{50, 50}, kHold, {{0, 20}, {0, 20}}, {{0, 20}, {0, 20}});
  fourth.in_type = kBezier;
  Key fifth =
      MakeKey(5, std::vector<double>{0, 0}, kLinear, {{0, 20}, {0, 20}}, {{0, 20}, {0, 20}});
  const PropertyNode property =
      Property(ValueKind::kTwoD, 2, {first, second, third, fourth, fifth});
  Curve curve(property);

  for (double t : {0.0, 0.7, 2.0}) {
    EXPECT_EQ(SpeedIn(curve, 0, t), (std::vector<double>{50, -10})) << t;
  }
  EXPECT_EQ(ValueAt(curve, 1), (std::vector<double>{50, 0}));
  // The continuous key: the mean of its speeds from both sides, in each dimension.
  EXPECT_NEAR(SpeedIn(curve, 1, 3)[0], 20, 1e-6);
  EXPECT_NEAR(SpeedIn(curve, 2, 3)[0], 20, 1e-6);
  EXPECT_NEAR(SpeedIn(curve, 1, 3)[1], 0, 1e-6);
  // Held from the fourth key until the fifth, which it then jumps to.
  for (double t : {4.0, 4.5, 4.999}) {
    EXPECT_EQ(ValueAt(curve, t), (std::vector<double>{50, 50})) << t;
    EXPECT_EQ(SpeedIn(curve, 3, t), (std::vector<double>{0, 0})) << t;
  }
  EXPECT_EQ(ValueAt(curve, 5), (std::vector<double>{0, 0}));
  // Outside the keys the value stands at the nearest key's.
  EXPECT_EQ(ValueAt(curve, -1), (std::vector<double>{0, 10}));
  EXPECT_EQ(ValueAt(curve, 9), (std::vector<double>{0, 0}));
}

// The ease measurement's worked figures: the source segment with its eases, and the target
// segment with the eases the paste resolves onto it. Each curve's mean speed over its segment is
// the segment's measured average, and it leaves and reaches its keys at the eases' speeds.
TEST(CurveTest, TheMeasuredFiguresGiveCurvesWhoseMeanSpeedIsTheMeasuredAverage) {
  struct Case {
    const char* figure;
    ValueKind kind;
    int ease_count;
    double t0, t1;
    KeyValue v0, v1;
    std::vector<Ease> out, in;
    std::vector<double> average;  // as measured
  };
  const std::vector<Ease> still3 = {{0, 50}, {0, 50}, {0, 50}};
  const Case cases[] = {
      {"one number, source", ValueKind::kOneD, 1, 0, 2, 0.0, 100.0, {{0, 75}}, {{100, 33.3}}, {50}},
      {"one number, target",
       ValueKind::kOneD,
       1,
       1,
       1.5,
       200.0,
       100.0,
       {{0, 75}},
       {{-400, 33.3}},
       {-200}},
      {"three eases, source",
       ValueKind::kThreeD,
       3,
       0,
       2,
       std::vector<double>{100, 100, 100},
       std::vector<double>{100, 50, 150},
       {{0, 40}, {-50, 40}, {10, 40}},
       still3,
       {0, -25, 25}},
      {"three eases, target",
       ValueKind::kThreeD,
       3,
       0,
       1,
       std::vector<double>{0, 0, 0},
       std::vector<double>{40, 40, -40},
       {{0, 40}, {80, 40}, {-16, 40}},
       still3,
       {40, 40, -40}},
      {"one ease, array, source",
       ValueKind::kTwoDSpatial,
       1,
       0,
       0.5,
       std::vector<double>{0, 0},
       std::vector<double>{300, 400},
       {{250, 30}},
       {{0, 30}},
       {1000}},
      {"one ease, array, target",
       ValueKind::kTwoDSpatial,
       1,
       2,
       3,
       std::vector<double>{0, 0},
       std::vector<double>{60, 80},
       {{25, 30}},
       {{0, 30}},
       {100}},
  };
  for (const Case& c : cases) {
    const PropertyNode property = Property(
        c.kind, c.ease_count,
        {MakeKey(c.t0, c.v0, kBezier, c.in, c.out), MakeKey(c.t1, c.v1, kBezier, c.in, c.out)});
    Curve curve(property);
    const std::vector<double> mean = MeanSpeed(curve, 0, c.t0, c.t1);
    const std::vector<double> start = SpeedIn(curve, 0, c.t0);
    const std::vector<double> end = SpeedIn(curve, 0, c.t1);
    ASSERT_EQ(mean.size(), c.average.size()) << c.figure;
    for (size_t d = 0; d < mean.size(); ++d) {
      EXPECT_NEAR(mean[d], c.average[d], 1e-6 * (1 + std::fabs(c.average[d])))
          << c.figure << ", dimension " << d;
      EXPECT_NEAR(start[d], c.out[d].speed, 1e-6) << c.figure << ", dimension " << d;
      EXPECT_NEAR(end[d], c.in[d].speed, 1e-6) << c.figure << ", dimension " << d;
    }
  }
}

TEST(CurveTest, SamplesShowEachKeyFromBothSidesInTimeOrder) {
  const PropertyNode property = Property(ValueKind::kOneD, 1,
                                         {MakeKey(1, 0.0, kHold, {{0, 20}}, {{0, 20}}),
                                          MakeKey(2, 10.0, kLinear, {{0, 20}}, {{0, 20}}),
                                          MakeKey(3, 0.0, kLinear, {{0, 20}}, {{0, 20}})});
  Curve curve(property);
  const CurveSamples samples = curve.Sample(0, 4, 9);  // every half second
  const std::vector<double> times = {0, 0.5, 1, 1.5, 2, 2, 2.5, 3, 3.5, 4};
  const std::vector<double> values = {0, 0, 0, 0, 0, 10, 5, 0, 0, 0};
  const std::vector<double> speeds = {0, 0, 0, 0, 0, -10, -10, -10, 0, 0};
  EXPECT_EQ(samples.times, times);
  EXPECT_EQ(samples.values, values);
  EXPECT_EQ(samples.speeds, speeds);
}

TEST(CurveTest, OnlyPropertiesOfNumbersWithKeysHaveAValue) {
  const PropertyNode text = Property(ValueKind::kText, 1, {});
  EXPECT_THROW(Curve{text}, hostsim::model::HostError);
  const PropertyNode unkeyed_property = Property(ValueKind::kOneD, 1, {});
  Curve unkeyed(unkeyed_property);
  EXPECT_THROW(ValueAt(unkeyed, 0), hostsim::model::HostError);
  EXPECT_TRUE(unkeyed.Sample(0, 1, 10).times.empty());
}

// The length of a cubic, from a polyline of many chords with Richardson's step: within 1e-13.
double ChordLength(const std::vector<double>& p0, const std::vector<double>& p1,
                   const std::vector<double>& p2, const std::vector<double>& p3, int chords) {
  auto point = [&](double u, size_t i) {
    const double v = 1 - u;
    return v * v * v * p0[i] + 3 * v * v * u * p1[i] + 3 * v * u * u * p2[i] + u * u * u * p3[i];
  };
  double total = 0;
  for (int c = 0; c < chords; ++c) {
    double sum = 0;
    for (size_t i = 0; i < p0.size(); ++i) {
      const double d = point(double(c + 1) / chords, i) - point(double(c) / chords, i);
      sum += d * d;
    }
    total += std::sqrt(sum);
  }
  return total;
}

TEST(MotionPathTest, ItsLengthIsTheCurvesArcLength) {
  struct Case {
    const char* figure;
    std::vector<double> from, out_tangent, in_tangent, to;
  };
  const Case cases[] = {
      {"a quarter circle of radius 100", {100, 0}, {0, 55.228}, {55.228, 0}, {0, 100}},
      {"an S bend in three dimensions", {0, 0, 0}, {200, 0, 50}, {200, 0, -50}, {0, 300, 0}},
      {"a loop: both tangents far past the other key", {0, 0}, {400, 300}, {-400, 300}, {100, 0}},
      {"a cusp: the tangents meet head on", {0, 0}, {150, 0}, {-150, 0}, {0, 0.001}},
      {"a tangent along the straight line", {0, 0}, {10, 0}, {0, 0}, {90, 0}},
  };
  for (const Case& c : cases) {
    std::vector<double> p1 = c.from, p2 = c.to;
    for (size_t i = 0; i < p1.size(); ++i) p1[i] += c.out_tangent[i];
    for (size_t i = 0; i < p2.size(); ++i) p2[i] += c.in_tangent[i];
    const double coarse = ChordLength(c.from, p1, p2, c.to, 200000);
    const double fine = ChordLength(c.from, p1, p2, c.to, 400000);
    const double exact = fine + (fine - coarse) / 3;  // chords fall short by the square of the step
    const MotionPath path(c.from, c.out_tangent, c.in_tangent, c.to);
    EXPECT_NEAR(path.Length(), exact, 1e-10 * exact) << c.figure;
    // Walking the path by distance ends where it ends and passes through its middle.
    const std::vector<double> end = path.PointAtDistance(path.Length());
    for (size_t i = 0; i < end.size(); ++i) EXPECT_NEAR(end[i], c.to[i], 1e-6) << c.figure;
  }
  // Zero tangents: the straight line between the keys, exactly.
  EXPECT_EQ(MotionPath({0, 0, 0}, {0, 0, 0}, {}, {100, 100, 500}).Length(), std::sqrt(270000.0));
}

// A path of any finite size is measured as the same figure at its scale: squares of coordinates
// past 1e154 would overflow, and a quadrature on them would halve to no end.
TEST(MotionPathTest, APathOfAnyFiniteSizeHasItsLength) {
  const MotionPath unit({100, 0}, {0, 55.228}, {55.228, 0}, {0, 100});
  for (double scale : {1e154, 1e300, 1e-300}) {
    SCOPED_TRACE(scale);
    const MotionPath path({100 * scale, 0}, {0, 55.228 * scale}, {55.228 * scale, 0},
                          {0, 100 * scale});
    EXPECT_NEAR(path.Length() / scale, unit.Length(), 1e-12 * unit.Length());
    const std::vector<double> end = path.PointAtDistance(path.Length());
    EXPECT_NEAR(end[1] / scale, 100, 1e-6);
  }
  // Coordinates at the largest doubles, whose differences overflow.
  const MotionPath widest({-0.5e308, 0}, {0, 0.4e308}, {0, 0.4e308}, {0.5e308, 0});
  EXPECT_TRUE(std::isfinite(widest.Length()));
  EXPECT_GT(widest.Length(), 1e308);
}

Key SpatialKey(double time, std::vector<double> value, std::vector<double> in_tangent,
               std::vector<double> out_tangent) {
  Key key = MakeKey(time, std::move(value), kLinear, {{0, 20}}, {{0, 20}});
  key.in_spatial_tangent = std::move(in_tangent);
  key.out_spatial_tangent = std::move(out_tangent);
  return key;
}

TEST(CurveTest, APositionMovesAlongItsMotionPathAtTheSpeedItsEaseGives) {
  // A quarter circle of radius 100 in 2 s, Linear: one speed all the way, along the arc.
  const PropertyNode property = Property(
      ValueKind::kTwoDSpatial, 1,
      {SpatialKey(0, {100, 0}, {0, 0}, {0, 55.228}), SpatialKey(2, {0, 100}, {55.228, 0}, {0, 0})});
  Curve curve(property);
  const double length = MotionPath({100, 0}, {0, 55.228}, {55.228, 0}, {0, 100}).Length();
  EXPECT_NEAR(length, 157.08, 0.05);  // the arc's own length, pi/2 x 100, to the cubic's fit
  for (double t : {0.0, 0.3, 1.0, 1.9}) {
    EXPECT_NEAR(SpeedIn(curve, 0, t)[0], length / 2, 1e-9) << t;
    const std::vector<double> at = ValueAt(curve, t);
    EXPECT_NEAR(std::hypot(at[0], at[1]), 100, 0.03) << "on the arc at " << t;
  }
  EXPECT_NEAR(MeanSpeed(curve, 0, 0, 2)[0], length / 2, 1e-9);
  // Halfway in time is halfway along the arc: the diagonal.
  const std::vector<double> middle = ValueAt(curve, 1);
  EXPECT_NEAR(middle[0], middle[1], 1e-6);
  // The Linear side reports the path's length over the time, not the chord's.
  EXPECT_NEAR(hostsim::model::SegmentAverage(property, 1)->front(), length / 2, 1e-12 * length);
}

TEST(CurveTest, AColourTravelsAt255PerUnitAsTheHostGivesItsSpeed) {
  const PropertyNode property =
      Property(ValueKind::kColor, 1,
               {MakeKey(0, std::vector<double>{1, 0, 0, 1}, kLinear, {{0, 20}}, {{0, 20}}),
                MakeKey(5, std::vector<double>{0, 0, 1, 1}, kLinear, {{0, 20}}, {{0, 20}})});
  Curve curve(property);
  EXPECT_NEAR(SpeedIn(curve, 0, 2)[0], 72.1248916810278, 1e-12);
  EXPECT_NEAR(hostsim::model::SegmentAverage(property, 1)->front(), 72.1248916810278, 1e-12);
  EXPECT_EQ(ValueAt(curve, 2.5), (std::vector<double>{0.5, 0, 0.5, 1}));
}

TEST(CurveTest, RovingKeysLieWhereTheRunsEasedTravelReachesThem) {
  // Ordinary keys at 0 and 4 s, two roving keys between them, a straight path of 100 px legs.
  std::vector<Key> keys = {SpatialKey(0, {0, 0}, {}, {}), SpatialKey(1, {100, 0}, {}, {}),
                           SpatialKey(1.5, {200, 0}, {}, {}), SpatialKey(4, {300, 0}, {}, {})};
  keys[1].roving = keys[2].roving = true;
  PropertyNode property = Property(ValueKind::kTwoDSpatial, 1, keys);
  // Linear: the speed is even, so the roving keys sit at a third and two thirds of the time.
  hostsim::model::SettleKeys(property);
  EXPECT_NEAR(property.keys[1].time, 4.0 / 3, 1e-12);
  EXPECT_NEAR(property.keys[2].time, 8.0 / 3, 1e-12);
  // Easing out of the first key and into the last: the run is one eased stretch, and the roving
  // keys move to where it reaches them; the speed runs on through them.
  property.keys[0].out_type = property.keys[3].in_type = kBezier;
  property.keys[0].out_ease = {{0, 50}};
  property.keys[3].in_ease = {{0, 50}};
  hostsim::model::PlaceRovingKeys(property, 1, 4);
  const double t1 = property.keys[1].time, t2 = property.keys[2].time;
  EXPECT_GT(t1, 4.0 / 3);
  EXPECT_NEAR(t1 + t2, 4, 1e-9);  // the ease is symmetric
  Curve curve(property);
  EXPECT_NEAR(ValueAt(curve, t1)[0], 100, 1e-6);
  EXPECT_NEAR(ValueAt(curve, t2)[0], 200, 1e-6);
  EXPECT_NEAR(SpeedIn(curve, 0, t1)[0], SpeedIn(curve, 1, t1)[0], 1e-6);
  EXPECT_NEAR(ValueAt(curve, 2)[0], 150, 1e-6);
}

TEST(CurveTest, ARangeOfChangedKeysPastThePropertysKeysSettlesTheKeysItReaches) {
  // Two roving keys between ordinary keys at 0 and 4 s, eased out of the first, and an
  // auto-Bezier last key: a change said to reach past an end settles as the range held to the
  // keys does (the same rule in SettleKeys and PlaceRovingKeys).
  std::vector<Key> keys = {SpatialKey(0, {0, 0}, {}, {}), SpatialKey(1, {100, 0}, {}, {}),
                           SpatialKey(1.5, {200, 0}, {}, {}), SpatialKey(4, {300, 0}, {}, {})};
  keys[1].roving = keys[2].roving = true;
  keys[0].out_type = kBezier;
  keys[0].out_ease = {{0, 50}};
  keys[3].in_type = keys[3].out_type = kBezier;
  keys[3].temporal_auto_bezier = true;
  const PropertyNode before = Property(ValueKind::kTwoDSpatial, 1, keys);
  struct Case {
    int first, last, held_first, held_last;
  };
  for (const Case& c : {Case{0, 4, 1, 4}, Case{1, 9, 1, 4}, Case{-3, 99, 1, 4}, Case{5, 9, 4, 4},
                        Case{0, 0, 1, 1}}) {
    PropertyNode past = before, held = before;
    hostsim::model::SettleKeys(past, c.first, c.last);
    hostsim::model::SettleKeys(held, c.held_first, c.held_last);
    EXPECT_FALSE(held == before) << c.first << " to " << c.last;
    EXPECT_EQ(past, held) << c.first << " to " << c.last;
  }
}

TEST(CurveTest, ANaNComponentCountsAsZeroInTheSpeedsAndTheMotionPath) {
  const double nan = std::nan("");
  // A path from (NaN, 0) is the path from (0, 0); a tangent's NaN component counts as 0 too.
  EXPECT_EQ(MotionPath({nan, 0}, {}, {}, {3, 4}).Length(), 5);
  EXPECT_EQ(MotionPath({0, 0}, {nan, 0}, {0, nan}, {3, 4}).Length(), 5);
  EXPECT_EQ(MotionPath({0, 0}, {nan, 2}, {0, 2}, {3, 4}).Length(),
            MotionPath({0, 0}, {0, 2}, {0, 2}, {3, 4}).Length());
  // The travel a Linear side's speed comes from reads it so, spatial or not.
  for (ValueKind kind : {ValueKind::kTwoDSpatial, ValueKind::kTwoD}) {
    const PropertyNode property =
        Property(kind, 1,
                 {MakeKey(0, std::vector<double>{nan, 0}, kLinear, {}, {}),
                  MakeKey(1, std::vector<double>{3, 4}, kLinear, {}, {})});
    EXPECT_EQ(*hostsim::model::SegmentTravel(property, 1), 5) << static_cast<int>(kind);
  }
}

}  // namespace
}  // namespace quenvarlith_test
