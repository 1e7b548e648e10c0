// The --timeout SECONDS option of the verbs that run scripts.
#ifndef QUENVARLITH_HOSTSIM_CLI_TIME_LIMIT_OPTION_H
#define QUENVARLITH_HOSTSIM_CLI_TIME_LIMIT_OPTION_H

#include <optional>
#include <string>

namespace hostsim {

// The seconds the text gives: a positive number. Absent for anything else.
std::optional<double> ParseTimeLimit(const std::string& text);

}  // namespace hostsim

#endif  // QUENVARLITH_HOSTSIM_CLI_TIME_LIMIT_OPTION_H
