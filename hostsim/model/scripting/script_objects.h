// The script objects of the object model: how a model object, a key's value or an ease list
// becomes a script value and back. A script object of a model object is a plain object of its
// class's prototype that finds the model object by a hidden id; the prototypes, the model and the
// KeyframeEase constructor are kept in the heap stash.
//
// Everything here keeps to the rule of engine/native_call.h: the readers throw script errors and
// run before the host's work; the pushers run inside it and hold no C++ object across a call that
// may throw.
#ifndef QUENVARLITH_HOSTSIM_MODEL_SCRIPTING_SCRIPT_OBJECTS_H
#define QUENVARLITH_HOSTSIM_MODEL_SCRIPTING_SCRIPT_OBJECTS_H

#include <algorithm>
#include <optional>
#include <vector>

#include "duktape.h"
#include "model/scripting/object_model.h"
#include "model/scripting/operation.h"

namespace hostsim::model {

// Keeps the model, and an empty table of prototypes, in the heap stash.
void KeepModel(duk_context* ctx, ObjectModel& model);
ObjectModel& ModelOf(duk_context* ctx);

// Pushes a new prototype of the class and keeps it; it stays on the stack.
void PushNewPrototype(duk_context* ctx, ScriptClass script_class);
// Keeps the function on the stack top as the KeyframeEase constructor, for IsKeyframeEase.
void KeepEaseConstructor(duk_context* ctx);
// Pushes a new plain object of the class.
void PushPlain(duk_context* ctx, ScriptClass script_class);

// The script object of a model object, or null for an id the model no longer has.
void PushModelObject(duk_context* ctx, ObjectModel& model, int id);
void PushModelObjects(duk_context* ctx, ObjectModel& model, const std::vector<int>& ids);
void PushFound(duk_context* ctx, ObjectModel& model, std::optional<int> id);
// A KeyframeEase; its influence may be any the host reports (a project may store 0 or 104.626).
void PushEase(duk_context* ctx, double speed, double influence);
// Defines the influence attribute on the KeyframeEase prototype on the stack top: assigning it a
// value outside 0.1 to 100 is refused, as the host refuses it.
void DefineEaseInfluence(duk_context* ctx);
void PushEases(duk_context* ctx, const std::vector<Ease>& eases);
void PushKeyValue(duk_context* ctx, const KeyValue& value);
void PushIntegers(duk_context* ctx, const std::vector<int>& numbers);
void PushNumbers(duk_context* ctx, const std::vector<double>& numbers);

// Readers, run before the host's work.
// The id of the model object the function was called on; throws "Object is invalid" otherwise.
int ThisId(duk_context* ctx);

// Longer ease lists than any property takes are refused whatever their length; reading this many
// is enough to tell.
constexpr int kMostEasesRead = 8;

// One ease list argument, read before the host's work starts (so it holds no destructor).
struct EaseListArg {
  int count = 0;
  Ease eases[kMostEasesRead];

  std::vector<Ease> ToVector() const {
    std::vector<Ease> list(eases, eases + std::min(count, kMostEasesRead));
    if (count > kMostEasesRead) list.resize(kMostEasesRead + 1);
    return list;
  }
};
// Reads an array of KeyframeEase; throws a TypeError naming the operation otherwise.
void ReadEaseList(duk_context* ctx, duk_idx_t index, const char* operation, EaseListArg* list);

// One array of numbers (a spatial tangent), read as the ease lists are: longer ones than any
// value has are refused whatever their length.
constexpr int kMostNumbersRead = 8;
struct NumberListArg {
  int count = 0;
  double numbers[kMostNumbersRead] = {};

  std::vector<double> ToVector() const {
    std::vector<double> list(numbers, numbers + std::min(count, kMostNumbersRead));
    if (count > kMostNumbersRead) list.resize(kMostNumbersRead + 1);
    return list;
  }
};
// Reads an array of numbers; throws a TypeError naming the operation otherwise.
void ReadNumberList(duk_context* ctx, duk_idx_t index, const char* operation, NumberListArg* list);

}  // namespace hostsim::model

#endif  // QUENVARLITH_HOSTSIM_MODEL_SCRIPTING_SCRIPT_OBJECTS_H
