#include "model_fixture.h"

#include <filesystem>
#include <stdexcept>

namespace quenvarlith_test {

using hostsim::model::ScriptHost;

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
    if (c == '/') c = '_';
  }
  settings_file_ =
      (std::filesystem::temp_directory_path() / ("quenvarlith-model-" + name + ".json")).string();
  std::filesystem::remove(settings_file_);
  host_ = std::make_unique<ScriptHost>(settings_file_);
  Open();
}

ModelTest::~ModelTest() {
  DestroyHeap();
  std::filesystem::remove(settings_file_);
}

namespace {

ScriptHost& HostOf(duk_context* ctx) {
  duk_push_heap_stash(ctx);
  duk_get_prop_string(ctx, -1, "host");
  auto* host = static_cast<ScriptHost*>(duk_get_pointer(ctx, -1));
  duk_pop_2(ctx);
  return *host;
}

duk_ret_t Alert(duk_context* ctx) {
  const char* text = duk_to_string(ctx, 0);
  const char* title = duk_is_undefined(ctx, 1) ? "" : duk_to_string(ctx, 1);
  HostOf(ctx).Alert(text, title);
  return 0;
}

duk_ret_t WriteLn(duk_context* ctx) {
  HostOf(ctx).WriteLn(duk_to_string(ctx, 0));
  return 0;
}

}  // namespace

void ModelTest::NewHeap() {
  DestroyHeap();
  ctx_ = duk_create_heap_default();
  duk_push_heap_stash(ctx_);
  duk_push_pointer(ctx_, host_.get());
  duk_put_prop_string(ctx_, -2, "host");
  duk_pop(ctx_);
  duk_push_c_function(ctx_, Alert, 2);
  duk_put_global_string(ctx_, "alert");
  duk_push_c_function(ctx_, WriteLn, 1);
  duk_put_global_string(ctx_, "writeLn");
  host_->InstallGlobals(ctx_);
}

void ModelTest::DestroyHeap() {
  if (ctx_) duk_destroy_heap(ctx_);
  ctx_ = nullptr;
}

void ModelTest::Open(const std::string& document) {
  host_->OpenDocumentText(document);
  NewHeap();
}

std::string ModelTest::Run(const std::string& text) {
  host_->BeforeRun();
  bool threw = duk_peval_lstring(ctx_, text.data(), text.size()) != 0;
  std::string out = (threw ? "error: " : "") + std::string(duk_safe_to_string(ctx_, -1));
  duk_pop(ctx_);
  host_->AfterRun();
  return out;
}

void ModelTest::Restart() {
  DestroyHeap();
  host_->Restart();
  NewHeap();
}

hostsim::model::PropertyNode& ModelTest::EditProperty(const std::string& path) {
  const hostsim::model::PropertyNode* property = host_->FindProperty(path);
  if (!property) throw std::invalid_argument("no property " + path);
  int id = property->id;
  host_->model().EditProject();
  return *host_->model().Find(id)->property;
}

const hostsim::model::Key& ModelTest::KeyAt(const std::string& path, int key) {
  const hostsim::model::Key* found = host_->FindKey(path, key);
  if (!found) {
    ADD_FAILURE() << "no key " << key << " at " << path;
    static const hostsim::model::Key none;
    return none;
  }
  return *found;
}

}  // namespace quenvarlith_test
