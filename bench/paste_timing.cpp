#include "paste_timing.h"

#include <algorithm>
#include <iomanip>
#include <vector>

namespace bench {

namespace {

constexpr int kProperties = 100;
constexpr int kRepeats = 3;  // the fastest of these runs is reported

// The fastest of a few pastes onto the open project, each taken back before the next.
CommandRun FastestPaste(BenchHost& host, const std::string& menu_text, const std::string& info) {
  CommandRun best;
  for (int i = 0; i < kRepeats; ++i) {
    CommandRun run = host.Command(menu_text, info);
    host.Undo();
    if (i == 0 || run.seconds < best.seconds) best = run;
  }
  return best;
}

}  // namespace

void ReportPasteTiming(BenchHost& host, std::ostream& out) {
  // A record of two curves, cycled over every adjacent pair of the targets.
  host.Open({1, 3, "one-d", Selection::kAll});
  host.Command("Copy Ease", "Ease copied: 2 curve(s)");

  out << "One paste onto all keys of " << kProperties
      << " one-number properties (curve path; fastest of " << kRepeats << ")\n";
  out << "  " << std::right << std::setw(8) << "keys" << std::setw(10) << "ms" << std::setw(14)
      << "us per key" << std::setw(14) << "calls" << std::setw(12) << "vs 1,000"
      << "\n";
  double first_per_key = 0;
  for (int keys : {1000, 2000, 5000, 10000, 20000, 50000, 100000}) {
    host.Open({kProperties, keys / kProperties, "one-d", Selection::kAll});
    const CommandRun run = FastestPaste(host, "Paste Ease", "Ease pasted");
    const double per_key = run.seconds * 1e6 / keys;
    if (first_per_key == 0) first_per_key = per_key;
    out << "  " << std::setw(8) << keys << std::setw(10) << std::fixed << std::setprecision(1)
        << run.seconds * 1e3 << std::setw(14) << std::setprecision(2) << per_key << std::setw(14)
        << run.total_calls << std::setw(11) << std::setprecision(2) << per_key / first_per_key
        << "x\n";
  }

  host.Open({kProperties, 100, "one-d", Selection::kAll});
  const CommandRun through =
      FastestPaste(host, "Paste Ease Pass-through", "Ease pasted (pass-through)");
  out << "  Paste Ease Pass-through onto 10000 keys: " << std::setprecision(1)
      << through.seconds * 1e3 << " ms\n\n";
}

}  // namespace bench
