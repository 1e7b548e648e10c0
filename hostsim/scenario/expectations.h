// Checking what a case expects against what the stand-in shows after its steps.
#ifndef QUENVARLITH_HOSTSIM_SCENARIO_EXPECTATIONS_H
#define QUENVARLITH_HOSTSIM_SCENARIO_EXPECTATIONS_H

#include <optional>
#include <string>
#include <vector>

#include "model/project/project.h"
#include "scenario/scenario.h"
#include "stand_in.h"

namespace hostsim {

// One check that failed: what was looked at, and the two sides as text (lines for lists).
struct Mismatch {
  std::string what;
  std::vector<std::string> expected;
  std::vector<std::string> actual;
};

// What the runner noted while the steps ran.
struct CaseRecord {
  model::Project before;              // the project once the case was set up
  std::optional<A_Err> command_code;  // what the last command's hook returned
};

std::vector<Mismatch> CheckExpectations(const Case& c, StandIn& stand_in, const CaseRecord& record);

// The record a stored settings text reads as, when the script evaluates it as a data literal: as
// JSON, or an error text.
bool ReadRecord(const std::string& text, nlohmann::ordered_json* record, std::string* error);

}  // namespace hostsim

#endif  // QUENVARLITH_HOSTSIM_SCENARIO_EXPECTATIONS_H
