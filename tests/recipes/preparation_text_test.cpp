/*
 * Checks the editing model of the preparation text: its lines, a cursor and a window that scrolls
 * with it. Text builds a state and the edits change it in place; typing, inserting, deleting and
 * splitting also return whether anything changed. A table of states before and after covers the
 * edits, and separate tests cover line limits, cursor moves and import. Lines and columns count
 * from 1, and column 79 is the place behind a full line of 78 characters.
 */
#include "recipes/preparation_text.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/cp437.h"

// The tables of keys and cases keep their columns: a row per line of thought.
// clang-format off
namespace tellario {
namespace {

PreparationText Text(std::vector<std::string> lines, int line = 1, int column = 1) {
  PreparationText t;
  t.Lines = std::move(lines);
  t.Line = line;
  t.Column = column;
  t.Row = std::min(line, kTextRows);
  return t;
}

std::vector<std::string> Numbered(int n) {
  std::vector<std::string> lines;
  for (int i = 1; i <= n; ++i) lines.push_back("Zeile " + std::to_string(i));
  return lines;
}

// A line of 78 characters whose last break character stands at column 60.
std::string LineBreakingAt60(char breakChar) {
  std::string line(78, 'a');
  // Index 59 is column 60, which leaves 59 letters before the break character and 18 behind it.
  line[59] = breakChar;
  return line;
}

// 149 lines, the first one full, the cursor at its end.
PreparationText FullText(const std::string& first) {
  std::vector<std::string> lines(kTypedLinesMax, "");
  lines[0] = first;
  return Text(lines, 1, 79);
}

// One edit and its outcome. An empty list of lines means that the text is not compared, only the
// result and the cursor.
struct EditCase {
  const char* name;
  PreparationText before;
  std::function<bool(PreparationText&)> edit;
  bool changed;
  std::vector<std::string> lines;
  int line, column;
};

TEST(PreparationText, EditsGiveTheLinesAndCursor) {
  const std::string at60 = LineBreakingAt60(' ');
  const std::string hyphen60 = LineBreakingAt60('-');
  // Without a blank or hyphen there is no place to break, so none of the old characters can move
  // to the next line.
  const std::string full(78, 'x');
  // Typed at column 79 of a full line, z moves down with what follows the break: 18 letters and z
  // make 19, so the cursor stands at column 20. The blank at the break is dropped, a hyphen stays.
  // Tab is refused at 71 characters because 71 + 8 would pass 78. Del and Backspace at a line
  // border pull up the first word with its blank, and the rest remains a line.
  const std::vector<EditCase> cases = {
      {"typing at the end appends", Text({"abc"}, 1, 4), [](auto& t) { return TypeText(t, "d"); }, true, {"abcd"}, 1, 5},
      {"the 79th character wraps at the last space", Text({at60}, 1, 79), [](auto& t) { return TypeText(t, "z"); },
       true, {at60.substr(0, 59), at60.substr(60) + "z"}, 2, 20},
      {"a hyphen stays at the end of the first line", Text({hyphen60}, 1, 79),
       [](auto& t) { return TypeText(t, "z"); }, true, {hyphen60.substr(0, 60), hyphen60.substr(60) + "z"}, 2, 20},
      {"no break character: the new character alone goes on", Text({full}, 1, 79),
       [](auto& t) { return TypeText(t, "z"); }, true, {full, "z"}, 2, 2},
      {"a full text drops the character", FullText(full), [](auto& t) { return TypeText(t, "z"); }, false, {}, 1, 79},
      {"typing inside a line inserts", Text({"ac"}, 1, 2), [](auto& t) { return TypeText(t, "b"); }, true, {"abc"}, 1, 3},
      {"typing inside a full line is refused", Text({full}, 1, 5), [](auto& t) { return TypeText(t, "b"); }, false,
       {full}, 1, 5},
      {"Tab inserts 8 blanks", Text({"ab"}, 1, 2), InsertTab, true, {"a        b"}, 1, 10},
      {"Tab stops at 71", Text({std::string(71, 'a')}), InsertTab, false, {std::string(71, 'a')}, 1, 1},
      {"Ins opens a blank", Text({"ab"}, 1, 2), InsertSpace, true, {"a b"}, 1, 2},
      {"Ins stops at 78", Text({full}), InsertSpace, false, {full}, 1, 1},
      {"Del inside deletes", Text({"abc"}, 1, 2), DeleteForward, true, {"ac"}, 1, 2},
      {"Del at the end pulls up the next word", Text({"ab", "cd ef"}, 1, 3), DeleteForward, true, {"abcd ", "ef"}, 1, 3},
      {"Del at the end takes a next line without blank", Text({"ab", "cd", "x"}, 1, 3), DeleteForward, true,
       {"abcd", "x"}, 1, 3},
      {"Del pulls nothing that would pass 78", Text({full, "cd"}, 1, 79), DeleteForward, false, {full, "cd"}, 1, 79},
      {"Del at the end of the last line", Text({"ab"}, 1, 3), DeleteForward, false, {"ab"}, 1, 3},
      {"Backspace deletes before the cursor", Text({"abc"}, 1, 3), DeleteBackward, true, {"ac"}, 1, 2},
      {"Backspace at column 1 joins the first word", Text({"ab", "cd ef"}, 2, 1), DeleteBackward, true,
       {"abcd ", "ef"}, 1, 3},
      {"Backspace at column 1 joins a line without blank", Text({"ab", "cd"}, 2, 1), DeleteBackward, true, {"abcd"},
       1, 3},
      {"Backspace at column 1 of line 1", Text({"ab"}), DeleteBackward, false, {"ab"}, 1, 1},
      {"Backspace joins nothing that would pass 78", Text({full, "cd"}, 2, 1), DeleteBackward, false, {full, "cd"},
       2, 1},
      {"Ctrl+Y on the only line empties it", Text({"abc"}, 1, 3), [](auto& t) { DeleteLine(t); return true; }, true,
       {""}, 1, 1},
      {"Ctrl+Y on the last line", Text({"abc", "d"}, 2, 2), [](auto& t) { DeleteLine(t); return true; }, true, {"abc"},
       1, 2},
      {"Enter splits at the cursor", Text({"abcd"}, 1, 3), SplitLine, true, {"ab", "cd"}, 2, 1},
      {"Enter at the end of the last line adds a line", Text({"ab"}, 1, 3), SplitLine, true, {"ab", ""}, 2, 1},
      {"Enter keeps a long tail whole", Text({std::string(100, 'a')}, 1, 2), SplitLine, true,
       {"a", std::string(99, 'a')}, 2, 1},
  };
  for (const EditCase& c : cases) {
    // The edits work in place and the cases are const, so each one runs on a copy.
    PreparationText t = c.before;
    EXPECT_EQ(c.edit(t), c.changed) << c.name;
    if (!c.lines.empty()) {
      EXPECT_EQ(t.Lines, c.lines) << c.name;
    }
    EXPECT_EQ(t.Line, c.line) << c.name;
    EXPECT_EQ(t.Column, c.column) << c.name;
  }
}

TEST(PreparationText, LineLimits) {
  PreparationText t = Text(std::vector<std::string>(148, "a"), 148, 2);
  EXPECT_TRUE(SplitLine(t));  // 148 -> 149
  EXPECT_FALSE(SplitLine(t));
  EXPECT_EQ(t.Count(), 149);
  EXPECT_EQ(t.Row, kTextRows);  // the window scrolled
  // The column in three digits, then the line and the number of lines.
  EXPECT_EQ(PositionText(t), "001 149/149");
}

TEST(PreparationText, CursorKeysKeepTheWindowOnTheCursor) {
  PreparationText t = Text(Numbered(30), 1, 8);
  MovePageDown(t);
  EXPECT_EQ(t.Line, 11);
  EXPECT_EQ(t.Row, 1);
  // Nine steps take the cursor from row 1 to row 10, and the other three scroll the window, so its
  // top is 23 - 10 + 1 = 14.
  for (int i = 0; i < 12; ++i) MoveDown(t);
  EXPECT_EQ(t.Line, 23);
  EXPECT_EQ(t.Row, 10);
  EXPECT_EQ(t.Top(), 14);
  MoveTextEnd(t);
  EXPECT_EQ(t.Line, 30);
  MovePageUp(t);
  EXPECT_EQ(t.Line, 20);
  // The exact row after paging up is left open, but the cursor must not stand above the window.
  EXPECT_GE(t.Row, 1);
  MoveTextStart(t);
  EXPECT_EQ(t.Top(), 1);
  MoveUp(t);
  EXPECT_EQ(t.Line, 1);
  t.Lines[1] = "ab";
  t.Column = 7;
  MoveDown(t);
  EXPECT_EQ(t.Column, 3);  // limited to the shorter line
}

TEST(PreparationText, ImportInsertsBeforeTheCursorLineOrReplaces) {
  PreparationText t = Text(Numbered(5), 3, 4);
  // The result tells whether lines were cut off; seven lines fit, so it is false.
  EXPECT_FALSE(ImportText(t, {"neu 1", "neu 2"}, false));
  EXPECT_EQ(t.Lines, (std::vector<std::string>{"Zeile 1", "Zeile 2", "neu 1", "neu 2", "Zeile 3", "Zeile 4",
                                                "Zeile 5"}));
  // The cursor keeps its line number, so it now stands on "neu 1".
  EXPECT_EQ(t.Line, 3);

  EXPECT_TRUE(ImportText(t, Numbered(200), true));
  // Import may reach 150 lines, one more than typing, and the other 50 are dropped.
  EXPECT_EQ(t.Count(), kImportLinesMax);
  EXPECT_EQ(t.Lines.back(), "Zeile 150");
  EXPECT_EQ(t.Line, 1);
  EXPECT_EQ(t.Column, 1);

  EXPECT_FALSE(ImportText(t, {}, true));
  EXPECT_EQ(t.Lines, std::vector<std::string>{""});  // never no line at all
}

TEST(PreparationText, ImportLinesWrapAndCleanTheText) {
  // The ten b would pass the line width, so the break falls at the blank before them, and that
  // blank is dropped.
  const std::string words = std::string(70, 'a') + " bbbbbbbbbb cccc";
  const std::string hyphen = std::string(75, 'a') + "-" + std::string(10, 'b');
  // With no break character the line is cut at 77, which leaves 100 - 77 = 23 for the next.
  const std::string noBreak(100, 'x');
  EXPECT_EQ(ImportLines(words + "\r\n" + hyphen + "\n" + noBreak),
            (std::vector<std::string>{std::string(70, 'a'), "bbbbbbbbbb cccc", std::string(75, 'a') + "-",
                                      std::string(10, 'b'), std::string(77, 'x'), std::string(23, 'x')}));
  // The tab becomes 7 blanks here, which brings b to column 9, and each control byte inside the
  // line becomes one blank. The closing \x1a gives no line. The literals are split because a
  // following c or d would be read as part of the hex escape.
  EXPECT_EQ(ImportLines("a\tb\x12" "c\x03\x1e\x1f" "d\r\n\x1a"), (std::vector<std::string>{"a       b c   d"}));
}

TEST(PreparationText, ProgramFilesAreNoText) {
  // One sign is enough: MZ or \x7fELF at the start, or a NUL byte further in.
  EXPECT_TRUE(LooksLikeProgram("MZ\x90"));
  EXPECT_TRUE(LooksLikeProgram("\x7f" "ELF\x02"));
  // The length is given because the constructor would otherwise stop at the NUL.
  EXPECT_TRUE(LooksLikeProgram(std::string("Text\0mehr", 9)));
  // Input shorter than the signs, down to none at all, counts as text.
  EXPECT_FALSE(LooksLikeProgram("M"));
  EXPECT_FALSE(LooksLikeProgram(""));
  EXPECT_FALSE(LooksLikeProgram("Mehl und Zucker"));
}

}  // namespace
}  // namespace tellario
// clang-format on
