#include "random_cases.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <utility>

namespace quenvarlith_property {
namespace {

// Draws from the seeded engine with arithmetic of its own, since the standard distributions may
// draw differently from one standard library to the next.
class Draw {
 public:
  explicit Draw(uint32_t seed) : engine_(seed) {}
  double Real(double low, double high) {
    return low + (high - low) * static_cast<double>(engine_() >> 11) * 0x1p-53;
  }
  int Int(int low, int high) {  // both included
    return low + static_cast<int>(engine_() % static_cast<uint64_t>(high - low + 1));
  }
  bool Chance(double p) { return Real(0, 1) < p; }
  template <typename T>
  const T& Pick(const std::vector<T>& from) {
    return from[static_cast<size_t>(Int(0, static_cast<int>(from.size()) - 1))];
  }

 private:
  std::mt19937_64 engine_;
};

struct Kind {
  const char* name;
  int eases;       // per key side
  int dimensions;  // numbers in the value; 0 for an object
};
const std::vector<Kind> kKinds = {
    {"one-d", 1, 1},           {"two-d", 2, 2}, {"three-d", 3, 3}, {"two-d-spatial", 1, 2},
    {"three-d-spatial", 1, 3}, {"color", 1, 4}, {"shape", 1, 0}};
const std::vector<std::string> kTypes = {"LINEAR", "BEZIER", "HOLD"};

// A value of the kind; now and then the previous one again (all of it, or one dimension of a
// value eased per dimension), so that segments that do not move come up.
Json Value(const Kind& kind, const Json& previous, Draw& draw) {
  const bool same = !previous.is_null() && draw.Chance(0.15);
  if (kind.dimensions == 0) {
    if (same) return previous;
    Json vertices = Json::array();
    for (int i = 0; i < 3; ++i) vertices.push_back({draw.Real(-200, 200), draw.Real(-200, 200)});
    return {{"closed", draw.Chance(0.5)}, {"vertices", vertices}};
  }
  const double low = kind.dimensions == 4 ? 0 : -300, high = kind.dimensions == 4 ? 1 : 300;
  if (kind.dimensions == 1) return same ? previous : Json(draw.Real(low, high));
  if (same && kind.eases == 1) return previous;
  Json value = Json::array();
  for (int d = 0; d < kind.dimensions; ++d) {
    const bool keep = !previous.is_null() && draw.Chance(0.15);
    value.push_back(keep ? previous[static_cast<size_t>(d)] : Json(draw.Real(low, high)));
  }
  return value;
}

Json Eases(const Kind& kind, Draw& draw) {
  Json eases = Json::array();
  // A speed along the path of a position or colour is a distance per second.
  const double slowest = kind.eases == 1 && kind.dimensions > 1 ? 0 : -600;
  for (int i = 0; i < kind.eases; ++i) {
    const double edge = draw.Real(0, 1);
    const double influence = edge < 0.1 ? 0.1 : edge < 0.2 ? 100 : draw.Real(0.1, 100);
    eases.push_back({{"speed", draw.Real(slowest, 600)}, {"influence", influence}});
  }
  return eases;
}

// One of the types, Bezier half the time where it is one of them: most of what a paste does
// shows on Bezier sides.
const std::string& Type(const std::vector<std::string>& types, Draw& draw) {
  const bool bezier = std::find(types.begin(), types.end(), "BEZIER") != types.end();
  static const std::string kBezier = "BEZIER";
  return bezier && draw.Chance(0.5) ? kBezier : draw.Pick(types);
}

// keys keys of the kind, with sides of the types given; a Linear or Hold side carries a stored
// ease as well, which the host keeps without showing it.
Json Keys(const Kind& kind, int keys, const std::vector<std::string>& types, Draw& draw) {
  Json list = Json::array();
  double time = draw.Real(0, 2);
  Json previous;
  for (int k = 0; k < keys; ++k) {
    Json key = {{"time", time},
                {"value", Value(kind, previous, draw)},
                {"inType", Type(types, draw)},
                {"outType", Type(types, draw)},
                {"inEase", Eases(kind, draw)},
                {"outEase", Eases(kind, draw)}};
    // A continuous key passes one speed through it, as the host's panels keep it.
    if (draw.Chance(0.2)) {
      key["continuous"] = true;
      for (size_t d = 0; d < key["inEase"].size(); ++d) {
        key["outEase"][d]["speed"] = key["inEase"][d]["speed"];
      }
    }
    if (draw.Chance(0.25)) key["temporalAutoBezier"] = true;
    const bool spatial = std::string(kind.name).find("spatial") != std::string::npos;
    if (spatial) {
      // A motion path that bends at half the keys; now and then a roving key between ordinary
      // ones (never two in a row, so that a paste making one ordinary moves no other).
      for (const char* side : {"inSpatialTangent", "outSpatialTangent"}) {
        if (!draw.Chance(0.5)) continue;
        Json tangent = Json::array();
        for (int d = 0; d < kind.dimensions; ++d) tangent.push_back(draw.Real(-150, 150));
        key[side] = tangent;
      }
      const bool after_roving = !list.empty() && list.back().value("roving", false);
      if (k > 0 && k + 1 < keys && !after_roving && draw.Chance(0.2)) key["roving"] = true;
    }
    previous = key["value"];
    list.push_back(key);
    time += draw.Real(0.04, 1.5);
  }
  return list;
}

// The most keys a curve of this kind gets: Copy Ease of them all must stay within the host's
// 1999-byte limit for a setting.
int MostKeys(const Kind& kind) {
  return kind.eases == 3 ? 4 : kind.eases == 2 ? 5 : 6;
}

Json Property(const std::string& name, const Kind& kind, bool fewer_types, Draw& draw) {
  std::vector<std::string> types = kTypes;
  if (fewer_types) types.erase(types.begin() + draw.Int(0, 2));
  Json property = {{"name", name}, {"kind", kind.name}};
  if (fewer_types) property["interpolations"] = types;
  // A setter that wants more eases than the getter gives, as hosts have been seen to: the value's
  // number of dimensions, or 3 (never fewer: a host that keeps fewer than a key has could not
  // take the key's own eases back).
  if (draw.Chance(0.15)) {
    const bool dimensions = kind.dimensions > kind.eases && kind.dimensions <= 3;
    property["setterEaseCount"] = dimensions && draw.Chance(0.5) ? kind.dimensions : 3;
  }
  property["keys"] = Keys(kind, draw.Int(2, MostKeys(kind)), types, draw);
  return property;
}

std::vector<int> SomeKeys(size_t count, Draw& draw) {
  std::vector<int> keys;
  for (size_t k = 1; k <= count; ++k) {
    if (draw.Chance(0.65)) keys.push_back(static_cast<int>(k));
  }
  if (keys.empty()) keys.push_back(draw.Int(1, static_cast<int>(count)));
  return keys;
}

bool HasPair(const std::vector<int>& keys) {
  for (size_t i = 0; i + 1 < keys.size(); ++i) {
    if (keys[i + 1] == keys[i] + 1) return true;
  }
  return false;
}

Json Comp(double frame_rate, Json layers) {
  return {{"version", 1},
          {"items",
           {{{"type", "comp"},
             {"name", kComp},
             {"frameRate", frame_rate},
             {"duration", 30},
             {"layers", std::move(layers)}}}},
          {"activeItem", kComp}};
}

}  // namespace

PasteCase RandomPasteCase(uint32_t seed) {
  Draw draw(seed);
  PasteCase c;
  const Kind& kind = draw.Pick(kKinds);
  c.kind = kind.name;
  Json a = Property("A", kind, false, draw);
  Json b = Property("B", kind, draw.Chance(0.3), draw);
  const size_t a_keys = a["keys"].size(), b_keys = b["keys"].size();
  Json group = {{"name", kGroup}, {"kind", "group"}, {"properties", {a, b}}};
  Json layer = {{"name", kLayer}, {"properties", {group}}};
  c.document = Comp(25, Json::array({layer}));

  c.source = {"A", SomeKeys(a_keys, draw)};
  c.onto_own_keys = draw.Chance(0.4);
  if (c.onto_own_keys) {
    // One key alone is copied as a key; several unpaired keys would all take the first one's.
    if (!HasPair(c.source.keys)) c.source.keys.resize(1);
    c.targets = {c.source};
    c.command = kPasteCommands[0];
    return c;
  }
  const int targets = draw.Int(0, 3);
  if (targets != 1) c.targets.push_back({"A", SomeKeys(a_keys, draw)});
  if (targets != 0) c.targets.push_back({"B", SomeKeys(b_keys, draw)});
  if (targets == 3) std::swap(c.targets[0], c.targets[1]);
  c.command = kPasteCommands[draw.Chance(0.5) ? 0 : 1];
  return c;
}

std::string WithSelection(const Json& document, const std::vector<KeySelection>& selection) {
  Json text = document;
  Json& comp = text["items"][0];
  comp["selectedLayers"] = {kLayer};
  Json& properties = comp["layers"][0]["properties"][0]["properties"];
  for (const KeySelection& picked : selection) {
    comp["selectedProperties"].push_back(std::string(kLayer) + "/" + kGroup + "/" +
                                         picked.property);
    for (Json& property : properties) {
      if (property["name"] != picked.property) continue;
      for (int k : picked.keys) property["keys"][static_cast<size_t>(k - 1)]["selected"] = true;
    }
  }
  return text.dump();
}

// The layer's kind: its source and layer time, within which its in and out points now lie.
struct LayerTime {
  Json fields = Json::object();                   // source, stretch, timeRemapEnabled
  std::optional<std::pair<double, double>> span;  // none: the host sets no bound
};

// A layer of a kind drawn at random, whose source (where it has one that bounds it) ends near
// the keys, from first to last, or wholly past them now and then.
LayerTime DrawLayerTime(double first, double last, Draw& draw) {
  LayerTime time;
  const int kind = draw.Int(0, 5);
  if (kind == 0) return time;  // no source: text, shape, camera, light
  if (kind == 1) {             // a still, a solid or a null
    time.fields["source"] = {{"start", draw.Real(-2, 2)}, {"duration", 0}};
    return time;
  }
  const double span = last - first;
  double low = draw.Chance(0.5) ? first - draw.Real(0.01, 2) : first + draw.Real(0, 0.4) * span;
  double high = draw.Chance(0.5) ? last + draw.Real(0.01, 2) : last - draw.Real(0, 0.4) * span;
  if (draw.Chance(0.1)) {
    const double shift = span + draw.Real(0.5, 3);
    low += draw.Chance(0.5) ? shift : -shift;
    high = low + draw.Real(0.5, 3);
  }
  static const std::vector<double> kStretches = {100, 100, 200, 50, -100};
  double stretch = draw.Chance(0.8) ? draw.Pick(kStretches) : draw.Real(-400, 400);
  if (std::abs(stretch) < 1) stretch = 1;
  const double start = stretch > 0 ? low : high;
  const double duration = (high - low) * 100 / std::abs(stretch);
  time.fields["source"] = {{"start", start}, {"duration", duration}};
  if (stretch != 100) time.fields["stretch"] = stretch;
  if (kind == 5) {  // remapped: the source no longer bounds it
    time.fields["timeRemapEnabled"] = true;
    return time;
  }
  // The span as the host computes it, so that the points drawn lie within it: a reversed layer
  // lies a further |stretch| / 100 / 3000 s before its start time.
  const double shift = stretch < 0 ? -stretch / 100 / 3000 : 0;
  const double end = start - shift + duration * stretch / 100;
  time.span = {std::min(start - shift, end), std::max(start - shift, end)};
  return time;
}

// Every property's keys below the nodes, last first.
void Reverse(Json& nodes) {
  for (Json& node : nodes) {
    if (node.contains("keys")) std::reverse(node["keys"].begin(), node["keys"].end());
    if (node.contains("properties")) Reverse(node["properties"]);
  }
}

TrimCase RandomTrimCase(uint32_t seed, const std::vector<Command>& trims) {
  Draw draw(seed);
  const double frame_rate = draw.Pick(std::vector<double>{24, 25, 29.97, 30, 60});
  TrimCase c{draw.Pick(trims), Json()};
  Json layers = Json::array(), selected = Json::array();
  const int count = draw.Int(1, 4);
  for (int i = 1; i <= count; ++i) {
    const std::string name = "T" + std::to_string(i);
    // Keys on Transform and on an effect inside the indexed Effects group.
    Json transform = Json::array(), effect = Json::array();
    double earliest = INFINITY, latest = -INFINITY;
    for (int p = draw.Int(0, 3); p > 0; --p) {
      Json keys = Json::array();
      double time = draw.Real(0.3, 12);
      for (int k = draw.Int(1, 4); k > 0; --k) {
        keys.push_back({{"time", time}, {"value", draw.Real(0, 100)}});
        earliest = std::min(earliest, time);
        latest = std::max(latest, time);
        time += draw.Real(0.01, 3);
      }
      Json property = {{"name", "P" + std::to_string(p)}, {"kind", "one-d"}, {"keys", keys}};
      (draw.Chance(0.5) ? transform : effect).push_back(property);
    }
    Json tree = {{{"name", "Transform"}, {"kind", "group"}, {"properties", transform}}};
    if (!effect.empty()) {
      tree.push_back(
          {{"name", "Effects"},
           {"kind", "indexed-group"},
           {"properties", {{{"name", "Blur"}, {"kind", "group"}, {"properties", effect}}}}});
    }
    if (std::isinf(earliest)) {
      earliest = draw.Real(0, 10);
      latest = earliest + draw.Real(0.1, 10);
    }
    const LayerTime time = DrawLayerTime(earliest, latest + 1 / frame_rate, draw);
    Json layer = time.fields;
    layer["name"] = name;
    // The points the layer has now: within its source where that bounds it, else near the keys.
    const auto [low, high] = time.span.value_or(std::pair{earliest - 5, latest + 5});
    const double in_now = low + draw.Real(0, 0.9) * (high - low);
    const double out_now = in_now + draw.Real(0.05, 1) * (high - in_now);
    // A reversed layer reports its in point after its out point, and its keys falling in time.
    const bool reversed = layer.value("stretch", 100.0) < 0;
    layer["inPoint"] = reversed ? out_now : in_now;
    layer["outPoint"] = reversed ? in_now : out_now;
    if (reversed) Reverse(tree);
    if (draw.Chance(0.15)) layer["locked"] = true;
    layer["properties"] = tree;
    if (draw.Chance(0.7)) selected.push_back(name);
    layers.push_back(layer);
  }
  // With no layer selected a trim only tells the user to select one.
  if (selected.empty()) selected.push_back(layers[0]["name"]);
  c.document = Comp(frame_rate, layers);
  c.document["items"][0]["selectedLayers"] = selected;
  return c;
}

}  // namespace quenvarlith_property
