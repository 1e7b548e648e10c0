/*
 * Turns the JSON text of a project document into a ProjectDocument and refuses whatever breaks the
 * format, with an error that says where. LoadProjectDocument reads the file and passes its text to
 * ReadProjectDocument, which parses it and gives the root to a DocumentReader. The reader walks
 * down from items to layers, property nodes and keys, numbering items, layers and nodes from one
 * counter as it meets them. Selections and fault switches refer to those objects, so they wait
 * until the items are all read. Failures leave as DocumentError, whichever step found them.
 */
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "model/documents/project_document.h"
#include "model/json/input_file.h"
#include "model/json/json_parse.h"
#include "model/json/json_reader.h"
#include "model/keys/key_sides.h"
#include "model/keys/settle_keys.h"
#include "model/project/project_paths.h"
#include "model/scripting/object_model.h"
#include "model/scripting/script_surface.h"

namespace hostsim::model {
namespace {

using Json = nlohmann::ordered_json;

// Object values (shapes, text, markers) and property groups nest no deeper than this: far more
// than any host value or property tree, and little enough that the code walking them recursively
// cannot run out of stack.
constexpr int kDeepestValue = 64;
constexpr int kDeepestGroup = 64;
// The frame rates the host's composition settings take, in frames per second.
constexpr double kLowestFrameRate = 1;
constexpr double kHighestFrameRate = 999;

std::string Seconds(double value) {
  std::ostringstream text;
  text.precision(15);
  text << value;
  return text.str();
}

// levels is the number of nested objects and arrays allowed, value itself included. {"a": [1]}
// holds two, so it passes with 2 and fails with 1. The walk stops once the allowance is used up,
// so the check cannot recurse further than the limit it enforces.
bool NestsDeeperThan(const Json& value, int levels) {
  if (!value.is_structured()) return false;
  if (levels == 0) return true;
  for (const Json& member : value) {
    if (NestsDeeperThan(member, levels - 1)) return true;
  }
  return false;
}

// Good for one document: the ids, the items and the waiting selections pile up in its members. Its
// methods count on Fail not returning, since many go on to use the value that was just found
// wanting.
class DocumentReader {
 public:
  ProjectDocument Read(const Json& root) {
    const JsonReader top = JsonReader::Top(root, "document");
    top.Only({"version", "items", "activeItem", "faults", "host"});
    // A document that gives no version is read as the current one, because the fallback equals the
    // number it is compared with.
    if (top.Number("version", kDocumentFormatVersion) != kDocumentFormatVersion) {
      top.At("version").Fail("this host reads version " + std::to_string(kDocumentFormatVersion));
    }
    for (const JsonReader& item : top.Array("items")) ReadItem(item);
    // The active item has to be known before the faults are read, since a fault that names a path
    // but no composition means the active one.
    ReadActiveItem(top);
    ReadHost(top);
    // Selections name layers and properties, so they are read once every item is there.
    for (size_t i = 0; i < pending_selections_.size(); ++i) ReadSelection(i);
    for (const JsonReader& fault : top.Array("faults")) ReadFault(fault);
    // The first id not handed out, so that objects made later can be numbered on from here without
    // clashing with the ones read.
    document_.project.next_id = next_id_;
    return document_;
  }

 private:
  void ReadItem(const JsonReader& in) {
    in.Only({"type", "name", "frameRate", "duration", "layers", "selectedLayers",
             "selectedProperties"});
    Item item;
    item.id = next_id_++;
    item.name = in.RequiredString("name");
    std::string type = in.RequiredString("type");
    if (type == "comp") {
      item.type = ItemType::kComp;
      item.frame_rate = in.Number("frameRate", item.frame_rate);
      // Written as a negated range, here and in later checks, so that a NaN, for which every
      // comparison is false, is refused as well.
      if (!(item.frame_rate >= kLowestFrameRate && item.frame_rate <= kHighestFrameRate)) {
        in.At("frameRate").Fail("expected frames per second, 1 to 999");
      }
      item.duration = in.Number("duration", item.duration);
      if (!(item.duration > 0)) in.At("duration").Fail("expected a positive number");
      // Layers are read after the duration is settled, because ReadLayer takes a layer's default
      // in and out points from it.
      for (const JsonReader& layer : in.Array("layers"))
        item.layers.push_back(ReadLayer(layer, item));
      // Every composition leaves an entry, even one that selects nothing: ReadSelection pairs the
      // n-th entry with the n-th composition, and a skipped one would shift all that follow.
      pending_selections_.push_back(in);
    } else if (type == "footage" || type == "folder") {
      item.type = type == "footage" ? ItemType::kFootage : ItemType::kFolder;
      for (const char* field :
           {"frameRate", "duration", "layers", "selectedLayers", "selectedProperties"}) {
        if (in.Has(field)) in.At(field).Fail("only a composition has this");
      }
    } else {
      in.At("type").Fail("expected \"comp\", \"footage\" or \"folder\"");
    }
    document_.project.items.push_back(std::move(item));
  }

