/*
 * Turns option text into finite seconds above zero; leftover characters, as in "5s", make the
 * whole text invalid.
 */
#include "cli/time_limit_option.h"

#include <cmath>
#include <cstdlib>

namespace hostsim {

std::optional<double> ParseTimeLimit(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const double seconds = std::strtod(text.c_str(), &end);
  if (*end != '\0' || !std::isfinite(seconds) || seconds <= 0) return std::nullopt;
  return seconds;
}

}  // namespace hostsim
