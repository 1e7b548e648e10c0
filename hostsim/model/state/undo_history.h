// The host's undo groups and undo stack. Groups nest: only the outermost one counts, the inner
// ones merge into it. Closing the outermost group makes one undo step, named after it, when the
// project changed inside it; a group without changes leaves no step, as in the host's Edit menu.
// A step keeps the whole project as it was before, so undoing it restores that state exactly.
// The history keeps as many steps as the host's undo levels, dropping the oldest past that.
#ifndef QUENVARLITH_HOSTSIM_MODEL_STATE_UNDO_HISTORY_H
#define QUENVARLITH_HOSTSIM_MODEL_STATE_UNDO_HISTORY_H

#include <optional>
#include <string>
#include <vector>

#include "model/behaviour/host_behaviour.h"
#include "model/project/project.h"

namespace hostsim::model {

struct UndoStep {
  std::string name;
  Project before;
};

class UndoHistory {
 public:
  // Keeps at most this many steps (kFewestUndoLevels to kMostUndoLevels); fewer than now drops
  // the oldest.
  void set_levels(int levels);
  int levels() const { return levels_; }

  void Begin(const std::string& name, const Project& now);
  // Closes the innermost open group; false when none is open.
  bool End(const Project& now);
  bool open() const { return depth_ > 0; }
  const std::string& open_name() const { return name_; }

  // A step of its own, for a change made outside any group.
  void Push(UndoStep step);
  // Takes the last step off the stack; its project is the state to restore.
  std::optional<UndoStep> Pop();
  const std::vector<UndoStep>& steps() const { return steps_; }
  // Steps made since the history began, including those dropped past the levels and undone: the
  // difference of two readings is the number of steps made between them.
  size_t steps_made() const { return steps_made_; }
  // Forgets every step and any open group, as a restarted host does.
  void Clear();

 private:
  void DropPastLevels();

  int levels_ = kDefaultUndoLevels;
  int depth_ = 0;
  std::string name_;
  Project before_;
  std::vector<UndoStep> steps_;
  size_t steps_made_ = 0;
};

}  // namespace hostsim::model

#endif  // QUENVARLITH_HOSTSIM_MODEL_STATE_UNDO_HISTORY_H
