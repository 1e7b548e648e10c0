// Copy Ease, the two pastes and the trims on seeded random projects, through the real module, on
// every host profile the stand-in plays. What the host reports after a paste (types, eases as the
// getters give them, continuity) must follow the paste's rules and be the same as on the
// documented host; an undo must restore the project exactly; a trim must bring each layer to its
// keys, or as near as its source allows at its stretch, or leave it as it was, and say which in
// one Info line.
//
// A failure names its seed and profile with the line that runs that case alone:
//   QUENVARLITH_PROPERTY_SEED=N property_tests --gtest_filter=EveryProfile/Random.Paste/all
// which also prints the case's documents. QUENVARLITH_PROPERTY_CASES=N runs N cases per test in
// place of the usual number.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "model/behaviour/host_behaviour.h"
#include "model/keys/key_sides.h"
#include "module_fixture.h"
#include "random_cases.h"
#include "stand_in.h"

namespace quenvarlith_property {
namespace {

using hostsim::model::DocumentedHost;
using hostsim::model::Ease;
using hostsim::model::HostProfile;
using hostsim::model::Interpolation;
using hostsim::model::KeySide;
using hostsim::model::Project;
using hostsim::model::PropertyNode;

std::string g_program = "property_tests";

constexpr uint32_t kFirstSeed = 1;
constexpr int kPasteCases = 200;
constexpr int kTrimCases = 100;
// How far a number the host reports may lie from the one the rules give: rounding only.
constexpr double kTolerance = 1e-9;
// A segment's average speed at or below this is no motion to measure an ease against.
constexpr double kStill = 1e-9;

std::optional<uint32_t> OneSeed() {
  const char* seed = std::getenv("QUENVARLITH_PROPERTY_SEED");
  if (!seed) return std::nullopt;
  return static_cast<uint32_t>(std::strtoul(seed, nullptr, 10));
}

std::vector<uint32_t> Seeds(int usual) {
  if (const std::optional<uint32_t> one = OneSeed()) return {*one};
  int count = usual;
  if (const char* cases = std::getenv("QUENVARLITH_PROPERTY_CASES")) count = std::atoi(cases);
  std::vector<uint32_t> seeds;
  seeds.reserve(static_cast<size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) seeds.push_back(kFirstSeed + static_cast<uint32_t>(i));
  return seeds;
}

// The failures the running test has recorded so far.
int Failures() {
  const testing::TestResult& result =
      *testing::UnitTest::GetInstance()->current_test_info()->result();
  int failures = 0;
  for (int i = 0; i < result.total_part_count(); ++i) {
    failures += result.GetTestPartResult(i).failed() ? 1 : 0;
  }
  return failures;
}

std::string Context(uint32_t seed, const std::string& profile, const std::string& what) {
  const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
  std::ostringstream text;
  text << "seed " << seed << " on host profile " << profile << " (" << what
       << "); replay: QUENVARLITH_PROPERTY_SEED=" << seed << " " << g_program
       << " --gtest_filter=" << test.test_suite_name() << "." << test.name();
  return text.str();
}

bool Near(double expected, double actual) {
  return std::abs(expected - actual) <= kTolerance * std::max(1.0, std::abs(expected));
}

// The stand-in host, the module loaded once for all the cases of a test (the stand-in runs one
// session at a time), the settings in memory.
class Host {
 public:
  Host() : stand_in_("", QUENVARLITH_MODULE_PATH) {
    const std::string failed = stand_in_.Start();
    if (!failed.empty()) throw std::runtime_error("the module does not load: " + failed);
  }

  void Open(const std::string& document, const HostProfile& profile) {
    stand_in_.host().set_profile(profile);
    stand_in_.host().OpenDocumentText(document);
    stand_in_.host().ClearRecords();
  }

  // Chooses the menu item; gives what the host shows or holds against the run: alerts, errors
  // that ended it, misbehaviour of the module or the script.
  std::vector<std::string> Run(const std::string& command) {
    const size_t runs = stand_in_.runs().size(), misbehaviour = stand_in_.Misbehaviour().size();
    std::vector<std::string> problems;
    if (!stand_in_.RunCommand(command).enabled) problems.push_back("not on the menu");
    for (const hostsim::model::AlertRecord& alert : stand_in_.host().alerts()) {
      problems.push_back("alert: " + alert.text);
    }
    for (size_t i = runs; i < stand_in_.runs().size(); ++i) {
      const auto& error = stand_in_.runs()[i].outcome.error;
      if (error) problems.push_back("error: " + *error);
    }
    const std::vector<std::string> held = stand_in_.Misbehaviour();
    for (size_t i = misbehaviour; i < held.size(); ++i) {
      problems.push_back("misbehaviour: " + held[i]);
    }
    stand_in_.ForgetRuns();
    return problems;
  }

