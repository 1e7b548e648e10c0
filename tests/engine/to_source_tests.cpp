// toSource(): the exact text for each kind of value, and numbers that read back bit for bit.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>

#include "fake_engine_host.h"

namespace quenvarlith_test {
namespace {

class ToSourceTest : public ::testing::Test {
 protected:
  FakeEngineHost host_;
  hostsim::DukEngine engine_{host_};
};

struct Case {
  const char* expression;
  const char* source;
};

const Case kCases[] = {
    // the style of the host's clipboard record
    {"({mode: 'segs', segs: [{n: null, s: 0, f: 75}]})",
     "({mode:\"segs\", segs:[{n:null, s:0, f:75}]})"},
    {"({a: 1, b: [1, 2], c: {d: null}})", "({a:1, b:[1, 2], c:{d:null}})"},
    {"({})", "({})"},
    {"[]", "([])"},
    {"[[], {}, [[1]]]", "([[], {}, [[1]]])"},
    {"({t: true, f: false, u: undefined, z: 0})", "({t:true, f:false, z:0})"},
    // strings: every escape, other control characters as \\u, the rest as it is
    {"({s: 'q\"b\\\\n\\nr\\rt\\tb\\bf\\fv\\v'})", "({s:\"q\\\"b\\\\n\\nr\\rt\\tb\\bf\\fv\\v\"})"},
    {"({s: '\\u0000\\u0001\\u001f\\u007f \\u2028\\u2029'})",
     "({s:\"\\u0000\\u0001\\u001f\\u007f \\u2028\\u2029\"})"},
    {"({s: 'caf\\u00e9 \\u20ac \\'single\\''})", "({s:\"caf\xc3\xa9 \xe2\x82\xac 'single'\"})"},
    // keys: bare where they read back as the same key, quoted where not
    {"({$a_1: 1, _: 2, 0: 3, 12: 4})", "({0:3, 12:4, $a_1:1, _:2})"},
    {"({'a b': 1, '1a': 2, '01': 3, '': 4, '-1': 5, 'a\"': 6})",
     "({\"a b\":1, \"1a\":2, \"01\":3, \"\":4, \"-1\":5, \"a\\\"\":6})"},
    {"({'class': 1, 'in': 2, 'null': 3, 'true': 4, 'enum': 5, 'int': 6, 'inx': 7})",
     "({\"class\":1, \"in\":2, \"null\":3, \"true\":4, \"enum\":5, \"int\":6, inx:7})"},
    // numbers in their shortest exact form
    {"[0.1, 1e-7, -25, 33.3, 1e21, 1.5e300, 5e-324, 1/3, -0, 0]",
     "([0.1, 1e-7, -25, 33.3, 1e+21, 1.5e+300, 5e-324, 0.3333333333333333, -0, 0])"},
    {"[NaN, Infinity, -Infinity]", "([NaN, Infinity, -Infinity])"},
    // arrays keep their indices: holes and undefined elements stay as empty places
    {"[1, undefined, 3]", "([1, , 3])"},
    {"[1, , ]", "([1, ,])"},
    {"[undefined]", "([,])"},
    // primitives and wrapper objects
    {"5", "(new Number(5))"},
    {"'x'", "(new String(\"x\"))"},
    {"true", "(new Boolean(true))"},
    {"({n: new Number(-0), s: new String('a'), d: new Date(86400000), r: /a+/g})",
     "({n:new Number(-0), s:new String(\"a\"), d:new Date(86400000), r:/a+/g})"},
    {"new RangeError('too far')", "(new RangeError(\"too far\"))"},
    // only own members; shared references are written out at each place
    {"(function () { function P() { this.own = 1; } P.prototype.inherited = 2; return new P(); "
     "})()",
     "({own:1})"},
    {"(function () { var shared = {x: 1}; return {a: shared, b: [shared]}; })()",
     "({a:{x:1}, b:[{x:1}]})"},
};

TEST_F(ToSourceTest, WritesEachKindOfValue) {
  for (const Case& c : kCases) {
    EXPECT_EQ(Text(engine_.Run(std::string("(") + c.expression + ").toSource()")), c.source)
        << c.expression;
  }
}

TEST_F(ToSourceTest, WhatItWritesReadsBackEqual) {
  const char* text =
      "var record = {mode: 'key', inT: 6613, outE: [{s: -0.5, f: 33.3}], note: 'a\"\\\\\\n\\u2028',"
      "  'if': [1, , {x: null}]};"
      "var back = eval(record.toSource());"
      "back.toSource() === record.toSource() && back.outE[0].f === 33.3 && back.note === "
      "record.note";
  EXPECT_EQ(Text(engine_.Run(text)), "true");
}

TEST_F(ToSourceTest, NumbersReadBackBitForBit) {
  std::mt19937_64 random(20240611);
  std::string list = "[0.1, 0.2, 0.30000000000000004, 1e-7, 123456789012345680000, 4.35, -1e-300";
  for (int i = 0; i < 500; ++i) {
    double value;
    do {
      uint64_t bits = random();
      std::memcpy(&value, &bits, sizeof value);
    } while (!std::isfinite(value));
    char number[40];
    std::snprintf(number, sizeof number, ", %.17g", value);
    list += number;
  }
  list += "]";
  const std::string text =
      "var values = " + list +
      ", wrong = [];"
      "for (var i = 0; i < values.length; i++) {"
      "  var back = eval(values[i].toSource());"  // "(new Number(...))"
      "  var inList = eval(([values[i]]).toSource())[0];"
      "  if (back.valueOf() !== values[i] || inList !== values[i]) wrong.push(values[i]);"
      "}"
      "wrong.length + ' wrong: ' + wrong.slice(0, 5).join(' ')";
  EXPECT_EQ(Text(engine_.Run(text)), "0 wrong: ");
}

TEST_F(ToSourceTest, AValueItCannotWriteEndsTheRunAtTheCallersLine) {
  const Case kUnwritable[] = {
      {"var a = {}; a.self = [a];\na.toSource()",
       "TypeError: toSource: cyclic object value (line 2)"},
      {"var d = [];\nfor (var i = 0; i < 5000; i++) d = [d];\nd.toSource()",
       "RangeError: toSource: nesting too deep (line 3)"},
      // a getter's own error comes through as it is
      {"var o = {get bad() {\n  throw new Error('unreadable'); }};\no.toSource()",
       "Error: unreadable (line 2)"},
  };
  for (const Case& c : kUnwritable) {
    EXPECT_EQ(engine_.Run(c.expression).error.value_or("(no error)"), c.source) << c.expression;
  }
}

}  // namespace
}  // namespace quenvarlith_test
