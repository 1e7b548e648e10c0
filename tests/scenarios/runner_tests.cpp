// The scenario runner: it catches faulty scripts, reports a failure with expected and actual
// side by side, and reads scenario files as documented, refusing mistakes by their place.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "scenario/scenario_runner.h"

namespace quenvarlith_test {
namespace {

using hostsim::Case;
using hostsim::CaseOutcome;
using hostsim::Mismatch;
using hostsim::ReadScenario;
using hostsim::ReadScenarioText;
using hostsim::RunCase;
using hostsim::Scenario;
using hostsim::ScenarioError;

// Names are matched exactly and a miss throws, so a misspelt name ends the test at once instead of
// checking some other case. The result refers into the scenario, which must therefore outlive it;
// callers here hold the scenario in a local for that reason.
const Case& Named(const Scenario& scenario, const std::string& name) {
  for (const Case& c : scenario.cases) {
    if (c.name == name) return c;
  }
  throw std::runtime_error("no case " + name);
}

// The order of the mismatches is kept, so comparing this list with an expected one also catches a
// missing, extra or reordered mismatch. A case without mismatches gives an empty list.
std::vector<std::string> Whats(const CaseOutcome& outcome) {
  std::vector<std::string> whats;
  for (const Mismatch& m : outcome.mismatches) whats.push_back(m.what);
  return whats;
}

// The actual side of the mismatch named what, as one text.
std::string Actual(const CaseOutcome& outcome, const std::string& what) {
  for (const Mismatch& m : outcome.mismatches) {
    if (m.what != what) continue;
    std::string text;
    // Each line gets a newline, the last one too, which is why a one-line value is compared as
    // "100\n".
    for (const std::string& line : m.actual) text += line + "\n";
    return text;
  }
  // A text rather than an empty string, so that a failed search prints which mismatch was absent.
  return "(no mismatch " + what + ")";
}

// One row of the table below. The list of mismatches must not be empty, since the test takes its
// last element.
struct FaultyScript {
  const char* name;
  std::vector<std::string> mismatches;  // what the runner reports, in its order
  const char* reported;                 // found in the actual side of the last of them
};

// Spelled as the runner names a mismatch: the path of the property from its layer down, the key
// counted from 1, then the field. They are compared as whole strings.
const char kKey2[] = "Box/Transform/Opacity key 2 outEase[0].influence";
const char kKey3[] = "Box/Transform/Opacity key 3 outEase[0].influence";

TEST(FaultyScriptTest, EachFaultIsCaughtAndTheCorrectScriptPasses) {
  const Scenario scenario = ReadScenario(QUENVARLITH_STAND_IN_SCENARIOS "/faulty-scripts.json");
  // The correct script is the control: if it failed too, the mismatches below could come from the
  // scenario rather than from the faults. The empty second argument means no module is loaded.
  const CaseOutcome correct = RunCase(
      Named(scenario, "correct: sorts the keys and keeps its change in one undo group"), "");
  EXPECT_TRUE(correct.passed) << correct.failure << testing::PrintToString(Whats(correct));

  // A script that ends with an error leaves its group open too, and the host closes it.
  const std::vector<std::string> ended = {"Info lines", "undo steps", kKey2, "misbehaviour",
                                          "script errors"};
  // The three scripts that stop at an error share one list, whose last entry is "script errors",
  // so their text is looked up in the error message. For the unclosed group and the change outside
  // a group the last entry is "misbehaviour", and for the unsorted keys it is the value of key 3.
  const FaultyScript kFaulty[] = {
      {"faulty: uses JSON", ended, "identifier 'JSON' undefined"},
      {"faulty: uses Array.prototype.indexOf", ended, "'indexOf'"},
      {"faulty: leaves its undo group open", {"misbehaviour"}, "left the undo group"},
      {"faulty: changes a key outside an undo group",
       {"undo steps", "misbehaviour"},
       "outside an undo group"},
      {"faulty: relies on selectedKeys being sorted", {kKey2, kKey3}, "50"},
      {"faulty: passes an influence of 0", ended, "influence 0"},
  };
  for (const FaultyScript& faulty : kFaulty) {
    const CaseOutcome outcome = RunCase(Named(scenario, faulty.name), "");
    EXPECT_FALSE(outcome.passed) << faulty.name;
    // The failure text is for a case that could not be carried out, such as an unknown command. It
    // must be empty here, as a faulty script has to be caught by the checks and not by a broken
    // setup.
    EXPECT_EQ(outcome.failure, "") << faulty.name;
    EXPECT_EQ(Whats(outcome), faulty.mismatches) << faulty.name;
    EXPECT_NE(Actual(outcome, faulty.mismatches.back()).find(faulty.reported), std::string::npos)
        << faulty.name << ": " << Actual(outcome, faulty.mismatches.back());
  }
}

TEST(ReportTest, AFailurePrintsExpectedAndActualSideBySide) {
  // Each column is as wide as its widest cell plus two spaces: "Title inPoint" has 13 characters,
  // so the second column starts 15 after the indent. A further actual line leaves the first two
  // columns blank.
  std::ostringstream out;
  hostsim::PrintMismatches(
      {{"Title inPoint", {"1"}, {"0"}},
       {"alerts", {"(none)"}, {"[Brunavelkin v1.4] Select a layer.", "[x] y"}}},
      "  ", out);
  EXPECT_EQ(out.str(),
            "  check          expected  actual\n"
            "  Title inPoint  1         0\n"
            "  alerts         (none)    [Brunavelkin v1.4] Select a layer.\n"
            "                           [x] y\n");
}

// A small scenario for the runner's reading and checks, with scripts in place of commands.
const char kProject[] = R"~({"version": 1, "items": [
  {"type": "comp", "name": "Main", "layers": [
    {"name": "Box", "properties": [
      {"name": "Opacity", "kind": "one-d",
       "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 100}]}
    ]}
  ]}
], "activeItem": "Main"})~";

