// The global environment plug-in text meets: the host engine's ECMAScript 3 surface and nothing
// later, plus toSource, alert and writeLn.
#include <gtest/gtest.h>

#include "fake_engine_host.h"

namespace quenvarlith_test {
namespace {

// GoogleTest builds a new fixture for each test, so a test may replace or delete globals without
// touching the next one. Within one test the engine is shared and globals stay from run to run.
class SurfaceTest : public ::testing::Test {
 protected:
  // Declared before the engine, which takes it by reference and has it install its globals during
  // construction; members are built in this order and destroyed in reverse.
  FakeEngineHost host_;
  hostsim::DukEngine engine_{host_};
};

// Each must be undefined for the plug-in's text.
const char* const kAbsent[] = {
    "this.JSON", "this.Duktape", "this.Proxy", "this.Reflect", "this.Symbol", "this.Promise",
    "this.globalThis", "this.CBOR", "this.Buffer", "this.ArrayBuffer", "this.DataView",
    "this.Uint8Array", "this.Float64Array", "this.TextEncoder", "this.TextDecoder",
    "this.performance",
    // ES5 array helpers
    "[].indexOf", "[].lastIndexOf", "[].forEach", "[].map", "[].filter", "[].reduce",
    "[].reduceRight", "[].some", "[].every", "Array.isArray",
    // ES5 object statics
    "Object.keys", "Object.create", "Object.defineProperty", "Object.defineProperties",
    "Object.getPrototypeOf", "Object.setPrototypeOf", "Object.getOwnPropertyNames",
    "Object.getOwnPropertyDescriptor", "Object.freeze", "Object.seal", "Object.isFrozen",
    "Object.isSealed", "Object.preventExtensions", "Object.isExtensible", "Object.assign",
    "Object.is", "({}).__defineGetter__", "({}).__lookupGetter__",
    // and the rest of ES5 and later
    "(function () {}).bind", "''.trim", "''.startsWith", "''.includes", "''.repeat",
    "String.fromCodePoint", "Date.now", "new Date(0).toISOString", "new Date(0).toJSON",
    "Number.isInteger", "Number.EPSILON", "Number.parseFloat", "Math.trunc", "Math.sign",
    "Math.log10", "new Error('x').stack", "new Error('x').lineNumber"};

TEST_F(SurfaceTest, LaterEditionsAreAbsent) {
  for (const char* expression : kAbsent) {
    // Member access binds tighter than typeof, so the whole expression is tested. If a base object
    // such as Math were itself missing, the run would throw and Text would give "error: ...", so
    // the row fails instead of passing as absent.
    EXPECT_EQ(Text(engine_.Run(std::string("typeof ") + expression)), "undefined") << expression;
  }
}

// What the host's engine has stays, with a use that shows it works.
TEST_F(SurfaceTest, TheEs3BuiltinsWork) {
  // Expected values are the text of the result. The Math row, for example, is 5 + 2 + 8 = 15, and
  // the eval row adds the numbers 2 and 6 to give 8. The last row also reads hostGlobal, which
  // FakeEngineHost sets in InstallGlobals.
  const std::pair<const char*, const char*> kPresent[] = {
      {"[3, 1, 2].sort().join(',')", "1,2,3"},
      {"'a,b'.split(',').length + ' ' + 'abc'.substr(1, 1) + ' ' + 'abc'.indexOf('c')", "2 b 2"},
      {"Math.max(1, 5) + Math.floor(2.5) + Math.pow(2, 3)", "15"},
      {"(12.345).toFixed(1) + ' ' + parseInt('08', 10) + ' ' + isNaN('x')", "12.3 8 true"},
      {"new Date(Date.UTC(2020, 0, 2)).getUTCDate()", "2"},
      {"/b+/.exec('abbc')[0] + ' ' + /a/g.global + ' ' + /a/i.source", "bb true a"},
      {"new TypeError('t').name + ' ' + new Error('m').message", "TypeError m"},
      {"escape(' ') + unescape('%41') + encodeURIComponent('&')", "%20A%26"},
      {"eval('1 + 1') + new Function('a', 'return a * 2')(3)", "8"},
      {"Object.prototype.hasOwnProperty.call({a: 1}, 'a')", "true"},
      {"[typeof alert, typeof writeLn, typeof ({}).toSource, hostGlobal].join(' ')",
       "function function function installed"},
  };
  for (const auto& [expression, expected] : kPresent) {
    EXPECT_EQ(Text(engine_.Run(expression)), expected) << expression;
  }
}

// A script may bring its own JSON, as scripts for the host often do.
TEST_F(SurfaceTest, AScriptsOwnJsonIsItsOwn) {
  // Assigning without var creates the global. The number 1 for parse shows that the lookup finds
  // the script's own object, since a built-in would give a function's text.
  EXPECT_EQ(Text(engine_.Run("JSON = {parse: 1}; JSON.parse")), "1");
}

TEST_F(SurfaceTest, ToSourceCannotBeRemovedOrSeen) {
  // The rows run in order on one engine, so the later ones also see what the delete and the null
  // assignment left behind. In the loop row, an enumerable toSource on Object.prototype would be
  // met once for the object and once for the array, making n 2 instead of 0. The last row defines
  // the property in a literal, which does not assign to the inherited one.
  const std::pair<const char*, const char*> kCases[] = {
      {"delete Object.prototype.toSource; typeof ({}).toSource", "function"},
      {"Object.prototype.toSource = null; typeof [].toSource", "function"},
      {"var n = 0; for (var k in {}) n++; for (k in []) n++; n", "0"},
      {"Object.prototype.propertyIsEnumerable.call(Object.prototype, 'toSource')", "false"},
      {"({toSource: 5}).toSource", "5"},  // an object may still have its own
  };
  for (const auto& [text, expected] : kCases) {
    EXPECT_EQ(Text(engine_.Run(text)), expected) << text;
  }
}

TEST_F(SurfaceTest, AlertAndWriteLnReachTheHost) {
  // The run's value is that of the last call, so "undefined" shows that writeLn returns nothing.
  EXPECT_EQ(Text(engine_.Run("alert('No composition', 'Brunavelkin v1.4'); alert(5);"
                             "writeLn('Ease pasted'); writeLn(); writeLn(1.5)")),
            "undefined");
  using Alert = std::pair<std::string, std::string>;
  // The fake host stores the title first, the reverse of the order in alert's arguments. An
  // omitted title arrives as an empty string, and the number 5 as its text.
  EXPECT_EQ(host_.alerts, (std::vector<Alert>{{"Brunavelkin v1.4", "No composition"}, {"", "5"}}));
  // Calling writeLn without an argument still produces a line, an empty one.
  EXPECT_EQ(host_.lines, (std::vector<std::string>{"Ease pasted", "", "1.5"}));
}

}  // namespace
}  // namespace quenvarlith_test
