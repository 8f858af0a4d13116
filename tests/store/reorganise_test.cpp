#include "store/reorganise.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <string_view>

#include "base/fileutil.h"
#include "base/textutil.h"
#include "base/work_files.h"
#include "platform/cp437.h"
#include "store/record_batch.h"
#include "tests/support/power_loss.h"
#include "tests/support/testkit.h"

namespace tellario {
namespace {

using testing::TempProgramDir;

RecipeFiles Files() { return DatabaseFiles("DATEN/", "REZEPTE"); }

std::string Titles(const std::string& index) {
  std::string out;
  for (std::size_t i = 0; i + kRecordSize <= index.size(); i += kRecordSize)
    out += Trim(index.substr(i, 60), TrimSides::kRight) + "|";
  return out;
}

std::string RecordWith(std::string title, std::string categories) {
  RecipeIndexRecord r;
  r.SetField(field::kTitle, title);
  r.SetField(field::kCategories, categories);
  return r.bytes;
}

std::string SortedTitles(std::vector<std::string> records, SortKey key, std::string* progress = nullptr) {
  std::string index;
  for (const auto& r : records) index += r;
  std::string shown;
  SortRecords(index, static_cast<long>(records.size()), key, [&shown](char c) { shown += c; });
  if (progress) *progress = shown;
  return Titles(index);
}

TEST(SortRecords, CodePageOrderAndTies) {
  EXPECT_EQ(SortedTitles({RecordWith("Zwiebelkuchen", ""), RecordWith("apfelstrudel", ""),
                          RecordWith("Äpfel im Schlafrock"_cp, "")},
                         SortKey::kTitle),
            "Zwiebelkuchen|apfelstrudel|" + "Äpfel im Schlafrock"_cp + "|");
  // Equal titles: the categories decide, then the rest of the record.
  std::string a = RecordWith("Kuchen", "Obst"), b = RecordWith("Kuchen", "Back"), c = RecordWith("Kuchen", "Back");
  c[field::kPortions.Offset] = '2';
  b[field::kPortions.Offset] = '1';
  std::string index = c + a + b;
  SortRecords(index, 3, SortKey::kTitle, [](char) {});
  EXPECT_EQ(index, b + c + a);
  // By categories: only bytes 60-119 count; a stable order is not promised.
  EXPECT_EQ(
      SortedTitles({RecordWith("A", "Suppe"), RecordWith("B", "Fisch"), RecordWith("C", "Brot")}, SortKey::kCategories),
      "C|B|A|");
}

TEST(SortRecords, PassesAndProgressCharacters) {
  std::string progress;
  EXPECT_EQ(SortedTitles({RecordWith("B", "")}, SortKey::kTitle, &progress), "B|");
  EXPECT_EQ(progress, "");
  EXPECT_EQ(SortedTitles({RecordWith("B", ""), RecordWith("A", "")}, SortKey::kTitle, &progress), "A|B|");
  EXPECT_EQ(progress, "/");
  std::vector<std::string> many;
  for (int i = 40; i > 0; --i) many.push_back(RecordWith("", ZeroPad(i, 3)));
  std::string expected;
  for (int i = 1; i <= 40; ++i) expected += "|";
  EXPECT_EQ(SortedTitles(many, SortKey::kTitle, &progress), expected);
  EXPECT_EQ(progress, "/");  // one pass
  EXPECT_EQ(SortedTitles(many, SortKey::kCategories, &progress), expected);
  EXPECT_EQ(progress, "/-\\|/");  // gaps 20, 10, 5, 2, 1
}

// Shell's sort with halving gaps comparing the bytes [offset, offset + width)
// of the records: the order both sorts must keep.
std::string ShellSorted(std::vector<std::string> records, std::size_t offset, std::size_t width) {
  const long count = static_cast<long>(records.size());
  const auto less = [&](long a, long b) {
    return records[static_cast<std::size_t>(a)].compare(offset, width, records[static_cast<std::size_t>(b)], offset,
                                                        width) < 0;
  };
  for (long gap = count / 2; gap > 0; gap /= 2)
    for (long a = gap; a < count; ++a)
      for (long c = a - gap; c >= 0 && less(c + gap, c); c -= gap)
        std::swap(records[static_cast<std::size_t>(c + gap)], records[static_cast<std::size_t>(c)]);
  std::string index;
  for (const auto& r : records) index += r;
  return index;
}

TEST(SortRecords, BothSortsGiveShellsOrder) {
  std::mt19937 random(7);
  const auto number = [&random](int high) { return std::uniform_int_distribution<int>(0, high)(random); };
  std::vector<std::string> randomKeys, equalKeys, alternating, reversed;
  for (int i = 0; i < 3001; ++i) {
    // Few distinct categories, so that many records share a key; the title tells them apart.
    const std::string title = ZeroPad(i, 5);
    randomKeys.push_back(RecordWith(std::string(1, static_cast<char>('A' + number(25))) + ZeroPad(number(99), 2),
                                    ZeroPad(number(9), 1)));
    // Equal titles and categories, and whole records that are equal: the rest of the record decides, or nothing.
    std::string same = RecordWith("Kuchen", number(1) == 0 ? "Obst" : "Back");
    same[field::kTextOffset.Offset] = static_cast<char>('0' + number(2));
    equalKeys.push_back(same);
    // Two groups alternating by place: the pattern on which Shell's gaps go quadratic.
    alternating.push_back(RecordWith((i % 2 == 0 ? "A" : "B") + ZeroPad(i / 2, 5), i % 2 == 0 ? "Suppe" : "Brot"));
    reversed.push_back(RecordWith(title, ZeroPad(3000 - i, 5).substr(0, 3)));
  }
  // Odd and even counts take different gaps.
  std::vector<std::string> even(randomKeys.begin(), randomKeys.end() - 1);
  for (const auto& records : {randomKeys, equalKeys, alternating, reversed, even}) {
    for (const SortKey key : {SortKey::kTitle, SortKey::kCategories}) {
      std::string index;
      for (const auto& r : records) index += r;
      SortRecords(index, static_cast<long>(records.size()), key, [](char) {});
      // Compared whole: the records are too long to print.
      if (key == SortKey::kTitle)
        EXPECT_TRUE(index == ShellSorted(records, 0, kRecordSize));
      else
        EXPECT_TRUE(index == ShellSorted(records, field::kCategories.Offset, 60));
    }
  }
}

// A small RecipeBase: titles with their marks and drop flags, plus bytes no
// record points to.
struct Fixture {
  TempProgramDir dir;
  explicit Fixture(const std::vector<std::string>& titles) {
    for (const auto& t : titles) {
      Recipe r;
      r.Title = t;
      r.Categories = {"Kat"};
      r.Ingredients = {{"1", "kg", t + "-Zutat"}, {"2", "", "Ei"}};
      r.Preparation = {t + " zubereiten.", "Fertig."};
      AppendRecipe(Files(), r);
      AppendText("unreferenced");
    }
  }
  void AppendText(const std::string& bytes) const {
    dir.Write("DATEN/REZEPTE.DAT", dir.Read("DATEN/REZEPTE.DAT") + bytes);
  }
  // Title -> its lines, as every record of the current files reads them.
  std::map<std::string, std::string> Contents() const {
    std::map<std::string, std::string> out;
    const long n = RecipeCount(Files().IndexFile);
    for (long i = 1; i <= n; ++i) {
      RecipeIndexRecord rec;
      EXPECT_TRUE(ReadRecord(Files().IndexFile, i, rec));
      const RecipeLines lines = ReadRecipeLines(Files(), rec);
      EXPECT_TRUE(lines.Complete) << rec.Title();
      std::string text;
      for (const auto& l : lines.Ingredients) text += l + "\n";
      for (const auto& l : lines.Preparation) text += l + "\n";
      out[Trim(rec.Title(), TrimSides::kRight) + std::string(1, rec.MarkFlag())] = text;
    }
    return out;
  }
};

TEST(RebuildRecipeBase, DeleteMarkedKeepsOrderAndCompacts) {
  Fixture f({"Eins", "Zwei", "Drei", "Vier"});
  EXPECT_TRUE(SetMarkFlag(Files().IndexFile, 2, kMarked));
  EXPECT_TRUE(SetMarkFlag(Files().IndexFile, 4, kMarked));
  auto before = f.Contents();
  const ReorganiseResult r = RebuildRecipeBase(Files(), "DATEN/", ReorganiseMode::kDeleteMarked);
  EXPECT_EQ(r.Kept, 2);
  EXPECT_EQ(r.Dropped, 2);
  EXPECT_EQ(Titles(f.dir.Read("DATEN/REZEPTE.IND")), "Eins|Drei|");
  before.erase("ZweiM");
  before.erase("VierM");
  EXPECT_EQ(f.Contents(), before);
  EXPECT_EQ(f.dir.Read("DATEN/REZEPTE.DAT").find("unreferenced"), std::string::npos);
  for (const char* work : {"DATEN/REZEPTE.IN$", "DATEN/REZEPTE.DA$", "DATEN/REZEPTE.ZU$", "DATEN/AENDERN.OK$"})
    EXPECT_FALSE(f.dir.Exists(work)) << work;
}

TEST(RebuildRecipeBase, NoneMarkedChangesOnlyTheUnreferencedBytes) {
  Fixture f({"Eins", "Zwei"});
  const std::string index = f.dir.Read("DATEN/REZEPTE.IND");
  (void)RebuildRecipeBase(Files(), "DATEN/", ReorganiseMode::kDeleteMarked);
  const std::string prep1 =
      "Eins zubereiten.\x12"
      "Fertig.\x12";
  const std::string prep2 =
      "Zwei zubereiten.\x12"
      "Fertig.\x12";
  EXPECT_EQ(f.dir.Read("DATEN/REZEPTE.DAT"), prep1 + prep2);
  const std::string newIndex = f.dir.Read("DATEN/REZEPTE.IND");
  EXPECT_EQ(newIndex.substr(0, kRecordSize), index.substr(0, kRecordSize));
  RecipeIndexRecord second{newIndex.substr(kRecordSize)};
  EXPECT_EQ(second.Field(field::kTextOffset), PadRight(std::to_string(prep1.size()), 9));
  // Everything but the text offset stays as it was.
  EXPECT_EQ(second.bytes.substr(174), index.substr(kRecordSize + 174));
  EXPECT_EQ(second.bytes.substr(0, 165), index.substr(kRecordSize, 165));
}

TEST(RebuildRecipeBase, AllDroppedRemovesTheFiles) {
  Fixture f({"Eins", "Zwei"});
  EXPECT_TRUE(SetDeleteFlag(Files().IndexFile, 1));
  EXPECT_TRUE(SetDeleteFlag(Files().IndexFile, 2));
  (void)RebuildRecipeBase(Files(), "DATEN/", ReorganiseMode::kPurge);
  EXPECT_FALSE(f.dir.Exists("DATEN/REZEPTE.IND"));
  EXPECT_FALSE(f.dir.Exists("DATEN/REZEPTE.DAT"));
  EXPECT_FALSE(f.dir.Exists("DATEN/REZEPTE.ZUT"));
  EXPECT_FALSE(f.dir.Exists("DATEN/REZEPTE.IN$"));
}

TEST(RebuildRecipeBase, PurgeDropsFlaggedRecordAndKeepsTheMarks) {
  Fixture f({"Eins", "Zwei", "Drei"});
  EXPECT_TRUE(SetMarkFlag(Files().IndexFile, 3, kMarked));
  EXPECT_TRUE(SetDeleteFlag(Files().IndexFile, 1));
  (void)RebuildRecipeBase(Files(), "DATEN/", ReorganiseMode::kPurge);
  auto contents = f.Contents();
  ASSERT_EQ(contents.size(), 2u);
  EXPECT_TRUE(contents.count("DreiM"));
  EXPECT_EQ(ReadRecordPiece(Files().IndexFile, 1, 0, 4), "Zwei");
}

TEST(RebuildRecipeBase, DamagedRecordKeepsItsReadablePart) {
  Fixture f({"Eins", "Zwei", "Drei"});
  RecipeIndexRecord rec;
  ASSERT_TRUE(ReadRecord(Files().IndexFile, 3, rec));
  rec.SetNumber(field::kTextLength, 100000);  // reaches beyond the end of .DAT
  EXPECT_TRUE(WriteRecord(Files().IndexFile, 3, rec));
  ASSERT_TRUE(ReadRecord(Files().IndexFile, 2, rec));
  rec.SetField(field::kIngredientOffset, "x");  // not a number
  EXPECT_TRUE(WriteRecord(Files().IndexFile, 2, rec));
  f.dir.Write("DATEN/REZEPTE.IND", f.dir.Read("DATEN/REZEPTE.IND") + "torn");

  const ReorganiseResult r = RebuildRecipeBase(Files(), "DATEN/", ReorganiseMode::kPurge);
  EXPECT_EQ(r.Damaged, (std::vector<long>{2, 3}));
  EXPECT_EQ(r.FirstDamagedTitle, "Zwei");
  EXPECT_EQ(f.dir.Read("DATEN/REZEPTE.IND").size(), 3 * kRecordSize);
  const auto contents = f.Contents();  // every record now reads completely
  EXPECT_EQ(contents.at("Zwei#"), "Zwei zubereiten.\nFertig.\n");
  const std::string drei = contents.at("Drei#");
  EXPECT_TRUE(drei.ends_with("\nDrei zubereiten.\nFertig.\n")) << drei;
}

// A length far too large would carry the next recipes' bytes along for good.
TEST(RebuildRecipeBase, BlockRunningIntoTheNextKeepsOnlyItsOwnPart) {
  Fixture f({"Eins", "Zwei", "Drei"});
  const long long sizeBefore = static_cast<long long>(f.dir.Read("DATEN/REZEPTE.ZUT").size());
  RecipeIndexRecord rec;
  ASSERT_TRUE(ReadRecord(Files().IndexFile, 1, rec));
  rec.SetNumber(field::kIngredientLength, 99999999);
  EXPECT_TRUE(WriteRecord(Files().IndexFile, 1, rec));

  const ReorganiseResult r = RebuildRecipeBase(Files(), "DATEN/", ReorganiseMode::kPurge);
  EXPECT_EQ(r.Damaged, (std::vector<long>{1}));
  EXPECT_EQ(static_cast<long long>(f.dir.Read("DATEN/REZEPTE.ZUT").size()), sizeBefore) << "nothing doubled";
  Recipe eins;
  ASSERT_TRUE(ReadRecord(Files().IndexFile, 1, rec));
  EXPECT_TRUE(ReadRecipe(Files(), rec, eins));
  ASSERT_TRUE(ReadRecord(Files().IndexFile, 2, rec));
  Recipe zwei;
  EXPECT_TRUE(ReadRecipe(Files(), rec, zwei));
  EXPECT_NE(eins.Ingredients, zwei.Ingredients);
  EXPECT_EQ(f.Contents().size(), 3u);
}

// A crash at any write, rename or delete of the reorganisation leaves a
// RecipeBase that, once recovered, holds either all the old recipes or the
// finished result: never a mixture, never a lost recipe.
// The kilobytes of a line of /proc/self/status ("VmRSS:", "VmHWM:").
long StatusKilobytes(std::string_view key) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with(key)) return std::atol(line.c_str() + key.size());
  return 0;
}

