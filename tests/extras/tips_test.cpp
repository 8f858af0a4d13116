#include "extras/tips.h"

#include <gtest/gtest.h>

#include "base/config.h"
#include "base/fileutil.h"
#include "base/textutil.h"
#include "base/topic_file.h"
#include "extras/extras_state.h"
#include "tests/support/testkit.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace tellario {
namespace {

class TipsTest : public testing::ConsoleTest {
 protected:
  TipsTest() { InitialisePaths(dir_.Path()); }
  void WriteTips(int count) {
    std::string help = "###HAUPT\r\nHilfe\r\n###\r\n";
    for (int n = 1; n <= count; ++n)
      help += "###TIP" + ZeroPad(n, 3) + "\r\nTip Nummer " + std::to_string(n) + "\r\n###\r\n";
    dir_.Write("TELLARIO.HLP", help);
  }
  std::string TipShown() const { return Trim(Row(10, 13, 67)); }
  testing::TempProgramDir dir_;
};

TEST_F(TipsTest, ReadTipGivesTheTopicsLinesWithABlankInFront) {
  WriteTips(2);
  EXPECT_EQ(ReadTip(2), std::vector<std::string>{" Tip Nummer 2"});
  EXPECT_TRUE(ReadTip(3).empty());
  DeleteFile("TELLARIO.HLP");
  EXPECT_TRUE(ReadTip(1).empty());
  WriteAt(1, 1, "Hauptbildschirm");
  const std::string before = ScreenText();
  ShowStartupTips();  // without a help file: no window, and no key waited for
  EXPECT_EQ(ScreenText(), before);
}

TEST_F(TipsTest, EnterCyclesThroughTheTipsAndBackToTheFirst) {
  WriteTips(5);
  std::vector<std::string> shown;
  for (int i = 0; i < 5; ++i) Keys({"Enter"});
  EXPECT_THROW(ShowStartupTips(), ScriptExhausted);
  EXPECT_EQ(TipShown(), "Tip Nummer 1");
  EXPECT_EQ(TheExtrasState().TipNumber, 1);
  EXPECT_TRUE(ScreenContains(" Wußten Sie schon... "));
  ResetScreenState();
  Keys({"Enter", "Enter", "Esc"});
  ShowStartupTips();
  EXPECT_EQ(TheExtrasState().TipNumber, 3);
  EXPECT_FALSE(ScreenContains("Tip Nummer"));  // the screen is back
}

TEST_F(TipsTest, F5SwitchesTheTipsOffForTheNextStart) {
  WriteTips(1);
  Keys({"F5"});
  EXPECT_THROW(ShowStartupTips(), ScriptExhausted);
  EXPECT_EQ(Config().TipsAtStart, " ");
  EXPECT_FALSE(ScreenContains("F5"));
  EXPECT_TRUE(ScreenContains("ENTER Nächster Tip"));
  Config().TipsAtStart = "X";
  LoadConfig();
  EXPECT_EQ(Config().TipsAtStart, " ");
}

TEST_F(TipsTest, MenuOpensTheChosenTopic) {
  dir_.CopyShipped("TELLARIO.HLP");
  Keys({"Down", "Down", "Enter"});
  EXPECT_THROW(ShowTipsMenu(), ScriptExhausted);
  EXPECT_TRUE(ScreenContains("Alles über Pasteten"));
  EXPECT_TRUE(ScreenContains(">>> Hilfe <<<"));
}

TEST(ShippedTips, EveryTipFitsItsWindow) {
  const std::string help = std::string(TELLARIO_PROGRAM_DIR) + "/TELLARIO.HLP";
  int n = 1;
  for (std::vector<std::string> lines; ReadTopic(help, "TIP" + ZeroPad(n, 3), 26, lines) == TopicStatus::kFound; ++n) {
    EXPECT_LE(lines.size(), 7u) << n;
    for (const std::string& line : lines) {
      EXPECT_LE(line.size() + 1, 55u) << n << ": " << line;
      EXPECT_EQ(StripColourCodes(line), line) << n;
    }
  }
  EXPECT_GT(n - 1, 20);
  for (const char* topic : {"PROGBED", "WASKOCHEN", "PASTETE", "DBMOVE"}) {
    std::vector<std::string> lines;
    EXPECT_EQ(ReadTopic(help, topic, 600, lines), TopicStatus::kFound) << topic;
  }
}

}  // namespace
}  // namespace tellario
