#include "paste_timing.h"

#include <iomanip>
#include <stdexcept>
#include <string>

#include "minimal_paste.h"
#include "script_constants.h"

namespace bench {

namespace {

constexpr int kProperties = 100;

struct Fastest {
  CommandRun paste;
  CommandRun minimal;
};

// The plug-in's paste and the minimal script in turn on the open project, each taken back before
// the next, so that both meet the same machine load; the fastest of each is kept. The first round
// checks that the two leave exactly the same project and undo step.
Fastest Interleaved(BenchHost& host, const std::string& minimal_text, int rounds) {
  Fastest best;
  for (int i = 0; i < rounds; ++i) {
    const CommandRun paste = host.Command("Paste Ease", "Ease pasted");
    const std::string pasted = i == 0 ? host.DocumentText() : std::string();
    host.Undo();
    const CommandRun minimal = host.Script(minimal_text, "Ease pasted");
    if (i == 0 && host.DocumentText() != pasted) {
      throw std::runtime_error("the minimal script left another project than Paste Ease");
    }
    host.Undo();
    if (i == 0 || paste.seconds < best.paste.seconds) best.paste = paste;
    if (i == 0 || minimal.seconds < best.minimal.seconds) best.minimal = minimal;
  }
  return best;
}

}  // namespace

void ReportPasteTiming(BenchHost& host, std::ostream& out) {
  // A record of two curves, cycled over every adjacent pair of the targets.
  host.Open({1, 3, "one-d", Selection::kAll});
  host.Command("Copy Ease", "Ease copied: 2 curve(s)");
  const std::string minimal_text = MinimalPasteScript(
      host.StoredSetting(test_support::script::kSection, test_support::script::kKey));

  out << "One Paste Ease onto all keys of " << kProperties
      << " one-number properties (curve path), against the minimal script that leaves the same\n"
         "project (bench/minimal_paste.cpp), run in turn in the same engine; the fastest of a "
         "few rounds\n";
  out << "  " << std::right << std::setw(8) << "keys" << std::setw(10) << "ms" << std::setw(12)
      << "us per key" << std::setw(10) << "calls" << std::setw(12) << "minimal us" << std::setw(9)
      << "calls" << std::setw(8) << "ratio" << std::setw(11) << "vs 1,000"
      << "\n";
  double first_per_key = 0, first_seconds = 0, first_minimal_seconds = 0, last_seconds = 0;
  for (int keys : {1000, 3000, 10000, 30000, 100000}) {
    host.Open({kProperties, keys / kProperties, "one-d", Selection::kAll});
    const Fastest best = Interleaved(host, minimal_text, keys <= 10000 ? 5 : 3);
    const double per_key = best.paste.seconds * 1e6 / keys;
    const double minimal_per_key = best.minimal.seconds * 1e6 / keys;
    if (first_per_key == 0) first_per_key = per_key;
    if (first_seconds == 0) first_seconds = best.paste.seconds;
    if (first_minimal_seconds == 0) first_minimal_seconds = best.minimal.seconds;
    last_seconds = best.paste.seconds;
    out << "  " << std::setw(8) << keys << std::setw(10) << std::fixed << std::setprecision(1)
        << best.paste.seconds * 1e3 << std::setw(12) << std::setprecision(2) << per_key
        << std::setw(10) << best.paste.total_calls << std::setw(12) << minimal_per_key
        << std::setw(9) << best.minimal.total_calls << std::setw(7) << per_key / minimal_per_key
        << "x" << std::setw(10) << per_key / first_per_key << "x\n";
  }

  out << "  1,000 -> 100,000 keys: the paste takes " << std::setprecision(0)
      << last_seconds / first_seconds << " times as long (100 is linear)\n";

  // What a run costs whatever its keys: above all the engine compiling the text it is handed,
  // which for the plug-in is the whole script (every command hands it afresh) and for the
  // minimal script a few lines. It weighs on the ratio at few keys only. (Four keys, since the
  // record was copied from the first three and pasting it there changes nothing.)
  host.Open({1, 4, "one-d", Selection::kAll});
  const Fastest run_cost = Interleaved(host, minimal_text, 9);
  out << "  a paste onto 4 keys of one property, about what a run costs whatever its keys: "
      << std::setprecision(2) << run_cost.paste.seconds * 1e3 << " ms, minimal script "
      << run_cost.minimal.seconds * 1e3 << " ms; at 1,000 keys that leaves the ratio at "
      << std::setprecision(2)
      << (first_seconds - run_cost.paste.seconds) /
             (first_minimal_seconds - run_cost.minimal.seconds)
      << "x\n";

  // One property of ever more keys: what each key costs the host must not grow with the keys
  // around it (the host works out automatic eases, path lengths and roving keys near a change).
  out << "  One Paste Ease onto every key of one property, the fastest of a few rounds\n";
  out << "  " << std::setw(16) << "property" << std::setw(10) << "keys" << std::setw(10) << "ms"
      << std::setw(12) << "us per key" << std::setw(11) << "vs 1,000"
      << "\n";
  for (const char* kind : {"one-d", "two-d-spatial"}) {
    host.Open({1, 3, kind, Selection::kFirstTwo});
    host.Command("Copy Ease", "Ease copied: 1 curve(s)");
    double first = 0;
    for (int keys : {1000, 10000, 100000}) {
      host.Open({1, keys, kind, Selection::kAll});
      CommandRun best;
      for (int i = 0; i < (keys < 100000 ? 3 : 2); ++i) {
        const CommandRun run = host.Command("Paste Ease", "Ease pasted");
        host.Undo();
        if (i == 0 || run.seconds < best.seconds) best = run;
      }
      const double per_key = best.seconds * 1e6 / keys;
      if (first == 0) first = per_key;
      out << "  " << std::setw(16) << (std::string(kind) == "one-d" ? "a number" : "a position")
          << std::setw(10) << keys << std::setw(10) << std::setprecision(1) << best.seconds * 1e3
          << std::setw(12) << std::setprecision(2) << per_key << std::setw(10) << per_key / first
          << "x\n";
    }
  }
  out << "  (linear: the same time per key at every size)\n";

  host.Open({kProperties, 100, "one-d", Selection::kAll});
  CommandRun through;
  for (int i = 0; i < 3; ++i) {
    const CommandRun run = host.Command("Paste Ease Pass-through", "Ease pasted (pass-through)");
    host.Undo();
    if (i == 0 || run.seconds < through.seconds) through = run;
  }
  out << "  Paste Ease Pass-through onto 10000 keys: " << std::setprecision(1)
      << through.seconds * 1e3 << " ms\n\n";
}

}  // namespace bench
