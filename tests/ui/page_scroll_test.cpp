#include "ui/page_scroll.h"

#include <gtest/gtest.h>

namespace tellario {
namespace {

struct ScrollCase {
  KeyCode key;
  long long top, count, expected;
};

// Pages of 10 rows; the last full page of 35 lines starts at 25.
TEST(PageScroll, KeysMoveThePageWithinTheText) {
  const ScrollCase cases[] = {
      {key::kDown, 0, 35, 1},
      {key::kDown, 25, 35, 25},
      {key::kUp, 0, 35, 0},
      {key::kUp, 7, 35, 6},
      {key::kPgDn, 0, 35, 10},
      {key::kPgDn, 20, 35, 25},
      {key::kPgDn, 25, 35, 25},
      {key::kPgUp, 7, 35, 0},
      {key::kPgUp, 25, 35, 15},
      {key::kEnd, 3, 35, 25},
      {key::kHome, 25, 35, 0},
      {key::kF1, 12, 35, 12},
      // A text shorter than a page does not scroll at all.
      {key::kDown, 0, 4, 0},
      {key::kPgDn, 0, 4, 0},
      {key::kEnd, 0, 4, 0},
      {key::kEnd, 0, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ScrolledTop(c.key, c.top, c.count, 10), c.expected)
        << "key " << int(c.key) << " top " << c.top << " count " << c.count;
  }
}

}  // namespace
}  // namespace tellario
