#include "model/json/json_layout.h"

namespace hostsim::model {
namespace {

using Json = nlohmann::ordered_json;

// A member name as JSON writes it; most names need no escapes.
std::string Quoted(const std::string& name) {
  for (unsigned char c : name) {
    if (c == '"' || c == '\\' || c < 0x20) return Json(name).dump();
  }
  return "\"" + name + "\"";
}

// Appends value on one line to out; gives up (false) as soon as out grows past budget, so that a
// large value costs no more than the line it will not fit on.
bool Inline(const Json& value, size_t budget, std::string* out) {
  if (value.is_array()) {
    *out += "[";
    for (size_t i = 0; i < value.size(); ++i) {
      if (i) *out += ", ";
      if (!Inline(value[i], budget, out)) return false;
    }
    *out += "]";
  } else if (value.is_object()) {
    *out += "{";
    bool first = true;
    for (const auto& [name, member] : value.items()) {
      *out += (first ? "" : ", ") + Quoted(name) + ": ";
      first = false;
      if (!Inline(member, budget, out)) return false;
    }
    *out += "}";
  } else {
    *out += value.dump();
  }
  return out->size() <= budget;
}

// Writes value at column, the start of its line being at indent.
void Write(const Json& value, size_t indent, size_t column, size_t width, std::string* out) {
  std::string flat;
  const size_t budget = width > column ? width - column : 0;
  if (Inline(value, budget, &flat) || !value.is_structured() || value.empty()) {
    *out += flat;
    return;
  }
  const std::string inner(indent + 2, ' ');
  *out += value.is_array() ? "[\n" : "{\n";
  size_t i = 0;
  for (const auto& [name, member] : value.items()) {
    std::string label = value.is_object() ? Quoted(name) + ": " : "";
    *out += inner + label;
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
