#include "base/run_state.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace tellario {
namespace {

struct Counted {
  int Value = 7;
};

// Once armed, its default uses another state: then a reset meets that one
// for the first time and registers it while it runs through the registry.
bool outerUsesInner = false;
struct Inner {
  std::string Text = "neu";
};
struct Outer {
  std::size_t Seen = outerUsesInner ? RunState<Inner>().Text.size() : 0;
};

TEST(RunState, OneInstanceThatEveryResetMakesFresh) {
  RunState<Counted>().Value = 42;
  EXPECT_EQ(&RunState<Counted>(), &RunState<Counted>());
  ResetRunState();
  EXPECT_EQ(RunState<Counted>().Value, 7);
}

TEST(RunState, AStateFirstUsedDuringAResetIsResetToo) {
  RunState<Outer>();
  outerUsesInner = true;
  ResetRunState();
  RunState<Inner>().Text = "alt";
  ResetRunState();
  EXPECT_EQ(RunState<Inner>().Text, "neu");
  outerUsesInner = false;
}

}  // namespace
}  // namespace tellario
