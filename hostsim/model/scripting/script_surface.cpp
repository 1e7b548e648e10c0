/*
 * Holds the table of operations a script can use and the native handler behind each. A handler
 * finds its table row through the magic number of the running function, reads its object id and
 * arguments, and then passes a lambda to HostAnswer, in which the model does the work and the
 * result is pushed. Argument errors therefore arise before the model is asked to do anything. The
 * row goes along to the model with each request, and fault switches are checked against the same
 * table, so a handler, its script name and its switch name stay tied together.
 */
#include "model/scripting/script_surface.h"

#include <stdexcept>
#include <string>

#include "engine/native_call.h"
#include "model/behaviour/host_error.h"
#include "model/behaviour/host_messages.h"
#include "model/scripting/script_objects.h"

namespace hostsim::model {
namespace {

// The handlers. Each reads its arguments first and then does the host's work inside Answer, as
// engine/native_call.h says; the operation it was called as comes from the table below.

// Answer, with what the host refuses worded in the language of the host's messages.
template <typename Work>
duk_ret_t HostAnswer(duk_context* ctx, Work work) {
  return Answer(ctx, [&]() -> duk_ret_t {
    // Only a HostError is caught and reworded here; any other exception goes on to Answer as it
    // is. The pushes run inside the work as well, so a refusal at any point of it is covered.
    try {
      return work();
    } catch (const HostError& e) {
      throw HostError(InHostLanguage(ModelOf(ctx).behaviour().message_language, e.what()));
    }
  });
}

// An attribute of app, the project or the settings, which need no object.
template <typename Push>
duk_ret_t AppAttribute(duk_context* ctx, Push push) {
  // The row lives in the static table, so the lambda can hold it by reference.
  const Operation& op = CurrentOperation(ctx);
  return HostAnswer(ctx, [&] {
    push(ModelOf(ctx), op);
    // Tells Duktape that the stack top is the result, so push must leave its value there on each
    // of its paths, null included.
    return 1;
  });
}

// An attribute of the model object the getter is called on.
template <typename Push>
duk_ret_t ObjectAttribute(duk_context* ctx, Push push) {
  const Operation& op = CurrentOperation(ctx);
  // ThisId throws a script error for a wrong object, so it has to run before HostAnswer starts.
  const int id = ThisId(ctx);
  return HostAnswer(ctx, [&] {
    push(ModelOf(ctx), op, id);
    return 1;
  });
}

// A method of a property that takes one key index.
template <typename Push>
duk_ret_t KeyQuery(duk_context* ctx, Push push) {
  const Operation& op = CurrentOperation(ctx);
  const int id = ThisId(ctx);
  // The key goes on as the script gave it; it is not compared with the number of keys here.
  const int key = IntegerArg(ctx, 0, op.name);
  return HostAnswer(ctx, [&] {
    push(ModelOf(ctx), op, id, key);
    return 1;
  });
}

// app, the project and the settings store.

duk_ret_t Project(duk_context* ctx) {
  return AppAttribute(ctx, [ctx](ObjectModel& model, const Operation& op) {
    // Other attributes hand the operation to the model along with a query. Nothing is queried
    // here, so Touch is what passes it on. The object pushed next carries no id, and ThisId would
    // refuse it.
    model.Touch(op);
    PushPlain(ctx, kProjectClass);
  });
}

duk_ret_t ActiveItem(duk_context* ctx) {
  return AppAttribute(ctx, [ctx](ObjectModel& model, const Operation& op) {
    // The model answers with a bare id, and PushModelObject turns one that it cannot find into
    // null.
    PushModelObject(ctx, model, model.ActiveItem(op));
  });
}

duk_ret_t Settings(duk_context* ctx) {
  return AppAttribute(ctx, [ctx](ObjectModel& model, const Operation& op) {
    // As for the project, there is no query to carry the operation, so Touch does it.
    model.Touch(op);
    PushPlain(ctx, kSettingsClass);
  });
}

duk_ret_t BeginUndoGroup(duk_context* ctx) {
  const Operation& op = CurrentOperation(ctx);
  // Without this test the conversion below would name the group "undefined". A null still passes
  // and becomes the text "null".
  if (duk_is_undefined(ctx, 0)) {
    return ThrowScriptErrorf(
        ctx, DUK_ERR_TYPE_ERROR,
        "Unable to call \"%s\" because of parameter 1: expected the undo group's name", op.name);
  }
  duk_size_t length = 0;
  // Converts the argument in its stack slot and borrows the characters from there. The std::string
  // is made only inside HostAnswer, because a script error thrown here would skip its destructor.
  const char* name = duk_to_lstring(ctx, 0, &length);
  return HostAnswer(ctx, [&] {
    ModelOf(ctx).BeginUndoGroup(op, AsHostText(name, length));
    return 0;
  });
}

// Whether a group is open is not checked here; the model gets the call as it comes.
duk_ret_t EndUndoGroup(duk_context* ctx) {
  const Operation& op = CurrentOperation(ctx);
  return HostAnswer(ctx, [&] {
    ModelOf(ctx).EndUndoGroup(op);
    return 0;
  });
}

// The section and key of a settings call, and its value for saveSetting, converted to strings by
// the script's rules.
struct SettingArgs {
  // Borrowed from the strings in the argument slots, so they hold only while those slots are
  // untouched during the call. Plain pointers need no destructor if a later conversion throws.
  const char* texts[3] = {nullptr, nullptr, nullptr};
  duk_size_t lengths[3] = {0, 0, 0};

