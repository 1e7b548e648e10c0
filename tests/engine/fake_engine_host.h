// A host for the engine alone: it records alerts, Info lines and the runs around it, and defines
// one global of its own so that a test can see InstallGlobals was called after the reduction.
#ifndef QUENVARLITH_TESTS_ENGINE_FAKE_ENGINE_HOST_H
#define QUENVARLITH_TESTS_ENGINE_FAKE_ENGINE_HOST_H

#include <string>
#include <utility>
#include <vector>

#include "engine/duk_engine.h"

namespace quenvarlith_test {

class FakeEngineHost : public hostsim::EngineHost {
 public:
  void Alert(const std::string& text, const std::string& title) override {
    alerts.emplace_back(title, text);
  }
  void WriteLn(const std::string& text) override { lines.push_back(text); }
  void InstallGlobals(duk_context* ctx) override {
    duk_push_string(ctx, "installed");
    duk_put_global_string(ctx, "hostGlobal");
  }
  void BeforeRun() override { ++before_runs; }
  void AfterRun() override { ++after_runs; }

  std::vector<std::pair<std::string, std::string>> alerts;  // (title, text)
  std::vector<std::string> lines;
  int before_runs = 0;
  int after_runs = 0;
};

// The text of a run's result, or of its error when it threw.
inline std::string Text(const hostsim::ScriptOutcome& outcome) {
  if (outcome.error) return "error: " + *outcome.error;
  return outcome.result.value_or("(no result)");
}

}  // namespace quenvarlith_test

#endif  // QUENVARLITH_TESTS_ENGINE_FAKE_ENGINE_HOST_H
