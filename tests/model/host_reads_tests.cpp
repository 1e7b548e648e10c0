// Keys as the real host reported them (tests/host-reads/: a script running in the host read
// every getter of every key and wrote what it got), loaded into the stand-in with what the host
// stores (values, types, the eases of Bezier sides, tangents, continuity, auto-Bezier, roving)
// and read back through the same getters in the stand-in's engine. Where the stand-in and the
// plug-in's script could share a wrong idea of what the host reports (what a speed measures, in
// which units), only the host's own output can catch it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "model_fixture.h"

namespace quenvarlith_test {
namespace {

using Json = nlohmann::ordered_json;

Json Records() {
  std::ifstream in(QUENVARLITH_HOST_READS_DIR "/project-file-reader-samples.json");
  return Json::parse(in);
}

const std::map<std::string, std::string> kKinds = {{"OneD", "one-d"},
                                                   {"TwoD", "two-d"},
                                                   {"ThreeD", "three-d"},
                                                   {"TwoD_SPATIAL", "two-d-spatial"},
                                                   {"ThreeD_SPATIAL", "three-d-spatial"},
                                                   {"COLOR", "color"}};

bool Spatial(const Json& property) {
  return property["propertyValueType"].get<std::string>().find("SPATIAL") != std::string::npos;
}

// A project document of one layer holding the property, each key as the host stores it.
std::string Document(const Json& property) {
  Json keys = Json::array();
  for (const Json& read : property["keys"]) {
    Json key = {{"time", read["time"]},
                {"value", read["value"]},
                {"inType", read["inType"]},
                {"outType", read["outType"]},
                {"inEase", read["inEase"]},
                {"outEase", read["outEase"]},
                {"continuous", read["temporalContinuous"]},
                {"temporalAutoBezier", read["temporalAutoBezier"]}};
    if (Spatial(property)) {
      for (const char* field : {"inSpatialTangent", "outSpatialTangent", "spatialContinuous",
                                "spatialAutoBezier", "roving"}) {
        key[field] = read[field];
      }
    }
    keys.push_back(key);
  }
  Json document = {{"items",
                    {{{"type", "comp"},
                      {"name", "Main"},
                      {"duration", 100},
                      {"layers",
                       {{{"name", "L"},
                         {"outPoint", 100},
                         {"properties",
                          {{{"name", "P"},
                            {"matchName", property["matchName"]},
                            {"kind", kKinds.at(property["propertyValueType"].get<std::string>())},
                            {"keys", keys}}}}}}}}}},
                   {"activeItem", "Main"}};
  return document.dump();
}

// Every getter of every key, one line each: the key, the getter, what it gave (numbers; an ease
// list as its count, then speed and influence of each; types and flags as numbers).
const char kReadEverything[] = R"(
var p = app.project.activeItem.layer(1).property("P"), lines = [];
function numbers(v) { return (v instanceof Array) ? v.join(" ") : String(v); }
function eases(list) {
  var out = [list.length];
  for (var i = 0; i < list.length; i++) out.push(list[i].speed, list[i].influence);
  return out.join(" ");
}
var spatial = p.propertyValueType === PropertyValueType.TwoD_SPATIAL ||
    p.propertyValueType === PropertyValueType.ThreeD_SPATIAL;
for (var k = 1; k <= p.numKeys; k++) {
  lines.push(k + " time " + p.keyTime(k));
  lines.push(k + " value " + numbers(p.keyValue(k)));
  lines.push(k + " inType " + p.keyInInterpolationType(k));
  lines.push(k + " outType " + p.keyOutInterpolationType(k));
  lines.push(k + " inEase " + eases(p.keyInTemporalEase(k)));
  lines.push(k + " outEase " + eases(p.keyOutTemporalEase(k)));
  lines.push(k + " temporalContinuous " + (p.keyTemporalContinuous(k) ? 1 : 0));
  lines.push(k + " temporalAutoBezier " + (p.keyTemporalAutoBezier(k) ? 1 : 0));
  if (spatial) {
    lines.push(k + " inSpatialTangent " + numbers(p.keyInSpatialTangent(k)));
    lines.push(k + " outSpatialTangent " + numbers(p.keyOutSpatialTangent(k)));
    lines.push(k + " spatialContinuous " + (p.keySpatialContinuous(k) ? 1 : 0));
    lines.push(k + " spatialAutoBezier " + (p.keySpatialAutoBezier(k) ? 1 : 0));
    lines.push(k + " roving " + (p.keyRoving(k) ? 1 : 0));
  }
}
lines.join("\n");
)";

// The host's values of one getter as numbers, in the order the script writes them.
std::vector<double> Expected(const Json& read, const std::string& getter) {
  static const std::map<std::string, double> kTypes = {
      {"LINEAR", 6612}, {"BEZIER", 6613}, {"HOLD", 6614}};
  const Json& value = read[getter];
  if (getter == "inType" || getter == "outType") return {kTypes.at(value.get<std::string>())};
  if (value.is_boolean()) return {value.get<bool>() ? 1.0 : 0.0};
  if (value.is_number()) return {value.get<double>()};
  if (getter == "inEase" || getter == "outEase") {
    std::vector<double> numbers = {static_cast<double>(value.size())};
    for (const Json& ease : value) {
      numbers.push_back(ease["speed"].get<double>());
      numbers.push_back(ease["influence"].get<double>());
    }
    return numbers;
  }
  return value.get<std::vector<double>>();
}

// A Linear side whose segment bends: the host's own path length is an approximation.
bool CurvedLinearSide(const Json& keys, size_t key, const std::string& getter) {
  const bool in = getter == "inEase";
  if (!in && getter != "outEase") return false;
  if (keys[key][in ? "inType" : "outType"] != "LINEAR") return false;
  const size_t other = in ? key - 1 : key + 1;
  if ((in && key == 0) || other >= keys.size() || !keys[key].contains("outSpatialTangent")) {
    return false;
  }
  const Json& first = keys[in ? other : key];
  const Json& second = keys[in ? key : other];
  for (double x : first["outSpatialTangent"].get<std::vector<double>>()) {
    if (x != 0) return true;
  }
  for (double x : second["inSpatialTangent"].get<std::vector<double>>()) {
    if (x != 0) return true;
  }
  return false;
}

class HostReadsTest : public ModelTest {};

TEST_F(HostReadsTest, EveryGetterGivesWhatTheHostReported) {
  const Json records = Records();
  ASSERT_FALSE(records["properties"].empty());
  int compared = 0;
  for (const Json& property : records["properties"]) {
    const std::string where = property["source"].get<std::string>() + " " +
                              property["where"].get<std::string>() + " " +
                              property["matchName"].get<std::string>();
    SCOPED_TRACE(where);
    Open(Document(property));
    const std::string lines = Run(kReadEverything);
    ASSERT_EQ(lines.rfind("error", 0), std::string::npos) << lines;
    std::istringstream in(lines);
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream words(line);
      size_t key = 0;
      std::string getter;
      words >> key >> getter;
      std::vector<double> actual;
      for (double x; words >> x;) actual.push_back(x);
      const Json& read = property["keys"][key - 1];
      const std::vector<double> expected = Expected(read, getter);
      const bool exact = getter == "inType" || getter == "outType" ||
                         getter.find("Continuous") != std::string::npos ||
                         getter.find("AutoBezier") != std::string::npos || getter == "roving";
      const double tolerance =
          exact ? 0 : (CurvedLinearSide(property["keys"], key - 1, getter) ? 1e-4 : 1e-9);
      ASSERT_EQ(actual.size(), expected.size()) << "key " << key << " " << getter << ": " << line;
      for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_LE(std::fabs(actual[i] - expected[i]),
                  tolerance * std::max(1.0, std::fabs(expected[i])))
            << "key " << key << " " << getter << " [" << i << "]: the host reported " << expected[i]
            << ", the stand-in gives " << actual[i];
        ++compared;
      }
    }
  }
  EXPECT_GT(compared, 1000);
}

