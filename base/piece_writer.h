// Writes a replacement file's pieces on a thread of its own, so that the
// kernel's copying of the pieces runs while the caller makes the next ones.
#pragma once
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/fileutil.h"

namespace tellario {

class PieceWriter {
 public:
  explicit PieceWriter(ReplacementFile& file);
  // Waits for the pieces handed over (the file is neither committed nor deleted here).
  ~PieceWriter();
  PieceWriter(const PieceWriter&) = delete;
  PieceWriter& operator=(const PieceWriter&) = delete;

  // Hands the piece over and gives back an empty buffer (one of a written
  // piece where there is one), waiting while kHeldBytes wait to be written;
  // false once a write has failed.
  [[nodiscard]] bool Write(std::string& piece);
  // Waits until every piece is written; false when a write failed.
  [[nodiscard]] bool Finish();

  static constexpr std::size_t kHeldBytes = 16 << 20;

 private:
  void Run();

  ReplacementFile& file_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::string> pending_;
  std::size_t pendingBytes_ = 0;
  std::vector<std::string> spare_;  // written pieces' buffers, for the caller's next pieces
  bool done_ = false;
  bool ok_ = true;
  std::thread thread_;
};

}  // namespace tellario
