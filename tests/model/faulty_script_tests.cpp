// Deliberately faulty command scripts, run through the stand-in: each fault is caught, and the
// correct script passes.
#include <gtest/gtest.h>

#include <algorithm>

#include "model_fixture.h"

namespace quenvarlith_test {
namespace {

// Every script means to do the same: give the first two selected keys of Slider, in time order,
// an out ease of influence 33, as the one undo step "Paste Ease". Keys 3, 9 and 12 are selected.
const char kCorrect[] = R"(
  var p = app.project.activeItem.layer(1).property('Slider');
  var keys = p.selectedKeys.slice(0);
  keys.sort(function (a, b) { return a - b; });
  app.beginUndoGroup('Paste Ease');
  try {
    for (var i = 0; i < 2; i++) p.setTemporalEaseAtKey(keys[i], [new KeyframeEase(0, 33)]);
  } finally {
    app.endUndoGroup();
  }
)";

// The correct script with each (from, to) replaced.
std::string Variant(std::initializer_list<std::pair<std::string, std::string>> replacements) {
  std::string text = kCorrect;
  for (const auto& [from, to] : replacements) {
    size_t at = text.find(from);
    if (at == std::string::npos) throw std::invalid_argument(from);
    text.replace(at, from.size(), to);
  }
  return text;
}

class FaultyScriptTest : public ModelTest {
 protected:
  void SelectSliderKeys() {
    hostsim::model::PropertyNode& slider = EditProperty("Ball/Slider");
    for (int k : {3, 9, 12}) slider.keys[k - 1].selected = true;
  }

  // What the stand-in makes of a run: "passes", or the first thing it catches.
  std::string Verdict(const std::string& outcome) {
    if (outcome.rfind("error: ", 0) == 0) return outcome;
    if (!host_->misbehaviour().empty()) return "misbehaviour: " + host_->misbehaviour()[0];
    std::vector<int> eased;
    const hostsim::model::PropertyNode* slider = host_->FindProperty("Ball/Slider");
    for (size_t k = 0; k < slider->keys.size(); ++k) {
      if (slider->keys[k].out_ease[0].influence == 33) eased.push_back(static_cast<int>(k) + 1);
    }
    if (eased != std::vector<int>{3, 9}) return "wrong keys";
    if (host_->UndoStepNames() != std::vector<std::string>{"Paste Ease"}) return "wrong undo";
    return "passes";
  }
};

TEST_F(FaultyScriptTest, EachFaultIsCaughtAndTheCorrectScriptPasses) {
  struct Case {
    const char* name;
    std::string script;
    const char* verdict;  // its start
  };
  const Case cases[] = {
      {"correct", kCorrect, "passes"},
      {"leaves the undo group open", Variant({{"app.endUndoGroup();", ""}}),
       "misbehaviour: the script left the undo group \"Paste Ease\" open"},
      {"changes keys outside an undo group",
       Variant({{"app.beginUndoGroup('Paste Ease');", ""}, {"app.endUndoGroup();", ""}}),
       "misbehaviour: \"setTemporalEaseAtKey\" changed the project outside an undo group"},
      {"relies on selectedKeys being sorted",
       Variant({{"keys.sort(function (a, b) { return a - b; });", ""}}), "wrong keys"},
      {"passes an influence of 0", Variant({{"new KeyframeEase(0, 33)", "new KeyframeEase(0, 0)"}}),
       "error: Error: Unable to call \"KeyframeEase\" because of parameter 2: the influence 0 "
       "is out of range"},
  };
  for (const Case& c : cases) {
    Open();
    host_->ClearRecords();
    SelectSliderKeys();
    std::string verdict = Verdict(Run(c.script));
    EXPECT_EQ(verdict.rfind(c.verdict, 0), 0u) << c.name << ": " << verdict;
  }
}

TEST_F(FaultyScriptTest, AHostRefusalNamesTheScriptsLine) {
  EXPECT_EQ(Run("var p = app.project.activeItem.layer(1).property('Slider');\np.keyTime(13);"),
            "error: Error: Unable to call \"keyTime\" because of parameter 1: the key index 13 is "
            "out of range; the property has 12 keys. (line 2)");
}

TEST_F(FaultyScriptTest, AClosedSessionLeavesNothingAllocated) {
  SelectSliderKeys();
  Run(kCorrect);
  ASSERT_TRUE(host_->Undo());
  Run("var kept = app.project.activeItem.selectedProperties; kept[1].keyInTemporalEase(1);");
  CloseHeap();
  EXPECT_EQ(allocator_.live_allocations(), 0u);
  EXPECT_EQ(allocator_.live_bytes(), 0u);
}

}  // namespace
}  // namespace quenvarlith_test
