/*
 * Builds the texts that label a property's value and speed graphs. The match name picks the units
 * from a fixed table, and a curve built from the property tells how many value lines and speed
 * lines there are. From these come the two axis titles and one name for each line.
 */
#include "cli/axis_labels.h"

#include <cstring>

#include "model/keys/curve.h"

namespace hostsim {
namespace {

// The units of the properties the host documents by match name; others are told in the
// property's own value units.
struct KnownUnits {
  const char* match_name;
  const char* units;
};
const KnownUnits kKnownUnits[] = {
    {"ADBE Position", "px"},
    {"ADBE Position_0", "px"},
    {"ADBE Position_1", "px"},
    {"ADBE Position_2", "px"},
    {"ADBE Anchor Point", "px"},
    {"ADBE Scale", "%"},
    {"ADBE Opacity", "%"},
    {"ADBE Rotate X", "°"},
    {"ADBE Rotate Y", "°"},
    {"ADBE Rotate Z", "°"},
    {"ADBE Orientation", "°"},
    {"ADBE Drop Shadow-0004", "px"},  // the Drop Shadow effect's Distance
};

const char* UnitsOf(const std::string& match_name) {
  for (const KnownUnits& known : kKnownUnits) {
    if (match_name == known.match_name) return known.units;
  }
  return nullptr;
}

}  // namespace

AxisLabels LabelsFor(const model::PropertyNode& property) {
  const char* units = UnitsOf(property.match_name);
  const bool colour = property.kind == model::ValueKind::kColor;
  AxisLabels labels;
  labels.value = property.name + (units ? std::string(" (") + units + ")" : "");
  const model::Curve curve(property);
  // Several value dimensions sharing one speed mean a speed measured along the path. A
  // two-dimensional property in px then has value lines X and Y, but one speed line under the
  // title "speed along the path (px/s)".
  const bool along_path = curve.speed_dimensions() == 1 && curve.dimensions() > 1;
  labels.speed = std::string(along_path ? "speed along the path" : "speed") + " (" +
                 (units ? units : "units") + "/s)";
  const char* const names[] = {"X", "Y", "Z", "W"};
  const char* const channels[] = {"R", "G", "B", "A"};
  for (int d = 0; d < curve.dimensions(); ++d) {
    // The remainder keeps the index inside the four names, so a fifth dimension would start again
    // at X or R.
    labels.dimensions.push_back(curve.dimensions() == 1 ? property.name
                                : colour                ? channels[d % 4]
                                                        : names[d % 4]);
  }
  labels.speed_dimensions =
      along_path ? std::vector<std::string>{"along the path"} : labels.dimensions;
  return labels;
}

}  // namespace hostsim
