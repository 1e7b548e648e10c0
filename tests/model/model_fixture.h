// Runs script text against the stand-in's object model in the stand-in's own engine, as the
// module's text would run: one heap per host session, with the host's globals.
#ifndef QUENVARLITH_TESTS_MODEL_MODEL_FIXTURE_H
#define QUENVARLITH_TESTS_MODEL_MODEL_FIXTURE_H

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/counting_allocator.h"
#include "engine/duk_engine.h"
#include "model/script_host.h"

namespace quenvarlith_test {

// A small project: a 25 fps composition "Main" with a layer of every property kind, a locked
// layer, a footage item and a folder. Tests change what they need through Edit().
extern const char kTestProject[];

class ModelTest : public ::testing::Test {
 protected:
  ModelTest();
  ~ModelTest() override;

  // Opens a project document (kTestProject unless given), in a fresh heap.
  void Open(const std::string& document = kTestProject);
  // Runs one text; gives the text of its value, or "error: " and the message when it threw.
  std::string Run(const std::string& text);
  // The host quits and starts again with the same settings file, and a new heap.
  void Restart();
  // Ends the session's heap; what it allocated is then all freed.
  void CloseHeap() { engine_.reset(); }

  hostsim::model::Project& Edit() { return host_->model().EditProject(); }
  // A property of the active composition, to change between runs as the user would.
  hostsim::model::PropertyNode& EditProperty(const std::string& path);
  const hostsim::model::Key& KeyAt(const std::string& path, int key);

  std::string settings_file_;
  std::unique_ptr<hostsim::model::ScriptHost> host_;
  hostsim::CountingAllocator allocator_;  // outlives every heap of the test
  std::unique_ptr<hostsim::DukEngine> engine_;
};

}  // namespace quenvarlith_test

#endif  // QUENVARLITH_TESTS_MODEL_MODEL_FIXTURE_H
