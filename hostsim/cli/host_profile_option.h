// The --host-profile NAME option of the verbs that run commands: which host the stand-in plays
// where host versions differ (model/behaviour/host_behaviour.h).
#ifndef QUENVARLITH_HOSTSIM_CLI_HOST_PROFILE_OPTION_H
#define QUENVARLITH_HOSTSIM_CLI_HOST_PROFILE_OPTION_H

#include <string>

#include "model/behaviour/host_behaviour.h"

namespace hostsim {

// The profile of that name; null, after telling the user the names there are, for any other.
const model::HostProfile* HostProfileOption(const std::string& name);

}  // namespace hostsim

#endif  // QUENVARLITH_HOSTSIM_CLI_HOST_PROFILE_OPTION_H
