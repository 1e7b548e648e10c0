// What differs between two lists of names, for a test's failure message: the names missing from
// the actual list, the names it has beyond the expected one, and, when both hold the same names,
// the first place where their order parts. An empty text when they are equal.
#ifndef QUENVARLITH_TESTS_SUPPORT_LIST_DIFFERENCE_H
#define QUENVARLITH_TESTS_SUPPORT_LIST_DIFFERENCE_H

#include <algorithm>
#include <string>
#include <vector>

namespace test_support {

inline std::string ListDifference(const std::vector<std::string>& expected,
                                  const std::vector<std::string>& actual) {
  if (expected == actual) return "";
  auto names_not_in = [](const std::vector<std::string>& from, const std::vector<std::string>& in) {
    std::string names;
    for (const std::string& name : from) {
      if (std::find(in.begin(), in.end(), name) == in.end()) {
        names += (names.empty() ? "" : ", ") + name;
      }
    }
    return names;
  };
  const std::string missing = names_not_in(expected, actual);
  const std::string extra = names_not_in(actual, expected);
  std::string text;
  if (!missing.empty()) text += "missing: " + missing;
  if (!extra.empty()) text += std::string(text.empty() ? "" : "; ") + "extra: " + extra;
  if (text.empty()) {
    size_t at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
    text = "the same names in another order or number: at place " + std::to_string(at + 1) +
           " expected " + (at < expected.size() ? expected[at] : "nothing") + ", found " +
           (at < actual.size() ? actual[at] : "nothing");
  }
  return text;
}

}  // namespace test_support

#endif  // QUENVARLITH_TESTS_SUPPORT_LIST_DIFFERENCE_H
