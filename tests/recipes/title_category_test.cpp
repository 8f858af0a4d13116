/*
 * Checks the changing of a recipe's title and categories, first on record strings and then through
 * the dialogs. StoredCategoryWords splits the stored words and RecordWithCategories puts edited
 * ones back; ChangeTitle and ChangeCategories take the index path and a byte position, let the
 * user edit, and rewrite that record in place. Most dialog tests queue their keys, run the dialog
 * on the second of two records and compare the index afterwards. The dialogs return true when the
 * change was saved and false after Esc or for a bad position.
 */
#include "recipes/title_category.h"

#include <gtest/gtest.h>

#include "base/config.h"
#include "base/textutil.h"
#include "base/work_files.h"
#include "catalogs/category_table.h"
#include "platform/scripted_console.h"
#include "store/recipe_base.h"
#include "store/record_batch.h"
#include "tests/support/power_loss.h"
#include "tests/support/testkit.h"

namespace tellario {
namespace {

// A 218-byte record as AppendRecipe writes it.
std::string Record(std::string_view title, std::string_view categories) {
  // 60 + 85 + 4 + 11 + 5 + 4 * 9 + 17 = 218 bytes. The dialogs are given multiples of this as
  // positions, so one wrong width would shift the records after it.
  return PadRight(title, 60) + PadRight(categories, 85) + PadRight("4", 4) + PadRight("Personen", 11) + "0    " +
         PadRight("0", 9) + PadRight("12", 9) + PadRight("0", 9) + PadRight("7", 9) + std::string(17, '#');
}

TEST(TitleModel, TitleIsPaddedToSixtyAndTheRestKept) {
  const std::string r = Record("Alte Suppe", "Suppe ");
  const auto withTitle = [&r](std::string_view title) {
    RecipeIndexRecord record{r};
    record.SetField(field::kTitle, title);
    return record.bytes;
  };
  const std::string sixty(60, 'k');
  // 60 characters fill the field without a blank. Shorter titles are padded, so that nothing of
  // the old one is left, and keep their case and leading blanks.
  EXPECT_EQ(withTitle(sixty), sixty + r.substr(60));
  EXPECT_EQ(withTitle("kleine suppe"), Record("kleine suppe", "Suppe "));
  EXPECT_EQ(withTitle("  eingerückt"), Record("  eingerückt", "Suppe "));
}

TEST(CategoryModel, StoredWordsKeepEmptyCategoriesInPlace) {
  // Two blanks in a row stand for an empty category, which keeps its place; blanks at the end give
  // no words.
  struct Case {
    const char* categories;
    std::vector<std::string> words;
  } cases[] = {
      {"", {}},
      {"Suppe Fisch ", {"Suppe", "Fisch"}},
      {"Suppe  Fisch    ", {"Suppe", "", "Fisch"}},
      {"a b c d e f g ", {"a", "b", "c", "d", "e", "f", "g"}},
  };
  for (const auto& c : cases) EXPECT_EQ(StoredCategoryWords(Record("T", c.categories)), c.words) << c.categories;
}

TEST(CategoryModel, RebuildLeavesNoGapsAndKeepsFurtherWords) {
  // edited stands for the first five stored words: empty entries drop out, the others are trimmed,
  // and words from the sixth on are appended. In the third case c is emptied, so d moves up and
  // Sechs Sieben still follow e.
  struct Case {
    const char* stored;
    std::vector<std::string> edited;
    const char* result;
  } cases[] = {
      {"Suppe Fisch ", {"", "Fisch", "", "", ""}, "Fisch "},
      {"Suppe Fisch ", {"  Suppe ", " ", "Fisch", "", "Vegetarisch"}, "Suppe Fisch Vegetarisch "},
      {"a b c d e Sechs Sieben ", {"a", "B", "", "d", "e"}, "a B d e Sechs Sieben "},
      {"", {"", "", "", "", ""}, ""},
  };
  for (const auto& c : cases) {
    const std::string r = Record("Titel", c.stored);
    EXPECT_EQ(RecordWithCategories(r, c.edited), Record("Titel", c.result)) << c.stored;
  }
}

TEST(CategoryModel, FiveFullNamesAndFurtherWordsStayInsideTheCategoriesField) {
  const std::string eleven = "Hauptgerich";
  // 5 * 12 + 6 = 66 bytes with the blank after each word, within the 85 of the field.
  const std::string stored = eleven + " " + eleven + " " + eleven + " " + eleven + " " + eleven + " Extra ";
  const std::string r = Record("T", stored);
  const std::string out = RecordWithCategories(r, {eleven, eleven, eleven, eleven, eleven});
  EXPECT_EQ(out, r);
  EXPECT_EQ(out.size(), 218u);
}

class TitleCategoryDialogs : public testing::ConsoleTest {
 protected:
  TitleCategoryDialogs() {
    Config().UmlautConverter = " ";
    InitialisePaths(dir_.Path());
  }
  // An index of two records; the dialogs work on the second (byte position 218).
  void WriteIndex(std::string_view categories) {
    second_ = Record("Linsensuppe", categories);
    dir_.Write("DATEN/REZEPTE.IND", first_ + second_);
  }
  // Reads to the end of the file, so a record that grew or bytes appended after it show up too.
  std::string Second() { return dir_.Read("DATEN/REZEPTE.IND").substr(218); }
  void ExpectFirstUntouched() { EXPECT_EQ(dir_.Read("DATEN/REZEPTE.IND").substr(0, 218), first_); }
  std::string Index() const { return Paths().IndexFile; }

