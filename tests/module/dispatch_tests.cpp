// The module's hooks: which commands run which mode, the text handed to the engine, the handles
// it frees and the codes it returns, and that each command reaches its own branch of the script.
#include <gtest/gtest.h>

#include <optional>

#include "model/documents/project_document.h"
#include "module_fixture.h"
#include "scenario/project_diff.h"
#include "stand_in.h"

namespace quenvarlith_test {
namespace {

using hostsim::FaultPlan;

// What AEGP_ExecuteScript hands back in place of the engine's outcome.
FaultPlan::ScriptHandles Handles(bool fill_result, bool fill_error, A_Err code,
                                 std::optional<std::string> error_text = std::nullopt,
                                 bool error_unterminated = false) {
  FaultPlan::ScriptHandles handles;
  handles.fill_result = fill_result;
  handles.fill_error = fill_error;
  handles.code = code;
  handles.error_text = std::move(error_text);
  handles.error_unterminated = error_unterminated;
  return handles;
}

std::string ExpectedInvocation(const std::string& mode) {
  return ReadFile(ScriptPath()) + "\nQuenvarlith_Run(\"" + mode + "\");\n";
}

class DispatchTest : public ModuleTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(Launch(), A_Err_NONE);
    ASSERT_EQ(session_->UpdateMenus(), A_Err_NONE);
  }
};

TEST_F(DispatchTest, EachCommandHandsTheWholeScriptAndItsCallLineToTheEngine) {
  const std::string script = ReadFile(ScriptPath());
  ASSERT_FALSE(script.empty());
  ASSERT_EQ(script.front(), '\n');
  ASSERT_EQ(script.substr(script.size() - 2), "}\n");
  for (const PluginCommand& command : PluginCommands()) {
    engine_.texts.clear();
    hostsim::HostSession::DispatchResult result = session_->DispatchMenuText(command.menu_text);
    EXPECT_TRUE(result.handled) << command.menu_text;
    EXPECT_EQ(result.code, A_Err_NONE);
    ASSERT_EQ(engine_.texts.size(), 1u) << command.menu_text;
    EXPECT_EQ(engine_.texts[0], ExpectedInvocation(command.mode)) << command.menu_text;
  }
}

