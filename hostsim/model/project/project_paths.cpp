/*
 * Turns written references into model objects and ids, and ids back into references. FindStep
 * reads one step among siblings and StepFor writes one that leads FindStep back to the same
 * sibling, so the two must change together. Lookups follow the steps down from a composition's
 * layers; writing a path searches the tree depth first and joins the steps on the way back up.
 */
#include "model/project/project_paths.h"

#include <cstdlib>
#include <unordered_set>
#include <vector>

namespace hostsim::model {
namespace {

// "#n" as a 1-based place, or 0.
size_t PlaceOf(const std::string& step) {
  // "#3" gives 3, while "#", "#0" and "#3a" give 0, and FindStep then looks the step up as a name.
  if (step.size() < 2 || step[0] != '#') return 0;
  char* end = nullptr;
  unsigned long place = std::strtoul(step.c_str() + 1, &end, 10);
  return *end == '\0' ? place : 0;
}

template <typename Node, typename MatchName>
const Node* FindStep(const std::vector<Node>& nodes, const std::string& step,
                     MatchName match_name) {
  // A place past the end finds nothing; no name is tried after it.
  if (size_t place = PlaceOf(step)) return place <= nodes.size() ? &nodes[place - 1] : nullptr;
  for (const Node& node : nodes) {
    if (node.name == step) return &node;
  }
  // Match names come second, so a later sibling's name beats an earlier sibling's match name.
  for (const Node& node : nodes) {
    if (match_name(node) == step) return &node;
  }
  return nullptr;
}

// A name that finds this sibling again, or "#n".
template <typename Node>
std::string StepFor(const std::vector<Node>& nodes, size_t i) {
  const std::string& name = nodes[i].name;
  // An empty name, a leading "#" or a "/" would be read back as something else. Of two siblings
  // called "A", the first is written "A" and the second "#2".
  bool usable = !name.empty() && name[0] != '#' && name.find('/') == std::string::npos;
  for (size_t j = 0; usable && j < i; ++j) usable = nodes[j].name != name;
  return usable ? name : "#" + std::to_string(i + 1);
}

std::vector<std::string> Split(const std::string& path) {
  std::vector<std::string> steps;
  size_t start = 0;
  while (true) {
    size_t slash = path.find('/', start);
    // At the last step slash is npos and substr clips the count to the end. An empty path still
    // gives one empty step, so steps[0] exists for FindInComp.
    steps.push_back(path.substr(start, slash - start));
    if (slash == std::string::npos) return steps;
    start = slash + 1;
  }
}

// A step is written only for the nodes on the path: writing one compares its name with those of
// the siblings before it.
bool PathBelow(const std::vector<PropertyNode>& nodes, int id, std::string* path) {
  for (size_t i = 0; i < nodes.size(); ++i) {
    if (nodes[i].id == id) {
      *path = StepFor(nodes, i);
      return true;
    }
    std::string rest;
    if (PathBelow(nodes[i].children, id, &rest)) {
      *path = StepFor(nodes, i) + "/" + rest;
      return true;
    }
  }
  return false;
}

}  // namespace

const Item* FindItem(const Project& project, const std::string& ref) {
  return FindStep(project.items, ref, [](const Item& item) { return item.name; });
}

int FindInComp(const Item& comp, const std::string& path, std::string* error) {
  std::vector<std::string> steps = Split(path);
  const Layer* layer = FindStep(comp.layers, steps[0], [](const Layer& l) { return l.match_name; });
  if (!layer) {
    *error = "no layer \"" + steps[0] + "\" in \"" + comp.name + "\"";
    return 0;
  }
  int id = layer->id;
  const std::vector<PropertyNode>* below = &layer->properties;
  for (size_t i = 1; i < steps.size(); ++i) {
    const PropertyNode* node =
        FindStep(*below, steps[i], [](const PropertyNode& n) { return n.match_name; });
    if (!node) {
      *error = "no property \"" + steps[i] + "\" in \"" + comp.name + "\" at \"" + path + "\"";
      return 0;
    }
    id = node->id;
    below = &node->children;
  }
  return id;
}

std::string ItemRef(const Project& project, int item_id) {
  for (size_t i = 0; i < project.items.size(); ++i) {
    if (project.items[i].id == item_id) return StepFor(project.items, i);
  }
  return "";
}

std::string PathInComp(const Item& comp, int id) {
  for (size_t i = 0; i < comp.layers.size(); ++i) {
    if (comp.layers[i].id == id) return StepFor(comp.layers, i);
    std::string rest;
    if (PathBelow(comp.layers[i].properties, id, &rest)) {
      return StepFor(comp.layers, i) + "/" + rest;
    }
  }
  return "";
}

std::vector<std::string> LayerSteps(const Item& comp) {
  std::vector<std::string> steps;
  std::unordered_set<std::string> named;  // the names an earlier layer has
  for (size_t i = 0; i < comp.layers.size(); ++i) {
    const std::string& name = comp.layers[i].name;
    const bool usable = !name.empty() && name[0] != '#' && name.find('/') == std::string::npos;
    // The set stands in for StepFor's walk over the earlier siblings; the steps must come out the
    // same as StepFor's.
    const bool first = named.insert(name).second;
    steps.push_back(usable && first ? name : "#" + std::to_string(i + 1));
  }
  return steps;
}

std::string PathInLayer(const std::string& layer_step, const Layer& layer, int id) {
  if (layer.id == id) return layer_step;
  std::string rest;
  return PathBelow(layer.properties, id, &rest) ? layer_step + "/" + rest : "";
}

}  // namespace hostsim::model