  Layer ReadLayer(const JsonReader& in, const Item& comp) {
    in.Only({"name", "matchName", "inPoint", "outPoint", "locked", "source", "stretch",
             "timeRemapEnabled", "properties"});
    Layer layer;
    layer.id = next_id_++;
    layer.name = in.RequiredString("name");
    layer.match_name = in.String("matchName", layer.match_name);
    layer.locked = in.Bool("locked", false);
    layer.stretch = in.Number("stretch", layer.stretch);
    if (!(layer.stretch >= kLeastStretch && layer.stretch <= kMostStretch) || layer.stretch == 0) {
      in.At("stretch").Fail("expected a percentage within -9900 to 9900, not 0");
    }
    // A time-reversed layer reports its in point after its out point, and its keys with falling
    // times; its points default to the composition's span the same way round.
    reversed_layer_ = IsReversed(layer);
    // In a composition of 10 seconds a layer that gives no points runs from 0 to 10, and a
    // reversed one has its in point at 10 and its out point at 0. reversed_layer_ has to be set
    // before this, and the property keys read further down depend on it too.
    layer.in_point = in.Number("inPoint", reversed_layer_ ? comp.duration : 0);
    layer.out_point = in.Number("outPoint", reversed_layer_ ? 0 : comp.duration);
    const TimeSpan span = EdgesOf(layer);
    if (!(span.first >= kEarliestPoint && span.last <= kLatestPoint && span.first < span.last)) {
      in.Fail(reversed_layer_ ? "a reversed layer's in point must lie after its out point, both "
                                "within -10800 to 10800"
                              : "the in point must lie before the out point, both within -10800 "
                                "to 10800");
    }
    layer.time_remap_enabled = in.Bool("timeRemapEnabled", false);
    if (in.Has("source")) layer.source = ReadSource(in.At("source"));
    // Besides refusing the document, this guarantees AddTimeRemap a source with a positive
    // duration, which it reads without checking again.
    if (layer.time_remap_enabled && !(layer.source && layer.source->duration > 0)) {
      in.At("timeRemapEnabled")
          .Fail("only a layer whose source has a duration (footage, a composition) is remapped");
    }
    if (const std::optional<TimeSpan> extent = SourceExtent(layer)) {
      // A huge duration can overflow once stretched. Against an infinite or NaN edge the
      // comparisons below would be false and let such a layer through, so it is stopped here.
      if (!std::isfinite(extent->first) || !std::isfinite(extent->last)) {
        in.At("source").Fail("the source's span at the layer's stretch lies past any time");
      }
      // Exports give times to 14 or 15 digits, so a point read from one may lie a rounding past
      // the extent computed from the same export's start, duration and stretch.
      constexpr double kRounding = 1e-9;
      // With a source that ends at 10, an out point of 10.0000000005 is accepted and kept as
      // written, while 10.00000001 is refused.
      if (span.first < extent->first - kRounding || span.last > extent->last + kRounding) {
        in.At("source").Fail("the layer's in and out points must lie within its source, " +
                             Seconds(extent->first) + " to " + Seconds(extent->last) +
                             " at its stretch");
      }
    }
    // Remembered so that the layer's nodes can be numbered again if a Time Remap property is put
    // among them. Say the markers got 6 and a leaf after them 7: with the new property between
    // them the three become 6, 7 and 8, and the next free id is 9. This is possible because
    // nothing has stored the old ids yet; selections are read later.
    const int first_property_id = next_id_;
    for (const JsonReader& node : in.Array("properties")) {
      layer.properties.push_back(ReadNode(node, 1));
    }
    if (AddTimeRemap(in, layer)) {
      // The added property takes its place in document order, as it would when read.
      next_id_ = first_property_id;
      Renumber(layer.properties);
    }
    return layer;
  }

