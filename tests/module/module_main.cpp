// The module tests' main: gtest's, plus --module PATH, --script PATH and --test-modules DIR for
// builds whose files do not sit where the build put them (the Windows build under Wine).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "module_fixture.h"

namespace {

std::string g_module_path = QUENVARLITH_MODULE_PATH;
std::string g_script_path = QUENVARLITH_SCRIPT_PATH;
std::string g_test_module_dir = QUENVARLITH_TEST_MODULE_DIR;

}  // namespace

namespace quenvarlith_test {

std::string ModulePath() {
  return g_module_path;
}
std::string ScriptPath() {
  return g_script_path;
}
std::string ExamplePath() {
  return QUENVARLITH_EXAMPLE_PROJECT;
}
std::string TestModulePath(const std::string& file_name) {
  return g_test_module_dir + "/" + file_name;
}

}  // namespace quenvarlith_test

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--module") == 0) {
      g_module_path = argv[++i];
    } else if (std::strcmp(argv[i], "--script") == 0) {
      g_script_path = argv[++i];
    } else if (std::strcmp(argv[i], "--test-modules") == 0) {
      g_test_module_dir = argv[++i];
    }
  }
  return RUN_ALL_TESTS();
}
