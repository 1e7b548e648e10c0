// The object model as a script meets it: what each operation gives, what the host refuses, fault
// switches and call counters.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "list_difference.h"
#include "model/scripting/script_surface.h"
#include "model_fixture.h"

namespace quenvarlith_test {
namespace {

using hostsim::model::Ease;
using hostsim::model::FaultSwitch;
using hostsim::model::Interpolation;

// Finds a layer's property by "Layer/Group/Property", by names as a script would.
const char kPrelude[] = R"(
var comp = app.project.activeItem;
function at(path) {
  var steps = path.split("/"), node = null, i;
  for (i = 1; i <= comp.numLayers; i++) if (comp.layer(i).name == steps[0]) node = comp.layer(i);
  for (i = 1; i < steps.length; i++) node = node.property(steps[i]);
  return node;
}
)";

// Script() puts kPrelude before the text, so comp is read afresh from the active item in each run
// and at() is there to use. Run() serves texts that need neither, or that must work while the
// active item is no composition. The value compared is that of the last expression in the text.
class ObjectModelTest : public ModelTest {
 protected:
  std::string Script(const std::string& text) { return Run(kPrelude + text); }
};

TEST_F(ObjectModelTest, ActiveItemIsACompositionOnlyForAComposition) {
  struct Case {
    const char* active;
    const char* expected;  // instanceof CompItem, and the item's name
  };
  // The footage and folder cases show that an active item may exist without being a composition,
  // so a script has to test instanceof and not just null.
  const Case cases[] = {{"\"Main\"", "true Main"},
                        {"\"logo.png\"", "false logo.png"},
                        {"\"Footage\"", "false Footage"},
                        {"null", "false none"}};
  for (const Case& c : cases) {
    std::string document = kTestProject;
    // The 20 is the length of the text replaced: 12 for the quoted key, 2 for the colon and space,
    // 6 for the quoted "Main". Changing that line of kTestProject means changing both the search
    // text and this number.
    document.replace(document.find("\"activeItem\": \"Main\""), 20,
                     std::string("\"activeItem\": ") + c.active);
    Open(document);
    EXPECT_EQ(Run("var item = app.project.activeItem;"
                  "(item instanceof CompItem) + ' ' + (item === null ? 'none' : item.name)"),
              c.expected)
        << c.active;
  }
}

TEST_F(ObjectModelTest, EnumerationsHaveTheHostsValues) {
  // Scripts may hold the numbers instead of the names, as some tests below do with 6613 and 6614,
  // so the numbers themselves are pinned.
  EXPECT_EQ(Run("[PropertyType.PROPERTY, PropertyType.NAMED_GROUP, PropertyType.INDEXED_GROUP,"
                " KeyframeInterpolationType.LINEAR, KeyframeInterpolationType.BEZIER,"
                " KeyframeInterpolationType.HOLD].join()"),
            "6212,6213,6214,6612,6613,6614");
  EXPECT_EQ(
      Run("var t = PropertyValueType; [t.NO_VALUE, t.ThreeD_SPATIAL, t.ThreeD, t.TwoD_SPATIAL,"
          " t.TwoD, t.OneD, t.COLOR, t.CUSTOM_VALUE, t.MARKER, t.LAYER_INDEX, t.MASK_INDEX,"
          " t.SHAPE, t.TEXT_DOCUMENT].join()"),
      "6412,6413,6414,6415,6416,6417,6418,6419,6420,6421,6422,6423,6424");
}

TEST_F(ObjectModelTest, CompositionGivesSelectionAndFrameDuration) {
  // The frame duration is one second divided by the frame rate: 1 / 25 = 0.04.
  EXPECT_EQ(Script("comp.frameDuration + ' ' + comp.selectedLayers.length + ' ' +"
                   "comp.selectedLayers[0].name"),
            "0.04 1 Ball");
  // Properties and groups, in selection order.
  EXPECT_EQ(
      Script("var s = comp.selectedProperties, out = [];"
             "for (var i = 0; i < s.length; i++) out.push(s[i].name + ':' + s[i].propertyType);"
             "out.join()"),
      "Transform:6213,Position:6212");
}

// The walk adds one '-' per level, so "--Colour" lies two groups below the layer, in Tint within
// Effects. Properties end in '=' and their key count, and groups have no such ending. An entry
// without a matchName in the document shows its name instead, as Orientation does. The layer has
// six entries at its top level, so index 7 below is the first one past the end; join() turns null
// and undefined alike into empty text, which is why two missing properties give just "|".
TEST_F(ObjectModelTest, LayerIsTheRootGroupOfItsPropertyTree) {
  // Walks the whole tree depth-first, as the trim command does.
  EXPECT_EQ(Script(R"(
    var out = [];
    function walk(group, depth) {
      for (var i = 1; i <= group.numProperties; i++) {
        var p = group.property(i);
        out.push(depth + p.matchName + (p.propertyType == PropertyType.PROPERTY ? '=' + p.numKeys : ''));
        if (p.propertyType != PropertyType.PROPERTY) walk(p, depth + '-');
      }
    }
    walk(comp.layer(1), '');
    out.join(' '))"),
            "ADBE Marker=1 ADBE Transform Group -ADBE Position=3 -ADBE Scale=2 -Orientation=1 "
            "-Wide Scale=1 -ADBE Opacity=2 -Rotation=0 ADBE Effect Parade -Tint --Colour=1 "
            "--Checkbox=2 Path=1 Source Text=1 Slider=12");
  // The layer and Effects both report 6214, the indexed group, while Transform reports 6213 in the
  // selection test above. A walk that recognised groups by 6213 alone would miss the effects.
  EXPECT_EQ(Script("var l = comp.layer(1); l.propertyType + ' ' + l.matchName + ' ' + l.locked +"
                   "' ' + comp.layer(2).locked + ' ' + at('Ball/Effects').propertyType"),
            "6214 ADBE AV Layer false true 6214");
  // Indices count from 1 within the direct parent: Scale is second in Transform, and Tint is first
  // in Effects although it lies deeper in the tree.
  EXPECT_EQ(Script("comp.layer(2).index + ' ' + at('Ball/Transform/Scale').propertyIndex + ' ' +"
                   "at('Ball/Effects/Tint').propertyIndex"),
            "2 2 1");
  // Past the last index, and an unknown name, give nothing.
  EXPECT_EQ(Script("[comp.layer(1).property(7), comp.layer(1).property('Nope')].join('|')"), "|");
}

TEST_F(ObjectModelTest, EaseCountAndValueFollowThePropertyKind) {
  struct Case {
    const char* path;
    int value_type;
    int eases;  // on each side
    const char* value;
  };
  // Plain two- and three-dimensional values have one ease per dimension, but a spatial position
  // has a single ease however many coordinates it has. Wide Scale sets easeCount to 3 on a
  // two-dimensional value, so code that took the count from the value's length would send two
  // eases where three are needed.
  const Case cases[] = {
      {"Ball/Transform/Opacity", 6417, 1, "number 0"},
      {"Ball/Transform/Scale", 6416, 2, "([100, 100])"},
      {"Ball/Transform/Orientation", 6414, 3, "([0, 0, 0])"},
      {"Ball/Transform/Wide Scale", 6416, 3, "([1, 2])"},  // Scale as some host versions report it
      {"Ball/Transform/Position", 6415, 1, "([0, 0])"},
      {"Ball/Effects/Tint/Colour", 6418, 1, "([1, 0, 0, 1])"},
      {"Ball/Path", 6423, 1, "({closed:true, vertices:[[0, 0], [1, 1]]})"},
      {"Ball/Source Text", 6424, 1, "({text:\"Hi\"})"},
      {"Ball/Marker", 6420, 1, "({comment:\"hit\"})"},
  };
  for (const Case& c : cases) {
    std::string p = std::string("at('") + c.path + "')";
    // A number is printed with the word "number" before it, and other values through toSource(),
    // so a number and a one-element array cannot pass for each other. Opacity, for example, gives
    // "6417 1 1 number 0".
    EXPECT_EQ(Script("var p = " + p +
                     "; [p.propertyValueType, p.keyInTemporalEase(1).length,"
                     "p.keyOutTemporalEase(1).length, typeof p.keyValue(1) == 'number' ?"
                     "'number ' + p.keyValue(1) : p.keyValue(1).toSource()].join(' ')"),
              std::to_string(c.value_type) + " " + std::to_string(c.eases) + " " +
                  std::to_string(c.eases) + " " + c.value)
        << c.path;
  }
}

TEST_F(ObjectModelTest, EasesAreNewKeyframeEaseObjectsOnEveryCall) {
  // The script writes speed 1 into the first array's ease and then reads the second array, which
  // must still say 250. A script that wants to change a key therefore has to pass eases back
  // through setTemporalEaseAtKey.
  EXPECT_EQ(Script("var p = at('Ball/Transform/Position'), a = p.keyInTemporalEase(2),"
                   "b = p.keyInTemporalEase(2);"
                   "a[0].speed = 1; [a[0] !== b[0], a[0] instanceof KeyframeEase, b[0].speed,"
                   "b[0].influence, p.keyOutTemporalEase(2)[0].speed].join()"),
            "true,true,250,40,100");
  // The stored key must be untouched as well. Key numbers in KeyAt() count from 1, as in scripts,
  // while in_ease counts from 0.
  EXPECT_EQ(KeyAt("Ball/Transform/Position", 2).in_ease[0].speed, 250);
  EXPECT_EQ(Run("var e = new KeyframeEase(-3.5, 75); [e.speed, e.influence, e instanceof "
                "KeyframeEase].join()"),
            "-3.5,75,true");
}

TEST_F(ObjectModelTest, SelectedKeysComeHighestFirstThenAscending) {
  struct Case {
    std::vector<int> selected;
    const char* expected;
  };
  // The highest selected key comes first and the rest follow in ascending order, so 3, 9 and 12
  // read as 12,3,9. A script that needs time order has to sort, and must sort by number: as text,
  // 10 would come before 2.
  const Case cases[] = {
      {{3, 9, 12}, "12,3,9"}, {{2, 5}, "5,2"}, {{4}, "4"}, {{}, ""}, {{1, 2, 3, 10}, "10,1,2,3"}};
  for (const Case& c : cases) {
    // The property is fetched again for each case, because a script has run since the last one and
    // the reference should belong to the project now being edited.
    hostsim::model::PropertyNode& slider = EditProperty("Ball/Slider");
    for (size_t k = 0; k < slider.keys.size(); ++k) {
      // The flag is written for all twelve keys, false as well as true, so no selection is left
      // over from the case before. Position k in the vector is key k + 1 in a script.
      slider.keys[k].selected = std::find(c.selected.begin(), c.selected.end(),
                                          static_cast<int>(k) + 1) != c.selected.end();
    }
    EXPECT_EQ(Script("at('Ball/Slider').selectedKeys.join()"), c.expected);
  }
}

TEST_F(ObjectModelTest, TheHostRefusesWhatItDoesNotAllow) {
  struct Case {
    const char* name;
    const char* script;
    const char* message;   // part of the error
    bool in_group = true;  // run inside an undo group, as a command would
  };
  const char* bezier_refusal =
      "Can not set temporal ease. BEZIER interpolation required for ease, but not permitted for "
      "this property.";
  // The cases sit close to the limits where they can: an influence of 100.5 against 100, a time of
  // -10800.5 against -10800, and an in point of 8 where the out point is also 8, which shows that
  // the two may not be equal. The times for the locked layer, 2 and 4, lie within its span of 1 to
  // 5, so the lock is what refuses them. In "too many eases" the in side is right and the out side
  // is not, so the message names parameter 3.
  const Case cases[] = {
      {"key 0", "at('Ball/Transform/Opacity').keyTime(0)", "key index 0 is out of range"},
      {"key past the last", "at('Ball/Transform/Opacity').keyValue(3)",
       "key index 3 is out of range"},
      {"eases of a missing key", "at('Ball/Transform/Opacity').keyInTemporalEase(9)",
       "out of range"},
      {"too few eases",
       "at('Ball/Transform/Scale').setTemporalEaseAtKey(1, [new KeyframeEase(0, 50)])",
       "of parameter 2. Value array does not have 2 elements"},
      {"too many eases",
       "var e = new KeyframeEase(0, 50); at('Ball/Transform/Opacity').setTemporalEaseAtKey(1, [e], "
       "[e, e])",
       "of parameter 3. Value array does not have 1 elements"},
      {"influence 0",
       "at('Ball/Transform/Opacity').setTemporalEaseAtKey(1, [new KeyframeEase(0, 0)])",
       "the influence 0 is out of range 0.1 to 100"},
      {"influence past 100",
       "at('Ball/Transform/Opacity').setTemporalEaseAtKey(1, [new KeyframeEase(0, 50)],"
       "[new KeyframeEase(0, 100.5)])",
       "the influence 100.5 is out of range"},
      {"no Bezier on a Hold-only property",
       "at('Ball/Effects/Tint/Checkbox').setTemporalEaseAtKey(1, [new KeyframeEase(0, 50)])",
       bezier_refusal},
      {"not a KeyframeEase",
       "at('Ball/Transform/Opacity').setTemporalEaseAtKey(1, [{speed: 0, influence: 50}])",
       "expected an array of KeyframeEase"},
      {"a type the property does not take",
       "at('Ball/Effects/Tint/Checkbox').setInterpolationTypeAtKey(1, "
       "KeyframeInterpolationType.LINEAR)",
       "LINEAR interpolation is not permitted"},
      {"not a type", "at('Ball/Transform/Opacity').setInterpolationTypeAtKey(1, 6613, 1)",
       "1 is not a KeyframeInterpolationType"},
      {"continuity of a missing key",
       "at('Ball/Transform/Opacity').setTemporalContinuousAtKey(5, true)", "out of range"},
      {"in point on a locked layer", "comp.layer(2).inPoint = 2", "the layer is locked"},
      {"out point on a locked layer", "comp.layer(2).outPoint = 4", "the layer is locked"},
      {"in point at the out point", "comp.layer(1).inPoint = 8", "must lie before the out point"},
      {"out point before the in point", "comp.layer(1).outPoint = -1",
       "must lie before the out point"},
      {"in point too early", "comp.layer(1).inPoint = -10800.5", "out of range -10800 to 10800"},
      {"out point too late", "comp.layer(1).outPoint = 10801", "out of range -10800 to 10800"},
      {"read-only attribute", "at('Ball/Transform/Opacity').numKeys = 7", "read-only"},
      {"no undo group open", "app.endUndoGroup()", "no undo group is open", false},
  };
  // This is a copy taken once, before the first case. The document is not reopened between cases,
  // so a change let through by one case would also show in those after it.
  const hostsim::model::Project before = host_->project();
  for (const Case& c : cases) {
    // There is no catch, so the error still leaves the script and reaches Run() after the finally
    // block has closed the group. Leaving the group open could disturb later cases, above all the
    // last one, which expects endUndoGroup() to find none.
    std::string outcome =
        Script(c.in_group ? "app.beginUndoGroup('t'); try { " + std::string(c.script) +
                                "; } finally { app.endUndoGroup(); }"
                          : std::string(c.script));
    // The outcome must begin with "error: " and also hold the message; the message alone could
    // come from a script that returned it as an ordinary value.
    EXPECT_TRUE(outcome.rfind("error: ", 0) == 0 && outcome.find(c.message) != std::string::npos)
        << c.name << ": " << outcome;
    // A refused call must leave nothing half done, for instance in eases already written when the
    // out eases are found wrong.
    EXPECT_TRUE(host_->project() == before) << c.name;
  }
  // Checkbox lists HOLD as its one interpolation, so 6613 is refused and 6614 accepted, in line
  // with the two refusals above. A script can ask this first instead of catching the error.
  EXPECT_EQ(Script("at('Ball/Effects/Tint/Checkbox').isInterpolationTypeValid(6613) + ' ' +"
                   "at('Ball/Effects/Tint/Checkbox').isInterpolationTypeValid(6614) + ' ' +"
                   "at('Ball/Transform/Opacity').isInterpolationTypeValid(6613)"),
            "false true true");
}

TEST_F(ObjectModelTest, AcceptedChangesReachTheProject) {
  // The values are the outermost ones allowed: influences of 0.1 and 100, and times of -10800 and
  // 10800. Together with the refusals above they show that both ends of each range belong to it.
  // Scale gets two eases a side, one per dimension, and Opacity gets one.
  EXPECT_EQ(Script(R"(
    app.beginUndoGroup('Change');
    var p = at('Ball/Transform/Scale'), l = comp.layer(1);
    p.setTemporalEaseAtKey(1, [new KeyframeEase(-5, 0.1), new KeyframeEase(7, 100)],
                           [new KeyframeEase(1, 33), new KeyframeEase(2, 66)]);
    p.setInterpolationTypeAtKey(2, KeyframeInterpolationType.BEZIER, KeyframeInterpolationType.HOLD);
    p.setTemporalContinuousAtKey(2, true);
    l.outPoint = 10800; l.inPoint = -10800;
    at('Ball/Transform/Opacity').setTemporalEaseAtKey(2, [new KeyframeEase(9, 50)]);
    app.endUndoGroup();
    [p.keyInInterpolationType(2), p.keyOutInterpolationType(2), p.keyTemporalContinuous(2),
     l.inPoint, l.outPoint].join())"),
            "6613,6614,true,-10800,10800");
  // Reading the keys from C++ shows that the change reached the project itself and not just the
  // script's objects. The eases keep the order of the array passed in, so {-5, 0.1} belongs to the
  // first dimension.
  const auto& scale = KeyAt("Ball/Transform/Scale", 1);
  EXPECT_EQ(scale.in_ease, (std::vector<Ease>{{-5, 0.1}, {7, 100}}));
  EXPECT_EQ(scale.out_ease, (std::vector<Ease>{{1, 33}, {2, 66}}));
  // The in and out types are set to different values, so a setter that used one of them for both
  // sides would fail here.
  EXPECT_EQ(KeyAt("Ball/Transform/Scale", 2).out_type, Interpolation::kHold);
  // Without out eases, the in eases serve both sides.
  EXPECT_EQ(KeyAt("Ball/Transform/Opacity", 2).out_ease, (std::vector<Ease>{{9, 50}}));
  // Correct values are not enough: the host must also have recorded no misbehaviour during the
  // run, which opens and closes its undo group once.
  EXPECT_TRUE(host_->misbehaviour().empty());
}

TEST_F(ObjectModelTest, ScriptObjectsOutliveARunAndAnUndo) {
  // A var at the top of a text is a global of the heap, so kept is still there in later runs, as
  // no call here replaces the engine. After the undo it must read the project as it now stands:
  // continuity back to false, and the time of key 2 still 1. An object holding its own copy of the
  // changed key would answer true.
  Run(kPrelude + std::string("var kept = at('Ball/Transform/Opacity');"));
  Script("app.beginUndoGroup('x'); kept.setTemporalContinuousAtKey(1, true); app.endUndoGroup();");
  ASSERT_TRUE(host_->Undo());
  EXPECT_EQ(Run("kept.keyTemporalContinuous(1) + ' ' + kept.keyTime(2)"), "false 1");
}

TEST_F(ObjectModelTest, FaultSwitchesFailExactlyTheChosenCall) {
  struct Case {
    const char* name;
    FaultSwitch fault;
    const char* script;
    const char* expected;
  };
  using Action = FaultSwitch::Action;
  // As used here, a switch gives in order the operation, the item, the layer or property path, the
  // key or slot number, the action, the message and which call is meant. An empty field does not
  // narrow the choice. Position fails at key 2 while keys 1 and 3 still answer, and with an empty
  // message the error gets a default text naming the operation. "inPoint=" is the assignment, so
  // the catch block can still read inPoint and gets 0. A failed saveSetting must also leave no
  // setting behind, hence "fullfalse".
  const Case cases[] = {
      {"keyValue of one key",
       {"keyValue", "", "Ball/Transform/Position", 2, Action::kThrow, "no value", {}},
       "var p = at('Ball/Transform/Position'), out = [];"
       "for (var k = 1; k <= 3; k++) { try { out.push(p.keyValue(k).join(':')); }"
       " catch (e) { out.push(e.message); } } out.join()",
       "0:0,no value,300:0"},
      {"a property slot that gives nothing",
       {"property", "", "Ball/Transform", 1, Action::kNothing, "", {}},
       "[at('Ball/Transform').property(1), at('Ball/Transform').property(2).name].join()",
       ",Scale"},
      {"a property slot that throws",
       {"property", "", "Ball", 2, Action::kThrow, "", {}},
       "try { comp.layer(1).property(2); 'no' } catch (e) { e.message }",
       "After Effects error: \"property\" failed."},
      {"an operation on every object",
       {"numKeys", "", "", std::nullopt, Action::kThrow, "numKeys broke", {}},
       "try { at('Ball/Slider').numKeys } catch (e) { e.message }",
       "numKeys broke"},
      {"an in point assignment",
       {"inPoint=", "", "Ball", std::nullopt, Action::kThrow, "refused", {}},
       "try { comp.layer(1).inPoint = 1; } catch (e) { e.message + ' ' + comp.layer(1).inPoint }",
       "refused 0"},
      {"the ease setter at one key only",
       {"setTemporalEaseAtKey", "", "Ball/Transform/Opacity", 1, Action::kThrow, "x", {}},
       "app.beginUndoGroup('u'); var p = at('Ball/Transform/Opacity'), e = [new KeyframeEase(1, "
       "50)];"
       "var out = []; for (var k = 1; k <= 2; k++) {"
       " try { p.setTemporalEaseAtKey(k, e, e); out.push('set'); } catch (err) { "
       "out.push(err.message); } }"
       "app.endUndoGroup(); out.join()",
       "x,set"},
      {"building an ease",
       {"KeyframeEase", "", "", std::nullopt, Action::kThrow, "no ease", {}},
       "try { new KeyframeEase(0, 50) } catch (e) { e.message }",
       "no ease"},
      {"the composition itself",
       {"selectedLayers", "Main", "", std::nullopt, Action::kThrow, "s", {}},
       "try { comp.selectedLayers } catch (e) { e.message }",
       "s"},
      {"a settings call",
       {"saveSetting", "", "", std::nullopt, Action::kThrow, "full", {}},
       "try { app.settings.saveSetting('a', 'b', 'c') } catch (e) { e.message + "
       "app.settings.haveSetting('a', 'b') }",
       "fullfalse"},
      {"the second of the calls only",
       {"saveSetting", "", "", std::nullopt, Action::kThrow, "again", 2},
       "var out = []; for (var i = 0; i < 3; i++) { try { app.settings.saveSetting('a', 'b', 'c' + "
       "i);"
       " out.push('saved'); } catch (e) { out.push(e.message); } } out.join()",
       "saved,again,saved"},
  };
  for (const Case& c : cases) {
    // Opening comes before AddFault(), which checks the path against the project, as the next test
    // shows. The last two cases both fault saveSetting, and "saved,again,saved" can hold only if
    // the switch that fails every call is no longer in force by then.
    Open();
    host_->AddFault(c.fault);
    EXPECT_EQ(Script(c.script), c.expected) << c.name;
  }
}

TEST_F(ObjectModelTest, ASwitchThatNamesAnUnknownObjectOrOperationIsRefused) {
  // The first switch has a real operation but a path that is not in the project; the second has a
  // misspelt operation and no path. Accepted silently, such a switch would match no call, and a
  // test built on it would run without its fault.
  EXPECT_THROW(
      host_->AddFault({"keyValue", "", "Ball/Nope", 1, FaultSwitch::Action::kThrow, "", {}}),
      std::invalid_argument);
  EXPECT_THROW(host_->AddFault({"keyValu", "", "", 1, FaultSwitch::Action::kThrow, "", {}}),
               std::invalid_argument);
}

// valueAtTime through the script surface: the curve's values (model/keys/curve.h), objects held,
// and the refusals. Position eases along its path, Scale per dimension.
TEST_F(ObjectModelTest, ValueAtTimeGivesTheInterpolatedValue) {
  struct Case {
    const char* call;
    const char* expected;
  };
  // Opacity runs from 0 to 100 in one second, so 0.25 s gives 25. Scale runs from [100, 100] to
  // [50, 150] in two seconds, so halfway is 75,125. Before the first key and after the last, the
  // nearest key's value holds: 0 at -1 s and 100 at 5 s. Checkbox holds its value, so it is still
  // 0 at 0.99 s, just before its second key. Rotation has no keys and therefore no value to give.
  const Case cases[] = {
      {"at('Ball/Transform/Opacity').valueAtTime(0.25, false)", "25"},
      {"at('Ball/Transform/Opacity').valueAtTime(-1, false)", "0"},
      {"at('Ball/Transform/Opacity').valueAtTime(5, true)", "100"},
      {"at('Ball/Transform/Scale').valueAtTime(1, false).join()", "75,125"},
      {"at('Ball/Transform/Position').valueAtTime(1, false).join()", "300,400"},
      {"at('Ball/Effects/Tint/Checkbox').valueAtTime(0.99, false)", "0"},
      {"at('Ball/Effects/Tint/Colour').valueAtTime(3, false).join()", "1,0,0,1"},
      {"at('Ball/Source Text').valueAtTime(0.5, false).text", "Hi"},
      {"at('Ball/Transform/Rotation').valueAtTime(0, false)",
       "Unable to call \"valueAtTime\" because the property has no keys, and no other value is "
       "known."},
      {"at('Ball/Transform/Opacity').valueAtTime('soon', false)",
       "Unable to call \"valueAtTime\" because of parameter 1: the time is not a number."},
  };
  for (const Case& c : cases) {
    // The script catches the error itself, so refusals come back as the bare message without the
    // "error: " that Run() would add.
    EXPECT_EQ(Script(std::string("try { ") + c.call + " } catch (e) { e.message }"), c.expected)
        << c.call;
  }
  // Between eased keys the position stays on the straight line between their values.
  EXPECT_EQ(Script("var v = at('Ball/Transform/Position').valueAtTime(0.5, false);"
                   "Math.abs(v[0] * 4 - v[1] * 3) < 1e-9 && v[0] > 0 && v[0] < 300"),
            "true");
  // Ten cases ran before the last script, but the counter covers that script's single call and
  // nothing earlier. That script tests the line from [0, 0] to [300, 400], on which 4x equals 3y.
  EXPECT_EQ(host_->Calls("valueAtTime"), 1);
}

TEST_F(ObjectModelTest, CallsAreCountedPerRun) {
  // Reading an attribute counts even when its value is dropped, so numKeys stands at 2. The last
  // keyTime asks for key 9 of 2 and is caught, so that the run ends normally.
  Script(
      "var p = at('Ball/Transform/Opacity'); p.numKeys; p.numKeys; p.keyTime(1); p.keyTime(2);"
      "p.keyValue(1); try { p.keyTime(9); } catch (e) {}");
  EXPECT_EQ(host_->Calls("numKeys"), 2);
  EXPECT_EQ(host_->Calls("keyTime"), 3);  // the refused one too
  EXPECT_EQ(host_->Calls("keyValue"), 1);
  // This one call comes from kPrelude, which reads the active item into comp; the text above does
  // not mention it.
  EXPECT_EQ(host_->Calls("activeItem"), 1);
  Run("1");
  // A run that touches no host object leaves the list empty, so counts have to be read before the
  // next Run().
  EXPECT_TRUE(host_->calls().empty());
}

TEST_F(ObjectModelTest, AlertsAndInfoLinesAreRecorded) {
  Run("alert('Open a composition first.', 'Brunavelkin v1.4'); writeLn('Ease pasted');");
  // The fatal form of the check ends the test here if no alert was recorded, so the element read
  // below exists. The script passes the text first and the title second.
  ASSERT_EQ(host_->alerts().size(), 1u);
  EXPECT_EQ(host_->alerts()[0].text, "Open a composition first.");
  EXPECT_EQ(host_->alerts()[0].title, "Brunavelkin v1.4");
  EXPECT_EQ(host_->info_lines(), std::vector<std::string>{"Ease pasted"});
}

// A name beyond U+FFFF reads as its two UTF-16 units, as in the host's engine, and what a script
// makes of it comes back to the stand-in as the same UTF-8 (alerts, Info lines, results, errors).
TEST_F(ObjectModelTest, TextsCrossBetweenTheHostAndAScriptAsCharacters) {
  const std::string name = "Ball \xF0\x9F\x8F\x80";
  // In C++ the items and layers count from 0, so items[2].layers[0] is what a script reaches as
  // layer(1) of the active composition.
  Edit().items[2].layers[0].name = name;
  // "Ball " fills units 0 to 4, so the last character's two units sit at 5 and 6 and the length is
  // 7. Both numbers lie in the surrogate ranges, 55296 to 56319 and 56320 to 57343. Counting UTF-8
  // bytes would give 9, and counting characters 6.
  EXPECT_EQ(Run("var n = app.project.activeItem.layer(1).name;"
                "n.length + ' ' + n.charCodeAt(5) + ' ' + n.charCodeAt(6)"),
            "7 55356 57280");
  // One run covers the ways out through alert text, alert title and Info line; the two runs after
  // it cover a result and an uncaught error.
  Run("var n = app.project.activeItem.layer(1).name; alert(n, n); writeLn('Trimmed ' + n);");
  ASSERT_EQ(host_->alerts().size(), 1u);
  EXPECT_EQ(host_->alerts()[0].text, name);
  EXPECT_EQ(host_->alerts()[0].title, name);
  EXPECT_EQ(host_->info_lines(), std::vector<std::string>{"Trimmed " + name});
  EXPECT_EQ(Run("app.project.activeItem.layer(1).name"), name);
  // The first "error: " is added by Run(); the rest, with the error's type and line, is the
  // message the engine reports.
  EXPECT_EQ(Run("throw new Error(app.project.activeItem.layer(1).name)"),
            "error: Error: " + name + " (line 1)");
}

// Every operation of the script surface is called by a test of this folder, so that a new one
// cannot be added untried: a method or lookup as ".name(", a constructor as "new Name(", an
// assignment as ".name =", an attribute as ".name".
TEST(ScriptSurfaceTest, EveryOperationIsCalledByATestHere) {
  std::string tests;
  // The folder is read without its subfolders, and this file is among those found, so the scripts
  // in the tests above count as calls.
  for (const auto& entry : std::filesystem::directory_iterator(QUENVARLITH_MODEL_TESTS_DIR)) {
    if (entry.path().extension() != ".cpp") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    tests += text.str();
  }
  std::vector<std::string> untried;
  for (const hostsim::model::Operation& op : hostsim::model::ScriptSurface()) {
    std::string name = op.name;
    // Assignments are listed with a trailing '=', as in "inPoint=". It is dropped for the search,
    // while op.name keeps it for the report. The name goes into the pattern unescaped, so it must
    // hold no characters special to a regular expression.
    if (!name.empty() && name.back() == '=') name.pop_back();
    std::string pattern;
    switch (op.kind) {
      case hostsim::model::OperationKind::kMethod:
      case hostsim::model::OperationKind::kLookup:
        // The bracket is part of the pattern, so a use of .propertyIndex does not count as a call
        // of property.
        pattern = "\\." + name + "\\(";
        break;
      case hostsim::model::OperationKind::kConstructor:
        pattern = "new " + name + "\\(";
        break;
      case hostsim::model::OperationKind::kAssignment:
        // The character after '=' must not be another '=', so "x.inPoint = 1" counts as an
        // assignment and "x.inPoint == 1" does not.
        pattern = "\\." + name + " *=[^=]";
        break;
      case hostsim::model::OperationKind::kAttribute:
        // The word boundary keeps a longer name from standing in for a shorter one: .indexOf does
        // not count as a use of index.
        pattern = "\\." + name + "\\b";
        break;
    }
    // The names are gathered instead of failing at the first, so one run reports all the
    // operations that still need a test.
    if (!std::regex_search(tests, std::regex(pattern))) untried.push_back(op.name);
  }
  // The expected list is empty, so whatever is in untried appears as an extra entry in the failure
  // text.
  EXPECT_EQ(test_support::ListDifference({}, untried), "")
      << "operations no test of tests/model calls (the extra ones)";
}

}  // namespace
}  // namespace quenvarlith_test