  // Both fields fall back to 0, so an empty source object counts as a still, which ReadLayer
  // refuses on a layer that is time-remapped.
  LayerSource ReadSource(const JsonReader& in) {
    in.Only({"start", "duration"});
    LayerSource source;
    source.start = in.Number("start", 0);
    source.duration = in.Number("duration", 0);
    if (!(source.duration >= 0)) {
      in.At("duration").Fail("expected a number of seconds, 0 for a still or a solid");
    }
    return source;
  }

  // A layer's Time Remap property: a number the document may give; a remapped layer that gives
  // none gets the one the host makes when remapping is turned on: after the markers, with a key
  // at the in point showing the source's time 0 and one a source's duration later showing its
  // end. A layer without remapping has no Time Remap keys. True when the property was added.
  bool AddTimeRemap(const JsonReader& in, Layer& layer) {
    // Looks only at the layer's own children, not inside groups, and takes the first match.
    const auto given = std::find_if(
        layer.properties.begin(), layer.properties.end(),
        [](const PropertyNode& node) { return node.match_name == kTimeRemapMatchName; });
    if (given != layer.properties.end()) {
      // Nodes were appended in the order of the JSON array, so the node's position is also its
      // position there, and the error can point at the right entry.
      const JsonReader place =
          in.Array("properties")[static_cast<size_t>(given - layer.properties.begin())];
      if (given->type != NodeType::kProperty || given->kind != ValueKind::kOneD) {
        place.Fail("the Time Remap property is a one-d property");
      }
      if (!layer.time_remap_enabled && !given->keys.empty()) {
        place.Fail("only a layer with \"timeRemapEnabled\" has Time Remap keys");
      }
      return false;
    }
    if (!layer.time_remap_enabled) return false;
    PropertyNode remap;
    remap.name = "Time Remap";
    remap.match_name = kTimeRemapMatchName;
    remap.kind = ValueKind::kOneD;
    remap.allowed = DefaultAllowed(remap.kind);
    // Layer time runs from the in point, backwards in the composition on a reversed layer.
    const double duration = layer.source->duration;
    // With an in point of 2 and a source of 5 seconds the keys stand at 2 and 7, with values 0 and
    // 5. On a reversed layer with its in point at 8 they stand at 8 and 3, which keeps to the
    // falling order ReadNode demands of keys that are given.
    const double end = layer.in_point + (reversed_layer_ ? -duration : duration);
    for (const auto& [time, value] : {std::pair{layer.in_point, 0.0}, std::pair{end, duration}}) {
      Key key;
      key.time = time;
      key.value = value;
      key.in_ease = key.out_ease = std::vector<Ease>(1);
      remap.keys.push_back(std::move(key));
    }
    // Both tests are needed: ReadNode does not set a group's kind, so the kind tells something
    // only on a node that is a property. Without markers in front, the new property goes first.
    const bool markers_first = !layer.properties.empty() &&
                               layer.properties.front().kind == ValueKind::kMarker &&
                               layer.properties.front().type == NodeType::kProperty;
    layer.properties.insert(layer.properties.begin() + (markers_first ? 1 : 0), std::move(remap));
    return true;
  }

  // Gives the nodes ids in document order from next_id_, as ReadNode does.
  void Renumber(std::vector<PropertyNode>& nodes) {
    for (PropertyNode& node : nodes) {
      node.id = next_id_++;
      Renumber(node.children);
    }
  }

