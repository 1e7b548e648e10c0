// Parsing JSON text into an ordered_json, keeping each object's members in the order written, in
// time linear in the text. The library's own parse of an ordered_json looks each new member up
// by walking the members before it, which makes an object of a million members take hours.
#ifndef QUENVARLITH_HOSTSIM_MODEL_JSON_JSON_PARSE_H
#define QUENVARLITH_HOSTSIM_MODEL_JSON_JSON_PARSE_H

#include <nlohmann/json.hpp>
#include <string>

namespace hostsim::model {

// How deep arrays and objects may nest in any JSON the stand-in reads: far deeper than a project
// document or a scenario needs, and shallow enough for the library's recursive copies on the
// smallest stack the stand-in runs on (a Windows thread's 1 MB).
constexpr size_t kDeepestJsonNesting = 512;

// As nlohmann::ordered_json::parse(text): a member named twice keeps the later value, in the
// place of the first; a text that is not JSON, or one nesting past kDeepestJsonNesting, throws
// nlohmann::json::parse_error, and a number past the largest double nlohmann::json::out_of_range.
nlohmann::ordered_json ParseJson(const std::string& text);

}  // namespace hostsim::model

#endif  // QUENVARLITH_HOSTSIM_MODEL_JSON_JSON_PARSE_H
