// How the stand-in writes numbers, eases, key values and JSON for people: numbers in their
// shortest exact form, so 0.1 reads "0.1" and a value that is off by a hair shows it.
#ifndef QUENVARLITH_HOSTSIM_SCENARIO_VALUE_TEXT_H
#define QUENVARLITH_HOSTSIM_SCENARIO_VALUE_TEXT_H

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "model/project/project.h"

namespace hostsim {

using Json = nlohmann::ordered_json;

std::string NumberText(double value);
// "[0 @ 16.67%, 12.5 @ 75%]": speed, then influence, per ease.
std::string EasesText(const std::vector<model::Ease>& eases);
std::string KeyValueText(const model::KeyValue& value);
// Compact JSON with numbers written as NumberText does.
std::string JsonText(const Json& value);

// A key as JSON with the field names project documents use (time, value, inType, outType,
// inEase, outEase, continuous, temporalAutoBezier, selected; and on a spatial property's keys
// inSpatialTangent, outSpatialTangent, spatialContinuous, spatialAutoBezier, roving).
Json KeyJson(const model::Key& key);
Json KeyValueJson(const model::KeyValue& value);

}  // namespace hostsim

#endif  // QUENVARLITH_HOSTSIM_SCENARIO_VALUE_TEXT_H