// The pieces are joined as text without being parsed, so malformed JSON in an argument reaches the
// reader as written. The last argument is the name that opens the reader's messages.
Scenario Read(const std::string& cases, const std::string& defaults = "{}") {
  return ReadScenarioText(std::string(R"~({"project": )~") + kProject + R"~(, "defaults": )~" +
                              defaults + R"~(, "cases": )~" + cases + "}",
                          "inline.json");
}

TEST(CheckTest, NumbersCompareWithinTheStatedTolerance) {
  // The value differs from 100 by 0.00001, ten times the tolerance of 1e-6, and still passes: the
  // tolerance scales with the size of the number, and 0.00001 / 100 is 1e-7. With a tolerance of 0
  // the same difference is reported.
  const Scenario scenario = Read(R"~([
    {"name": "near", "tolerance": 1e-6,
     "expect": {"keys": {"Box/Opacity": {"2": {"value": 100.00001, "time": 1}}}}},
    {"name": "exact", "tolerance": 0,
     "expect": {"keys": {"Box/Opacity": {"2": {"value": 100.00001}}}}}
  ])~");
  EXPECT_TRUE(RunCase(Named(scenario, "near"), "").passed);
  const CaseOutcome exact = RunCase(Named(scenario, "exact"), "");
  EXPECT_EQ(Whats(exact), std::vector<std::string>{"Box/Opacity key 2 value"});
  EXPECT_EQ(Actual(exact, "Box/Opacity key 2 value"), "100\n");
}

TEST(CheckTest, ARecordIsComparedWholeAndAnUnreadableTextIsShown) {
  // Settings hold script literals as text. In the first case a and b agree, null included, so only
  // the unexpected member c is named. The second literal lacks its closing brackets, so the
  // mismatch is of the whole record and carries the syntax error.
  const Scenario scenario = Read(R"~([
    {"name": "extra member",
     "settings": {"S": {"k": "({a:1, b:[0.1, null], c:\"x\"})"}},
     "expect": {"records": {"S": {"k": {"a": 1, "b": [0.1, null]}}}}},
    {"name": "not a literal",
     "settings": {"S": {"k": "({a:1"}},
     "expect": {"records": {"S": {"k": {"a": 1}}}}}
  ])~");
  const CaseOutcome extra = RunCase(Named(scenario, "extra member"), "");
  EXPECT_EQ(Whats(extra), std::vector<std::string>{"record S/k.c"});
  const CaseOutcome unreadable = RunCase(Named(scenario, "not a literal"), "");
  EXPECT_NE(Actual(unreadable, "record S/k").find("does not read: SyntaxError"), std::string::npos);
}

