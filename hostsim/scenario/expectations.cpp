/*
 * Compares what a finished case left behind with what the case expects, and returns the
 * differences as mismatches with expected and actual lines. CheckExpectations builds one Checker,
 * whose Check runs the section checks in a fixed order; each reads the host, the runs or the case
 * record and appends to one shared list, so a mismatch does not stop the later checks. JSON values
 * go through CompareJson, lists of text through plain or substring comparison. Stored records are
 * first evaluated by ReadRecord in an engine of their own, then compared as JSON.
 */
#include "scenario/expectations.h"

#include <cmath>

#include "model/project/project_paths.h"
#include "model/scripting/script_surface.h"
#include "scenario/project_diff.h"
#include "scenario/project_edits.h"
#include "scenario/value_text.h"

namespace hostsim {

namespace {

using model::AlertRecord;

// An engine for reading stored texts, apart from the session's: reading must not run in the
// session's heap or reach its host.
class SilentHost : public EngineHost {
 public:
  // These do nothing, so a stored text that alerts or writes a line while being read adds nothing
  // to the alerts and Info lines under test.
  void Alert(const std::string&, const std::string&) override {}
  void WriteLn(const std::string&) override {}
  void InstallGlobals(duk_context*) override {}
};

std::vector<std::string> None() {
  return {"(none)"};
}

// Used for reporting after a comparison has failed, so the "(none)" placeholder never takes part
// in the comparison itself.
std::vector<std::string> Lines(const std::vector<std::string>& list) {
  return list.empty() ? None() : list;
}

std::string AlertText(const AlertRecord& alert) {
  return "[" + alert.title + "] " + alert.text;
}

class Checker {
 public:
  Checker(const Case& c, StandIn& stand_in, const CaseRecord& record)
      : case_(c), stand_in_(stand_in), host_(stand_in.host()), record_(record) {}

  std::vector<Mismatch> Check() {
    const Json& expect = case_.expect;
    CheckAlerts(expect.contains("alerts") ? expect.at("alerts") : Json::array());
    if (expect.contains("info")) CheckList("Info lines", expect.at("info"), host_.info_lines());
    if (expect.contains("undo")) CheckList("undo steps", expect.at("undo"), host_.UndoStepNames());
    if (expect.contains("keys")) CheckKeys(expect.at("keys"));
    if (expect.contains("layers")) CheckLayers(expect.at("layers"));
    if (expect.contains("settings")) CheckSettings(expect.at("settings"));
    if (expect.contains("records")) CheckRecords(expect.at("records"));
    if (expect.contains("projectUnchanged")) CheckUnchanged(expect.at("projectUnchanged"));
    CheckContaining("misbehaviour",
                    expect.contains("misbehaviour") ? expect.at("misbehaviour") : Json::array(),
                    stand_in_.Misbehaviour());
    CheckContaining("script errors",
                    expect.contains("errors") ? expect.at("errors") : Json::array(), Errors());
    CheckContaining("stand-in failures",
                    expect.contains("standIn") ? expect.at("standIn") : Json::array(),
                    host_.settings().write_failures());
    if (expect.contains("result")) CheckResult(expect.at("result"));
    if (expect.contains("code")) CheckCode(expect.at("code"));
    if (expect.contains("calls")) CheckCalls(expect.at("calls"));
    return mismatches_;
  }

 private:
  void Add(const std::string& what, std::vector<std::string> expected,
           std::vector<std::string> actual) {
    mismatches_.push_back({what, std::move(expected), std::move(actual)});
  }

  bool Near(double expected, double actual) const {
    // The tolerance is absolute up to a magnitude of 1 and relative above it: at 0.001, an
    // expected 0.5 may be off by 0.001 and an expected 200 by 0.2.
    return std::fabs(expected - actual) <= case_.tolerance * std::max(1.0, std::fabs(expected));
  }

  // Compares expected with actual: numbers within the tolerance, everything else exactly. With
  // partial, an object need only have the members expected of it.
  void CompareJson(const std::string& what, const Json& expected, const Json& actual,
                   bool partial) {
    if (expected.is_number() && actual.is_number()) {
      if (!Near(expected.get<double>(), actual.get<double>())) {
        Add(what, {JsonText(expected)}, {JsonText(actual)});
      }
      return;
    }
    // Arrays of equal length are compared element by element, so a mismatch names its index, as in
    // "what[2]". Arrays of different lengths fall through to the last comparison and are reported
    // whole, as are values of different types.
    if (expected.is_array() && actual.is_array() && expected.size() == actual.size()) {
      for (size_t i = 0; i < expected.size(); ++i) {
        CompareJson(what + "[" + std::to_string(i) + "]", expected[i], actual[i], partial);
      }
      return;
    }
    if (expected.is_object() && actual.is_object()) {
      for (const auto& member : expected.items()) {
        const std::string place = what + "." + member.key();
        if (!actual.contains(member.key())) {
          Add(place, {JsonText(member.value())}, {"(missing)"});
        } else {
          CompareJson(place, member.value(), actual.at(member.key()), partial);
        }
      }
      // The loop above has covered every expected member; what remains is to report members that
      // the actual object has beyond them, which a partial comparison allows.
      if (partial) return;
      for (const auto& member : actual.items()) {
        if (!expected.contains(member.key())) {
          Add(what + "." + member.key(), {"(missing)"}, {JsonText(member.value())});
        }
      }
      return;
    }
    if (expected != actual) Add(what, {JsonText(expected)}, {JsonText(actual)});
  }

