// Seeded random projects for the property tests: curves of every animatable kind with random
// sides, eases and selections for Copy Ease and a paste, and layers of every kind with keys and
// locks for the trims. The same seed makes the same case on every machine, and the case does
// not depend on the host profile it runs under.
#ifndef QUENVARLITH_TESTS_PROPERTY_RANDOM_CASES_H
#define QUENVARLITH_TESTS_PROPERTY_RANDOM_CASES_H

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace quenvarlith_property {

using Json = nlohmann::ordered_json;

// The composition, layer and group every paste case's properties live in.
inline constexpr char kComp[] = "Main";
inline constexpr char kLayer[] = "L";
inline constexpr char kGroup[] = "Transform";

// Selected keys (from 1, ascending) of one property, named as in kLayer/kGroup.
struct KeySelection {
  std::string property;
  std::vector<int> keys;
};

struct PasteCase {
  std::string kind;
  // Two properties of that kind, "A" (which takes every type) and "B" (which may take fewer);
  // nothing selected.
  Json document;
  KeySelection source;                // what Copy Ease copies
  std::vector<KeySelection> targets;  // what the paste lands on, in selection order
  std::string command;                // one of kPasteCommands
  bool onto_own_keys = false;         // the targets are the source, pasted plainly
};
PasteCase RandomPasteCase(uint32_t seed);
// The pastes the paste cases draw: with the copy every case makes and the trims, every command
// of the menu (a test holds them to it).
inline const std::vector<std::string> kPasteCommands = {"Paste Ease", "Paste Ease Pass-through"};

// The document with these keys selected, their properties selected in this order and the
// layer selected.
std::string WithSelection(const Json& document, const std::vector<KeySelection>& selection);

// A command: its menu text, and the mode its call line hands the script.
struct Command {
  std::string menu_text;
  std::string mode;
};

struct TrimCase {
  Command command;  // one of the trims given
  // Layers with keys in nested groups or none, some locked, some selected, of every kind: with
  // no source (text, shape), a still, solid or null (a source of duration 0), footage or a
  // precomposition at 100 % or another stretch, backwards too, and remapped; the keys may lie
  // past a source's ends, or wholly past one.
  Json document;
};
TrimCase RandomTrimCase(uint32_t seed, const std::vector<Command>& trims);

}  // namespace quenvarlith_property

#endif  // QUENVARLITH_TESTS_PROPERTY_RANDOM_CASES_H
