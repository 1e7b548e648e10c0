/*
 * Turns the JSON text of a project into a ProjectDocument and back. Reading walks the parsed JSON
 * through Reader, which pairs a value with its place so that a failure names the exact spot, while
 * DocumentReader builds items, layers, property nodes and keys on the way down and gives out ids
 * as it meets them. The active item, the selections and the faults refer to things by name or
 * path, so they are resolved only once the items stand. Writing leaves out key details that equal
 * the reader's defaults, so both halves must agree on what those defaults are.
 */
#include "project_document.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "json_layout.h"
#include "object_model.h"
#include "operations.h"
#include "project_paths.h"

namespace hostsim::model {
namespace {

using Json = nlohmann::ordered_json;

// Stamped on each written document. A document without a version is read as this one; a different
// number is refused.
constexpr int kFormatVersion = 1;
// Object values (shapes, text, markers) and property groups nest no deeper than this: far more
// than any host value or property tree, and little enough that the code walking them recursively
// cannot run out of stack.
constexpr int kDeepestValue = 64;
constexpr int kDeepestGroup = 64;
// The values of "settingsLimitRefuses", in the order of SettingsStore::Refuses.
const std::string kRefusesNames[] = {"get", "save", "both"};

// Counts objects and arrays, the outermost included, and not the plain values in them. With levels
// at 1, {"a": 1} passes but {"a": []} is too deep, since even an empty array is a level. The count
// drops by one per call and stops at 0, so this check's own recursion stays bounded on a value of
// any depth.
bool NestsDeeperThan(const Json& value, int levels) {
  if (!value.is_structured()) return false;
  if (levels == 0) return true;
  for (const Json& member : value) {
    if (NestsDeeperThan(member, levels - 1)) return true;
  }
  return false;
}

// Reads one JSON object with the place it stands at, for messages.
class Reader {
 public:
  Reader(const Json& value, std::string where) : value_(value), where_(std::move(where)) {}

  // The top-level reader has an empty place, so its messages begin with "document"; others begin
  // with a place such as "items[0].layers[1].name". Being noreturn, it lets callers go on after a
  // failed check without a return or an else.
  [[noreturn]] void Fail(const std::string& what) const {
    throw DocumentError((where_.empty() ? std::string("document") : where_) + ": " + what);
  }

  // Refuses members other than these, so a misspelt field is not silently ignored.
  void Expect(std::initializer_list<const char*> fields) const {
    // This is also the type check for the whole object: Has answers false for a value that is not
    // an object, so the getters would hand back their fallbacks for it instead of complaining.
    if (!value_.is_object()) Fail("expected an object");
    for (const auto& member : value_.items()) {
      bool known = false;
      for (const char* field : fields) known = known || member.key() == field;
      if (!known) Fail("unknown field \"" + member.key() + "\"");
    }
  }

  bool Has(const char* field) const { return value_.contains(field); }
  // Raw and At throw the JSON library's own exception for an absent field, not a DocumentError, so
  // callers ask Has first.
  const Json& Raw(const char* field) const { return value_.at(field); }
  Reader At(const char* field) const { return Reader(value_.at(field), Place(field)); }
  std::string Place(const std::string& field) const {
    return where_.empty() ? field : where_ + "." + field;
  }

