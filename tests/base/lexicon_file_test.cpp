/*
 * Follows lexicon entries from the encoder and decoder, through a reader over small files written
 * here, to the lexicon in the program directory. The first test fixes the byte layout of one
 * entry; the reader test then builds its files from the same encoder, with a header in front for
 * the compiled form. The last test reads real data and needs TELLARIO_PROGRAM_DIR defined by the
 * build.
 */
#include "base/lexicon_file.h"

#include <gtest/gtest.h>

#include "base/fileutil.h"
#include "base/textutil.h"
#include "tests/support/testkit.h"

namespace tellario {
namespace {

TEST(LexiconFile, EntriesRoundTripPlainAndScrambled) {
  const LexiconEntry entry{"Apfelstrudel", "Gezogener Teig, mit Äpfeln gefüllt."};
  const std::string plain = EncodeLexiconEntry(entry, false);
  // 21 bytes for the leading space and the padded keyword plus 233 for the explanation make 254.
  ASSERT_EQ(plain.size(), 254u);
  EXPECT_EQ(plain.substr(0, 21), " Apfelstrudel        ");
  EXPECT_EQ(plain.substr(21, entry.Explanation.size()), entry.Explanation);
  // The explanation is shorter than its 233 bytes, so the entry has to end in fill.
  EXPECT_EQ(plain.back(), kLexiconFill);
  const std::string scrambled = EncodeLexiconEntry(entry, true);
  ASSERT_EQ(scrambled.size(), 254u);
  EXPECT_EQ(scrambled.find("Apfelstrudel"), std::string::npos);
  for (const auto& [bytes, compiled] : {std::pair{plain, false}, std::pair{scrambled, true}}) {
    const LexiconEntry back = DecodeLexiconEntry(bytes, compiled);
    EXPECT_EQ(back.Keyword, entry.Keyword);
    EXPECT_EQ(back.Explanation, entry.Explanation);
  }
  // Whatever is too long for the entry is cut to what it holds.
  const LexiconEntry full =
      DecodeLexiconEntry(EncodeLexiconEntry({std::string(25, 'k'), std::string(300, 'e')}, true), true);
  EXPECT_EQ(full.Keyword, std::string(20, 'k'));
  EXPECT_EQ(full.Explanation, std::string(233, 'e'));
}

TEST(LexiconFile, ReaderTellsTheFormAndCountsWholeEntries) {
  const testing::TempProgramDir dir;
  const std::vector<LexiconEntry> entries = {{"Blanchieren", "Kurz in kochendes Wasser geben."},
                                             {"Zesten", "Feine Streifen der Schale."}};
  std::string compiled = LexiconHeader(), plain;
  ASSERT_EQ(compiled.size(), 35u);
  EXPECT_EQ(compiled.substr(0, 10), "$$$HLPCOMP");
  for (const auto& e : entries) {
    compiled += EncodeLexiconEntry(e, true);
    plain += EncodeLexiconEntry(e, false);
  }
  // The four bytes of "Rest" are less than an entry, so a file of 35 + 2 * 254 + 4 bytes must
  // still count 2.
  dir.Write("C.LEX", compiled + "Rest");
  dir.Write("P.LEX", plain);
  for (const char* name : {"C.LEX", "P.LEX"}) {
    const LexiconReader reader(name);
    ASSERT_TRUE(reader.IsOpen()) << name;
    EXPECT_EQ(reader.Compiled(), std::string(name) == "C.LEX");
    ASSERT_EQ(reader.Count(), 2);
    EXPECT_EQ(reader.Entry(2).Keyword, "Zesten");
    EXPECT_EQ(reader.Entry(1).Explanation, "Kurz in kochendes Wasser geben.");
    // A space, six letters and 13 spaces: 20 bytes, one fewer than the keyword part of the stored
    // entry.
    EXPECT_EQ(reader.Candidate(2), " Zesten" + std::string(13, ' '));
    // Entries are numbered from 1, and a number past the count gives an empty entry, not an error.
    EXPECT_EQ(reader.Entry(3).Keyword, "");
  }
  EXPECT_FALSE(LexiconReader("FEHLT.LEX").IsOpen());
  const std::vector<std::string> lines = LexiconIndexLines(entries);
  // The first line is filled to 12 + 19 = 31 bytes; the last one ends with its keyword.
  EXPECT_EQ(lines, (std::vector<std::string>{" Blanchieren" + std::string(19, ' '), " Zesten"}));
}

TEST(LexiconFile, ShippedLexiconHasItsEntriesAndIndex) {
  const std::string dir = TELLARIO_PROGRAM_DIR;
  const LexiconReader reader(dir + "/TELLARIO.LEX");
  ASSERT_TRUE(reader.Compiled());
  EXPECT_GE(reader.Count(), 300);
  std::string lix;
  ASSERT_TRUE(ReadWholeFile(dir + "/TELLARIO.LIX", lix));
  const std::vector<std::string> lines = SplitTextLines(lix);
  // The counts are compared first because the loop below uses each entry number, less one, as an
  // index into the lines.
  ASSERT_EQ(static_cast<long>(lines.size()), reader.Count());
  for (long n = 1; n <= reader.Count(); ++n) {
    const LexiconEntry e = reader.Entry(n);
    ASSERT_FALSE(e.Explanation.empty()) << e.Keyword;
    ASSERT_EQ(Trim(lines[static_cast<std::size_t>(n - 1)]), e.Keyword);
  }
}

}  // namespace
}  // namespace tellario
