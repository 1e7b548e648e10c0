// One session of the stand-in host, from launch to quit: it loads a module, offers it the basic
// suite and the four suites, keeps the keyframe-assistant menu and the registered hooks, shows
// the menu and dispatches commands, runs scripts in its engine and shows the module's reports.
//
// Every call from the module comes through one wrapper (CallFromModule) that counts it, fails it
// when the fault plan says so, and records misbehaviour. A test that sees misbehaviour fails.
#ifndef QUENVARLITH_HOSTSIM_HOST_HOST_SESSION_H
#define QUENVARLITH_HOSTSIM_HOST_HOST_SESSION_H

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "aegp_host.h"
#include "host/fault_plan.h"
#include "host/mem_handles.h"
#include "host/menu.h"
#include "host/module_loader.h"
#include "host/script_engine.h"

namespace hostsim {

// The host's own items of the keyframe-assistant menu, there before any plug-in loads.
extern const char* const kHostKeyframeAssistantItems[];

class HostSession {
 public:
  // The plug-in id the host gives the module.
  static constexpr AEGP_PluginID kPluginId = 42;
  // The title of the alert in which the host shows a module's report (AEGP_ReportInfo): the
  // host's own, as on every alert it shows for itself. Whether it names the plug-in there is not
  // confirmed, so the stand-in shows the text as the module gave it.
  static constexpr const char* kReportTitle = "After Effects";

  struct LoadResult {
    LoadedModule::Status status = LoadedModule::Status::kNotFound;
    A_Err entry_code = A_Err_NONE;  // meaningful when status is kLoaded
    std::string message;
  };

  struct DispatchResult {
    A_Err code = A_Err_NONE;
    bool handled = false;
    bool handled_written = false;  // whether a hook wrote through the handled flag at all
    bool found = true;             // false when no menu item has the text asked for
  };

  // One session at a time: the suites are C functions and find their session through a global.
  explicit HostSession(ScriptEngine& engine, FaultPlan plan = {});
  ~HostSession();
  HostSession(const HostSession&) = delete;
  HostSession& operator=(const HostSession&) = delete;

  // Loads the module at path and calls its entry once, as the host does at launch.
  LoadResult LoadModule(const std::string& path);

  // Calls every update-menu hook, as the host does before it shows a menu, and returns the first
  // non-zero code. Items of a module start out disabled each time.
  A_Err UpdateMenus(AEGP_WindowType active_window = AEGP_WindType_COMP);
  const Menu& keyframe_assistant_menu() const { return menus_.at(AEGP_Menu_KF_ASSIST); }

  // Dispatches a command to every command hook registered for it.
  DispatchResult Dispatch(AEGP_Command command, bool already_handled = false);
  // Dispatches the command of the keyframe-assistant item with this text.
  DispatchResult DispatchMenuText(const std::string& text, bool already_handled = false);

  // Every text the module reported (AEGP_ReportInfo), in order. Each is also shown, when a
  // display is set: the whole stand-in shows it among the alerts the user sees.
  const std::vector<std::string>& reports() const { return reports_; }
  void set_report_display(std::function<void(const std::string& text)> display) {
    show_report_ = std::move(display);
  }

  FaultPlan& faults() { return faults_; }
  ScriptEngine& engine() { return engine_; }
  MemHandles& handles() { return handles_; }

  // How often the module called an operation; suites are also counted per name, as
  // "AcquireSuite AEGP Memory Suite".
  int Calls(const std::string& operation) const;
  const std::map<std::string, int>& calls() const { return calls_; }
  void ResetCalls() { calls_.clear(); }

  // Everything the module did that a host would hold against it. Empty for a sound module.
  const std::vector<std::string>& misbehaviour() const { return misbehaviour_; }
  // Consequences the host expects from a fault it produced itself (a handle the module could not
  // free because the Memory suite was missing); not held against the module.
  const std::vector<std::string>& expected_consequences() const { return expected_; }

  // Called by the suite tables; not for tests.
  static HostSession& Current();
  A_Err CallFromModule(const char* operation, const std::function<A_Err()>& work);
  void Misbehaved(const std::string& what);

  // The suites' work, after the wrapper let the call through; each is defined in its suite's
  // file beside the C entry that calls it.
  SPErr AcquireSuite(const char* name, int32_t version, const void** suite);
  SPErr ReleaseSuite(const char* name, int32_t version);
  A_Err GetUniqueCommand(AEGP_Command* command);
  A_Err InsertMenuCommand(AEGP_Command command, const A_char* name, AEGP_MenuID menu,
                          A_long after_item);
  A_Err EnableCommand(AEGP_Command command);
  A_Err RegisterCommandHook(AEGP_PluginID id, AEGP_HookPriority priority, AEGP_Command command,
                            AEGP_CommandHook hook, AEGP_CommandRefcon refcon);
  A_Err RegisterUpdateMenuHook(AEGP_PluginID id, AEGP_UpdateMenuHook hook,
                               AEGP_UpdateMenuRefcon refcon);
  A_Err ReportInfo(AEGP_PluginID id, const A_char* text);
  A_Err ExecuteScript(AEGP_PluginID id, const A_char* script, A_Boolean platform_encoding,
                      AEGP_MemHandle* result, AEGP_MemHandle* error);
  A_Err NewMemHandle(AEGP_PluginID id, const A_char* what, AEGP_MemSize size, A_long flags,
                     AEGP_MemHandle* handle);
  A_Err FreeMemHandle(AEGP_MemHandle handle);
  A_Err LockMemHandle(AEGP_MemHandle handle, void** pointer);
  A_Err UnlockMemHandle(AEGP_MemHandle handle);
  A_Err GetMemHandleSize(AEGP_MemHandle handle, AEGP_MemSize* size);

 private:
  struct CommandHookEntry {
    AEGP_CommandHook hook;
    AEGP_Command command;
    AEGP_CommandRefcon refcon;
  };
  struct UpdateMenuHookEntry {
    AEGP_UpdateMenuHook hook;
    AEGP_UpdateMenuRefcon refcon;
  };

  // Runs one call into the module (the entry or a hook), catching what must not escape, then
  // checks that every suite was released and every handed-out handle freed.
  A_Err CallIntoModule(const std::string& what, const std::function<A_Err()>& call);
  bool Fails(const std::string& operation, A_Err* code) const;
  bool SuiteIsMissing(const std::string& name, FaultPlan::Missing* how) const;

  ScriptEngine& engine_;
  FaultPlan faults_;
  LoadedModule module_;
  bool entry_called_ = false;
  AEGP_GlobalRefcon global_refcon_ = nullptr;  // the module's, held by the host
  std::map<std::string, int> calls_;
  std::vector<std::string> misbehaviour_;
  std::vector<std::string> expected_;

  std::map<std::string, int> acquired_;  // "name version" -> outstanding acquisitions
  // During the current call into the module: the host itself refused the Memory suite or a free,
  // so handles left live are its own doing.
  bool memory_suite_refused_ = false;
  bool free_refused_ = false;
  std::vector<AEGP_MemHandle> handed_out_;  // during the current call into the module

  AEGP_Command next_command_ = 3000;
  std::set<AEGP_Command> unique_commands_;
  std::map<AEGP_MenuID, Menu> menus_;
  std::vector<CommandHookEntry> command_hooks_;
  std::vector<UpdateMenuHookEntry> update_menu_hooks_;
  MemHandles handles_;
  std::vector<std::string> reports_;
  std::function<void(const std::string&)> show_report_;
};

}  // namespace hostsim

#endif  // QUENVARLITH_HOSTSIM_HOST_HOST_SESSION_H
