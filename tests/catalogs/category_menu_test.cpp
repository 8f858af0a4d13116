/*
 * Runs the category dialogs on scripted keys and then compares the bytes of DATEN/REZEPTE.KAT.
 * Keys and typed text are queued before the call, since a dialog does not return until they have
 * led it to its end. The table is a plain run of 11-byte records without separators, so sizes and
 * offsets are multiples of 11. Several tests also check that the work files of the lists are gone
 * afterwards.
 */
#include "catalogs/category_menu.h"

#include <gtest/gtest.h>

#include "base/config.h"
#include "catalogs/category_table.h"
#include "tests/support/testkit.h"

namespace tellario {
namespace {

using testing::Cp;

class CategoryDialogs : public testing::ConsoleTest {
 protected:
  CategoryDialogs() {
    Config().UmlautConverter = " ";
    InitialisePaths(dir_.Path());
  }
  // Joins the records in the order given and does not sort, so an expected table must be written
  // in its sorted order.
  static std::string Table(std::initializer_list<const char*> names) {
    std::string t;
    for (const char* n : names) t += CategoryRecord(Cp(n));
    return t;
  }
  void WriteTable(std::string_view bytes) { dir_.Write("DATEN/REZEPTE.KAT", bytes); }
  std::string ReadTable() { return dir_.Read("DATEN/REZEPTE.KAT"); }
  bool NoListFilesLeft() { return !dir_.Exists("KAT.$$$") && !dir_.Exists("KATBEARB.$$$"); }

  testing::TempProgramDir dir_;
};

TEST_F(CategoryDialogs, WithoutTheFilePickingAndChangingReportAndAddingCreatesIt) {
  // This Esc answers the notice about the missing file, not a list.
  Keys({"Esc"});
  EXPECT_EQ(PickCategory(false), "#ERROR#");
  EXPECT_TRUE(ShownAtLastKey("Keine Kategorie-Datenbank gefunden !  Drück <ESC>"));
  Keys({"Esc"});
  EXPECT_FALSE(EditCategory(false));
  EXPECT_FALSE(dir_.Exists("DATEN/REZEPTE.KAT"));

  Type("suppe");
  Keys({"Enter"});
  EditCategory(true);
  EXPECT_EQ(ReadTable(), "Suppe      ");
  EXPECT_TRUE(NoListFilesLeft());
}

TEST_F(CategoryDialogs, AddingStopsAtTwoHundredRecords) {
  std::string table;
  // Numbers from 100 to 298 keep the names equally long and already in order. 199 records are 2189
  // bytes, so the new last one starts there and makes 2200.
  for (int i = 0; i < 199; ++i) table += CategoryRecord("K" + std::to_string(100 + i));
  WriteTable(table);
  Type("zimt");
  Keys({"Enter"});
  EditCategory(true);
  ASSERT_EQ(ReadTable().size(), 2200u);
  EXPECT_EQ(ReadTable().substr(2189), "Zimt       ");

  Keys({"Esc"});  // the notice waits for Esc; no name is asked for
  EditCategory(true);
  EXPECT_EQ(ReadTable().size(), 2200u);
  EXPECT_TRUE(ShownAtLastKey("Max. Anzahl Kategorien erreicht !  Drück <ESC>"));
}

TEST_F(CategoryDialogs, TheFirstCharacterTypedIsCapitalised) {
  // Only the very first character counts: in " suppe" that is the blank, which is then trimmed,
  // and the s stays small. An empty name is stored as eleven blanks.
  struct Case {
    const char* typed;
    const char* stored;
  } cases[] = {{"überbacken", "Überbacken "}, {" suppe", "suppe      "}, {"", "           "}};
  for (const auto& c : cases) {
    WriteTable("");
    Type(c.typed);
    Keys({"Enter"});
    EditCategory(true);
    EXPECT_EQ(ReadTable(), Cp(c.stored)) << c.typed;
  }
}

TEST_F(CategoryDialogs, EscLeavesTheTableAndF1KeepsEditing) {
  WriteTable(Table({"Fisch"}));
  // Typed into the form but not confirmed, so Obst must not reach the table.
  Type("Obst");
  Keys({"F1", "Esc", "Esc"});  // help, leave help, leave the form
  EditCategory(true);
  EXPECT_EQ(ReadTable(), Table({"Fisch"}));
}

TEST_F(CategoryDialogs, MenuChangesANameAndReSortsUntilEscInTheList) {
  WriteTable(Table({"Apfel", "Zucchini"}));
  Keys({"Enter",          // menu entry 1: Kategorie editieren
        "Down", "Enter",  // Zucchini
        "Ctrl+Y"});
  // Ctrl+Y has emptied the field by now; otherwise the new name would be mixed with Zucchini.
  Type("birne");
  Keys({"Enter",  // stored and sorted; the list comes again
        "Esc",    // leaves the list
        "Esc"});  // leaves the menu
  CategoryMenu();
  EXPECT_EQ(ReadTable(), Table({"Apfel", "Birne"}));
  EXPECT_TRUE(NoListFilesLeft());
}

TEST_F(CategoryDialogs, DeletingRemovesDuplicatesWithoutAskingAgain) {
  WriteTable(Table({"Fisch", "Salat", "Salat", "Suppe"}));
  // The bar stands on the first of two equal records, and this one Enter removes both.
  Keys({"Down", "Enter"});
  DeleteCategory();
  EXPECT_EQ(ReadTable(), Table({"Fisch", "Suppe"}));
  Keys({"Esc"});
  DeleteCategory();
  EXPECT_EQ(ReadTable(), Table({"Fisch", "Suppe"}));
  EXPECT_TRUE(NoListFilesLeft());
}

TEST_F(CategoryDialogs, PickerReturnsTheTrimmedNameAndDoesNotFollowTheDatabase) {
  WriteTable(Table({"Fisch", "Salat", "Suppe"}));
  // Another database is made current, yet the names still have to come from REZEPTE.KAT.
  SetCurrentDatabase("ANDERE");
  Keys({"Down", "Down", "Enter"});
  // The record's six padding blanks are not part of the result.
  EXPECT_EQ(PickCategory(true), "Suppe");
  EXPECT_TRUE(CursorVisible());
  Keys({"Esc"});
  EXPECT_EQ(PickCategory(false), "#ERROR#");
  EXPECT_TRUE(NoListFilesLeft());
}

TEST_F(CategoryDialogs, AnEmptyTableOffersNothingToChoose) {
  WriteTable("");
  // Enter on a list without lines must give the same answer as Esc, not an empty name.
  Keys({"Enter"});
  EXPECT_EQ(PickCategory(false), "#ERROR#");
  Keys({"Enter"});
  DeleteCategory();
  EXPECT_EQ(ReadTable(), "");
}

}  // namespace
}  // namespace tellario