  // The fields expected of a key or layer, each named after the object ("Title inPoint").
  void CompareFields(const std::string& what, const Json& expected, const Json& actual) {
    for (const auto& [field, value] : expected.items()) {
      if (!actual.contains(field)) {
        Add(what + " " + field, {JsonText(value)}, {"(no such field)"});
      } else {
        // Passing true for partial carries down into nested objects and array elements, so a case
        // may leave out members at any depth, though arrays must still match in length.
        CompareJson(what + " " + field, value, actual.at(field), true);
      }
    }
  }

  void CheckAlerts(const Json& expected) {
    std::vector<std::string> want, got;
    for (const Json& alert : expected) {
      if (alert.is_string()) {
        // A bare string gives just the text and takes the case's own alert title; the object form
        // names both, and a member left out of it becomes empty.
        want.push_back(AlertText({alert.get<std::string>(), case_.alert_title}));
      } else {
        want.push_back(AlertText({alert.value("text", ""), alert.value("title", "")}));
      }
    }
    for (const AlertRecord& alert : host_.alerts()) got.push_back(AlertText(alert));
    // Order and count matter here: the same alerts in another order are a mismatch, and both full
    // lists are reported.
    if (want != got) Add("alerts", Lines(want), Lines(got));
  }

  void CheckList(const std::string& what, const Json& expected,
                 const std::vector<std::string>& actual) {
    std::vector<std::string> want;
    for (const Json& line : expected)
      want.push_back(line.is_string() ? line.get<std::string>() : JsonText(line));
    if (want != actual) Add(what, Lines(want), Lines(actual));
  }

  // Each expected text must be found in the actual entry at its place, and there must be as
  // many: the texts hold lines and wording that are not the point of a case.
  void CheckContaining(const std::string& what, const Json& expected,
                       const std::vector<std::string>& actual) {
    bool same = expected.size() == actual.size();
    std::vector<std::string> want;
    for (size_t i = 0; i < expected.size(); ++i) {
      const std::string part = expected[i].is_string() ? expected[i].get<std::string>() : "";
      want.push_back("... " + part + " ...");
      // The short circuit guards the index: when the sizes differ, same is false from the start
      // and actual[i] is never read, even where expected is the longer list. The loop still runs
      // to the end so that the report shows every expected part.
      same = same && actual[i].find(part) != std::string::npos;
    }
    if (!same) Add(what, Lines(want), Lines(actual));
  }

  std::vector<std::string> Errors() const {
    std::vector<std::string> errors;
    for (const ScriptRun& run : stand_in_.runs()) {
      // Errors keep the order of the runs, which is the order the case must list them in. Runs
      // without an error take no place in the list.
      if (run.outcome.error) errors.push_back(run.origin + ": " + *run.outcome.error);
    }
    return errors;
  }

  void CheckKeys(const Json& expected) {
    for (const auto& [path, keys] : expected.items()) {
      for (const auto& [index, fields] : keys.items()) {
        const std::string what = path + " key " + index;
        int k = std::atoi(index.c_str());
        const model::Key* key = host_.FindKey(path, k, case_.comp);
        if (key == nullptr) {
          Add(what, {JsonText(fields)}, {"(no such key)"});
          // A missing key is one mismatch carrying all its expected fields; the remaining keys are
          // still checked.
          continue;
        }
        CompareFields(what, fields, KeyJson(*key));
      }
    }
  }

  void CheckLayers(const Json& expected) {
    for (const auto& [path, fields] : expected.items()) {
      const model::Layer* layer = host_.FindLayer(path, case_.comp);
      if (layer == nullptr) {
        Add(path, {JsonText(fields)}, {"(no such layer)"});
        continue;
      }
      // These three fields are all a case can ask of a layer. Another name is reported by
      // CompareFields as "(no such field)", so a new field has to be added here before cases can
      // use it.
      const Json actual = {
          {"inPoint", layer->in_point}, {"outPoint", layer->out_point}, {"locked", layer->locked}};
      CompareFields(path, fields, actual);
    }
  }

  void CheckSettings(const Json& expected) {
    for (const auto& [section, keys] : expected.items()) {
      for (const auto& [key, text] : keys.items()) {
        std::optional<std::string> stored = host_.settings().Peek(section, key);
        const std::string what = "setting " + section + "/" + key;
        // A value that is not a string, such as null, expects the setting to be absent. Stored
        // text is compared character for character; CheckRecords is the check that looks at its
        // meaning instead.
        const std::string want = text.is_string() ? text.get<std::string>() : "(not stored)";
        const std::string got = stored ? *stored : "(not stored)";
        if (want != got) Add(what, {want}, {got});
      }
    }
  }

