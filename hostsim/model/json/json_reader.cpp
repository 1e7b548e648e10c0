/*
 * Walks a JSON tree with a path carried beside each value, so that a failed check can name the
 * spot. At, Elements and Members hand out child readers with the path extended, and the typed
 * getters look a member up with Has and At before checking its type. Readers point into the tree
 * rather than copy it, so the tree must outlive them.
 */
#include "model/json/json_reader.h"

#include <cmath>

namespace hostsim::model {

void JsonReader::Fail(const std::string& what) const {
  // The path is empty at the top level, so the kind of file stands in for it, as in "scenario:
  // expected an object".
  throw JsonError((where_.empty() ? std::string(top_) : where_) + ": " + what);
}

void JsonReader::Only(std::initializer_list<const char*> fields) const {
  if (!value_->is_object()) Fail("expected an object");
  for (const auto& member : value_->items()) {
    bool known = false;
    for (const char* field : fields) known = known || member.key() == field;
    if (!known) {
      std::string list;
      for (const char* field : fields) list += (list.empty() ? "" : ", ") + std::string(field);
      Fail("unknown field \"" + member.key() + "\" (expected one of " + list + ")");
    }
  }
}

std::string JsonReader::Place(const std::string& field) const {
  // From "cases[2]", the field "expect" gives "cases[2].expect"; at the top it gives "expect",
  // with no leading dot.
  return where_.empty() ? field : where_ + "." + field;
}

JsonReader JsonReader::At(const char* field) const {
  if (!Has(field)) Fail("missing \"" + std::string(field) + "\"");
  return JsonReader(value_->at(field), Place(field), top_);
}

std::string JsonReader::String(const char* field, const std::string& fallback) const {
  // A member written as null is not left out: it passes Has and fails the type check below.
  if (!Has(field)) return fallback;
  JsonReader member = At(field);
  if (!member.value().is_string()) member.Fail("expected a string");
  return member.value().get<std::string>();
}

std::string JsonReader::RequiredString(const char* field) const {
  // Tested here because String would return its empty fallback instead of failing.
  if (!Has(field)) Fail("missing \"" + std::string(field) + "\"");
  return String(field);
}

double JsonReader::Number(const char* field, double fallback) const {
  if (!Has(field)) return fallback;
  JsonReader member = At(field);
  // The library counts infinity and NaN as numbers, hence the separate test.
  if (!member.value().is_number() || !std::isfinite(member.value().get<double>())) {
    member.Fail("expected a number");
  }
  return member.value().get<double>();
}

bool JsonReader::Bool(const char* field, bool fallback) const {
  if (!Has(field)) return fallback;
  JsonReader member = At(field);
  if (!member.value().is_boolean()) member.Fail("expected true or false");
  return member.value().get<bool>();
}

std::vector<JsonReader> JsonReader::Array(const char* field) const {
  if (!Has(field)) return {};
  return At(field).Elements();
}

std::vector<JsonReader> JsonReader::Elements() const {
  if (!value_->is_array()) Fail("expected an array");
  std::vector<JsonReader> elements;
  for (size_t i = 0; i < value_->size(); ++i) {
    elements.push_back(JsonReader((*value_)[i], where_ + "[" + std::to_string(i) + "]", top_));
  }
  return elements;
}

std::vector<std::pair<std::string, JsonReader>> JsonReader::Members() const {
  if (!value_->is_object()) Fail("expected an object");
  std::vector<std::pair<std::string, JsonReader>> members;
  for (const auto& member : value_->items()) {
    members.emplace_back(member.key(), JsonReader(member.value(), Place(member.key()), top_));
  }
  return members;
}

}  // namespace hostsim::model
