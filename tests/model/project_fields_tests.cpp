// Every field of a key, a property and a layer, changed on its own in a small project: equality,
// the document writer and reader, the reader's check of its values, the account of what changed
// (ProjectDiff) and, for keys, the scenario output (KeyJson) must each see it, or the table says
// why that one rightly does not.
// A new field of Key, PropertyNode or Layer is added here first: the count below fails until it
// has its row, and its row fails at every place that does not follow it yet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "list_difference.h"
#include "model/documents/project_document.h"
#include "scenario/project_diff.h"
#include "scenario/value_text.h"

namespace quenvarlith_test {

// The number of fields of an aggregate: the longest brace list of initializers it takes, looked
// for from far more than any of these has, so that no list leaves a field out. An initializer
// stands for a value of any type but an optional, whose own converting constructor would make
// that ambiguous (it is then made from the type inside). Its conversion is only declared, for
// unevaluated use, so it keeps external linkage, outside the unnamed namespace.
template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};

struct AnyField {
  template <typename T, typename = std::enable_if_t<!IsOptional<T>::value>>
  operator T() const;
};
template <size_t>
using Initializer = AnyField;

template <typename T, size_t... I>
constexpr auto TakesBraces(std::index_sequence<I...>, int)
    -> decltype(T{std::declval<Initializer<I>>()...}, true) {
  return true;
}
template <typename T, size_t... I>
constexpr bool TakesBraces(std::index_sequence<I...>, ...) {
  return false;
}

template <typename T, size_t Most = 32>
constexpr size_t FieldCount() {
  if constexpr (Most == 0 || TakesBraces<T>(std::make_index_sequence<Most>(), 0)) {
    return Most;
  } else {
    return FieldCount<T, Most - 1>();
  }
}

