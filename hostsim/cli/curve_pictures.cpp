/*
 * Turns properties and layers into one JSON job and runs an external Python script on it. Each
 * property becomes a row holding a series per version, with sampled values and speeds plus marks
 * at the keys; each layer becomes a lane of bars and key times. The job goes through a temporary
 * file that is deleted once the script ends. The whole job is built before the script starts, so a
 * picture that cannot be prepared stops the run with nothing drawn.
 */
#include "cli/curve_pictures.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <utility>

#include "cli/axis_labels.h"
#include "model/keys/curve.h"

namespace hostsim {
namespace {

using Json = nlohmann::ordered_json;

// Evenly spaced samples per curve, besides two at every key: enough for a smooth line at the
// picture's width.
constexpr size_t kSamplesPerCurve = 1200;

// Turns samples stored row after row into one array per dimension. With width 2, the values 1, 2,
// 3, 4, 5, 6 become [1, 3, 5] and [2, 4, 6]. A width of 0 gives an empty array and is tested first
// to avoid dividing by zero.
Json Columns(const std::vector<double>& flat, int width) {
  Json columns = Json::array();
  const size_t rows = width == 0 ? 0 : flat.size() / width;
  for (int d = 0; d < width; ++d) {
    Json column = Json::array();
    for (size_t i = 0; i < rows; ++i) column.push_back(flat[i * width + d]);
    columns.push_back(std::move(column));
  }
  return columns;
}

// How far into a segment each eased side's handle reaches, in seconds, as the speed graph shows
// it: influence times the segment's duration. Null for a side that is not eased.
Json HandleLengths(const model::PropertyNode& property, size_t segment, bool out_side,
                   int speed_dimensions) {
  // The segment runs from this key to the next one, so the caller must pass an index below the
  // last key's.
  const model::Key& a = property.keys[segment];
  const model::Key& b = property.keys[segment + 1];
  const model::Key& key = out_side ? a : b;
  const model::Interpolation type = out_side ? a.out_type : b.in_type;
  // A hold on either end holds the whole segment, so it takes the handle from the other side too,
  // even if that side is Bezier.
  const bool held =
      a.out_type == model::Interpolation::kHold || b.in_type == model::Interpolation::kHold;
  if (type != model::Interpolation::kBezier || held) return nullptr;
  const std::vector<model::Ease>& eases = out_side ? key.out_ease : key.in_ease;
  Json lengths = Json::array();
  for (int d = 0; d < speed_dimensions; ++d) {
    // A key may carry fewer eases than there are speed dimensions; the last one then serves the
    // rest. With no eases at all, the at() below throws, and DrawCurvePictures reports it as the
    // reason.
    const size_t ease = std::min(static_cast<size_t>(d), eases.size() - 1);
    // Influence is a percentage: 50 between keys at 1 s and 3 s gives a handle of 1 s.
    lengths.push_back(eases.at(ease).influence / 100 * (b.time - a.time));
  }
  return lengths;
}

// The key's value, the speeds it is reached with and left with, and its handles (null where it
// has no segment on that side).
Json KeyMarks(const model::Curve& curve, const model::PropertyNode& property) {
  Json keys = Json::array();
  std::vector<double> value(curve.dimensions()), speed(curve.speed_dimensions());
  for (size_t k = 0; k < property.keys.size(); ++k) {
    const double time = property.keys[k].time;
    Json key = {{"time", time}};
    curve.At(time, value.data(), speed.data());
    // The value is stored now because the AtInSegment calls below write into the same buffers.
    key["value"] = value;
    key["inSpeed"] = nullptr;
    key["outSpeed"] = nullptr;
    key["inHandle"] = nullptr;
    key["outHandle"] = nullptr;
    if (k > 0) {
      // The speed at a key can differ on its two sides, so it is asked for twice at the same time:
      // here at the end of the segment before the key, and below at the start of the segment after
      // it.
      curve.AtInSegment(k - 1, time, value.data(), speed.data());
      key["inSpeed"] = speed;
      key["inHandle"] = HandleLengths(property, k - 1, false, curve.speed_dimensions());
    }
    if (k < curve.segments()) {
      curve.AtInSegment(k, time, value.data(), speed.data());
      key["outSpeed"] = speed;
      key["outHandle"] = HandleLengths(property, k, true, curve.speed_dimensions());
    }
    keys.push_back(std::move(key));
  }
  return keys;
}

Json Series(const char* label, const model::PropertyNode& property, double start, double end) {
  const model::Curve curve(property);
  const model::CurveSamples samples = curve.Sample(start, end, kSamplesPerCurve);
  return {{"label", label},
          {"times", samples.times},
          {"values", Columns(samples.values, samples.dimensions)},
          {"speeds", Columns(samples.speeds, samples.speed_dimensions)},
          {"keys", KeyMarks(curve, property)}};
}

Json Row(const PlottedProperty& plotted) {
  // At least one version must be set, since the earlier one is dereferenced when the later one is
  // null.
  const model::PropertyNode& shown = plotted.after ? *plotted.after : *plotted.before;
  // The time both versions' keys span, with a margin on each side.
  double first = 0;
  double last = 0;
  bool any = false;
  for (const model::PropertyNode* version : {plotted.before, plotted.after}) {
    if (!version || version->keys.empty()) continue;
    // The first version with keys sets the span and the other can only widen it. Keys over 1 to 3
    // s before and 2 to 5 s after give 1 to 5 s.
    first = any ? std::min(first, version->keys.front().time) : version->keys.front().time;
    last = any ? std::max(last, version->keys.back().time) : version->keys.back().time;
    any = true;
  }
  // A span of 1 to 5 s gets a margin of 0.32 s and is sampled from 0.68 to 5.32 s. A single key at
  // 2 s has no span, so the fixed half second gives 1.5 to 2.5 s.
  const double margin = last > first ? (last - first) * 0.08 : 0.5;
  const AxisLabels labels = LabelsFor(shown);
  Json row = {{"path", plotted.path},
              {"valueLabel", labels.value},
              {"speedLabel", labels.speed},
              {"dimensions", labels.dimensions},
              {"speedDimensions", labels.speed_dimensions},
              // A position also shows its motion path, as the composition panel draws it.
              {"motionPath", model::IsSpatial(shown.kind)},
              {"series", Json::array()}};
  const bool both = plotted.before && plotted.after;
  if (plotted.before && !plotted.before->keys.empty()) {
    // Both versions are sampled over the same range, so their curves share one time axis. A
    // version without keys gets no series.
    row["series"].push_back(
        Series(both ? "before" : "", *plotted.before, first - margin, last + margin));
  }
  if (plotted.after && !plotted.after->keys.empty()) {
    row["series"].push_back(
        Series(both ? "after" : "", *plotted.after, first - margin, last + margin));
  }
  return row;
}

// The times of a layer's keys, markers left out: the trims fit a layer to these.
void CollectKeyTimes(const std::vector<model::PropertyNode>& nodes, std::vector<double>& times) {
  for (const model::PropertyNode& node : nodes) {
    CollectKeyTimes(node.children, times);
    if (node.type != model::NodeType::kProperty || node.kind == model::ValueKind::kMarker) continue;
    for (const model::Key& key : node.keys) times.push_back(key.time);
  }
}

Json LayerLane(const PlottedLayer& plotted) {
  const model::Layer& shown = plotted.after ? *plotted.after : *plotted.before;
  std::vector<double> times;
  CollectKeyTimes(shown.properties, times);
  // Sorting comes first because std::unique drops only neighbouring duplicates. Keys of different
  // properties at the same time thus leave one mark.
  std::sort(times.begin(), times.end());
  times.erase(std::unique(times.begin(), times.end()), times.end());
  const bool both = plotted.before && plotted.after;
  Json bars = Json::array();
  for (const auto& [label, layer] :
       {std::pair{"before", plotted.before}, std::pair{"after", plotted.after}}) {
    if (!layer) continue;
    bars.push_back(
        {{"label", both ? label : ""}, {"in", layer->in_point}, {"out", layer->out_point}});
  }
  return {{"path", plotted.path}, {"bars", bars}, {"keys", times}};
}

std::string Quoted(const std::string& text) {
#ifdef _WIN32
  return "\"" + text + "\"";
#else
  std::string quoted = "'";
  // A single quote cannot be escaped inside single quotes in a POSIX shell, so the quoting is
  // closed, an escaped quote added and the quoting opened again: it's becomes 'it'\''s'.
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
#endif
}

}  // namespace

std::string DrawCurvePictures(const std::vector<CurvePicture>& pictures) {
  Json job = {{"pictures", Json::array()}};
  for (const CurvePicture& picture : pictures) {
    if (!picture.properties.empty() && !picture.layers.empty()) {
      return "cannot draw " + picture.out + ": a picture shows properties or layers, not both";
    }
    Json rows = Json::array();
    for (const PlottedProperty& plotted : picture.properties) {
      // Building the curve or its samples may throw; the exception becomes a returned text that
      // names the property.
      try {
        rows.push_back(Row(plotted));
      } catch (const std::exception& e) {
        return "cannot draw " + plotted.path + ": " + e.what();
      }
    }
    Json drawn = {{"out", picture.out}, {"title", picture.title}, {"rows", rows}};
    if (!picture.layers.empty()) {
      drawn["layers"] = Json::array();
      for (const PlottedLayer& plotted : picture.layers)
        drawn["layers"].push_back(LayerLane(plotted));
    }
    job["pictures"].push_back(std::move(drawn));
  }
  const std::filesystem::path samples =
      std::filesystem::temp_directory_path() /
      ("hostsim-curves-" +
       std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + ".json");
  {
    // The enclosing block ends the stream's life, so the file is closed before the script opens
    // it.
    std::ofstream out(samples);
    out << job.dump();
    if (!out) return "cannot write the samples to " + samples.string();
  }
  const std::string command = Quoted(QUENVARLITH_PLOT_PYTHON) + " " +
                              Quoted(QUENVARLITH_PLOT_SCRIPT) + " " + Quoted(samples.string());
  // This call waits for the script to end, which is why the samples can be removed right after it.
  // A failed removal is ignored and does not change the result.
  const int status = std::system(command.c_str());
  std::error_code ignored;
  std::filesystem::remove(samples, ignored);
  if (status != 0) {
    return "the drawing failed (it needs " QUENVARLITH_PLOT_PYTHON
           " with matplotlib, which scripts/setup installs)";
  }
  return "";
}

}  // namespace hostsim
