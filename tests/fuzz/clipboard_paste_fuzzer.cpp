// Fuzzes the stored clipboard text, the one piece of outside input the keyframe script reads, by
// pasting it with the real module in one stand-in host loaded once. Each text is stored under the
// record's setting and pasted onto a fresh copy of a small project; then:
//   - a text that is a record pastes: the Info line "Ease pasted", followed only by the count of
//     keys After Effects refused (a record may hold an interpolation type the host does not
//     know, and the host refuses to test it), and at most one undo step, which restores the
//     project exactly;
//   - any other text is refused before the undo group: the project, the undo history and the Info
//     lines are untouched, and the user is told in the reader's own words, through the module's
//     report, that the stored ease could not be read (an empty one is taken for nothing copied,
//     with its alert);
//   - a paste that ends with an error shows that error to the user, through the module's report;
//   - the text is never run: the settings are exactly as before (the global probe(), which a text
//     may call if it were evaluated, would write one), and nothing is held against the module or
//     the script.
// A broken rule aborts with the text, so that libFuzzer keeps it as a crash.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "model/documents/project_document.h"
#include "record_verdict.h"
#include "script_constants.h"
#include "stand_in.h"

namespace {

const char kProbe[] =
    "function probe() { app.settings.saveSetting(\"fuzz\", \"probe\", \"run\"); return 0; }";

const char kNothingCopied[] = "Nothing copied yet. Use Copy Ease first.";
// What the reader throws for every text it refuses, whatever the engine made of the text.
const char kDamaged[] =
    "The stored ease could not be read: its record is damaged. Copy the ease again with Copy "
    "Ease, then paste.";

struct Session {
  hostsim::StandIn stand_in{"", QUENVARLITH_MODULE_PATH};
  hostsim::model::ProjectDocument document;
};
Session* session = nullptr;

// "Ease not pasted on N keyframe(s): After Effects refused it.", N a count from 1.
bool IsRefusedCount(const std::string& line) {
  const std::string before = "Ease not pasted on ";
  const std::string after = " keyframe(s): After Effects refused it.";
  if (line.size() <= before.size() + after.size() || line.compare(0, before.size(), before) != 0 ||
      line.compare(line.size() - after.size(), after.size(), after) != 0) {
    return false;
  }
  const std::string count = line.substr(before.size(), line.size() - before.size() - after.size());
  return count.find_first_not_of("0123456789") == std::string::npos && count[0] != '0';
}

[[noreturn]] void Fail(const std::string& what, const std::string& text) {
  std::fprintf(stderr, "clipboard fuzz: %s\nstored text (%zu bytes): %s\n", what.c_str(),
               text.size(), text.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  session = new Session;
  const std::string problem = session->stand_in.Start();
  if (!problem.empty()) Fail("the module does not load: " + problem, "");
  // Every input runs the same command text; compiling it once runs each input as compiling it
  // anew would, in a fraction of the time.
  session->stand_in.engine().set_keep_compiled(true);
  session->document = hostsim::model::LoadProjectDocument(QUENVARLITH_FUZZ_PROJECT);
  const hostsim::ScriptOutcome probe = session->stand_in.RunScript(kProbe);
  if (probe.error) Fail("the probe does not install: " + *probe.error, "");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  hostsim::StandIn& stand_in = session->stand_in;
  hostsim::model::ScriptHost& host = stand_in.host();
  host.OpenDocument(session->document);  // a fresh project and undo history
  host.settings().Put(test_support::script::kSection, test_support::script::kKey, text);
  host.ClearRecords();
  const hostsim::model::SettingsStore::Sections settings = host.settings().sections();
  const size_t misbehaviour = stand_in.Misbehaviour().size();

  const hostsim::StandIn::CommandResult command = stand_in.RunCommand("Paste Ease");
  if (!command.found || !command.enabled) Fail("Paste Ease is not in the menu", text);
  const hostsim::ScriptOutcome& outcome = stand_in.runs().back().outcome;
  const std::string error = outcome.error.value_or("");

  if (host.settings().sections() != settings) Fail("the paste wrote a setting: text was run", text);
  if (stand_in.Misbehaviour().size() != misbehaviour) {
    Fail("misbehaviour: " + stand_in.Misbehaviour().back(), text);
  }
  // An empty text is what a refused copy leaves where there was no clipboard: nothing copied.
  // Any other run shows the error it ended with, as the module's report, and nothing else.
  const bool empty = text.empty();
  const std::vector<hostsim::model::AlertRecord>& alerts = host.alerts();
  if (empty) {
    if (alerts.size() != 1 || alerts[0].text != kNothingCopied) Fail("wrong alerts", text);
  } else if (outcome.error) {
    if (alerts.size() != 1 || alerts[0].title != hostsim::HostSession::kReportTitle ||
        alerts[0].text != error) {
      Fail("the error is not shown to the user as the module's report", text);
    }
  } else if (!alerts.empty()) {
    Fail("an alert after a paste: " + alerts[0].text, text);
  }

  const bool grouped = host.Calls("beginUndoGroup") > 0;
  const std::vector<std::string> undo = host.UndoStepNames();
  const fuzz::Verdict verdict = fuzz::JudgeRecordText(text);
  if (!grouped) {
    if (!outcome.error && !empty) Fail("no undo group and no error", text);
    if (!(host.project() == session->document.project)) Fail("refused, but changed", text);
    if (!undo.empty()) Fail("refused, but an undo step", text);
    if (!host.info_lines().empty()) Fail("refused, but an Info line", text);
    if (verdict == fuzz::Verdict::kRecord) Fail("a record was refused: " + error, text);
    if (!empty && error != kDamaged)
      Fail("refused in other words than the reader's: " + error, text);
    stand_in.ForgetRuns();
    return 0;
  }
  if (verdict == fuzz::Verdict::kNotRecord) Fail("not a record, but it was pasted", text);
  if (undo.size() > 1 || (undo.size() == 1 && undo[0] != "Paste Ease")) {
    Fail("the paste made other undo steps than one \"Paste Ease\"", text);
  }
  // An error from a host call inside the group ends the paste there, without the Info line.
  const std::vector<std::string> info = host.info_lines();
  const bool told_right =
      outcome.error ? info.empty()
                    : !info.empty() && info[0] == "Ease pasted" &&
                          (info.size() == 1 || (info.size() == 2 && IsRefusedCount(info[1])));
  if (!told_right) Fail("wrong Info lines after a paste (error: " + error + ")", text);
  if (undo.empty() ? !(host.project() == session->document.project)
                   : !host.Undo() || !(host.project() == session->document.project)) {
    Fail("undo does not restore the project", text);
  }
  stand_in.ForgetRuns();
  return 0;
}
