// Reading hand-written JSON with the place of each value, so that a mistake in a scenario file is
// reported as "cases[2].expect.keys: expected an object", and a misspelt field is not ignored.
#ifndef QUENVARLITH_HOSTSIM_SCENARIO_JSON_READER_H
#define QUENVARLITH_HOSTSIM_SCENARIO_JSON_READER_H

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace hostsim {

class ScenarioError : public std::runtime_error {
 public:
  explicit ScenarioError(const std::string& message) : std::runtime_error(message) {}
};

class JsonReader {
 public:
  using Json = nlohmann::ordered_json;

  JsonReader(const Json& value, std::string where) : value_(&value), where_(std::move(where)) {}

  [[noreturn]] void Fail(const std::string& what) const;
  // Refuses an object with members other than these.
  void Only(std::initializer_list<const char*> fields) const;

  bool Has(const char* field) const { return value_->is_object() && value_->contains(field); }
  JsonReader At(const char* field) const;
  std::string Place(const std::string& field) const;

  std::string String(const char* field, const std::string& fallback = {}) const;
  double Number(const char* field, double fallback) const;
  // The members of an array, each with its place.
  std::vector<JsonReader> Elements() const;
  // The members of an object, with their names.
  std::vector<std::pair<std::string, JsonReader>> Members() const;

  const Json& value() const { return *value_; }
  const std::string& where() const { return where_; }

 private:
  const Json* value_;
  std::string where_;
};

}  // namespace hostsim

#endif  // QUENVARLITH_HOSTSIM_SCENARIO_JSON_READER_H
