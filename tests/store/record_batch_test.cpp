#include "store/record_batch.h"

#include <gtest/gtest.h>

#include <functional>

#include "base/fileutil.h"
#include "base/work_files.h"
#include "tests/support/power_loss.h"
#include "tests/support/testkit.h"

namespace tellario {
namespace {

constexpr const char* kIndex = "DATEN/REZEPTE.IND";
constexpr const char* kNote = "DATEN/SATZ.$$$";

RecipeIndexRecord Filled(char c) { return {std::string(kRecordSize, c)}; }

// Ten records, record n all of the letter 'a' + n - 1: record 8 crosses a sector.
std::string TenRecords() {
  std::string index;
  for (char c = 'a'; c < 'a' + 10; ++c) index += Filled(c).bytes;
  return index;
}

std::string WithRecord(std::string index, long n, char c) {
  return index.replace(static_cast<std::size_t>(RecordPosition(n)), kRecordSize, Filled(c).bytes);
}

void Recover() {
  FinishInterruptedRecordWrite("DATEN/");
  RecoverInterruptedWork(".");
}

class RecordBatchTest : public ::testing::Test {
 protected:
  RecordBatchTest() { dir_.Write(kIndex, before_); }
  static bool CommitTwo() {
    RecordBatch batch(kIndex);
    batch.Add(3, Filled('X'));
    batch.Add(8, Filled('Y'));
    return batch.Commit();
  }
  testing::TempProgramDir dir_;
  const std::string before_ = TenRecords();
  const std::string after_ = WithRecord(WithRecord(TenRecords(), 3, 'X'), 8, 'Y');
};

TEST_F(RecordBatchTest, WritesEveryRecordAndLeavesNoNote) {
  RecordBatch batch(kIndex);
  batch.Add(2, Filled('X'));
  batch.Add(8, Filled('Y'));
  batch.Add(2, Filled('Z'));  // the later wins
  EXPECT_TRUE(batch.Commit());
  EXPECT_EQ(dir_.Read(kIndex), WithRecord(WithRecord(before_, 8, 'Y'), 2, 'Z'));
  EXPECT_FALSE(dir_.Exists(kNote));
  EXPECT_TRUE(RecordBatch(kIndex).Commit()) << "an empty batch writes nothing";
}

TEST_F(RecordBatchTest, ARecordOutsideTheIndexWritesNothing) {
  const struct {
    long n;
    RecipeIndexRecord record;
  } cases[] = {{0, Filled('X')}, {11, Filled('X')}, {1, {std::string(kRecordSize - 1, 'X')}}};
  for (const auto& c : cases) {
    RecordBatch batch(kIndex);
    batch.Add(5, Filled('Q'));
    batch.Add(c.n, c.record);
    EXPECT_FALSE(batch.Commit()) << c.n;
    EXPECT_EQ(dir_.Read(kIndex), before_) << c.n;
    EXPECT_FALSE(dir_.Exists(kNote)) << c.n;
  }
  EXPECT_FALSE(WriteRecord("DATEN/FEHLT.IND", 1, Filled('X')));
  EXPECT_FALSE(dir_.Exists("DATEN/FEHLT.IND"));
}

TEST_F(RecordBatchTest, APowerCutLeavesTheBatchWholeOrUndone) {
  EXPECT_GT(testing::ExpectOldOrNewAfterAnyPowerCut(
                dir_.Path(), [] { EXPECT_TRUE(CommitTwo()); }, [this] { return dir_.Read(kIndex); }, Recover),
            4u);
  EXPECT_EQ(dir_.Read(kIndex), after_);
}

TEST_F(RecordBatchTest, AKillAtAnyStepLeavesTheBatchWholeOrUndone) {
  for (long step = 1;; ++step) {
    dir_.Write(kIndex, before_);
    testhook::FailAtFileStep(step);
    bool crashed = false;
    try {
      EXPECT_TRUE(CommitTwo());
    } catch (const testhook::SimulatedCrash&) {
      crashed = true;
    }
    testhook::FailAtFileStep(0);
    if (!crashed) break;
    Recover();
    const std::string now = dir_.Read(kIndex);
    EXPECT_TRUE(now == before_ || now == after_) << "kill at step " << step;
    EXPECT_EQ(now == after_, step > 1) << "a note once written is finished: kill at step " << step;
    EXPECT_FALSE(dir_.Exists(kNote)) << "kill at step " << step;
  }
}

// The note a kill leaves just after it was written, before any record.
std::string NoteOfAKilledBatch(const std::function<bool()>& commit) {
  testhook::FailAtFileStep(2);
  EXPECT_THROW(commit(), testhook::SimulatedCrash);
  testhook::FailAtFileStep(0);
  std::string note;
  EXPECT_TRUE(ReadWholeFile(kNote, note));
  return note;
}

TEST_F(RecordBatchTest, StartUpFinishesOnlyAWholeNote) {
  const std::string note = NoteOfAKilledBatch(CommitTwo);
  ASSERT_EQ(dir_.Read(kIndex), before_);
  std::string flipped = note;
  flipped[flipped.size() / 2] ^= 1;
  const struct {
    const char* what;
    std::string note, index, expected;
  } cases[] = {
      {"whole", note, before_, after_},
      {"one byte changed", flipped, before_, before_},
      {"cut short", note.substr(0, note.size() - 1), before_, before_},
      {"empty", "", before_, before_},
      {"index shorter than a record", note, before_.substr(0, 5 * kRecordSize),
       WithRecord(before_.substr(0, 5 * kRecordSize), 3, 'X')},
  };
  for (const auto& c : cases) {
    dir_.Write(kIndex, c.index);
    dir_.Write(kNote, c.note);
    Recover();
    EXPECT_EQ(dir_.Read(kIndex), c.expected) << c.what;
    EXPECT_FALSE(dir_.Exists(kNote)) << c.what;
  }
}

}  // namespace
}  // namespace tellario
