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

namespace hostsim::model {

// The script classes, one prototype each; an operation names the classes that have it.
enum ScriptClass : unsigned {
  kAppClass = 1u << 0,       // app
  kProjectClass = 1u << 1,   // app.project
  kSettingsClass = 1u << 2,  // app.settings
  kCompClass = 1u << 3,      // CompItem
  kFootageClass = 1u << 4,   // FootageItem
  kFolderClass = 1u << 5,    // FolderItem
  kLayerClass = 1u << 6,     // AVLayer
  kGroupClass = 1u << 7,     // PropertyGroup
  kPropertyClass = 1u << 8,  // Property
  kEaseClass = 1u << 9,      // KeyframeEase
};

enum class OperationKind {
  kAttribute,    // read through a getter; assigning it is refused unless it has an assignment
  kAssignment,   // "name=": the setter of the attribute called name
  kMethod,       // a function member
  kLookup,       // a method that finds an object, and gives null when there is none
  kConstructor,  // the global constructor of its one class
};

struct Operation {
  const char* name;  // as scripts spell it; calls are counted and fault switches name it so
  unsigned classes;  // ScriptClass bits
  OperationKind kind;
  int arity;  // the function's length
  duk_c_function handler;
};

// The whole surface, in the order docs/project-document.md lists it.
const std::vector<Operation>& ScriptSurface();
// The operation of this name, or null.
const Operation* FindOperation(const std::string& name);
// Inside a handler: the operation it was called as (its entry's place is the function's magic).
const Operation& CurrentOperation(duk_context* ctx);

}  // namespace hostsim::model

#endif  // QUENVARLITH_HOSTSIM_MODEL_SCRIPTING_SCRIPT_SURFACE_H