// The old blocks stream through the writer's buffer: however large the block
// files, the rebuild holds no more of them than that, also where every other
// record is dropped and the kept blocks go over in short runs.
TEST(RebuildRecipeBase, HoldsNoMoreOfTheBlocksThanItsBuffer) {
  TempProgramDir dir;
  constexpr long kRecipes = 2000;
  constexpr long long kBlock = 16 << 10;
  std::string index;
  for (long n = 0; n < kRecipes; ++n) {
    RecipeIndexRecord r;
    r.SetNumber(field::kTextOffset, n * kBlock);
    r.SetNumber(field::kTextLength, kBlock);
    r.SetNumber(field::kIngredientOffset, n);
    r.SetNumber(field::kIngredientLength, 1);
    r.bytes[field::kMarkFlag.Offset] = n % 2 == 1 ? kMarked : kNotMarked;
    index += r.bytes;
  }
  dir.Write("DATEN/REZEPTE.IND", index);
  dir.Write("DATEN/REZEPTE.DAT", std::string(static_cast<std::size_t>(kRecipes * kBlock), 'x'));
  dir.Write("DATEN/REZEPTE.ZUT", std::string(kRecipes, LineEnd));
  std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts anew from here
  const long before = StatusKilobytes("VmRSS:");
  const ReorganiseResult result = RebuildRecipeBase(Files(), "DATEN/", ReorganiseMode::kDeleteMarked);
  const long grown = StatusKilobytes("VmHWM:") - before;
  EXPECT_EQ(result.Kept, kRecipes / 2);
  EXPECT_EQ(dir.Read("DATEN/REZEPTE.DAT").size(), static_cast<std::size_t>(kRecipes / 2 * kBlock));
  EXPECT_LT(grown, 8 << 10) << "kilobytes more at the peak, for a block file of " << kRecipes * kBlock / 1024 << " KB";
}