TEST_F(DispatchTest, TrimBothInvocationEndsWithItsCallLine) {
  session_->DispatchMenuText("Trim In + Out to Keyframes");
  ASSERT_EQ(engine_.texts.size(), 1u);
  const std::string tail = "}\n\nQuenvarlith_Run(\"trimBoth\");\n";
  const std::string& text = engine_.texts[0];
  ASSERT_GE(text.size(), tail.size());
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

TEST_F(DispatchTest, CommandsNotInTheTableAreLeftToTheHost) {
  session_->ResetCalls();
  for (AEGP_Command command : {0, 1000, 1002, 99999}) {
    hostsim::HostSession::DispatchResult result = session_->Dispatch(command);
    EXPECT_EQ(result.code, A_Err_NONE) << command;
    EXPECT_FALSE(result.handled_written) << command;
  }
  EXPECT_TRUE(engine_.texts.empty());
  EXPECT_EQ(session_->Calls("AcquireSuite"), 0);
}

TEST_F(DispatchTest, AlreadyHandledCommandStillRuns) {
  hostsim::HostSession::DispatchResult result = session_->DispatchMenuText("Paste Ease", true);
  EXPECT_TRUE(result.handled_written);
  EXPECT_TRUE(result.handled);
  ASSERT_EQ(engine_.texts.size(), 1u);
  EXPECT_EQ(engine_.texts[0], ExpectedInvocation("paste"));
}

TEST_F(DispatchTest, SeveralCommandsInARowEachRunTheWholeInvocation) {
  const char* sequence[] = {"Copy Ease", "Paste Ease", "Paste Ease", "Trim In to Keyframes"};
  const char* modes[] = {"copy", "paste", "paste", "trimIn"};
  for (const char* text : sequence) session_->DispatchMenuText(text);
  ASSERT_EQ(engine_.texts.size(), 4u);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(engine_.texts[i], ExpectedInvocation(modes[i]));
  EXPECT_EQ(session_->Calls("AEGP_ExecuteScript"), 4);
  // Each invocation is a block of the host's, freed once its run has ended.
  EXPECT_EQ(session_->Calls("AllocateBlock"), 4);
  EXPECT_EQ(session_->Calls("FreeBlock"), 4);
  EXPECT_TRUE(session_->reports().empty());
}

// Without memory for the invocation no script runs; the user is told, and the host gets the
// allocation's error. The next command runs as usual.
TEST_F(DispatchTest, NoMemoryForTheInvocationRunsNothingAndTellsTheUser) {
  session_->faults().failures.push_back({"AllocateBlock", 1, A_Err_ALLOC});
  hostsim::HostSession::DispatchResult result = session_->DispatchMenuText("Paste Ease");
  EXPECT_EQ(result.code, A_Err_ALLOC);
  EXPECT_TRUE(result.handled);
  EXPECT_TRUE(engine_.texts.empty());
  ASSERT_EQ(session_->reports().size(), 1u);
  EXPECT_NE(session_->reports()[0].find("not enough memory"), std::string::npos)
      << session_->reports()[0];
  EXPECT_EQ(session_->Calls("FreeBlock"), 0);

  EXPECT_EQ(session_->DispatchMenuText("Paste Ease").code, A_Err_NONE);
  EXPECT_EQ(engine_.texts.size(), 1u);
  EXPECT_EQ(session_->reports().size(), 1u);
}

// The error a script run ends with reaches the user through the host's alert (AEGP_ReportInfo),
// as the script worded it, and its handle is then freed. A text the module cannot read within its
// handle's block is not shown: the user is told that the command ended with an error instead.
struct ErrorTextCase {
  const char* what;
  std::optional<std::string> text;  // the error handle's text, or the engine's own
  bool unterminated;
  const char* failing;  // a Memory suite call the host refuses, or null
  bool shown_as_given;
};

TEST_F(DispatchTest, TheErrorAScriptEndedWithIsShownToTheUser) {
  const std::string worded =
      "Paste Ease could not be done: After Effects error: \"keyValue\" failed. Nothing was "
      "changed.";
  const ErrorTextCase cases[] = {
      {"a worded error", worded, false, nullptr, true},
      {"the engine's default text", std::nullopt, false, nullptr, true},
      {"an empty text", "", false, nullptr, false},
      // Not shown as an empty alert: the block's first byte ends the text, whatever follows it.
      {"an empty text in a longer block", std::string("\0 and more", 10), false, nullptr, false},
      {"a text without its terminating zero", worded, true, nullptr, false},
      {"a handle whose size the host refuses", worded, false, "AEGP_GetMemHandleSize", false},
      {"a handle the host refuses to lock", worded, false, "AEGP_LockMemHandle", false},
  };
  for (const ErrorTextCase& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();  // each case in a session of its own, held to the same checks
    ASSERT_EQ(Launch(), A_Err_NONE);
    session_->faults().script_handles = Handles(false, true, A_Err_NONE, c.text, c.unterminated);
    if (c.failing != nullptr) session_->faults().failures.push_back({c.failing, 1, A_Err_GENERIC});
    hostsim::HostSession::DispatchResult result = session_->DispatchMenuText("Paste Ease");
    EXPECT_EQ(result.code, A_Err_NONE);
    ASSERT_EQ(session_->reports().size(), 1u);
    const std::string& report = session_->reports()[0];
    if (c.shown_as_given) {
      EXPECT_EQ(report, c.text.value_or("Error: the script failed"));
    } else {
      EXPECT_NE(report, worded);
      EXPECT_NE(report.find("ended with an error"), std::string::npos) << report;
    }
    EXPECT_EQ(session_->handles().freed(), std::vector<std::string>{"script error"});
    EXPECT_EQ(session_->handles().live_count(), 0u);
  }
}

// No public source pins how wide the size AEGP_GetMemHandleSize writes is: the error text is read
// whole whether the host writes 4 bytes or 8 (an 8-byte write into a 4-byte store would overrun
// it, which the sanitized build catches; a 4-byte write into an 8-byte store not zeroed first
// would leave its high half to chance).
TEST_F(DispatchTest, TheErrorHandlesSizeIsReadAtEitherWidth) {
  const std::string worded = "Paste Ease could not be done: a reason. Nothing was changed.";
  for (int width : {4, 8}) {
    SCOPED_TRACE(width);
    TearDown();
    ASSERT_EQ(Launch(), A_Err_NONE);
    session_->faults().mem_size_bytes = width;
    session_->faults().script_handles = Handles(false, true, A_Err_NONE, worded, true);
    EXPECT_EQ(session_->DispatchMenuText("Paste Ease").code, A_Err_NONE);
    // Unterminated: only a size read right stops the module at the block's end, where it finds
    // no end of text and shows its own words.
    ASSERT_EQ(session_->reports().size(), 1u);
    EXPECT_NE(session_->reports()[0].find("ended with an error"), std::string::npos);
    TearDown();
    ASSERT_EQ(Launch(), A_Err_NONE);
    session_->faults().mem_size_bytes = width;
    session_->faults().script_handles = Handles(false, true, A_Err_NONE, worded, false);
    EXPECT_EQ(session_->DispatchMenuText("Paste Ease").code, A_Err_NONE);
    EXPECT_EQ(session_->reports(), std::vector<std::string>{worded});
  }
}

// A report the host refuses changes nothing of the run's outcome: the code is the engine's, and
// the handle is still freed.
TEST_F(DispatchTest, ARefusedReportChangesNothingOfTheOutcome) {
  session_->faults().script_handles = Handles(true, true, 7);
  session_->faults().failures.push_back({"AEGP_ReportInfo", 1, A_Err_GENERIC});
  hostsim::HostSession::DispatchResult result = session_->DispatchMenuText("Copy Ease");
  EXPECT_EQ(result.code, 7);
  EXPECT_EQ(session_->Calls("AEGP_ReportInfo"), 1);
  EXPECT_TRUE(session_->reports().empty());
  EXPECT_EQ(session_->handles().freed(),
            (std::vector<std::string>{"script result", "script error"}));
}

// What the engine hands back: the filled handles are freed, result first, and the engine's code is
// the command's result; the Memory suite is acquired only when there is something to free.
struct HandleCase {
  bool fill_result;
  bool fill_error;
  A_Err code;
};

void PrintTo(const HandleCase& c, std::ostream* out) {
  *out << "result " << c.fill_result << ", error " << c.fill_error << ", code " << c.code;
}

std::string HandleCaseName(const ::testing::TestParamInfo<HandleCase>& info) {
  return std::string(info.param.fill_result ? "Result" : "NoResult") +
         (info.param.fill_error ? "Error" : "NoError") + "Code" + std::to_string(info.param.code);
}

class HandleTest : public DispatchTest, public ::testing::WithParamInterface<HandleCase> {};

TEST_P(HandleTest, FilledHandlesAreFreedAndTheEnginesCodeReturned) {
  const HandleCase& c = GetParam();
  session_->faults().script_handles = Handles(c.fill_result, c.fill_error, c.code);
  hostsim::HostSession::DispatchResult result = session_->DispatchMenuText("Copy Ease");
  EXPECT_EQ(result.code, c.code);
  EXPECT_TRUE(result.handled);

  std::vector<std::string> freed;
  if (c.fill_result) freed.push_back("script result");
  if (c.fill_error) freed.push_back("script error");
  EXPECT_EQ(session_->handles().freed(), freed);
  EXPECT_EQ(session_->handles().live_count(), 0u);
  EXPECT_EQ(session_->Calls("AcquireSuite AEGP Memory Suite"), freed.empty() ? 0 : 1);
  EXPECT_EQ(session_->Calls("AEGP_FreeMemHandle"), static_cast<int>(freed.size()));
  // Only an error is shown to the user; a result is the script's own business.
  EXPECT_EQ(session_->reports(), c.fill_error ? std::vector<std::string>{"Error: the script failed"}
                                              : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Handles, HandleTest,
                         ::testing::Values(HandleCase{false, false, 0}, HandleCase{true, false, 0},
                                           HandleCase{false, true, 0}, HandleCase{true, true, 0},
                                           HandleCase{false, false, 7}, HandleCase{true, false, 7},
                                           HandleCase{false, true, 1}, HandleCase{true, true, 1}),
                         HandleCaseName);

TEST_F(DispatchTest, FailedFreeIsIgnored) {
  expect_leaks_ = true;
  session_->faults().script_handles = Handles(true, true, 0);
  session_->faults().failures.push_back({"AEGP_FreeMemHandle", 1, 5});
  hostsim::HostSession::DispatchResult result = session_->DispatchMenuText("Copy Ease");
  EXPECT_EQ(result.code, A_Err_NONE);
  EXPECT_EQ(session_->Calls("AEGP_FreeMemHandle"), 2);  // the error handle is still freed
  // The host refused the first free, so that handle is left, through no fault of the module.
  EXPECT_EQ(session_->expected_consequences().size(), 1u);
}

TEST_F(DispatchTest, MissingUtilitySuiteRunsNothingAndReturnsMissingSuite) {
  session_->faults().missing_suites[kAEGPUtilitySuite] = FaultPlan::Missing::kError;
  hostsim::HostSession::DispatchResult result = session_->DispatchMenuText("Paste Ease");
  EXPECT_EQ(result.code, AEGP_Err_SuiteMissing);
  EXPECT_TRUE(result.handled);
  EXPECT_TRUE(engine_.texts.empty());
  EXPECT_TRUE(session_->reports().empty());  // no Utility suite of any version to report through
}

TEST_F(DispatchTest, MissingMemorySuiteLeavesTheHandlesAfterTheScriptRan) {
  expect_leaks_ = true;
  session_->faults().missing_suites[kAEGPMemorySuite] = FaultPlan::Missing::kNullSuite;
  session_->faults().script_handles = Handles(true, true, 0);
  hostsim::HostSession::DispatchResult result = session_->DispatchMenuText("Copy Ease");
  EXPECT_EQ(result.code, AEGP_Err_SuiteMissing);
  EXPECT_TRUE(result.handled);
  EXPECT_EQ(engine_.texts.size(), 1u);
  EXPECT_EQ(session_->expected_consequences().size(), 2u);
  // The script ran, so the user is told so and how to take it back.
  ASSERT_EQ(session_->reports().size(), 1u);
  EXPECT_NE(session_->reports()[0].find("AEGP Memory Suite version 1"), std::string::npos);
  EXPECT_NE(session_->reports()[0].find("Edit > Undo"), std::string::npos);
}

TEST_F(DispatchTest, ExecuteScriptFailureIsTheCommandsResult) {
  session_->faults().failures.push_back({"AEGP_ExecuteScript", 1, 9});
  EXPECT_EQ(session_->DispatchMenuText("Copy Ease").code, 9);
  EXPECT_EQ(session_->DispatchMenuText("Copy Ease").code, A_Err_NONE);
}

// The update-menu hook stops at the first failed enable and returns its code.
TEST_F(DispatchTest, FailedEnableStopsTheUpdateMenuHook) {
  session_->faults().failures.push_back({"AEGP_EnableCommand", 3, 6});
  session_->ResetCalls();
  EXPECT_EQ(session_->UpdateMenus(), 6);
  EXPECT_EQ(session_->Calls("AEGP_EnableCommand"), 3);
  // The hook enables Copy Ease and Paste Ease first.
  for (const std::string& text : PluginItems()) {
    EXPECT_EQ(Enabled(text), text == "Copy Ease" || text == "Paste Ease") << text;
  }
}

TEST_F(DispatchTest, UpdateMenuHookWithoutCommandSuiteReturnsMissingSuite) {
  session_->faults().missing_suites[kAEGPCommandSuite] = FaultPlan::Missing::kError;
  EXPECT_EQ(session_->UpdateMenus(), AEGP_Err_SuiteMissing);
  for (const std::string& text : PluginItems()) EXPECT_FALSE(Enabled(text)) << text;
}

// What a command shows the user when it runs on the example project: its alerts, Info lines, undo
// steps, what it changed, and an error the script ended with.
std::string WhatItShows(hostsim::StandIn& stand_in, const std::string& menu_text) {
  hostsim::model::ScriptHost& host = stand_in.host();
  host.OpenDocument(ExamplePath());
  host.ClearRecords();
  const size_t runs_before = stand_in.runs().size();
  const hostsim::model::Project before = host.project();
  stand_in.RunCommand(menu_text);
  std::string shown;
  for (const hostsim::model::AlertRecord& alert : host.alerts())
    shown += "alert: " + alert.text + "\n";
  for (const std::string& line : host.info_lines()) shown += "Info: " + line + "\n";
  for (const std::string& step : host.UndoStepNames()) shown += "undo step: " + step + "\n";
  for (const std::string& change : hostsim::ProjectDiff(before, host.project()))
    shown += "changed: " + change + "\n";
  for (size_t i = runs_before; i < stand_in.runs().size(); ++i) {
    const std::optional<std::string>& error = stand_in.runs()[i].outcome.error;
    if (error) shown += "the script ended with an error: " + *error + "\n";
  }
  return shown;
}

// Each item of the module's menu runs its own branch of the real script, through the engine the
// stand-in host runs it in: a mode the script does not know would run another command's branch
// (Paste Ease's, or Trim In + Out's) and show what that one shows.
TEST_F(DispatchTest, EachItemReachesItsOwnBranchOfTheScript) {
  session_.reset();  // the stand-in loads the module itself
  hostsim::StandIn stand_in("", ModulePath());
  ASSERT_EQ(stand_in.Start(), "");
  // The paste commands need a record on the clipboard: what Copy Ease stores on the project.
  stand_in.host().OpenDocument(ExamplePath());
  ASSERT_TRUE(stand_in.RunCommand("Copy Ease").found);

  std::vector<std::pair<std::string, std::string>> shown;  // item, what it shows
  for (const hostsim::MenuItem& item : stand_in.session().keyframe_assistant_menu().items()) {
    if (!item.from_module) continue;
    shown.emplace_back(item.text, WhatItShows(stand_in, item.text));
    EXPECT_NE(shown.back().second, "") << item.text << " shows nothing";
    EXPECT_EQ(shown.back().second.find("the script ended with an error"), std::string::npos)
        << shown.back().second;
  }
  EXPECT_EQ(shown.size(), PluginItems().size());
  for (size_t i = 0; i < shown.size(); ++i) {
    for (size_t j = i + 1; j < shown.size(); ++j) {
      if (shown[i].second == shown[j].second) {
        ADD_FAILURE() << shown[i].first << " and " << shown[j].first
                      << " run the same branch, showing:\n"
                      << shown[i].second;
      }
    }
  }
  EXPECT_TRUE(stand_in.Misbehaviour().empty());
}

// An error that nothing in a command expected (the host refuses the active item) is worded by the
// script and shown by the module through the host, on every item of the menu: the command by its
// menu text, what failed, and that nothing was changed. This holds the script's map of modes to
// menu texts (commandName() in the script, which unexpected() words the error with) to
// PluginCommands(), which the entry tests hold to the module's own table: the three lists of the
// commands.
TEST_F(DispatchTest, EachItemStoppedByAHostErrorTellsTheUserWhichAndWhy) {
  session_.reset();  // the stand-in loads the module itself
  hostsim::StandIn stand_in("", ModulePath());
  ASSERT_EQ(stand_in.Start(), "");
  hostsim::model::ProjectDocument document = hostsim::model::LoadProjectDocument(ExamplePath());
  hostsim::model::FaultSwitch refused;
  refused.operation = "activeItem";
  document.faults = {refused};
  for (const PluginCommand& command : PluginCommands()) {
    SCOPED_TRACE(command.menu_text);
    stand_in.host().OpenDocument(document);
    stand_in.host().ClearRecords();
    ASSERT_TRUE(stand_in.RunCommand(command.menu_text).found);
    const std::vector<hostsim::model::AlertRecord>& alerts = stand_in.host().alerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, hostsim::HostSession::kReportTitle);
    const std::string& text = alerts[0].text;
    EXPECT_EQ(text.rfind(std::string(command.menu_text) + " could not be done: ", 0), 0u)
        << text << "\n(the script's error words name the commands in commandName()'s names, in "
        << "script/keyframes.jsx: \"" << command.mode << "\" must map to its menu text)";
    EXPECT_NE(text.find("\"activeItem\" failed."), std::string::npos) << text;
    EXPECT_EQ(text.substr(text.size() - 20), "Nothing was changed.") << text;
  }
  EXPECT_EQ(stand_in.session().reports().size(), PluginCommands().size());
  EXPECT_TRUE(stand_in.Misbehaviour().empty());
}

}  // namespace
}  // namespace quenvarlith_test
