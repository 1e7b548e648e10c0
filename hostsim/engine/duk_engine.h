// The stand-in's script engine: one Duktape heap for one host session, offering plug-in text the
// host engine's ECMAScript 3 surface, toSource, alert, writeLn and the object model's globals.
#ifndef QUENVARLITH_HOSTSIM_ENGINE_DUK_ENGINE_H
#define QUENVARLITH_HOSTSIM_ENGINE_DUK_ENGINE_H

#include <memory>
#include <optional>
#include <string>

#include "duktape.h"
#include "engine/counting_allocator.h"
#include "engine/engine_host.h"
#include "engine/run_limit.h"
#include "host/script_engine.h"

namespace hostsim {

class DukEngine : public ScriptEngine {
 public:
  // Makes the heap, reduces it to the host's surface and lets the host install its globals.
  // Throws std::runtime_error when that fails. With an allocator given, the heap counts into it
  // (it must outlive the engine, so that a test can look at it after the heap is gone).
  explicit DukEngine(EngineHost& host);
  DukEngine(EngineHost& host, CountingAllocator& allocator);
  ~DukEngine() override;
  DukEngine(const DukEngine&) = delete;
  DukEngine& operator=(const DukEngine&) = delete;

  // Runs plug-in text as a program in the session's global scope, between the host's BeforeRun
  // and AfterRun. The result is the text of the last statement's value; an uncaught error ends
  // the run, its message and line go into the error, and the code is code_when_thrown(). A run
  // past the time limit ends with an error saying so, and timed_out set.
  ScriptOutcome Run(const std::string& text) override;

  // Keeps the compiled form of the last text run and, when the next run is of the very same
  // text, runs it again in place of compiling the text anew. A program makes its declarations
  // and literals when it runs, not when it is compiled, so a run of the kept program does all
  // that a run of the text compiled again does; only the compile's time, and the heap the kept
  // program holds, differ. Off by default: the host compiles every text it is handed, and the
  // benchmarks time that. A fuzz target that runs one command a million times turns it on.
  void set_keep_compiled(bool keep) {
    keep_compiled_ = keep;
    if (!keep) kept_text_.reset();
  }

  // The time limit of each run, in seconds; none by default.
  void set_time_limit(std::optional<double> seconds) { time_limit_ = seconds; }
  std::optional<double> time_limit() const { return time_limit_; }

  // Runs host-side text (a benchmark reading what a run left) in the same heap, with JSON in its
  // scope. The text sees the plug-in's globals; its own var declarations stay local to it, and
  // JSON never becomes visible to plug-in text.
  ScriptOutcome EvalHostSide(const std::string& text);

  // The code AEGP_ExecuteScript returns for a run that threw. Which code the host returns is not
  // known; public callers suggest 0.
  A_Err code_when_thrown() const { return code_when_thrown_; }
  void set_code_when_thrown(A_Err code) { code_when_thrown_ = code; }

  duk_context* context() { return ctx_; }
  const CountingAllocator& allocator() const { return *heap_data_.allocator; }

 private:
  void Start();
  // Turns what a protected call left into the outcome; file names the text whose lines an error
  // is reported by (none: the message already has it).
  ScriptOutcome Finish(duk_int_t status, const char* file);

  EngineHost& host_;
  std::unique_ptr<CountingAllocator> own_allocator_;
  HeapData heap_data_;
  duk_context* ctx_ = nullptr;
  A_Err code_when_thrown_ = A_Err_NONE;
  std::optional<double> time_limit_;
  bool keep_compiled_ = false;
  std::optional<std::string> kept_text_;  // the text whose program the heap stash keeps
};

}  // namespace hostsim

#endif  // QUENVARLITH_HOSTSIM_ENGINE_DUK_ENGINE_H
