// The object model as the script engine sees it: app, the project, compositions, layers, groups,
// properties, KeyframeEase and the host's enumerations, as globals of one Duktape heap. The
// classes and their members are made from the script surface's table (script_surface.h).
#ifndef QUENVARLITH_HOSTSIM_MODEL_SCRIPTING_SCRIPT_BINDINGS_H
#define QUENVARLITH_HOSTSIM_MODEL_SCRIPTING_SCRIPT_BINDINGS_H

#include "duktape.h"
#include "model/scripting/object_model.h"

namespace hostsim::model {

// Defines app, CompItem, FootageItem, FolderItem, AVLayer, PropertyGroup, Property,
// KeyframeEase, PropertyType, KeyframeInterpolationType and PropertyValueType in the heap's
// global object. The model must outlive the heap.
void InstallObjectModel(duk_context* ctx, ObjectModel& model);

}  // namespace hostsim::model

#endif  // QUENVARLITH_HOSTSIM_MODEL_SCRIPTING_SCRIPT_BINDINGS_H
