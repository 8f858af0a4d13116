/*
 * Runs the pick list against list files written to a temporary directory, with every key queued
 * before the call because ShowPickList returns only when the list is left. Its string tells how
 * that happened: a number and entry for Enter, "&" and the key for an exit key, nothing for Esc.
 * The position stays readable afterwards through PickListTop and PickListRow, while the picture is
 * checked as it was at the last key.
 */
#include "ui/picklist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/key_decoder.h"
#include "tests/support/testkit.h"
#include "ui/keyboard.h"
#include "ui/screen.h"

namespace tellario {
namespace {

constexpr const char* kList = "TEMP.$$$";

std::string Numbered(int n) {
  std::string file;
  for (int i = 1; i <= n; ++i) file += "Eintrag " + std::to_string(i) + "\r\n";
  return file;
}

class PickListTest : public testing::ConsoleTest {
 protected:
  // Attribute of a cell as it was shown when the last key was taken.
  int ShownAttr(int column, int row) const {
    // Two bytes per cell, the attribute second, and columns and rows from 1: column 35, row 4 is
    // byte (3 * 80 + 34) * 2 + 1 = 549.
    return console_.ShownAtLastKey()[((row - 1) * kScreenColumns + column - 1) * 2 + 1];
  }
  testing::TempProgramDir dir_;
};

TEST_F(PickListTest, KeysExitKeysAndPositions) {
  // Exit keys are single bytes of a string, so the function keys go in as their KeyCodes.
  const std::string fkeys{static_cast<char>(key::kF4), static_cast<char>(key::kF8), static_cast<char>(key::kF6)};
  struct Case {
    const char* what;
    std::string file;
    int startTop, startRow;
    std::string exitKeys;
    std::vector<std::string_view> keys;
    std::string result;
    int top, row;
  };
  const std::string hidden = "Kategorie-Index~K\r\nTitel~X\r\n  Titel-Index~T  \r\n";
  // A page has 19 rows, and top and row count from 0, so the number returned is top + row + 1.
  // With 25 entries the last page starts at 25 - 19 = 6: the first End keeps row 0 and gives entry
  // 7, the second moves the bar to row 18 and gives 25. With 60 entries two PgDn go from top 0 to
  // 19 to 38, and row 3 gives 42. The cap of 500 lines puts the last top at 481.
  const Case cases[] = {
      {"End pages to the end first", Numbered(25), 0, 0, "", {"End", "Enter"}, "7   Eintrag 7", 6, 0},
      {"second End moves the bar", Numbered(25), 0, 0, "", {"End", "End", "Enter"}, "25  Eintrag 25", 6, 18},
      {"PgDn pages, then moves the bar", Numbered(25), 0, 0, "", {"PgDn", "PgDn", "Enter"}, "25  Eintrag 25", 6, 18},
      {"PgDn pages by 19 at most", Numbered(60), 0, 3, "", {"PgDn", "PgDn", "Enter"}, "42  Eintrag 42", 38, 3},
      {"PgDn on a short list stops on the last entry",
       Numbered(18),
       0,
       0,
       "",
       {"PgDn", "Enter"},
       "18  Eintrag 18",
       0,
       17},
      {"Down on the last entry does nothing", Numbered(10), 0, 9, "", {"Down", "Enter"}, "10  Eintrag 10", 0, 9},
      {"Up on the first entry does nothing", Numbered(10), 0, 0, "", {"Up", "Enter"}, "1   Eintrag 1", 0, 0},
      {"Down past the page scrolls",
       Numbered(25),
       0,
       17,
       "",
       {"Down", "Down", "Down", "Enter"},
       "21  Eintrag 21",
       2,
       18},
      {"Up above the page scrolls", Numbered(25), 6, 0, "", {"Up", "Enter"}, "6   Eintrag 6", 5, 0},
      {"PgUp pages to the start first", Numbered(25), 6, 18, "", {"PgUp", "Enter"}, "19  Eintrag 19", 0, 18},
      {"Home then moves the bar", Numbered(25), 6, 18, "", {"Home", "Home", "Enter"}, "1   Eintrag 1", 0, 0},
      {"F4 is an exit key, F2 is not", Numbered(5), 0, 0, fkeys, {"F2", "F4"}, "&" + fkeys.substr(0, 1), 0, 0},
      {"letters compare as capitals", Numbered(5), 0, 0, "D", {"Down", "d"}, "&D", 0, 1},
      {"Esc gives nothing but keeps the place", Numbered(25), 3, 2, "", {"Down", "Esc"}, "", 3, 3},
      {"hidden value is returned, entry trimmed",
       hidden,
       0,
       0,
       "",
       {"Down", "Down", "Enter"},
       "3   Titel-Index~T",
       0,
       2},
      {"only 500 of 600 lines", Numbered(600), 0, 0, "", {"End", "End", "Down", "Enter"}, "500 Eintrag 500", 481, 18},
      {"an empty list gives number 1", "", 0, 0, "", {"End", "Enter"}, "1   ", 0, 0},
      {"a start beyond the list is taken as given", Numbered(5), 0, 10, "", {"Enter"}, "11  ", 0, 10},
      {"a last line without CR LF counts", "Eins\r\nZwei", 0, 0, "", {"Down", "Enter"}, "2   Zwei", 0, 1},
  };
  for (const Case& c : cases) {
    dir_.Write(kList, c.file);
    for (const auto k : c.keys) Keys({k});
    const std::string r = ShowPickList("NNNNNN", "Liste", kList,
                                       {.ExitKeys = c.exitKeys, .StartTop = c.startTop, .StartRow = c.startRow});
    EXPECT_EQ(r, c.result) << c.what;
    // The place is kept however the list was left, so these hold for Esc and exit keys too.
    EXPECT_EQ(PickListTop(), c.top) << c.what;
    EXPECT_EQ(PickListRow(), c.row) << c.what;
    EXPECT_FALSE(console_.KeysLeft()) << c.what;
  }
}

// ≈ shares F4's KeyCode byte and ñ Esc's, ½ PgDn's; pasted text is no key at all.
TEST_F(PickListTest, TypedAndPastedCharactersAreNoCommandKeys) {
  dir_.Write(kList, Numbered(30));
  const std::string fkeys{static_cast<char>(key::kF4)};
  Type("≈ñ½" + std::string(kPasteStart) + "d" + std::string(kPasteEnd));
  // This real key press must be the one that ends the list. Had ≈ passed for F4, the result would
  // be "&" with F4's byte; had ñ passed for Esc, it would be empty.
  Keys({"d"});
  EXPECT_EQ(ShowPickList("NNNNNN", "Liste", kList, {.ExitKeys = fkeys + "D"}), "&D");
  EXPECT_EQ(PickListRow(), 0);
}

TEST_F(PickListTest, WindowPageAndBar) {
  dir_.Write(kList, Numbered(25));
  ScreenCopy before;
  SaveScreen(before);
  Keys({"End", "Enter"});
  ShowPickList("NNNNNN", "Liste", kList, {.Background = colour::kCyan});
  // Longest shown part 10: the window spans columns 34-46, rows 3-23.
  EXPECT_EQ(testing::Cp(RowAtLastKey(4)).substr(33, 13), testing::Cp("│Eintrag 7  │"));
  // Entry 25 is the nineteenth of the page that starts with entry 7, so it stands on screen row 4
  // + 18 = 22, just above the frame.
  EXPECT_EQ(testing::Cp(RowAtLastKey(22)).substr(33, 13), testing::Cp("│Eintrag 25 │"));
  EXPECT_EQ(testing::Cp(RowAtLastKey(23)).substr(33, 13), testing::Cp("└───────────┘"));
  // The bar fills the whole inner width, columns 35 to 45, including the blank after the entry;
  // the row below has the background passed in.
  EXPECT_EQ(ShownAttr(35, 4), MakeAttribute(colour::kBlack, colour::kGreen));
  EXPECT_EQ(ShownAttr(45, 4), MakeAttribute(colour::kBlack, colour::kGreen));
  EXPECT_EQ(ShownAttr(35, 5), MakeAttribute(colour::kWhite, colour::kCyan));
  ScreenCopy after;
  SaveScreen(after);
  EXPECT_EQ(before, after);
}

TEST_F(PickListTest, HiddenValueIsNotShownAndHelpKeepsTheList) {
  dir_.Write(kList, "Titel-Index~T\r\nKategorie-Index~K\r\n");
  Keys({"Down", "F1", "Enter"});
  const std::string r = ShowPickList("NNNNNNN", "Index", kList);
  // The value after ~ is left out of the window but stays in the result, where callers can split
  // it off.
  EXPECT_EQ(r, "2   Kategorie-Index~K");
  EXPECT_EQ(PickListHiddenValue(PickListEntry(r)), "K");
  EXPECT_EQ(PickListNumber(r), 2);
  // Shown width 15: entries at column 32, nothing of the hidden value.
  EXPECT_EQ(testing::Cp(RowAtLastKey(4)).substr(30, 18), testing::Cp("│Titel-Index     │"));
  EXPECT_EQ(ShownAttr(32, 5), MakeAttribute(colour::kBlack, colour::kGreen));
}

TEST_F(PickListTest, OverLongEntryIsCutToTheScreen) {
  const std::string longLine(100, 'a');
  dir_.Write(kList, longLine + "\r\n");
  Keys({"Enter"});
  // Only the display is cut: the result still carries all 100 letters.
  EXPECT_EQ(ShowPickList(HelpId::FromText("N"), "", kList), "1   " + longLine);
  // Window from column 1 to 79; the row holds 76 letters and the blank after them.
  EXPECT_EQ(RowAtLastKey(4), "│" + std::string(76, 'a') + " │ ");
}

TEST_F(PickListTest, ControlBytesOfADamagedListStayInTheirRow) {
  // A CR without LF does not end an entry, so the second line stays one entry of six characters.
  // They are drawn as glyphs and padded to the width of the first entry, 8, plus one blank.
  dir_.Write(kList, "abcdefgh\r\n\x08xy\rZ\x07\r\n");
  Keys({"Enter"});
  ShowPickList(HelpId::FromText("N"), "", kList);
  EXPECT_EQ(RowAtLastKey(5), std::string(34, ' ') + "│◘xy♪Z•   │" + std::string(35, ' '));
  EXPECT_EQ(console_.Tones(), 0);
}

TEST_F(PickListTest, NoBarScrollsWithDownAndUp) {
  dir_.Write(kList, Numbered(25));
  // Each key moves the page itself: top goes 0, 1, 2, 1 while row stays 0, so Enter gives entry 2.
  Keys({"Down", "Down", "Up", "Enter"});
  EXPECT_EQ(ShowPickList(HelpId::FromText("N"), "", kList, {.ShowBar = false}), "2   Eintrag 2");
  EXPECT_EQ(PickListTop(), 1);
  EXPECT_EQ(PickListRow(), 0);
  EXPECT_EQ(ShownAttr(35, 4), MakeAttribute(colour::kWhite, colour::kBlue));
}

TEST_F(PickListTest, MissingFileShowsNoticeAndKeepsPosition) {
  dir_.Write(kList, Numbered(25));
  Keys({"PgDn", "Esc"});
  ShowPickList(HelpId::FromText("N"), "", kList);
  // The notice ignores Enter and closes on Esc. Both keys must be used up, and the place left by
  // the PgDn before, top 6, must survive the failed call.
  Keys({"Enter", "Esc"});
  EXPECT_EQ(ShowPickList(HelpId::FromText("N"), "", "FEHLT.$$$"), "");
  EXPECT_NE(RowAtLastKey(22).find("Datei \"FEHLT.$$$\" nicht gefunden. <ESC>"), std::string::npos);
  EXPECT_FALSE(console_.KeysLeft());
  EXPECT_EQ(PickListTop(), 6);
  EXPECT_EQ(PickListRow(), 0);
}

TEST(PickListResult, NumberEntryAndHiddenValue) {
  EXPECT_EQ(PickListNumber("12  Eintrag"), 12);
  // An exit key result gives 0, which no entry can have since numbering starts at 1.
  EXPECT_EQ(PickListNumber("&A"), 0);
  EXPECT_EQ(PickListNumber(""), 0);
  // The entry starts after a number field four characters wide, so it can be empty, as for "1   ".
  EXPECT_EQ(PickListEntry("3   Titel-Index~T"), "Titel-Index~T");
  EXPECT_EQ(PickListEntry("1   "), "");
  EXPECT_EQ(PickListHiddenValue("Titel-Index~T"), "T");
  // The first ~ divides; later ones belong to the hidden value.
  EXPECT_EQ(PickListHiddenValue("A~B~C"), "B~C");
  EXPECT_EQ(PickListHiddenValue("Titel"), "");
}

}  // namespace
}  // namespace tellario
