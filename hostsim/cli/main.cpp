// hostsim: the stand-in host on the command line.
#include <cstring>
#include <iostream>

#include "cli/verbs.h"

namespace {

// Maps the first command-line word to a function and makes that function's return value the exit
// code of the process. main walks kVerbs for an exact, case-sensitive match and hands over the
// arguments that follow the verb, so each verb parses its own options. A missing or unknown verb
// ends in Usage, which prints from the same table.
struct Verb {
  const char* name;
  int (*run)(const hostsim::Args&);
  const char* usage;
};

// Each usage text starts with the verb's own name, because Usage puts only "hostsim" before it,
// and carries its own line breaks and indentation. An entry here is enough for a verb to be both
// listed and run.
const Verb kVerbs[] = {
    {"menu", hostsim::MenuVerb,
     "menu MODULE                 print the Keyframe Assistant menu as the host shows it"},
    {"invoke", hostsim::InvokeVerb,
     "invoke MODULE \"MENU TEXT\" [--dump-invocation FILE]\n"
     "                            run one command; write the text that reached the engine"},
    {"run", hostsim::RunVerb,
     "run SCENARIO.json... [--module MODULE] [--case TEXT] [--timeout SECONDS]\n"
     "       [--host-profile NAME | --every-host-profile]\n"
     "                            run scenario files and report each case"},
    {"exec", hostsim::ExecVerb,
     "exec --module MODULE --project PROJECT.json [--settings FILE]\n"
     "       [--select SELECTION] --command \"MENU TEXT\" [--select ...] [--command ...]\n"
     "       [--save OUT.json] [--plot DIR] [--timeout SECONDS] [--host-profile NAME]\n"
     "                            run commands on a project as a user would; tell what changed"},
    {"plot", hostsim::PlotVerb,
     "plot --project PROJECT.json [--after AFTER.json] [--comp COMP]\n"
     "       --property PATH [--property ...] | --layer PATH [--layer ...]\n"
     "       --out PICTURE.png|PICTURE.svg\n"
     "                            draw properties' value and speed graphs, or layers' bars\n"
     "                            against their keys, before and after"},
    {"eval", hostsim::EvalVerb,
     "eval [--project PROJECT.json] [--settings FILE] [--save OUT.json] [--timeout SECONDS]\n"
     "       FILE.jsx\n"
     "                            run script text in the stand-in, against a project"},
};

// The codes are spelled out by hand and must be kept in step with ExitCode in cli/verbs.h.
int Usage() {
  std::cerr << "usage: hostsim VERB ...\n";
  for (const Verb& verb : kVerbs) std::cerr << "  hostsim " << verb.usage << "\n";
  std::cerr
      << "exit codes: 0 done, 1 failed, 2 usage, 3 module not found, 4 module not loadable,\n"
         "  5 no EntryPointFunc, 6 entry returned an error, 7 no such menu item,\n"
         "  8 command returned an error, 9 the module misbehaved, 10 an input refused (not a\n"
         "  regular file, or too large), 11 a script ran past its --timeout\n";
  return hostsim::kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  // With argc of 2 the range is empty, so a bare verb gets an empty list; the check above keeps
  // argv + 2 within bounds.
  hostsim::Args args(argv + 2, argv + argc);
  for (const Verb& verb : kVerbs) {
    if (std::strcmp(argv[1], verb.name) == 0) return verb.run(args);
  }
  return Usage();
}
