/*
 * Turns model objects, key values and eases into Duktape values, and reads script arguments back
 * into plain structs. KeepModel fills the heap stash that the rest depends on: ModelOf takes the
 * model pointer from it and PushPlain the prototypes. So KeepModel runs first, and a class's
 * prototype must be kept before an object of that class is pushed, or the object gets no members.
 * A model object reaches the script as an object holding just its id, which ThisId recovers on a
 * later call. Each pusher leaves one value on the stack.
 */
#include "model/scripting/script_objects.h"

#include <string>

#include "engine/native_call.h"
#include "model/behaviour/host_error.h"
#include "model/behaviour/host_messages.h"

namespace hostsim::model {
namespace {

// Ordinary script code cannot name a hidden symbol, so a script cannot read or replace the id
// behind an object. The first three keys belong to the heap stash, the last two to script objects.
const char kModelKey[] = DUK_HIDDEN_SYMBOL("hostsim.model");
const char kPrototypesKey[] = DUK_HIDDEN_SYMBOL("hostsim.prototypes");
const char kEaseClassKey[] = DUK_HIDDEN_SYMBOL("hostsim.KeyframeEase");
const char kIdKey[] = DUK_HIDDEN_SYMBOL("id");
const char kInfluenceKey[] = DUK_HIDDEN_SYMBOL("influence");

// An item that is neither a composition nor footage counts as a folder, and a property node that
// is not a leaf counts as a group.
ScriptClass ClassOf(const NodeRef& ref) {
  switch (ref.kind) {
    case NodeRef::Kind::kItem:
      return ref.item->type == ItemType::kComp      ? kCompClass
             : ref.item->type == ItemType::kFootage ? kFootageClass
                                                    : kFolderClass;
    case NodeRef::Kind::kLayer:
      return kLayerClass;
    case NodeRef::Kind::kProperty:
      return ref.property->type == NodeType::kProperty ? kPropertyClass : kGroupClass;
  }
  return kPropertyClass;
}

void PushPrototype(duk_context* ctx, ScriptClass script_class) {
  duk_push_heap_stash(ctx);
  duk_get_prop_string(ctx, -1, kPrototypesKey);
  // The class value itself is the index, so the table is a sparse object and not a dense array.
  duk_get_prop_index(ctx, -1, script_class);
  // The stack is stash, table, prototype here. The replace moves the prototype into the stash's
  // slot and the pop drops the table, which leaves the prototype alone.
  duk_replace(ctx, -3);
  duk_pop(ctx);
}

// Recurses into objects and arrays; each container stays on the stack below its members until they
// are all put.
void PushJson(duk_context* ctx, const nlohmann::ordered_json& value) {
  if (value.is_object()) {
    duk_push_object(ctx);
    for (const auto& [name, member] : value.items()) {
      PushJson(ctx, member);
      const std::string key = AsScriptText(name);
      duk_put_prop_lstring(ctx, -2, key.data(), key.size());
    }
  } else if (value.is_array()) {
    duk_push_array(ctx);
    for (size_t i = 0; i < value.size(); ++i) {
      PushJson(ctx, value[i]);
      duk_put_prop_index(ctx, -2, static_cast<duk_uarridx_t>(i));
    }
  } else if (value.is_string()) {
    PushText(ctx, value.get_ref<const std::string&>());
  } else if (value.is_number()) {
    // Integers go out as doubles too, which hold them exactly up to 2^53.
    duk_push_number(ctx, value.get<double>());
  } else if (value.is_boolean()) {
    duk_push_boolean(ctx, value.get<bool>());
  } else {
    // Takes JSON null and any kind the branches above do not name.
    duk_push_null(ctx);
  }
}

// A KeyframeEase's influence, held where a script cannot reach it but through the attribute.
duk_ret_t EaseInfluence(duk_context* ctx) {
  duk_push_this(ctx);
  duk_get_prop_string(ctx, -1, kInfluenceKey);
  return 1;
}

// The host refuses an influence outside 0.1 to 100 in an ease a script changes.
duk_ret_t SetEaseInfluence(duk_context* ctx) {
  // The conversion may run a script's valueOf and throw, so it comes before the work inside
  // Answer.
  const double influence = duk_to_number(ctx, 0);
  return Answer(ctx, [&]() -> duk_ret_t {
    // Checked before the write, so a refused value leaves the earlier influence in place.
    if (!InfluenceHeld(influence)) {
      throw HostError(InHostLanguage(
          ModelOf(ctx).behaviour().message_language,
          "Unable to set \"influence\" because " + InfluenceRefusal(influence) + "."));
    }
    duk_push_this(ctx);
    duk_push_number(ctx, influence);
    duk_put_prop_string(ctx, -2, kInfluenceKey);
    duk_pop(ctx);
    return 0;
  });
}

bool IsKeyframeEase(duk_context* ctx, duk_idx_t index) {
  if (!duk_is_object(ctx, index)) return false;
  // A relative index would mean another slot once the stash is pushed; ReadEaseList passes -1.
  index = duk_normalize_index(ctx, index);
  duk_push_heap_stash(ctx);
  duk_get_prop_string(ctx, -1, kEaseClassKey);
  // Follows the prototype chain, so eases from PushEase pass only while the constructor's
  // prototype property is the very object kept for kEaseClass.
  bool is_ease = duk_instanceof(ctx, index, -1) != 0;
  duk_pop_2(ctx);
  return is_ease;
}

}  // namespace

// The stash holds a bare pointer and does not own the model. A second call would replace the
// prototype table with an empty one.
void KeepModel(duk_context* ctx, ObjectModel& model) {
  duk_push_heap_stash(ctx);
  duk_push_pointer(ctx, &model);
  duk_put_prop_string(ctx, -2, kModelKey);
  duk_push_object(ctx);
  duk_put_prop_string(ctx, -2, kPrototypesKey);
  duk_pop(ctx);
}

ObjectModel& ModelOf(duk_context* ctx) {
  duk_push_heap_stash(ctx);
  duk_get_prop_string(ctx, -1, kModelKey);
  auto* model = static_cast<ObjectModel*>(duk_get_pointer(ctx, -1));
  duk_pop_2(ctx);
  return *model;
}

void PushNewPrototype(duk_context* ctx, ScriptClass script_class) {
  duk_push_object(ctx);
  duk_push_heap_stash(ctx);
  duk_get_prop_string(ctx, -1, kPrototypesKey);
  // The put consumes its value, so a copy is stored and the original stays for the caller to add
  // members to.
  duk_dup(ctx, -3);
  duk_put_prop_index(ctx, -2, script_class);
  duk_pop_2(ctx);
}

void KeepEaseConstructor(duk_context* ctx) {
  duk_push_heap_stash(ctx);
  duk_dup(ctx, -2);
  duk_put_prop_string(ctx, -2, kEaseClassKey);
  duk_pop(ctx);
}

void PushPlain(duk_context* ctx, ScriptClass script_class) {
  duk_push_object(ctx);
  PushPrototype(ctx, script_class);
  duk_set_prototype(ctx, -2);
}

// Makes a new script object each time, so two lookups of one model object are not equal under ===
// in a script.
void PushModelObject(duk_context* ctx, ObjectModel& model, int id) {
  const NodeRef* ref = model.Find(id);
  if (!ref) {
    duk_push_null(ctx);
    return;
  }
  PushPlain(ctx, ClassOf(*ref));
  duk_push_int(ctx, id);
  duk_put_prop_string(ctx, -2, kIdKey);
}

// Keeps the order and length of the ids: if the second of two is not found, the script gets an
// object and then null.
void PushModelObjects(duk_context* ctx, ObjectModel& model, const std::vector<int>& ids) {
  duk_push_array(ctx);
  for (size_t i = 0; i < ids.size(); ++i) {
    PushModelObject(ctx, model, ids[i]);
    duk_put_prop_index(ctx, -2, static_cast<duk_uarridx_t>(i));
  }
}

void PushFound(duk_context* ctx, ObjectModel& model, std::optional<int> id) {
  if (id) {
    PushModelObject(ctx, model, *id);
  } else {
    duk_push_null(ctx);
  }
}

// Writes the hidden influence directly and so passes by the range check of SetEaseInfluence. The
// speed is an ordinary property that a script may set to anything.
void PushEase(duk_context* ctx, double speed, double influence) {
  PushPlain(ctx, kEaseClass);
  duk_push_number(ctx, speed);
  duk_put_prop_string(ctx, -2, "speed");
  duk_push_number(ctx, influence);
  duk_put_prop_string(ctx, -2, kInfluenceKey);
}

void DefineEaseInfluence(duk_context* ctx) {
  duk_push_string(ctx, "influence");
  duk_push_c_function(ctx, EaseInfluence, 0);
  duk_push_c_function(ctx, SetEaseInfluence, 1);
  // Name, getter and setter lie above the prototype, hence -4. The attribute shows up in for-in
  // loops, and a script cannot redefine it.
  duk_def_prop(ctx, -4,
               DUK_DEFPROP_HAVE_GETTER | DUK_DEFPROP_HAVE_SETTER | DUK_DEFPROP_SET_ENUMERABLE |
                   DUK_DEFPROP_CLEAR_CONFIGURABLE);
}

void PushEases(duk_context* ctx, const std::vector<Ease>& eases) {
  duk_push_array(ctx);
  for (size_t i = 0; i < eases.size(); ++i) {
    PushEase(ctx, eases[i].speed, eases[i].influence);
    duk_put_prop_index(ctx, -2, static_cast<duk_uarridx_t>(i));
  }
}

// The stored alternative decides the shape: the double 50 becomes the number 50, a vector holding
// just 50 becomes an array of one.
void PushKeyValue(duk_context* ctx, const KeyValue& value) {
  if (const double* number = std::get_if<double>(&value)) {
    duk_push_number(ctx, *number);
  } else if (const auto* numbers = std::get_if<std::vector<double>>(&value)) {
    duk_push_array(ctx);
    for (size_t i = 0; i < numbers->size(); ++i) {
      duk_push_number(ctx, (*numbers)[i]);
      duk_put_prop_index(ctx, -2, static_cast<duk_uarridx_t>(i));
    }
  } else {
    PushJson(ctx, std::get<nlohmann::ordered_json>(value));
  }
}

void PushIntegers(duk_context* ctx, const std::vector<int>& numbers) {
  duk_push_array(ctx);
  for (size_t i = 0; i < numbers.size(); ++i) {
    duk_push_int(ctx, numbers[i]);
    duk_put_prop_index(ctx, -2, static_cast<duk_uarridx_t>(i));
  }
}

void PushNumbers(duk_context* ctx, const std::vector<double>& numbers) {
  duk_push_array(ctx);
  for (size_t i = 0; i < numbers.size(); ++i) {
    duk_push_number(ctx, numbers[i]);
    duk_put_prop_index(ctx, -2, static_cast<duk_uarridx_t>(i));
  }
}

int ThisId(duk_context* ctx) {
  duk_push_this(ctx);
  int id = 0;
  if (duk_is_object(ctx, -1)) {
    duk_get_prop_string(ctx, -1, kIdKey);
    // Zero stands for no id, so a model id must not be 0. An object without the hidden id, such as
    // a prototype, ends here too. The id is not looked up in the model.
    id = duk_get_int_default(ctx, -1, 0);
    duk_pop(ctx);
  }
  duk_pop(ctx);
  if (id == 0) ThrowScriptError(ctx, DUK_ERR_TYPE_ERROR, "Object is invalid");
  return id;
}

// The index must be absolute, as the parameter number in the message is made from it: index 1 is
// reported as parameter 2.
void ReadEaseList(duk_context* ctx, duk_idx_t index, const char* operation, EaseListArg* list) {
  const char* refusal =
      "Unable to call \"%s\" because of parameter %d: expected an array of KeyframeEase";
  const int parameter = static_cast<int>(index) + 1;
  if (!duk_is_array(ctx, index)) {
    ThrowScriptErrorf(ctx, DUK_ERR_TYPE_ERROR, refusal, operation, parameter);
  }
  duk_size_t length = duk_get_length(ctx, index);
  // With a length of 12, count becomes 9, the loop reads 8 eases and ToVector returns 9, still too
  // many for the model to accept.
  list->count = length > kMostEasesRead ? kMostEasesRead + 1 : static_cast<int>(length);
  for (int i = 0; i < list->count && i < kMostEasesRead; ++i) {
    duk_get_prop_index(ctx, index, static_cast<duk_uarridx_t>(i));
    if (!IsKeyframeEase(ctx, -1)) {
      ThrowScriptErrorf(ctx, DUK_ERR_TYPE_ERROR, refusal, operation, parameter);
    }
    duk_get_prop_string(ctx, -1, "speed");
    duk_get_prop_string(ctx, -2, "influence");
    // An ease passes IsKeyframeEase whatever its speed has been set to, so both values must be
    // numbers already; nothing is converted.
    if (!duk_is_number(ctx, -2) || !duk_is_number(ctx, -1)) {
      ThrowScriptErrorf(ctx, DUK_ERR_TYPE_ERROR, refusal, operation, parameter);
    }
    list->eases[i].speed = duk_get_number(ctx, -2);
    list->eases[i].influence = duk_get_number(ctx, -1);
    duk_pop_3(ctx);
  }
}

void ReadNumberList(duk_context* ctx, duk_idx_t index, const char* operation, NumberListArg* list) {
  const char* refusal =
      "Unable to call \"%s\" because of parameter %d: expected an array of numbers";
  const int parameter = static_cast<int>(index) + 1;
  if (!duk_is_array(ctx, index)) {
    ThrowScriptErrorf(ctx, DUK_ERR_TYPE_ERROR, refusal, operation, parameter);
  }
  duk_size_t length = duk_get_length(ctx, index);
  // Clamped as in ReadEaseList, which also keeps a huge length from overflowing the int.
  list->count = length > kMostNumbersRead ? kMostNumbersRead + 1 : static_cast<int>(length);
  for (int i = 0; i < list->count && i < kMostNumbersRead; ++i) {
    duk_get_prop_index(ctx, index, static_cast<duk_uarridx_t>(i));
    // A numeric string such as "3" is refused and not converted.
    if (!duk_is_number(ctx, -1)) {
      ThrowScriptErrorf(ctx, DUK_ERR_TYPE_ERROR, refusal, operation, parameter);
    }
    list->numbers[i] = duk_get_number(ctx, -1);
    duk_pop(ctx);
  }
}

}  // namespace hostsim::model
