// The basic suite: what a module gets at its entry, to acquire the other suites and to allocate
// plain blocks. Its calls and the host's work for them.
#include <cstdlib>
#include <cstring>

#include "host/host_session.h"
#include "host/suites.h"

namespace hostsim {

namespace {

// Builds the key of acquired_. Name and version are joined, so each version of a suite is counted
// apart: "AEGP Memory Suite" at version 1 gives "AEGP Memory Suite 1".
std::string SuiteKey(const char* name, int32_t version) {
  return std::string(name) + " " + std::to_string(version);
}

// The host's table of a suite, or null for a suite or version it does not have. Of the suites'
// older versions, which a host keeps for older plug-ins, the stand-in has the Utility suite's,
// through which a module can still report.
const void* SuiteTable(const std::string& name, int32_t version) {
  if (name == kAEGPCommandSuite && version == kAEGPCommandSuiteVersion1) return &kCommandSuite1;
  if (name == kAEGPRegisterSuite && version == kAEGPRegisterSuiteVersion6) return &kRegisterSuite6;
  if (name == kAEGPUtilitySuite && version == kAEGPUtilitySuiteVersion13) return &kUtilitySuite13;
  // Version 13 itself was matched by the line before. Zero, negative and newer versions fall
  // through to null.
  if (name == kAEGPUtilitySuite && version >= 1 && version < kAEGPUtilitySuiteVersion13) {
    return &kUtilitySuiteOlder;
  }
  if (name == kAEGPMemorySuite && version == kAEGPMemorySuiteVersion1) return &kMemorySuite1;
  return nullptr;
}

SPErr AcquireSuite(const char* name, int32_t version, const void** suite) {
  HostSession& s = HostSession::Current();
  return s.CallFromModule("AcquireSuite", [&] { return s.AcquireSuite(name, version, suite); });
}
SPErr ReleaseSuite(const char* name, int32_t version) {
  HostSession& s = HostSession::Current();
  return s.CallFromModule("ReleaseSuite", [&] { return s.ReleaseSuite(name, version); });
}
SPBoolean IsEqual(const char* a, const char* b) {
  SPBoolean equal = 0;
  // The wrapper returns only an error code, so the answer travels through the captured variable.
  // When the wrapper fails the call without running the work, equal keeps its 0. Two null names
  // also compare as unequal.
  HostSession::Current().CallFromModule("IsEqual", [&] {
    equal = a != nullptr && b != nullptr && std::strcmp(a, b) == 0;
    return A_Err_NONE;
  });
  return equal;
}
SPErr AllocateBlock(size_t size, void** block) {
  // These blocks come straight from the C heap and are entered in neither handles_ nor
  // handed_out_, so the accounting of memory handles does not cover them.
  return HostSession::Current().CallFromModule("AllocateBlock", [&] {
    *block = std::malloc(size);
    return *block == nullptr ? A_Err_ALLOC : A_Err_NONE;
  });
}
SPErr FreeBlock(void* block) {
  return HostSession::Current().CallFromModule("FreeBlock", [&] {
    std::free(block);
    return A_Err_NONE;
  });
}
SPErr ReallocateBlock(void* block, size_t size, void** new_block) {
  return HostSession::Current().CallFromModule("ReallocateBlock", [&] {
    *new_block = std::realloc(block, size);
    // When realloc cannot grow a block it leaves the old one allocated, so after A_Err_ALLOC the
    // module still owns block and has to free it.
    return *new_block == nullptr ? A_Err_ALLOC : A_Err_NONE;
  });
}
SPErr Undefined() {
  return HostSession::Current().CallFromModule("Undefined", [] { return A_Err_NONE; });
}

}  // namespace

const SPBasicSuite kBasicSuite = {AcquireSuite, ReleaseSuite,    IsEqual,  AllocateBlock,
                                  FreeBlock,    ReallocateBlock, Undefined};

// Writes how only when the suite is listed; otherwise the caller's value stays as it was.
bool HostSession::SuiteIsMissing(const std::string& name, FaultPlan::Missing* how) const {
  auto found = faults_.missing_suites.find(name);
  if (found == faults_.missing_suites.end()) return false;
  *how = found->second;
  return true;
}

SPErr HostSession::AcquireSuite(const char* name, int32_t version, const void** suite) {
  if (name == nullptr || suite == nullptr) {
    Misbehaved("AcquireSuite with a null name or out-pointer");
    return A_Err_PARAMETER;
  }
  // Counted per name before the outcome is known, so refused requests count too. It has to follow
  // the null check, because name is appended to a string.
  ++calls_[std::string("AcquireSuite ") + name];
  *suite = nullptr;
  FaultPlan::Missing how = FaultPlan::Missing::kError;
  bool missing = SuiteIsMissing(name, &how);
  const void* table = SuiteTable(name, version);
  auto newest = faults_.newest_suite_versions.find(name);
  // The cap only takes versions away. With a newest version of 1, a request for 2 is refused and a
  // request for 1 keeps the table found above.
  if (newest != faults_.newest_suite_versions.end() && version > newest->second) table = nullptr;
  // Set ahead of the return below and for both kinds of Missing, since either way the module gets
  // no table to free its handles with.
  if (missing && std::strcmp(name, kAEGPMemorySuite) == 0) memory_suite_refused_ = true;
  if (table == nullptr || (missing && how == FaultPlan::Missing::kError)) {
    return A_Err_MISSING_SUITE;
  }
  // Reached for kNullSuite as well: that acquisition reports success, so it counts as outstanding
  // and is owed a release although the module got a null table.
  ++acquired_[SuiteKey(name, version)];
  if (!missing) *suite = table;
  return A_Err_NONE;
}

SPErr HostSession::ReleaseSuite(const char* name, int32_t version) {
  if (name == nullptr) {
    Misbehaved("ReleaseSuite with a null name");
    return A_Err_PARAMETER;
  }
  ++calls_[std::string("ReleaseSuite ") + name];
  // Looking up a key never acquired creates it with 0, so that case and one release too many are
  // caught by the same test. After two acquisitions the count goes 2, 1, 0 and a third release is
  // refused, so it never turns negative.
  int& count = acquired_[SuiteKey(name, version)];
  if (count == 0) {
    Misbehaved("released " + SuiteKey(name, version) + ", which it had not acquired");
    return A_Err_PARAMETER;
  }
  --count;
  return A_Err_NONE;
}

}  // namespace hostsim
