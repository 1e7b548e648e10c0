// One run of plug-in text: its result, its errors and their lines, the code of a run that threw,
// what stays between runs, and the heap's allocations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_engine_host.h"

namespace quenvarlith_test {
namespace {

using hostsim::DukEngine;
using hostsim::ScriptOutcome;

class RunTest : public ::testing::Test {
 protected:
  FakeEngineHost host_;
  DukEngine engine_{host_};
};

TEST_F(RunTest, TheResultIsTheTextOfTheLastStatementsValue) {
  const std::pair<const char*, const char*> kCases[] = {
      {"1 + 2;", "3"},
      {"var x = 5;", "undefined"},
      {"function f() { return 1; }", "undefined"},
      {"x = 7; if (x > 1) { 'big'; } else { 'small'; }", "big"},
      {"[1, [2, 3]]", "1,2,3"},
      {"({toString: function () { return 'mine'; }})", "mine"},
      {"", "undefined"},
  };
  for (const auto& [text, expected] : kCases) {
    ScriptOutcome outcome = engine_.Run(text);
    EXPECT_EQ(outcome.code, A_Err_NONE) << text;
    EXPECT_FALSE(outcome.error) << text;
    EXPECT_EQ(Text(outcome), expected) << text;
  }
}

// An endless script, even one that catches every error, ends at the time limit; the heap runs
// the next script as before.
TEST_F(RunTest, ARunPastItsTimeLimitEndsWithAnErrorAndTheHeapGoesOn) {
  engine_.set_time_limit(0.2);
  ScriptOutcome endless =
      engine_.Run("var kept = 1;\nfor (;;) { try { for (;;) {} } catch (e) {} }");
  EXPECT_TRUE(endless.timed_out);
  ASSERT_TRUE(endless.error);
  EXPECT_NE(endless.error->find("ran longer than its time limit of 0.2 s"), std::string::npos)
      << *endless.error;
  ScriptOutcome next = engine_.Run("kept + 1;");
  EXPECT_FALSE(next.timed_out);
  EXPECT_EQ(Text(next), "2");
}

// A limit further off than the clock can count is no limit, not one already past: a script long
// enough for the engine to ask about the time runs to its end.
TEST_F(RunTest, ALimitBeyondTheClocksReachLetsTheRunEnd) {
  for (double seconds : {1e10, 1e300}) {
    engine_.set_time_limit(seconds);
    ScriptOutcome outcome =
        engine_.Run("var n = 0;\nfor (var i = 0; i < 3000000; i++) { n++; }\nn;");
    EXPECT_FALSE(outcome.timed_out) << seconds;
    EXPECT_EQ(Text(outcome), "3000000") << seconds;
  }
}

// The line is the line in the whole text handed to the engine, 1-based.
TEST_F(RunTest, AnUncaughtErrorEndsTheRunWithItsMessageAndLine) {
  const std::pair<const char*, const char*> kCases[] = {
      {"var a = 1;\nthrow new Error('boom');\na = 2;", "Error: boom (line 2)"},
      {"\n\nnull.foo;", "TypeError: cannot read property 'foo' of null (line 3)"},
      {"function f() {\n  return undefinedName;\n}\n\nf();",
       "ReferenceError: identifier 'undefinedName' undefined (line 2)"},
      {"\n[].indexOf(1);",
       "TypeError: undefined not callable (property 'indexOf' of [object Array]) (line 2)"},
      {"var o = {\n  a: 1\n", "SyntaxError: invalid object literal (line 3, end of input)"},
      {"throw 'just text';", "just text"},
      {"\n({}).toSource.call((function () { var c = {}; c.c = c; return c; })())",
       "TypeError: toSource: cyclic object value (line 2)"},
  };
  for (const auto& [text, expected] : kCases) {
    ScriptOutcome outcome = engine_.Run(text);
    EXPECT_EQ(outcome.code, A_Err_NONE) << text;
    EXPECT_FALSE(outcome.result) << text;
    EXPECT_EQ(outcome.error.value_or("(no error)"), expected) << text;
  }
  // What ran before the error stays done.
  EXPECT_EQ(Text(engine_.Run("a")), "1");
}

TEST_F(RunTest, TheCodeOfARunThatThrewIsASwitch) {
  EXPECT_EQ(engine_.code_when_thrown(), A_Err_NONE);
  engine_.set_code_when_thrown(A_Err_GENERIC);
  EXPECT_EQ(engine_.Run("throw new Error('x')").code, A_Err_GENERIC);
  EXPECT_EQ(engine_.Run("1").code, A_Err_NONE);
}

TEST_F(RunTest, GlobalsStayForTheNextRunOfTheSession) {
  EXPECT_EQ(Text(engine_.Run("function Quenvarlith_Run(m) { return 'first ' + m; } var n = 1;")),
            "undefined");
  EXPECT_EQ(Text(engine_.Run("n++; Quenvarlith_Run('copy')")), "first copy");
  // A module's text redefines its one global function each time.
  engine_.Run("function Quenvarlith_Run(m) { return 'second ' + m + n; }");
  EXPECT_EQ(Text(engine_.Run("Quenvarlith_Run('paste')")), "second paste2");
  // Another session starts clean.
  FakeEngineHost other_host;
  DukEngine other(other_host);
  EXPECT_EQ(Text(other.Run("typeof Quenvarlith_Run")), "undefined");
}

// A kept program does what the text compiled anew does: its declarations and literals are made
// again at each run (a replaced function is declared again, each literal is a new object), its
// globals stay, its errors have the same lines, and another text in between runs as itself.
TEST(KeptProgramTest, RunsAsTheTextCompiledAnew) {
  const std::string counting =
      "var runs = typeof runs == 'number' ? runs + 1 : 1;\n"
      "function f() { return 'declared'; }\n"
      "var literal = /x/g, object = {};\n"
      "var fresh = literal !== last_literal && object !== last_object;\n"
      "last_literal = literal; last_object = object;\n"
      "var before = f(); f = function () { return 'replaced'; };\n"
      "if (runs == 21) throw new Error('a run after the other text');\n"
      "[runs, before, fresh, literal.lastIndex, literal.exec('x') != null].join(' ')";
  const std::string other = "runs = runs * 10; typeof f()";
  const std::string prelude = "var last_literal, last_object;";
  const std::vector<std::string> texts = {prelude, counting, counting, other, counting, counting};
  hostsim::CountingAllocator compiling, keeping;
  FakeEngineHost compiling_host, keeping_host;
  DukEngine compiled(compiling_host, compiling), kept(keeping_host, keeping);
  kept.set_keep_compiled(true);
  std::vector<std::string> outcomes;
  for (const std::string& text : texts) {
    const size_t compiling_before = compiling.total_allocations();
    const size_t keeping_before = keeping.total_allocations();
    outcomes.push_back(Text(compiled.Run(text)));
    EXPECT_EQ(Text(kept.Run(text)), outcomes.back()) << text;
    const bool again = outcomes.size() > 1 && texts[outcomes.size() - 2] == text;
    // A run of the kept program skips the compile's allocations.
    if (again) {
      EXPECT_LT((keeping.total_allocations() - keeping_before) * 2,
                compiling.total_allocations() - compiling_before);
    }
  }
  EXPECT_EQ(outcomes,
            (std::vector<std::string>{
                "undefined", "1 declared true 0 true", "2 declared true 0 true", "string",
                "error: Error: a run after the other text (line 7)", "22 declared true 0 true"}));
}

TEST_F(RunTest, TheHostHearsOfEveryRunAndTheEngineKeepsNothingOnItsStack) {
  engine_.Run("1");
  engine_.Run("throw 1");
  engine_.Run("syntax error here");
  engine_.Run("({}).toSource.call((function () { var c = {}; c.c = c; return c; })())");
  engine_.EvalHostSide("JSON.parse('x')");
  EXPECT_EQ(host_.before_runs, 4);
  EXPECT_EQ(host_.after_runs, 4);
  EXPECT_EQ(duk_get_top(engine_.context()), 0);
}

TEST_F(RunTest, HostSideTextHasJsonThatThePluginNeverSees) {
  engine_.Run("var record = {a: [1, 'x']};");
  EXPECT_EQ(Text(engine_.EvalHostSide("JSON.stringify(record)")), "{\"a\":[1,\"x\"]}");
  EXPECT_EQ(Text(engine_.EvalHostSide("var local = 1; typeof JSON.parse")), "function");
  EXPECT_EQ(Text(engine_.Run("typeof JSON + ' ' + typeof local")), "undefined undefined");
  // A plug-in that replaces eval or JSON does not change the host side.
  engine_.Run("eval = null; JSON = 'mine';");
  EXPECT_EQ(Text(engine_.EvalHostSide("JSON.parse('[2]')[0]")), "2");
  EXPECT_EQ(Text(engine_.EvalHostSide("\nnope()")),
            "error: ReferenceError: identifier 'nope' undefined (line 2)");
  EXPECT_EQ(host_.before_runs, 3);  // host-side text is not a run of the plug-in
}

TEST(AllocationTest, AClosedSessionLeavesNoAllocationBehind) {
  hostsim::CountingAllocator allocator;
  {
    FakeEngineHost host;
    DukEngine engine(host, allocator);
    engine.Run("var kept = []; for (var i = 0; i < 1000; i++) kept.push({i: i, s: 'k' + i});");
    engine.Run("throw new Error('left with an error')");
    EXPECT_GT(allocator.live_allocations(), 1000u);
    EXPECT_GT(allocator.peak_bytes(), allocator.live_bytes() / 2);
  }
  EXPECT_EQ(allocator.live_allocations(), 0u);
  EXPECT_EQ(allocator.live_bytes(), 0u);
  EXPECT_GT(allocator.total_allocations(), 1000u);
}

// The object model's globals are installed once the surface is reduced, so they stay; a host
// that cannot install them fails the session's start.
class FailingHost : public FakeEngineHost {
 public:
  void InstallGlobals(duk_context* ctx) override {
    if (throw_cpp) throw std::runtime_error("model missing");
    duk_error(ctx, DUK_ERR_ERROR, "no app today");
  }
  bool throw_cpp = false;
};

TEST(StartTest, AHostThatCannotInstallItsGlobalsFailsTheStart) {
  hostsim::CountingAllocator allocator;
  FailingHost host;
  try {
    DukEngine engine(host, allocator);
    ADD_FAILURE() << "the engine started";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "cannot install the object model's globals: Error: no app today");
  }
  host.throw_cpp = true;
  EXPECT_THROW(DukEngine(host, allocator), std::runtime_error);
  EXPECT_EQ(allocator.live_allocations(), 0u);
}

}  // namespace
}  // namespace quenvarlith_test
