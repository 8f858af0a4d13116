/*
 * Checks the recipe index listing on two levels: the text made from an index image, and the dialog
 * that asks for its kind, target and frame lines. The model tests write records to a temporary
 * REZEPTE.IND, read them into sorted keys with ReadListingKeys and join the pieces from
 * IndexListingPieces. The dialog tests queue keystrokes first and then call ShowIndexDialog, which
 * uses them up. A script that ends while the dialog still waits throws ScriptExhausted, and the
 * screen can then be examined.
 */
#include "printing/index_listing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "base/config.h"
#include "base/textutil.h"
#include "platform/cp437.h"
#include "store/recipe_base.h"
#include "tests/support/testkit.h"

namespace tellario {
namespace {

using testing::Cp;

// Gives the raw bytes of one record, so that records can be joined with + into an index image. An
// unmarked recipe carries "#" in the mark field, not a blank.
std::string Record(std::string_view title, std::string_view categories, bool marked = false) {
  RecipeIndexRecord r;
  r.SetField(field::kTitle, title);
  r.SetField(field::kCategories, categories);
  r.SetField(field::kMarkFlag, marked ? "M" : "#");
  return r.bytes;
}

// Fills a title with dots to 60 bytes, so "Brot" gets 56. A longer title must not be passed, as
// the unsigned subtraction would wrap to a huge count.
std::string Dotted(std::string_view title) { return std::string(title) + std::string(60 - title.size(), '.'); }

// The listing of an index image, as the dialog writes it.
class IndexListingModel : public ::testing::Test {
 protected:
  // Goes through a real file because ReadListingKeys takes a path, and fails the test if that file
  // cannot be read.
  ListingKeys Keys(const std::string& index, IndexKind kind, bool onlyMarked) {
    dir_.Write("REZEPTE.IND", index);
    ListingKeys keys;
    EXPECT_TRUE(ReadListingKeys(dir_.Path() + "/REZEPTE.IND", kind, onlyMarked, keys));
    return keys;
  }
  std::string Text(const std::string& index, IndexKind kind, const IndexFrameLines& header,
                   const IndexFrameLines& footer) {
    std::string text;
    // The pieces joined in the order given must make the whole text, header and footer included.
    for (const std::string& piece : IndexListingPieces(Keys(index, kind, false), kind, header, footer)) text += piece;
    return text;
  }
  testing::TempProgramDir dir_;
};

TEST_F(IndexListingModel, TitleIndexGroupsByInitialWithDottedTitlesAndFirstCategory) {
  // Byte order decides the groups: capitals come before small letters, and the CP437 Ü, above 127,
  // comes last. So "apfelstrudel" gets its own group "a" after "Z". " Festtag " starts with a
  // blank and therefore has no first category, and its line ends after the single blank.
  const std::string index = Record("Zwiebelkuchen", "Backen Gemüse "_cp) + Record("apfelstrudel", "Backen ") +
                            Record("Apfelmus", "") + Record("Zitronencreme", "Dessert ") +
                            Record(Cp("Überraschung"), " Festtag ");
  // An empty frame field gives no line of its own: the header here is a blank line, the centred
  // text and another blank line.
  const std::string text = Text(index, IndexKind::kTitle, {"", "Rezepte", ""}, {"Ende", "", ""});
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

TEST_F(IndexListingModel, CategoryIndexGroupsByFirstCategoryOnly) {
  // "Suppe " and "Suppe Fisch " share their first word and so one group, while "Suppen " is a
  // group of its own. " Backen " starts with a blank, which puts "Brot" among the titles without a
  // first category. The first heading gets no blank line above it, even when such titles stand
  // before it.
  const std::string index = Record("Linsensuppe", "Suppen ") + Record("Fischsuppe", "Suppe Fisch ") +
                            Record("Brot", " Backen ") + Record("Erbsensuppe", "Suppe ") + Record("Apfel", "");
  const std::string text = Text(index, IndexKind::kCategory, {}, {});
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

TEST_F(IndexListingModel, EmptyDatabaseAndOnlyMarkedSelection) {
  // An index without records still gives both frames.
  EXPECT_EQ(Text("", IndexKind::kTitle, {"Kopf", "", ""}, {"", "", "Fuss"}),
            "\r\n" + std::string(38, ' ') + "Kopf\r\n\r\n\r\n" + std::string(38, ' ') + "Fuss\r\n\r\n");
  // The six bytes at the end are less than a record and count for nothing. Records 0 and 2 are
  // marked, and "Drei" sorts before "Eins", which gives the order 2, 0.
  const std::string index = Record("Eins", "", true) + Record("Zwei", "") + Record("Drei", "", true) + "kaputt";
  EXPECT_EQ(Keys(index, IndexKind::kTitle, true).Order, (std::vector<std::uint32_t>{2, 0}));
  EXPECT_TRUE(Keys(Record("Zwei", ""), IndexKind::kTitle, true).Order.empty());
  ListingKeys keys;
  // A missing file is a failure, unlike an index that merely yields no keys.
  EXPECT_FALSE(ReadListingKeys(dir_.Path() + "/FEHLT.IND", IndexKind::kTitle, false, keys));
}

// Many records go through pieces made on every core: the groups run on over
// the pieces' borders, and equal keys may stand in any order as their lines
// are the same.
TEST_F(IndexListingModel, ManyRecordsListAsTheyWouldOneByOne) {
  std::string index;
  // The seed is fixed, so a failure can be repeated.
  std::mt19937 random(26);
  const std::vector<std::string> words = {"Apfel", "Apfelmus", "Brot", "Suppe", "Suppen", "Torte", "Zimt", ""};
  for (int i = 0; i < 30000; ++i) {
    // Only the first three words can begin a title, so just the initials A and B occur. So few
    // words also make many equal keys.
    const std::string title = words[random() % 3] + " " + words[random() % words.size()];
    // Every third record from number 0 on is marked, 10000 of the 30000. When the empty word comes
    // first, the category field starts with a blank and the recipe has no first category.
    index += Record(title, words[random() % words.size()] + " " + words[random() % words.size()], i % 3 == 0);
  }
  for (const IndexKind kind : {IndexKind::kTitle, IndexKind::kCategory}) {
    // The category run takes marked records only, so the selection is tested at this size too.
    const ListingKeys keys = Keys(index, kind, kind == IndexKind::kCategory);
    EXPECT_EQ(keys.Order.size(), kind == IndexKind::kTitle ? 30000u : 10000u);
    std::vector<std::string> expected;  // the keys sorted one by one
    for (const std::uint32_t n : keys.Order) {
      // Order holds record numbers from 0, so the number times kRecordSize is the byte offset.
      const std::string record = index.substr(n * kRecordSize, kRecordSize);
      const std::string title = record.substr(0, 60), categories = record.substr(60, 60);
      // The title listing compares titles first and then categories, the category listing the
      // other way round. Both fields are taken at their full 60 bytes, so the joined strings
      // compare field by field.
      expected.push_back(kind == IndexKind::kTitle ? title + categories : categories + title);
    }
    std::vector<std::string> sorted = expected;
    std::sort(sorted.begin(), sorted.end());
    // The keys were collected in listing order, so they must already equal their sorted copy.
    EXPECT_EQ(expected, sorted);
    std::string text;
    for (const std::string& piece : IndexListingPieces(keys, kind, {}, {})) text += piece;
    // Frames of two lines each, a line a recipe and the groups' lines, but
    // for the blank line before the first: the initials A and B (a blank
    // and the heading), the seven first categories after those without one
    // (a blank, the name and its underline).
    const std::size_t groupLines = kind == IndexKind::kTitle ? 2 * 2 - 1 : 7 * 3 - 1;
    // For titles this is 4 + 30000 + 3 = 30007 lines, for categories 4 + 10000 + 20 = 10024. A
    // heading repeated at the border of two pieces would raise the count.
    EXPECT_EQ(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')), 4 + keys.Order.size() + groupLines);
  }
}

TEST(IndexListing, CentringPutsTheMiddleOnColumn40AndKeepsLongLinesWithin67) {
  EXPECT_EQ(CentreIndexLine("Rezepte"), std::string(36, ' ') + "Rezepte");
  // A line of blanks alone has nothing to centre and comes back as it was.
  EXPECT_EQ(CentreIndexLine("   "), "   ");
  const std::string fits(55, 'x');
  // 40 - 28 = 12 blanks go in front, and the line ends exactly at column 67.
  EXPECT_EQ(CentreIndexLine(fits).size(), 40u + 27u);
  const std::string longer(61, 'x');
  // Centred on column 40 this line would pass column 67, so it gets half of the room left there:
  // (67 - 61) / 2 = 3 blanks.
  EXPECT_EQ(CentreIndexLine(longer), std::string(3, ' ') + longer);
  EXPECT_EQ(CentreIndexLine(std::string(67, 'x')), std::string(67, 'x'));
}

class IndexDialog : public testing::ConsoleTest {
 protected:
  // The paths must point into the temporary directory before a test writes its index or opens the
  // dialog.
  IndexDialog() { InitialisePaths(dir_.Path()); }
  void WriteIndex(const std::string& bytes) { dir_.Write("DATEN/REZEPTE.IND", bytes); }
  testing::TempProgramDir dir_;
};

TEST_F(IndexDialog, MissingDatabaseIsReported) {
  // No keys are queued, so the wait under the message ends the script.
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
  // F10 keeps the lines it used, proposed ones as well, both in the settings in memory and in
  // TELLARIO.CFG.
  EXPECT_EQ(Config().IndexHeaderLines[1], "Kategorie-Index vom " + TodayText());
  EXPECT_EQ(Config().IndexFooterLines[1], "Anzahl der Rezepte: 2");
  EXPECT_NE(dir_.Read("TELLARIO.CFG").find("Anzahl der Rezepte: 2"), std::string::npos);
}

TEST_F(IndexDialog, ScreenOnlyListingIsDeletedAndOnlyMarkedWithNoneMarkedWritesNothing) {
  WriteIndex(Record("Brot", "Backen "));
  // The blank switches the target to the screen alone. Esc leaves the viewer, and after that no
  // file may remain.
  Keys({"Enter", "Down", " ", "F10", "Esc"});
  ShowIndexDialog();
  EXPECT_FALSE(dir_.Exists("TEMP.$$$"));
  EXPECT_FALSE(dir_.Exists("AUSGABE/INDEX.TIT"));
  // X asks for marked recipes only. "Brot" is not marked, so a notice takes the place of the
  // listing.
  Keys({"Enter", "X", "F10", "Esc"});
  ShowIndexDialog();
  EXPECT_NE(RowAtLastKey(21).find("Keine markierten Rezepte gefunden !  <TASTE>"), std::string::npos);
  EXPECT_FALSE(dir_.Exists("AUSGABE/INDEX.TIT"));
}

TEST_F(IndexDialog, F4ChoosesTheTargetFile) {
  WriteIndex(Record("Brot", "Backen "));
  Keys({"Enter", "F4"});
  // A name without a directory ends up in AUSGABE.
  Type("LISTE.TXT");
  Keys({"Enter", "F10", "Esc"});
  ShowIndexDialog();
  EXPECT_NE(dir_.Read("AUSGABE/LISTE.TXT").find(" " + Dotted("Brot") + " Backen\r\n"), std::string::npos);
  EXPECT_FALSE(dir_.Exists("AUSGABE/INDEX.TIT"));
}

TEST_F(IndexDialog, ATypedTargetWithUmlautsIsAUtf8NameOnTheDisk) {
  WriteIndex(Record("Brot", "Backen "));
  Keys({"Enter", "Down", "Down"});
  // Far more deletes than the proposed name has characters, so the typed name starts in an empty
  // field.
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
  // The first run ends at the notice, because no key is left to answer it.
  EXPECT_THROW(ShowIndexDialog(), ScriptExhausted);
  EXPECT_TRUE(ScreenContains("Bitte eine Zieldatei angeben !  <TASTE>"));
  // Columns 7 to 9 hold just the three letters of the stored header line, which the dialog
  // proposes again.
  EXPECT_EQ(Row(13, 7, 9), "alt");
  Keys({"Enter", "Down", "Down", "Down", "Down"});
  Type("neu");
  // Esc comes after the typing, so "neu" must reach neither the settings nor a file.
  Keys({"Esc"});
  ShowIndexDialog();
  EXPECT_EQ(Config().IndexHeaderLines[0], "alt");
  EXPECT_FALSE(dir_.Exists("TELLARIO.CFG"));
  EXPECT_FALSE(dir_.Exists("AUSGABE/INDEX.TIT"));
}

}  // namespace
}  // namespace tellario
