// Whether what a fault run told the user is so: the words held to what the run did to the project
// and the clipboard, against the run without the fault.
#ifndef QUENVARLITH_TESTS_SWEEP_SWEEP_WORDS_H
#define QUENVARLITH_TESTS_SWEEP_SWEEP_WORDS_H

#include <string>

#include "model/project/project.h"

namespace quenvarlith_sweep {

// What one run started from, ended with, and what the same command left without the fault.
struct RunFacts {
  std::string command;
  std::string told;  // as SweepRow::told has it
  const hostsim::model::Project* before;
  const hostsim::model::Project* after;
  const hostsim::model::Project* clean_after;
  std::string clipboard_before, clipboard_after, clipboard_clean;
  size_t steps;  // undo steps the run made
};

// "" when every claim the words make holds; otherwise what is not so (the first such claim).
std::string UntrueWords(const RunFacts& run);

}  // namespace quenvarlith_sweep

#endif  // QUENVARLITH_TESTS_SWEEP_SWEEP_WORDS_H
