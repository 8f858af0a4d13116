// One writer per program directory: an exclusive lock on DATEN/TELLARIO.LCK.
#pragma once
#include <optional>
#include <string_view>

namespace tellario {

// The lock file's name in DATEN/; it belongs to no database.
inline constexpr std::string_view kWriterLockFile = "TELLARIO.LCK";

// The held lock; it is given up when the object goes (or the process ends,
// however it ends: a killed holder never blocks the next one).
class WriterLock {
 public:
  explicit WriterLock(int fd) : fd_(fd) {}
  ~WriterLock();
  WriterLock(WriterLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  WriterLock& operator=(WriterLock&& other) noexcept;
  WriterLock(const WriterLock&) = delete;
  WriterLock& operator=(const WriterLock&) = delete;

 private:
  int fd_;
};

// Takes the lock of the data directory (DATEN/, with or without its trailing
// "/") without waiting; nullopt when another process holds it. The lock file
// is made when missing and never deleted. Where it can be neither made nor
// opened (no DATEN, a read-only medium without one) no one can write there
// either, and the lock is granted without a file.
std::optional<WriterLock> TryLockWriter(std::string_view dataDir);

}  // namespace tellario
