// Project documents for the benchmark: one composition, one layer, a number of keyframed
// properties of one kind, and a chosen set of their keys selected.
#ifndef QUENVARLITH_BENCH_GENERATED_PROJECTS_H
#define QUENVARLITH_BENCH_GENERATED_PROJECTS_H

#include <string>

namespace bench {

enum class Selection {
  kAll,         // every key: adjacent pairs throughout (the curve path of a paste)
  kEveryOther,  // keys 2, 4, 6, ...: no two adjacent (the single-key path)
  kFirstTwo,    // keys 1 and 2: one curve
  kSecond,      // key 2 alone: one key
};

struct ProjectShape {
  int properties = 1;
  int keys_per_property = 10;
  // "one-d", "three-d" or "two-d-spatial" (a position, whose motion path bends at every key)
  std::string kind = "one-d";
  Selection selection = Selection::kAll;
};

// The document's JSON text; its properties are at the paths "Layer/P1", "Layer/P2", ...
std::string ProjectText(const ProjectShape& shape);

}  // namespace bench

#endif  // QUENVARLITH_BENCH_GENERATED_PROJECTS_H
