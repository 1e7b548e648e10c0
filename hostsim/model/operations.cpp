/*
 * Keeps the operation names in one table that is built once and shared by reference, and answers
 * whether a string is one of them by searching that table from the start.
 */
#include "model/operations.h"

#include <algorithm>

namespace hostsim::model {

const std::vector<std::string>& Operations() {
  // Built on the first call, so code that runs during static initialisation can already use it;
  // the returned reference stays valid afterwards.
  static const std::vector<std::string> names = {
      // app, the project and the settings store
      "project", "activeItem", "settings", "beginUndoGroup", "endUndoGroup", "saveSetting",
      "haveSetting", "getSetting", "KeyframeEase",
      // compositions
      "frameDuration", "frameRate", "selectedLayers", "selectedProperties", "numLayers", "layer",
      // layers
      "index", "locked", "locked=", "inPoint", "inPoint=", "outPoint", "outPoint=",
      // every item, layer, group and property
      "name",
      // layers, groups and properties
      "matchName", "propertyType", "propertyIndex", "numProperties", "property",
      // leaf properties
      "propertyValueType", "numKeys", "keyTime", "selectedKeys", "keyValue", "keyInTemporalEase",
      "keyOutTemporalEase", "setTemporalEaseAtKey", "keyInInterpolationType",
      "keyOutInterpolationType", "isInterpolationTypeValid", "setInterpolationTypeAtKey",
      "setTemporalContinuousAtKey", "keyTemporalContinuous"};
  return names;
}

bool IsOperation(const std::string& name) {
  const std::vector<std::string>& names = Operations();
  // The whole string must match, case included: "locked=" is found as its own entry beside
  // "locked", while "name=" is not found.
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace hostsim::model
