#include "base/piece_writer.h"

namespace tellario {

PieceWriter::PieceWriter(ReplacementFile& file) : file_(file), thread_([this] { Run(); }) {}

PieceWriter::~PieceWriter() { (void)Finish(); }

bool PieceWriter::Write(std::string& piece) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return !hasPending_; });
  pending_.swap(piece);
  piece.clear();
  hasPending_ = true;
  changed_.notify_all();
  return ok_;
}

bool PieceWriter::Finish() {
  {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !hasPending_; });
    done_ = true;
    changed_.notify_all();
  }
  if (thread_.joinable()) thread_.join();
  return ok_;
}

void PieceWriter::Run() {
  std::string writing;
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return hasPending_ || done_; });
    if (!hasPending_) return;
    writing.swap(pending_);
    hasPending_ = false;
    changed_.notify_all();
    lock.unlock();
    const bool written = file_.Write(writing);
    writing.clear();
    lock.lock();
    ok_ = ok_ && written;
  }
}

}  // namespace tellario