  // depth counts the groups from the layer down to this node, the layer's own children at 1.
  PropertyNode ReadNode(const JsonReader& in, int depth) {
    PropertyNode node;
    node.id = next_id_++;
    // A node without a kind is a named group if it has "properties". With neither, the kind is
    // empty and goes on to the FindKind lookup below like any other leaf kind.
    std::string kind = in.String("kind", in.Has("properties") ? "group" : "");
    if (kind == "group" || kind == "indexed-group") {
      in.Only({"name", "matchName", "kind", "properties"});
      node.type = kind == "group" ? NodeType::kNamedGroup : NodeType::kIndexedGroup;
      node.name = in.RequiredString("name");
      node.match_name = in.String("matchName", node.name);
      // Checked before the children are read, so the recursion ends here however deep the document
      // goes. A group at depth 64 is read and one at 65 fails; a leaf inside the 64th group is
      // still fine.
      if (depth > kDeepestGroup) {
        in.Fail("groups nest deeper than " + std::to_string(kDeepestGroup) + " levels");
      }
      for (const JsonReader& child : in.Array("properties")) {
        node.children.push_back(ReadNode(child, depth + 1));
      }
      return node;
    }
    in.Only(
        {"name", "matchName", "kind", "easeCount", "setterEaseCount", "interpolations", "keys"});
    const KindFacts* facts = FindKind(kind);
    if (!facts) {
      (in.Has("kind") ? in.At("kind") : in).Fail("unknown kind \"" + kind + "\"");
    }
    node.type = NodeType::kProperty;
    node.kind = facts->kind;
    bool marker = facts->kind == ValueKind::kMarker;
    node.name = in.String("name", marker ? "Marker" : "");
    // Only a marker property may leave its name out. An empty string counts as missing, for a
    // marker too.
    if (node.name.empty()) in.Fail("missing \"name\"");
    node.match_name = in.String("matchName", marker ? "ADBE Marker" : node.name);
    // The ease count and the allowed types have to be in the node before its keys are read:
    // ReadKey sizes each side's eases by the one and checks the key's types against the other.
    node.ease_count = ReadEaseCount(in, *facts);
    node.allowed = ReadAllowed(in, facts->kind);
    if (in.Has("setterEaseCount")) {
      node.setter_ease_count = Whole(in, "setterEaseCount", 1, 3, "an ease count");
    }
    for (const JsonReader& key : in.Array("keys")) node.keys.push_back(ReadKey(key, node));
    if (facts->kind == ValueKind::kNoValue && !node.keys.empty()) {
      in.At("keys").Fail("a property without a value has no keys");
    }
    // Comparing neighbours is enough to prove the whole list strictly ordered. Two keys at the
    // same time give a step of 0, which fails in either direction.
    for (size_t i = 1; i < node.keys.size(); ++i) {
      const double step = node.keys[i].time - node.keys[i - 1].time;
      if (!(reversed_layer_ ? step < 0 : step > 0)) {
        in.At("keys").Fail(reversed_layer_
                               ? "keys of a reversed layer must stand in falling time, each at "
                                 "its own time"
                               : "keys must stand in ascending time, each at its own time");
      }
    }
    // A roving key gets its time from the keys on both sides of it, which the end keys lack. A
    // property's single key is both first and last, so it cannot rove either.
    if (!node.keys.empty() && (node.keys.front().roving || node.keys.back().roving)) {
      in.At("keys").Fail("the first and the last key cannot rove");
    }
    SettleKeys(node);
    return node;
  }

  int ReadEaseCount(const JsonReader& in, const KindFacts& facts) {
    if (!in.Has("easeCount")) return facts.ease_count;
    bool multi = facts.kind == ValueKind::kTwoD || facts.kind == ValueKind::kThreeD;
    double count = in.Number("easeCount", 0);
    if (!multi) in.At("easeCount").Fail("only a two-d or three-d property sets its ease count");
    // The count is still a double here, so 2.5 is refused rather than cut to 2, and the cast below
    // loses nothing.
    if (count != 1 && count != 2 && count != 3) in.At("easeCount").Fail("expected 1, 2 or 3");
    return static_cast<int>(count);
  }

