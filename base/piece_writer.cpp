/*
 * Runs file writes on a second thread behind a queue bounded in bytes. Write swaps the caller's
 * piece into pending_, Run writes it with mutex_ released, and the emptied buffer comes back
 * through spare_. No Write may follow Finish, because the thread has then ended and nothing would
 * empty the queue.
 */
#include "base/piece_writer.h"

namespace tellario {

namespace {
constexpr std::size_t kSpareBuffers = 64;
}

PieceWriter::PieceWriter(ReplacementFile& file) : file_(file), thread_([this] { Run(); }) {}

PieceWriter::~PieceWriter() { (void)Finish(); }

bool PieceWriter::Write(std::string& piece) {
  std::unique_lock lock(mutex_);
  // The test comes before the piece is counted, so a piece larger than kHeldBytes still gets in.
  changed_.wait(lock, [this] { return pendingBytes_ < kHeldBytes; });
  pendingBytes_ += piece.size();
  pending_.emplace_back().swap(piece);
  if (!spare_.empty()) {
    piece.swap(spare_.back());
    spare_.pop_back();
  }
  piece.clear();
  changed_.notify_all();
  return ok_;
}

bool PieceWriter::Finish() {
  {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return pending_.empty(); });
    done_ = true;
    changed_.notify_all();
  }
  // A second Finish, such as the destructor's, finds nothing to join and returns the same result.
  if (thread_.joinable()) thread_.join();
  return ok_;
}

void PieceWriter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return !pending_.empty() || done_; });
    if (pending_.empty()) return;
    // The piece stays in the queue, counted, until it is written: Finish and the caller wait on it.
    const std::size_t size = pending_.front().size();
    std::string piece = std::move(pending_.front());
    lock.unlock();
    const bool written = file_.Write(piece);
    piece.clear();
    lock.lock();
    ok_ = ok_ && written;
    pendingBytes_ -= size;
    pending_.pop_front();
    if (spare_.size() < kSpareBuffers) spare_.push_back(std::move(piece));
    changed_.notify_all();
  }
}

}  // namespace tellario
