/* The host's general plug-in interface, as far as this plug-in and the stand-in host use it.
 *
 * Every member of every suite says when the host expects it to be called, what it gives back and
 * who owns memory it hands out. All calls happen on the host's main thread: the entry point once
 * at launch, then the hooks; a module may call the suites only while the host is inside one of
 * those calls. A function that returns an error code returns 0 (A_Err_NONE) for success; after
 * an error its out-parameters are not to be used.
 *
 * Written from what is publicly known of the host's binary interface: plain C structs of function
 * pointers, one per suite and version, every slot in its place. Slots the plug-in never calls are
 * reserved pointers so that the used ones sit at the host's offsets; the static assertions at the
 * end pin sizes and offsets per platform. Everything uses the platform's plain C calling
 * convention. C-compatible: the stand-in host and the module both include it. */
#ifndef QUENVARLITH_AEGP_HOST_H
#define QUENVARLITH_AEGP_HOST_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Scalar types ---------------------------------------------------------------------------- */

typedef int32_t A_Err;
typedef int32_t A_long;
typedef uint32_t A_u_long;
typedef char A_char;
typedef unsigned char A_Boolean;
typedef int32_t SPErr;

typedef int32_t AEGP_PluginID;
typedef int32_t AEGP_Command;
typedef uint32_t AEGP_HookPriority;
typedef uint32_t AEGP_MemSize;

/* The host's "legacy enums" follow the platform, not the compiler: the Windows host is built with
 * 4-byte enums, the macOS host with 1-byte ones. The Linux stand-in uses the macOS form (both are
 * System V targets), so the Windows form is proven by the Windows build under Wine. */
#if defined(_WIN32)
typedef int32_t AEGP_MenuID;
typedef int32_t AEGP_WindowType;
typedef int32_t SPBoolean; /* IsEqual's result */
#else
typedef char AEGP_MenuID;
typedef char AEGP_WindowType;
typedef unsigned char SPBoolean;
#endif

typedef struct AEGP_GlobalRefconOpaque* AEGP_GlobalRefcon;
typedef struct AEGP_CommandRefconOpaque* AEGP_CommandRefcon;
typedef struct AEGP_UpdateMenuRefconOpaque* AEGP_UpdateMenuRefcon;
typedef struct AEGP_MemBlockOpaque** AEGP_MemHandle;

/* A slot the plug-in never calls. Only its size and place matter. */
typedef void (*AEGP_ReservedSlot)(void);

/* ---- Constants ------------------------------------------------------------------------------- */

enum {
  A_Err_NONE = 0,
  A_Err_GENERIC = 1,
  A_Err_STRUCT = 2,
  A_Err_PARAMETER = 3,
  A_Err_ALLOC = 4,
  A_Err_MISSING_SUITE = 13, /* the host's own code */
  /* The host's "bad callback parameter": what the suite handler throws for a missing suite and
   * what the entry and hooks return for it. */
  AEGP_Err_SuiteMissing = 516
};

enum { AEGP_Menu_KF_ASSIST = 9 };

enum { AEGP_MENU_INSERT_SORTED = -2, AEGP_MENU_INSERT_AT_BOTTOM = -1, AEGP_MENU_INSERT_AT_TOP = 0 };

enum { AEGP_HP_BeforeAE = 1, AEGP_HP_AfterAE = 2 };

enum { AEGP_Command_ALL = 0 };

enum {
  AEGP_WindType_NONE = 0,
  AEGP_WindType_PROJECT,
  AEGP_WindType_COMP,
  AEGP_WindType_TIME_LAYOUT,
  AEGP_WindType_LAYER,
  AEGP_WindType_FOOTAGE,
  AEGP_WindType_RENDER_QUEUE,
  AEGP_WindType_QT,
  AEGP_WindType_DIALOG,
  AEGP_WindType_FLOWCHART,
  AEGP_WindType_EFFECT,
  AEGP_WindType_OTHER
};

#define kSPBasicSuite "SP Basic Suite"
#define kSPBasicSuiteVersion 4
#define kAEGPCommandSuite "AEGP Command Suite"
#define kAEGPCommandSuiteVersion1 1
#define kAEGPRegisterSuite "AEGP Register Suite"
#define kAEGPRegisterSuiteVersion6 6
#define kAEGPUtilitySuite "AEGP Utility Suite"
#define kAEGPUtilitySuiteVersion13 13
#define kAEGPMemorySuite "AEGP Memory Suite"
#define kAEGPMemorySuiteVersion1 1

