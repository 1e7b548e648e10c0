#include "model/behaviour/fault_switches.h"

#include <stdexcept>

#include "model/project/project_paths.h"

namespace hostsim::model {

void FaultSwitches::Add(const FaultSwitch& fault, const Project& project) {
  if (fault.key && *fault.key < 1) {
    throw std::invalid_argument("the key " + std::to_string(*fault.key) +
                                " can never match: key, property and layer indices count from 1");
  }
  int target = 0;
  if (!fault.comp.empty() || !fault.path.empty()) {
    const Item* comp = nullptr;
    if (fault.comp.empty()) {
      for (const Item& item : project.items) {
        if (item.id == project.active_item) comp = &item;
      }
      if (!comp) throw std::invalid_argument("a fault path needs a composition: none is active");
    } else {
      comp = FindItem(project, fault.comp);
      if (!comp) throw std::invalid_argument("no item \"" + fault.comp + "\" for a fault");
    }
    target = comp->id;
    if (!fault.path.empty()) {
      std::string error;
      target = FindInComp(*comp, fault.path, &error);
      if (!target) throw std::invalid_argument(error);
    }
  }
  if (fault.call && *fault.call < 1) {
    throw std::invalid_argument("the call " + std::to_string(*fault.call) +
                                " can never match: calls count from 1");
  }
  switches_.push_back(fault);
  targets_.push_back(target);
  matched_.push_back(0);
}

const FaultSwitch* FaultSwitches::Match(const std::string& operation, int object_id,
                                        std::optional<int> key) {
  for (size_t i = 0; i < switches_.size(); ++i) {
    const FaultSwitch& fault = switches_[i];
    if (fault.operation != operation) continue;
    if (targets_[i] != 0 && targets_[i] != object_id) continue;
    if (fault.key && (!key || *fault.key != *key)) continue;
    if (fault.call && ++matched_[i] != *fault.call) continue;
    return &fault;
  }
  return nullptr;
}

std::string FaultMessage(const FaultSwitch& fault) {
  if (!fault.message.empty()) return fault.message;
  return "After Effects error: \"" + fault.operation + "\" failed.";
}

}  // namespace hostsim::model
