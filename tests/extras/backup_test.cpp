// Backup and restore with the real ARJ: what the archive holds, the files
// coming back byte for byte, and failures that leave archive and data alone.
#include "extras/backup.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/config.h"
#include "base/fileutil.h"
#include "base/work_files.h"
#include "tests/support/power_loss.h"
#include "tests/support/testkit.h"

namespace tellario {
namespace {

using testing::ConsoleTest;
using testing::TempProgramDir;

// PATH for one scope; the old one comes back at the end.
class PathVar {
 public:
  // The old value is copied into old_ before the body runs, which matters because getenv points
  // into the environment that setenv then changes. PATH has to be set beforehand, since a
  // std::string cannot be built from a null pointer.
  explicit PathVar(const std::string& value) : old_(std::getenv("PATH")) { ::setenv("PATH", value.c_str(), 1); }
  ~PathVar() { ::setenv("PATH", old_.c_str(), 1); }
  // A copy would put the old PATH back a second time, possibly while another scope still needs its
  // own value.
  PathVar(const PathVar&) = delete;
  PathVar& operator=(const PathVar&) = delete;

 private:
  std::string old_;
};

class BackupTest : public ConsoleTest {
 protected:
  // InitialisePaths comes first so that Paths() and Data() point into this test's own directory.
  // Two complete databases are needed because both go into one archive, and a backup of one must
  // leave the other's copies there.
  BackupTest() {
    InitialisePaths(dir_.Path());
    WriteDatabase("REZEPTE", "eins");
    WriteDatabase("KOCHEN", "zwei");
    dir_.Write("DATEN/REZEPTEX.IND", "fremd");  // another database, not REZEPTE
  }
  void WriteDatabase(const std::string& name, const std::string& text) {
    // The text leads each file, so two versions of a database differ in all three files and a mix
    // of old and new can be told apart. "eins" gives an index of 4 + 218 = 222 bytes.
    dir_.Write("DATEN/" + name + ".IND", text + std::string(218, 'i'));
    // A \x escape takes in as many hex digits as follow it. It ends after 12 here because "Z",
    // like the "M" below, is no hex digit; a text starting with A to F would be swallowed.
    dir_.Write("DATEN/" + name + ".DAT", text + "\x12Zubereitung");
    dir_.Write("DATEN/" + name + ".ZUT", text + "\x12Mehl");
  }
  // The directory ends with its separator, so a file name can be appended directly, as the
  // full-disk test does.
  std::string Data() const { return Paths().DataDir; }
  // A PATH whose only arj is the given shell script.
  std::string FakeArj(const std::string& script) {
    // BIN stands first in the returned PATH, so the script is found before an arj installed in the
    // system directories. Those stay in the list for the other commands. The string has no effect
    // until a PathVar sets it.
    dir_.Write("BIN/arj", "#!/bin/sh\n" + script + "\n");
    ::chmod((dir_.Path() + "/BIN/arj").c_str(), 0755);
    return dir_.Path() + "/BIN:/usr/bin:/bin";
  }
  TempProgramDir dir_;
};

// The name is matched without regard to case and whatever follows the first dot counts as
// extension, so KOCHEN.IND.ALT belongs to KOCHEN. A directory is left out even if its name fits.
TEST_F(BackupTest, DatabaseFilesAreTheNameWithAnyExtension) {
  dir_.Write("DATEN/kochen.kat", "klein geschrieben");
  dir_.Write("DATEN/KOCHEN.IND.ALT", "");
  std::filesystem::create_directory(dir_.Path() + "/DATEN/KOCHEN.DIR");
  // The result is sorted by byte value, which puts the capital K (0x4B) before the small k (0x6B)
  // and so kochen.kat last.
  EXPECT_EQ(DatabaseFileNames(Data(), "KOCHEN"),
            (std::vector<std::string>{"KOCHEN.DAT", "KOCHEN.IND", "KOCHEN.IND.ALT", "KOCHEN.ZUT", "kochen.kat"}));
  EXPECT_EQ(DatabaseFileNames(Data(), "BACKUP"), std::vector<std::string>{}) << "the archive is no database file";
  dir_.Write("DATEN/TELLARIO.LCK", "");
  dir_.Write("DATEN/TELLARIO.IND", "");
  // TELLARIO.IND is still listed, so the exclusion applies to the lock file and not to the whole
  // name TELLARIO.
  EXPECT_EQ(DatabaseFileNames(Data(), "TELLARIO"), std::vector<std::string>{"TELLARIO.IND"})
      << "a restore must not replace the held lock file";
}

TEST_F(BackupTest, BackupKeepsOtherDatabasesAndRestoreBringsEveryFileBack) {
  ASSERT_EQ(BackupDatabase(Data(), "REZEPTE"), ArchiveOutcome::Done);
  ASSERT_EQ(BackupDatabase(Data(), "KOCHEN"), ArchiveOutcome::Done);
  // These are the first versions, read before REZEPTE is overwritten. The index must not come back
  // as it was here, while KOCHEN.ZUT must.
  const std::string rezepteInd = dir_.Read("DATEN/REZEPTE.IND"), kochenZut = dir_.Read("DATEN/KOCHEN.ZUT");
  // A later backup replaces the database's copies, also with a file older than its copy.
  WriteDatabase("REZEPTE", "neu");
  // 400 days back makes the file on disk older than its copy in the archive. An update that took
  // newer files only would skip it and keep the "eins" version.
  std::filesystem::last_write_time(dir_.Path() + "/DATEN/REZEPTE.DAT",
                                   std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 400));
  const std::string newDat = dir_.Read("DATEN/REZEPTE.DAT");
  ASSERT_EQ(BackupDatabase(Data(), "REZEPTE"), ArchiveOutcome::Done);
  EXPECT_FALSE(dir_.Exists("DATEN/BACKUP.$$$"));

