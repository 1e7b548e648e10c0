/*
 * Lays JSON out by trying the one-line form first: Write renders a value with Inline and, where
 * that is too wide, opens the container and calls itself on each member two spaces deeper.
 */
#include "json_layout.h"

namespace hostsim::model {
namespace {

using Json = nlohmann::ordered_json;

std::string Inline(const Json& value) {
  if (value.is_array()) {
    std::string text = "[";
    for (size_t i = 0; i < value.size(); ++i) text += (i ? ", " : "") + Inline(value[i]);
    return text + "]";
  }
  if (value.is_object()) {
    std::string text = "{";
    bool first = true;
    for (const auto& [name, member] : value.items()) {
      text += (first ? "" : ", ") + Json(name).dump() + ": " + Inline(member);
      first = false;
    }
    return text + "}";
  }
  return value.dump();
}

// Writes value at column, the start of its line being at indent.
void Write(const Json& value, size_t indent, size_t column, size_t width, std::string* out) {
  std::string flat = Inline(value);
  // At width 100 and column 12, 88 characters fit and 89 do not. Scalars and empty containers have
  // nothing to open, so they go out at any length.
  if (column + flat.size() <= width || !value.is_structured() || value.empty()) {
    *out += flat;
    return;
  }
  const std::string inner(indent + 2, ' ');
  *out += value.is_array() ? "[\n" : "{\n";
  size_t i = 0;
  for (const auto& [name, member] : value.items()) {
    std::string label = value.is_object() ? Json(name).dump() + ": " : "";
    *out += inner + label;
    // The label uses up room on the member's line: at indent 0, a member named a starts at column
    // 7, not 2.
    Write(member, indent + 2, indent + 2 + label.size(), width, out);
    *out += ++i < value.size() ? ",\n" : "\n";
  }
  *out += std::string(indent, ' ') + (value.is_array() ? "]" : "}");
}

}  // namespace

std::string LayOutJson(const nlohmann::ordered_json& value, size_t width) {
  std::string out;
  Write(value, 0, 0, width, &out);
  return out + "\n";
}

}  // namespace hostsim::model
