// An operation the host refuses, with the message the script's error carries.
#ifndef QUENVARLITH_HOSTSIM_MODEL_BEHAVIOUR_HOST_ERROR_H
#define QUENVARLITH_HOSTSIM_MODEL_BEHAVIOUR_HOST_ERROR_H

#include <stdexcept>
#include <string>

namespace hostsim::model {

class HostError : public std::runtime_error {
 public:
  explicit HostError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace hostsim::model

#endif  // QUENVARLITH_HOSTSIM_MODEL_BEHAVIOUR_HOST_ERROR_H
