// Switches that make one object-model operation fail, for one object and key or for all, so a test
// can show what a script does when the host refuses exactly that call.
#ifndef QUENVARLITH_HOSTSIM_MODEL_BEHAVIOUR_FAULT_SWITCHES_H
#define QUENVARLITH_HOSTSIM_MODEL_BEHAVIOUR_FAULT_SWITCHES_H

#include <optional>
#include <string>
#include <vector>

#include "model/project/project.h"

namespace hostsim::model {

struct FaultSwitch {
  enum class Action {
    kThrow,    // the call throws
    kNothing,  // the call gives null (property and layer lookups); other calls throw
  };
  std::string operation;  // an operation of the script surface (script_surface.h)
  // Which object: a layer or property path in the composition named by comp (the active item
  // when empty); the composition itself when only comp is given; any object when both are empty.
  std::string comp;
  std::string path;
  // The key index (or property or layer index) the call is made with; any when unset.
  std::optional<int> key;
  Action action = Action::kThrow;
  std::string message;  // the error's text; empty for the host's generic one
  // Which of the calls that match the rest: the n-th, counting from 1 (the second saveSetting of a
  // run, say, where the first stores and the second puts back); every one when unset.
  std::optional<int> call;
};

class FaultSwitches {
 public:
  // Checks the key and finds the object in the project; throws std::invalid_argument when either
  // can never match. The operation's name is checked by the script surface, which knows the
  // operations (AddFaultSwitch in scripting/script_surface.h).
  void Add(const FaultSwitch& fault, const Project& project);
  void Clear() {
    switches_.clear();
    targets_.clear();
    matched_.clear();
  }
  const std::vector<FaultSwitch>& all() const { return switches_; }

  // The first switch that applies to a call of operation on the object with this id; counts the
  // call for the switches whose call number it is matched against.
  const FaultSwitch* Match(const std::string& operation, int object_id, std::optional<int> key);

 private:
  std::vector<FaultSwitch> switches_;
  std::vector<int> targets_;  // per switch: the object's id, or 0 for any
  std::vector<int> matched_;  // per switch: the calls that matched it but for its call number
};

// The text a switched fault throws with.
std::string FaultMessage(const FaultSwitch& fault);

}  // namespace hostsim::model

#endif  // QUENVARLITH_HOSTSIM_MODEL_BEHAVIOUR_FAULT_SWITCHES_H
