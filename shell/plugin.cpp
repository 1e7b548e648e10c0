// The plug-in module: its one export, the command table, the two hooks and the script runner.
//
// Everything but EntryPointFunc has internal linkage. The host reaches the module only through
// the entry and the hooks it registers; no exception may cross back into the host.
#include "aegp_host.h"
#include "c_runtime.h"
#include "suite_handler.h"

#if defined(_WIN32)
#define QUENVARLITH_EXPORT extern "C" __declspec(dllexport)
#else
#define QUENVARLITH_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace {

// The whole keyframe script, generated at build time from script/keyframes.jsx, byte for byte,
// zero-terminated.
#include "script_text.inc"

struct CommandRow {
  const char* menu_text;
  const char* mode;  // the argument of the script's call line
  int menu_place;    // the item's place in the Keyframe Assistant menu, 0 at the top
};

// The plug-in's commands, in the order the command hook compares, and the update-menu hook
// enables, them. The entry adds the items in the order of their menu places from the bottom up,
// since each goes to the top of the menu.
constexpr CommandRow kCommands[] = {
    {"Copy Ease", "copy", 0},
    {"Paste Ease", "paste", 1},
    {"Paste Ease Pass-through", "pastePT", 2},
    {"Trim In to Keyframes", "trimIn", 4},
    {"Trim Out to Keyframes", "trimOut", 5},
    {"Trim In + Out to Keyframes", "trimBoth", 3},
};
constexpr int kCommandCount = sizeof(kCommands) / sizeof(kCommands[0]);

// A row without a menu place of its own would never be added, or two rows would fight for one.
constexpr bool EachMenuPlaceOnce() {
  for (int place = 0; place < kCommandCount; ++place) {
    int rows = 0;
    for (const CommandRow& row : kCommands) rows += row.menu_place == place ? 1 : 0;
    if (rows != 1) return false;
  }
  return true;
}
static_assert(EachMenuPlaceOnce(), "the commands' menu places must be 0 to their count, once each");

// Written only by the entry, read by the hooks.
AEGP_PluginID S_id = 0;
const SPBasicSuite* sP = nullptr;
// The command the host gave each row of kCommands; 0 for a row it gave none.
AEGP_Command S_commands[kCommandCount] = {};

const char kCallOpen[] = "\nQuenvarlith_Run(\"";
const char kCallClose[] = "\");\n";

A_Err AddCommand(AEGP_SuiteHandler& suites, AEGP_Command* command, const char* menu_text) {
  const AEGP_CommandSuite1* commands = suites.CommandSuite1();
  A_Err err = commands->AEGP_GetUniqueCommand(command);
  if (err != A_Err_NONE) return err;
  if (*command == 0) return A_Err_NONE;  // the host gave this row no command: no menu item
  return commands->AEGP_InsertMenuCommand(*command, menu_text, AEGP_Menu_KF_ASSIST,
                                          AEGP_MENU_INSERT_AT_TOP);
}

// What the user is told when a command cannot even start, and when a script run ended with an
// error whose text cannot be read. Every other text the user sees is the script's.
const char kNoMemoryText[] =
    "There was not enough memory to run the command. Nothing was changed. Close other work and "
    "choose the command again.";
const char kUnreadableErrorText[] =
    "The command ended with an error that After Effects did not describe. If it changed anything, "
    "one Edit > Undo restores it.";

// Frees a handle the engine returned. The free's own result does not change the run's outcome.
void FreeIfSet(AEGP_SuiteHandler& suites, AEGP_MemHandle handle) {
  if (handle != nullptr) suites.MemorySuite1()->AEGP_FreeMemHandle(handle);
}

// Shows text to the user in the host's alert. A refusal changes nothing of the run's outcome.
void Report(AEGP_SuiteHandler& suites, const char* text) {
  suites.UtilitySuite13()->AEGP_ReportInfo(S_id, text);
}

// Whether a block of size bytes holds a text that is not empty and ends within the block.
bool IsText(const char* block, uint64_t size) {
  if (block == nullptr || size == 0 || block[0] == '\0') return false;
  for (uint64_t i = 1; i < size; ++i) {
    if (block[i] == '\0') return true;
  }
  return false;
}

// Shows the user the error a script run ended with: the script words its errors for the user
// (what happened and what to do), so the text is shown as it stands. It is read no further than
// its handle's block goes.
void ReportScriptError(AEGP_SuiteHandler& suites, AEGP_MemHandle error) {
  const AEGP_MemorySuite1* memory = suites.MemorySuite1();
  // No public source pins the width of the size the host writes: 4 bytes in the facts at hand.
  // A zeroed 8-byte store read as one 64-bit value is right for a host writing 4 bytes (on these
  // little-endian machines) or 8.
  uint64_t size = 0;
  void* block = nullptr;
  if (memory->AEGP_GetMemHandleSize(error, reinterpret_cast<AEGP_MemSize*>(&size)) != A_Err_NONE ||
      memory->AEGP_LockMemHandle(error, &block) != A_Err_NONE) {
    Report(suites, kUnreadableErrorText);
    return;
  }
  const char* text = static_cast<const char*>(block);
  Report(suites, IsText(text, size) ? text : kUnreadableErrorText);
  memory->AEGP_UnlockMemHandle(error);
}

