// How documents, fault switches and expectations name things. An item is named by its name or by
// "#n", its place in the project. A path names a layer of a composition and then the groups and
// the property below it, one step per "/": "Title/Transform/Position". Each step is a name, a
// match name ("ADBE Position"), or "#n" for the n-th layer or property; a name shared by several
// siblings means the first of them.
#ifndef QUENVARLITH_HOSTSIM_MODEL_PROJECT_PROJECT_PATHS_H
#define QUENVARLITH_HOSTSIM_MODEL_PROJECT_PROJECT_PATHS_H

#include <string>
#include <vector>

#include "model/project/project.h"

namespace hostsim::model {

const Item* FindItem(const Project& project, const std::string& ref);
// The id of the layer or property the path names in the composition, or 0 (error says why).
int FindInComp(const Item& comp, const std::string& path, std::string* error);

// The shortest reference that finds the item again: its name, or "#n" when the name is shared.
std::string ItemRef(const Project& project, int item_id);
// The path of a layer or property within its composition ("" when the id is not in it).
std::string PathInComp(const Item& comp, int id);

// What names each layer of a composition, its path's first step, in one pass over the layers:
// an account of what changed in many layers names them all without walking the composition for
// each one.
std::vector<std::string> LayerSteps(const Item& comp);
// The path of a property below a layer, given the layer's step ("" when the id is not below it).
std::string PathInLayer(const std::string& layer_step, const Layer& layer, int id);

}  // namespace hostsim::model

#endif  // QUENVARLITH_HOSTSIM_MODEL_PROJECT_PROJECT_PATHS_H
