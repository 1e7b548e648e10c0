/*
 * Turns a project held in memory into the text of a project document and saves it to disk. The
 * work goes from the outside in: the document writer calls the item writer, which calls the node
 * writer, which calls itself for nested groups and hands values and eases to small helpers. The
 * JSON type keeps members in the order they are inserted, so the order of the assignments is the
 * order in the saved text. Settings equal to their defaults are mostly left out, so the defaults
 * compared against here must stay the ones the reader fills in.
 */
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "model/documents/project_document.h"
#include "model/json/json_layout.h"
#include "model/project/project_paths.h"

namespace hostsim::model {
namespace {

using Json = nlohmann::ordered_json;

// Whole numbers are written without a fraction ("time": 2, not 2.0).
Json Number(double value) {
  // The bound is 2^53: below it a double holds whole numbers exactly, and the cast stays well
  // inside int64_t. So 2.0 becomes 2, while 2.5, infinity and NaN fall through and stay doubles.
  if (std::floor(value) == value && std::fabs(value) < 9007199254740992.0) {
    return static_cast<int64_t>(value);
  }
  return value;
}

Json EasesJson(const std::vector<Ease>& eases) {
  Json out = Json::array();
  for (const Ease& ease : eases) {
    // The inner braces are name and value pairs, which the library turns into an object, so the
    // result is an array of objects.
    out.push_back({{"speed", Number(ease.speed)}, {"influence", Number(ease.influence)}});
  }
  return out;
}

Json ValueJson(const KeyValue& value) {
  if (const double* number = std::get_if<double>(&value)) return Number(*number);
  if (const auto* numbers = std::get_if<std::vector<double>>(&value)) {
    Json out = Json::array();
    for (double number : *numbers) out.push_back(Number(number));
    return out;
  }
  // Neither a number nor a list of numbers: the value is already held as JSON and goes out as it
  // stands. A further alternative in KeyValue would need its own branch above, or std::get throws.
  return std::get<Json>(value);
}

// Writes a node and, by recursion, the tree below it. A group ends at its children; only a
// property goes on to kind, interpolations and keys.
Json NodeJson(const PropertyNode& node) {
  Json out;
  out["name"] = node.name;
  out["matchName"] = node.match_name;
  if (node.type != NodeType::kProperty) {
    out["kind"] = node.type == NodeType::kNamedGroup ? "group" : "indexed-group";
    out["properties"] = Json::array();
    for (const PropertyNode& child : node.children) out["properties"].push_back(NodeJson(child));
    return out;
  }
  const KindFacts& facts = FactsOf(node.kind);
  out["kind"] = facts.document_name;
  // The kind implies an ease count, so it is written only where this node departs from it.
  if (node.ease_count != facts.ease_count) out["easeCount"] = node.ease_count;
  if (node.setter_ease_count) out["setterEaseCount"] = *node.setter_ease_count;
  if (node.allowed != DefaultAllowed(node.kind)) {
    out["interpolations"] = Json::array();
    for (Interpolation type : node.allowed)
      out["interpolations"].push_back(InterpolationName(type));
  }
  out["keys"] = Json::array();
  for (const Key& key : node.keys) {
    Json k;
    k["time"] = Number(key.time);
    k["value"] = ValueJson(key.value);
    // What the reader would take by default is left out, so a saved project shows what sets its
    // keys apart.
    const std::vector<Ease> default_eases(node.ease_count);
    // The default type comes from the node, not from a fixed value, so the same type can be left
    // out in one property and written in another.
    if (key.in_type != DefaultInterpolation(node)) k["inType"] = InterpolationName(key.in_type);
    if (key.out_type != DefaultInterpolation(node)) k["outType"] = InterpolationName(key.out_type);
    // The comparison covers length as well as contents: with an ease count of 2, two default eases
    // are left out, but a list of one is written.
    if (key.in_ease != default_eases) k["inEase"] = EasesJson(key.in_ease);
    if (key.out_ease != default_eases) k["outEase"] = EasesJson(key.out_ease);
    if (key.continuous) k["continuous"] = true;
    if (key.temporal_auto_bezier) k["temporalAutoBezier"] = true;
    if (key.selected) k["selected"] = true;
    // An empty tangent counts as zeros too, so a key without spatial tangents gets no tangent
    // members.
    auto zeros = [](const std::vector<double>& tangent) {
      return std::all_of(tangent.begin(), tangent.end(), [](double x) { return x == 0; });
    };
    if (!zeros(key.in_spatial_tangent)) k["inSpatialTangent"] = ValueJson(key.in_spatial_tangent);
    if (!zeros(key.out_spatial_tangent)) {
      k["outSpatialTangent"] = ValueJson(key.out_spatial_tangent);
    }
    if (key.spatial_continuous) k["spatialContinuous"] = true;
    if (key.spatial_auto_bezier) k["spatialAutoBezier"] = true;
    if (key.roving) k["roving"] = true;
    out["keys"].push_back(std::move(k));
  }
  return out;
}

Json ItemJson(const Item& item) {
  Json out;
  out["type"] = item.type == ItemType::kComp      ? "comp"
                : item.type == ItemType::kFootage ? "footage"
                                                  : "folder";
  out["name"] = item.name;
  // Footage and folders end here with type and name alone; what follows belongs to comps.
  if (item.type != ItemType::kComp) return out;
  out["frameRate"] = Number(item.frame_rate);
  out["duration"] = Number(item.duration);
  out["layers"] = Json::array();
  for (const Layer& layer : item.layers) {
    Json l;
    l["name"] = layer.name;
    l["matchName"] = layer.match_name;
    l["inPoint"] = Number(layer.in_point);
    l["outPoint"] = Number(layer.out_point);
    l["locked"] = layer.locked;
    if (layer.source) {
      l["source"] = {{"start", Number(layer.source->start)},
                     {"duration", Number(layer.source->duration)}};
    }
    // Stretch and time remapping are written only where a layer differs from most: 100 %, off.
    if (layer.stretch != 100) l["stretch"] = Number(layer.stretch);
    if (layer.time_remap_enabled) l["timeRemapEnabled"] = true;
    l["properties"] = Json::array();
    for (const PropertyNode& node : layer.properties) l["properties"].push_back(NodeJson(node));
    out["layers"].push_back(std::move(l));
  }
  out["selectedLayers"] = Json::array();
  // Selections are saved as paths, since ids are given anew in document order when a document is
  // read.
  for (int id : item.selected_layers) out["selectedLayers"].push_back(PathInComp(item, id));
  out["selectedProperties"] = Json::array();
  for (int id : item.selected_properties) out["selectedProperties"].push_back(PathInComp(item, id));
  return out;
}

}  // namespace

std::string WriteProjectDocument(const ProjectDocument& document) {
  const Project& project = document.project;
  Json out;
  out["version"] = kDocumentFormatVersion;
  out["items"] = Json::array();
  for (const Item& item : project.items) out["items"].push_back(ItemJson(item));
  std::string active = ItemRef(project, project.active_item);
  // An empty reference means no active item, and is written as an explicit null rather than left
  // out.
  out["activeItem"] = active.empty() ? Json(nullptr) : Json(active);
  const HostSwitches& host = document.host;
  Json switches = Json::object();
  // Two levels of optional give three cases: outer unset writes nothing, outer set with an empty
  // inner writes null, and both set writes the limit itself.
  if (host.settings_value_limit) {
    switches["settingsValueLimit"] =
        *host.settings_value_limit ? Json(**host.settings_value_limit) : Json(nullptr);
  }
  if (host.settings_limit_refuses) {
    // The enum value is the index into the name table, so the table and the enum must change
    // together. The other named switches below work the same way.
    switches["settingsLimitRefuses"] =
        kSettingsLimitRefusesNames[static_cast<int>(*host.settings_limit_refuses)];
  }
  if (host.undo_levels) switches["undoLevels"] = *host.undo_levels;
  // The test asks whether the switch is set, not whether it is true: a switch set to false is
  // still written.
  if (host.type_change_sets_auto_ease) {
    switches["typeChangeSetsAutoEase"] = *host.type_change_sets_auto_ease;
  }
  if (host.ease_set_makes_bezier) switches["easeSetMakesBezier"] = *host.ease_set_makes_bezier;
  if (host.auto_bezier_survives_ease_set) {
    switches["autoBezierSurvivesEaseSet"] = *host.auto_bezier_survives_ease_set;
  }
  if (host.layer_extent) {
    switches["layerExtent"] = kLayerExtentNames[static_cast<int>(*host.layer_extent)];
  }
  if (host.reversed_points) {
    switches["reversedPoints"] = kReversedPointsNames[static_cast<int>(*host.reversed_points)];
  }
  if (host.in_point_moves_solid) switches["inPointMovesSolid"] = *host.in_point_moves_solid;
  if (host.small_influence) {
    switches["smallInfluence"] = kSmallInfluenceNames[static_cast<int>(*host.small_influence)];
  }
  if (host.two_d_setter_ease_count) switches["twoDSetterEaseCount"] = *host.two_d_setter_ease_count;
  if (host.continuous_ease_set) {
    switches["continuousEaseSet"] =
        kContinuousEaseSetNames[static_cast<int>(*host.continuous_ease_set)];
  }
  if (host.message_language) {
    switches["messageLanguage"] = kMessageLanguageNames[static_cast<int>(*host.message_language)];
  }
  // With no switch set, the whole section is left out.
  if (!switches.empty()) out["host"] = std::move(switches);
  if (!document.faults.empty()) {
    out["faults"] = Json::array();
    for (const FaultSwitch& fault : document.faults) {
      Json f;
      f["operation"] = fault.operation;
      if (!fault.comp.empty()) f["comp"] = fault.comp;
      if (!fault.path.empty()) f["path"] = fault.path;
      // Presence is tested here, not the value, so a key of 0 is written.
      if (fault.key) f["key"] = *fault.key;
      if (fault.call) f["call"] = *fault.call;
      // Only this action is named in the document; a fault with another action has no such member.
      if (fault.action == FaultSwitch::Action::kNothing) f["action"] = "nothing";
      if (!fault.message.empty()) f["message"] = fault.message;
      out["faults"].push_back(std::move(f));
    }
  }
  return LayOutJson(out);
}

void SaveProjectDocument(const ProjectDocument& document, const std::string& path) {
  // The path is taken as UTF-8 whatever the system's code page, and binary mode keeps line ends as
  // laid out. Existing contents are replaced.
  std::ofstream out(std::filesystem::u8path(path), std::ios::binary | std::ios::trunc);
  out << WriteProjectDocument(document);
  // A failed open also ends up here, because writing to a stream that did not open leaves it
  // failed.
  if (!out) throw DocumentError(path + ": cannot be written");
}

}  // namespace hostsim::model
