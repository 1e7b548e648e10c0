// What the stand-in's script engine needs from the rest of the host: where alerts and Info lines
// go, and the object model's globals. The object model implements it; the engine calls it.
//
// Native functions of the object model keep to the rule of native_call.h: they answer and throw
// through it, so that an error names the script's line, and keep no C++ object alive across a
// Duktape call that may throw. The engine keeps its own state in the heap stash under keys that
// begin "hostsim.".
#ifndef QUENVARLITH_HOSTSIM_ENGINE_ENGINE_HOST_H
#define QUENVARLITH_HOSTSIM_ENGINE_ENGINE_HOST_H

#include <string>

struct duk_hthread;
typedef struct duk_hthread duk_context;

namespace hostsim {

class EngineHost {
 public:
  virtual ~EngineHost() = default;
  // alert(text, title): modal in the host; here it is recorded.
  virtual void Alert(const std::string& text, const std::string& title) = 0;
  // writeLn(text): one line on the Info panel.
  virtual void WriteLn(const std::string& text) = 0;
  // Called once, after the heap is made and reduced to the host engine's surface, to define the
  // object model's globals (app, CompItem, KeyframeEase, PropertyType, ...).
  virtual void InstallGlobals(duk_context* ctx) = 0;
  // Around every run: a run starts with fresh counters, and the host closes an undo group that a
  // run left open.
  virtual void BeforeRun() {}
  virtual void AfterRun() {}
};

}  // namespace hostsim

#endif  // QUENVARLITH_HOSTSIM_ENGINE_ENGINE_HOST_H
