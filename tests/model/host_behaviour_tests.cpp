// The host behaviours that differ between host versions, each switch played both ways through a
// script, as the plug-in's script meets them.
#include <gtest/gtest.h>

#include "model/behaviour/host_behaviour.h"
#include "model_fixture.h"

namespace quenvarlith_test {
namespace {

// One-number keys 0 -> 10 -> 0 at 0, 1 and 3 s; a position moving 50 px in 1 s; a Scale; a path;
// a key the host eases itself; a continuous key; a position of three keys on a straight path of
// 10 and 30 px; keys storing influences 104.626 and 0; a layer showing a 4 s clip from 1 s; a
// solid; a layer playing a 10 s clip backwards from 10 s.
const char kDocument[] = R"({
  "items": [{"type": "comp", "name": "Main", "layers": [
    {"name": "L", "properties": [
      {"name": "N", "kind": "one-d", "keys": [
        {"time": 0, "value": 0}, {"time": 1, "value": 10},
        {"time": 3, "value": 0, "inType": "HOLD"}]},
      {"name": "P", "kind": "two-d-spatial", "keys": [
        {"time": 0, "value": [0, 0]}, {"time": 1, "value": [30, 40]}]},
      {"name": "S", "kind": "two-d", "keys": [
        {"time": 0, "value": [100, 100]}, {"time": 2, "value": [50, 150]}]},
      {"name": "Path", "kind": "shape", "keys": [
        {"time": 0, "value": {"v": 1}}, {"time": 1, "value": {"v": 2}}]},
      {"name": "A", "kind": "one-d", "keys": [
        {"time": 0, "value": 0}, {"time": 1, "value": 10, "inType": "BEZIER", "outType": "BEZIER",
         "temporalAutoBezier": true}, {"time": 2, "value": 30}]},
      {"name": "C", "kind": "one-d", "keys": [
        {"time": 0, "value": 0}, {"time": 1, "value": 10, "inType": "BEZIER", "outType": "BEZIER",
         "continuous": true}, {"time": 2, "value": 30}]},
      {"name": "R", "kind": "two-d-spatial", "keys": [
        {"time": 0, "value": [0, 0]}, {"time": 3, "value": [10, 0]},
        {"time": 4, "value": [40, 0]}]},
      {"name": "Q", "kind": "one-d", "keys": [
        {"time": 0, "value": 0, "outType": "BEZIER", "outEase": [{"speed": 0, "influence": 104.626}]},
        {"time": 2, "value": 10, "inType": "BEZIER", "inEase": [{"speed": 5, "influence": 0}]}]}]},
    {"name": "Clip", "inPoint": 1, "outPoint": 5, "source": {"start": 1, "duration": 4}},
    {"name": "Solid", "inPoint": 0, "outPoint": 10, "source": {"start": 0, "duration": 0}},
    {"name": "Back", "inPoint": 6, "outPoint": 1, "stretch": -100,
     "source": {"start": 10, "duration": 10}}]}],
  "activeItem": "Main",
  "host": HOST
})";

// Opens what kEnd closes, so the two only parse together around a body. The body sits inside a
// function, which lets it end with a return, and r is declared outside the try so that kEnd can
// still read it afterwards. The layer numbers follow the order of the layers in kDocument. eases
// prints each ease as speed@influence with the influence rounded to two decimals (104.626 gives
// 104.63) and the speed left as it is. attempt turns a refusal into text, so the body goes on
// after it and can report several outcomes in one string.
const char kPrelude[] = R"(
var comp = app.project.activeItem, L = comp.layer(1), Clip = comp.layer(2);
var Solid = comp.layer(3), Back = comp.layer(4);
function at(name) { return L.property(name); }
function eases(list) {
  var out = [];
  for (var i = 0; i < list.length; i++) out.push(list[i].speed + "@" + Math.round(list[i].influence * 100) / 100);
  return out.join(" ");
}
function attempt(f) { try { return f(); } catch (e) { return "refused: " + e.message; } }
var r;
app.beginUndoGroup("t");
try {
  r = (function () {
)";
// Calls the function that holds the body and keeps its result in r. The finally ends the undo
// group even when the body throws, so a failing case does not also leave a group open. The bare r
// has to come last, because the value of the script's last expression is what Run hands back.
const char kEnd[] = R"(
  })();
} finally { app.endUndoGroup(); }
r
)";

