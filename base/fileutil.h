// File helpers. Names are relative to the program directory unless they carry a path.
#pragma once
#include <sys/types.h>

#include <string>
#include <string_view>

namespace tellario {

// True when the file can be opened for reading (empty names and directories are false).
[[nodiscard]] bool FileExists(std::string_view name);
// Deletes the file; every error is ignored.
void DeleteFile(std::string_view name);
// Renames when the old file exists; errors are ignored.
void RenameFile(std::string_view oldName, std::string_view newName);
// True when the file can be written: an existing file that may be written,
// or a new name in a directory that takes files. Nothing is created.
[[nodiscard]] bool CanCreateFile(std::string_view name);
// The current directory without a trailing separator.
std::string CurrentDirectory();
// Makes the host path the current directory; false when it cannot be entered.
[[nodiscard]] bool ChangeDirectory(std::string_view path);
// The directory part of a host path: "." without a "/", "/" for a file in the root.
std::string DirectoryOf(std::string_view path);
// True for a name of a file in a directory: not empty, no "/" or NUL, not
// "." or "..", and not longer than a file system takes.
[[nodiscard]] bool IsPlainFileName(std::string_view name);
// The last component of a host path (the whole path without a "/").
std::string FileNameOf(std::string_view path);
// The path with "\" turned into "/" (users and DOS paths may write either).
std::string HostPath(std::string_view name);
// The existing file's path, matching its last component case-insensitively
// when there is no exact match (data copied from DOS media); the host path otherwise.
std::string ResolvePath(std::string_view name);
// A file written piece by piece under a work name beside the target, flushed
// to disk and renamed over the target in one step by Commit (its directory
// then flushed too). Until then the
// target is untouched; a file not committed leaves no trace.
class ReplacementFile {
 public:
  explicit ReplacementFile(std::string_view name);
  // The same through the given work file (a name the program's own files fix).
  ReplacementFile(std::string_view name, std::string_view workName);
  ~ReplacementFile();
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;
  // False when the work file could not be created.
  [[nodiscard]] bool IsOpen() const { return fd_ >= 0; }
  // False once any write has failed.
  [[nodiscard]] bool Write(std::string_view bytes);
  // False on any error (the work file is then deleted, the target untouched).
  [[nodiscard]] bool Commit();

 private:
  void DeleteWork() const;
  std::string target_, work_;
  int fd_ = -1;
  off_t written_ = 0;
  bool ok_ = true;
};

// Writes the bytes into a new file beside the target, flushes it to disk and
// renames it over the target in one step; false on any error (target untouched).
[[nodiscard]] bool ReplaceFile(std::string_view name, std::string_view bytes);
// The same through the given work file (a name the program's own files fix).
[[nodiscard]] bool ReplaceFileThrough(std::string_view name, std::string_view workName, std::string_view bytes);
// Deletes what ReplaceFile leaves in the directory when the program is killed
// while it writes (names ending in ".tmp$"); the targets are whole.
void DeleteWorkFiles(std::string_view directory);
// Flushes the file's data to disk; false when it cannot be opened or flushed.
[[nodiscard]] bool SyncFile(std::string_view path);
// Removes the directory and everything in it; errors are ignored.
void RemoveTree(std::string_view path);
// Flushes a directory, so that renames and creations in it are on disk.
void SyncDirectory(std::string_view path);
// Renames a complete, synced file over its target and syncs the target's
// directory, else a power cut may lose the rename; false when it fails.
[[nodiscard]] bool CommitRename(const std::string& from, const std::string& to);

// Every change a whole-file operation makes to the disk (a write, a rename,
// a delete) passes here, so that a test can stop the run at any of them.
void CountFileStep();

namespace testhook {
// Thrown by the n-th counted step after FailAtFileStep(n): a simulated crash.
struct SimulatedCrash {};
// Arms the hook (n counted from 1); 0 disarms it.
void FailAtFileStep(long n);
// Steps counted since the hook was last armed.
long FileStepsCounted();
}  // namespace testhook

// Reads the whole file; false when it cannot be read.
[[nodiscard]] bool ReadWholeFile(std::string_view name, std::string& bytes);

}  // namespace tellario
