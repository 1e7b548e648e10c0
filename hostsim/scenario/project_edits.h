// The edits a scenario case or the user makes to a project before commands run: small changes to
// its document (a case against its base project), and the selection.
#ifndef QUENVARLITH_HOSTSIM_SCENARIO_PROJECT_EDITS_H
#define QUENVARLITH_HOSTSIM_SCENARIO_PROJECT_EDITS_H

#include <nlohmann/json.hpp>
#include <string>

#include "model/json/json_reader.h"
#include "model/project/project.h"
#include "scenario/scenario.h"

namespace hostsim {

// Applies a case's "change" to a project document: each member of "items", "layers",
// "properties" and "keys" names an object of the project and is merged into that object's
// document text (JSON merge patch), and "document" is merged into the whole document. Paths point
// into the composition comp (empty: the active item, else the first composition). Throws
// ScenarioError for a name that finds nothing; the result is checked when it is opened.
nlohmann::ordered_json ChangedDocument(const nlohmann::ordered_json& document,
                                       const model::JsonReader& change, const std::string& comp);

// Selects what select names in the composition, as the user would, replacing the selection of
// each kind it names: "layers" (paths), "properties" (paths, in selection order) and "keys"
// (property path to key indices). Without "properties", the properties of "keys" are selected,
// in that order. Throws ScenarioError for a name that finds nothing.
void Select(model::Project& project, const model::JsonReader& select, const std::string& comp);

// The composition paths point into: comp, else the active item, else the first composition.
const model::Item* PathComp(const model::Project& project, const std::string& comp);

}  // namespace hostsim

#endif  // QUENVARLITH_HOSTSIM_SCENARIO_PROJECT_EDITS_H
