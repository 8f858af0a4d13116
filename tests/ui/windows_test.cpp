/*
 * Tests frames, windows, notices, questions, the hotkey bar, the screen stack, colours and text
 * output by reading back the cells and attributes they leave. Whatever covers the screen for a
 * while is checked twice: RowAtLastKey gives a row as it stood when the last key was taken, and a
 * comparison with the saved pattern shows that every cell came back. Keys must be queued before
 * the call that waits for them. The end of the program reaches a test as a ProgramEnded exception.
 */
#include "ui/windows.h"

#include <gtest/gtest.h>

#include "platform/cp437.h"
#include "tests/support/testkit.h"
#include "ui/screen.h"

namespace tellario {
namespace {

class WindowsTest : public testing::ConsoleTest {
 protected:
  // A screen with a recognisable pattern, so a notice's restore is checked cell by cell.
  ScreenCopy Pattern() {
    // The character changes with every step to the right or down, so a restore that is off by one
    // cell is noticed; cell (1, 1) holds "C" with attribute 1.
    for (int r = 1; r <= 25; ++r)
      for (int c = 1; c <= 80; ++c)
        PutCell(c, r, static_cast<std::uint8_t>('A' + (r + c) % 26), static_cast<std::uint8_t>((r * c) % 128));
    ScreenCopy copy;
    SaveScreen(copy);
    return copy;
  }
};

TEST_F(WindowsTest, FrameStyles) {
  struct Case {
    int style;
    const char* top;
    const char* middle;
    const char* bottom;
  };
  // Style 0 draws single lines here, whereas OpenWindow with Frame 0 draws no frame at all.
  const Case cases[] = {
      {frame::kDouble, "╔══╗", "║  ║", "╚══╝"},
      {frame::kHalfBlocks, "▄▄▄▄", "▌  ▐", "▀▀▀▀"},
      {frame::kSquares, "■■■■", "■  ■", "■■■■"},
      {frame::kSingle, "┌──┐", "│  │", "└──┘"},
      {0, "┌──┐", "│  │", "└──┘"},
  };
  for (const auto& c : cases) {
    SetColours(7, 0, true);
    DrawFrame(10, 5, 13, 7, c.style, false, "", "");
    EXPECT_EQ(Row(5, 10, 13), c.top) << c.style;
    EXPECT_EQ(Row(6, 10, 13), c.middle) << c.style;
    EXPECT_EQ(Row(7, 10, 13), c.bottom) << c.style;
  }
}

TEST_F(WindowsTest, FrameTitleCentredOnlyWhenItFits) {
  DrawFrame(1, 1, 11, 3, frame::kSingle, false, "Titel", "12345678");
  EXPECT_EQ(Row(1, 1, 11), "┌──Titel──┐");
  // Eight characters in nine inner cells leave one over, and it goes to the right.
  EXPECT_EQ(Row(3, 1, 11), "└12345678─┘");
  // Nine characters would fill the whole edge, so the title is dropped rather than cut.
  DrawFrame(1, 5, 11, 7, frame::kSingle, false, "", "123456789");
  EXPECT_EQ(Row(7, 1, 11), "└─────────┘");
}

TEST_F(WindowsTest, OpenWindowDropsTitleAtLimitAndIgnoresBadNumbers) {
  OpenWindow({.Left = 10,
              .Top = 5,
              .Right = 20,
              .Bottom = 8,
              .TextColour = 15,
              .Background = 1,
              .TopTitle = "12345678"});  // right - left - 2 characters: dropped
  EXPECT_EQ(Row(5, 10, 20), "┌─────────┐");
  EXPECT_EQ(BackgroundAt(12, 6), 1);
  // OpenWindow is stricter than DrawFrame: at the same width of 11 it drops eight characters and
  // keeps seven.
  OpenWindow(
      {.Left = 30, .Top = 5, .Right = 40, .Bottom = 8, .TextColour = 15, .Background = 1, .TopTitle = "1234567"});
  EXPECT_EQ(Row(5, 30, 40), "┌─1234567─┐");
  const ScreenCopy before = Pattern();
  // Numbers 0 and 26 are refused before anything is drawn, so the pattern stays whole.
  OpenWindow({.Number = 0, .Left = 1, .Top = 1, .Right = 10, .Bottom = 10, .TextColour = 15, .Background = 1});
  OpenWindow({.Number = 26, .Left = 1, .Top = 1, .Right = 10, .Bottom = 10, .TextColour = 15, .Background = 1});
  ScreenCopy after;
  SaveScreen(after);
  EXPECT_EQ(before, after);
}

TEST_F(WindowsTest, WriteCentredPositionAndColours) {
  SetColours(14, 1, false);
  WriteCentred(1, 10, 3, "abcd", false, false);  // 1 + trunc(4.5 - 2)
  EXPECT_EQ(Row(3, 1, 10), "  abcd    ");
  WriteCentred(1, 10, 4, "abcde", true, false);  // 1 + trunc(4.5 - 2.5), the pair swapped
  EXPECT_EQ(Row(4, 1, 10), "  abcde   ");
  EXPECT_EQ(AttrAt(3, 4), MakeAttribute(1, 14));
  // The swap holds for that one write only; the drawing colours are as before.
  EXPECT_EQ(DrawAttribute(), MakeAttribute(14, 1));
  // 1 + trunc(4.5 - 1) gives column 4. The last argument adds 16 to the text colour, again for
  // this write only.
  WriteCentred(1, 10, 5, "ab", false, true);
  EXPECT_EQ(Row(5, 1, 10), "   ab     ");
  EXPECT_EQ(AttrAt(4, 5), MakeAttribute(14 + 16, 1));
  EXPECT_EQ(DrawAttribute(), MakeAttribute(14, 1));
}

TEST_F(WindowsTest, OpenWindowLeavesTheDrawingColours) {
  SetColours(15, 0, false);
  OpenWindow({.Left = 10,
              .Top = 5,
              .Right = 30,
              .Bottom = 10,
              .Frame = 0,
              .TextColour = 0,
              .Background = 7,
              .TopTitle = "Titel"});  // no frame: the window's colours
  EXPECT_EQ(DrawAttribute(), MakeAttribute(0, 7));
  EXPECT_EQ(Row(5, 17, 21), "Titel");  // 11 + trunc(9 - 2.5)
  OpenWindow(
      {.Left = 10, .Top = 5, .Right = 30, .Bottom = 10, .TextColour = 0, .Background = 7});  // a frame without a title
  EXPECT_EQ(DrawAttribute(), MakeAttribute(0, 7));
  OpenWindow({.Left = 10,
              .Top = 5,
              .Right = 30,
              .Bottom = 10,
              .Frame = 2,
              .TextColour = 0,
              .Background = 7,
              .TopTitle = "Titel"});  // the title is written in the pair's colour
  // The title's colour 15 stays in force after the call, so text written next appears in it unless
  // the caller sets colours first.
  EXPECT_EQ(DrawAttribute(), MakeAttribute(15, 7));
  EXPECT_EQ(Row(5, 17, 23), "═Titel═");
  EXPECT_EQ(TextColourAt(18, 5), 15);
  // Opening a window does not narrow the text area, which still covers the whole screen.
  EXPECT_EQ(CurrentTextArea().X1, 1);
  EXPECT_EQ(CurrentTextArea().Y2, 25);
}

TEST_F(WindowsTest, MessageWaitsForEscAndRestoresScreenExactly) {
  const ScreenCopy before = Pattern();
  const std::string text(71, 'x');
  // Only Esc ends this notice: "a" and Enter are taken and ignored, and KeysLeft below shows that
  // all three were read.
  Keys({"a", "Enter", "Esc"});
  ShowMessage({.Column = 2, .Row = 20, .Title = "Fehler", .Text = text, .Wait = NoticeWait::kEsc});
  ScreenCopy after;
  SaveScreen(after);
  EXPECT_EQ(before, after);
  EXPECT_FALSE(console_.KeysLeft());
  EXPECT_EQ(console_.Tones(), 1);
  // While it waited the box spanned columns 2-79 on rows 20-22.
  const std::string top = RowAtLastKey(20), bottom = RowAtLastKey(22);  // the box spanned columns 2-79
  // A frame glyph is three bytes in UTF-8, while the pattern cells in columns 1 and 80 are one
  // byte each; hence the offsets 1 and size - 4.
  EXPECT_EQ(top.substr(1, 3), "┌");
  EXPECT_EQ(bottom.substr(bottom.size() - 4, 3), "┘");
  EXPECT_EQ(ScreenStackDepth(), 0);
}

// A long path gives way in the middle; the box stays on the screen with the file's name and <ESC>.
TEST_F(WindowsTest, OverlongNoticeIsShortenedInsideTheScreen) {
  // The path has 11 + 80 + 11 = 102 characters, more than a whole row.
  const std::string path = "/home/koch/" + std::string(80, 'v') + "/REZEPT.TXT";
  Keys({"Esc"});
  ShowError("Datei " + path + " kann nicht geschrieben werden !");
  const std::string row = RowAtLastKey(22);
  // The box fills all 80 columns. 29 characters of the path remain: its start, three dots and its
  // end with the file's name.
  EXPECT_EQ(row, "│  Datei /home/koch/...vvvv/REZEPT.TXT kann nicht geschrieben werden ! <ESC>   │");
  Keys({"Esc"});
  ErrorBox("Datei " + path + " fehlt");
  const std::string boxRow = RowAtLastKey(24);
  EXPECT_NE(boxRow.find("REZEPT.TXT fehlt"), std::string::npos);
  EXPECT_EQ(boxRow.substr(0, 3), "│") << "the box begins inside the screen: " << boxRow;
}

TEST_F(WindowsTest, MessageWithoutWaitStaysAndKeepsCursor) {
  CursorOff();
  // The cursor is off here and on for the second notice, and each must leave it as it was. Neither
  // sounds a tone, unlike the notice that waits for Esc.
  ShowMessage({.Column = 5, .Row = 5, .Title = "Bitte warten", .Text = "Sortiere...", .Wait = NoticeWait::kNone});
  EXPECT_TRUE(ScreenContains("Sortiere..."));
  EXPECT_FALSE(CursorVisible());
  CursorOn();
  ShowMessage({.Column = 5, .Row = 10, .Title = "T", .Text = "x", .Wait = NoticeWait::kNone});
  EXPECT_TRUE(CursorVisible());
  EXPECT_EQ(console_.Tones(), 0);
}

TEST_F(WindowsTest, AskYesNoAnswers) {
  const std::pair<const char*, bool> cases[] = {{"j", true}, {"J", true}, {"n", false}, {"N", false}, {"Esc", false}};
  for (const auto& [k, answer] : cases) {
    const ScreenCopy before = Pattern();
    // "X" is no answer and must be passed over; taken as one, it would leave the second key in the
    // queue.
    Keys({"X", k});
    EXPECT_EQ(AskYesNo(21, 19, "Programmende", "Programm wirklich beenden"), answer) << k;
    ScreenCopy after;
    SaveScreen(after);
    EXPECT_EQ(before, after) << k;
    EXPECT_FALSE(console_.KeysLeft());
  }
  Keys({"Esc"});
  SetColours(15, 0, true);
  // Shown while asking: the question with " (J/N)?".
  EXPECT_FALSE(AskYesNo(21, 19, "Programmende", "Programm wirklich beenden"));
  EXPECT_NE(RowAtLastKey(20).find("Programm wirklich beenden (J/N)?"), std::string::npos);
}

TEST_F(WindowsTest, HotkeyBarGluesBackspaceLabels) {
  AddHotkey(key::kF1, "F1", "Hilfe");
  AddHotkey(0, "Alt+X", "Programmende");
  // A label that begins with a backspace follows its key without a gap, so "M" and "arkieren" read
  // as one word.
  AddHotkey('M', "M", "\barkieren");
  DrawHotkeyBar();
  EXPECT_EQ(Row(25, 1, 40), " F1 Hilfe  Alt+X Programmende  Markieren");
  EXPECT_EQ(TextColourAt(2, 25), colour::kRed);
  EXPECT_EQ(TextColourAt(5, 25), colour::kBlack);
  EXPECT_EQ(BackgroundAt(80, 25), colour::kLightGrey);
  DrawHotkeyBar();  // the table was emptied
  EXPECT_EQ(Row(25, 1, 10), "          ");
}

TEST_F(WindowsTest, ScreenStackLimitEndsProgram) {
  for (int i = 0; i < kScreenStackLimit; ++i) PushScreen();
  EXPECT_EQ(ScreenStackDepth(), 25);
  // The notice about the full stack waits for this key before the program ends.
  Keys({"Esc"});
  try {
    PushScreen();
    FAIL() << "the 26th push must end the program";
  } catch (const ProgramEnded& e) {
    EXPECT_EQ(e.ExitCode, 0);
  }
  EXPECT_NE(RowAtLastKey(24).find("Mehr als  25 Bild(er) auf dem Heap. Programm wird abgebrochen!"), std::string::npos);
}

TEST_F(WindowsTest, FileFailureIsShownInGermanBeforeTheProgramEnds) {
  // The notice has to be registered before the failure, since FailOnFileError ends the program.
  SetFileFailureNotice(ShowFileFailure);
  Keys({"x", "Esc"});
  try {
    // ENOSPC appears as "Datenträger voll" both in the notice and in the text for stderr.
    FailOnFileError("DATEN/REZEPTE.ZU$", ENOSPC);
    FAIL() << "the program must end";
  } catch (const ProgramEnded& e) {
    EXPECT_EQ(e.ExitCode, 1);
    EXPECT_EQ(e.StderrText, testing::Cp("tellario: DATEN/REZEPTE.ZU$: Datenträger voll\n"));
  }
  EXPECT_FALSE(console_.KeysLeft()) << "the notice waits for Esc";
  EXPECT_NE(RowAtLastKey(20).find("Fehler: Programmende, die gespeicherten Daten sind unversehrt"), std::string::npos);
  EXPECT_NE(RowAtLastKey(21).find("Datei DATEN/REZEPTE.ZU$: Datenträger voll <ESC>"), std::string::npos);
}

TEST_F(WindowsTest, PopOnEmptyStackChangesNothing) {
  const ScreenCopy before = Pattern();
  PopScreen();
  ScreenCopy after;
  SaveScreen(after);
  EXPECT_EQ(before, after);
}

TEST_F(WindowsTest, SetColoursRejectsBadPairs) {
  // Text in the colour of its background could not be read. A bad pair is refused whole: neither
  // of its numbers takes effect.
  SetColours(7, 7, false);
  EXPECT_EQ(CurrentTextColour(), 15);
  EXPECT_EQ(CurrentBackground(), 0);
  SetColours(20, 9, false);
  EXPECT_EQ(CurrentTextColour(), 15);
  EXPECT_EQ(CurrentBackground(), 0);
  SetColours(14, 1, false);
  EXPECT_EQ(CurrentTextColour(), 14);
  EXPECT_EQ(CurrentBackground(), 1);
}

TEST_F(WindowsTest, PositionedWritesShowControlBytesAsGlyphs) {
  // A damaged title with CR, LF, BS and BEL stays in its frame row.
  DrawFrame(1, 1, 20, 3, frame::kSingle, false, "a\rb\nc\bd\ae", "");
  // Each control byte counts as one cell: nine characters in 18 leave four to the left and five to
  // the right.
  EXPECT_EQ(Row(1, 1, 20), "┌────a♪b◙c◘d•e─────┐");
  EXPECT_EQ(Row(2, 1, 20), "│                  │");
  // The BEL byte was drawn as a glyph and must not sound.
  EXPECT_EQ(console_.Tones(), 0);
  WriteAt(5, 10, "x\ry");
  EXPECT_EQ(Row(10, 5, 7), "x♪y");
}

TEST_F(WindowsTest, ConsoleWritingWrapsAndScrollsInsideArea) {
  SetTextArea(1, 1, 5, 2);
  GotoXY(1, 1);
  WriteText("abcdefghijkl");
  // Twelve characters need three rows of five but the area has two, so "abcde" has scrolled out.
  EXPECT_EQ(Row(1, 1, 5), "fghij");
  EXPECT_EQ(Row(2, 1, 5), "kl   ");
  // WriteText obeys control characters, unlike WriteAt: the line feed in the last row scrolls
  // again, and the backspace lets Y overwrite X.
  WriteText("\r\nX\bY");
  EXPECT_EQ(Row(2, 1, 5), "Y    ");
  FullScreenArea();
  GotoXY(1, 25);
  WriteText(std::string(80, '='));  // the last cell never scrolls the screen
  EXPECT_EQ(Row(25), std::string(80, '='));
}

}  // namespace
}  // namespace tellario
