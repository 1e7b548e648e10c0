#include "engine/to_source.h"

#include "engine/native_call.h"

namespace hostsim {

namespace {

// The serialiser, in the engine's own language. It keeps its own references to the built-ins it
// calls, so a script that replaces them changes nothing here. It answers a string, or the number
// kCyclic or kTooDeep for a value it cannot write; the native toSource around it turns those into
// errors, so that their line is the caller's. An error of a getter it reads comes through as it
// is.
//
// The text: top-level value in parentheses; ", " between members and elements; keys bare where
// they are identifiers (not reserved words) or array indices, else quoted; strings in double
// quotes with escapes; numbers in the engine's shortest form that reads back exactly (and "-0");
// members whose value is undefined are left out; array holes and undefined elements stay as empty
// places so that indices are kept.
const char kToSourceFactory[] = R"js((function () {
  var hasOwn = Object.prototype.hasOwnProperty;
  var classOf = Object.prototype.toString;
  var join = Array.prototype.join;
  var replace = String.prototype.replace;
  var test = RegExp.prototype.test;
  var getTime = Date.prototype.getTime;
  var numberValue = Number.prototype.valueOf;
  var stringValue = String.prototype.valueOf;
  var booleanValue = Boolean.prototype.valueOf;
  var toText = String;
  var CYCLIC = {}, TOO_DEEP = {}, MAX_DEPTH = 1000;
  var identifier = /^[A-Za-z_$][A-Za-z0-9_$]*$/;
  var arrayIndex = /^(0|[1-9][0-9]*)$/;
  var needsEscape = /[\u0000-\u001f"\\\u007f\u2028\u2029]/g;
  var escapes = {"\"": "\\\"", "\\": "\\\\", "\n": "\\n", "\r": "\\r", "\t": "\\t",
                 "\b": "\\b", "\f": "\\f", "\u000b": "\\v"};
  var hexDigits = "0123456789abcdef";
  var reserved = {};
  var words = ("break case catch continue default delete do else finally for function if in " +
    "instanceof new return switch this throw try typeof var void while with null true false " +
    "abstract boolean byte char class const debugger double enum export extends final float goto " +
    "implements import int interface long native package private protected public short static " +
    "super synchronized throws transient volatile").split(" ");
  for (var w = 0; w < words.length; w++) reserved[words[w]] = true;

  function escapeOne(ch) {
    if (hasOwn.call(escapes, ch)) return escapes[ch];
    var code = ch.charCodeAt(0);
    return "\\u" + hexDigits.charAt((code >> 12) & 15) + hexDigits.charAt((code >> 8) & 15) +
      hexDigits.charAt((code >> 4) & 15) + hexDigits.charAt(code & 15);
  }
  function quote(s) {
    return "\"" + replace.call(s, needsEscape, escapeOne) + "\"";
  }
  function number(n) {
    return n === 0 && 1 / n < 0 ? "-0" : toText(n);
  }
  function key(k) {
    if (test.call(arrayIndex, k)) return k;
    if (test.call(identifier, k) && !hasOwn.call(reserved, k)) return k;
    return quote(k);
  }
  function enter(value, ancestors) {
    if (ancestors.length >= MAX_DEPTH) throw TOO_DEEP;
    for (var i = 0; i < ancestors.length; i++) {
      if (ancestors[i] === value) throw CYCLIC;
    }
    ancestors[ancestors.length] = value;
  }
  function array(value, ancestors) {
    var parts = [], length = value.length;
    for (var i = 0; i < length; i++) {
      var text = i in value ? literal(value[i], ancestors) : undefined;
      parts[i] = text === undefined ? "" : text;
    }
    var body = join.call(parts, ", ");
    if (length > 0 && parts[length - 1] === "") body += ",";
    return "[" + body + "]";
  }
  function object(value, ancestors) {
    var parts = [];
    for (var k in value) {
      if (!hasOwn.call(value, k)) continue;
      var text = literal(value[k], ancestors);
      if (text !== undefined) parts[parts.length] = key(k) + ":" + text;
    }
    return "{" + join.call(parts, ", ") + "}";
  }
  function literal(value, ancestors) {
    switch (typeof value) {
      case "undefined": return undefined;
      case "boolean": return value ? "true" : "false";
      case "number": return number(value);
      case "string": return quote(value);
      case "function": return toText(value);
    }
    if (value === null) return "null";
    switch (classOf.call(value)) {
      case "[object Date]": return "new Date(" + number(getTime.call(value)) + ")";
      case "[object Number]": return "new Number(" + number(numberValue.call(value)) + ")";
      case "[object String]": return "new String(" + quote(stringValue.call(value)) + ")";
      case "[object Boolean]": return "new Boolean(" + booleanValue.call(value) + ")";
      case "[object RegExp]": return toText(value);
      case "[object Error]":
        return "new " + toText(value.name) + "(" + quote(toText(value.message)) + ")";
    }
    enter(value, ancestors);
    var text = classOf.call(value) === "[object Array]" ? array(value, ancestors)
                                                        : object(value, ancestors);
    ancestors.length = ancestors.length - 1;
    return text;
  }
  return function (value) {
    try {
      return "(" + literal(value, []) + ")";
    } catch (e) {
      if (e === CYCLIC) return 1;
      if (e === TOO_DEEP) return 2;
      throw e;
    }
  };
})())js";
const double kCyclic = 1;
const double kTooDeep = 2;

const char kStashSerialiser[] = "hostsim.toSource";

// toSource(): the value it is called on, as the serialiser writes it. A primitive is written as
// its wrapper object, as the host's engine does.
duk_ret_t ToSource(duk_context* ctx) {
  duk_push_heap_stash(ctx);
  duk_get_prop_string(ctx, -1, kStashSerialiser);
  duk_push_this(ctx);
  if (duk_is_null_or_undefined(ctx, -1)) {
    duk_pop(ctx);
    duk_push_global_object(ctx);
  } else {
    duk_to_object(ctx, -1);
  }
  duk_call(ctx, 1);
  if (duk_is_string(ctx, -1)) return 1;
  if (duk_get_number(ctx, -1) == kCyclic) {
    return ThrowScriptError(ctx, DUK_ERR_TYPE_ERROR, "toSource: cyclic object value");
  }
  if (duk_get_number(ctx, -1) == kTooDeep) {
    return ThrowScriptError(ctx, DUK_ERR_RANGE_ERROR, "toSource: nesting too deep");
  }
  return ThrowScriptError(ctx, DUK_ERR_ERROR, "toSource: no text");
}

}  // namespace

void InstallToSource(duk_context* ctx) {
  duk_push_heap_stash(ctx);
  duk_push_string(ctx, kToSourceFactory);
  duk_push_string(ctx, "toSource");
  duk_compile(ctx, DUK_COMPILE_EVAL);
  duk_call(ctx, 0);
  duk_put_prop_string(ctx, -2, kStashSerialiser);
  duk_pop(ctx);

  duk_get_global_string(ctx, "Object");
  duk_get_prop_string(ctx, -1, "prototype");
  duk_push_string(ctx, "toSource");
  duk_push_c_function(ctx, ToSource, 0);
  duk_def_prop(ctx, -3, DUK_DEFPROP_HAVE_VALUE | DUK_DEFPROP_CLEAR_WEC);
  duk_pop_2(ctx);
}

}  // namespace hostsim
