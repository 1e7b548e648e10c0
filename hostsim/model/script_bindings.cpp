/*
 * Puts an ObjectModel within reach of scripts in a Duktape heap. InstallObjectModel stores the
 * model's address and one prototype per shape in the heap stash; the accessors and methods sit on
 * those prototypes. A script object made for an item, layer or property holds just a hidden id, so
 * each call reads that id, checks its arguments, and then asks the model afresh inside Answer.
 * Shared C functions learn from their magic number which attribute, key query or settings call is
 * meant, so the enums, the name tables and the installation must stay in step.
 */
#include "model/script_bindings.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/script_error.h"

namespace hostsim::model {
namespace {

// Duktape throws by longjmp, which skips C++ destructors. So every binding first reads its
// arguments in a frame that holds nothing with a destructor (a script error there, from a
// valueOf say, is harmless), then does the host's work inside Answer: there C++ exceptions are
// caught, and the script error is thrown only once every C++ object of the work is gone. The work
// itself calls only Duktape functions that push values and run no script code; those fail only
// when the heap runs out of memory.

const char kModelKey[] = DUK_HIDDEN_SYMBOL("hostsim.model");
// An array in the stash, indexed by Shape.
const char kPrototypesKey[] = DUK_HIDDEN_SYMBOL("hostsim.prototypes");
// The KeyframeEase constructor itself. The global of that name is writable, so IsKeyframeEase
// tests against this copy, which still holds after a script assigns something else to the global.
const char kEaseClassKey[] = DUK_HIDDEN_SYMBOL("hostsim.KeyframeEase");
const char kIdKey[] = DUK_HIDDEN_SYMBOL("id");

// The kinds of script object; each has one prototype, kept in the heap stash.
enum Shape {
  // The values are the indexes of the prototype array, so they must stay small and distinct.
  kAppShape,
  kProjectShape,
  kSettingsShape,
  kCompShape,
  kFootageShape,
  kFolderShape,
  kLayerShape,
  kGroupShape,
  kPropertyShape,
  kEaseShape,
};

// Attributes, read through accessors; the order follows kAttributeNames.
enum Attribute {
  // The values serve as magic numbers too: the getter and the setter of an attribute carry the
  // same one.
  kProject,
  kSettings,
  kActiveItem,
  kName,
  kFrameDuration,
  kFrameRate,
  kSelectedLayers,
  kSelectedProperties,
  kNumLayers,
  kIndex,
  kLocked,
  kInPoint,
  kOutPoint,
  kMatchName,
  kPropertyType,
  kPropertyIndex,
  kNumProperties,
  kPropertyValueType,
  kNumKeys,
  kSelectedKeys,
};
const char* const kAttributeNames[] = {
    "project",       "settings",       "activeItem",         "name",      "frameDuration",
    "frameRate",     "selectedLayers", "selectedProperties", "numLayers", "index",
    "locked",        "inPoint",        "outPoint",           "matchName", "propertyType",
    "propertyIndex", "numProperties",  "propertyValueType",  "numKeys",   "selectedKeys"};

// Methods that take one key index.
enum KeyQuery {
  // The values index kKeyQueryNames and are the methods' magic. InstallObjectModel loops from the
  // first to the last of them, so a query added at the end needs the loop's bound moved as well.
  kKeyTime,
  kKeyValue,
  kKeyInTemporalEase,
  kKeyOutTemporalEase,
  kKeyInInterpolationType,
  kKeyOutInterpolationType,
  kKeyTemporalContinuous,
};
const char* const kKeyQueryNames[] = {"keyTime",
                                      "keyValue",
                                      "keyInTemporalEase",
                                      "keyOutTemporalEase",
                                      "keyInInterpolationType",
                                      "keyOutInterpolationType",
                                      "keyTemporalContinuous"};

// Longer ease lists than any property takes are refused whatever their length; reading this many
// is enough to tell.
constexpr int kMostEasesRead = 8;

// One ease list argument, read before the host's work starts.
struct EaseListArg {
  // The list's length, but at most kMostEasesRead + 1, which stands for any longer list. The eases
  // lie in a plain array, not a vector, because a script error may jump out of the frame that
  // holds them.
  int count = 0;
  Ease eases[kMostEasesRead];