  // After a command that changed the project from before: it made one undo step, and undoing it
  // restores the project exactly.
  void ExpectOneUndoStepBackTo(const Project& before) {
    hostsim::model::ScriptHost& host = stand_in_.host();
    const size_t steps = host.UndoStepNames().size();
    if (host.project() == before) {
      EXPECT_EQ(steps, 0u) << "the project is unchanged, yet there are undo steps";
      return;
    }
    ASSERT_EQ(steps, 1u) << "the change is not one undo step";
    ASSERT_TRUE(host.Undo());
    EXPECT_TRUE(host.project() == before) << "undo does not restore the project exactly";
  }

  hostsim::model::ScriptHost& host() { return stand_in_.host(); }

 private:
  hostsim::StandIn stand_in_;
};

// What a script sees of a key.
struct Side {
  Interpolation type;
  std::vector<Ease> eases;
};
struct KeyReport {
  Side in, out;
  bool continuous;
};
using Report = std::map<std::string, std::vector<KeyReport>>;  // by property path

void Collect(const PropertyNode& node, const std::string& path, Report& report) {
  for (const PropertyNode& child : node.children) Collect(child, path + "/" + child.name, report);
  for (size_t k = 1; k <= node.keys.size(); ++k) {
    const hostsim::model::Key& key = node.keys[k - 1];
    const int index = static_cast<int>(k);
    report[path].push_back({{key.in_type, ReportedEases(node, index, KeySide::kIn)},
                            {key.out_type, ReportedEases(node, index, KeySide::kOut)},
                            key.continuous});
  }
}

Report ReportOf(const Project& project) {
  Report report;
  for (const hostsim::model::Item& item : project.items) {
    for (const hostsim::model::Layer& layer : item.layers) {
      for (const PropertyNode& node : layer.properties) {
        Collect(node, layer.name + "/" + node.name, report);
      }
    }
  }
  return report;
}

std::string SideDifference(const Side& expected, const Side& actual) {
  std::ostringstream text;
  if (expected.type != actual.type) {
    text << "type " << InterpolationName(expected.type) << " became "
         << InterpolationName(actual.type);
    return text.str();
  }
  if (expected.eases.size() != actual.eases.size()) return "a different number of eases";
  for (size_t d = 0; d < expected.eases.size(); ++d) {
    const Ease& e = expected.eases[d];
    const Ease& a = actual.eases[d];
    if (!Near(e.speed, a.speed) || !Near(e.influence, a.influence)) {
      text << "ease " << d + 1 << " {" << e.speed << ", " << e.influence << "} became {" << a.speed
           << ", " << a.influence << "}";
      return text.str();
    }
  }
  return "";
}

// The first place where two reports differ, or nothing.
std::string FirstDifference(const Report& expected, const Report& actual) {
  for (const auto& [path, keys] : expected) {
    const auto found = actual.find(path);
    if (found == actual.end() || found->second.size() != keys.size()) return path + ": keys";
    for (size_t k = 0; k < keys.size(); ++k) {
      const KeyReport& e = keys[k];
      const KeyReport& a = found->second[k];
      const std::string where = path + " key " + std::to_string(k + 1);
      if (std::string in = SideDifference(e.in, a.in); !in.empty()) return where + " in: " + in;
      if (std::string out = SideDifference(e.out, a.out); !out.empty()) {
        return where + " out: " + out;
      }
      if (e.continuous != a.continuous) return where + ": continuity";
    }
  }
  return "";
}

const PropertyNode& Leaf(const Project& project, const std::string& name) {
  for (const PropertyNode& group : project.items.at(0).layers.at(0).properties) {
    for (const PropertyNode& property : group.children) {
      if (property.name == name) return property;
    }
  }
  throw std::logic_error("no property " + name);
}

// The first key of each pair of adjacent selected keys, in order.
std::vector<int> PairStarts(const std::vector<int>& keys) {
  std::vector<int> starts;
  for (size_t i = 0; i + 1 < keys.size(); ++i) {
    if (keys[i + 1] == keys[i] + 1) starts.push_back(keys[i]);
  }
  return starts;
}

struct PasteRun {
  Project before;  // the target document as opened, the clipboard holding the copy
  Project after;
  Report report;  // of after
};

PasteRun RunPaste(Host& host, const HostProfile& profile, const PasteCase& c) {
  PasteRun run;
  host.Open(WithSelection(c.document, {c.source}), profile);
  EXPECT_EQ(host.Run("Copy Ease"), std::vector<std::string>{});
  const std::vector<std::string>& info = host.host().info_lines();
  EXPECT_TRUE(std::any_of(info.begin(), info.end(), [](const std::string& line) {
    return line.rfind("Ease copied", 0) == 0;
  })) << "Copy Ease wrote no record";
  host.Open(WithSelection(c.document, c.targets), profile);
  run.before = host.host().project();
  EXPECT_EQ(host.Run(c.command), std::vector<std::string>{}) << c.command;
  run.after = host.host().project();
  run.report = ReportOf(run.after);
  host.ExpectOneUndoStepBackTo(run.before);
  return run;
}

// One side of a copied segment: the source key and which side.
struct From {
  int key;
  KeySide side;
};

// The segment a side belongs to, by its first key.
int SegmentOf(int key, KeySide side) {
  return side == KeySide::kOut ? key : key - 1;
}

std::optional<double> Average(const std::optional<std::vector<double>>& average, size_t d) {
  if (!average || std::abs(average->at(d)) <= kStill) return std::nullopt;
  return average->at(d);
}

// The speed the paste gives an ease: its copied speed relative to the copied segment's average,
// times the target segment's, or the copied speed where either is no motion to measure against
// (for the target: none at all, or none measurable).
double PastedSpeed(const Ease& copied, const std::optional<std::vector<double>>& source_average,
                   const std::optional<std::vector<double>>& target_average, size_t d) {
  const std::optional<double> from = Average(source_average, d);
  if (!from || !target_average) return copied.speed;
  return copied.speed / *from * target_average->at(d);
}

// Whether a key's eases give it two speeds in some dimension.
bool TwoSpeeds(const std::vector<Ease>& in, const std::vector<Ease>& out) {
  for (size_t d = 0; d < in.size() && d < out.size(); ++d) {
    const double a = in[d].speed, b = out[d].speed;
    if (std::abs(a - b) > 1e-9 * std::max(std::abs(a), std::abs(b))) return true;
  }
  return false;
}

double Clamped(double influence) {
  return std::min(100.0, std::max(0.1, influence));
}

// Whether the segment from key first moved in time: a roving key at one of its ends is placed
// anew by the host when the ease of an ordinary key of its run changes.
bool Moved(const PropertyNode& was, const PropertyNode& now, int first) {
  if (first < 1 || first >= static_cast<int>(was.keys.size())) return false;
  const size_t a = static_cast<size_t>(first - 1);
  return was.keys[a].time != now.keys[a].time || was.keys[a + 1].time != now.keys[a + 1].time;
}

// Whether a paste onto these keys makes one of them ordinary: a roving key takes no ease.
bool SetsRovingKey(const PropertyNode& property, const std::vector<int>& keys) {
  return std::any_of(keys.begin(), keys.end(),
                     [&](int k) { return property.keys[static_cast<size_t>(k - 1)].roving; });
}

// The rules of one paste that copied from its source and landed on its targets.
void CheckPaste(const PasteCase& c, const PasteRun& run) {
  const PropertyNode& source = Leaf(run.before, c.source.property);
  const std::vector<int> copied = PairStarts(c.source.keys);
  if (c.onto_own_keys && !SetsRovingKey(source, c.source.keys)) {
    EXPECT_EQ(FirstDifference(ReportOf(run.before), run.report), "")
        << "pasting a copy back onto its own keys changed what the host reports";
  }
  if (copied.empty()) return;  // a key was copied: its rules are the scenarios'
  const bool through = c.command == "Paste Ease Pass-through";
  for (const KeySelection& target : c.targets) {
    const std::vector<int> pairs = PairStarts(target.keys);
    if (pairs.empty()) continue;  // a segment pasted onto lone keys: also the scenarios'
    const PropertyNode& was = Leaf(run.before, target.property);
    const PropertyNode& now = Leaf(run.after, target.property);
    // Which copied side each side of the target takes.
    std::map<std::pair<int, KeySide>, From> takes;
    for (size_t j = 0; j < pairs.size(); ++j) {
      const int a = copied[j % copied.size()], b = pairs[j];
      takes[{b, KeySide::kOut}] = {a, KeySide::kOut};
      takes[{b + 1, KeySide::kIn}] = {a + 1, KeySide::kIn};
    }
    const bool eases_taken = Allows(was, Interpolation::kBezier);
    for (int k = 1; k <= static_cast<int>(was.keys.size()); ++k) {
      const std::string where = target.property + " key " + std::to_string(k);
      const hostsim::model::Key& before = was.keys[static_cast<size_t>(k - 1)];
      const hostsim::model::Key& after = now.keys[static_cast<size_t>(k - 1)];
      const auto in = takes.find({k, KeySide::kIn}), out = takes.find({k, KeySide::kOut});
      // The copied types land where the target takes every one the key is given.
      bool landed = true;
      for (const auto& given : {in, out}) {
        if (given == takes.end()) continue;
        const hostsim::model::Key& from = source.keys[static_cast<size_t>(given->second.key - 1)];
        landed &= Allows(was, given->second.side == KeySide::kIn ? from.in_type : from.out_type);
      }
      const bool evened = through && in != takes.end() && out != takes.end();
      for (const KeySide side : {KeySide::kIn, KeySide::kOut}) {
        const char* name = side == KeySide::kIn ? " in" : " out";
        const Interpolation type_before = side == KeySide::kIn ? before.in_type : before.out_type;
        const Interpolation type_after = side == KeySide::kIn ? after.in_type : after.out_type;
        const auto given = side == KeySide::kIn ? in : out;
        if (given == takes.end()) {
          // The host moved its roving end; or the key roved, and the paste made it ordinary: its
          // own side shows again.
          if (Moved(was, now, SegmentOf(k, side)) || before.roving) continue;
          EXPECT_EQ(SideDifference({type_before, ReportedEases(was, k, side)},
                                   {type_after, ReportedEases(now, k, side)}),
                    "")
              << where << name << ": a side the paste does not touch changed";
          continue;
        }
        const From from = given->second;
        const hostsim::model::Key& copied_key = source.keys[static_cast<size_t>(from.key - 1)];
        const Interpolation copied_type =
            from.side == KeySide::kIn ? copied_key.in_type : copied_key.out_type;
        EXPECT_EQ(type_after, landed ? copied_type : type_before) << where << name << " type";
        // A roving key reports no ease of its own (speed 0 at influence 0): nothing to compare.
        if (!landed || !eases_taken || copied_key.roving) continue;
        // The pasted segment has the copied one's shape: per ease the influence, and the handle's
        // height against the segment's average (speed x influence / average).
        const std::vector<Ease> copy = ReportedEases(source, from.key, from.side);
        const std::vector<Ease> got = ReportedEases(now, k, side);
        const auto copied_average = SegmentAverage(source, SegmentOf(from.key, from.side));
        const auto target_average = SegmentAverage(was, SegmentOf(k, side));
        for (size_t d = 0; d < copy.size(); ++d) {
          EXPECT_TRUE(Near(Clamped(copy[d].influence), got[d].influence))
              << where << name << " ease " << d + 1 << " influence " << got[d].influence
              << ", copied " << copy[d].influence;
          const std::optional<double> there = Average(copied_average, d);
          const std::optional<double> here = Average(target_average, d);
          if (evened || !there || !here || Moved(was, now, SegmentOf(k, side))) continue;
          const double shape = copy[d].speed * copy[d].influence / *there;
          EXPECT_TRUE(Near(shape, got[d].speed * got[d].influence / *here))
              << where << name << " ease " << d + 1 << ": speed " << got[d].speed
              << " gives the shape " << got[d].speed * got[d].influence / *here << ", copied "
              << shape;
        }
      }
      if (!evened) {
        // An inner key that ends with two Bezier sides of unequal speeds is made not continuous: a
        // continuous key passes one speed through it, and hosts differ on what they make of two.
        const bool inner = k > 1 && k < static_cast<int>(was.keys.size());
        const bool two_speeds = inner && after.in_type == Interpolation::kBezier &&
                                after.out_type == Interpolation::kBezier &&
                                (in != takes.end() || out != takes.end()) &&
                                TwoSpeeds(after.in_ease, after.out_ease);
        EXPECT_EQ(after.continuous, before.continuous && !two_speeds) << where << " continuity";
        continue;
      }
      if (!landed || !eases_taken) continue;
      // Pass-through: one speed through the key, 0 where the motion turns.
      EXPECT_TRUE(after.continuous) << where << " is not made continuous";
      if (after.in_type != Interpolation::kBezier || after.out_type != Interpolation::kBezier) {
        continue;  // a Linear or Hold side shows its own speed
      }
      const std::vector<Ease> got_in = ReportedEases(now, k, KeySide::kIn);
      const std::vector<Ease> got_out = ReportedEases(now, k, KeySide::kOut);
      const std::vector<Ease> copy_in = ReportedEases(source, in->second.key, KeySide::kIn);
      const std::vector<Ease> copy_out = ReportedEases(source, out->second.key, KeySide::kOut);
      const auto in_copied = SegmentAverage(source, in->second.key - 1);
      const auto out_copied = SegmentAverage(source, out->second.key);
      const auto in_here = SegmentAverage(was, k - 1), out_here = SegmentAverage(was, k);
      for (size_t d = 0; d < got_in.size(); ++d) {
        const double s_in = PastedSpeed(copy_in[d], in_copied, in_here, d);
        const double s_out = PastedSpeed(copy_out[d], out_copied, out_here, d);
        const double one = s_in * s_out > 0 ? (s_in + s_out) / 2 : 0;
        EXPECT_TRUE(Near(one, got_in[d].speed) && Near(one, got_out[d].speed))
            << where << " ease " << d + 1 << ": speeds " << got_in[d].speed << " and "
            << got_out[d].speed << " through the key, not " << one;
      }
    }
  }
}

// The earliest and latest key times under a layer's property tree.
void KeyTimes(const PropertyNode& node, double* earliest, double* latest) {
  for (const PropertyNode& child : node.children) KeyTimes(child, earliest, latest);
  for (const hostsim::model::Key& key : node.keys) {
    *earliest = std::min(*earliest, key.time);
    *latest = std::max(*latest, key.time);
  }
}

// What each layer's points must be after the trim: the points the command asks for (the first
// key, one frame after the last, at least one frame long), brought within the layer's source
// where the host bounds it; a layer whose keys leave no such points stays as it was, as do
// locked layers, layers without keys and layers not selected.
void CheckTrim(const TrimCase& c, const Project& before, const Project& after) {
  const hostsim::model::Item& comp = before.items.at(0);
  const double frame = 1 / comp.frame_rate;
  const bool in = c.command.mode != "trimOut", out = c.command.mode != "trimIn";
  for (size_t i = 0; i < comp.layers.size(); ++i) {
    const hostsim::model::Layer& was = comp.layers[i];
    const hostsim::model::Layer& now = after.items.at(0).layers.at(i);
    double earliest = INFINITY, latest = -INFINITY;
    for (const PropertyNode& node : was.properties) KeyTimes(node, &earliest, &latest);
    const bool selected = std::find(comp.selected_layers.begin(), comp.selected_layers.end(),
                                    was.id) != comp.selected_layers.end();
    // Trim In moves the layer's earlier edge in composition time, Trim Out its later one, which
    // on a reversed layer are its out and in points.
    const hostsim::model::TimeSpan edges = hostsim::model::EdgesOf(was);
    double start = edges.first, end = edges.last;
    if (selected && !was.locked && !std::isinf(earliest)) {
      double asked_start = in ? earliest : edges.first;
      double asked_end = out ? latest + frame : edges.last;
      if (asked_end <= asked_start) asked_end = asked_start + frame;
      if (const auto extent = hostsim::model::SourceExtent(was)) {
        asked_start = std::clamp(asked_start, extent->first, extent->last);
        asked_end = std::clamp(asked_end, extent->first, extent->last);
      }
      if (asked_start < asked_end) {
        start = asked_start;
        end = asked_end;
      }
    }
    const hostsim::model::TimeSpan ends = hostsim::model::EdgesOf(now);
    EXPECT_EQ(now.in_point > now.out_point, was.in_point > was.out_point) << was.name;
    EXPECT_NEAR(ends.first, start, kTolerance) << was.name << " start";
    EXPECT_NEAR(ends.last, end, kTolerance) << was.name << " end";
  }
}

// The trims, from the plug-in's one list of commands.
std::vector<Command> Trims() {
  std::vector<Command> trims;
  for (const quenvarlith_test::PluginCommand& command : quenvarlith_test::PluginCommands()) {
    if (std::string(command.mode).rfind("trim", 0) == 0) {
      trims.push_back({command.menu_text, command.mode});
    }
  }
  return trims;
}

// A command of the menu that no case here draws would go untried on random projects: each is the
// copy every paste case makes, a paste the paste cases draw, or a trim.
TEST(Commands, EveryCommandOfTheMenuIsDrawnByACase) {
  std::vector<std::string> drawn = {"Copy Ease"};
  drawn.insert(drawn.end(), kPasteCommands.begin(), kPasteCommands.end());
  for (const Command& trim : Trims()) drawn.push_back(trim.menu_text);
  for (const quenvarlith_test::PluginCommand& command : quenvarlith_test::PluginCommands()) {
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), command.menu_text), drawn.end())
        << "no property test draws \"" << command.menu_text
        << "\": give it cases (kPasteCommands in random_cases.h for a paste, Trims() for a trim, "
           "or a TEST_P of its own)";
  }
}

