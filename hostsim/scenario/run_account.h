// The short account a user gets of what one command or script did in the stand-in: the alerts
// and Info lines as the host shows them, an error the host would not show, the undo step and
// what changed in the project.
#ifndef QUENVARLITH_HOSTSIM_SCENARIO_RUN_ACCOUNT_H
#define QUENVARLITH_HOSTSIM_SCENARIO_RUN_ACCOUNT_H

#include <ostream>

#include "model/project/project.h"
#include "stand_in.h"

namespace hostsim {

// Where the records stood before the command, so that only what it added is told.
struct RunMark {
  size_t alerts = 0;
  size_t info_lines = 0;
  size_t undo_steps = 0;  // steps made so far
  size_t runs = 0;
  size_t misbehaviour = 0;
  model::Project project;
};

RunMark MarkNow(StandIn& stand_in);
void PrintAccount(StandIn& stand_in, const RunMark& mark, std::ostream& out);

}  // namespace hostsim

#endif  // QUENVARLITH_HOSTSIM_SCENARIO_RUN_ACCOUNT_H