  std::string String(const char* field, const std::string& fallback = {}) const {
    // The fallback stands in for an absent field only. A field that is present with the wrong
    // type, null included, is refused; the same holds for Number and Bool.
    if (!Has(field)) return fallback;
    if (!Raw(field).is_string()) At(field).Fail("expected a string");
    return Raw(field).get<std::string>();
  }
  std::string RequiredString(const char* field) const {
    // Only absence is refused here: an empty string counts as present and is returned.
    if (!Has(field)) Fail("missing \"" + std::string(field) + "\"");
    return String(field);
  }
  double Number(const char* field, double fallback) const {
    if (!Has(field)) return fallback;
    const Json& raw = Raw(field);
    if (!raw.is_number() || !std::isfinite(raw.get<double>())) At(field).Fail("expected a number");
    return raw.get<double>();
  }
  bool Bool(const char* field, bool fallback) const {
    if (!Has(field)) return fallback;
    if (!Raw(field).is_boolean()) At(field).Fail("expected true or false");
    return Raw(field).get<bool>();
  }
  // The members of an array field, each with its place.
  std::vector<Reader> Array(const char* field) const {
    // An absent field gives an empty list, so callers can loop over it without asking Has. Callers
    // that must tell an absent array from an empty one, as ReadAllowed and ReadEases do, check Has
    // themselves.
    std::vector<Reader> members;
    if (!Has(field)) return members;
    const Json& raw = Raw(field);
    if (!raw.is_array()) At(field).Fail("expected an array");
    for (size_t i = 0; i < raw.size(); ++i) {
      members.emplace_back(raw[i], Place(field) + "[" + std::to_string(i) + "]");
    }
    return members;
  }

  const Json& value() const { return value_; }
  const std::string& where() const { return where_; }

 private:
  // A reference, not a copy: the parsed document must outlive each Reader made from it, including
  // those kept in pending_selections_. ReadProjectDocument holds the root until Read has returned.
  const Json& value_;
  std::string where_;
};

// The type of a key side that the document leaves out.
Interpolation DefaultType(const PropertyNode& property) {
  // front() needs a non-empty list, which ReadAllowed ensures for a list given in the document.
  // For a property limited to ["HOLD", "BEZIER"] the default is Hold, so the order of the list
  // matters.
  return Allows(property, Interpolation::kLinear) ? Interpolation::kLinear
                                                  : property.allowed.front();
}

// Builds one ProjectDocument from a parsed root. The document, the id counter and the waiting
// selections pile up in its fields, so an instance serves for a single Read.
class DocumentReader {
 public:
  ProjectDocument Read(const Json& root) {
    Reader top(root, "");
    top.Expect({"version", "items", "activeItem", "faults", "host"});
    if (top.Number("version", kFormatVersion) != kFormatVersion) {
      top.At("version").Fail("this host reads version " + std::to_string(kFormatVersion));
    }
    // Items come first because the steps after them look things up in the finished project: the
    // active item by name or place, selections by path, and faults through a check against the
    // project.
    for (const Reader& item : top.Array("items")) ReadItem(item);
    ReadActiveItem(top);
    ReadHost(top);
    // Selections name layers and properties, so they are read once every item is there.
    for (size_t i = 0; i < pending_selections_.size(); ++i) ReadSelection(i);
    for (const Reader& fault : top.Array("faults")) ReadFault(fault);
    // The counter already points past the last id given out, so objects created later in the open
    // project cannot clash with those read here.
    document_.project.next_id = next_id_;
    return document_;
  }

 private:
  void ReadItem(const Reader& in) {
    in.Expect({"type", "name", "frameRate", "duration", "layers", "selectedLayers",
               "selectedProperties"});
    Item item;
    // Ids run through the document in reading order, a parent before its children. A composition
    // with one layer holding one property takes 1, 2 and 3, and the item after it gets 4. They
    // start at 1, which leaves 0 free to mean "none".
    item.id = next_id_++;
    item.name = in.RequiredString("name");
    std::string type = in.RequiredString("type");
    if (type == "comp") {
      item.type = ItemType::kComp;
      item.frame_rate = in.Number("frameRate", item.frame_rate);
      // Written as a negated comparison so that anything not truly greater than zero fails, zero
      // itself included.
      if (!(item.frame_rate > 0)) in.At("frameRate").Fail("expected a positive number");
      item.duration = in.Number("duration", item.duration);
      if (!(item.duration > 0)) in.At("duration").Fail("expected a positive number");
      // The duration must be read before this line, since ReadLayer uses it as the out point of a
      // layer that gives none.
      for (const Reader& layer : in.Array("layers")) item.layers.push_back(ReadLayer(layer, item));
      // One entry per composition, in item order; ReadSelection relies on that to find the
      // composition an entry belongs to.
      pending_selections_.push_back(in);
    } else if (type == "footage" || type == "folder") {
      item.type = type == "footage" ? ItemType::kFootage : ItemType::kFolder;
      for (const char* field :
           {"frameRate", "duration", "layers", "selectedLayers", "selectedProperties"}) {
        // Expect has let these fields through because it knows the fields of all item types, so
        // those that make sense only for a composition are refused here.
        if (in.Has(field)) in.At(field).Fail("only a composition has this");
      }
    } else {
      in.At("type").Fail("expected \"comp\", \"footage\" or \"folder\"");
    }
    document_.project.items.push_back(std::move(item));
  }

