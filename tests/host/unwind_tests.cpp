// Exceptions thrown inside a loaded bundle unwind through each kind of frame its compact unwind
// information describes, and the catcher gets back the callee-saved registers the frames in
// between overwrote (the fixture bundle, fixture/unwind_fixture.cpp).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "macho/macho_image.h"

namespace {

// What the fixture's catchers return for a value thrown and caught with their registers intact.
int Expected(int value) {
  int a = value * 7 + 1, b = value ^ 0x55, c = value * value, d = value + 1000, e = value << 3;
  double f = value * 1.5, g = value + 0.25;
  return value + a + 3 * b + 5 * c + 7 * d + 11 * e + static_cast<int>(4 * f) +
         static_cast<int>(8 * g);
}

std::vector<std::string> CatchersForThisMachine() {
#if defined(__x86_64__)
  return {"_CatchThroughStackImmediate", "_CatchThroughStackIndirect", "_CatchThroughDwarf"};
#else
  return {"_CatchThroughFrame", "_CatchThroughDwarf"};
#endif
}

TEST(BundleUnwinding, EachKindOfFrameUnwindsAndRestoresTheCatchersRegisters) {
  std::unique_ptr<hostsim::MachOImage> image =
      hostsim::MachOImage::Load(QUENVARLITH_UNWIND_FIXTURE);
  for (const std::string& name : CatchersForThisMachine()) {
    auto catcher = reinterpret_cast<int (*)(int)>(image->FindFunction(name));
    ASSERT_NE(catcher, nullptr) << name;
    for (int value : {1, 2, 37}) EXPECT_EQ(catcher(value), Expected(value)) << name << " " << value;
  }
}

TEST(BundleUnwinding, AReloadedBundleUnwindsAgain) {
  for (int round = 0; round < 3; ++round) {
    std::unique_ptr<hostsim::MachOImage> image =
        hostsim::MachOImage::Load(QUENVARLITH_UNWIND_FIXTURE);
    auto catcher = reinterpret_cast<int (*)(int)>(image->FindFunction("_CatchThroughDwarf"));
    ASSERT_NE(catcher, nullptr);
    EXPECT_EQ(catcher(5), Expected(5));
  }
}

}  // namespace
