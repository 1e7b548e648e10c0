/*
 * Gives a test a settings file, a script host and an engine of its own, and turns a script run
 * into one string that a test can compare. The constructor makes the host first, because Open()
 * loads the document into it and then builds the engine on it. The engine refers to both the host
 * and the allocator, so Open(), Restart() and the destructor drop it before they touch the host or
 * the file. Changes made from C++ go through the host's model and are seen by the next Run() in
 * the same heap.
 */
#include "model_fixture.h"

#include <filesystem>
#include <stdexcept>

namespace quenvarlith_test {

using hostsim::model::ScriptHost;

// Tests rely on positions and counts here: "Main" is items[2], "Ball" is its first layer with six
// top-level entries, and Slider has twelve keys. The last line is also searched for as text by a
// test that swaps the active item.
const char kTestProject[] = R"({
  "items": [
    {"type": "folder", "name": "Footage"},
    {"type": "footage", "name": "logo.png"},
    {"type": "comp", "name": "Main", "frameRate": 25, "duration": 10,
     "layers": [
       {"name": "Ball", "inPoint": 0, "outPoint": 8, "properties": [
         {"kind": "marker", "keys": [{"time": 1, "value": {"comment": "hit"}}]},
         {"name": "Transform", "matchName": "ADBE Transform Group", "properties": [
           {"name": "Position", "matchName": "ADBE Position", "kind": "two-d-spatial", "keys": [
             {"time": 0, "value": [0, 0]},
             {"time": 1, "value": [300, 400], "inType": "BEZIER", "outType": "BEZIER",
              "inEase": [{"speed": 250, "influence": 40}], "outEase": [{"speed": 100, "influence": 20}]},
             {"time": 2, "value": [300, 0]}]},
           {"name": "Scale", "matchName": "ADBE Scale", "kind": "two-d", "keys": [
             {"time": 0, "value": [100, 100]}, {"time": 2, "value": [50, 150]}]},
           {"name": "Orientation", "kind": "three-d", "keys": [{"time": 0, "value": [0, 0, 0]}]},
           {"name": "Wide Scale", "kind": "two-d", "easeCount": 3, "keys": [{"time": 0, "value": [1, 2]}]},
           {"name": "Opacity", "matchName": "ADBE Opacity", "kind": "one-d", "keys": [
             {"time": 0, "value": 0}, {"time": 1, "value": 100}]},
           {"name": "Rotation", "kind": "one-d"}]},
         {"name": "Effects", "matchName": "ADBE Effect Parade", "kind": "indexed-group", "properties": [
           {"name": "Tint", "properties": [
             {"name": "Colour", "kind": "color", "keys": [{"time": 0, "value": [1, 0, 0, 1]}]},
             {"name": "Checkbox", "kind": "one-d", "interpolations": ["HOLD"],
              "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]}]}]},
         {"name": "Path", "kind": "shape", "keys": [{"time": 0, "value": {"closed": true, "vertices": [[0, 0], [1, 1]]}}]},
         {"name": "Source Text", "kind": "text", "keys": [{"time": 0, "value": {"text": "Hi"}}]},
         {"name": "Slider", "kind": "one-d", "keys": [
           {"time": 0, "value": 0}, {"time": 1, "value": 1}, {"time": 2, "value": 2},
           {"time": 3, "value": 3}, {"time": 4, "value": 4}, {"time": 5, "value": 5},
           {"time": 6, "value": 6}, {"time": 7, "value": 7}, {"time": 8, "value": 8},
           {"time": 9, "value": 9}, {"time": 10, "value": 10}, {"time": 11, "value": 11}]}]},
       {"name": "Locked", "locked": true, "inPoint": 1, "outPoint": 5}],
     "selectedLayers": ["Ball"],
     "selectedProperties": ["Ball/Transform", "Ball/Transform/Position"]}],
  "activeItem": "Main"
})";

ModelTest::ModelTest() {
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(test->test_suite_name()) + "." + test->name();
  for (char& c : name) {
    // A parameterised test has '/' in its name, which would read as a directory separator in the
    // path below.
    if (c == '/') c = '_';
  }
  settings_file_ =
      (std::filesystem::temp_directory_path() / ("quenvarlith-model-" + name + ".json")).string();
  // A run that ended before its destructor can leave this file behind, so it goes before the host
  // is given the path. Removing an absent file is no error.
  std::filesystem::remove(settings_file_);
  host_ = std::make_unique<ScriptHost>(settings_file_);
  Open();
}

ModelTest::~ModelTest() {
  engine_.reset();
  std::filesystem::remove(settings_file_);
}

void ModelTest::Open(const std::string& document) {
  // A plain assignment below would build the new engine while the old one still lived; the reset
  // keeps two heaps from sharing allocator_.
  engine_.reset();
  host_->OpenDocumentText(document);
  engine_ = std::make_unique<hostsim::DukEngine>(*host_, allocator_);
}

std::string ModelTest::Run(const std::string& text) {
  hostsim::ScriptOutcome outcome = engine_->Run(text);
  if (outcome.error) return "error: " + *outcome.error;
  // A run without a value and one whose value is an empty string both give "".
  return outcome.result.value_or("");
}

void ModelTest::Restart() {
  engine_.reset();
  host_->Restart();
  engine_ = std::make_unique<hostsim::DukEngine>(*host_, allocator_);
}

hostsim::model::PropertyNode& ModelTest::EditProperty(const std::string& path) {
  const hostsim::model::PropertyNode* property = host_->FindProperty(path);
  if (!property) throw std::invalid_argument("no property " + path);
  // The id is taken before EditProject() and looked up again after it, so the reference returned
  // belongs to the project opened for editing, not to the one read above.
  int id = property->id;
  host_->model().EditProject();
  return *host_->model().Find(id)->property;
}

const hostsim::model::Key& ModelTest::KeyAt(const std::string& path, int key) {
  const hostsim::model::Key* found = host_->FindKey(path, key);
  if (!found) {
    // This failure does not stop the test, so a reference is still needed; the static key outlives
    // the call.
    ADD_FAILURE() << "no key " << key << " at " << path;
    static const hostsim::model::Key none;
    return none;
  }
  return *found;
}

}  // namespace quenvarlith_test
