/*
 * Checks the shopping list built from the marked recipes, both as the text BuildShoppingList
 * returns and as the file and screens of the ShoppingList command. Tests append recipes to a
 * database in a temporary program directory and compare whole entry lines, which are laid out in
 * columns. The command runs on a script of keys that must be queued before the call; when the
 * script runs out, ScriptExhausted ends the command at the screen that is waiting. Expected texts
 * are in code page 437, one byte per character, so string positions are print columns.
 */
#include "interchange/shopping_list.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/config.h"
#include "base/textutil.h"
#include "platform/cp437.h"
#include "tests/support/testkit.h"

namespace tellario {
namespace {

using testing::Cp;

// The column stays 0 unless a test depends on which of a recipe's two ingredient columns an entry
// stands in.
IngredientSlot Slot(std::string amount, std::string unit, std::string name, int column = 0) {
  return {std::move(amount), std::move(unit), std::move(name), column};
}

// Gives each test a program directory and a database of its own. dir_ is a member, so it exists
// before the constructor body uses its path, and it lasts until the test is over.
class ShoppingListTest : public testing::ConsoleTest {
 protected:
  // Add and EntryLines take their files from CurrentRecipeFiles() and Paths(), so the paths must
  // point into dir_ before either runs.
  ShoppingListTest() { InitialisePaths(dir_.Path()); }
  // A recipe's number in the list is the position of its Add call, unmarked recipes counted too.
  // Portions may stay empty where a test does not scale.
  void Add(const std::string& title, std::vector<IngredientSlot> slots, bool marked, std::string portions = "") {
    Recipe r;
    r.Title = title;
    r.Portions = std::move(portions);
    r.Ingredients = std::move(slots);
    AppendRecipe(CurrentRecipeFiles(), r);
    if (marked) {
      // The recipe just appended is the last one, so the count is its number.
      EXPECT_TRUE(SetMarkFlag(Paths().IndexFile, RecipeCount(Paths().IndexFile), kMarked));
    }
  }
  // Splits the list at its line ends and returns the entries alone, so that tests need not repeat
  // head and foot. Text behind the last line end would be dropped.
  std::vector<std::string> EntryLines(const ShoppingListOptions& options = {}) {
    const std::string text = BuildShoppingList(CurrentRecipeFiles(), {}, options).Text;
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
      lines.push_back(text.substr(at, end - at));
    // Cuts off five lines of head (empty, title, empty, column names, rule) and three of foot
    // (rule, total, empty). The text must hold at least these eight lines, or the range would be
    // invalid.
    return std::vector<std::string>(lines.begin() + 5, lines.end() - 3);
  }
  testing::TempProgramDir dir_;
};

// Suppe is unmarked and gives no line but keeps number 2, so Kuchen is (3). The heading Teig: is
// not listed, and Leer, which has no ingredients, still counts among the three marked recipes. The
// title of 35 characters is cut to 26 and three dots, which leaves one blank of its 30 columns
// before the number.
TEST_F(ShoppingListTest, TheFileByteForByte) {
  Add("Brot", {Slot("500", "g", "Mehl"), Slot("", "", HeadingMark + std::string("Teig:")), Slot("1", "Pr", "Salz")},
      true);
  Add("Suppe", {Slot("1", "l", "Wasser")}, false);
  Add("Kuchen mit einem langen Namen 12345", {Slot("250", "g", "Mehl", 2)}, true);
  Add("Leer", {}, true);
  const ShoppingListContent list = BuildShoppingList(CurrentRecipeFiles(), {});
  EXPECT_EQ(list.Marked, 3);
  const std::string expected =
      "\r\n  Tellario Version 1.4  -  Einkaufsliste\r\n\r\n"
      "  Anzahl M  Zutat                        Benötigt für...               Nr.\r\n"_cp +
      " " + std::string(78, '-') + "\r\n" + "     500 g  Mehl" + std::string(25, ' ') + "Brot" + std::string(26, ' ') +
      "(1)\r\n" + "     250 g  Mehl" + std::string(25, ' ') + "Kuchen mit einem langen Na... (3)\r\n" +
      "       1 Pr Salz" + std::string(25, ' ') + "Brot" + std::string(26, ' ') + "(1)\r\n" + " " +
      std::string(78, '-') + "\r\n  Zutaten für 3 Rezepte.\r\n\r\n"_cp;
  EXPECT_EQ(list.Text, expected);
}

// Names sort by byte value: K, Z, a, z and then Ä (0x8E), so capitals come before small letters
// and the umlaut comes last.
TEST_F(ShoppingListTest, OrderAndLongEntries) {
  const std::string longName = "Kartoffeln, mehligkochend, geschält"_cp;
  Add("B", {Slot("", "", "zwiebeln"), Slot("1", "", "Äpfel"_cp), Slot("2", "", "apfel"), Slot("3", "", "Zucker")},
      true);
  Add("A", {Slot("1", "", "Zucker"), Slot("1", "kg", longName)}, true);
  const std::vector<std::string> lines = EntryLines();
  ASSERT_EQ(lines.size(), 6u);
  // The name starts at index 12 and has 35 characters, so it runs past index 41, where titles
  // normally begin. It is not cut; the title follows without a gap and the number moves right.
  EXPECT_EQ(lines[0], "       1 kg " + longName + "A" + std::string(29, ' ') + "(2)");
  EXPECT_EQ(lines[1].substr(12, 6), "Zucker");
  EXPECT_EQ(lines[1].substr(41, 1), "A");  // equal names: by title, then number
  EXPECT_EQ(lines[2].substr(41, 1), "B");
  EXPECT_EQ(lines[3].substr(12, 5), "apfel");
  EXPECT_EQ(lines[4].substr(12, 8), "zwiebeln");
  EXPECT_EQ(lines[5].substr(12, 5), "Äpfel"_cp);
}

// Eggs, in column 2, lies between the two halves in column 1, so joining has to go by column and
// not by the neighbouring slot. Salz has no amount or unit either, yet stays an ingredient of its
// own.
TEST_F(ShoppingListTest, ANameSpreadOverEntriesIsListedWhole) {
  // As an import stores a name wider than the field: the words beyond it in a name-only entry below.
  Add("C",
      {Slot("2", "", "Chiles, calif.; roast &", 1), Slot("1", "", "Eggs; separated", 2), Slot("", "", "peel", 1),
       Slot("", "", "Salz", 1)},
      true);
  const std::vector<std::string> lines = EntryLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].substr(12, 28), "Chiles, calif.; roast & peel");
  EXPECT_EQ(lines[1].substr(12, 15), "Eggs; separated");
  EXPECT_EQ(lines[2].substr(12, 4), "Salz");
}

