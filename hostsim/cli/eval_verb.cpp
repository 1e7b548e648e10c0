// The eval verb: runs any script text in the stand-in's engine, for testing the stand-in itself.
#include <fstream>
#include <iostream>
#include <sstream>

#include "duk_engine.h"
#include "verbs.h"

namespace hostsim {

namespace {

// Without a project the host has no object model: alerts and Info lines are printed as they come.
class ConsoleHost : public EngineHost {
 public:
  void Alert(const std::string& text, const std::string& title) override {
    std::cout << "alert [" << title << "]: " << text << "\n";
  }
  void WriteLn(const std::string& text) override { std::cout << "Info: " << text << "\n"; }
  void InstallGlobals(duk_context*) override {}
};

bool ReadFile(const std::string& path, std::string* text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream content;
  content << in.rdbuf();
  *text = content.str();
  return true;
}

}  // namespace

int EvalVerb(const Args& args) {
  if (args.size() != 1) {
    std::cerr << "usage: hostsim eval FILE.jsx\n";
    return kExitUsage;
  }
  std::string text;
  if (!ReadFile(args[0], &text)) {
    std::cerr << "hostsim: cannot read " << args[0] << "\n";
    return kExitUsage;
  }
  ConsoleHost host;
  DukEngine engine(host);
  ScriptOutcome outcome = engine.Run(text);
  if (outcome.error) {
    std::cout << "error: " << *outcome.error << "\n";
    return kExitFailed;
  }
  std::cout << "result: " << outcome.result.value_or("") << "\n";
  return kExitOk;
}

}  // namespace hostsim
