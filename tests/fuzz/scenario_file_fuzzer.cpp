// Fuzzes the scenario file reader: any text either reads or is refused with a ScenarioError that
// names the place; any other exception, a crash or a sanitizer report is a fault. Paths in the
// text are taken relative to this folder, where no scenario's files are.
#include <cstdint>
#include <string>

#include "scenario/scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    hostsim::ReadScenarioText(text, QUENVARLITH_FUZZ_SCENARIO_PATH);
  } catch (const hostsim::ScenarioError&) {
  }
  return 0;
}
