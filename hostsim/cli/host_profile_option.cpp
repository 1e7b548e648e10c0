/*
 * Looks up a host profile by name and, when there is none, lists the known ones on the error
 * stream before giving null.
 */
#include "cli/host_profile_option.h"

#include <iostream>

namespace hostsim {

const model::HostProfile* HostProfileOption(const std::string& name) {
  if (const model::HostProfile* profile = model::FindHostProfile(name)) return profile;
  std::cerr << "hostsim: no host profile \"" << name << "\"; there are:\n";
  for (const model::HostProfile& profile : model::HostProfiles()) {
    std::cerr << "  " << profile.name << ": " << profile.plays << "\n";
  }
  return nullptr;
}

}  // namespace hostsim
