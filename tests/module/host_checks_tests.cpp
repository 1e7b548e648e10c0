// The stand-in host itself: what it holds against a module is caught, and a module it cannot use is
// reported as such.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "module_fixture.h"

namespace quenvarlith_test {
namespace {

// Adjacent literals are joined at compile time, so the suffix macro has to be a string literal.
const char kFaultyModule[] = "faulty_module" QUENVARLITH_TEST_MODULE_SUFFIX;

// Both texts are compared exactly: menu_text with an entry of kFaultItems in the faulty module,
// misbehaviour with the host's whole message.
struct Caught {
  const char* menu_text;
  const char* misbehaviour;
};

class HostChecksTest : public ModuleTest, public ::testing::WithParamInterface<Caught> {};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Caught.
void PrintTo(const Caught& caught, std::ostream* out) {
  *out << caught.menu_text;
}

// GoogleTest allows no spaces in a parameter's name, so they are dropped: "Free handle twice"
// becomes "Freehandletwice". The results must stay distinct.
std::string CaughtName(const ::testing::TestParamInfo<Caught>& info) {
  std::string name;
  for (const char* c = info.param.menu_text; *c; ++c) {
    if (*c != ' ') name += *c;
  }
  return name;
}

TEST_P(HostChecksTest, FaultyModuleIsCaught) {
  // Gives the script a result, which the two handle faults need in order to have a handle to free
  // twice or to leave.
  engine_.outcome.result = "1";
  ASSERT_EQ(Launch({}, TestModulePath(kFaultyModule)), A_Err_NONE);
  // Nothing may be held against the entry itself, so the single record expected below can only
  // come from the chosen item.
  ASSERT_TRUE(session_->misbehaviour().empty());
  session_->DispatchMenuText(GetParam().menu_text);
  ASSERT_EQ(session_->misbehaviour().size(), 1u);
  EXPECT_EQ(session_->misbehaviour()[0], GetParam().misbehaviour);
  // TearDown turns each recorded misbehaviour into a failure, but returns early when there is no
  // session.
  session_.reset();  // the misbehaviour was the point of this test
}

INSTANTIATE_TEST_SUITE_P(
    Faults, HostChecksTest,
    ::testing::Values(
        Caught{"Leave suite acquired",
               "AEGP Utility Suite 13 left acquired after CommandHook returned"},
        Caught{"Release unacquired suite",
               "released AEGP Memory Suite 1, which it had not acquired"},
        Caught{"Free handle twice", "freed the handle \"script result\" twice"},
        Caught{"Never free handle", "handle \"script result\" not freed by CommandHook"},
        Caught{"Throw into host", "an exception escaped from CommandHook into the host"}),
    CaughtName);

TEST(MemHandlesTest, ALongSessionKeepsOnlyTheRecentFreedHandles) {
  hostsim::MemHandles handles;
  // Allocated before all the others and never freed, so it shows that forgetting old handles
  // spares a live one, however old.
  const AEGP_MemHandle kept = handles.AllocateText("kept", "live all along");
  AEGP_MemHandle last = nullptr;
  for (size_t i = 0; i < 10 * hostsim::MemHandles::kRemembered; ++i) {
    last = handles.AllocateText("script text", "app.project;");
    // Each handle is freed at once, so only the kept one stays live from round to round.
    ASSERT_EQ(handles.Free(last), hostsim::MemHandles::FreeResult::kFreed);
  }
  // The latest freed handle must still be remembered, or a second free could not be told from a
  // free of an unknown handle.
  EXPECT_EQ(handles.Free(last), hostsim::MemHandles::FreeResult::kAlreadyFreed);
  // The extra one is the kept handle. If kRemembered were 3, 30 handles would pass through, with
  // at most 4 still held here and at most 6 names in the freed list.
  EXPECT_LE(handles.allocated_count(), hostsim::MemHandles::kRemembered + 1);
  EXPECT_LE(handles.freed().size(), 2 * hostsim::MemHandles::kRemembered);
  EXPECT_EQ(handles.freed().back(), "script text");
  EXPECT_EQ(handles.live_count(), 1u);
  EXPECT_TRUE(handles.IsLive(kept));
}

TEST(ModuleLoading, UnusableModulesAreReported) {
  struct Row {
    std::string path;
    hostsim::LoadedModule::Status status;
    A_Err entry_code;
  };
  // The rows go from a missing file, through a file that is no library and a library without the
  // entry, to a module that loads but whose entry returns 7. That last one still counts as
  // kLoaded, so the status alone does not show a failed entry.
  const Row rows[] = {
      {TestModulePath("no_such_module.so"), hostsim::LoadedModule::Status::kNotFound, 0},
      {ScriptPath(), hostsim::LoadedModule::Status::kNotLoadable, 0},
      {TestModulePath("no_entry_module" QUENVARLITH_TEST_MODULE_SUFFIX),
       hostsim::LoadedModule::Status::kNoEntryPoint, 0},
      {TestModulePath("failing_entry_module" QUENVARLITH_TEST_MODULE_SUFFIX),
       hostsim::LoadedModule::Status::kLoaded, 7},
  };
  for (const Row& row : rows) {
    // A new engine and session for each row keep one load from affecting the next; the engine is
    // declared first, so it outlives the session that was given it.
    hostsim::RecordingEngine engine;
    hostsim::HostSession session(engine);
    hostsim::HostSession::LoadResult loaded = session.LoadModule(row.path);
    EXPECT_EQ(loaded.status, row.status) << row.path << ": " << loaded.message;
    EXPECT_EQ(loaded.entry_code, row.entry_code) << row.path;
    // Only a row with a nonzero entry code can fail here: a failed entry must come with a message.
    EXPECT_FALSE(loaded.message.empty() && row.entry_code != 0) << row.path;
  }
}

#if !defined(_WIN32)
// A module cut short (an interrupted copy or download) is refused with a message; the platform
// loader alone would map the missing pages and the host would die of a bus error on first touch.
TEST(ModuleLoading, TruncatedModuleIsRefused) {
  std::ifstream in(QUENVARLITH_MODULE_PATH, std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The longest cut below is 8192 bytes, so the module must be larger for each prefix to be really
  // cut short.
  ASSERT_GT(whole.size(), 8192u);
  const std::string path = ::testing::TempDir() + "truncated_module.so";
  for (size_t length : {size_t{64}, size_t{600}, size_t{4096}, size_t{5000}, size_t{8192}}) {
    // The temporary stream is closed at the end of this statement, so the whole prefix is written
    // out before LoadModule opens the file.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << whole.substr(0, length);
    hostsim::RecordingEngine engine;
    hostsim::HostSession session(engine);
    hostsim::HostSession::LoadResult loaded = session.LoadModule(path);
    EXPECT_EQ(loaded.status, hostsim::LoadedModule::Status::kNotLoadable) << length;
    EXPECT_NE(loaded.message.find("truncated"), std::string::npos) << loaded.message;
  }
  std::remove(path.c_str());
}
#endif

}  // namespace
}  // namespace quenvarlith_test