TEST(RebuildRecipeBase, CrashAtEveryStepLosesNothing) {
  for (long step = 1;; ++step) {
    Fixture f({"Eins", "Zwei", "Drei", "Vier", "Fuenf"});
    EXPECT_TRUE(SetMarkFlag(Files().IndexFile, 2, kMarked));
    const auto before = f.Contents();
    auto after = before;
    after.erase("ZweiM");
    testhook::FailAtFileStep(step);
    bool crashed = false;
    try {
      (void)RebuildRecipeBase(Files(), "DATEN/", ReorganiseMode::kDeleteMarked);
    } catch (const testhook::SimulatedCrash&) {
      crashed = true;
    }
    testhook::FailAtFileStep(0);
    if (!crashed) {
      EXPECT_GT(step, 10);
      EXPECT_EQ(f.Contents(), after);
      break;
    }
    RecoverInterruptedWork(".");
    const auto now = f.Contents();
    EXPECT_TRUE(now == before || now == after) << "crash at step " << step;
    for (const char* work : {"DATEN/REZEPTE.IN$", "DATEN/REZEPTE.DA$", "DATEN/REZEPTE.ZU$", "DATEN/AENDERN.OK$"})
      EXPECT_FALSE(f.dir.Exists(work)) << work << " after a crash at step " << step;
    // The next run finishes the job.
    (void)RebuildRecipeBase(Files(), "DATEN/", ReorganiseMode::kDeleteMarked);
    EXPECT_EQ(f.Contents(), after) << "crash at step " << step;
  }
}

