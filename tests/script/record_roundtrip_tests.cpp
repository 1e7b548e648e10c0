// Property test of the clipboard record: on generated projects, every record that Copy Ease
// stores (through the loaded module, in the stand-in host) reads back through the script's own
// reader as exactly what the engine itself reads from that text: the same shape, fields, list
// lengths and order, nulls, numbers to the last bit and the sign of zero. And every record
// version the paste reads still pastes what that version stored.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "record_reader.h"
#include "same_value.h"
#include "script_constants.h"
#include "stand_in.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr int kProjects = 200;

struct Kind {
  const char* name;
  int components;  // 0: an object value
  int ease_count;
  bool hold_only;
};
const Kind kKinds[] = {
    {"one-d", 1, 1, false},         {"two-d", 2, 2, false},           {"three-d", 3, 3, false},
    {"two-d-spatial", 2, 1, false}, {"three-d-spatial", 3, 1, false}, {"color", 4, 1, false},
    {"shape", 0, 1, true}};

// Numbers of every size and spelling a record may meet: integers, long fractions, tiny and huge
// magnitudes, negative zero, and repeats of the last value (flat segments).
class Numbers {
 public:
  explicit Numbers(unsigned seed) : random_(seed) {}
  double Any() {
    switch (Pick(7)) {
      case 0:
        return double(Pick(201)) - 100;
      case 1:
        return Uniform(-1e4, 1e4);
      case 2:
        return Uniform(-1, 1) * 1e-9;
      case 3:
        return Uniform(-1, 1) * 1e15;
      case 4:
        return -0.0;
      case 5:
        return Uniform(-1, 1) * 3e-7;
      default:
        return Uniform(-500, 500);
    }
  }
  double Uniform(double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random_);
  }
  int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }

 private:
  std::mt19937_64 random_;
};

Json Value(const Kind& kind, Numbers& numbers, const Json& previous) {
  if (!previous.is_null() && numbers.Pick(4) == 0) return previous;
  if (kind.components == 0) return {{"path", "p" + std::to_string(numbers.Pick(1000))}};
  if (kind.components == 1) return numbers.Any();
  Json value = Json::array();
  for (int i = 0; i < kind.components; ++i) value.push_back(numbers.Any());
  return value;
}

Json Eases(const Kind& kind, int ease_count, Numbers& numbers) {
  Json eases = Json::array();
  for (int i = 0; i < ease_count; ++i) {
    const double influence = numbers.Pick(5) == 0 ? 0.1 : numbers.Uniform(0.1, 100);
    eases.push_back({{"speed", kind.hold_only ? 0.0 : numbers.Any()}, {"influence", influence}});
  }
  return eases;
}

// A composition with one layer and one keyframed property of a random kind, some of its keys
// selected (at least one).
std::string GeneratedProject(unsigned seed) {
  Numbers numbers(seed);
  const Kind& kind = kKinds[numbers.Pick(sizeof kKinds / sizeof kKinds[0])];
  const char* const types[] = {"LINEAR", "BEZIER", "HOLD"};
  // Some host versions report three eases for a two-number Scale.
  const bool three_eases = std::string(kind.name) == "two-d" && numbers.Pick(3) == 0;
  const int ease_count = three_eases ? 3 : kind.ease_count;
  const int count = 1 + numbers.Pick(7);
  Json keys = Json::array();
  Json previous;
  double time = numbers.Uniform(-2, 2);
  bool any_selected = false;
  for (int k = 0; k < count; ++k) {
    time += numbers.Pick(3) == 0 ? numbers.Uniform(1e-3, 1e-2) : numbers.Uniform(0.04, 3);
    Json key = {{"time", time}, {"value", Value(kind, numbers, previous)}};
    previous = key["value"];
    key["inType"] = kind.hold_only ? "HOLD" : types[numbers.Pick(3)];
    key["outType"] = kind.hold_only ? "HOLD" : types[numbers.Pick(3)];
    key["inEase"] = Eases(kind, ease_count, numbers);
    key["outEase"] = Eases(kind, ease_count, numbers);
    const bool selected = numbers.Pick(3) != 0 || (k == count - 1 && !any_selected);
    if (selected) key["selected"] = true;
    any_selected = any_selected || selected;
    keys.push_back(std::move(key));
  }
  Json property = {{"name", "P"}, {"kind", kind.name}, {"keys", std::move(keys)}};
  if (three_eases) property["easeCount"] = 3;
  Json layer = {{"name", "L"},
                {"inPoint", -10},
                {"outPoint", 60},
                {"properties", Json::array({std::move(property)})}};
  Json comp = {{"type", "comp"},          {"name", "Main"},
               {"duration", 60},          {"layers", Json::array({std::move(layer)})},
               {"selectedLayers", {"L"}}, {"selectedProperties", {"L/P"}}};
  return Json({{"version", 1}, {"items", {comp}}, {"activeItem", "Main"}}).dump();
}

// Host-side: the reader's result against the engine's own reading of the same literal.
const char* const kCompare = R"JS(
  // A space before the text sends it down the reader's general path, past its quick one for
  // the layout Copy Ease writes: both must read what the engine reads.
  var read = readRecord(TEXT), general = readRecord(" " + TEXT), engine = eval(TEXT);
  if (!same(general, engine)) return "the general path differs: " + general.toSource();
  return same(read, engine) ? "same" : "differs: " + read.toSource();
)JS";

