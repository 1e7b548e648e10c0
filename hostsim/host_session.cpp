/*
 * Plays the host's side of a plug-in session. Control enters the module through CallIntoModule,
 * for the entry and for each hook, and the module's calls for suite work come back through
 * CallFromModule, where planned failures are applied. The entry has to run first, because it is
 * there that the module can set its global refcon and register the hooks that UpdateMenus and
 * Dispatch later walk. Acquired suites and handed-out handles are tallied during each call into
 * the module and settled when it returns. Broken rules are collected as text and not thrown, so a
 * session carries on after them.
 */
#include "host_session.h"

#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "suites.h"

namespace hostsim {

// The closing nullptr ends the constructor's loop, so new items go before it.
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

// Set by the constructor and cleared by the destructor; the session is not owned here.
HostSession* g_session = nullptr;

// The interface version the host reports to the entry.
constexpr A_long kMajorVersion = 13;
constexpr A_long kMinorVersion = 28;

// What the host writes into the handled flag before a hook runs, to see whether it wrote it.
constexpr A_Boolean kUntouched = 0x5A;

// The version is part of the key, so two versions of one suite are tallied apart.
std::string SuiteKey(const char* name, int32_t version) {
  return std::string(name) + " " + std::to_string(version);
}

// Both name and version must match exactly: a known name with another version gives nullptr, just
// as an unknown name does.
const void* SuiteTable(const std::string& name, int32_t version) {
  if (name == kAEGPCommandSuite && version == kAEGPCommandSuiteVersion1) return &kCommandSuite1;
  if (name == kAEGPRegisterSuite && version == kAEGPRegisterSuiteVersion6) return &kRegisterSuite6;
  if (name == kAEGPUtilitySuite && version == kAEGPUtilitySuiteVersion13) return &kUtilitySuite13;
  if (name == kAEGPMemorySuite && version == kAEGPMemorySuiteVersion1) return &kMemorySuite1;
  return nullptr;
}

}  // namespace

HostSession::HostSession(ScriptEngine& engine, FaultPlan plan)
    : engine_(engine), faults_(std::move(plan)) {
  // Throwing here means this object's destructor never runs, so the session already in place keeps
  // its pointer.
  if (g_session != nullptr) throw std::logic_error("one stand-in host session at a time");
  g_session = this;
  Menu& menu = menus_[AEGP_Menu_KF_ASSIST];
  // The eight items get commands 1000 to 1007, clear of those handed to modules, which start at
  // 3000.
  AEGP_Command host_command = 1000;
  for (const char* const* text = kHostKeyframeAssistantItems; *text != nullptr; ++text) {
    menu.Insert({host_command++, *text, true, false}, AEGP_MENU_INSERT_AT_BOTTOM);
  }
}

HostSession::~HostSession() {
  // Runs before the members are destroyed, so module_ is unloaded with no session set, and a suite
  // call made during unloading would abort in Current.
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
    // CallFromModule counts the call before asking, so nth starts at 1: an nth of 2 hits the
    // second call. ResetCalls starts the numbering afresh.
    if (failure.operation == operation && failure.nth == Calls(operation)) {
      *code = failure.code;
      return true;
    }
  }
  return false;
}

A_Err HostSession::CallFromModule(const char* operation, const std::function<A_Err()>& work) {
  ++calls_[operation];
  A_Err code = A_Err_NONE;
  if (Fails(operation, &code)) {
    // The work is skipped, so the handle stays live; the flag lets CallIntoModule lay that leak at
    // the host's door.
    if (std::strcmp(operation, "AEGP_FreeMemHandle") == 0) free_refused_ = true;
    return code;
  }
  return work();
}

