// A scenario file: a table of cases, each a project, a few steps a user takes in the host, and
// what the host must show afterwards. The format is described in docs/scenarios.md.
#ifndef QUENVARLITH_HOSTSIM_SCENARIO_SCENARIO_H
#define QUENVARLITH_HOSTSIM_SCENARIO_SCENARIO_H

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "aegp_host.h"
#include "model/json/json_reader.h"

namespace hostsim {

// A scenario file that does not read, or a step that names nothing in its project: the message
// begins with the place ("cases[2].expect: ..."). Scenario files are read with the same reader as
// project documents.
using ScenarioError = model::JsonError;

// One stored setting: the text in the host's preferences under section and key.
struct SettingText {
  std::string section;
  std::string key;
  std::string text;
};

struct Step {
  enum class Kind {
    kSelect,    // the user selects layers, properties and keys
    kCommand,   // the user chooses a Keyframe Assistant item
    kUndo,      // Edit > Undo, count times
    kRestart,   // the host quits and starts again, keeping the settings file and the project
    kSettings,  // raw texts are written into the preferences, as by an earlier version
    kScript,    // the user runs a script file (File > Scripts)
  };
  Kind kind = Kind::kCommand;
  std::string where;  // its place in the file, for messages
  std::string text;   // the menu text, or the script text
  int count = 1;
  nlohmann::ordered_json select;  // {"layers": [...], "properties": [...], "keys": {...}}
  std::vector<SettingText> settings;
};

struct Case {
  std::string name;
  std::string where;
  nlohmann::ordered_json document;    // the project document, with the case's changes made
  std::string comp;                   // the composition paths point into; empty: the active item
  std::vector<SettingText> settings;  // in the preferences before the first step
  std::vector<Step> steps;
  nlohmann::ordered_json expect;
  // Under a host profile named here the case expects this instead: its expect with the members
  // the file gives for that profile, beside the reason the host makes it differ there.
  std::map<std::string, nlohmann::ordered_json> expect_under;
  double tolerance = 1e-9;
  std::string alert_title;  // the title of alerts written as plain texts
  std::optional<A_Err> code_when_thrown;
  bool settings_file_unwritable = false;  // the stand-in cannot write its settings file
};

struct Scenario {
  std::string path;
  std::string description;
  std::vector<Case> cases;
};

// Reads and checks a scenario file; throws ScenarioError naming the place of a mistake.
Scenario ReadScenario(const std::string& path);
// The same for a scenario's text; paths in it are taken from the directory of path.
Scenario ReadScenarioText(const std::string& text, const std::string& path);

}  // namespace hostsim

#endif  // QUENVARLITH_HOSTSIM_SCENARIO_SCENARIO_H