class Random : public testing::TestWithParam<std::string> {
 protected:
  const HostProfile& Profile() const { return *hostsim::model::FindHostProfile(GetParam()); }
  // Ends the test's cases after the third that fails: the first ones tell what is wrong.
  bool Enough(int failures_before) {
    failing_ += Failures() > failures_before ? 1 : 0;
    return failing_ == 3;
  }

 private:
  int failing_ = 0;
};

TEST_P(Random, Paste) {
  Host host;
  for (const uint32_t seed : Seeds(kPasteCases)) {
    const PasteCase c = RandomPasteCase(seed);
    if (OneSeed()) {
      std::cout << "copied from:\n"
                << WithSelection(c.document, {c.source}) << "\npasted onto:\n"
                << WithSelection(c.document, c.targets) << "\n";
    }
    SCOPED_TRACE(Context(seed, GetParam(), c.kind + ", " + c.command));
    const int failures = Failures();
    const PasteRun run = RunPaste(host, Profile(), c);
    CheckPaste(c, run);
    if (&Profile() != &DocumentedHost()) {
      EXPECT_EQ(FirstDifference(RunPaste(host, DocumentedHost(), c).report, run.report), "")
          << "the paste leaves otherwise than on the documented host";
    }
    if (Enough(failures)) break;
  }
}

