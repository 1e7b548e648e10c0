// Throwing a script error from a native function (of the engine or the object model).
//
// Duktape unwinds an error by longjmp, which skips C++ destructors: a native function must have no
// object with a destructor alive when it throws (build a message, push it, let the std::string
// die, then throw from the stack), and must let no C++ exception out into Duktape.
//
// Duktape's own duk_error() names the C++ file and line as where the error happened; these name
// the calling script's line instead, which is what a script's author needs to see.
#ifndef QUENVARLITH_HOSTSIM_ENGINE_SCRIPT_ERROR_H
#define QUENVARLITH_HOSTSIM_ENGINE_SCRIPT_ERROR_H

#include "duktape.h"

namespace hostsim {

// Throws an error of the kind given (DUK_ERR_ERROR, DUK_ERR_TYPE_ERROR, DUK_ERR_RANGE_ERROR, ...).
// It does not return; the return type lets a native function end with
// "return ThrowScriptError(...);", as with duk_error.
inline duk_ret_t ThrowScriptError(duk_context* ctx, duk_errcode_t kind, const char* message) {
  duk_error_raw(ctx, kind, nullptr, 0, "%s", message);
  return 0;
}

// Throws with the string on the stack top as the message.
inline duk_ret_t ThrowScriptErrorFromStack(duk_context* ctx, duk_errcode_t kind) {
  duk_error_raw(ctx, kind, nullptr, 0, "%s", duk_safe_to_string(ctx, -1));
  return 0;
}

}  // namespace hostsim

#endif  // QUENVARLITH_HOSTSIM_ENGINE_SCRIPT_ERROR_H
