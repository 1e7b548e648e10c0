// What the user is told when After Effects does not give the plug-in a suite it needs, and how it
// reaches the user: through the Utility suite's report, in the newest version of that suite the
// host still offers, since a host too old for the plug-in may lack version 13 yet have an older
// one, whose report opens the table as in version 13 (see kOldestUtilitySuiteWithReport).
//
// Included by the module's one translation unit only, so everything here keeps internal linkage.
#ifndef QUENVARLITH_SHELL_MISSING_SUITE_REPORT_H
#define QUENVARLITH_SHELL_MISSING_SUITE_REPORT_H

#include "aegp_host.h"

namespace {

// One text for each suite, naming it and its version as the guide's troubleshooting section
// lists them. The host's alert carries its own title, so each text names the plug-in.
const char kMissingCommandSuiteText[] =
    "Brunavelkin could not add its commands to Animation > Keyframe Assistant: After Effects "
    "did not give it the AEGP Command Suite version 1. See Troubleshooting in the plug-in's guide "
    "(docs/using.md in its package).";
const char kMissingRegisterSuiteText[] =
    "Brunavelkin's commands stay greyed out: this After Effects has no AEGP Register Suite "
    "version 6, which the plug-in needs to hear a command chosen. See Troubleshooting in the "
    "plug-in's guide (docs/using.md in its package).";
const char kMissingUtilitySuiteText[] =
    "Brunavelkin could not run the command: this After Effects has no AEGP Utility Suite "
    "version 13, which the plug-in needs to run its script. Nothing was changed. See "
    "Troubleshooting in the plug-in's guide (docs/using.md in its package).";
const char kMissingMemorySuiteText[] =
    "Brunavelkin ran the command, but After Effects did not give it the AEGP Memory Suite "
    "version 1 to free what the script handed back. If the command changed anything, one Edit > "
    "Undo takes it back. See Troubleshooting in the plug-in's guide (docs/using.md in its "
    "package).";

// The oldest Utility suite tried for the report. That every version down to this one opens with
// AEGP_ReportInfo, as version 13 does, is unconfirmed; should a host prove otherwise, raise this.
constexpr int32_t kOldestUtilitySuiteWithReport = 1;

// Shows text through the newest Utility suite the host offers. Called after the suite handler
// that found the suite missing has released everything it held; it holds the report's suite
// only for the report. Nothing is shown without a basic suite or a Utility suite at all, and a
// refused report changes nothing of the call's outcome. It throws nothing, being called from the
// handlers of the entry and the command hook.
void ReportMissingSuite(const SPBasicSuite* basic, AEGP_PluginID plugin_id,
                        const char* text) noexcept {
  if (basic == nullptr || text == nullptr) return;
  for (int32_t version = kAEGPUtilitySuiteVersion13; version >= kOldestUtilitySuiteWithReport;
       --version) {
    const void* suite = nullptr;
    if (basic->AcquireSuite(kAEGPUtilitySuite, version, &suite) != 0) continue;
    if (suite != nullptr) {
      static_cast<const AEGP_UtilitySuiteAnyVersion*>(suite)->AEGP_ReportInfo(plugin_id, text);
    }
    basic->ReleaseSuite(kAEGPUtilitySuite, version);
    return;
  }
}

}  // namespace

#endif  // QUENVARLITH_SHELL_MISSING_SUITE_REPORT_H
