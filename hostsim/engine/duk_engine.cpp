#include "engine/duk_engine.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "engine/es3_surface.h"
#include "engine/native_call.h"
#include "engine/to_source.h"

namespace hostsim {

namespace {

// Duktape reports errors by longjmp, which skips C++ destructors: the native functions below
// keep to the rule of native_call.h.

// Heap stash keys: what the engine keeps out of the plug-in's reach.
const char kStashHost[] = "hostsim.host";
const char kStashLineOf[] = "hostsim.lineOf";
const char kStashFileOf[] = "hostsim.fileOf";
const char kStashHostEval[] = "hostsim.hostEval";
const char kStashKeptProgram[] = "hostsim.keptProgram";

// The file names errors carry: plug-in text, and host-side text (Duktape's name for eval code).
const char kScriptName[] = "script";
const char kHostSideName[] = "input";

// The evaluator of host-side text: a direct eval inside a function whose scope holds JSON, with
// its own references so that a plug-in that replaces eval or JSON changes nothing here.
const char kHostEvalFactory[] = R"js((function (hostEval, json) {
  return function (text) {
    var JSON = json, eval = hostEval;
    return eval(text);
  };
})(eval, JSON))js";

// The heap's allocation functions: the counting allocator, reached through the heap's data.
void* HeapAlloc(void* udata, size_t size) {
  return CountingAllocator::Alloc(static_cast<HeapData*>(udata)->allocator, size);
}
void* HeapRealloc(void* udata, void* block, size_t size) {
  return CountingAllocator::Realloc(static_cast<HeapData*>(udata)->allocator, block, size);
}
void HeapFree(void* udata, void* block) {
  CountingAllocator::Free(static_cast<HeapData*>(udata)->allocator, block);
}

void Fatal(void*, const char* message) {
  std::fprintf(stderr, "hostsim: the script engine failed beyond recovery: %s\n",
               message == nullptr ? "" : message);
  std::abort();
}

EngineHost& HostOf(duk_context* ctx) {
  duk_push_heap_stash(ctx);
  duk_get_prop_string(ctx, -1, kStashHost);
  auto* host = static_cast<EngineHost*>(duk_get_pointer(ctx, -1));
  duk_pop_2(ctx);
  return *host;
}

// alert(text, title): the text and the title as strings; no title is an empty one.
duk_ret_t Alert(duk_context* ctx) {
  const char* text = duk_to_string(ctx, 0);
  const char* title = duk_is_undefined(ctx, 1) ? "" : duk_to_string(ctx, 1);
  EngineHost& host = HostOf(ctx);
  return Answer(
      ctx,
      [&] {
        host.Alert(AsHostText(text), AsHostText(title));
        return 0;
      },
      "the host could not show the alert");
}

// writeLn(text): one line on the Info panel.
duk_ret_t WriteLn(duk_context* ctx) {
  const char* text = duk_is_undefined(ctx, 0) ? "" : duk_to_string(ctx, 0);
  EngineHost& host = HostOf(ctx);
  return Answer(
      ctx,
      [&] {
        host.WriteLn(AsHostText(text));
        return 0;
      },
      "the host could not write to the Info panel");
}

void DefineGlobalFunction(duk_context* ctx, const char* name, duk_c_function function,
                          duk_idx_t nargs) {
  duk_push_global_object(ctx);
  duk_push_string(ctx, name);
  duk_push_c_function(ctx, function, nargs);
  duk_def_prop(ctx, -3,
               DUK_DEFPROP_HAVE_VALUE | DUK_DEFPROP_SET_WRITABLE | DUK_DEFPROP_CLEAR_ENUMERABLE |
                   DUK_DEFPROP_SET_CONFIGURABLE);
  duk_pop(ctx);
}

