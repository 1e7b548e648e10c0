// The host's settings store (app.settings): strings per section and key, kept in a settings file
// that outlives the session, as the host keeps its preferences across restarts. Every save is
// written through to the file at once.
//
// The file is a JSON object of sections, each an object of keys and string values:
//   {"Quenvarlith": {"<key>": "({mode:\"key\", ...})"}}
#ifndef QUENVARLITH_HOSTSIM_MODEL_STATE_SETTINGS_STORE_H
#define QUENVARLITH_HOSTSIM_MODEL_STATE_SETTINGS_STORE_H

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/behaviour/host_behaviour.h"

namespace hostsim::model {

class SettingsStore {
 public:
  using Sections = std::map<std::string, std::map<std::string, std::string>>;

  // With an empty path the settings live in memory only. A file that does not exist yet is an
  // empty store; one that cannot be read throws std::runtime_error.
  explicit SettingsStore(std::string file = {});

  // The script's operations. Past the limit, Save or Get (or both, as refuses() says) throw
  // HostError; Get throws for a setting that is not stored. A save that cannot be written to the
  // file leaves the store as it was and throws SettingsFileError, worded as the host refuses a
  // save; write_failures() names the file and the reason.
  void Save(const std::string& section, const std::string& key, const std::string& value);
  bool Have(const std::string& section, const std::string& key) const;
  std::string Get(const std::string& section, const std::string& key) const;

  // Stores a value as it is, past any limit: the text a test plants in the preferences.
  void Put(const std::string& section, const std::string& key, const std::string& value);
  // The stored value, if any, without the script's checks.
  std::optional<std::string> Peek(const std::string& section, const std::string& key) const;

  // Values longer than this many bytes are refused, off when unset, by the calls that refuses()
  // names (host_behaviour.h tells the host's versions apart).
  using Refuses = SettingsLimitRefuses;
  void set_value_limit(std::optional<size_t> limit) { limit_ = limit; }
  std::optional<size_t> value_limit() const { return limit_; }
  void set_refuses(Refuses refuses) { refuses_ = refuses; }
  Refuses refuses() const { return refuses_; }

  // The saves that could not be written to the file, each with its reason: the stand-in's own
  // failures, which no host shows. Kept across reloads.
  const std::vector<std::string>& write_failures() const { return write_failures_; }

  // Reads the file again, as a restarted host does.
  void Reload();
  const std::string& file() const { return file_; }
  const Sections& sections() const { return sections_; }

 private:
  void Write(const Sections& sections);
  void CheckLength(const char* operation, const std::string& value) const;

  std::string file_;
  Sections sections_;
  std::optional<size_t> limit_;
  Refuses refuses_ = Refuses::kGet;
  std::vector<std::string> write_failures_;
};

// The settings file could not be written: a failure of the stand-in, not a refusal of the host.
class SettingsFileError : public std::runtime_error {
 public:
  explicit SettingsFileError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace hostsim::model

#endif  // QUENVARLITH_HOSTSIM_MODEL_STATE_SETTINGS_STORE_H
