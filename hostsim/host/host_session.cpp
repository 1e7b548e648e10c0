/*
 * Plays the host for one module: loads it, calls its entry and hooks, and answers the calls it
 * makes back. Calls into the module go through CallIntoModule, which afterwards looks for suites
 * and memory handles left behind; calls from it go through CallFromModule, which counts them and
 * produces planned failures. Rule breaking is collected in misbehaviour_ instead of stopping the
 * run. LoadModule comes first, since the entry receives the basic suite through which the module
 * reaches the others.
 */
#include "host/host_session.h"

#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "host/suites.h"

namespace hostsim {

const char* const kHostKeyframeAssistantItems[] = {"Convert Audio to Keyframes",
                                                   "Convert Expression to Keyframes",
                                                   "Easy Ease",
                                                   "Easy Ease In",
                                                   "Easy Ease Out",
                                                   "Exponential Scale",
                                                   "Sequence Layers",
                                                   "Time-Reverse Keyframes",
                                                   nullptr};

namespace {

// The suite functions are plain function pointers without a session argument, so they find the
// live session through this pointer.
HostSession* g_session = nullptr;

// The interface version the host reports to the entry.
constexpr A_long kMajorVersion = 13;
constexpr A_long kMinorVersion = 28;

// What the host writes into the handled flag before a hook runs, to see whether it wrote it.
constexpr A_Boolean kUntouched = 0x5A;

}  // namespace

HostSession::HostSession(ScriptEngine& engine, FaultPlan plan)
    : engine_(engine), faults_(std::move(plan)) {
  // Thrown before g_session is set; the destructor does not run for a failed constructor, so the
  // session already alive stays registered.
  if (g_session != nullptr) throw std::logic_error("one stand-in host session at a time");
  g_session = this;
  Menu& menu = menus_[AEGP_Menu_KF_ASSIST];
  // The eight host items get commands 1000 to 1007. They are not entered in unique_commands_, and
  // from_module is false, so UpdateMenus leaves them enabled.
  AEGP_Command host_command = 1000;
  for (const char* const* text = kHostKeyframeAssistantItems; *text != nullptr; ++text) {
    menu.Insert({host_command++, *text, true, false}, AEGP_MENU_INSERT_AT_BOTTOM);
  }
}

HostSession::~HostSession() {
  g_session = nullptr;
}

HostSession& HostSession::Current() {
  if (g_session == nullptr) std::abort();  // a module called the host outside any session
  return *g_session;
}

int HostSession::Calls(const std::string& operation) const {
  auto found = calls_.find(operation);
  return found == calls_.end() ? 0 : found->second;
}

void HostSession::Misbehaved(const std::string& what) {
  misbehaviour_.push_back(what);
}

bool HostSession::Fails(const std::string& operation, A_Err* code) const {
  for (const FaultPlan::Failure& failure : faults_.failures) {
    // Relies on the caller having counted the current call already: nth 1 matches when Calls gives
    // 1, during the first call.
    if (failure.operation == operation && failure.nth == Calls(operation)) {
      *code = failure.code;
      return true;
    }
  }
  return false;
}

A_Err HostSession::CallFromModule(const char* operation, const std::function<A_Err()>& work) {
  // Must come before Fails, which compares the plan with a count that includes this call. A
  // planned failure counts as a call, but its work never runs.
  ++calls_[operation];
  A_Err code = A_Err_NONE;
  if (Fails(operation, &code)) {
    if (std::strcmp(operation, "AEGP_FreeMemHandle") == 0) free_refused_ = true;
    return code;
  }
  return work();
}

A_Err HostSession::CallIntoModule(const std::string& what, const std::function<A_Err()>& call) {
  // Leaks and refusals are judged per call into the module, so nothing from an earlier call may
  // carry over.
  handed_out_.clear();
  memory_suite_refused_ = false;
  free_refused_ = false;
  A_Err code = A_Err_NONE;
  try {
    code = call();
  } catch (...) {
    // The exception becomes an error code here, so the leak checks below run for this call too.
    Misbehaved("an exception escaped from " + what + " into the host");
    code = A_Err_GENERIC;
  }
  for (auto& [suite, count] : acquired_) {
    if (count > 0) Misbehaved(suite + " left acquired after " + what + " returned");
    // Zeroed so that a leak is reported once, against the call that caused it.
    count = 0;
  }
  for (AEGP_MemHandle handle : handed_out_) {
    if (!handles_.IsLive(handle)) continue;
    std::string leak = "handle \"" + handles_.What(handle) + "\" not freed by " + what;
    if (memory_suite_refused_ || free_refused_) {
      expected_.push_back(leak + " (the host refused the Memory suite or the free)");
    } else {
      Misbehaved(leak);
    }
  }
  handed_out_.clear();
  return code;
}

HostSession::LoadResult HostSession::LoadModule(const std::string& path) {
  LoadResult result;
  // Set only after a successful load, so a module that failed to load does not use up the
  // session's one attempt.
  if (entry_called_) {
    result.status = LoadedModule::Status::kNotLoadable;
    result.message = "the host loads a module once per session";
    return result;
  }
  result.status = module_.Load(path);
  result.message = module_.message();
  if (result.status != LoadedModule::Status::kLoaded) return result;
  entry_called_ = true;
  AEGP_EntryPointFunc entry = module_.entry();
  SPBasicSuite* basic =
      faults_.null_basic_suite ? nullptr : const_cast<SPBasicSuite*>(&kBasicSuite);
  result.entry_code = CallIntoModule("EntryPointFunc", [&] {
    return entry(basic, kMajorVersion, kMinorVersion, kPluginId, &global_refcon_);
  });
  // The status stays kLoaded when the entry fails; callers have to look at entry_code as well.
  if (result.entry_code != A_Err_NONE) {
    result.message = "the module's entry returned error code " + std::to_string(result.entry_code);
  }
  return result;
}

A_Err HostSession::UpdateMenus(AEGP_WindowType active_window) {
  // Disabling comes first, so that after the hooks only the items they enabled through
  // AEGP_EnableCommand in this round are on.
  for (auto& [id, menu] : menus_) {
    for (MenuItem& item : menu.items()) {
      if (item.from_module) item.enabled = false;
    }
  }
  A_Err first = A_Err_NONE;
  for (const UpdateMenuHookEntry& entry : update_menu_hooks_) {
    A_Err code = CallIntoModule(
        "UpdateMenuHook", [&] { return entry.hook(global_refcon_, entry.refcon, active_window); });
    // A failing hook does not stop the later ones; the first error is what the caller gets.
    if (first == A_Err_NONE) first = code;
  }
  return first;
}

HostSession::DispatchResult HostSession::Dispatch(AEGP_Command command, bool already_handled) {
  DispatchResult result;
  result.handled = already_handled;
  for (const CommandHookEntry& entry : command_hooks_) {
    if (entry.command != AEGP_Command_ALL && entry.command != command) continue;
    A_Boolean handled = kUntouched;
    A_Err code = CallIntoModule("CommandHook", [&] {
      return entry.hook(global_refcon_, entry.refcon, command, AEGP_HP_BeforeAE,
                        result.handled ? 1 : 0, &handled);
    });
    // An untouched flag leaves the earlier answer standing, while a written 0 clears it. If one
    // hook writes 1 and the next writes 0, the next is told 1 and the result is not handled.
    if (handled != kUntouched) {
      result.handled_written = true;
      if (handled > 1) Misbehaved("CommandHook wrote " + std::to_string(handled) + " as handled");
      result.handled = handled != 0;
    }
    if (result.code == A_Err_NONE) result.code = code;
  }
  return result;
}

HostSession::DispatchResult HostSession::DispatchMenuText(const std::string& text,
                                                          bool already_handled) {
  const MenuItem* item = keyframe_assistant_menu().FindText(text);
  // An unknown text runs no hook, and found tells this apart from a command that nobody handled.
  if (item == nullptr) {
    DispatchResult result;
    result.found = false;
    return result;
  }
  return Dispatch(item->command, already_handled);
}

}  // namespace hostsim
