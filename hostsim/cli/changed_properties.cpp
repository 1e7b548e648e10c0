/*
 * Finds the properties whose keys differ between two states of a project. The earlier state is
 * indexed by node id, then the later state's tree is walked and each property looked up there, so
 * a renamed property still meets its earlier self. The index holds pointers into the earlier
 * project, which must stay in place while it is used.
 */
#include "cli/changed_properties.h"

#include <unordered_map>

#include "model/project_paths.h"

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
    // Works on a copy that takes the other key's selection flag, so whole-key equality ignores a
    // difference in selection alone. Keys are compared by position, so order counts.
    model::Key unselected = b[i];
    unselected.selected = a[i].selected;
    if (!(a[i] == unselected)) return false;
  }
  return true;
}

void CollectChanges(const model::Item& comp, const std::string& prefix,
                    const std::vector<model::PropertyNode>& nodes, const Leaves& before,
                    std::vector<ChangedProperty>& changes) {
  for (const model::PropertyNode& node : nodes) {
    CollectChanges(comp, prefix, node.children, before, changes);
    if (node.type != model::NodeType::kProperty) continue;
    auto earlier = before.find(node.id);
    // A property without an earlier counterpart is skipped, not reported as changed; testing for
    // that first also keeps the end iterator from being dereferenced.
    if (earlier == before.end() || SameKeys(earlier->second->keys, node.keys)) continue;
    changes.push_back({prefix + model::PathInComp(comp, node.id), earlier->second, &node});
  }
}

}  // namespace

std::vector<ChangedProperty> ChangedProperties(const model::Project& before,
                                               const model::Project& after) {
  const Leaves earlier = LeavesOf(before);
  int comps = 0;
  for (const model::Item& item : after.items) comps += item.type == model::ItemType::kComp;
  std::vector<ChangedProperty> changes;
  for (const model::Item& item : after.items) {
    // Paths are told within a comp, so with two or more comps in the later project the item's name
    // goes in front, as in "Intro: " before the path.
    const std::string prefix = comps > 1 ? item.name + ": " : "";
    for (const model::Layer& layer : item.layers) {
      CollectChanges(item, prefix, layer.properties, earlier, changes);
    }
  }
  return changes;
}

}  // namespace hostsim