/* ---- The basic suite ------------------------------------------------------------------------- */

/* Handed to the entry point; the module keeps it for the session to reach every other suite. */
typedef struct SPBasicSuite {
  /* Writes the host's table of the suite named name, at this version, to *suite. Called whenever
   * the module needs a suite. Fails (A_Err_MISSING_SUITE) for a suite or version the host does not
   * have. The table is the host's and valid until the matching ReleaseSuite; each successful call
   * needs exactly one release before the host's call into the module returns. */
  SPErr (*AcquireSuite)(const char* name, int32_t version, const void** suite);
  /* Gives back one acquisition of the suite named name at this version; the table must not be used
   * after it. Fails for a suite that is not acquired. */
  SPErr (*ReleaseSuite)(const char* name, int32_t version);
  /* Whether two zero-terminated texts (suite names) are the same: nonzero when they are. */
  SPBoolean (*IsEqual)(const char* token1, const char* token2);
  /* Allocates size bytes and writes the block's address to *block; fails (A_Err_ALLOC) when the
   * memory is not there. The block is the caller's, to free with FreeBlock. The module allocates
   * the text of each script run with it, so that the host accounts for that memory. */
  SPErr (*AllocateBlock)(size_t size, void** block);
  /* Frees a block that AllocateBlock or ReallocateBlock handed out. */
  SPErr (*FreeBlock)(void* block);
  /* Resizes a block to new_size bytes; it may move, and *new_block is then its only address. As
   * with realloc, a failed call leaves the old block in place and the caller's. */
  SPErr (*ReallocateBlock)(void* block, size_t new_size, void** new_block);
  /* A placeholder slot that does nothing and returns 0; no module calls it. */
  SPErr (*Undefined)(void);
} SPBasicSuite;

/* ---- Hooks and the entry point --------------------------------------------------------------- */

/* Called by the host on its main thread for each command it dispatches that the hook was
 * registered for (every command, for AEGP_Command_ALL): when the user chooses a menu item, and for
 * commands the host or other plug-ins send, which may include command 0, never a real one.
 * plugin_refcon is what the entry point stored, refcon what the registration gave. already_handled
 * tells whether an earlier hook did the command; the hook writes *handled nonzero when it did it
 * and leaves it alone otherwise. Returns 0, or an error the host reports. No C++ exception may
 * leave it. */
typedef A_Err (*AEGP_CommandHook)(AEGP_GlobalRefcon plugin_refcon, AEGP_CommandRefcon refcon,
                                  AEGP_Command command, AEGP_HookPriority hook_priority,
                                  A_Boolean already_handled, A_Boolean* handled);

/* Called by the host each time before it shows its menus, with the kind of window that is active
 * (AEGP_WindType_...), so that the module can enable its items (AEGP_EnableCommand) for what is
 * open; a module's items stay disabled without it. Returns 0, or an error the host reports. */
typedef A_Err (*AEGP_UpdateMenuHook)(AEGP_GlobalRefcon plugin_refcon, AEGP_UpdateMenuRefcon refcon,
                                     AEGP_WindowType active_window);

/* The module's one export (EntryPointFunc), called once at launch on the host's main thread,
 * before any hook: the module acquires suites through basic, inserts its menu items and registers
 * its hooks. major_version and minor_version are the host's interface version; plugin_id is to be
 * passed to every call that takes one. The module may store a value of its own in *global_refcon,
 * which the host passes to every hook. basic stays valid for the session; modules are never
 * unloaded. Returns 0, or an error code, which the host reports. */
typedef A_Err (*AEGP_EntryPointFunc)(SPBasicSuite* basic, A_long major_version,
                                     A_long minor_version, AEGP_PluginID plugin_id,
                                     AEGP_GlobalRefcon* global_refcon);

/* ---- "AEGP Command Suite", version 1 ----------------------------------------------------------
 */

