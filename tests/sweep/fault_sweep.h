// The fault sweep: every operation of the object model made to fail, in each of three ways, and a
// few sets of two and three refusals where one changes what the next call does, under each
// command of the loaded module's menu, on each project and host profile asked for, in one process
// with the module loaded once per project.
// Each run must leave the project unchanged, or changed inside exactly one undo step that undoes
// to the project as it was, with every undo group closed and no misbehaviour recorded; and it
// must tell the user what happened, truly: the sweep holds the words to what the run did.
#ifndef QUENVARLITH_TESTS_SWEEP_FAULT_SWEEP_H
#define QUENVARLITH_TESTS_SWEEP_FAULT_SWEEP_H

#include <string>
#include <vector>

namespace quenvarlith_sweep {

// A project to sweep, by the short name the table gives it.
struct SweepProject {
  std::string name;
  std::string path;
};

// One run: the project, the host profile, the command, the operations, how they fail, the object
// they fail for (the second target only), and what the run did.
struct SweepRow {
  std::string project;
  std::string profile;
  std::string command;
  std::string operation;  // several joined by " + " where a run refuses more than one
  std::string fault;      // "every": on every object; "second": on the second target only;
                          // "nothing": property(i) or layer(i) gives null; "call N": only the
                          // N-th call of the operation; joined by " + " as the operations are
  std::string target;     // for "second": the object and key ("-" when not called twice)
  // What the command did to the project and, for Copy Ease, to the clipboard: "unchanged,
  // alert", "unchanged, silent", "changed" (as without the fault), "partly changed", or "not
  // called twice".
  std::string outcome;
  std::string ended;  // "threw": the script ended with an uncaught error; "-" otherwise
  // Whether what the user was told is so: "true", or "false: " and what is not so; "-" when not
  // run.
  std::string words;
  // What the user was told, in order: each alert ("alert: ..."), each report of the module,
  // which the host shows as an alert of its own ("report: ..."), and each Info line ("info:
  // ..."), joined by " / "; empty when the run told the user nothing, "-" when not run.
  std::string told;
  std::vector<std::string> broken;  // the rules the run broke; none for a sound run
};

// Runs the sweep on each project under each host profile named; throws std::runtime_error when
// the stand-in or a project cannot be set up, or a profile is unknown.
std::vector<SweepRow> RunSweep(const std::string& module_path,
                               const std::vector<SweepProject>& projects,
                               const std::vector<std::string>& profiles);

// A row as a line of the expected table (tab-separated, without the rules broken).
std::string TableLine(const SweepRow& row);

// Whether a run told the user nothing of what it did: a run's outcome must always be told.
bool Silent(const SweepRow& row);

}  // namespace quenvarlith_sweep

#endif  // QUENVARLITH_TESTS_SWEEP_FAULT_SWEEP_H