// Keeps in the heap stash what the engine needs once the surface is reduced: the getter of an
// error's line, and the evaluator of host-side text (which holds JSON).
void KeepEngineBuiltins(duk_context* ctx) {
  duk_push_heap_stash(ctx);
  duk_get_global_string(ctx, "Error");
  duk_get_prop_string(ctx, -1, "prototype");
  const char* const kept[][2] = {{"lineNumber", kStashLineOf}, {"fileName", kStashFileOf}};
  for (const auto& [name, key] : kept) {
    duk_push_string(ctx, name);
    duk_get_prop_desc(ctx, -2, 0);
    duk_get_prop_string(ctx, -1, "get");
    duk_put_prop_string(ctx, -5, key);
    duk_pop(ctx);
  }
  duk_pop_2(ctx);

  duk_push_string(ctx, kHostEvalFactory);
  duk_push_string(ctx, "host side");
  duk_compile(ctx, DUK_COMPILE_EVAL);
  duk_call(ctx, 0);
  duk_put_prop_string(ctx, -2, kStashHostEval);
  duk_pop(ctx);
}

duk_ret_t Prepare(duk_context* ctx, void* host) {
  duk_push_heap_stash(ctx);
  duk_push_pointer(ctx, host);
  duk_put_prop_string(ctx, -2, kStashHost);
  duk_pop(ctx);
  KeepEngineBuiltins(ctx);
  ReduceToEs3Surface(ctx);
  InstallToSource(ctx);
  DefineGlobalFunction(ctx, "alert", Alert, 2);
  DefineGlobalFunction(ctx, "writeLn", WriteLn, 1);
  return 0;
}

duk_ret_t InstallHostGlobals(duk_context* ctx, void* host) {
  return Answer(
      ctx,
      [&] {
        static_cast<EngineHost*>(host)->InstallGlobals(ctx);
        return 0;
      },
      "the object model failed to install its globals");
}

struct ProgramRun {
  const std::string* text;
  bool reuse = false;  // the stash's kept program is the text's
  bool keep = false;   // keep the program compiled from the text in the stash
  bool kept = false;
  bool compiled = false;
};

// Compiles and runs the text as a program, or runs the kept program of the same text; leaves the
// text of its completion value.
duk_ret_t RunProgram(duk_context* ctx, void* udata) {
  auto* run = static_cast<ProgramRun*>(udata);
  if (run->reuse) {
    duk_push_heap_stash(ctx);
    duk_get_prop_string(ctx, -1, kStashKeptProgram);
    duk_remove(ctx, -2);
  } else {
    duk_push_lstring(ctx, run->text->data(), run->text->size());
    duk_push_string(ctx, kScriptName);
    duk_compile(ctx, 0);
    if (run->keep) {
      duk_push_heap_stash(ctx);
      duk_dup(ctx, -2);
      duk_put_prop_string(ctx, -2, kStashKeptProgram);
      duk_pop(ctx);
      run->kept = true;
    }
  }
  run->compiled = true;
  duk_call(ctx, 0);
  duk_to_string(ctx, -1);
  return 1;
}

duk_ret_t RunHostSide(duk_context* ctx, void* udata) {
  const auto* text = static_cast<const std::string*>(udata);
  duk_push_heap_stash(ctx);
  duk_get_prop_string(ctx, -1, kStashHostEval);
  duk_push_lstring(ctx, text->data(), text->size());
  duk_call(ctx, 1);
  duk_to_string(ctx, -1);
  return 1;
}

// The line at which the error given was thrown in the text named file: a number, or undefined
// for a thrown value that is not an error or one that names another place (an error thrown by a
// native function with duk_error names the C++ source).
duk_ret_t LineOfError(duk_context* ctx, void* file) {
  // A safe call sees the caller's whole stack: the argument is on its top.
  const duk_idx_t error = duk_get_top_index(ctx);
  if (!duk_is_error(ctx, error)) {
    duk_push_undefined(ctx);
    return 1;
  }
  duk_push_heap_stash(ctx);
  const duk_idx_t stash = duk_get_top_index(ctx);
  duk_get_prop_string(ctx, stash, kStashFileOf);
  duk_dup(ctx, error);
  duk_call_method(ctx, 0);
  const bool ours = duk_is_string(ctx, -1) &&
                    std::strcmp(duk_get_string(ctx, -1), static_cast<const char*>(file)) == 0;
  if (!ours) {
    duk_push_undefined(ctx);
    return 1;
  }
  duk_get_prop_string(ctx, stash, kStashLineOf);
  duk_dup(ctx, error);
  duk_call_method(ctx, 0);
  return 1;
}

