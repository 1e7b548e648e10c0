// The least a script can do for the benchmark's curve pastes: Paste Ease of a stored curve
// record onto number or position properties whose keys are all selected, making only the
// object-model calls that such a paste cannot do without and no more work of its own than it
// needs. It is the yardstick for the plug-in's paste: the same engine, host and project.
#ifndef QUENVARLITH_BENCH_MINIMAL_PASTE_H
#define QUENVARLITH_BENCH_MINIMAL_PASTE_H

#include <string>

namespace bench {

// The script text, with the stored record's text (as Copy Ease saved it) written into it, so
// that it leaves the project exactly as Paste Ease does. With guards it also makes the calls the
// plug-in makes for the hosts that need them (continuity off, roving keys made ordinary), which
// leave the benchmark's projects as they are.
std::string MinimalPasteScript(const std::string& stored_record, bool guards);

}  // namespace bench

#endif  // QUENVARLITH_BENCH_MINIMAL_PASTE_H
