#include "generated_projects.h"

#include <nlohmann/json.hpp>

namespace bench {

namespace {

using Json = nlohmann::ordered_json;

constexpr double kKeySpacing = 0.1;  // seconds between neighbouring keys

// Keys count from 1, as in the host, so kEveryOther starts at key 2 and leaves key 1 out.
bool Selected(Selection selection, int key) {
  switch (selection) {
    case Selection::kAll:
      return true;
    case Selection::kEveryOther:
      return key % 2 == 0;
    case Selection::kFirstTwo:
      return key <= 2;
    case Selection::kSecond:
      return key == 2;
  }
  return false;
}

// Values that rise and fall by varying amounts, so every segment has a usable average.
Json Value(const std::string& kind, int key) {
  // Keys 1 to 6 give -63, 114, 30, 207, 144 and 300. Neighbours always differ, so no segment has
  // an average speed of zero.
  const double v = 50.0 * key + (key % 3) * 7.0 - (key % 2) * 120.0;
  if (kind == "three-d") return Json::array({v, 2 * v + 3, 10 - v});
  if (kind == "two-d-spatial") return Json::array({v, 2 * v + 3});
  return v;
}

Json Eases(int count, int key, double scale) {
  Json eases = Json::array();
  for (int i = 0; i < count; ++i) {
    // Speeds run from 10 to 14 before scaling and influences from 20 to 50 in steps of 5. Key 1's
    // first ease has speed 11 and influence 25; the out side passes scale -1 and gets -11.
    eases.push_back(
        {{"speed", scale * (10 + (key + i) % 5)}, {"influence", 20 + (key + i) % 7 * 5}});
  }
  return eases;
}

}  // namespace

std::string ProjectText(const ProjectShape& shape) {
  const int ease_count = shape.kind == "three-d" ? 3 : 1;
  const double duration = shape.keys_per_property * kKeySpacing + 1;
  Json properties = Json::array();
  Json selected = Json::array();
  for (int p = 1; p <= shape.properties; ++p) {
    Json keys = Json::array();
    for (int k = 1; k <= shape.keys_per_property; ++k) {
      Json key = {{"time", (k - 1) * kKeySpacing},
                  {"value", Value(shape.kind, k)},
                  {"inType", "BEZIER"},
                  {"outType", "BEZIER"},
                  {"inEase", Eases(ease_count, k, 1)},
                  {"outEase", Eases(ease_count, k, -1)}};
      // A position's path bends at every key, as the host's automatic tangents make it.
      if (shape.kind == "two-d-spatial") {
        key["inSpatialTangent"] = Json::array({-8.0 - k % 4, 3.0 + k % 5});
        key["outSpatialTangent"] = Json::array({8.0 + k % 4, -3.0 - k % 5});
      }
      if (Selected(shape.selection, k)) key["selected"] = true;
      keys.push_back(std::move(key));
    }
    const std::string name = "P" + std::to_string(p);
    properties.push_back({{"name", name}, {"kind", shape.kind}, {"keys", std::move(keys)}});
    selected.push_back("Layer/" + name);
  }
  Json layer = {{"name", "Layer"},
                {"inPoint", 0},
                {"outPoint", duration},
                {"properties", std::move(properties)}};
  Json comp = {{"type", "comp"},
               {"name", "Bench"},
               {"frameRate", 25},
               {"duration", duration},
               {"layers", Json::array({std::move(layer)})},
               {"selectedLayers", Json::array({"Layer"})},
               {"selectedProperties", std::move(selected)}};
  // Copies of a hundred curves and more are measured, far past what the host's 1999-byte setting
  // holds: the benchmark's host has no such limit.
  Json document = {{"version", 1},
                   {"items", Json::array({std::move(comp)})},
                   {"activeItem", "Bench"},
                   {"host", {{"settingsValueLimit", nullptr}}}};
  return document.dump();
}

}  // namespace bench
