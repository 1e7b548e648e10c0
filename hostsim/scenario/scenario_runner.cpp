#include "scenario/scenario_runner.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>

#include "model/documents/project_document.h"
#include "model/json/input_file.h"
#include "scenario/project_edits.h"

namespace hostsim {

namespace {

namespace fs = std::filesystem;

// A directory of its own for one case's settings file, removed with everything in it.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    std::random_device random;
    const fs::path base = fs::temp_directory_path();
    for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
      fs::path candidate = base / ("hostsim-case-" + std::to_string(random()));
      std::error_code error;
      // create_directory returns false, without an error, when the directory already exists, so
      // one that belongs to another run is not adopted and the next number is tried.
      if (fs::create_directory(candidate, error)) path_ = candidate;
    }
    if (path_.empty()) throw std::runtime_error("cannot make a scratch directory");
  }
  ~ScratchDirectory() {
    // The error_code form is used because a filesystem exception leaving a destructor would end
    // the program.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

bool RunsCommands(const Case& c) {
  return std::any_of(c.steps.begin(), c.steps.end(),
                     [](const Step& step) { return step.kind == Step::Kind::kCommand; });
}

std::string MenuTexts(const StandIn& stand_in) {
  std::string list;
  for (const std::string& text : stand_in.MenuTexts()) {
    // Items A and B give: it has "A", "B". An empty menu gives an empty text.
    list += (list.empty() ? "it has \"" : ", \"") + text + "\"";
  }
  return list;
}

// Runs the steps; returns what could not be done, or an empty text.
std::string RunSteps(const Case& c, StandIn& stand_in, CaseRecord* record) {
  for (const Step& step : c.steps) {
    switch (step.kind) {
      case Step::Kind::kSelect:
        Select(stand_in.host().model().EditProject(), model::JsonReader(step.select, step.where),
               c.comp);
        break;
      case Step::Kind::kCommand: {
        StandIn::CommandResult result = stand_in.RunCommand(step.text);
        if (!result.found) {
          return step.where + ": the Keyframe Assistant menu has no item \"" + step.text + "\" (" +
                 MenuTexts(stand_in) + ")";
        }
        if (!result.enabled) return step.where + ": \"" + step.text + "\" is disabled";
        // A code other than A_Err_NONE does not stop the steps; it is kept for the expectations,
        // and a later command overwrites it.
        record->command_code = result.code;
        break;
      }
      case Step::Kind::kUndo:
        for (int i = 0; i < step.count; ++i) {
          // With a count of 3 and two entries in the history, two are undone before the third
          // reports the failure.
          if (!stand_in.host().Undo()) return step.where + ": there is nothing to undo";
        }
        break;
      case Step::Kind::kRestart: {
        std::string failed = stand_in.Restart();
        if (!failed.empty()) return step.where + ": after the restart, " + failed;
        break;
      }
      case Step::Kind::kSettings:
        for (const SettingText& setting : step.settings) {
          stand_in.host().settings().Put(setting.section, setting.key, setting.text);
        }
        break;
      case Step::Kind::kScript:
        stand_in.RunScript(step.text);
        break;
    }
  }
  return {};
}

// Pads text to width columns.
std::string Padded(const std::string& text, size_t width) {
  // The comparison comes first because the subtraction is unsigned and would wrap to a huge count
  // for a text longer than width.
  return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

}  // namespace

CaseOutcome RunCase(const Case& given, const std::string& module_path, double time_limit,
                    const model::HostProfile& profile) {
  // A copy, since expectations written for this profile replace the general ones as a whole.
  Case c = given;
  auto under = given.expect_under.find(profile.name);
  if (under != given.expect_under.end()) c.expect = under->second;
  CaseOutcome outcome;
  if (RunsCommands(c) && module_path.empty()) {
    outcome.failure = "the case runs commands: give the module with --module";
    return outcome;
  }
  try {
    // Declared before the host and so destroyed after it: the folder outlives the host that keeps
    // its settings there.
    ScratchDirectory scratch;
    fs::path settings_folder = scratch.path();
    if (c.settings_file_unwritable) {
      // A plain file where the settings file's folder should be: nothing can be written there,
      // whatever the user's rights.
      settings_folder /= "not-a-folder";
      // The temporary stream closes at the end of this statement, so the plain file exists before
      // the host is given a path through it.
      std::ofstream(settings_folder) << "";
    }
    StandIn stand_in((settings_folder / "settings.json").u8string(), module_path);
    stand_in.host().set_profile(profile);
    try {
      stand_in.host().OpenDocumentText(c.document.dump());
    } catch (const model::DocumentError& e) {
      outcome.failure = std::string("the project does not open: ") + e.what();
      return outcome;
    }
    // The settings, the code for a thrown error and the time limit go in before Start, so that
    // they already hold when the module's entry runs.
    for (const SettingText& setting : c.settings) {
      stand_in.host().settings().Put(setting.section, setting.key, setting.text);
    }
    if (c.code_when_thrown) stand_in.set_code_when_thrown(*c.code_when_thrown);
    stand_in.set_time_limit(time_limit);
    std::string failed = stand_in.Start();
    if (!failed.empty()) {
      outcome.failure = "the module does not load: " + failed;
      return outcome;
    }
    CaseRecord record;
    record.before = stand_in.host().project();
    outcome.failure = RunSteps(c, stand_in, &record);
    if (!outcome.failure.empty()) return outcome;
    outcome.mismatches = CheckExpectations(c, stand_in, record);
  } catch (const std::exception& e) {
    outcome.failure = e.what();
    return outcome;
  }
  outcome.passed = outcome.mismatches.empty();
  return outcome;
}

void PrintMismatches(const std::vector<Mismatch>& mismatches, const std::string& indent,
                     std::ostream& out) {
  // The starting widths are the lengths of the headings "check" and "expected", so a column is
  // never narrower than its heading.
  size_t what_width = 5, expected_width = 8;
  for (const Mismatch& m : mismatches) {
    what_width = std::max(what_width, m.what.size());
    for (const std::string& line : m.expected) {
      expected_width = std::max(expected_width, line.size());
    }
  }
  // Long texts (a stored record) would push the actual column far out: past this width, the
  // expected column is left to overflow its row.
  expected_width = std::min<size_t>(expected_width, 60);
  out << indent << Padded("check", what_width) << "  " << Padded("expected", expected_width)
      << "  actual\n";
  for (const Mismatch& m : mismatches) {
    // Three expected lines and one actual line take three rows, with the name on the first only
    // and blanks below the actual line.
    const size_t rows = std::max(m.expected.size(), m.actual.size());
    for (size_t row = 0; row < rows; ++row) {
      const std::string what = row == 0 ? m.what : "";
      const std::string expected = row < m.expected.size() ? m.expected[row] : "";
      const std::string actual = row < m.actual.size() ? m.actual[row] : "";
      out << indent << Padded(what, what_width) << "  " << Padded(expected, expected_width) << "  "
          << actual << "\n";
    }
  }
}

RunTotals RunScenarioFiles(const std::vector<std::string>& paths, const std::string& module_path,
                           const std::string& only, std::ostream& out, double time_limit,
                           const model::HostProfile& profile) {
  RunTotals totals;
  for (const std::string& path : paths) {
    Scenario scenario;
    try {
      scenario = ReadScenario(path);
    } catch (const ScenarioError& e) {
      out << "FAIL  " << e.what() << "\n";
      ++totals.unreadable_files;
      continue;
    } catch (const model::InputRefused& e) {
      out << "FAIL  " << e.what() << "\n";
      ++totals.unreadable_files;
      ++totals.oversized_files;
      continue;
    }
    out << path << (scenario.description.empty() ? "" : ": " + scenario.description);
    // Addresses are compared, not names: the profile goes unmentioned only when it is the very
    // object DocumentedHost returns.
    if (&profile != &model::DocumentedHost()) out << " (host profile " << profile.name << ")";
    out << "\n";
    for (const Case& c : scenario.cases) {
      // A case left out by the filter enters none of the totals.
      if (!only.empty() && c.name.find(only) == std::string::npos) continue;
      ++totals.cases;
      const bool otherwise = c.expect_under.count(profile.name) > 0;
      totals.expected_otherwise += otherwise ? 1 : 0;
      CaseOutcome outcome = RunCase(c, module_path, time_limit, profile);
      out << (outcome.passed ? "  ok    " : "  FAIL  ") << c.name
          << (otherwise ? " (as this host differs)" : "") << "\n";
      if (outcome.passed) continue;
      ++totals.failed;
      if (!outcome.failure.empty()) out << "        " << c.where << ": " << outcome.failure << "\n";
      if (!outcome.mismatches.empty()) PrintMismatches(outcome.mismatches, "        ", out);
    }
  }
  return totals;
}

}  // namespace hostsim