/* Commands and the menu items that choose them. */
typedef struct AEGP_CommandSuite1 {
  /* Writes a new command number, unique in the session, to *unique_command; called at the entry,
   * once for each menu item the module will insert. 0 is never a real command: a module must not
   * take it as one of its own. */
  A_Err (*AEGP_GetUniqueCommand)(AEGP_Command* unique_command);
  /* Inserts an item with the text name, choosing command, into the menu menu_id
   * (AEGP_Menu_KF_ASSIST, ...): after the item numbered after_item, or at the top, at the bottom
   * or sorted (AEGP_MENU_INSERT_...). Called at the entry with a number from
   * AEGP_GetUniqueCommand. The host copies the text; the caller keeps its own. The item is
   * disabled until an update-menu hook enables it. */
  A_Err (*AEGP_InsertMenuCommand)(AEGP_Command command, const A_char* name, AEGP_MenuID menu_id,
                                  A_long after_item);
  /* (AEGP_Command): takes a module's item out of its menu. Not called. */
  AEGP_ReservedSlot reserved_remove_menu_command;
  /* (AEGP_Command, const A_char* name): renames an item. Not called. */
  AEGP_ReservedSlot reserved_set_menu_command_name;
  /* Enables the item of command in the menu about to be shown; called from an update-menu hook,
   * each time the menu is to be shown. */
  A_Err (*AEGP_EnableCommand)(AEGP_Command command);
  /* (AEGP_Command): disables an item. Not called: items start disabled each time. */
  AEGP_ReservedSlot reserved_disable_command;
  /* (AEGP_Command, A_Boolean): shows or hides an item's check mark. Not called. */
  AEGP_ReservedSlot reserved_check_mark_menu_command;
  /* (AEGP_Command): has the host dispatch a command. Not called. */
  AEGP_ReservedSlot reserved_do_command;
} AEGP_CommandSuite1;

/* ---- "AEGP Register Suite", version 6 ---------------------------------------------------------
 */

/* The hooks through which the host calls the module. */
typedef struct AEGP_RegisterSuite6 {
  /* Registers command_hook for command (every command, with AEGP_Command_ALL), to run before the
   * host's own handling (AEGP_HP_BeforeAE) or after it (AEGP_HP_AfterAE). Called at the entry with
   * the plugin_id the entry was given; the host hands refcon back with every call. The hook stays
   * registered for the session; nothing is handed out. */
  A_Err (*AEGP_RegisterCommandHook)(AEGP_PluginID plugin_id, AEGP_HookPriority hook_priority,
                                    AEGP_Command command, AEGP_CommandHook command_hook,
                                    AEGP_CommandRefcon refcon);
  /* Registers update_menu_hook, called before every showing of the menus. Called at the entry with
   * the plugin_id the entry was given; the host hands refcon back with every call. */
  A_Err (*AEGP_RegisterUpdateMenuHook)(AEGP_PluginID plugin_id,
                                       AEGP_UpdateMenuHook update_menu_hook,
                                       AEGP_UpdateMenuRefcon refcon);
  /* Registrations of death, version, about, artisan, I/O, idle, tracker, preset and other hooks.
   * Not called. */
  AEGP_ReservedSlot reserved_other_registrations[10];
} AEGP_RegisterSuite6;

/* ---- "AEGP Utility Suite", version 13 ---------------------------------------------------------
 */

/* The host's utilities; of them the module runs scripts and reports what went wrong in them. */
typedef struct AEGP_UtilitySuite13 {
  /* Shows info_string to the user in the host's modal alert and returns once the user has
   * dismissed it; called from a command hook, when a script run ended with an error. The text is
   * UTF-8 and zero-terminated; the host copies it, the caller keeps its own. Where the host puts
   * the plug-in's name beside the text is not confirmed, so the text names what it is about. */
  A_Err (*AEGP_ReportInfo)(AEGP_PluginID plugin_id, const A_char* info_string);
  /* Quiet errors, undo groups, palettes, idle, the console, whether scripting is there. Not
   * called. */
  AEGP_ReservedSlot reserved_before_execute_script[27];
  /* Runs script to its end in the host's one script engine, whose globals every run of the
   * session shares, and returns when it has ended; called from a command hook. With
   * platform_encoding false the script and the texts handed back are UTF-8. Either out-handle may
   * be null. When given, the host writes a handle or null to it: the result handle holds the value
   * of the script's last statement, the error handle the message of an error the script threw,
   * each a zero-terminated text. Every non-null handle is the caller's, to free with
   * AEGP_FreeMemHandle. Which code the host returns when the script throws is unconfirmed (callers
   * suggest 0, with the error handle filled): look at the error handle, not only the code. */
  A_Err (*AEGP_ExecuteScript)(AEGP_PluginID plugin_id, const A_char* script,
                              const A_Boolean platform_encoding, AEGP_MemHandle* result_or_null,
                              AEGP_MemHandle* error_or_null);
  /* Activation, the platform's window reference, the font list, plug-in paths. Not called. */
  AEGP_ReservedSlot reserved_after_execute_script[4];
} AEGP_UtilitySuite13;