TEST(ShoppingListSort, ManyEntriesStayInOrder) {
  std::vector<std::string> entries;
  // The remainder scatters the keys and the appended i makes each one unique, such as 460x20000
  // for the first entry. Twelve blanks fill the part before the key, so substr(12) is valid for
  // every entry.
  for (int i = 20000; i > 0; --i)
    entries.push_back(std::string(12, ' ') + std::to_string(i % 977) + "x" + std::to_string(i));
  SortShoppingList(entries);
  EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end(),
                             [](const std::string& a, const std::string& b) { return a.substr(12) < b.substr(12); }));
}

TEST(ShoppingListSort, BytesCompareUnsignedAndEqualKeysKeepTheirOrder) {
  // From column 13 on: a short line has an empty key, and "Ä" (0x8E) comes after "a".
  const std::string pad(12, ' '), umlaut = "\x8E";
  // The digits 1 and 2 stand before column 13, so those two lines have the same key, five blanks
  // and Zwiebel, and must stay in the order given. The blanks also put them ahead of the plain
  // Zwiebel.
  std::vector<std::string> entries = {pad + umlaut + "pfel",     "  1 kurz",      pad + "apfel",
                                      "    1" + pad + "Zwiebel", pad + "Zwiebel", "zuerst",
                                      "    2" + pad + "Zwiebel"};
  SortShoppingList(entries);
  const std::vector<std::string> expected = {
      "  1 kurz",      "zuerst",      "    1" + pad + "Zwiebel", "    2" + pad + "Zwiebel",
      pad + "Zwiebel", pad + "apfel", pad + umlaut + "pfel"};
  EXPECT_EQ(entries, expected);
}

