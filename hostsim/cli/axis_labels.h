// What a property's graphs are labelled with: its value and speed axes in the property's own
// units, and the names of the lines (one per dimension, or one for a distance along the path).
#ifndef QUENVARLITH_HOSTSIM_CLI_AXIS_LABELS_H
#define QUENVARLITH_HOSTSIM_CLI_AXIS_LABELS_H

#include <string>
#include <vector>

#include "model/project/project.h"

namespace hostsim {

struct AxisLabels {
  std::string value;  // "Opacity (%)"
  std::string speed;  // "speed (%/s)"
  std::vector<std::string> dimensions;
  std::vector<std::string> speed_dimensions;
};

AxisLabels LabelsFor(const model::PropertyNode& property);

}  // namespace hostsim

#endif  // QUENVARLITH_HOSTSIM_CLI_AXIS_LABELS_H
