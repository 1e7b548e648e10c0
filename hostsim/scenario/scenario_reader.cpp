/*
 * Reads a scenario's JSON text into cases that are complete in themselves, with projects loaded,
 * changes applied and defaults filled in. The named projects are stored first, then the defaults,
 * and then the cases, which draw on both, so that order matters. Each field of a case is looked up
 * in its row and then in the defaults. Shapes and field names are checked on the way, and a
 * mistake is thrown with its place, to which the outer function adds the path of the scenario.
 * What a step or an expectation names inside a project is not looked up here.
 */
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "model/behaviour/host_behaviour.h"
#include "model/json/input_file.h"
#include "model/json/json_parse.h"
#include "scenario/project_edits.h"
#include "scenario/scenario.h"

namespace hostsim {

namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

// at is the value in the scenario that named the file, so a file that is missing, refused or not
// JSON is reported where it was asked for.
Json ReadJsonFile(const fs::path& path, const model::JsonReader& at) {
  std::string text;
  try {
    if (!model::ReadInputFile(path.u8string(), &text)) at.Fail("cannot read " + path.u8string());
  } catch (const model::InputRefused& e) {
    at.Fail(e.what());
  }
  try {
    return model::ParseJson(text);
  } catch (const Json::exception& e) {
    at.Fail(path.u8string() + " is not JSON: " + e.what());
  }
}

// Serves one scenario: projects_ and defaults_ are filled by Read and not cleared, so a second
// Read on the same object would still see the first one's projects.
class ScenarioReader {
 public:
  // Relative files are taken from here. For a bare file name the parent path is empty, and they
  // are then taken from the current directory.
  explicit ScenarioReader(const std::string& path) : dir_(fs::u8path(path).parent_path()) {}

  Scenario Read(const Json& root, const std::string& path) {
    const model::JsonReader top = model::JsonReader::Top(root, "scenario");
    top.Only({"description", "project", "projects", "defaults", "cases"});
    Scenario scenario;
    scenario.path = path;
    scenario.description = top.String("description");
    // An entry may be the name of one stored before it, since Document searches what projects_
    // holds so far.
    if (top.Has("projects")) {
      for (const auto& [name, project] : top.At("projects").Members()) {
        projects_[name] = Document(project);
      }
    }
    if (top.Has("defaults")) {
      defaults_ = top.At("defaults").value();
      // A case's "name" and "underProfiles" are not accepted as defaults: the one must be unique,
      // the other is read from the case's row alone.
      model::JsonReader(defaults_, "defaults")
          .Only({"project", "change", "comp", "settings", "steps", "expect", "tolerance",
                 "alertTitle", "codeWhenThrown", "settingsFileUnwritable"});
    }
    // A project at the top is stored as the default one, so Field needs no separate rule for it;
    // giving both would leave it unclear which counts.
    if (top.Has("project")) {
      if (defaults_.contains("project")) top.At("project").Fail("given here and in defaults");
      defaults_["project"] = top.At("project").value();
    }
    std::set<std::string> names;
    for (const model::JsonReader& row : top.At("cases").Elements()) {
      Case c = ReadCase(row);
      if (!names.insert(c.name).second) row.Fail("another case has the name \"" + c.name + "\"");
      scenario.cases.push_back(std::move(c));
    }
    if (scenario.cases.empty()) top.At("cases").Fail("no cases");
    return scenario;
  }

 private:
  // A project: a name from "projects", a document file beside the scenario, or a document.
  Json Document(const model::JsonReader& project) const {
    // Tried in this order: a document written in place, a name from "projects", a file. A stored
    // name therefore hides a file called the same.
    if (project.value().is_object()) return project.value();
    if (!project.value().is_string()) project.Fail("expected a project name, a path or a document");
    const std::string ref = project.value().get<std::string>();
    auto named = projects_.find(ref);
    if (named != projects_.end()) return named->second;
    return ReadJsonFile(dir_ / fs::u8path(ref), project);
  }

  // The case's own field, else the default; for "expect" and "change" the two are merged member
  // by member, the case's members winning.
  std::optional<model::JsonReader> Field(const model::JsonReader& row, const char* field,
                                         Json* merged) const {
    const bool has_default = defaults_.contains(field);
    const bool mergeable = std::string(field) == "expect" || std::string(field) == "change";
    if (mergeable && has_default && row.Has(field)) {
      model::JsonReader own = row.At(field);
      // Both must be objects; their members are checked when they are read.
      own.Members();
      model::JsonReader(defaults_.at(field), "defaults." + std::string(field)).Members();
      *merged = defaults_.at(field);
      // Only the top level is merged. With a default {"keys": A, "undo": B} and a case's {"keys":
      // C} the result is {"keys": C, "undo": B}; nothing of A is kept.
      merged->update(own.value());
      // The reader is made on *merged, so the caller keeps that Json for as long as it uses the
      // reader. The place is the case's own, even for a member that came from the defaults.
      return model::JsonReader(*merged, own.where());
    }
    if (row.Has(field)) return row.At(field);
    if (has_default)
      return model::JsonReader(defaults_.at(field), "defaults." + std::string(field));
    return std::nullopt;
  }

