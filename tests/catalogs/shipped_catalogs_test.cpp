// The catalogs the installation ships must be in the tables' own format and order.
#include <gtest/gtest.h>

#include <set>

#include "base/fileutil.h"
#include "base/textutil.h"
#include "catalogs/category_table.h"
#include "catalogs/unit_table.h"

namespace tellario {
namespace {

// Reads from the source tree, not from a temporary directory. A failed read is reported but does
// not stop the test, so the caller goes on with whatever bytes were delivered.
std::string Shipped(const char* name) {
  std::string bytes;
  EXPECT_TRUE(ReadWholeFile(std::string(TELLARIO_SOURCE_DIR) + "/data/DATEN/" + name, bytes)) << name;
  return bytes;
}

TEST(ShippedCatalogs, CategoryTableIsSortedWholeRecordsOfSingleWords) {
  const std::string table = Shipped("REZEPTE.KAT");
  EXPECT_EQ(table.size() % kCategoryRecordBytes, 0u);
  EXPECT_GE(CategoryCount(table), 40);
  EXPECT_LE(CategoryCount(table), kCategoryCapacity);
  // Sorting must change nothing, as the shipped bytes have to be in the order that a later store
  // would give them.
  EXPECT_EQ(SortedCategoryTable(table), table);
  for (const auto& r : CategoryRecords(table)) {
    const std::string name = Trim(r);
    EXPECT_FALSE(name.empty());
    EXPECT_EQ(name.find(' '), std::string::npos) << name;  // recipes split categories at spaces
    // Trimming and padding again must give the same bytes, which rules out a record with leading
    // spaces.
    EXPECT_EQ(CategoryRecord(name), r);
  }
}

void ExpectUnitTable(const char* file, std::initializer_list<const char*> mustHave) {
  const std::string table = Shipped(file);
  const auto lines = UnitLines(table);
  EXPECT_EQ(UnitTableBytes(lines), table) << file;  // CR LF throughout
  EXPECT_EQ(SortedUnitLines(lines), lines) << file;
  std::set<std::string> abbreviations;
  for (const auto& l : lines) {
    // Each line is what the entry form writes: a two-character code and a description.
    const UnitEntry u = UnitOfChoice("1   " + Trim(l));
    // The "1   " put before the trimmed line imitates a pick list row, whose first four columns
    // hold the number. Taking the row apart and building the line again must give the same bytes,
    // so wrong padding or an overlong description shows up here.
    EXPECT_EQ(UnitLine(u.Abbreviation, u.Description), l) << file;
    EXPECT_FALSE(u.Description.empty()) << l;
    // The insertion reports false for a code already in the set. Codes are compared with their
    // case, so t and T in MM.MAS are two different units.
    EXPECT_TRUE(abbreviations.insert(u.Abbreviation).second) << "twice: " << l;
  }
  for (const char* a : mustHave) EXPECT_TRUE(abbreviations.count(a)) << file << " lacks " << a;
}

TEST(ShippedCatalogs, UnitTablesAreSortedFormLinesWithTheExpectedCodes) {
  ExpectUnitTable("TL.MAS", {"TL", "EL", "g", "kg", "ml", "l", "Pr", "St", "Bd", "Pk", "Ds", "Ms", "Ta", "Sc", "Ze"});
  ExpectUnitTable(
      "MM.MAS", {"x",  "ts", "tb", "t",  "T",  "pn", "dr", "ds", "c",  "oz", "lb", "g",  "kg", "ml", "l",  "pt", "qt",
                 "ga", "fl", "sm", "md", "lg", "cn", "pk", "ct", "sl", "bn", "ea", "cb", "cl", "dl", "mg", "cg", "dg"});
}

}  // namespace
}  // namespace tellario
