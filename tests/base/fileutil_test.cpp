// The writability check before an export: it answers without creating anything.
#include "base/fileutil.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <set>

#include "base/config.h"
#include "base/work_files.h"
#include "tests/support/power_loss.h"
#include "tests/support/testkit.h"

namespace tellario {
namespace {

using testing::TempProgramDir;

// The directory's change time to the nanosecond: any file made and removed in it shows.
long long ChangedAt(const std::string& dir) {
  struct stat st {};
  ::stat(dir.c_str(), &st);
  return st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
}

TEST(CanCreateFile, AnswersWithoutCreatingTheTarget) {
  TempProgramDir dir;
  dir.Write("AUSGABE/ALT.TXT", "alt");
  const std::string ausgabe = dir.Path() + "/AUSGABE";
  const long long before = ChangedAt(ausgabe);
  EXPECT_TRUE(CanCreateFile("AUSGABE/NEU.TXT"));
  EXPECT_TRUE(CanCreateFile("AUSGABE/ALT.TXT"));
  EXPECT_EQ(ChangedAt(ausgabe), before) << "no probe file was made in the directory";
  EXPECT_FALSE(dir.Exists("AUSGABE/NEU.TXT"));
  EXPECT_EQ(dir.Read("AUSGABE/ALT.TXT"), "alt");
  for (const char* refused : {"", "AUSGABE", "FEHLT/NEU.TXT", "AUSGABE/ALT.TXT/X"})
    EXPECT_FALSE(CanCreateFile(refused)) << refused;
  EXPECT_FALSE(CanCreateFile("AUSGABE/" + std::string(300, 'N'))) << "a name no file system takes";
}

// The model of a power cut: a rename may reach the disk ahead of the data of
// the file renamed unless that file was synced first.
TEST(PowerCutModel, ARenameWithoutASyncOfItsFileMayLeaveAnEmptyFile) {
  using K = FileOperation;
  const auto targets = [](bool synced) {
    std::vector<FileOperation> journal = {{K::kCreate, "/r/T.tmp$", {}, 0, {}},
                                          {K::kAppend, "/r/T.tmp$", {}, 0, "neu"}};
    if (synced) journal.push_back({K::kSyncFile, "/r/T.tmp$", {}, 0, "neu"});
    journal.push_back({K::kRename, "/r/T.tmp$", "/r/T", 0, "neu"});
    journal.push_back({K::kSyncDirectory, "/r", {}, 0, {}});
    std::set<std::string> seen;
    for (const auto& disk : testing::DisksAfterPowerCuts("/r", {{"T", "alt"}}, journal).Disks)
      seen.insert(disk.Image.contains("T") ? disk.Image.at("T") : "(none)");
    return seen;
  };
  EXPECT_EQ(targets(true), (std::set<std::string>{"alt", "neu"}));
  EXPECT_EQ(targets(false), (std::set<std::string>{"alt", "neu", "", "n"})) << "empty, or torn";
}

// A file replaced whole (the settings, the database list through its fixed
// work name) is the old one or the new one after a power cut, and no work file stays.
TEST(ReplaceFile, APowerCutLeavesTheOldFileOrTheNew) {
  TempProgramDir dir;
  SaveConfig();
  dir.Write("DATEN/DB-IDX.DAT", "Alt~ALT\r\n");
  const auto contents = [&dir] { return dir.Read(std::string(kConfigFile)) + "|" + dir.Read("DATEN/DB-IDX.DAT"); };
  const auto recover = [] { RecoverInterruptedWork("."); };
  testing::ExpectOldOrNewAfterAnyPowerCut(
      dir.Path(),
      [] {
        Config().PrinterPort = "LPT2";
        SaveConfig();
      },
      contents, recover);
  testing::ExpectOldOrNewAfterAnyPowerCut(
      dir.Path(), [] { EXPECT_TRUE(ReplaceFileThrough("DATEN/DB-IDX.DAT", "DATEN/DB-IDX.$$$", "Neu~NEU\r\n")); },
      contents, recover);
  EXPECT_EQ(dir.Read("DATEN/DB-IDX.DAT"), "Neu~NEU\r\n");
  Config() = {};
}

}  // namespace
}  // namespace tellario
