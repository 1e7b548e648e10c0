// A deliberately faulty module, to show that the stand-in host catches what a sound module must
// never do. Each of its menu items commits one fault when chosen. Built as two modules: one whose
// entry works, and one whose entry fails (FAULTY_ENTRY_CODE), and also as a library without an
// entry.
#include <stdexcept>

#include "aegp_host.h"

#if defined(_WIN32)
#define FAULTY_EXPORT extern "C" __declspec(dllexport)
#else
#define FAULTY_EXPORT extern "C" __attribute__((visibility("default")))
#endif

#if !defined(NO_ENTRY_POINT)

namespace {

const SPBasicSuite* g_basic = nullptr;
// The number of the first item. CommandHook subtracts it from a command to get the Fault, which
// relies on the host numbering the items one after another: with 50 here, command 52 is
// kFreeTwice.
AEGP_Command g_first = 0;

// Same order as kFaultItems, since the value indexes that array; a new fault goes before
// kFaultCount, which sizes it.
enum Fault { kLeaveAcquired, kReleaseUnacquired, kFreeTwice, kNeverFree, kThrow, kFaultCount };
const char* const kFaultItems[kFaultCount] = {"Leave suite acquired", "Release unacquired suite",
                                              "Free handle twice", "Never free handle",
                                              "Throw into host"};

// Leaves the suite acquired, so the caller owes one ReleaseSuite for each call.
const AEGP_UtilitySuite13* Utility() {
  const void* suite = nullptr;
  g_basic->AcquireSuite(kAEGPUtilitySuite, kAEGPUtilitySuiteVersion13, &suite);
  return static_cast<const AEGP_UtilitySuite13*>(suite);
}

const AEGP_MemorySuite1* Memory() {
  const void* suite = nullptr;
  g_basic->AcquireSuite(kAEGPMemorySuite, kAEGPMemorySuiteVersion1, &suite);
  return static_cast<const AEGP_MemorySuite1*>(suite);
}

// Hands ownership of the result handle to the caller. The null last argument means that no error
// handle is asked for.
AEGP_MemHandle RunScript() {
  AEGP_MemHandle result = nullptr;
  Utility()->AEGP_ExecuteScript(42, "1", false, &result, nullptr);
  // Pairs with the acquire in Utility, so that the handle faults commit nothing but their own
  // fault.
  g_basic->ReleaseSuite(kAEGPUtilitySuite, kAEGPUtilitySuiteVersion13);
  return result;
}

A_Err Commit(Fault fault) {
  switch (fault) {
    case kLeaveAcquired:
      // The acquire is the whole fault: the pointer is dropped and nothing releases the suite
      // before the hook returns.
      Utility();
      return A_Err_NONE;
    case kReleaseUnacquired:
      return g_basic->ReleaseSuite(kAEGPMemorySuite, kAEGPMemorySuiteVersion1);
    case kFreeTwice: {
      AEGP_MemHandle result = RunScript();
      const AEGP_MemorySuite1* memory = Memory();
      memory->AEGP_FreeMemHandle(result);
      memory->AEGP_FreeMemHandle(result);
      // Released as usual, so the second free stays the only thing to catch.
      g_basic->ReleaseSuite(kAEGPMemorySuite, kAEGPMemorySuiteVersion1);
      return A_Err_NONE;
    }
    case kNeverFree:
      RunScript();
      return A_Err_NONE;
    case kThrow:
      // Neither Commit nor CommandHook catches this, so it leaves the module through the hook.
      throw std::runtime_error("escaped");
    case kFaultCount:
      break;
  }
  return A_Err_NONE;
}

A_Err CommandHook(AEGP_GlobalRefcon, AEGP_CommandRefcon, AEGP_Command command, AEGP_HookPriority,
                  A_Boolean, A_Boolean* handled) {
  // The hook is registered for all commands, so it must leave foreign ones alone, with handled
  // unwritten. With g_first 50 it takes 50 to 54.
  if (command < g_first || command >= g_first + kFaultCount) return A_Err_NONE;
  *handled = true;
  return Commit(static_cast<Fault>(command - g_first));
}

}  // namespace

FAULTY_EXPORT A_Err EntryPointFunc(SPBasicSuite* basic, A_long, A_long, AEGP_PluginID id,
                                   AEGP_GlobalRefcon*) {
  g_basic = basic;
  const void* suite = nullptr;
  basic->AcquireSuite(kAEGPCommandSuite, kAEGPCommandSuiteVersion1, &suite);
  auto commands = static_cast<const AEGP_CommandSuite1*>(suite);
  basic->AcquireSuite(kAEGPRegisterSuite, kAEGPRegisterSuiteVersion6, &suite);
  auto registry = static_cast<const AEGP_RegisterSuite6*>(suite);
  for (int i = 0; i < kFaultCount; ++i) {
    AEGP_Command command = 0;
    commands->AEGP_GetUniqueCommand(&command);
    if (i == 0) g_first = command;
    commands->AEGP_InsertMenuCommand(command, kFaultItems[i], AEGP_Menu_KF_ASSIST,
                                     AEGP_MENU_INSERT_AT_BOTTOM);
  }
  registry->AEGP_RegisterCommandHook(id, AEGP_HP_BeforeAE, AEGP_Command_ALL, CommandHook, nullptr);
  // Both suites go back before the entry returns, since the tests expect no misbehaviour before an
  // item is chosen.
  basic->ReleaseSuite(kAEGPRegisterSuite, kAEGPRegisterSuiteVersion6);
  basic->ReleaseSuite(kAEGPCommandSuite, kAEGPCommandSuiteVersion1);
#if defined(FAULTY_ENTRY_CODE)
  // Items and hook are already registered here; only the returned code differs from the working
  // module.
  return FAULTY_ENTRY_CODE;
#else
  return A_Err_NONE;
#endif
}

#else

// Exported under another name, so the library can be loaded but has no EntryPointFunc to find.
FAULTY_EXPORT int NotAnEntryPoint() {
  return 0;
}

#endif
