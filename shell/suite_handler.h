// Our suite handler: one local instance per call of the entry or of a hook. A suite is acquired
// through the basic suite on its first request and kept; the destructor releases every acquired
// suite under the name and version it was acquired with. A null basic suite, or an acquisition
// that fails or yields nothing, throws the missing-suite error as a plain integer; before it
// throws, it leaves the text that tells the user which suite was missing where its caller asked
// (the caller reports it once the handler is gone, see missing_suite_report.h).
//
// Included by the module's one translation unit only, so everything here keeps internal linkage.
#ifndef QUENVARLITH_SHELL_SUITE_HANDLER_H
#define QUENVARLITH_SHELL_SUITE_HANDLER_H

#include "aegp_host.h"
#include "missing_suite_report.h"

namespace {

class AEGP_SuiteHandler {
 public:
  // missing_text, when given, receives the report text of a suite that could not be acquired.
  explicit AEGP_SuiteHandler(const SPBasicSuite* basic, const char** missing_text = nullptr)
      : basic_(basic), missing_text_(missing_text) {
    if (basic_ == nullptr) throw static_cast<A_Err>(AEGP_Err_SuiteMissing);
  }

  ~AEGP_SuiteHandler() {
    for (Slot& slot : slots_) {
      if (slot.suite != nullptr) basic_->ReleaseSuite(slot.name, slot.version);
    }
  }

  AEGP_SuiteHandler(const AEGP_SuiteHandler&) = delete;
  AEGP_SuiteHandler& operator=(const AEGP_SuiteHandler&) = delete;

  const AEGP_CommandSuite1* CommandSuite1() {
    return static_cast<const AEGP_CommandSuite1*>(Acquire(slots_[kCommand]));
  }
  const AEGP_RegisterSuite6* RegisterSuite6() {
    return static_cast<const AEGP_RegisterSuite6*>(Acquire(slots_[kRegister]));
  }
  const AEGP_UtilitySuite13* UtilitySuite13() {
    return static_cast<const AEGP_UtilitySuite13*>(Acquire(slots_[kUtility]));
  }
  const AEGP_MemorySuite1* MemorySuite1() {
    return static_cast<const AEGP_MemorySuite1*>(Acquire(slots_[kMemory]));
  }

 private:
  struct Slot {
    const char* name;
    int32_t version;
    const void* suite;
    const char* missing_text;  // what the user is told when the host does not give it
  };
  enum { kCommand, kRegister, kUtility, kMemory, kSlotCount };

  const void* Acquire(Slot& slot) {
    if (slot.suite == nullptr) {
      const void* suite = nullptr;
      if (basic_->AcquireSuite(slot.name, slot.version, &suite) != 0) Missing(slot);
      if (suite == nullptr) {
        // The host counts this as acquired although it gave nothing: hand it back.
        basic_->ReleaseSuite(slot.name, slot.version);
        Missing(slot);
      }
      slot.suite = suite;
    }
    return slot.suite;
  }

  [[noreturn]] void Missing(const Slot& slot) {
    if (missing_text_ != nullptr) *missing_text_ = slot.missing_text;
    throw static_cast<A_Err>(AEGP_Err_SuiteMissing);
  }

  const SPBasicSuite* basic_;
  const char** missing_text_;
  Slot slots_[kSlotCount] = {
      {kAEGPCommandSuite, kAEGPCommandSuiteVersion1, nullptr, kMissingCommandSuiteText},
      {kAEGPRegisterSuite, kAEGPRegisterSuiteVersion6, nullptr, kMissingRegisterSuiteText},
      {kAEGPUtilitySuite, kAEGPUtilitySuiteVersion13, nullptr, kMissingUtilitySuiteText},
      {kAEGPMemorySuite, kAEGPMemorySuiteVersion1, nullptr, kMissingMemorySuiteText},
  };
};

}  // namespace

#endif  // QUENVARLITH_SHELL_SUITE_HANDLER_H