  // A document can narrow the types its kind allows but not widen them. Without the field the
  // kind's full list holds; an empty list is an error, since it would leave the keys no type at
  // all.
  std::vector<Interpolation> ReadAllowed(const JsonReader& in, ValueKind kind) {
    std::vector<Interpolation> possible = DefaultAllowed(kind);
    if (!in.Has("interpolations")) return possible;
    std::vector<Interpolation> allowed;
    for (const JsonReader& entry : in.Array("interpolations")) {
      Interpolation type;
      if (!entry.value().is_string() ||
          !ParseInterpolation(entry.value().get<std::string>(), &type)) {
        entry.Fail("expected \"LINEAR\", \"BEZIER\" or \"HOLD\"");
      }
      if (std::find(possible.begin(), possible.end(), type) == possible.end()) {
        entry.Fail("a property of this kind never takes this type");
      }
      if (std::find(allowed.begin(), allowed.end(), type) != allowed.end()) entry.Fail("twice");
      allowed.push_back(type);
    }
    if (allowed.empty()) in.At("interpolations").Fail("expected at least one type");
    return allowed;
  }

  Key ReadKey(const JsonReader& in, const PropertyNode& property) {
    in.Only({"time", "value", "inType", "outType", "inEase", "outEase", "continuous",
             "temporalAutoBezier", "selected", "inSpatialTangent", "outSpatialTangent",
             "spatialContinuous", "spatialAutoBezier", "roving"});
    Key key;
    // Time and value have no sensible default, so their presence is tested first; the 0 passed as
    // a fallback is not reached.
    if (!in.Has("time")) in.Fail("missing \"time\"");
    key.time = in.Number("time", 0);
    if (!in.Has("value")) in.Fail("missing \"value\"");
    key.value = ReadValue(in.At("value"), FactsOf(property.kind));
    key.in_type = ReadType(in, "inType", property, DefaultInterpolation(property));
    key.out_type = ReadType(in, "outType", property, DefaultInterpolation(property));
    key.in_ease = ReadEases(in, "inEase", property);
    key.out_ease = ReadEases(in, "outEase", property);
    key.continuous = in.Bool("continuous", false);
    key.temporal_auto_bezier = in.Bool("temporalAutoBezier", false);
    key.selected = in.Bool("selected", false);
    ReadSpatial(in, property, key);
    return key;
  }

  // The spatial fields, which only a spatial property's keys have: tangents of the value's
  // length, zeros unless given.
  void ReadSpatial(const JsonReader& in, const PropertyNode& property, Key& key) {
    const char* const fields[] = {"inSpatialTangent", "outSpatialTangent", "spatialContinuous",
                                  "spatialAutoBezier", "roving"};
    // Spatial fields on another kind of property are refused rather than ignored, even when they
    // are false or zero, so a misplaced field does not go unnoticed.
    if (!IsSpatial(property.kind)) {
      for (const char* field : fields) {
        if (in.Has(field)) in.At(field).Fail("only a spatial property's keys have this");
      }
      return;
    }
    const KindFacts& facts = FactsOf(property.kind);
    key.in_spatial_tangent = ReadTangent(in, "inSpatialTangent", facts);
    key.out_spatial_tangent = ReadTangent(in, "outSpatialTangent", facts);
    key.spatial_continuous = in.Bool("spatialContinuous", false);
    key.spatial_auto_bezier = in.Bool("spatialAutoBezier", false);
    key.roving = in.Bool("roving", false);
  }

  // Reads the tangent as if it were a value of the property, so it must have the same number of
  // entries. The std::get needs a kind whose values are arrays of numbers, which ReadSpatial sees
  // to by returning early for kinds that are not spatial.
  std::vector<double> ReadTangent(const JsonReader& in, const char* field, const KindFacts& facts) {
    if (!in.Has(field)) return std::vector<double>(static_cast<size_t>(facts.dimensions), 0.0);
    KeyValue tangent = ReadValue(in.At(field), facts);
    return std::get<std::vector<double>>(tangent);
  }

  // The property's kind decides which form the result holds: the raw JSON for an object kind, a
  // double for one dimension, a vector for several. Other code may rely on that pairing, as
  // ReadTangent does.
  KeyValue ReadValue(const JsonReader& in, const KindFacts& facts) {
    const Json& raw = in.value();
    if (facts.is_object) {
      if (!raw.is_object()) in.Fail("expected an object");
      if (NestsDeeperThan(raw, kDeepestValue)) {
        in.Fail("nests deeper than " + std::to_string(kDeepestValue) + " levels");
      }
      return raw;
    }
    if (facts.dimensions == 1) {
      if (!raw.is_number()) in.Fail("expected a number");
      return raw.get<double>();
    }
    std::string expected = "expected an array of " + std::to_string(facts.dimensions) + " numbers";
    if (!raw.is_array() || static_cast<int>(raw.size()) != facts.dimensions) in.Fail(expected);
    std::vector<double> numbers;
    for (const Json& number : raw) {
      if (!number.is_number()) in.Fail(expected);
      numbers.push_back(number.get<double>());
    }
    return numbers;
  }

