// The fault sweep as a test: runs it, fails for any run that broke a rule or told the user
// nothing, and compares the table of outcomes with the committed one, so a change in behaviour
// shows as a difference.
//
//   fault_sweep --module M --project P --expected tests/sweep/expected.tsv
//   fault_sweep --module M --project P --expected tests/sweep/expected.tsv --write   # regenerate
#include <chrono>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "fault_sweep.h"

namespace {

const char kHeader[] = "command\toperation\tfault\ttarget\toutcome\tscript\ttold";

std::string Table(const std::vector<quenvarlith_sweep::SweepRow>& rows) {
  std::string table = std::string(kHeader) + "\n";
  for (const quenvarlith_sweep::SweepRow& row : rows) table += TableLine(row) + "\n";
  return table;
}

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
    summary += (summary.empty() ? "" : ", ") + std::to_string(count) + " " + outcome;
  }
  return summary;
}

}  // namespace

int main(int argc, char** argv) {
  std::string module_path, project_path, expected_path;
  bool write = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--module" && i + 1 < argc) {
      module_path = argv[++i];
    } else if (arg == "--project" && i + 1 < argc) {
      project_path = argv[++i];
    } else if (arg == "--expected" && i + 1 < argc) {
      expected_path = argv[++i];
    } else if (arg == "--write") {
      write = true;
    } else {
      module_path.clear();
      break;
    }
  }
  if (module_path.empty() || project_path.empty() || expected_path.empty()) {
    std::cerr << "usage: fault_sweep --module MODULE --project PROJECT.json --expected TABLE.tsv"
                 " [--write]\n";
    return 2;
  }

  const auto start = std::chrono::steady_clock::now();
  std::vector<quenvarlith_sweep::SweepRow> rows;
  try {
    rows = quenvarlith_sweep::RunSweep(module_path, project_path);
  } catch (const std::exception& e) {
    std::cerr << "fault_sweep: " << e.what() << "\n";
    return 1;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::cout << rows.size() << " runs in " << seconds << " s: " << Summary(rows) << "\n";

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
  const std::vector<std::string> want = Lines(expected.str()), got = Lines(table);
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
  return broken == 0 && differing == 0 && !want.empty() ? 0 : 1;
}