TEST(RebuildRecipeBase, APowerCutAtAnyMomentLeavesTheOldRecipesOrTheResult) {
  const struct {
    ReorganiseMode mode;
    std::vector<long> marked;
  } cases[] = {{ReorganiseMode::kDeleteMarked, {2}},
               {ReorganiseMode::kPurge, {2}},
               {ReorganiseMode::kDeleteMarked, {1, 2, 3}}};  // none kept: the files go
  for (const auto& c : cases) {
    Fixture f({"Eins", "Zwei", "Drei"});
    for (const long n : c.marked) EXPECT_TRUE(SetMarkFlag(Files().IndexFile, n, kMarked));
    EXPECT_TRUE(SetDeleteFlag(Files().IndexFile, 3));
    const std::size_t disks = testing::ExpectOldOrNewAfterAnyPowerCut(
        f.dir.Path(), [&c] { (void)RebuildRecipeBase(Files(), "DATEN/", c.mode); },
        [&f] { return ::testing::PrintToString(f.Contents()); }, [] { RecoverInterruptedWork("."); });
    EXPECT_GT(disks, 3u);
  }
}

TEST(RebuildRecipeBase, RecoveryFinishesTheRenamesOfAnyDatabase) {
  TempProgramDir dir;
  const RecipeFiles menu = DatabaseFiles("DATEN/", "MENU");
  const auto build = [&menu] {
    for (const char* t : {"Suppe", "Braten", "Pudding"}) {
      Recipe r;
      r.Title = t;
      r.Preparation = {std::string(t) + " kochen."};
      AppendRecipe(menu, r);
    }
    EXPECT_TRUE(SetDeleteFlag(menu.IndexFile, 2));
  };
  build();
  testhook::FailAtFileStep(0);  // disarmed: only counts
  (void)RebuildRecipeBase(menu, "DATEN/", ReorganiseMode::kPurge);
  const long steps = testhook::FileStepsCounted();
  const std::string finished = dir.Read("DATEN/MENU.IND") + dir.Read("DATEN/MENU.DAT");
  for (const char* f : {"DATEN/MENU.IND", "DATEN/MENU.DAT", "DATEN/MENU.ZUT"}) DeleteFile(f);
  build();
  // Stop before the index is renamed (the last steps: rename the index, remove the mark).
  testhook::FailAtFileStep(steps - 1);
  EXPECT_THROW((void)RebuildRecipeBase(menu, "DATEN/", ReorganiseMode::kPurge), testhook::SimulatedCrash);
  testhook::FailAtFileStep(0);
  EXPECT_TRUE(dir.Exists("DATEN/AENDERN.OK$"));
  RecoverInterruptedWork(".");
  EXPECT_EQ(dir.Read("DATEN/MENU.IND") + dir.Read("DATEN/MENU.DAT"), finished);
  EXPECT_FALSE(dir.Exists("DATEN/AENDERN.OK$"));
  EXPECT_FALSE(dir.Exists("DATEN/REZEPTE.IN$"));
}

