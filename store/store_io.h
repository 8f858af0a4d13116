// Byte access to the store's files: one open file, positioned reads and
// writes, errors that no dialog handles end the program naming the file.
#pragma once
#include <sys/types.h>

#include <string>
#include <string_view>

namespace tellario {

// A write that failed: the file and the errno value.
struct FileFailure {
  std::string Path;
  int Error = 0;
};

class StoreFile {
 public:
  // read only; read/write of an existing file; read/write, created when missing; created empty
  enum Mode { kRead, kUpdate, kWrite, kCreate };
  StoreFile(std::string_view path, Mode mode);
  ~StoreFile();
  StoreFile(const StoreFile&) = delete;
  StoreFile& operator=(const StoreFile&) = delete;

  // False when a kRead or kUpdate file could not be opened (the other modes end the program then).
  [[nodiscard]] bool IsOpen() const { return fd_ >= 0; }
  off_t Size() const;
  // Up to count bytes at offset (fewer at the end of the file).
  std::string ReadAt(off_t offset, std::size_t count) const;
  // The same into the caller's room; returns how many bytes were read.
  std::size_t ReadInto(off_t offset, char* into, std::size_t count) const;
  void WriteAt(off_t offset, std::string_view bytes);
  // The same, but a failed write gives false (errno set) instead of ending the program.
  [[nodiscard]] bool TryWriteAt(off_t offset, std::string_view bytes);
  // Cuts the file to size (takes back what a failed write left); false on an error.
  [[nodiscard]] bool Truncate(off_t size);
  // Copies count bytes of source at from to offset to (inside the kernel where it can).
  void CopyFrom(const StoreFile& source, off_t from, long long count, off_t to);
  // Starts writing count bytes at offset to disk without waiting, so that a
  // later Sync has less to wait for.
  void StartWriteback(off_t offset, long long count);
  // Flushes the file's data to disk.
  void Sync();
  // The same; false when it fails.
  [[nodiscard]] bool TrySync();

 private:
  std::string path_;
  int fd_ = -1;
};

// A whole file mapped read-only: the scans over a database read it without a
// system call per record. A missing or empty file gives no bytes. Pages come
// as they are touched, which a scan that skips most bytes of every page does
// faster.
class MappedFile {
 public:
  explicit MappedFile(std::string_view path);
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  // False when the file could not be opened.
  [[nodiscard]] bool IsOpen() const { return open_; }
  std::string_view Bytes() const { return {static_cast<const char*>(data_), size_}; }
  // Unmaps the pages touched so far; a later read maps them again from the file.
  void ReleasePages() const;
  // The same for the whole pages between the bytes from and to (a scan's
  // pages behind it).
  void ReleasePages(std::size_t from, std::size_t to) const;

 private:
  void* data_ = nullptr;
  std::size_t size_ = 0;
  bool open_ = false;
};

}  // namespace tellario
