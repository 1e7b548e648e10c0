// One operation of the object model's script surface (script_surface.h): its name, the script
// classes that have it, its kind, its arity and the native function that handles it. The object
// model's operations take their entry, so they need this and not the table of handlers.
#ifndef QUENVARLITH_HOSTSIM_MODEL_SCRIPTING_OPERATION_H
#define QUENVARLITH_HOSTSIM_MODEL_SCRIPTING_OPERATION_H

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

}  // namespace hostsim::model

#endif  // QUENVARLITH_HOSTSIM_MODEL_SCRIPTING_OPERATION_H