TEST(CheckTest, AlertsAndErrorsAreExpectedNoneUnlessListed) {
  // The alert comes before the call of the undefined nope, so one run yields both an alert and an
  // error.
  const Scenario scenario = Read(R"~([
    {"name": "silent expectations",
     "steps": [{"script": "alert('Select a layer.', 'T'); nope();"}]},
    {"name": "listed", "alertTitle": "T",
     "steps": [{"script": "alert('Select a layer.', 'T'); nope();"}],
     "expect": {"alerts": ["Select a layer."], "errors": ["ReferenceError"]}}
  ])~");
  const CaseOutcome silent = RunCase(Named(scenario, "silent expectations"), "");
  EXPECT_EQ(Whats(silent), (std::vector<std::string>{"alerts", "script errors"}));
  EXPECT_TRUE(RunCase(Named(scenario, "listed"), "").passed);
}

// "*" counts every operation a case's calls do not name: a call of any other one fails it.
TEST(CheckTest, CallsOfEveryOperationNotNamedAreCountedByTheStar) {
  // Both scripts call the same three operations. The second case leaves numLayers unnamed, and the
  // mismatch gives that operation's own name rather than the star.
  const Scenario scenario = Read(R"~([
    {"name": "named only",
     "steps": [{"script": "app.project.activeItem.numLayers"}],
     "expect": {"calls": {"project": 1, "activeItem": 1, "numLayers": 1, "*": 0}}},
    {"name": "another called",
     "steps": [{"script": "app.project.activeItem.numLayers"}],
     "expect": {"calls": {"project": 1, "activeItem": 1, "*": 0}}}
  ])~");
  EXPECT_TRUE(RunCase(Named(scenario, "named only"), "").passed);
  EXPECT_EQ(Whats(RunCase(Named(scenario, "another called"), "")),
            std::vector<std::string>{"calls of numLayers in the last run"});
}

TEST(CheckTest, ACaseMergesTheDefaultExpectationsMemberByMember) {
  // Both cases take their steps from the defaults, and the script makes no undo step. The first
  // still expects "never" and fails; in the second the empty list replaces the default list
  // instead of adding to it.
  const Scenario scenario =
      Read(R"~([
    {"name": "keeps the default undo", "expect": {"result": "1"}},
    {"name": "replaces it", "expect": {"undo": [], "result": "1"}}
  ])~",
           R"~({"steps": [{"script": "1"}], "expect": {"undo": ["never"]}})~");
  EXPECT_EQ(Whats(RunCase(Named(scenario, "keeps the default undo"), "")),
            std::vector<std::string>{"undo steps"});
  EXPECT_TRUE(RunCase(Named(scenario, "replaces it"), "").passed);
}

TEST(StepTest, CommandsRunThroughTheLoadedModulesMenu) {
  const Scenario scenario =
      Read(R"~([{"name": "no such item", "steps": [{"command": "Paste Eas"}]}])~");
  // The failure quotes the name asked for and also the menu's real items, so a typing slip shows
  // at once. Having no module path and having one that does not load give different messages.
  const CaseOutcome outcome = RunCase(scenario.cases[0], QUENVARLITH_MODULE_PATH);
  EXPECT_NE(outcome.failure.find("no item \"Paste Eas\""), std::string::npos) << outcome.failure;
  EXPECT_NE(outcome.failure.find("\"Paste Ease\""), std::string::npos) << outcome.failure;
  EXPECT_NE(RunCase(scenario.cases[0], "").failure.find("--module"), std::string::npos);
  const CaseOutcome missing = RunCase(scenario.cases[0], "/no/such/module.so");
  EXPECT_NE(missing.failure.find("the module does not load"), std::string::npos);
}