  Layer ReadLayer(const Reader& in, const Item& comp) {
    in.Expect({"name", "matchName", "inPoint", "outPoint", "locked", "properties"});
    Layer layer;
    layer.id = next_id_++;
    layer.name = in.RequiredString("name");
    layer.match_name = in.String("matchName", layer.match_name);
    layer.in_point = in.Number("inPoint", 0);
    layer.out_point = in.Number("outPoint", comp.duration);
    // Checked after the defaults are filled in, so a lone inPoint can fail too: inPoint 12 in a
    // composition lasting 10 leaves the out point at 10, and 12 >= 10 is refused. The limits
    // themselves are allowed.
    if (layer.in_point < kEarliestPoint || layer.out_point > kLatestPoint ||
        layer.in_point >= layer.out_point) {
      in.Fail("the in point must lie before the out point, both within -10800 to 10800");
    }
    layer.locked = in.Bool("locked", false);
    for (const Reader& node : in.Array("properties")) {
      layer.properties.push_back(ReadNode(node, 1));
    }
    return layer;
  }

  // depth counts the groups from the layer down to this node, the layer's own children at 1.
  PropertyNode ReadNode(const Reader& in, int depth) {
    PropertyNode node;
    node.id = next_id_++;
    // A node that has "properties" but no "kind" is taken as a named group. The kind is needed
    // before Expect can run, because groups and leaf properties accept different fields.
    std::string kind = in.String("kind", in.Has("properties") ? "group" : "");
    if (kind == "group" || kind == "indexed-group") {
      in.Expect({"name", "matchName", "kind", "properties"});
      node.type = kind == "group" ? NodeType::kNamedGroup : NodeType::kIndexedGroup;
      node.name = in.RequiredString("name");
      node.match_name = in.String("matchName", node.name);
      // Tested before the children are read, so a document that nests too deeply stops the
      // recursion here. A group at depth 64 passes and one at 65 fails; a leaf inside the deepest
      // allowed group is still accepted.
      if (depth > kDeepestGroup) {
        in.Fail("groups nest deeper than " + std::to_string(kDeepestGroup) + " levels");
      }
      for (const Reader& child : in.Array("properties")) {
        node.children.push_back(ReadNode(child, depth + 1));
      }
      return node;
    }
    in.Expect({"name", "matchName", "kind", "easeCount", "interpolations", "keys"});
    const KindFacts* facts = FindKind(kind);
    if (!facts) {
      (in.Has("kind") ? in.At("kind") : in).Fail("unknown kind \"" + kind + "\"");
    }
    node.type = NodeType::kProperty;
    node.kind = facts->kind;
    // Only a marker property may leave out its name; it then gets the usual name and match name.
    // For other kinds a missing match name falls back to the name.
    bool marker = facts->kind == ValueKind::kMarker;
    node.name = in.String("name", marker ? "Marker" : "");
    if (node.name.empty()) in.Fail("missing \"name\"");
    node.match_name = in.String("matchName", marker ? "ADBE Marker" : node.name);
    // The ease count and the allowed types must be set before the keys are read: ReadKey sizes the
    // eases by the one and checks and defaults the interpolation types by the other.
    node.ease_count = ReadEaseCount(in, *facts);
    node.allowed = ReadAllowed(in, facts->kind);
    for (const Reader& key : in.Array("keys")) node.keys.push_back(ReadKey(key, node));
    if (facts->kind == ValueKind::kNoValue && !node.keys.empty()) {
      in.At("keys").Fail("a property without a value has no keys");
    }
    for (size_t i = 1; i < node.keys.size(); ++i) {
      // Equal times fail as well as descending ones, so Key order in the vector is strict and a
      // time picks out at most one key.
      if (!(node.keys[i].time > node.keys[i - 1].time)) {
        in.At("keys").Fail("keys must stand in ascending time, each at its own time");
      }
    }
    return node;
  }

