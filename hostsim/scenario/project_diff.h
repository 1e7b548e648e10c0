// What changed in a project between two moments, in short lines a user can read: layers' in and
// out points and locks, keys added or removed, and each key's value, eases, interpolation types
// and continuity. The selection is left out: it is the user's, not the command's.
#ifndef QUENVARLITH_HOSTSIM_SCENARIO_PROJECT_DIFF_H
#define QUENVARLITH_HOSTSIM_SCENARIO_PROJECT_DIFF_H

#include <string>
#include <vector>

#include "model/project/project.h"

namespace hostsim {

// One line per changed layer or key, as "Title/Transform/Position key 2: in type LINEAR ->
// BEZIER; out ease [0 @ 16.67%] -> [12 @ 75%]". Compositions are named when there are several.
std::vector<std::string> ProjectDiff(const model::Project& before, const model::Project& after);

}  // namespace hostsim

#endif  // QUENVARLITH_HOSTSIM_SCENARIO_PROJECT_DIFF_H
