/*
 * Builds the script side of the object model in a Duktape context. For each script class it makes
 * a prototype, fills it from the table of operations, gives it a global constructor where the
 * class has one, and then adds the app object and the enumerations as globals. Each native
 * function made from a table entry carries that entry's place as its magic, which is how one
 * refusing setter can name whichever attribute was assigned. The helpers work on the value stack
 * and depend on its exact layout, so a push or pop added in one shifts the relative indices after
 * it.
 */
#include "model/scripting/script_bindings.h"

#include <initializer_list>
#include <string>
#include <utility>

#include "engine/native_call.h"
#include "model/scripting/script_objects.h"
#include "model/scripting/script_surface.h"

namespace hostsim::model {
namespace {

// The script classes, in the order their prototypes are made, with the global constructor a
// script sees (for instanceof) where it has one.
struct ClassGlobal {
  ScriptClass script_class;
  // Null for a class that gets a prototype but no global name.
  const char* global;
};
const ClassGlobal kClasses[] = {
    {kAppClass, nullptr},         {kProjectClass, nullptr},       {kSettingsClass, nullptr},
    {kCompClass, "CompItem"},     {kFootageClass, "FootageItem"}, {kFolderClass, "FolderItem"},
    {kLayerClass, "AVLayer"},     {kGroupClass, "PropertyGroup"}, {kPropertyClass, "Property"},
    {kEaseClass, "KeyframeEase"},
};

// The name comes from the function's magic, so this must be pushed with the attribute's own entry.
duk_ret_t RefuseAssignment(duk_context* ctx) {
  return ThrowScriptErrorf(ctx, DUK_ERR_ERROR, "Unable to set \"%s\" because it is read-only.",
                           CurrentOperation(ctx).name);
}

duk_ret_t RefuseConstruction(duk_context* ctx) {
  return ThrowScriptError(ctx, DUK_ERR_TYPE_ERROR,
                          "Objects of this class are made by the host only.");
}

// Pushes a native function for the surface's entry op: the function finds its entry again by its
// magic, the entry's place in the table.
void PushFunction(duk_context* ctx, const Operation& op, duk_c_function function, duk_idx_t arity) {
  duk_push_c_function(ctx, function, arity);
  // The subtraction gives the index only if op refers to the table's own element; a copy of the
  // entry would give a meaningless magic.
  duk_set_magic(ctx, -1, static_cast<duk_int_t>(&op - ScriptSurface().data()));
}

void PushHandler(duk_context* ctx, const Operation& op) {
  PushFunction(ctx, op, op.handler, op.arity);
}

// An attribute: its getter, and the setter of its assignment or one that refuses.
void DefineAttribute(duk_context* ctx, duk_idx_t target, const Operation& attribute) {
  // A relative index such as -1 would point at the name once that is pushed, so it is made
  // absolute first.
  target = duk_normalize_index(ctx, target);
  duk_push_string(ctx, attribute.name);
  PushHandler(ctx, attribute);
  // For an attribute "inPoint" this looks up "inPoint=".
  const Operation* assignment = FindOperation(std::string(attribute.name) + "=");
  if (assignment != nullptr) {
    PushHandler(ctx, *assignment);
  } else {
    PushFunction(ctx, attribute, RefuseAssignment, 1);
  }
  // Takes the key, getter and setter in the order pushed. Scripts cannot redefine or delete the
  // attribute, as it is not configurable.
  duk_def_prop(ctx, target,
               DUK_DEFPROP_HAVE_GETTER | DUK_DEFPROP_HAVE_SETTER | DUK_DEFPROP_CLEAR_ENUMERABLE |
                   DUK_DEFPROP_CLEAR_CONFIGURABLE);
}

// Unlike an attribute, a method stays writable and configurable, so a script can replace it.
void DefineMethod(duk_context* ctx, duk_idx_t target, const Operation& method) {
  target = duk_normalize_index(ctx, target);
  duk_push_string(ctx, method.name);
  PushHandler(ctx, method);
  duk_def_prop(ctx, target,
               DUK_DEFPROP_HAVE_VALUE | DUK_DEFPROP_SET_WRITABLE | DUK_DEFPROP_CLEAR_ENUMERABLE |
                   DUK_DEFPROP_SET_CONFIGURABLE);
}

// Defines the value on the stack top as a global, and pops it.
void DefineGlobal(duk_context* ctx, const char* name) {
  duk_push_global_object(ctx);
  duk_push_string(ctx, name);
  // The stack is value, global object, name: -3 is the value. After the copy, -3 is the global
  // object.
  duk_dup(ctx, -3);
  duk_def_prop(ctx, -3,
               DUK_DEFPROP_HAVE_VALUE | DUK_DEFPROP_SET_WRITABLE | DUK_DEFPROP_CLEAR_ENUMERABLE |
                   DUK_DEFPROP_SET_CONFIGURABLE);
  duk_pop_2(ctx);
}

// The global constructor whose prototype is on the stack top: the surface's constructor of the
// class, or one that refuses.
void DefineConstructor(duk_context* ctx, ScriptClass script_class, const char* global) {
  const Operation* made = nullptr;
  for (const Operation& op : ScriptSurface()) {
    // Compares for equality, not by bit, as a constructor entry belongs to exactly one class.
    if (op.kind == OperationKind::kConstructor && op.classes == script_class) made = &op;
  }
  if (made != nullptr) {
    PushHandler(ctx, *made);
  } else {
    duk_push_c_function(ctx, RefuseConstruction, 0);
  }
  duk_push_string(ctx, "prototype");
  duk_dup(ctx, -3);
  // Here -3 is the constructor, and instanceof reads this property.
  duk_def_prop(ctx, -3, DUK_DEFPROP_HAVE_VALUE | DUK_DEFPROP_CLEAR_WRITABLE);
  duk_push_string(ctx, "constructor");
  duk_dup(ctx, -2);
  // The link back: with prototype, constructor, key and copy on the stack, -4 is the prototype.
  duk_def_prop(ctx, -4,
               DUK_DEFPROP_HAVE_VALUE | DUK_DEFPROP_SET_WRITABLE | DUK_DEFPROP_CLEAR_ENUMERABLE);
  // Has to come before DefineGlobal, which pops the constructor.
  if (script_class == kEaseClass) KeepEaseConstructor(ctx);
  DefineGlobal(ctx, global);
}

void DefineEnumeration(duk_context* ctx, const char* name,
                       std::initializer_list<std::pair<const char*, int>> members) {
  duk_push_object(ctx);
  for (const auto& [member, value] : members) {
    duk_push_int(ctx, value);
    duk_put_prop_string(ctx, -2, member);
  }
  DefineGlobal(ctx, name);
}

}  // namespace

void InstallObjectModel(duk_context* ctx, ObjectModel& model) {
  KeepModel(ctx, model);
  for (const ClassGlobal& entry : kClasses) {
    PushNewPrototype(ctx, entry.script_class);
    for (const Operation& op : ScriptSurface()) {
      // An entry with classes 8 | 64 = 72 is defined on the prototypes of both CompItem (8) and
      // AVLayer (64), and passed over for FootageItem, as 72 & 16 is 0.
      if ((op.classes & entry.script_class) == 0) continue;
      // Assignments and constructors match neither test: DefineAttribute and DefineConstructor
      // look them up themselves.
      if (op.kind == OperationKind::kAttribute) DefineAttribute(ctx, -1, op);
      if (op.kind == OperationKind::kMethod || op.kind == OperationKind::kLookup) {
        DefineMethod(ctx, -1, op);
      }
    }
    if (entry.script_class == kEaseClass) DefineEaseInfluence(ctx);
    if (entry.global != nullptr) DefineConstructor(ctx, entry.script_class, entry.global);
    duk_pop(ctx);
  }
  // Comes after the loop, which makes the prototype of kAppClass.
  PushPlain(ctx, kAppClass);
  DefineGlobal(ctx, "app");

  DefineEnumeration(ctx, "PropertyType",
                    {{"PROPERTY", PropertyTypeOf(NodeType::kProperty)},
                     {"NAMED_GROUP", PropertyTypeOf(NodeType::kNamedGroup)},
                     {"INDEXED_GROUP", PropertyTypeOf(NodeType::kIndexedGroup)}});
  DefineEnumeration(ctx, "KeyframeInterpolationType",
                    {{"LINEAR", static_cast<int>(Interpolation::kLinear)},
                     {"BEZIER", static_cast<int>(Interpolation::kBezier)},
                     {"HOLD", static_cast<int>(Interpolation::kHold)}});
  // These values are written out, while the two enumerations above take theirs from the model and
  // follow a change there.
  DefineEnumeration(ctx, "PropertyValueType",
                    {{"NO_VALUE", 6412},
                     {"ThreeD_SPATIAL", 6413},
                     {"ThreeD", 6414},
                     {"TwoD_SPATIAL", 6415},
                     {"TwoD", 6416},
                     {"OneD", 6417},
                     {"COLOR", 6418},
                     {"CUSTOM_VALUE", 6419},
                     {"MARKER", 6420},
                     {"LAYER_INDEX", 6421},
                     {"MASK_INDEX", 6422},
                     {"SHAPE", 6423},
                     {"TEXT_DOCUMENT", 6424}});
}

}  // namespace hostsim::model
