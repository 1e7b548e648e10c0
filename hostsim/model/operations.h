// The names of the object model's operations, as scripts spell them. Calls are counted under
// these names and fault switches name them; an assignment is the attribute's name with "=".
#ifndef QUENVARLITH_HOSTSIM_MODEL_OPERATIONS_H
#define QUENVARLITH_HOSTSIM_MODEL_OPERATIONS_H

#include <string>
#include <vector>

namespace hostsim::model {

const std::vector<std::string>& Operations();
bool IsOperation(const std::string& name);

}  // namespace hostsim::model

#endif  // QUENVARLITH_HOSTSIM_MODEL_OPERATIONS_H