/* What every version of the Utility suite begins with: the report, as in version 13 (unconfirmed
 * for the older versions; the module's oldest try is kOldestUtilitySuiteWithReport). The rest of
 * the table differs by version. A module that finds version 13 missing reports it through the
 * newest older version the host offers, and touches nothing past this slot. */
typedef struct AEGP_UtilitySuiteAnyVersion {
  /* As AEGP_UtilitySuite13's. */
  A_Err (*AEGP_ReportInfo)(AEGP_PluginID plugin_id, const A_char* info_string);
} AEGP_UtilitySuiteAnyVersion;

/* ---- "AEGP Memory Suite", version 1 -----------------------------------------------------------
 */

/* Memory handles: blocks the host can move while they are unlocked, and which it accounts for. */
typedef struct AEGP_MemorySuite1 {
  /* Allocates a handle to size bytes, named what in the host's memory reports, with the host's
   * options flags (0 for none), and writes it to *mem_handle. The handle is the caller's, to free
   * with AEGP_FreeMemHandle exactly once. The module does not call it. */
  A_Err (*AEGP_NewMemHandle)(AEGP_PluginID plugin_id, const A_char* what, AEGP_MemSize size,
                             A_long flags, AEGP_MemHandle* mem_handle);
  /* Frees a handle that the host handed out (from AEGP_NewMemHandle, or the result and error
   * handles of AEGP_ExecuteScript); the handle and any address from locking it are gone after it.
   * Called once for every such handle, before the host's call into the module returns; freeing a
   * handle twice, or one the host never handed out, is an error. */
  A_Err (*AEGP_FreeMemHandle)(AEGP_MemHandle mem_handle);
  /* Locks the handle's block in place and writes its address to *ptr_to_ptr, valid until the
   * matching unlock. The memory stays the handle's; the caller reads or writes it, never frees it.
   * The module calls it to read the error text of a script run, which it shows to the user. */
  A_Err (*AEGP_LockMemHandle)(AEGP_MemHandle mem_handle, void** ptr_to_ptr);
  /* Undoes one lock; the address it gave must not be used after it. Called once for each lock,
   * before the handle is freed. */
  A_Err (*AEGP_UnlockMemHandle)(AEGP_MemHandle mem_handle);
  /* Writes the size of the handle's block in bytes to *size (for a text of AEGP_ExecuteScript, its
   * length with the terminating zero). The module calls it before it reads an error text, so that
   * it reads no further than the block goes. */
  A_Err (*AEGP_GetMemHandleSize)(AEGP_MemHandle mem_handle, AEGP_MemSize* size);
  /* Resizing a handle, memory reporting, statistics. Not called. */
  AEGP_ReservedSlot reserved_resize_reporting_statistics[3];
} AEGP_MemorySuite1;

/* ---- Pinned layout --------------------------------------------------------------------------- */

#ifdef __cplusplus
#define AEGP_STATIC_ASSERT(cond, msg) static_assert(cond, msg)
#else
#define AEGP_STATIC_ASSERT(cond, msg) _Static_assert(cond, msg)
#endif

AEGP_STATIC_ASSERT(sizeof(A_Err) == 4 && sizeof(A_long) == 4 && sizeof(A_u_long) == 4,
                   "32-bit error code and longs");
AEGP_STATIC_ASSERT(sizeof(A_Boolean) == 1 && sizeof(A_char) == 1, "1-byte boolean and char");
AEGP_STATIC_ASSERT(sizeof(AEGP_PluginID) == 4 && sizeof(AEGP_Command) == 4, "32-bit ids");
AEGP_STATIC_ASSERT(sizeof(AEGP_HookPriority) == 4 && sizeof(AEGP_MemSize) == 4,
                   "32-bit priority and size");