// Plays one script body under one choice of host switches. Each call opens the document anew, so
// keys and layer points changed by one body do not reach the next, while a profile set on host_
// stays in force across calls.
class HostBehaviourTest : public ModelTest {
 protected:
  // The host argument is JSON text for the whole host object: "{}" names no switch, and
  // {"typeChangeSetsAutoEase": true} names one. The body must return its result, since it runs as
  // the inside of a function.
  std::string Under(const std::string& host, const std::string& body) {
    std::string document = kDocument;
    // Replaces the four letters of the placeholder. The search is case-sensitive and takes the
    // first match, so the "host" key before it is passed over, and kDocument must not contain the
    // word in capitals any earlier.
    document.replace(document.find("HOST"), 4, host);
    Open(document);
    return Run(kPrelude + body + kEnd);
  }
};

// The expected speeds follow from kDocument. N goes from 0 to 10 in 1 s, hence 10 on both sides of
// that segment, while its next segment ends in a Hold side and reads 0. P covers the distance from
// (0, 0) to (30, 40) in 1 s, one speed of 50 for the whole position. S has one ease per dimension:
// (50 - 100) / 2 = -25 and (150 - 100) / 2 = 25. An ease set on a Linear side is kept but not
// reported until the side turns Bezier.
TEST_F(HostBehaviourTest, EachSwitchPlaysItsHost) {
  // The computed eases can be checked by hand. Key 2 of A lies between slopes of 10 and 20 and
  // reads their mean, 15; key 2 of N lies between 10 and -5 and gets 2.5. Evening the speeds 10
  // and 30 of a continuous key gives 20 on both sides, with the influences kept. Roving spreads
  // R's 10 + 30 px evenly over its 4 s, which is 10 px per second, so key 2 moves from 3 s to 1 s.
  // The first key stays unroved because an end cannot rove.
  struct Case {
    const char* name;
    const char* host;  // the document's host section
    // Uses single quotes for its own strings so that the C++ literal needs no escapes, and may
    // call the prelude's at, eases and attempt.
    const char* body;
    // Compared with the whole result, so separators and message wording count too. 6612, 6613 and
    // 6614 are the Linear, Bezier and Hold types.
    const char* expected;
  };
  // Layer points in the later cases: Clip's source runs from 1 to 1 + 4 = 5, so an out point of 9
  // is clamped to 5 and an in point of 0.5 to 1. Solid spans 0 to 10; when its in point moves the
  // whole layer, setting 5 carries the out point to 15, yet setting the out point to 7 leaves the
  // in point at 5. Back is reversed, so its in point is the later edge. With "byTime", writing 2
  // to inPoint therefore sets the edge that reads back as outPoint, and the pair reads 8 2.
  const Case cases[] = {
      {"Linear sides report their segment's speed; Hold sides, Linear sides of a held segment "
       "and open ends 0",
       "{}",
       "var n = at('N'); return [eases(n.keyInTemporalEase(1)), eases(n.keyOutTemporalEase(1)),"
       " eases(n.keyInTemporalEase(2)), eases(n.keyOutTemporalEase(2)),"
       " eases(n.keyInTemporalEase(3)), eases(at('P').keyOutTemporalEase(1)),"
       " eases(at('S').keyOutTemporalEase(1))].join(', ');",
       "0@16.67, 10@16.67, 10@16.67, 0@16.67, 0@16.67, 50@16.67, -25@16.67 25@16.67"},
      {"an ease set on a Linear side shows once the side turns Bezier", "{}",
       "var n = at('N'); n.setTemporalEaseAtKey(2, [new KeyframeEase(7, 50)]);"
       " var before = eases(n.keyInTemporalEase(2));"
       " n.setInterpolationTypeAtKey(2, 6613, 6613);"
       " return before + ', ' + eases(n.keyInTemporalEase(2)) + ', ' + "
       "n.keyInInterpolationType(2);",
       "10@16.67, 7@50, 6613"},
      {"a type change to Bezier gives the automatic ease", R"({"typeChangeSetsAutoEase": true})",
       "var n = at('N'); n.setTemporalEaseAtKey(2, [new KeyframeEase(7, 50)]);"
       " n.setInterpolationTypeAtKey(2, 6613, 6612);"
       " return eases(n.keyInTemporalEase(2)) + ', ' + eases(n.keyOutTemporalEase(2));",
       "2.5@16.67, 0@16.67"},
      {"an ease set keeps the types", "{}",
       "var n = at('N'); n.setTemporalEaseAtKey(3, [new KeyframeEase(7, 50)]);"
       " n.setTemporalEaseAtKey(2, [new KeyframeEase(7, 50)]);"
       " return [n.keyInInterpolationType(2), n.keyOutInterpolationType(2),"
       " n.keyInInterpolationType(3)].join(' ');",
       "6612 6612 6614"},
      {"an ease set makes Linear sides Bezier, not Hold ones", R"({"easeSetMakesBezier": true})",
       "var n = at('N'); n.setTemporalEaseAtKey(3, [new KeyframeEase(7, 50)]);"
       " n.setTemporalEaseAtKey(2, [new KeyframeEase(7, 50)]);"
       " return [n.keyInInterpolationType(2), n.keyOutInterpolationType(2),"
       " n.keyInInterpolationType(3), n.keyOutInterpolationType(3)].join(' ');",
       "6613 6613 6614 6613"},
      {"the setter wants the count the host names, the getter keeps the property's",
       R"({"twoDSetterEaseCount": 3})",
       "var p = at('P'), e = new KeyframeEase(9, 40);"
       " var one = attempt(function () { p.setTemporalEaseAtKey(1, [e], [e]); return 'taken'; });"
       " p.setTemporalEaseAtKey(1, [e, e, e], [e, e, e]); p.setInterpolationTypeAtKey(1, 6613);"
       " return one + ' | ' + eases(p.keyOutTemporalEase(1)) + ' | ' +"
       " attempt(function () { at('N').setTemporalEaseAtKey(1, [e]); return 'taken'; });",
       "refused: Unable to call \"setTemporalEaseAtKey\" because of parameter 2. Value array does "
       "not have 3 elements. | 9@40 | taken"},
      {"an auto-Bezier key reports the ease the host computes", "{}",
       "var a = at('A'); return a.keyTemporalAutoBezier(2) + ' ' + eases(a.keyInTemporalEase(2));",
       "true 15@16.67"},
      {"setting an ease turns auto-Bezier off", "{}",
       "var a = at('A'); a.setTemporalEaseAtKey(2, [new KeyframeEase(3, 60)]);"
       " return a.keyTemporalAutoBezier(2) + ' ' + eases(a.keyInTemporalEase(2));",
       "false 3@60"},
      {"auto-Bezier survives an ease set", R"({"autoBezierSurvivesEaseSet": true})",
       "var a = at('A'); a.setTemporalEaseAtKey(2, [new KeyframeEase(3, 60)]);"
       " var kept = a.keyTemporalAutoBezier(2) + ' ' + eases(a.keyInTemporalEase(2));"
       " a.setTemporalAutoBezierAtKey(2, false); a.setTemporalEaseAtKey(2, [new KeyframeEase(3, "
       "60)]);"
       " return kept + ', ' + eases(a.keyInTemporalEase(2));",
       "true 15@16.67, 3@60"},
      {"a path takes Bezier and one ease per side", "{}",
       "var s = at('Path'); s.setInterpolationTypeAtKey(1, 6613, 6613);"
       " s.setTemporalEaseAtKey(1, [new KeyframeEase(0, 70)], [new KeyframeEase(0, 80)]);"
       " return s.isInterpolationTypeValid(6612) + ' ' + eases(s.keyOutTemporalEase(1)) + ' ' +"
       " eases(s.keyOutTemporalEase(2));",
       "true 0@80 0@16.67"},
      {"a continuous key given two speeds keeps both", "{}",
       "var c = at('C'); c.setTemporalEaseAtKey(2, [new KeyframeEase(10, 50)],"
       " [new KeyframeEase(30, 50)]); return eases(c.keyInTemporalEase(2)) + ' ' +"
       " eases(c.keyOutTemporalEase(2)) + ' ' + c.keyTemporalContinuous(2);",
       "10@50 30@50 true"},
      {"a continuous key given two speeds evens them", R"({"continuousEaseSet": "even"})",
       "var c = at('C'); c.setTemporalEaseAtKey(2, [new KeyframeEase(10, 50)],"
       " [new KeyframeEase(30, 50)]); return eases(c.keyInTemporalEase(2)) + ' ' +"
       " eases(c.keyOutTemporalEase(2)) + ' ' + c.keyTemporalContinuous(2);",
       "20@50 20@50 true"},
      {"a continuous key given two speeds is no longer continuous",
       R"({"continuousEaseSet": "break"})",
       "var c = at('C'); c.setTemporalEaseAtKey(2, [new KeyframeEase(10, 50)],"
       " [new KeyframeEase(30, 50)]); return eases(c.keyInTemporalEase(2)) + ' ' +"
       " eases(c.keyOutTemporalEase(2)) + ' ' + c.keyTemporalContinuous(2);",
       "10@50 30@50 false"},
      {"tangents and roving are a position's alone; the ends cannot rove", "{}",
       "var r = at('R'); return [attempt(function () { return at('N').keyInSpatialTangent(1); }),"
       " attempt(function () { r.setSpatialTangentsAtKey(1, [1, 2, 3]); }),"
       " r.keyOutSpatialTangent(1).join(' '), (r.setRovingAtKey(1, true), r.keyRoving(1)),"
       " (r.setRovingAtKey(2, true), r.keyRoving(2)), r.keyTime(2),"
       " eases(r.keyInTemporalEase(2))].join(' | ');",
       "refused: Unable to call \"keyInSpatialTangent\" because the property is not spatial. | "
       "refused: Unable to call \"setSpatialTangentsAtKey\" because of parameter 2. Value array "
       "does not have 2 elements. | 0 0 | false | true | 1 | 0@0"},
      {"a point past the source is refused", R"({"layerExtent": "refuse"})",
       "return [Clip.startTime, Clip.source.duration, L.source === null, L.startTime,"
       " attempt(function () { Clip.inPoint = 0.5; }), Clip.inPoint].join(' | ');",
       "1 | 4 | true | 0 | refused: Unable to set \"inPoint\" because the value 0.5 lies outside "
       "the layer's source, 1 to 5. | 1"},
      {"a point past the source is clamped", "{}",
       "Clip.outPoint = 9; Clip.inPoint = 0.5; Clip.inPoint = 2; return Clip.inPoint + ' ' +"
       " Clip.outPoint;",
       "2 5"},
      {"a solid's out point stays where its in point is set", "{}",
       "Solid.inPoint = 5; return Solid.inPoint + ' ' + Solid.outPoint;", "5 10"},
      {"a solid's out point moves with its in point", R"({"inPointMovesSolid": true})",
       "Solid.inPoint = 5; var a = Solid.inPoint + ' ' + Solid.outPoint;"
       " Solid.outPoint = 7; return a + ', ' + Solid.inPoint + ' ' + Solid.outPoint;",
       "5 15, 5 7"},
      {"on a reversed layer each point sets the point it reads", "{}",
       "Back.inPoint = 8; Back.outPoint = 2; var a = Back.inPoint + ' ' + Back.outPoint;"
       " return a + ', ' + attempt(function () { Back.inPoint = 1; });",
       "8 2, refused: Unable to set \"inPoint\" because a reversed layer's in point must lie "
       "after its out point."},
      {"on a reversed layer inPoint sets the earlier edge", R"({"reversedPoints": "byTime"})",
       "Back.inPoint = 2; Back.outPoint = 8; return Back.inPoint + ' ' + Back.outPoint;", "8 2"},
      {"an influence outside 0.1 to 100 is refused in an ease a script makes or changes", "{}",
       "var e = new KeyframeEase(3, 50);"
       " return [attempt(function () { new KeyframeEase(3, 0.05); }),"
       " attempt(function () { e.influence = 104.626; }), e.influence,"
       " (e.influence = 100, e.influence)].join(' | ');",
       "refused: Unable to call \"KeyframeEase\" because of parameter 2: the influence 0.05 is "
       "out of range 0.1 to 100. | refused: Unable to set \"influence\" because the influence "
       "104.626 is out of range 0.1 to 100. | 50 | 100"},
      {"a stored influence above 100 is reported and written back as 100, one below 0.1 refused",
       "{}",
       "var q = at('Q'), o = q.keyOutTemporalEase(1), i = q.keyInTemporalEase(2);"
       " var a = eases(o) + ' ' + eases(i);"
       " q.setTemporalEaseAtKey(1, o, o);"
       " return a + ', ' + eases(q.keyOutTemporalEase(1)) + ', ' +"
       " attempt(function () { q.setTemporalEaseAtKey(2, i, i); });",
       "0@104.63 5@0, 0@100, refused: Unable to call \"setTemporalEaseAtKey\" because of "
       "parameter 2: the influence 0 is out of range 0.1 to 100."},
      {"an influence below 0.1 is written as 0.1", R"({"smallInfluence": "raise"})",
       "var q = at('Q'), i = q.keyInTemporalEase(2); q.setTemporalEaseAtKey(2, i, i);"
       " return eases(q.keyInTemporalEase(2));",
       "5@0.1"},
  };
  for (const Case& c : cases) {
    // A script that throws comes back as text starting with "error: ", which matches no expected
    // value and so shows up in the failure message. EXPECT rather than ASSERT lets the remaining
    // cases run.
    EXPECT_EQ(Under(c.host, c.body), c.expected) << c.name;
  }
}

