/*
 * Tests the text viewer and the two readers of lines, BuildLineIndex and TextLineReader. The
 * viewer tests write a file into a temporary program directory, queue keys and call ShowTextFile,
 * which takes keys until Esc. A script without a closing Esc ends in ScriptExhausted, and the
 * screen then stands as the last key left it, so open notices and help can be read too.
 */
#include "ui/text_viewer.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <fstream>

#include "base/config.h"
#include "base/text_lines.h"
#include "platform/cp437.h"
#include "tests/support/testkit.h"
#include "ui/printer.h"

namespace tellario {
namespace {

std::string NumberedLines(int count) {
  std::string s;
  for (int i = 1; i <= count; ++i) s += "Zeile " + std::to_string(i) + "\r\n";
  return s;
}

class TextViewerTest : public testing::ConsoleTest {
 protected:
  // CUPS_SERVER names a socket that does not exist, so that F9 cannot reach a real print server of
  // the machine.
  TextViewerTest() {
    ::setenv("CUPS_SERVER", "/nonexistent/tellario-test.sock", 1);
    SetPrinterRawMode();
    // Config() is shared by the whole process; without this reset the settings of an earlier test
    // would carry over.
    Config() = ProgramConfig{};
  }
  // The first line shown and the number of lines, each padded to five digits, as in "00008/00030
  // ".
  std::string Position() const { return Row(25, 69, 80); }
  testing::TempProgramDir dir_;
};

TEST(LineIndex, StartsOfEveryLineAndTheCut) {
  testing::TempProgramDir dir;
  dir.Write("A.TXT", "eins\r\nzwei\n\r\ndrei");
  // The lines take 6, 5 and 2 bytes with their ends, so they start at 0, 6, 11 and 13; "drei"
  // counts without an LF.
  EXPECT_EQ(BuildLineIndex("A.TXT", 10).Starts, (std::vector<std::uint32_t>{0, 6, 11, 13}));
  EXPECT_FALSE(BuildLineIndex("A.TXT", 10).Cut);
  // A limit equal to the number of lines cuts nothing; Cut is set only when a line is left over.
  EXPECT_FALSE(BuildLineIndex("A.TXT", 4).Cut);
  const LineIndex cut = BuildLineIndex("A.TXT", 3);
  EXPECT_EQ(cut.Starts.size(), 3u);
  EXPECT_TRUE(cut.Cut);
  dir.Write("LEER.TXT", "");
  EXPECT_TRUE(BuildLineIndex("LEER.TXT", 10).Starts.empty());
}

// The last line of a file often lacks its LF: it is cut and loses its CR like the others.
TEST(TextLineReader, LinesAreCutToTheLimitUpToTheLastOne) {
  testing::TempProgramDir dir;
  const struct {
    const char* bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"abcdef\r\nabcdefgh\r\n", {"abcd", "abcd"}},
      {"abcd\r\nabcdefgh", {"abcd", "abcd"}},
      {"abc\r\nabcde", {"abc", "abcd"}},
      {"ab\r\nabcd\r", {"ab", "abcd"}},
  };
  for (const auto& c : cases) {
    dir.Write("L.TXT", c.bytes);
    TextLineReader reader("L.TXT");
    std::vector<std::string> lines;
    // The rest of an overlong line is skipped and never comes back as a line of its own:
    // "abcdefgh" gives "abcd" once.
    for (std::string line; reader.ReadLine(line, 4);) lines.push_back(line);
    EXPECT_EQ(lines, c.lines) << c.bytes;
  }
}

TEST_F(TextViewerTest, ThirtyLinesScroll) {
  dir_.Write("T.TXT", NumberedLines(30));
  Keys({"End"});
  EXPECT_THROW(ShowTextFile("T.TXT", "", HelpId::FromText("X")), ScriptExhausted);
  EXPECT_EQ(Row(1, 1, 16), " Datei: T.TXT   ");
  EXPECT_EQ(TextColourAt(2, 1), colour::kBlack);
  EXPECT_EQ(BackgroundAt(2, 1), colour::kLightGrey);
  // Rows 2 to 24 hold 23 lines, so the last page of 30 starts at 30 - 23 + 1 = 8.
  EXPECT_EQ(Row(2, 1, 10), "Zeile 8   ");
  EXPECT_EQ(Row(24, 1, 10), "Zeile 30  ");
  EXPECT_EQ(TextColourAt(1, 2), colour::kYellow);
  EXPECT_EQ(BackgroundAt(1, 2), colour::kBlue);
  EXPECT_EQ(Position(), "00008/00030 ");
  EXPECT_TRUE(Row(25).find("F1 Hilfe  ESC Abbruch  F9 Drucken  ↑ rauf  ↓ runter") != std::string::npos);
  Keys({"PgUp", "PgDn", "Esc"});
  ShowTextFile("T.TXT", "", HelpId::FromText("X"));
  EXPECT_EQ(Row(2, 1, 10), "Zeile 8   ");  // PgDn from the top stops at the last page
  Keys({"Down", "Down", "Up", "Esc"});
  // A title that is not empty takes the place of "Datei:" and the name.
  ShowTextFile("T.TXT", "Titel-Index", HelpId::FromText("X"));
  EXPECT_EQ(Row(1, 1, 13), " Titel-Index ");
  EXPECT_EQ(Row(2, 1, 10), "Zeile 2   ");
  EXPECT_EQ(Position(), "00002/00030 ");
}

TEST_F(TextViewerTest, EmptyAndShortFilesDoNotMove) {
  dir_.Write("LEER.TXT", "");
  Keys({"Down", "PgDn", "End", "Esc"});
  ShowTextFile("LEER.TXT", "", HelpId::FromText("X"));
  EXPECT_EQ(Position(), "00001/00000 ");
  EXPECT_EQ(Row(2), std::string(80, ' '));
  // 23 lines just fill rows 2 to 24, so no key has anywhere to scroll.
  dir_.Write("K.TXT", NumberedLines(23));
  Keys({"Down", "PgDn", "End", "Esc"});
  ShowTextFile("K.TXT", "", HelpId::FromText("X"));
  EXPECT_EQ(Position(), "00001/00023 ");
  EXPECT_EQ(Row(24, 1, 9), "Zeile 23 ");
}

TEST_F(TextViewerTest, MissingFileIsReported) {
  // The notice waits for a key and none is queued, so it is still on the screen when the exception
  // arrives.
  EXPECT_THROW(ShowTextFile("WEG.TXT", "", HelpId::FromText("X")), ScriptExhausted);
  EXPECT_TRUE(ScreenContains("Datei WEG.TXT nicht gefunden! <TASTE>"));
}

TEST_F(TextViewerTest, LongLinesAndBinaryBytesStayInTheirRow) {
  std::string binary;
  // LF would end the line and a tab would be widened, so they and CR are left out; bytes 0 to 8
  // then lie in columns 1 to 9.
  for (int b = 0; b < 32; ++b)
    if (b != '\n' && b != '\r' && b != '\t') binary.push_back(static_cast<char>(b));
  dir_.Write("B.TXT", std::string(300, 'L') + "\r\n" + binary + "\r\na\tb\r\n");
  Keys({"Esc"});
  ShowTextFile("B.TXT", "", HelpId::FromText("X"));
  EXPECT_EQ(Row(2), std::string(80, 'L'));
  EXPECT_EQ(CharAt(1, 3), 0);  // bytes are shown as their glyphs, never interpreted
  EXPECT_EQ(CharAt(8, 3), 7);
  // A tab runs on to the next stop of eight: "a" is in column 1, "b" in column 9.
  EXPECT_EQ(Row(4, 1, 10), "a       b ");
}

TEST_F(TextViewerTest, OutsideTextShowsInItsEncoding) {
  dir_.Write("U.TXT", "Grüße aus Köln\r\n");
  // The literal is split because the "e" after \xDF would be read as one more hex digit.
  dir_.Write("L.TXT",
             "Gr\xFC\xDF"
             "e aus K\xF6ln\r\n");
  // Byte 0xC4 is a line glyph in code page 437 but a letter in Latin-1, so the viewer has to tell
  // the two apart by the file's content.
  dir_.Write("C.TXT",
             "\xC4\xC4 Gr\x81\xE1"
             "e\r\n");
  for (const char* name : {"U.TXT", "L.TXT"}) {
    Keys({"Esc"});
    ShowTextFile(name, "", HelpId::FromText("X"));
    EXPECT_EQ(Row(2, 1, 15), "Grüße aus Köln ") << name;
  }
  Keys({"Esc"});
  ShowTextFile("C.TXT", "", HelpId::FromText("X"));
  EXPECT_EQ(Row(2, 1, 9), "── Grüße ");
}

TEST_F(TextViewerTest, HundredThousandLinesOpenAtOnce) {
  {
    std::ofstream out("GROSS.TXT", std::ios::binary);
    out << NumberedLines(100'000);
  }
  Keys({"End", "Esc"});
  // The time covers the opening, the jump to the end and the closing, but not the writing of the
  // file.
  const auto start = std::chrono::steady_clock::now();
  ShowTextFile("GROSS.TXT", "", HelpId::FromText("X"));
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  EXPECT_EQ(Row(24, 1, 13), "Zeile 100000 ");
  // 100000 - 23 + 1 = 99978; the sixth digit of the total takes the column that is blank for
  // shorter files.
  EXPECT_EQ(Row(25, 69, 80), "99978/100000");
  EXPECT_LT(ms.count(), 2000);
  std::cout << "100000 lines opened and scrolled to the end in " << ms.count() << " ms\n";
}

TEST_F(TextViewerTest, FileBeyondTheIndexIsCutWithANotice) {
  {
    std::ofstream out("RIESIG.TXT", std::ios::binary);
    out << std::string(kViewerLineCapacity + 5, '\n');
  }
  EXPECT_THROW(ShowTextFile("RIESIG.TXT", "", HelpId::FromText("X")), ScriptExhausted);
  EXPECT_TRUE(ScreenContains("Datei zu groß, gezeigt werden die ersten 999.999 Zeilen <TASTE>"));
  // The blank answers the notice; End and Esc then reach the viewer, whose last page starts at
  // 999999 - 22 = 999977.
  Keys({" ", "End", "Esc"});
  ShowTextFile("RIESIG.TXT", "", HelpId::FromText("X"));
  EXPECT_EQ(Row(25, 68, 80), "999977/999999");
}

TEST_F(TextViewerTest, F1ShowsTheTopicAndF9PrintsTheFile) {
  dir_.Write("TELLARIO.HLP", "###ZEIGASCII\r\nHilfe zum Betrachter\r\n###\r\n");
  dir_.Write("T.TXT", "eins\r\n");
  Keys({"F1"});
  EXPECT_THROW(ShowTextFile("T.TXT", "", "ZEIGASCII"), ScriptExhausted);
  EXPECT_TRUE(ScreenContains(" Hilfe zum Betrachter"));
  // The first Esc closes only the help, J and Enter see the printing through, and the last Esc
  // leaves the viewer.
  Keys({"F1", "Esc", "F9", "J", "Enter", "Esc"});
  ShowTextFile("T.TXT", "", "ZEIGASCII");
  EXPECT_EQ(Row(2, 1, 5), "eins ");
  EXPECT_EQ(TextColourAt(1, 2), colour::kYellow);
  // The form feed after the text ejects the page.
  EXPECT_EQ(dir_.Read("AUSGABE/LPT1.PRN"), "eins\r\n\x0c\r\n");
}

}  // namespace
}  // namespace tellario
