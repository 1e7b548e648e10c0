#include "scenario/run_account.h"

#include <algorithm>

#include "scenario/project_diff.h"

namespace hostsim {

RunMark MarkNow(StandIn& stand_in) {
  RunMark mark;
  model::ScriptHost& host = stand_in.host();
  mark.alerts = host.alerts().size();
  mark.info_lines = host.info_lines().size();
  // Counts the steps made rather than the names kept, since the length of a full history no longer
  // grows.
  mark.undo_steps = host.UndoStepsMade();
  mark.runs = stand_in.runs().size();
  mark.misbehaviour = stand_in.Misbehaviour().size();
  mark.project = host.project();
  return mark;
}

void PrintAccount(StandIn& stand_in, const RunMark& mark, std::ostream& out) {
  model::ScriptHost& host = stand_in.host();
  for (size_t i = mark.alerts; i < host.alerts().size(); ++i) {
    const model::AlertRecord& alert = host.alerts()[i];
    out << "  alert \"" << alert.title << "\": " << alert.text << "\n";
  }
  for (size_t i = mark.info_lines; i < host.info_lines().size(); ++i) {
    out << "  Info: " << host.info_lines()[i] << "\n";
  }
  for (size_t i = mark.runs; i < stand_in.runs().size(); ++i) {
    const ScriptOutcome& outcome = stand_in.runs()[i].outcome;
    if (outcome.error) out << "  the script ended with an error: " << *outcome.error << "\n";
  }
  // The history keeps only the host's undo levels: the new steps are its last ones.
  const std::vector<std::string> steps = host.UndoStepNames();
  // With 40 steps at the mark and 45 now, the last 5 names are printed; if the history holds just
  // 3, min limits it to those and keeps the start index below from wrapping around.
  const size_t made = std::min(host.UndoStepsMade() - mark.undo_steps, steps.size());
  for (size_t i = steps.size() - made; i < steps.size(); ++i) {
    out << "  undo step: \"" << steps[i] << "\"\n";
  }
  const std::vector<std::string> changes = ProjectDiff(mark.project, host.project());
  if (changes.empty()) out << "  the project is unchanged\n";
  for (const std::string& change : changes) out << "  changed: " << change << "\n";
  const std::vector<std::string> misbehaviour = stand_in.Misbehaviour();
  for (size_t i = mark.misbehaviour; i < misbehaviour.size(); ++i) {
    out << "  misbehaviour: " << misbehaviour[i] << "\n";
  }
}

}  // namespace hostsim
