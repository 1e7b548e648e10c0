// Writing a native function of the script engine (the engine's own, such as alert, and the object
// model's): the rule about non-local exits, the answer to the script, throws, argument readers.
//
// Duktape throws a script error by longjmp, which skips C++ destructors. So a native function
//   1. reads its arguments first, in a frame that holds nothing with a destructor: a script error
//      there (a bad argument, or one from a valueOf the reading runs) unwinds harmlessly;
//   2. then does the host's C++ work inside Answer, which catches every C++ exception and throws
//      the script error only once every C++ object of the work is gone. The work itself calls
//      only Duktape functions that push values and run no script code; those fail only when the
//      heap runs out of memory.
// No C++ exception may leave a native function into Duktape's C frames.
//
// These throws name the calling script's line as the place of the error; Duktape's own
// duk_error() names this C++ file and line instead, which is no use to a script's author.
#ifndef QUENVARLITH_HOSTSIM_ENGINE_NATIVE_CALL_H
#define QUENVARLITH_HOSTSIM_ENGINE_NATIVE_CALL_H

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <exception>
#include <string>

#include "duktape.h"
#include "engine/script_text.h"

namespace hostsim {

// Throws an error of the kind given (DUK_ERR_ERROR, DUK_ERR_TYPE_ERROR, DUK_ERR_RANGE_ERROR, ...).
// None returns; the return type lets a native function end with "return ThrowScriptError(...);",
// as with duk_error. The printf-style one takes a message of at most 511 bytes; the last takes
// the string on the stack top as the message.
inline duk_ret_t ThrowScriptError(duk_context* ctx, duk_errcode_t kind, const char* message) {
  duk_error_raw(ctx, kind, nullptr, 0, "%s", message);
  return 0;
}

inline duk_ret_t ThrowScriptErrorf(duk_context* ctx, duk_errcode_t kind, const char* format, ...) {
  char message[512];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(message, sizeof message, format, arguments);
  va_end(arguments);
  return ThrowScriptError(ctx, kind, message);
}

inline duk_ret_t ThrowScriptErrorFromStack(duk_context* ctx, duk_errcode_t kind) {
  duk_error_raw(ctx, kind, nullptr, 0, "%s", duk_safe_to_string(ctx, -1));
  return 0;
}

// Runs the host's work for a native function and answers the script: what the work pushed (it
// returns how many values, 0 or 1), or an Error thrown with the message of the work's exception,
// or with refusal when one is given.
template <typename Work>
duk_ret_t Answer(duk_context* ctx, Work work, const char* refusal = nullptr);

// Argument readers, for step 1. Each throws a TypeError naming the operation and the parameter:
// IntegerArg wants an integer after the script's own conversion to a number (a valueOf may run),
// EnumerationArg a member of one of the host's enumerations (named in the error), a whole number
// as passed, without conversion.
inline int IntegerArg(duk_context* ctx, duk_idx_t index, const char* operation) {
  double value = duk_to_number(ctx, index);
  if (!(value == std::floor(value) && value >= -2147483648.0 && value <= 2147483647.0)) {
    ThrowScriptErrorf(ctx, DUK_ERR_TYPE_ERROR,
                      "Unable to call \"%s\" because of parameter %d: expected an integer",
                      operation, static_cast<int>(index) + 1);
  }
  return static_cast<int>(value);
}

inline int EnumerationArg(duk_context* ctx, duk_idx_t index, const char* operation,
                          const char* enumeration) {
  double value = duk_get_number_default(ctx, index, NAN);
  if (!duk_is_number(ctx, index) || value != std::floor(value) || std::fabs(value) > 1e9) {
    ThrowScriptErrorf(ctx, DUK_ERR_TYPE_ERROR,
                      "Unable to call \"%s\" because of parameter %d: expected a %s", operation,
                      static_cast<int>(index) + 1, enumeration);
  }
  return static_cast<int>(value);
}

// Pushes a host text, which may hold NUL bytes, as the characters a script reads.
inline void PushText(duk_context* ctx, const std::string& text) {
  const std::string characters = AsScriptText(text);
  duk_push_lstring(ctx, characters.data(), characters.size());
}

namespace native_call_detail {

// Pushes the work's error when it throws; false then.
template <typename Work>
bool Attempt(duk_context* ctx, Work& work, const char* refusal, duk_ret_t* pushed) {
  try {
    *pushed = work();
    return true;
  } catch (const std::exception& e) {
    duk_push_error_object_raw(ctx, DUK_ERR_ERROR, nullptr, 0, "%s",
                              refusal != nullptr ? refusal : e.what());
  } catch (...) {
    duk_push_error_object_raw(ctx, DUK_ERR_ERROR, nullptr, 0, "%s",
                              refusal != nullptr ? refusal : "the host failed");
  }
  return false;
}

}  // namespace native_call_detail

template <typename Work>
duk_ret_t Answer(duk_context* ctx, Work work, const char* refusal) {
  duk_ret_t pushed = 0;
  // The exception and everything the work made are gone once Attempt returns.
  if (native_call_detail::Attempt(ctx, work, refusal, &pushed)) return pushed;
  return duk_throw(ctx);
}

}  // namespace hostsim

#endif  // QUENVARLITH_HOSTSIM_ENGINE_NATIVE_CALL_H
