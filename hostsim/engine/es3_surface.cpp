#include "engine/es3_surface.h"

#include <cstring>

namespace hostsim {

namespace {

// What each built-in keeps: the members ECMAScript 3 gives it (with the Annex B ones the host's
// engine has: escape, unescape, substr, getYear, setYear, toGMTString). Every function also keeps
// its length, name and prototype. Anything else found on these objects is deleted: Duktape's own
// globals, ES5 helpers, ES2015 and later additions. RegExp.prototype keeps its flags getter,
// which Duktape's toString of a regular expression reads.
struct Es3Members {
  const char* object;  // a global name, with ".prototype" for the prototype; "" is the global
  const char* members;
};

const Es3Members kEs3Surface[] = {
    {"",
     "NaN Infinity undefined eval parseInt parseFloat isNaN isFinite decodeURI decodeURIComponent "
     "encodeURI encodeURIComponent escape unescape Object Function Array String Boolean Number "
     "Date RegExp Error EvalError RangeError ReferenceError SyntaxError TypeError URIError Math"},
    {"Object", ""},
    {"Object.prototype",
     "constructor toString toLocaleString valueOf hasOwnProperty isPrototypeOf "
     "propertyIsEnumerable"},
    {"Function", ""},
    {"Function.prototype", "constructor toString apply call"},
    {"Array", ""},
    {"Array.prototype",
     "length constructor toString toLocaleString concat join pop push reverse shift slice sort "
     "splice unshift"},
    {"String", "fromCharCode"},
    {"String.prototype",
     "length constructor toString valueOf charAt charCodeAt concat indexOf lastIndexOf "
     "localeCompare match replace search slice split substring substr toLowerCase "
     "toLocaleLowerCase toUpperCase toLocaleUpperCase"},
    {"Boolean", ""},
    {"Boolean.prototype", "constructor toString valueOf"},
    {"Number", "MAX_VALUE MIN_VALUE NaN NEGATIVE_INFINITY POSITIVE_INFINITY"},
    {"Number.prototype",
     "constructor toString toLocaleString valueOf toFixed toExponential toPrecision"},
    {"Math",
     "E LN10 LN2 LOG2E LOG10E PI SQRT1_2 SQRT2 abs acos asin atan atan2 ceil cos exp floor log "
     "max min pow random round sin sqrt tan"},
    {"Date", "parse UTC"},
    {"Date.prototype",
     "constructor toString toDateString toTimeString toLocaleString toLocaleDateString "
     "toLocaleTimeString valueOf getTime getFullYear getUTCFullYear getMonth getUTCMonth getDate "
     "getUTCDate getDay getUTCDay getHours getUTCHours getMinutes getUTCMinutes getSeconds "
     "getUTCSeconds getMilliseconds getUTCMilliseconds getTimezoneOffset setTime "
     "setMilliseconds setUTCMilliseconds setSeconds setUTCSeconds setMinutes setUTCMinutes "
     "setHours setUTCHours setDate setUTCDate setMonth setUTCMonth setFullYear setUTCFullYear "
     "toUTCString getYear setYear toGMTString"},
    {"RegExp", ""},
    {"RegExp.prototype",
     "constructor exec test toString source global ignoreCase multiline lastIndex flags"},
    {"Error", ""},
    {"Error.prototype", "constructor name message toString"},
    {"EvalError", ""},
    {"EvalError.prototype", "constructor name message"},
    {"RangeError", ""},
    {"RangeError.prototype", "constructor name message"},
    {"ReferenceError", ""},
    {"ReferenceError.prototype", "constructor name message"},
    {"SyntaxError", ""},
    {"SyntaxError.prototype", "constructor name message"},
    {"TypeError", ""},
    {"TypeError.prototype", "constructor name message"},
    {"URIError", ""},
    {"URIError.prototype", "constructor name message"},
};

// Whether name is one of the space-separated words of list.
bool Listed(const char* list, const char* name) {
  const size_t length = std::strlen(name);
  for (const char* word = list; *word != '\0';) {
    const char* end = std::strchr(word, ' ');
    const size_t word_length = end == nullptr ? std::strlen(word) : size_t(end - word);
    if (word_length == length && std::strncmp(word, name, length) == 0) return true;
    if (end == nullptr) break;
    word = end + 1;
  }
  return false;
}

// Pushes the built-in named by object ("", "Math", "Array.prototype").
void PushBuiltin(duk_context* ctx, const char* object) {
  duk_push_global_object(ctx);
  if (*object == '\0') return;
  const char* dot = std::strchr(object, '.');
  if (dot == nullptr) {
    duk_get_prop_string(ctx, -1, object);
  } else {
    duk_get_prop_lstring(ctx, -1, object, duk_size_t(dot - object));
    duk_get_prop_string(ctx, -1, dot + 1);
    duk_remove(ctx, -2);
  }
  duk_remove(ctx, -2);
}

// Deletes from the object on the stack top every own string-keyed member not in members.
void Reduce(duk_context* ctx, const char* members) {
  const bool is_function = duk_is_function(ctx, -1) != 0;
  // The names first, then the deletions: an object must not change under its enumerator.
  duk_idx_t object = duk_get_top_index(ctx);
  duk_push_array(ctx);
  duk_uarridx_t count = 0;
  duk_enum(ctx, object, DUK_ENUM_OWN_PROPERTIES_ONLY | DUK_ENUM_INCLUDE_NONENUMERABLE);
  while (duk_next(ctx, -1, 0)) {
    const char* name = duk_get_string(ctx, -1);
    const bool kept =
        Listed(members, name) ||
        (is_function && (std::strcmp(name, "length") == 0 || std::strcmp(name, "name") == 0 ||
                         std::strcmp(name, "prototype") == 0));
    if (kept) {
      duk_pop(ctx);
    } else {
      duk_put_prop_index(ctx, -3, count++);
    }
  }
  duk_pop(ctx);  // the enumerator
  for (duk_uarridx_t i = 0; i < count; ++i) {
    // Some later additions (Number.EPSILON) are not configurable: made so first, by force.
    duk_get_prop_index(ctx, -1, i);
    duk_def_prop(ctx, object, DUK_DEFPROP_SET_CONFIGURABLE | DUK_DEFPROP_FORCE);
    duk_get_prop_index(ctx, -1, i);
    duk_del_prop(ctx, object);
  }
  duk_pop(ctx);  // the names
}

}  // namespace

void ReduceToEs3Surface(duk_context* ctx) {
  // The global object last: the others are reached through it.
  for (size_t i = sizeof kEs3Surface / sizeof kEs3Surface[0]; i-- > 0;) {
    PushBuiltin(ctx, kEs3Surface[i].object);
    Reduce(ctx, kEs3Surface[i].members);
    duk_pop(ctx);
  }
}

}  // namespace hostsim
