/*
 * Builds, drives and takes down the engine, the session and the module around one lasting host
 * model. Start makes the engine, the observer and the session in that order, since each refers to
 * the one before, and Stop drops them in reverse. The host model, the recorded runs and the
 * earlier misbehaviour stay outside those three and so survive Restart. Start must come before
 * commands, menu texts or scripts, which use the session or engine unchecked.
 */
#include "stand_in.h"

namespace hostsim {

// Hands the session's runs to the engine and keeps each outcome, which the module itself frees
// unread.
class StandIn::ObservedEngine : public ScriptEngine {
 public:
  ObservedEngine(DukEngine& engine, std::vector<ScriptRun>& runs, const std::string& origin)
      : engine_(engine), runs_(runs), origin_(origin) {}
  ScriptOutcome Run(const std::string& text) override {
    ScriptOutcome outcome = engine_.Run(text);
    runs_.push_back({origin_, outcome});
    return outcome;
  }

 private:
  DukEngine& engine_;
  std::vector<ScriptRun>& runs_;
  const std::string& origin_;
};

StandIn::StandIn(const std::string& settings_file, const std::string& module_path)
    : module_path_(module_path), host_(settings_file) {}

// Stops explicitly because runs_ and origin_ are declared after session_ and would otherwise be
// destroyed first, while the observer still refers to them.
StandIn::~StandIn() {
  Stop();
}

void StandIn::Stop() {
  if (session_) {
    // Copied out before the session goes, or Misbehaviour would lose it.
    for (const std::string& what : session_->misbehaviour()) {
      earlier_misbehaviour_.push_back(what);
    }
  }
  session_.reset();
  observed_.reset();
  engine_.reset();
}

std::string StandIn::Start() {
  engine_ = std::make_unique<DukEngine>(host_);
  engine_->set_code_when_thrown(code_when_thrown_);
  engine_->set_time_limit(time_limit_);
  observed_ = std::make_unique<ObservedEngine>(*engine_, runs_, origin_);
  session_ = std::make_unique<HostSession>(*observed_);
  session_->set_report_display(
      [this](const std::string& text) { host_.Alert(text, HostSession::kReportTitle); });
  if (module_path_.empty()) return {};
  HostSession::LoadResult loaded = session_->LoadModule(module_path_);
  if (loaded.status != LoadedModule::Status::kLoaded) return loaded.message;
  if (loaded.entry_code != A_Err_NONE) return loaded.message;
  return {};
}

std::string StandIn::Restart() {
  Stop();
  host_.Restart();
  return Start();
}

void StandIn::set_code_when_thrown(A_Err code) {
  code_when_thrown_ = code;
  if (engine_) engine_->set_code_when_thrown(code);
}

void StandIn::set_time_limit(std::optional<double> seconds) {
  time_limit_ = seconds;
  if (engine_) engine_->set_time_limit(seconds);
}

StandIn::CommandResult StandIn::RunCommand(const std::string& menu_text) {
  CommandResult result;
  // The hooks must run first, as they may change whether the item is enabled. A disabled item
  // still counts as found.
  session_->UpdateMenus();
  const MenuItem* item = session_->keyframe_assistant_menu().FindText(menu_text);
  if (item == nullptr) return result;
  result.found = true;
  result.enabled = item->enabled;
  if (!result.enabled) return result;
  // The observer holds a reference to origin_, so runs made during the dispatch are recorded under
  // the menu text.
  origin_ = menu_text;
  result.code = session_->DispatchMenuText(menu_text).code;
  origin_ = "script";
  return result;
}

std::vector<std::string> StandIn::MenuTexts() const {
  std::vector<std::string> texts;
  for (const MenuItem& item : session_->keyframe_assistant_menu().items()) {
    texts.push_back(item.text);
  }
  return texts;
}

ScriptOutcome StandIn::RunScript(const std::string& text) {
  // This bypasses the observer, so the run is recorded here, once.
  ScriptOutcome outcome = engine_->Run(text);
  runs_.push_back({"script", outcome});
  return outcome;
}

std::vector<std::string> StandIn::Misbehaviour() const {
  std::vector<std::string> all;
  for (const std::string& what : earlier_misbehaviour_) all.push_back("module: " + what);
  if (session_) {
    for (const std::string& what : session_->misbehaviour()) all.push_back("module: " + what);
  }
  for (const std::string& what : host_.misbehaviour()) all.push_back("script: " + what);
  return all;
}

}  // namespace hostsim
