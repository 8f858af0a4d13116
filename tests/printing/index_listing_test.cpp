#include "printing/index_listing.h"

#include <gtest/gtest.h>

#include "base/config.h"
#include "base/textutil.h"
#include "platform/cp437.h"
#include "store/recipe_base.h"
#include "tests/support/testkit.h"

namespace tellario {
namespace {

using testing::Cp;

std::string Record(std::string_view title, std::string_view categories, bool marked = false) {
  RecipeIndexRecord r;
  r.SetField(field::kTitle, title);
  r.SetField(field::kCategories, categories);
  r.SetField(field::kMarkFlag, marked ? "M" : "#");
  return r.bytes;
}

std::string Dotted(std::string_view title) { return std::string(title) + std::string(60 - title.size(), '.'); }

TEST(IndexListing, TitleIndexGroupsByInitialWithDottedTitlesAndFirstCategory) {
  const std::string index = Record("Zwiebelkuchen", "Backen Gemüse "_cp) + Record("apfelstrudel", "Backen ") +
                            Record("Apfelmus", "") + Record("Zitronencreme", "Dessert ") +
                            Record(Cp("Überraschung"), " Festtag ");
  const auto records = SortedIndexRecords(index, IndexKind::kTitle, false);
  const std::string text = IndexListingText(records, IndexKind::kTitle, {"", "Rezepte", ""}, {"Ende", "", ""});
  const std::string expected = "\r\n" + std::string(36, ' ') + "Rezepte\r\n\r\n" +
                               " --| A |--\r\n"
                               " " +
                               Dotted("Apfelmus") +
                               " \r\n"
                               "\r\n --| Z |--\r\n"
                               " " +
                               Dotted("Zitronencreme") +
                               " Dessert\r\n"
                               " " +
                               Dotted("Zwiebelkuchen") +
                               " Backen\r\n"
                               "\r\n --| a |--\r\n"
                               " " +
                               Dotted("apfelstrudel") +
                               " Backen\r\n"
                               "\r\n --| " +
                               Cp("Ü") +
                               " |--\r\n"
                               " " +
                               Dotted(Cp("Überraschung")) +
                               " \r\n"
                               "\r\n" +
                               std::string(38, ' ') + "Ende\r\n\r\n";
  EXPECT_EQ(text, expected);
}

TEST(IndexListing, CategoryIndexGroupsByFirstCategoryOnly) {
  const std::string index = Record("Linsensuppe", "Suppen ") + Record("Fischsuppe", "Suppe Fisch ") +
                            Record("Brot", " Backen ") + Record("Erbsensuppe", "Suppe ") + Record("Apfel", "");
  const auto records = SortedIndexRecords(index, IndexKind::kCategory, false);
  const std::string text = IndexListingText(records, IndexKind::kCategory, {}, {});
  // Titles without a first category come first, without a heading; within a
  // group the titles stand in order.
  const std::string expected =
      "\r\n\r\n"
      " - " +
      Dotted("Apfel") +
      "\r\n"
      " - " +
      Dotted("Brot") +
      "\r\n"
      " Suppe\r\n -----\r\n"
      " - " +
      Dotted("Erbsensuppe") +
      "\r\n"
      " - " +
      Dotted("Fischsuppe") +
      "\r\n"
      "\r\n Suppen\r\n ------\r\n"
      " - " +
      Dotted("Linsensuppe") +
      "\r\n"
      "\r\n\r\n";
  EXPECT_EQ(text, expected);
}

TEST(IndexListing, EmptyDatabaseAndOnlyMarkedSelection) {
  EXPECT_EQ(IndexListingText({}, IndexKind::kTitle, {"Kopf", "", ""}, {"", "", "Fuss"}),
            "\r\n" + std::string(38, ' ') + "Kopf\r\n\r\n\r\n" + std::string(38, ' ') + "Fuss\r\n\r\n");
  const std::string index = Record("Eins", "", true) + Record("Zwei", "") + Record("Drei", "", true) + "kaputt";
  const auto marked = SortedIndexRecords(index, IndexKind::kTitle, true);
  ASSERT_EQ(marked.size(), 2u);
  EXPECT_EQ(Trim(marked[0].substr(0, 60)), "Drei");
  EXPECT_TRUE(SortedIndexRecords(Record("Zwei", ""), IndexKind::kTitle, true).empty());
}

TEST(IndexListing, CentringPutsTheMiddleOnColumn40AndKeepsLongLinesWithin67) {
  EXPECT_EQ(CentreIndexLine("Rezepte"), std::string(36, ' ') + "Rezepte");
  EXPECT_EQ(CentreIndexLine("   "), "   ");
  const std::string fits(55, 'x');
  EXPECT_EQ(CentreIndexLine(fits).size(), 40u + 27u);
  const std::string longer(61, 'x');
  EXPECT_EQ(CentreIndexLine(longer), std::string(3, ' ') + longer);
  EXPECT_EQ(CentreIndexLine(std::string(67, 'x')), std::string(67, 'x'));
}

class IndexDialog : public testing::ConsoleTest {
 protected:
  IndexDialog() { InitialisePaths(dir_.Path()); }
  void WriteIndex(const std::string& bytes) { dir_.Write("DATEN/REZEPTE.IND", bytes); }
  testing::TempProgramDir dir_;
};

TEST_F(IndexDialog, MissingDatabaseIsReported) {
  EXPECT_THROW(ShowIndexDialog(), ScriptExhausted);
  EXPECT_TRUE(ScreenContains("Keine Rezeptdatenbank gefunden !  Drücke <ESC>"));
}

TEST_F(IndexDialog, F10WritesTheFileStoresTheLinesAndShowsTheListing) {
  WriteIndex(Record("Brot", "Backen ") + Record("Apfelmus", "Dessert "));
  // Category index, default target, header field 2 and footer field 2 proposed.
  Keys({"Down", "Enter", "F10"});
  Keys({"Esc"});  // leaves the viewer
  ShowIndexDialog();
  const std::string listing = dir_.Read("AUSGABE/INDEX.KAT");
  EXPECT_NE(listing.find("Kategorie-Index vom " + TodayText()), std::string::npos);
  EXPECT_NE(listing.find("Anzahl der Rezepte: 2"), std::string::npos);
  EXPECT_NE(listing.find(" Backen\r\n ------\r\n - " + Dotted("Brot")), std::string::npos);
  EXPECT_EQ(Config().IndexHeaderLines[1], "Kategorie-Index vom " + TodayText());
  EXPECT_EQ(Config().IndexFooterLines[1], "Anzahl der Rezepte: 2");
  EXPECT_NE(dir_.Read("TELLARIO.CFG").find("Anzahl der Rezepte: 2"), std::string::npos);
}

TEST_F(IndexDialog, ScreenOnlyListingIsDeletedAndOnlyMarkedWithNoneMarkedWritesNothing) {
  WriteIndex(Record("Brot", "Backen "));
  Keys({"Enter", "Down", " ", "F10", "Esc"});
  ShowIndexDialog();
  EXPECT_FALSE(dir_.Exists("TEMP.$$$"));
  EXPECT_FALSE(dir_.Exists("AUSGABE/INDEX.TIT"));
  Keys({"Enter", "X", "F10", "Esc"});
  ShowIndexDialog();
  EXPECT_NE(RowAtLastKey(21).find("Keine markierten Rezepte gefunden !  <TASTE>"), std::string::npos);
  EXPECT_FALSE(dir_.Exists("AUSGABE/INDEX.TIT"));
}

TEST_F(IndexDialog, F4ChoosesTheTargetFile) {
  WriteIndex(Record("Brot", "Backen "));
  Keys({"Enter", "F4"});
  Type("LISTE.TXT");
  Keys({"Enter", "F10", "Esc"});
  ShowIndexDialog();
  EXPECT_NE(dir_.Read("AUSGABE/LISTE.TXT").find(" " + Dotted("Brot") + " Backen\r\n"), std::string::npos);
  EXPECT_FALSE(dir_.Exists("AUSGABE/INDEX.TIT"));
}

TEST_F(IndexDialog, ATypedTargetWithUmlautsIsAUtf8NameOnTheDisk) {
  WriteIndex(Record("Brot", "Backen "));
  Keys({"Enter", "Down", "Down"});
  for (int i = 0; i < 60; ++i) Keys({"Del"});
  Type("AUSGABE/ÄPFEL.TXT");
  Keys({"F10", "Esc"});
  ShowIndexDialog();
  EXPECT_TRUE(dir_.Exists("AUSGABE/ÄPFEL.TXT"));
}

TEST_F(IndexDialog, EmptyTargetGetsANoticeAndEscChangesNothing) {
  WriteIndex(Record("Brot", "Backen "));
  Config().IndexHeaderLines = {"alt", "", ""};
  Keys({"Enter", "Down", "Down"});
  for (int i = 0; i < 60; ++i) Keys({"Del"});
  Keys({"F10"});
  EXPECT_THROW(ShowIndexDialog(), ScriptExhausted);
  EXPECT_TRUE(ScreenContains("Bitte eine Zieldatei angeben !  <TASTE>"));
  EXPECT_EQ(Row(13, 7, 9), "alt");
  Keys({"Enter", "Down", "Down", "Down", "Down"});
  Type("neu");
  Keys({"Esc"});
  ShowIndexDialog();
  EXPECT_EQ(Config().IndexHeaderLines[0], "alt");
  EXPECT_FALSE(dir_.Exists("TELLARIO.CFG"));
  EXPECT_FALSE(dir_.Exists("AUSGABE/INDEX.TIT"));
}

}  // namespace
}  // namespace tellario
