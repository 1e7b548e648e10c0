#include <gtest/gtest.h>

#include "host_session.h"
TEST(Entry, Loads) {
  hostsim::RecordingEngine engine;
  hostsim::HostSession session(engine);
  auto loaded = session.LoadModule(QUENVARLITH_MODULE_PATH);
  EXPECT_EQ(loaded.entry_code, 0);
}