#if defined(_WIN32)
AEGP_STATIC_ASSERT(sizeof(AEGP_MenuID) == 4 && sizeof(AEGP_WindowType) == 4,
                   "Windows host: 4-byte legacy enums");
#else
AEGP_STATIC_ASSERT(sizeof(AEGP_MenuID) == 1 && sizeof(AEGP_WindowType) == 1,
                   "macOS host: 1-byte legacy enums");
#endif
AEGP_STATIC_ASSERT(sizeof(void*) == 8, "the host is 64-bit only");
AEGP_STATIC_ASSERT(sizeof(AEGP_GlobalRefcon) == 8 && sizeof(AEGP_MemHandle) == 8,
                   "pointer-sized refcons and handles");

AEGP_STATIC_ASSERT(sizeof(SPBasicSuite) == 7 * 8, "basic suite: 7 slots");
AEGP_STATIC_ASSERT(offsetof(SPBasicSuite, AcquireSuite) == 0, "AcquireSuite slot");
AEGP_STATIC_ASSERT(offsetof(SPBasicSuite, ReleaseSuite) == 8, "ReleaseSuite slot");
AEGP_STATIC_ASSERT(offsetof(SPBasicSuite, AllocateBlock) == 24, "AllocateBlock slot");
AEGP_STATIC_ASSERT(offsetof(SPBasicSuite, FreeBlock) == 32, "FreeBlock slot");

AEGP_STATIC_ASSERT(sizeof(AEGP_CommandSuite1) == 8 * 8, "command suite: 8 slots");
AEGP_STATIC_ASSERT(offsetof(AEGP_CommandSuite1, AEGP_GetUniqueCommand) == 0, "slot 0");
AEGP_STATIC_ASSERT(offsetof(AEGP_CommandSuite1, AEGP_InsertMenuCommand) == 8, "slot 1");
AEGP_STATIC_ASSERT(offsetof(AEGP_CommandSuite1, AEGP_EnableCommand) == 32, "slot 4");

AEGP_STATIC_ASSERT(sizeof(AEGP_RegisterSuite6) == 12 * 8, "register suite: 12 slots");
AEGP_STATIC_ASSERT(offsetof(AEGP_RegisterSuite6, AEGP_RegisterCommandHook) == 0, "slot 0");
AEGP_STATIC_ASSERT(offsetof(AEGP_RegisterSuite6, AEGP_RegisterUpdateMenuHook) == 8, "slot 1");

AEGP_STATIC_ASSERT(sizeof(AEGP_UtilitySuite13) == 33 * 8, "utility suite: 33 slots");
AEGP_STATIC_ASSERT(offsetof(AEGP_UtilitySuite13, AEGP_ReportInfo) == 0, "slot 0");
AEGP_STATIC_ASSERT(offsetof(AEGP_UtilitySuite13, AEGP_ExecuteScript) == 224, "slot 28");
AEGP_STATIC_ASSERT(offsetof(AEGP_UtilitySuiteAnyVersion, AEGP_ReportInfo) == 0, "slot 0");

AEGP_STATIC_ASSERT(sizeof(AEGP_MemorySuite1) == 8 * 8, "memory suite: 8 slots");
AEGP_STATIC_ASSERT(offsetof(AEGP_MemorySuite1, AEGP_NewMemHandle) == 0, "slot 0");
AEGP_STATIC_ASSERT(offsetof(AEGP_MemorySuite1, AEGP_FreeMemHandle) == 8, "slot 1");
AEGP_STATIC_ASSERT(offsetof(AEGP_MemorySuite1, AEGP_LockMemHandle) == 16, "slot 2");
AEGP_STATIC_ASSERT(offsetof(AEGP_MemorySuite1, AEGP_UnlockMemHandle) == 24, "slot 3");
AEGP_STATIC_ASSERT(offsetof(AEGP_MemorySuite1, AEGP_GetMemHandleSize) == 32, "slot 4");

#ifdef __cplusplus
}
#endif

#endif /* QUENVARLITH_AEGP_HOST_H */
