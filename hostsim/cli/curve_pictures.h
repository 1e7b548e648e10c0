// Pictures of properties' value and speed graphs, before and after a command: the stand-in
// samples each property's curve and hands the samples to plot_curves.py, which draws them with
// matplotlib as PNG or SVG (by the output's extension). A picture of layers instead shows each
// layer's bar, from its in point to its out point, against its keys' times, as the timeline does.
#ifndef QUENVARLITH_HOSTSIM_CLI_CURVE_PICTURES_H
#define QUENVARLITH_HOSTSIM_CLI_CURVE_PICTURES_H

#include <string>
#include <vector>

#include "model/project/project.h"

namespace hostsim {

// One property in a picture: its path, as it is before and after (either may be null, not
// both). The properties must outlive the drawing.
struct PlottedProperty {
  std::string path;
  const model::PropertyNode* before = nullptr;
  const model::PropertyNode* after = nullptr;
};

// One layer in a picture of layers: its path, as it is before and after (either may be null, not
// both). The layers must outlive the drawing.
struct PlottedLayer {
  std::string path;
  const model::Layer* before = nullptr;
  const model::Layer* after = nullptr;
};

struct CurvePicture {
  std::string out;  // .png or .svg
  std::string title;
  std::vector<PlottedProperty> properties;  // one row each
  std::vector<PlottedLayer> layers;         // one lane each, in a picture without properties
};

// Draws every picture with one run of the drawing script. Gives an empty text, or why it failed
// (a property whose values are not numbers, a picture of both properties and layers, or the
// drawing itself).
std::string DrawCurvePictures(const std::vector<CurvePicture>& pictures);

}  // namespace hostsim

#endif  // QUENVARLITH_HOSTSIM_CLI_CURVE_PICTURES_H
