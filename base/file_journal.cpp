/*
 * Collects disk changes in memory as a list of FileOperation records, in call order.
 * StartFileJournal empties the list and sets On, the file helpers report each change once its
 * system call has succeeded, and TakeFileJournal hands the list over and clears On. Records of
 * synced and renamed files carry the contents read back from disk at that moment.
 */
#include "base/file_journal.h"

#include <unistd.h>

#include <utility>

#include "base/fileutil.h"
#include "base/run_state.h"

namespace tellario {
namespace {

struct JournalState {
  bool On = false;
  std::vector<FileOperation> Operations;
};

JournalState& Journal() { return RunState<JournalState>(); }

void Add(FileOperation::Kind what, std::string_view path, std::string_view newPath = {}, long long offset = 0,
         std::string bytes = {}) {
  Journal().Operations.push_back({what, std::string(path), std::string(newPath), offset, std::move(bytes)});
}

}  // namespace

namespace file_journal {
void Created(std::string_view path) {
  if (Journal().On) Add(FileOperation::kCreate, path);
}
void Wrote(std::string_view path, long long offset, std::string_view bytes) {
  if (Journal().On) Add(FileOperation::kWrite, path, {}, offset, std::string(bytes));
}
// Reads the range back through fd, which must be open for reading; pread leaves its file position
// alone. A short read records just the bytes obtained, a failed one an empty write.
void WroteRange(int fd, std::string_view path, long long offset, long long length) {
  if (!Journal().On || length <= 0) return;
  std::string bytes(static_cast<std::size_t>(length), '\0');
  const ssize_t n = ::pread(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset));
  bytes.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  Add(FileOperation::kWrite, path, {}, offset, std::move(bytes));
}
void Appended(std::string_view path, std::string_view bytes) {
  if (Journal().On) Add(FileOperation::kAppend, path, {}, 0, std::string(bytes));
}
// The new size travels in the record's Offset.
void Truncated(std::string_view path, long long size) {
  if (Journal().On) Add(FileOperation::kTruncate, path, {}, size);
}
void Synced(std::string_view path) {
  if (!Journal().On) return;
  std::string bytes;
  (void)ReadWholeFile(path, bytes);
  Add(FileOperation::kSyncFile, path, {}, 0, std::move(bytes));
}
void SyncedDirectory(std::string_view path) {
  if (Journal().On) Add(FileOperation::kSyncDirectory, path);
}
// Call it after the rename: the contents are read under the new name, as the old one is gone by
// then.
void Renamed(std::string_view from, std::string_view to) {
  if (!Journal().On) return;
  std::string bytes;
  (void)ReadWholeFile(to, bytes);
  Add(FileOperation::kRename, from, to, 0, std::move(bytes));
}
void Deleted(std::string_view path) {
  if (Journal().On) Add(FileOperation::kDelete, path);
}
void MadeDirectory(std::string_view path) {
  if (Journal().On) Add(FileOperation::kMakeDirectory, path);
}
void RemovedTree(std::string_view path) {
  if (Journal().On) Add(FileOperation::kRemoveTree, path);
}
}  // namespace file_journal

namespace testhook {
void StartFileJournal() { Journal() = {true, {}}; }
std::vector<FileOperation> TakeFileJournal() {
  // Moved out first, because the reset below clears the list along with On.
  std::vector<FileOperation> operations = std::move(Journal().Operations);
  Journal() = {};
  return operations;
}
}  // namespace testhook

}  // namespace tellario
