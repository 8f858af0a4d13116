/*
 * Wraps a file descriptor for positioned reads and writes, and a read-only mapping for scans.
 * Changes to a file are passed on to file_journal with its path once the system call has done
 * them, so the journal follows what happened and not what was asked. Errors take two roads: the
 * plain methods end in Fail, which does not return, while the Try methods and Truncate return
 * false. WriteAt and Sync are built on their Try forms and so journal through them.
 */
#include "store/store_io.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/file_journal.h"
#include "base/fileutil.h"
#include "platform/console.h"

namespace tellario {

namespace {

// Takes errno as it stands on entry, so nothing that may change it should run between the failed
// system call and this one.
[[noreturn]] void Fail(const std::string& path) { FailOnFileError(path, errno); }
}  // namespace

StoreFile::StoreFile(std::string_view path, Mode mode) {
  path_ = ResolvePath(path);
  const int flags = mode == kRead     ? O_RDONLY
                    : mode == kUpdate ? O_RDWR
                    : mode == kWrite  ? (O_RDWR | O_CREAT)
                                      : (O_RDWR | O_CREAT | O_TRUNC);
  fd_ = ::open(path_.c_str(), flags | O_CLOEXEC, 0644);
  if (fd_ < 0 && (mode == kWrite || mode == kCreate)) Fail(path_);
  // O_CREAT does not tell whether the file was there before, so kWrite reports Created for an
  // existing file as well.
  if (fd_ >= 0 && (mode == kWrite || mode == kCreate)) file_journal::Created(path_);
  if (fd_ >= 0 && mode == kCreate) file_journal::Truncated(path_, 0);
}

StoreFile::~StoreFile() {
  if (fd_ >= 0) ::close(fd_);
}

off_t StoreFile::Size() const {
  struct stat st;
  if (::fstat(fd_, &st) != 0) Fail(path_);
  return st.st_size;
}

std::string StoreFile::ReadAt(off_t offset, std::size_t count) const {
  std::string bytes(count, '\0');
  // Near the end of the file ReadInto delivers less; the resize then drops the zero filler. Asking
  // for 10 bytes 4 before the end gives a string of 4.
  bytes.resize(ReadInto(offset, bytes.data(), count));
  return bytes;
}

std::size_t StoreFile::ReadInto(off_t offset, char* into, std::size_t count) const {
  std::size_t done = 0;
  while (done < count) {
    // One pread may return fewer bytes than asked before the end is reached, so the loop goes on
    // behind what it has; only 0 means the end.
    const ssize_t n = ::pread(fd_, into + done, count - done, offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail(path_);
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

void StoreFile::WriteAt(off_t offset, std::string_view bytes) {
  if (!TryWriteAt(offset, bytes)) Fail(path_);
}

bool StoreFile::TryWriteAt(off_t offset, std::string_view bytes) {
  CountFileStep();
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pwrite(fd_, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    // A pwrite that takes nothing sets no errno; one is supplied here, and the loop ends instead
    // of spinning.
    if (n == 0) errno = ENOSPC;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  // The part that reached the file is journaled even on failure: if 60 of 100 bytes were taken,
  // those 60 are reported and the result is false.
  file_journal::Wrote(path_, offset, bytes.substr(0, done));
  return done == bytes.size();
}

bool StoreFile::Truncate(off_t size) {
  if (::ftruncate(fd_, size) != 0) return false;
  file_journal::Truncated(path_, size);
  return true;
}

// Both loops share from, to and count. copy_file_range moves the two offsets on itself, so when
// the kernel gives up, the buffered loop resumes exactly where the first one stopped.
void StoreFile::CopyFrom(const StoreFile& source, off_t from, long long count, off_t to) {
  CountFileStep();
  while (count > 0) {
    const ssize_t n = ::copy_file_range(source.fd_, &from, fd_, &to, static_cast<std::size_t>(count), 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) break;
    if (n < 0) Fail(path_);
    if (n == 0) return;  // the source ended early
    // to has already moved on by n here, so the piece began at to - n: 4096 bytes copied to offset
    // 0 leave to at 4096 and are reported at 0.
    file_journal::WroteRange(fd_, path_, to - n, n);
    count -= n;
  }
  // Where the kernel cannot copy between the two files: through a buffer.
  constexpr long long kPiece = 1 << 20;
  while (count > 0) {
    const std::string bytes = source.ReadAt(from, static_cast<std::size_t>(std::min(count, kPiece)));
    if (bytes.empty()) return;
    WriteAt(to, bytes);
    from += static_cast<off_t>(bytes.size());
    to += static_cast<off_t>(bytes.size());
    count -= static_cast<long long>(bytes.size());
  }
}

void StoreFile::StartWriteback(off_t offset, long long count) {
  ::sync_file_range(fd_, offset, count, SYNC_FILE_RANGE_WRITE);  // only a hint: errors show at Sync
}

void StoreFile::Sync() {
  if (!TrySync()) Fail(path_);
}

bool StoreFile::TrySync() {
  if (::fsync(fd_) != 0) return false;
  file_journal::Synced(path_);
  return true;
}

MappedFile::MappedFile(std::string_view path) {
  const std::string resolved = ResolvePath(path);
  const int fd = ::open(resolved.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  struct stat st;
  if (::fstat(fd, &st) != 0) Fail(resolved);
  open_ = S_ISREG(st.st_mode);  // a directory of that name is no file
  // mmap refuses a length of 0, so an empty regular file counts as open but keeps a null data_ and
  // size 0.
  if (open_ && st.st_size > 0) {
    size_ = static_cast<std::size_t>(st.st_size);
    // The mapping stays valid after its descriptor is closed, so fd is not kept.
    data_ = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0);
    if (data_ == MAP_FAILED) Fail(resolved);
    ::madvise(data_, size_, MADV_SEQUENTIAL);
  }
  ::close(fd);
}

void MappedFile::ReleasePages() const {
  if (data_ != nullptr) ::madvise(data_, size_, MADV_DONTNEED);
}

// Both ends are rounded down to a page, so the page holding to, which a scan may still be reading,
// stays. With 4096-byte pages, 5000 to 13000 becomes 4096 to 12288.
void MappedFile::ReleasePages(std::size_t from, std::size_t to) const {
  static const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  from -= from % page;
  to = std::min(to, size_) / page * page;
  if (data_ != nullptr && from < to) ::madvise(static_cast<char*>(data_) + from, to - from, MADV_DONTNEED);
}

MappedFile::~MappedFile() {
  if (data_ != nullptr) ::munmap(data_, size_);
}

}  // namespace tellario
