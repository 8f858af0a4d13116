/*
 * Checks the file dialog in two layers: first the functions on names, paths and directory lists,
 * then complete ChooseFile runs driven by queued keys. Keys have to be queued before the call,
 * because the dialog runs until it returns or the script is empty, which throws ScriptExhausted.
 * The dialog restores the screen on return, so its contents are read as they stood when the last
 * key was taken. Answers are remembered from one call to the next, and some tests build on that.
 */
#include "ui/file_dialog.h"

#include <gtest/gtest.h>

#include <cstring>

#include "base/fileutil.h"
#include "platform/cp437.h"
#include "tests/support/testkit.h"
#include "ui/keyboard.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace tellario {
namespace {

using testing::ConsoleTest;
using testing::TempProgramDir;

TEST(FileDialogModel, WildcardsMatchAsOnDos) {
  struct Case {
    const char* name;
    const char* wildcard;
    bool match;
  } cases[] = {
      {"EXPORT.TL", "*.*", true},         {"README", "*.*", true},
      {"export.tl", "*.TL", true},        {"EXPORT.LST", "*.TL", false},
      {"INDEX", "INDEX.*", true},         {"INDEX.TIT", "INDEX.???", true},
      {"INDEX.TITX", "INDEX.???", false}, {"A.TXT", "?.TXT", true},
      {"AB.TXT", "?.TXT", false},         {"*NEU.TXT", "*", true},  // host names may hold wildcard characters
      {"*NEU.TXT", "*.TXT", true},        {"A*B.TXT", "A*.TXT", true},
  };
  for (const auto& c : cases) EXPECT_EQ(MatchesWildcard(c.name, c.wildcard), c.match) << c.name << " " << c.wildcard;
  EXPECT_TRUE(HasWildcard("*.TXT"));
  EXPECT_FALSE(HasWildcard("EINKAUF.LST"));
}

TEST(FileDialogModel, TypedNamesBecomeFullPaths) {
  EXPECT_EQ(FullPath("/home/koch/AUSGABE", "REZ.TXT"), "/home/koch/AUSGABE/REZ.TXT");
  // Backslashes separate directories like slashes, and ".." takes away AUSGABE before DATEN is
  // added.
  EXPECT_EQ(FullPath("/home/koch/AUSGABE", "..\\DATEN\\TL.MAS"), "/home/koch/DATEN/TL.MAS");
  // A name that starts with a slash ignores the given directory, and "." parts drop out.
  EXPECT_EQ(FullPath("/home/koch", "/tmp/./x"), "/tmp/x");
  // There is nothing above the root, so ".." stays there.
  EXPECT_EQ(FullPath("/", ".."), "/");
}

// The wildcard applies to files only: AUSGABE and DATEN are listed although "*.TXT" does not fit
// them, while C.LST is left out.
TEST(FileDialogModel, ListsParentThenDirectoriesThenMatchingFiles) {
  TempProgramDir dir;
  dir.Write("b.txt", "");
  dir.Write("A.TXT", "");
  dir.Write("C.LST", "");
  dir.Write(".hidden", "");
  const auto entries = ListDirectory(CurrentDirectory(), "*.TXT");
  std::vector<std::string> names;
  // The added slash brings the Directory flag into the comparison of names.
  for (const auto& e : entries) names.push_back(e.Name + (e.Directory ? "/" : ""));
  EXPECT_EQ(names, (std::vector<std::string>{"../", "AUSGABE/", "DATEN/", "A.TXT", "b.txt"}));
}

class FileDialogTest : public ConsoleTest {
 protected:
  // Runs the dialog and checks that it leaves the current directory and every screen cell as they
  // were. An exhausted script throws past these checks, so tests that expect it call ChooseFile
  // directly.
  std::string Choose(std::string_view start, std::string_view proposed) {
    const std::string before = CurrentDirectory();
    ScreenCopy screen;
    SaveScreen(screen);
    const std::string result = ChooseFile(start, proposed);
    EXPECT_EQ(CurrentDirectory(), before);
    EXPECT_EQ(std::memcmp(screen.data(), ScreenCells(), screen.size()), 0) << "screen not restored";
    return result;
  }
  // Each test starts in this fresh directory. Its list begins with ../, AUSGABE/ and DATEN/ in
  // rows 9 to 11, so the first entry a test adds after them stands in row 12.
  TempProgramDir dir_;
};

TEST_F(FileDialogTest, EscReturnsNothing) {
  Keys({"Esc"});
  EXPECT_EQ(Choose("", ""), "");
  EXPECT_FALSE(ScreenContains("Dateiauswahl"));
}

TEST_F(FileDialogTest, ShowsTheWildcardAndTheDirectory) {
  dir_.Write("SUB/A.TXT", "");
  Keys({"Esc"});
  Choose("", "");
  EXPECT_NE(RowAtLastKey(3).find("Dateiauswahl"), std::string::npos);
  // A CP437 character is one byte, so offsets into the converted row count columns. In UTF-8 the
  // frame character alone takes three bytes and would shift them.
  EXPECT_EQ(testing::Cp(RowAtLastKey(5)).substr(2, 12), testing::Cp("│ Name: *.* "));
  EXPECT_NE(RowAtLastKey(5).find("Name: *.*"), std::string::npos);
  EXPECT_NE(RowAtLastKey(7).find("Verzeichnis: "), std::string::npos);
  EXPECT_NE(RowAtLastKey(9).find(" ../"), std::string::npos);
  EXPECT_NE(RowAtLastKey(12).find(" SUB/"), std::string::npos);
}

TEST_F(FileDialogTest, ControlBytesOfAFileNameStayInTheirRow) {
  dir_.Write("A\rB\nC.TXT", "");
  dir_.Write("D.TXT", "");
  // The first Down moves from the name line to ../, and three more reach the file in row 12.
  Keys({"Down", "Down", "Down", "Down", "Esc"});
  Choose("", "");
  // The row text shows control bytes as their CP437 glyphs, and Cp turns these back into the
  // bytes. Each takes one cell, so D.TXT still stands in the very next row.
  EXPECT_EQ(testing::Cp(RowAtLastKey(12)).substr(2, 12), testing::Cp("│  A\rB\nC.TXT"));
  EXPECT_EQ(testing::Cp(RowAtLastKey(13)).substr(2, 8), testing::Cp("│  D.TXT"));
  // The name line follows the bar. Its text begins in column 11, which is offset 10.
  EXPECT_EQ(testing::Cp(RowAtLastKey(5)).substr(10, 9), "A\rB\nC.TXT");
}

TEST_F(FileDialogTest, HostNamesShowInCodePage437AndTypedNamesReachTheDiskAsUtf8) {
  dir_.Write("Käse.txt", "");
  Keys({"Esc"});
  Choose("", "");
  EXPECT_NE(RowAtLastKey(12).find(" Käse.txt "), std::string::npos);
  // Ctrl+Y empties the name line before the new name is typed.
  Keys({"Ctrl+Y"});
  Type("Öl.txt");
  Keys({"Enter"});
  EXPECT_EQ(Choose("", ""), CurrentDirectory() + "/Öl.txt");
}

TEST_F(FileDialogTest, ANameTheScreenCannotShowGetsAMarkAndStillOpensItsFile) {
  // The escape ends after E4 because "s" is not a hexadecimal digit. The lone byte is not valid
  // UTF-8.
  dir_.Write("K\xE4se.txt", "");  // Latin-1 from an old disk
  Keys({"Down", "Down", "Down", "Down", "Enter"});
  EXPECT_EQ(Choose("", ""), CurrentDirectory() + "/K\xE4se.txt");
  EXPECT_NE(RowAtLastKey(12).find(" K■se.txt "), std::string::npos);
  // Back on the name line with the shown name: Enter opens the same file.
  Keys({"Down", "Down", "Down", "Down", "Up", "Up", "Up", "Up", "Enter"});
  EXPECT_EQ(Choose("", ""), CurrentDirectory() + "/K\xE4se.txt");
  // The earlier answer comes back the same way.
  Keys({"Up", "Enter"});
  // The answer lies outside DATEN, so a recalled name leads to its own directory and not to the
  // one shown.
  EXPECT_EQ(Choose("DATEN", ""), CurrentDirectory() + "/K\xE4se.txt");
}

TEST_F(FileDialogTest, EntersADirectoryFromTheListAndChoosesAFile) {
  dir_.Write("SUB/A.TXT", "");
  // List: .., AUSGABE, DATEN, SUB. Enter on SUB, then the file below "..".
  Keys({"Down", "Down", "Down", "Down", "Enter", "Down", "Enter"});
  EXPECT_EQ(Choose("", ""), CurrentDirectory() + "/SUB/A.TXT");
}

// The caller's hint on the key line stays; the dialog's keys stand in its frame.
TEST_F(FileDialogTest, KeepsTheCallersHintAndShowsItsKeysInTheFrame) {
  SetHotkey(1, key::kEsc, "ESC", "Abbruch");
  SetHotkey(2, 0, "", "Dateiname für Übersicht wählen..."_cp);
  DrawHotkeyBar();
  Keys({"Esc"});
  Choose("", "");
  EXPECT_NE(RowAtLastKey(25).find("Dateiname für Übersicht wählen..."), std::string::npos);
  EXPECT_NE(RowAtLastKey(22).find("F1 Hilfe  ESC Abbruch  ENTER Öffnen  ↓ Dateiliste"), std::string::npos);
}

// A name the field cannot hold whole is refused instead of written under its cut form.
TEST_F(FileDialogTest, NameLongerThanTheFieldIsRefused) {
  Keys({"Ctrl+Y"});
  Type(std::string(70, 'a'));
  // Enter brings up the notice, Esc closes it, and the dialog then waits for a key that is not
  // there, hence the exception.
  Keys({"Enter", "Esc"});
  EXPECT_THROW(ChooseFile("", ""), ScriptExhausted);
  EXPECT_NE(RowAtLastKey(22).find("Name zu lang: höchstens 65 Zeichen"), std::string::npos);
  // Exactly 65 characters still fit and are accepted.
  Keys({"Ctrl+Y"});
  Type(std::string(65, 'b'));
  Keys({"Enter"});
  EXPECT_EQ(Choose("", ""), CurrentDirectory() + "/" + std::string(65, 'b'));
}

TEST_F(FileDialogTest, TypedNameIsTakenInTheShownDirectory) {
  Keys({"Ctrl+Y"});
  Type("REZ.TXT");
  Keys({"Enter"});
  EXPECT_EQ(Choose("AUSGABE", ""), CurrentDirectory() + "/AUSGABE/REZ.TXT");
}

TEST_F(FileDialogTest, ATypedFirstCharacterReplacesTheProposedNameAnEditingKeyKeepsIt) {
  Type("X");
  Keys({"Enter"});
  EXPECT_EQ(Choose("AUSGABE", ""), CurrentDirectory() + "/AUSGABE/X");  // not "X.*"
  Type("REZ.TXT");
  Keys({"Enter"});
  EXPECT_EQ(Choose("AUSGABE", "REZEPT.TXT"), CurrentDirectory() + "/AUSGABE/REZ.TXT");
  // End counts as editing, so the proposal stays. Three Backspaces leave "REZEPT." and the typed
  // LST completes it.
  Keys({"End", "Backspace", "Backspace", "Backspace"});
  Type("LST");
  Keys({"Enter"});
  EXPECT_EQ(Choose("AUSGABE", "REZEPT.TXT"), CurrentDirectory() + "/AUSGABE/REZEPT.LST");
}

TEST_F(FileDialogTest, ATrailingDotMeansNoExtension) {
  Type("REZ.");
  Keys({"Enter"});
  EXPECT_EQ(Choose("AUSGABE", ""), CurrentDirectory() + "/AUSGABE/REZ");
}

TEST_F(FileDialogTest, TypedDirectoryIsEnteredAndUpGoesBackToTheName) {
  dir_.Write("SUB/A.TXT", "");
  Keys({"Ctrl+Y"});
  Type("SUB");
  // Enter on a directory name opens it instead of returning it. Down and Up go into the list and
  // back to the name line, which Ctrl+Y then empties.
  Keys({"Enter", "Down", "Up", "Ctrl+Y"});
  Type("NEU.TXT");
  Keys({"Enter"});
  EXPECT_EQ(Choose("", ""), CurrentDirectory() + "/SUB/NEU.TXT");
}

TEST_F(FileDialogTest, TypedWildcardFiltersAndTheListPages) {
  // The leading zero makes the alphabetical order of the list the numerical one.
  for (int i = 1; i <= 30; ++i) dir_.Write("F" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".TXT", "");
  dir_.Write("B.LST", "");
  Keys({"Ctrl+Y"});
  Type("*.TXT");
  // As in every list: End shows the last page, a second End puts the bar on the last entry.
  Keys({"Enter", "Down", "End", "End", "Esc"});
  Choose("", "");
  EXPECT_NE(RowAtLastKey(20).find(" F30.TXT "), std::string::npos);  // ../ AUSGABE/ DATEN/ F01..F30: 33 entries
  // The list has twelve rows, 9 to 20. The last page of 33 entries therefore starts at entry 22,
  // which is F19 after the three directories.
  EXPECT_NE(RowAtLastKey(9).find(" F19.TXT "), std::string::npos);
  EXPECT_NE(RowAtLastKey(5).find("Name: F30.TXT "), std::string::npos);
  Keys({"Ctrl+Y"});
  Type("*.LST");
  // Only ../, AUSGABE/, DATEN/ and B.LST are left, so three Downs from the top reach the file.
  Keys({"Enter", "Down", "End", "PgUp", "Down", "Down", "Down", "Enter"});
  EXPECT_EQ(Choose("", ""), CurrentDirectory() + "/B.LST");
}

TEST_F(FileDialogTest, NameInAMissingDirectoryGivesANoticeAndStays) {
  Keys({"Ctrl+Y"});
  Type("GIBTS/X.TXT");
  Keys({"Enter", "Esc"});  // the notice's Esc; then the dialog waits again
  EXPECT_THROW(ChooseFile("", ""), ScriptExhausted);
  // The notice names the missing directory, not the file typed after it.
  EXPECT_NE(RowAtLastKey(22).find("GIBTS nicht gefunden ! <ESC>"), std::string::npos);
}

TEST_F(FileDialogTest, MissingStartDirectoryListsTheCurrentOne) {
  Keys({"Esc"});
  EXPECT_EQ(Choose("GIBTSNICHT", ""), "");
  const std::string current = CurrentDirectory();
  // Only the last part of the path is looked for, so the test does not depend on how much of its
  // front is shown.
  EXPECT_NE(RowAtLastKey(7).find(current.substr(current.rfind('/'))), std::string::npos);
}

TEST_F(FileDialogTest, EarlierAnswersComeBackWithUp) {
  Keys({"Ctrl+Y"});
  Type("ERSTE.TXT");
  Keys({"Enter", "Ctrl+Y"});
  Type("ZWEITE.TXT");
  Keys({"Enter"});
  const std::string first = Choose("", "");
  const std::string second = Choose("", "");
  // The newest answer comes first: one Up gives ZWEITE.TXT, the second ERSTE.TXT.
  Keys({"Up", "Up", "Enter"});
  EXPECT_EQ(Choose("DATEN", ""), first);
  // Choosing ERSTE.TXT again made it the newest answer, so a single Up now brings it back.
  Keys({"Up", "Esc"});
  Choose("", "");
  EXPECT_NE(RowAtLastKey(5).find("Name: ERSTE.TXT "), std::string::npos);  // shown relative: it lies here
}

}  // namespace
}  // namespace tellario