  int ReadEaseCount(const Reader& in, const KindFacts& facts) {
    if (!in.Has("easeCount")) return facts.ease_count;
    bool multi = facts.kind == ValueKind::kTwoD || facts.kind == ValueKind::kThreeD;
    double count = in.Number("easeCount", 0);
    if (!multi) in.At("easeCount").Fail("only a two-d or three-d property sets its ease count");
    // The count is read as a double, so a fraction such as 1.5 matches none of the three and is
    // refused before the cast could cut it to 1.
    if (count != 1 && count != 2 && count != 3) in.At("easeCount").Fail("expected 1, 2 or 3");
    return static_cast<int>(count);
  }

  std::vector<Interpolation> ReadAllowed(const Reader& in, ValueKind kind) {
    // A document can narrow or reorder what the kind allows, but never widen it: each listed type
    // must be among the kind's defaults.
    std::vector<Interpolation> possible = DefaultAllowed(kind);
    if (!in.Has("interpolations")) return possible;
    std::vector<Interpolation> allowed;
    for (const Reader& entry : in.Array("interpolations")) {
      Interpolation type;
      if (!entry.value().is_string() ||
          !ParseInterpolation(entry.value().get<std::string>(), &type)) {
        entry.Fail("expected \"LINEAR\", \"BEZIER\" or \"HOLD\"");
      }
      if (std::find(possible.begin(), possible.end(), type) == possible.end()) {
        entry.Fail("a property of this kind never takes this type");
      }
      if (std::find(allowed.begin(), allowed.end(), type) != allowed.end()) entry.Fail("twice");
      // The document's order is kept, because the first entry becomes the default key type when
      // Linear is not in the list.
      allowed.push_back(type);
    }
    // An empty list would leave DefaultType without a first entry to return.
    if (allowed.empty()) in.At("interpolations").Fail("expected at least one type");
    return allowed;
  }

  Key ReadKey(const Reader& in, const PropertyNode& property) {
    in.Expect(
        {"time", "value", "inType", "outType", "inEase", "outEase", "continuous", "selected"});
    Key key;
    if (!in.Has("time")) in.Fail("missing \"time\"");
    key.time = in.Number("time", 0);
    if (!in.Has("value")) in.Fail("missing \"value\"");
    // The shape of the value follows from the property's kind, so the same JSON may be right for
    // one property and refused for another.
    key.value = ReadValue(in.At("value"), FactsOf(property.kind));
    key.in_type = ReadType(in, "inType", property, DefaultType(property));
    key.out_type = ReadType(in, "outType", property, DefaultType(property));
    key.in_ease = ReadEases(in, "inEase", property);
    key.out_ease = ReadEases(in, "outEase", property);
    key.continuous = in.Bool("continuous", false);
    key.selected = in.Bool("selected", false);
    return key;
  }

