// Finds a project's items, layers and properties by id, with where each sits in its parent. The
// index points into one project; it is rebuilt whenever that project is replaced or reshaped.
#ifndef QUENVARLITH_HOSTSIM_MODEL_PROJECT_NODE_INDEX_H
#define QUENVARLITH_HOSTSIM_MODEL_PROJECT_NODE_INDEX_H

#include <unordered_map>
#include <vector>

#include "model/project/project.h"

namespace hostsim::model {

struct NodeRef {
  enum class Kind { kItem, kLayer, kProperty };
  Kind kind = Kind::kItem;
  Item* item = nullptr;  // the item itself, or the composition holding the layer or property
  Layer* layer = nullptr;
  PropertyNode* property = nullptr;
  int parent_id = 0;  // the group or layer above a property, the composition above a layer
  int index = 0;      // 1-based place among its siblings
};

class NodeIndex {
 public:
  void Build(Project& project);
  const NodeRef* Find(int id) const;
  // The children of a layer or group, or null for anything else.
  std::vector<PropertyNode>* ChildrenOf(int id) const;

 private:
  void AddProperties(std::vector<PropertyNode>& nodes, Item* comp, Layer* layer, int parent_id);
  std::unordered_map<int, NodeRef> refs_;
};

}  // namespace hostsim::model

#endif  // QUENVARLITH_HOSTSIM_MODEL_PROJECT_NODE_INDEX_H
