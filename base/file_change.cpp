#include "base/file_change.h"

#include <cerrno>
#include <set>

#include "base/file_journal.h"
#include "base/fileutil.h"
#include "platform/console.h"
#include "platform/host.h"

namespace tellario {
namespace {

std::string WithSlash(std::string_view dir) {
  std::string d(dir);
  if (!d.empty() && d.back() != '/') d += '/';
  return d;
}

// A name the mark may hold: a plain name, or one directory and a plain name
// (the work side only); never a way out of the directory.
bool IsWorkName(std::string_view name) {
  const std::size_t slash = name.find('/');
  if (slash == std::string_view::npos) return IsPlainFileName(name);
  return IsPlainFileName(name.substr(0, slash)) && IsPlainFileName(name.substr(slash + 1));
}

// The (work, target) pairs of a mark; empty when it is missing or damaged.
std::vector<std::pair<std::string, std::string>> ReadMark(const std::string& path) {
  std::string text;
  if (!FileExists(path) || !ReadWholeFile(path, text)) return {};
  std::vector<std::string> lines;
  for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  std::vector<std::pair<std::string, std::string>> files;
  if (lines.empty() || lines.size() % 2 != 0) return {};
  for (std::size_t i = 0; i < lines.size(); i += 2) {
    if ((!lines[i].empty() && !IsWorkName(lines[i])) || !IsPlainFileName(lines[i + 1])) return {};
    files.emplace_back(lines[i], lines[i + 1]);
  }
  return files;
}

// Renames every work file still there over its target (removes a target
// without one), syncs the directories and removes the mark.
void PutInPlace(const std::string& dir, const std::vector<std::pair<std::string, std::string>>& files) {
  std::set<std::string> directories = {dir};
  for (const auto& [work, target] : files) {
    if (work.empty()) {
      if (!EntryExists(dir + target)) continue;  // removed before the crash
      CountFileStep();
      DeleteFile(dir + target);
      continue;
    }
    const std::string from = dir + work;
    directories.insert(DirectoryOf(from));
    if (!EntryExists(from)) continue;  // put in place before the crash
    CountFileStep();
    if (::rename(from.c_str(), (dir + target).c_str()) != 0) FailOnFileError(from, errno);
    file_journal::Renamed(from, dir + target);
  }
  for (const std::string& d : directories) SyncDirectory(d);
  CountFileStep();
  DeleteFile(dir + std::string(kFileChangeMark));
  SyncDirectory(dir);
}

}  // namespace

FileChange::FileChange(std::string_view dir) : dir_(WithSlash(dir)) {}

void FileChange::Replace(std::string work, std::string target) {
  files_.emplace_back(std::move(work), std::move(target));
}

void FileChange::Remove(std::string target) { files_.emplace_back(std::string(), std::move(target)); }

bool FileChange::Commit() {
  std::set<std::string> directories;
  std::string mark;
  for (const auto& [work, target] : files_) {
    mark += work + "\r\n" + target + "\r\n";
    if (work.empty()) continue;
    const std::string path = dir_ + work;
    if (!SyncFile(path)) return false;
    directories.insert(DirectoryOf(path));
  }
  for (const std::string& d : directories) SyncDirectory(d);  // the roll forward must find them
  CountFileStep();
  if (!ReplaceFile(dir_ + std::string(kFileChangeMark), mark)) return false;
  PutInPlace(dir_, files_);
  return true;
}

void RollForwardFileChange(std::string_view dir) {
  const std::string d = WithSlash(dir);
  const auto files = ReadMark(d + std::string(kFileChangeMark));
  if (!files.empty()) PutInPlace(d, files);
  DeleteFile(d + std::string(kFileChangeMark));  // a damaged mark is none
  DeleteFile(d + std::string(kFileChangeMark) + ".tmp$");
}

}  // namespace tellario