  Case ReadCase(const model::JsonReader& row) {
    row.Only({"name", "project", "change", "comp", "settings", "steps", "expect", "underProfiles",
              "tolerance", "alertTitle", "codeWhenThrown", "settingsFileUnwritable"});
    Case c;
    c.where = row.where();
    c.name = row.String("name");
    if (c.name.empty()) row.Fail("every case needs a \"name\" that says what it shows");
    // Field writes to its last argument just for "change" and "expect", which have a Json of their
    // own below; the other fields share this one, and it stays untouched.
    Json scratch;
    // Read ahead of "change", whose paths are resolved in this composition.
    if (auto comp = Field(row, "comp", &scratch)) c.comp = String(*comp);
    auto project = Field(row, "project", &scratch);
    if (!project) row.Fail("no \"project\" (give one here, in defaults or at the top)");
    c.document = Document(*project);
    Json merged_change;
    if (auto change = Field(row, "change", &merged_change)) {
      // c.document is the case's own copy, so the change does not reach other cases that use the
      // same project.
      c.document = ChangedDocument(c.document, *change, c.comp);
    }
    if (auto settings = Field(row, "settings", &scratch)) c.settings = Settings(*settings);
    // Steps are not merged: a case that gives its own replaces the default ones entirely.
    if (auto steps = Field(row, "steps", &scratch)) {
      for (const model::JsonReader& step : steps->Elements()) c.steps.push_back(ReadStep(step));
    }
    Json merged_expect;
    if (auto expect = Field(row, "expect", &merged_expect)) {
      // Checked after merging, so the members taken from the defaults are covered too.
      CheckExpect(*expect);
      c.expect = expect->value();
    }
    if (row.Has("underProfiles")) {
      for (const auto& [name, under] : row.At("underProfiles").Members()) {
        if (!model::FindHostProfile(name)) under.Fail("no host profile is named so");
        if (!under.Has("why") || String(under.At("why")).empty()) {
          under.Fail("say \"why\" the host makes the case differ there");
        }
        // Starts from the case's expectation with the defaults already merged in, or from an empty
        // object when there is none. Each member given for the profile then replaces the whole
        // member of that name.
        Json merged = c.expect.is_null() ? Json::object() : c.expect;
        for (const auto& [member, value] : under.Members()) {
          // "why" is there for the reader of the file; CheckExpect would refuse it as an unknown
          // field.
          if (member != "why") merged[member] = value.value();
        }
        CheckExpect(model::JsonReader(merged, under.where()));
        c.expect_under[name] = std::move(merged);
      }
    }
    if (auto tolerance = Field(row, "tolerance", &scratch)) {
      if (!tolerance->value().is_number() || tolerance->value().get<double>() < 0) {
        tolerance->Fail("expected a number of 0 or more");
      }
      c.tolerance = tolerance->value().get<double>();
    }
    if (auto title = Field(row, "alertTitle", &scratch)) c.alert_title = String(*title);
    if (auto code = Field(row, "codeWhenThrown", &scratch)) {
      if (!code->value().is_number_integer()) code->Fail("expected an error code");
      c.code_when_thrown = code->value().get<A_Err>();
    }
    if (auto unwritable = Field(row, "settingsFileUnwritable", &scratch)) {
      if (!unwritable->value().is_boolean()) unwritable->Fail("expected true or false");
      c.settings_file_unwritable = unwritable->value().get<bool>();
    }
    return c;
  }

  static std::string String(const model::JsonReader& at) {
    if (!at.value().is_string()) at.Fail("expected a string");
    return at.value().get<std::string>();
  }

  // Flattens section -> key -> text into one list: {"A": {"x": "1", "y": "2"}} gives two entries,
  // both with section "A".
  static std::vector<SettingText> Settings(const model::JsonReader& at) {
    std::vector<SettingText> settings;
    for (const auto& [section, keys] : at.Members()) {
      for (const auto& [key, text] : keys.Members()) {
        settings.push_back({section, key, String(text)});
      }
    }
    return settings;
  }