  void CheckRecords(const Json& expected) {
    for (const auto& [section, keys] : expected.items()) {
      for (const auto& [key, want] : keys.items()) {
        const std::string what = "record " + section + "/" + key;
        std::optional<std::string> stored = host_.settings().Peek(section, key);
        if (!stored) {
          // An expected null is met by a setting that is not stored. If something is stored, it is
          // read and compared with null like any other value.
          if (!want.is_null()) Add(what, {JsonText(want)}, {"(not stored)"});
          continue;
        }
        Json record;
        std::string error;
        if (!ReadRecord(*stored, &record, &error)) {
          // The raw stored text is reported next to the error, since the error alone would not
          // show what was stored.
          Add(what, {JsonText(want)}, {"(does not read: " + error + ")", *stored});
          continue;
        }
        // Unlike keys and layers, records are compared in full, so a member the case does not
        // expect is a mismatch too.
        CompareJson(what, want, record, false);
      }
    }
  }

  void CheckUnchanged(const Json& expected) {
    std::vector<std::string> changes = ProjectDiff(record_.before, host_.project());
    const bool unchanged = changes.empty();
    // The expectation works both ways: true fails on any difference and lists the changes, while
    // false fails when nothing changed.
    if (unchanged != expected.get<bool>()) {
      Add("project unchanged", {expected.get<bool>() ? "unchanged" : "changed"},
          unchanged ? std::vector<std::string>{"unchanged"} : changes);
    }
  }

  void CheckResult(const Json& expected) {
    const std::vector<ScriptRun>& runs = stand_in_.runs();
    std::string got = "(no script ran)";
    if (!runs.empty()) {
      const ScriptOutcome& last = runs.back().outcome;
      // A run that gave no result is compared as text holding its error, so the mismatch shows why
      // there was none.
      got = last.result ? *last.result : "(no result: " + last.error.value_or("") + ")";
    }
    const std::string want =
        expected.is_string() ? expected.get<std::string>() : JsonText(expected);
    if (want != got) Add("result of the last run", {want}, {got});
  }

  void CheckCode(const Json& expected) {
    const std::string got =
        record_.command_code ? std::to_string(*record_.command_code) : "(no command ran)";
    // Both sides are compared as text, so a case that expects a code also fails when no command
    // ran.
    if (JsonText(expected) != got) Add("code of the last command", {JsonText(expected)}, {got});
  }

  // "*" stands for every operation the expectation does not name, so that a case can say a run
  // called nothing else: an operation added to the script surface is then counted too.
  void CheckCalls(const Json& expected) {
    for (const auto& [operation, count] : expected.items()) {
      // Named operations are checked first and "*" is left for the loop below. With one operation
      // at 2 and "*" at 0, that operation must have been called twice and every other one on the
      // surface not at all.
      if (operation != "*") CheckCall(operation, count);
    }
    if (!expected.contains("*")) return;
    for (const model::Operation& op : model::ScriptSurface()) {
      if (!expected.contains(op.name)) CheckCall(op.name, expected.at("*"));
    }
  }

  void CheckCall(const std::string& operation, const Json& count) {
    const int got = host_.Calls(operation);
    // A count that is not a number can never match, so it is reported instead of being taken as
    // zero.
    if (!count.is_number() || count.get<double>() != got) {
      Add("calls of " + operation + " in the last run", {JsonText(count)}, {std::to_string(got)});
    }
  }

  const Case& case_;
  StandIn& stand_in_;
  model::ScriptHost& host_;
  const CaseRecord& record_;
  std::vector<Mismatch> mismatches_;
};

}  // namespace

std::vector<Mismatch> CheckExpectations(const Case& c, StandIn& stand_in,
                                        const CaseRecord& record) {
  return Checker(c, stand_in, record).Check();
}

// Returns true with the parsed value in record, or false with the reason in error. Each call makes
// a new engine, so globals set by one stored text do not reach the next.
bool ReadRecord(const std::string& text, Json* record, std::string* error) {
  SilentHost host;
  DukEngine engine(host);
  // The text goes in as a string literal, every character past ASCII escaped.
  const std::string literal = Json(text).dump(-1, ' ', true);
  // The text is evaluated as script because it need not be strict JSON: ({mode:"key"}) has an
  // unquoted name, and JSON.stringify turns it into {"mode":"key"}, which the parser below
  // accepts.
  ScriptOutcome outcome = engine.EvalHostSide("JSON.stringify(eval(" + literal + "))");
  if (outcome.error) {
    *error = *outcome.error;
    return false;
  }
  // JSON.stringify gives undefined for a value with no JSON form, such as a function. A stored
  // string "undefined" is not mistaken for it, because its result carries quotes.
  if (outcome.result == "undefined") {
    *error = "it reads as undefined";
    return false;
  }
  try {
    *record = Json::parse(outcome.result.value_or(""));
  } catch (const Json::parse_error& e) {
    *error = e.what();
    return false;
  }
  return true;
}

}  // namespace hostsim
