#include "call_counts.h"

#include <iomanip>
#include <set>
#include <string>

namespace bench {

namespace {

using Calls = std::map<std::string, int>;

// The least the algorithms need per unit of work, for a property with one ease per side, when
// every key's time and value is read once however many segments share the key.
//
// Copy, per segment of a run of adjacent selected keys: the out eases of its first key and the
// in eases of its second (their counts and speeds), the two interpolation types, and the time and
// value of the one key that the segment adds to the run.
const Calls kCopyPerSegment = {
    {"keyOutTemporalEase", 1},     {"keyInTemporalEase", 1}, {"keyOutInterpolationType", 1},
    {"keyInInterpolationType", 1}, {"keyTime", 1},           {"keyValue", 1}};
// Paste on the curve path, per inner key of a run: its two ease counts, its time and value for
// the two segments it bounds, the current types that the apply step reads first, one host ease
// per side, the ease set, the validity test of both types and the type set.
const Calls kCurvePerKey = {{"keyOutTemporalEase", 1},
                            {"keyInTemporalEase", 1},
                            {"keyTime", 1},
                            {"keyValue", 1},
                            {"keyInInterpolationType", 1},
                            {"keyOutInterpolationType", 1},
                            {"KeyframeEase", 2},
                            {"setTemporalEaseAtKey", 1},
                            {"isInterpolationTypeValid", 2},
                            {"setInterpolationTypeAtKey", 1}};
// Paste on the single-key path, per selected key with unselected neighbours (keys 2, 4, 6, ...):
// as the curve path, plus the time and value of the neighbour that it shares with the next
// selected key.
const Calls kSinglePerKey = {{"keyOutTemporalEase", 1},
                             {"keyInTemporalEase", 1},
                             {"keyTime", 2},
                             {"keyValue", 2},
                             {"keyInInterpolationType", 1},
                             {"keyOutInterpolationType", 1},
                             {"KeyframeEase", 2},
                             {"setTemporalEaseAtKey", 1},
                             {"isInterpolationTypeValid", 2},
                             {"setInterpolationTypeAtKey", 1}};

int Sum(const Calls& calls) {
  int total = 0;
  for (const auto& [operation, count] : calls) total += count;
  return total;
}

int Count(const Calls& calls, const std::string& operation) {
  auto found = calls.find(operation);
  return found == calls.end() ? 0 : found->second;
}

void Table(std::ostream& out, const std::string& title, const Calls& small, const Calls& large,
           int units, const Calls& least) {
  std::set<std::string> operations;
  for (const auto& [operation, count] : large) operations.insert(operation);
  for (const auto& [operation, count] : least) operations.insert(operation);
  out << title << "\n";
  out << "  " << std::left << std::setw(28) << "operation" << std::right << std::setw(10)
      << "measured" << std::setw(14) << "unavoidable"
      << "\n";
  double measured_total = 0;
  for (const std::string& operation : operations) {
    const double measured = double(Count(large, operation) - Count(small, operation)) / units;
    measured_total += measured;
    if (measured == 0 && Count(least, operation) == 0) continue;
    out << "  " << std::left << std::setw(28) << operation << std::right << std::setw(10)
        << std::fixed << std::setprecision(2) << measured << std::setw(14)
        << Count(least, operation) << "\n";
  }
  out << "  " << std::left << std::setw(28) << "all" << std::right << std::setw(10)
      << measured_total << std::setw(14) << Sum(least) << "   (ratio " << std::setprecision(2)
      << measured_total / Sum(least) << ")\n\n";
}

}  // namespace

void ReportCallCounts(BenchHost& host, std::ostream& out) {
  out << "Object-model calls (one-number property, one ease per side; growth between two "
         "sizes)\n\n";

  auto copy = [&](int keys) {
    host.Open({1, keys, "one-d", Selection::kAll});
    return host.Command("Copy Ease", "Ease copied: " + std::to_string(keys - 1) + " curve(s)")
        .calls;
  };
  Table(out, "Copy Ease, per copied segment (11 -> 111 keys selected)", copy(11), copy(111), 100,
        kCopyPerSegment);

  host.Open({1, 3, "one-d", Selection::kFirstTwo});
  host.Command("Copy Ease", "Ease copied: 1 curve(s)");
  auto curve = [&](int keys) {
    host.Open({1, keys, "one-d", Selection::kAll});
    return host.Command("Paste Ease", "Ease pasted").calls;
  };
  Table(out, "Paste Ease, curve path, per pasted key (12 -> 112 adjacent keys)", curve(12),
        curve(112), 100, kCurvePerKey);

  host.Open({1, 3, "one-d", Selection::kSecond});
  host.Command("Copy Ease", "Ease copied: 1 keyframe");
  auto single = [&](int selected) {
    host.Open({1, 2 * selected + 1, "one-d", Selection::kEveryOther});
    return host.Command("Paste Ease", "Ease pasted").calls;
  };
  Table(out, "Paste Ease, single-key path, per pasted key (10 -> 110 keys 2, 4, 6, ...)",
        single(10), single(110), 100, kSinglePerKey);
}

}  // namespace bench