TEST_F(ShoppingListTest, CommandWritesAndShowsTheList) {
  Add("Brot", {Slot("500", "g", "Mehl")}, true);
  Keys({"F10", "Enter", "Esc"});  // the form as it stands, the proposed EINKAUF.LST, then leave the viewer
  ShoppingList();
  // A form left untouched must give the same text as default options.
  EXPECT_EQ(dir_.Read("AUSGABE/EINKAUF.LST"), BuildShoppingList(CurrentRecipeFiles(), {}).Text);
  std::string shown;  // what the viewer showed when Esc left it
  for (int row = 1; row <= 25; ++row) shown += RowAtLastKey(row) + "\n";
  EXPECT_NE(shown.find("Einkaufsliste"), std::string::npos);
  EXPECT_NE(shown.find("500 g  Mehl"), std::string::npos);
}

// The notice waits for a key the script no longer has, so the exception leaves it on the screen to
// be checked. The old content shows that the target was not emptied, although it is tested for
// writing before the list is built.
TEST_F(ShoppingListTest, NothingMarkedLeavesAnEarlierListAlone) {
  Add("Brot", {Slot("500", "g", "Mehl")}, false);
  dir_.Write("AUSGABE/EINKAUF.LST", "bearbeitet");
  Keys({"F10", "Enter"});
  EXPECT_THROW(ShoppingList(), ScriptExhausted);
  EXPECT_TRUE(ScreenContains(" Keine Rezepte markiert !  Drücke <ESC>"));
  EXPECT_EQ(dir_.Read("AUSGABE/EINKAUF.LST"), "bearbeitet");
}