  KeyValue ReadValue(const Reader& in, const KindFacts& facts) {
    const Json& raw = in.value();
    if (facts.is_object) {
      if (!raw.is_object()) in.Fail("expected an object");
      // Object values are kept as they stand, with no check of their members; only the depth is
      // limited, for the sake of code that later walks them recursively.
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
    // The size must match exactly: a kind with three dimensions refuses both [1, 2] and [1, 2, 3,
    // 4] rather than filling up or cutting off.
    if (!raw.is_array() || static_cast<int>(raw.size()) != facts.dimensions) in.Fail(expected);
    std::vector<double> numbers;
    for (const Json& number : raw) {
      if (!number.is_number()) in.Fail(expected);
      numbers.push_back(number.get<double>());
    }
    return numbers;
  }

  Interpolation ReadType(const Reader& in, const char* field, const PropertyNode& property,
                         Interpolation fallback) {
    if (!in.Has(field)) return fallback;
    Interpolation type;
    if (!ParseInterpolation(in.String(field), &type)) {
      in.At(field).Fail("expected \"LINEAR\", \"BEZIER\" or \"HOLD\"");
    }
    // A valid type name is not enough; the property must accept it, so a property narrowed to Hold
    // refuses a key side marked "BEZIER".
    if (!Allows(property, type)) in.At(field).Fail("the property does not take this type");
    return type;
  }

  std::vector<Ease> ReadEases(const Reader& in, const char* field, const PropertyNode& property) {
    // Starts with default eases, speed 0 and influence 100/6, one per ease the property has. An
    // absent field returns them as they are, and an entry such as {"speed": 5} changes only the
    // speed.
    std::vector<Ease> eases(property.ease_count);
    if (!in.Has(field)) return eases;
    std::vector<Reader> entries = in.Array(field);
    // A side is given whole or not at all: with an ease count of 2, a list of one entry is
    // refused, not padded.
    if (static_cast<int>(entries.size()) != property.ease_count) {
      in.At(field).Fail("the property has " + std::to_string(property.ease_count) +
                        " eases per side");
    }
    for (size_t i = 0; i < entries.size(); ++i) {
      entries[i].Expect({"speed", "influence"});
      eases[i].speed = entries[i].Number("speed", eases[i].speed);
      eases[i].influence = entries[i].Number("influence", eases[i].influence);
      if (eases[i].influence < kLeastInfluence || eases[i].influence > kMostInfluence) {
        entries[i].At("influence").Fail("expected 0.1 to 100");
      }
    }
    return eases;
  }

  void ReadActiveItem(const Reader& top) {
    // Absent and null both leave active_item at 0, meaning that no item is active.
    if (!top.Has("activeItem") || top.Raw("activeItem").is_null()) return;
    const Json& raw = top.Raw("activeItem");
    const Item* item = nullptr;
    if (raw.is_string()) {
      // A string goes to FindItem as it is; a number is a place counted from 1 and is turned into
      // the "#" form, so 2 looks up "#2". Zero, negative numbers and fractions leave item null and
      // fail below.
      item = FindItem(document_.project, raw.get<std::string>());
    } else if (raw.is_number_unsigned() && raw.get<size_t>() >= 1) {
      item = FindItem(document_.project, "#" + std::to_string(raw.get<size_t>()));
    }
    if (!item) top.At("activeItem").Fail("expected the name or place of an item, or null");
    document_.project.active_item = item->id;
  }

  void ReadHost(const Reader& top) {
    if (!top.Has("host")) return;
    Reader host = top.At("host");
    host.Expect({"settingsValueLimit", "settingsLimitRefuses"});
    const std::string refuses = host.String("settingsLimitRefuses", "get");
    const auto found = std::find(std::begin(kRefusesNames), std::end(kRefusesNames), refuses);
    if (found == std::end(kRefusesNames)) {
      host.At("settingsLimitRefuses").Fail("expected \"get\", \"save\" or \"both\"");
    }
    document_.settings_limit_refuses =
        static_cast<SettingsStore::Refuses>(found - std::begin(kRefusesNames));
    // The limit stays unset when absent or null. The refusal mode has been stored by then, so it
    // survives even without a limit.
    if (!host.Has("settingsValueLimit") || host.Raw("settingsValueLimit").is_null()) return;
    const Json& raw = host.Raw("settingsValueLimit");
    if (!raw.is_number_unsigned()) host.At("settingsValueLimit").Fail("expected a byte count");
    document_.settings_value_limit = raw.get<size_t>();
  }

  void ReadSelection(size_t pending) {
    const Reader& in = pending_selections_[pending];
    Item* comp = nullptr;
    size_t seen = 0;
    for (Item& item : document_.project.items) {
      // Counts compositions only. With items folder, comp, footage, comp, entry 1 skips the folder
      // and the footage and lands on the second composition. The search cannot come up empty, as
      // each entry was added along with its composition.
      if (item.type == ItemType::kComp && seen++ == pending) comp = &item;
    }
    for (const char* field : {"selectedLayers", "selectedProperties"}) {
      bool layers = std::string(field) == "selectedLayers";
      for (const Reader& entry : in.Array(field)) {
        if (!entry.value().is_string()) entry.Fail("expected a path");
        std::string error;
        // Returns 0 when nothing is found, which no real id can be, and the reason comes back in
        // error.
        int id = FindInComp(*comp, entry.value().get<std::string>(), &error);
        if (!id) entry.Fail(error);
        bool is_layer = std::any_of(comp->layers.begin(), comp->layers.end(),
                                    [id](const Layer& layer) { return layer.id == id; });
        // A path can lead to a layer or to something inside one, so the result is checked against
        // the list it stands in. Ids are added in the document's order, which is the selection
        // order.
        if (layers && !is_layer) entry.Fail("not a layer");
        if (!layers && is_layer) entry.Fail("a layer belongs in \"selectedLayers\"");
        (layers ? comp->selected_layers : comp->selected_properties).push_back(id);
      }
    }
  }

  void ReadFault(const Reader& in) {
    in.Expect({"operation", "comp", "path", "key", "action", "message"});
    FaultSwitch fault;
    fault.operation = in.RequiredString("operation");
    fault.comp = in.String("comp");
    fault.path = in.String("path");
    if (in.Has("key")) {
      const Json& raw = in.Raw("key");
      if (!raw.is_number_integer()) in.At("key").Fail("expected a key or property index");
      // Stays unset when the field is absent, so a fault without a key differs from one with key
      // 0.
      fault.key = raw.get<int>();
    }
    std::string action = in.String("action", "throw");
    if (action == "nothing") {
      fault.action = FaultSwitch::Action::kNothing;
    } else if (action != "throw") {
      in.At("action").Fail("expected \"throw\" or \"nothing\"");
    }
    fault.message = in.String("message");
    try {
      // A throwaway FaultSwitches applies its own rules to this one fault against the finished
      // project. Its std::invalid_argument is turned into a DocumentError that names the fault's
      // place.
      FaultSwitches check;
      check.Add(fault, document_.project);
    } catch (const std::invalid_argument& e) {
      in.Fail(e.what());
    }
    document_.faults.push_back(fault);
  }

  ProjectDocument document_;
  int next_id_ = 1;
  std::vector<Reader> pending_selections_;
};

// Whole numbers are written without a fraction ("time": 2, not 2.0).
Json Number(double value) {
  // Below 2^53 a double holds whole numbers exactly and they fit in int64_t, so the cast loses
  // nothing: 25.0 is written as 25, while 29.97 stays a double.
  if (std::floor(value) == value && std::fabs(value) < 9007199254740992.0) {
    return static_cast<int64_t>(value);
  }
  return value;
}

Json EasesJson(const std::vector<Ease>& eases) {
  Json out = Json::array();
  for (const Ease& ease : eases) {
    out.push_back({{"speed", Number(ease.speed)}, {"influence", Number(ease.influence)}});
  }
  return out;
}

// Tries the alternatives of KeyValue in turn; what is neither a number nor an array of numbers is
// the stored JSON object, written back unchanged.
Json ValueJson(const KeyValue& value) {
  if (const double* number = std::get_if<double>(&value)) return Number(*number);
  if (const auto* numbers = std::get_if<std::vector<double>>(&value)) {
    Json out = Json::array();
    for (double number : *numbers) out.push_back(Number(number));
    return out;
  }
  return std::get<Json>(value);
}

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
  // Written only where it differs from the kind's own count, the value ReadEaseCount falls back
  // to.
  if (node.ease_count != facts.ease_count) out["easeCount"] = node.ease_count;
  // The lists are compared in order, so one that holds the same types in another order is written
  // too. That keeps its first entry, and with it the default key type, across a save.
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
    // Compared with the same DefaultType that ReadKey falls back to. If the two sides used
    // different defaults, a type left out here would come back as another one.
    if (key.in_type != DefaultType(node)) k["inType"] = InterpolationName(key.in_type);
    if (key.out_type != DefaultType(node)) k["outType"] = InterpolationName(key.out_type);
    if (key.in_ease != default_eases) k["inEase"] = EasesJson(key.in_ease);
    if (key.out_ease != default_eases) k["outEase"] = EasesJson(key.out_ease);
    if (key.continuous) k["continuous"] = true;
    if (key.selected) k["selected"] = true;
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
  // The reader refuses composition fields on footage and folders, so the output has to stop at the
  // name for them.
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
    l["properties"] = Json::array();
    for (const PropertyNode& node : layer.properties) l["properties"].push_back(NodeJson(node));
    out["layers"].push_back(std::move(l));
  }
  out["selectedLayers"] = Json::array();
  // Ids are given out afresh on each read, so selections are stored as paths, which ReadSelection
  // looks up again with FindInComp.
  for (int id : item.selected_layers) out["selectedLayers"].push_back(PathInComp(item, id));
  out["selectedProperties"] = Json::array();
  for (int id : item.selected_properties) out["selectedProperties"].push_back(PathInComp(item, id));
  return out;
}

}  // namespace

