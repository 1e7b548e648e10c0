// Project documents: what they read as, what they refuse, and that saving and reading again
// gives the same project.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "list_difference.h"
#include "model/documents/project_document.h"
#include "model/json/json_parse.h"
#include "model/json/utf8_text.h"
#include "model/scripting/script_surface.h"
#include "model_fixture.h"

namespace quenvarlith_test {
namespace {

using hostsim::model::DocumentError;
using hostsim::model::Ease;
using hostsim::model::FaultSwitch;
using hostsim::model::Interpolation;
using hostsim::model::ProjectDocument;
using hostsim::model::ReadProjectDocument;
using hostsim::model::WriteProjectDocument;

// The directory is a macro that the build has to define as a string literal. Wrapping it in
// std::string lets + join the file name to it.
const std::string kExample = std::string(QUENVARLITH_EXAMPLES_DIR) + "/bouncing-title.json";

// A document of one composition holding one layer with the given property nodes.
std::string OneLayer(const std::string& properties, const std::string& comp_extra = "") {
  // The pieces are pasted in unchecked, so the caller supplies valid JSON fragments. Empty
  // properties give an empty array. Several nodes need commas between them, and comp_extra must
  // bring its own leading comma, because it lands right after the composition's layers array. The
  // composition is also the active item, which is why paths in these tests can begin at the layer
  // "L".
  return R"({"items": [{"type": "comp", "name": "C", "layers": [{"name": "L", "properties": [)" +
         properties + "]}]" + comp_extra + R"(}], "activeItem": "C"})";
}

// Builds runs of a piece longer than one character, which the std::string(count, char) constructor
// cannot do. A count of 0 gives an empty string.
std::string Repeated(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// Adds nothing to the fixture. It gives these tests a suite name of their own while they use the
// host and helpers they inherit.
class DocumentTest : public ModelTest {};

// An error that quotes the input's bytes is valid UTF-8 whatever they were: each byte that begins
// no well-formed character is shown as \xHH, and every well-formed one is kept.
TEST(Utf8TextTest, ErrorsEchoInputAsValidUtf8) {
  using hostsim::model::ValidUtf8;
  // Well-formed sequences of two bytes (U+00E9) and of four (U+1F600) pass through unchanged, as
  // does plain ASCII.
  EXPECT_EQ(ValidUtf8("plain \xC3\xA9 \xF0\x9F\x98\x80"), "plain \xC3\xA9 \xF0\x9F\x98\x80");
  // The literal is split before the b because a hex escape takes in every hex digit that follows
  // it: written as one piece, \xFEb would be a single, oversized escape.
  EXPECT_EQ(ValidUtf8("a\xFF\xFE"
                      "b"),
            "a\\xFF\\xFEb");
  // E2 opens a three-byte sequence but only one continuation byte follows, so both bytes are shown
  // as escapes, not just the first.
  EXPECT_EQ(ValidUtf8("cut \xE2\x82"), "cut \\xE2\\x82");            // a sequence cut short
  // C0 AF carries the bits of 0x2F in two bytes where one is enough, and UTF-8 forbids such longer
  // spellings.
  EXPECT_EQ(ValidUtf8("\xC0\xAF"), "\\xC0\\xAF");                    // an overlong '/'
  // These three bytes would decode to U+D800, the first surrogate, which UTF-8 may not encode.
  EXPECT_EQ(ValidUtf8("\xED\xA0\x80"), "\\xED\\xA0\\x80");           // a surrogate
  // These four bytes would decode to U+110000, one past the last code point.
  EXPECT_EQ(ValidUtf8("\xF4\x90\x80\x80"), "\\xF4\\x90\\x80\\x80");  // past U+10FFFF
  // The same rule seen from outside: a document whose field name holds broken bytes must be
  // refused, and the message must still be printable.
  try {
    ReadProjectDocument("{\"items\": [], \"zz\xFF\xFE\": 1}");
    ADD_FAILURE() << "read";
  } catch (const DocumentError& e) {
    const std::string message = e.what();
    // The needle is the four visible characters of the escape, not the byte FF itself.
    EXPECT_NE(message.find("\\xFF"), std::string::npos) << message;
    // ValidUtf8 changes nothing in well-formed text, so a message that comes back equal holds no
    // broken bytes.
    EXPECT_EQ(ValidUtf8(message), message);
  }
}

// The document reader's parse gives what the library's own parse of an ordered_json gives,
// without its search per member.
TEST(JsonParseTest, ReadsAsTheLibrarysOwnParse) {
  using Json = nlohmann::ordered_json;
  // The samples cover what a parser with its own member lookup could get wrong: member order, the
  // largest unsigned 64-bit integer, empty containers, a bare number as the whole text, and
  // repeated names. In the library an ordered object keeps a repeated name at its first place with
  // its last value, so the third text dumps as {"twice":{"later":true},"other":2}. The long object
  // repeats a3 and a16 once it already has 17 members, so the same rule is tried on a larger
  // object too.
  const char* const texts[] = {
      R"({"z": 1, "a": [1, 2.5, -3, 18446744073709551615, true, null, "s\u00e9"], "m": {}})",
      R"({"b": {"y": [], "x": {"d": 1, "c": 2}}, "a": 0})",
      R"({"twice": 1, "other": 2, "twice": {"later": true}})",
      // Past the size from which members are found through an index.
      R"({"a0": 0, "a1": 1, "a2": 2, "a3": 3, "a4": 4, "a5": 5, "a6": 6, "a7": 7, "a8": 8,
          "a9": 9, "a10": 10, "a11": 11, "a12": 12, "a13": 13, "a14": 14, "a15": 15, "a16": 16,
          "a3": "again", "a16": "again", "a17": 17})",
      R"([[[]], {}, "", 0])",
      "7",
  };
  for (const char* text : texts) {
    // Comparing dumps is stricter than comparing values. The library's == calls 1 and 1.0 equal,
    // but they print differently, so a number read as the wrong type shows up here, as does a
    // changed member order.
    EXPECT_EQ(hostsim::model::ParseJson(text).dump(), Json::parse(text).dump()) << text;
  }
  // Failures must keep the library's exception types as well: text that breaks off is a
  // parse_error, while a well-formed number too large for a double is an out_of_range.
  EXPECT_THROW(hostsim::model::ParseJson(R"({"a": )"), Json::parse_error);
  EXPECT_THROW(hostsim::model::ParseJson("[1e400]"), Json::out_of_range);
}

TEST_F(DocumentTest, TheExampleSavesAndReadsBackAsTheSameProject) {
  ProjectDocument first = hostsim::model::LoadProjectDocument(kExample);
  // The initialisers are positional, so a field added or moved in the fault type shifts their
  // meaning. The third and fourth are the path and the key, which are checked after reading back.
  first.faults.push_back(
      {"keyValue", "", "Title/Transform/Position", 2, FaultSwitch::Action::kThrow, "broken", 3});
  // Every host switch set, each to a value other than the documented host's, and the settings
  // limit turned off, which a document says with null.
  hostsim::model::HostSwitches& host = first.host;
  // The limit is an optional inside an optional: the outer one says whether the document sets it,
  // the inner one holds the number. emplace() with no arguments fills the outer and leaves the
  // inner empty, meaning "set, to no limit". Assigning std::nullopt would clear the outer one and
  // say "not set" instead.
  host.settings_value_limit.emplace();
  host.undo_levels = 5;
  host.settings_limit_refuses = hostsim::model::SettingsStore::Refuses::kSave;
  host.type_change_sets_auto_ease = true;
  host.ease_set_makes_bezier = true;
  host.auto_bezier_survives_ease_set = false;
  host.layer_extent = hostsim::model::LayerExtent::kRefuse;
  host.reversed_points = hostsim::model::ReversedPoints::kByTime;
  host.in_point_moves_solid = true;
  host.small_influence = hostsim::model::SmallInfluence::kRaise;
  host.two_d_setter_ease_count = 3;
  std::string text = WriteProjectDocument(first);
  ProjectDocument second = ReadProjectDocument(text);
  EXPECT_EQ(second.project, first.project);
  // Equal projects say nothing of the host switches and faults, which sit beside the project in
  // the document. Equal text covers those too, but it would also match if the writer left a field
  // out both times, so the checks below look at the values that were read.
  EXPECT_EQ(WriteProjectDocument(second), text);
  // An assertion rather than an expectation, because the next line dereferences the outer
  // optional.
  ASSERT_TRUE(second.host.settings_value_limit.has_value());
  EXPECT_FALSE(second.host.settings_value_limit->has_value());
  EXPECT_EQ(second.host.undo_levels, std::optional<int>(5));
  EXPECT_EQ(second.host.settings_limit_refuses, hostsim::model::SettingsStore::Refuses::kSave);
  EXPECT_EQ(second.host.auto_bezier_survives_ease_set, std::optional<bool>(false));
  EXPECT_EQ(second.host.layer_extent, hostsim::model::LayerExtent::kRefuse);
  EXPECT_EQ(second.host.reversed_points, hostsim::model::ReversedPoints::kByTime);
  EXPECT_EQ(second.host.in_point_moves_solid, std::optional<bool>(true));
  EXPECT_EQ(second.host.small_influence, hostsim::model::SmallInfluence::kRaise);
  EXPECT_EQ(second.host.two_d_setter_ease_count, std::optional<int>(3));
  // The size must hold before faults[0] is touched, hence an assertion again.
  ASSERT_EQ(second.faults.size(), 1u);
  EXPECT_EQ(second.faults[0].path, "Title/Transform/Position");
  EXPECT_EQ(second.faults[0].key, std::optional<int>(2));
}

// Reads the whole description into memory. If the file cannot be opened the result is an empty
// string and no error, so the callers assert that the text they search for was found.
std::string FormatDescription() {
  std::ifstream in(std::string(QUENVARLITH_DOCS_DIR) + "/project-document.md");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(DocumentTest, TheFormatDescriptionsFirstExampleReads) {
  const std::string doc = FormatDescription();
  size_t start = doc.find("```json\n");
  ASSERT_NE(start, std::string::npos);
  // Skips the opening fence, which is 8 characters long: three backticks, "json" and the newline.
  // The search for the closing fence then starts inside the example and cannot match the opening
  // one.
  start += 8;
  host_->OpenDocumentText(doc.substr(start, doc.find("```", start) - start));
  EXPECT_EQ(KeyAt("Title/Transform/Opacity", 2).in_ease, (std::vector<Ease>{{0, 75}}));
  EXPECT_EQ(host_->FindComp()->selected_properties.size(), 1u);
}

// The operations a fault switch may name, as the description lists them, are the script surface's,
// in its order.
TEST_F(DocumentTest, TheFormatDescriptionListsTheScriptSurface) {
  // Any code span between the first bullet below the heading and the next blank line counts as an
  // operation name. Putting other text in backticks inside that list, or a blank line between its
  // bullets, would make this test fail.
  const std::string doc = FormatDescription();
  const size_t heading = doc.find("Operations, as scripts spell them");
  ASSERT_NE(heading, std::string::npos);
  const size_t start = doc.find("\n- ", heading);  // the list below the heading
  const size_t end = doc.find("\n\n", start);
  std::vector<std::string> listed;
  // When no backtick is left, find gives npos, which is not below end, so the loop stops there as
  // well as at the end of the list.
  for (size_t open = doc.find('`', start); open < end; open = doc.find('`', open)) {
    const size_t close = doc.find('`', open + 1);
    listed.push_back(doc.substr(open + 1, close - open - 1));
    // Steps past the closing backtick. Without this the next search would take that backtick as an
    // opening one and list the text between two names.
    open = close + 1;
  }
  std::vector<std::string> surface;
  for (const hostsim::model::Operation& op : hostsim::model::ScriptSurface()) {
    surface.push_back(op.name);
  }
  // The names are compared as a list, so a name out of order counts as well as one missing or
  // extra. Agreement is an empty text, and otherwise the failure prints the difference.
  EXPECT_EQ(test_support::ListDifference(surface, listed), "")
      << "the operations project-document.md lists, against the script surface's table";
}

TEST_F(DocumentTest, ScriptChangesShowInTheSavedDocument) {
  host_->OpenDocument(kExample);
  Open(host_->DocumentText());  // in a heap of its own
  // The ease call is given the in side alone, yet both sides are expected to change below. A
  // KeyframeEase takes speed, then influence, so 12.5 and 80 become Ease{12.5, 80}.
  Run("var p = app.project.activeItem.layer(1).property('Transform').property('Position');"
      "app.beginUndoGroup('Paste Ease'); p.setTemporalEaseAtKey(2, [new KeyframeEase(12.5, 80)]);"
      "p.setTemporalContinuousAtKey(2, true); app.endUndoGroup();");
  // The host opens what was saved before anything is checked, so the key below comes from the
  // document and not from the state the script left behind.
  ProjectDocument saved = ReadProjectDocument(host_->DocumentText());
  host_->OpenDocument(saved);
  const hostsim::model::Key& key = KeyAt("Title/Transform/Position", 2);
  EXPECT_EQ(key.in_ease, (std::vector<Ease>{{12.5, 80}}));
  EXPECT_EQ(key.out_ease, (std::vector<Ease>{{12.5, 80}}));
  EXPECT_TRUE(key.continuous);
  // The script makes no selection call. This key's selection and the two selected properties have
  // to come through from the example.
  EXPECT_TRUE(key.selected);
  EXPECT_EQ(host_->FindComp()->selected_properties.size(), 2u);
}

TEST_F(DocumentTest, LeftOutFieldsTakeTheHostsDefaults) {
  host_->OpenDocumentText(
      OneLayer(R"({"name": "O", "kind": "one-d", "keys": [{"time": 0, "value": 1}]},
      {"name": "H", "kind": "one-d", "interpolations": ["HOLD"], "keys": [{"time": 0, "value": 1}]},
      {"name": "S", "kind": "three-d", "keys": [{"time": 0, "value": [1, 2, 3]}]},
      {"kind": "marker"})"));
  const hostsim::model::Key& plain = KeyAt("L/O", 1);
  EXPECT_EQ(plain.in_type, Interpolation::kLinear);
  // The default ease has speed 0 and an influence of one sixth of 100, about 16.67 percent.
  EXPECT_EQ(plain.out_ease, (std::vector<Ease>{{0, 100.0 / 6}}));
  // One expectation for two flags: it fails if either is set.
  EXPECT_FALSE(plain.selected || plain.continuous);
  // This key names no type either, but its property allows Hold alone, so the default follows the
  // property and is not Linear as above.
  EXPECT_EQ(KeyAt("L/H", 1).out_type, Interpolation::kHold);
  // A three-d property that is not spatial has one ease per dimension on each side of a key.
  EXPECT_EQ(KeyAt("L/S", 1).in_ease.size(), 3u);
  // The marker node gives neither a name nor a match name. Both come from its kind, and the path
  // finds it by the match name.
  EXPECT_EQ(host_->FindProperty("L/ADBE Marker")->name, "Marker");
  EXPECT_EQ(host_->FindLayer("L")->out_point, 10);  // the composition's duration
}

TEST_F(DocumentTest, PathsUseNamesAndFallBackToPlaces) {
  // Two layers share a name, and one name holds a slash: paths to them are written by place.
  std::string text = R"({"items": [{"type": "comp", "name": "C", "layers": [
      {"name": "Twin"}, {"name": "Twin", "properties": [{"name": "a/b", "kind": "one-d"}]}],
      "selectedLayers": ["#2"], "selectedProperties": ["#2/#1"]}], "activeItem": 1})";
  // Places count from 1: "#2/#1" is the first property of the second layer, and the active item is
  // given as the number 1.
  ProjectDocument document = ReadProjectDocument(text);
  std::string written = WriteProjectDocument(document);
  EXPECT_NE(written.find(R"("selectedLayers": ["#2"])"), std::string::npos) << written;
  EXPECT_NE(written.find(R"("selectedProperties": ["#2/#1"])"), std::string::npos) << written;
  // The item went in as a number but comes out by name, since a name is preferred wherever it
  // picks out one thing. "Twin" fits two layers and "a/b" would read as two steps of a path, so
  // those keep their places.
  EXPECT_NE(written.find(R"("activeItem": "C")"), std::string::npos) << written;
}

TEST_F(DocumentTest, FaultyDocumentsAreRefusedWithThePlace) {
  // The name labels a failure, and the message is a fragment that the error must contain, not its
  // whole text. Where the fragment includes a place such as items[0].layers[0], the reader's path
  // to the fault is tested with it.
  struct Case {
    const char* name;
    std::string text;
    const char* message;
  };
  // Builds a document with one property "P" of the given kind. key_json may hold no key, one, or
  // several joined by commas. extra follows the kind, so it must begin with a comma.
  auto key = [](const std::string& kind, const std::string& key_json,
                const std::string& extra = "") {
    return OneLayer(R"({"name": "P", "kind": ")" + kind + "\"" + extra + R"(, "keys": [)" +
                    key_json + "]}");
  };
  // Some numbers are picked with care. Fault key 4294967297 is 2^32 + 1, which would turn into the
  // valid index 1 if cut to 32 bits. A stretch of 9900 multiplies by 99, which takes -1e308 past
  // the largest double. The reversed source runs back from about 5 to about 2, so in point 4 fits
  // and out point 1 does not. Two keys both at time 1 show that ascending means strictly so. The
  // 70 nested arrays pass the limit of 64 but stay below the 512 at which reading itself stops.
  const Case cases[] = {
      {"not JSON", "{", "not JSON"},
      {"a number past the largest double", key("one-d", R"({"time": 0, "value": 1e400})"),
       "not JSON"},
      {"a misspelt field", R"({"items": [], "activItem": null})", "unknown field \"activItem\""},
      {"an unknown kind", key("four-d", ""), "unknown kind \"four-d\""},
      {"a value of the wrong shape", key("two-d", R"({"time": 0, "value": [1]})"),
       "items[0].layers[0].properties[0].keys[0].value: expected an array of 2 numbers"},
      {"a number for an object kind", key("shape", R"({"time": 0, "value": 1})"),
       "expected an object"},
      {"keys out of time order",
       key("one-d", R"({"time": 1, "value": 0}, {"time": 1, "value": 2})"), "ascending time"},
      {"an influence below 0",
       key("one-d", R"({"time": 0, "value": 0, "inEase": [{"speed": 0, "influence": -1}]})"),
       "inEase[0].influence: expected a percentage from 0"},
      {"a tangent on a key that is not spatial",
       key("two-d", R"({"time": 0, "value": [1, 2], "inSpatialTangent": [0, 0]})"),
       "keys[0].inSpatialTangent: only a spatial property's keys have this"},
      {"a tangent of the wrong shape",
       key("two-d-spatial", R"({"time": 0, "value": [1, 2], "outSpatialTangent": [0, 0, 0]})"),
       "keys[0].outSpatialTangent: expected an array of 2 numbers"},
      {"a roving first key", key("two-d-spatial", R"({"time": 0, "value": [1, 2], "roving": true},
           {"time": 1, "value": [3, 4]}, {"time": 2, "value": [5, 6]})"),
       "keys: the first and the last key cannot rove"},
      {"a roving last key", key("three-d-spatial", R"({"time": 0, "value": [1, 2, 3]},
           {"time": 1, "value": [3, 4, 5], "roving": true})"),
       "the first and the last key cannot rove"},
      {"too many eases",
       key("one-d", R"({"time": 0, "value": 0, "outEase": [{"speed": 0, "influence": 5},
           {"speed": 0, "influence": 5}]})"),
       "has 1 eases per side"},
      {"a type the property does not take",
       key("text", R"({"time": 0, "value": {}, "inType": "BEZIER"})"), "does not take this type"},
      {"Bezier for a Hold-only kind", key("text", "", R"(, "interpolations": ["BEZIER"])"),
       "never takes this type"},
      {"an ease count on a spatial property", key("two-d-spatial", "", R"(, "easeCount": 2)"),
       "only a two-d or three-d property"},
      {"in point after out point",
       R"({"items": [{"type": "comp", "name": "C", "layers": [{"name": "L", "inPoint": 5, "outPoint": 2}]}]})",
       "the in point must lie before the out point"},
      {"a stretch of 0",
       R"({"items": [{"type": "comp", "name": "C", "layers": [{"name": "L", "stretch": 0}]}]})",
       "layers[0].stretch: expected a percentage within -9900 to 9900, not 0"},
      {"a stretch past the host's",
       R"({"items": [{"type": "comp", "name": "C", "layers": [{"name": "L", "stretch": 9901}]}]})",
       "within -9900 to 9900"},
      {"a source of negative duration",
       R"({"items": [{"type": "comp", "name": "C", "layers": [
           {"name": "L", "source": {"start": 0, "duration": -1}}]}]})",
       "source.duration: expected a number of seconds, 0 for a still or a solid"},
      {"points past a reversed source",
       R"({"items": [{"type": "comp", "name": "C", "layers": [{"name": "L", "inPoint": 4,
           "outPoint": 1, "stretch": -100, "source": {"start": 5, "duration": 3}}]}]})",
       "layers[0].source: the layer's in and out points must lie within its source, "
       "1.99966666666667 to 4.99966666666667"},
      {"a reversed layer's in point before its out point",
       R"({"items": [{"type": "comp", "name": "C", "layers": [{"name": "L", "inPoint": 1,
           "outPoint": 4, "stretch": -50}]}]})",
       "layers[0]: a reversed layer's in point must lie after its out point"},
      {"a reversed layer's keys in rising time",
       R"({"items": [{"type": "comp", "name": "C", "layers": [{"name": "L", "inPoint": 4,
           "outPoint": 1, "stretch": -50, "properties": [{"name": "O", "kind": "one-d",
           "keys": [{"time": 1, "value": 0}, {"time": 2, "value": 1}]}]}]}]})",
       "keys of a reversed layer must stand in falling time"},
      {"a remapped still",
       R"({"items": [{"type": "comp", "name": "C", "layers": [{"name": "L",
           "timeRemapEnabled": true, "source": {"start": 0, "duration": 0}}]}]})",
       "layers[0].timeRemapEnabled: only a layer whose source has a duration"},
      {"Time Remap keys without remapping",
       OneLayer(R"({"name": "Time Remap", "matchName": "ADBE Time Remapping", "kind": "one-d",
                    "keys": [{"time": 0, "value": 0}]})"),
       "properties[0]: only a layer with \"timeRemapEnabled\" has Time Remap keys"},
      {"a selection of nothing", OneLayer("", R"(, "selectedProperties": ["L/Nope"])"),
       "no property \"Nope\""},
      {"a layer among the properties", OneLayer("", R"(, "selectedProperties": ["L"])"),
       "a layer belongs in \"selectedLayers\""},
      {"an unknown active item", R"({"items": [], "activeItem": "Gone"})",
       "activeItem: expected the name or place of an item"},
      {"a fault on an unknown operation", R"({"items": [], "faults": [{"operation": "explode"}]})",
       "no operation \"explode\""},
      {"a fault on an unknown path",
       R"({"items": [{"type": "comp", "name": "C"}], "activeItem": "C",
           "faults": [{"operation": "keyValue", "path": "L/P"}]})",
       "faults[0]: no layer \"L\""},
      {"a fault key that can never match",
       R"({"items": [{"type": "comp", "name": "C"}], "faults": [{"operation": "keyValue", "key": -1}]})",
       "faults[0].key: expected a key or property index, counting from 1"},
      {"a fault key past the largest index",
       R"({"items": [], "faults": [{"operation": "keyValue", "key": 4294967297}]})",
       "counting from 1"},
      {"no undo levels", R"({"items": [], "host": {"undoLevels": 0}})",
       "host.undoLevels: expected a number of undo levels, 1 to 99"},
      {"more undo levels than the host keeps", R"({"items": [], "host": {"undoLevels": 100}})",
       "1 to 99"},
      // Null is "no limit" for the settings, but the undo history always has a number of levels.
      {"undo levels of null", R"({"items": [], "host": {"undoLevels": null}})",
       "host.undoLevels: expected a number of undo levels, 1 to 99"},
      {"a frame rate no composition has",
       R"({"items": [{"type": "comp", "name": "C", "frameRate": 1e-308}]})",
       "items[0].frameRate: expected frames per second, 1 to 999"},
      {"a frame rate past the host's fastest",
       R"({"items": [{"type": "comp", "name": "C", "frameRate": 1000}]})",
       "items[0].frameRate: expected frames per second, 1 to 999"},
      {"a footage item with layers",
       R"({"items": [{"type": "footage", "name": "f", "layers": []}]})",
       "only a composition has this"},
      {"a limit that bites nowhere known",
       R"({"items": [], "host": {"settingsValueLimit": 10, "settingsLimitRefuses": "put"}})",
       "host.settingsLimitRefuses: expected \"get\", \"save\" or \"both\""},
      {"another version", R"({"version": 2, "items": []})", "this host reads version 1"},
      {"an object value nested too deep",
       key("shape",
           R"({"time": 0, "value": {"a": )" + std::string(70, '[') + std::string(70, ']') + "}}"),
       "nests deeper than 64 levels"},
      // Refused as it is read, before anything copies it recursively (which would run out of
      // stack at this depth).
      {"an object value nested 100000 deep",
       key("shape", R"({"time": 0, "value": )" + Repeated("{\"a\": ", 100000) + "1" +
                        std::string(100000, '}') + "}"),
       "nests deeper than 512 levels"},
      {"a source whose span at its stretch overflows",
       R"({"items": [{"type": "comp", "name": "C", "layers": [{"name": "L", "stretch": 9900,
           "source": {"start": -1e308, "duration": 1e308}}]}]})",
       "layers[0].source: the source's span at the layer's stretch lies past any time"},
      {"a source reaching from the earliest double", R"({"items": [{"type": "comp", "name": "C",
           "layers": [{"name": "L", "source": {"start": -1e308, "duration": 1e308}}]}]})",
       "must lie within its source, -1e+308 to 0"},
      {"groups nested too deep", OneLayer([] {
         // Starts from one plain property and wraps it in a group 70 times from the inside out,
         // which passes the limit of 64. The lambda is called on the spot so that the text can be
         // built within the table.
         std::string nested = R"({"name": "P", "kind": "one-d"})";
         for (int level = 0; level < 70; ++level) {
           nested = R"({"name": "G", "properties": [)" + nested + "]}";
         }
         return nested;
       }()),
       "groups nest deeper than 64 levels"},
  };
  // Each case must throw. ADD_FAILURE records a document that was read and lets the loop go on, so
  // one run reports every such case. Only DocumentError is caught: any other exception leaves the
  // loop and fails the test, which also holds the reader to turning the JSON library's errors into
  // its own type.
  for (const Case& c : cases) {
    try {
      ReadProjectDocument(c.text);
      ADD_FAILURE() << c.name << ": read";
    } catch (const DocumentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
          << c.name << ": " << e.what();
    }
  }
}

}  // namespace
}  // namespace quenvarlith_test
