/*
 * Edits a project in two forms: as a JSON document, by merging patches into it, and as a model in
 * memory, by setting its selection. Both resolve a path to an id inside one composition with the
 * same lookup, which also tells layers from properties. For the document, the id is then turned
 * into a JSON pointer by counting positions in the model, which works because the model was read
 * from that very document. Names that find nothing, and indices out of range, end in Fail on the
 * reader of the offending value, so the message carries its place.
 */
#include "scenario/project_edits.h"

#include <algorithm>

#include "model/documents/project_document.h"
#include "model/project/project_paths.h"

namespace hostsim {

namespace {

using Json = nlohmann::ordered_json;
using model::Item;
using model::Layer;
using model::Project;
using model::PropertyNode;

// The JSON pointer, below a layer, of the property or group with this id.
bool PointerBelow(const std::vector<PropertyNode>& nodes, int id, std::string* pointer) {
  // Depth first, with the pointer put together on the way back: a match at child 1 of node 2
  // returns "/properties/1" to the outer call, which makes it "/properties/2/properties/1". The
  // inner call writes to rest, so a branch without a match leaves *pointer alone.
  for (size_t i = 0; i < nodes.size(); ++i) {
    const std::string here = "/properties/" + std::to_string(i);
    std::string rest;
    if (nodes[i].id == id || PointerBelow(nodes[i].children, id, &rest)) {
      *pointer = here + rest;
      return true;
    }
  }
  return false;
}

// Where the item, layer or property with this id stands in the document. Ids are given in
// document order, so the project's lists are the document's arrays.
std::string PointerOf(const Project& project, int id) {
  // The id must come from this same project. The empty text returned for an unknown id is itself a
  // valid pointer, to the whole document.
  for (size_t i = 0; i < project.items.size(); ++i) {
    std::string item = "/items/" + std::to_string(i);
    if (project.items[i].id == id) return item;
    const std::vector<Layer>& layers = project.items[i].layers;
    for (size_t j = 0; j < layers.size(); ++j) {
      std::string layer = item + "/layers/" + std::to_string(j);
      if (layers[j].id == id) return layer;
      std::string below;
      if (PointerBelow(layers[j].properties, id, &below)) return layer + below;
    }
  }
  return {};
}

bool IsLayer(const Item& comp, int id) {
  for (const Layer& layer : comp.layers) {
    if (layer.id == id) return true;
  }
  return false;
}

// The property or group with this id among nodes and below them (const or not).
template <typename Nodes>
auto NodeIn(Nodes& nodes, int id) -> decltype(&nodes[0]) {
  // The return type is spelt out because the final nullptr would not deduce to the same type as
  // &node. It follows the constness of nodes, and the result points into the caller's vector.
  for (auto& node : nodes) {
    if (node.id == id) return &node;
    if (auto found = NodeIn(node.children, id)) return found;
  }
  return nullptr;
}

template <typename Comp>
auto NodeInComp(Comp& comp, int id) -> decltype(NodeIn(comp.layers[0].properties, id)) {
  for (auto& layer : comp.layers) {
    if (auto found = NodeIn(layer.properties, id)) return found;
  }
  return nullptr;
}

void ClearKeySelection(std::vector<PropertyNode>& nodes) {
  for (PropertyNode& node : nodes) {
    for (model::Key& key : node.keys) key.selected = false;
    ClearKeySelection(node.children);
  }
}

const Item& RequireComp(const Project& project, const std::string& comp,
                        const model::JsonReader& at) {
  const Item* item = PathComp(project, comp);
  if (item == nullptr) {
    at.Fail(comp.empty() ? "the project has no composition for paths to point into"
                         : "no composition \"" + comp + "\"");
  }
  return *item;
}

// The id of the layer (want_layer) or property the path names.
int Find(const Item& comp, const std::string& path, bool want_layer, const model::JsonReader& at) {
  // Id 0 means that the path found nothing, and error then says why. With want_layer false a group
  // passes as well as a property; a caller that needs keys has to check the type itself.
  std::string error;
  int id = model::FindInComp(comp, path, &error);
  if (id == 0) at.Fail("\"" + path + "\": " + error);
  if (IsLayer(comp, id) != want_layer) {
    at.Fail("\"" + path + "\" is " + (want_layer ? "not a layer" : "a layer, not a property"));
  }
  return id;
}

// Key indices count from 1. stoi stops at the first character that is no digit, so "2x" converts
// to 2 with used at 1, and the length check refuses it. An empty or overflowing text throws, which
// leaves index at 0 and fails the range check. Testing index < 1 first keeps a negative number
// from being cast to size_t.
int KeyIndex(const std::string& text, size_t keys, const model::JsonReader& at) {
  size_t used = 0;
  int index = 0;
  try {
    index = std::stoi(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used != text.size() || index < 1 || static_cast<size_t>(index) > keys) {
    at.Fail("key \"" + text + "\": the property has keys 1 to " + std::to_string(keys));
  }
  return index;
}

// Pointers are found in the base project; a member merged before this one (an item's "layers",
// say) may have replaced what one points to.
void Merge(Json& document, const std::string& pointer, const model::JsonReader& patch) {
  // A merge patch that is not an object would replace its whole target instead of changing fields
  // in it.
  if (!patch.value().is_object()) patch.Fail("expected an object of fields to change");
  const Json::json_pointer at(pointer);
  // contains comes first because document[at] on a non-const document can create what is not
  // there.
  if (!document.contains(at) || !document[at].is_object()) {
    patch.Fail("an earlier member of \"change\" replaced what this one changes");
  }
  // Objects are merged member by member and null removes a member, but an array is replaced as a
  // whole.
  document[at].merge_patch(patch.value());
}

}  // namespace

const Item* PathComp(const Project& project, const std::string& comp) {
  if (!comp.empty()) {
    const Item* item = model::FindItem(project, comp);
    // A name that finds an item of another type gives nullptr; there is no falling back to the
    // active item once a name is given.
    return item != nullptr && item->type == model::ItemType::kComp ? item : nullptr;
  }
  for (const Item& item : project.items) {
    if (item.id == project.active_item && item.type == model::ItemType::kComp) return &item;
  }
  for (const Item& item : project.items) {
    if (item.type == model::ItemType::kComp) return &item;
  }
  return nullptr;
}

Json ChangedDocument(const Json& document, const model::JsonReader& change,
                     const std::string& comp) {
  change.Only({"items", "layers", "properties", "keys", "document"});
  model::ProjectDocument base;
  try {
    // Every path below is resolved in this unchanged base, so a new name given under "items" does
    // not alter what "layers" or "keys" have to write.
    base = model::ReadProjectDocument(document.dump());
  } catch (const model::DocumentError& e) {
    change.Fail(std::string("the base project does not read: ") + e.what());
  }
  const Project& project = base.project;
  Json out = document;
  // The kinds are applied in a fixed order, whatever their order in the file: items, layers,
  // properties, keys, document. Where two set the same field, the later kind wins.
  if (change.Has("items")) {
    for (const auto& [ref, patch] : change.At("items").Members()) {
      const Item* item = model::FindItem(project, ref);
      if (item == nullptr) patch.Fail("no item \"" + ref + "\"");
      Merge(out, PointerOf(project, item->id), patch);
    }
  }
  for (const char* kind : {"layers", "properties"}) {
    if (!change.Has(kind)) continue;
    const bool layers = std::string(kind) == "layers";
    const model::JsonReader members = change.At(kind);
    // Looked up only for a kind that is present, so a change of "items" or "document" alone works
    // in a project without a composition.
    const Item& in = RequireComp(project, comp, members);
    for (const auto& [path, patch] : members.Members()) {
      Merge(out, PointerOf(project, Find(in, path, layers, patch)), patch);
    }
  }
  if (change.Has("keys")) {
    const model::JsonReader members = change.At("keys");
    const Item& in = RequireComp(project, comp, members);
    for (const auto& [path, keys] : members.Members()) {
      const int id = Find(in, path, false, keys);
      const PropertyNode* property = NodeInComp(in, id);
      const std::string pointer = PointerOf(project, id);
      for (const auto& [index, patch] : keys.Members()) {
        const int k = KeyIndex(index, property->keys.size(), patch);
        // From the 1-based index to the array position: key "2" is at "/keys/1".
        Merge(out, pointer + "/keys/" + std::to_string(k - 1), patch);
      }
    }
  }
  // The empty pointer is the whole document. This goes last because it may replace entire arrays,
  // such as "items", that the pointers above lead into.
  if (change.Has("document")) Merge(out, "", change.At("document"));
  return out;
}

void Select(Project& project, const model::JsonReader& select, const std::string& comp_ref) {
  select.Only({"layers", "properties", "keys"});
  // RequireComp returns a const item, so the id is used to find the same item again for writing.
  // It was just found in this project, hence the search cannot reach the end.
  const int comp_id = RequireComp(project, comp_ref, select).id;
  Item& comp = *std::find_if(project.items.begin(), project.items.end(),
                             [comp_id](const Item& item) { return item.id == comp_id; });
  if (select.Has("layers")) {
    std::vector<int> layers;
    for (const model::JsonReader& path : select.At("layers").Elements()) {
      if (!path.value().is_string()) path.Fail("expected a layer path");
      // Gathered apart and assigned after the loop, so a bad path leaves the old layer selection
      // as it was.
      layers.push_back(Find(comp, path.value().get<std::string>(), true, path));
    }
    comp.selected_layers = layers;
  }
  std::vector<int> key_properties;
  if (select.Has("keys")) {
    // Clears the keys of the whole composition, not just of the properties named; an empty "keys"
    // object thus deselects every key in it.
    for (Layer& layer : comp.layers) ClearKeySelection(layer.properties);
    for (const auto& [path, indices] : select.At("keys").Members()) {
      const int id = Find(comp, path, false, indices);
      PropertyNode* property = NodeInComp(comp, id);
      if (property->type != model::NodeType::kProperty) indices.Fail("a group has no keys");
      for (const model::JsonReader& index : indices.Elements()) {
        if (!index.value().is_number_integer()) index.Fail("expected a key index");
        // Going through long long and text leaves the range check to KeyIndex: 5000000000 does not
        // fit an int, makes stoi throw and is refused like any other index out of range.
        const int k =
            KeyIndex(std::to_string(index.value().get<long long>()), property->keys.size(), index);
        property->keys[k - 1].selected = true;
      }
      key_properties.push_back(id);
    }
  }
  // An explicit "properties" wins over the list gathered from "keys", even when it is empty.
  if (select.Has("properties")) {
    std::vector<int> properties;
    for (const model::JsonReader& path : select.At("properties").Elements()) {
      if (!path.value().is_string()) path.Fail("expected a property path");
      properties.push_back(Find(comp, path.value().get<std::string>(), false, path));
    }
    comp.selected_properties = properties;
  } else if (select.Has("keys")) {
    comp.selected_properties = key_properties;
  }
}

}  // namespace hostsim
