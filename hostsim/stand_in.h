// The whole stand-in host as a user meets it: a project open in the object model, the engine, the
// host session with the plug-in module loaded and its menu, and the settings file. It can quit
// and start again keeping the settings file and the project, as the host restarts. What the user
// is shown is in host(): the script's alerts and Info lines, and, among the alerts, the module's
// reports, titled HostSession::kReportTitle.
#ifndef QUENVARLITH_HOSTSIM_STAND_IN_H
#define QUENVARLITH_HOSTSIM_STAND_IN_H

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/duk_engine.h"
#include "host/host_session.h"
#include "model/script_host.h"

namespace hostsim {

// One script run the host made: through a command of the module, or a script the user ran.
struct ScriptRun {
  std::string origin;  // the menu text, or "script"
  ScriptOutcome outcome;
};

class StandIn {
 public:
  // With an empty settings file the settings live in memory only (and do not survive a restart).
  // With an empty module path no module is loaded, and commands are not found.
  StandIn(const std::string& settings_file, const std::string& module_path);
  ~StandIn();
  StandIn(const StandIn&) = delete;
  StandIn& operator=(const StandIn&) = delete;

  // Starts the host: the engine, the session, the module's entry. Returns an empty text, or what
  // kept the module from loading.
  std::string Start();

  struct CommandResult {
    bool found = false;  // the Keyframe Assistant menu has an enabled item with this text
    bool enabled = false;
    A_Err code = A_Err_NONE;  // what the command hook returned
  };
  // Shows the menu (the update-menu hooks run) and chooses the item with this text.
  CommandResult RunCommand(const std::string& menu_text);
  // The texts of the Keyframe Assistant menu's items, top first.
  std::vector<std::string> MenuTexts() const;
  // Runs script text in the engine, as the host's File > Scripts does.
  ScriptOutcome RunScript(const std::string& text);
  // The host quits and starts again: the same settings file and project, a new engine heap, the
  // module loaded anew, no undo history.
  std::string Restart();

  model::ScriptHost& host() { return host_; }
  HostSession& session() { return *session_; }
  DukEngine& engine() { return *engine_; }
  void set_code_when_thrown(A_Err code);
  // The time limit of every script run, in seconds, across restarts; none by default.
  void set_time_limit(std::optional<double> seconds);

  // Every script run since the start, across restarts.
  const std::vector<ScriptRun>& runs() const { return runs_; }
  // Lets go of the runs recorded so far, for a long session that looks at none of them.
  void ForgetRuns() { runs_.clear(); }
  // What the module and the scripts did that the host holds against them, across restarts.
  std::vector<std::string> Misbehaviour() const;

 private:
  class ObservedEngine;
  void Stop();

  std::string module_path_;
  model::ScriptHost host_;
  A_Err code_when_thrown_ = A_Err_NONE;
  std::optional<double> time_limit_;
  std::unique_ptr<DukEngine> engine_;
  std::unique_ptr<ObservedEngine> observed_;
  std::unique_ptr<HostSession> session_;
  std::vector<ScriptRun> runs_;
  std::string origin_ = "script";                  // what the session's runs are recorded under
  std::vector<std::string> earlier_misbehaviour_;  // of the module, in sessions before a restart
};

}  // namespace hostsim

#endif  // QUENVARLITH_HOSTSIM_STAND_IN_H
