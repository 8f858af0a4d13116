/*
 * Wraps the system's file calls for the rest of the program: finding names regardless of case,
 * replacing files whole, flushing to disk and deleting. Existing files are looked up through
 * ResolvePath. A replacement goes from ReplacementFile's Write calls into a work file, then
 * through fsync, rename and a directory sync in Commit. Successful changes are reported to
 * file_journal, and CountFileStep lets a test stop the run between steps using counters in the
 * shared BaseState.
 */
#include "base/fileutil.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "base/base_state.h"
#include "base/file_journal.h"
#include "base/work_files.h"
#include "platform/host.h"

namespace tellario {

std::string HostPath(std::string_view name) {
  std::string p(name);
  for (auto& c : p)
    if (c == '\\') c = '/';
  return p;
}

std::string DirectoryOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  // For a slash at position 0 one character is kept, so "/A.DAT" gives "/", while "DATEN/A.DAT"
  // gives "DATEN".
  return slash == std::string_view::npos ? "." : std::string(path.substr(0, slash == 0 ? 1 : slash));
}

bool IsPlainFileName(std::string_view name) {
  // The search set is given its length of 2, since a plain literal would end at the NUL and leave
  // it out.
  return !name.empty() && name.size() <= NAME_MAX && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

// Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is returned.
std::string FileNameOf(std::string_view path) { return std::string(path.substr(path.rfind('/') + 1)); }

// Tries the exact name first and scans the directory only when that fails. The directory part must
// match exactly; if it can't be opened, the path comes back as given. Among several names
// differing in case, the first one readdir delivers wins.
std::string ResolvePath(std::string_view name) {
  std::string p = HostPath(name);
  struct stat st;
  if (p.empty() || ::stat(p.c_str(), &st) == 0) return p;
  const std::size_t slash = p.rfind('/');
  const std::string dir = DirectoryOf(p);
  const std::string base = slash == std::string::npos ? p : p.substr(slash + 1);
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return p;
  std::string found = p;
  while (const dirent* e = ::readdir(d)) {
    if (::strcasecmp(e->d_name, base.c_str()) == 0) {
      // Copied here because d_name is not valid after closedir. A name given without a directory
      // gets no "./" in front.
      found = (slash == std::string::npos ? std::string() : p.substr(0, slash + 1)) + e->d_name;
      break;
    }
  }
  ::closedir(d);
  return found;
}

bool FileExists(std::string_view name) {
  if (name.empty()) return false;
  const std::string p = ResolvePath(name);
  struct stat st;
  if (::stat(p.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  return ::access(p.c_str(), R_OK) == 0;
}

void DeleteFile(std::string_view name) {
  if (name.empty()) return;
  const std::string p = ResolvePath(name);
  if (::unlink(p.c_str()) == 0) file_journal::Deleted(p);
}

void RenameFile(std::string_view oldName, std::string_view newName) {
  if (!FileExists(oldName)) return;
  // The new name is taken as written, with no search for an existing file in other case.
  const std::string from = ResolvePath(oldName), to = HostPath(newName);
  if (::rename(from.c_str(), to.c_str()) == 0) file_journal::Renamed(from, to);
}

bool CanCreateFile(std::string_view name) {
  if (name.empty()) return false;
  const std::string p = HostPath(name);
  struct stat st;
  const bool exists = ::stat(p.c_str(), &st) == 0;
  // A failed stat means a new name only with ENOENT; other errors, such as a directory that may
  // not be searched, give false.
  if (exists ? S_ISDIR(st.st_mode) || ::access(p.c_str(), W_OK) != 0 : errno != ENOENT) return false;
  // A probe file would stay under the target's name if the program were killed before deleting it.
  return FileNameOf(p).size() <= NAME_MAX && ::access(DirectoryOf(p).c_str(), W_OK | X_OK) == 0;
}

std::string CurrentDirectory() {
  char buf[PATH_MAX];
  if (::getcwd(buf, sizeof buf) == nullptr) return "/";
  std::string d = buf;
  while (d.size() > 1 && d.back() == '/') d.pop_back();
  return d;
}

bool ChangeDirectory(std::string_view path) { return ::chdir(std::string(path).c_str()) == 0; }

constexpr std::string_view kWorkSuffix = work_file::kReplacementSuffix;

ReplacementFile::ReplacementFile(std::string_view name)
    : ReplacementFile(name, ResolvePath(name) + std::string(kWorkSuffix)) {}

// The target is resolved up front, so an existing "rezepte.ind" is replaced when "REZEPTE.IND" is
// asked for, rather than gaining a second file beside it.
ReplacementFile::ReplacementFile(std::string_view name, std::string_view workName)
    : target_(ResolvePath(name)), work_(HostPath(workName)) {
  // O_TRUNC empties a work file left by a killed run, so old bytes can't end up behind the new
  // ones.
  fd_ = ::open(work_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd_ < 0) return;
  file_journal::Created(work_);
  file_journal::Truncated(work_, 0);
}

ReplacementFile::~ReplacementFile() {
  // Commit sets fd_ to -1 on every path, so the clean-up below runs only for a file that was never
  // committed.
  if (fd_ < 0) return;
  ::close(fd_);
  DeleteWork();
}

void ReplacementFile::DeleteWork() const {
  if (::unlink(work_.c_str()) == 0) file_journal::Deleted(work_);
}

bool ReplacementFile::Write(std::string_view bytes) {
  // ok_ stays false after the first failure: later pieces are not written and Commit refuses the
  // file.
  ok_ = ok_ && fd_ >= 0 && WriteAll(fd_, bytes);
  if (ok_) file_journal::Appended(work_, bytes);
  // A large piece starts on its way to the disk now, so that Commit's sync has little left to wait for.
  constexpr std::size_t kLargePiece = 1 << 20;
  if (ok_ && bytes.size() >= kLargePiece)
    ::sync_file_range(fd_, written_, static_cast<off_t>(bytes.size()), SYNC_FILE_RANGE_WRITE);  // only a hint
  // Advanced after the hint above, which needs the offset where this piece began.
  written_ += static_cast<off_t>(bytes.size());
  return ok_;
}

bool ReplacementFile::Commit() {
  if (fd_ < 0) return false;
  // The data must be on disk before the rename, or a power cut could leave the target's name on an
  // incomplete file.
  const bool ok = ok_ && ::fsync(fd_) == 0;
  if (ok) file_journal::Synced(work_);
  const bool closed = ::close(fd_) == 0;
  // Cleared whether or not close succeeded, so that the destructor doesn't close the descriptor
  // again.
  fd_ = -1;
  // The rename is reached only when sync and close both succeeded; a failed close counts as a
  // write error.
  if (!ok || !closed || !CommitRename(work_, target_)) {
    DeleteWork();
    return false;
  }
  return true;
}

bool CommitRename(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) return false;
  file_journal::Renamed(from, to);
  SyncDirectory(DirectoryOf(to));
  return true;
}

bool ReplaceFile(std::string_view name, std::string_view bytes) {
  ReplacementFile file(name);
  // No IsOpen check is needed, since Write returns false when the work file could not be opened.
  return file.Write(bytes) && file.Commit();
}

bool ReplaceFileThrough(std::string_view name, std::string_view workName, std::string_view bytes) {
  ReplacementFile file(name, workName);
  return file.Write(bytes) && file.Commit();
}

void DeleteWorkFiles(std::string_view directory) {
  const std::string dir = HostPath(directory);
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return;
  // Names are gathered first and deleted after closedir, so the directory doesn't change while it
  // is being read.
  std::vector<std::string> leftovers;
  while (const dirent* e = ::readdir(d)) {
    const std::string_view name = e->d_name;
    if (name.size() > kWorkSuffix.size() && name.ends_with(kWorkSuffix)) leftovers.emplace_back(name);
  }
  ::closedir(d);
  for (const std::string& name : leftovers) DeleteFile(dir + "/" + name);
}

bool ReadWholeFile(std::string_view name, std::string& bytes) {
  // Cleared before opening, so a missing file leaves no old contents; a read error can leave the
  // part read so far.
  bytes.clear();
  const std::string p = ResolvePath(name);
  std::FILE* f = std::fopen(p.c_str(), "rb");
  if (f == nullptr) return false;
  // Room for the whole file at once: growing by doubling copies a large file several times over.
  struct stat st;
  if (::fstat(::fileno(f), &st) == 0 && st.st_size > 0) bytes.reserve(static_cast<std::size_t>(st.st_size));
  char buf[65536];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
  const bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

bool SyncFile(std::string_view path) {
  // A read-only descriptor is enough: fsync flushes the file's data whichever descriptor wrote it.
  const int fd = ::open(std::string(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  if (ok) file_journal::Synced(path);
  return ok;
}

void RemoveTree(std::string_view path) {
  std::error_code ec;
  if (std::filesystem::remove_all(std::string(path), ec) > 0) file_journal::RemovedTree(path);
}

void SyncDirectory(std::string_view path) {
  const int fd = ::open(std::string(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  if (::fsync(fd) == 0) file_journal::SyncedDirectory(path);
  ::close(fd);
}

void CountFileStep() {
  BaseState& s = TheBaseState();
  ++s.FileStepsCounted;
  // After FailAtFileStep(3) the third call throws. The test is for equality, so further calls
  // after that one count on without throwing.
  if (s.FailAtFileStep > 0 && s.FileStepsCounted == s.FailAtFileStep) throw testhook::SimulatedCrash{};
}

namespace testhook {
void FailAtFileStep(long n) {
  TheBaseState().FailAtFileStep = n;
  TheBaseState().FileStepsCounted = 0;
}
long FileStepsCounted() { return TheBaseState().FileStepsCounted; }
}  // namespace testhook

}  // namespace tellario
