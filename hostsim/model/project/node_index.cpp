/*
 * Walks a project once and records a pointer, parent and position for each item, layer and
 * property under its id, so later lookups need no search. The pointers lead straight into the
 * project's vectors, so Build must run again after anything moves their elements.
 */
#include "model/project/node_index.h"

namespace hostsim::model {

void NodeIndex::Build(Project& project) {
  // Without this, ids that have left the project would still be found, with dangling pointers.
  refs_.clear();
  for (size_t i = 0; i < project.items.size(); ++i) {
    Item& item = project.items[i];
    NodeRef ref;
    ref.kind = NodeRef::Kind::kItem;
    ref.item = &item;
    ref.index = static_cast<int>(i) + 1;
    refs_[item.id] = ref;
    for (size_t l = 0; l < item.layers.size(); ++l) {
      Layer& layer = item.layers[l];
      NodeRef layer_ref;
      layer_ref.kind = NodeRef::Kind::kLayer;
      layer_ref.item = &item;
      layer_ref.layer = &layer;
      layer_ref.parent_id = item.id;
      layer_ref.index = static_cast<int>(l) + 1;
      refs_[layer.id] = layer_ref;
      AddProperties(layer.properties, &item, &layer, layer.id);
    }
  }
}

void NodeIndex::AddProperties(std::vector<PropertyNode>& nodes, Item* comp, Layer* layer,
                              int parent_id) {
  for (size_t i = 0; i < nodes.size(); ++i) {
    PropertyNode& node = nodes[i];
    NodeRef ref;
    ref.kind = NodeRef::Kind::kProperty;
    ref.item = comp;
    ref.layer = layer;
    ref.property = &node;
    ref.parent_id = parent_id;
    ref.index = static_cast<int>(i) + 1;
    refs_[node.id] = ref;
    // Recurses to any depth; the node's own id becomes its children's parent_id, while item and
    // layer stay the same.
    AddProperties(node.children, comp, layer, node.id);
  }
}

const NodeRef* NodeIndex::Find(int id) const {
  auto found = refs_.find(id);
  return found == refs_.end() ? nullptr : &found->second;
}

std::vector<PropertyNode>* NodeIndex::ChildrenOf(int id) const {
  const NodeRef* ref = Find(id);
  if (!ref) return nullptr;
  if (ref->kind == NodeRef::Kind::kLayer) return &ref->layer->properties;
  // A leaf property gives null, but an empty group gives an empty vector, so callers can tell the
  // two apart.
  if (ref->kind == NodeRef::Kind::kProperty && ref->property->type != NodeType::kProperty) {
    return &ref->property->children;
  }
  return nullptr;
}

}  // namespace hostsim::model