// Layer time on each kind of layer: what a script reads of it, the Time Remap keys a remapped
// layer gets, and where an in point of -100 s and an out point of 100 s land under each
// layerExtent ("refused" where the host refuses them).
TEST_F(HostBehaviourTest, EachKindOfLayerIsBoundedAsItsTimeSays) {
  // Each row is run under both layerExtent values. The reads must be the same both times; only the
  // points may differ, and for layers that nothing bounds even those agree.
  struct Case {
    const char* kind;
    // JSON members without a trailing comma, placed inside the layer's object. A row that gives
    // inPoint must give outPoint as well, because the defaults for both are then left out.
    const char* layer;  // the layer's fields
    const char* reads;  // startTime | source.duration | stretch | timeRemapEnabled | Time Remap
    // The earlier edge comes first, then the later one, here and in clamped. On a reversed layer
    // that means the out point before the in point.
    const char* refused;
    const char* clamped;
  };
  // The clamped edges are the start time and the start time plus duration times stretch: 1 + 4 * 2
  // = 9 at 200 %, 0 + 8 * 0.5 = 4 at 50 %. The reversed layer runs from 5 back to 5 - 4 = 1, and
  // both edges then lie 1/3000 s earlier, at about 0.99967 and 4.99967. The remapped layer gets a
  // key of value 0 at its in point, 2, and one of value 4 a source duration later, at 6, although
  // its start time is 1.
  const Case cases[] = {
      {"footage at 100 %", R"("source": {"start": 1, "duration": 4})", "1 | 4 | 100 | false | none",
       "refused | refused", "1 | 5"},
      {"footage at 200 % covers twice its duration", R"("source": {"start": 1, "duration": 4},
       "stretch": 200)",
       "1 | 4 | 200 | false | none", "refused | refused", "1 | 9"},
      {"footage at 50 % half of it", R"("source": {"start": 0, "duration": 8}, "stretch": 50)",
       "0 | 8 | 50 | false | none", "refused | refused", "0 | 4"},
      {"reversed footage runs back from its start, a further 1/3000 s",
       R"("inPoint": 4, "outPoint": 2, "source": {"start": 5, "duration": 4}, "stretch": -100)",
       "5 | 4 | -100 | false | none", "refused | refused",
       "0.9996666666666663 | 4.999666666666666"},
      {"a remapped layer is bounded by nothing and has Time Remap keys from its in point",
       R"("source": {"start": 1, "duration": 4}, "timeRemapEnabled": true)",
       "1 | 4 | 100 | true | 2=0 6=4", "-100 | 100", "-100 | 100"},
      {"a still, a solid or a null: a source of duration 0",
       R"("source": {"start": 0, "duration": 0})", "0 | 0 | 100 | false | none", "-100 | 100",
       "-100 | 100"},
      {"a layer without a source: text, shape, camera, light", R"("stretch": 100)",
       "0 | no source | 100 | false | none", "-100 | 100", "-100 | 100"},
  };
  // Moves whichever edge is earlier to -100 and the other to 100, so neither request puts the
  // points in the wrong order. On a reversed layer, setting inPoint to -100 would be refused for
  // its order and say nothing about the source's extent. Each edge is read back after it is set,
  // which is how a clamped value becomes visible. This attempt drops the message, so the rows do
  // not depend on its wording.
  const std::string body = R"(
