// Undo groups and the undo stack, and the settings store across host restarts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "model_fixture.h"

namespace quenvarlith_test {
namespace {

using hostsim::model::Project;
using hostsim::model::ScriptHost;

// Changes a little of everything a command may change.
const char kChangeEverything[] = R"(
  var comp = app.project.activeItem, ball = comp.layer(1);
  var p = ball.property('Transform').property('Position');
  p.setTemporalEaseAtKey(2, [new KeyframeEase(7, 90)], [new KeyframeEase(8, 10)]);
  p.setInterpolationTypeAtKey(1, KeyframeInterpolationType.BEZIER, KeyframeInterpolationType.HOLD);
  p.setTemporalContinuousAtKey(2, true);
  ball.outPoint = 3; ball.inPoint = 1;
)";

// Adds nothing to ModelTest: host_, Run and Open come from there, and the class only gives the
// undo tests a suite of their own.
class UndoTest : public ModelTest {};

TEST_F(UndoTest, UndoRestoresTheExactStateBeforeTheStep) {
  // A copy, not a reference, so the script run next cannot change what the restored state is
  // compared with.
  const Project before = host_->project();
  Run(std::string("app.beginUndoGroup('Paste Ease');") + kChangeEverything + "app.endUndoGroup();");
  const Project after = host_->project();
  // Had the script changed nothing, the comparison after Undo would hold without Undo doing any
  // work.
  ASSERT_NE(after, before);
  EXPECT_EQ(host_->UndoStepNames(), std::vector<std::string>{"Paste Ease"});

  ASSERT_TRUE(host_->Undo());
  EXPECT_EQ(host_->project(), before);
  EXPECT_TRUE(host_->UndoStepNames().empty());
  // On an empty stack Undo reports false, and as the next check shows, asking for it is not
  // recorded as misbehaviour.
  EXPECT_FALSE(host_->Undo());
  EXPECT_TRUE(host_->misbehaviour().empty());
}

TEST_F(UndoTest, StepsUndoOneAtATimeInReverse) {
  const Project start = host_->project();
  // The two groups set different out points, 4 and then 5, because a group that changes nothing
  // would leave no step to undo.
  Run("app.beginUndoGroup('Trim to Keyframes'); app.project.activeItem.layer(1).outPoint = 4;"
      "app.endUndoGroup();");
  const Project middle = host_->project();
  Run("app.beginUndoGroup('Paste Ease'); app.project.activeItem.layer(1).outPoint = 5;"
      "app.endUndoGroup();");
  EXPECT_EQ(host_->UndoStepNames(), (std::vector<std::string>{"Trim to Keyframes", "Paste Ease"}));
  ASSERT_TRUE(host_->Undo());
  EXPECT_EQ(host_->project(), middle);
  ASSERT_TRUE(host_->Undo());
  EXPECT_EQ(host_->project(), start);
}

TEST_F(UndoTest, TheHistoryKeepsTheHostsUndoLevelsAndDropsTheOldest) {
  // The number serves as both step name and out point, so each step makes a change and the names
  // left in the history tell which steps were dropped.
  auto step = [&](int out_point) {
    Run("app.beginUndoGroup('Step " + std::to_string(out_point) +
        "'); app.project.activeItem.layer(1).outPoint = " + std::to_string(out_point) +
        "; app.endUndoGroup();");
  };
  // The bound is inclusive, so this makes one step more than the history holds. Were the default
  // 3, it would run for 2, 3, 4 and 5: four steps, of which "Step 2" falls out.
  for (int out_point = 2; out_point <= 2 + hostsim::model::kDefaultUndoLevels; ++out_point) {
    step(out_point);
  }
  const std::vector<std::string> names = host_->UndoStepNames();
  ASSERT_EQ(names.size(), static_cast<size_t>(hostsim::model::kDefaultUndoLevels));
  EXPECT_EQ(names.front(), "Step 3");  // the first step, "Step 2", is gone
  // This counter also counts dropped steps, so it is one above the length of the history.
  EXPECT_EQ(host_->UndoStepsMade(), static_cast<size_t>(hostsim::model::kDefaultUndoLevels + 1));

  // Fewer levels in the document; undoing them all leaves the state before the oldest kept one.
  std::string document = host_->DocumentText();
  // The last closing brace ends the whole document, so the text put before it becomes one more
  // member of the outermost object.
  Open(document.insert(document.rfind('}'), R"(, "host": {"undoLevels": 2})"));
  const Project start = host_->project();
  step(3);
  // With two levels, the third step pushes out "Step 3". Two undos then take back 5 and 4 and stop
  // here, at the state with out point 3, never reaching start.
  const Project middle = host_->project();
  step(4);
  step(5);
  EXPECT_EQ(host_->UndoStepNames(), (std::vector<std::string>{"Step 4", "Step 5"}));
  ASSERT_TRUE(host_->Undo());
  ASSERT_TRUE(host_->Undo());
  EXPECT_FALSE(host_->Undo());
  EXPECT_EQ(host_->project(), middle);
  EXPECT_NE(host_->project(), start);
  // The level count read from the document is also given back with it, not just applied to the
  // running history.
  EXPECT_EQ(host_->Document().host.undo_levels, std::optional<int>(2));
}

TEST_F(UndoTest, GroupsMakeStepsByTheseRules) {
  struct Case {
    const char* name;
    std::string script;
    std::vector<std::string> steps;
    std::vector<std::string> misbehaviour;  // the start of each record
    // Whether an error leaves the script. A script that catches the error itself counts as not
    // throwing, as in the last case.
    bool throws;
    bool end_fails = false;  // the host's endUndoGroup fails (a fault switch)
  };
  // The two changes touch different properties, so that outside a group each makes a step whose
  // name, "outPoint=" or "inPoint=", tells them apart.
  const std::string change = "app.project.activeItem.layer(1).outPoint = 6;";
  const std::string other = "app.project.activeItem.layer(1).inPoint = 2;";
  const Case cases[] = {
      {"nested groups merge into the outer one",
       "app.beginUndoGroup('Outer'); app.beginUndoGroup('Inner');" + change +
           "app.endUndoGroup();" + other + "app.endUndoGroup();",
       {"Outer"},
       {},
       false},
      {"a group without changes leaves no step",
       "app.beginUndoGroup('Trim to Keyframes'); app.endUndoGroup();",
       {},
       {},
       false},
      {"a group left open is closed by the host",
       "app.beginUndoGroup('Paste Ease');" + change,
       {"Paste Ease"},
       {"the script left the undo group \"Paste Ease\" open"},
       false},
      {"a change outside a group is a step of its own",
       change + other,
       {"outPoint=", "inPoint="},
       {"\"outPoint=\" changed the project outside", "\"inPoint=\" changed the project outside"},
       false},
      {"ending with none open is an error",
       "app.endUndoGroup();",
       {},
       {"\"endUndoGroup\" was called with no undo group open"},
       true},
      {"a failing endUndoGroup leaves the group to the host, without blame",
       "app.beginUndoGroup('Paste Ease');" + change + "app.endUndoGroup();",
       {"Paste Ease"},
       {},
       true,
       true},
      {"changes after a failed endUndoGroup still belong to its step",
       "app.beginUndoGroup('Paste Ease');" + change + "try { app.endUndoGroup(); } catch (e) {}" +
           other,
       {"Paste Ease"},
       {},
       false,
       true},
  };
  for (const Case& c : cases) {
    Open();
    // Records are compared by exact count below, so none may be left from the case before.
    host_->ClearRecords();
    // The cases that set this fault stand last in the table, so no case that needs a working
    // endUndoGroup comes after one.
    if (c.end_fails) host_->AddFault({"endUndoGroup", "", "", {}, {}, "", {}});
    std::string outcome = Run(c.script);
    // rfind from position 0 can match only at the very start, so this is a prefix test. Comparing
    // it with throws catches an unexpected error as well as a missing one.
    EXPECT_EQ(outcome.rfind("error: ", 0) == 0, c.throws) << c.name << ": " << outcome;
    EXPECT_EQ(host_->UndoStepNames(), c.steps) << c.name;
    // The loop below indexes the records by the expected count, so a shorter list must end the
    // test here.
    ASSERT_EQ(host_->misbehaviour().size(), c.misbehaviour.size()) << c.name;
    for (size_t i = 0; i < c.misbehaviour.size(); ++i) {
      EXPECT_EQ(host_->misbehaviour()[i].rfind(c.misbehaviour[i], 0), 0u)
          << c.name << ": " << host_->misbehaviour()[i];
    }
  }
}

TEST_F(UndoTest, ARefusedChangeLeavesNoStep) {
  // The finally block ends the group even when the assignment throws, so the empty history is not
  // owed to a group left open.
  Run("app.beginUndoGroup('Trim to Keyframes');"
      "try { app.project.activeItem.layer(2).inPoint = 2; } finally { app.endUndoGroup(); }");
  EXPECT_TRUE(host_->UndoStepNames().empty());
}

// Uses settings_file_ from the fixture, the file behind host_'s settings, which the tests read,
// overwrite or hand to a second host.
class SettingsTest : public ModelTest {};

TEST_F(SettingsTest, SettingsSurviveARestartOfTheHost) {
  // Operands run left to right, so haveSetting answers before the save and must say false. The
  // comma expression yields 'saved' whatever saveSetting returns.
  EXPECT_EQ(Run("var s = app.settings; s.haveSetting('Quenvarlith', 'record') + ' ' +"
                "(s.saveSetting('Quenvarlith', 'record', '({mode:\"key\"})'), 'saved')"),
            "false saved");
  Restart();
  EXPECT_EQ(Run("app.settings.haveSetting('Quenvarlith', 'record') + ' ' +"
                "app.settings.getSetting('Quenvarlith', 'record')"),
            "true ({mode:\"key\"})");

  // A session started afresh on the same file, as after quitting the host.
  CloseHeap();
  // Destroys the old host first. Assignment alone would build the new one while the old still
  // lived, and the value must come from the file only.
  host_.reset();
  host_ = std::make_unique<ScriptHost>(settings_file_);
  Open();
  EXPECT_EQ(Run("app.settings.getSetting('Quenvarlith', 'record')"), "({mode:\"key\"})");
  // A session with other preferences does not see them.
  ScriptHost other;
  EXPECT_FALSE(other.settings().Have("Quenvarlith", "record"));
}

TEST_F(SettingsTest, ARestartForgetsTheUndoHistory) {
  Run("app.beginUndoGroup('Paste Ease'); app.project.activeItem.layer(1).outPoint = 4;"
      "app.endUndoGroup();");
  Restart();
  EXPECT_TRUE(host_->UndoStepNames().empty());
  // The restart keeps the project as changed and drops only the way back, so the out point is
  // still 4.
  EXPECT_EQ(host_->FindLayer("Ball")->out_point, 4);
}

TEST_F(SettingsTest, AMissingSettingCannotBeRead) {
  EXPECT_NE(Run("app.settings.getSetting('Quenvarlith', 'nothing')").find("no setting"),
            std::string::npos);
}

TEST_F(SettingsTest, TheLengthSwitchRefusesLongValuesWhereItIsSetToBite) {
  using Refuses = hostsim::model::SettingsStore::Refuses;
  struct Case {
    // Empty means no limit, whatever refuses says. A set limit is the longest value still taken:
    // 1999 bytes pass at 1999, and 2000 do not.
    std::optional<size_t> limit;
    Refuses refuses;
    size_t length;
    bool save_refused;
    bool get_refused;
  };
  const Case cases[] = {
      {std::nullopt, Refuses::kBoth, 5000, false, false},
      {1999, Refuses::kBoth, 1999, false, false},
      // As the host's reference documents it: stored, but refused when read.
      {1999, Refuses::kGet, 2000, false, true},
      {1999, Refuses::kSave, 2000, true, false},
      {1999, Refuses::kBoth, 2000, true, true},
  };
  for (const Case& c : cases) {
    const std::string what =
        std::to_string(c.length) + " bytes, mode " + std::to_string(static_cast<int>(c.refuses));
    // Both switches are set for every case, since the same host serves them all and would keep the
    // previous case's values.
    host_->settings().set_value_limit(c.limit);
    host_->settings().set_refuses(c.refuses);
    host_->settings().Put("S", "k", "before");
    // The script's result is its last expression, so 'ok' comes back only if saveSetting did not
    // throw.
    std::string saved = Run("var v = ''; while (v.length < " + std::to_string(c.length) +
                            ") v += 'x'; app.settings.saveSetting('S', 'k', v); 'ok'");
    EXPECT_EQ(saved == "ok", !c.save_refused) << what << ": " << saved;
    // A refused save must leave "before", which is 6 bytes long; otherwise the full value is
    // there. Peek reads past the limit, so it also works where a script's read is refused.
    EXPECT_EQ(host_->settings().Peek("S", "k")->size(), c.save_refused ? 6u : c.length) << what;
    // A value already stored (by a version without the limit) is refused when read, or not.
    host_->settings().Put("S", "planted", std::string(c.length, 'y'));
    // The value read here was put in under its own key, so the result does not depend on whether
    // the save above was refused.
    std::string got = Run("app.settings.getSetting('S', 'planted').length");
    EXPECT_EQ(got == std::to_string(c.length), !c.get_refused) << what << ": " << got;
  }
}

// Whatever bytes a stored value holds, a script reads UTF-16 text, as in the host: a malformed
// byte reads as U+FFFD (never as an engine symbol, which a byte 0x80 to 0x82 or 0xFF in front
// makes), a character beyond U+FFFF as its two surrogates; and such a character a script saves
// reads back as it was saved, the preferences file holding it in UTF-8.
TEST_F(SettingsTest, AStoredValueReadsAsTextWhateverItsBytes) {
  // Reports the type and length of the whole value, then the type, first UTF-16 unit and number of
  // each part between commas. The bytes of "1," followed by C3 28 give four units: "1", the comma,
  // U+FFFD and "(", hence 49:1 and 65533:NaN.
  const char kRead[] =
      "var v = app.settings.getSetting('S', 'k'), parts = v.split(',');"
      "var s = typeof v + ' ' + v.length;"
      "for (var i = 0; i < parts.length; i++) s += ' ' + typeof parts[i] + ':' +"
      "  parts[i].charCodeAt(0) + ':' + Number(parts[i]);"
      "s";
  struct Case {
    std::string bytes;
    std::string read;
  };
  // Some literals are cut after a hex escape because C++ reads on through every hex digit that
  // follows, and would take the digit after FF or 81 into the escape. An overlong form gives one
  // U+FFFD for each of its three bytes.
  const Case cases[] = {
      {"\x80", "string 1 string:65533:NaN"},
      {"\xFF"
       "1,\x81"
       "2",
       "string 5 string:65533:NaN string:65533:NaN"},
      {"1,\xC3\x28", "string 4 string:49:1 string:65533:NaN"},  // a lead byte without its tail
      {"\xE0\x80\x80", "string 3 string:65533:NaN"},            // an overlong NUL
      {"\xC3\xA9,7", "string 3 string:233:NaN string:55:7"},    // well formed: as it is
      {"\xF0\x9F\x98\x80,8", "string 4 string:55357:NaN string:56:8"},
  };
  for (const Case& c : cases) {
    // Put stores the raw bytes directly, which tests reading alone; no script string could carry
    // malformed UTF-8 here.
    host_->settings().Put("S", "k", c.bytes);
    EXPECT_EQ(Run(kRead), c.read) << testing::PrintToString(c.bytes);
  }
  // Length 4 is "a", two surrogates and "b"; 55357 and 56832 are D83D and DE00. The doubled
  // backslashes leave the escapes for the script to read.
  const char kSaved[] =
      "var v = app.settings.getSetting('S', 'k');"
      "v.length + ' ' + v.charCodeAt(1) + ' ' + v.charCodeAt(2) + ' ' + (v === "
      "'a\\uD83D\\uDE00b')";
  Run("app.settings.saveSetting('S', 'k', 'a\\uD83D\\uDE00b')");
  // The pair is stored as one four-byte UTF-8 character, not as two separately encoded surrogates.
  EXPECT_EQ(host_->settings().Peek("S", "k"),
            "a\xF0\x9F\x98\x80"
            "b");
  EXPECT_EQ(Run(kSaved), "4 55357 56832 true");
  Restart();
  EXPECT_EQ(Run(kSaved), "4 55357 56832 true");
}

// The stand-in's own failure: the script is told, the store keeps what the file holds, and the
// failure is kept for the command line to report.
TEST_F(SettingsTest, ASaveThatCannotBeWrittenLeavesTheStoreAsItWas) {
  const std::string blocked = settings_file_ + ".blocked";
  // The temporary stream closes at the end of this statement, so the blocking file exists before
  // the host is given a path below it.
  std::ofstream(blocked) << "a file, so nothing can be made below it";
  ScriptHost host(blocked + "/settings.json");
  ASSERT_TRUE(host.settings().write_failures().empty());
  EXPECT_THROW(host.settings().Save("Quenvarlith", "record", "({mode:\"key\"})"),
               hostsim::model::SettingsFileError);
  // The failed value must not stay in memory either, or the session would see a setting that the
  // next one lacks.
  EXPECT_FALSE(host.settings().Have("Quenvarlith", "record"));
  ASSERT_EQ(host.settings().write_failures().size(), 1u);
  EXPECT_NE(host.settings().write_failures()[0].find("cannot write the settings file"),
            std::string::npos);
  // A restart must neither drop the recorded failure nor add another, so the count stays 1.
  host.Restart();
  EXPECT_EQ(host.settings().write_failures().size(), 1u);
  std::filesystem::remove(blocked);
}

TEST_F(SettingsTest, AnUnreadableSettingsFileIsReported) {
  // Valid JSON, but the section holds a number where its keys and values belong.
  std::ofstream(settings_file_) << "{\"Quenvarlith\": 3}";
  // The braces matter: with parentheses, this statement would declare a new variable named
  // settings_file_ and build a host without a path.
  EXPECT_THROW(ScriptHost{settings_file_}, std::runtime_error);
}

TEST_F(SettingsTest, TheFileIsWrittenOnEverySave) {
  host_->settings().Save("Quenvarlith", "record", "a \"quoted\"\nline");
  // The file is read while the host still lives, so the text must have been written by Save
  // itself, not at shutdown.
  std::ifstream in(settings_file_);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // In the raw string, the backslashes are literal: the quotes and the line break of the value
  // must stand escaped in the file.
  EXPECT_NE(text.find(R"("record": "a \"quoted\"\nline")"), std::string::npos) << text;
}

}  // namespace
}  // namespace quenvarlith_test