// The script text, then the call line for the mode, as one new zero-terminated string in a block
// of the host's (FreeBlock frees it); null when memory runs out.
char* BuildInvocation(const char* mode) {
  const size_t script_length = sizeof(S_script) - 1;
  const size_t open_length = sizeof(kCallOpen) - 1;
  const size_t mode_length = strlen(mode);
  const size_t close_length = sizeof(kCallClose) - 1;
  void* block = nullptr;
  const size_t size = script_length + open_length + mode_length + close_length + 1;
  if (sP->AllocateBlock(size, &block) != 0 || block == nullptr) return nullptr;
  char* text = static_cast<char*>(block);
  char* at = text;
  memcpy(at, S_script, script_length);
  at += script_length;
  memcpy(at, kCallOpen, open_length);
  at += open_length;
  memcpy(at, mode, mode_length + 1);  // its zero, which the close of the call line replaces
  at += mode_length;
  memcpy(at, kCallClose, close_length + 1);
  return text;
}

// Runs the script for one mode. What the script shows (its alerts and Info lines) reaches the
// user directly; an error it ended with reaches the user through the module's report. A suite
// the run cannot have leaves its report text in *missing_text.
A_Err RunMode(const char* mode, const char** missing_text) {
  AEGP_SuiteHandler suites(sP, missing_text);
  const AEGP_UtilitySuite13* utilities = suites.UtilitySuite13();
  char* invocation = BuildInvocation(mode);
  if (invocation == nullptr) {
    Report(suites, kNoMemoryText);
    return A_Err_ALLOC;
  }
  AEGP_MemHandle result = nullptr;
  AEGP_MemHandle error = nullptr;
  A_Err err = A_Err_NONE;
  try {
    err = utilities->AEGP_ExecuteScript(S_id, invocation, false, &result, &error);
    FreeIfSet(suites, result);
    if (error != nullptr) ReportScriptError(suites, error);
    FreeIfSet(suites, error);
  } catch (...) {
    sP->FreeBlock(invocation);
    throw;
  }
  sP->FreeBlock(invocation);
  return err;
}

A_Err CommandHook(AEGP_GlobalRefcon, AEGP_CommandRefcon, AEGP_Command command, AEGP_HookPriority,
                  A_Boolean, A_Boolean* handled) {
  // A command of 0 belongs to a row the host gave none; the host may dispatch 0 itself, and that
  // must never run a row nobody chose.
  const char* mode = nullptr;
  for (int row = 0; row < kCommandCount; ++row) {
    if (S_commands[row] != 0 && S_commands[row] == command) {
      mode = kCommands[row].mode;
      break;
    }
  }
  if (mode == nullptr) return A_Err_NONE;
  *handled = true;
  const char* missing_text = nullptr;
  try {
    return RunMode(mode, &missing_text);
  } catch (A_Err err) {
    ReportMissingSuite(sP, S_id, missing_text);
    return err;
  } catch (...) {
    return A_Err_GENERIC;
  }
}

// A Command suite missing here is not reported: the host updates its menus each time it shows one,
// and the entry, which had the suite, reported what it could not have.
A_Err UpdateMenuHook(AEGP_GlobalRefcon, AEGP_UpdateMenuRefcon, AEGP_WindowType) {
  try {
    AEGP_SuiteHandler suites(sP);
    const AEGP_CommandSuite1* commands = suites.CommandSuite1();
    for (AEGP_Command command : S_commands) {
      if (command == 0) continue;  // no menu item to enable
      A_Err err = commands->AEGP_EnableCommand(command);
      if (err != A_Err_NONE) return err;
    }
    return A_Err_NONE;
  } catch (A_Err err) {
    return err;
  } catch (...) {
    return A_Err_GENERIC;
  }
}

}  // namespace

QUENVARLITH_EXPORT A_Err EntryPointFunc(SPBasicSuite* basic, A_long, A_long,
                                        AEGP_PluginID plugin_id, AEGP_GlobalRefcon*) {
  S_id = plugin_id;
  sP = basic;
  const char* missing_text = nullptr;
  try {
    AEGP_SuiteHandler suites(basic, &missing_text);
    for (int place = kCommandCount - 1; place >= 0; --place) {
      for (int row = 0; row < kCommandCount; ++row) {
        if (kCommands[row].menu_place != place) continue;
        A_Err err = AddCommand(suites, &S_commands[row], kCommands[row].menu_text);
        if (err != A_Err_NONE) return err;
      }
    }
    const AEGP_RegisterSuite6* registry = suites.RegisterSuite6();
    A_Err err = registry->AEGP_RegisterCommandHook(S_id, AEGP_HP_BeforeAE, AEGP_Command_ALL,
                                                   CommandHook, nullptr);
    if (err != A_Err_NONE) return err;
    return registry->AEGP_RegisterUpdateMenuHook(S_id, UpdateMenuHook, nullptr);
  } catch (A_Err err) {
    // The items already added stay, greyed without the update-menu hook: the report says why.
    ReportMissingSuite(basic, S_id, missing_text);
    return err;
  } catch (...) {
    return A_Err_GENERIC;
  }
}
