// The host's settings store (app.settings): strings per section and key, kept in a settings file
// that outlives the session, as the host keeps its preferences across restarts. Every save is
// written through to the file at once.
//
// The file is a JSON object of sections, each an object of keys and string values:
//   {"Quenvarlith": {"ease_v2": "({mode:\"key\", ...})"}}
#ifndef QUENVARLITH_HOSTSIM_MODEL_SETTINGS_STORE_H
#define QUENVARLITH_HOSTSIM_MODEL_SETTINGS_STORE_H

#include <map>
#include <optional>
#include <string>

namespace hostsim::model {

class SettingsStore {
 public:
  using Sections = std::map<std::string, std::map<std::string, std::string>>;

  // With an empty path the settings live in memory only. A file that does not exist yet is an
  // empty store; one that cannot be read throws std::runtime_error.
  explicit SettingsStore(std::string file = {});

  // The script's operations. Save and Get throw HostError for a value longer than the limit;
  // Get throws for a setting that is not stored.
  void Save(const std::string& section, const std::string& key, const std::string& value);
  bool Have(const std::string& section, const std::string& key) const;
  std::string Get(const std::string& section, const std::string& key) const;

  // Stores a value as it is, past any limit: the text a test plants in the preferences.
  void Put(const std::string& section, const std::string& key, const std::string& value);
  // The stored value, if any, without the script's checks.
  std::optional<std::string> Peek(const std::string& section, const std::string& key) const;

  // Some host versions refuse values longer than this many bytes (1999 has been seen); off when
  // unset.
  void set_value_limit(std::optional<size_t> limit) { limit_ = limit; }
  std::optional<size_t> value_limit() const { return limit_; }

  // Reads the file again, as a restarted host does.
  void Reload();
  const std::string& file() const { return file_; }
  const Sections& sections() const { return sections_; }

 private:
  void Write() const;
  void CheckLength(const char* operation, const std::string& value) const;

  std::string file_;
  Sections sections_;
  std::optional<size_t> limit_;
};

}  // namespace hostsim::model

#endif  // QUENVARLITH_HOSTSIM_MODEL_SETTINGS_STORE_H