std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", seconds);
  return text;
}

}  // namespace

DukEngine::DukEngine(EngineHost& host)
    : host_(host), own_allocator_(new CountingAllocator), heap_data_{own_allocator_.get(), {}} {
  Start();
}

DukEngine::DukEngine(EngineHost& host, CountingAllocator& allocator)
    : host_(host), heap_data_{&allocator, {}} {
  Start();
}

void DukEngine::Start() {
  ctx_ = duk_create_heap(HeapAlloc, HeapRealloc, HeapFree, &heap_data_, Fatal);
  if (ctx_ == nullptr) throw std::runtime_error("cannot create the script engine's heap");
  const char* failed = nullptr;
  if (duk_safe_call(ctx_, Prepare, &host_, 0, 1) != DUK_EXEC_SUCCESS) {
    failed = "cannot reduce the script engine to the host's surface: ";
  } else {
    duk_pop(ctx_);
    if (duk_safe_call(ctx_, InstallHostGlobals, &host_, 0, 1) != DUK_EXEC_SUCCESS) {
      failed = "cannot install the object model's globals: ";
    }
  }
  if (failed != nullptr) {
    std::string message = failed + std::string(duk_safe_to_string(ctx_, -1));
    duk_destroy_heap(ctx_);
    ctx_ = nullptr;
    throw std::runtime_error(message);
  }
  duk_pop(ctx_);
}

DukEngine::~DukEngine() {
  if (ctx_ != nullptr) duk_destroy_heap(ctx_);
}

// Turns what a protected call left on the stack into the outcome, and empties the stack.
ScriptOutcome DukEngine::Finish(duk_int_t status, const char* file) {
  ScriptOutcome outcome;
  if (status == DUK_EXEC_SUCCESS) {
    const char* result = duk_get_string(ctx_, -1);
    if (result != nullptr) outcome.result = AsHostText(result);
    duk_pop(ctx_);
    return outcome;
  }
  outcome.code = code_when_thrown_;
  double line = 0;
  if (file != nullptr) {
    duk_dup(ctx_, -1);
    if (duk_safe_call(ctx_, LineOfError, const_cast<char*>(file), 1, 1) == DUK_EXEC_SUCCESS &&
        duk_is_number(ctx_, -1)) {
      line = duk_get_number(ctx_, -1);
    }
    duk_pop(ctx_);
  }
  std::string error = AsHostText(duk_safe_to_string(ctx_, -1));
  duk_pop(ctx_);
  if (line > 0) error += " (line " + std::to_string(static_cast<long>(line)) + ")";
  outcome.error = error;
  return outcome;
}

ScriptOutcome DukEngine::Run(const std::string& text) {
  host_.BeforeRun();
  ProgramRun run{&text};
  run.reuse = keep_compiled_ && kept_text_ == text;
  run.keep = keep_compiled_ && !run.reuse;
  heap_data_.limit.Start(time_limit_);
  duk_int_t status = duk_safe_call(ctx_, RunProgram, &run, 0, 1);
  if (run.keep) kept_text_ = run.kept ? std::optional<std::string>(text) : std::nullopt;
  const bool timed_out = heap_data_.limit.passed();
  heap_data_.limit.Stop();
  // A syntax error's message already names its line.
  ScriptOutcome outcome = Finish(status, run.compiled ? kScriptName : nullptr);
  if (timed_out && outcome.error) {
    outcome.timed_out = true;
    *outcome.error = "the script ran longer than its time limit of " + Seconds(*time_limit_) +
                     " s and was ended (" + *outcome.error + ")";
  }
  host_.AfterRun();
  return outcome;
}

ScriptOutcome DukEngine::EvalHostSide(const std::string& text) {
  duk_int_t status = duk_safe_call(ctx_, RunHostSide, const_cast<std::string*>(&text), 0, 1);
  return Finish(status, kHostSideName);
}

}  // namespace hostsim