  // A type that is no type at all and one that this property does not take get separate errors.
  // The fallback is returned without a check against the property.
  Interpolation ReadType(const JsonReader& in, const char* field, const PropertyNode& property,
                         Interpolation fallback) {
    if (!in.Has(field)) return fallback;
    Interpolation type;
    if (!ParseInterpolation(in.String(field), &type)) {
      in.At(field).Fail("expected \"LINEAR\", \"BEZIER\" or \"HOLD\"");
    }
    if (!Allows(property, type)) in.At(field).Fail("the property does not take this type");
    return type;
  }

  std::vector<Ease> ReadEases(const JsonReader& in, const char* field,
                              const PropertyNode& property) {
    // Starts with default eases, as many as the property has per side, so a missing field gives a
    // full set and an entry may give only its speed or only its influence. A list of another
    // length is refused, not padded: a property with 3 eases does not accept 1.
    std::vector<Ease> eases(property.ease_count);
    if (!in.Has(field)) return eases;
    std::vector<JsonReader> entries = in.Array(field);
    if (static_cast<int>(entries.size()) != property.ease_count) {
      in.At(field).Fail("the property has " + std::to_string(property.ease_count) +
                        " eases per side");
    }
    for (size_t i = 0; i < entries.size(); ++i) {
      entries[i].Only({"speed", "influence"});
      eases[i].speed = entries[i].Number("speed", eases[i].speed);
      eases[i].influence = entries[i].Number("influence", eases[i].influence);
      // The host keeps what a project stored, influences outside what its setter takes among
      // them (0 on a side a script turned Bezier without an ease, 104.626 in a real project).
      if (!(eases[i].influence >= 0 && std::isfinite(eases[i].influence))) {
        entries[i].At("influence").Fail("expected a percentage from 0");
      }
    }
    return eases;
  }

  void ReadActiveItem(const JsonReader& top) {
    if (!top.Has("activeItem") || top.At("activeItem").value().is_null()) return;
    const Json& raw = top.At("activeItem").value();
    const Item* item = nullptr;
    if (raw.is_string()) {
      item = FindItem(document_.project, raw.get<std::string>());
    } else if (raw.is_number_unsigned() && raw.get<size_t>() >= 1) {
      item = FindItem(document_.project, "#" + std::to_string(raw.get<size_t>()));
    }
    if (!item) top.At("activeItem").Fail("expected the name or place of an item, or null");
    document_.project.active_item = item->id;
  }

