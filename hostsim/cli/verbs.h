// The verbs of the hostsim command line, and what they share.
#ifndef QUENVARLITH_HOSTSIM_CLI_VERBS_H
#define QUENVARLITH_HOSTSIM_CLI_VERBS_H

#include <memory>
#include <string>
#include <vector>

#include "host/host_session.h"

namespace hostsim {

// Exit codes, the same for every verb.
enum ExitCode {
  kExitOk = 0,
  kExitFailed = 1,  // a scenario or check failed
  kExitUsage = 2,
  kExitModuleNotFound = 3,
  kExitModuleNotLoadable = 4,
  kExitNoEntryPoint = 5,
  kExitEntryFailed = 6,
  kExitNoSuchCommand = 7,
  kExitCommandFailed = 8,  // the command hook returned an error code
  kExitMisbehaved = 9,     // the module did something the host holds against it
  kExitInputRefused = 10,  // an input not a regular file, or too large
  kExitTimedOut = 11,      // a script ran past its time limit (--timeout)
};

using Args = std::vector<std::string>;

// Loads the module into the session and calls its entry; on failure prints what the user can do
// about it and returns the exit code, else kExitOk.
int LoadForCommandLine(HostSession& session, const std::string& module_path);
// Prints the module's misbehaviour, if any, and returns kExitMisbehaved, else kExitOk.
int ReportMisbehaviour(const HostSession& session);

class StandIn;
// Makes the stand-in with its settings file (empty: in memory only) and opens the project
// document (empty: none); on failure prints why, sets the exit code and gives null.
std::unique_ptr<StandIn> OpenStandIn(const std::string& settings_path,
                                     const std::string& project_path, int* exit_code);
// Prints what the stand-in itself could not do (write its settings file) and returns
// kExitFailed, else kExitOk: what followed such a failure shows no host's behaviour.
int ReportStandInFailures(StandIn& stand_in);

int MenuVerb(const Args& args);
int InvokeVerb(const Args& args);
int EvalVerb(const Args& args);
int RunVerb(const Args& args);
int ExecVerb(const Args& args);
int PlotVerb(const Args& args);

}  // namespace hostsim

#endif  // QUENVARLITH_HOSTSIM_CLI_VERBS_H
