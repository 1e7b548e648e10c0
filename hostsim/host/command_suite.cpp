// The Command suite: command numbers, and the menu items a module inserts and enables. Its calls
// and the host's work for them.
#include <string>

#include "host/host_session.h"
#include "host/suites.h"

namespace hostsim {

namespace {

A_Err GetUniqueCommand(AEGP_Command* command) {
  HostSession& s = HostSession::Current();
  return s.CallFromModule("AEGP_GetUniqueCommand", [&] { return s.GetUniqueCommand(command); });
}
A_Err InsertMenuCommand(AEGP_Command command, const A_char* name, AEGP_MenuID menu, A_long after) {
  HostSession& s = HostSession::Current();
  return s.CallFromModule("AEGP_InsertMenuCommand",
                          [&] { return s.InsertMenuCommand(command, name, menu, after); });
}
A_Err EnableCommand(AEGP_Command command) {
  HostSession& s = HostSession::Current();
  return s.CallFromModule("AEGP_EnableCommand", [&] { return s.EnableCommand(command); });
}

}  // namespace

// Entries go by position; the null ones are calls this host has no function for.
const AEGP_CommandSuite1 kCommandSuite1 = {GetUniqueCommand, InsertMenuCommand, nullptr, nullptr,
                                           EnableCommand,    nullptr,           nullptr, nullptr};

A_Err HostSession::GetUniqueCommand(AEGP_Command* command) {
  if (command == nullptr) {
    Misbehaved("AEGP_GetUniqueCommand with a null out-pointer");
    return A_Err_PARAMETER;
  }
  // CallFromModule has already counted the current call, so a set holding 1 hits the very first
  // one. The 0 handed out is not entered in unique_commands_, and the call still reports success.
  if (faults_.zero_commands.count(Calls("AEGP_GetUniqueCommand")) != 0) {
    *command = 0;
    return A_Err_NONE;
  }
  *command = next_command_++;
  // InsertMenuCommand accepts only numbers recorded here.
  unique_commands_.insert(*command);
  return A_Err_NONE;
}

A_Err HostSession::InsertMenuCommand(AEGP_Command command, const A_char* name, AEGP_MenuID menu,
                                     A_long after_item) {
  if (unique_commands_.count(command) == 0) {
    Misbehaved("AEGP_InsertMenuCommand for command " + std::to_string(command) +
               ", which the host never handed out");
    return A_Err_PARAMETER;
  }
  if (name == nullptr) {
    Misbehaved("AEGP_InsertMenuCommand with a null name");
    return A_Err_PARAMETER;
  }
  // Looks through every menu, the host's own items included, because a command may have just one
  // item in the whole session. All checks come before menus_[menu] below, which creates the menu
  // if it is new, so a refused call changes nothing.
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
  // The first match is enough, since InsertMenuCommand refuses a second item for the same command.
  // The item stays enabled until the next UpdateMenus, which disables the module's items again
  // before running the hooks.
  for (auto& [id, menu] : menus_) {
    if (MenuItem* item = menu.Find(command)) {
      item->enabled = true;
      return A_Err_NONE;
    }
  }
  Misbehaved("AEGP_EnableCommand for command " + std::to_string(command) +
             ", which has no menu item");
  return A_Err_PARAMETER;
}

}  // namespace hostsim
