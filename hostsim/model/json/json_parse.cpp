#include "model/json/json_parse.h"

#include <unordered_map>
#include <utility>
#include <vector>

namespace hostsim::model {
namespace {

using Json = nlohmann::ordered_json;

// Builds the value as the parser reports it, appending members straight to each object's list
// and finding repeated names through an index of the object being read.
class OrderedBuilder : public nlohmann::json_sax<Json> {
  static constexpr size_t kDeepestNesting = kDeepestJsonNesting;

 public:
  explicit OrderedBuilder(Json& root) : root_(root) {}

  bool null() override { return Put(nullptr); }
  bool boolean(bool value) override { return Put(value); }
  bool number_integer(number_integer_t value) override { return Put(value); }
  bool number_unsigned(number_unsigned_t value) override { return Put(value); }
  bool number_float(number_float_t value, const string_t&) override { return Put(value); }
  bool string(string_t& value) override { return Put(std::move(value)); }
  bool binary(binary_t& value) override { return Put(Json::binary(std::move(value))); }

  bool start_object(std::size_t) override {
    Deeper();
    open_.push_back({Put(Json::object()), {}});
    return true;
  }
  bool key(string_t& name) override {
    key_ = std::move(name);
    return true;
  }
  bool end_object() override {
    open_.pop_back();
    return true;
  }
  bool start_array(std::size_t) override {
    Deeper();
    open_.push_back({Put(Json::array()), {}});
    return true;
  }
  bool end_array() override {
    open_.pop_back();
    return true;
  }

  bool parse_error(std::size_t, const std::string&,
                   const nlohmann::detail::exception& error) override {
    // Rethrown as the library's own parse throws it: a parse error, or a number out of range.
    if (const auto* out_of_range = dynamic_cast<const Json::out_of_range*>(&error)) {
      throw *out_of_range;
    }
    throw dynamic_cast<const Json::parse_error&>(error);
  }

 private:
  // Objects of fewer members are searched member by member: an index costs more than it saves.
  static constexpr size_t kIndexFrom = 16;

  struct Open {
    Json* value;
    std::unordered_map<std::string, size_t> members;  // large objects only: name -> place
  };

  // Puts a value where the parser is: the root, the next element of an array, or the member
  // named by the last key. Gives where it went (a value's place stays put until its container
  // is closed, since a container grows only by its last element).
  template <typename Value>
  Json* Put(Value&& value) {
    if (open_.empty()) {
      root_ = Json(std::forward<Value>(value));
      return &root_;
    }
    Open& open = open_.back();
    if (open.value->is_array()) {
      open.value->push_back(Json(std::forward<Value>(value)));
      return &open.value->back();
    }
    auto& members = open.value->get_ref<Json::object_t&>();
    if (Json* earlier = Find(open, members)) {
      *earlier = Json(std::forward<Value>(value));
      return earlier;
    }
    // Indexed from its kIndexFrom-th member on; appended to the list itself, past the ordered
    // map's own search for the name.
    if (open.members.empty() && members.size() + 1 == kIndexFrom) {
      size_t place = 0;
      for (const auto& member : members) open.members.emplace(member.first, place++);
    }
    if (!open.members.empty()) open.members.emplace(key_, members.size());
    members.Container::emplace_back(std::move(key_), Json(std::forward<Value>(value)));
    return &members.back().second;
  }

  // The member named by the last key, if the object has it already: by a walk while the object
  // is small, through its index once it has kIndexFrom members.
  Json* Find(Open& open, Json::object_t& members) {
    if (open.members.empty()) {
      for (auto& member : members) {
        if (member.first == key_) return &member.second;
      }
      return nullptr;
    }
    auto found = open.members.find(key_);
    if (found == open.members.end()) return nullptr;
    return &(members.begin() + static_cast<std::ptrdiff_t>(found->second))->second;
  }

  // Refuses a value that would nest past kDeepestNesting, before it is built: the library
  // copies, compares and merges values recursively, so a value nested as deep as a file allows
  // would run the stand-in out of stack later.
  void Deeper() const {
    if (open_.size() < kDeepestNesting) return;
    throw Json::parse_error::create(
        101, 0, "nests deeper than " + std::to_string(kDeepestNesting) + " levels", nullptr);
  }

  Json& root_;
  std::vector<Open> open_;
  std::string key_;
};

}  // namespace

Json ParseJson(const std::string& text) {
  Json root;
  OrderedBuilder builder(root);
  Json::sax_parse(text, &builder);
  return root;
}

}  // namespace hostsim::model
