// Writes JSON for people to read: a value that fits on one line stays on one line ("[960, 540]",
// {"speed": 0, "influence": 33.3}), anything longer is opened up with one member per line.
#ifndef QUENVARLITH_HOSTSIM_MODEL_JSON_JSON_LAYOUT_H
#define QUENVARLITH_HOSTSIM_MODEL_JSON_JSON_LAYOUT_H

#include <nlohmann/json.hpp>
#include <string>

namespace hostsim::model {

std::string LayOutJson(const nlohmann::ordered_json& value, size_t width = 100);

}  // namespace hostsim::model

#endif  // QUENVARLITH_HOSTSIM_MODEL_JSON_JSON_LAYOUT_H
