// The object model's script surface, as one table: every operation a script can call on app, the
// project, the settings, compositions, layers, groups, properties and KeyframeEase, with the
// classes that have it, its kind, its arity and the native function that handles it.
//
// The table is the one list of the operations: the bindings define the script classes from it
// (script_bindings.cpp), the object model counts calls and fault switches name operations by its
// names, and a test holds the list in docs/project-document.md to it.
#ifndef QUENVARLITH_HOSTSIM_MODEL_SCRIPTING_SCRIPT_SURFACE_H
#define QUENVARLITH_HOSTSIM_MODEL_SCRIPTING_SCRIPT_SURFACE_H

#include <string>
#include <vector>

#include "duktape.h"
#include "model/behaviour/fault_switches.h"
#include "model/project/project.h"
#include "model/scripting/operation.h"

namespace hostsim::model {

// The whole surface, in the order docs/project-document.md lists it.
const std::vector<Operation>& ScriptSurface();
// The operation of this name, or null.
const Operation* FindOperation(const std::string& name);
// Inside a handler: the operation it was called as (its entry's place is the function's magic).
const Operation& CurrentOperation(duk_context* ctx);

// Adds a fault switch for an operation of the surface. Throws std::invalid_argument for a name
// the surface does not have (FaultSwitches knows no surface) and for what FaultSwitches::Add
// refuses.
void AddFaultSwitch(FaultSwitches& switches, const FaultSwitch& fault, const Project& project);

}  // namespace hostsim::model

#endif  // QUENVARLITH_HOSTSIM_MODEL_SCRIPTING_SCRIPT_SURFACE_H
