/*
 * Compares two states of a project, pairing properties and layers by id. Both searches index the
 * earlier state in a map, then walk the later one in its own order and look up each entry's
 * earlier self. Whatever exists in just one of the two states is passed over, so additions and
 * removals are not reported. The results point into both projects, which must stay alive and
 * unaltered while the results are in use.
 */
#include "cli/changed_properties.h"

#include <unordered_map>

#include "model/project/project_paths.h"

namespace hostsim {
namespace {

using Leaves = std::unordered_map<int, const model::PropertyNode*>;

void CollectLeaves(const std::vector<model::PropertyNode>& nodes, Leaves& leaves) {
  for (const model::PropertyNode& node : nodes) {
    if (node.type == model::NodeType::kProperty) leaves[node.id] = &node;
    CollectLeaves(node.children, leaves);
  }
}

Leaves LeavesOf(const model::Project& project) {
  Leaves leaves;
  for (const model::Item& item : project.items) {
    for (const model::Layer& layer : item.layers) CollectLeaves(layer.properties, leaves);
  }
  return leaves;
}

bool SameKeys(const std::vector<model::Key>& a, const std::vector<model::Key>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // The copy takes over the other key's selected flag, so the comparison below cannot fail on
    // the selection alone.
    model::Key unselected = b[i];
    unselected.selected = a[i].selected;
    if (!(a[i] == unselected)) return false;
  }
  return true;
}

// prefix names the composition where the project has several, step the layer in it.
void CollectChanges(const model::Layer& layer, const std::string& prefix, const std::string& step,
                    const std::vector<model::PropertyNode>& nodes, const Leaves& before,
                    std::vector<ChangedProperty>& changes) {
  for (const model::PropertyNode& node : nodes) {
    // The children are searched before the type test, so properties inside groups are reached, and
    // a changed child is listed ahead of its parent.
    CollectChanges(layer, prefix, step, node.children, before, changes);
    if (node.type != model::NodeType::kProperty) continue;
    auto earlier = before.find(node.id);
    if (earlier == before.end() || SameKeys(earlier->second->keys, node.keys)) continue;
    changes.push_back({prefix + model::PathInLayer(step, layer, node.id), earlier->second, &node});
  }
}

// The prefix of paths in a composition: its name where the project has several.
std::string CompPrefix(const model::Project& project, const model::Item& comp) {
  int comps = 0;
  // Each comparison adds 0 or 1. With two compositions a path starts with a prefix such as "Main:
  // ", with one it has none.
  for (const model::Item& item : project.items) comps += item.type == model::ItemType::kComp;
  return comps > 1 ? comp.name + ": " : "";
}

}  // namespace

std::vector<ChangedProperty> ChangedProperties(const model::Project& before,
                                               const model::Project& after) {
  const Leaves earlier = LeavesOf(before);
  std::vector<ChangedProperty> changes;
  for (const model::Item& item : after.items) {
    const std::string prefix = CompPrefix(after, item);
    const std::vector<std::string> steps = model::LayerSteps(item);
    for (size_t i = 0; i < item.layers.size(); ++i) {
      const model::Layer& layer = item.layers[i];
      // The steps run parallel to the layers: steps[i] is the path step of item.layers[i].
      CollectChanges(layer, prefix, steps[i], layer.properties, earlier, changes);
    }
  }
  return changes;
}

std::vector<ChangedLayer> ChangedLayers(const model::Project& before, const model::Project& after) {
  std::unordered_map<int, const model::Layer*> earlier;
  for (const model::Item& item : before.items) {
    for (const model::Layer& layer : item.layers) earlier[layer.id] = &layer;
  }
  std::vector<ChangedLayer> changes;
  for (const model::Item& item : after.items) {
    const std::vector<std::string> steps = model::LayerSteps(item);
    for (size_t i = 0; i < item.layers.size(); ++i) {
      const model::Layer& layer = item.layers[i];
      auto found = earlier.find(layer.id);
      if (found == earlier.end()) continue;
      const model::Layer& was = *found->second;
      // The points are compared with no tolerance, and a change to either one is enough.
      if (was.in_point == layer.in_point && was.out_point == layer.out_point) continue;
      changes.push_back({CompPrefix(after, item) + steps[i], &was, &layer});
    }
  }
  return changes;
}

}  // namespace hostsim
