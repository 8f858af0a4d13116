/*
 * Checks the progress bar through the screen cells it draws: its filled share, its percentage, its
 * display delay and the return of the cells it covered.
 */
#include "ui/progress_bar.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/testkit.h"
#include "ui/windows.h"

namespace tellario {
namespace {

class ProgressBarTest : public testing::ConsoleTest {};

TEST_F(ProgressBarTest, FillsItsBarByTheShareDone) {
  ProgressBar bar({.Row = 7, .Title = "Export"});
  bar.Update(0, 0);  // nothing to do is all done
  EXPECT_EQ(Row(8, 59, 63), "100 %");
  bar.Update(1, 4);
  EXPECT_NE(Row(7, 16, 65).find("Export"), std::string::npos);
  // The bar has 40 cells from column 18, so 1 of 4 fills ten and column 28 is the first unfilled
  // one.
  EXPECT_EQ(Row(8, 18, 28), "██████████░");
  EXPECT_EQ(Row(8, 59, 63), " 25 %");
  bar.Update(9, 4);  // more than the total counts as the total
  std::string full;
  for (int i = 0; i < 40; ++i) full += "█";
  EXPECT_EQ(Row(8, 18, 57), full);
  EXPECT_EQ(Row(8, 59, 63), "100 %");
}

TEST_F(ProgressBarTest, ShowsOnlyForWorkThatRunsLongerThanItsDelayAndGivesBackWhatItCovered) {
  WriteAt(1, 11, std::string(80, 'x'));
  const std::string before = Row(11);
  {
    ProgressBar bar({.Row = 10, .Title = "", .ShowAfterMs = 1000});
    bar.Update(1, 2);
    console_.Sleep(900);
    bar.Update(1, 2);
    EXPECT_FALSE(bar.Shown());
    EXPECT_EQ(Row(11), before);
    // 900 + 200 = 1100 ms have now passed, more than the 1000 of ShowAfterMs.
    console_.Sleep(200);
    bar.Update(1, 2);
    EXPECT_TRUE(bar.Shown());
    EXPECT_EQ(Row(11, 59, 63), " 50 %");
  }
  // Leaving the block destroyed the bar, which must put the x's back.
  EXPECT_EQ(Row(11), before);
}

}  // namespace
}  // namespace tellario
