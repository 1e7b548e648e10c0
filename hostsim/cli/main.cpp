// hostsim: the stand-in host on the command line.
#include <cstring>
#include <iostream>

#include "verbs.h"

namespace {

struct Verb {
  const char* name;
  int (*run)(const hostsim::Args&);
  const char* usage;
};

const Verb kVerbs[] = {
    {"menu", hostsim::MenuVerb,
     "menu MODULE                 print the Keyframe Assistant menu as the host shows it"},
    {"invoke", hostsim::InvokeVerb,
     "invoke MODULE \"MENU TEXT\" [--dump-invocation FILE]\n"
     "                            run one command; write the text that reached the engine"},
    {"eval", hostsim::EvalVerb,
     "eval FILE.jsx                run script text in the stand-in's engine"},
};

int Usage() {
  std::cerr << "usage: hostsim VERB ...\n";
  for (const Verb& verb : kVerbs) std::cerr << "  hostsim " << verb.usage << "\n";
  std::cerr << "exit codes: 0 done, 1 failed, 2 usage, 3 module not found, 4 module not loadable,\n"
               "  5 no EntryPointFunc, 6 entry returned an error, 7 no such menu item,\n"
               "  8 command returned an error, 9 the module misbehaved\n";
  return hostsim::kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  hostsim::Args args(argv + 2, argv + argc);
  for (const Verb& verb : kVerbs) {
    if (std::strcmp(argv[1], verb.name) == 0) return verb.run(args);
  }
  return Usage();
}
