// The least a script can do for the benchmark's curve pastes: Paste Ease of a stored curve
// record onto one-number properties whose keys are all selected, making only the object-model
// calls that such a paste cannot do without and no more work of its own than it needs. It is
// the yardstick for the plug-in's paste: the same engine, the same host and the same project.
#ifndef QUENVARLITH_BENCH_MINIMAL_PASTE_H
#define QUENVARLITH_BENCH_MINIMAL_PASTE_H

#include <string>

namespace bench {

// The script text, with the stored record's text (as Copy Ease saved it) written into it, so
// that it leaves the project exactly as Paste Ease does.
std::string MinimalPasteScript(const std::string& stored_record);

}  // namespace bench

#endif  // QUENVARLITH_BENCH_MINIMAL_PASTE_H
