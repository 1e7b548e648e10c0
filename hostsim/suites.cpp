/*
 * Builds the tables of C functions through which the plug-in module calls the host. The tables are
 * constant and hold no session, so each function asks for the current one and hands its work, as a
 * lambda, to CallFromModule under the name of the call. Menu, hook, script and memory-handle calls
 * are forwarded to the session, which keeps their state; string comparison and raw blocks are
 * handled here with the C library. The module's suite handler gets tables by name and version
 * through AcquireSuite and gives them back through ReleaseSuite.
 */
#include "suites.h"

#include <cstdlib>
#include <cstring>

#include "host_session.h"

namespace hostsim {

namespace {

HostSession& S() {
  return HostSession::Current();
}

SPErr AcquireSuite(const char* name, int32_t version, const void** suite) {
  return S().CallFromModule("AcquireSuite", [&] { return S().AcquireSuite(name, version, suite); });
}
SPErr ReleaseSuite(const char* name, int32_t version) {
  return S().CallFromModule("ReleaseSuite", [&] { return S().ReleaseSuite(name, version); });
}
// The answer is a truth value, not an error code, so it leaves through the captured variable and
// the code from CallFromModule is dropped. A null on either side gives 0, even when both are null,
// and strcmp is never reached with one.
SPBoolean IsEqual(const char* a, const char* b) {
  SPBoolean equal = 0;
  S().CallFromModule("IsEqual", [&] {
    equal = a != nullptr && b != nullptr && std::strcmp(a, b) == 0;
    return A_Err_NONE;
  });
  return equal;
}
// The block pointer is written before the check, so after a failed allocation the caller holds
// null along with A_Err_ALLOC.
SPErr AllocateBlock(size_t size, void** block) {
  return S().CallFromModule("AllocateBlock", [&] {
    *block = std::malloc(size);
    return *block == nullptr ? A_Err_ALLOC : A_Err_NONE;
  });
}
SPErr FreeBlock(void* block) {
  return S().CallFromModule("FreeBlock", [&] {
    std::free(block);
    return A_Err_NONE;
  });
}
// A null block makes this a plain allocation. When a nonzero size cannot be had, the old block
// stays valid and still belongs to the caller.
SPErr ReallocateBlock(void* block, size_t size, void** new_block) {
  return S().CallFromModule("ReallocateBlock", [&] {
    *new_block = std::realloc(block, size);
    return *new_block == nullptr ? A_Err_ALLOC : A_Err_NONE;
  });
}
SPErr Undefined() {
  return S().CallFromModule("Undefined", [] { return A_Err_NONE; });
}

A_Err GetUniqueCommand(AEGP_Command* command) {
  return S().CallFromModule("AEGP_GetUniqueCommand", [&] { return S().GetUniqueCommand(command); });
}
A_Err InsertMenuCommand(AEGP_Command command, const A_char* name, AEGP_MenuID menu, A_long after) {
  return S().CallFromModule("AEGP_InsertMenuCommand",
                            [&] { return S().InsertMenuCommand(command, name, menu, after); });
}
A_Err EnableCommand(AEGP_Command command) {
  return S().CallFromModule("AEGP_EnableCommand", [&] { return S().EnableCommand(command); });
}

A_Err RegisterCommandHook(AEGP_PluginID id, AEGP_HookPriority priority, AEGP_Command command,
                          AEGP_CommandHook hook, AEGP_CommandRefcon refcon) {
  return S().CallFromModule("AEGP_RegisterCommandHook", [&] {
    return S().RegisterCommandHook(id, priority, command, hook, refcon);
  });
}
A_Err RegisterUpdateMenuHook(AEGP_PluginID id, AEGP_UpdateMenuHook hook,
                             AEGP_UpdateMenuRefcon refcon) {
  return S().CallFromModule("AEGP_RegisterUpdateMenuHook",
                            [&] { return S().RegisterUpdateMenuHook(id, hook, refcon); });
}

// Handles that come back in result and error are the caller's to free: the module's RunMode passes
// each one that is not null to AEGP_FreeMemHandle.
A_Err ExecuteScript(AEGP_PluginID id, const A_char* script, const A_Boolean platform_encoding,
                    AEGP_MemHandle* result, AEGP_MemHandle* error) {
  return S().CallFromModule("AEGP_ExecuteScript", [&] {
    return S().ExecuteScript(id, script, platform_encoding, result, error);
  });
}

A_Err NewMemHandle(AEGP_PluginID id, const A_char* what, AEGP_MemSize size, A_long flags,
                   AEGP_MemHandle* handle) {
  return S().CallFromModule("AEGP_NewMemHandle",
                            [&] { return S().NewMemHandle(id, what, size, flags, handle); });
}
A_Err FreeMemHandle(AEGP_MemHandle handle) {
  return S().CallFromModule("AEGP_FreeMemHandle", [&] { return S().FreeMemHandle(handle); });
}
A_Err LockMemHandle(AEGP_MemHandle handle, void** pointer) {
  return S().CallFromModule("AEGP_LockMemHandle",
                            [&] { return S().LockMemHandle(handle, pointer); });
}
A_Err UnlockMemHandle(AEGP_MemHandle handle) {
  return S().CallFromModule("AEGP_UnlockMemHandle", [&] { return S().UnlockMemHandle(handle); });
}
A_Err GetMemHandleSize(AEGP_MemHandle handle, AEGP_MemSize* size) {
  return S().CallFromModule("AEGP_GetMemHandleSize",
                            [&] { return S().GetMemHandleSize(handle, size); });
}

}  // namespace

const SPBasicSuite kBasicSuite = {AcquireSuite, ReleaseSuite,    IsEqual,  AllocateBlock,
                                  FreeBlock,    ReallocateBlock, Undefined};

// Entries are matched to the struct's members by position alone. A null marks a call with no
// function behind it; the module uses just the three that are filled in.
const AEGP_CommandSuite1 kCommandSuite1 = {GetUniqueCommand, InsertMenuCommand, nullptr, nullptr,
                                           EnableCommand,    nullptr,           nullptr, nullptr};

const AEGP_RegisterSuite6 kRegisterSuite6 = {RegisterCommandHook, RegisterUpdateMenuHook, {}};

// The leading empty braces zero the first member, which keeps ExecuteScript in the second.
const AEGP_UtilitySuite13 kUtilitySuite13 = {{}, ExecuteScript, {}};

const AEGP_MemorySuite1 kMemorySuite1 = {NewMemHandle,    FreeMemHandle,    LockMemHandle,
                                         UnlockMemHandle, GetMemHandleSize, {}};

}  // namespace hostsim
