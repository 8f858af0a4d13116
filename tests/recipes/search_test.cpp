/*
 * Follows a search from the typed text to the list of matches. SearchTerms splits the text at
 * commas into upper-case terms, BlockMatches looks for them together in one piece of text, and
 * ScanRecipes goes through the index and returns RecordCopies, the matching records with their
 * numbers. SearchRecipes puts the dialogs around this and lists the copies; changes made there are
 * written back to the numbered records. The first tests need no files, the others work in a
 * temporary program directory.
 */
#include "recipes/search.h"

#include <gtest/gtest.h>

#include "base/config.h"
#include "store/record_batch.h"
#include "tests/recipes/recipe_fixture.h"
#include "ui/keyboard.h"

namespace tellario {
namespace {

using testing::Cp;
using testing::RecipeDialogTest;

TEST(SearchTermsTest, SplitsTrimsAndUpperCases) {
  // An empty piece before or between commas stays as an empty term, while the one after the last
  // comma is dropped, so a lone comma gives one empty term. ß stays as it is and does not become
  // SS.
  const struct {
    const char* text;
    std::vector<std::string> terms;
  } cases[] = {
      {"  mehl , eier ", {"MEHL", "EIER"}},
      {"mehl,", {"MEHL"}},
      {",mehl", {"", "MEHL"}},
      {"a,,b", {"A", "", "B"}},
      {",", {""}},
      {"   ", {}},
      {"", {}},
      {"käse, straße", {Cp("KÄSE"), Cp("STRAßE")}},
  };
  for (const auto& c : cases) EXPECT_EQ(SearchTerms(Cp(c.text)), c.terms) << c.text;
}

// A block with "Mehl" at its start and "Eier" after gap filler bytes.
std::string MehlAndEier(std::size_t gap, std::size_t tail = 0) {
  return "Mehl" + std::string(gap, '.') + "eier" + std::string(tail, '.');
}

TEST(BlockMatchesTest, AllTermsWithinOneWindow) {
  // The windows are 200 bytes long and start 100 bytes apart. With a gap of 400, eier lies on
  // bytes 404 to 407 and a second mehl on 408 to 411, so a later window holds both. Terms are
  // given in upper case; the case of the block does not matter.
  const std::vector<std::string> both = SearchTerms("mehl, eier");
  const struct {
    std::string block;
    std::vector<std::string> terms;
    bool match;
  } cases[] = {
      {MehlAndEier(150), both, true},
      {MehlAndEier(192, 500), both, true},   // "eier" ends on byte 199 of the first window
      {MehlAndEier(193, 500), both, false},  // one byte beyond it; the next window starts after "Mehl"
      {MehlAndEier(400), both, false},
      {MehlAndEier(400) + "mehl", both, true},                 // "mehl" comes again close to "eier"
      {std::string(110, '.') + MehlAndEier(132), both, true},  // 250 bytes: the short last window [100, 250)
      {MehlAndEier(30), {"MEHL", "", "EIER"}, false},          // an empty term never occurs
      {MehlAndEier(30), {}, false},
      {Cp("Käse"), SearchTerms(Cp("KÄSE")), true},
      {Cp("Straße"), SearchTerms("STRASSE"), false},
      // The separators and the padding between amount, unit and name take part.
      {"  500\x1Eg \x1F"
       "Weizenmehl\x03",
       SearchTerms("weizenmehl"), true},
      {"  500\x1Eg \x1F"
       "Weizenmehl\x03",
       SearchTerms("g weizenmehl"), false},
      {"  500\x1Eg \x1F"
       "Weizenmehl\x03",
       SearchTerms("500 g"), false},
  };
  for (const auto& c : cases) EXPECT_EQ(BlockMatches(c.block, c.terms), c.match) << c.block.substr(0, 40);
}

class ScanRecipesTest : public RecipeDialogTest {
 protected:
  std::vector<long> Scan(SearchField field, const std::string& utf8) {
    return ScanRecipes(CurrentRecipeFiles(), field, SearchTerms(Cp(utf8)), [] { return false; }).Numbers;
  }
};

TEST_F(ScanRecipesTest, FindsInEachField) {
  Add(Cp("Gemüsesuppe mit Nudeln"), {{"500", "g", "Mehl"}, {"2", "", "Eier"}}, {"Alles verrühren."});
  Add(Cp("Nudeln mit käse"), {{"1", "l", "Milch"}}, {Cp("Den Käse reiben."), "Mit Mehl und Eiern binden."});
  Add(Cp("Straßenbrot"));
  // Two terms must occur in the same field of the same recipe, in either order: "nudeln, mit"
  // finds both titles, "nudeln, brot" none. The categories Backen Kuchen come from Add for all
  // three.
  const struct {
    SearchField field;
    const char* text;
    std::vector<long> found;
  } cases[] = {
      {SearchField::kTitle, "suppe", {1}},       {SearchField::kTitle, "KÄSE", {2}},
      {SearchField::kTitle, "STRASSE", {}},      {SearchField::kTitle, "nudeln, mit", {1, 2}},
      {SearchField::kTitle, "nudeln, brot", {}}, {SearchField::kCategories, "kuchen, backen", {1, 2, 3}},
      {SearchField::kCategories, "suppe", {}},   {SearchField::kIngredients, "mehl, eier", {1}},
      {SearchField::kIngredients, "milch", {2}}, {SearchField::kPreparation, "mehl, eier", {2}},
      {SearchField::kPreparation, "käse", {2}},
  };
  for (const auto& c : cases) EXPECT_EQ(Scan(c.field, c.text), c.found) << c.text;
}

TEST_F(ScanRecipesTest, SearchesABlockLongerThanFiftyThousandBytesWhole) {
  // 599 lines of 99 bytes put Zimt behind more than 59,000 bytes.
  std::vector<std::string> lines(600, std::string(99, 'x'));
  lines.back() = "Zum Schluss mit Zimt bestreuen.";
  Add("Lange Zubereitung", {}, lines);
  EXPECT_EQ(Scan(SearchField::kPreparation, "zimt"), std::vector<long>{1});
}

TEST_F(ScanRecipesTest, ADamagedBlockLengthFindsNothingOfTheNextRecipe) {
  RecipeIndexRecord first = Add("Erstes", {{"1", "", "Apfel"}}, {"Schälen."});
  Add("Zweites", {{"1", "", "Zimt"}}, {"Mit Zimt bestreuen."});
  // Taken at its word, the length in the first record would reach over the blocks of the second
  // and report record 1 for zimt. Its own text, Apfel, must still be found.
  first.SetNumber(field::kIngredientLength, 99999999);
  first.SetNumber(field::kTextLength, 99999999);
  EXPECT_TRUE(WriteRecord(Paths().IndexFile, 1, first));
  EXPECT_EQ(Scan(SearchField::kIngredients, "zimt"), std::vector<long>{2});
  EXPECT_EQ(Scan(SearchField::kPreparation, "zimt"), std::vector<long>{2});
  EXPECT_EQ(Scan(SearchField::kIngredients, "apfel"), std::vector<long>{1});
}

TEST_F(ScanRecipesTest, EveryOfMoreThanTwentyTermsTakesPart) {
  Add("abcdefghijklmnopqrstu");
  // The title holds the 21 letters a to u; v as the 22nd term has to spoil the match, which shows
  // that late terms are compared too.
  EXPECT_EQ(Scan(SearchField::kTitle, "a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q,r,s,t,u"), std::vector<long>{1});
  EXPECT_EQ(Scan(SearchField::kTitle, "a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q,r,s,t,u,v"), std::vector<long>{});
}

TEST_F(ScanRecipesTest, StopIsAskedRarelyAndKeepsWhatWasFound) {
  const RecipeIndexRecord record = Add("Suppe");
  std::string index;
  for (int i = 0; i < 5000; ++i) index += record.bytes;
  dir_.Write("DATEN/REZEPTE.IND", index);
  int asked = 0;
  const RecordCopies found = ScanRecipes(CurrentRecipeFiles(), SearchField::kTitle, SearchTerms("suppe"), [&] {
    ++asked;
    return true;
  });
  EXPECT_EQ(asked, 1);
  // The question comes before record number kRecordsPerEscCheck is searched, so that one is no
  // longer among the matches.
  ASSERT_EQ(found.Numbers.size(), static_cast<std::size_t>(kRecordsPerEscCheck - 1));
  EXPECT_EQ(found.Numbers.back(), kRecordsPerEscCheck - 1);
  EXPECT_EQ(found.Records, index.substr(0, found.Numbers.size() * kRecordSize));
}

TEST_F(ScanRecipesTest, ManyRoundsKeepIndexOrderAndStopWhereAsked) {
  // Records whose blocks lie out of file order, over many questions to stop.
  const RecipeIndexRecord plain = Add("Brot", {{"1", "", "Mehl"}}, {"Backen."});
  const RecipeIndexRecord spiced = Add("Stern", {{"1", "", "Zimt"}}, {"Mit Zimt bestreuen."});
  std::string index;
  constexpr long kRecords = 12 * kRecordsPerEscCheck + 7;
  // Records 3, 6, 9 and so on point to the second recipe's blocks, so the block offsets jump
  // forward and back along the index.
  for (long n = 1; n <= kRecords; ++n) index += n % 3 == 0 ? spiced.bytes : plain.bytes;
  dir_.Write("DATEN/REZEPTE.IND", index);
  for (const SearchField field : {SearchField::kTitle, SearchField::kIngredients, SearchField::kPreparation}) {
    const std::string term = field == SearchField::kTitle ? "STERN" : "ZIMT";
    constexpr int kStopAt = 10;  // the tenth question ends the scan
    int asked = 0;
    const RecordCopies found = ScanRecipes(CurrentRecipeFiles(), field, {term}, [&] { return ++asked == kStopAt; });
    std::vector<long> expected;
    // The bound is exclusive because the tenth question comes before record 10 *
    // kRecordsPerEscCheck is searched.
    for (long n = 3; n < kStopAt * kRecordsPerEscCheck; n += 3) expected.push_back(n);
    EXPECT_EQ(asked, kStopAt);
    EXPECT_EQ(found.Numbers, expected) << term;
    EXPECT_EQ(found.Records.size(), expected.size() * kRecordSize);
    asked = 0;
    EXPECT_EQ(ScanRecipes(CurrentRecipeFiles(), field, {term}, [&] { return ++asked < 0; }).Numbers.size(),
              static_cast<std::size_t>(kRecords / 3));
    EXPECT_EQ(asked, 12);
  }
}

class SearchDialogTest : public RecipeDialogTest {
 protected:
  // Picks the field (1-4) in the list and types the search text.
  void Search(int field, const std::string& utf8) {
    // The list opens on field 1, so field - 1 steps reach the wanted one. The text is left without
    // Enter, so a test can still end with Esc or open the picker.
    for (int i = 1; i < field; ++i) Keys({"Down"});
    Keys({"Enter"});
    Type(utf8);
  }
};

TEST_F(SearchDialogTest, ListsTheMatchesAndKeepsATitleChange) {
  Add("Brot");
  Add(Cp("Gemüsesuppe mit Nudeln"));
  Add("Linsensuppe");
  Search(1, "suppe");
  // Down goes to the second match, which is record 3 of the index. Mark and title are changed in
  // the copy and must reach that record, not record 2.
  Keys({"Enter", "Down", "M", "T", "Ctrl+Y"});
  Type("Linsensuppe scharf");
  Keys({"Enter", "Esc"});
  SearchRecipes();
  EXPECT_EQ(Cells(25, 67, 13), "000002/000002");
  EXPECT_EQ(Cells(4, 2, 31), Cp("        Gemüsesuppe mit Nudeln "));
  EXPECT_EQ(Cells(5, 2, 27), ">     M Linsensuppe scharf ");
  EXPECT_EQ(Record(3).substr(0, 19), "Linsensuppe scharf ");
  EXPECT_EQ(Record(3)[201], 'M');
  EXPECT_EQ(Record(1).substr(0, 5), "Brot ");
  EXPECT_FALSE(dir_.Exists("_TEMPIND.$$$"));
  EXPECT_FALSE(dir_.Exists("SUCHEN.$$$"));
}

TEST_F(SearchDialogTest, EndsQuietlyOnEscOrAnEmptyTextAndNoticesNoMatch) {
  Add("Brot");
  const std::string before = ScreenText();
  Search(1, "brot");
  Keys({"Esc"});
  SearchRecipes();
  Search(1, "   ");
  Keys({"Enter"});
  SearchRecipes();
  // Both scripts are used up and the screen is as before, so neither search opened a list or a
  // notice.
  EXPECT_FALSE(console_.KeysLeft());
  EXPECT_EQ(ScreenText(), before);
  // The leading comma gives an empty term, which never occurs, so the search ends in the notice; x
  // shows that an ordinary key closes it.
  Search(3, ",brot");
  Keys({"Enter", "x"});
  SearchRecipes();
  EXPECT_NE(RowAtLastKey(21).find("Keine Übereinstimmungen gefunden !   <TASTE>"), std::string::npos);
  EXPECT_EQ(ScreenText(), before);
}

TEST_F(SearchDialogTest, TheFieldListCoversTheInfoBoxEdge) {
  Add("Brot");
  // No keys are queued, so the exception leaves the field list on the screen for the checks.
  EXPECT_THROW(SearchRecipes(), ScriptExhausted);
  EXPECT_EQ(Row(12, 55, 55), "│") << Row(12);
  EXPECT_EQ(Row(12, 56, 56), Row(2, 56, 56)) << "nothing of the list beyond it";
}

TEST_F(SearchDialogTest, CategoryPickerLeftWithEscKeepsTheText) {
  dir_.CopyShipped("DATEN/REZEPTE.KAT");
  Add("Brot");
  Search(2, "kuch");
  // Esc leaves the picker, Enter starts the search with kuch as typed, and the last Esc closes the
  // list. Brot matches through its category Kuchen.
  Keys({"F5", "Esc", "Enter", "Esc"});
  SearchRecipes();
  EXPECT_EQ(Cells(4, 2, 13), ">       Brot ");
  EXPECT_FALSE(console_.KeysLeft());
}

TEST_F(SearchDialogTest, MissingDatabaseGivesTheNotice) {
  // Without Add there is no index. Enter picks the field, and the notice comes before a search
  // text is asked for.
  Keys({"Enter", "x", "Esc"});  // the notice waits for Esc only
  SearchRecipes();
  EXPECT_NE(RowAtLastKey(21).find("Keine Rezeptdatenbank gefunden !  Drücke <ESC>"), std::string::npos);
}

TEST_F(SearchDialogTest, WriteBackLeavesARecordThatNoLongerHoldsTheCopysRecipe) {
  Add("Brot");
  Add("Kuchen");
  RecordCopies copies;
  copies.Records = Record(1);
  copies.Numbers = {2};  // stale: record 2 is another recipe now
  const std::string before = IndexBytes();
  Keys({"M", "T", "Ctrl+Y"});
  Type("Anders");
  Keys({"Enter", "Esc"});
  // The copy holds record 1 but carries number 2. Unless the record in the index is compared with
  // the copy before writing, Kuchen would be overwritten with Anders.
  ShowRecordCopies(copies);
  EXPECT_EQ(IndexBytes(), before);
}

}  // namespace
}  // namespace tellario