TEST(StepTest, UndoWithNothingToUndoFailsTheCase) {
  const Scenario scenario = Read(R"~([{"name": "empty", "steps": [{"undo": 2}]}])~");
  EXPECT_EQ(RunCase(scenario.cases[0], "").failure, "cases[0].steps[0]: there is nothing to undo");
}

TEST(ReadTest, AMistakeIsReportedByItsPlace) {
  // Messages are compared whole, so a new field in an expectation or a selection changes the lists
  // quoted here. The project has two keys, hence key 3 is refused. In the last entry the items
  // change turns the layers into 3 before the layers change looks for Box.
  const std::pair<const char*, const char*> kMistakes[] = {
      {R"~([{"name": "a", "expect": {"alert": []}}])~",
       "inline.json: cases[0].expect: unknown field \"alert\" (expected one of alerts, info, "
       "undo, keys, layers, settings, records, projectUnchanged, misbehaviour, errors, standIn, "
       "result, code, calls)"},
      {R"~([{"name": "a", "steps": [{"command": "Copy Ease", "undo": true}]}])~",
       "inline.json: cases[0].steps[0]: a step does one thing: give exactly one field"},
      {R"~([{"name": "a"}, {"name": "a"}])~",
       "inline.json: cases[1]: another case has the name \"a\""},
      {R"~([{"name": "a", "change": {"keys": {"Box/Opacity": {"3": {"value": 1}}}}}])~",
       "inline.json: cases[0].change.keys.Box/Opacity.3: key \"3\": the property has keys 1 to 2"},
      {R"~([{"name": "a", "change": {"layers": {"Box/Opacity": {}}}}])~",
       "inline.json: cases[0].change.layers.Box/Opacity: \"Box/Opacity\" is not a layer"},
      {R"~([{"name": "a", "steps": [{"select": {"key": {}}}]}])~",
       "inline.json: cases[0].steps[0].select: unknown field \"key\" (expected one of layers, "
       "properties, keys)"},
      {R"~([{"name": "a", "tolerance": 1e400}])~",
       "inline.json: not JSON: [json.exception.out_of_range.406] number overflow parsing '1e400'"},
      {R"~([{"name": "a", "project": "missing.json"}])~",
       "inline.json: cases[0].project: cannot read missing.json"},
      {R"~([{"name": "a", "change": {"items": {"Main": {"layers": 3}},
                                    "layers": {"Box": {"locked": true}}}}])~",
       "inline.json: cases[0].change.layers.Box: an earlier member of \"change\" replaced what "
       "this one changes"},
  };
  for (const auto& [cases, message] : kMistakes) {
    try {
      Read(cases);
      // Reached only if the reader accepted the mistake.
      ADD_FAILURE() << "read: " << cases;
    } catch (const ScenarioError& e) {
      EXPECT_EQ(std::string(e.what()), message) << cases;
    }
  }
}

// A default that the case's own field is merged with must be an object too.
TEST(ReadTest, ADefaultThatCannotBeMergedIsReportedByItsPlace) {
  try {
    Read(R"~([{"name": "a", "expect": {"result": "1"}}])~", R"~({"expect": []})~");
    ADD_FAILURE() << "read";
  } catch (const ScenarioError& e) {
    // The place is in the defaults, where the list stands, and not in the case whose own field
    // made the merge necessary.
    EXPECT_EQ(std::string(e.what()), "inline.json: defaults.expect: expected an object");
  }
}

// A change the document reader refuses is reported when the case is set up.
TEST(ReadTest, AChangeThatBreaksTheDocumentFailsTheCase) {
  // The change is well formed and names an existing key, so reading succeeds. It moves key 2 to
  // -1, before key 1 at 0, and the refusal comes as the failure of the run, not as an exception.
  const Scenario scenario =
      Read(R"~([{"name": "a", "change": {"keys": {"Box/Opacity": {"2": {"time": -1}}}}}])~");
  const CaseOutcome outcome = RunCase(scenario.cases[0], "");
  EXPECT_NE(outcome.failure.find("the project does not open"), std::string::npos)
      << outcome.failure;
}

}  // namespace
}  // namespace quenvarlith_test
