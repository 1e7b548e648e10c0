// The verbs that load a module and work its menu: menu and invoke.
#include <fstream>
#include <iostream>

#include "cli/verbs.h"

namespace hostsim {

// Gives each way a load can fail its own exit code, and kExitOk (0) otherwise, so callers can
// return any other result as it is.
int LoadForCommandLine(HostSession& session, const std::string& module_path) {
  HostSession::LoadResult loaded = session.LoadModule(module_path);
  switch (loaded.status) {
    case LoadedModule::Status::kNotFound:
      std::cerr << "hostsim: " << loaded.message
                << "\n  (build it with cmake --build, or check the path)\n";
      return kExitModuleNotFound;
    case LoadedModule::Status::kNotLoadable:
      std::cerr << "hostsim: " << loaded.message << "\n";
      return kExitModuleNotLoadable;
    case LoadedModule::Status::kNoEntryPoint:
      std::cerr << "hostsim: " << loaded.message << "\n";
      return kExitNoEntryPoint;
    case LoadedModule::Status::kLoaded:
      break;
  }
  // Reached only for a loaded module. Loading and entering are separate steps: a module can load
  // well and still have its entry function return an error.
  if (loaded.entry_code != A_Err_NONE) {
    std::cerr << "hostsim: " << loaded.message << "\n";
    return kExitEntryFailed;
  }
  return kExitOk;
}

// Prints each thing the module did wrong but gives the same single code however many there are.
int ReportMisbehaviour(const HostSession& session) {
  if (session.misbehaviour().empty()) return kExitOk;
  for (const std::string& what : session.misbehaviour()) {
    std::cerr << "hostsim: the module misbehaved: " << what << "\n";
  }
  return kExitMisbehaved;
}

int MenuVerb(const Args& args) {
  if (args.size() != 1) {
    std::cerr << "usage: hostsim menu MODULE\n";
    return kExitUsage;
  }
  // Declared before the session built on it, so it is destroyed after the session.
  RecordingEngine engine;
  HostSession session(engine);
  if (int code = LoadForCommandLine(session, args[0])) return code;
  // An error from the hook does not keep the menu from being printed; it is told after the items
  // and leaves the exit code as it is.
  A_Err err = session.UpdateMenus();
  std::cout << "Animation > Keyframe Assistant\n";
  for (const MenuItem& item : session.keyframe_assistant_menu().items()) {
    std::cout << (item.enabled ? "  [enabled]  " : "  [disabled] ") << item.text << "\n";
  }
  if (err != A_Err_NONE)
    std::cerr << "hostsim: the update-menu hook returned error code " << err << "\n";
  return ReportMisbehaviour(session);
}

int InvokeVerb(const Args& args) {
  std::string module_path, menu_text, dump_path;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--dump-invocation" && i + 1 < args.size()) {
      dump_path = args[++i];
    } else if (module_path.empty()) {
      module_path = args[i];
    } else if (menu_text.empty()) {
      menu_text = args[i];
    } else {
      // A third plain word is one too many. Clearing the module path makes the test below fail, so
      // the usage is printed.
      module_path.clear();
      break;
    }
  }
  if (module_path.empty() || menu_text.empty()) {
    std::cerr << "usage: hostsim invoke MODULE \"MENU TEXT\" [--dump-invocation FILE]\n";
    return kExitUsage;
  }
  RecordingEngine engine;
  HostSession session(engine);
  if (int code = LoadForCommandLine(session, module_path)) return code;
  // Lets the module's hook set the state of its items before the command is looked for among them.
  session.UpdateMenus();
  HostSession::DispatchResult dispatched = session.DispatchMenuText(menu_text);
  if (!dispatched.found) {
    std::cerr << "hostsim: the Keyframe Assistant menu has no item \"" << menu_text
              << "\" (hostsim menu MODULE lists them)\n";
    return kExitNoSuchCommand;
  }
  if (!dump_path.empty()) {
    // Binary, so the text reaches the file byte for byte, without line ends being translated on
    // Windows.
    std::ofstream out(dump_path, std::ios::binary);
    // Only the last text is written, even if the command ran several scripts; if it ran none, the
    // file is left empty.
    if (!engine.texts.empty()) out << engine.texts.back();
    if (!out) {
      std::cerr << "hostsim: cannot write " << dump_path << "\n";
      return kExitFailed;
    }
  }
  std::cout << "\"" << menu_text << "\": " << engine.texts.size() << " script run(s), "
            << (dispatched.handled ? "handled" : "not handled") << ", code " << dispatched.code
            << "\n";
  // Misbehaviour outranks the command's own error code, which the line above has already printed.
  if (int code = ReportMisbehaviour(session)) return code;
  return dispatched.code == A_Err_NONE ? kExitOk : kExitCommandFailed;
}

}  // namespace hostsim
