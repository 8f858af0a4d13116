#include "ui/list_model.h"

#include <gtest/gtest.h>

namespace tellario {
namespace {

struct PagingCase {
  long long count;
  long long top;
  int row;  // from 1, as the rows are counted on the screen
  KeyCode key;
  const char* name;
  long long wantTop;
  int wantRow;
};

// A page of 20 rows, as in the recipe list.
TEST(ListModel, MovesAsTheTableSays) {
  const PagingCase cases[] = {
      // One entry: everything stays on the one row.
      {1, 0, 1, key::kPgDn, "PgDn", 0, 1},
      {1, 0, 1, key::kEnd, "End", 0, 1},
      {1, 0, 1, key::kPgUp, "PgUp", 0, 1},
      {1, 0, 1, key::kHome, "Home", 0, 1},
      {1, 0, 1, key::kDown, "Down", 0, 1},
      {1, 0, 1, key::kUp, "Up", 0, 1},
      // Exactly 20: the page never scrolls.
      {20, 0, 5, key::kPgDn, "PgDn", 0, 20},
      {20, 0, 5, key::kEnd, "End", 0, 20},
      {20, 0, 20, key::kDown, "Down", 0, 20},
      {20, 0, 7, key::kPgUp, "PgUp", 0, 1},
      {20, 0, 7, key::kHome, "Home", 0, 1},
      // 21: Down at row 20 scrolls by one, then nothing more.
      {21, 0, 20, key::kDown, "Down", 1, 20},
      {21, 1, 20, key::kDown, "Down", 1, 20},
      {21, 0, 3, key::kPgDn, "PgDn", 1, 3},
      {21, 1, 3, key::kPgDn, "PgDn", 1, 20},
      {21, 0, 3, key::kEnd, "End", 1, 3},
      {21, 1, 1, key::kUp, "Up", 0, 1},
      {21, 1, 9, key::kPgUp, "PgUp", 0, 9},
      // 25: PgDn stops at the last page, PgUp and Home come back.
      {25, 0, 4, key::kPgDn, "PgDn", 5, 4},
      {25, 5, 4, key::kPgDn, "PgDn", 5, 20},
      {25, 0, 4, key::kEnd, "End", 5, 4},
      {25, 5, 4, key::kEnd, "End", 5, 20},
      {25, 5, 4, key::kPgUp, "PgUp", 0, 4},
      {25, 5, 4, key::kHome, "Home", 0, 4},
      {25, 0, 4, key::kHome, "Home", 0, 1},
      {25, 4, 20, key::kDown, "Down", 5, 20},
      {25, 5, 20, key::kDown, "Down", 5, 20},
      {25, 0, 1, key::kUp, "Up", 0, 1},
  };
  for (const auto& c : cases) {
    ListModel p{c.count, c.top, c.row - 1, 20};
    EXPECT_TRUE(p.MoveByKey(c.key));
    EXPECT_EQ(p.Top, c.wantTop) << c.name << " count " << c.count << " top " << c.top << " row " << c.row;
    EXPECT_EQ(p.Row + 1, c.wantRow) << c.name << " count " << c.count << " top " << c.top << " row " << c.row;
  }
}

TEST(ListModel, TellsWhatToRedraw) {
  ListModel p{25, 0, 19, 20};
  EXPECT_EQ(p.Down(), ListChange::kPage);
  EXPECT_EQ(p.Up(), ListChange::kCursor);
  ListModel one{1, 0, 0, 20};
  EXPECT_EQ(one.Down(), ListChange::kNone);
  EXPECT_FALSE(one.MoveByKey('A'));
}

// A list without a bar (a pick list that only shows): Down and Up move the page.
TEST(ListModel, WithoutABarDownAndUpMoveThePage) {
  ListModel p{25, 0, 0, 20, false};
  EXPECT_EQ(p.Down(), ListChange::kPage);
  EXPECT_EQ(p.Top, 1);
  EXPECT_EQ(p.Row, 0);
  for (int i = 0; i < 10; ++i) p.Down();
  EXPECT_EQ(p.Top, 5);
  EXPECT_EQ(p.Up(), ListChange::kPage);
  EXPECT_EQ(p.Top, 4);
}

}  // namespace
}  // namespace tellario