namespace {

using hostsim::model::Interpolation;
using hostsim::model::Key;
using hostsim::model::Layer;
using hostsim::model::Project;
using hostsim::model::PropertyNode;

// One layer with a keyed two-number Scale, a Size without keys, a Position of three keys evenly
// along a straight path (so its middle key may rove where it stands), a Hold-only checkbox in an
// indexed group, and a Time Remap property without keys; the layer shows a source.
const char kBase[] = R"({"items": [{"type": "comp", "name": "C", "layers": [
  {"name": "L", "inPoint": 1, "outPoint": 5, "source": {"start": 0, "duration": 8}, "properties": [
    {"name": "Time Remap", "matchName": "ADBE Time Remapping", "kind": "one-d"},
    {"name": "Transform", "matchName": "ADBE Transform Group", "properties": [
      {"name": "Scale", "matchName": "ADBE Scale", "kind": "two-d", "keys": [
        {"time": 1, "value": [100, 100]},
        {"time": 2, "value": [50, 50], "inType": "BEZIER", "outType": "BEZIER"},
        {"time": 3, "value": [0, 0]}]},
      {"name": "Size", "kind": "two-d"},
      {"name": "Position", "kind": "two-d-spatial", "keys": [
        {"time": 1, "value": [0, 0]}, {"time": 2, "value": [100, 0]},
        {"time": 3, "value": [200, 0]}]}]},
    {"name": "Effects", "matchName": "ADBE Effect Parade", "kind": "indexed-group", "properties": [
      {"name": "Checkbox", "kind": "one-d", "interpolations": ["HOLD"],
       "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]}]}]}]}],
  "activeItem": "C"})";

Layer& TheLayer(Project& project) {
  return project.items[0].layers[0];
}
PropertyNode& Transform(Project& project) {
  return TheLayer(project).properties[1];
}
PropertyNode& Scale(Project& project) {
  return Transform(project).children[0];
}
PropertyNode& Size(Project& project) {
  return Transform(project).children[1];
}
PropertyNode& Position(Project& project) {
  return Transform(project).children[2];
}
PropertyNode& Effects(Project& project) {
  return TheLayer(project).properties[2];
}
PropertyNode& Checkbox(Project& project) {
  return Effects(project).children[0];
}
// A new one-number property, last in document order as the project stands, so that a document
// gives every node the id it had.
PropertyNode Added(Project& project) {
  PropertyNode node;
  node.id = project.next_id++;
  node.name = node.match_name = "Added";
  node.allowed = hostsim::model::DefaultAllowed(node.kind);
  return node;
}
// Scale's first key, Linear on both sides: every key field but the spatial ones changes there.
Key& TheKey(Project& project) {
  return Scale(project).keys[0];
}
// Position's middle key, for the fields of a spatial property's keys.
Key& SpatialKey(Project& project) {
  return Position(project).keys[1];
}

// Where a field shows: by its name or words there, or not, and why not.
struct Seen {
  const char* as = nullptr;
  const char* why_not = nullptr;
};
Seen As(const char* name) {
  return {name, nullptr};
}
Seen Not(const char* why) {
  return {nullptr, why};
}

// A value of the field that the reader must refuse, as JSON put in the field's place in a
// document, or why the reader rightly takes every value a document can give it.
struct Refused {
  const char* json = nullptr;
  const char* why_not = nullptr;
};
Refused Refuses(const char* json) {
  return {json, nullptr};
}
Refused TakesAll(const char* why) {
  return {nullptr, why};
}

const char kIdsInDocumentOrder[] = "a document gives ids in document order as it is read";
const char kDiffPairsByIds[] = "the diff pairs layers and properties before and after by their ids";
const char kNoScriptChangesIt[] = "no script changes it: the object model has no setter for it";
const char kNotAKeyField[] = "the scenario output writes keys so; this is not a key's field";
const char kNotInDocuments[] = "documents do not hold it";

enum class Owner { kKey, kProperty, kLayer };

struct FieldRow {
  Owner owner;
  const char* field;
  void (*change)(Project&);  // changes this field alone, leaving a project a document can hold
  Seen document;             // its name in project documents
  Seen diff;                 // the words of its change in the diff
  Seen key_json;             // its member in the scenario output; key fields only
  Refused refused;           // what the document reader's check of it refuses
  Key& (*key)(Project&) = TheKey;  // the key it changes; key fields only
};

FieldRow KeyField(const char* field, void (*change)(Project&), Seen document, Seen diff,
                  Seen key_json, Refused refused) {
  return {Owner::kKey, field, change, document, diff, key_json, refused};
}
FieldRow SpatialKeyField(const char* field, void (*change)(Project&), Seen document, Seen diff,
                         Seen key_json, Refused refused) {
  return {Owner::kKey, field, change, document, diff, key_json, refused, SpatialKey};
}
FieldRow PropertyField(const char* field, void (*change)(Project&), Seen document, Seen diff,
                       Refused refused) {
  return {Owner::kProperty, field, change, document, diff, Not(kNotAKeyField), refused};
}
FieldRow LayerField(const char* field, void (*change)(Project&), Seen document, Seen diff,
                    Refused refused) {
  return {Owner::kLayer, field, change, document, diff, Not(kNotAKeyField), refused};
}

const std::vector<FieldRow>& FieldTable() {
  static const std::vector<FieldRow> rows = {
      KeyField(
          "time", [](Project& p) { TheKey(p).time = 0.5; }, As("time"), As("time"), As("time"),
          Refuses("5")),
      KeyField(
          "value", [](Project& p) { std::get<std::vector<double>>(TheKey(p).value)[1] = 90; },
          As("value"), As("value"), As("value"), Refuses("[90]")),
      KeyField(
          "in_ease", [](Project& p) { TheKey(p).in_ease[1].speed = 12; }, As("inEase"),
          As("in ease"), As("inEase"),
          Refuses(R"([{"speed": 0, "influence": -1}, {"speed": 0, "influence": 50}])")),
      KeyField(
          "out_ease", [](Project& p) { TheKey(p).out_ease[0].influence = 75; }, As("outEase"),
          As("out ease"), As("outEase"), Refuses(R"([{"speed": 0, "influence": 50}])")),
      KeyField(
          "in_type", [](Project& p) { TheKey(p).in_type = Interpolation::kHold; }, As("inType"),
          As("in type"), As("inType"), Refuses(R"("SMOOTH")")),
      KeyField(
          "out_type", [](Project& p) { TheKey(p).out_type = Interpolation::kBezier; },
          As("outType"), As("out type"), As("outType"), Refuses("6613")),
      KeyField(
          "continuous", [](Project& p) { TheKey(p).continuous = true; }, As("continuous"),
          As("continuous"), As("continuous"), Refuses(R"("yes")")),
      // On a key whose sides are not both Bezier the flag is kept and the eases stay as set.
      KeyField(
          "temporal_auto_bezier", [](Project& p) { TheKey(p).temporal_auto_bezier = true; },
          As("temporalAutoBezier"), As("temporal auto-Bezier"), As("temporalAutoBezier"),
          Refuses("1")),
      KeyField(
          "selected", [](Project& p) { TheKey(p).selected = true; }, As("selected"),
          Not("the selection is the user's, not a change a command makes"), As("selected"),
          Refuses(R"("yes")")),
      SpatialKeyField(
          "in_spatial_tangent",
          [](Project& p) {
            SpatialKey(p).in_spatial_tangent = {-20, 5};
          },
          As("inSpatialTangent"), As("in spatial tangent"), As("inSpatialTangent"),
          Refuses("[-20, 5, 0]")),
      SpatialKeyField(
          "out_spatial_tangent",
          [](Project& p) {
            SpatialKey(p).out_spatial_tangent = {20, -5};
          },
          As("outSpatialTangent"), As("out spatial tangent"), As("outSpatialTangent"),
          Refuses("[20]")),
      SpatialKeyField(
          "spatial_continuous", [](Project& p) { SpatialKey(p).spatial_continuous = true; },
          As("spatialContinuous"), As("spatial continuous"), As("spatialContinuous"),
          Refuses(R"("yes")")),
      SpatialKeyField(
          "spatial_auto_bezier", [](Project& p) { SpatialKey(p).spatial_auto_bezier = true; },
          As("spatialAutoBezier"), As("spatial auto-Bezier"), As("spatialAutoBezier"),
          Refuses("0")),
      // The middle key lies where the even run would place it, so the host keeps its time.
      SpatialKeyField(
          "roving", [](Project& p) { SpatialKey(p).roving = true; }, As("roving"), As("roving"),
          As("roving"), Refuses(R"("yes")")),

      PropertyField(
          "id", [](Project& p) { Scale(p).id = 99; }, Not(kIdsInDocumentOrder),
          Not(kDiffPairsByIds), TakesAll(kNotInDocuments)),
      PropertyField(
          "name", [](Project& p) { Scale(p).name = "Zoom"; }, As("name"), Not(kNoScriptChangesIt),
          Refuses("5")),
      PropertyField(
          "match_name", [](Project& p) { Scale(p).match_name = "ADBE Scale 2"; }, As("matchName"),
          Not(kNoScriptChangesIt), Refuses("5")),
      PropertyField(
          "type", [](Project& p) { Effects(p).type = hostsim::model::NodeType::kNamedGroup; },
          As("kind"), Not(kNoScriptChangesIt), Refuses(R"("five-d")")),
      // A Hold-only number of another kind: the values and types its keys hold stay valid.
      PropertyField(
          "kind", [](Project& p) { Checkbox(p).kind = hostsim::model::ValueKind::kLayerIndex; },
          As("kind"), Not(kNoScriptChangesIt), Refuses(R"("five-d")")),
      // On a property without keys: each key holds as many eases a side as its property has.
      PropertyField(
          "ease_count", [](Project& p) { Size(p).ease_count = 3; }, As("easeCount"),
          Not(kNoScriptChangesIt), Refuses("4")),
      PropertyField(
          "allowed",
          [](Project& p) {
            std::vector<Interpolation>& allowed = Checkbox(p).allowed;
            allowed.insert(allowed.begin(), Interpolation::kLinear);
          },
          As("interpolations"), Not(kNoScriptChangesIt), Refuses(R"(["SMOOTH"])")),
      PropertyField(
          "setter_ease_count", [](Project& p) { Scale(p).setter_ease_count = 3; },
          As("setterEaseCount"), Not(kNoScriptChangesIt), Refuses("4")),
      PropertyField(
          "keys", [](Project& p) { Scale(p).keys.pop_back(); }, As("keys"), As("keys"),
          Refuses("5")),
      PropertyField(
          "children", [](Project& p) { Effects(p).children.push_back(Added(p)); }, As("properties"),
          Not(kNoScriptChangesIt), Refuses("5")),

      LayerField(
          "id", [](Project& p) { TheLayer(p).id = 99; }, Not(kIdsInDocumentOrder),
          Not(kDiffPairsByIds), TakesAll(kNotInDocuments)),
      LayerField(
          "name", [](Project& p) { TheLayer(p).name = "M"; }, As("name"), Not(kNoScriptChangesIt),
          Refuses("5")),
      LayerField(
          "match_name", [](Project& p) { TheLayer(p).match_name = "ADBE Text Layer"; },
          As("matchName"), Not(kNoScriptChangesIt), Refuses("5")),
      LayerField(
          "in_point", [](Project& p) { TheLayer(p).in_point = 2; }, As("inPoint"), As("in point"),
          Refuses("-20000")),
      LayerField(
          "out_point", [](Project& p) { TheLayer(p).out_point = 4; }, As("outPoint"),
          As("out point"), Refuses("20000")),
      LayerField(
          "locked", [](Project& p) { TheLayer(p).locked = true; }, As("locked"), As("locked"),
          Refuses(R"("yes")")),
      LayerField(
          "source", [](Project& p) { TheLayer(p).source->duration = 6; }, As("source"),
          Not(kNoScriptChangesIt), Refuses(R"({"start": 0, "duration": -1})")),
      LayerField(
          "stretch", [](Project& p) { TheLayer(p).stretch = 150; }, As("stretch"),
          Not(kNoScriptChangesIt), Refuses("0")),
      // The layer has its Time Remap property already, as a layer turned remapped keeps it.
      LayerField(
          "time_remap_enabled", [](Project& p) { TheLayer(p).time_remap_enabled = true; },
          As("timeRemapEnabled"), Not(kNoScriptChangesIt), Refuses(R"("yes")")),
      LayerField(
          "properties", [](Project& p) { TheLayer(p).properties.push_back(Added(p)); },
          As("properties"), Not(kNoScriptChangesIt), Refuses("5")),
  };
  return rows;
}

size_t RowsOf(Owner owner) {
  size_t rows = 0;
  for (const FieldRow& row : FieldTable()) rows += row.owner == owner ? 1 : 0;
  return rows;
}

TEST(ProjectFieldsTest, TheTableHasARowForEveryField) {
  EXPECT_EQ(RowsOf(Owner::kKey), FieldCount<Key>()) << "a field of Key has no row";
  EXPECT_EQ(RowsOf(Owner::kProperty), FieldCount<PropertyNode>())
      << "a field of PropertyNode has no row";
  EXPECT_EQ(RowsOf(Owner::kLayer), FieldCount<Layer>()) << "a field of Layer has no row";
}

std::string Write(const Project& project) {
  hostsim::model::ProjectDocument document;
  document.project = project;
  return hostsim::model::WriteProjectDocument(document);
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += "\n  " + line;
  return text;
}

// The reader checks the field: the row's refused value, put in the field's place in the changed
// document (where it differs from the base), is refused, and the message names the field by its
// name in documents or by the words the diff has for it.
void CheckTheReaderRefuses(const FieldRow& row, const std::string& base_text,
                           const std::string& text) {
  if (row.refused.json == nullptr) {
    EXPECT_EQ(row.document.as, nullptr)
        << "documents hold it, yet the table says the reader takes every value: "
        << row.refused.why_not;
    return;
  }
  ASSERT_NE(row.document.as, nullptr) << "a refused value for a field no document holds";
  hostsim::Json document = hostsim::Json::parse(text);
  std::string place;
  for (const hostsim::Json& step : hostsim::Json::diff(hostsim::Json::parse(base_text), document)) {
    const std::string path = step["path"];
    const size_t member = path.rfind("/" + std::string(row.document.as));
    if (member == std::string::npos) continue;
    const size_t end = member + 1 + std::string(row.document.as).size();
    if (end == path.size() || path[end] == '/') place = path.substr(0, end);
    if (!place.empty()) break;
  }
  ASSERT_FALSE(place.empty()) << "the changed document differs from the base nowhere in \""
                              << row.document.as << "\"";
  document[hostsim::Json::json_pointer(place)] = hostsim::Json::parse(row.refused.json);
  const std::string refused = document.dump();
  try {
    hostsim::model::ReadProjectDocument(refused);
    ADD_FAILURE() << "the reader takes " << row.document.as << " = " << row.refused.json
                  << " (document_reader.cpp: check the field's range)";
  } catch (const hostsim::model::DocumentError& e) {
    const std::string message = e.what();
    EXPECT_TRUE(message.find(row.document.as) != std::string::npos ||
                (row.diff.as != nullptr && message.find(row.diff.as) != std::string::npos))
        << "the reader refuses " << row.document.as << " = " << row.refused.json
        << " without naming the field: " << e.what();
  }
}

class ProjectFieldTest : public ::testing::TestWithParam<FieldRow> {};

void PrintTo(const FieldRow& row, std::ostream* out) {
  *out << row.field;
}

TEST_P(ProjectFieldTest, EqualityTheDocumentTheDiffAndTheScenarioOutputSeeIt) {
  const FieldRow& row = GetParam();
  Project base = hostsim::model::ReadProjectDocument(kBase).project;
  ASSERT_EQ(hostsim::model::ReadProjectDocument(Write(base)).project, base);
  Project changed = base;
  row.change(changed);

  EXPECT_FALSE(changed == base) << "operator== misses it";

  const std::string base_text = Write(base), text = Write(changed);
  if (row.document.as != nullptr) {
    EXPECT_NE(text, base_text) << "the writer leaves it out";
    EXPECT_NE(text.find('"' + std::string(row.document.as) + '"'), std::string::npos) << text;
    hostsim::model::ProjectDocument read;
    ASSERT_NO_THROW(read = hostsim::model::ReadProjectDocument(text)) << text;
    EXPECT_EQ(read.project, changed) << "the reader does not give it back:\n" << text;
  } else {
    EXPECT_EQ(text, base_text) << "the document keeps it, yet the table says: "
                               << row.document.why_not;
  }

  const std::vector<std::string> diff = hostsim::ProjectDiff(base, changed);
  if (row.diff.as != nullptr) {
    bool named = false;
    for (const std::string& line : diff) named |= line.find(row.diff.as) != std::string::npos;
    EXPECT_TRUE(named) << "no line of the diff says \"" << row.diff.as << "\":" << Lines(diff);
  } else {
    EXPECT_TRUE(diff.empty()) << "the diff shows it, yet the table says: " << row.diff.why_not
                              << Lines(diff);
  }

  CheckTheReaderRefuses(row, base_text, text);

  if (row.owner == Owner::kKey) {
    const hostsim::Json before = hostsim::KeyJson(row.key(base));
    const hostsim::Json after = hostsim::KeyJson(row.key(changed));
    ASSERT_NE(row.key_json.as, nullptr) << "every key field is in the scenario output";
    EXPECT_TRUE(after.contains(row.key_json.as)) << after.dump();
    EXPECT_NE(before.value(row.key_json.as, hostsim::Json()),
              after.value(row.key_json.as, hostsim::Json()))
        << "the scenario output does not show it";
  }
}

std::string RowName(const ::testing::TestParamInfo<FieldRow>& info) {
  const char* owner = info.param.owner == Owner::kKey        ? "Key_"
                      : info.param.owner == Owner::kProperty ? "Property_"
                                                             : "Layer_";
  return owner + std::string(info.param.field);
}

INSTANTIATE_TEST_SUITE_P(Fields, ProjectFieldTest, ::testing::ValuesIn(FieldTable()), RowName);

std::string Doc(const char* name) {
  std::ifstream in(std::string(QUENVARLITH_DOCS_DIR) + "/" + name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The names in backquotes in text from begin to end.
std::vector<std::string> Quoted(const std::string& text, size_t begin, size_t end) {
  std::vector<std::string> names;
  for (size_t open = text.find('`', begin); open < end; open = text.find('`', open)) {
    const size_t close = text.find('`', open + 1);
    names.push_back(text.substr(open + 1, close - open - 1));
    open = close + 1;
  }
  return names;
}

std::vector<std::string> Sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

// Both formats' descriptions list every key field a document holds, in an order of their own:
// the Keys table of project-document.md (its first column) and the key-field list of scenarios.md.
TEST(ProjectFieldsTest, TheFormatDescriptionsListEveryKeyField) {
  std::vector<std::string> fields;
  for (const FieldRow& row : FieldTable()) {
    if (row.owner == Owner::kKey && row.document.as != nullptr) fields.push_back(row.document.as);
  }
  fields = Sorted(fields);

  const std::string format = Doc("project-document.md");
  const size_t table = format.find("\n| `", format.find("\n## Keys\n"));
  ASSERT_NE(table, std::string::npos) << "project-document.md has no table under \"## Keys\"";
  std::vector<std::string> in_table;
  for (size_t row = table + 1; row < format.size() && format.compare(row, 2, "| ") == 0;
       row = format.find('\n', row) + 1) {
    const size_t column_end = format.find(" |", row + 2);
    for (const std::string& name : Quoted(format, row, column_end)) in_table.push_back(name);
  }
  EXPECT_EQ(test_support::ListDifference(fields, Sorted(in_table)), "")
      << "the Keys table of project-document.md, against the key's fields";

  const std::string scenarios = Doc("scenarios.md");
  const size_t list = scenarios.find("Key fields are the project document's:");
  ASSERT_NE(list, std::string::npos) << "scenarios.md has no list of the key fields";
  const std::vector<std::string> in_list = Quoted(scenarios, list, scenarios.find(". ", list));
  EXPECT_EQ(test_support::ListDifference(fields, Sorted(in_list)), "")
      << "the key-field list of scenarios.md, against the key's fields";
}

}  // namespace
}  // namespace quenvarlith_test
