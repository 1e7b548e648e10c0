/*
 * Holds the text a run showed the user against what the run left in the project and the clipboard.
 * UntrueWords first tests the claims that hold for any command, then lets a run that said it
 * stopped go without further checks, and otherwise picks the copy, paste or trim check by the
 * command's name. Those checks read counts out of the text and set them against counts taken by
 * walking the projects, with layers and properties matched by id. The first false claim is
 * returned, so the order of the tests decides which one is reported. The maps hold pointers into
 * the projects, which must outlive them.
 */
#include "sweep_words.h"

#include <cctype>
#include <map>

namespace quenvarlith_sweep {
namespace {

using hostsim::model::Item;
using hostsim::model::Key;
using hostsim::model::Layer;
using hostsim::model::Project;
using hostsim::model::PropertyNode;

bool Has(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

// The number written just after prefix, or -1 where the text has no such number.
int NumberAfter(const std::string& text, const std::string& prefix) {
  const size_t at = text.find(prefix);
  if (at == std::string::npos) return -1;
  size_t i = at + prefix.size();
  if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return -1;
  int number = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    // Builds the number digit by digit: "12" gives 1, then 1 * 10 + 2 = 12.
    number = number * 10 + (text[i] - '0');
  }
  return number;
}

// The number written just before suffix, or -1.
int NumberBefore(const std::string& text, const std::string& suffix) {
  const size_t at = text.find(suffix);
  if (at == std::string::npos || at == 0) return -1;
  size_t start = at;
  while (start > 0 && std::isdigit(static_cast<unsigned char>(text[start - 1]))) --start;
  // In "Skipped 12 without keyframes" the suffix starts at 10 and the walk back stops at 8, so
  // substr(8, 2) gives 12. Where no digit touches the suffix, start stays at its place and the
  // result is -1.
  return start == at ? -1 : std::stoi(text.substr(start, at - start));
}

void CollectKeys(const std::vector<PropertyNode>& nodes, std::map<int, const PropertyNode*>& out) {
  for (const PropertyNode& node : nodes) {
    // The one map spans every layer of the project, so property ids must be unique across it; a
    // repeated id would replace the earlier entry.
    if (!node.keys.empty()) out[node.id] = &node;
    CollectKeys(node.children, out);
  }
}

std::map<int, const PropertyNode*> KeyedProperties(const Project& project) {
  std::map<int, const PropertyNode*> keyed;
  for (const Item& item : project.items) {
    for (const Layer& layer : item.layers) CollectKeys(layer.properties, keyed);
  }
  return keyed;
}

// The keys of one project that differ from the same keys of another, selection aside.
int KeysThatDiffer(const Project& a, const Project& b) {
  const std::map<int, const PropertyNode*> in_a = KeyedProperties(a), in_b = KeyedProperties(b);
  int differ = 0;
  for (const auto& [id, property] : in_a) {
    auto other = in_b.find(id);
    // Only properties keyed in both projects are compared, and their keys by position as far as
    // both lists go: with 3 keys against 2, the third is not looked at.
    if (other == in_b.end()) continue;
    const std::vector<Key>& keys = property->keys;
    const std::vector<Key>& others = other->second->keys;
    for (size_t k = 0; k < keys.size() && k < others.size(); ++k) {
      // A copy, so that taking over the other key's selection leaves the project as it was and
      // cannot count as a difference.
      Key unselected = others[k];
      unselected.selected = keys[k].selected;
      differ += keys[k] == unselected ? 0 : 1;
    }
  }
  return differ;
}

std::map<int, const Layer*> LayersById(const Project& project) {
  std::map<int, const Layer*> layers;
  for (const Item& item : project.items) {
    for (const Layer& layer : item.layers) layers[layer.id] = &layer;
  }
  return layers;
}

int LayersMoved(const Project& before, const Project& after) {
  const std::map<int, const Layer*> was = LayersById(before);
  int moved = 0;
  for (const auto& [id, layer] : LayersById(after)) {
    auto found = was.find(id);
    if (found == was.end()) continue;
    // A layer adds one even when both its in and out points changed.
    moved +=
        found->second->in_point != layer->in_point || found->second->out_point != layer->out_point;
  }
  return moved;
}

bool AnyKeys(const std::vector<PropertyNode>& nodes) {
  for (const PropertyNode& node : nodes) {
    if (node.match_name != "ADBE Marker" && !node.keys.empty()) return true;
    if (AnyKeys(node.children)) return true;
  }
  return false;
}

// The selected layers of the active composition that have no keys, markers aside.
int SelectedLayersWithoutKeys(const Project& project) {
  const std::map<int, const Layer*> layers = LayersById(project);
  int bare = 0;
  for (const Item& item : project.items) {
    if (item.id != project.active_item) continue;
    for (int id : item.selected_layers) {
      auto found = layers.find(id);
      bare += found != layers.end() && !AnyKeys(found->second->properties);
    }
  }
  return bare;
}

std::string CopyWords(const RunFacts& run) {
  const std::string &earlier = run.clipboard_before, &now = run.clipboard_after;
  const bool partial = Has(run.told, "Not copied: ");
  if (!earlier.empty() && now.empty()) return "the earlier record is lost";
  if (Has(run.told, "The ease copied before is kept.") && now != earlier) {
    return "it says the earlier record is kept, but the clipboard holds another";
  }
  // A partial copy is let through here, since its record need not equal the one of the run without
  // the fault.
  if (Has(run.told, "info: Ease copied: ") && !partial && now != run.clipboard_clean) {
    return "it says the ease is copied, but the clipboard holds another record";
  }
  if (now != earlier && now != run.clipboard_clean && !partial &&
      !Has(run.told, "what After Effects kept of this copy stays stored")) {
    return "the clipboard holds neither the earlier record nor the copy, and the user is not told";
  }
  return "";
}

std::string PasteWords(const RunFacts& run) {
  if (!Has(run.told, "info: Ease pasted")) return "";
  // Without the phrase NumberAfter gives -1, raised to 0 so that a single differing key is then
  // reported. The told number is an upper limit: 3 told and 2 differing passes.
  const int told = std::max(0, NumberAfter(run.told, "Ease not pasted on "));
  const int differ = KeysThatDiffer(*run.after, *run.clean_after);
  if (differ > told) {
    return std::to_string(differ) + " keyframe(s) are left otherwise than the paste means, " +
           std::to_string(told) + " told";
  }
  return "";
}

std::string TrimWords(const RunFacts& run) {
  if (!Has(run.told, "info: ")) return "";
  const int moved = LayersMoved(*run.before, *run.after);
  const int trimmed =
      Has(run.told, "No layer trimmed") ? 0 : NumberAfter(run.told, "info: Trimmed ");
  // A layer told as left part way moved without being trimmed.
  if (trimmed >= 0 && trimmed != moved && !Has(run.told, " left part way: ")) {
    return "it says " + std::to_string(trimmed) + " layer(s) trimmed, " + std::to_string(moved) +
           " moved";
  }
  const int bare = NumberBefore(run.told, " without keyframes");
  // Only too high a number is untrue here, and the -1 for no number can never exceed the count.
  if (bare > SelectedLayersWithoutKeys(*run.before)) {
    return "it says " + std::to_string(bare) + " layer(s) have no keyframes, but they have";
  }
  return "";
}

}  // namespace

std::string UntrueWords(const RunFacts& run) {
  const bool unchanged = *run.after == *run.before && run.clipboard_after == run.clipboard_before;
  if (Has(run.told, "Nothing was changed.") && !unchanged) {
    return "it says nothing was changed, but the run changed something";
  }
  if (Has(run.told, "Edit > Undo once") && (unchanged || run.steps != 1)) {
    return "it says one undo takes the run back, but it made " + std::to_string(run.steps) +
           " undo step(s)";
  }
  // This wording is conditional, so no undo step is as acceptable as one; only several make it
  // false.
  if (Has(run.told, "If Edit > Undo offers") && run.steps > 1) {
    return "it says one undo takes the run back, but it made " + std::to_string(run.steps) +
           " undo steps";
  }
  // A run that stopped says so and how to take it back; what follows holds the words of a run
  // that went to its end.
  const bool as_clean =
      *run.after == *run.clean_after && run.clipboard_after == run.clipboard_clean;
  if (Has(run.told, "stopped part way") && as_clean && !unchanged) {
    return "it says the command stopped part way, but all it changed is whole";
  }
  const bool stopped = Has(run.told, "could not be done") || Has(run.told, "stopped part way");
  if (stopped) return "";
  const bool caveat = Has(run.told, "alert: ") || Has(run.told, "report: ") ||
                      Has(run.told, "not pasted") || Has(run.told, "Not copied") ||
                      Has(run.told, "refused");
  // An unchanged run has nothing half applied, so it passes on to the check of its own command.
  if (!as_clean && !caveat && !unchanged) return "half applied under a success line";
  if (run.command == "Copy Ease") return CopyWords(run);
  // rfind from position 0 matches only at the start, so every command whose name begins this way
  // shares the check.
  if (run.command.rfind("Paste Ease", 0) == 0) return PasteWords(run);
  if (run.command.rfind("Trim", 0) == 0) return TrimWords(run);
  return "";
}

}  // namespace quenvarlith_sweep
