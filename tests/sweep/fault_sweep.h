// The fault sweep: every operation of the object model made to fail, in each of three ways, under
// each command of the loaded module's menu on one project, in one stand-in with the module loaded
// once.
// Each run must leave the project unchanged, or changed inside exactly one undo step that undoes
// to the project as it was, with every undo group closed and no misbehaviour recorded; and it
// must tell the user what happened, truly.
#ifndef QUENVARLITH_TESTS_SWEEP_FAULT_SWEEP_H
#define QUENVARLITH_TESTS_SWEEP_FAULT_SWEEP_H

#include <string>
#include <vector>

namespace quenvarlith_sweep {

// One run: the command, the operation, how it fails, the object it fails for (the second target
// only), and what the run did.
struct SweepRow {
  std::string command;
  std::string operation;
  std::string fault;   // "every": on every object; "second": on the second target only;
                       // "nothing": property(i) or layer(i) gives null
  std::string target;  // for "second": the object and key ("-" when not called twice)
  // What the command did to the project and, for Copy Ease, to the clipboard: "unchanged,
  // alert", "unchanged, silent", "changed" (as without the fault), "partly changed", or "not
  // called twice".
  std::string outcome;
  std::string ended;  // "threw": the script ended with an uncaught error; "-" otherwise
  // What the user was told, in order: each alert ("alert: ..."), each report of the module,
  // which the host shows as an alert of its own ("report: ..."), and each Info line ("info:
  // ..."), joined by " / "; empty when the run told the user nothing, "-" when not run.
  std::string told;
  std::vector<std::string> broken;  // the rules the run broke; none for a sound run
};

// Runs the whole sweep; throws std::runtime_error when the stand-in or the project cannot be set
// up.
std::vector<SweepRow> RunSweep(const std::string& module_path, const std::string& project_path);

// A row as a line of the expected table (tab-separated, without the rules broken).
std::string TableLine(const SweepRow& row);

// Whether a run told the user nothing of what it did: a run's outcome must always be told.
bool Silent(const SweepRow& row);

}  // namespace quenvarlith_sweep

#endif  // QUENVARLITH_TESTS_SWEEP_FAULT_SWEEP_H
