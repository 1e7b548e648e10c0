// A stand-in host session with the built module loaded through its export, for tests of the
// module's entry and hooks. Every test ends by checking that the module did nothing the host holds
// against it.
#ifndef QUENVARLITH_TESTS_MODULE_FIXTURE_H
#define QUENVARLITH_TESTS_MODULE_FIXTURE_H

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "host/host_session.h"

namespace quenvarlith_test {

// The module's path: given on the command line (--module PATH, as the Windows build under Wine
// does), else the path the build put it at.
std::string ModulePath();
// The keyframe script the module embeds (given with --script PATH, else the source tree's).
std::string ScriptPath();
// The example project the commands run on through the stand-in host.
std::string ExamplePath();
// A module built only for the tests (the deliberately faulty ones), by file name.
std::string TestModulePath(const std::string& file_name);

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The menu's item texts, top first.
inline std::vector<std::string> MenuTexts(const hostsim::Menu& menu) {
  std::vector<std::string> texts;
  for (const hostsim::MenuItem& item : menu.items()) texts.push_back(item.text);
  return texts;
}

// The plug-in's commands as its menu shows them, top first, each with the mode its call line
// hands the script. Every test of the module takes the commands from here;
// EntryTest.FullEntryPutsItsItemsEnabledAboveTheHostsOwn holds the list to the module.
struct PluginCommand {
  const char* menu_text;
  const char* mode;
};

inline const std::vector<PluginCommand>& PluginCommands() {
  static const std::vector<PluginCommand> commands = {
      {"Copy Ease", "copy"},
      {"Paste Ease", "paste"},
      {"Paste Ease Pass-through", "pastePT"},
      {"Trim In + Out to Keyframes", "trimBoth"},
      {"Trim In to Keyframes", "trimIn"},
      {"Trim Out to Keyframes", "trimOut"},
  };
  return commands;
}

// The plug-in's items, top first, as a full entry leaves them.
inline std::vector<std::string> PluginItems() {
  std::vector<std::string> items;
  for (const PluginCommand& command : PluginCommands()) items.push_back(command.menu_text);
  return items;
}

// The plug-in's items in the order the entry adds them: each goes to the top of the menu, so the
// bottom one comes first.
inline std::vector<std::string> PluginItemsInTheOrderAdded() {
  std::vector<std::string> items = PluginItems();
  return {items.rbegin(), items.rend()};
}

inline int PluginCommandCount() {
  return static_cast<int>(PluginCommands().size());
}

class ModuleTest : public ::testing::Test {
 protected:
  // Starts the session with the given faults and loads the module; returns the entry's code.
  A_Err Launch(hostsim::FaultPlan plan = {}, const std::string& module_path = ModulePath()) {
    session_ = std::make_unique<hostsim::HostSession>(engine_, std::move(plan));
    hostsim::HostSession::LoadResult loaded = session_->LoadModule(module_path);
    EXPECT_EQ(loaded.status, hostsim::LoadedModule::Status::kLoaded) << loaded.message;
    return loaded.entry_code;
  }

  void TearDown() override {
    if (session_ == nullptr) return;
    for (const std::string& what : session_->misbehaviour())
      ADD_FAILURE() << "misbehaviour: " << what;
    if (!expect_leaks_) {
      EXPECT_TRUE(session_->expected_consequences().empty());
    }
    session_.reset();
  }

  std::vector<std::string> MenuTextsNow() const {
    return MenuTexts(session_->keyframe_assistant_menu());
  }

  bool Enabled(const std::string& text) const {
    const hostsim::MenuItem* item = session_->keyframe_assistant_menu().FindText(text);
    return item != nullptr && item->enabled;
  }

  hostsim::RecordingEngine engine_;
  std::unique_ptr<hostsim::HostSession> session_;
  bool expect_leaks_ = false;
};

}  // namespace quenvarlith_test

#endif  // QUENVARLITH_TESTS_MODULE_FIXTURE_H
