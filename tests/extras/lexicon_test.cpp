/*
 * Checks the lexicon from the line breaking up to its dialogs. The breaking is tested on plain
 * strings, while the search and the dialogs read a small lexicon of four entries that the fixture
 * writes to a temporary directory. Entry numbers follow the order in that file and start at 1. The
 * dialog tests queue their keys first; when these run out, ScriptExhausted ends the dialog and
 * leaves its last screen to be examined.
 */
#include "extras/lexicon.h"

#include <gtest/gtest.h>

#include "base/config.h"
#include "base/fileutil.h"
#include "base/textutil.h"
#include "platform/cp437.h"
#include "tests/support/testkit.h"

namespace tellario {
namespace {

// 150 characters: words of five letters and a blank, the last without its blank.
const std::string k150 = [] {
  std::string s;
  while (s.size() < 150) s += "Wort ";
  s.resize(150);
  return s;
}();

TEST(LexiconModel, ExplanationBreaksAfterTheLastBlankOfEach68Characters) {
  // Thirteen words of five characters make 65, and a fourteenth would need 70. The lines are
  // therefore 65, 65 and 20 characters long.
  const std::vector<std::string> lines = BreakExplanation(k150, 68);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], std::string(k150.substr(0, 65)));  // "... Wort " ends at a blank
  for (const std::string& l : lines) EXPECT_LE(l.size(), 68u);
  // Joining the lines gives the text back unchanged, so the blank at a break stays at the end of
  // its line.
  EXPECT_EQ(lines[0] + lines[1] + lines[2], k150);
  // A rest of 69 or 70 characters after the first line is one more line in the search.
  const std::string first(67, 'a');
  for (const std::size_t rest : {69u, 70u}) {
    const std::string text = first + " " + std::string(rest, 'b');
    // The first line ends at the blank after 68 characters with either width. The rest of 69 then
    // needs 68 + 1 at width 68 but fits one line at 70, which makes three lines against two; a
    // rest of 70 splits the same way.
    EXPECT_EQ(BreakExplanation(text, 68).size(), BreakExplanation(text, 70).size() + 1) << rest;
  }
  // A word longer than a line is cut where the line ends.
  EXPECT_EQ(BreakExplanation(std::string(100, 'x'), 68),
            (std::vector<std::string>{std::string(68, 'x'), std::string(32, 'x')}));
  // An empty explanation still gives one line, so a caller can count on at least one.
  EXPECT_EQ(BreakExplanation("", 68), std::vector<std::string>{""});
}

class LexiconTest : public testing::ConsoleTest {
 protected:
  // The order matters: "Brühe" stands between the two words with "Apfel", so a search has to pass
  // over entry 2 to get from 1 to 3.
  LexiconTest() {
    InitialisePaths(dir_.Path());
    std::string lex = LexiconHeader();
    for (const LexiconEntry& e : std::vector<LexiconEntry>{{"Apfelmus", "Gekochte, passierte Äpfel"_cp.str()},
                                                           {"Brühe"_cp.str(), "Kräftige Flüssigkeit"_cp.str()},
                                                           {"Apfelstrudel", k150},
                                                           {"Zesten", "Streifen der Schale."}})
      lex += EncodeLexiconEntry(e, true);
    dir_.Write("TELLARIO.LEX", lex);
  }
  testing::TempProgramDir dir_;
};