ProjectDocument ReadProjectDocument(const std::string& text) {
  Json root;
  try {
    // Parse failures are turned into DocumentError, so callers meet malformed JSON the same way as
    // a document with wrong contents.
    root = Json::parse(text);
  } catch (const Json::exception& e) {
    throw DocumentError(std::string("not JSON: ") + e.what());
  }
  return DocumentReader().Read(root);
}

std::string WriteProjectDocument(const ProjectDocument& document) {
  const Project& project = document.project;
  Json out;
  out["version"] = kFormatVersion;
  out["items"] = Json::array();
  for (const Item& item : project.items) out["items"].push_back(ItemJson(item));
  std::string active = ItemRef(project, project.active_item);
  // An empty reference means there is no active item to name; null says so in the document, and
  // ReadActiveItem takes it as such.
  out["activeItem"] = active.empty() ? Json(nullptr) : Json(active);
  if (document.settings_value_limit) {
    out["host"] = {{"settingsValueLimit", *document.settings_value_limit}};
  }
  if (document.settings_limit_refuses != SettingsStore::Refuses::kGet) {
    // Indexing "host" creates the object when no limit was written above, so the mode can be saved
    // on its own. The default, "get", is left out.
    out["host"]["settingsLimitRefuses"] =
        kRefusesNames[static_cast<int>(document.settings_limit_refuses)];
  }
  if (!document.faults.empty()) {
    out["faults"] = Json::array();
    for (const FaultSwitch& fault : document.faults) {
      Json f;
      f["operation"] = fault.operation;
      if (!fault.comp.empty()) f["comp"] = fault.comp;
      if (!fault.path.empty()) f["path"] = fault.path;
      if (fault.key) f["key"] = *fault.key;
      // "throw" is what ReadFault assumes, so only the other action is written.
      if (fault.action == FaultSwitch::Action::kNothing) f["action"] = "nothing";
      if (!fault.message.empty()) f["message"] = fault.message;
      out["faults"].push_back(std::move(f));
    }
  }
  return LayOutJson(out);
}

ProjectDocument LoadProjectDocument(const std::string& path) {
  // The path is taken as UTF-8 whatever the system's own encoding, and binary mode passes the
  // bytes to the parser without line-end translation.
  std::ifstream in(std::filesystem::u8path(path), std::ios::binary);
  if (!in) throw DocumentError(path + ": cannot be read");
  std::stringstream text;
  text << in.rdbuf();
  try {
    return ReadProjectDocument(text.str());
  } catch (const DocumentError& e) {
    // Puts the file in front of the place, so a message reads as path, then place in the document,
    // then problem.
    throw DocumentError(path + ": " + e.what());
  }
}

void SaveProjectDocument(const ProjectDocument& document, const std::string& path) {
  // Opening with trunc empties an existing file before the new text goes in; binary mode keeps the
  // line ends as LayOutJson made them.
  std::ofstream out(std::filesystem::u8path(path), std::ios::binary | std::ios::trunc);
  out << WriteProjectDocument(document);
  if (!out) throw DocumentError(path + ": cannot be written");
}

}  // namespace hostsim::model