// A mark whose names no file can have (damaged on the disk) is no mark: the
// work files count as an unfinished run and the old files stay, the program starts.
TEST(RebuildRecipeBase, DamagedCommitMarkCountsAsUnfinished) {
  const std::string marks[] = {
      std::string("REZEPTE.DA$\r\nREZEPTE.DAT\r\nREZEPTE.IN$\r\n\0\0\0\0\r\n", 45),
      "REZEPTE.DA$\r\n" + std::string(300, 'D') + "\r\n",
      "REZEPTE.DA$\r\n../REZEPTE.DAT\r\n",
      "../DATEN/REZEPTE.DA$\r\nREZEPTE.DAT\r\n",
      "REZEPTE.DA$\r\nREZEPTE.DAT\r\nREZEPTE.IN$\r\n",
  };
  for (const std::string& mark : marks) {
    Fixture f({"Eins", "Zwei"});
    const auto before = f.Contents();
    f.dir.Write("DATEN/AENDERN.OK$", mark);
    f.dir.Write("DATEN/REZEPTE.DA$", "junk");
    f.dir.Write("DATEN/REZEPTE.IN$", std::string(kRecordSize, 'X'));
    RecoverInterruptedWork(".");
    EXPECT_EQ(f.Contents(), before) << ::testing::PrintToString(mark);
    for (const char* work : {"DATEN/REZEPTE.DA$", "DATEN/REZEPTE.IN$", "DATEN/AENDERN.OK$"})
      EXPECT_FALSE(f.dir.Exists(work)) << work;
  }
}