// Calls must not nest: an inner one would clear the list and flags the outer one still needs for
// its checks.
A_Err HostSession::CallIntoModule(const std::string& what, const std::function<A_Err()>& call) {
  handed_out_.clear();
  memory_suite_refused_ = false;
  free_refused_ = false;
  A_Err code = A_Err_NONE;
  try {
    code = call();
  } catch (...) {
    // The exception becomes an error code, and the suite and handle checks below still run.
    Misbehaved("an exception escaped from " + what + " into the host");
    code = A_Err_GENERIC;
  }
  for (auto& [suite, count] : acquired_) {
    if (count > 0) Misbehaved(suite + " left acquired after " + what + " returned");
    // Reset so that a forgotten release is reported once and not again after each later call.
    count = 0;
  }
  for (AEGP_MemHandle handle : handed_out_) {
    // Handles freed during the call are still in the list; only live ones count as leaks.
    if (!handles_.IsLive(handle)) continue;
    std::string leak = "handle \"" + handles_.What(handle) + "\" not freed by " + what;
    // The flags hold for the whole call, so one refusal moves every leak of that call to
    // expected_.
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
  // The flag is set only once a module has loaded, so a failed load may be followed by another
  // try.
  if (entry_called_) {
    result.status = LoadedModule::Status::kNotLoadable;
    result.message = "the host loads a module once per session";
    return result;
  }
  result.status = module_.Load(path);
  result.message = module_.message();
  if (result.status != LoadedModule::Status::kLoaded) return result;
  // Set before the entry runs, so an entry that returns an error uses up the session's one load as
  // well.
  entry_called_ = true;
  AEGP_EntryPointFunc entry = module_.entry();
  // The cast only fits the entry's parameter type; the table is const and must not be written
  // through. The plan can pass null instead.
  SPBasicSuite* basic =
      faults_.null_basic_suite ? nullptr : const_cast<SPBasicSuite*>(&kBasicSuite);
  result.entry_code = CallIntoModule("EntryPointFunc", [&] {
    // The module may store its own pointer in global_refcon_, and each hook gets it back as first
    // argument.
    return entry(basic, kMajorVersion, kMinorVersion, kPluginId, &global_refcon_);
  });
  if (result.entry_code != A_Err_NONE) {
    // The status stays kLoaded here; a failing entry shows in entry_code and in this message.
    result.message = "the module's entry returned error code " + std::to_string(result.entry_code);
  }
  return result;
}

A_Err HostSession::UpdateMenus(AEGP_WindowType active_window) {
  for (auto& [id, menu] : menus_) {
    for (MenuItem& item : menu.items()) {
      // Clearing comes before the hooks, which turn items back on through EnableCommand; the
      // host's own items keep their state.
      if (item.from_module) item.enabled = false;
    }
  }
  A_Err first = A_Err_NONE;
  for (const UpdateMenuHookEntry& entry : update_menu_hooks_) {
    A_Err code = CallIntoModule(
        "UpdateMenuHook", [&] { return entry.hook(global_refcon_, entry.refcon, active_window); });
    // A failing hook does not stop the others: codes 0, 5 and 7 return 5.
    if (first == A_Err_NONE) first = code;
  }
  return first;
}

HostSession::DispatchResult HostSession::Dispatch(AEGP_Command command, bool already_handled) {
  DispatchResult result;
  result.handled = already_handled;
  for (const CommandHookEntry& entry : command_hooks_) {
    // A hook registered for AEGP_Command_ALL sees each command. The loop does not stop once a
    // command is handled; later hooks run and are told so.
    if (entry.command != AEGP_Command_ALL && entry.command != command) continue;
    A_Boolean handled = kUntouched;
    A_Err code = CallIntoModule("CommandHook", [&] {
      return entry.hook(global_refcon_, entry.refcon, command, AEGP_HP_BeforeAE,
                        result.handled ? 1 : 0, &handled);
    });
    // A flag that still holds kUntouched leaves the earlier answer standing. With already_handled
    // true, a hook that writes nothing keeps it true, and one that writes 0 makes it false.
    if (handled != kUntouched) {
      result.handled_written = true;
      // A value such as 2 is recorded as misbehaviour, yet still counts as handled.
      if (handled > 1) Misbehaved("CommandHook wrote " + std::to_string(handled) + " as handled");
      result.handled = handled != 0;
    }
    if (result.code == A_Err_NONE) result.code = code;
  }
  return result;
}

HostSession::DispatchResult HostSession::DispatchMenuText(const std::string& text,
                                                          bool already_handled) {
  // Only the keyframe-assistant menu is searched, and the item's enabled flag plays no part in the
  // dispatch.
  const MenuItem* item = keyframe_assistant_menu().FindText(text);
  if (item == nullptr) {
    DispatchResult result;
    result.found = false;
    return result;
  }
  return Dispatch(item->command, already_handled);
}

// *how is written only when the plan names the suite, so the caller must give it a value
// beforehand.
bool HostSession::SuiteIsMissing(const std::string& name, FaultPlan::Missing* how) const {
  auto found = faults_.missing_suites.find(name);
  if (found == faults_.missing_suites.end()) return false;
  *how = found->second;
  return true;
}

SPErr HostSession::AcquireSuite(const char* name, int32_t version, const void** suite) {
  if (name == nullptr || suite == nullptr) {
    Misbehaved("AcquireSuite with a null name or out-pointer");
    return A_Err_PARAMETER;
  }
  // Counted before the plan is consulted, so refused requests show in the tally too; those with a
  // null argument do not.
  ++calls_[std::string("AcquireSuite ") + name];
  *suite = nullptr;
  FaultPlan::Missing how = FaultPlan::Missing::kError;
  bool missing = SuiteIsMissing(name, &how);
  const void* table = SuiteTable(name, version);
  // Noted for either way of being missing, because without this suite the module cannot free the
  // handles it holds.
  if (missing && std::strcmp(name, kAEGPMemorySuite) == 0) memory_suite_refused_ = true;
  if (table == nullptr || (missing && how == FaultPlan::Missing::kError)) {
    return A_Err_MISSING_SUITE;
  }
  // For a missing kind other than kError the call succeeds with a null table. It still counts as
  // an acquisition, so a release is owed.
  ++acquired_[SuiteKey(name, version)];
  if (!missing) *suite = table;
  return A_Err_NONE;
}

SPErr HostSession::ReleaseSuite(const char* name, int32_t version) {
  if (name == nullptr) {
    Misbehaved("ReleaseSuite with a null name");
    return A_Err_PARAMETER;
  }
  ++calls_[std::string("ReleaseSuite ") + name];
  // The lookup creates a zero for a key not seen before, so a suite never acquired and one
  // released too often take the same branch.
  int& count = acquired_[SuiteKey(name, version)];
  if (count == 0) {
    Misbehaved("released " + SuiteKey(name, version) + ", which it had not acquired");
    return A_Err_PARAMETER;
  }
  --count;
  return A_Err_NONE;
}

A_Err HostSession::GetUniqueCommand(AEGP_Command* command) {
  if (command == nullptr) {
    Misbehaved("AEGP_GetUniqueCommand with a null out-pointer");
    return A_Err_PARAMETER;
  }
  // The plan lists call numbers. The zero comes with a success code and is not added to
  // unique_commands_, so InsertMenuCommand refuses it later.
  if (faults_.zero_commands.count(Calls("AEGP_GetUniqueCommand")) != 0) {
    *command = 0;
    return A_Err_NONE;
  }
  *command = next_command_++;
  unique_commands_.insert(*command);
  return A_Err_NONE;
}

A_Err HostSession::InsertMenuCommand(AEGP_Command command, const A_char* name, AEGP_MenuID menu,
                                     A_long after_item) {
  // Only numbers from GetUniqueCommand pass, which keeps a module from adding items under the
  // host's own commands.
  if (unique_commands_.count(command) == 0) {
    Misbehaved("AEGP_InsertMenuCommand for command " + std::to_string(command) +
               ", which the host never handed out");
    return A_Err_PARAMETER;
  }
  if (name == nullptr) {
    Misbehaved("AEGP_InsertMenuCommand with a null name");
    return A_Err_PARAMETER;
  }
  // A command may have one item across all menus, which is why EnableCommand can stop at its first
  // match. The target menu need not exist yet, as menus_[menu] creates it.
  for (auto& [id, existing] : menus_) {
    if (existing.Find(command) != nullptr) {
      Misbehaved("AEGP_InsertMenuCommand for command " + std::to_string(command) + " twice");
      return A_Err_PARAMETER;
    }
  }
  // A module's item is disabled until an update-menu hook enables it.
  menus_[menu].Insert({command, name, false, true}, after_item);
  return A_Err_NONE;
}

A_Err HostSession::EnableCommand(AEGP_Command command) {
  for (auto& [id, menu] : menus_) {
    if (MenuItem* item = menu.Find(command)) {
      // Lasts for a module's item until the next UpdateMenus clears it.
      item->enabled = true;
      return A_Err_NONE;
    }
  }
  Misbehaved("AEGP_EnableCommand for command " + std::to_string(command) +
             ", which has no menu item");
  return A_Err_PARAMETER;
}

A_Err HostSession::RegisterCommandHook(AEGP_PluginID id, AEGP_HookPriority priority,
                                       AEGP_Command command, AEGP_CommandHook hook,
                                       AEGP_CommandRefcon refcon) {
  if (id != kPluginId) Misbehaved("AEGP_RegisterCommandHook with another plug-in's id");
  if (priority != AEGP_HP_BeforeAE && priority != AEGP_HP_AfterAE) {
    Misbehaved("AEGP_RegisterCommandHook with an unknown priority");
  }
  if (hook == nullptr) {
    Misbehaved("AEGP_RegisterCommandHook with a null hook");
    return A_Err_PARAMETER;
  }
  // Dispatch compares the stored command with the one it is given and passes the refcon back with
  // the call.
  command_hooks_.push_back({hook, command, refcon});
  return A_Err_NONE;
}

A_Err HostSession::RegisterUpdateMenuHook(AEGP_PluginID id, AEGP_UpdateMenuHook hook,
                                          AEGP_UpdateMenuRefcon refcon) {
  if (id != kPluginId) Misbehaved("AEGP_RegisterUpdateMenuHook with another plug-in's id");
  if (hook == nullptr) {
    Misbehaved("AEGP_RegisterUpdateMenuHook with a null hook");
    return A_Err_PARAMETER;
  }
  // Hooks are called in the order they are added here.
  update_menu_hooks_.push_back({hook, refcon});
  return A_Err_NONE;
}

A_Err HostSession::ExecuteScript(AEGP_PluginID id, const A_char* script,
                                 A_Boolean platform_encoding, AEGP_MemHandle* result,
                                 AEGP_MemHandle* error) {
  if (id != kPluginId) Misbehaved("AEGP_ExecuteScript with another plug-in's id");
  if (script == nullptr) {
    Misbehaved("AEGP_ExecuteScript with a null script");
    return A_Err_PARAMETER;
  }
  if (platform_encoding) Misbehaved("AEGP_ExecuteScript asked for the platform encoding");
  // The engine runs even when the plan dictates the outcome, so the script's effects and any
  // recorded text are there either way.
  ScriptOutcome outcome = engine_.Run(script);
  if (faults_.script_handles) {
    const FaultPlan::ScriptHandles& handles = *faults_.script_handles;
    outcome.code = handles.code;
    if (!handles.fill_result) {
      outcome.result.reset();
    } else if (!outcome.result) {
      // Stock text is used only where the engine gave none; a text it did give is kept.
      outcome.result = "undefined";
    }
    if (!handles.fill_error) {
      outcome.error.reset();
    } else if (!outcome.error) {
      outcome.error = "Error: the script failed";
    }
  }
  if (result != nullptr) {
    *result = nullptr;
    // An absent text leaves the handle null, while an empty one still gets a handle, holding just
    // the terminator.
    if (outcome.result) {
      *result = handles_.AllocateText("script result", *outcome.result);
      handed_out_.push_back(*result);
    }
  }
  if (error != nullptr) {
    *error = nullptr;
    if (outcome.error) {
      *error = handles_.AllocateText("script error", *outcome.error);
      handed_out_.push_back(*error);
    }
  }
  return outcome.code;
}

A_Err HostSession::NewMemHandle(AEGP_PluginID, const A_char* what, AEGP_MemSize size, A_long,
                                AEGP_MemHandle* handle) {
  if (handle == nullptr) {
    Misbehaved("AEGP_NewMemHandle with a null out-pointer");
    return A_Err_PARAMETER;
  }
  *handle = handles_.Allocate(what == nullptr ? "" : what, size);
  // Entered in the same list as the script handles, so both kinds fall under the leak check.
  handed_out_.push_back(*handle);
  return A_Err_NONE;
}

A_Err HostSession::FreeMemHandle(AEGP_MemHandle handle) {
  switch (handles_.Free(handle)) {
    case MemHandles::FreeResult::kFreed:
      return A_Err_NONE;
    case MemHandles::FreeResult::kAlreadyFreed:
      Misbehaved("freed the handle \"" + handles_.What(handle) + "\" twice");
      return A_Err_PARAMETER;
    case MemHandles::FreeResult::kUnknown:
      break;
  }
  // Only kUnknown gets here; the other two results have returned.
  Misbehaved("freed a handle the host never allocated");
  return A_Err_PARAMETER;
}

A_Err HostSession::LockMemHandle(AEGP_MemHandle handle, void** pointer) {
  // Checked before Lock, so a refused call leaves the lock count alone.
  if (pointer == nullptr || !handles_.IsLive(handle)) {
    Misbehaved("AEGP_LockMemHandle on a handle that is not live");
    return A_Err_PARAMETER;
  }
  *pointer = handles_.Lock(handle);
  return A_Err_NONE;
}

A_Err HostSession::UnlockMemHandle(AEGP_MemHandle handle) {
  // Each successful LockMemHandle allows one unlock; a further one is recorded.
  if (!handles_.Unlock(handle)) {
    Misbehaved("AEGP_UnlockMemHandle on a handle that is not locked");
    return A_Err_PARAMETER;
  }
  return A_Err_NONE;
}

A_Err HostSession::GetMemHandleSize(AEGP_MemHandle handle, AEGP_MemSize* size) {
  if (size == nullptr || !handles_.IsLive(handle)) {
    Misbehaved("AEGP_GetMemHandleSize on a handle that is not live");
    return A_Err_PARAMETER;
  }
  *size = static_cast<AEGP_MemSize>(handles_.Size(handle));
  return A_Err_NONE;
}

}  // namespace hostsim
