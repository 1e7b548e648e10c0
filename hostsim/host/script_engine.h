// The stand-in host's script engine, as AEGP_ExecuteScript sees it: one text in, one outcome out.
#ifndef QUENVARLITH_HOSTSIM_HOST_SCRIPT_ENGINE_H
#define QUENVARLITH_HOSTSIM_HOST_SCRIPT_ENGINE_H

#include <optional>
#include <string>
#include <vector>

#include "aegp_host.h"

namespace hostsim {

// What one run hands back to the host: the code AEGP_ExecuteScript returns, and the texts it puts
// into the result and error handles (absent: the handle stays null).
struct ScriptOutcome {
  A_Err code = A_Err_NONE;
  std::optional<std::string> result;
  std::optional<std::string> error;
  bool timed_out = false;  // the run was ended at its time limit
};

class ScriptEngine {
 public:
  virtual ~ScriptEngine() = default;
  // Runs one UTF-8 text to completion in the session's engine.
  virtual ScriptOutcome Run(const std::string& text) = 0;
};

// An engine that runs nothing: it keeps every text it is handed and answers with a set outcome.
class RecordingEngine : public ScriptEngine {
 public:
  ScriptOutcome Run(const std::string& text) override {
    texts.push_back(text);
    return outcome;
  }

  std::vector<std::string> texts;
  ScriptOutcome outcome;
};

}  // namespace hostsim

#endif  // QUENVARLITH_HOSTSIM_HOST_SCRIPT_ENGINE_H
