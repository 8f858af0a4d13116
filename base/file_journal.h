// A record of every change the file helpers make to the disk, kept only
// while a test has turned it on (off, each call returns at once): the
// power-loss tests rebuild from it each disk a power cut could leave.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace tellario {

// One change to the disk, in the order the program made it.
struct FileOperation {
  enum Kind {
    kCreate,    // an open that makes the file when it is missing
    kWrite,     // Bytes at Offset
    kAppend,    // Bytes at the end
    kTruncate,  // to Offset bytes
    kSyncFile,  // Bytes: the file as synced (it may be written by another program)
    kSyncDirectory,
    kRename,  // Path to NewPath; Bytes: the file renamed
    kDelete,
    kMakeDirectory,
    kRemoveTree,  // the directory and all in it
  };
  Kind What;
  std::string Path, NewPath;
  long long Offset = 0;
  std::string Bytes;
};

namespace file_journal {
void Created(std::string_view path);
void Wrote(std::string_view path, long long offset, std::string_view bytes);
// The range of the file as it is now on the disk (written by the kernel's copy).
void WroteRange(int fd, std::string_view path, long long offset, long long length);
void Appended(std::string_view path, std::string_view bytes);
void Truncated(std::string_view path, long long size);
void Synced(std::string_view path);
void SyncedDirectory(std::string_view path);
void Renamed(std::string_view from, std::string_view to);
void Deleted(std::string_view path);
void MadeDirectory(std::string_view path);
void RemovedTree(std::string_view path);
}  // namespace file_journal

namespace testhook {
// Starts an empty journal.
void StartFileJournal();
// Stops the journal and hands over what it holds.
std::vector<FileOperation> TakeFileJournal();
}  // namespace testhook

}  // namespace tellario