  // A list that was too long comes out with nine entries, the last of them a default ease. Its
  // length alone must get it refused: a list of 12 cut to 8 would look like a shorter list than
  // the script passed.
  std::vector<Ease> ToVector() const {
    std::vector<Ease> list(eases, eases + std::min(count, kMostEasesRead));
    if (count > kMostEasesRead) list.resize(kMostEasesRead + 1);
    return list;
  }
};

// Needs InstallObjectModel to have run on this heap. The stash holds a bare address, so the model
// must outlive the scripts that use it. The value stack is left as it was found.
ObjectModel& ModelOf(duk_context* ctx) {
  duk_push_heap_stash(ctx);
  duk_get_prop_string(ctx, -1, kModelKey);
  auto* model = static_cast<ObjectModel*>(duk_get_pointer(ctx, -1));
  duk_pop_2(ctx);
  return *model;
}

void PushPrototype(duk_context* ctx, Shape shape) {
  duk_push_heap_stash(ctx);
  duk_get_prop_string(ctx, -1, kPrototypesKey);
  duk_get_prop_index(ctx, -1, shape);
  // The stack holds stash, array, prototype; the prototype takes the stash's slot and the array is
  // then popped, which leaves one new value.
  duk_replace(ctx, -3);
  duk_pop(ctx);
}

// Leaves a new object on the stack; duk_set_prototype takes the prototype off.
void PushPlain(duk_context* ctx, Shape shape) {
  duk_push_object(ctx);
  PushPrototype(ctx, shape);
  duk_set_prototype(ctx, -2);
}

Shape ShapeOf(const NodeRef& ref) {
  switch (ref.kind) {
    case NodeRef::Kind::kItem:
      return ref.item->type == ItemType::kComp      ? kCompShape
             : ref.item->type == ItemType::kFootage ? kFootageShape
                                                    : kFolderShape;
    // A layer is also the root group of its property tree, but it gets its own shape, which has
    // the group members as well as the layer's.
    case NodeRef::Kind::kLayer:
      return kLayerShape;
    case NodeRef::Kind::kProperty:
      return ref.property->type == NodeType::kProperty ? kPropertyShape : kGroupShape;
  }
  return kPropertyShape;
}

// The script object of a model object: a fresh object that finds its model object by id.
void PushModelObject(duk_context* ctx, ObjectModel& model, int id) {
  // An id that the model does not find reads as null in the script. Since each call makes a new
  // object, two reads of the same layer give objects that are not === to each other.
  const NodeRef* ref = model.Find(id);
  if (!ref) {
    duk_push_null(ctx);
    return;
  }
  PushPlain(ctx, ShapeOf(*ref));
  duk_push_int(ctx, id);
  duk_put_prop_string(ctx, -2, kIdKey);
}

// The array keeps the order of the ids, and an id that is not found leaves a null in its place, so
// the length matches.
void PushModelObjects(duk_context* ctx, ObjectModel& model, const std::vector<int>& ids) {
  duk_push_array(ctx);
  for (size_t i = 0; i < ids.size(); ++i) {
    PushModelObject(ctx, model, ids[i]);
    duk_put_prop_index(ctx, -2, static_cast<duk_uarridx_t>(i));
  }
}

// Speed and influence are ordinary properties holding copies: a script may change them, but the
// model sees the change only when the ease is passed to setTemporalEaseAtKey.
void PushEase(duk_context* ctx, double speed, double influence) {
  PushPlain(ctx, kEaseShape);
  duk_push_number(ctx, speed);
  duk_put_prop_string(ctx, -2, "speed");
  duk_push_number(ctx, influence);
  duk_put_prop_string(ctx, -2, "influence");
}

void PushEases(duk_context* ctx, const std::vector<Ease>& eases) {
  duk_push_array(ctx);
  for (size_t i = 0; i < eases.size(); ++i) {
    PushEase(ctx, eases[i].speed, eases[i].influence);
    duk_put_prop_index(ctx, -2, static_cast<duk_uarridx_t>(i));
  }
}

// Copies the value into script objects, depth first, with one value left on the stack per call.
// Members keep their order, and names and strings are pushed with their length, so an embedded
// zero does not cut them short.
void PushJson(duk_context* ctx, const nlohmann::ordered_json& value) {
  if (value.is_object()) {
    duk_push_object(ctx);
    for (const auto& [name, member] : value.items()) {
      PushJson(ctx, member);
      duk_put_prop_lstring(ctx, -2, name.data(), name.size());
    }
  } else if (value.is_array()) {
    duk_push_array(ctx);
    for (size_t i = 0; i < value.size(); ++i) {
      PushJson(ctx, value[i]);
      duk_put_prop_index(ctx, -2, static_cast<duk_uarridx_t>(i));
    }
  } else if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    duk_push_lstring(ctx, text.data(), text.size());
  } else if (value.is_number()) {
    duk_push_number(ctx, value.get<double>());
  } else if (value.is_boolean()) {
    duk_push_boolean(ctx, value.get<bool>());
  } else {
    // JSON null ends up here, as does a value of any kind not named above.
    duk_push_null(ctx);
  }
}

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

void PushText(duk_context* ctx, const std::string& text) {
  duk_push_lstring(ctx, text.data(), text.size());
}

// Turns a C++ exception into an error object on the stack without throwing it, because the
// exception and the work's frame are still alive here. It returns false when the top of the stack
// is such an error.
template <typename Work>
bool Attempt(duk_context* ctx, Work& work, duk_ret_t* pushed) {
  try {
    *pushed = work();
    return true;
  } catch (const std::exception& e) {
    duk_push_error_object_raw(ctx, DUK_ERR_ERROR, nullptr, 0, "%s", e.what());
  } catch (...) {
    duk_push_error_object_raw(ctx, DUK_ERR_ERROR, nullptr, 0, "%s", "the host failed");
  }
  return false;
}

// Runs the host's work for a binding and answers the script: the work's pushed value, or the
// host's refusal as a thrown Error.
template <typename Work>
duk_ret_t Answer(duk_context* ctx, Work work) {
  // The work's return value follows Duktape's convention: 1 hands the top of the stack to the
  // script, 0 gives undefined.
  duk_ret_t pushed = 0;
  if (Attempt(ctx, work, &pushed)) return pushed;
  // The work object is still in this frame when duk_throw jumps out, so its lambda may capture
  // only things without a destructor, such as numbers, pointers and references. That is why the
  // bindings capture a char pointer and a length and build the std::string inside the work.
  return duk_throw(ctx);
}

// Argument readers: they run before the host's work and throw script errors directly, blaming
// the script's line rather than this file's.

duk_ret_t Throw(duk_context* ctx, duk_errcode_t kind, const char* format, ...) {
  // A fixed buffer, because the throw below would skip a string's destructor. vsnprintf cuts a
  // longer message to 511 characters and ends it with a zero.
  char message[512];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(message, sizeof message, format, arguments);
  va_end(arguments);
  return hostsim::ThrowScriptError(ctx, kind, message);
}

// Reads the hidden id from the this value. Zero means there is none, as when a method is called on
// a foreign object or on a prototype itself; project ids start at 1, so no real object is refused
// by this.
int ThisId(duk_context* ctx) {
  duk_push_this(ctx);
  int id = 0;
  if (duk_is_object(ctx, -1)) {
    duk_get_prop_string(ctx, -1, kIdKey);
    id = duk_get_int_default(ctx, -1, 0);
    duk_pop(ctx);
  }
  duk_pop(ctx);
  if (id == 0) Throw(ctx, DUK_ERR_TYPE_ERROR, "Object is invalid");
  return id;
}

int IntegerArg(duk_context* ctx, duk_idx_t index, const char* operation) {
  double value = duk_to_number(ctx, index);
  // Stated as what must hold and then negated, so that NaN, which fails every comparison, is
  // refused too. The bounds keep the cast to int defined. The value was coerced first: "3" passes
  // as 3, while 2.5 and a missing argument are refused.
  if (!(value == std::floor(value) && value >= -2147483648.0 && value <= 2147483647.0)) {
    Throw(ctx, DUK_ERR_TYPE_ERROR,
          "Unable to call \"%s\" because of parameter %d: expected an integer", operation,
          static_cast<int>(index) + 1);
  }
  return static_cast<int>(value);
}

// Unlike IntegerArg this coerces nothing, so the string "6612" is refused. Any whole number up to
// 1e9 in size passes; whether it is one of the interpolation types is not decided here.
int InterpolationArg(duk_context* ctx, duk_idx_t index, const char* operation) {
  double value = duk_get_number_default(ctx, index, NAN);
  if (!duk_is_number(ctx, index) || value != std::floor(value) || std::fabs(value) > 1e9) {
    Throw(ctx, DUK_ERR_TYPE_ERROR,
          "Unable to call \"%s\" because of parameter %d: expected a "
          "KeyframeInterpolationType",
          operation, static_cast<int>(index) + 1);
  }
  return static_cast<int>(value);
}

bool IsKeyframeEase(duk_context* ctx, duk_idx_t index) {
  if (!duk_is_object(ctx, index)) return false;
  // The pushes below would shift a relative index such as the -1 that ReadEaseList passes.
  index = duk_normalize_index(ctx, index);
  duk_push_heap_stash(ctx);
  duk_get_prop_string(ctx, -1, kEaseClassKey);
  bool is_ease = duk_instanceof(ctx, index, -1) != 0;
  duk_pop_2(ctx);
  return is_ease;
}

// The index must count from the bottom of the stack, as it is used again after values have been
// pushed. Elements have to be instances of KeyframeEase; a plain object with the same two members
// is refused.
void ReadEaseList(duk_context* ctx, duk_idx_t index, EaseListArg* list) {
  const char* refusal =
      "Unable to call \"setTemporalEaseAtKey\" because of parameter %d: expected an array of "
      "KeyframeEase";
  const int parameter = static_cast<int>(index) + 1;
  if (!duk_is_array(ctx, index)) Throw(ctx, DUK_ERR_TYPE_ERROR, refusal, parameter);
  duk_size_t length = duk_get_length(ctx, index);
  // A length of 12 is stored as 9, of which the loop reads 8.
  list->count = length > kMostEasesRead ? kMostEasesRead + 1 : static_cast<int>(length);
  for (int i = 0; i < list->count && i < kMostEasesRead; ++i) {
    duk_get_prop_index(ctx, index, static_cast<duk_uarridx_t>(i));
    if (!IsKeyframeEase(ctx, -1)) Throw(ctx, DUK_ERR_TYPE_ERROR, refusal, parameter);
    duk_get_prop_string(ctx, -1, "speed");
    // The element is at -2 now that its speed lies on top of it.
    duk_get_prop_string(ctx, -2, "influence");
    if (!duk_is_number(ctx, -2) || !duk_is_number(ctx, -1)) {
      Throw(ctx, DUK_ERR_TYPE_ERROR, refusal, parameter);
    }
    list->eases[i].speed = duk_get_number(ctx, -2);
    list->eases[i].influence = duk_get_number(ctx, -1);
    // Drops the influence, the speed and the element, so the stack does not grow from one ease to
    // the next.
    duk_pop_3(ctx);
  }
}

// The bindings.

duk_ret_t PushAttribute(duk_context* ctx, int attribute, int id) {
  ObjectModel& model = ModelOf(ctx);
  // Runs inside Answer, so an exception from the model reaches the script as an Error. The id is 0
  // for project, settings and activeItem, whose cases do not use it.
  switch (attribute) {
    case kProject:
      // The project and settings objects are built without asking the model for data, so Touch is
      // the one call it gets for this read.
      model.Touch("project");
      PushPlain(ctx, kProjectShape);
      return 1;
    case kSettings:
      model.Touch("settings");
      PushPlain(ctx, kSettingsShape);
      return 1;
    case kActiveItem:
      PushModelObject(ctx, model, model.ActiveItem());
      return 1;
    case kName:
      PushText(ctx, model.Name(id));
      return 1;
    case kFrameDuration:
      duk_push_number(ctx, model.FrameDuration(id));
      return 1;
    case kFrameRate:
      duk_push_number(ctx, model.FrameRate(id));
      return 1;
    case kSelectedLayers:
      PushModelObjects(ctx, model, model.SelectedLayers(id));
      return 1;
    case kSelectedProperties:
      PushModelObjects(ctx, model, model.SelectedProperties(id));
      return 1;
    case kNumLayers:
      duk_push_int(ctx, model.NumLayers(id));
      return 1;
    case kIndex:
      duk_push_int(ctx, model.Index(id));
      return 1;
    case kLocked:
      duk_push_boolean(ctx, model.Locked(id));
      return 1;
    case kInPoint:
      duk_push_number(ctx, model.InPoint(id));
      return 1;
    case kOutPoint:
      duk_push_number(ctx, model.OutPoint(id));
      return 1;
    case kMatchName:
      PushText(ctx, model.MatchName(id));
      return 1;
    case kPropertyType:
      duk_push_int(ctx, model.PropertyType(id));
      return 1;
    case kPropertyIndex:
      duk_push_int(ctx, model.PropertyIndex(id));
      return 1;
    case kNumProperties:
      duk_push_int(ctx, model.NumProperties(id));
      return 1;
    case kPropertyValueType:
      duk_push_int(ctx, model.PropertyValueType(id));
      return 1;
    case kNumKeys:
      duk_push_int(ctx, model.NumKeys(id));
      return 1;
    case kSelectedKeys: {
      std::vector<int> keys = model.SelectedKeys(id);
      duk_push_array(ctx);
      for (size_t i = 0; i < keys.size(); ++i) {
        duk_push_int(ctx, keys[i]);
        duk_put_prop_index(ctx, -2, static_cast<duk_uarridx_t>(i));
      }
      return 1;
    }
  }
  return 0;
}

duk_ret_t GetAttribute(duk_context* ctx) {
  const int attribute = duk_get_current_magic(ctx);
  const bool app_level =
      attribute == kProject || attribute == kSettings || attribute == kActiveItem;
  // The app and project objects carry no id, and ThisId would refuse them.
  const int id = app_level ? 0 : ThisId(ctx);
  return Answer(ctx, [ctx, attribute, id] { return PushAttribute(ctx, attribute, id); });
}

// Installed for locked, inPoint and outPoint. The new value is converted before Answer, since the
// conversion of an object can run its valueOf and throw.
duk_ret_t SetAttribute(duk_context* ctx) {
  const int attribute = duk_get_current_magic(ctx);
  const int id = ThisId(ctx);
  if (attribute == kLocked) {
    const bool locked = duk_to_boolean(ctx, 0);
    return Answer(ctx, [ctx, id, locked] {
      ModelOf(ctx).SetLocked(id, locked);
      return 0;
    });
  }
  const double seconds = duk_to_number(ctx, 0);
  return Answer(ctx, [ctx, attribute, id, seconds] {
    if (attribute == kInPoint) {
      ModelOf(ctx).SetInPoint(id, seconds);
    } else {
      ModelOf(ctx).SetOutPoint(id, seconds);
    }
    return 0;
  });
}

// The setter of the attributes not marked assignable. An accessor without a setter would let code
// outside strict mode assign to it and notice nothing; this one throws.
duk_ret_t RefuseAssignment(duk_context* ctx) {
  return Throw(ctx, DUK_ERR_ERROR, "Unable to set \"%s\" because it is read-only.",
               kAttributeNames[duk_get_current_magic(ctx)]);
}

duk_ret_t PushKeyQuery(duk_context* ctx, int query, int id, int key) {
  // The key index goes to the model as the script gave it; no range is checked here.
  ObjectModel& model = ModelOf(ctx);
  switch (query) {
    case kKeyTime:
      duk_push_number(ctx, model.KeyTime(id, key));
      return 1;
    case kKeyValue:
      PushKeyValue(ctx, model.KeyValueAt(id, key));
      return 1;
    case kKeyInTemporalEase:
      PushEases(ctx, model.KeyInTemporalEase(id, key));
      return 1;
    case kKeyOutTemporalEase:
      PushEases(ctx, model.KeyOutTemporalEase(id, key));
      return 1;
    case kKeyInInterpolationType:
      duk_push_int(ctx, model.KeyInInterpolationType(id, key));
      return 1;
    case kKeyOutInterpolationType:
      duk_push_int(ctx, model.KeyOutInterpolationType(id, key));
      return 1;
    case kKeyTemporalContinuous:
      duk_push_boolean(ctx, model.KeyTemporalContinuous(id, key));
      return 1;
  }
  return 0;
}

duk_ret_t QueryKey(duk_context* ctx) {
  const int query = duk_get_current_magic(ctx);
  const int id = ThisId(ctx);
  // The query's name goes along for the error text, so a bad index is reported under the method
  // the script called.
  const int key = IntegerArg(ctx, 0, kKeyQueryNames[query]);
  return Answer(ctx, [ctx, query, id, key] { return PushKeyQuery(ctx, query, id, key); });
}

void PushFound(duk_context* ctx, ObjectModel& model, std::optional<int> id) {
  if (id) {
    PushModelObject(ctx, model, *id);
  } else {
    duk_push_null(ctx);
  }
}

// property(index) or property(name): the child, or null.
duk_ret_t PropertyMethod(duk_context* ctx) {
  const int id = ThisId(ctx);
  // The argument's type decides, with no conversion: property("2") looks for a child named "2",
  // while property(2) asks for an index.
  if (duk_is_string(ctx, 0)) {
    duk_size_t length = 0;
    // The characters belong to the string in stack slot 0, which stays there until the binding
    // returns, so the pointer is good for the whole of the work.
    const char* name = duk_get_lstring(ctx, 0, &length);
    return Answer(ctx, [ctx, id, name, length] {
      ObjectModel& model = ModelOf(ctx);
      PushFound(ctx, model, model.Property(id, std::string(name, length)));
      return 1;
    });
  }
  const int index = IntegerArg(ctx, 0, "property");
  return Answer(ctx, [ctx, id, index] {
    ObjectModel& model = ModelOf(ctx);
    PushFound(ctx, model, model.Property(id, index));
    return 1;
  });
}

// There is no lookup by name here: layer("2") is converted to 2, and layer("Title") becomes NaN
// and is refused.
duk_ret_t LayerMethod(duk_context* ctx) {
  const int id = ThisId(ctx);
  const int index = IntegerArg(ctx, 0, "layer");
  return Answer(ctx, [ctx, id, index] {
    ObjectModel& model = ModelOf(ctx);
    PushFound(ctx, model, model.LayerAt(id, index));
    return 1;
  });
}

// setTemporalEaseAtKey(key, inEases[, outEases]): without out eases the in eases serve both.
duk_ret_t SetTemporalEaseAtKey(duk_context* ctx) {
  const int id = ThisId(ctx);
  const int key = IntegerArg(ctx, 0, "setTemporalEaseAtKey");
  EaseListArg in;
  EaseListArg out;
  ReadEaseList(ctx, 1, &in);
  // The function is installed with three arguments, so an omitted one is undefined here and the in
  // eases are read a second time. A null is not undefined and is refused as no array.
  ReadEaseList(ctx, duk_is_undefined(ctx, 2) ? 1 : 2, &out);
  // Capturing by reference is fine because the work ends before this frame does. The vectors are
  // made inside it and are gone before an error is thrown.
  return Answer(ctx, [&] {
    ModelOf(ctx).SetTemporalEaseAtKey(id, key, in.ToVector(), out.ToVector());
    return 0;
  });
}

duk_ret_t IsInterpolationTypeValid(duk_context* ctx) {
  const int id = ThisId(ctx);
  const int type = InterpolationArg(ctx, 0, "isInterpolationTypeValid");
  return Answer(ctx, [ctx, id, type] {
    duk_push_boolean(ctx, ModelOf(ctx).IsInterpolationTypeValid(id, type));
    return 1;
  });
}

// setInterpolationTypeAtKey(key, inType[, outType]): without an out type the in type serves both.
duk_ret_t SetInterpolationTypeAtKey(duk_context* ctx) {
  const char* operation = "setInterpolationTypeAtKey";
  const int id = ThisId(ctx);
  const int key = IntegerArg(ctx, 0, operation);
  const int in = InterpolationArg(ctx, 1, operation);
  // Only undefined counts as left out; a null goes to InterpolationArg and is refused.
  const int out = duk_is_undefined(ctx, 2) ? in : InterpolationArg(ctx, 2, operation);
  return Answer(ctx, [ctx, id, key, in, out] {
    ModelOf(ctx).SetInterpolationTypeAtKey(id, key, in, out);
    return 0;
  });
}

duk_ret_t SetTemporalContinuousAtKey(duk_context* ctx) {
  const int id = ThisId(ctx);
  const int key = IntegerArg(ctx, 0, "setTemporalContinuousAtKey");
  // Any value is accepted by truthiness, so a missing argument means false.
  const bool continuous = duk_to_boolean(ctx, 1);
  return Answer(ctx, [ctx, id, key, continuous] {
    ModelOf(ctx).SetTemporalContinuousAtKey(id, key, continuous);
    return 0;
  });
}

duk_ret_t BeginUndoGroup(duk_context* ctx) {
  // Without this test the conversion below would name the group "undefined".
  if (duk_is_undefined(ctx, 0)) {
    return Throw(ctx, DUK_ERR_TYPE_ERROR,
                 "Unable to call \"beginUndoGroup\" because of parameter 1: expected the "
                 "undo group's name");
  }
  duk_size_t length = 0;
  // The conversion replaces the argument in its stack slot, which keeps the characters alive for
  // the work.
  const char* name = duk_to_lstring(ctx, 0, &length);
  return Answer(ctx, [ctx, name, length] {
    ModelOf(ctx).BeginUndoGroup(std::string(name, length));
    return 0;
  });
}

duk_ret_t EndUndoGroup(duk_context* ctx) {
  return Answer(ctx, [ctx] {
    ModelOf(ctx).EndUndoGroup();
    return 0;
  });
}

// The settings methods, told apart by their magic.
enum SettingsCall { kSaveSetting, kHaveSetting, kGetSetting };

duk_ret_t SettingsMethod(duk_context* ctx) {
  const int call = duk_get_current_magic(ctx);
  duk_size_t lengths[3] = {0, 0, 0};
  const char* texts[3] = {nullptr, nullptr, nullptr};
  // All texts are converted before the work starts, each in its own slot: a number 5 is saved as
  // "5". The two reading calls have no third argument.
  for (int i = 0; i < (call == kSaveSetting ? 3 : 2); ++i) {
    texts[i] = duk_to_lstring(ctx, i, &lengths[i]);
  }
  return Answer(ctx, [&] {
    ObjectModel& model = ModelOf(ctx);
    std::string section(texts[0], lengths[0]);
    std::string key(texts[1], lengths[1]);
    // texts[2] is set for this call alone and stays null for the other two.
    if (call == kSaveSetting) {
      model.SaveSetting(section, key, std::string(texts[2], lengths[2]));
      return 0;
    }
    if (call == kHaveSetting) {
      duk_push_boolean(ctx, model.HaveSetting(section, key));
      return 1;
    }
    PushText(ctx, model.GetSetting(section, key));
    return 1;
  });
}

// new KeyframeEase(speed, influence); called without new it makes one all the same.
duk_ret_t ConstructKeyframeEase(duk_context* ctx) {
  // Under new, Duktape returns the object the function gives back instead of the instance it
  // prepared, so both ways of calling end in the same PushEase.
  const double speed = duk_to_number(ctx, 0);
  const double influence = duk_to_number(ctx, 1);
  return Answer(ctx, [ctx, speed, influence] {
    // The model is told first, so if it throws, no ease is made.
    ModelOf(ctx).NewKeyframeEase();
    PushEase(ctx, speed, influence);
    return 1;
  });
}

// The constructor of the classes that exist so that scripts can use instanceof.
duk_ret_t RefuseConstruction(duk_context* ctx) {
  return Throw(ctx, DUK_ERR_TYPE_ERROR, "Objects of this class are made by the host only.");
}

// Installation.

void DefineAttribute(duk_context* ctx, duk_idx_t target, int attribute, bool assignable = false) {
  // Fixes a relative target such as -1 before the pushes below move it.
  target = duk_normalize_index(ctx, target);
  duk_push_string(ctx, kAttributeNames[attribute]);
  duk_push_c_function(ctx, GetAttribute, 0);
  duk_set_magic(ctx, -1, attribute);
  duk_push_c_function(ctx, assignable ? SetAttribute : RefuseAssignment, 1);
  duk_set_magic(ctx, -1, attribute);
  // Takes the name, the getter and the setter from the stack, pushed in that order. As the
  // property is not configurable, a script cannot redefine it on the prototype.
  duk_def_prop(ctx, target,
               DUK_DEFPROP_HAVE_GETTER | DUK_DEFPROP_HAVE_SETTER | DUK_DEFPROP_CLEAR_ENUMERABLE |
                   DUK_DEFPROP_CLEAR_CONFIGURABLE);
}

void DefineMethod(duk_context* ctx, duk_idx_t target, const char* name, duk_c_function function,
                  duk_idx_t arguments, int magic = 0) {
  target = duk_normalize_index(ctx, target);
  duk_push_string(ctx, name);
  // With a fixed argument count Duktape fills missing arguments with undefined and drops extra
  // ones, so the bindings can read each of their slots without counting.
  duk_push_c_function(ctx, function, arguments);
  duk_set_magic(ctx, -1, magic);
  duk_def_prop(ctx, target,
               DUK_DEFPROP_HAVE_VALUE | DUK_DEFPROP_SET_WRITABLE | DUK_DEFPROP_CLEAR_ENUMERABLE |
                   DUK_DEFPROP_SET_CONFIGURABLE);
}

// Takes the value on top of the stack, makes it a global and pops it.
void DefineGlobal(duk_context* ctx, const char* name) {
  duk_push_global_object(ctx);
  duk_push_string(ctx, name);
  duk_dup(ctx, -3);
  duk_def_prop(ctx, -3,
               DUK_DEFPROP_HAVE_VALUE | DUK_DEFPROP_SET_WRITABLE | DUK_DEFPROP_CLEAR_ENUMERABLE |
                   DUK_DEFPROP_SET_CONFIGURABLE);
  duk_pop_2(ctx);
}

// Makes the prototype of a shape and keeps it in the stash; with a class name, also the global
// constructor whose prototype it is (for instanceof). Leaves the prototype on the stack.
void PushNewPrototype(duk_context* ctx, Shape shape, const char* class_name = nullptr,
                      duk_c_function constructor = RefuseConstruction, duk_idx_t arguments = 0) {
  duk_push_object(ctx);
  duk_push_heap_stash(ctx);
  duk_get_prop_string(ctx, -1, kPrototypesKey);
  // The stack is prototype, stash, array; the copy goes into the array and the original stays at
  // the bottom.
  duk_dup(ctx, -3);
  duk_put_prop_index(ctx, -2, shape);
  duk_pop_2(ctx);
  // The app, project and settings shapes stop here, with no class a script could name.
  if (!class_name) return;
  duk_push_c_function(ctx, constructor, arguments);
  duk_push_string(ctx, "prototype");
  duk_dup(ctx, -3);
  // The stack is prototype, constructor, key, value, so -3 is the constructor here and -4 in the
  // definition below is the prototype. The two point at each other, and instanceof works through
  // this link.
  duk_def_prop(ctx, -3, DUK_DEFPROP_HAVE_VALUE | DUK_DEFPROP_CLEAR_WRITABLE);
  duk_push_string(ctx, "constructor");
  duk_dup(ctx, -2);
  duk_def_prop(ctx, -4,
               DUK_DEFPROP_HAVE_VALUE | DUK_DEFPROP_SET_WRITABLE | DUK_DEFPROP_CLEAR_ENUMERABLE);
  // This must come before DefineGlobal, which pops the constructor.
  if (shape == kEaseShape) {
    duk_push_heap_stash(ctx);
    duk_dup(ctx, -2);
    duk_put_prop_string(ctx, -2, kEaseClassKey);
    duk_pop(ctx);
  }
  DefineGlobal(ctx, class_name);
}

void DefineEnumeration(duk_context* ctx, const char* name,
                       std::initializer_list<std::pair<const char*, int>> members) {
  // The object's members stay ordinary properties, so a script can list them.
  duk_push_object(ctx);
  for (const auto& [member, value] : members) {
    duk_push_int(ctx, value);
    duk_put_prop_string(ctx, -2, member);
  }
  DefineGlobal(ctx, name);
}

// The members every layer, group and property has.
void DefinePropertyBase(duk_context* ctx) {
  DefineAttribute(ctx, -1, kName);
  DefineAttribute(ctx, -1, kMatchName);
  DefineAttribute(ctx, -1, kPropertyType);
}

void DefineGroupMembers(duk_context* ctx) {
  DefineAttribute(ctx, -1, kNumProperties);
  DefineMethod(ctx, -1, "property", PropertyMethod, 1);
}

}  // namespace

