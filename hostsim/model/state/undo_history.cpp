/*
 * Keeps whole-project snapshots for undo, taken when the outermost group opens and compared with
 * the project when it closes.
 */
#include "model/state/undo_history.h"

#include <algorithm>

namespace hostsim::model {

void UndoHistory::Begin(const std::string& name, const Project& now) {
  if (depth_++ > 0) return;
  name_ = name;
  before_ = now;
}

void UndoHistory::set_levels(int levels) {
  levels_ = std::clamp(levels, kFewestUndoLevels, kMostUndoLevels);
  DropPastLevels();
}

void UndoHistory::Push(UndoStep step) {
  steps_.push_back(std::move(step));
  ++steps_made_;
  DropPastLevels();
}

void UndoHistory::DropPastLevels() {
  if (steps_.size() <= static_cast<size_t>(levels_)) return;
  // Oldest steps sit at the front: with 5 steps and 3 levels, the first 2 go.
  steps_.erase(steps_.begin(), steps_.end() - levels_);
}

bool UndoHistory::End(const Project& now) {
  if (depth_ == 0) return false;
  if (--depth_ > 0) return true;
  // The snapshot is moved into the step, so before_ is reset below instead of being left in a
  // moved-from state.
  if (before_ != now) Push({name_, std::move(before_)});
  before_ = Project{};
  name_.clear();
  return true;
}

std::optional<UndoStep> UndoHistory::Pop() {
  if (steps_.empty()) return std::nullopt;
  UndoStep step = std::move(steps_.back());
  steps_.pop_back();
  return step;
}

void UndoHistory::Clear() {
  depth_ = 0;
  name_.clear();
  before_ = Project{};
  steps_.clear();
}

}  // namespace hostsim::model