TEST_P(Random, Trim) {
  Host host;
  const std::vector<Command> trims = Trims();
  ASSERT_FALSE(trims.empty()) << "the command list holds no trim";
  for (const uint32_t seed : Seeds(kTrimCases)) {
    const TrimCase c = RandomTrimCase(seed, trims);
    const std::string document = c.document.dump();
    if (OneSeed()) std::cout << document << "\n";
    SCOPED_TRACE(Context(seed, GetParam(), c.command.menu_text));
    const int failures = Failures();
    host.Open(document, Profile());
    const Project before = host.host().project();
    EXPECT_EQ(host.Run(c.command.menu_text), std::vector<std::string>{}) << c.command.menu_text;
    CheckTrim(c, before, host.host().project());
    EXPECT_EQ(host.host().info_lines().size(), 1u) << "a trim tells what it did in one Info line";
    host.ExpectOneUndoStepBackTo(before);
    if (Enough(failures)) break;
  }
}

std::vector<std::string> ProfileNames() {
  std::vector<std::string> names;
  for (const HostProfile& profile : hostsim::model::HostProfiles()) names.push_back(profile.name);
  return names;
}

INSTANTIATE_TEST_SUITE_P(EveryProfile, Random, testing::ValuesIn(ProfileNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           return info.param;
                         });

}  // namespace
}  // namespace quenvarlith_property

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (argc > 0) quenvarlith_property::g_program = argv[0];
  return RUN_ALL_TESTS();
}
