/*
 * Turns nested Begin and End calls into single undo steps, each holding the project as it was
 * before the outermost Begin.
 */
#include "model/undo_history.h"

namespace hostsim::model {

void UndoHistory::Begin(const std::string& name, const Project& now) {
  if (depth_++ > 0) return;
  name_ = name;
  before_ = now;
}

bool UndoHistory::End(const Project& now) {
  if (depth_ == 0) return false;
  // After two Begins, the first End stops here with depth 1 and makes no step.
  if (--depth_ > 0) return true;
  if (before_ != now) steps_.push_back({name_, std::move(before_)});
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