// A project document of one composition holding the layer of a layer-reads record: its points,
// stretch, remapping, and its source placed at its start time (a layer without a source, such as
// text or a camera, has a start time the stand-in does not hold; it bounds nothing).
std::string LayerDocument(const Json& read) {
  Json layer = {{"name", "L"},
                {"inPoint", read["inPoint"]},
                {"outPoint", read["outPoint"]},
                {"stretch", read["stretch"]},
                {"timeRemapEnabled", read.value("timeRemapEnabled", false)}};
  if (read.contains("sourceDuration")) {
    layer["source"] = {{"start", read["startTime"]}, {"duration", read["sourceDuration"]}};
  }
  Json document = {{"items",
                    {{{"type", "comp"},
                      {"name", "Main"},
                      {"frameRate", read["frameRate"]},
                      {"duration", read["compDuration"]},
                      {"layers", {layer}}}}},
                   {"activeItem", "Main"}};
  return document.dump();
}

TEST_F(HostReadsTest, EveryLayerStateHoldsItsPointsAsTheHostReportedThem) {
  std::ifstream in(QUENVARLITH_HOST_READS_DIR "/layer-reads.json");
  const Json records = Json::parse(in)["records"];
  ASSERT_EQ(records.size(), 362u);
  int reversed = 0;
  for (const Json& read : records) {
    SCOPED_TRACE(read["path"].get<std::string>() + " " + read["layer"].get<std::string>());
    Open(LayerDocument(read));
    // A number's text in the engine is the shortest that reads back as the same number.
    const std::string points =
        Run("var l = app.project.activeItem.layer(1);"
            "[l.inPoint, l.outPoint, l.stretch, l.source ? l.startTime : 'none'].join(' ');");
    ASSERT_EQ(points.rfind("error", 0), std::string::npos) << points;
    std::istringstream words(points);
    double in_point = 0, out_point = 0, stretch = 0;
    std::string start;
    words >> in_point >> out_point >> stretch >> start;
    EXPECT_EQ(in_point, read["inPoint"].get<double>());
    EXPECT_EQ(out_point, read["outPoint"].get<double>());
    EXPECT_EQ(stretch, read["stretch"].get<double>());
    if (read.contains("sourceDuration")) {
      EXPECT_EQ(std::strtod(start.c_str(), nullptr), read["startTime"].get<double>());
    }
    if (read["stretch"].get<double>() < 0) ++reversed;
  }
  EXPECT_EQ(reversed, 2);  // the two reversed layers, in point after out point
}

