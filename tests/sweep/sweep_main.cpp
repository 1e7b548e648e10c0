// The fault sweep as a test: runs it, fails for any run that broke a rule, told the user nothing
// or told what is not so, and compares the table of outcomes with the committed one, so a change
// in behaviour shows as a difference. The table holds every run under the documented host, and
// under each other host profile the runs whose outcome or words differ from it.
//
//   fault_sweep --module M --project NAME=P... [--profiles all] --expected expected.tsv
//   fault_sweep ... --profiles all --expected expected.tsv --write   # regenerate, every profile
//
// A run on fewer projects or on the documented host alone is compared with the rows of the
// table for those.
#include <chrono>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>

#include "fault_sweep.h"
#include "model/behaviour/host_behaviour.h"

namespace {

const char kHeader[] =
    "project\tprofile\tcommand\toperation\tfault\ttarget\toutcome\tscript\twords\ttold";

// The rows of the table: every documented host's row, and another profile's where it differs.
std::string Table(const std::vector<quenvarlith_sweep::SweepRow>& rows) {
  using Run = std::tuple<std::string, std::string, std::string, std::string, std::string>;
  std::map<Run, std::string> documented;  // what the run gave under the documented host
  for (const quenvarlith_sweep::SweepRow& row : rows) {
    if (row.profile != "documented") continue;
    documented[{row.project, row.command, row.operation, row.fault, row.target}] =
        row.outcome + "\t" + row.ended + "\t" + row.words + "\t" + row.told;
  }
  std::string table = std::string(kHeader) + "\n";
  for (const quenvarlith_sweep::SweepRow& row : rows) {
    auto same = documented.find({row.project, row.command, row.operation, row.fault, row.target});
    if (row.profile != "documented" && same != documented.end() &&
        same->second == row.outcome + "\t" + row.ended + "\t" + row.words + "\t" + row.told) {
      continue;
    }
    table += TableLine(row) + "\n";
  }
  return table;
}

// The lines of the expected table that a run on these projects and profiles gives.
std::vector<std::string> LinesFor(const std::vector<std::string>& lines,
                                  const std::set<std::string>& projects,
                                  const std::set<std::string>& profiles) {
  std::vector<std::string> kept;
  for (const std::string& line : lines) {
    const size_t tab = line.find('\t'), next = line.find('\t', tab + 1);
    if (line == kHeader || (tab != std::string::npos && next != std::string::npos &&
                            projects.count(line.substr(0, tab)) &&
                            profiles.count(line.substr(tab + 1, next - tab - 1)))) {
      kept.push_back(line);
    }
  }
  return kept;
}

// The newline that ends the text adds no empty last line, and empty text gives no lines. A
// carriage return stays in its line, so an expected file saved with CRLF endings would differ in
// every line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The outcome tallies, for the summary line.
std::string Summary(const std::vector<quenvarlith_sweep::SweepRow>& rows) {
  std::map<std::string, int> counts;
  for (const quenvarlith_sweep::SweepRow& row : rows) ++counts[row.outcome];
  std::string summary;
  for (const auto& [outcome, count] : counts) {
    // The map sorts the outcomes by text, so the order is stable between runs: three "changed" and
    // two "partly changed" rows give "3 changed, 2 partly changed".
    summary += (summary.empty() ? "" : ", ") + std::to_string(count) + " " + outcome;
  }
  return summary;
}

}  // namespace

int main(int argc, char** argv) {
  std::string module_path, expected_path;
  std::vector<quenvarlith_sweep::SweepProject> projects;
  std::vector<std::string> profiles = {"documented"};
  bool write = false, usage = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--module" && i + 1 < argc) {
      module_path = argv[++i];
    } else if (arg == "--project" && i + 1 < argc) {
      const std::string named = argv[++i];
      const size_t equals = named.find('=');
      usage = usage || equals == std::string::npos || equals == 0;
      if (equals != std::string::npos) {
        projects.push_back({named.substr(0, equals), named.substr(equals + 1)});
      }
    } else if (arg == "--profiles" && i + 1 < argc && std::string(argv[i + 1]) == "all") {
      ++i;
      profiles.clear();
      for (const hostsim::model::HostProfile& profile : hostsim::model::HostProfiles()) {
        profiles.push_back(profile.name);
      }
    } else if (arg == "--expected" && i + 1 < argc) {
      expected_path = argv[++i];
    } else if (arg == "--write") {
      write = true;
    } else {
      usage = true;
    }
  }
  if (usage || module_path.empty() || projects.empty() || expected_path.empty() ||
      (write && profiles.size() == 1)) {
    std::cerr
        << "usage: fault_sweep --module MODULE --project NAME=PROJECT.json... [--profiles all]"
           " --expected TABLE.tsv [--write]   (--write with --profiles all)\n";
    return 2;
  }

  const auto start = std::chrono::steady_clock::now();
  std::vector<quenvarlith_sweep::SweepRow> rows;
  try {
    rows = quenvarlith_sweep::RunSweep(module_path, projects, profiles);
  } catch (const std::exception& e) {
    std::cerr << "fault_sweep: " << e.what() << "\n";
    return 1;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::cout << rows.size() << " runs on " << projects.size() << " project(s) and "
            << profiles.size() << " host profile(s) in " << seconds << " s: " << Summary(rows)
            << "\n";

  int broken = 0;
  for (const quenvarlith_sweep::SweepRow& row : rows) {
    for (const std::string& rule : row.broken) {
      std::cout << "BROKEN  " << TableLine(row) << ": " << rule << "\n";
      ++broken;
    }
    if (!Silent(row)) continue;
    std::cout << "BROKEN  " << TableLine(row) << ": the user is told nothing\n";
    ++broken;
  }

  const std::string table = Table(rows);
  if (write) {
    std::ofstream out(expected_path, std::ios::binary | std::ios::trunc);
    out << table;
    if (!out) {
      std::cerr << "fault_sweep: cannot write " << expected_path << "\n";
      return 1;
    }
    std::cout << "wrote " << expected_path << "\n";
    return broken == 0 ? 0 : 1;
  }

  std::ifstream in(expected_path, std::ios::binary);
  std::stringstream expected;
  expected << in.rdbuf();
  std::set<std::string> project_names, profile_names(profiles.begin(), profiles.end());
  for (const quenvarlith_sweep::SweepProject& project : projects)
    project_names.insert(project.name);
  const std::vector<std::string> want =
      LinesFor(Lines(expected.str()), project_names, profile_names);
  const std::vector<std::string> got = Lines(table);
  std::map<std::string, int> difference;  // +1 for a row only run, -1 for one only expected
  for (const std::string& line : got) ++difference[line];
  for (const std::string& line : want) --difference[line];
  int differing = 0;
  for (const auto& [line, count] : difference) {
    for (int i = 0; i < (count < 0 ? -count : count); ++i) {
      std::cout << (count > 0 ? "+ " : "- ") << line << "\n";
      ++differing;
    }
  }
  if (differing > 0) {
    std::cout << "the outcomes differ from " << expected_path
              << " (- expected, + now); if the change is meant, regenerate it with --write\n";
  }
  return broken == 0 && differing == 0 && want.size() > 1 ? 0 : 1;
}
