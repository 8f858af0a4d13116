// Writes a replacement file's pieces on a thread of its own, so that the
// kernel's copying of one piece runs while the caller makes the next.
#pragma once
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "base/fileutil.h"

namespace tellario {

class PieceWriter {
 public:
  explicit PieceWriter(ReplacementFile& file);
  // Waits for the pieces handed over (the file is neither committed nor deleted here).
  ~PieceWriter();
  PieceWriter(const PieceWriter&) = delete;
  PieceWriter& operator=(const PieceWriter&) = delete;

  // Hands the piece over and gives back an empty buffer (of a piece's
  // capacity once the pieces go round), waiting while the piece before is
  // still untaken; false once a write has failed.
  [[nodiscard]] bool Write(std::string& piece);
  // Waits until every piece is written; false when a write failed.
  [[nodiscard]] bool Finish();

 private:
  void Run();

  ReplacementFile& file_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::string pending_;
  bool hasPending_ = false;
  bool done_ = false;
  bool ok_ = true;
  std::thread thread_;
};

}  // namespace tellario