// Keys made at layer seconds 1 and 4 on a reversed layer, as the host reports them: their times
// fall as the index rises (the same at 24, 25 and 30 fps); each segment still runs from key to
// key, at its value change per second of the time between them.
TEST_F(HostReadsTest, AReversedLayersKeysFallInTimeAndRunFromKeyToKey) {
  const struct {
    double stretch;
    double first;
    double second;
  } reads[] = {
      {-50, -0.500167, -2.000167}, {-100, -1.000333, -4.000333}, {-200, -2.000667, -8.000667}};
  for (const auto& read : reads) {
    SCOPED_TRACE(read.stretch);
    Json keys = {{{"time", read.first}, {"value", 0}}, {{"time", read.second}, {"value", 30}}};
    Json layer = {
        {"name", "L"},
        {"inPoint", -0.1},
        {"outPoint", -20},
        {"stretch", read.stretch},
        {"source", {{"start", 0}, {"duration", 0}}},
        {"properties",
         {{{"name", "P"}, {"matchName", "ADBE Opacity"}, {"kind", "one-d"}, {"keys", keys}}}}};
    Json document = {
        {"items", {{{"type", "comp"}, {"name", "Main"}, {"duration", 30}, {"layers", {layer}}}}},
        {"activeItem", "Main"}};
    Open(document.dump());
    std::istringstream words(
        Run("var p = app.project.activeItem.layer(1).property('P');"
            "[p.keyTime(1), p.keyTime(2), p.keyOutTemporalEase(1)[0].speed,"
            " p.valueAtTime((p.keyTime(1) + p.keyTime(2)) / 2, false)].join(' ');"));
    double first = 0, second = 0, speed = 0, middle = 0;
    words >> first >> second >> speed >> middle;
    EXPECT_EQ(first, read.first);
    EXPECT_EQ(second, read.second);
    EXPECT_NEAR(speed, 30 / (read.first - read.second), 1e-9);
    EXPECT_NEAR(middle, 15, 1e-9);
  }
}

}  // namespace
}  // namespace quenvarlith_test
