// Our suite handler: one local instance per call of the entry or of a hook. A suite is acquired
// through the basic suite on its first request and kept; the destructor releases every acquired
// suite under the name and version it was acquired with. A null basic suite, or an acquisition
// that fails or yields nothing, throws the missing-suite error as a plain integer.
//
// Included by the module's one translation unit only, so everything here keeps internal linkage.
#ifndef QUENVARLITH_SHELL_SUITE_HANDLER_H
#define QUENVARLITH_SHELL_SUITE_HANDLER_H

#include "aegp_host.h"

namespace {

class AEGP_SuiteHandler {
 public:
  explicit AEGP_SuiteHandler(const SPBasicSuite* basic) : basic_(basic) {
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
  };
  enum { kCommand, kRegister, kUtility, kMemory, kSlotCount };

  const void* Acquire(Slot& slot) {
    if (slot.suite == nullptr) {
      const void* suite = nullptr;
      if (basic_->AcquireSuite(slot.name, slot.version, &suite) != 0) {
        throw static_cast<A_Err>(AEGP_Err_SuiteMissing);
      }
      if (suite == nullptr) {
        // The host counts this as acquired although it gave nothing: hand it back.
        basic_->ReleaseSuite(slot.name, slot.version);
        throw static_cast<A_Err>(AEGP_Err_SuiteMissing);
      }
      slot.suite = suite;
    }
    return slot.suite;
  }

  const SPBasicSuite* basic_;
  Slot slots_[kSlotCount] = {
      {kAEGPCommandSuite, kAEGPCommandSuiteVersion1, nullptr},
      {kAEGPRegisterSuite, kAEGPRegisterSuiteVersion6, nullptr},
      {kAEGPUtilitySuite, kAEGPUtilitySuiteVersion13, nullptr},
      {kAEGPMemorySuite, kAEGPMemorySuiteVersion1, nullptr},
  };
};

}  // namespace

#endif  // QUENVARLITH_SHELL_SUITE_HANDLER_H
