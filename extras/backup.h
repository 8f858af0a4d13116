// Backup and restore of the recipe databases with the ARJ archiver: the
// archive DATEN/BACKUP.ARJ holds every backed-up database's files.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/progress.h"

namespace tellario {

inline constexpr std::string_view kBackupArchive = "BACKUP.ARJ";

enum class ArchiveOutcome { Done, NoArchiver, Failed };

// The host names of the files in the data directory that belong to the
// database: its name, a dot and any extension, in any letter case; sorted.
std::vector<std::string> DatabaseFileNames(const std::string& dataDir, std::string_view database);

// Reads ARJ's output as it comes for the share done: "Adding NAME" or
// "Extracting NAME" starts the next of the files (sizes in ARJ's order), and
// "NN%" between backspaces is how far ARJ is into it.
class ArjProgressReader {
 public:
  ArjProgressReader(std::vector<std::uintmax_t> sizes, WorkProgress progress);
  void Read(std::string_view piece);

 private:
  void Take(std::string_view token);
  // The size of the file ARJ is at (0 before the first).
  std::uintmax_t Current() const { return file_ > 0 && file_ <= sizes_.size() ? sizes_[file_ - 1] : 0; }

  std::vector<std::uintmax_t> sizes_;
  WorkProgress progress_;
  std::uintmax_t total_ = 0, before_ = 0;
  std::size_t file_ = 0;
  int percent_ = 0;
  std::string token_;
};

// Puts the database's files into the archive in dataDir (progress, when
// given, told the bytes ARJ has worked through), replacing their
// earlier copies there and keeping other databases' files. The archive is
// replaced only when ARJ succeeded and the new archive holds every file
// (name and size); otherwise it stays as it was.
ArchiveOutcome BackupDatabase(const std::string& dataDir, std::string_view database, const WorkProgress& progress = {});

// Extracts every file of the archive into a work directory and only when ARJ
// succeeded moves them into dataDir, each by rename over the old file.
ArchiveOutcome RestoreArchive(const std::string& dataDir, const WorkProgress& progress = {});

// The dialogs of the main menu.
void StartBackup();
void StartRestore();

}  // namespace tellario
