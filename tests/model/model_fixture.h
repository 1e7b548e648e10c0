// Runs script text against the stand-in's object model in a plain Duktape heap, the way the
// engine does: the host's globals installed once per heap, BeforeRun and AfterRun around each run.
#ifndef QUENVARLITH_TESTS_MODEL_MODEL_FIXTURE_H
#define QUENVARLITH_TESTS_MODEL_MODEL_FIXTURE_H

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "duktape.h"
#include "script_host.h"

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

  hostsim::model::Project& Edit() { return host_->model().EditProject(); }
  // A property of the active composition, to change between runs as the user would.
  hostsim::model::PropertyNode& EditProperty(const std::string& path);
  const hostsim::model::Key& KeyAt(const std::string& path, int key);

  std::string settings_file_;
  std::unique_ptr<hostsim::model::ScriptHost> host_;
  duk_context* ctx_ = nullptr;

 private:
  void NewHeap();
  void DestroyHeap();
};

}  // namespace quenvarlith_test

#endif  // QUENVARLITH_TESTS_MODEL_MODEL_FIXTURE_H