// The order matters: the model's address and the empty prototype array go into the stash first, as
// PushNewPrototype stores into that array, and a shape's prototype must exist before PushPlain
// makes an object of it. Each block pops its prototype, so the stack ends as it began.
void InstallObjectModel(duk_context* ctx, ObjectModel& model) {
  duk_push_heap_stash(ctx);
  duk_push_pointer(ctx, &model);
  duk_put_prop_string(ctx, -2, kModelKey);
  duk_push_array(ctx);
  duk_put_prop_string(ctx, -2, kPrototypesKey);
  duk_pop(ctx);

  PushNewPrototype(ctx, kAppShape);
  DefineAttribute(ctx, -1, kProject);
  DefineAttribute(ctx, -1, kSettings);
  DefineMethod(ctx, -1, "beginUndoGroup", BeginUndoGroup, 1);
  DefineMethod(ctx, -1, "endUndoGroup", EndUndoGroup, 0);
  duk_pop(ctx);
  // The one object made at installation; the others are made when a script reads or calls for
  // them.
  PushPlain(ctx, kAppShape);
  DefineGlobal(ctx, "app");

  PushNewPrototype(ctx, kProjectShape);
  DefineAttribute(ctx, -1, kActiveItem);
  duk_pop(ctx);

  PushNewPrototype(ctx, kSettingsShape);
  DefineMethod(ctx, -1, "saveSetting", SettingsMethod, 3, kSaveSetting);
  DefineMethod(ctx, -1, "haveSetting", SettingsMethod, 2, kHaveSetting);
  DefineMethod(ctx, -1, "getSetting", SettingsMethod, 2, kGetSetting);
  duk_pop(ctx);

  PushNewPrototype(ctx, kCompShape, "CompItem");
  DefineAttribute(ctx, -1, kName);
  DefineAttribute(ctx, -1, kFrameDuration);
  DefineAttribute(ctx, -1, kFrameRate);
  DefineAttribute(ctx, -1, kSelectedLayers);
  DefineAttribute(ctx, -1, kSelectedProperties);
  DefineAttribute(ctx, -1, kNumLayers);
  DefineMethod(ctx, -1, "layer", LayerMethod, 1);
  duk_pop(ctx);

  // Footage and folders offer a name only, so numLayers reads as undefined on them.
  PushNewPrototype(ctx, kFootageShape, "FootageItem");
  DefineAttribute(ctx, -1, kName);
  duk_pop(ctx);
  PushNewPrototype(ctx, kFolderShape, "FolderItem");
  DefineAttribute(ctx, -1, kName);
  duk_pop(ctx);

  // ShapeOf gives this shape to every layer, including text, shape, camera and light layers
  // without a source.
  PushNewPrototype(ctx, kLayerShape, "AVLayer");
  DefinePropertyBase(ctx);
  DefineGroupMembers(ctx);
  DefineAttribute(ctx, -1, kIndex);
  // An attribute marked true here must also be handled in SetAttribute.
  DefineAttribute(ctx, -1, kLocked, true);
  DefineAttribute(ctx, -1, kInPoint, true);
  DefineAttribute(ctx, -1, kOutPoint, true);
  duk_pop(ctx);

  // Serves named and indexed groups alike; a script tells them apart by propertyType.
  PushNewPrototype(ctx, kGroupShape, "PropertyGroup");
  DefinePropertyBase(ctx);
  DefineGroupMembers(ctx);
  DefineAttribute(ctx, -1, kPropertyIndex);
  duk_pop(ctx);

  PushNewPrototype(ctx, kPropertyShape, "Property");
  DefinePropertyBase(ctx);
  DefineAttribute(ctx, -1, kPropertyIndex);
  DefineAttribute(ctx, -1, kPropertyValueType);
  DefineAttribute(ctx, -1, kNumKeys);
  DefineAttribute(ctx, -1, kSelectedKeys);
  for (int query = kKeyTime; query <= kKeyTemporalContinuous; ++query) {
    // The loop variable is at once the index of the name and the magic that QueryKey reads back.
    DefineMethod(ctx, -1, kKeyQueryNames[query], QueryKey, 1, query);
  }
  // The third slot, here and in setInterpolationTypeAtKey, is the optional out side.
  DefineMethod(ctx, -1, "setTemporalEaseAtKey", SetTemporalEaseAtKey, 3);
  DefineMethod(ctx, -1, "isInterpolationTypeValid", IsInterpolationTypeValid, 1);
  DefineMethod(ctx, -1, "setInterpolationTypeAtKey", SetInterpolationTypeAtKey, 3);
  DefineMethod(ctx, -1, "setTemporalContinuousAtKey", SetTemporalContinuousAtKey, 2);
  duk_pop(ctx);

  // The prototype has no members of its own, since PushEase puts speed and influence on each ease.
  PushNewPrototype(ctx, kEaseShape, "KeyframeEase", ConstructKeyframeEase, 2);
  duk_pop(ctx);

  // Taken from the same function and enum the model uses, so scripts compare like with like.
  DefineEnumeration(ctx, "PropertyType",
                    {{"PROPERTY", PropertyTypeOf(NodeType::kProperty)},
                     {"NAMED_GROUP", PropertyTypeOf(NodeType::kNamedGroup)},
                     {"INDEXED_GROUP", PropertyTypeOf(NodeType::kIndexedGroup)}});
  DefineEnumeration(ctx, "KeyframeInterpolationType",
                    {{"LINEAR", static_cast<int>(Interpolation::kLinear)},
                     {"BEZIER", static_cast<int>(Interpolation::kBezier)},
                     {"HOLD", static_cast<int>(Interpolation::kHold)}});
  // Written out as numbers here, so they have to agree with the value_type entries of the kind
  // facts.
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
