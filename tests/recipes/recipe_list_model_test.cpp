#include <gtest/gtest.h>

#include <map>
#include <string>

#include "recipes/recipe_list.h"

namespace tellario {
namespace {

// Titles by record number; a record's first byte as the list reads it.
struct Titles {
  std::map<long long, char> first;
  char operator()(long long n) const {
    const auto it = first.find(n);
    return it == first.end() ? 'X' : it->second;
  }
};

TEST(RecipeListJump, FindsTheNextInitialAndWraps) {
  Titles titles{{{3, 'B'}, {40, 'B'}}};
  ListModel p{50, 10, 4, kListRows};  // cursor on record 15
  EXPECT_EQ(FindInitial(p, 'B', titles), 40);
  p = {50, 40, 4, kListRows};  // cursor on record 45: wraps to the first
  EXPECT_EQ(FindInitial(p, 'B', titles), 3);
  EXPECT_EQ(FindInitial(p, 'Q', titles), 0);
  // The cursor record itself is looked at last.
  Titles only{{{15, 'K'}}};
  p = {50, 10, 4, kListRows};
  EXPECT_EQ(FindInitial(p, 'K', only), 15);
  // Exact byte: a lower-case initial is no match.
  EXPECT_EQ(FindInitial(p, 'k', only), 0);
}

TEST(RecipeListJump, PutsTheCursorOnTheFoundRecord) {
  struct JumpCase {
    long long count, top;
    int row;
    long long found, wantTop;
    int wantRow;
  };
  const JumpCase cases[] = {
      {5, 0, 1, 3, 0, 3},                               // short list: row 3, top 0
      {50, 10, 5, 40, 20, 20},                          // down by 25 rows: cursor limited to row 20
      {50, 10, 5, 18, 10, 8},                           // on the same page: only the cursor moves
      {50, 40, 5, 3, 0, 3},                             // wrapped to the top
      {50, 0, 1, 49, 29, 20},  {5, 0, 4, 2, 0, 2},      // short list wrapped: top stays 0
      {25, 0, 2, 25, 5, 20},   {50, 10, 5, 15, 10, 5},  // the cursor record is the only match: nothing moves
  };
  for (const auto& c : cases) {
    ListModel p{c.count, c.top, c.row - 1, kListRows};  // rows in the table count from 1, as on the screen
    MoveToFound(p, c.found);
    EXPECT_EQ(p.Top, c.wantTop) << "found " << c.found;
    EXPECT_EQ(p.Row + 1, c.wantRow) << "found " << c.found;
    EXPECT_EQ(CursorRecord(p), c.found);
  }
}

TEST(RecipeListModel, RowTextAndLastRecord) {
  EXPECT_EQ(ListRowText('#', "Apfelkuchen"), "  " + std::string("Apfelkuchen") + std::string(49, ' '));
  EXPECT_EQ(ListRowText('M', "Apfelkuchen").substr(0, 3), "M A");
  ListModel p{340, 0, 3, kListRows};
  p.ToLast();
  EXPECT_EQ(p.Top, 320);
  EXPECT_EQ(p.Row, kListRows - 1);
  ListModel small{7, 0, 1, kListRows};
  small.ToLast();
  EXPECT_EQ(CursorRecord(small), 7);
  EXPECT_EQ(small.Top, 0);
}

}  // namespace
}  // namespace tellario