TEST_F(LexiconTest, SearchFindsPartsOfKeywordsGoesOnAndEndsWithTheNotice) {
  for (const bool withIndex : {false, true}) {
    SCOPED_TRACE(withIndex);
    // The index lists the keywords in the order of the lexicon, so a hit in its nth line is entry
    // n. Both ways of searching must give the same numbers.
    if (withIndex) dir_.Write("TELLARIO.LIX", " Apfelmus\r\n Brühe\r\n Apfelstrudel\r\n Zesten\r\n"_cp);
    const LexiconReader lexicon("TELLARIO.LEX");
    LexiconSearch search(lexicon, withIndex ? std::optional(SplitTextLines(dir_.Read("TELLARIO.LIX"))) : std::nullopt,
                         "apfel");
    // "apfel" finds "Apfelmus", so case is ignored. Each call goes on after the last hit, and 0
    // means that there is no further one.
    EXPECT_EQ(search.Next(), 1);
    EXPECT_EQ(search.Next(), 3);
    EXPECT_EQ(search.Next(), 0);
    // The term is converted to the code page of the lexicon, as its "ü" would not match in UTF-8.
    LexiconSearch umlaut(lexicon, std::nullopt, "brüh"_cp.str());
    EXPECT_EQ(umlaut.Next(), 2);
  }
}

TEST_F(LexiconTest, SearchDialogShowsEntriesStoresTheTermAndReportsTheEnd) {
  Keys({"Enter"});  // "Suchen im Lexikon"
  Type("strudel");
  Keys({"Enter"});
  EXPECT_THROW(ShowLexicon(), ScriptExhausted);
  EXPECT_TRUE(ScreenContains(" Lexikon - Suchergebnis von \"strudel\""));
  EXPECT_TRUE(ScreenContains("\"Apfelstrudel\""));
  EXPECT_TRUE(ScreenContains("ENTER Weiter suchen"));
  // Three lines of explanation, the last closed with a "."
  EXPECT_TRUE(ScreenContains("│ Wort Wort"));
  EXPECT_TRUE(ScreenContains(" Wort Wort.  "));
  // The term is kept in the configuration and written to its file at once, without leaving the
  // program.
  EXPECT_EQ(Config().LexiconSearchTerm, "strudel");
  EXPECT_NE(dir_.Read("TELLARIO.CFG").find("strudel"), std::string::npos);

  // The first Enter opens the search, the second accepts the proposed term and the third goes on
  // from the hit, which was the only one.
  Keys({"Enter", "Enter", "Enter"});  // the search again with the term proposed, then "Weiter suchen"
  EXPECT_THROW(ShowLexicon(), ScriptExhausted);
  EXPECT_TRUE(ScreenContains("Keine (weiteren) Übereinstimmung \"strudel\" gefunden ! <TASTE>"));
}

TEST_F(LexiconTest, IndexListsTheKeywordsAndShowsTheChosenEntry) {
  // Down and Enter open the index, and the second pair picks the second keyword.
  Keys({"Down", "Enter", "Down", "Enter"});
  EXPECT_THROW(ShowLexicon(), ScriptExhausted);
  EXPECT_TRUE(ScreenContains(" Lexikon - Indexauswahl "));
  EXPECT_TRUE(ScreenContains("\"Brühe\""));
  EXPECT_TRUE(ScreenContains(" Kräftige Flüssigkeit."));
  bool listTitled = false;
  // The list is looked for in the screen shown when the last key was read, because the entry is
  // drawn after that key. The 4 is the number of keywords.
  for (int row = 1; row <= 25; ++row) listTitled |= RowAtLastKey(row).find("Lexikon - Index (4)") != std::string::npos;
  EXPECT_TRUE(listTitled);
  // This run leaves by Esc instead of running out of keys, so the dialog ends normally and has to
  // remove its work files.
  Keys({"Down", "Enter", "Esc", "Esc"});
  ShowLexicon();
  EXPECT_FALSE(dir_.Exists("TEMP4.$$$"));
  EXPECT_FALSE(dir_.Exists("TEMP2.$$$"));
}

TEST_F(LexiconTest, MissingLexiconIsReported) {
  DeleteFile("TELLARIO.LEX");
  EXPECT_THROW(ShowLexicon(), ScriptExhausted);
  EXPECT_TRUE(ScreenContains(" Kein Lexikon gefunden ! <TASTE>"));
}

}  // namespace
}  // namespace tellario