TEST(ClipboardRecord, EveryRecordCopyStoresReadsBackAsTheEngineReadsIt) {
  const std::string reader = test_support::RecordReaderSource();
  hostsim::StandIn stand_in("", QUENVARLITH_MODULE_PATH);
  ASSERT_EQ(stand_in.Start(), "");
  int curves = 0, single_keys = 0;
  for (unsigned seed = 1; seed <= kProjects; ++seed) {
    SCOPED_TRACE("generated project " + std::to_string(seed));
    stand_in.host().OpenDocumentText(GeneratedProject(seed));
    stand_in.host().ClearRecords();
    const size_t runs_before = stand_in.runs().size();
    ASSERT_TRUE(stand_in.RunCommand("Copy Ease").found);
    // A command that ran no script, or more than one, fails here rather than reading past the
    // runs recorded.
    ASSERT_EQ(stand_in.runs().size(), runs_before + 1);
    const std::optional<std::string>& error = stand_in.runs().back().outcome.error;
    ASSERT_FALSE(error.has_value()) << *error;
    ASSERT_TRUE(stand_in.host().alerts().empty()) << stand_in.host().alerts()[0].text;
    ASSERT_EQ(stand_in.host().info_lines().size(), 1u);
    const std::string& line = stand_in.host().info_lines()[0];
    (line == "Ease copied: 1 keyframe" ? single_keys : curves)++;

    const auto text =
        stand_in.host().settings().Peek(test_support::script::kSection, test_support::script::kKey);
    ASSERT_TRUE(text.has_value());
    const std::string check = "(function () {\n" + reader + "\nvar TEXT = " + Json(*text).dump() +
                              ";\n" + test_support::kSameValueScript + kCompare + "\n})()";
    const hostsim::ScriptOutcome outcome = stand_in.engine().EvalHostSide(check);
    ASSERT_FALSE(outcome.error.has_value()) << *outcome.error << "\nstored: " << *text;
    EXPECT_EQ(outcome.result.value_or(""), "same") << "stored: " << *text;
  }
  // The generator reaches both record shapes.
  EXPECT_GT(curves, kProjects / 4);
  EXPECT_GT(single_keys, kProjects / 10);
  EXPECT_TRUE(stand_in.Misbehaviour().empty());
}

// The names of the clipboard seeds of one record version: those stored under that settings key,
// named "KEY.name" (tests/fuzz/make-clipboard-seeds).
std::vector<std::string> SeedsOf(const std::string& key) {
  std::vector<std::string> seeds;
  for (const auto& entry : std::filesystem::directory_iterator(QUENVARLITH_CLIPBOARD_SEEDS)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(key + ".", 0) == 0) seeds.push_back(name);
  }
  std::sort(seeds.begin(), seeds.end());
  return seeds;
}

std::string ReadSeed(const std::string& name) {
  std::ifstream in(std::filesystem::path(QUENVARLITH_CLIPBOARD_SEEDS) / name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every record version the paste reads (the script's record keys: the one Copy Ease writes and
// those of earlier versions) has seeds that Copy Ease stored in that version, and each still
// pastes when it is the only clipboard there is, stored under its own key: so what a user copied
// before an update of the plug-in pastes after it. Seeds of a version the paste no longer reads
// fail too, so that dropping a version is done on purpose.
TEST(ClipboardRecord, EveryVersionThePasteReadsPastesWhatThatVersionStored) {
  std::set<std::string> known;
  for (const char* key : test_support::script::kRecordKeys) {
    known.insert(key);
    const std::vector<std::string> seeds = SeedsOf(key);
    EXPECT_FALSE(seeds.empty()) << "no seed of the record version stored under \"" << key
                                << "\": regenerate the seeds of the version Copy Ease writes "
                                   "with tests/fuzz/make-clipboard-seeds, and keep the older ones";
    for (const std::string& seed : seeds) {
      SCOPED_TRACE("seed " + seed);
      hostsim::StandIn stand_in("", QUENVARLITH_MODULE_PATH);
      ASSERT_EQ(stand_in.Start(), "");
      stand_in.host().OpenDocument(QUENVARLITH_FUZZ_PROJECT);
      stand_in.host().settings().Put(test_support::script::kSection, key, ReadSeed(seed));
      ASSERT_TRUE(stand_in.RunCommand("Paste Ease").found);
      for (const hostsim::model::AlertRecord& alert : stand_in.host().alerts()) {
        ADD_FAILURE() << "alert \"" << alert.title << "\": " << alert.text;
      }
      ASSERT_FALSE(stand_in.host().info_lines().empty());
      EXPECT_EQ(stand_in.host().info_lines()[0], "Ease pasted");
      EXPECT_EQ(stand_in.host().UndoStepNames(), std::vector<std::string>{"Paste Ease"});
      EXPECT_TRUE(stand_in.Misbehaviour().empty());
    }
  }
  for (const auto& entry : std::filesystem::directory_iterator(QUENVARLITH_CLIPBOARD_SEEDS)) {
    const std::string name = entry.path().filename().string();
    const size_t dot = name.find('.');
    if (dot != std::string::npos && known.count(name.substr(0, dot)) == 0) {
      ADD_FAILURE() << "the seed " << name << " is of a record version the paste does not read";
    }
  }
}

}  // namespace
