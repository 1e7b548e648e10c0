/*
 * Turns two snapshots of a project into lines of text by walking both and pairing what has the
 * same id: compositions first, then layers, then properties; the keys of a property are paired by
 * position. The walk follows the later project, and a composition, layer or property that exists
 * on one side alone gets no line. The changed fields of one layer or key are gathered in a list
 * and joined into a single line. The maps built on the way hold pointers into the two projects,
 * which must stay unchanged until the walk ends.
 */
#include "scenario/project_diff.h"

#include <map>
#include <unordered_map>

#include "model/project/project_paths.h"
#include "scenario/value_text.h"

namespace hostsim {

namespace {

using model::Item;
using model::Key;
using model::Layer;
using model::PropertyNode;

// "what old -> new", added to the list of one line's changes. The values are compared before
// they are written out: a project has far more keys than a command changes.
template <typename Value, typename Text>
void Compare(std::vector<std::string>* changes, const char* what, const Value& before,
             const Value& after, Text text) {
  if (!(before == after)) {
    changes->push_back(std::string(what) + " " + text(before) + " -> " + text(after));
  }
}

// Parts "a" and "b" become "a; b"; an empty list gives an empty text.
std::string Joined(const std::vector<std::string>& parts) {
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : "; ") + part;
  return text;
}

std::string YesNo(bool value) {
  return value ? "true" : "false";
}
std::string Numbers(const std::vector<double>& numbers) {
  return KeyValueText(numbers);
}
std::string TypeName(model::Interpolation type) {
  return model::InterpolationName(type);
}

// The order of the calls is the order of the parts in the line, as in "continuous false -> true;
// roving false -> true". A key that differs in its selected flag alone gives an empty list, and a
// field added to Key stays out of the account until it is compared here.
std::vector<std::string> KeyChanges(const Key& before, const Key& after) {
  std::vector<std::string> changes;
  Compare(&changes, "time", before.time, after.time, NumberText);
  Compare(&changes, "value", before.value, after.value, KeyValueText);
  Compare(&changes, "in type", before.in_type, after.in_type, TypeName);
  Compare(&changes, "out type", before.out_type, after.out_type, TypeName);
  Compare(&changes, "in ease", before.in_ease, after.in_ease, EasesText);
  Compare(&changes, "out ease", before.out_ease, after.out_ease, EasesText);
  Compare(&changes, "continuous", before.continuous, after.continuous, YesNo);
  Compare(&changes, "temporal auto-Bezier", before.temporal_auto_bezier, after.temporal_auto_bezier,
          YesNo);
  Compare(&changes, "in spatial tangent", before.in_spatial_tangent, after.in_spatial_tangent,
          Numbers);
  Compare(&changes, "out spatial tangent", before.out_spatial_tangent, after.out_spatial_tangent,
          Numbers);
  Compare(&changes, "spatial continuous", before.spatial_continuous, after.spatial_continuous,
          YesNo);
  Compare(&changes, "spatial auto-Bezier", before.spatial_auto_bezier, after.spatial_auto_bezier,
          YesNo);
  Compare(&changes, "roving", before.roving, after.roving, YesNo);
  return changes;
}

// Groups get no entry themselves but are searched for the properties inside them. The map sorts by
// id, which fixes the order in which LayerChanges writes its lines.
void Leaves(const std::vector<PropertyNode>& nodes, std::map<int, const PropertyNode*>* out) {
  for (const PropertyNode& node : nodes) {
    if (node.type == model::NodeType::kProperty) (*out)[node.id] = &node;
    Leaves(node.children, out);
  }
}

// prefix names the composition where the project has several, step the layer in it.
void LayerChanges(const std::string& prefix, const std::string& step, const Layer& before,
                  const Layer& after, std::vector<std::string>* lines) {
  std::vector<std::string> changes;
  Compare(&changes, "in point", before.in_point, after.in_point, NumberText);
  Compare(&changes, "out point", before.out_point, after.out_point, NumberText);
  Compare(&changes, "locked", before.locked, after.locked, YesNo);
  if (!changes.empty()) lines->push_back(prefix + step + ": " + Joined(changes));

  std::map<int, const PropertyNode*> old_leaves, new_leaves;
  Leaves(before.properties, &old_leaves);
  Leaves(after.properties, &new_leaves);
  for (const auto& [id, property] : new_leaves) {
    auto found = old_leaves.find(id);
    if (found == old_leaves.end()) continue;
    const std::vector<Key>& old_keys = found->second->keys;
    const std::vector<Key>& new_keys = property->keys;
    // Finding a path walks the layer's tree: only a property that changed is worth it. (A lambda
    // may not capture a structured binding before C++20.)
    const int leaf_id = id;
    auto path = [&] { return prefix + model::PathInLayer(step, after, leaf_id); };
    // Keys are paired by position, so after an insertion or removal the later ones would be
    // compared with the wrong partner. A different count is therefore told as a count alone: two
    // keys against three gives "2 keys -> 3".
    if (old_keys.size() != new_keys.size()) {
      lines->push_back(path() + ": " + std::to_string(old_keys.size()) + " keys -> " +
                       std::to_string(new_keys.size()));
      continue;
    }
    for (size_t k = 0; k < new_keys.size(); ++k) {
      if (old_keys[k] == new_keys[k]) continue;
      std::vector<std::string> key_changes = KeyChanges(old_keys[k], new_keys[k]);
      // Unequal keys may still have nothing to tell, when they differ in something KeyChanges
      // leaves out.
      if (!key_changes.empty()) {
        lines->push_back(path() + " key " + std::to_string(k + 1) + ": " + Joined(key_changes));
      }
    }
  }
}

}  // namespace

std::vector<std::string> ProjectDiff(const model::Project& before, const model::Project& after) {
  std::vector<std::string> lines;
  size_t comps = 0;
  // Counted in the later project, including compositions that are new there; with a single one the
  // prefix stays empty.
  for (const Item& item : after.items) comps += item.type == model::ItemType::kComp ? 1 : 0;
  for (const Item& comp : after.items) {
    if (comp.type != model::ItemType::kComp) continue;
    const Item* old_comp = nullptr;
    for (const Item& candidate : before.items) {
      if (candidate.id == comp.id) old_comp = &candidate;
    }
    if (old_comp == nullptr) continue;
    const std::string prefix = comps > 1 ? model::ItemRef(after, comp.id) + ": " : "";
    // Layers are found by id and named in one pass each, so that the account of a command over
    // many layers grows with their number, not its square.
    std::unordered_map<int, const Layer*> old_layers;
    for (const Layer& old_layer : old_comp->layers) old_layers.emplace(old_layer.id, &old_layer);
    // steps[i] names comp.layers[i], so both are indexed together. The names come from the later
    // project, even for a layer found at another position before.
    const std::vector<std::string> steps = model::LayerSteps(comp);
    for (size_t i = 0; i < comp.layers.size(); ++i) {
      auto found = old_layers.find(comp.layers[i].id);
      if (found != old_layers.end()) {
        LayerChanges(prefix, steps[i], *found->second, comp.layers[i], &lines);
      }
    }
  }
  return lines;
}

}  // namespace hostsim