  // One file is missing and one is spoilt, so the restore has to create a file as well as
  // overwrite one.
  std::filesystem::remove(dir_.Path() + "/DATEN/REZEPTE.DAT");
  dir_.Write("DATEN/KOCHEN.ZUT", "verdorben");
  ASSERT_EQ(RestoreArchive(Data()), ArchiveOutcome::Done);
  EXPECT_EQ(dir_.Read("DATEN/REZEPTE.DAT"), newDat);
  EXPECT_EQ(dir_.Read("DATEN/KOCHEN.ZUT"), kochenZut) << "every database comes back, not only the current one";
  // The index now carries the "neu" text. Getting the first version back would mean that the third
  // backup had not replaced its copy.
  EXPECT_NE(dir_.Read("DATEN/REZEPTE.IND"), rezepteInd);
  EXPECT_EQ(dir_.Read("DATEN/REZEPTEX.IND"), "fremd");
  EXPECT_FALSE(dir_.Exists("DATEN/RESTORE.$$$"));
}

// Three broken archivers run one after the other against the same archive and data. The checks at
// the end cover them all, since damage done by any one of them would still show there.
TEST_F(BackupTest, FailingArchiverLeavesArchiveAndDataAsTheyWere) {
  ASSERT_EQ(BackupDatabase(Data(), "REZEPTE"), ArchiveOutcome::Done);
  const std::string archive = dir_.Read("DATEN/BACKUP.ARJ");
  WriteDatabase("REZEPTE", "geändert");
  {
    // ARJ dies halfway through writing: the archive it worked on is garbage.
    const PathVar path(FakeArj("[ \"$1\" = a ] && echo kaputt > \"$4\"; exit 2"));
    // The script spoils the file named by its fourth argument when the first is "a", and exits
    // with 2 in either case. The real archive can survive this only if the archiver is given a
    // working copy.
    EXPECT_EQ(BackupDatabase(Data(), "REZEPTE"), ArchiveOutcome::Failed);
    EXPECT_EQ(RestoreArchive(Data()), ArchiveOutcome::Failed);
  }
  {
    // ARJ reports success but has not stored the files.
    const PathVar path(FakeArj("exit 0"));
    // An exit status of 0 is not enough for Done: the backup has to find out for itself that the
    // files were stored.
    EXPECT_EQ(BackupDatabase(Data(), "REZEPTE"), ArchiveOutcome::Failed);
  }
  {
    // No directory LEER is made, so no arj can be found. That has an outcome of its own, apart
    // from an archiver that ran and failed.
    const PathVar path(dir_.Path() + "/LEER");
    EXPECT_EQ(BackupDatabase(Data(), "REZEPTE"), ArchiveOutcome::NoArchiver);
    EXPECT_EQ(RestoreArchive(Data()), ArchiveOutcome::NoArchiver);
  }
  EXPECT_EQ(dir_.Read("DATEN/BACKUP.ARJ"), archive);
  EXPECT_EQ(dir_.Read("DATEN/REZEPTE.IND"), "geändert" + std::string(218, 'i'));
  EXPECT_FALSE(dir_.Exists("DATEN/BACKUP.$$$"));
  EXPECT_FALSE(dir_.Exists("DATEN/RESTORE.$$$"));
}

// A disk that fills while the archive is copied: no cut copy is left behind.
TEST_F(BackupTest, AFullDiskLeavesNoWorkFile) {
  // The first backup runs without a limit, so that there is an archive to copy when the second one
  // starts.
  ASSERT_EQ(BackupDatabase(Data(), "REZEPTE"), ArchiveOutcome::Done);
  const std::string archive = dir_.Read("DATEN/BACKUP.ARJ");
  // The archive must be well over the 100 bytes allowed below, or copying it would never reach the
  // limit.
  ASSERT_GT(archive.size(), 200u);
  // The size limit holds for a whole process, and an ordinary process cannot raise a lowered hard
  // limit again. It is therefore set in a child. The child reports through its exit status and
  // leaves with _exit, so it does not run the fixture's destructors on the directory the parent
  // still uses.
  const pid_t child = ::fork();
  if (child == 0) {
    // Writes past 100 bytes fail as on a full disk.
    ::signal(SIGXFSZ, SIG_IGN);
    // With SIGXFSZ ignored, a write past the limit returns an error instead of killing the
    // process. Programs started from the child inherit both the limit and the ignored signal.
    const rlimit limit{100, 100};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const bool failed = BackupDatabase(Data(), "REZEPTE") == ArchiveOutcome::Failed;
    ::_exit(failed && !std::filesystem::exists(Data() + "BACKUP.$$$") ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // WIFEXITED is asked first because the exit status means nothing for a child ended by a signal.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_FALSE(dir_.Exists("DATEN/BACKUP.$$$"));
  EXPECT_EQ(dir_.Read("DATEN/BACKUP.ARJ"), archive);
}

// A crash at any step of a restore leaves, once start-up has recovered,
// every file as it was or every file restored, and no work file.
TEST_F(BackupTest, RestoreKilledAtAnyStepIsAllOrNothing) {
  // Each round stops the restore one file step later, until a round gets through without a crash.
  // The number of steps therefore need not be known here, and steps added to the restore are
  // covered by themselves.
  ASSERT_EQ(BackupDatabase(Data(), "REZEPTE"), ArchiveOutcome::Done);
  // The three files are compared as one string, so a state with one file restored and two old ones
  // equals neither of the permitted results.
  const auto contents = [this] {
    return dir_.Read("DATEN/REZEPTE.IND") + "|" + dir_.Read("DATEN/REZEPTE.DAT") + "|" + dir_.Read("DATEN/REZEPTE.ZUT");
  };
  const std::string backedUp = contents();
  WriteDatabase("REZEPTE", "neu");
  const std::string current = contents();
  for (long step = 1;; ++step) {
    // The round before may have ended with the restored files, so the current ones are written
    // anew. This happens before the hook is set and does not count as a step of the restore.
    WriteDatabase("REZEPTE", "neu");
    testhook::FailAtFileStep(step);
    bool crashed = false;
    try {
      RestoreArchive(Data());
    } catch (const testhook::SimulatedCrash&) {
      crashed = true;
    }
    // The hook is taken away before the recovery, which does file work of its own and would
    // otherwise be hit as well.
    testhook::FailAtFileStep(0);
    if (!crashed) {
      // A first clean run at step 5 or later means that steps 1 to 4 each caused a crash, so the
      // loop did test several places.
      EXPECT_GT(step, 4) << "every rename is a step of its own";
      EXPECT_EQ(contents(), backedUp);
      break;
    }
    // This stands for the next program start, which has to finish or undo what the crash left.
    RecoverInterruptedWork(dir_.Path());
    EXPECT_TRUE(contents() == current || contents() == backedUp) << "crash at step " << step;
    EXPECT_FALSE(dir_.Exists("DATEN/RESTORE.$$$")) << step;
    EXPECT_FALSE(dir_.Exists("DATEN/AENDERN.OK$")) << step;
  }
}

// After a power cut at any moment, start-up leaves the old archive or the
// new one whole, and the old database files or the restored ones.
TEST_F(BackupTest, APowerCutDuringABackupOrARestoreLeavesAllOldOrAllNew) {
  const auto recover = [this] { RecoverInterruptedWork(dir_.Path()); };
  ASSERT_EQ(BackupDatabase(Data(), "REZEPTE"), ArchiveOutcome::Done);
  WriteDatabase("REZEPTE", "neu");
  // The helper gets the action, a function that reads the state to be compared, and the recovery.
  // For the backup the state is the archive alone, as a backup does not change the database files.
  testing::ExpectOldOrNewAfterAnyPowerCut(
      dir_.Path(), [this] { EXPECT_EQ(BackupDatabase(Data(), "REZEPTE"), ArchiveOutcome::Done); },
      [this] { return dir_.Read("DATEN/BACKUP.ARJ"); }, recover);
  // The archive now holds "neu", so the files need another text for old and restored to differ.
  WriteDatabase("REZEPTE", "aktuell");
  testing::ExpectOldOrNewAfterAnyPowerCut(
      dir_.Path(), [this] { EXPECT_EQ(RestoreArchive(Data()), ArchiveOutcome::Done); },
      [this] {
        return dir_.Read("DATEN/REZEPTE.IND") + "|" + dir_.Read("DATEN/REZEPTE.DAT") + "|" +
               dir_.Read("DATEN/REZEPTE.ZUT");
      },
      recover);
  // Reaching "neu" shows that the restore did go through in the end, and that "aktuell" was not
  // simply kept each time.
  EXPECT_EQ(dir_.Read("DATEN/REZEPTE.DAT"), "neu\x12Zubereitung");
}

TEST_F(BackupTest, DamagedArchiveRestoresNothing) {
  ASSERT_EQ(BackupDatabase(Data(), "REZEPTE"), ArchiveOutcome::Done);
  std::string archive = dir_.Read("DATEN/BACKUP.ARJ");
  archive.resize(archive.size() - 20);  // cut short: the last file's data is missing
  dir_.Write("DATEN/BACKUP.ARJ", archive);
  WriteDatabase("REZEPTE", "aktuell");
  EXPECT_EQ(RestoreArchive(Data()), ArchiveOutcome::Failed);
  // The index and data files lie before the cut and could be unpacked whole, yet they keep their
  // current text: one bad file stops the restore of the others too.
  EXPECT_EQ(dir_.Read("DATEN/REZEPTE.IND"), "aktuell" + std::string(218, 'i'));
  EXPECT_EQ(dir_.Read("DATEN/REZEPTE.DAT"), "aktuell\x12Zubereitung");
}

// Each script ends with the Esc that closes the dialog or its notice. The steps build on each
// other: the backup made in the second run is what the failing restore works with, and it is then
// removed for the next case.
TEST_F(BackupTest, DialogsRunOnlyAfterF10AndReportTheOutcome) {
  Keys({"x", "Esc"});
  StartBackup();
  EXPECT_FALSE(dir_.Exists("DATEN/BACKUP.ARJ")) << "Esc runs nothing";
  Keys({"F10", "Esc"});
  StartBackup();
  EXPECT_TRUE(RowAtLastKey(20).find(" OK. Backup durchgeführt. Drücken Sie <ESC>.") != std::string::npos);
  EXPECT_TRUE(dir_.Exists("DATEN/BACKUP.ARJ"));

  Keys({"F10", "Esc"});
  {
    // The archive exists at this point, so the notice comes from the failing archiver and not from
    // a missing backup.
    const PathVar path(FakeArj("exit 1"));
    StartRestore();
  }
  EXPECT_TRUE(RowAtLastKey(22).find("Restauration konnte nicht durchgeführt werden ! <ESC>") != std::string::npos);

  std::filesystem::remove(dir_.Path() + "/DATEN/BACKUP.ARJ");
  Keys({"F10", "Esc"});
  StartRestore();
  EXPECT_TRUE(RowAtLastKey(22).find("Keine Backup-Datei gefunden ! <ESC>") != std::string::npos);

  // One missing file of the three is enough for the refusal. It comes without F10, so Esc is the
  // whole script.
  std::filesystem::remove(dir_.Path() + "/DATEN/REZEPTE.ZUT");
  Keys({"Esc"});
  StartBackup();
  EXPECT_TRUE(RowAtLastKey(21).find("Keine Rezeptdatenbank gefunden !  Drücke <ESC>") != std::string::npos);
  EXPECT_FALSE(console_.KeysLeft());
}

TEST(ArjProgressReader, SumsTheFilesDoneAndThePercentOfTheCurrentOne) {
  std::vector<std::uint64_t> seen;
  ArjProgressReader reader({100, 300}, [&](std::uint64_t done, std::uint64_t total) {
    EXPECT_EQ(total, 400U);
    seen.push_back(done);
  });
  // ARJ's output, cut anywhere by the pipe: names, then percentages between backspaces.
  const std::string output =
      "ARJ32 v 3.10\nCreating archive : x.arj\nAdding    /d/A.IND     \b\b\b\b\b  50%\b\b\b\b\b 100%"
      "\b\b\b\b\bOK\nAdding    /d/A.DAT   \b\b\b\b\b  10%\b\b\b\b\b 100%\b\b\b\b\bOK\n     2 file(s)\n";
  // Pieces of 7 bytes split names and percentages, so the reader must carry an unfinished piece
  // over to the next call.
  for (std::size_t at = 0; at < output.size(); at += 7) reader.Read(std::string_view(output).substr(at, 7));
  // The files have 100 and 300 bytes. The first name reports 0, then 50% gives 50 and 100% gives
  // 100. The second name reports 100 again, 10% gives 100 + 30 = 130, and 100% gives 400.
  EXPECT_EQ(seen, (std::vector<std::uint64_t>{0, 50, 100, 100, 130, 400}));
}

TEST_F(BackupTest, TheDialogsShowTheShareArjHasDone) {
  // Three million bytes give ARJ enough work to report values between 0 and 100 percent, which the
  // last check needs.
  dir_.Write("DATEN/REZEPTE.DAT", std::string(3'000'000, 'x') + "\x12Zubereitung");
  std::vector<std::string> bars;
  // The bar is gone from the screen once a run ends, so it is collected at each present. Screens
  // without a percent sign in row 8 are passed over.
  console_.OnPresent([&] {
    if (Row(8).find('%') != std::string::npos) bars.push_back(Row(8, 59, 63));
  });
  Keys({"F10", "Esc"});
  StartBackup();
  Keys({"F10", "Esc"});
  StartRestore();
  // The callback refers to the local bars, so it is removed before that vector goes out of scope.
  console_.OnPresent({});
  EXPECT_TRUE(RowAtLastKey(20).find("OK. Restauration durchgeführt.") != std::string::npos);
  EXPECT_EQ(bars.front(), "  0 %");
  EXPECT_EQ(std::count(bars.begin(), bars.end(), "  0 %"), 2) << "one bar for each run";
  EXPECT_GE(std::count(bars.begin(), bars.end(), "100 %"), 2);
  EXPECT_EQ(bars.back(), "100 %");
  EXPECT_GT(std::count_if(bars.begin(), bars.end(), [](const std::string& b) { return b != "  0 %" && b != "100 %"; }),
            0);
}

}  // namespace
}  // namespace tellario