  SettingArgs(duk_context* ctx, int count) {
    // The count must be at most 3, the size of the arrays. The conversions run in argument order
    // and may call a script's toString; an undefined argument becomes the text "undefined".
    for (int i = 0; i < count; ++i) texts[i] = duk_to_lstring(ctx, i, &lengths[i]);
  }
  // Creates a std::string, so it is called inside HostAnswer and not while arguments are still
  // being read.
  std::string Text(int i) const { return AsHostText(texts[i], lengths[i]); }
};

duk_ret_t SaveSetting(duk_context* ctx) {
  const Operation& op = CurrentOperation(ctx);
  // The value is saved as text whatever its type in the script: the number 5 reaches the model as
  // "5".
  const SettingArgs args(ctx, 3);
  return HostAnswer(ctx, [&] {
    ModelOf(ctx).SaveSetting(op, args.Text(0), args.Text(1), args.Text(2));
    return 0;
  });
}

duk_ret_t HaveSetting(duk_context* ctx) {
  const Operation& op = CurrentOperation(ctx);
  const SettingArgs args(ctx, 2);
  return HostAnswer(ctx, [&] {
    duk_push_boolean(ctx, ModelOf(ctx).HaveSetting(op, args.Text(0), args.Text(1)));
    return 1;
  });
}

duk_ret_t GetSetting(duk_context* ctx) {
  const Operation& op = CurrentOperation(ctx);
  const SettingArgs args(ctx, 2);
  return HostAnswer(ctx, [&] {
    PushText(ctx, ModelOf(ctx).GetSetting(op, args.Text(0), args.Text(1)));
    return 1;
  });
}

// new KeyframeEase(speed, influence); called without new it makes one all the same.
duk_ret_t NewKeyframeEase(duk_context* ctx) {
  const Operation& op = CurrentOperation(ctx);
  // An undefined argument converts to NaN and not to a default. The speed is not shown to the
  // model, only the influence.
  const double speed = duk_to_number(ctx, 0);
  const double influence = duk_to_number(ctx, 1);
  return HostAnswer(ctx, [&] {
    // Comes before the push, so if the model throws over the influence, no ease is made.
    ModelOf(ctx).NewKeyframeEase(op, influence);
    // An object returned by a constructor takes the place of the one Duktape made for new, so both
    // ways of calling give this ease.
    PushEase(ctx, speed, influence);
    return 1;
  });
}

// Compositions.

duk_ret_t FrameDuration(duk_context* ctx) {
  return ObjectAttribute(ctx, [ctx](ObjectModel& model, const Operation& op, int id) {
    duk_push_number(ctx, model.FrameDuration(op, id));
  });
}

duk_ret_t FrameRate(duk_context* ctx) {
  return ObjectAttribute(ctx, [ctx](ObjectModel& model, const Operation& op, int id) {
    duk_push_number(ctx, model.FrameRate(op, id));
  });
}

// The array is built anew on each read, so a script that changes it does not change the selection.
// The same goes for the selected properties.
duk_ret_t SelectedLayers(duk_context* ctx) {
  return ObjectAttribute(ctx, [ctx](ObjectModel& model, const Operation& op, int id) {
    PushModelObjects(ctx, model, model.SelectedLayers(op, id));
  });
}

duk_ret_t SelectedProperties(duk_context* ctx) {
  return ObjectAttribute(ctx, [ctx](ObjectModel& model, const Operation& op, int id) {
    PushModelObjects(ctx, model, model.SelectedProperties(op, id));
  });
}

duk_ret_t NumLayers(duk_context* ctx) {
  return ObjectAttribute(ctx, [ctx](ObjectModel& model, const Operation& op, int id) {
    duk_push_int(ctx, model.NumLayers(op, id));
  });
}

// layer(index): the layer, or null when a fault switch says so.
duk_ret_t Layer(duk_context* ctx) {
  const Operation& op = CurrentOperation(ctx);
  const int id = ThisId(ctx);
  // Goes to the model as given; the number of layers is not consulted here.
  const int index = IntegerArg(ctx, 0, op.name);
  return HostAnswer(ctx, [&] {
    ObjectModel& model = ModelOf(ctx);
    PushFound(ctx, model, model.LayerAt(op, id, index));
    return 1;
  });
}

// Layers.

duk_ret_t Index(duk_context* ctx) {
  return ObjectAttribute(ctx, [ctx](ObjectModel& model, const Operation& op, int id) {
    duk_push_int(ctx, model.Index(op, id));
  });
}

duk_ret_t Locked(duk_context* ctx) {
  return ObjectAttribute(ctx, [ctx](ObjectModel& model, const Operation& op, int id) {
    duk_push_boolean(ctx, model.Locked(op, id));
  });
}

duk_ret_t SetLocked(duk_context* ctx) {
  const Operation& op = CurrentOperation(ctx);
  const int id = ThisId(ctx);
  // Follows the script's truth rules: 0, null and undefined unlock the layer, while the text
  // "false" locks it.
  const bool locked = duk_to_boolean(ctx, 0);
  return HostAnswer(ctx, [&] {
    ModelOf(ctx).SetLocked(op, id, locked);
    // An assignment has no result, so nothing is pushed and the count is 0.
    return 0;
  });
}

duk_ret_t InPoint(duk_context* ctx) {
  return ObjectAttribute(ctx, [ctx](ObjectModel& model, const Operation& op, int id) {
    duk_push_number(ctx, model.InPoint(op, id));
  });
}

duk_ret_t SetInPoint(duk_context* ctx) {
  const Operation& op = CurrentOperation(ctx);
  const int id = ThisId(ctx);
  // Converted by the script's rules: the text "1.5" gives 1.5 and undefined gives NaN. No range is
  // checked before the model gets the value.
  const double seconds = duk_to_number(ctx, 0);
  return HostAnswer(ctx, [&] {
    ModelOf(ctx).SetInPoint(op, id, seconds);
    return 0;
  });
}

duk_ret_t OutPoint(duk_context* ctx) {
  return ObjectAttribute(ctx, [ctx](ObjectModel& model, const Operation& op, int id) {
    duk_push_number(ctx, model.OutPoint(op, id));
  });
}

// Passes on the new out point alone; the handler neither reads nor adjusts the in point.
duk_ret_t SetOutPoint(duk_context* ctx) {
  const Operation& op = CurrentOperation(ctx);
  const int id = ThisId(ctx);
  const double seconds = duk_to_number(ctx, 0);
  return HostAnswer(ctx, [&] {
    ModelOf(ctx).SetOutPoint(op, id, seconds);
    return 0;
  });
}

// Read only for scripts: the table has no "startTime=" row, nor one for source, stretch or
// timeRemapEnabled.
duk_ret_t StartTime(duk_context* ctx) {
  return ObjectAttribute(ctx, [ctx](ObjectModel& model, const Operation& op, int id) {
    duk_push_number(ctx, model.StartTime(op, id));
  });
}

// The layer's source: null for a layer without one, else an object with the source's duration
// (the stand-in knows nothing else of it).
duk_ret_t Source(duk_context* ctx) {
  return ObjectAttribute(ctx, [ctx](ObjectModel& model, const Operation& op, int id) {
    const std::optional<LayerSource> source = model.Source(op, id);
    if (!source) {
      // Null has to be pushed before returning, since ObjectAttribute reports one result in either
      // case.
      duk_push_null(ctx);
      return;
    }
    // A bare object without a class prototype or hidden id, so it cannot serve as the object of
    // another operation.
    duk_push_object(ctx);
    duk_push_number(ctx, source->duration);
    duk_put_prop_string(ctx, -2, "duration");
  });
}

duk_ret_t Stretch(duk_context* ctx) {
  return ObjectAttribute(ctx, [ctx](ObjectModel& model, const Operation& op, int id) {
    duk_push_number(ctx, model.Stretch(op, id));
  });
}

duk_ret_t TimeRemapEnabled(duk_context* ctx) {
  return ObjectAttribute(ctx, [ctx](ObjectModel& model, const Operation& op, int id) {
    duk_push_boolean(ctx, model.TimeRemapEnabled(op, id));
  });
}

// Items, layers, groups and properties.

duk_ret_t Name(duk_context* ctx) {
  return ObjectAttribute(ctx, [ctx](ObjectModel& model, const Operation& op, int id) {
    PushText(ctx, model.Name(op, id));
  });
}

duk_ret_t MatchName(duk_context* ctx) {
  return ObjectAttribute(ctx, [ctx](ObjectModel& model, const Operation& op, int id) {
    PushText(ctx, model.MatchName(op, id));
  });
}

// The number goes out as the model gives it, so it must agree with the values of the PropertyType
// global for scripts to compare the two.
duk_ret_t PropertyType(duk_context* ctx) {
  return ObjectAttribute(ctx, [ctx](ObjectModel& model, const Operation& op, int id) {
    duk_push_int(ctx, model.PropertyType(op, id));
  });
}

duk_ret_t PropertyIndex(duk_context* ctx) {
  return ObjectAttribute(ctx, [ctx](ObjectModel& model, const Operation& op, int id) {
    duk_push_int(ctx, model.PropertyIndex(op, id));
  });
}

duk_ret_t NumProperties(duk_context* ctx) {
  return ObjectAttribute(ctx, [ctx](ObjectModel& model, const Operation& op, int id) {
    duk_push_int(ctx, model.NumProperties(op, id));
  });
}

// property(index) or property(name): the child, or null.
duk_ret_t Property(duk_context* ctx) {
  const Operation& op = CurrentOperation(ctx);
  const int id = ThisId(ctx);
  // The argument's type picks the lookup: property("2") looks for a child named 2, property(2) for
  // one by index.
  if (duk_is_string(ctx, 0)) {
    duk_size_t length = 0;
    // The value is known to be a string, so it is read without conversion. The characters belong
    // to slot 0, which stays in place through the call.
    const char* name = duk_get_lstring(ctx, 0, &length);
    return HostAnswer(ctx, [&] {
      ObjectModel& model = ModelOf(ctx);
      PushFound(ctx, model, model.Property(op, id, AsHostText(name, length)));
      return 1;
    });
  }
  // Whatever is not a string is read as an index, with IntegerArg left to judge it.
  const int index = IntegerArg(ctx, 0, op.name);
  return HostAnswer(ctx, [&] {
    ObjectModel& model = ModelOf(ctx);
    PushFound(ctx, model, model.Property(op, id, index));
    return 1;
  });
}

// Leaf properties.

duk_ret_t PropertyValueType(duk_context* ctx) {
  return ObjectAttribute(ctx, [ctx](ObjectModel& model, const Operation& op, int id) {
    duk_push_int(ctx, model.PropertyValueType(op, id));
  });
}

duk_ret_t NumKeys(duk_context* ctx) {
  return ObjectAttribute(ctx, [ctx](ObjectModel& model, const Operation& op, int id) {
    duk_push_int(ctx, model.NumKeys(op, id));
  });
}

duk_ret_t KeyTime(duk_context* ctx) {
  return KeyQuery(ctx, [ctx](ObjectModel& model, const Operation& op, int id, int key) {
    duk_push_number(ctx, model.KeyTime(op, id, key));
  });
}

// Keys have no script class of their own, so they are given as plain integers.
duk_ret_t SelectedKeys(duk_context* ctx) {
  return ObjectAttribute(ctx, [ctx](ObjectModel& model, const Operation& op, int id) {
    PushIntegers(ctx, model.SelectedKeys(op, id));
  });
}

// Inside this unnamed namespace the bare name KeyValue now means this handler and hides the
// model's type. The result may be a number, an array or a converted JSON value, as PushKeyValue
// decides.
duk_ret_t KeyValue(duk_context* ctx) {
  return KeyQuery(ctx, [ctx](ObjectModel& model, const Operation& op, int id, int key) {
    PushKeyValue(ctx, model.KeyValueAt(op, id, key));
  });
}

// valueAtTime(time, preExpression): the stand-in runs no expressions, so the value before them is
// the value after them.
duk_ret_t ValueAtTime(duk_context* ctx) {
  const Operation& op = CurrentOperation(ctx);
  const int id = ThisId(ctx);
  // Only the time is read. The table still declares two arguments, so that scripts can pass
  // preExpression.
  const double time = duk_to_number(ctx, 0);
  return HostAnswer(ctx, [&] {
    PushKeyValue(ctx, ModelOf(ctx).ValueAtTime(op, id, time));
    return 1;
  });
}

// The eases are copies: changing one leaves the key as it is until the script hands them to
// setTemporalEaseAtKey.
duk_ret_t KeyInTemporalEase(duk_context* ctx) {
  return KeyQuery(ctx, [ctx](ObjectModel& model, const Operation& op, int id, int key) {
    PushEases(ctx, model.KeyInTemporalEase(op, id, key));
  });
}

duk_ret_t KeyOutTemporalEase(duk_context* ctx) {
  return KeyQuery(ctx, [ctx](ObjectModel& model, const Operation& op, int id, int key) {
    PushEases(ctx, model.KeyOutTemporalEase(op, id, key));
  });
}

// setTemporalEaseAtKey(key, inEases[, outEases]): without out eases the in eases serve both.
duk_ret_t SetTemporalEaseAtKey(duk_context* ctx) {
  const Operation& op = CurrentOperation(ctx);
  const int id = ThisId(ctx);
  const int key = IntegerArg(ctx, 0, op.name);
  // Both lists are read in full before the model is called, so a bad out list stops the call
  // before the in eases are applied.
  EaseListArg in;
  EaseListArg out;
  ReadEaseList(ctx, 1, op.name, &in);
  // Reading argument 1 a second time gives both sides equal eases. Only undefined counts as left
  // out: null goes to ReadEaseList as parameter 3 and is refused, as it is no array.
  ReadEaseList(ctx, duk_is_undefined(ctx, 2) ? 1 : 2, op.name, &out);
  return HostAnswer(ctx, [&] {
    ModelOf(ctx).SetTemporalEaseAtKey(op, id, key, in.ToVector(), out.ToVector());
    return 0;
  });
}

duk_ret_t KeyInInterpolationType(duk_context* ctx) {
  return KeyQuery(ctx, [ctx](ObjectModel& model, const Operation& op, int id, int key) {
    duk_push_int(ctx, model.KeyInInterpolationType(op, id, key));
  });
}

duk_ret_t KeyOutInterpolationType(duk_context* ctx) {
  return KeyQuery(ctx, [ctx](ObjectModel& model, const Operation& op, int id, int key) {
    duk_push_int(ctx, model.KeyOutInterpolationType(op, id, key));
  });
}

// Passed to each EnumerationArg call below, so that the calls agree on the enumeration's name.
const char kInterpolationEnumeration[] = "KeyframeInterpolationType";

duk_ret_t IsInterpolationTypeValid(duk_context* ctx) {
  const Operation& op = CurrentOperation(ctx);
  const int id = ThisId(ctx);
  const int type = EnumerationArg(ctx, 0, op.name, kInterpolationEnumeration);
  return HostAnswer(ctx, [&] {
    duk_push_boolean(ctx, ModelOf(ctx).IsInterpolationTypeValid(op, id, type));
    return 1;
  });
}

// setInterpolationTypeAtKey(key, inType[, outType]): without an out type the in type serves both.
duk_ret_t SetInterpolationTypeAtKey(duk_context* ctx) {
  const Operation& op = CurrentOperation(ctx);
  const int id = ThisId(ctx);
  const int key = IntegerArg(ctx, 0, op.name);
  const int in = EnumerationArg(ctx, 1, op.name, kInterpolationEnumeration);
  // Called with a key and one type t, the model gets t for both sides. A null is not taken as left
  // out and goes to EnumerationArg.
  const int out =
      duk_is_undefined(ctx, 2) ? in : EnumerationArg(ctx, 2, op.name, kInterpolationEnumeration);
  return HostAnswer(ctx, [&] {
    ModelOf(ctx).SetInterpolationTypeAtKey(op, id, key, in, out);
    return 0;
  });
}

duk_ret_t SetTemporalContinuousAtKey(duk_context* ctx) {
  const Operation& op = CurrentOperation(ctx);
  const int id = ThisId(ctx);
  const int key = IntegerArg(ctx, 0, op.name);
  // An undefined argument counts as false, so naming just the key turns continuity off.
  const bool continuous = duk_to_boolean(ctx, 1);
  return HostAnswer(ctx, [&] {
    ModelOf(ctx).SetTemporalContinuousAtKey(op, id, key, continuous);
    return 0;
  });
}

duk_ret_t KeyTemporalContinuous(duk_context* ctx) {
  return KeyQuery(ctx, [ctx](ObjectModel& model, const Operation& op, int id, int key) {
    duk_push_boolean(ctx, model.KeyTemporalContinuous(op, id, key));
  });
}

duk_ret_t KeyTemporalAutoBezier(duk_context* ctx) {
  return KeyQuery(ctx, [ctx](ObjectModel& model, const Operation& op, int id, int key) {
    duk_push_boolean(ctx, model.KeyTemporalAutoBezier(op, id, key));
  });
}

duk_ret_t SetTemporalAutoBezierAtKey(duk_context* ctx) {
  const Operation& op = CurrentOperation(ctx);
  const int id = ThisId(ctx);
  const int key = IntegerArg(ctx, 0, op.name);
  // The same truth rules as above: leaving the argument undefined switches the automatic Bezier
  // off.
  const bool on = duk_to_boolean(ctx, 1);
  return HostAnswer(ctx, [&] {
    ModelOf(ctx).SetTemporalAutoBezierAtKey(op, id, key, on);
    return 0;
  });
}

// Spatial properties.

duk_ret_t KeyInSpatialTangent(duk_context* ctx) {
  return KeyQuery(ctx, [ctx](ObjectModel& model, const Operation& op, int id, int key) {
    PushNumbers(ctx, model.KeyInSpatialTangent(op, id, key));
  });
}

duk_ret_t KeyOutSpatialTangent(duk_context* ctx) {
  return KeyQuery(ctx, [ctx](ObjectModel& model, const Operation& op, int id, int key) {
    PushNumbers(ctx, model.KeyOutSpatialTangent(op, id, key));
  });
}

// Spatial continuity and the spatial automatic Bezier can only be read; the table has setters for
// their temporal counterparts alone.
duk_ret_t KeySpatialContinuous(duk_context* ctx) {
  return KeyQuery(ctx, [ctx](ObjectModel& model, const Operation& op, int id, int key) {
    duk_push_boolean(ctx, model.KeySpatialContinuous(op, id, key));
  });
}

duk_ret_t KeySpatialAutoBezier(duk_context* ctx) {
  return KeyQuery(ctx, [ctx](ObjectModel& model, const Operation& op, int id, int key) {
    duk_push_boolean(ctx, model.KeySpatialAutoBezier(op, id, key));
  });
}

duk_ret_t KeyRoving(duk_context* ctx) {
  return KeyQuery(ctx, [ctx](ObjectModel& model, const Operation& op, int id, int key) {
    duk_push_boolean(ctx, model.KeyRoving(op, id, key));
  });
}

// setSpatialTangentsAtKey(key, inTangent[, outTangent]): without an out tangent the in tangent
// serves both.
duk_ret_t SetSpatialTangentsAtKey(duk_context* ctx) {
  const Operation& op = CurrentOperation(ctx);
  const int id = ThisId(ctx);
  const int key = IntegerArg(ctx, 0, op.name);
  // Fixed-size structs without a destructor, so a script error from the second read can leave past
  // the first. They become vectors inside HostAnswer.
  NumberListArg in;
  NumberListArg out;
  ReadNumberList(ctx, 1, op.name, &in);
  // Without an out tangent the in array is read again, and a fault in it is reported as parameter
  // 2. The two lengths are not compared here.
  ReadNumberList(ctx, duk_is_undefined(ctx, 2) ? 1 : 2, op.name, &out);
  return HostAnswer(ctx, [&] {
    ModelOf(ctx).SetSpatialTangentsAtKey(op, id, key, in.ToVector(), out.ToVector());
    return 0;
  });
}

duk_ret_t SetRovingAtKey(duk_context* ctx) {
  const Operation& op = CurrentOperation(ctx);
  const int id = ThisId(ctx);
  const int key = IntegerArg(ctx, 0, op.name);
  // Any value is accepted and judged by truth, so 1 makes the key roving and undefined ends it.
  const bool roving = duk_to_boolean(ctx, 1);
  return HostAnswer(ctx, [&] {
    ModelOf(ctx).SetRovingAtKey(op, id, key, roving);
    return 0;
  });
}

using Kind = OperationKind;

// Classes that share members.
constexpr unsigned kItemClasses = kCompClass | kFootageClass | kFolderClass;
constexpr unsigned kGroupClasses = kLayerClass | kGroupClass;  // a layer is its tree's root group
// The classes are joined with a bitwise or, so each needs a bit of its own; a row then applies to
// every class whose bit is set.
constexpr unsigned kTreeClasses = kGroupClasses | kPropertyClass;
// Layers are left out: as roots they have no place among sibling properties, and they offer index
// instead.
constexpr unsigned kIndexedClasses = kGroupClass | kPropertyClass;

// The surface, in the order docs/project-document.md lists it.
const std::vector<Operation> kSurface = {
    // app, the project and the settings store
    {"project", kAppClass, Kind::kAttribute, 0, Project},
    {"activeItem", kProjectClass, Kind::kAttribute, 0, ActiveItem},
    {"settings", kAppClass, Kind::kAttribute, 0, Settings},
    {"beginUndoGroup", kAppClass, Kind::kMethod, 1, BeginUndoGroup},
    {"endUndoGroup", kAppClass, Kind::kMethod, 0, EndUndoGroup},
    {"saveSetting", kSettingsClass, Kind::kMethod, 3, SaveSetting},
    {"haveSetting", kSettingsClass, Kind::kMethod, 2, HaveSetting},
    {"getSetting", kSettingsClass, Kind::kMethod, 2, GetSetting},
    {"KeyframeEase", kEaseClass, Kind::kConstructor, 2, NewKeyframeEase},
    // compositions
    {"frameDuration", kCompClass, Kind::kAttribute, 0, FrameDuration},
    {"frameRate", kCompClass, Kind::kAttribute, 0, FrameRate},
    {"selectedLayers", kCompClass, Kind::kAttribute, 0, SelectedLayers},
    {"selectedProperties", kCompClass, Kind::kAttribute, 0, SelectedProperties},
    {"numLayers", kCompClass, Kind::kAttribute, 0, NumLayers},
    {"layer", kCompClass, Kind::kLookup, 1, Layer},
    // layers
    {"index", kLayerClass, Kind::kAttribute, 0, Index},
    {"locked", kLayerClass, Kind::kAttribute, 0, Locked},
    {"locked=", kLayerClass, Kind::kAssignment, 1, SetLocked},
    {"inPoint", kLayerClass, Kind::kAttribute, 0, InPoint},
    {"inPoint=", kLayerClass, Kind::kAssignment, 1, SetInPoint},
    {"outPoint", kLayerClass, Kind::kAttribute, 0, OutPoint},
    {"outPoint=", kLayerClass, Kind::kAssignment, 1, SetOutPoint},
    {"startTime", kLayerClass, Kind::kAttribute, 0, StartTime},
    {"source", kLayerClass, Kind::kAttribute, 0, Source},
    {"stretch", kLayerClass, Kind::kAttribute, 0, Stretch},
    {"timeRemapEnabled", kLayerClass, Kind::kAttribute, 0, TimeRemapEnabled},
    // every item, layer, group and property
    {"name", kItemClasses | kTreeClasses, Kind::kAttribute, 0, Name},
    // layers, groups and properties
    {"matchName", kTreeClasses, Kind::kAttribute, 0, MatchName},
    {"propertyType", kTreeClasses, Kind::kAttribute, 0, PropertyType},
    {"propertyIndex", kIndexedClasses, Kind::kAttribute, 0, PropertyIndex},
    {"numProperties", kGroupClasses, Kind::kAttribute, 0, NumProperties},
    {"property", kGroupClasses, Kind::kLookup, 1, Property},
    // leaf properties
    {"propertyValueType", kPropertyClass, Kind::kAttribute, 0, PropertyValueType},
    {"numKeys", kPropertyClass, Kind::kAttribute, 0, NumKeys},
    {"keyTime", kPropertyClass, Kind::kMethod, 1, KeyTime},
    {"selectedKeys", kPropertyClass, Kind::kAttribute, 0, SelectedKeys},
    {"keyValue", kPropertyClass, Kind::kMethod, 1, KeyValue},
    {"valueAtTime", kPropertyClass, Kind::kMethod, 2, ValueAtTime},
    {"keyInTemporalEase", kPropertyClass, Kind::kMethod, 1, KeyInTemporalEase},
    {"keyOutTemporalEase", kPropertyClass, Kind::kMethod, 1, KeyOutTemporalEase},
    {"setTemporalEaseAtKey", kPropertyClass, Kind::kMethod, 3, SetTemporalEaseAtKey},
    {"keyInInterpolationType", kPropertyClass, Kind::kMethod, 1, KeyInInterpolationType},
    {"keyOutInterpolationType", kPropertyClass, Kind::kMethod, 1, KeyOutInterpolationType},
    {"isInterpolationTypeValid", kPropertyClass, Kind::kMethod, 1, IsInterpolationTypeValid},
    {"setInterpolationTypeAtKey", kPropertyClass, Kind::kMethod, 3, SetInterpolationTypeAtKey},
    {"setTemporalContinuousAtKey", kPropertyClass, Kind::kMethod, 2, SetTemporalContinuousAtKey},
    {"keyTemporalContinuous", kPropertyClass, Kind::kMethod, 1, KeyTemporalContinuous},
    {"setTemporalAutoBezierAtKey", kPropertyClass, Kind::kMethod, 2, SetTemporalAutoBezierAtKey},
    {"keyTemporalAutoBezier", kPropertyClass, Kind::kMethod, 1, KeyTemporalAutoBezier},
    // spatial properties
    {"keyInSpatialTangent", kPropertyClass, Kind::kMethod, 1, KeyInSpatialTangent},
    {"keyOutSpatialTangent", kPropertyClass, Kind::kMethod, 1, KeyOutSpatialTangent},
    {"setSpatialTangentsAtKey", kPropertyClass, Kind::kMethod, 3, SetSpatialTangentsAtKey},
    {"keySpatialContinuous", kPropertyClass, Kind::kMethod, 1, KeySpatialContinuous},
    {"keySpatialAutoBezier", kPropertyClass, Kind::kMethod, 1, KeySpatialAutoBezier},
    {"setRovingAtKey", kPropertyClass, Kind::kMethod, 2, SetRovingAtKey},
    {"keyRoving", kPropertyClass, Kind::kMethod, 1, KeyRoving},
};

}  // namespace

// The table is filled during static initialisation, so another file's static initialiser must not
// rely on it. A row's position matters, as CurrentOperation looks rows up by it.
const std::vector<Operation>& ScriptSurface() {
  return kSurface;
}

// Matches the whole name, case included. Assignments end in an equals sign, so "locked" finds the
// getter and "locked=" the setter. The pointer leads into the table and stays valid for the life
// of the program.
const Operation* FindOperation(const std::string& name) {
  for (const Operation& op : kSurface) {
    if (name == op.name) return &op;
  }
  return nullptr;
}

const Operation& CurrentOperation(duk_context* ctx) {
  // The magic number must be the row's position: project is 0, activeItem 1, settings 2. It is not
  // range checked, and a function without a magic number reads as 0, the project row. So call this
  // only from a handler installed with its own position.
  return kSurface[static_cast<size_t>(duk_get_current_magic(ctx))];
}

// The project is named in full: the handler of app.project is called Project too.
void AddFaultSwitch(FaultSwitches& switches, const FaultSwitch& fault,
                    const model::Project& project) {
  // Tested before the switch is added, so a misspelt operation leaves the switches unchanged.
  // Faulting an assignment needs its full name, such as "inPoint="; plain "inPoint" names the
  // read.
  if (FindOperation(fault.operation) == nullptr) {
    throw std::invalid_argument("no operation \"" + fault.operation + "\" to switch");
  }
  switches.Add(fault, project);
}

}  // namespace hostsim::model
