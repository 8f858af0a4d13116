// The built-in editor: its line operations as a table, loading and saving
// through the dialog (encodings kept, long files refused, failed saves kept).
#include "extras/text_editor.h"

#include <gtest/gtest.h>

#include "base/config.h"
#include "platform/cp437.h"
#include "tests/support/testkit.h"

// The tables of keys and cases keep their columns: a row per line of thought.
// clang-format off
namespace tellario {
namespace {

using testing::ConsoleTest;
using testing::TempProgramDir;


std::string A(std::size_t n, char c = 'a') { return std::string(n, c); }

EditorText Start(std::vector<std::string> lines, int line, int column, int row) {
  EditorText t;
  t.Lines = std::move(lines);
  t.Line = line;
  t.Column = column;
  t.Row = row;
  t.Edit = t.Lines[static_cast<std::size_t>(line - 1)];
  return t;
}

// n lines "x", then the given ones.
std::vector<std::string> AfterX(std::size_t n, const std::vector<std::string>& tail) {
  std::vector<std::string> lines(n, "x");
  lines.insert(lines.end(), tail.begin(), tail.end());
  return lines;
}

std::vector<KeyCode> Text(std::string_view s) {
  std::vector<KeyCode> keys;
  for (const char c : s) keys.push_back(static_cast<unsigned char>(c));
  return keys;
}

TEST(EditorKeys, LineOperations) {
  struct Case {
    const char* what;
    EditorText start;
    std::vector<KeyCode> keys;
    std::vector<std::string> lines;
    int line, column, row;
  };
  const std::vector<std::string> many(30, "x");
  const Case cases[] = {
      {"typing on the last line", Start({""}, 1, 1, 1), Text("ab"), {"ab"}, 1, 3, 1},
      {"typing in the middle", Start({"ac"}, 1, 2, 1), Text("b"), {"abc"}, 1, 3, 1},
      {"Enter on the last line keeps it whole", Start({"abcd"}, 1, 3, 1), {key::kEnter}, {"abcd", ""}, 2, 1, 2},
      {"Enter elsewhere splits", Start({"abcd", "x"}, 1, 3, 1), {key::kEnter}, {"ab", "cd", "x"}, 2, 1, 2},
      {"the 80th character wraps the last word", Start({A(70) + " " + A(8, 'b')}, 1, 80, 1), Text("c"),
       {A(70), A(8, 'b') + "c"}, 2, 10, 2},
      {"a hyphen breaks and goes", Start({A(70) + "-" + A(8, 'b')}, 1, 80, 1), Text("c"),
       {A(70), A(8, 'b') + "c"}, 2, 10, 2},
      {"no break character: 80 stay", Start({A(79)}, 1, 80, 1), Text("b"), {A(79) + "b", ""}, 2, 1, 2},
      {"wrap on the last screen row scrolls", Start(AfterX(22, {A(79)}), 23, 80, 23), Text("b"),
       AfterX(22, {A(79) + "b", ""}), 24, 1, 23},
      {"Backspace moves the first word up", Start({"x", "one two three"}, 2, 1, 2), {key::kBackspace},
       {"xone ", "two three"}, 1, 2, 1},
      {"Backspace: a word that does not fit stays", Start({A(78), "abc def"}, 2, 1, 2), {key::kBackspace},
       {A(78), "abc def"}, 2, 1, 2},
      {"Backspace: a line without blank joins whole", Start({"ab", "cd", "e"}, 2, 1, 2), {key::kBackspace},
       {"abcd", "e"}, 1, 3, 1},
      {"Backspace within the line", Start({"abc"}, 1, 3, 1), {key::kBackspace}, {"ac"}, 1, 2, 1},
      {"Del joins the next line", Start({"aa", "bb cc"}, 1, 3, 1), {key::kDel}, {"aabb cc"}, 1, 3, 1},
      {"Del: a long join without blank keeps 80", Start({A(50), A(40, 'b')}, 1, 51, 1), {key::kDel},
       {A(50) + A(30, 'b'), A(10, 'b')}, 1, 51, 1},
      {"Del: a long join breaks at the last blank", Start({A(50), A(20, 'b') + " " + A(20, 'c')}, 1, 51, 1),
       {key::kDel}, {A(50) + A(20, 'b'), A(20, 'c')}, 1, 51, 1},
      {"Del in the line", Start({"abc"}, 1, 2, 1), {key::kDel}, {"ac"}, 1, 2, 1},
      {"Del at the end of the last line", Start({"ab"}, 1, 3, 1), {key::kDel}, {"ab"}, 1, 3, 1},
      {"Ctrl+Y removes the line", Start({"a", "bcd", "e"}, 2, 3, 2), {key::CtrlKey('Y')}, {"a", "e"}, 2, 2, 2},
      {"Ctrl+Y on the last line empties it", Start({"a", "bc"}, 2, 3, 2), {key::CtrlKey('Y')}, {"a", ""}, 2, 1, 2},
      {"Tab inserts eight blanks", Start({"ab"}, 1, 2, 1), {key::kTab}, {"a        b"}, 1, 10, 1},
      {"Tab on a line of 72", Start({A(72)}, 1, 1, 1), {key::kTab}, {A(72)}, 1, 1, 1},
      {"Ins inserts a blank, the cursor stays", Start({"ab"}, 1, 1, 1), {key::kIns}, {" ab"}, 1, 1, 1},
      {"Ins on a line of 80", Start({A(80)}, 1, 1, 1), {key::kIns}, {A(80)}, 1, 1, 1},
      {"Down keeps the column within the line", Start({"abcdef", "ab"}, 1, 6, 1), {key::kDown}, {"abcdef", "ab"}, 2,
       3, 2},
      {"Up on the first screen row scrolls", Start(many, 10, 1, 1), {key::kUp}, many, 9, 1, 1},
      {"Down on the last screen row scrolls", Start(many, 23, 1, 23), {key::kDown}, many, 24, 1, 23},
      {"Down on the last line", Start({"a"}, 1, 1, 1), {key::kDown}, {"a"}, 1, 1, 1},
      {"Home End Left Right", Start({"abc"}, 1, 2, 1), {key::kEnd, key::kRight, key::kLeft, key::kHome, key::kLeft},
       {"abc"}, 1, 1, 1},
      {"PgDn near the end keeps the last line on row 23", Start(many, 5, 1, 5), {key::kPgDn}, many, 12, 1, 5},
      // The last page shows whole: the last line goes to the bottom row, or a short text stays on screen.
      {"PgDn with less than a page below", Start(many, 10, 1, 10), {key::kPgDn}, many, 30, 1, 23},
      {"PgDn in a short text", Start({"a", "b", "c"}, 1, 1, 1), {key::kPgDn}, {"a", "b", "c"}, 3, 1, 3},
      {"PgUp above the screen row", Start(many, 30, 1, 10), {key::kPgUp}, many, 7, 1, 1},
      {"PgUp stops at line 1", Start(many, 5, 1, 5), {key::kPgUp}, many, 1, 1, 1},
  };
  for (const Case& c : cases) {
    EditorText t = c.start;
    for (const KeyCode k : c.keys) EXPECT_TRUE(ApplyEditorKey(t, k)) << c.what;
    t.Store();
    EXPECT_EQ(t.Lines, c.lines) << c.what;
    EXPECT_EQ(t.Line, c.line) << c.what;
    EXPECT_EQ(t.Column, c.column) << c.what;
    EXPECT_EQ(t.Row, c.row) << c.what;
    EXPECT_GE(t.Top(), 1) << c.what;
  }
  {
    const std::string_view what = "PgDn a whole page";
    EditorText t = Start(std::vector<std::string>(100, "x"), 1, 1, 1);
    ApplyEditorKey(t, key::kPgDn);
    EXPECT_EQ(t.Line, 24) << what;
  }
}

TEST(EditorKeys, TheLineLimitHoldsAndModifiedIsSetByChangesOnly) {
  EditorText t = Start(std::vector<std::string>(499, "x"), 499, 2, 23);
  ApplyEditorKey(t, key::kEnter);
  EXPECT_EQ(t.Count(), 499) << "Enter at 499 lines is ignored";
  EditorText full = Start(std::vector<std::string>(500, A(79)), 500, 80, 23);
  ApplyEditorKey(full, 'b');
  full.Store();
  EXPECT_EQ(full.Count(), 500);
  EXPECT_EQ(full.Lines.back(), A(79)) << "a full text takes no character that would need a new line";
  EXPECT_TRUE(full.Refused) << "and says so";
  EditorText moved = Start({"ab", "c"}, 1, 1, 1);
  for (const KeyCode k : {key::kDown, key::kUp, key::kEnd, key::kPgDn, key::kPgUp}) ApplyEditorKey(moved, k);
  EXPECT_FALSE(moved.Modified);
  ApplyEditorKey(moved, key::kIns);
  EXPECT_TRUE(moved.Modified);
  EXPECT_FALSE(ApplyEditorKey(moved, key::kF10));
  EXPECT_FALSE(ApplyEditorKey(moved, key::kEsc));
}

TEST(EditorLoad, LongLinesBreakWithoutLossAndLongFilesAreRefused) {
  bool broken = false;
  EXPECT_EQ(EditorLinesOf("kurz\r\n" + A(200) + "\r\nEnde", broken),
            (std::vector<std::string>{"kurz", A(80), A(80), A(40), "Ende"}));
  EXPECT_TRUE(broken);
  // The shopping list's separator lines (79 characters) load whole.
  EXPECT_EQ(EditorLinesOf(A(79, '-') + "\r\n" + A(80, '=') + "\r\n", broken),
            (std::vector<std::string>{A(79, '-'), A(80, '=')}));
  EXPECT_FALSE(broken);
  EditorText t = Start({"alt"}, 1, 1, 1);
  EXPECT_FALSE(LoadEditorText(t, std::vector<std::string>(500, "x")));
  EXPECT_EQ(t.Lines, std::vector<std::string>{"alt"});
  EXPECT_FALSE(t.Modified);
  EXPECT_TRUE(LoadEditorText(t, std::vector<std::string>(499, "x")));
  EXPECT_EQ(t.Count(), 500);
  EXPECT_EQ(t.Lines.back(), "");
  EXPECT_TRUE(t.Modified);
  // Loaded and saved again, a file keeps its lines: the empty last line is not written.
  EXPECT_EQ(EditorFileText(Start({"a", ""}, 1, 1, 1)), "a\r\n");
  EXPECT_EQ(EditorFileText(Start({"a", "", ""}, 1, 1, 1)), "a\r\n\r\n");
  EXPECT_EQ(EditorFileText(Start({""}, 1, 1, 1)), "\r\n");
  EXPECT_EQ(EditorFileText(Start({"a", "b", ""}, 1, 1, 1), "\n"), "a\nb\n");
  EXPECT_EQ(LineEndOf("a\nb\r\n"), "\n");
  EXPECT_EQ(LineEndOf("a\r\nb\n"), "\r\n");
  EXPECT_EQ(LineEndOf("ohne Zeilenende"), "\r\n");
}

class EditTextTest : public ConsoleTest {
 protected:
  EditTextTest() { InitialisePaths(dir_.Path()); }
  // Runs the editor as "Datei editieren" does: the load dialog opens at once.
  void EditFile() { EditText("Text editieren", "Speichern unter...", "", "*.*"); }
  TempProgramDir dir_;
};

TEST_F(EditTextTest, NewTextSavedAtOnceIsOneEmptyLine) {
  Keys({"F10"});
  Type("AUSGABE/NEU.TXT");
  Keys({"Enter"});
  EditText("Text anlegen", "Speichern unter...", "", "");
  EXPECT_EQ(dir_.Read("AUSGABE/NEU.TXT"), "\r\n");
  EXPECT_FALSE(console_.KeysLeft());
}

TEST_F(EditTextTest, ScreenShowsTitleTextAndPosition) {
  Type("Hallo");
  Keys({"Enter", "Esc", "j"});
  EditText("Text anlegen", "Speichern unter...", "", "");
  EXPECT_EQ(RowAtLastKey(1).substr(0, 14), " Text anlegen ");
  EXPECT_EQ(RowAtLastKey(2).substr(0, 6), "Hallo ");
  EXPECT_EQ(RowAtLastKey(25).substr(68, 11), "001 002/002");
  EXPECT_NE(RowAtLastKey(25).find("F3 Import ASCII"), std::string::npos);
  EXPECT_NE(RowAtLastKey(25).find("F10 Speichern unter..."), std::string::npos);
}

TEST_F(EditTextTest, Utf8FileIsEditedInCodePage437AndWrittenBackAsUtf8) {
  dir_.Write("LISTE.TXT", "Äpfel\nMöhren\n");
  Type("LISTE.TXT");  // the load dialog, in the current directory
  Keys({"Enter", "Down"});
  Type("Süß ");
  Keys({"F10"});
  Type("LISTE.TXT");
  Keys({"Enter", "j"});  // an existing file outside AUSGABE: replaced after the question
  EditFile();
  EXPECT_EQ(dir_.Read("LISTE.TXT"), "Äpfel\nSüß Möhren\n");  // encoding and line ends as they came
  EXPECT_FALSE(console_.KeysLeft());
}

// Characters code page 437 lacks are named on loading, and writing them over the file is asked first.
TEST_F(EditTextTest, ReplacedCharactersAreToldAndTheFileIsKeptUnlessTheUserSaysSo) {
  const std::string original = "Preis – 5 €\n";
  dir_.Write("PREIS.TXT", original);
  Type("PREIS.TXT");
  Keys({"Enter"});
  EXPECT_THROW(EditFile(), ScriptExhausted);
  EXPECT_TRUE(ScreenContains("2 Zeichen werden beim Speichern ersetzt !  Drücke <ESC>"));
  Type("PREIS.TXT");
  Keys({"Enter", "Esc", "F10"});  // the notice; then save over the file
  Type("PREIS.TXT");
  Keys({"Enter"});
  EXPECT_THROW(EditFile(), ScriptExhausted);
  EXPECT_TRUE(ScreenContains("2 ersetzte Zeichen: Datei trotzdem überschreiben (J/N)?"));
  EXPECT_EQ(dir_.Read("PREIS.TXT"), original);
}

TEST_F(EditTextTest, TooLongFileIsRefusedAndAFailedSaveKeepsTheText) {
  std::string big;
  for (int i = 1; i <= 600; ++i) big += "Zeile " + std::to_string(i) + "\r\n";
  dir_.Write("LANG.TXT", big);
  Type("LANG.TXT");
  Keys({"Enter", "Esc"});  // the notice
  Type("eigener Text");
  Keys({"F10"});
  Type("FEHLT/X.TXT");  // no such directory: the save fails
  Keys({"Enter", "Esc", "F10"});
  Type("AUSGABE/OK.TXT");
  Keys({"Enter"});
  EditFile();
  EXPECT_EQ(dir_.Read("LANG.TXT"), big);
  EXPECT_EQ(dir_.Read("AUSGABE/OK.TXT"), "eigener Text\r\n");
  EXPECT_FALSE(console_.KeysLeft());
}

TEST_F(EditTextTest, MissingFileToLoadAndEscWithChanges) {
  Type("FEHLT.TXT");
  Keys({"Enter", "Esc"});  // "Datei nicht gefunden !"
  Type("x");
  Keys({"Esc", "n", "Esc", "j"});
  EditFile();
  EXPECT_FALSE(console_.KeysLeft());
  EXPECT_FALSE(dir_.Exists("FEHLT.TXT"));
}

}  // namespace
}  // namespace tellario
// clang-format on
