// The Utility suite: AEGP_ExecuteScript, which runs a text in the session's script engine and
// hands the outcome back in memory handles, and AEGP_ReportInfo, which shows a module's text.
// Their calls and the host's work for them.

#include "host/host_session.h"
#include "host/suites.h"

namespace hostsim {

namespace {

A_Err ReportInfo(AEGP_PluginID id, const A_char* text) {
  HostSession& s = HostSession::Current();
  return s.CallFromModule("AEGP_ReportInfo", [&] { return s.ReportInfo(id, text); });
}

A_Err ExecuteScript(AEGP_PluginID id, const A_char* script, const A_Boolean platform_encoding,
                    AEGP_MemHandle* result, AEGP_MemHandle* error) {
  HostSession& s = HostSession::Current();
  return s.CallFromModule("AEGP_ExecuteScript", [&] {
    return s.ExecuteScript(id, script, platform_encoding, result, error);
  });
}

}  // namespace

// Slots are filled by position, and the empty braces zero the ones not played. ReportInfo comes
// first here and in the older table, so one function serves both.
const AEGP_UtilitySuite13 kUtilitySuite13 = {ReportInfo, {}, ExecuteScript, {}};
const AEGP_UtilitySuiteAnyVersion kUtilitySuiteOlder = {ReportInfo};

A_Err HostSession::ReportInfo(AEGP_PluginID id, const A_char* text) {
  // A wrong id is recorded but does not stop the report: the text is still kept and shown.
  if (id != kPluginId) Misbehaved("AEGP_ReportInfo with another plug-in's id");
  if (text == nullptr) {
    Misbehaved("AEGP_ReportInfo with a null text");
    return A_Err_PARAMETER;
  }
  reports_.push_back(text);
  // Calling an empty std::function throws, so without a display the text is only stored.
  if (show_report_) show_report_(reports_.back());
  return A_Err_NONE;
}

A_Err HostSession::ExecuteScript(AEGP_PluginID id, const A_char* script,
                                 A_Boolean platform_encoding, AEGP_MemHandle* result,
                                 AEGP_MemHandle* error) {
  if (id != kPluginId) Misbehaved("AEGP_ExecuteScript with another plug-in's id");
  if (script == nullptr) {
    Misbehaved("AEGP_ExecuteScript with a null script");
    return A_Err_PARAMETER;
  }
  // Recorded only; the script goes to the engine unchanged.
  if (platform_encoding) Misbehaved("AEGP_ExecuteScript asked for the platform encoding");
  // The engine runs even when the plan replaces its outcome below, so the script's effects still
  // happen and a RecordingEngine still keeps the text.
  ScriptOutcome outcome = engine_.Run(script);
  if (faults_.script_handles) {
    const FaultPlan::ScriptHandles& handles = *faults_.script_handles;
    outcome.code = handles.code;
    if (!handles.fill_result) {
      outcome.result.reset();
    } else if (!outcome.result) {
      // The plan asked for a filled result handle, so a text is supplied when the engine gave
      // none; a result it did give is kept.
      outcome.result = "undefined";
    }
    if (!handles.fill_error) {
      // The error text is chosen in order: none when fill_error is off, then the plan's own text,
      // then the engine's, and last a stock message, so fill_error always yields a handle.
      outcome.error.reset();
    } else if (handles.error_text) {
      outcome.error = handles.error_text;
    } else if (!outcome.error) {
      outcome.error = "Error: the script failed";
    }
  }
  // A module may pass null for either out-pointer; that text is then dropped and no handle is
  // allocated that nobody could free.
  if (result != nullptr) {
    *result = nullptr;
    if (outcome.result) {
      *result = handles_.AllocateText("script result", *outcome.result);
      handed_out_.push_back(*result);
    }
  }
  if (error != nullptr) {
    *error = nullptr;
    if (outcome.error) {
      // For the text "abc" the block is 3 bytes when unterminated and 4 otherwise, so a reader
      // that relies on a terminating zero would run past the shorter one.
      const bool unterminated =
          faults_.script_handles && faults_.script_handles->error_unterminated;
      *error = unterminated ? handles_.AllocateBytes("script error", *outcome.error)
                            : handles_.AllocateText("script error", *outcome.error);
      handed_out_.push_back(*error);
    }
  }
  // The code does not depend on the handles: a failing run may still have filled them, and the
  // module owes a free for each one it received.
  return outcome.code;
}

}  // namespace hostsim
