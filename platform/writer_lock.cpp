#include "platform/writer_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace tellario {

WriterLock::~WriterLock() {
  if (fd_ >= 0) ::close(fd_);
}

WriterLock& WriterLock::operator=(WriterLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

std::optional<WriterLock> TryLockWriter(std::string_view dataDir) {
  std::string path(dataDir);
  if (!path.empty() && path.back() != '/') path += '/';
  path += kWriterLockFile;
  // Close-on-exec: a child program the user starts must not keep the lock after we end.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);  // flock needs no write access
  if (fd < 0) return WriterLock(-1);
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    const bool held = errno == EWOULDBLOCK;
    ::close(fd);
    if (held) return std::nullopt;
    return WriterLock(-1);  // a file system without locks: nothing to hold
  }
  return WriterLock(fd);
}

}  // namespace tellario
