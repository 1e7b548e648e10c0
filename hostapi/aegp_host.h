/* The host's general plug-in interface, as far as this plug-in and the stand-in host use it.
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

typedef struct SPBasicSuite {
  SPErr (*AcquireSuite)(const char* name, int32_t version, const void** suite);
  SPErr (*ReleaseSuite)(const char* name, int32_t version);
  SPBoolean (*IsEqual)(const char* token1, const char* token2);
  SPErr (*AllocateBlock)(size_t size, void** block);
  SPErr (*FreeBlock)(void* block);
  SPErr (*ReallocateBlock)(void* block, size_t new_size, void** new_block);
  SPErr (*Undefined)(void);
} SPBasicSuite;

/* ---- Hooks and the entry point --------------------------------------------------------------- */

/* Called by the host for every command it dispatches (when registered for AEGP_Command_ALL). */
typedef A_Err (*AEGP_CommandHook)(AEGP_GlobalRefcon plugin_refcon, AEGP_CommandRefcon refcon,
                                  AEGP_Command command, AEGP_HookPriority hook_priority,
                                  A_Boolean already_handled, A_Boolean* handled);

/* Called by the host before it shows its menus; a module's items stay disabled without it. */
typedef A_Err (*AEGP_UpdateMenuHook)(AEGP_GlobalRefcon plugin_refcon, AEGP_UpdateMenuRefcon refcon,
                                     AEGP_WindowType active_window);

/* The module's one export, called once at launch on the host's main thread. */
typedef A_Err (*AEGP_EntryPointFunc)(SPBasicSuite* basic, A_long major_version,
                                     A_long minor_version, AEGP_PluginID plugin_id,
                                     AEGP_GlobalRefcon* global_refcon);

/* ---- "AEGP Command Suite", version 1 ----------------------------------------------------------
 */

typedef struct AEGP_CommandSuite1 {
  A_Err (*AEGP_GetUniqueCommand)(AEGP_Command* unique_command);
  A_Err (*AEGP_InsertMenuCommand)(AEGP_Command command, const A_char* name, AEGP_MenuID menu_id,
                                  A_long after_item);
  AEGP_ReservedSlot reserved_remove_menu_command;
  AEGP_ReservedSlot reserved_set_menu_command_name;
  A_Err (*AEGP_EnableCommand)(AEGP_Command command);
  AEGP_ReservedSlot reserved_disable_command;
  AEGP_ReservedSlot reserved_check_mark_menu_command;
  AEGP_ReservedSlot reserved_do_command;
} AEGP_CommandSuite1;

/* ---- "AEGP Register Suite", version 6 ---------------------------------------------------------
 */

typedef struct AEGP_RegisterSuite6 {
  A_Err (*AEGP_RegisterCommandHook)(AEGP_PluginID plugin_id, AEGP_HookPriority hook_priority,
                                    AEGP_Command command, AEGP_CommandHook command_hook,
                                    AEGP_CommandRefcon refcon);
  A_Err (*AEGP_RegisterUpdateMenuHook)(AEGP_PluginID plugin_id,
                                       AEGP_UpdateMenuHook update_menu_hook,
                                       AEGP_UpdateMenuRefcon refcon);
  /* death, version, about, artisans, I/O, idle, tracker, presets and others */
  AEGP_ReservedSlot reserved_other_registrations[10];
} AEGP_RegisterSuite6;

/* ---- "AEGP Utility Suite", version 13 ---------------------------------------------------------
 */

typedef struct AEGP_UtilitySuite13 {
  /* reports, quiet errors, undo groups, palettes, idle, console, scripting availability */
  AEGP_ReservedSlot reserved_before_execute_script[28];
  /* Runs the text synchronously in the host's one script engine. Either out-handle may be null;
   * a handle the host fills holds a zero-terminated text and is the caller's to free. */
  A_Err (*AEGP_ExecuteScript)(AEGP_PluginID plugin_id, const A_char* script,
                              const A_Boolean platform_encoding, AEGP_MemHandle* result_or_null,
                              AEGP_MemHandle* error_or_null);
  /* activation, platform reference, font list, plug-in paths */
  AEGP_ReservedSlot reserved_after_execute_script[4];
} AEGP_UtilitySuite13;

/* ---- "AEGP Memory Suite", version 1 -----------------------------------------------------------
 */

typedef struct AEGP_MemorySuite1 {
  A_Err (*AEGP_NewMemHandle)(AEGP_PluginID plugin_id, const A_char* what, AEGP_MemSize size,
                             A_long flags, AEGP_MemHandle* mem_handle);
  A_Err (*AEGP_FreeMemHandle)(AEGP_MemHandle mem_handle);
  A_Err (*AEGP_LockMemHandle)(AEGP_MemHandle mem_handle, void** ptr_to_ptr);
  A_Err (*AEGP_UnlockMemHandle)(AEGP_MemHandle mem_handle);
  A_Err (*AEGP_GetMemHandleSize)(AEGP_MemHandle mem_handle, AEGP_MemSize* size);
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

AEGP_STATIC_ASSERT(sizeof(AEGP_CommandSuite1) == 8 * 8, "command suite: 8 slots");
AEGP_STATIC_ASSERT(offsetof(AEGP_CommandSuite1, AEGP_GetUniqueCommand) == 0, "slot 0");
AEGP_STATIC_ASSERT(offsetof(AEGP_CommandSuite1, AEGP_InsertMenuCommand) == 8, "slot 1");
AEGP_STATIC_ASSERT(offsetof(AEGP_CommandSuite1, AEGP_EnableCommand) == 32, "slot 4");

AEGP_STATIC_ASSERT(sizeof(AEGP_RegisterSuite6) == 12 * 8, "register suite: 12 slots");
AEGP_STATIC_ASSERT(offsetof(AEGP_RegisterSuite6, AEGP_RegisterCommandHook) == 0, "slot 0");
AEGP_STATIC_ASSERT(offsetof(AEGP_RegisterSuite6, AEGP_RegisterUpdateMenuHook) == 8, "slot 1");

AEGP_STATIC_ASSERT(sizeof(AEGP_UtilitySuite13) == 33 * 8, "utility suite: 33 slots");
AEGP_STATIC_ASSERT(offsetof(AEGP_UtilitySuite13, AEGP_ExecuteScript) == 224, "slot 28");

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
