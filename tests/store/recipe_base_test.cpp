#include "store/recipe_base.h"

#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <stop_token>

#include "platform/cp437.h"
#include "store/recipe_reader.h"
#include "store/record_batch.h"
#include "tests/support/testkit.h"

namespace tellario {
namespace {

using testing::TempProgramDir;

RecipeFiles Files() { return DatabaseFiles("DATEN/", "REZEPTE"); }

IngredientSlot Slot(std::string amount, std::string unit, std::string name) { return {amount, unit, name}; }
IngredientSlot Heading(std::string text) { return {"", "", std::string(1, HeadingMark) + text}; }

// amount padded to 7, 0x1E, unit padded to 2, 0x1F, name.
std::string Entry(std::string amount, std::string unit, std::string name) {
  amount.resize(7, ' ');
  unit.resize(2, ' ');
  return amount + AmountSeparator + unit + UnitSeparator + name;
}

TEST(RecipeRecord, AppendWritesTheRecordByteForByte) {
  TempProgramDir dir;
  Recipe r;
  r.Title = std::string(59, 'T');
  r.Categories = {"Kategorie01", "Kategorie02", "Kategorie03", "Kategorie04", "Kategorie05"};
  r.Portions = "4";
  r.PortionKind = "Personen";
  r.Ingredients = {Slot("250", "g", "Mehl")};
  r.Preparation = {"Rühren."_cp.str(), ""};
  AppendRecipe(Files(), r);
  AppendRecipe(Files(), r);

  std::string expected = std::string(59, 'T') + " ";
  expected += "Kategorie01 Kategorie02 Kategorie03 Kategorie04 Kategorie05 " + std::string(25, ' ');
  expected += "4   Personen   0    ";
  expected += "0        9        0        17       " + std::string(17, '#');
  ASSERT_EQ(expected.size(), kRecordSize);
  const std::string second = expected.substr(0, 165) + "9        9        17       17       " + std::string(17, '#');
  EXPECT_EQ(dir.Read("DATEN/REZEPTE.IND"), expected + second);
  EXPECT_EQ(dir.Read("DATEN/REZEPTE.DAT"), "Rühren.\x12\x12Rühren.\x12\x12"_cp.str());
  EXPECT_EQ(dir.Read("DATEN/REZEPTE.ZUT").substr(0, 17), Entry("250", "g", "Mehl") + PairSeparator + LineEnd);
  EXPECT_EQ(RecipeCount(Files().IndexFile), 2);
}

struct BlockCase {
  const char* what;
  std::vector<IngredientSlot> slots;
  std::string block;
};

TEST(RecipeRecord, IngredientBlockLayout) {
  const std::string h1 = std::string(1, HeadingMark) + "Teig", h2 = std::string(1, HeadingMark) + "Guss";
  const std::string a = Entry("250", "g", "Mehl"), b = Entry("2", "", "Eier"), c = Entry("1", "Pr", "Salz");
  const std::string e = {LineEnd};
  const std::string p = {PairSeparator};
  const std::vector<BlockCase> cases = {
      {"no ingredients", {}, e},
      {"only blank slots", {Slot(" ", "  ", "   "), Slot("", "", "")}, e},
      {"only headings", {Heading("Teig"), Heading("Guss")}, h1 + e + h2 + e + e},
      {"a one-letter heading kept, one without text left out",
       {Heading("A"), Heading(" "), Heading("")},
       std::string(1, HeadingMark) + "A" + e + e},
      {"pairs", {Slot("250", "g", "Mehl"), Slot("2", "", "Eier")}, a + p + b + e + e},
      {"odd number",
       {Slot("250", "g", "Mehl"), Slot("2", "", "Eier"), Slot("1", "Pr", "Salz")},
       a + p + b + e + c + p + e},
      {"heading after a lone entry",
       {Slot("250", "g", "Mehl"), Heading("Teig"), Slot("2", "", "Eier")},
       a + p + e + h1 + e + b + p + e},
      {"blank slots skipped, amount alone kept",
       {Slot(" 250 ", " g ", " Mehl "), Slot("", " ", ""), Slot("3", "", "")},
       a + p + Entry("3", "", "") + e + e},
  };
  for (const auto& tc : cases) EXPECT_EQ(BuildIngredientBlock(tc.slots), tc.block) << tc.what;
}

TEST(RecipeRecord, ReadRecipeLinesSplitsAndJoinsPairs) {
  TempProgramDir dir;
  Recipe r;
  r.Title = "Kuchen";
  r.Categories = {"Obst Kuchen", "Backen"};
  r.Ingredients = {Slot("250", "g", "Mehl"), Slot("2", "", "Eier"), Slot("1", "Pr", "Salz")};
  r.Preparation = {"Alles mischen.", "", "Backen."};
  const RecipeIndexRecord rec = AppendRecipe(Files(), r);
  const RecipeLines lines = ReadRecipeLines(Files(), rec);
  EXPECT_TRUE(lines.Complete);
  const std::string a = Entry("250", "g", "Mehl"), b = Entry("2", "", "Eier"), c = Entry("1", "Pr", "Salz");
  ASSERT_EQ(lines.Ingredients.size(), 2u);  // the lone last entry gives no empty line after it
  EXPECT_EQ(lines.Ingredients[0], a + std::string(38 - a.size(), ' ') + " " + b + std::string(38 - b.size(), ' '));
  EXPECT_EQ(lines.Ingredients[1], c + std::string(38 - c.size(), ' ') + " " + std::string(38, ' '));
  EXPECT_EQ(lines.Preparation, (std::vector<std::string>{"Alles mischen.", "", "Backen."}));
  EXPECT_EQ(rec.CategoryNames(), (std::vector<std::string>{"Obst", "Kuchen", "Backen"}));

  Recipe empty;
  empty.Title = "Leer";
  const RecipeIndexRecord none = AppendRecipe(Files(), empty);
  EXPECT_EQ(none.TextBlock().Length, 0);
  EXPECT_EQ(none.IngredientBlock().Length, 1);
  const RecipeLines noLines = ReadRecipeLines(Files(), none);
  EXPECT_EQ(noLines.Ingredients, std::vector<std::string>{""});
  EXPECT_TRUE(noLines.Preparation.empty());
}

IngredientSlot At(int column, IngredientSlot slot) {
  slot.Column = column;
  return slot;
}

TEST(RecipeRecord, ParseIngredientBlockIsTheInverseOfBothLayouts) {
  const std::vector<IngredientSlot> paired = {Slot("250", "g", "Mehl"), Heading("Teig"),  Slot("2", "", "Eier"),
                                              Slot("1", "Pr", "Salz"),  Slot("", "", ""), Slot("3", "", "")};
  const std::vector<IngredientSlot> read = ParseIngredientBlock(BuildIngredientBlock(paired));
  const std::vector<IngredientSlot> expected = {At(1, Slot("250", "g", "Mehl")), At(1, Heading("Teig")),
                                                At(1, Slot("2", "", "Eier")), At(2, Slot("1", "Pr", "Salz")),
                                                At(1, Slot("3", "", ""))};
  EXPECT_EQ(read, expected);
  // Written again with the columns read, the same entries stand on the same lines.
  EXPECT_EQ(ParseIngredientBlock(BuildIngredientBlock(read)), read);

  // The import's layout: single entries stay single, a heading may stand in the second column.
  const std::vector<IngredientSlot> laidOut = {At(1, Slot("1", "kg", "Kartoffeln")), At(1, Slot("1", "", "Zwiebel")),
                                               At(2, Heading("Sauce:")), At(2, Slot("5", "EL", "Essig"))};
  const std::string block = BuildIngredientBlock(laidOut);
  EXPECT_EQ(block, Entry("1", "kg", "Kartoffeln") + LineEnd + Entry("1", "", "Zwiebel") + PairSeparator + HeadingMark +
                       "Sauce:" + LineEnd + Entry("5", "EL", "Essig") + LineEnd);
  std::vector<IngredientSlot> back = laidOut;
  back[3].Column = 1;  // a second column with nothing before it starts its own line
  EXPECT_EQ(ParseIngredientBlock(block), back);
  EXPECT_EQ(BuildIngredientBlock(ParseIngredientBlock(block)), block);
}

TEST(RecipeRecord, ReadRecipeGivesBackWhatWasAppended) {
  TempProgramDir dir;
  Recipe r;
  r.Title = "Kartoffelsalat \"Omas Art\""_cp;
  r.Categories = {"Salat", "Beilage", "Kartoffeln", "Sommer", "Vegetarisch", "Buffet"};
  r.Portions = "6";
  r.PortionKind = "Personen";
  r.Ingredients = {At(1, Slot("1", "kg", "Kartoffeln")), At(2, Slot("1", "", "Zwiebel")), At(1, Heading("Soße:"_cp)),
                   At(1, Slot("125", "ml", "Brühe")), At(2, Slot("", "", "Salz"))};
  r.Preparation = {"", "Kartoffeln kochen.", "", "", "Mischen. "};
  const RecipeIndexRecord rec = AppendRecipe(Files(), r);
  Recipe back;
  EXPECT_TRUE(ReadRecipe(Files(), rec, back));
  EXPECT_EQ(back, r);

  // A block that runs past the end of its file: what can be read, and false.
  RecipeIndexRecord broken = rec;
  broken.SetNumber(field::kTextLength, 100000);
  EXPECT_FALSE(ReadRecipe(Files(), broken, back));
  EXPECT_EQ(back.Ingredients, r.Ingredients);
  EXPECT_EQ(back.Preparation, r.Preparation);
}

TEST(RecipeRecord, StructureBytesInsideTextsCannotSplitARecipe) {
  TempProgramDir dir;
  const std::string bytes = {LineEnd, PairSeparator, AmountSeparator, UnitSeparator};
  Recipe r;
  r.Title = "Quark";
  // A heading mark inside an entry is blanked too; only a name's first byte makes a heading.
  r.Ingredients = {At(1, Slot("1" + bytes, "g" + bytes, "Quark" + bytes + HeadingMark + "fein")),
                   At(2, Heading("Teig" + bytes + HeadingMark + "x"))};
  r.Preparation = {"R" + bytes + "ühren"_cp, "§ 1"_cp};
  Recipe back;
  ASSERT_TRUE(ReadRecipe(Files(), AppendRecipe(Files(), r), back));
  EXPECT_EQ(back.Ingredients,
            (std::vector<IngredientSlot>{At(1, Slot("1", "g", "Quark     fein")), At(2, Heading("Teig     x"))}));
  EXPECT_EQ(back.Preparation, (std::vector<std::string>{"R    ühren"_cp, "§ 1"_cp}));
}

// A damaged block can hold the bytes that structure it inside an entry: the
// recipe read from it is written and read back the same.
TEST(RecipeRecord, DamagedEntryReadsBackTheSameAfterAWrite) {
  TempProgramDir dir;
  const std::string heading(1, HeadingMark);
  const std::vector<std::string> lines = {
      Entry("1", "g", "Salz") + AmountSeparator,
      Entry("1", "g", AmountSeparator + std::string("Salz") + UnitSeparator + "fein"),
      "1      " + std::string{AmountSeparator, AmountSeparator} + "g" + UnitSeparator + "Zucker",
      heading + AmountSeparator + "Teig" + UnitSeparator,
      Entry("2", "", heading + "Eier") + PairSeparator + Entry("3", "EL", "Milch" + std::string(1, PairSeparator)),
      Entry("", "", std::string(1, AmountSeparator)),
      heading,
      heading + "   " + UnitSeparator,
  };
  for (const std::string& line : lines) {
    Recipe r;
    r.Title = "Kaputt";
    r.Ingredients = ParseIngredientBlock(line + LineEnd);
    Recipe back;
    ASSERT_TRUE(ReadRecipe(Files(), AppendRecipe(Files(), r), back));
    EXPECT_EQ(back.Ingredients, r.Ingredients) << ::testing::PrintToString(line);
  }
}

TEST(RecipeRecord, HowAnIngredientBlockEnds) {
  using enum IngredientsEnd;
  const std::vector<std::pair<std::string, IngredientsEnd>> cases = {
      {"", kLastLine},
      {"\x12", kEmptyLine},
      {"a\x12", kLastLine},
      {"a\x12\x12", kEmptyLine},
      {"a\x12\x12"
       "b",
       kEmptyLine},
      {"a\x12"
       "b",
       kLastLine},
  };
  for (const auto& [block, end] : cases) EXPECT_EQ(IngredientsEndOf(block), end) << block;
}

TEST(RecipeRecord, SplitBlockLinesIgnoresBytesAfterTheLastLineEnd) {
  EXPECT_EQ(SplitBlockLines("a\x12\x12"
                            "b"),
            (std::vector<std::string>{"a", ""}));
  EXPECT_TRUE(SplitBlockLines("").empty());
}

TEST(RecipeRecord, RecordAccessByNumber) {
  TempProgramDir dir;
  Recipe r;
  for (const char* title : {"Eins", "Zwei", "Drei"}) {
    r.Title = title;
    AppendRecipe(Files(), r);
  }
  const std::string ind = Files().IndexFile;
  EXPECT_EQ(ReadRecordPiece(ind, 2, 0, 4), "Zwei");
  EXPECT_TRUE(SetMarkFlag(ind, 2, kMarked));
  EXPECT_TRUE(SetDeleteFlag(ind, 3));
  RecipeIndexRecord rec;
  ASSERT_TRUE(ReadRecord(ind, 2, rec));
  EXPECT_TRUE(rec.Marked());
  ASSERT_TRUE(ReadRecord(ind, 3, rec));
  EXPECT_EQ(rec.DeleteFlag(), kToBeDropped);
  rec.SetField(field::kTitle, "Vier");
  EXPECT_TRUE(WriteRecord(ind, 1, rec));
  EXPECT_EQ(ReadRecordPiece(ind, 1, 0, 4), "Vier");
  EXPECT_FALSE(ReadRecord(ind, 4, rec));
  EXPECT_FALSE(ReadRecord(ind, 0, rec));
  EXPECT_EQ(RecipeCount("DATEN/FEHLT.IND"), 0);

  // Writers never write outside the records there are, nor create a file.
  const std::string before = dir.Read("DATEN/REZEPTE.IND");
  EXPECT_FALSE(SetMarkFlag(ind, 4, kMarked));
  EXPECT_FALSE(SetDeleteFlag(ind, 0));
  EXPECT_FALSE(WriteRecord(ind, 5, rec));
  // A garbage number whose position would wrap round to record 2, and the largest one.
  for (const long n : {84618092081236477L, std::numeric_limits<long>::max()}) {
    EXPECT_FALSE(SetMarkFlag(ind, n, kMarked)) << n;
    EXPECT_FALSE(ReadRecord(ind, n, rec)) << n;
    EXPECT_EQ(ReadRecordPiece(ind, n, 0, 4), "") << n;
  }
  EXPECT_EQ(dir.Read("DATEN/REZEPTE.IND"), before);
  EXPECT_FALSE(SetMarkFlag("DATEN/FEHLT.IND", 1, kMarked));
  EXPECT_FALSE(dir.Exists("DATEN/FEHLT.IND"));
}

// Every record is read once, in its place, whether one thread reads a few
// pieces or the cores read many; a file shorter than asked gives what it holds.
TEST(RecipeRecord, TitleInitialsFromPiecesReadOnEveryCore) {
  TempProgramDir dir;
  const std::string ind = "DATEN/REZEPTE.IND";
  for (const std::size_t count : {std::size_t{1}, std::size_t{301}, std::size_t{64 * 300 + 7}}) {
    std::string index(count * kRecordSize, ' '), expected(count, '\0');
    for (std::size_t i = 0; i < count; ++i) index[i * kRecordSize] = expected[i] = static_cast<char>('A' + i * 7 % 26);
    dir.Write(ind, index);
    EXPECT_EQ(TitleInitials(ind, count), expected) << count;
    std::atomic<std::size_t> given = 0;  // the pieces come on several threads
    EXPECT_TRUE(ReadRecordPieces(ind, count, [&](std::size_t, std::string_view records) { given += records.size(); }));
    EXPECT_EQ(given, index.size());
    dir.Write(ind, index.substr(0, (count - 1) * kRecordSize + 100));  // the last record cut short
    expected.back() = '\0';
    EXPECT_EQ(TitleInitials(ind, count), expected) << count;
    EXPECT_FALSE(ReadRecordPieces(ind, count, [](std::size_t, std::string_view) {}));
  }
  std::stop_source stopped;
  stopped.request_stop();
  EXPECT_EQ(TitleInitials(ind, 2, stopped.get_token()), std::string(2, '\0'));
  EXPECT_EQ(TitleInitials("DATEN/FEHLT.IND", 2), std::string(2, '\0'));
}

TEST(RecipeRecord, LowerCaseFilesFromDosMediaAreFound) {
  TempProgramDir dir;
  Recipe r;
  r.Title = "Alt";
  AppendRecipe(DatabaseFiles("DATEN/", "rezepte"), r);
  EXPECT_TRUE(RecipeFilesExist(Files()));
  EXPECT_EQ(RecipeCount(Files().IndexFile), 1);
  AppendRecipe(Files(), r);
  EXPECT_EQ(RecipeCount("DATEN/rezepte.ind"), 2);
}

TEST(RecipeRecord, DamagedFilesAreReadWithinBounds) {
  TempProgramDir dir;
  Recipe r;
  r.Title = "Kaputt";
  r.Ingredients = {Slot("1", "", "Ei")};
  r.Preparation = {"Zeile eins", "Zeile zwei"};
  RecipeIndexRecord rec = AppendRecipe(Files(), r);

  // Block reaching beyond the end of the file: the readable part, no more.
  rec.SetNumber(field::kTextLength, 500);
  RecipeLines lines = ReadRecipeLines(Files(), rec);
  EXPECT_FALSE(lines.Complete);
  EXPECT_EQ(lines.Preparation, (std::vector<std::string>{"Zeile eins", "Zeile zwei"}));
  rec.SetNumber(field::kTextOffset, 100000);
  EXPECT_TRUE(ReadRecipeLines(Files(), rec).Preparation.empty());

  // Number fields that are not numbers: the block is unreadable, not guessed.
  for (const char* bad : {"12x", "", "-5", "1 2", "+7"}) {
    rec.SetField(field::kIngredientOffset, bad);
    EXPECT_FALSE(rec.IngredientBlock().Valid) << bad;
    lines = ReadRecipeLines(Files(), rec);
    EXPECT_FALSE(lines.Complete);
    EXPECT_TRUE(lines.Ingredients.empty());
  }
}

// The length field of a record says too much: the block ends where the file's
// next block starts (or the file ends), wherever that is.
TEST(RecipeRecord, BlockIsCutWhereTheNextBlockStarts) {
  TempProgramDir dir;
  std::vector<RecipeIndexRecord> records;
  for (const char* name : {"Eins", "Zwei", "Drei"}) {
    Recipe r;
    r.Title = name;
    r.Ingredients = {Slot("1", "", std::string(name) + "-Zutat")};
    r.Preparation = {std::string(name) + " zubereiten."};
    records.push_back(AppendRecipe(Files(), r));
  }
  Recipe own;
  ASSERT_TRUE(ReadRecipe(Files(), records[0], own));
  const BlockPosition second = records[1].IngredientBlock(), third = records[2].TextBlock();
  struct Case {
    RecordField field;
    long long length;
  };
  const Case cases[] = {
      {field::kIngredientLength, 99999999},                       // past the end of the file
      {field::kIngredientLength, second.Offset + second.Length},  // to the end of the next block exactly
      {field::kTextLength, third.Offset + third.Length},          // over both later blocks
  };
  for (const Case& c : cases) {
    RecipeIndexRecord damaged = records[0];
    damaged.SetNumber(c.field, c.length);
    Recipe back;
    EXPECT_FALSE(ReadRecipe(Files(), damaged, back)) << c.length;
    EXPECT_EQ(back, own) << c.length;
    // The mapped reader of the export cuts the block the same way.
    const RecipeReader reader(Files(), dir.Read("DATEN/REZEPTE.IND"));
    Recipe mapped;
    IngredientsEnd end{};
    EXPECT_FALSE(reader.Read(damaged, mapped, end)) << c.length;
    EXPECT_EQ(mapped, own) << c.length;
    const RecipeLines lines = ReadRecipeLines(Files(), damaged);
    EXPECT_FALSE(lines.Complete);
    EXPECT_EQ(lines.Preparation, own.Preparation);
    EXPECT_EQ(lines.Ingredients.size(), 1u);
  }
  // The last recipe's block ends at the end of the file, as it should.
  Recipe last;
  EXPECT_TRUE(ReadRecipe(Files(), records[2], last));
  EXPECT_EQ(last.Title, "Drei");
}

TEST(RecipeRecord, AppendAfterATornIndexStartsAtARecordBoundary) {
  TempProgramDir dir;
  Recipe r;
  r.Title = "Ganz";
  AppendRecipe(Files(), r);
  std::string ind = dir.Read("DATEN/REZEPTE.IND");
  dir.Write("DATEN/REZEPTE.IND", ind + ind.substr(0, 100));  // a torn second record
  EXPECT_EQ(RecipeCount(Files().IndexFile), 1);
  r.Title = "Neu";
  AppendRecipe(Files(), r);
  EXPECT_EQ(dir.Read("DATEN/REZEPTE.IND").size(), 2 * kRecordSize);
  EXPECT_EQ(ReadRecordPiece(Files().IndexFile, 2, 0, 3), "Neu");
}

}  // namespace
}  // namespace tellario
