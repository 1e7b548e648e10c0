// The properties whose keys a command changed, and the layers whose in or out point it moved,
// found by comparing the project before and after it. The selection is left out: it is the
// user's, not the command's.
#ifndef QUENVARLITH_HOSTSIM_CLI_CHANGED_PROPERTIES_H
#define QUENVARLITH_HOSTSIM_CLI_CHANGED_PROPERTIES_H

#include <string>
#include <vector>

#include "model/project/project.h"

namespace hostsim {

struct ChangedProperty {
  std::string path;  // within its composition, with the composition's name first when several
  const model::PropertyNode* before;
  const model::PropertyNode* after;
};

// In the order of the project after the command. Points into both projects.
std::vector<ChangedProperty> ChangedProperties(const model::Project& before,
                                               const model::Project& after);

struct ChangedLayer {
  std::string path;  // within its composition, with the composition's name first when several
  const model::Layer* before;
  const model::Layer* after;
};

// The layers whose in or out point changed, in the order of the project after the command.
// Points into both projects.
std::vector<ChangedLayer> ChangedLayers(const model::Project& before, const model::Project& after);

}  // namespace hostsim

#endif  // QUENVARLITH_HOSTSIM_CLI_CHANGED_PROPERTIES_H
