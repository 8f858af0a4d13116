/*
 * Checks the category table, a string of fixed eleven-byte records in code page 437, from turning
 * one typed name into a record up to replacing the table file on disk. The table functions take
 * the whole table as a string and return a new one, so most cases compare with a table that the
 * Table helper builds from CategoryRecord. Only the last test works on files, and it needs
 * InitialisePaths to point at its temporary directory before StoreCategory runs.
 */
#include "catalogs/category_table.h"

#include <gtest/gtest.h>

#include "base/config.h"
#include "base/fileutil.h"
#include "base/work_files.h"
#include "tests/support/power_loss.h"
#include "tests/support/testkit.h"

namespace tellario {
namespace {

using testing::Cp;

// Records are joined without any separator, as only their fixed width divides them. Names pass
// through Cp first, since an umlaut in UTF-8 would take two of the eleven bytes.
std::string Table(std::initializer_list<const char*> names) {
  std::string t;
  for (const char* n : names) t += CategoryRecord(Cp(n));
  return t;
}

TEST(CategoryTable, RecordIsTrimmedAndPaddedToElevenBytes) {
  struct Case {
    const char* name;
    const char* record;
  } cases[] = {
      {"Suppe", "Suppe      "},         {"  Fisch  ", "Fisch      "}, {"", "           "},
      {"Hauptgerichte", "Hauptgerich"}, {"Süßes", "Süßes      "},
  };
  for (const auto& c : cases) EXPECT_EQ(CategoryRecord(Cp(c.name)), Cp(c.record)) << c.name;
}

TEST(CategoryTable, FirstTypedCharacterIsCapitalisedBeforeTrimming) {
  struct Case {
    const char* typed;
    const char* stored;
  } cases[] = {
      {"suppe", "Suppe      "},   {"überbacken", "Überbacken "},
      {"ähnlich", "Ähnlich    "}, {" suppe", "suppe      "},  // the space was the first character
      {"ßbrot", "ßbrot      "},                               // ß has no capital
      {"", "           "},
  };
  for (const auto& c : cases) EXPECT_EQ(CategoryRecord(CapitaliseFirst(Cp(c.typed))), Cp(c.stored)) << c.typed;
}

TEST(CategoryTable, CountIsWholeRecords) {
  EXPECT_EQ(CategoryCount(""), 0);
  // 2200 bytes are exactly 200 records of eleven. With 2199 the last ten bytes make no whole
  // record and are not counted; likewise 25 bytes give two records and three bytes over.
  EXPECT_EQ(CategoryCount(std::string(2200, 'x')), 200);
  EXPECT_EQ(CategoryCount(std::string(2199, 'x')), 199);
  EXPECT_EQ(CategoryRecords(std::string(25, 'x')).size(), 2u);
}

TEST(CategoryTable, SortsInCodePage437ByteOrder) {
  const std::string sorted =
      SortedCategoryTable(Table({"Zucchini", "Ärger", "apfel", "Apfel", "", "1-Topf", "Zwiebel"}));
  // A blank record is all spaces and sorts before the digit. Capitals come before small letters,
  // so apfel follows Zwiebel, and Ä comes last because its byte lies above the ASCII range.
  EXPECT_EQ(sorted, Table({"", "1-Topf", "Apfel", "Zucchini", "Zwiebel", "apfel", "Ärger"}));
}

TEST(CategoryTable, AddingAppendsAndChangingReplacesInPlace) {
  // Number 0 appends; a number from 1 up names the record to replace.
  std::string t = CategoryTableWith("", 0, Cp("Zucchini"));
  t = CategoryTableWith(t, 0, Cp("Apfel"));
  EXPECT_EQ(t, Table({"Zucchini", "Apfel"}));
  EXPECT_EQ(SortedCategoryTable(t), Table({"Apfel", "Zucchini"}));
  EXPECT_EQ(CategoryTableWith(t, 1, Cp("Zwetschge")), Table({"Zwetschge", "Apfel"}));
  // The table holds two records, so number 3 is one past its end and appends too. An empty name is
  // stored as a blank record.
  EXPECT_EQ(CategoryTableWith(t, 3, Cp("")), Table({"Zucchini", "Apfel", ""}));
}

TEST(CategoryTable, DeletingRemovesEveryRecordOfTheNameAndKeepsOrder) {
  const std::string t = Table({"Salat", "Fisch", "Salat", "Suppe", "Salatteller"});
  // Salatteller fills all eleven bytes and begins with Salat, yet it stays: the whole padded
  // record is compared, not a prefix.
  EXPECT_EQ(CategoryTableWithout(t, "Salat"), Table({"Fisch", "Suppe", "Salatteller"}));
  EXPECT_EQ(CategoryTableWithout(t, "Nudeln"), t);
}

TEST(CategoryTable, ListFileLinesSurroundTheRecordWithSpaces) {
  const std::string t = Table({"Fisch", "Suppe"});
  // Six spaces, the eleven-byte record and five spaces make 22 characters before the CR LF.
  EXPECT_EQ(CategoryListFile(t, 6, 5), "      Fisch           \r\n      Suppe           \r\n");
  EXPECT_EQ(CategoryListFile(t, 4, 3), "    Fisch         \r\n    Suppe         \r\n");
  EXPECT_EQ(CategoryListFile("", 4, 3), "");
}

TEST(CategoryTable, StoreCategoryWritesTheSortedTableOnce) {
  testing::TempProgramDir dir;
  InitialisePaths(dir.Path());
  StoreCategory(0, "Suppe");
  EXPECT_EQ(dir.Read("DATEN/REZEPTE.KAT"), Table({"Suppe"})) << "a missing table is made";
  dir.Write("DATEN/REZEPTE.KAT", Table({"Suppe", "Fisch"}));
  testhook::FailAtFileStep(0);  // only counts
  StoreCategory(0, "Brot");
  EXPECT_EQ(testhook::FileStepsCounted(), 1) << "one replacement: a kill never leaves the table unsorted";
  EXPECT_EQ(dir.Read("DATEN/REZEPTE.KAT"), Table({"Brot", "Fisch", "Suppe"}));
  // Record 3 is counted in the sorted file, so it is Suppe that gives way to Aal.
  StoreCategory(3, "Aal");
  EXPECT_EQ(dir.Read("DATEN/REZEPTE.KAT"), Table({"Aal", "Brot", "Fisch"}));
  testing::ExpectOldOrNewAfterAnyPowerCut(
      dir.Path(), [] { StoreCategory(0, "Zander"); }, [&dir] { return dir.Read("DATEN/REZEPTE.KAT"); },
      [] { RecoverInterruptedWork("."); });
  EXPECT_EQ(dir.Read("DATEN/REZEPTE.KAT"), Table({"Aal", "Brot", "Fisch", "Zander"}));
}

}  // namespace
}  // namespace tellario
