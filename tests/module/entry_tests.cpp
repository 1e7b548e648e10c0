// The module's entry: menu items, hooks, and how it stops at the host's first error.
#include <gtest/gtest.h>

#include "list_difference.h"
#include "module_fixture.h"

namespace quenvarlith_test {
namespace {

using hostsim::FaultPlan;

std::vector<std::string> HostItems() {
  std::vector<std::string> items;
  for (const char* const* text = hostsim::kHostKeyframeAssistantItems; *text; ++text) {
    items.push_back(*text);
  }
  return items;
}

std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The plug-in's items, top first, that the entry has added before it adds the n-th.
std::vector<std::string> AddedBefore(int n) {
  const std::vector<std::string> items = PluginItems();
  return {items.end() - (n - 1), items.end()};
}

class EntryTest : public ModuleTest {};

TEST_F(EntryTest, FullEntryPutsItsItemsEnabledAboveTheHostsOwn) {
  ASSERT_EQ(Launch(), A_Err_NONE);
  EXPECT_EQ(test_support::ListDifference(Concat(PluginItems(), HostItems()), MenuTextsNow()), "")
      << "the menu after the entry, against PluginCommands() above the host's own items";
  for (const std::string& text : PluginItems()) EXPECT_FALSE(Enabled(text)) << text;

  EXPECT_EQ(session_->UpdateMenus(), A_Err_NONE);
  for (const std::string& text : PluginItems()) EXPECT_TRUE(Enabled(text)) << text;
  // Enabled whatever window is active.
  EXPECT_EQ(session_->UpdateMenus(static_cast<AEGP_WindowType>(AEGP_WindType_NONE)), A_Err_NONE);
  for (const std::string& text : PluginItems()) EXPECT_TRUE(Enabled(text)) << text;

  EXPECT_EQ(session_->Calls("AEGP_GetUniqueCommand"), PluginCommandCount());
  EXPECT_EQ(session_->Calls("AEGP_InsertMenuCommand"), PluginCommandCount());
  EXPECT_EQ(session_->Calls("AEGP_RegisterCommandHook"), 1);
  EXPECT_EQ(session_->Calls("AEGP_RegisterUpdateMenuHook"), 1);
}

TEST_F(EntryTest, NullBasicSuiteReturnsMissingSuiteAndRegistersNothing) {
  FaultPlan plan;
  plan.null_basic_suite = true;
  EXPECT_EQ(Launch(plan), AEGP_Err_SuiteMissing);
  EXPECT_EQ(MenuTextsNow(), HostItems());
  EXPECT_EQ(session_->UpdateMenus(), A_Err_NONE);
  EXPECT_EQ(session_->Calls("AEGP_EnableCommand"), 0);
  EXPECT_FALSE(session_->DispatchMenuText("Easy Ease").handled_written);
  EXPECT_TRUE(engine_.texts.empty());
}

// One failing host operation during the entry: the items added before it stay, nothing after it
// runs, and the entry returns the host's code.
struct EntryFault {
  const char* name;
  FaultPlan plan;
  A_Err expected_code;
  std::vector<std::string> expected_items;  // the plug-in's, top first
  bool command_hook;
  bool update_menu_hook;
  const char* reported;  // what the one report the user is shown names; null for none
};

// Test names say what a case is; gtest need not print its bytes.
void PrintTo(const EntryFault& fault, std::ostream* out) {
  *out << fault.name;
}

FaultPlan Failing(const char* operation, int nth, A_Err code) {
  FaultPlan plan;
  plan.failures.push_back({operation, nth, code});
  return plan;
}

FaultPlan MissingSuite(const char* name, FaultPlan::Missing how) {
  FaultPlan plan;
  plan.missing_suites[name] = how;
  return plan;
}

std::vector<EntryFault> EntryFaults() {
  const char* command_suite = "AEGP Command Suite version 1";
  const char* register_suite = "AEGP Register Suite version 6";
  return {
      {"FifthUniqueCommand", Failing("AEGP_GetUniqueCommand", 5, 7), 7, AddedBefore(5), false,
       false, nullptr},
      {"FirstInsert", Failing("AEGP_InsertMenuCommand", 1, 3), 3, {}, false, false, nullptr},
      {"FourthInsert", Failing("AEGP_InsertMenuCommand", 4, 3), 3, AddedBefore(4), false, false,
       nullptr},
      {"CommandHookRegistration", Failing("AEGP_RegisterCommandHook", 1, 2), 2, PluginItems(),
       false, false, nullptr},
      {"UpdateMenuHookRegistration", Failing("AEGP_RegisterUpdateMenuHook", 1, 4), 4, PluginItems(),
       true, false, nullptr},
      {"CommandSuiteRefused",
       MissingSuite(kAEGPCommandSuite, FaultPlan::Missing::kError),
       AEGP_Err_SuiteMissing,
       {},
       false,
       false,
       command_suite},
      {"CommandSuiteNull",
       MissingSuite(kAEGPCommandSuite, FaultPlan::Missing::kNullSuite),
       AEGP_Err_SuiteMissing,
       {},
       false,
       false,
       command_suite},
      {"RegisterSuiteRefused", MissingSuite(kAEGPRegisterSuite, FaultPlan::Missing::kError),
       AEGP_Err_SuiteMissing, PluginItems(), false, false, register_suite},
      {"RegisterSuiteNull", MissingSuite(kAEGPRegisterSuite, FaultPlan::Missing::kNullSuite),
       AEGP_Err_SuiteMissing, PluginItems(), false, false, register_suite},
      {"AcquireFails",
       Failing("AcquireSuite", 1, 1),
       AEGP_Err_SuiteMissing,
       {},
       false,
       false,
       command_suite},
  };
}

class EntryFaultTest : public ModuleTest, public ::testing::WithParamInterface<EntryFault> {};

TEST_P(EntryFaultTest, StopsAtTheFirstErrorAndReturnsIt) {
  const EntryFault& fault = GetParam();
  EXPECT_EQ(Launch(fault.plan), fault.expected_code);
  EXPECT_EQ(MenuTextsNow(), Concat(fault.expected_items, HostItems()));

  EXPECT_EQ(session_->UpdateMenus(), A_Err_NONE);
  EXPECT_EQ(session_->Calls("AEGP_EnableCommand") > 0, fault.update_menu_hook);

  bool hook_ran = false;
  for (const std::string& text : fault.expected_items) {
    hook_ran |= session_->DispatchMenuText(text).handled_written;
  }
  EXPECT_EQ(hook_ran, fault.command_hook);
  // A suite the entry could not have is named to the user once, after the entry released every
  // suite it held; no other fault of the entry is reported.
  if (fault.reported == nullptr) {
    EXPECT_TRUE(session_->reports().empty());
  } else {
    ASSERT_EQ(session_->reports().size(), 1u);
    EXPECT_NE(session_->reports()[0].find(fault.reported), std::string::npos)
        << session_->reports()[0];
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, EntryFaultTest, ::testing::ValuesIn(EntryFaults()),
                         [](const auto& info) { return std::string(info.param.name); });

// The host hands out command 0 for one row: that row gets no item, the rest of the entry goes on,
// and 0 never runs that row's command nor is it enabled.
class ZeroCommandTest : public ModuleTest, public ::testing::WithParamInterface<int> {};

TEST_P(ZeroCommandTest, RowWithoutCommandHasNoItemAndNeverRuns) {
  const int row = GetParam();  // from 1, in the order the rows are added
  const std::vector<std::string> added = PluginItemsInTheOrderAdded();
  FaultPlan plan;
  plan.zero_commands.insert(row);
  ASSERT_EQ(Launch(plan), A_Err_NONE);

  std::vector<std::string> expected;
  for (const std::string& text : PluginItems()) {
    if (text != added[row - 1]) expected.push_back(text);
  }
  EXPECT_EQ(MenuTextsNow(), Concat(expected, HostItems()));

  EXPECT_EQ(session_->UpdateMenus(), A_Err_NONE);  // no enable of command 0
  for (const std::string& text : expected) EXPECT_TRUE(Enabled(text)) << text;
  EXPECT_EQ(session_->Calls("AEGP_EnableCommand"), PluginCommandCount() - 1);

  hostsim::HostSession::DispatchResult zero = session_->Dispatch(0);
  EXPECT_FALSE(zero.handled_written);
  EXPECT_EQ(zero.code, A_Err_NONE);
  EXPECT_TRUE(engine_.texts.empty());
}

INSTANTIATE_TEST_SUITE_P(Rows, ZeroCommandTest, ::testing::Range(1, PluginCommandCount() + 1));

// A host older than the suite versions the module asks for. With an older Register Suite the
// items stand at the top of the menu, greyed, since no hook enables them, and choosing one does
// nothing; the entry tells the host 516 and the user which suite is missing. With an older Utility
// Suite the items work as menu items, but choosing one runs no script: the command hook returns
// 516 and tells the user, each time, through the older Utility Suite's report.
bool Names(const std::string& report, const std::string& suite) {
  return report.find("Brunavelkin") != std::string::npos &&
         report.find(suite) != std::string::npos &&
         report.find("Troubleshooting") != std::string::npos;
}

TEST_F(EntryTest, OnAHostWithAnOlderRegisterSuiteTheItemsStandGreyed) {
  FaultPlan plan;
  plan.newest_suite_versions[kAEGPRegisterSuite] = kAEGPRegisterSuiteVersion6 - 1;
  EXPECT_EQ(Launch(plan), AEGP_Err_SuiteMissing);
  ASSERT_EQ(session_->reports().size(), 1u);
  EXPECT_TRUE(Names(session_->reports()[0], "AEGP Register Suite version 6"))
      << session_->reports()[0];
  EXPECT_EQ(MenuTextsNow(), Concat(PluginItems(), HostItems()));
  EXPECT_EQ(session_->UpdateMenus(), A_Err_NONE);
  for (const std::string& text : PluginItems()) {
    EXPECT_FALSE(Enabled(text)) << text;
    EXPECT_FALSE(session_->DispatchMenuText(text).handled_written) << text;
  }
  EXPECT_TRUE(engine_.texts.empty());
  EXPECT_EQ(session_->reports().size(), 1u);
}

TEST_F(EntryTest, OnAHostWithAnOlderUtilitySuiteACommandRunsNothing) {
  FaultPlan plan;
  plan.newest_suite_versions[kAEGPUtilitySuite] = kAEGPUtilitySuiteVersion13 - 1;
  ASSERT_EQ(Launch(plan), A_Err_NONE);
  EXPECT_TRUE(session_->reports().empty());
  EXPECT_EQ(session_->UpdateMenus(), A_Err_NONE);
  for (const std::string& text : PluginItems()) {
    EXPECT_TRUE(Enabled(text)) << text;
    hostsim::HostSession::DispatchResult result = session_->DispatchMenuText(text);
    EXPECT_TRUE(result.handled) << text;
    EXPECT_EQ(result.code, AEGP_Err_SuiteMissing) << text;
  }
  EXPECT_TRUE(engine_.texts.empty());
  ASSERT_EQ(session_->reports().size(), PluginItems().size());
  for (const std::string& report : session_->reports()) {
    EXPECT_TRUE(Names(report, "AEGP Utility Suite version 13")) << report;
    EXPECT_NE(report.find("Nothing was changed."), std::string::npos) << report;
  }
}

// A host older still, whose Utility Suite is older too: the entry's report goes through the
// newest Utility Suite it has. A host with none at all shows nothing, and the entry still ends
// with every suite released.
TEST_F(EntryTest, OnAHostWithOlderRegisterAndUtilitySuitesTheReportUsesTheOlderOne) {
  FaultPlan plan;
  plan.newest_suite_versions[kAEGPRegisterSuite] = kAEGPRegisterSuiteVersion6 - 1;
  plan.newest_suite_versions[kAEGPUtilitySuite] = 3;
  EXPECT_EQ(Launch(plan), AEGP_Err_SuiteMissing);
  ASSERT_EQ(session_->reports().size(), 1u);
  EXPECT_TRUE(Names(session_->reports()[0], "AEGP Register Suite version 6"));
  EXPECT_EQ(session_->Calls(std::string("AcquireSuite ") + kAEGPUtilitySuite),
            kAEGPUtilitySuiteVersion13 - 3 + 1);
  session_.reset();

  plan.missing_suites[kAEGPUtilitySuite] = FaultPlan::Missing::kError;
  EXPECT_EQ(Launch(plan), AEGP_Err_SuiteMissing);
  EXPECT_TRUE(session_->reports().empty());
  EXPECT_EQ(MenuTextsNow(), Concat(PluginItems(), HostItems()));
}

TEST_F(EntryTest, SecondSessionGetsAFreshModule) {
  ASSERT_EQ(Launch(), A_Err_NONE);
  session_.reset();
  FaultPlan plan;
  for (int row = 1; row <= PluginCommandCount(); ++row) plan.zero_commands.insert(row);
  ASSERT_EQ(Launch(plan), A_Err_NONE);
  EXPECT_EQ(MenuTextsNow(), HostItems());
  EXPECT_EQ(session_->UpdateMenus(), A_Err_NONE);
  EXPECT_EQ(session_->Calls("AEGP_EnableCommand"), 0);
}

}  // namespace
}  // namespace quenvarlith_test