TEST(RebuildRecipeBase, LeftoverWorkFilesAreNotTakenForData) {
  Fixture f({"Eins", "Zwei"});
  f.dir.Write("DATEN/REZEPTE.IN$", std::string(kRecordSize, 'X'));
  f.dir.Write("DATEN/REZEPTE.DA$", "junk");
  const auto before = f.Contents();
  (void)RebuildRecipeBase(Files(), "DATEN/", ReorganiseMode::kPurge);
  EXPECT_EQ(f.Contents(), before);
  EXPECT_FALSE(f.dir.Exists("DATEN/REZEPTE.IN$"));
  EXPECT_FALSE(f.dir.Exists("DATEN/REZEPTE.DA$"));
}

TEST(ClearMarks, ClearsEveryMarkAndNothingElse) {
  Fixture f({"Eins", "Zwei"});
  EXPECT_TRUE(SetMarkFlag(Files().IndexFile, 1, kMarked));
  EXPECT_TRUE(SetDeleteFlag(Files().IndexFile, 2));
  std::string expected = f.dir.Read("DATEN/REZEPTE.IND");
  expected[field::kMarkFlag.Offset] = kNotMarked;
  ClearMarks(Files().IndexFile);
  EXPECT_EQ(f.dir.Read("DATEN/REZEPTE.IND"), expected);
}

}  // namespace
}  // namespace tellario
