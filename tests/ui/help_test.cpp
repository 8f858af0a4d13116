/*
 * Checks the reader of topic files and the help window built on it. The reader is given plain,
 * compiled and garbled files, and compiled ones must come back as the text that went in. Window
 * tests write a TELLARIO.HLP into a temporary program directory, queue keys and call ShowHelp.
 * When the keys run out, ScriptExhausted leaves the window standing, so its rows and colours can
 * be read directly; closing it with Esc must bring the old screen back.
 */
#include "ui/help.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "base/config.h"
#include "base/topic_file.h"
#include "platform/cp437.h"
#include "tests/support/testkit.h"
#include "ui/printer.h"

namespace tellario {
namespace {

using testing::Cp;

std::string Lines(int count, std::string_view prefix = "Zeile ") {
  std::string s;
  for (int i = 1; i <= count; ++i) s += std::string(prefix) + std::to_string(i) + "\r\n";
  return s;
}

// A compiled file made the way the help compiler makes it.
std::string Compiled(const std::vector<std::pair<std::string, std::vector<std::string>>>& topics) {
  // The first line marks the file as compiled. Headings and end marks stay plain, and only the
  // lines between them are scrambled.
  std::string out = "$$$HLPCOMP\r\n";
  for (const auto& [id, lines] : topics) {
    out += "###" + id + "\r\n";
    // The line is taken by value because ScrambleLine changes it in place.
    for (std::string line : lines) {
      ScrambleLine(line, HelpKeyTable());
      // The line end is added after scrambling, so the reader can still split the file into lines.
      out += line + "\r\n";
    }
    out += "###\r\n";
  }
  return out;
}

TEST(TopicFile, KeyTableNeverMakesLineEnds) {
  // Every position in a line is tried with every byte from 0x10 up. A scrambled byte that came out
  // as a line end would break the line in two when the file is read.
  for (std::size_t i = 0; i < kTopicLineLength; ++i) {
    for (int c = 0x10; c < 256; ++c) {
      std::string one(i + 1, 'a');
      one[i] = static_cast<char>(c);
      ScrambleLine(one, HelpKeyTable());
      ASSERT_NE(one[i], '\n') << i << " " << c;
      ASSERT_NE(one[i], '\r') << i << " " << c;
    }
  }
  std::string line = Cp("Äpfel ^14F1^07 schälen");
  ScrambleLine(line, HelpKeyTable());
  // Without this check, a scrambler that changed nothing would also pass the round trip below.
  EXPECT_NE(line, Cp("Äpfel ^14F1^07 schälen"));
  UnscrambleLine(line, HelpKeyTable());
  EXPECT_EQ(line, Cp("Äpfel ^14F1^07 schälen"));
}

TEST(TopicFile, ReadTopicCases) {
  testing::TempProgramDir dir;
  // The file mixes CRLF and LF line ends, repeats a heading, leaves one topic without its end mark
  // and stops in the middle of a heading.
  dir.Write("PLAIN.HLP",
            "###EINS\r\nerste\r\nzweite\r\n###\r\n"
            "###REZANZ\r\nohne Ende\r\n###NAECHST\r\nText\r\n###\r\n"
            "###LEER\r\n###\r\n"
            "###eins\r\nklein\r\n###\r\n"
            "###EINS\r\nzweimal\r\n###\r\n" +
                std::string("###LANG\r\n") + std::string(250, 'x') + "\r\nkurz\r\n###\n###VIELE\n" + Lines(650) +
                "###\r\n###ZULETZT");
  struct Case {
    const char* id;
    TopicStatus status;
    std::vector<std::string> lines;
  };
  // A topic ends only at a bare "###". REZANZ has none of its own, so it runs on through the next
  // heading and its text, yet NAECHST is also found by itself. The 250 characters of LANG are cut
  // to 200, and EIN does not match EINS.
  const Case cases[] = {
      {"EINS", TopicStatus::kFound, {"erste", "zweite"}},  // the first heading counts
      {"eins", TopicStatus::kFound, {"klein"}},
      {"REZANZ", TopicStatus::kFound, {"ohne Ende", "###NAECHST", "Text"}},
      {"NAECHST", TopicStatus::kFound, {"Text"}},
      {"LEER", TopicStatus::kFound, {}},
      {"LANG", TopicStatus::kFound, {std::string(200, 'x'), "kurz"}},
      {"ZULETZT", TopicStatus::kNotFound, {}},  // heading on the last line
      {"FEHLT", TopicStatus::kNotFound, {}},
      {"EIN", TopicStatus::kNotFound, {}},
  };
  std::vector<std::string> lines;
  for (const auto& c : cases) {
    EXPECT_EQ(ReadTopic("PLAIN.HLP", c.id, kHelpTopicLines, lines), c.status) << c.id;
    // The vector is shared by all cases, so the empty results also show that ReadTopic clears what
    // the case before left in it.
    EXPECT_EQ(lines, c.lines) << c.id;
  }
  EXPECT_EQ(ReadTopic("PLAIN.HLP", "VIELE", kHelpTopicLines, lines), TopicStatus::kFound);
  // Of the 650 lines the first 600 are kept. The assertion stops the test before back() could be
  // called on an empty vector.
  ASSERT_EQ(lines.size(), 600u);
  EXPECT_EQ(lines.back(), "Zeile 600");
  EXPECT_EQ(ReadTopic("NICHTDA.HLP", "EINS", kHelpTopicLines, lines), TopicStatus::kNoFile);
}

TEST(TopicFile, CompiledAndGarbled) {
  testing::TempProgramDir dir;
  dir.Write("C.HLP", Compiled({{"HAUPT", {Cp("Grüße ^15aus^14 der Küche"), "", "zwei"}}}));
  std::vector<std::string> lines;
  ASSERT_EQ(ReadTopic("C.HLP", "HAUPT", kHelpTopicLines, lines), TopicStatus::kFound);
  EXPECT_EQ(lines, (std::vector<std::string>{Cp("Grüße ^15aus^14 der Küche"), "", "zwei"}));
  // Plain text under the marker is unscrambled all the same.
  dir.Write("G.HLP", "$$$HLPCOMP\r\n###HAUPT\r\nKlartext\r\n###\r\n");
  ASSERT_EQ(ReadTopic("G.HLP", "HAUPT", kHelpTopicLines, lines), TopicStatus::kFound);
  ASSERT_EQ(lines.size(), 1u);
  // Unscrambling changes bytes but not the length: "Klartext" has eight.
  EXPECT_EQ(lines[0].size(), 8u);
  EXPECT_NE(lines[0], "Klartext");
}

TEST(TopicFile, ColourCodes) {
  EXPECT_EQ(ColourCodeAt("^14", 0), 14);
  EXPECT_EQ(ColourCodeAt("^20", 0), 20);  // red with blink
  // A code needs two digits after the caret; anything else gives -1 and stays in the text as it
  // is.
  EXPECT_EQ(ColourCodeAt("^7x", 0), -1);
  EXPECT_EQ(ColourCodeAt("a^0", 1), -1);
  // The last code in the line wins, here ^07. A line without codes passes on the colour it was
  // given.
  EXPECT_EQ(ColourAfter("Wort ^14F1^07 Wort", 1), 7);
  EXPECT_EQ(ColourAfter("ohne", 3), 3);
  EXPECT_EQ(StripColourCodes("Wort ^14F1^07 Wort ^x"), "Wort F1 Wort ^x");
}

class HelpTest : public testing::ConsoleTest {
 protected:
  // Runs before each test of the fixture. The CUPS address names a socket that does not exist, and
  // the program's paths point into the temporary directory, where the print test finds its output.
  HelpTest() {
    ::setenv("CUPS_SERVER", "/nonexistent/tellario-test.sock", 1);
    SetPrinterRawMode();
    // The configuration is shared by the whole process, so it is set back to its defaults for each
    // test.
    Config() = ProgramConfig{};
    InitialisePaths(dir_.Path());
  }
  // A screen with a pattern so that the restore is checked cell by cell.
  ScreenCopy Pattern() {
    for (int r = 1; r <= 25; ++r)
      for (int c = 1; c <= 80; ++c) PutCell(c, r, static_cast<std::uint8_t>('a' + (r * c) % 26), 0x17);
    // The cursor position is part of what has to come back after the help closes.
    GotoXY(33, 7);
    ScreenCopy copy;
    SaveScreen(copy);
    return copy;
  }
  ScreenCopy Now() const {
    ScreenCopy copy;
    SaveScreen(copy);
    return copy;
  }
  testing::TempProgramDir dir_;
};

TEST_F(HelpTest, TenLinesDoNotScrollAndTheScreenComesBack) {
  dir_.Write("TELLARIO.HLP", "###KURZ\r\n" + Lines(10) + "###\r\n");
  const ScreenCopy before = Pattern();
  // All ten lines fit in the window, so none of these keys may move the text.
  Keys({"Down", "PgDn", "End"});
  EXPECT_THROW(ShowHelp(HelpId::FromText("KURZ")), ScriptExhausted);
  // The corner character takes three bytes in UTF-8, hence a substring of length 3 for one column.
  EXPECT_EQ(Row(1, 1, 80).substr(0, 3), "┌");
  EXPECT_TRUE(ScreenContains(">>> Hilfe <<<"));
  EXPECT_EQ(Row(2, 1, 12), "│ Zeile 1   ");
  EXPECT_EQ(Row(11, 1, 12), "│ Zeile 10  ");
  EXPECT_EQ(Row(12, 1, 12), "│           ");
  EXPECT_EQ(Row(2, 80, 80), "│");
  EXPECT_TRUE(Row(25).find("ESC Abbruch  ↑ Rauf  ↓ Runter  Bild↑ SeiteRauf  Bild↓ SeiteRunter  F9 Druck") !=
              std::string::npos);
  // The exception left the help window open, so the screen state is reset before the run that
  // closes it properly.
  ResetScreenState();
  const ScreenCopy again = Pattern();
  Keys({"Esc"});
  ShowHelp(HelpId::FromText("KURZ"));
  EXPECT_EQ(Now(), again);
  EXPECT_EQ(CursorColumn(), 33);
  EXPECT_EQ(CursorRow(), 7);
  (void)before;
}

TEST_F(HelpTest, ThirtyLinesScroll) {
  dir_.Write("TELLARIO.HLP", "###LANG\r\n" + Lines(30) + "###\r\n");
  Keys({"End"});
  EXPECT_THROW(ShowHelp(HelpId::FromText("LANG")), ScriptExhausted);
  // The window shows 22 lines, in rows 2 to 23. At the end of 30 lines the top one is 30 - 22 + 1
  // = 9.
  EXPECT_EQ(Row(2, 1, 11), "│ Zeile 9  ");
  EXPECT_EQ(Row(23, 1, 11), "│ Zeile 30 ");
  // Each call opens the topic at its first line, so PgUp has nowhere to go.
  Keys({"PgUp"});
  EXPECT_THROW(ShowHelp(HelpId::FromText("LANG")), ScriptExhausted);
  EXPECT_EQ(Row(2, 1, 11), "│ Zeile 1  ");
  EXPECT_EQ(Row(23, 1, 11), "│ Zeile 22 ");
  Keys({"PgDn", "Up", "Home", "Down"});
  EXPECT_THROW(ShowHelp(HelpId::FromText("LANG")), ScriptExhausted);
  EXPECT_EQ(Row(2, 1, 11), "│ Zeile 2  ");
}

TEST_F(HelpTest, ColourCodesCarryAcrossLinesAndPages) {
  dir_.Write("TELLARIO.HLP",
             "###FARBE\r\nWort ^14F1^07 Wort ^20rot^07\r\nweiter grau\r\n" + Lines(30, "^12rot ") + "###\r\n");
  EXPECT_THROW(ShowHelp(HelpId::FromText("FARBE")), ScriptExhausted);
  // Code 20 is 16 + 4: red, with the blink bit 0x80 for the 16. The codes take no cells, so column
  // 17 is the "o" of "rot".
  EXPECT_EQ(AttrAt(17, 2), MakeAttribute(colour::kRed, colour::kBlue) | 0x80);  // a colour above 15 blinks
  EXPECT_EQ(Row(2, 1, 19), "│ Wort F1 Wort rot ");
  EXPECT_EQ(TextColourAt(3, 2), colour::kYellow);  // "Wort" in the window's colour
  EXPECT_EQ(TextColourAt(8, 2), colour::kYellow);  // F1
  EXPECT_EQ(TextColourAt(11, 2), colour::kLightGrey);
  EXPECT_EQ(TextColourAt(3, 3), colour::kLightGrey);  // carried into the next line
  EXPECT_EQ(TextColourAt(2, 4), colour::kLightGrey);  // the held line's blank before the code
  EXPECT_EQ(TextColourAt(3, 4), colour::kLightRed);
  // Back at the top the first line has the colour in effect there, not the last one drawn.
  Keys({"End", "Home"});
  EXPECT_THROW(ShowHelp(HelpId::FromText("FARBE")), ScriptExhausted);
  EXPECT_EQ(TextColourAt(3, 2), colour::kYellow);
  Keys({"Down"});
  EXPECT_THROW(ShowHelp(HelpId::FromText("FARBE")), ScriptExhausted);
  // The top line is now "weiter grau". Its grey comes from the ^07 in the line scrolled out above
  // it, so the colour has to be carried through the hidden lines.
  EXPECT_EQ(TextColourAt(3, 2), colour::kLightGrey);
}

TEST_F(HelpTest, MissingFileBeepsAndShowsTheNoticeForTwoSeconds) {
  const ScreenCopy before = Pattern();
  // No key is queued and the call still returns, so this notice ends by itself and does not wait
  // for Esc.
  ShowHelp("HAUPT");
  EXPECT_EQ(console_.Tones(), 1);
  EXPECT_EQ(Now(), before);
  EXPECT_EQ(console_.Now().Second, 2);
}

TEST_F(HelpTest, UnknownAndEmptyTopics) {
  dir_.Write("TELLARIO.HLP", "###LEER\r\n###\r\n###NUR\r\n");
  EXPECT_THROW(ShowHelp(HelpId::FromText("FEHLT")), ScriptExhausted);
  EXPECT_TRUE(ScreenContains("Zu diesem Punkt, gibt es keine Hilfe <ESC>"));
  ResetScreenState();
  const ScreenCopy before = Pattern();
  // The first two keys must not close the notice. That no key is left afterwards shows that all
  // three were taken.
  Keys({"x", "Enter", "Esc"});
  ShowHelp(HelpId::FromText("NUR"));
  EXPECT_EQ(Now(), before);
  EXPECT_FALSE(console_.KeysLeft());
  Keys({"Esc"});
  ShowHelp(HelpId::FromText("LEER"));
  EXPECT_EQ(Now(), before);
}

TEST_F(HelpTest, DamagedFileStaysInsideTheWindow) {
  std::string garbage;
  // The formula gives the same bytes in every run. They go through all values from 0 to 250, so
  // line ends, other control characters and carets are among them.
  for (int i = 0; i < 3000; ++i) garbage.push_back(static_cast<char>((i * 7919) % 251));
  dir_.Write("TELLARIO.HLP", "$$$HLPCOMP\r\n###KAPUTT\r\n" + garbage + "\r\n" + std::string(500, '^') + "\r\n");
  Keys({"End", "PgUp"});
  EXPECT_THROW(ShowHelp(HelpId::FromText("KAPUTT")), ScriptExhausted);
  // The right frame must be whole in every text row, however long or odd the line beside it.
  for (int r = 2; r <= 23; ++r) EXPECT_EQ(Row(r, 80, 80), "│") << r;
  EXPECT_EQ(Row(24, 1, 1), "└");
}

TEST_F(HelpTest, F9PrintsTheTopicWithFormFeed) {
  Config().PageFeed = "#27 #64";  // not used by the help printout
  dir_.Write("TELLARIO.HLP", Compiled({{"DRUCK", {"^15Titel^14", "Text"}}}));
  Keys({"F9", "J", "Enter", "Esc"});
  ShowHelp(HelpId::FromText("DRUCK"));
  // Each line is printed with a leading blank and without its colour codes, and the form feed
  // stands on a line of its own.
  EXPECT_EQ(dir_.Read("AUSGABE/LPT1.PRN"), " Titel\r\n Text\r\n\x0c\r\n");
  EXPECT_FALSE(dir_.Exists("DRKTEMP.$$$"));
}

TEST_F(HelpTest, ShippedHelpFileIsCompiledAndHasTheMainTopics) {
  dir_.CopyShipped("TELLARIO.HLP");
  EXPECT_TRUE(dir_.Read("TELLARIO.HLP").starts_with("$$$HLPCOMP\r\n"));
  std::vector<std::string> lines;
  for (const char* id : {"HAUPT", "DASHANDBUCH", "REZANZ", "SYSCFGMNU"}) {
    ASSERT_EQ(ReadTopic("TELLARIO.HLP", id, kHelpTopicLines, lines), TopicStatus::kFound) << id;
    EXPECT_GT(lines.size(), 2u) << id;
    // Text runs from column 3 to column 79 inside the frame, which is 77 cells. Colour codes take
    // none, so they are removed before measuring.
    for (const auto& l : lines) EXPECT_LE(StripColourCodes(l).size(), 77u) << id << ": " << l;
  }
  EXPECT_THROW(ShowHelp("HAUPT"), ScriptExhausted);
  EXPECT_TRUE(ScreenContains("Tellario - Ihre Rezeptverwaltung"));
}

}  // namespace
}  // namespace tellario