TEST_F(ShoppingListTest, AnUnwritableTargetIsRefusedBeforeTheListIsBuilt) {
  // With the recipe unmarked, building the list first would bring up the notice about no marked
  // recipes, which the child checks for.
  Add("Brot", {Slot("500", "g", "Mehl")}, false);
  ::chmod(dir_.Path().c_str(), 0755);
  ::chmod((dir_.Path() + "/AUSGABE").c_str(), 0555);
  // Queued before the fork, so that the child inherits the script.
  Keys({"F10", "Enter"});  // the form, the proposed AUSGABE/EINKAUF.LST
  // Without root's rights, so that the directory takes no file.
  const pid_t child = ::fork();
  // The child has to leave through _exit, or it would run on into the remaining tests as a second
  // process. Its status is the result: 0 for the right notice alone, 1 for anything else, 2 if
  // root's rights could not be given up.
  if (child == 0) {
    // Root may write in spite of mode 0555, so the child changes its user first. Mode 0755 on the
    // program directory still lets that user in.
    if (::geteuid() == 0 && ::setuid(65534) != 0) ::_exit(2);
    try {
      ShoppingList();
    } catch (const ScriptExhausted&) {
    }
    // The target's notice, not the one that comes after the list is built.
    ::_exit(ScreenContains("kann nicht geschrieben werden.") && !ScreenContains("Keine Rezepte markiert") ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ::chmod((dir_.Path() + "/AUSGABE").c_str(), 0755);
  // The exit status means something only after a normal exit, so a child killed by a signal fails
  // here too.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// Entry line of an ingredient for the titles and numbers.
std::string Line(const std::string& ingredient, const std::string& titles, const std::string& numbers) {
  // The margin of one blank puts the titles at index 41 and the bracket at index 71. The
  // ingredient text carries amount and unit in its first 11 characters.
  return " " + PadRight(ingredient, 40) + PadRight(titles, 30) + "(" + numbers + ")";
}

// The recipes share names under different units and with amounts that are no numbers, so adding up
// has lines it must keep apart. The base constructor has set the paths by the time these Add calls
// run.
class PortionedShoppingListTest : public ShoppingListTest {
 protected:
  // Three marked recipes for 4, 2 and 6 and one that is not marked.
  PortionedShoppingListTest() {
    Add("Pfannkuchen",
        {Slot("250", "g", "Mehl"), Slot("3", "", "Eier"), Slot("1/2", "l", "Milch"), Slot("1", "Pr", "Salz")}, true,
        "4");
    Add("Waffeln",
        {Slot("125", "g", "Mehl"), Slot("2", "", "Eier"), Slot("1/4", "l", "Milch"), Slot("1", "Pr", "Salz"),
         Slot("etwas", "", "Zucker"), Slot("", "", "Zucker")},
        true, "2");
    Add("Brot",
        {Slot("500", "g", "Mehl"), Slot("1", "Pk", "Hefe"), Slot("1", "TL", "Salz"), Slot("1,5", "EL", "Zucker")}, true,
        "6");
    Add("Suppe", {Slot("1", "l", "Milch")}, false, "4");
  }
};

// Amounts are scaled by 6 over the recipe's portions and added per name and unit: Eier 3 * 6/4 + 2
// * 6/2 = 10 1/2, Mehl 500 + 375 + 375 = 1250. Titles are sorted and the numbers follow their
// order, hence 3,1,2. TL and Pr of Salz stay apart, as do 1,5 EL, etwas and the empty amount of
// Zucker.
TEST_F(PortionedShoppingListTest, SixPortionsEachAddedUp) {
  EXPECT_EQ(EntryLines({"6", true}), (std::vector<std::string>{
                                         Line(" 10 1/2    Eier", "Pfannkuchen, Waffeln", "1,2"),
                                         Line("      1 Pk Hefe", "Brot", "3"),
                                         Line("   1250 g  Mehl", "Brot, Pfannkuchen, Waffeln", "3,1,2"),
                                         Line("  1 1/2 l  Milch", "Pfannkuchen, Waffeln", "1,2"),
                                         Line("      1 TL Salz", "Brot", "3"),
                                         Line("      2 Pr Salz", "Pfannkuchen, Waffeln", "1,2"),
                                         Line("    1,5 EL Zucker", "Brot", "3"),
                                         Line("  etwas    Zucker", "Waffeln", "2"),
                                         Line("           Zucker", "Waffeln", "2"),
                                     }));
}

// The factors are 6/4, 6/2 and 6/6. Both 1 Pr lines stay at 1 in spite of them, which is why the
// summed list has 2 Pr. Milch stays a fraction: 1/2 * 6/4 and 1/4 * 6/2 both give 3/4.
TEST_F(PortionedShoppingListTest, SixPortionsLineForLine) {
  EXPECT_EQ(EntryLines({"6", false}), (std::vector<std::string>{
                                          Line("  4 1/2    Eier", "Pfannkuchen", "1"),
                                          Line("      6    Eier", "Waffeln", "2"),
                                          Line("      1 Pk Hefe", "Brot", "3"),
                                          Line("    500 g  Mehl", "Brot", "3"),
                                          Line("    375 g  Mehl", "Pfannkuchen", "1"),
                                          Line("    375 g  Mehl", "Waffeln", "2"),
                                          Line("    3/4 l  Milch", "Pfannkuchen", "1"),
                                          Line("    3/4 l  Milch", "Waffeln", "2"),
                                          Line("      1 TL Salz", "Brot", "3"),
                                          Line("      1 Pr Salz", "Pfannkuchen", "1"),
                                          Line("      1 Pr Salz", "Waffeln", "2"),
                                          Line("    1,5 EL Zucker", "Brot", "3"),
                                          Line("  etwas    Zucker", "Waffeln", "2"),
                                          Line("           Zucker", "Waffeln", "2"),
                                      }));
  EXPECT_EQ(EntryLines({"", false}), EntryLines()) << "no number: the recipes as stored";
}

// Without a number of portions the stored amounts are added as they are: Eier 3 + 2, Mehl 500 +
// 250 + 125, Milch 1/2 + 1/4.
TEST_F(PortionedShoppingListTest, AddedUpAsStored) {
  const std::vector<std::string> lines = EntryLines({"", true});
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[0], Line("      5    Eier", "Pfannkuchen, Waffeln", "1,2"));
  EXPECT_EQ(lines[2], Line("    875 g  Mehl", "Brot, Pfannkuchen, Waffeln", "3,1,2"));
  EXPECT_EQ(lines[3], Line("    3/4 l  Milch", "Pfannkuchen, Waffeln", "1,2"));
}

TEST_F(PortionedShoppingListTest, FormScalesAddsUpAndRemembersInTheConfiguration) {
  dir_.Write("AUSGABE/EINKAUF.LST", "");
  Type("6");
  // Down leads from the number to the check box, which x sets.
  Keys({"Down", "x", "F10", "Enter", "Esc"});
  ShoppingList();
  EXPECT_EQ(dir_.Read("AUSGABE/EINKAUF.LST"), BuildShoppingList(CurrentRecipeFiles(), {}, {"6", true}).Text);
  const std::vector<std::string> config = SplitTextLines(dir_.Read("TELLARIO.CFG"));
  ASSERT_EQ(config.size(), 35u);
  EXPECT_EQ(config[30], "6");
  EXPECT_EQ(config[31], "X");

  LoadConfig();
  Keys({"F10"});  // the form shows what it had; the script ends in the file dialog
  EXPECT_THROW(ShoppingList(), ScriptExhausted);
  // Cp gives one byte per character, so substr counts screen columns. The blanks after the 6 check
  // that nothing else stands there.
  EXPECT_EQ(Cp(RowAtLastKey(11)).substr(22, 25), "Portionen je Rezept: 6   ");
  EXPECT_EQ(Cp(RowAtLastKey(13)).substr(22, 34), "Gleiche Zutaten zusammenfassen [X]");
  Keys({"Esc"});  // Esc on the form: no list
  dir_.Write("AUSGABE/EINKAUF.LST", "alt");
  ShoppingList();
  EXPECT_EQ(dir_.Read("AUSGABE/EINKAUF.LST"), "alt");
}

// A configuration file written before the form existed: its option slots
// are empty, the form starts empty and the list is the one line for line.
TEST_F(PortionedShoppingListTest, OldConfigurationGivesTheListAsStored) {
  std::string old = "\r\nLPT1\r\n#12\r\n \r\n \r\n5\r\n";
  for (int line = 7; line <= 22; ++line) old += "\r\n";
  old += "X\r\n \r\n";
  for (int line = 25; line <= 32; ++line) old += "\r\n";
  old += "X\r\nX\r\nZwiebel\r\n";
  dir_.Write("TELLARIO.CFG", old);
  LoadConfig();
  // The last line arriving in its own field shows that no slot has shifted.
  EXPECT_EQ(Config().LexiconSearchTerm, "Zwiebel");
  Keys({"F10", "Enter", "Esc"});
  ShoppingList();
  EXPECT_EQ(dir_.Read("AUSGABE/EINKAUF.LST"), BuildShoppingList(CurrentRecipeFiles(), {true, false}).Text);
  const std::vector<std::string> config = SplitTextLines(dir_.Read("TELLARIO.CFG"));
  ASSERT_EQ(config.size(), 35u);
  EXPECT_EQ(config[22], "X");
  EXPECT_EQ(config[30], "");
  EXPECT_EQ(config[31], " ");  // written as every check box is
  EXPECT_EQ(config[34], "Zwiebel");
}

}  // namespace
}  // namespace tellario