  // Writes only the switches the document names. The others stay empty, which is how Decide knows
  // to take the profile's value.
  void ReadHost(const JsonReader& top) {
    if (!top.Has("host")) return;
    JsonReader host = top.At("host");
    host.Only({"settingsValueLimit", "settingsLimitRefuses", "undoLevels", "typeChangeSetsAutoEase",
               "easeSetMakesBezier", "autoBezierSurvivesEaseSet", "layerExtent", "reversedPoints",
               "inPointMovesSolid", "smallInfluence", "twoDSetterEaseCount", "continuousEaseSet",
               "messageLanguage"});
    HostSwitches& switches = document_.host;
    if (host.Has("settingsLimitRefuses")) {
      // Choice returns a place in the list of names and the cast makes it an enumerator, here and
      // for the switches below. Each list must therefore follow its enum's order: the second
      // message language name, for one, becomes kGerman.
      switches.settings_limit_refuses = static_cast<SettingsStore::Refuses>(
          Choice(host, "settingsLimitRefuses", kSettingsLimitRefusesNames));
    }
    if (host.Has("settingsValueLimit")) {
      const Json& raw = host.At("settingsValueLimit").value();
      if (raw.is_null()) {
        // emplace sets the outer optional and leaves the inner one empty. Assigning std::nullopt
        // would clear the outer one, which reads as a switch that was not given.
        switches.settings_value_limit.emplace();  // null: no limit
      } else {
        if (!raw.is_number_unsigned()) host.At("settingsValueLimit").Fail("expected a byte count");
        switches.settings_value_limit = raw.get<size_t>();
      }
    }
    // Unlike the settings limit, the undo history has no "none": null is refused, not read as
    // the profile's number.
    if (host.Has("undoLevels")) {
      switches.undo_levels =
          Whole(host, "undoLevels", kFewestUndoLevels, kMostUndoLevels, "a number of undo levels");
    }
    const std::pair<const char*, std::optional<bool>*> flags[] = {
        {"typeChangeSetsAutoEase", &switches.type_change_sets_auto_ease},
        {"easeSetMakesBezier", &switches.ease_set_makes_bezier},
        {"autoBezierSurvivesEaseSet", &switches.auto_bezier_survives_ease_set},
        {"inPointMovesSolid", &switches.in_point_moves_solid}};
    // Each pointer leads into document_.host and is written only if the field is there, so a
    // missing flag stays apart from one given as false.
    for (const auto& [name, flag] : flags) {
      if (host.Has(name)) *flag = host.Bool(name, false);
    }
    if (host.Has("layerExtent")) {
      switches.layer_extent =
          static_cast<LayerExtent>(Choice(host, "layerExtent", kLayerExtentNames));
    }
    if (host.Has("reversedPoints")) {
      switches.reversed_points =
          static_cast<ReversedPoints>(Choice(host, "reversedPoints", kReversedPointsNames));
    }
    if (host.Has("smallInfluence")) {
      switches.small_influence =
          static_cast<SmallInfluence>(Choice(host, "smallInfluence", kSmallInfluenceNames));
    }
    if (host.Has("twoDSetterEaseCount")) {
      // A 0 is a real setting, not the same as leaving the field out: it brings back the
      // property's own count under a profile that demands 3.
      switches.two_d_setter_ease_count =
          Whole(host, "twoDSetterEaseCount", 0, 3, "an ease count, or 0 for the property's own");
    }
    if (host.Has("continuousEaseSet")) {
      switches.continuous_ease_set = static_cast<ContinuousEaseSet>(
          Choice(host, "continuousEaseSet", kContinuousEaseSetNames));
    }
    if (host.Has("messageLanguage")) {
      switches.message_language =
          static_cast<MessageLanguage>(Choice(host, "messageLanguage", kMessageLanguageNames));
    }
  }

  // The place of a string field's value in a list of names.
  template <size_t N>
  static size_t Choice(const JsonReader& in, const char* field, const char* const (&names)[N]) {
    const std::string value = in.String(field);
    for (size_t i = 0; i < N; ++i) {
      if (value == names[i]) return i;
    }
    std::string expected;
    for (size_t i = 0; i < N; ++i) {
      // The first name gets no separator, the last " or " and those between a comma, so three
      // names read "a", "b" or "c".
      expected += std::string(i == 0 ? "" : (i + 1 == N ? " or " : ", ")) + "\"" + names[i] + "\"";
    }
    in.At(field).Fail("expected " + expected);
  }

  // A whole number within least to most.
  static int Whole(const JsonReader& in, const char* field, int least, int most,
                   const std::string& what) {
    const Json& raw = in.At(field).value();
    // The range is tested on the double before the number is taken as an int, because 4294967297
    // would wrap to 1 in a 32-bit int and pass. A number written 3.0 is a float in JSON terms and
    // is refused.
    if (!raw.is_number_integer() || raw.get<double>() < least || raw.get<double>() > most) {
      in.At(field).Fail("expected " + what + ", " + std::to_string(least) + " to " +
                        std::to_string(most));
    }
    return raw.get<int>();
  }

