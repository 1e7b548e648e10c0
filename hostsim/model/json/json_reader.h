// Reading hand-written JSON (project documents and scenario files) with the place of each value,
// so that a mistake is reported as "items[2].layers[0].keys[3].value: expected a number" or
// "cases[2].expect: unknown field "alert" (expected one of ...)", and a misspelt field is refused
// rather than ignored.
#ifndef QUENVARLITH_HOSTSIM_MODEL_JSON_JSON_READER_H
#define QUENVARLITH_HOSTSIM_MODEL_JSON_JSON_READER_H

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "model/json/utf8_text.h"

namespace hostsim::model {

// A mistake in a JSON file; the message begins with its place.
class JsonError : public std::runtime_error {
 public:
  // The message may quote the input's bytes: it is kept valid UTF-8, whatever they were.
  explicit JsonError(const std::string& message) : std::runtime_error(ValidUtf8(message)) {}
};

class JsonReader {
 public:
  using Json = nlohmann::ordered_json;

  // The top level of a file of this kind ("document", "scenario"): its mistakes are reported
  // under that name.
  static JsonReader Top(const Json& root, const char* kind) { return JsonReader(root, "", kind); }
  // A value at a place ("cases[2].expect", "--select").
  JsonReader(const Json& value, std::string where) : JsonReader(value, std::move(where), "JSON") {}

  [[noreturn]] void Fail(const std::string& what) const;
  // Refuses a value that is not an object, or one with members other than these.
  void Only(std::initializer_list<const char*> fields) const;

  bool Has(const char* field) const { return value_->is_object() && value_->contains(field); }
  // The member, which must be there.
  JsonReader At(const char* field) const;
  std::string Place(const std::string& field) const;

  // Members of a kind, or the fallback when they are left out.
  std::string String(const char* field, const std::string& fallback = {}) const;
  std::string RequiredString(const char* field) const;
  double Number(const char* field, double fallback) const;  // finite
  bool Bool(const char* field, bool fallback) const;
  // The elements of an array member, each with its place; none when it is left out.
  std::vector<JsonReader> Array(const char* field) const;

  // The elements of this array, each with its place.
  std::vector<JsonReader> Elements() const;
  // The members of this object, with their names.
  std::vector<std::pair<std::string, JsonReader>> Members() const;

  const Json& value() const { return *value_; }
  const std::string& where() const { return where_; }

 private:
  JsonReader(const Json& value, std::string where, const char* top)
      : value_(&value), where_(std::move(where)), top_(top) {}

  const Json* value_;
  std::string where_;
  const char* top_;
};

}  // namespace hostsim::model

#endif  // QUENVARLITH_HOSTSIM_MODEL_JSON_JSON_READER_H