  Step ReadStep(const model::JsonReader& at) const {
    at.Only({"select", "command", "undo", "restart", "settings", "script", "scriptFile"});
    // Together with the check of the names above, this lets the last else below take the field to
    // be "scriptFile" without asking.
    if (at.value().size() != 1) at.Fail("a step does one thing: give exactly one field");
    Step step;
    step.where = at.where();
    if (at.Has("select")) {
      step.kind = Step::Kind::kSelect;
      // Only the member names are checked; the paths need a project and are looked up by Select.
      at.At("select").Only({"layers", "properties", "keys"});
      step.select = at.At("select").value();
    } else if (at.Has("command")) {
      step.kind = Step::Kind::kCommand;
      step.text = String(at.At("command"));
    } else if (at.Has("undo")) {
      step.kind = Step::Kind::kUndo;
      const Json& undo = at.At("undo").value();
      // A whole number from 1 up is the count, and true leaves the default count of 1. 0 fails the
      // first test and is no boolean, so it is refused, as are false and a text.
      if (undo.is_number_integer() && undo.get<int>() >= 1) {
        step.count = undo.get<int>();
      } else if (!undo.is_boolean() || !undo.get<bool>()) {
        at.At("undo").Fail("expected true or a number of steps");
      }
    } else if (at.Has("restart")) {
      step.kind = Step::Kind::kRestart;
      if (at.At("restart").value() != Json(true)) at.At("restart").Fail("expected true");
    } else if (at.Has("settings")) {
      step.kind = Step::Kind::kSettings;
      step.settings = Settings(at.At("settings"));
    } else if (at.Has("script")) {
      step.kind = Step::Kind::kScript;
      step.text = String(at.At("script"));
    } else {
      step.kind = Step::Kind::kScript;
      // The file is loaded while the scenario is read, so a missing script fails before any step
      // runs. From here on the step is the same as one with its script written in place.
      const fs::path file = dir_ / fs::u8path(String(at.At("scriptFile")));
      try {
        if (!model::ReadInputFile(file.u8string(), &step.text)) {
          at.At("scriptFile").Fail("cannot read " + file.u8string());
        }
      } catch (const model::InputRefused& e) {
        at.At("scriptFile").Fail(e.what());
      }
    }
    return step;
  }

  static void CheckExpect(const model::JsonReader& expect) {
    expect.Only({"alerts", "info", "undo", "keys", "layers", "settings", "records",
                 "projectUnchanged", "misbehaviour", "errors", "standIn", "result", "code",
                 "calls"});
    for (const char* list : {"info", "undo", "misbehaviour", "errors", "standIn"}) {
      if (!expect.Has(list)) continue;
      // String and Members are called in this function for their checks alone; what they return is
      // dropped.
      for (const model::JsonReader& text : expect.At(list).Elements()) String(text);
    }
    if (expect.Has("alerts")) {
      for (const model::JsonReader& alert : expect.At("alerts").Elements()) {
        // An alert written as plain text gives no title here; the case's alert_title is kept for
        // those.
        if (alert.value().is_string()) continue;
        alert.Only({"title", "text"});
        String(alert.At("title"));
        String(alert.At("text"));
      }
    }
    for (const char* object : {"keys", "layers", "settings", "records", "calls"}) {
      // Members refuses a value that is not an object. What is inside is left unchecked here.
      if (expect.Has(object)) expect.At(object).Members();
    }
    if (expect.Has("projectUnchanged") && !expect.At("projectUnchanged").value().is_boolean()) {
      expect.At("projectUnchanged").Fail("expected true or false");
    }
  }

  fs::path dir_;
  std::map<std::string, Json> projects_;
  Json defaults_ = Json::object();
};

}  // namespace

Scenario ReadScenarioText(const std::string& text, const std::string& path) {
  try {
    Json root;
    try {
      // A parse error becomes a ScenarioError inside the outer try, so it gets the path in front
      // like the others: "a.json: not JSON: ...".
      root = model::ParseJson(text);
    } catch (const Json::exception& e) {
      throw ScenarioError(std::string("not JSON: ") + e.what());
    }
    return ScenarioReader(path).Read(root, path);
  } catch (const ScenarioError& e) {
    throw ScenarioError(path + ": " + e.what());
  }
}

Scenario ReadScenario(const std::string& path) {
  std::string text;
  // This message names the path itself, because it is thrown outside ReadScenarioText, which adds
  // it to the rest.
  if (!model::ReadInputFile(path, &text)) throw ScenarioError(path + ": cannot be read");
  return ReadScenarioText(text, path);
}

}  // namespace hostsim
