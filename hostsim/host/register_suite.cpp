// The Register suite: the command hooks and update-menu hooks a module registers. Its calls and
// the host's work for them.

#include "host/host_session.h"
#include "host/suites.h"

namespace hostsim {

namespace {

// Forwards to the session's member of the same name; the lambda may capture by reference because
// CallFromModule runs it before returning.
A_Err RegisterCommandHook(AEGP_PluginID id, AEGP_HookPriority priority, AEGP_Command command,
                          AEGP_CommandHook hook, AEGP_CommandRefcon refcon) {
  HostSession& s = HostSession::Current();
  return s.CallFromModule("AEGP_RegisterCommandHook", [&] {
    return s.RegisterCommandHook(id, priority, command, hook, refcon);
  });
}
A_Err RegisterUpdateMenuHook(AEGP_PluginID id, AEGP_UpdateMenuHook hook,
                             AEGP_UpdateMenuRefcon refcon) {
  HostSession& s = HostSession::Current();
  return s.CallFromModule("AEGP_RegisterUpdateMenuHook",
                          [&] { return s.RegisterUpdateMenuHook(id, hook, refcon); });
}

}  // namespace

// Both functions must match the struct's member order, since the table is filled by position.
const AEGP_RegisterSuite6 kRegisterSuite6 = {RegisterCommandHook, RegisterUpdateMenuHook, {}};

A_Err HostSession::RegisterCommandHook(AEGP_PluginID id, AEGP_HookPriority priority,
                                       AEGP_Command command, AEGP_CommandHook hook,
                                       AEGP_CommandRefcon refcon) {
  // A wrong id or priority is recorded but does not stop the registration; only a null hook does.
  if (id != kPluginId) Misbehaved("AEGP_RegisterCommandHook with another plug-in's id");
  // The priority is checked but not stored: Dispatch runs the hooks in the order they were
  // registered.
  if (priority != AEGP_HP_BeforeAE && priority != AEGP_HP_AfterAE) {
    Misbehaved("AEGP_RegisterCommandHook with an unknown priority");
  }
  if (hook == nullptr) {
    Misbehaved("AEGP_RegisterCommandHook with a null hook");
    return A_Err_PARAMETER;
  }
  // Duplicates are not merged, so a hook registered twice for one command is called twice by
  // Dispatch.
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
  // The refcon is kept untouched and handed back to the hook on each UpdateMenus.
  update_menu_hooks_.push_back({hook, refcon});
  return A_Err_NONE;
}

}  // namespace hostsim
