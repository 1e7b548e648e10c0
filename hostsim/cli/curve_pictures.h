// Pictures of properties' value and speed graphs, before and after a command: the stand-in
// samples each property's curve and hands the samples to plot_curves.py, which draws them with
// matplotlib as PNG or SVG (by the output's extension).
#ifndef QUENVARLITH_HOSTSIM_CLI_CURVE_PICTURES_H
#define QUENVARLITH_HOSTSIM_CLI_CURVE_PICTURES_H

#include <string>
#include <vector>

#include "model/project.h"

namespace hostsim {

// One property in a picture: its path, as it is before and after (either may be null, not
// both). The properties must outlive the drawing.
struct PlottedProperty {
  std::string path;
  const model::PropertyNode* before = nullptr;
  const model::PropertyNode* after = nullptr;
};

struct CurvePicture {
  std::string out;  // .png or .svg
  std::string title;
  std::vector<PlottedProperty> properties;  // one row each
};

// Draws every picture with one run of the drawing script. Gives an empty text, or why it failed
// (a property whose values are not numbers, or the drawing itself).
std::string DrawCurvePictures(const std::vector<CurvePicture>& pictures);

}  // namespace hostsim

#endif  // QUENVARLITH_HOSTSIM_CLI_CURVE_PICTURES_H
