#include "model/state/settings_store.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "model/behaviour/host_error.h"
#include "model/json/input_file.h"

namespace hostsim::model {

SettingsStore::SettingsStore(std::string file) : file_(std::move(file)) {
  Reload();
}

void SettingsStore::Reload() {
  sections_.clear();
  if (file_.empty()) return;
  std::string text;
  try {
    if (!ReadInputFile(file_, &text)) return;  // no preferences yet
    nlohmann::json parsed = nlohmann::json::parse(text);
    if (!parsed.is_object()) throw std::runtime_error("not an object of sections");
    for (const auto& [section, keys] : parsed.items()) {
      if (!keys.is_object()) throw std::runtime_error("section \"" + section + "\" is no object");
      for (const auto& [key, value] : keys.items()) {
        if (!value.is_string()) {
          throw std::runtime_error("\"" + section + "\" / \"" + key + "\" is no string");
        }
        sections_[section][key] = value.get<std::string>();
      }
    }
  } catch (const InputRefused&) {
    throw;
  } catch (const std::exception& e) {
    throw std::runtime_error("settings file " + file_ + " is unreadable: " + e.what());
  }
}

void SettingsStore::Write(const Sections& sections) {
  if (file_.empty()) return;
  nlohmann::json out = nlohmann::json::object();
  for (const auto& [section, keys] : sections) {
    for (const auto& [key, value] : keys) out[section][key] = value;
  }
  // Written beside the file and moved over it, so a session that ends mid-write leaves the old
  // preferences whole.
  std::filesystem::path path = std::filesystem::u8path(file_);
  std::filesystem::path temporary = path;
  temporary += ".new";
  std::error_code error;
  {
    errno = 0;
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    // A lone surrogate a script saved has no UTF-8 form: the file holds U+FFFD for it.
    file << out.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    file.close();
    // The streams give no reason of their own; the system's is in errno.
    if (!file) error = std::error_code(errno != 0 ? errno : EIO, std::generic_category());
  }
  if (!error) std::filesystem::rename(temporary, path, error);
  if (error) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    write_failures_.push_back("cannot write the settings file " + file_ + ": " + error.message());
    // The script is refused as a host refuses a save it cannot keep; the file and the system's
    // reason are the stand-in's own failure, in write_failures().
    throw SettingsFileError(
        "Unable to call \"saveSetting\" because the preferences could not be written.");
  }
}

void SettingsStore::CheckLength(const char* operation, const std::string& value) const {
  if (limit_ && value.size() > *limit_) {
    throw HostError(std::string("Unable to call \"") + operation + "\": the value is longer than " +
                    std::to_string(*limit_) + " bytes.");
  }
}

void SettingsStore::Save(const std::string& section, const std::string& key,
                         const std::string& value) {
  if (refuses_ != Refuses::kGet) CheckLength("saveSetting", value);
  Put(section, key, value);
}

bool SettingsStore::Have(const std::string& section, const std::string& key) const {
  return Peek(section, key).has_value();
}

std::string SettingsStore::Get(const std::string& section, const std::string& key) const {
  std::optional<std::string> value = Peek(section, key);
  if (!value) {
    throw HostError("Unable to call \"getSetting\": there is no setting \"" + key +
                    "\" in section \"" + section + "\".");
  }
  if (refuses_ != Refuses::kSave) CheckLength("getSetting", *value);
  return *value;
}

void SettingsStore::Put(const std::string& section, const std::string& key,
                        const std::string& value) {
  // The store changes only once the file holds the change, so it never keeps what was not saved.
  Sections changed = sections_;
  changed[section][key] = value;
  Write(changed);
  sections_ = std::move(changed);
}

std::optional<std::string> SettingsStore::Peek(const std::string& section,
                                               const std::string& key) const {
  auto found_section = sections_.find(section);
  if (found_section == sections_.end()) return std::nullopt;
  auto found = found_section->second.find(key);
  if (found == found_section->second.end()) return std::nullopt;
  return found->second;
}

}  // namespace hostsim::model