var L = app.project.activeItem.layer(1), remap = L.property("ADBE Time Remapping");
function attempt(f) { try { return f(); } catch (e) { return "refused"; } }
var keys = remap ? remap.keyTime(1) + "=" + remap.keyValue(1) + " " + remap.keyTime(2) + "=" +
    remap.keyValue(2) : "none";
var reads = [L.startTime, L.source === null ? "no source" : L.source.duration, L.stretch,
    L.timeRemapEnabled, keys].join(" | ");
app.beginUndoGroup("t");
var first = L.inPoint > L.outPoint ? "outPoint" : "inPoint";
var last = first === "inPoint" ? "outPoint" : "inPoint";
var early = attempt(function () { L[first] = -100; return L[first]; });
var late = attempt(function () { L[last] = 100; return L[last]; });
app.endUndoGroup();
reads + " || " + early + " | " + late
)";
  for (const Case& c : cases) {
    for (const char* extent : {"refuse", "clamp"}) {
      const std::string layer = c.layer;
      // The default points 2 and 4 suit only a layer that runs forwards. The reversed row brings
      // its own, in point 4 after out point 2, and adding the defaults would give each member
      // twice.
      const bool points_given = layer.find("inPoint") != std::string::npos;
      Open(std::string(R"({"items": [{"type": "comp", "name": "Main", "layers": [{"name": "L", )") +
           (points_given ? "" : R"("inPoint": 2, "outPoint": 4, )") + layer +
           R"(}]}], "activeItem": "Main",
                 "host": {"layerExtent": ")" +
           extent + R"("}})");
      // The conversion to std::string makes this a comparison of text; two const char pointers
      // would be compared by address.
      const std::string points = std::string(extent) == "refuse" ? c.refused : c.clamped;
      EXPECT_EQ(Run(body), std::string(c.reads) + " || " + points) << c.kind << ", " << extent;
    }
  }
}