  void ReadSelection(size_t pending) {
    const JsonReader& in = pending_selections_[pending];
    Item* comp = nullptr;
    size_t seen = 0;
    for (Item& item : document_.project.items) {
      // seen goes up only at compositions, since the type test comes first. With a footage item
      // followed by two compositions, pending 1 passes over the footage, meets the first with seen
      // at 0 and takes the second. One is always found, as ReadItem left one entry per
      // composition.
      if (item.type == ItemType::kComp && seen++ == pending) comp = &item;
    }
    for (const char* field : {"selectedLayers", "selectedProperties"}) {
      bool layers = std::string(field) == "selectedLayers";
      for (const JsonReader& entry : in.Array(field)) {
        if (!entry.value().is_string()) entry.Fail("expected a path");
        std::string error;
        const std::string path = entry.value().get<std::string>();
        int id = FindInComp(*comp, path, &error);
        // Ids start at 1, so 0 can stand for a path that leads nowhere, and error then holds the
        // reason.
        if (!id) entry.Fail(error);
        // A path of one step names a layer (a selection of every layer is not searched for each).
        bool is_layer = path.find('/') == std::string::npos;
        if (layers && !is_layer) entry.Fail("not a layer");
        if (!layers && is_layer) entry.Fail("a layer belongs in \"selectedLayers\"");
        (layers ? comp->selected_layers : comp->selected_properties).push_back(id);
      }
    }
  }

  void ReadFault(const JsonReader& in) {
    in.Only({"operation", "comp", "path", "key", "call", "action", "message"});
    FaultSwitch fault;
    fault.operation = in.RequiredString("operation");
    fault.comp = in.String("comp");
    fault.path = in.String("path");
    if (in.Has("key")) {
      // Key, property and layer indices count from 1: a switch for any other could never match.
      const Json& raw = in.At("key").value();
      if (!raw.is_number_integer() || raw.get<double>() < 1 ||
          raw.get<double>() > std::numeric_limits<int>::max()) {
        in.At("key").Fail("expected a key or property index, counting from 1");
      }
      fault.key = raw.get<int>();
    }
    if (in.Has("call")) {
      const Json& raw = in.At("call").value();
      if (!raw.is_number_integer() || raw.get<double>() < 1 ||
          raw.get<double>() > std::numeric_limits<int>::max()) {
        in.At("call").Fail("expected a call's place among the matching calls, counting from 1");
      }
      fault.call = raw.get<int>();
    }
    std::string action = in.String("action", "throw");
    if (action == "nothing") {
      fault.action = FaultSwitch::Action::kNothing;
    } else if (action != "throw") {
      in.At("action").Fail("expected \"throw\" or \"nothing\"");
    }
    fault.message = in.String("message");
    try {
      // A throwaway set, used only to have the switch checked against the finished project. The
      // exception becomes an error at this fault's place in the document, and the switch itself is
      // kept as plain data.
      FaultSwitches check;
      AddFaultSwitch(check, fault, document_.project);
    } catch (const std::invalid_argument& e) {
      in.Fail(e.what());
    }
    document_.faults.push_back(fault);
  }

  ProjectDocument document_;
  // Starts at 1 because 0 is taken: FindInComp returns it for no match, and FaultSwitches stores
  // it for any object.
  int next_id_ = 1;
  std::vector<JsonReader> pending_selections_;
  // Whether the layer whose properties are being read is time-reversed.
  bool reversed_layer_ = false;
};

}  // namespace

// Text that does not parse and a document that breaks the format are caught apart, so only the
// first is reported as "not JSON". Each call makes a new DocumentReader, since a used one still
// holds the last document's items and ids.
ProjectDocument ReadProjectDocument(const std::string& text) {
  Json root;
  try {
    root = ParseJson(text);
  } catch (const Json::exception& e) {
    throw DocumentError(std::string("not JSON: ") + e.what());
  }
  try {
    return DocumentReader().Read(root);
  } catch (const JsonError& e) {
    throw DocumentError(e.what());
  }
}

// Puts the path in front of whatever ReadProjectDocument reports. The error for an unreadable file
// is thrown outside the try block and names the path itself, so it does not appear twice.
ProjectDocument LoadProjectDocument(const std::string& path) {
  std::string text;
  if (!ReadInputFile(path, &text)) throw DocumentError(path + ": cannot be read");
  try {
    return ReadProjectDocument(text);
  } catch (const DocumentError& e) {
    throw DocumentError(path + ": " + e.what());
  }
}

}  // namespace hostsim::model