  testing::TempProgramDir dir_;
  std::string first_ = Record("Apfelkuchen", "Kuchen ");
  std::string second_;
};

TEST_F(TitleCategoryDialogs, TitleIsStoredAsTypedInLowerCase) {
  WriteIndex("Suppe ");
  Keys({"Ctrl+Y"});
  Type("kleine linsensuppe");
  Keys({"Enter"});
  EXPECT_TRUE(ChangeTitle(Index(), 218));
  EXPECT_EQ(Second(), Record("kleine linsensuppe", "Suppe "));
  ExpectFirstUntouched();
}

TEST_F(TitleCategoryDialogs, SixtyCharactersFillTheTitleField) {
  WriteIndex("Suppe ");
  const std::string sixty =
      "abcdefghij"
      "abcdefghij"
      "abcdefghij"
      "abcdefghij"
      "abcdefghij"
      "abcdefghij";
  Keys({"Ctrl+Y"});
  Type(sixty + "xyz");  // the field takes no more than 60
  Keys({"Enter"});
  EXPECT_TRUE(ChangeTitle(Index(), 218));
  EXPECT_EQ(Second(), sixty + second_.substr(60));
}

TEST_F(TitleCategoryDialogs, EscLeavesTheRecordAlone) {
  WriteIndex("Suppe ");
  Type("Neu");
  Keys({"Esc"});
  EXPECT_FALSE(ChangeTitle(Index(), 218));
  Type("Neu");
  Keys({"Esc"});
  EXPECT_FALSE(ChangeCategories(Index(), 218));
  EXPECT_EQ(Second(), second_);
}

TEST_F(TitleCategoryDialogs, AnEmptiedCategoryLeavesNoGap) {
  WriteIndex("Suppe Fisch ");
  Keys({"Ctrl+Y", "Enter"});
  EXPECT_TRUE(ChangeCategories(Index(), 218));
  EXPECT_EQ(Second(), Record("Linsensuppe", "Fisch "));
  ExpectFirstUntouched();
}

TEST_F(TitleCategoryDialogs, EnterSavesAtOnceAndKeepsWordsBeyondFive) {
  WriteIndex("Suppe Fisch Reis Nudeln Salat Sechstes ");
  Type("T");  // overwrites the S of category 1
  Keys({"Enter"});
  EXPECT_TRUE(ChangeCategories(Index(), 218));
  EXPECT_EQ(Second(), Record("Linsensuppe", "Tuppe Fisch Reis Nudeln Salat Sechstes "));
}

TEST_F(TitleCategoryDialogs, DownMovesAndF8PutsThePickedName) {
  WriteIndex("Suppe ");
  dir_.Write("DATEN/REZEPTE.KAT", CategoryRecord(testing::Cp("Eintöpfe")) + CategoryRecord("Hauptspeise"));
  // The picker opens on the first entry, so one Down reaches Hauptspeise. The second round opens
  // it from category 3, and the last Enter saves.
  Keys({"Down", "F8", "Down", "Enter",  // category 2 from the table
        "Down", "F8", "Esc",            // Esc in the picker changes nothing
        "Enter"});
  EXPECT_TRUE(ChangeCategories(Index(), 218));
  EXPECT_EQ(Second(), Record("Linsensuppe", "Suppe Hauptspeise "));
}

TEST_F(TitleCategoryDialogs, WindowsShowTheirLabelsAndTexts) {
  WriteIndex("Suppe Fisch ");
  EXPECT_THROW(ChangeTitle(Index(), 218), ScriptExhausted);
  EXPECT_NE(Row(11).find(" Titel ändern "), std::string::npos);
  EXPECT_EQ(Row(13, 7, 26), "Titel:  Linsensuppe ");

  // The exception left the title window open, so the screen is reset before the second dialog
  // draws.
  ResetScreenState();
  EXPECT_THROW(ChangeCategories(Index(), 218), ScriptExhausted);
  EXPECT_NE(Row(7).find(" Kategorien ändern "), std::string::npos);
  EXPECT_EQ(Row(9, 27, 51), "Kategorie #1: Suppe      ");
  EXPECT_EQ(Row(11, 27, 51), "Kategogie #2: Fisch      ");
  EXPECT_EQ(Row(17, 27, 51), "Kategorie #5:            ");
  EXPECT_NE(Row(25).find("Kategorie-Menü"), std::string::npos);
}

TEST_F(TitleCategoryDialogs, ControlBytesOfADamagedRecordStayInTheirField) {
  WriteIndex("Sup\rpe Fi\nsch ");
  EXPECT_THROW(ChangeCategories(Index(), 218), ScriptExhausted);
  EXPECT_EQ(Row(9, 27, 40), "Kategorie #1: ");
  EXPECT_EQ(Row(11, 27, 40), "Kategogie #2: ");
  // Row 12 lies below the field of category 2, whose text starts in column 41; a line feed that
  // was carried out could put the rest of the word there.
  EXPECT_EQ(Row(12, 41, 51), std::string(11, ' '));
}

// Record 3's categories and record 8's title cross a sector of the disk.
TEST_F(TitleCategoryDialogs, APowerCutLeavesTheOldRecordOrTheNew) {
  std::string index;
  for (int n = 1; n <= 8; ++n) index += Record("Linsensuppe " + std::to_string(n), "Suppe Fisch Reis Nudeln Salat ");
  dir_.Write("DATEN/REZEPTE.IND", index);
  const struct {
    long n;
    bool (*change)(const std::string&, long long);
    const char* typed;  // over the cleared first field
  } cases[] = {{8, ChangeTitle, "kleine"}, {3, ChangeCategories, ""}};
  // With sectors of 512 bytes, record 3 starts at 436 and its categories cover 496 to 580, across
  // byte 512; record 8 starts at 1526 and its title ends at 1585, across 1536.
  for (const auto& c : cases) {
    const std::string before = dir_.Read("DATEN/REZEPTE.IND");
    testing::ExpectOldOrNewAfterAnyPowerCut(
        dir_.Path(),
        [&] {
          Keys({"Ctrl+Y"});
          Type(c.typed);
          Keys({"Enter"});
          EXPECT_TRUE(c.change(Index(), (c.n - 1) * static_cast<long long>(kRecordSize)));
        },
        [this] { return dir_.Read("DATEN/REZEPTE.IND"); },
        [this] {
          FinishInterruptedRecordWrite(Paths().DataDir);
          RecoverInterruptedWork(dir_.Path());
        });
    // The old record counts as a good outcome of a power cut, so this makes sure that the change
    // does get written in the end.
    EXPECT_NE(dir_.Read("DATEN/REZEPTE.IND"), before) << c.n;
  }
}

TEST_F(TitleCategoryDialogs, APositionOutsideTheIndexChangesNothing) {
  WriteIndex("Suppe ");
  // 436 is the end of the file, just after the last record, and 100 lies inside the first one. No
  // keys are queued, so both calls must return before they ask for one.
  EXPECT_FALSE(ChangeTitle(Index(), 436));
  EXPECT_FALSE(ChangeCategories(Index(), 100));
  EXPECT_EQ(Second(), second_);
}

}  // namespace
}  // namespace tellario