// Shows which source wins for each switch: a value written in the document beats the profile, and
// a switch the document leaves out takes the profile's value.
TEST_F(HostBehaviourTest, ADocumentsSwitchHoldsUnderEveryProfileAndTheRestFollowTheProfile) {
  using hostsim::model::FindHostProfile;
  host_->set_profile(*FindHostProfile("all"));
  // Probes two switches in one string. The type of N's key 2 tells whether setting an ease made
  // the side Bezier, and giving S two eases tells whether the setter accepts one per dimension.
  // Under the first profile the document's own false keeps 6612, while the demand for 3 eases
  // comes from the profile.
  const std::string body =
      "var n = at('N'); n.setTemporalEaseAtKey(2, [new KeyframeEase(7, 50)]);"
      " return n.keyInInterpolationType(2) + ' ' + attempt(function () {"
      " at('S').setTemporalEaseAtKey(1, [new KeyframeEase(0, 50), new KeyframeEase(0, 50)]); });";
  // The profile's host words its messages in German.
  EXPECT_EQ(
      Under(R"({"easeSetMakesBezier": false})", body),
      "6612 refused: \u201EsetTemporalEaseAtKey\u201C kann wegen Parameter 2 nicht aufgerufen "
      "werden. Das Werte-Array enth\u00E4lt nicht 3 Elemente.");
  // The document above names only easeSetMakesBezier, so this value can come only from the
  // profile.
  EXPECT_EQ(host_->behaviour().settings_limit_refuses,
            hostsim::model::SettingsStore::Refuses::kGet);
  // The profile's switches are not the document's: a saved document keeps only its own.
  EXPECT_EQ(host_->Document().host.ease_set_makes_bezier, std::optional<bool>(false));
  // An absent switch is an empty optional, which is different from a stored false. Were the
  // profile's value copied into the document, saving it would fix that value under every later
  // profile.
  EXPECT_FALSE(host_->Document().host.type_change_sets_auto_ease.has_value());
  host_->set_profile(*FindHostProfile("documented"));
  // With no switch in the document both halves follow the new profile: the Linear type stays, and
  // two eases are accepted for two dimensions. The function given to attempt returns nothing,
  // which reads as "undefined" when added to a string.
  EXPECT_EQ(Under("{}", body), "6612 undefined");
  // An unset limit would fail here as well, since an empty optional never equals one that holds a
  // value.
  EXPECT_EQ(host_->behaviour().settings_value_limit, std::optional<size_t>(1999));
}

}  // namespace
}  // namespace quenvarlith_test
