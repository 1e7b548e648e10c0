#include "paste_timing.h"

#include <chrono>
#include <fstream>
#include <functional>
#include <iomanip>
#include <sstream>
#include <stdexcept>
#include <string>

#include "minimal_paste.h"
#include "script_constants.h"

namespace bench {

namespace {

// The fastest of rounds runs of each text, taken in turn on the open project and each taken back
// before the next, so that all meet the same machine load. The first round checks that every
// minimal text leaves exactly the project and undo step that Paste Ease leaves.
struct Fastest {
  CommandRun paste, bare, guarded;
};

Fastest Interleaved(BenchHost& host, const std::string& bare_text, const std::string& guarded_text,
                    int rounds) {
  Fastest best;
  auto keep = [](CommandRun& kept, const CommandRun& run, int round) {
    if (round == 0 || run.seconds < kept.seconds) kept = run;
  };
  for (int i = 0; i < rounds; ++i) {
    keep(best.paste, host.Command("Paste Ease", "Ease pasted"), i);
    const std::string pasted = i == 0 ? host.DocumentText() : std::string();
    host.Undo();
    for (const std::string* text : {&bare_text, &guarded_text}) {
      keep(text == &bare_text ? best.bare : best.guarded, host.Script(*text, "Ease pasted"), i);
      if (i == 0 && host.DocumentText() != pasted) {
        throw std::runtime_error("the minimal script left another project than Paste Ease");
      }
      host.Undo();
    }
  }
  return best;
}

// The fastest run of one text when the engine keeps it compiled: what running it costs, compiling
// aside (the first run compiles it).
double FastestRun(BenchHost& host, const std::function<CommandRun()>& run, int rounds) {
  host.engine().set_keep_compiled(true);
  double best = 0;
  for (int i = 0; i <= rounds; ++i) {
    const double seconds = run().seconds;
    host.Undo();
    if (i == 1 || (i > 1 && seconds < best)) best = seconds;
  }
  host.engine().set_keep_compiled(false);
  return best;
}

// The fastest compile of text in the engine's heap, in seconds: what every command pays before
// the script runs, since the module hands the whole text each time.
double FastestCompile(BenchHost& host, const std::string& text, int rounds) {
  duk_context* ctx = host.engine().context();
  double best = 0;
  for (int i = 0; i < rounds; ++i) {
    const auto start = std::chrono::steady_clock::now();
    const bool failed = duk_pcompile_lstring(ctx, 0, text.data(), text.size()) != 0;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    duk_pop(ctx);
    if (failed) throw std::runtime_error("the script text does not compile");
    if (i == 0 || seconds < best) best = seconds;
  }
  return best;
}

struct Texts {
  std::string bare, guarded;
};

// The record Copy Ease stores from the two curves of a property of kind, and the minimal texts
// that paste it.
Texts CopiedTexts(BenchHost& host, const std::string& kind) {
  host.Open({1, 3, kind, Selection::kAll});
  host.Command("Copy Ease", "Ease copied: 2 curve(s)");
  const std::string record =
      host.StoredSetting(test_support::script::kSection, test_support::script::kKey);
  return {MinimalPasteScript(record, false), MinimalPasteScript(record, true)};
}

const char* Name(const std::string& kind) {
  return kind == "one-d" ? "number" : "position";
}

}  // namespace

void ReportPasteTiming(BenchHost& host, std::ostream& out) {
  // Every Paste Ease compiles the whole script text first, where the minimal compiles a few lines.
  std::ifstream script(QUENVARLITH_SCRIPT_PATH, std::ios::binary);
  std::ostringstream script_text;
  script_text << script.rdbuf();
  const double compile = FastestCompile(host, script_text.str(), 50);
  out << "Paste Ease onto every key of 1 or 100 properties (curve path, a record of two curves),\n"
         "against the minimal paste (bench/minimal_paste.cpp) that leaves the same project: bare,\n"
         "and with the plug-in's guard calls (continuity off, roving keys made ordinary); run in\n"
         "turn in the same engine, the fastest of a few rounds. \"ratio\" is the plug-in's time\n"
         "over the minimal's with the same calls; \"run\" the same with the plug-in's time less\n"
         "its script's compiling ("
      << std::fixed << std::setprecision(0) << compile * 1e6 << " us, which every command pays).\n";
  out << "  " << std::left << std::setw(10) << "property" << std::right << std::setw(6) << "props"
      << std::setw(8) << "keys" << std::setw(11) << "ms" << std::setw(8) << "calls" << std::setw(11)
      << "bare ms" << std::setw(11) << "same ms" << std::setw(8) << "calls" << std::setw(8)
      << "ratio" << std::setw(8) << "run" << std::setw(9) << "vs bare"
      << "\n";
  for (const char* kind : {"one-d", "two-d-spatial"}) {
    const Texts texts = CopiedTexts(host, kind);
    for (int properties : {1, 100}) {
      for (int keys : {1000, 10000, 100000}) {
        host.Open({properties, keys / properties, kind, Selection::kAll});
        const int rounds = keys < 100000 ? 5 : (std::string(kind) == "one-d" ? 3 : 2);
        const Fastest best = Interleaved(host, texts.bare, texts.guarded, rounds);
        const double per_key = 1.0 / keys;
        out << "  " << std::left << std::setw(10) << Name(kind) << std::right << std::setw(6)
            << properties << std::setw(8) << keys << std::setw(11) << std::fixed
            << std::setprecision(1) << best.paste.seconds * 1e3 << std::setw(8)
            << std::setprecision(2) << best.paste.total_calls * per_key << std::setw(11)
            << std::setprecision(1) << best.bare.seconds * 1e3 << std::setw(11)
            << best.guarded.seconds * 1e3 << std::setw(8) << std::setprecision(2)
            << best.guarded.total_calls * per_key << std::setw(7)
            << best.paste.seconds / best.guarded.seconds << "x" << std::setw(7)
            << (best.paste.seconds - compile) / best.guarded.seconds << "x" << std::setw(8)
            << best.paste.seconds / best.bare.seconds << "x\n";
      }
    }
  }

  // A paste onto four keys is about what a command costs whatever its keys: the engine compiling
  // the text it is handed, which for the plug-in is the whole script (every command hands it
  // afresh) and for the minimal a few lines, then the run. (Four keys, since the record was copied
  // from the first three and pasting it there changes nothing.)
  out << "  The script text: " << script_text.str().size() << " bytes, compiled in " << std::fixed
      << std::setprecision(0) << compile * 1e6 << " us\n";
  out << "  A paste onto four keys of one property, its time split into compiling the text and\n"
         "  running it (the same text kept compiled)\n";
  out << "  " << std::left << std::setw(10) << "property" << std::right << std::setw(12)
      << "whole us" << std::setw(12) << "compile us" << std::setw(10) << "run us" << std::setw(14)
      << "same run us" << std::setw(8) << "ratio"
      << "\n";
  for (const char* kind : {"one-d", "two-d-spatial"}) {
    const Texts texts = CopiedTexts(host, kind);
    host.Open({1, 4, kind, Selection::kAll});
    const Fastest whole = Interleaved(host, texts.bare, texts.guarded, 20);
    const double run = FastestRun(
        host, [&] { return host.Command("Paste Ease", "Ease pasted"); }, 20);
    const double minimal_run = FastestRun(
        host, [&] { return host.Script(texts.guarded, "Ease pasted"); }, 20);
    out << "  " << std::left << std::setw(10) << Name(kind) << std::right << std::setw(12)
        << std::fixed << std::setprecision(0) << whole.paste.seconds * 1e6 << std::setw(12)
        << (whole.paste.seconds - run) * 1e6 << std::setw(10) << run * 1e6 << std::setw(14)
        << minimal_run * 1e6 << std::setw(7) << std::setprecision(2) << run / minimal_run << "x\n";
  }

  host.Open({100, 100, "one-d", Selection::kAll});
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
