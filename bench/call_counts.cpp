#include "call_counts.h"

#include <iomanip>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "minimal_paste.h"
#include "script_constants.h"

namespace bench {

namespace {

using Calls = std::map<std::string, int>;

// What one unit of work cannot do without, per operation, and why. The work is on a property
// with one ease per side whose keys keep their times and values during the run: each key's time
// and value is read once however many segments share the key, and what is a fact of the property
// (its key count, its ease count per side, the types it takes) is read once per property, so it
// costs nothing per unit. An operation the algorithm needs per property only is listed with 0
// and says so.
struct Need {
  int count;
  const char* why;
};
using Needs = std::map<std::string, Need>;

const char* const kPerProperty = "a fact of the property: read once per property";
// The benchmark's keys end Bezier on both sides: where the host keeps computing the eases of a
// temporal auto-Bezier key, only turning it off before the ease is set keeps the pasted ease, and
// asking whether it is on would cost the same call.
const char* const kAutoBezierOff = "sides end Bezier: temporal auto-Bezier off before the ease";
// The benchmark's pasted keys take two speeds (the copied curve leaves and reaches its keys at
// different rates): a continuous key would pass one, so continuity goes off first. Asking whether
// the key is continuous would cost the same call.
const char* const kContinuityOff = "two speeds on two Bezier sides: continuity off before the ease";

// On a position, besides the above: the motion path's tangents at both ends of every measured
// segment, each key's read once, and whether each pasted key roves.
const Needs kPositionCopyPerSegment = {
    {"keyOutSpatialTangent", {1, "the first key's out tangent: the path leaves it along it"}},
    {"keyInSpatialTangent", {1, "the second key's in tangent"}},
    {"propertyValueType", {0, kPerProperty}}};
const Needs kPositionCurvePerKey = {
    {"keyOutSpatialTangent", {1, "its out tangent, for the segment it begins"}},
    {"keyInSpatialTangent", {1, "its in tangent, for the segment it ends"}},
    {"keyRoving", {1, "a roving key is made ordinary before it is measured"}},
    {"propertyValueType", {0, kPerProperty}}};
const Needs kPositionSinglePerKey = {
    {"keyOutSpatialTangent", {2, "its own and the key before's, whose segment it ends"}},
    {"keyInSpatialTangent", {2, "its own and the next neighbour's"}},
    {"keyRoving", {1, "a roving key is made ordinary before it is measured"}},
    {"propertyValueType", {0, kPerProperty}}};

// What a position needs on top of a number's.
Needs Plus(const Needs& base, const Needs& more) {
  Needs all = base;
  for (const auto& [operation, need] : more) all[operation] = need;
  return all;
}

// Copy, per segment of a run of adjacent selected keys.
const Needs kCopyPerSegment = {
    {"keyOutTemporalEase", {1, "the first key's out eases: speeds, influences, their count"}},
    {"keyInTemporalEase", {1, "the second key's in eases"}},
    {"keyOutInterpolationType", {1, "the first key's out type, stored with the curve"}},
    {"keyInInterpolationType", {1, "the second key's in type"}},
    {"keyTime", {1, "the one key the segment adds to the run (the other end is shared)"}},
    {"keyValue", {1, "the same key's value"}},
    {"numKeys", {0, kPerProperty}}};
// Paste on the curve path, per inner key of a run of adjacent selected keys: both of its sides
// are replaced, so nothing of its current eases or types is needed.
const Needs kCurvePerKey = {
    {"keyTime", {1, "its time, shared by the two segments it bounds"}},
    {"keyValue", {1, "its value, likewise"}},
    {"KeyframeEase", {0, "host eases per stored side and property, their speeds rewritten"}},
    {"setTemporalEaseAtKey", {1, "both sides' eases in one call"}},
    {"setInterpolationTypeAtKey", {1, "both sides' types in one call"}},
    {"setTemporalAutoBezierAtKey", {1, kAutoBezierOff}},
    {"setTemporalContinuousAtKey", {1, kContinuityOff}},
    {"keyInTemporalEase", {0, "the ease count per side is a fact of the property"}},
    {"keyOutTemporalEase", {0, "likewise; current eases only for a side kept (the run's ends)"}},
    {"keyInInterpolationType", {0, "current types only for a side kept (the run's ends)"}},
    {"keyOutInterpolationType", {0, "likewise"}},
    {"isInterpolationTypeValid", {0, "per property and type: at most three types"}},
    {"numKeys", {0, kPerProperty}}};
// Paste on the single-key path, per selected key whose neighbours are not selected (keys 2, 4,
// 6, ...): as the curve path, but each key bounds two segments of its own, so the time and value
// of the neighbour after it are read too (the one before it is shared with the previous key).
const Needs kSinglePerKey = {
    {"keyTime", {2, "its own and the next neighbour's"}},
    {"keyValue", {2, "likewise"}},
    {"KeyframeEase", {0, "host eases per stored side and property, their speeds rewritten"}},
    {"setTemporalEaseAtKey", {1, "both sides' eases in one call"}},
    {"setInterpolationTypeAtKey", {1, "both sides' types in one call"}},
    {"setTemporalAutoBezierAtKey", {1, kAutoBezierOff}},
    {"setTemporalContinuousAtKey", {1, kContinuityOff}},
    {"keyInTemporalEase", {0, "the ease count per side is a fact of the property"}},
    {"keyOutTemporalEase", {0, "likewise"}},
    {"keyInInterpolationType", {0, "both sides are replaced: the current types are not needed"}},
    {"keyOutInterpolationType", {0, "likewise"}},
    {"isInterpolationTypeValid", {0, "per property and type: at most three types"}},
    {"numKeys", {0, kPerProperty}}};

int Sum(const Needs& needs) {
  int total = 0;
  for (const auto& [operation, need] : needs) total += need.count;
  return total;
}

int Count(const Calls& calls, const std::string& operation) {
  auto found = calls.find(operation);
  return found == calls.end() ? 0 : found->second;
}

double PerUnit(const Calls& small, const Calls& large, int units, const std::string& operation) {
  return double(Count(large, operation) - Count(small, operation)) / units;
}

// The growth of the calls between two sizes, per unit of work, next to the least needed and why.
// A measured minimal script (small and large runs of it) adds its own column.
struct Measured {
  Calls small, large;
};

void Table(std::ostream& out, const std::string& title, const Measured& script, int units,
           const Needs& least, const Measured* minimal = nullptr) {
  std::set<std::string> operations;
  for (const auto& [operation, count] : script.large) operations.insert(operation);
  for (const auto& [operation, need] : least) operations.insert(operation);
  out << title << "\n";
  out << "  " << std::left << std::setw(27) << "operation" << std::right << std::setw(9)
      << "script";
  if (minimal) out << std::setw(9) << "minimal";
  out << std::setw(7) << "least"
      << "  why\n";
  double script_total = 0, minimal_total = 0;
  std::vector<std::string> unexplained;
  for (const std::string& operation : operations) {
    const double measured = PerUnit(script.small, script.large, units, operation);
    const double least_here =
        minimal ? PerUnit(minimal->small, minimal->large, units, operation) : 0;
    script_total += measured;
    minimal_total += least_here;
    auto need = least.find(operation);
    if (measured == 0 && least_here == 0 && need == least.end()) continue;
    if (need == least.end()) unexplained.push_back(operation);
    out << "  " << std::left << std::setw(27) << operation << std::right << std::setw(9)
        << std::fixed << std::setprecision(2) << measured;
    if (minimal) out << std::setw(9) << least_here;
    out << std::setw(7) << (need == least.end() ? 0 : need->second.count) << "  "
        << (need == least.end() ? "fixed per run" : need->second.why) << "\n";
  }
  out << "  " << std::left << std::setw(27) << "all" << std::right << std::setw(9) << script_total;
  if (minimal) out << std::setw(9) << minimal_total;
  out << std::setw(7) << Sum(least) << "  ratio to the least " << std::setprecision(2)
      << script_total / Sum(least) << "\n\n";
  // Every call that grows with the work has its row above: what a unit needs of it, and why.
  for (const std::string& operation : unexplained) {
    throw std::runtime_error("\"" + title + "\": the calls of " + operation +
                             " grow with the work, and bench/call_counts.cpp has no row for it "
                             "(the least a unit of work needs of it, and why)");
  }
}

// The calls per unit of work of one host, summed over the operations: per copied segment, per key
// pasted on the curve path and per key pasted on the single-key path.
struct Totals {
  double copy = 0, curve = 0, single = 0;
};

double Total(const Calls& small, const Calls& large, int units) {
  std::set<std::string> operations;
  for (const auto& [operation, count] : large) operations.insert(operation);
  for (const auto& [operation, count] : small) operations.insert(operation);
  double total = 0;
  for (const std::string& operation : operations) total += PerUnit(small, large, units, operation);
  return total;
}

Totals Measure(BenchHost& host, const std::string& kind, Measured* copies, Measured* curves,
               Measured* singles, Measured* minimal) {
  Measured own_copies, own_curves, own_singles;
  copies = copies ? copies : &own_copies;
  curves = curves ? curves : &own_curves;
  singles = singles ? singles : &own_singles;
  auto copy = [&](int keys) {
    host.Open({1, keys, kind, Selection::kAll});
    return host.Command("Copy Ease", "Ease copied: " + std::to_string(keys - 1) + " curve(s)")
        .calls;
  };
  copy(11);  // so that both measured copies find an earlier clipboard to keep
  copies->small = copy(11);
  copies->large = copy(111);

  host.Open({1, 3, kind, Selection::kFirstTwo});
  host.Command("Copy Ease", "Ease copied: 1 curve(s)");
  const std::string minimal_text = MinimalPasteScript(
      host.StoredSetting(test_support::script::kSection, test_support::script::kKey), true);
  for (int keys : {12, 112}) {
    host.Open({1, keys, kind, Selection::kAll});
    (keys == 12 ? curves->small : curves->large) = host.Command("Paste Ease", "Ease pasted").calls;
    if (minimal) {
      host.Undo();
      (keys == 12 ? minimal->small : minimal->large) =
          host.Script(minimal_text, "Ease pasted").calls;
    }
  }

  host.Open({1, 3, kind, Selection::kSecond});
  host.Command("Copy Ease", "Ease copied: 1 keyframe");
  auto single = [&](int selected) {
    host.Open({1, 2 * selected + 1, kind, Selection::kEveryOther});
    return host.Command("Paste Ease", "Ease pasted").calls;
  };
  singles->small = single(10);
  singles->large = single(110);
  return {Total(copies->small, copies->large, 100), Total(curves->small, curves->large, 100),
          Total(singles->small, singles->large, 100)};
}

}  // namespace

void ReportCallCounts(BenchHost& host, std::ostream& out) {
  out << "Object-model calls per unit of work: one-number property, one ease per side; the "
         "growth between\n"
         "two sizes, so the fixed calls of a run (the selection, the settings) drop out. "
         "\"least\" is what\n"
         "the algorithm cannot do without, per operation, with the reason.\n\n";

  Measured copies, curves, singles, minimal;
  host.set_profile(hostsim::model::DocumentedHost());
  Measure(host, "one-d", &copies, &curves, &singles, &minimal);
  Table(out, "Copy Ease, per copied segment (11 -> 111 keys selected)", copies, 100,
        kCopyPerSegment);
  Table(out, "Paste Ease, curve path, per pasted key (12 -> 112 adjacent keys)", curves, 100,
        kCurvePerKey, &minimal);
  Table(out, "Paste Ease, single-key path, per pasted key (10 -> 110 keys 2, 4, 6, ...)", singles,
        100, kSinglePerKey);

  // A position measures along its motion path: the tangent and roving reads are what it adds.
  Measured position_copies, position_curves, position_singles;
  Measure(host, "two-d-spatial", &position_copies, &position_curves, &position_singles, nullptr);
  Table(out, "Copy Ease on a position, per copied segment", position_copies, 100,
        Plus(kCopyPerSegment, kPositionCopyPerSegment));
  Table(out, "Paste Ease on a position, curve path, per pasted key", position_curves, 100,
        Plus(kCurvePerKey, kPositionCurvePerKey));
  Table(out, "Paste Ease on a position, single-key path, per pasted key", position_singles, 100,
        Plus(kSinglePerKey, kPositionSinglePerKey));

  // The same units on every host profile, on a number and on a position (a property whose value
  // holds two numbers, where one host's ease setter wants three eases).
  out << "All calls per unit of work on each host profile (number | position)\n";
  out << "  " << std::left << std::setw(28) << "host profile" << std::right << std::setw(16)
      << "copy/segment" << std::setw(16) << "curve paste/key" << std::setw(17) << "single paste/key"
      << "\n";
  auto pair = [](double number, double position) {
    std::ostringstream text;
    text << std::fixed << std::setprecision(2) << number << " | " << position;
    return text.str();
  };
  for (const hostsim::model::HostProfile& profile : hostsim::model::HostProfiles()) {
    host.set_profile(profile);
    const Totals number = Measure(host, "one-d", nullptr, nullptr, nullptr, nullptr);
    const Totals position = Measure(host, "two-d-spatial", nullptr, nullptr, nullptr, nullptr);
    out << "  " << std::left << std::setw(28) << profile.name << std::right << std::setw(16)
        << pair(number.copy, position.copy) << std::setw(16) << pair(number.curve, position.curve)
        << std::setw(17) << pair(number.single, position.single) << "\n";
  }
  out << "\n";
  host.set_profile(hostsim::model::DocumentedHost());
}

}  // namespace bench
